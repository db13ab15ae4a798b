// Support_Bitmap24.h: the editor's 24-bit images (common::CBitmap rows of B, G, R from
// the top): creation, conversion of pictures and GIF frames, the transparent colour, the
// image block of project files, the visible box, and drawing one image onto another as
// onto a canvas. Changes of shape are in Support_Bitmap24Geometry, of colour and the
// combinations of two images in Support_Bitmap24Colour.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Picture.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Color.h"
#include "Support/Support_Rect.h"
#include "Support/Support_Stream.h"

namespace vorge {

using common::CBitmap;
using common::TGraphicsColor;
using common::TRGB;

// An image the caller owns; none stands for no image.
using TBitmap24 = std::unique_ptr<CBitmap>;

// Laid under imported pictures; where nothing covers it, it is the transparent colour.
inline constexpr TGraphicsColor BITMAP24_BACKGROUND = 0x008040;

// Pixel access of 24- and 32-bit images alike (the fourth byte of 32 bits is left alone).
// The caller keeps x and y inside the image.
inline TRGB BITMAP24_PIXEL(const CBitmap& image, int x, int y)
{
    const std::uint8_t* p = image.row(y) + static_cast<std::size_t>(x) * image.bytesPerPixel();
    return TRGB{p[0], p[1], p[2]};
}
inline void BITMAP24_SETPIXEL(CBitmap& image, int x, int y, TRGB rgb)
{
    std::uint8_t* p = image.row(y) + static_cast<std::size_t>(x) * image.bytesPerPixel();
    p[0] = rgb.B;
    p[1] = rgb.G;
    p[2] = rgb.R;
}

// SUM / COUNT (count above 0) rounded to the nearest byte value, halves to even, as the
// averaging operations round their means.
inline std::uint8_t BITMAP24_MEAN(std::uint64_t sum, std::uint64_t count)
{
    std::uint64_t q = sum / count;
    const std::uint64_t r2 = 2 * (sum % count);
    if (r2 > count || (r2 == count && (q & 1) != 0)) ++q;
    return static_cast<std::uint8_t>(q);
}

// Sides below 1 become 1; every pixel black.
TBitmap24 BITMAP24_CREATE(std::int32_t w, std::int32_t h);
TBitmap24 BITMAP24_CREATECOLOR(std::int32_t w, std::int32_t h, TGraphicsColor col);
// A 24-bit copy of a 24- or 32-bit image; none for none.
TBitmap24 BITMAP24_CREATECOPY(const CBitmap* image);
// The picture drawn over BITMAP24_BACKGROUND (transp) or black, its alpha blended in.
TBitmap24 BITMAP24_CONVERT(const common::RPicture& picture, bool transp);
// A picture file converted over BITMAP24_BACKGROUND; none for a missing or unreadable file.
TBitmap24 BITMAP24_LOADFROMFILE(const std::string& fname);
// The pictures BITMAP24_LOADFROMFILE reads, as open dialogs offer them: all types in one
// entry first; the second form then lists each type in an entry of its own.
inline constexpr const char* BITMAP24_PICTUREFILTER =
    "Picture files (*.bmp *.gif *.ico *.jpg *.pbm *.pgm *.ppm *.png *.xpm);;All files (*)";
inline constexpr const char* BITMAP24_PICTURETYPESFILTER =
    "Picture files (*.bmp *.gif *.ico *.jpg *.jpeg *.pbm *.pgm *.ppm *.png *.xpm);;PNG pictures (*.png);;"
    "JPEG pictures (*.jpg *.jpeg);;Bitmaps (*.bmp);;GIF pictures (*.gif);;Icons (*.ico);;"
    "Portable bitmaps (*.pbm);;Portable greymaps (*.pgm);;Portable pixmaps (*.ppm);;X pixmaps (*.xpm);;"
    "All files (*)";
// The save dialogs of single images.
inline constexpr const char* BITMAP24_BMPFILTER = "Bitmaps (*.bmp)";
// Whether a file name ends in ".gif", in any case: such files import as animations.
bool BITMAP24_ISGIFNAME(const std::string& fname);
// The frames of a GIF file composed on its logical screen over BITMAP24_BACKGROUND, with
// each frame's disposal applied before the next, as 24-bit images of the screen's size.
// False for a file that is missing, damaged or holds no frame.
bool BITMAP24_LOADGIFFROMFILE(const std::string& fname, std::vector<CBitmap>& frames);
// The image itself when it holds 24 bits a pixel, else a 24-bit copy kept in HOLDER: the
// operations read rows of three bytes. The image must be valid (ISVALIDBITMAP).
const CBitmap& BITMAP24_ROWS24(const CBitmap& image, TBitmap24& holder);
// The colour of the bottom-left pixel; 0 for none.
TGraphicsColor BITMAP24_TRANSPARENTCOLOR(const CBitmap* image);
// True for an image of 24 or 32 bits; otherwise shows why NAME cannot go on.
bool ISVALIDBITMAP(const CBitmap* image, std::string_view name);

// The image block: -1 for none, or 10 and a compressed BMP file of the image at 24 bits.
void BITMAP24_SAVETOSTREAM(const CBitmap* image, common::CStream& str);
// None for the -1 marker and for a block that is damaged or would inflate past MOST bytes
// (the caller's bound on its images); a damaged or short block also fails the stream.
TBitmap24 BITMAP24_LOADFROMSTREAM(common::CStream& str, std::int64_t most = common::INFLATE_BLOCK_MAX_BYTES);
// A 128-bit fingerprint of an image's size, depth and pixels: images that differ have
// different ones but for a chance far below that of a failing memory.
struct RImagePrint {
    std::uint64_t a = 0, b = 0;
    bool operator==(const RImagePrint&) const = default;
};
RImagePrint BITMAP24_FINGERPRINT(const CBitmap& image);

// An image's block as BITMAP24_SAVETOSTREAM wrote it, or a reader found it, kept with the
// fingerprint of the image it holds: while the image is unchanged the block is written
// again as it is. Blocks never change once made, so copies of a resource share them.
struct RKeptBlock {
    RImagePrint print;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};
// One packed picture of a record: an image block (FRESH when it was packed now rather than
// kept) or, for a game record, its 32-bit image record.
struct RPackedImage {
    RKeptBlock block;
    bool fresh = false;
};
// What one thread packs with, kept from picture to picture: the fast packer the stream
// holds and the room of the 32-bit image.
struct RPackScratch {
    common::CStream stream;
    common::CBitmap32 image;
};
// The bytes BITMAP24_SAVETOSTREAM writes of an image.
std::vector<std::uint8_t> BITMAP24_PACKBLOCK(const CBitmap* image);
// BITMAP24_LOADFROMSTREAM that also gives the block as it was read, when it is what
// BITMAP24_SAVETOSTREAM would write of the image it holds; otherwise KEPT stays empty.
TBitmap24 BITMAP24_LOADKEPT(common::CStream& str, std::int64_t most, RKeptBlock& kept);
// The most bytes the BMP file of a w x h image of any depth takes; a bound for the reader.
std::int64_t BITMAP24_BLOCKBYTES(std::int32_t w, std::int32_t h);
// Whether COUNT images of w x h may be read: sides a game image may have, and together no
// more than one picture may take. Records check it before they allocate.
bool BITMAP24_SIZEFITS(std::int32_t w, std::int32_t h, std::int64_t count);

// Left, top, right, bottom (inclusive) of the pixels not of the transparent colour;
// (W-1, H-1, 0, 0) when there are none, (0, 0, 0, 0) for no image.
common::TRect BITMAP24_BOUNDINGBOX(const CBitmap* image);

// Drawing on a canvas, clipped to it. With transparent, pixels of the drawn image's
// transparent colour leave the canvas as it was.
void BITMAP24_DRAW(CBitmap& canvas, int x, int y, const CBitmap& image, bool transparent);
// The image's pixels in PART (right and bottom exclusive) drawn with PART's corner at (x, y).
void BITMAP24_DRAWPART(CBitmap& canvas, int x, int y, const CBitmap& image, const common::TRect& part,
                       bool transparent);
// The image scaled to w x h pixels (nearest pixel) with its corner at (x, y).
void BITMAP24_STRETCHDRAW(CBitmap& canvas, int x, int y, int w, int h, const CBitmap& image, bool transparent);
void BITMAP24_FILLRECT(CBitmap& canvas, int left, int top, int right, int bottom, TGraphicsColor col);

// Drawing in exclusive-or mode: every channel of a pixel is XORed with COL's, so that
// drawing the same again takes it away. Clipped to the canvas.
// A line from (x1, y1) towards (x2, y2); the end point is left out, as a pen line leaves it.
void BITMAP24_XORLINE(CBitmap& canvas, int x1, int y1, int x2, int y2, TGraphicsColor col);
// The outline of the pixels left to right - 1 by top to bottom - 1, each pixel once. Dotted
// draws only the outline pixels whose x + y is even.
void BITMAP24_XORRECT(CBitmap& canvas, int left, int top, int right, int bottom, TGraphicsColor col, bool dotted);

// A 16 x 16 tree icon of an image: shown whole, aspect kept, centred, on a background the
// icon list makes transparent. No image gives the background alone.
TBitmap24 BITMAP24_ICON(const CBitmap* image, bool transparent);

}  // namespace vorge
