// Support_Bitmap24Colour.h: the editor's 24-bit images changed pixel by pixel (grey,
// invert, hue, saturation, value, fade, colour replacement), the dithered transparency,
// the weighted filter and the blur, the combinations of two images (overlay, blend,
// morph) and outlines.
//
// As in Support_Bitmap24Geometry, every operation leaves its input alone and returns a
// new 24-bit image the caller owns, or none (after the internal-error message of
// ISVALIDBITMAP) for no image or an unusable one. The transparent colour (tc) is the
// source's bottom-left pixel. Unless said otherwise, with transp the pixels of tc are left
// as they are and every other pixel is changed. Amounts out of 256 and values out of 255
// are held to those ranges.
#pragma once
#include <cstdint>
#include <span>

#include "Support/Support_Bitmap24.h"

namespace vorge {

// Grey: every channel (R + G + B) div 3.
TBitmap24 BITMAP24_BW(const CBitmap* image, bool transp);
// Every channel 255 - c, tc included.
TBitmap24 BITMAP24_INVERT(const CBitmap* image);

// The hue operations take every changed pixel through COLOR_RGBTOHSV and back through
// COLOR_HSVTORGB; both truncate, so a pixel may move slightly even where its hue stays.
// The hue (its low byte) in place of every pixel's.
TBitmap24 BITMAP24_SETHUE(const CBitmap* image, std::int32_t hue, bool transp);
// As BITMAP24_SETHUE for pixels whose hue lies from FROM to TILL. A negative FROM has 255
// added and a TILL above 255 has 255 taken off; TILL below FROM is a range through red
// (hues up to TILL and from FROM on).
TBitmap24 BITMAP24_SETHUEPARTIAL(const CBitmap* image, std::int32_t from, std::int32_t till, std::int32_t hue,
                                 bool transp);
// Hue plus HUE, round the colour circle.
TBitmap24 BITMAP24_SHIFTHUE(const CBitmap* image, std::int32_t hue, bool transp);
// Brightness (or saturation) towards 0 for VALUE below 128 and towards 255 above it: 0
// gives 0, 255 gives 255, 128 leaves it nearly as it was.
TBitmap24 BITMAP24_CHANGEVALUE(const CBitmap* image, std::int32_t value, bool transp);
TBitmap24 BITMAP24_CHANGESATURATION(const CBitmap* image, std::int32_t sat, bool transp);
// The image merged towards the colour by AMOUNT out of 256 (0 keeps it, 256 is the
// colour), by the rules of BITMAP24_MORPH.
TBitmap24 BITMAP24_FADE(const CBitmap* image, TGraphicsColor col, std::int32_t amount, bool transp);
// Every pixel of exactly COL1 becomes COL2.
TBitmap24 BITMAP24_CHANGECOLOR(const CBitmap* image, TGraphicsColor col1, TGraphicsColor col2);
// AMOUNT pixels of every 16 x 16 tile (0 to 256) become tc, spread by an ordered dither:
// one mark is (0, 0), two add (8, 8), four put one in each 8 x 8 quarter.
TBitmap24 BITMAP24_TRANSPARENCY(const CBitmap* image, std::int32_t amount);

// Weights FW x FH, row by row, centred on each pixel (column FW div 2, row FH div 2);
// sources outside the image are left out. With transp, sources of tc count only as
// transparent, and a pixel with more transparent sources than opaque ones, or no weight,
// stays tc. Channels are the weighted means rounded halves to even, kept to their low
// byte. None also when FILTER holds fewer than FW x FH weights.
TBitmap24 BITMAP24_FILTER(const CBitmap* image, std::int32_t fw, std::int32_t fh, std::span<const double> filter,
                          bool transp);
// The filter with (2 amount + 1) x (2 amount + 1) weights of 1: a box blur; 0 copies.
TBitmap24 BITMAP24_BLUR(const CBitmap* image, std::int32_t amount, bool transp);

// Image2 laid over a copy of image1 at (0, 0), but for its tc and for the pixels that
// BITMAP24_TRANSPARENCY (image2, amount) marks: 0 lays all of it, 256 none.
TBitmap24 BITMAP24_OVERLAY(const CBitmap* image1, const CBitmap* image2, std::int32_t amount);
// A copy of image1 merged with image2 by ALPHA out of 256 over their shared area; with
// transp, not where image2 has its tc.
TBitmap24 BITMAP24_BLEND(const CBitmap* image1, const CBitmap* image2, std::int32_t alpha, bool transp);
// Image1's size in its tc (tc1), the shared area merged by AMOUNT out of 256. With transp,
// in this order: a tc1 pixel stays below 128; a pixel over image2's tc (tc2) stays tc1
// above 128; tc1 over tc2 stays tc1; tc1 takes image2's pixel; over tc2 image1's pixel
// is kept; else they merge.
TBitmap24 BITMAP24_MORPH(const CBitmap* image1, const CBitmap* image2, std::int32_t amount, bool transp);
// With INSIDE, opaque pixels touching a transparent one (of the 3 x 3 around them) take
// the colour; without it, transparent pixels touching an opaque one do. The rest is the
// image, or with REPLACE tc.
TBitmap24 BITMAP24_OUTLINE(const CBitmap* image, TGraphicsColor col, bool inside, bool replace);

}  // namespace vorge
