// Support_Bitmap24Geometry_test.cpp: new canvas sizes by anchor, stretching with its
// sampling and rounding, scaling, shifting, mirroring, flipping, exact right-angle turns
// and gap-free turns, the palettes, and the refusals of unusable images and huge sizes.
#include "Support/Support_Bitmap24Geometry.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/EditorImages.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::coloursOf;
using testing_support::CScopedDialogs;
using testing_support::imageOf;

namespace {

// A w x h image whose pixel (x, y) has the colour 1 + x + 256 y, so every pixel says
// where it came from; its transparent colour is that of (0, h-1).
TBitmap24 numbered(int w, int h)
{
    TBitmap24 image = BITMAP24_CREATE(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) BITMAP24_SETPIXEL(*image, x, y, common::COLOR_COLORTORGB(1 + x + 256 * y));
    return image;
}

// Expects OUT to be SOURCE drawn at (dx, dy) over TC.
void expectPlaced(const CBitmap& out, const CBitmap& source, int dx, int dy, TGraphicsColor tc)
{
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const std::int64_t sx = std::int64_t(x) - dx, sy = std::int64_t(y) - dy;
            const bool inside = sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height();
            ASSERT_EQ(colourAt(out, x, y), inside ? colourAt(source, int(sx), int(sy)) : tc) << x << ", " << y;
        }
}

}  // namespace

TEST(Bitmap24GeometryResize, AnchorsPlaceTheImage)
{
    struct Case {
        int w, h, anchor, dx, dy;
    };
    const Case cases[] = {
        {15, 15, 5, 2, 2},  {15, 15, 3, 5, 5},  {5, 5, 5, -2, -2}, {15, 15, 1, 0, 5},  {15, 15, 2, 2, 5},
        {15, 15, 4, 0, 2},  {15, 15, 6, 5, 2},  {15, 15, 7, 0, 0}, {15, 15, 8, 2, 0},  {15, 15, 9, 5, 0},
        {15, 15, 0, 0, 0},  {15, 15, 42, 0, 0}, {5, 5, 3, -5, -5}, {9, 12, 5, 0, 1},   {0, -3, 7, 0, 0},
    };
    const TBitmap24 source = numbered(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " anchor " << c.anchor);
        const TBitmap24 out = BITMAP24_RESIZE(source.get(), c.w, c.h, c.anchor);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->width(), std::max(c.w, 1));
        EXPECT_EQ(out->height(), std::max(c.h, 1));
        expectPlaced(*out, *source, c.dx, c.dy, BITMAP24_TRANSPARENTCOLOR(source.get()));
    }
}

