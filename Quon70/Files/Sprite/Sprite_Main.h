// Sprite_Main.h: the registry of the game's sprites, with the sprites added, replaced
// and copied while the game runs and the texture passes around screen changes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Resource/Resource_Registry.h"
#include "Sprite/Sprite_Class.h"

namespace quon {

// The reference is to one object that lasts until the process ends, and the first call builds it.
TRegistry<CSprite>& SPRITES();

void SPRITE_INIT();
bool SPRITE_LOAD(common::CStream& stream);
inline std::int32_t SPRITE_NUMBER() { return SPRITES().NUMBER(); }
inline bool SPRITE_EXISTS(std::int32_t index) { return SPRITES().EXISTS(index); }
inline std::string SPRITE_NAME(std::int32_t index) { return SPRITES().NAME(index); }
inline std::int32_t SPRITE_FIND(std::string_view name) { return SPRITES().FIND(name); }
inline CSprite* SPRITE_DATA(std::int32_t index) { return SPRITES().DATA(index); }

// An imgnumb of zero or less counts as 1, and a GIF ignores it and takes its own frame count. A
// strip is cut by whole division: 100 pixels in 3 images gives 33 each, and the last column is
// dropped.
std::int32_t SPRITE_ADD(const std::string& fname, std::int32_t imgnumb, bool precise, bool transparent, bool smooth,
                        bool preload, std::int32_t xorig, std::int32_t yorig);
bool SPRITE_REPLACE(std::int32_t index, const std::string& fname, std::int32_t imgnumb, bool precise,
                    bool transparent, bool smooth, bool preload, std::int32_t xorig, std::int32_t yorig);
// There are no transparent and smooth parameters because the definition fixes them to true and
// false.
std::int32_t SPRITE_ADD_ALPHA(const std::string& fname, std::int32_t imgnumb, bool precise, bool preload,
                              std::int32_t xorig, std::int32_t yorig);
bool SPRITE_REPLACE_ALPHA(std::int32_t index, const std::string& fname, std::int32_t imgnumb, bool precise,
                          bool preload, std::int32_t xorig, std::int32_t yorig);
inline bool SPRITE_DELETE(std::int32_t index) { return SPRITES().DELETE(index); }
std::int32_t SPRITE_DUPLICATE(std::int32_t index);
// The sprite at index is overwritten with the contents of the one at source.
bool SPRITE_ASSIGN(std::int32_t index, std::int32_t source);
inline std::int32_t SPRITE_ADDEMPTY() { return SPRITES().ADDEMPTY(); }

// Makes the textures again for each sprite present, as the counterpart of SPRITE_FREETEXTURES.
void SPRITE_INITTEXTURES();
void SPRITE_FREETEXTURES();

}  // namespace quon
