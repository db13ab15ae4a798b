// Image_GradientDialog.h: the gradient dialog's values without its widgets, and the
// shapes a gradient fill is drawn with.
#pragma once
#include <cstdint>
#include <vector>

#include "Forms/Image/Image_EditForm.h"

namespace vorge {

// The first colour, the second and the kind (0 to 5), kept between uses; EXECUTE keeps a
// copy and puts it back unless the dialog ends with OK.
class CGradientDialog {
public:
    TGraphicsColor COLOR1 = 0xFFFFFF;
    TGraphicsColor COLOR2 = 0;
    std::int32_t KIND = 0;

    void begin();
    void end(bool ok);

private:
    TGraphicsColor oldColor1 = 0xFFFFFF, oldColor2 = 0;
    std::int32_t oldKind = 0;
};

// One shape of a gradient fill, in the mix f of the two colours (0 the first, 1 the second).
struct RGradientStep {
    std::int32_t shape;  // 0 a line from (left, top) to (right, bottom), else MODE_RECTANGLE or MODE_ELLIPSE
    RImageRect place;
    double f;
};
// The shapes of a gradient of KIND over a w x h image, in drawing order: lines across for
// 0 (columns) and 1 (rows), shrinking rectangles (2) or ellipses (3) from the edges in, and
// lines from both edges to the middle column (4) or row (5). A kind whose steps would
// divide by a middle of 0 (a side of one pixel) draws its one step in the first colour.
// Kind 3 is drawn over the image filled with the first colour.
std::vector<RGradientStep> IMAGE_GRADIENTSTEPS(std::int32_t kind, std::int32_t w, std::int32_t h);
// Draws those steps over IMAGE with PAINTER, from COL1 to COL2 (kind 3 on COL1 first).
void IMAGE_DRAWGRADIENT(IImagePainter& painter, CBitmap& image, TGraphicsColor col1, TGraphicsColor col2,
                        std::int32_t kind);

}  // namespace vorge
