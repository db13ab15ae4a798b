// Graphics_Bitmap32.cpp: the pixel store of the 32-bit image.
#include "Graphics/Graphics_Bitmap32.h"

namespace common {

namespace {

// Larger sides are refused: no image of the system comes near, and a damaged size
// must not become a huge allocation.
constexpr int kMaxSide = 16384;

}  // namespace

CBitmap32::CBitmap32(int width, int height) { CREATE(width, height); }

void CBitmap32::CREATE(int width, int height)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        CLEAR();
        return;
    }
    w = width;
    h = height;
    words.assign(static_cast<std::size_t>(w) * h, 0);
    created = true;
}

void CBitmap32::CLEAR()
{
    w = h = 0;
    created = false;
    words.clear();
}

std::uint32_t CBitmap32::PIXEL(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return words[static_cast<std::size_t>(y) * w + x];
}

void CBitmap32::SETPIXEL(int x, int y, std::uint32_t word)
{
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    words[static_cast<std::size_t>(y) * w + x] = word;
}

}  // namespace common
