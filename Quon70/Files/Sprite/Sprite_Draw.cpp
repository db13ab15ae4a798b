// Sprite_Draw.cpp: the six ways a sprite is drawn, each one textured quad call of the
// texture service with the chosen sub-image's place on the texture pages, or its own
// texture (which the service ignores when it is -1).
#include <algorithm>
#include <numbers>

#include "Graphics/Graphics_Texture.h"
#include "Sprite/Sprite_Class.h"

namespace quon {

namespace {

constexpr double kRadians = std::numbers::pi / 180;

// Whether the part (left, top, width, height) lies inside a w x h image: parts reaching
// past its edge repeat the edge pixels, which only the image's own texture does.
bool inside(double left, double top, double width, double height, std::int32_t w, std::int32_t h)
{
    return std::min(left, left + width) >= 0 && std::min(top, top + height) >= 0 &&
           std::max(left, left + width) <= w && std::max(top, top + height) <= h;
}

}  // namespace

void CSprite::DRAWSIMPLE(std::int32_t ind, double x, double y) const
{
    if (I_NUMB <= 0) return;
    drawWith(ind, true, [&](const auto& image) { GR_TEXTURE_DRAW_SIMPLE(image, x - I_XORIG, y - I_YORIG); });
}

void CSprite::DRAW(std::int32_t ind, double x, double y, double xscale, double yscale, double angle,
                   common::TGraphicsColor color, double alpha) const
{
    if (I_NUMB <= 0) return;
    drawWith(ind, true, [&](const auto& image) {
        GR_TEXTURE_DRAW(image, I_XORIG, I_YORIG, x, y, xscale, yscale, angle * kRadians, color, alpha);
    });
}

void CSprite::DRAWSTRETCHED(std::int32_t ind, double x, double y, double w, double h, common::TGraphicsColor color,
                            double alpha) const
{
    if (I_NUMB <= 0 || w <= 0 || h <= 0 || I_W <= 0 || I_H <= 0) return;
    drawWith(ind, true,
             [&](const auto& image) { GR_TEXTURE_DRAW(image, 0, 0, x, y, w / I_W, h / I_H, 0, color, alpha); });
}

void CSprite::DRAWPART(std::int32_t ind, double xo, double yo, double w, double h, double x, double y, double xscale,
                       double yscale, common::TGraphicsColor color, double alpha) const
{
    if (I_NUMB <= 0) return;
    drawWith(ind, inside(xo, yo, w, h, I_W, I_H), [&](const auto& image) {
        GR_TEXTURE_DRAW_PART(image, xo, yo, w, h, x, y, xscale, yscale, 0, color, alpha);
    });
}

void CSprite::DRAWGENERAL(std::int32_t ind, double xo, double yo, double w, double h, double x, double y,
                          double xscale, double yscale, double angle, common::TGraphicsColor c1,
                          common::TGraphicsColor c2, common::TGraphicsColor c3, common::TGraphicsColor c4,
                          double alpha) const
{
    if (I_NUMB <= 0) return;
    drawWith(ind, inside(xo, yo, w, h, I_W, I_H), [&](const auto& image) {
        GR_TEXTURE_DRAW_PART_COLOR(image, xo, yo, w, h, x, y, xscale, yscale, angle * kRadians, c1, c2, c3, c4,
                                   alpha);
    });
}

void CSprite::DRAWTILED(std::int32_t ind, double x, double y, double xscale, double yscale, bool htiled, bool vtiled,
                        double xr, double yr, double wr, double hr, common::TGraphicsColor color, double alpha) const
{
    if (I_NUMB <= 0) return;
    drawWith(ind, true, [&](const auto& image) {
        GR_TEXTURE_DRAW_TILED(image, I_XORIG, I_YORIG, x, y, xscale, yscale, htiled, vtiled, xr, yr, wr, hr, color,
                              alpha);
    });
}

}  // namespace quon