TEST(Bitmap24GeometryResize, UnusableImagesAreReportedByOperationName)
{
    using TOperation = std::function<TBitmap24(const CBitmap*)>;
    const std::pair<const char*, TOperation> operations[] = {
        {"Bitmap24_Resize", [](const CBitmap* i) { return BITMAP24_RESIZE(i, 2, 2, 5); }},
        {"Bitmap24_Stretch", [](const CBitmap* i) { return BITMAP24_STRETCH(i, 2, 2, 3, true); }},
        {"Bitmap24_Scale", [](const CBitmap* i) { return BITMAP24_SCALE(i, 2, 2, 3, 5, true, true); }},
        {"Bitmap24_ScaleSize", [](const CBitmap* i) { return BITMAP24_SCALESIZE(i, 2, 2, 3, 5, true, true); }},
        {"Bitmap24_Shift", [](const CBitmap* i) { return BITMAP24_SHIFT(i, 1, 1); }},
        {"Bitmap24_Mirror", [](const CBitmap* i) { return BITMAP24_MIRROR(i); }},
        {"Bitmap24_Flip", [](const CBitmap* i) { return BITMAP24_FLIP(i); }},
        {"Bitmap24_Rotate180", [](const CBitmap* i) { return BITMAP24_ROTATE180(i); }},
        {"Bitmap24_Rotate90", [](const CBitmap* i) { return BITMAP24_ROTATE90(i, true, true); }},
        {"Bitmap24_Rotate", [](const CBitmap* i) { return BITMAP24_ROTATE(i, 45, 3, true); }},
        {"Bitmap24_Rotate_Laz", [](const CBitmap* i) { return BITMAP24_ROTATE_LAZ(i, 0, 0, 45); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        CScopedDialogs dialogs;
        EXPECT_EQ(operation(nullptr), nullptr);
        ASSERT_EQ(dialogs->calls.size(), 1u);
        EXPECT_EQ(dialogs->calls[0].text, std::string("Internal error in ") + name + ".\r\nThe Bitmap is nil!");
        // 32-bit images are as good as 24-bit ones and give 24-bit results.
        CBitmap wide(3, 2, 32);
        const TBitmap24 out = operation(&wide);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->bitsPerPixel(), 24);
        EXPECT_EQ(dialogs->calls.size(), 1u);
    }
}

TEST(Bitmap24GeometryResize, SizesPastTheBoundAreRefusedWithoutAMessage)
{
    CScopedDialogs dialogs;
    const TBitmap24 source = numbered(20, 20);
    EXPECT_EQ(BITMAP24_RESIZE(source.get(), 100000, 100000, 5), nullptr);
    EXPECT_EQ(BITMAP24_STRETCH(source.get(), 100000, 20, 3, true), nullptr);
    EXPECT_EQ(BITMAP24_SCALE(source.get(), 1000, 1000, 1, 5, true, true), nullptr);
    EXPECT_EQ(BITMAP24_SCALE(source.get(), 1000, 1000, 1, 5, false, true), nullptr);
    EXPECT_EQ(BITMAP24_SCALE(source.get(), 1e300, 1, 1, 5, true, true), nullptr);
    EXPECT_EQ(BITMAP24_CREATECOLORSELECTOR(100000, 2), nullptr);
    EXPECT_EQ(BITMAP24_CREATECOLORSELECTOR2(2, 100000), nullptr);
    EXPECT_TRUE(dialogs->calls.empty());
}

TEST(Bitmap24GeometryStretch, NearestPixelAtQualityOne)
{
    const TBitmap24 source = numbered(3, 2);
    for (const int quality : {1, 0, -4}) {
        const TBitmap24 out = BITMAP24_STRETCH(source.get(), 6, 3, quality, true);
        ASSERT_NE(out, nullptr);
        // Column x takes x * 3 / 6, row y takes y * 2 / 3.
        EXPECT_EQ(coloursOf(*out), (std::vector<TGraphicsColor>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 257, 257, 258,
                                                                258, 259, 259}));
    }
    const TBitmap24 dot = BITMAP24_STRETCH(source.get(), 0, -1, 3, false);
    EXPECT_EQ(dot->width(), 1);
    EXPECT_EQ(dot->height(), 1);
}

TEST(Bitmap24GeometryStretch, SupersamplesRoundHalvesToEvenAndCountTransparentSamples)
{
    // 4 x 2 halved at quality 2: every result pixel is the mean of one 2 x 2 block. The
    // bottom-left colour 9 is the transparent colour.
    struct Case {
        std::vector<TGraphicsColor> pixels;  // 4 x 2
        bool transp;
        TGraphicsColor want;
    };
    const Case cases[] = {
        {{1, 2, 0, 0, 1, 2, 0, 0}, false, 2},  // 6 / 4 = 1.5 rounds to 2
        {{3, 2, 0, 0, 3, 2, 0, 0}, false, 2},  // 10 / 4 = 2.5 rounds to 2
        {{3, 3, 0, 0, 3, 4, 0, 0}, false, 3},  // 13 / 4 = 3.25
        {{8, 6, 0, 0, 9, 9, 0, 9}, true, 7},   // two transparent samples of four: the others' mean
        {{8, 9, 0, 0, 9, 9, 0, 9}, true, 9},   // three of four transparent: stays transparent
        {{8, 9, 0, 0, 9, 9, 0, 9}, false, 9},  // 35 / 4 = 8.75 without transparency
    };
    for (const Case& c : cases) {
        const TBitmap24 image = imageOf(4, 2, c.pixels);
        const TBitmap24 out = BITMAP24_STRETCH(image.get(), 2, 1, 2, c.transp);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(colourAt(*out, 0, 0), c.want) << testing::PrintToString(c.pixels);
    }
}

TEST(Bitmap24GeometryStretch, AllTransparentStaysTransparentAtQualityThree)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(5, 5, 0x00FF00);
    const TBitmap24 out = BITMAP24_STRETCH(image.get(), 12, 7, 3, true);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(coloursOf(*out), std::vector<TGraphicsColor>(12 * 7, 0x00FF00));
    // Without transparency a transparent colour is averaged like any other: a single red
    // pixel tints its neighbours.
    BITMAP24_SETPIXEL(*image, 2, 2, common::COLOR_RGB(255, 0, 0));
    const TBitmap24 mixed = BITMAP24_STRETCH(image.get(), 10, 10, 3, false);
    EXPECT_NE(colourAt(*mixed, 5, 5), 0x00FF00);
    const TBitmap24 kept = BITMAP24_STRETCH(image.get(), 10, 10, 3, true);
    EXPECT_EQ(colourAt(*kept, 0, 0), 0x00FF00);
}

