// Image_ResizeDialog.h: the resize dialog's values without its widgets: the size with its
// percentages and pixels kept in step, the anchor and the quality.
#pragma once
#include <cstdint>

namespace vorge {

// What the dialog's four size fields show.
struct RResizeFields {
    std::int32_t widthPercent;
    std::int32_t widthPixels;
    std::int32_t heightPercent;
    std::int32_t heightPixels;
    bool operator==(const RResizeFields&) const = default;
};

// Shared by the image and sprite editors; the anchor and quality are kept between uses,
// the size is set by the caller before each use.
class CResizeDialog {
public:
    std::int32_t IWIDTH = 32, IHEIGHT = 32;
    std::int32_t ICORNER = 5;   // keypad layout: 7 8 9 along the top, 1 2 3 along the bottom
    std::int32_t IQUALITY = 2;  // 1 to 5
    std::int32_t NEWWIDTH = 32, NEWHEIGHT = 32, NEWCORNER = 5, NEWQUALITY = 2;
    double XSCALE = 1.0, YSCALE = 1.0;
    bool KEEPASPECT = true;

    // Sides below 1 become 1.
    void SETIMAGEWIDTH(std::int32_t w);
    void SETIMAGEHEIGHT(std::int32_t h);
    std::int32_t GETIMAGEWIDTH() const { return IWIDTH; }
    std::int32_t GETIMAGEHEIGHT() const { return IHEIGHT; }
    std::int32_t GETCORNER() const { return ICORNER; }
    std::int32_t GETQUALITY() const { return IQUALITY; }

    // Opening: the values in use are copied to the ones being edited at a scale of 1.
    void begin();
    // Closing: OK takes the edited values; anything else drops them.
    void end(bool ok);
    // The edited size from the scales, and the fields that show it.
    RResizeFields FILLINDATA();
    // A field typed into; with the aspect kept both scales follow it.
    void widthPercentChanged(std::int32_t p);
    void heightPercentChanged(std::int32_t p);
    void widthPixelsChanged(std::int32_t w);
    void heightPixelsChanged(std::int32_t h);
    void keepAspectChanged(bool keep);

private:
    void setX(double scale);
    void setY(double scale);
};

}  // namespace vorge
