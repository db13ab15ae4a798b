// Support_Bitmap24Geometry.h: the editor's 24-bit images changed in shape (a new canvas
// size, stretching, scaling, shifting, mirroring, flipping and rotating) and the two
// colour selector palettes.
//
// Every operation leaves its input alone and returns a new 24-bit image that the caller
// owns. It returns none for no image or an unusable one (after the internal-error message
// of ISVALIDBITMAP, named after the operation, e.g. "Bitmap24_Resize") and, without a
// message, for a new size that BITMAP24_SIZEFITS refuses. The transparent colour (tc) is
// always the source's bottom-left pixel; new areas take it.
#pragma once
#include <cstdint>

#include "Support/Support_Bitmap24.h"

namespace vorge {

// Anchors are keypad positions: 7 8 9 along the top (left, centre, right), 4 5 6 across
// the middle, 1 2 3 along the bottom; any other value is 7. Halves of odd differences are
// truncated toward zero.

// A w x h canvas (sides below 1 become 1) in tc with the image drawn at the anchor; the
// parts that fall outside are cut.
TBitmap24 BITMAP24_RESIZE(const CBitmap* image, std::int32_t w, std::int32_t h, std::int32_t anchor);
// The image stretched to w x h (sides below 1 become 1). Quality 1 or less takes the
// nearest source pixel; quality q above 1 averages q x q samples a pixel (at most 9 x 9),
// where with transp samples of tc count only as transparent and a pixel whose samples are
// mostly transparent stays tc. Averages round halves to even.
TBitmap24 BITMAP24_STRETCH(const CBitmap* image, std::int32_t w, std::int32_t h, std::int32_t quality, bool transp);
// Stretched to round(W xscale) x round(H yscale); with resize that is the result, without
// it the result keeps W x H in tc with the stretched image at the anchor.
TBitmap24 BITMAP24_SCALE(const CBitmap* image, double xscale, double yscale, std::int32_t quality,
                         std::int32_t anchor, bool resize, bool transp);
// As BITMAP24_SCALE with the stretched size given.
TBitmap24 BITMAP24_SCALESIZE(const CBitmap* image, std::int32_t w, std::int32_t h, std::int32_t quality,
                             std::int32_t anchor, bool resize, bool transp);
// Same size in tc with the image drawn at (x, y).
TBitmap24 BITMAP24_SHIFT(const CBitmap* image, std::int32_t x, std::int32_t y);
// Pixel (x, y) is the source's (W-1-x, y); of BITMAP24_FLIP (x, H-1-y).
TBitmap24 BITMAP24_MIRROR(const CBitmap* image);
TBitmap24 BITMAP24_FLIP(const CBitmap* image);
// Turns by a right angle are exact: W x H becomes H x W, every pixel kept.
TBitmap24 BITMAP24_ROTATE180(const CBitmap* image);
// A quarter turn. Without resize the image keeps its size: the turned image sits at the
// centre of a W x H canvas in tc, so frames of one size stay of one size.
TBitmap24 BITMAP24_ROTATE90(const CBitmap* image, bool clockwise, bool resize);
// A turn by ANGLE degrees, counter-clockwise on screen for positive angles, rounded
// (halves to even) to whole degrees. Quality and transp do not change the result.
TBitmap24 BITMAP24_ROTATE(const CBitmap* image, double angle, std::int32_t quality, bool transp);
// A turn by whole degrees. Right angles are exact turns. Any other angle gives the box of
// the turned corners, each result pixel taken from the source pixel that turns onto it,
// tc where that lies outside the source. X and y move the turned box and so change
// nothing of the result.
TBitmap24 BITMAP24_ROTATE_LAZ(const CBitmap* image, std::int32_t x, std::int32_t y, std::int32_t angle);

// Hue down the rows; black on the left, full colour in the middle, white on the right.
TBitmap24 BITMAP24_CREATECOLORSELECTOR(std::int32_t w, std::int32_t h);
// Cells W div 6 by H div 9: seven rows of six strong and pale colours, a row of greys and
// a grey ramp along the bottom.
TBitmap24 BITMAP24_CREATECOLORSELECTOR2(std::int32_t w, std::int32_t h);

}  // namespace vorge