TEST(Bitmap24GeometryStretch, ScalingKeepsTheSizeOrTakesTheNewOne)
{
    const TBitmap24 source = numbered(10, 10);
    const TBitmap24 inside = BITMAP24_SCALE(source.get(), 0.5, 0.5, 1, 5, false, true);
    ASSERT_NE(inside, nullptr);
    ASSERT_EQ(inside->width(), 10);
    ASSERT_EQ(inside->height(), 10);
    const TBitmap24 shrunk = BITMAP24_STRETCH(source.get(), 5, 5, 1, true);
    // The rest is the source's transparent colour, not the shrunk one's.
    expectPlaced(*inside, *shrunk, 2, 2, BITMAP24_TRANSPARENTCOLOR(source.get()));

    const TBitmap24 resized = BITMAP24_SCALE(source.get(), 0.5, 0.25, 1, 5, true, true);
    EXPECT_EQ(resized->width(), 5);
    EXPECT_EQ(resized->height(), 2);  // 2.5 rounds to 2
    // A larger scale without resize is cut to the old size at its anchor.
    const TBitmap24 grown = BITMAP24_SCALESIZE(source.get(), 20, 20, 1, 7, false, true);
    EXPECT_EQ(coloursOf(*grown), coloursOf(*BITMAP24_RESIZE(BITMAP24_STRETCH(source.get(), 20, 20, 1, true).get(), 10,
                                                             10, 7)));
}

TEST(Bitmap24GeometryShape, ShiftMirrorAndFlipMovePixelsExactly)
{
    const TBitmap24 source = numbered(3, 2);
    const TGraphicsColor tc = BITMAP24_TRANSPARENTCOLOR(source.get());
    expectPlaced(*BITMAP24_SHIFT(source.get(), 1, -1), *source, 1, -1, tc);
    expectPlaced(*BITMAP24_SHIFT(source.get(), -2147483647, 2147483647), *source, -2147483647, 2147483647, tc);
    EXPECT_EQ(coloursOf(*BITMAP24_MIRROR(source.get())), (std::vector<TGraphicsColor>{3, 2, 1, 259, 258, 257}));
    EXPECT_EQ(coloursOf(*BITMAP24_FLIP(source.get())), (std::vector<TGraphicsColor>{257, 258, 259, 1, 2, 3}));
}

