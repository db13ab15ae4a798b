// Graphics_Picture.h: the picture loader. Decodes image files (JPEG, GIF, BMP, PNG, ICO,
// PBM/PGM/PPM, XPM, and ICNS where the system's image plugins read it) from bytes into
// 32-bit bitmaps, GIF files into composed frames, and writes bitmaps as PNG files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Support/Support_Bitmap.h"
#include "Support/Support_Limits.h"

namespace common {

// Largest decoded image (or set of GIF frames) the loader accepts, in bytes.
inline constexpr std::size_t PICTURE_MAX_BYTES = IMAGE_MAX_BYTES;

// A loaded picture: a 32-bit bitmap (B, G, R, A bytes) and whether the picture has an
// alpha channel or transparent pixels of its own; without one every alpha byte is 255.
struct RPicture {
    CBitmap bitmap;
    bool hasAlpha = false;
};

// Decodes a picture of any format the loader reads; false for data that is no picture,
// is damaged or would exceed PICTURE_MAX_BYTES. A GIF gives its first frame.
bool PICTURE_LOAD(const std::uint8_t* data, std::size_t n, RPicture& out);
bool PICTURE_LOADFROMFILE(const std::string& path, RPicture& out);
// A 32-bit bitmap as the bytes of a PNG file, its alpha kept; false when it cannot be
// encoded (an empty bitmap or another depth).
bool PICTURE_SAVEPNG(const CBitmap& bitmap, std::vector<std::uint8_t>& out);

// The frames of a GIF composed on its logical screen: images of width x height pixel
// words 0xAARRGGBB, rows from the top.
struct RGifAnimation {
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::uint32_t>> frames;
};

// Composes every frame of a GIF: the canvas starts filled with the word BACKGROUND;
// each frame is drawn at its position (its transparent pixels leave the canvas) and the
// canvas is taken as the next image; then disposal 2 refills the frame's rectangle with
// BACKGROUND and disposal 3 the whole canvas. False for damaged data, a GIF without
// frames, or composed frames that would exceed PICTURE_MAX_BYTES or more pixels than
// any compression gives for the file's size.
bool GIF_LOAD(const std::uint8_t* data, std::size_t n, std::uint32_t background, RGifAnimation& out);

// The same, handing each composed frame to SINK as soon as it is made, so that a caller
// keeps one copy of the frames, in its own form: the canvas holds the logical screen's
// width x height words. A false from SINK stops the decoding; the result is false then,
// as it is for damaged data met after some frames were handed over.
using TGifFrameSink = std::function<bool(int width, int height, const std::vector<std::uint32_t>& canvas)>;
bool GIF_DECODE(const std::uint8_t* data, std::size_t n, std::uint32_t background, const TGifFrameSink& sink);
bool GIF_DECODEFILE(const std::string& path, std::uint32_t background, const TGifFrameSink& sink);
bool GIF_LOADFROMFILE(const std::string& path, std::uint32_t background, RGifAnimation& out);

}  // namespace common
