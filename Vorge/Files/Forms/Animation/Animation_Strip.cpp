// Animation_Strip.cpp: the strip's cells, its outlined picture, the drag and the cut.
#include "Forms/Animation/Animation_Strip.h"

#include <algorithm>

#include "Support/Support_Dialog.h"

namespace vorge {

namespace {

// White has every colour bit set, so exclusive-or inverts the pixel beneath: 0x102030 becomes
// 0xEFDFCF.
constexpr TGraphicsColor kOutline = 0xFFFFFF;

}  // namespace

bool CStripCutter::LOAD(const std::string& fname)
{
    // The previous strip is replaced before the check, so after a failed load DRAWIT and CUT have
    // no picture and return null.
    THEBITMAP = BITMAP24_LOADFROMFILE(fname);
    if (THEBITMAP) return true;
    common::SHOWMESSAGE("Could not load the file.", common::TDialogKind::Error);
    return false;
}

std::int32_t CStripCutter::cellWidth() const
{
    return std::max(settings.W, 1);
}

std::int32_t CStripCutter::cellHeight() const
{
    return std::max(settings.H, 1);
}

RCellOrigin CStripCutter::CELLORIGIN(std::int32_t i) const
{
    // Keeps the division and remainder below from dividing by zero.
    const std::int64_t perRow = std::max(settings.ROWNUMB, 1);
    const std::int64_t w = cellWidth(), h = cellHeight();
    // With 4 cells per row, cell 5 is in column 1 of row 1. For W 32, XSEP 2, XCELLOFF 1 and XOFF
    // 3, its x is 1 * 34 + 32 + 3 = 69.
    const std::int64_t column = i % perRow, row = i / perRow;
    // Every setting is at most 2000, so the corners stay far inside int32.
    const std::int64_t x = column * (w + settings.XSEP) + w * settings.XCELLOFF + settings.XOFF;
    const std::int64_t y = row * (h + settings.YSEP) + h * settings.YCELLOFF + settings.YOFF;
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX)),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX))};
}

TBitmap24 CStripCutter::DRAWIT() const
{
    if (!THEBITMAP) return nullptr;
    // The outlines go on a copy, so they never get into the frames that CUT takes from THEBITMAP.
    TBitmap24 shown = std::make_unique<CBitmap>(*THEBITMAP);
    const std::int32_t w = cellWidth(), h = cellHeight();
    for (std::int32_t i = 0; i < settings.IMGNUMB; ++i) {
        // A cell outside is skipped rather than ending the loop: one past the right edge may be
        // followed by a visible one at the start of the next row.
        const RCellOrigin at = CELLORIGIN(i);
        // Cells wholly past the picture draw nothing; the rest are clipped.
        if (at.x >= shown->width() || at.y >= shown->height()) continue;
        BITMAP24_XORRECT(*shown, at.x, at.y, at.x + w, at.y + h, kOutline, false);
    }
    return shown;
}

bool CStripCutter::MOUSEDOWN(bool left, std::int32_t x, std::int32_t y)
{
    // Set before the move, which does nothing without it; a press of another button therefore
    // returns false and leaves the settings alone.
    BUT = left;
    return MOUSEMOVE(x, y);
}

bool CStripCutter::MOUSEMOVE(std::int32_t x, std::int32_t y)
{
    if (!BUT) return false;
    // CELLORIGIN adds the cell offsets to the pixel offsets, so unless they are 0 the first cell
    // would lie away from the mouse.
    settings.XCELLOFF = 0;
    settings.YCELLOFF = 0;
    // The fields hold 0 to 2000.
    settings.XOFF = std::clamp(x, 0, 2000);
    // Dragging beyond the top edge, say to y = -5, gives 0.
    settings.YOFF = std::clamp(y, 0, 2000);
    return true;
}

std::unique_ptr<TAnimation> CStripCutter::CUT() const
{
    if (!THEBITMAP || settings.IMGNUMB <= 0) return nullptr;
    const std::int32_t w = cellWidth(), h = cellHeight();
    auto out = std::make_unique<TAnimation>(w, h);
    for (std::int32_t i = 0; i < settings.IMGNUMB; ++i) {
        const RCellOrigin at = CELLORIGIN(i);
        TBitmap24 cell = BITMAP24_CREATECOLOR(w, h, BITMAP24_BACKGROUND);
        BITMAP24_DRAWPART(*cell, 0, 0, *THEBITMAP, {at.x, at.y, at.x + w, at.y + h}, false);
        // The frames added so far are still returned, so the result can hold fewer than IMGNUMB.
        if (!out->ADD(cell.get())) break;
    }
    return out;
}

}  // namespace vorge
