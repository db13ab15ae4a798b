// Graphics_Bitmap32.h: CBitmap32, a 32-bit image of pixel words 0xAARRGGBB, rows from
// the top. Holds the pixels, the size and the created flag; the stream record and the
// image operations are added by the units that need them.
#pragma once
#include <cstdint>
#include <vector>

namespace common {

class CBitmap32 {
public:
    CBitmap32() = default;
    // An image of the given size with every word zero; a side below 1 gives an empty,
    // not created image.
    CBitmap32(int width, int height);

    // Replaces the contents by a width x height image of zero words.
    void CREATE(int width, int height);
    void CLEAR();

    int WIDTH() const { return w; }
    int HEIGHT() const { return h; }
    bool CREATED() const { return created; }
    std::uint32_t* DATA() { return words.data(); }
    const std::uint32_t* DATA() const { return words.data(); }
    std::vector<std::uint32_t>& WORDS() { return words; }
    const std::vector<std::uint32_t>& WORDS() const { return words; }

    // Pixel access; points outside the image read 0 and are not written.
    std::uint32_t PIXEL(int x, int y) const;
    void SETPIXEL(int x, int y, std::uint32_t word);

private:
    int w = 0;
    int h = 0;
    bool created = false;
    std::vector<std::uint32_t> words;
};

}  // namespace common
