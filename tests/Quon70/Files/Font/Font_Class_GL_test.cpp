// Sprite fonts drawn through the real OpenGL device (run under xvfb): the sprite's origin
// applies to plain drawing and not to coloured drawing; proportional glyphs start their
// ink at the pen; a deleted sprite draws nothing.
#include <gtest/gtest.h>

#include "Font/Font_Class.h"
#include "Sprite/Sprite_Main.h"
#include "support/GLFrame.h"

using namespace quon;

namespace {

constexpr common::TGraphicsColor kBlack = 0x000000, kWhite = 0xFFFFFF;

class GLSpriteFont : public testing_support::CGLFrameTest {
protected:
    static void TearDownTestSuite()
    {
        SPRITE_INIT();
        CGLFrameTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        CGLFrameTest::SetUp();
        if (HasFatalFailure()) return;
        // Sprite 0: 16 x 16 white images visible in columns 3 to 10, origin (2, 2).
        SPRITE_INIT();
        auto s = std::make_unique<CSprite>();
        s->I_W = s->I_H = 16;
        for (int i = 0; i < 2; ++i) {
            auto img = common::CBitmap32::CREATECOLOR(16, 16, kWhite);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (x < 3 || x > 10) img.SETPIXEL(x, y, 0);
            s->I_BITMAPS.push_back(std::move(img));
        }
        s->I_NUMB = 2;
        s->I_XORIG = s->I_YORIG = 2;
        s->INITTEXTURE();
        SPRITES().put(0, "glyphs", std::move(s));
    }
};

// The first and last lit columns of row Y between X0 and X1; (-1, -1) when none.
std::pair<int, int> litColumns(int y, int x0, int x1)
{
    std::pair<int, int> r{-1, -1};
    for (int x = x0; x <= x1; ++x)
        if (GR_D3D_GETPIXEL(x, y) != kBlack) {
            if (r.first < 0) r.first = x;
            r.second = x;
        }
    return r;
}

}  // namespace

TEST_F(GLSpriteFont, PlacementOfGlyphs)
{
    struct Case {
        const char* name;
        bool prop, coloured;
        std::pair<int, int> first, second;  // lit columns of the two glyphs on row 105
    };
    const Case cases[] = {
        // Fixed: advance 16 + 1; the origin moves the images 2 left and up.
        {"fixed", false, false, {101, 108}, {118, 125}},
        // Coloured: the whole image at the pen, origin ignored.
        {"fixed coloured", false, true, {103, 110}, {120, 127}},
        // Proportional: drawn 3 left so column 3 lands on the pen, advance 7 + 1.
        {"proportional", true, false, {98, 105}, {106, 113}},
        {"proportional coloured", true, true, {100, 107}, {108, 115}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_DRAW_CLEAR(0);
        CFont f;
        f.CREATEFROMSPRITE(0, 65, c.prop, 1);
        if (c.coloured)
            f.DRAW_STRING_COLOR(100, 100, "AB", kWhite, kWhite, kWhite, kWhite, 1);
        else
            f.DRAW_STRING(100, 100, "AB", kWhite, 1);
        const auto all = litColumns(105, 80, 140);
        EXPECT_EQ(all.first, c.first.first);
        EXPECT_EQ(all.second, c.second.second);
        EXPECT_EQ(litColumns(105, all.first, c.first.second).second, c.first.second);
        if (c.first.second + 1 < c.second.first) { EXPECT_EQ(GR_D3D_GETPIXEL(c.first.second + 1, 105), kBlack); }
    }
}

TEST_F(GLSpriteFont, DeletedSpriteDrawsNothing)
{
    CFont f;
    f.CREATEFROMSPRITE(0, 65, false, 0);
    SPRITE_DELETE(0);
    f.DRAW_STRING(100, 100, "AB", kWhite, 1);
    f.DRAW_STRING_COLOR(100, 100, "AB", kWhite, kWhite, kWhite, kWhite, 1);
    EXPECT_EQ(litColumns(105, 80, 160), std::make_pair(-1, -1));
    EXPECT_EQ(f.TEXTWIDTH("AB"), 32) << "it still measures";
}
