// Support_Bitmap24Geometry.cpp: resizing, stretching, scaling, shifting, mirroring,
// flipping and rotating 24-bit images a row at a time, and the colour selector palettes.
#include "Support/Support_Bitmap24Geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace vorge {

namespace {

// Finer sampling than 9 x 9 a pixel changes next to nothing and costs the square.
constexpr std::int32_t kMaxQuality = 9;
constexpr std::int32_t kCentre = 5;

struct RPlace {
    int x;
    int y;
};

// Where an image of w x h goes on a canvas of cw x ch for a keypad anchor.
RPlace anchored(int cw, int ch, int w, int h, std::int32_t anchor)
{
    const int dw = cw - w, dh = ch - h;
    switch (anchor) {
    case 1: return {0, dh};
    case 2: return {dw / 2, dh};
    case 3: return {dw, dh};
    case 4: return {0, dh / 2};
    case 5: return {dw / 2, dh / 2};
    case 6: return {dw, dh / 2};
    case 8: return {dw / 2, 0};
    case 9: return {dw, 0};
    default: return {0, 0};
    }
}

// A canvas in the colour with sides below 1 made 1; none for a size that does not fit.
TBitmap24 canvasOf(std::int32_t w, std::int32_t h, TGraphicsColor col)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (!BITMAP24_SIZEFITS(w, h, 1)) return nullptr;
    return BITMAP24_CREATECOLOR(w, h, col);
}

// The pixel of (x, y) in rows of three bytes.
const std::uint8_t* at(const CBitmap& image, int x, int y) { return image.row(y) + std::size_t(x) * 3; }

// Where the q samples of each result column (or row) fall in the source: the distinct
// source indices in order, each with how many samples hit it. Samples outside the source
// are left out.
struct RSamples {
    std::vector<int> first;  // per result index, into index and count; one extra at the end
    std::vector<int> index;
    std::vector<std::uint32_t> count;
};

RSamples samplesAlong(int resultSide, int sourceSide, int q)
{
    RSamples out;
    const double scale = double(resultSide) / sourceSide;
    out.first.reserve(std::size_t(resultSide) + 1);
    for (int x = 0; x < resultSide; ++x) {
        const std::size_t mine = out.index.size();
        out.first.push_back(static_cast<int>(mine));
        for (int i = 0; i < q; ++i) {
            const double source = std::nearbyint((double(i) / q + x) / scale);
            if (source < 0 || source >= sourceSide) continue;
            const int s = static_cast<int>(source);
            if (out.index.size() > mine && out.index.back() == s) {
                ++out.count.back();
            } else {
                out.index.push_back(s);
                out.count.push_back(1);
            }
        }
    }
    out.first.push_back(static_cast<int>(out.index.size()));
    return out;
}

// Averages q x q samples into every pixel of OUT, which holds tc where a pixel's samples
// are mostly transparent (with transp) or all outside the source.
void supersample(const CBitmap& source, CBitmap& out, int q, bool transp)
{
    const RSamples cols = samplesAlong(out.width(), source.width(), q);
    const RSamples rows = samplesAlong(out.height(), source.height(), q);
    const TRGB tc = BITMAP24_PIXEL(source, 0, source.height() - 1);
    for (int y = 0; y < out.height(); ++y) {
        std::uint8_t* o = out.row(y);
        for (int x = 0; x < out.width(); ++x, o += 3) {
            std::uint32_t b = 0, g = 0, r = 0, opaque = 0, transparent = 0;
            for (int j = rows.first[y]; j < rows.first[y + 1]; ++j) {
                const std::uint8_t* line = source.row(rows.index[j]);
                for (int i = cols.first[x]; i < cols.first[x + 1]; ++i) {
                    const std::uint8_t* p = line + std::size_t(cols.index[i]) * 3;
                    const std::uint32_t n = rows.count[j] * cols.count[i];
                    if (transp && p[0] == tc.B && p[1] == tc.G && p[2] == tc.R) {
                        transparent += n;
                        continue;
                    }
                    b += n * p[0];
                    g += n * p[1];
                    r += n * p[2];
                    opaque += n;
                }
            }
            if (opaque == 0 || opaque < transparent) continue;
            o[0] = BITMAP24_MEAN(b, opaque);
            o[1] = BITMAP24_MEAN(g, opaque);
            o[2] = BITMAP24_MEAN(r, opaque);
        }
    }
}

