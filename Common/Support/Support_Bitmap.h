// Support_Bitmap.h: CBitmap, the small platform bitmap (24 or 32 bits a pixel, rows
// from the top) that image blocks store, and its BMP file form.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace common {

class CBitmap {
public:
    CBitmap() = default;
    // A bitmap of the given size and depth (24 or 32), every byte zero.
    CBitmap(int width, int height, int bitsPerPixel);

    int width() const { return w; }
    int height() const { return h; }
    int bitsPerPixel() const { return bpp; }
    int bytesPerPixel() const { return bpp / 8; }
    bool empty() const { return w == 0 || h == 0; }
    // Pictures are alike when their sizes, depths and pixels are.
    bool operator==(const CBitmap&) const = default;
    // Pixel bytes of row y (top first): B, G, R for 24 bits; B, G, R, A for 32 bits.
    std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * w * bytesPerPixel(); }
    const std::uint8_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * w * bytesPerPixel(); }
    std::vector<std::uint8_t>& bytes() { return pixels; }
    const std::vector<std::uint8_t>& bytes() const { return pixels; }

    // Colour of a pixel as 0x00RRGGBB (alpha left out) and as 0xAARRGGBB.
    std::uint32_t rgbAt(int x, int y) const;
    std::uint32_t argbAt(int x, int y) const;
    void setArgb(int x, int y, std::uint32_t argb);

    // BMP file form, file header included. 32-bit bitmaps keep their alpha bytes.
    std::vector<std::uint8_t> saveBMP() const;
    // Reads a BMP file form (1, 4, 8, 16, 24 or 32 bits, uncompressed or bit fields);
    // false with a reason on damaged or unsupported data.
    bool loadBMP(const std::uint8_t* data, std::size_t n, std::string& error);

private:
    int w = 0;
    int h = 0;
    int bpp = 24;
    std::vector<std::uint8_t> pixels;
};

}  // namespace common
