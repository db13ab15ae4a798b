// Support_Color.cpp: byte records, HSV hexcone conversions and merging of colour values.
#include "Support/Support_Color.h"

#include <cmath>

namespace common {

namespace {

// Truncation toward zero of a channel scaled back to bytes.
std::uint8_t truncByte(double v) { return static_cast<std::uint8_t>(static_cast<std::int64_t>(v)); }

}  // namespace

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4. Results wrap instead of saturating:
// 256 gives 0 and -1 gives 255.
std::uint8_t COLOR_ROUNDBYTE(double v)
{
    const double r = std::nearbyint(v);
    // Converting a value outside the 64-bit range to an integer is undefined, so such values,
    // infinities and NaN give 0 before the cast.
    if (!std::isfinite(r) || r > 9.0e15 || r < -9.0e15) return 0;
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(r) & 0xFF);
}

// Takes red first though TRGB stores blue first; each value keeps only its low 8 bits.
TRGB COLOR_RGB(std::int32_t r, std::int32_t g, std::int32_t b)
{
    return TRGB{std::uint8_t(b), std::uint8_t(g), std::uint8_t(r)};
}

THSV COLOR_HSV(std::int32_t h, std::int32_t s, std::int32_t v)
{
    return THSV{std::uint8_t(h), std::uint8_t(s), std::uint8_t(v)};
}

TRGB COLOR_COLORTORGB(TGraphicsColor c)
{
    // C-style mod and div truncate toward zero, which is what negative values get.
    const std::int32_t b = (c % (1 << 24)) / (1 << 16);
    // The remainder drops the channels above and the division those below: 0x102030 gives blue
    // 0x10, green 0x20, red 0x30. For -1 the divisions give 0 and only red becomes 255.
    const std::int32_t g = (c % (1 << 16)) / (1 << 8);
    const std::int32_t r = c % (1 << 8);
    return COLOR_RGB(r, g, b);
}

TGraphicsColor COLOR_DD(TGraphicsColor c) { return c; }

// The result lies in 0..0xFFFFFF, so anything a colour held above bit 23 is lost on a round trip.
TGraphicsColor COLOR_RGBTOCOLOR(TRGB rgb) { return rgb.B * 65536 + rgb.G * 256 + rgb.R; }

THSV COLOR_RGBTOHSV(TRGB rgb)
{
    const double r = rgb.R / 255.0, g = rgb.G / 255.0, b = rgb.B / 255.0;
    const double mx = std::max(r, std::max(g, b));
    const double mn = std::min(r, std::min(g, b));
    const double delta = mx - mn;
    const double s = mx == 0 ? 0 : delta / mx;
    double h = 0;
    // Greys have no hue and keep 0; this also avoids dividing by a delta of 0.
    if (s != 0) {
        if (r == mx)
            h = 60 * (g - b) / delta;
        else if (g == mx)
            h = 60 * (b - r) / delta + 120;
        else
            h = 60 * (r - g) / delta + 240;
        // Red as the largest channel with more blue than green gives a negative angle: magenta
        // comes to -60, so 300, stored as 212.
        if (h < 0) h += 360;
    }
    return THSV{truncByte(255 * h / 360), truncByte(255 * s), truncByte(255 * mx)};
}

TRGB COLOR_HSVTORGB(THSV hsv)
{
    double h = hsv.H * 360.0 / 255.0;
    // H = 255 is the full circle, the same as 0; folding it keeps the sector below within 0..5.
    if (h == 360) h = 0;
    const double s = hsv.S / 255.0, v = hsv.V / 255.0;
    double r = v, g = v, b = v;
    if (s != 0) {
        h /= 60;
        // Sector i of 60 degrees and the position f inside it choose the channels: H = 85 is 120
        // degrees, sector 2 with f = 0, pure green at full S and V.
        const int i = static_cast<int>(h);
        const double f = h - i;
        const double p = (1 - s) * v, q = (1 - f * s) * v, t = (1 - (1 - f) * s) * v;
        switch (i) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
        }
    }
    return TRGB{truncByte(255 * b), truncByte(255 * g), truncByte(255 * r)};
}

THSV COLOR_COLORTOHSV(TGraphicsColor c) { return COLOR_RGBTOHSV(COLOR_COLORTORGB(c)); }

TGraphicsColor COLOR_HSVTOCOLOR(THSV hsv) { return COLOR_RGBTOCOLOR(COLOR_HSVTORGB(hsv)); }

// Amounts outside 0..1 can wrap a channel: 100 and 200 with v = 2 make 300, stored as 44.
TRGB COLOR_MERGERGB(TRGB a, TRGB b, double v)
{
    return TRGB{COLOR_ROUNDBYTE((1 - v) * a.B + v * b.B), COLOR_ROUNDBYTE((1 - v) * a.G + v * b.G),
                COLOR_ROUNDBYTE((1 - v) * a.R + v * b.R)};
}

TGraphicsColor COLOR_MERGE(TGraphicsColor c1, TGraphicsColor c2, double v)
{
    return COLOR_RGBTOCOLOR(COLOR_MERGERGB(COLOR_COLORTORGB(c1), COLOR_COLORTORGB(c2), v));
}

}  // namespace common
