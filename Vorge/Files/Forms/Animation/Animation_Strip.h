// Animation_Strip.h: cutting a strip, a picture holding many images in a grid, into the
// frames of an animation: the ten numbers that describe the grid (kept for the whole run),
// where each cell lies, the picture with the cells outlined, dragging the first cell's
// corner, and the cut itself. The dialog's widgets are in Animation_Strip_Qt.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Animation/Animation_Class.h"

namespace vorge {

struct RStripSettings {
    std::int32_t IMGNUMB = 1;   // cells to cut
    std::int32_t ROWNUMB = 1;   // cells per row
    std::int32_t W = 32;        // cell size
    std::int32_t H = 32;
    std::int32_t XCELLOFF = 0;  // whole cells skipped, without the separations
    std::int32_t YCELLOFF = 0;
    std::int32_t XOFF = 0;      // pixels skipped
    std::int32_t YOFF = 0;
    std::int32_t XSEP = 0;      // pixels between cells and between rows
    std::int32_t YSEP = 0;
};

// The dialog's fields from the top: label, largest value, the setting it shows.
struct RStripField {
    const char* label;
    std::int32_t most;
    std::int32_t RStripSettings::*value;
};
inline constexpr RStripField STRIP_FIELDS[] = {
    {"&number of images:", 2000, &RStripSettings::IMGNUMB},
    {"images per &row:", 2000, &RStripSettings::ROWNUMB},
    {"image &width:", 1920, &RStripSettings::W},
    {"image &height:", 1920, &RStripSettings::H},
    {"hori&zontal cell offset:", 2000, &RStripSettings::XCELLOFF},
    {"&vertical cell offset:", 2000, &RStripSettings::YCELLOFF},
    {"horizontal &pixel offset:", 2000, &RStripSettings::XOFF},
    {"vertical p&ixel offset:", 2000, &RStripSettings::YOFF},
    {"horizontal &separation:", 2000, &RStripSettings::XSEP},
    {"vertical s&eperation:", 2000, &RStripSettings::YSEP},
};
// The places of the width and height fields, which adding to a sprite fixes.
inline constexpr int STRIP_WIDTHFIELD = 2;
inline constexpr int STRIP_HEIGHTFIELD = 3;

struct RCellOrigin {
    std::int32_t x;
    std::int32_t y;
    bool operator==(const RCellOrigin&) const = default;
};

class CStripCutter {
public:
    RStripSettings settings;
    // The strip picture while the dialog is in use.
    TBitmap24 THEBITMAP;
    // The left button is held over the picture.
    bool BUT = false;

    // The picture of a file; false, with "Could not load the file.", when it cannot be read.
    bool LOAD(const std::string& fname);
    void FREE() { THEBITMAP.reset(); }
    // Cell i's top-left corner: column i mod per row, row i div per row. A cell size or a
    // count per row below 1 counts as 1.
    RCellOrigin CELLORIGIN(std::int32_t i) const;
    std::int32_t cellWidth() const;
    std::int32_t cellHeight() const;
    // The strip with every cell's outline drawn over it in exclusive-or white; none without one.
    TBitmap24 DRAWIT() const;
    // A press on the picture: the left button starts a drag, another ends it; either then
    // acts as a move. True when the settings changed.
    bool MOUSEDOWN(bool left, std::int32_t x, std::int32_t y);
    // While the left button is held, the first cell's corner follows the mouse: the cell
    // offsets become 0 and the pixel offsets the mouse position.
    bool MOUSEMOVE(std::int32_t x, std::int32_t y);
    void MOUSEUP() { BUT = false; }
    // The cells as frames of the cell size, in order. A part of a cell outside the strip is
    // BITMAP24_BACKGROUND. None without a strip or when no cell is asked for; the cut stops
    // where more frames could not be held.
    std::unique_ptr<TAnimation> CUT() const;
};

}  // namespace vorge
