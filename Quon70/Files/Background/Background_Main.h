// Background_Main.h: the registry of the game's backgrounds, with the backgrounds added,
// replaced and copied while the game runs and the texture passes around screen changes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Background/Background_Class.h"
#include "Resource/Resource_Registry.h"

namespace quon {

// Gives the rest of the program its access to backgrounds by index or name. The inline functions
// pass straight to the registry, while the others add the loading or copying a background needs.
// Around a screen change BACKGROUND_FREETEXTURES comes first and BACKGROUND_INITTEXTURES after it.
TRegistry<CBackground>& BACKGROUNDS();

void BACKGROUND_INIT();
// Leaves the backgrounds without textures until BACKGROUND_INITTEXTURES runs.
bool BACKGROUND_LOAD(common::CStream& stream);
inline std::int32_t BACKGROUND_NUMBER() { return BACKGROUNDS().NUMBER(); }
inline bool BACKGROUND_EXISTS(std::int32_t index) { return BACKGROUNDS().EXISTS(index); }
inline std::string BACKGROUND_NAME(std::int32_t index) { return BACKGROUNDS().NAME(index); }
inline std::int32_t BACKGROUND_FIND(std::string_view name) { return BACKGROUNDS().FIND(name); }
// The registry keeps ownership; the pointer must not be deleted.
inline CBackground* BACKGROUND_DATA(std::int32_t index) { return BACKGROUNDS().DATA(index); }

std::int32_t BACKGROUND_ADD(const std::string& fname, bool transparent, bool smooth, bool preload);
bool BACKGROUND_REPLACE(std::int32_t index, const std::string& fname, bool transparent, bool smooth, bool preload);
// Takes no transparent or smooth flag, as both are fixed for alpha images.
std::int32_t BACKGROUND_ADD_ALPHA(const std::string& fname, bool preload);
bool BACKGROUND_REPLACE_ALPHA(std::int32_t index, const std::string& fname, bool preload);
inline bool BACKGROUND_DELETE(std::int32_t index) { return BACKGROUNDS().DELETE(index); }
std::int32_t BACKGROUND_DUPLICATE(std::int32_t index);
// The background at index is overwritten with the one at source.
bool BACKGROUND_ASSIGN(std::int32_t index, std::int32_t source);
inline std::int32_t BACKGROUND_ADDEMPTY() { return BACKGROUNDS().ADDEMPTY(); }

void BACKGROUND_INITTEXTURES();
void BACKGROUND_FREETEXTURES();

}  // namespace quon
