// Draw colour words and their conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/Graphics_Support.h"

using namespace common;

// Reads a colour with red in its low byte and a word with red above green above blue, so 0x123456
// becomes 0x563412 under its alpha byte. Ties round to even: alpha 0.5 is 127.5 and gives 0x80,
// 0.3 is 76.5 and gives 0x4C.
TEST(GraphicsSupport, ColourToWord)
{
    struct Case {
        TGraphicsColor colour;
        double alpha;
        std::uint32_t word;
    };
    // Alphas outside 0 to 1 are clamped, and NAN counts as 0.
    const Case cases[] = {
        {255, 1, 0xFFFF0000u},   {255, 0.5, 0x80FF0000u}, {255, -1, 0x00FF0000u},
        {255, 2, 0xFFFF0000u},   {0xFF0000, 1, 0xFF0000FFu}, {0x00FF00, 0.3, 0x4C00FF00u},
        {0x123456, NAN, 0x00563412u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(GR_COLOR_TO_D3DCOLOR(c.colour, c.alpha), c.word);
        // The way back drops the alpha, so words of one colour with different alphas give the same
        // colour.
        EXPECT_EQ(GR_D3DCOLOR_TO_COLOR(c.word), c.colour);
    }
}

TEST(GraphicsSupport, AlphaAndChannels)
{
    EXPECT_EQ(GR_D3DCOLOR_CHANGE_ALPHA(0x12345678u, 0.5), 0x80345678u);
    std::uint8_t r, g, b, a;
    GR_D3DCOLOR_TO_RGBA(0x80112233u, r, g, b, a);
    EXPECT_EQ(r, 0x11);
    EXPECT_EQ(g, 0x22);
    EXPECT_EQ(b, 0x33);
    EXPECT_EQ(a, 0x80);
    EXPECT_EQ(GR_COLOR_MERGE(0, 0xFFFFFF, 0.5), 0x808080);
    // The amount is the second colour's share, per channel: 255 * 0.25 is 63.75, rounded to 0x40,
    // and 255 * 0.75 is 191.25, rounded to 0xBF.
    EXPECT_EQ(GR_COLOR_MERGE(0x0000FF, 0xFF0000, 0.25), 0x4000BF);
}
