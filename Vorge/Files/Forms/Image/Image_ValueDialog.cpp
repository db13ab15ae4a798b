// Image_ValueDialog.cpp: the value dialog's values and preview.
#include "Forms/Image/Image_ValueDialog.h"

#include <algorithm>

#include "Support/Support_Bitmap24Colour.h"

namespace vorge {

namespace {

// Holds a value and a saturation within 0..255 and makes the preview by changing the test
// picture's value first and the saturation of that result second.
constexpr std::int32_t kMiddle = 127;

}  // namespace

void CValueDialog::SETVALUE(std::int32_t v) { value = std::clamp(v, 0, 255); }

void CValueDialog::SETSATURATION(std::int32_t s) { saturation = std::clamp(s, 0, 255); }

void CValueDialog::begin()
{
    value = kMiddle;
    saturation = kMiddle;
}

TBitmap24 CValueDialog::DRAWPREVIEW() const
{
    if (!THEBITMAP) return nullptr;
    // Starts from THEBITMAP every time, not from the last preview.
    const TBitmap24 valued = BITMAP24_CHANGEVALUE(THEBITMAP.get(), value, TRANSP);
    const TBitmap24 result = BITMAP24_CHANGESATURATION(valued.get(), saturation, TRANSP);
    return IMAGE_PREVIEW(result.get());
}

}  // namespace vorge