// The stretch of a 24-bit source; none for a size that does not fit.
TBitmap24 stretched(const CBitmap& source, std::int32_t w, std::int32_t h, std::int32_t quality, bool transp)
{
    TBitmap24 out = canvasOf(w, h, BITMAP24_TRANSPARENTCOLOR(&source));
    if (!out) return nullptr;
    if (quality <= 1)
        BITMAP24_STRETCHDRAW(*out, 0, 0, out->width(), out->height(), source, false);
    else
        supersample(source, *out, std::min(quality, kMaxQuality), transp);
    return out;
}

// The stretch to w x h, itself or placed inside the source's size at the anchor.
TBitmap24 scaledTo(const CBitmap& source, std::int32_t w, std::int32_t h, std::int32_t quality, std::int32_t anchor,
                   bool resize, bool transp)
{
    TBitmap24 scaled = stretched(source, w, h, quality, transp);
    if (!scaled || resize) return scaled;
    TBitmap24 out = BITMAP24_CREATECOLOR(source.width(), source.height(), BITMAP24_TRANSPARENTCOLOR(&source));
    const RPlace place = anchored(out->width(), out->height(), scaled->width(), scaled->height(), anchor);
    BITMAP24_DRAW(*out, place.x, place.y, *scaled, false);
    return out;
}

// round(side x scale), halves to even; what is no size (negative, no number) gives 0, which
// the stretch makes 1, and what is past int32 the largest int32, which it refuses.
std::int32_t scaledSide(int side, double scale)
{
    const double v = std::nearbyint(side * scale);
    if (!(v >= 0)) return 0;
    return v >= double(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(v);
}

// A right-angle turn, exact. Degrees is 0, 90, 180 or 270, counter-clockwise on screen.
TBitmap24 turnedExactly(const CBitmap& source, int degrees)
{
    const int w = source.width(), h = source.height();
    if (degrees == 0) return std::make_unique<CBitmap>(source);
    const bool quarter = degrees != 180;
    auto out = std::make_unique<CBitmap>(quarter ? h : w, quarter ? w : h, 24);
    for (int y = 0; y < out->height(); ++y) {
        std::uint8_t* o = out->row(y);
        for (int x = 0; x < out->width(); ++x, o += 3) {
            // The source pixel that lands on (x, y).
            const std::uint8_t* p = degrees == 90    ? at(source, w - 1 - y, x)
                                    : degrees == 270 ? at(source, y, h - 1 - x)
                                                     : at(source, w - 1 - x, h - 1 - y);
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
        }
    }
    return out;
}

// A turn by whole degrees (any value); none for a box that does not fit.
TBitmap24 turned(const CBitmap& source, std::int64_t degrees)
{
    const int angle = static_cast<int>(((degrees % 360) + 360) % 360);
    if (angle % 90 == 0) return turnedExactly(source, angle);
    const float theta = static_cast<float>(angle * std::numbers::pi / 180);
    const double c = std::cos(double(theta)), s = std::sin(double(theta));
    const int w = source.width(), h = source.height(), cx = w / 2, cy = h / 2;
    // The box of the turned corners.
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (const auto& [a, b] : {std::pair{0, 0}, std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}}) {
        const double da = a - cx, db = b - cy;
        const int x = cx + static_cast<int>(std::nearbyint(da * c + db * s));
        const int y = cy + static_cast<int>(std::nearbyint(-da * s + db * c));
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    TBitmap24 out = canvasOf(maxX - minX + 1, maxY - minY + 1, BITMAP24_TRANSPARENTCOLOR(&source));
    if (!out) return nullptr;
    // Each result pixel looks back into the source, so the turned image has no gaps.
    const int halfW = out->width() / 2, halfH = out->height() / 2;
    for (int y = 0; y < out->height(); ++y) {
        std::uint8_t* o = out->row(y);
        const double v = y - halfH;
        for (int x = 0; x < out->width(); ++x, o += 3) {
            const double u = x - halfW;
            const double a = cx + std::nearbyint(u * c - v * s);
            const double b = cy + std::nearbyint(u * s + v * c);
            if (a < 0 || a >= w || b < 0 || b >= h) continue;
            const std::uint8_t* p = at(source, static_cast<int>(a), static_cast<int>(b));
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
        }
    }
    return out;
}

}  // namespace

