// Image_GradientDialog.cpp: the gradient dialog's kept values and the gradient's shapes.
#include "Forms/Image/Image_GradientDialog.h"

#include <algorithm>

namespace vorge {

// Keeps the dialog's choices through a cancel and works out gradient fills as lists of shapes.
// begin sets the two colours and the kind aside, and end puts them back unless the dialog ended
// with OK, so begin has to run before end. IMAGE_GRADIENTSTEPS gives only places and mix
// fractions; IMAGE_DRAWGRADIENT turns the fractions into colours and hands the shapes to the
// painter in list order.
void CGradientDialog::begin()
{
    oldColor1 = COLOR1;
    oldColor2 = COLOR2;
    oldKind = KIND;
}

void CGradientDialog::end(bool ok)
{
    if (ok) return;
    COLOR1 = oldColor1;
    COLOR2 = oldColor2;
    KIND = oldKind;
}

std::vector<RGradientStep> IMAGE_GRADIENTSTEPS(std::int32_t kind, std::int32_t w, std::int32_t h)
{
    std::vector<RGradientStep> steps;
    if (w < 1 || h < 1) return steps;
    auto fraction = [](int i, int m) { return m == 0 ? 0.0 : double(i) / m; };
    switch (kind) {
    case 0:
        // The mix stops short of 1: with w = 4 the columns get 0, 0.25, 0.5 and 0.75.
        for (int i = 0; i < w; ++i) steps.push_back({0, {i, 0, i, h}, double(i) / w});
        break;
    case 1:
        for (int i = 0; i < h; ++i) steps.push_back({0, {0, i, w, i}, double(i) / h});
        break;
    case 2:
    case 3: {
        const int m = std::min(w, h) / 2;
        // The order matters, since the shapes are drawn filled and a later, smaller one covers the
        // inside of those before it.
        for (int i = 0; i <= m; ++i)
            steps.push_back({kind == 2 ? MODE_RECTANGLE : MODE_ELLIPSE, {i, i, w - i, h - i}, fraction(i, m)});
        break;
    }
    case 4: {
        const int m = w / 2;
        for (int i = 0; i <= m; ++i) {
            steps.push_back({0, {i, 0, i, h}, fraction(i, m)});
            // With w = 5 the pairs are columns 0 and 5, 1 and 4, 2 and 3; column 5 is one past the
            // image's last.
            steps.push_back({0, {w - i, 0, w - i, h}, fraction(i, m)});
        }
        break;
    }
    case 5: {
        const int m = h / 2;
        for (int i = 0; i <= m; ++i) {
            steps.push_back({0, {0, i, w, i}, fraction(i, m)});
            steps.push_back({0, {0, h - i, w, h - i}, fraction(i, m)});
        }
        break;
    }
    default:
        break;
    }
    return steps;
}

void IMAGE_DRAWGRADIENT(IImagePainter& painter, CBitmap& image, TGraphicsColor col1, TGraphicsColor col2,
                        std::int32_t kind)
{
    // Even the largest ellipse leaves the corners uncovered, so they get the first colour here.
    if (kind == 3) BITMAP24_FILLRECT(image, 0, 0, image.width(), image.height(), col1);
    for (const RGradientStep& step : IMAGE_GRADIENTSTEPS(kind, image.width(), image.height())) {
        const TGraphicsColor col = common::COLOR_MERGE(col1, col2, step.f);
        const RImageRect& p = step.place;
        if (step.shape == 0)
            painter.line(image, p.left, p.top, p.right, p.bottom, col, 1);
        else
            painter.shape(image, step.shape, p, 1, col, col);
    }
}

}  // namespace vorge
