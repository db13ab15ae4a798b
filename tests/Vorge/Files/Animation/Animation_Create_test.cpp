// Animation_Create_test.cpp: the generators: which source frame each result frame takes,
// the steps of movements, turns, fades, shrinking and flattening, the combinations with a
// second animation, and small counts, empty sources and counts past the bound.
#include "Animation/Animation_Create.h"

#include <gtest/gtest.h>

#include <functional>

#include "Support/Support_Bitmap24Colour.h"
#include "Support/Support_Bitmap24Geometry.h"
#include "support/EditorImages.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::coloursOf;
using testing_support::imageOf;

namespace {

// Frames of one colour each, 4 x 4; the colour names the frame.
TAnimation lettered(const std::vector<TGraphicsColor>& colours)
{
    TAnimation animation(4, 4);
    for (const TGraphicsColor col : colours) animation.ADD(BITMAP24_CREATECOLOR(4, 4, col).get());
    return animation;
}

std::vector<TGraphicsColor> firstPixels(const TAnimation& animation)
{
    std::vector<TGraphicsColor> out;
    for (std::int32_t i = 0; i < animation.I_COUNT; ++i) out.push_back(colourAt(*animation.GETBITMAP(i), 0, 0));
    return out;
}

// A 16 x 16 frame on black with a white dot at (1, 1) and a red 8 x 8 block at the bottom right.
TAnimation dotted()
{
    TBitmap24 image = BITMAP24_CREATECOLOR(16, 16, 0);
    BITMAP24_SETPIXEL(*image, 1, 1, common::COLOR_RGB(255, 255, 255));
    BITMAP24_FILLRECT(*image, 8, 8, 16, 16, 0x0000FF);
    TAnimation animation(16, 16);
    animation.ADD(image.get());
    return animation;
}

// Expects frame i of RESULT to equal IMAGES[i] drawn as a frame is (at (0, 0), cut or
// filled to the animation's size).
void expectFrames(const TAnimation& result, const std::vector<TBitmap24>& images)
{
    ASSERT_EQ(result.I_COUNT, static_cast<std::int32_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        TAnimation one(result.I_WIDTH, result.I_HEIGHT);
        one.ADD(images[i].get());
        EXPECT_EQ(coloursOf(*result.GETBITMAP(std::int32_t(i))), coloursOf(*one.GETBITMAP(0))) << "frame " << i;
    }
}

const TGraphicsColor A = 0xA, B = 0xB, C = 0xC, D = 0xD;

}  // namespace

