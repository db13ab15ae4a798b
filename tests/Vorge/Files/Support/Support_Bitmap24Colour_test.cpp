// Support_Bitmap24Colour_test.cpp: the pixel-by-pixel colour changes with and without
// transparency, the hue range, the value rule, the dither order of the transparency, the
// filter and the blur (the same means, fast), overlay, blend and the morph rules, outlines,
// and the refusal of unusable images.
#include "Support/Support_Bitmap24Colour.h"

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

TGraphicsColor hsvColour(int h, int s, int v) { return common::COLOR_HSVTOCOLOR(common::COLOR_HSV(h, s, v)); }

// A w x h image of colours from a fixed pseudo-random sequence over a few values, so that
// equal colours (and the transparent one) recur.
TBitmap24 speckled(int w, int h, unsigned seed)
{
    TBitmap24 image = BITMAP24_CREATE(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const unsigned v = (seed >> 16) % 4;
            BITMAP24_SETPIXEL(*image, x, y, common::COLOR_RGB(v * 80, 255 - v * 60, v * 17));
        }
    return image;
}

}  // namespace

TEST(Bitmap24Colour, UnusableImagesAreReportedByOperationName)
{
    const CBitmap good(2, 2, 24);
    const double weights[] = {1};
    using TOperation = std::function<TBitmap24(const CBitmap*)>;
    const std::pair<const char*, TOperation> operations[] = {
        {"Bitmap24_BW", [](const CBitmap* i) { return BITMAP24_BW(i, true); }},
        {"Bitmap24_Invert", [](const CBitmap* i) { return BITMAP24_INVERT(i); }},
        {"Bitmap24_SetHue", [](const CBitmap* i) { return BITMAP24_SETHUE(i, 1, true); }},
        {"Bitmap24_SetHuePartial", [](const CBitmap* i) { return BITMAP24_SETHUEPARTIAL(i, 1, 2, 3, true); }},
        {"Bitmap24_ShiftHue", [](const CBitmap* i) { return BITMAP24_SHIFTHUE(i, 1, true); }},
        {"Bitmap24_ChangeValue", [](const CBitmap* i) { return BITMAP24_CHANGEVALUE(i, 1, true); }},
        {"Bitmap24_ChangeSaturation", [](const CBitmap* i) { return BITMAP24_CHANGESATURATION(i, 1, true); }},
        {"Bitmap24_Fade", [](const CBitmap* i) { return BITMAP24_FADE(i, 0, 1, true); }},
        {"Bitmap24_ChangeColor", [](const CBitmap* i) { return BITMAP24_CHANGECOLOR(i, 0, 1); }},
        {"Bitmap24_Transparency", [](const CBitmap* i) { return BITMAP24_TRANSPARENCY(i, 1); }},
        {"Bitmap24_Filter", [&](const CBitmap* i) { return BITMAP24_FILTER(i, 1, 1, weights, true); }},
        {"Bitmap24_Blur", [](const CBitmap* i) { return BITMAP24_BLUR(i, 1, true); }},
        {"Bitmap24_Outline", [](const CBitmap* i) { return BITMAP24_OUTLINE(i, 0, true, true); }},
        {"Bitmap24_Overlay1", [&](const CBitmap* i) { return BITMAP24_OVERLAY(i, &good, 0); }},
        {"Bitmap24_Overlay2", [&](const CBitmap* i) { return BITMAP24_OVERLAY(&good, i, 0); }},
        {"Bitmap24_Blend1", [&](const CBitmap* i) { return BITMAP24_BLEND(i, &good, 0, true); }},
        {"Bitmap24_Blend2", [&](const CBitmap* i) { return BITMAP24_BLEND(&good, i, 0, true); }},
        {"Bitmap24_Morph1", [&](const CBitmap* i) { return BITMAP24_MORPH(i, &good, 0, true); }},
        {"Bitmap24_Morph2", [&](const CBitmap* i) { return BITMAP24_MORPH(&good, i, 0, true); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        CScopedDialogs dialogs;
        EXPECT_EQ(operation(nullptr), nullptr);
        ASSERT_EQ(dialogs->calls.size(), 1u);
        EXPECT_EQ(dialogs->calls[0].text, std::string("Internal error in ") + name + ".\r\nThe Bitmap is nil!");
        // 32-bit images are as good as 24-bit ones and give 24-bit results.
        const CBitmap wide(3, 2, 32);
        const TBitmap24 out = operation(&wide);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->bitsPerPixel(), 24);
        EXPECT_EQ(dialogs->calls.size(), 1u);
    }
}

TEST(Bitmap24Colour, PixelOperationsLeaveTheTransparentColourWithTransp)
{
    // The first pixel of the one row is the transparent colour.
    const TGraphicsColor tc = 0x102030, other = 0x0A141E;
    const TBitmap24 image = imageOf(2, 1, {tc, other});
    const TGraphicsColor redHalf = hsvColour(0, 255, 128);
    struct Case {
        const char* name;
        std::function<TBitmap24(bool)> run;
        TGraphicsColor otherBecomes, tcBecomes;
    };
    const auto hsvOf = [](TGraphicsColor c, auto change) {
        common::THSV hsv = common::COLOR_COLORTOHSV(c);
        change(hsv);
        return common::COLOR_HSVTOCOLOR(hsv);
    };
    const Case cases[] = {
        {"bw", [&](bool t) { return BITMAP24_BW(image.get(), t); }, 0x141414, 0x202020},
        {"sethue", [&](bool t) { return BITMAP24_SETHUE(image.get(), 256 + 10, t); },
         hsvOf(other, [](common::THSV& h) { h.H = 10; }), hsvOf(tc, [](common::THSV& h) { h.H = 10; })},
        {"shifthue", [&](bool t) { return BITMAP24_SHIFTHUE(image.get(), -20, t); },
         hsvOf(other, [](common::THSV& h) { h.H -= 20; }), hsvOf(tc, [](common::THSV& h) { h.H -= 20; })},
        {"value 0", [&](bool t) { return BITMAP24_CHANGEVALUE(image.get(), 0, t); }, 0, 0},
        {"value 255", [&](bool t) { return BITMAP24_CHANGEVALUE(image.get(), 255, t); },
         hsvOf(other, [](common::THSV& h) { h.V = 255; }), hsvOf(tc, [](common::THSV& h) { h.V = 255; })},
        {"value 1000", [&](bool t) { return BITMAP24_CHANGEVALUE(image.get(), 1000, t); },
         hsvOf(other, [](common::THSV& h) { h.V = 255; }), hsvOf(tc, [](common::THSV& h) { h.V = 255; })},
        {"saturation 0", [&](bool t) { return BITMAP24_CHANGESATURATION(image.get(), 0, t); },
         hsvOf(other, [](common::THSV& h) { h.S = 0; }), hsvOf(tc, [](common::THSV& h) { h.S = 0; })},
        {"fade 256", [&](bool t) { return BITMAP24_FADE(image.get(), redHalf, 256, t); }, redHalf, redHalf},
        {"fade 0", [&](bool t) { return BITMAP24_FADE(image.get(), redHalf, 0, t); }, other, tc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coloursOf(*c.run(true)), (std::vector<TGraphicsColor>{tc, c.otherBecomes}));
        EXPECT_EQ(coloursOf(*c.run(false)), (std::vector<TGraphicsColor>{c.tcBecomes, c.otherBecomes}));
    }
    // Invert and colour replacement have no transparency.
    EXPECT_EQ(coloursOf(*BITMAP24_INVERT(image.get())), (std::vector<TGraphicsColor>{0xEFDFCF, 0xF5EBE1}));
    EXPECT_EQ(coloursOf(*BITMAP24_CHANGECOLOR(image.get(), tc, 0x00FF00)), (std::vector<TGraphicsColor>{0x00FF00, other}));
    // Value 128 leaves a channel nearly as it was.
    const common::THSV half = common::COLOR_COLORTOHSV(colourAt(*BITMAP24_CHANGEVALUE(image.get(), 128, false), 1, 0));
    EXPECT_NEAR(half.V, common::COLOR_COLORTOHSV(other).V, 1);
}

TEST(Bitmap24Colour, PartialHueChangesOnlyItsRange)
{
    const int hues[] = {0, 5, 10, 11, 12, 60, 128, 200, 245, 248, 249, 250, 251, 254};
    // The first pixel, the transparent colour, is black: a grey of hue 0.
    std::vector<TGraphicsColor> colours = {0x000000};
    for (const int h : hues) colours.push_back(hsvColour(h, 255, 255));
    const TBitmap24 image = imageOf(int(colours.size()), 1, colours);
    struct Case {
        int from, till;
        std::function<bool(int)> inRange;
    };
    const Case cases[] = {
        {250, 10, [](int h) { return h >= 250 || h <= 10; }},
        {-5, 10, [](int h) { return h >= 250 || h <= 10; }},
        {60, 200, [](int h) { return h >= 60 && h <= 200; }},
        {250, 265, [](int h) { return h >= 250 || h <= 10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.till);
        const TBitmap24 out = BITMAP24_SETHUEPARTIAL(image.get(), c.from, c.till, 128, true);
        int changed = 0;
        for (std::size_t i = 1; i < colours.size(); ++i) {
            // The hue the pixel really has after its trip through HSV.
            const common::THSV hsv = common::COLOR_COLORTOHSV(colours[i]);
            common::THSV want = hsv;
            if (c.inRange(hsv.H)) {
                want.H = 128;
                ++changed;
            }
            EXPECT_EQ(colourAt(*out, int(i), 0), common::COLOR_HSVTOCOLOR(want)) << "hue " << int(hsv.H);
        }
        EXPECT_GT(changed, 0);
        EXPECT_LT(changed, int(colours.size()) - 1);
        EXPECT_EQ(colourAt(*out, 0, 0), 0x000000);
    }
}

TEST(Bitmap24Colour, TransparencyDithersEveryTile)
{
    // 33 x 33: tiles start at 0, 16 and 32; the transparent colour is black at (0, 32).
    TBitmap24 image = BITMAP24_CREATECOLOR(33, 33, 0xFFFFFF);
    BITMAP24_SETPIXEL(*image, 0, 32, TRGB{});
    struct Case {
        int amount;
        std::vector<std::pair<int, int>> marks;  // in the tile; empty: count only
        int perTile;
    };
    const Case cases[] = {
        {1, {{0, 0}}, 1},
        {2, {{0, 0}, {8, 8}}, 2},
        {3, {{0, 0}, {8, 8}, {8, 0}}, 3},
        {4, {{0, 0}, {8, 8}, {8, 0}, {0, 8}}, 4},
        {5, {{0, 0}, {8, 8}, {8, 0}, {0, 8}, {4, 4}}, 5},
        {128, {}, 128},
        {256, {}, 256},
        {1000, {}, 256},
        {0, {}, 0},
        {-7, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const TBitmap24 out = BITMAP24_TRANSPARENCY(image.get(), c.amount);
        ASSERT_NE(out, nullptr);
        // The whole tile at (16, 0), and the marks in every tile the image reaches.
        int inTile = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 16; x < 32; ++x) inTile += colourAt(*out, x, y) == 0 ? 1 : 0;
        EXPECT_EQ(inTile, c.perTile);
        for (const auto& [mx, my] : c.marks)
            for (int ty = my; ty < 33; ty += 16)
                for (int tx = mx; tx < 33; tx += 16) EXPECT_EQ(colourAt(*out, tx, ty), 0) << tx << ", " << ty;
    }
    // Half the pixels in a regular pattern: every other pixel of every row of a tile.
    const TBitmap24 half = BITMAP24_TRANSPARENCY(image.get(), 128);
    for (int y = 0; y < 16; ++y) {
        int inRow = 0;
        for (int x = 0; x < 16; ++x) inRow += colourAt(*half, x + 16, y) == 0 ? 1 : 0;
        EXPECT_EQ(inRow, 8) << y;
    }
}

TEST(Bitmap24Colour, BlurIsTheFilterOfOnes)
{
    // Grey 10, 20, 31 in one row (the transparent colour is the first): means of 2, 3, 2.
    const TBitmap24 row = imageOf(3, 1, {0x0A0A0A, 0x141414, 0x1F1F1F});
    EXPECT_EQ(coloursOf(*BITMAP24_BLUR(row.get(), 1, false)), (std::vector<TGraphicsColor>{0x0F0F0F, 0x141414, 0x1A1A1A}));
    // With transparency the first pixel counts only as transparent, even for itself: 20,
    // then (20 + 31) / 2 = 25.5 twice.
    EXPECT_EQ(coloursOf(*BITMAP24_BLUR(row.get(), 1, true)), (std::vector<TGraphicsColor>{0x141414, 0x1A1A1A, 0x1A1A1A}));

    for (const unsigned seed : {1u, 2u, 3u}) {
        const TBitmap24 image = speckled(9, 7, seed);
        for (const int amount : {0, 1, 2, 5, 8, 1000})
            for (const bool transp : {false, true}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << " amount " << amount << " transp " << transp);
                const int side = 2 * std::min(amount, 8) + 1;
                const std::vector<double> ones(std::size_t(side) * side, 1.0);
                const TBitmap24 blurred = BITMAP24_BLUR(image.get(), amount, transp);
                EXPECT_EQ(coloursOf(*blurred), coloursOf(*BITMAP24_FILTER(image.get(), side, side, ones, transp)));
                if (amount == 0) {
                    EXPECT_EQ(coloursOf(*blurred), coloursOf(*image));
                }
            }
    }
    // A negative amount copies as 0 does.
    const TBitmap24 image = speckled(4, 4, 9);
    EXPECT_EQ(coloursOf(*BITMAP24_BLUR(image.get(), -3, true)), coloursOf(*image));
}

TEST(Bitmap24Colour, FilterWeighsItsSources)
{
    // One row 0, 100, 200 with weights 1, 0, 3 (centred): x takes 1 x left + 3 x right.
    const TBitmap24 row = imageOf(3, 1, {0x000000, 0x000064, 0x0000C8});
    const double weights[] = {1, 0, 3};
    // x = 0: (3 x 100) / 3; x = 1: (0 + 600) / 4 = 150; x = 2: 100 / 1.
    EXPECT_EQ(coloursOf(*BITMAP24_FILTER(row.get(), 3, 1, weights, false)),
              (std::vector<TGraphicsColor>{0x000064, 0x000096, 0x000064}));
    // With transparency the black source only counts as transparent: x = 1 is 600 / 3.
    EXPECT_EQ(coloursOf(*BITMAP24_FILTER(row.get(), 3, 1, weights, true)),
              (std::vector<TGraphicsColor>{0x000064, 0x0000C8, 0x000064}));
    // Fewer weights than the size asks for: refused.
    EXPECT_EQ(BITMAP24_FILTER(row.get(), 2, 2, weights, false), nullptr);
    // No weights at all: every pixel is the transparent colour.
    EXPECT_EQ(coloursOf(*BITMAP24_FILTER(row.get(), 0, 5, {}, false)), std::vector<TGraphicsColor>(3, 0));
}

TEST(Bitmap24Colour, OverlayBlendAndMorphCombineTheSharedArea)
{
    // Image 1 is 3 x 1 (transparent colour 1, its first pixel); image 2 is 2 x 1 with
    // transparent colour 0x20 at its first pixel.
    const TBitmap24 one = imageOf(3, 1, {1, 0x000080, 0x0000FF});
    const TBitmap24 two = imageOf(2, 1, {0x20, 0x00FF00});
    EXPECT_EQ(coloursOf(*BITMAP24_OVERLAY(one.get(), two.get(), 0)), (std::vector<TGraphicsColor>{1, 0x00FF00, 0x0000FF}));
    EXPECT_EQ(coloursOf(*BITMAP24_OVERLAY(one.get(), two.get(), 256)), coloursOf(*one));
    // Red 0x80 and green 0xFF at 128 / 256: 64 and 127.5, which rounds to 128.
    EXPECT_EQ(coloursOf(*BITMAP24_BLEND(one.get(), two.get(), 128, true)), (std::vector<TGraphicsColor>{1, 0x008040, 0x0000FF}));
    EXPECT_EQ(coloursOf(*BITMAP24_BLEND(one.get(), two.get(), 128, false)), (std::vector<TGraphicsColor>{0x10, 0x008040, 0x0000FF}));
    EXPECT_EQ(coloursOf(*BITMAP24_BLEND(one.get(), two.get(), 1000, false)),
              coloursOf(*BITMAP24_BLEND(one.get(), two.get(), 256, false)));
    // Morphing keeps image 1's size; outside the shared area it is image 1's transparent colour.
    EXPECT_EQ(coloursOf(*BITMAP24_MORPH(one.get(), two.get(), 0, false)), (std::vector<TGraphicsColor>{1, 0x000080, 1}));

    // The morph rules, pixel by pixel: (image 1, image 2) = (p1, p2), (tc1, p2), (p1, tc2), (tc1, tc2).
    const TGraphicsColor tc1 = 0x000001, p1 = 0x000064, tc2 = 0x000002, p2 = 0x0000C8;
    const TBitmap24 first = imageOf(4, 2, {p1, tc1, p1, tc1, /**/ tc1, tc1, tc1, tc1});
    const TBitmap24 second = imageOf(4, 2, {p2, p2, tc2, tc2, /**/ tc2, tc2, tc2, tc2});
    struct Case {
        int amount;
        bool transp;
        std::vector<TGraphicsColor> want;
    };
    const Case cases[] = {
        {0, true, {p1, tc1, p1, tc1}},      {127, true, {0x000096, tc1, p1, tc1}},
        {128, true, {0x000096, p2, p1, tc1}}, {129, true, {0x000096, p2, tc1, tc1}},
        {256, true, {p2, p2, tc1, tc1}},      {128, false, {0x000096, 0x000064, 0x000033, 0x000002}},
        {-50, true, {p1, tc1, p1, tc1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.transp ? " transp" : ""));
        const std::vector<TGraphicsColor> all = coloursOf(*BITMAP24_MORPH(first.get(), second.get(), c.amount, c.transp));
        EXPECT_EQ(std::vector<TGraphicsColor>(all.begin(), all.begin() + 4), c.want);
    }
}

TEST(Bitmap24Colour, OutlinesMarkTheEdgeInsideOrOutside)
{
    // One white pixel at (2, 1) of a black 5 x 4, and one at the corner (4, 0).
    TBitmap24 image = BITMAP24_CREATECOLOR(5, 4, 0x000000);
    BITMAP24_SETPIXEL(*image, 2, 1, common::COLOR_RGB(255, 255, 255));
    BITMAP24_SETPIXEL(*image, 4, 0, common::COLOR_RGB(255, 255, 255));
    const TGraphicsColor o = 0x0000FF, w = 0xFFFFFF, k = 0;
    EXPECT_EQ(coloursOf(*BITMAP24_OUTLINE(image.get(), o, false, false)),
              (std::vector<TGraphicsColor>{k, o, o, o, w,  //
                                           k, o, w, o, o,  //
                                           k, o, o, o, k,  //
                                           k, k, k, k, k}));
    EXPECT_EQ(coloursOf(*BITMAP24_OUTLINE(image.get(), o, true, false)),
              (std::vector<TGraphicsColor>{k, k, k, k, o,  //
                                           k, k, o, k, k,  //
                                           k, k, k, k, k,  //
                                           k, k, k, k, k}));
    // Replacing leaves only the outline on the transparent colour.
    TBitmap24 grey = BITMAP24_CREATECOLOR(3, 3, 0x808080);
    BITMAP24_SETPIXEL(*grey, 0, 2, TRGB{});
    EXPECT_EQ(coloursOf(*BITMAP24_OUTLINE(grey.get(), o, true, true)),
              (std::vector<TGraphicsColor>{k, k, k, o, o, k, k, o, k}));
}
