// Sprite_Draw.cpp: the six ways a sprite is drawn, each one textured quad call of the
// texture service with the chosen sub-image's texture (which ignores a texture of -1).
#include <numbers>

#include "Graphics/Graphics_Texture.h"
#include "Sprite/Sprite_Class.h"

namespace quon {

namespace {

constexpr double kRadians = std::numbers::pi / 180;

}  // namespace

void CSprite::DRAWSIMPLE(std::int32_t ind, double x, double y) const
{
    if (I_NUMB <= 0) return;
    GR_TEXTURE_DRAW_SIMPLE(GETTEXTURE(ind), x - I_XORIG, y - I_YORIG);
}

void CSprite::DRAW(std::int32_t ind, double x, double y, double xscale, double yscale, double angle,
                   common::TGraphicsColor color, double alpha) const
{
    if (I_NUMB <= 0) return;
    GR_TEXTURE_DRAW(GETTEXTURE(ind), I_XORIG, I_YORIG, x, y, xscale, yscale, angle * kRadians, color, alpha);
}

void CSprite::DRAWSTRETCHED(std::int32_t ind, double x, double y, double w, double h, common::TGraphicsColor color,
                            double alpha) const
{
    if (I_NUMB <= 0 || w <= 0 || h <= 0 || I_W <= 0 || I_H <= 0) return;
    GR_TEXTURE_DRAW(GETTEXTURE(ind), 0, 0, x, y, w / I_W, h / I_H, 0, color, alpha);
}

void CSprite::DRAWPART(std::int32_t ind, double xo, double yo, double w, double h, double x, double y, double xscale,
                       double yscale, common::TGraphicsColor color, double alpha) const
{
    if (I_NUMB <= 0) return;
    GR_TEXTURE_DRAW_PART(GETTEXTURE(ind), xo, yo, w, h, x, y, xscale, yscale, 0, color, alpha);
}

void CSprite::DRAWGENERAL(std::int32_t ind, double xo, double yo, double w, double h, double x, double y,
                          double xscale, double yscale, double angle, common::TGraphicsColor c1,
                          common::TGraphicsColor c2, common::TGraphicsColor c3, common::TGraphicsColor c4,
                          double alpha) const
{
    if (I_NUMB <= 0) return;
    GR_TEXTURE_DRAW_PART_COLOR(GETTEXTURE(ind), xo, yo, w, h, x, y, xscale, yscale, angle * kRadians, c1, c2, c3, c4,
                               alpha);
}

void CSprite::DRAWTILED(std::int32_t ind, double x, double y, double xscale, double yscale, bool htiled, bool vtiled,
                        double xr, double yr, double wr, double hr, common::TGraphicsColor color, double alpha) const
{
    if (I_NUMB <= 0) return;
    GR_TEXTURE_DRAW_TILED(GETTEXTURE(ind), I_XORIG, I_YORIG, x, y, xscale, yscale, htiled, vtiled, xr, yr, wr, hr,
                          color, alpha);
}

}  // namespace quon
