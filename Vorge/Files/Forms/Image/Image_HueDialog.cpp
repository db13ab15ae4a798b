// Image_HueDialog.cpp: the hue dialog's values and preview.
#include "Forms/Image/Image_HueDialog.h"

#include <algorithm>
#include <cmath>

#include "Support/Support_Bitmap24Colour.h"

namespace vorge {

// Makes the hue dialog's previews from a small copy of the image and keeps the dialog's numbers
// within their ranges. SETTESTBITMAP stores the reduced copy, and DRAWPREVIEW recolours it by mode
// and lays the result on a grey square. begin sets the mode that the captions, the panels and the
// preview depend on, and notes the hue that end may restore.
TBitmap24 IMAGE_PREVIEWSOURCE(const CBitmap* bitmap)
{
    if (!bitmap || bitmap->empty()) return nullptr;
    const int w = bitmap->width(), h = bitmap->height();
    const int pw = std::min(w, IMAGE_PREVIEWSIDE), ph = std::min(h, IMAGE_PREVIEWSIDE);
    TBitmap24 source = BITMAP24_CREATECOLOR(pw, ph, BITMAP24_TRANSPARENTCOLOR(bitmap));
    // The smaller ratio fits both sides: 256 x 64 gives a 128 x 64 canvas and a scale of 0.5, so
    // the picture takes 128 x 32 and the rows below keep the background colour.
    const double s = std::min(double(pw) / w, double(ph) / h);
    if (s == 1.0)
        BITMAP24_DRAW(*source, 0, 0, *bitmap, false);
    else
        BITMAP24_STRETCHDRAW(*source, 0, 0, int(std::nearbyint(w * s)), int(std::nearbyint(h * s)), *bitmap, false);
    return source;
}

TBitmap24 IMAGE_PREVIEW(const CBitmap* result)
{
    // A null result still gives a plain grey square.
    TBitmap24 preview = BITMAP24_CREATECOLOR(IMAGE_PREVIEWSIDE, IMAGE_PREVIEWSIDE, IMAGE_PREVIEWGREY);
    if (result) BITMAP24_DRAW(*preview, 0, 0, *result, false);
    return preview;
}

void CHueDialog::SETHUE(std::int32_t value) { hue = std::clamp(value, 0, 255); }

void CHueDialog::SETOLDHUE(std::int32_t value) { oldHue = std::clamp(value, 0, 255); }

void CHueDialog::SETPRECISION(std::int32_t value) { precision = std::clamp(value, 0, 128); }

void CHueDialog::begin(std::int32_t mode)
{
    DISPLAYMODE = mode;
    keptHue = hue;
}

void CHueDialog::end(bool ok)
{
    if (!ok) SETHUE(keptHue);
}

std::string CHueDialog::caption() const
{
    switch (DISPLAYMODE) {
    case 1: return "Shift the Hue";
    case 2: return "Set the Hue Partially";
    default: return "Set the Hue";
    }
}

std::string CHueDialog::newLabel() const { return DISPLAYMODE == 1 ? "Add:" : "New:"; }

TGraphicsColor CHueDialog::swatch(std::int32_t hue)
{
    return common::COLOR_HSVTOCOLOR(common::COLOR_HSV(hue, 255, 255));
}

TBitmap24 CHueDialog::DRAWPREVIEW() const
{
    if (!THEBITMAP) return nullptr;
    TBitmap24 result;
    switch (DISPLAYMODE) {
    case 1: result = BITMAP24_SHIFTHUE(THEBITMAP.get(), hue, TRANSP); break;
    case 2:
        // The precision reaches to both sides of the old hue: 100 with precision 10 gives 90 to
        // 110. The ends are not held to 0..255 here, so an old hue of 5 gives -5 to 15.
        result = BITMAP24_SETHUEPARTIAL(THEBITMAP.get(), oldHue - precision, oldHue + precision, hue, TRANSP);
        break;
    default: result = BITMAP24_SETHUE(THEBITMAP.get(), hue, TRANSP); break;
    }
    return IMAGE_PREVIEW(result.get());
}

}  // namespace vorge