TBitmap24 BITMAP24_RESIZE(const CBitmap* image, std::int32_t w, std::int32_t h, std::int32_t anchor)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Resize")) return nullptr;
    TBitmap24 out = canvasOf(w, h, BITMAP24_TRANSPARENTCOLOR(image));
    if (!out) return nullptr;
    const RPlace place = anchored(out->width(), out->height(), image->width(), image->height(), anchor);
    BITMAP24_DRAW(*out, place.x, place.y, *image, false);
    return out;
}

TBitmap24 BITMAP24_STRETCH(const CBitmap* image, std::int32_t w, std::int32_t h, std::int32_t quality, bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Stretch")) return nullptr;
    TBitmap24 holder;
    return stretched(BITMAP24_ROWS24(*image, holder), w, h, quality, transp);
}

TBitmap24 BITMAP24_SCALE(const CBitmap* image, double xscale, double yscale, std::int32_t quality,
                         std::int32_t anchor, bool resize, bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Scale")) return nullptr;
    const std::int32_t w = scaledSide(image->width(), xscale), h = scaledSide(image->height(), yscale);
    TBitmap24 holder;
    return scaledTo(BITMAP24_ROWS24(*image, holder), w, h, quality, anchor, resize, transp);
}

TBitmap24 BITMAP24_SCALESIZE(const CBitmap* image, std::int32_t w, std::int32_t h, std::int32_t quality,
                             std::int32_t anchor, bool resize, bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_ScaleSize")) return nullptr;
    TBitmap24 holder;
    return scaledTo(BITMAP24_ROWS24(*image, holder), w, h, quality, anchor, resize, transp);
}

TBitmap24 BITMAP24_SHIFT(const CBitmap* image, std::int32_t x, std::int32_t y)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Shift")) return nullptr;
    TBitmap24 out = BITMAP24_CREATECOLOR(image->width(), image->height(), BITMAP24_TRANSPARENTCOLOR(image));
    BITMAP24_DRAW(*out, x, y, *image, false);
    return out;
}

TBitmap24 BITMAP24_MIRROR(const CBitmap* image)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Mirror")) return nullptr;
    TBitmap24 holder;
    const CBitmap& source = BITMAP24_ROWS24(*image, holder);
    const int w = source.width();
    auto out = std::make_unique<CBitmap>(w, source.height(), 24);
    for (int y = 0; y < source.height(); ++y) {
        const std::uint8_t* p = source.row(y) + std::size_t(w - 1) * 3;
        std::uint8_t* o = out->row(y);
        for (int x = 0; x < w; ++x, o += 3, p -= 3) {
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
        }
    }
    return out;
}

TBitmap24 BITMAP24_FLIP(const CBitmap* image)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Flip")) return nullptr;
    TBitmap24 holder;
    const CBitmap& source = BITMAP24_ROWS24(*image, holder);
    const int h = source.height();
    auto out = std::make_unique<CBitmap>(source.width(), h, 24);
    const std::size_t rowBytes = std::size_t(source.width()) * 3;
    for (int y = 0; y < h; ++y) std::copy_n(source.row(h - 1 - y), rowBytes, out->row(y));
    return out;
}

TBitmap24 BITMAP24_ROTATE180(const CBitmap* image)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Rotate180")) return nullptr;
    TBitmap24 holder;
    return turnedExactly(BITMAP24_ROWS24(*image, holder), 180);
}

