// Sprite_Main.cpp: the sprites' registry.
#include "Sprite/Sprite_Main.h"

#include "Graphics/Graphics_Context.h"
#include "Sprite/Sprite_Record.h"

namespace quon {

TRegistry<CSprite>& SPRITES()
{
    // The render context is made first so that it outlives the sprites, whose textures
    // are freed through it when the process ends.
    [[maybe_unused]] static CRenderContext& context = GR_CONTEXT();
    static TRegistry<CSprite> registry(common::SPRITE_SECTION_VERSION, "__newsprite");
    return registry;
}

void SPRITE_INIT() { SPRITES().INIT(); }

bool SPRITE_LOAD(common::CStream& stream)
{
    // The result of LOADFROMSTREAM goes back to the registry as the outcome for that sprite.
    return SPRITES().LOAD(stream, [](CSprite& s, common::CStream& in) { return s.LOADFROMSTREAM(in); });
}

std::int32_t SPRITE_ADD(const std::string& fname, std::int32_t imgnumb, bool precise, bool transparent, bool smooth,
                        bool preload, std::int32_t xorig, std::int32_t yorig)
{
    // The lambda holds the parameters by reference, so it is valid only while this call runs; it
    // must not be kept for later.
    return SPRITES().ADD([&](CSprite& s) {
        // The closing false leaves transparent and smooth to decide how the picture is converted,
        // instead of its own alpha.
        return s.LOADFROMFILE(fname, imgnumb, precise, transparent, smooth, preload, xorig, yorig, false);
    });
}

bool SPRITE_REPLACE(std::int32_t index, const std::string& fname, std::int32_t imgnumb, bool precise,
                    bool transparent, bool smooth, bool preload, std::int32_t xorig, std::int32_t yorig)
{
    // LOADFROMFILE returns false before it clears anything, so a file that is missing or cannot be
    // read leaves the sprite's images and size as they were.
    return SPRITES().REPLACE(index, [&](CSprite& s) {
        return s.LOADFROMFILE(fname, imgnumb, precise, transparent, smooth, preload, xorig, yorig, false);
    });
}

std::int32_t SPRITE_ADD_ALPHA(const std::string& fname, std::int32_t imgnumb, bool precise, bool preload,
                              std::int32_t xorig, std::int32_t yorig)
{
    return SPRITES().ADD([&](CSprite& s) {
        // For a strip, usealpha overrides the fixed true and false here during conversion, and
        // they end up only as the sprite's stored flags. A GIF load is not given usealpha, so
        // there the true removes the background and the false skips the smoothing.
        return s.LOADFROMFILE(fname, imgnumb, precise, true, false, preload, xorig, yorig, true);
    });
}

bool SPRITE_REPLACE_ALPHA(std::int32_t index, const std::string& fname, std::int32_t imgnumb, bool precise,
                          bool preload, std::int32_t xorig, std::int32_t yorig)
{
    return SPRITES().REPLACE(index, [&](CSprite& s) {
        return s.LOADFROMFILE(fname, imgnumb, precise, true, false, preload, xorig, yorig, true);
    });
}

std::int32_t SPRITE_DUPLICATE(std::int32_t index)
{
    return SPRITES().DUPLICATE(index, [](CSprite& to, const CSprite& from) { to.ASSIGN(from); });
}

bool SPRITE_ASSIGN(std::int32_t index, std::int32_t source)
{
    return SPRITES().ASSIGN(index, source, [](CSprite& to, const CSprite& from) { to.ASSIGN(from); });
}

void SPRITE_INITTEXTURES()
{
    // Slots in ITEMS can be null, so each is tested before use.
    for (const auto& s : SPRITES().ITEMS)
        if (s) s->INITTEXTURE();
}

void SPRITE_FREETEXTURES()
{
    for (const auto& s : SPRITES().ITEMS)
        if (s) s->releaseTexture();
}

}  // namespace quon
