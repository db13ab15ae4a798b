// Sprite_Collision.cpp: precise collision of a placed sprite with another sprite, a
// point, a rectangle, an ellipse and a segment. Room pixels are mapped back into the
// image by the inverse of the drawing placement and looked up in the collision masks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Sprite/Sprite_Class.h"

namespace quon {

namespace {

// One placed sprite, with everything the per-pixel test needs worked out once a call.
class Placement {
public:
    // The sprite must have at least one image, because wrap divides by I_NUMB; the collision
    // methods check this before they build a placement. The mask pointer goes into the sprite's
    // own storage, so a placement must not outlive a change of the masks.
    Placement(const CSprite& spr, std::int32_t img, std::int32_t x, std::int32_t y, double sx, double sy, double angle)
        : px(x), py(y), scaleX(sx), scaleY(sy), w(spr.I_W), h(spr.I_H), xo(spr.I_XORIG), yo(spr.I_YORIG)
    {
        mask = spr.MASKDATA(spr.wrap(img));
        unturned = angle == 0;
        integer = unturned && sx == 1 && sy == 1;
        if (!unturned) {
            // The angle is negated to undo the turn. For 90 degrees c is 0 and s is -1, so a room
            // pixel 5 above the origin (di = 0, dj = -5) maps to 5 pixels right of the origin in
            // the image: u = 5 + xo, v = yo.
            const double a = -angle * std::numbers::pi / 180;
            c = std::cos(a);
            s = std::sin(a);
        }
    }

    // Whole room pixel (i, j): exact integer arithmetic in the common unscaled case.
    bool solid(std::int64_t i, std::int64_t j) const
    {
        // With the sprite at x = 100 and its origin at 16, room column 90 is image column 90 - 100
        // + 16 = 6.
        if (integer) return solidImage(i - px + xo, j - py + yo);
        return solid(static_cast<double>(i), static_cast<double>(j));
    }

    // Takes the placement back in reverse: position first, then the turn, then the scale, then the
    // origin. At scale 2 with origin 0, a pixel 5 right of the position gives u = 2.5, which is
    // image column 2.
    bool solid(double i, double j) const
    {
        const double di = i - px, dj = j - py;
        double u, v;
        if (unturned) {
            u = di / scaleX + xo;
            v = dj / scaleY + yo;
        } else {
            u = (di * c + dj * s) / scaleX + xo;
            v = (dj * c - di * s) / scaleY + yo;
        }
        // Floor, not a plain cast, which would round -0.5 up to 0 and make the image one pixel too
        // wide on its left and top sides.
        u = std::floor(u);
        v = std::floor(v);
        // Also false for NaN (a scale of 0).
        if (!(u >= 0 && u < w && v >= 0 && v < h)) return false;
        return solidImage(static_cast<std::int64_t>(u), static_cast<std::int64_t>(v));
    }

    bool isInteger() const { return integer; }

    // The common case: both sprites unscaled and unturned. Masks are stored column by
    // column, so each room column of the overlap is one run of bytes in each mask.
    friend bool overlapIntegers(const Placement& a, const Placement& b, std::int64_t left, std::int64_t right,
                                std::int64_t top, std::int64_t bottom)
    {
        // Rows where both images have pixels.
        const std::int64_t j0 = std::max({top, a.py - a.yo, b.py - b.yo});
        // The last row is inclusive, hence the - 1. Images 16 high with their tops at 10 and 20
        // cover rows 10 to 25 and 20 to 35, so j0 is 20, j1 is 25 and n is 6.
        const std::int64_t j1 = std::min({bottom, a.py - a.yo + a.h - 1, b.py - b.yo + b.h - 1});
        if (j0 > j1) return false;
        const std::int64_t i0 = std::max({left, a.px - a.xo, b.px - b.xo});
        const std::int64_t i1 = std::min({right, a.px - a.xo + a.w - 1, b.px - b.xo + b.w - 1});
        const std::int64_t n = j1 - j0 + 1;
        for (std::int64_t i = i0; i <= i1; ++i) {
            // Both pointers start at the same room row j0, so one index k walks the two runs in
            // step.
            const std::uint8_t* ca = a.column(i - a.px + a.xo, j0 - a.py + a.yo);
            const std::uint8_t* cb = b.column(i - b.px + b.xo, j0 - b.py + b.yo);
            // A sprite without masks is solid over its whole image.
            if (ca == nullptr && cb == nullptr) return true;
            // Leaves the one existing mask in ca; the other sprite is solid throughout, so a
            // single set byte in ca is a hit.
            if (ca == nullptr) std::swap(ca, cb);
            // The run is gathered without a branch per pixel and tested once per column. Mask
            // bytes are 0 or 1, so the bitwise and is set exactly where both are solid.
            std::uint8_t any = 0;
            if (cb == nullptr) {
                for (std::int64_t k = 0; k < n; ++k) any |= ca[k];
            } else {
                for (std::int64_t k = 0; k < n; ++k) any |= ca[k] & cb[k];
            }
            if (any) return true;
        }
        return false;
    }

private:
    // Mask bytes of image column u from row v on; none without masks.
    const std::uint8_t* column(std::int64_t u, std::int64_t v) const { return mask ? mask + u * h + v : nullptr; }

