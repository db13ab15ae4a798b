// Colour records, HSV conversions and merging.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Support/Support_Color.h"

using namespace common;

TEST(SupportColor, RecordsKeepLowBytes)
{
    // Each part keeps its low byte: 256 becomes 0, -1 becomes 255 and 300 becomes 300 - 256 = 44.
    EXPECT_EQ(COLOR_HSV(256, -1, 300), (THSV{0, 255, 44}));
    // The record's fields run blue, green, red, while COLOR_RGB takes red first, hence the
    // reversed numbers.
    EXPECT_EQ(COLOR_RGB(1, 2, 3), (TRGB{3, 2, 1}));
    // A colour number holds red in its lowest byte, so 0x123456 has blue 0x12 and red 0x56.
    EXPECT_EQ(COLOR_COLORTORGB(0x123456), (TRGB{0x12, 0x34, 0x56}));
    EXPECT_EQ(COLOR_RGBTOCOLOR(TRGB{0x12, 0x34, 0x56}), 0x123456);
    // Negative values truncate toward zero before the bytes are kept.
    EXPECT_EQ(COLOR_COLORTORGB(-1), (TRGB{0, 0, 0xFF}));
}

TEST(SupportColor, HsvOfKnownColours)
{
    struct Case {
        TGraphicsColor colour;
        THSV hsv;
    };
    // Hue maps 360 degrees to 255: green at 120 degrees gives 120 * 255 / 360 = 85, and blue at
    // 240 gives 170. Greys and black have no hue, and 0 stands in for it.
    const Case cases[] = {
        {0xC8C8C8, {0, 0, 200}},    // grey
        {0x0000FF, {0, 255, 255}},  // red
        {0x00FF00, {85, 255, 255}}, // green
        {0xFF0000, {170, 255, 255}}, // blue
        {0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(COLOR_COLORTOHSV(c.colour), c.hsv);
    }
    EXPECT_EQ(COLOR_HSVTOCOLOR(THSV{0, 0, 200}), 0xC8C8C8);
    EXPECT_EQ(COLOR_HSVTOCOLOR(THSV{0, 255, 255}), 0x0000FF);
    // Hue 255 is 360 degrees, taken as 0.
    EXPECT_EQ(COLOR_HSVTOCOLOR(THSV{255, 255, 255}), 0x0000FF);
}

TEST(SupportColor, HsvRoundTripStaysClose)
{
    // The fixed seed gives the same 2000 colours on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        const TGraphicsColor c = static_cast<TGraphicsColor>(rng() & 0xFFFFFF);
        const TRGB a = COLOR_COLORTORGB(c);
        const TRGB b = COLOR_COLORTORGB(COLOR_HSVTOCOLOR(COLOR_COLORTOHSV(c)));
        // Hue is kept in 256 steps, so a few levels of drift are expected.
        EXPECT_NEAR(a.R, b.R, 8);
        EXPECT_NEAR(a.G, b.G, 8);
        EXPECT_NEAR(a.B, b.B, 8);
    }
}

TEST(SupportColor, MergeRoundsHalvesToEven)
{
    // Halfway from 0 to 255 is 127.5, which goes to the even 128, or 0x80. Amounts 0 and 1 must
    // give back the first and second colour exactly.
    EXPECT_EQ(COLOR_MERGE(0, 0xFFFFFF, 0.5), 0x808080);
    EXPECT_EQ(COLOR_MERGE(0x123456, 0xFFFFFF, 0), 0x123456);
    EXPECT_EQ(COLOR_MERGE(0x123456, 0xABCDEF, 1), 0xABCDEF);
    EXPECT_EQ(COLOR_MERGERGB(TRGB{1, 1, 1}, TRGB{2, 2, 2}, 0.5), (TRGB{2, 2, 2}));  // 1.5 -> 2
    EXPECT_EQ(COLOR_MERGERGB(TRGB{2, 2, 2}, TRGB{3, 3, 3}, 0.5), (TRGB{2, 2, 2}));  // 2.5 -> 2
    // Amounts are not clamped; the byte wraps.
    EXPECT_EQ(COLOR_MERGERGB(TRGB{0, 0, 0}, TRGB{200, 0, 0}, 2).B, 400 & 0xFF);
}

TEST(SupportColor, TheDisplayKeepsEveryColour)
{
    // Reducing to 16-bit colour would show here: 0x56 in 0x123456 loses its low bits when cut to
    // five.
    for (const TGraphicsColor c : {0x000000, 0x004040, 0x008040, 0x123456, 0xFFFFFF}) EXPECT_EQ(COLOR_DD(c), c);
}

TEST(SupportColor, ChannelRecordsKeepTheirByteOrder)
{
    // Copying raw bytes checks where each field lies in memory, which comparing records built by
    // field would not. The size of 3 shows that TBGR has no padding.
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    TBGRA bgra;
    TABGR abgr;
    std::memcpy(&bgra, bytes, 4);
    std::memcpy(&abgr, bytes, 4);
    EXPECT_EQ(bgra, (TBGRA{1, 2, 3, 4}));
    EXPECT_EQ(abgr.A, 1);
    EXPECT_EQ(abgr.R, 4);
    EXPECT_EQ(sizeof(TBGR), 3u);
}