TBitmap24 BITMAP24_ROTATE90(const CBitmap* image, bool clockwise, bool resize)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Rotate90")) return nullptr;
    TBitmap24 holder;
    TBitmap24 out = turnedExactly(BITMAP24_ROWS24(*image, holder), clockwise ? 270 : 90);
    if (resize || out->width() == image->width()) return out;
    TBitmap24 kept = BITMAP24_CREATECOLOR(image->width(), image->height(), BITMAP24_TRANSPARENTCOLOR(image));
    const RPlace place = anchored(kept->width(), kept->height(), out->width(), out->height(), kCentre);
    BITMAP24_DRAW(*kept, place.x, place.y, *out, false);
    return kept;
}

TBitmap24 BITMAP24_ROTATE(const CBitmap* image, double angle, std::int32_t /*quality*/, bool /*transp*/)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Rotate")) return nullptr;
    // Into 0 to 360 first, so that any finite angle gives whole degrees; no number is 0.
    double degrees = std::isfinite(angle) ? std::fmod(angle, 360.0) : 0.0;
    if (degrees < 0) degrees += 360;
    TBitmap24 holder;
    return turned(BITMAP24_ROWS24(*image, holder), static_cast<std::int64_t>(std::nearbyint(degrees)));
}

TBitmap24 BITMAP24_ROTATE_LAZ(const CBitmap* image, std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t angle)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Rotate_Laz")) return nullptr;
    TBitmap24 holder;
    return turned(BITMAP24_ROWS24(*image, holder), angle);
}

TBitmap24 BITMAP24_CREATECOLORSELECTOR(std::int32_t w, std::int32_t h)
{
    TBitmap24 out = canvasOf(w, h, 0);
    if (!out) return nullptr;
    w = out->width();
    h = out->height();
    // Shade and saturation depend on the column only; their low bytes as HSV records keep them.
    std::vector<common::THSV> columns(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        const bool dark = x < w / 2.0;
        const auto shade = static_cast<std::int32_t>(std::nearbyint(dark ? 512.0 * x / w : 255 - 512.0 * x / w));
        columns[x] = dark ? common::COLOR_HSV(0, 255, shade) : common::COLOR_HSV(0, shade, 255);
    }
    for (int y = 0; y < h; ++y) {
        const auto hue = static_cast<std::uint8_t>(static_cast<std::int32_t>(std::nearbyint(256.0 * y / h)));
        for (int x = 0; x < w; ++x) {
            common::THSV hsv = columns[x];
            hsv.H = hue;
            BITMAP24_SETPIXEL(*out, x, y, common::COLOR_HSVTORGB(hsv));
        }
    }
    return out;
}

TBitmap24 BITMAP24_CREATECOLORSELECTOR2(std::int32_t w, std::int32_t h)
{
    TBitmap24 out = canvasOf(w, h, 0);
    if (!out) return nullptr;
    w = out->width();
    h = out->height();
    const int cw = w / 6, ch = h / 9;
    const auto cell = [&](int column, int row, int r, int g, int b) {
        BITMAP24_FILLRECT(*out, column * cw, row * ch, (column + 1) * cw, (row + 1) * ch,
                          common::COLOR_RGBTOCOLOR(common::COLOR_RGB(r, g, b)));
    };
    const int pairs[7][2] = {{0, 255}, {0, 64}, {0, 128}, {0, 192}, {64, 255}, {128, 255}, {192, 255}};
    for (int row = 0; row < 7; ++row) {
        const int lo = pairs[row][0], hi = pairs[row][1];
        const int colours[6][3] = {{hi, lo, lo}, {hi, hi, lo}, {lo, hi, lo}, {lo, hi, hi}, {lo, lo, hi}, {hi, lo, hi}};
        for (int column = 0; column < 6; ++column)
            cell(column, row, colours[column][0], colours[column][1], colours[column][2]);
    }
    const int greys[6] = {0, 32, 64, 128, 192, 255};
    for (int column = 0; column < 6; ++column) cell(column, 7, greys[column], greys[column], greys[column]);
    for (int i = 0; i < 256; ++i)
        BITMAP24_FILLRECT(*out, i * w / 255, 8 * ch, (i + 1) * w / 255, 9 * ch,
                          common::COLOR_RGBTOCOLOR(common::COLOR_RGB(i, i, i)));
    return out;
}

}  // namespace vorge