TEST(Bitmap24GeometryRotate, RightAnglesAreExactTurns)
{
    // 3 x 2:  1   2   3
    //       257 258 259
    const TBitmap24 source = numbered(3, 2);
    const std::vector<TGraphicsColor> counter = {3, 259, 2, 258, 1, 257};
    const std::vector<TGraphicsColor> clockwise = {257, 1, 258, 2, 259, 3};
    const std::vector<TGraphicsColor> half = {259, 258, 257, 3, 2, 1};
    struct Case {
        double angle;
        int w, h;
        const std::vector<TGraphicsColor>& want;
    };
    const Case cases[] = {{90, 2, 3, counter},     {-270, 2, 3, counter}, {450, 2, 3, counter},
                          {270, 2, 3, clockwise},  {-90, 2, 3, clockwise}, {-90.4, 2, 3, clockwise},
                          {180, 3, 2, half},       {-180, 3, 2, half},     {0, 3, 2, coloursOf(*source)},
                          {359.6, 3, 2, coloursOf(*source)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const TBitmap24 out = BITMAP24_ROTATE(source.get(), c.angle, 9, true);
        ASSERT_EQ(out->width(), c.w);
        ASSERT_EQ(out->height(), c.h);
        EXPECT_EQ(coloursOf(*out), c.want);
    }
    EXPECT_EQ(coloursOf(*BITMAP24_ROTATE180(source.get())), half);
    EXPECT_EQ(coloursOf(*BITMAP24_ROTATE_LAZ(source.get(), 7, -3, 90)), counter);
    EXPECT_EQ(coloursOf(*BITMAP24_ROTATE90(source.get(), true, true)), clockwise);
    EXPECT_EQ(coloursOf(*BITMAP24_ROTATE90(source.get(), false, true)), counter);
}

TEST(Bitmap24GeometryRotate, QuarterTurnsWithoutResizeKeepTheSize)
{
    // The turned 2 x 4 sits at the centre of the old 4 x 2: at (1, -1).
    const TBitmap24 source = numbered(4, 2);
    const TBitmap24 out = BITMAP24_ROTATE90(source.get(), true, false);
    ASSERT_EQ(out->width(), 4);
    ASSERT_EQ(out->height(), 2);
    expectPlaced(*out, *BITMAP24_ROTATE90(source.get(), true, true), 1, -1, BITMAP24_TRANSPARENTCOLOR(source.get()));
    // Square images turn in place either way.
    const TBitmap24 square = numbered(3, 3);
    EXPECT_EQ(coloursOf(*BITMAP24_ROTATE90(square.get(), false, false)),
              coloursOf(*BITMAP24_ROTATE90(square.get(), false, true)));
}

TEST(Bitmap24GeometryRotate, OtherAnglesLeaveNoGaps)
{
    // Red with one blue pixel at the bottom left, its transparent colour.
    TBitmap24 source = BITMAP24_CREATECOLOR(21, 21, 0x0000FF);
    BITMAP24_SETPIXEL(*source, 0, 20, common::COLOR_RGB(0, 0, 255));
    const TBitmap24 out = BITMAP24_ROTATE(source.get(), 30, 3, true);
    ASSERT_NE(out, nullptr);
    // The box of the turned corners.
    EXPECT_EQ(out->width(), 30);
    EXPECT_EQ(out->height(), 30);
    // Every pixel within the turned square is taken from it; the corners outside are blue.
    const int cx = out->width() / 2, cy = out->height() / 2;
    for (int y = 0; y < out->height(); ++y)
        for (int x = 0; x < out->width(); ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 9 * 9) continue;
            ASSERT_EQ(colourAt(*out, x, y), 0x0000FF) << x << ", " << y;
        }
    EXPECT_EQ(colourAt(*out, 0, 0), 0xFF0000);
    // Positive angles turn counter-clockwise on screen: a dot right of the centre goes up.
    TBitmap24 dot = BITMAP24_CREATECOLOR(21, 21, 0);
    BITMAP24_SETPIXEL(*dot, 18, 10, common::COLOR_RGB(255, 255, 255));
    const TBitmap24 turned = BITMAP24_ROTATE(dot.get(), 45, 3, true);
    const common::TRect box = BITMAP24_BOUNDINGBOX(turned.get());
    EXPECT_LT(box.top, turned->height() / 2 - 3);
    EXPECT_GT(box.left, turned->width() / 2 + 3);
}

TEST(Bitmap24GeometryPalette, SelectorsFollowTheirRows)
{
    const TBitmap24 shades = BITMAP24_CREATECOLORSELECTOR(256, 64);
    ASSERT_EQ(shades->width(), 256);
    EXPECT_EQ(colourAt(*shades, 0, 0), 0x000000);       // black at the left
    EXPECT_EQ(colourAt(*shades, 128, 0), 0x0000FF);     // full red in the middle of row 0
    EXPECT_EQ(colourAt(*shades, 255, 0),                // saturation 1 at the right edge
              common::COLOR_HSVTOCOLOR(common::COLOR_HSV(0, 1, 255)));
    EXPECT_EQ(colourAt(*shades, 128, 32), common::COLOR_HSVTOCOLOR(common::COLOR_HSV(128, 255, 255)));
    EXPECT_EQ(colourAt(*shades, 64, 16), common::COLOR_HSVTOCOLOR(common::COLOR_HSV(64, 255, 128)));

    const TBitmap24 grid = BITMAP24_CREATECOLORSELECTOR2(60, 90);
    struct Case {
        int x, y;
        TGraphicsColor want;
    };
    const Case cases[] = {
        {0, 0, 0x0000FF},  {15, 5, 0x00FFFF}, {55, 9, 0xFF00FF},  {15, 15, 0x004040}, {25, 45, 0x40FF40},
        {35, 75, 0x808080}, {59, 79, 0xFFFFFF}, {0, 85, 0x040404}, {59, 89, 0xFEFEFE},
    };
    for (const Case& c : cases) EXPECT_EQ(colourAt(*grid, c.x, c.y), c.want) << c.x << ", " << c.y;
}
