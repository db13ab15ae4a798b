// Image_ValueDialog.h: the value and saturation dialog's values and preview without its
// widgets.
#pragma once
#include <cstdint>

#include "Forms/Image/Image_HueDialog.h"

namespace vorge {

// Both values open at 127, the middle, which leaves a picture nearly as it is.
class CValueDialog {
public:
    TBitmap24 THEBITMAP;
    bool TRANSP = false;

    void SETTESTBITMAP(const CBitmap* bitmap) { THEBITMAP = IMAGE_PREVIEWSOURCE(bitmap); }
    // Held to 0..255.
    void SETVALUE(std::int32_t v);
    void SETSATURATION(std::int32_t s);
    std::int32_t GETVALUE() const { return value; }
    std::int32_t GETSATURATION() const { return saturation; }
    void begin();
    // The preview of the current values; none without a test image.
    TBitmap24 DRAWPREVIEW() const;

private:
    std::int32_t value = 127;
    std::int32_t saturation = 127;
};

}  // namespace vorge