TEST(AnimationCreate, FramesArePickedInOrder)
{
    struct Case {
        const char* name;
        std::vector<TGraphicsColor> source;
        std::function<std::unique_ptr<TAnimation>(const TAnimation&)> make;
        std::vector<TGraphicsColor> want;
    };
    const Case cases[] = {
        {"set length 5", {A, B, C}, [](const TAnimation& a) { return ANIMATION_SETLENGTH(a, 5); }, {A, B, C, A, B}},
        {"set length 2", {A, B, C}, [](const TAnimation& a) { return ANIMATION_SETLENGTH(a, 2); }, {A, B}},
        {"set length 0", {A, B, C}, [](const TAnimation& a) { return ANIMATION_SETLENGTH(a, 0); }, {A}},
        {"stretch 6", {A, B, C}, [](const TAnimation& a) { return ANIMATION_STRETCH(a, 6); }, {A, A, B, B, C, C}},
        {"stretch 2", {A, B, C, D}, [](const TAnimation& a) { return ANIMATION_STRETCH(a, 2); }, {A, C}},
        {"stretch -4", {A, B, C, D}, [](const TAnimation& a) { return ANIMATION_STRETCH(a, -4); }, {A}},
        {"reverse", {A, B, C}, [](const TAnimation& a) { return ANIMATION_REVERSE(a); }, {C, B, A}},
        {"add reverse", {A, B, C}, [](const TAnimation& a) { return ANIMATION_ADDREVERSE(a); }, {A, B, C, C, B, A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAnimation source = lettered(c.source);
        source.SETTRANSPARENT(false);
        const auto result = c.make(source);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(firstPixels(*result), c.want);
        EXPECT_FALSE(result->I_TRANSPARENT);
        EXPECT_EQ(result->I_WIDTH, 4);
        EXPECT_EQ(firstPixels(source), c.source);
    }
}

TEST(AnimationCreate, EmptySourcesGiveNoFramesAndHugeCountsNone)
{
    const TAnimation empty(8, 8);
    const TAnimation one = lettered({A});
    const std::function<std::unique_ptr<TAnimation>(const TAnimation&)> makers[] = {
        [](const TAnimation& a) { return ANIMATION_SETLENGTH(a, 3); },
        [](const TAnimation& a) { return ANIMATION_STRETCH(a, 3); },
        [](const TAnimation& a) { return ANIMATION_REVERSE(a); },
        [](const TAnimation& a) { return ANIMATION_ADDREVERSE(a); },
        [](const TAnimation& a) { return ANIMATION_TRANSLATE(a, 3, 1, 1); },
        [](const TAnimation& a) { return ANIMATION_ROTATE(a, 3, 3, 90); },
        [](const TAnimation& a) { return ANIMATION_COLORIZE(a, 3, 10); },
        [](const TAnimation& a) { return ANIMATION_FADETOCOLOR(a, 3, 0xFF); },
        [](const TAnimation& a) { return ANIMATION_SHRINK(a, 3, 3, 5); },
        [](const TAnimation& a) { return ANIMATION_GROW(a, 3, 3, 5); },
        [](const TAnimation& a) { return ANIMATION_DISAPPEAR(a, 3); },
        [](const TAnimation& a) { return ANIMATION_FLATTEN(a, 3, 3, 8); },
        [](const TAnimation& a) { return ANIMATION_RAISE(a, 3, 3, 4); },
        [&](const TAnimation& a) { return ANIMATION_OVERLAY(a, one, 3); },
        [&](const TAnimation& a) { return ANIMATION_MORPH(a, one, 3); },
        [&](const TAnimation& a) { return ANIMATION_OVERLAY(one, a, 3); },
        [&](const TAnimation& a) { return ANIMATION_MORPH(one, a, 3); },
    };
    for (std::size_t k = 0; k < std::size(makers); ++k) {
        SCOPED_TRACE(k);
        const auto result = makers[k](empty);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->I_COUNT, 0);
    }
    // 9999 frames of 1024 x 1024 would not fit in a sprite: refused before allocating.
    TAnimation big(1024, 1024);
    big.ADDEMPTY();
    EXPECT_EQ(ANIMATION_SETLENGTH(big, 9999), nullptr);
    EXPECT_EQ(ANIMATION_DISAPPEAR(big, 9999), nullptr);
    EXPECT_EQ(ANIMATION_SETLENGTH(big, 2)->I_COUNT, 2);
}

TEST(AnimationCreate, TranslationStepsRoundHalvesToEven)
{
    const TAnimation source = dotted();
    const auto result = ANIMATION_TRANSLATE(source, 4, 10, 0);
    ASSERT_NE(result, nullptr);
    std::vector<TBitmap24> want;
    for (const int dx : {0, 2, 5, 8}) want.push_back(BITMAP24_SHIFT(source.GETBITMAP(0), dx, 0));
    expectFrames(*result, want);
    // The dot shows the shift itself.
    EXPECT_EQ(colourAt(*result->GETBITMAP(1), 3, 1), 0xFFFFFF);
    EXPECT_EQ(colourAt(*result->GETBITMAP(2), 6, 1), 0xFFFFFF);
    EXPECT_EQ(colourAt(*result->GETBITMAP(3), 9, 1), 0xFFFFFF);
}

TEST(AnimationCreate, TurnsAreDrawnOnFramesOfTheSourceSize)
{
    // A clockwise sequence of 360 degrees over 4 frames turns by 0, -90, -180, -270.
    const TAnimation square = dotted();
    const auto turned = ANIMATION_ROTATE(square, 4, 3, -360);
    std::vector<TBitmap24> want;
    for (const int angle : {0, -90, -180, -270}) want.push_back(BITMAP24_ROTATE(square.GETBITMAP(0), angle, 3, true));
    expectFrames(*turned, want);
    // An 8 x 4 frame turned a quarter is 4 x 8, drawn at (0, 0) of an 8 x 4 frame.
    TAnimation wide(8, 4);
    wide.ADD(BITMAP24_CREATECOLOR(8, 4, 0x0000FF).get());
    const auto quarter = ANIMATION_ROTATE(wide, 2, 3, 180);
    ASSERT_EQ(quarter->I_COUNT, 2);
    EXPECT_EQ(quarter->I_WIDTH, 8);
    EXPECT_EQ(colourAt(*quarter->GETBITMAP(1), 3, 3), 0x0000FF);
    EXPECT_EQ(colourAt(*quarter->GETBITMAP(1), 4, 0), BITMAP24_BACKGROUND);
}

TEST(AnimationCreate, FadesAndColouringsStepFromSourceToTarget)
{
    const TAnimation source = dotted();
    const CBitmap* frame = source.GETBITMAP(0);
    std::vector<TBitmap24> faded, coloured;
    for (const int amount : {0, 128, 256}) {
        faded.push_back(BITMAP24_FADE(frame, 0x00FF00, amount, true));
        coloured.push_back(BITMAP24_MORPH(frame, BITMAP24_SETHUE(frame, 100, true).get(), amount, true));
    }
    expectFrames(*ANIMATION_FADETOCOLOR(source, 3, 0x00FF00), faded);
    expectFrames(*ANIMATION_COLORIZE(source, 3, 100), coloured);
    // The first frame is the source, the last wholly the colour (but for the transparent colour).
    const auto fade = ANIMATION_FADETOCOLOR(source, 3, 0x00FF00);
    EXPECT_EQ(coloursOf(*fade->GETBITMAP(0)), coloursOf(*frame));
    EXPECT_EQ(colourAt(*fade->GETBITMAP(2), 12, 12), 0x00FF00);
    EXPECT_EQ(colourAt(*fade->GETBITMAP(2), 0, 0), 0);
    // Fewer than two frames would divide by zero: the source comes back.
    for (const int n : {1, 0, -3}) {
        SCOPED_TRACE(n);
        const TAnimation three = lettered({A, B, C});
        EXPECT_EQ(firstPixels(*ANIMATION_FADETOCOLOR(three, n, 0xFF)), (std::vector<TGraphicsColor>{A, B, C}));
        EXPECT_EQ(firstPixels(*ANIMATION_COLORIZE(three, n, 7)), (std::vector<TGraphicsColor>{A, B, C}));
        EXPECT_EQ(firstPixels(*ANIMATION_MORPH(three, lettered({D}), n)), (std::vector<TGraphicsColor>{A, B, C}));
    }
}

TEST(AnimationCreate, DisappearingNeverReachesWhole)
{
    // An opaque 16 x 16 frame but for its bottom-left pixel: count the transparent pixels.
    TBitmap24 image = BITMAP24_CREATECOLOR(16, 16, 0x0000FF);
    BITMAP24_SETPIXEL(*image, 0, 15, TRGB{});
    TAnimation source(16, 16);
    source.ADD(image.get());
    const auto result = ANIMATION_DISAPPEAR(source, 4);
    ASSERT_EQ(result->I_COUNT, 4);
    const int want[] = {0, 64, 128, 192};
    for (int i = 0; i < 4; ++i) {
        const std::vector<TGraphicsColor> all = coloursOf(*result->GETBITMAP(i));
        const auto marked = std::count(all.begin(), all.end(), 0);
        // The bottom-left pixel is transparent already; it may or may not be a mark.
        EXPECT_GE(marked, want[i]) << i;
        EXPECT_LE(marked, want[i] + 1) << i;
    }
    std::vector<TBitmap24> exact;
    for (const int amount : want) exact.push_back(BITMAP24_TRANSPARENCY(image.get(), amount));
    expectFrames(*result, exact);
}

TEST(AnimationCreate, ShrinkingGrowingAndFlatteningScaleStepByStep)
{
    const TAnimation source = dotted();
    const CBitmap* frame = source.GETBITMAP(0);
    struct Case {
        const char* name;
        std::unique_ptr<TAnimation> result;
        int corner;
        std::vector<std::pair<double, double>> scales;
    };
    Case cases[] = {
        {"shrink", ANIMATION_SHRINK(source, 4, 3, 5), 5, {{1, 1}, {0.75, 0.75}, {0.5, 0.5}, {0.25, 0.25}}},
        {"grow", ANIMATION_GROW(source, 4, 3, 4), 4, {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}, {1, 1}}},
        {"flatten top", ANIMATION_FLATTEN(source, 2, 3, 8), 8, {{1, 1}, {1, 0.5}}},
        {"flatten left", ANIMATION_FLATTEN(source, 2, 3, 4), 4, {{1, 1}, {0.5, 1}}},
        {"raise bottom", ANIMATION_RAISE(source, 2, 3, 2), 2, {{1, 0.5}, {1, 1}}},
        {"raise right", ANIMATION_RAISE(source, 2, 3, 6), 6, {{0.5, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.result, nullptr);
        std::vector<TBitmap24> want;
        for (const auto& [sx, sy] : c.scales) want.push_back(BITMAP24_SCALE(frame, sx, sy, 3, c.corner, false, true));
        expectFrames(*c.result, want);
    }
    // Flattened towards the top: full width, half height, at the top centre.
    const auto flat = ANIMATION_FLATTEN(source, 2, 3, 8);
    EXPECT_EQ(colourAt(*flat->GETBITMAP(1), 15, 7), 0x0000FF);
    EXPECT_EQ(colourAt(*flat->GETBITMAP(1), 15, 8), 0);
}

TEST(AnimationCreate, CombinationsCycleBothAnimations)
{
    // A has three frames; B one frame that covers the top row only (its transparent colour
    // is its bottom-left pixel).
    const TAnimation a = lettered({A, B, C});
    TAnimation b(4, 4);
    TBitmap24 top = BITMAP24_CREATECOLOR(4, 4, 0x123456);
    BITMAP24_FILLRECT(*top, 0, 0, 4, 1, 0x00FF00);
    b.ADD(top.get());
    const auto over = ANIMATION_OVERLAY(a, b, 5);
    ASSERT_EQ(over->I_COUNT, 5);
    const TGraphicsColor underneath[] = {A, B, C, A, B};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(colourAt(*over->GETBITMAP(i), 2, 0), 0x00FF00) << i;
        EXPECT_EQ(colourAt(*over->GETBITMAP(i), 2, 3), underneath[i]) << i;
    }
    // Frames of one colour are all transparent colour; without the flag they merge: 100 to
    // 200 in steps of 128 out of 256.
    TAnimation target(4, 4);
    target.ADD(BITMAP24_CREATECOLOR(4, 4, 0x0000C8).get());
    TAnimation from = lettered({0x000064});
    from.SETTRANSPARENT(false);
    const auto morph = ANIMATION_MORPH(from, target, 3);
    EXPECT_EQ(firstPixels(*morph), (std::vector<TGraphicsColor>{0x000064, 0x000096, 0x0000C8}));
}
