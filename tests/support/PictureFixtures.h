// PictureFixtures.h: small picture files made by the tests themselves (GIF, JPEG and
// the formats QtGui writes), and a scratch folder to put them in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// One GIF frame: palette indices, row by row, placed at (left, top).
struct RGifFrameSpec {
    int left, top, width, height;
    std::vector<std::uint8_t> indices;
    int disposal = 0;      // 0..3
    int transparent = -1;  // palette index drawn as see-through, or -1
};

// A GIF of the given logical screen with a global palette of 0x00RRGGBB colours
// (padded to a power of two).
std::vector<std::uint8_t> makeGif(int width, int height, const std::vector<std::uint32_t>& palette,
                                  const std::vector<RGifFrameSpec>& frames);

// A JPEG of 0xAARRGGBB words (alpha ignored) at quality 100.
std::vector<std::uint8_t> makeJpeg(int width, int height, const std::vector<std::uint32_t>& argb);

// A progressive greyscale JPEG of a gradient in exactly SCANS scans, a valid progression
// (74 to 137 scans).
std::vector<std::uint8_t> makeProgressiveJpeg(int width, int height, int scans);

// A file in QtGui's writer format ("png", "bmp", "ico", "ppm"...) of 0xAARRGGBB words.
std::vector<std::uint8_t> makeQtPicture(const char* format, int width, int height,
                                        const std::vector<std::uint32_t>& argb);

// Writes bytes to a file (writeFile of SoundFiles.h) and returns its path.
std::string fileWith(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testing_support
