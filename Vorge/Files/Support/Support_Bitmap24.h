// Support_Bitmap24.h: the editor's 24-bit images (common::CBitmap rows of B, G, R from
// the top): creation, conversion of pictures, the transparent colour, the image block of
// project files, the visible box, and drawing one image onto another as onto a canvas.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

// Sides below 1 become 1; every pixel black.
TBitmap24 BITMAP24_CREATE(std::int32_t w, std::int32_t h);
TBitmap24 BITMAP24_CREATECOLOR(std::int32_t w, std::int32_t h, TGraphicsColor col);
// A 24-bit copy of a 24- or 32-bit image; none for none.
TBitmap24 BITMAP24_CREATECOPY(const CBitmap* image);
// The picture drawn over BITMAP24_BACKGROUND (transp) or black, its alpha blended in.
TBitmap24 BITMAP24_CONVERT(const common::RPicture& picture, bool transp);
// A picture file converted over BITMAP24_BACKGROUND; none for a missing or unreadable file.
TBitmap24 BITMAP24_LOADFROMFILE(const std::string& fname);
// The colour of the bottom-left pixel; 0 for none.
TGraphicsColor BITMAP24_TRANSPARENTCOLOR(const CBitmap* image);
// True for an image of 24 or 32 bits; otherwise shows why NAME cannot go on.
bool ISVALIDBITMAP(const CBitmap* image, std::string_view name);

// The image block: -1 for none, or 10 and a compressed BMP file of the image at 24 bits.
void BITMAP24_SAVETOSTREAM(const CBitmap* image, common::CStream& str);
// None for the -1 marker and for a block that is damaged or would inflate past MOST bytes
// (the caller's bound on its images); a damaged or short block also fails the stream.
TBitmap24 BITMAP24_LOADFROMSTREAM(common::CStream& str, std::int64_t most = common::INFLATE_BLOCK_MAX_BYTES);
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

// A 16 x 16 tree icon of an image: shown whole, aspect kept, centred, on a background the
// icon list makes transparent. No image gives the background alone.
TBitmap24 BITMAP24_ICON(const CBitmap* image, bool transparent);

}  // namespace vorge
