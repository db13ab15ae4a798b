// Font_Main.h: the registry of the game's fonts, with the fonts made and replaced while
// the game runs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Font/Font_Class.h"
#include "Resource/Resource_Registry.h"

namespace quon {

TRegistry<CFont>& FONTS();

void FONT_INIT();
bool FONT_LOAD(common::CStream& stream);
inline std::int32_t FONT_NUMBER() { return FONTS().NUMBER(); }
inline bool FONT_EXISTS(std::int32_t index) { return FONTS().EXISTS(index); }
inline std::string FONT_NAME(std::int32_t index) { return FONTS().NAME(index); }
inline std::int32_t FONT_FIND(std::string_view name) { return FONTS().FIND(name); }
inline CFont* FONT_DATA(std::int32_t index) { return FONTS().DATA(index); }
inline bool FONT_DELETE(std::int32_t index) { return FONTS().DELETE(index); }

// Never fails: an unknown name draws with the face fontconfig substitutes.
std::int32_t FONT_ADD(const std::string& name, std::int32_t size, bool bold, bool italic, std::int32_t first,
                      std::int32_t last);
std::int32_t FONT_ADDSPRITE(std::int32_t spr, std::int32_t first, bool prop, std::int32_t sep);
// False for an index outside the slots; otherwise a new font takes the slot, its name kept.
bool FONT_REPLACE(std::int32_t index, const std::string& name, std::int32_t size, bool bold, bool italic,
                  std::int32_t first, std::int32_t last);
bool FONT_REPLACESPRITE(std::int32_t index, std::int32_t spr, std::int32_t first, bool prop, std::int32_t sep);

void FONT_INITTEXTURES();
void FONT_FREETEXTURES();

}  // namespace quon
