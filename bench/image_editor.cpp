// image_editor: the image editor's core on a 1024 x 1024 picture at zoom 16: a paint
// stroke of 64 mouse moves, each redrawing only the rectangle it touched, and a flood
// fill of the whole image, which redraws the whole view. Lines are drawn by a plain pixel
// painter here, as the toolkit's painter is not part of the core. Each figure is the best
// of three rounds in wall-clock milliseconds; the last line is the stroke's.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "BenchTime.h"
#include "Forms/Image/Image_EditForm.h"

using namespace vorge;

namespace {

constexpr int kSide = 1024;
constexpr int kZoom = 16;
constexpr int kMoves = 64;
constexpr int kRounds = 3;

// One-pixel lines; shapes and texts are not used here.
class CPixelPainter final : public IImagePainter {
public:
    void line(CBitmap& image, int x1, int y1, int x2, int y2, TGraphicsColor col, int) override
    {
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 0; i <= steps; ++i) {
            const int x = steps ? x1 + (x2 - x1) * i / steps : x1, y = steps ? y1 + (y2 - y1) * i / steps : y1;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
                BITMAP24_SETPIXEL(image, x, y, common::COLOR_COLORTORGB(col));
        }
    }
    void shape(CBitmap&, std::int32_t, const RImageRect&, int, TGraphicsColor, std::optional<TGraphicsColor>) override {}
    RTextExtent textExtent(std::string_view, std::string_view) override { return {}; }
    void text(CBitmap&, std::string_view, int, int, std::string_view, TGraphicsColor) override {}
};

double bestMs(const std::function<void()>& run)
{
    return bench::bestMs(kRounds, run);
}

}  // namespace

int main()
{
    CPixelPainter painter;
    CImageEditor editor(painter);
    const TBitmap24 picture = BITMAP24_CREATECOLOR(kSide, kSide, 0xFFFFFF);
    editor.SCALEFACTOR = kZoom;
    editor.OPEN(*picture, true, false, false);
    editor.SHOWN();
    if (editor.SCALEFACTOR != kZoom) {
        std::printf("the view at zoom %d could not be made\n", kZoom);
        return 1;
    }
    editor.SETGRID(true);
    editor.DRAW_START(MODE_PAINT);

    // A curve across the picture, as a hand draws it: a few pixels per mouse move.
    int round = 0;
    const double stroke = bestMs([&] {
        const int y0 = 200 + 100 * round++;
        RShiftState held;
        held.left = true;
        editor.DRAW_DOWN(TMouseButton::Left, held, 100, y0);
        for (int i = 1; i <= kMoves; ++i)
            editor.DRAW_MOVE(held, 100 + 5 * i, y0 + int(40 * std::sin(i / 8.0)));
        editor.DRAW_UP(TMouseButton::Left, {}, 100 + 5 * kMoves, y0);
        editor.TAKEDIRTY();
    });
    std::printf("paint stroke of %d moves at zoom %d: %.2f ms\n", kMoves, kZoom, stroke);

    editor.DRAW_START(MODE_FILL);
    TGraphicsColor colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    int next = 0;
    const double fill = bestMs([&] {
        editor.LEFTCOLOR = colours[next++ % 3];
        editor.DRAW_DOWN(TMouseButton::Left, {}, 0, 0);
        editor.DRAW_UP(TMouseButton::Left, {}, 0, 0);
    });
    std::printf("flood fill of the whole picture with the view redrawn: %.2f ms\n", fill);
    std::printf("image_editor_stroke_ms=%.2f\n", stroke);
    return 0;
}