    bool solidImage(std::int64_t u, std::int64_t v) const
    {
        // The range check comes before the mask, so a sprite without masks is solid inside its
        // image and empty outside it.
        if (u < 0 || v < 0 || u >= w || v >= h) return false;
        return mask == nullptr || mask[u * h + v] != 0;
    }

    // Kept in 64 bits so that adding and subtracting 32-bit room coordinates cannot overflow.
    std::int64_t px, py;
    double scaleX, scaleY;
    std::int64_t w, h, xo, yo;
    bool unturned = true, integer = true;
    double c = 1, s = 0;
    const std::uint8_t* mask = nullptr;
};

}  // namespace

bool CSprite::PRECISECOLLISION(std::int32_t img1, const TRect& bb1, std::int32_t x1, std::int32_t y1, double scale1x,
                               double scale1y, double angle1, const CSprite* spr, std::int32_t img2, const TRect& bb2,
                               std::int32_t x2, std::int32_t y2, double scale2x, double scale2y, double angle2) const
{
    if (spr == nullptr || I_NUMB <= 0 || spr->I_NUMB <= 0) return false;
    // Both boxes include their right and bottom pixels, so boxes that share a single column still
    // overlap by one pixel and are tested.
    const std::int64_t left = std::max(bb1.left, bb2.left), right = std::min(bb1.right, bb2.right);
    const std::int64_t top = std::max(bb1.top, bb2.top), bottom = std::min(bb1.bottom, bb2.bottom);
    if (left > right || top > bottom) return false;
    // Built only once the boxes are known to overlap, which spares the sine and cosine for pairs
    // that miss.
    const Placement a(*this, img1, x1, y1, scale1x, scale1y, angle1);
    const Placement b(*spr, img2, x2, y2, scale2x, scale2y, angle2);
    if (a.isInteger() && b.isInteger()) return overlapIntegers(a, b, left, right, top, bottom);
    // Any turned or scaled sprite takes this path, which maps each room pixel of the overlap into
    // both images and stops at the first one solid in both.
    for (std::int64_t i = left; i <= right; ++i)
        for (std::int64_t j = top; j <= bottom; ++j)
            if (a.solid(i, j) && b.solid(i, j)) return true;
    return false;
}

bool CSprite::PRECISECOLLISIONPOINT(std::int32_t img1, const TRect&, std::int32_t x1, std::int32_t y1, double scalex,
                                    double scaley, double angle, std::int32_t x, std::int32_t y) const
{
    // Without masks the sprite counts as its box, and the caller has already found that box to be
    // hit.
    if (!I_MASKCREATED) return true;
    if (I_NUMB <= 0) return false;
    // The casts choose the whole-pixel overload of solid; plain 32-bit arguments would fit both
    // overloads equally and not compile.
    return Placement(*this, img1, x1, y1, scalex, scaley, angle).solid(std::int64_t(x), std::int64_t(y));
}

bool CSprite::PRECISECOLLISIONRECTANGLE(std::int32_t img1, const TRect& bb1, std::int32_t x1, std::int32_t y1,
                                        double scalex, double scaley, double angle, const TRect& rr) const
{
    if (!I_MASKCREATED) return true;
    if (I_NUMB <= 0) return false;
    // If the rectangle and the box do not meet, a range is empty, the loops do not run and the
    // result is false.
    const std::int64_t left = std::max(bb1.left, rr.left), right = std::min(bb1.right, rr.right);
    const std::int64_t top = std::max(bb1.top, rr.top), bottom = std::min(bb1.bottom, rr.bottom);
    const Placement a(*this, img1, x1, y1, scalex, scaley, angle);
    for (std::int64_t i = left; i <= right; ++i)
        for (std::int64_t j = top; j <= bottom; ++j)
            if (a.solid(i, j)) return true;
    return false;
}

// An ellipse of no width or no height is the segment it collapses to: its rectangle.
bool CSprite::PRECISECOLLISIONELLIPSE(std::int32_t img1, const TRect& bb1, std::int32_t x1, std::int32_t y1,
                                      double scalex, double scaley, double angle, const TRect& rr) const
{
    if (!I_MASKCREATED) return true;
    if (I_NUMB <= 0) return false;
    // Converted to double before adding, so large coordinates cannot overflow. A rectangle (0, 0,
    // 10, 4) has centre (5, 2) and radii 5 and 2: pixel (9, 3) gives 0.64 + 0.25 = 0.89 and is
    // inside, while (9, 4) gives 1.64 and is outside.
    const double cx = (double(rr.left) + rr.right) / 2, cy = (double(rr.top) + rr.bottom) / 2;
    const double rx = (double(rr.right) - rr.left) / 2, ry = (double(rr.bottom) - rr.top) / 2;
    // Also keeps the divisions by rx and ry below from dividing by zero.
    if (rx == 0 || ry == 0) return PRECISECOLLISIONRECTANGLE(img1, bb1, x1, y1, scalex, scaley, angle, rr);
    const std::int64_t left = std::max(bb1.left, rr.left), right = std::min(bb1.right, rr.right);
    const std::int64_t top = std::max(bb1.top, rr.top), bottom = std::min(bb1.bottom, rr.bottom);
    const Placement a(*this, img1, x1, y1, scalex, scaley, angle);
    for (std::int64_t i = left; i <= right; ++i) {
        const double dx = (i - cx) / rx;
        for (std::int64_t j = top; j <= bottom; ++j) {
            const double dy = (j - cy) / ry;
            if (dx * dx + dy * dy <= 1 && a.solid(i, j)) return true;
        }
    }
    return false;
}

bool CSprite::PRECISECOLLISIONLINE(std::int32_t img1, const TRect& bb1, std::int32_t x1, std::int32_t y1, double scalex,
                                   double scaley, double angle, std::int32_t xl, std::int32_t yl, std::int32_t xr,
                                   std::int32_t yr) const
{
    if (!I_MASKCREATED) return true;
    if (I_NUMB <= 0) return false;
    // A level or upright segment is a rectangle one pixel thick, with its ends sorted because the
    // rectangle test needs left <= right and top <= bottom. This also takes the single point, for
    // which the slope below would be 0 / 0.
    if (xl == xr || yl == yr)
        return PRECISECOLLISIONRECTANGLE(img1, bb1, x1, y1, scalex, scaley, angle,
                                         TRect{std::min(xl, xr), std::min(yl, yr), std::max(xl, xr), std::max(yl, yr)});
    const Placement a(*this, img1, x1, y1, scalex, scaley, angle);
    const std::int64_t dx = std::int64_t(xr) - xl, dy = std::int64_t(yr) - yl;
    // Steps along the longer axis, so neighbouring samples are at most one pixel apart on the
    // other axis and the line has no gaps. From (0, 0) to (10, 4) the slope is 0.4, and x = 5
    // tests y = 2.
    if (std::llabs(dx) >= std::llabs(dy)) {
        // Both coordinates are swapped together, which keeps the same segment while letting the
        // loop count upwards.
        if (xl > xr) std::swap(xl, xr), std::swap(yl, yr);
        const double slope = double(std::int64_t(yr) - yl) / (std::int64_t(xr) - xl);
        // Only x is limited to the box; a y outside the image is rejected by solid, which floors
        // the fractional value itself.
        for (std::int64_t x = std::max(bb1.left, xl); x <= std::min(bb1.right, xr); ++x)
            if (a.solid(double(x), yl + (x - xl) * slope)) return true;
    } else {
        // The steep case mirrors the one above: y advances by whole pixels and x follows the
        // slope.
        if (yl > yr) std::swap(xl, xr), std::swap(yl, yr);
        const double slope = double(std::int64_t(xr) - xl) / (std::int64_t(yr) - yl);
        for (std::int64_t y = std::max(bb1.top, yl); y <= std::min(bb1.bottom, yr); ++y)
            if (a.solid(xl + (y - yl) * slope, double(y))) return true;
    }
    return false;
}

}  // namespace quon
