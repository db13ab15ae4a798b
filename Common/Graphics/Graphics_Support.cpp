// Graphics_Support.cpp: draw colour word conversions.
#include "Graphics/Graphics_Support.h"

#include <cmath>

namespace common {

// Converts between colour values, which hold red in the low byte, and draw words, which hold blue
// there, by swapping those two bytes and leaving green in place. Alpha passes through one rounding
// helper for both functions that put it in a word, so they agree. Blending works on colour values,
// one channel at a time.
std::uint8_t GR_ALPHA_BYTE(double alpha)
{
    double a = alpha * 255.0;
    // NaN is held to 0 too: the comparison fails and the byte would be undefined.
    if (!(a > 0)) a = 0;
    if (a > 255) a = 255;
    return static_cast<std::uint8_t>(std::nearbyint(a));
}

std::uint32_t GR_COLOR_TO_D3DCOLOR(TGraphicsColor col, double alpha)
{
    const std::uint32_t c = static_cast<std::uint32_t>(col);
    // Red 0x0000FF at alpha 0.5 gives byte 128, as 127.5 rounds to even, and the word 0x80FF0000.
    return std::uint32_t(GR_ALPHA_BYTE(alpha)) << 24 | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

std::uint32_t GR_D3DCOLOR_CHANGE_ALPHA(std::uint32_t word, double alpha)
{
    return (word & 0x00FFFFFFu) | std::uint32_t(GR_ALPHA_BYTE(alpha)) << 24;
}

TGraphicsColor GR_D3DCOLOR_TO_COLOR(std::uint32_t word)
{
    return static_cast<TGraphicsColor>(((word >> 16) & 0xFF) | (word & 0xFF00) | (word & 0xFF) << 16);
}

void GR_D3DCOLOR_TO_RGBA(std::uint32_t word, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a)
{
    r = std::uint8_t(word >> 16);
    g = std::uint8_t(word >> 8);
    b = std::uint8_t(word);
    a = std::uint8_t(word >> 24);
}

TGraphicsColor GR_COLOR_MERGE(TGraphicsColor c1, TGraphicsColor c2, double v)
{
    TGraphicsColor out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
        out |= TGraphicsColor(COLOR_ROUNDBYTE((1 - v) * a + v * b)) << shift;
    }
    return out;
}

}  // namespace common
