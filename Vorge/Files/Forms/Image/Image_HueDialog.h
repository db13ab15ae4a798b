// Image_HueDialog.h: the hue dialog's values and preview without its widgets, and the
// preview source it shares with the value dialog.
#pragma once
#include <cstdint>
#include <string>

#include "Support/Support_Bitmap24.h"

namespace vorge {

inline constexpr int IMAGE_PREVIEWSIDE = 128;
inline constexpr TGraphicsColor IMAGE_PREVIEWGREY = 0x808080;

// What the previews are made from: the image at most 128 x 128, scaled down with its
// aspect kept onto its transparent colour; none for none.
TBitmap24 IMAGE_PREVIEWSOURCE(const CBitmap* bitmap);
// A 128 x 128 preview: grey, with the result drawn at (0, 0).
TBitmap24 IMAGE_PREVIEW(const CBitmap* result);

// Set the hue (0), shift it (1), or set it for the hues near an old one (2). Kept between
// uses; the caller hands over the image and the transparency flag, and reads the values
// after OK.
class CHueDialog {
public:
    TBitmap24 THEBITMAP;
    bool TRANSP = false;
    std::int32_t DISPLAYMODE = 0;

    void SETTESTBITMAP(const CBitmap* bitmap) { THEBITMAP = IMAGE_PREVIEWSOURCE(bitmap); }
    // Held to 0..255.
    void SETHUE(std::int32_t hue);
    void SETOLDHUE(std::int32_t hue);
    void SETPRECISION(std::int32_t precision);
    std::int32_t GETHUE() const { return hue; }
    std::int32_t GETOLDHUE() const { return oldHue; }
    std::int32_t GETPRECISION() const { return precision; }

    // Opening in a mode, and closing: anything but OK puts the hue back (not the old hue
    // nor the precision).
    void begin(std::int32_t mode);
    void end(bool ok);

    std::string caption() const;
    // "New:", or "Add:" when shifting.
    std::string newLabel() const;
    bool swatchShown() const { return DISPLAYMODE != 1; }
    bool oldPanelsShown() const { return DISPLAYMODE == 2; }
    // The full colour of a hue, as the swatches show it.
    static TGraphicsColor swatch(std::int32_t hue);
    // The preview of the current values; none without a test image.
    TBitmap24 DRAWPREVIEW() const;

private:
    std::int32_t hue = 0;
    std::int32_t oldHue = 0;
    std::int32_t precision = 10;
    std::int32_t keptHue = 0;
};

}  // namespace vorge
