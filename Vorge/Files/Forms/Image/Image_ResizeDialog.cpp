// Image_ResizeDialog.cpp: the resize dialog's size, anchor and quality.
#include "Forms/Image/Image_ResizeDialog.h"

#include <algorithm>
#include <cmath>

namespace vorge {

namespace {

// Halves to even, and far too large scales held to what an int32 holds.
std::int32_t roundToInt(double v)
{
    // The limits come before the cast, since casting a double outside the int32 range is
    // undefined.
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

}  // namespace

// widthPixelsChanged divides by this width, so a 0 must not be stored here.
void CResizeDialog::SETIMAGEWIDTH(std::int32_t w) { IWIDTH = std::max(w, 1); }

void CResizeDialog::SETIMAGEHEIGHT(std::int32_t h) { IHEIGHT = std::max(h, 1); }

void CResizeDialog::begin()
{
    NEWWIDTH = IWIDTH;
    NEWHEIGHT = IHEIGHT;
    NEWCORNER = ICORNER;
    NEWQUALITY = IQUALITY;
    // KEEPASPECT is not reset and carries over from the last use.
    XSCALE = YSCALE = 1.0;
}

void CResizeDialog::end(bool ok)
{
    if (!ok) return;
    // This is the size FILLINDATA last worked out, so it has to run after a scale changes and
    // before OK.
    IWIDTH = NEWWIDTH;
    IHEIGHT = NEWHEIGHT;
    ICORNER = NEWCORNER;
    IQUALITY = NEWQUALITY;
}

RResizeFields CResizeDialog::FILLINDATA()
{
    // Both sides come from the unedited size, so rounding does not build up. For 32 x 48 with the
    // aspect kept, typing a width of 50 gives a scale of 1.5625, a height of 75 and 156 percent.
    NEWWIDTH = roundToInt(IWIDTH * XSCALE);
    NEWHEIGHT = roundToInt(IHEIGHT * YSCALE);
    return {roundToInt(100 * XSCALE), NEWWIDTH, roundToInt(100 * YSCALE), NEWHEIGHT};
}

void CResizeDialog::setX(double scale)
{
    XSCALE = scale;
    if (KEEPASPECT) YSCALE = scale;
}

void CResizeDialog::setY(double scale)
{
    YSCALE = scale;
    if (KEEPASPECT) XSCALE = scale;
}

void CResizeDialog::widthPercentChanged(std::int32_t p) { setX(p / 100.0); }

void CResizeDialog::heightPercentChanged(std::int32_t p) { setY(p / 100.0); }

void CResizeDialog::widthPixelsChanged(std::int32_t w) { setX(double(w) / IWIDTH); }

void CResizeDialog::heightPixelsChanged(std::int32_t h) { setY(double(h) / IHEIGHT); }

void CResizeDialog::keepAspectChanged(bool keep)
{
    KEEPASPECT = keep;
    // The width's scale wins and the height's own is lost; switching the aspect off changes
    // neither.
    if (keep) YSCALE = XSCALE;
}

}  // namespace vorge
