// Text drawn through the real OpenGL device (run under xvfb): where the ink of a line
// lands for each alignment, turned text, corner colours, and a system font's ink staying
// inside its cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Font/Font_Main.h"
#include "Font/Graphics_Text.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Texture.h"
#include "support/BlockFont.h"
#include "support/GLTextFrame.h"

using namespace quon;

namespace {

constexpr common::TGraphicsColor kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00,
                                 kBlue = 0xFF0000, kYellow = 0x00FFFF;

using testing_support::blockFont;

struct RBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool operator==(const RBox&) const = default;
};
std::ostream& operator<<(std::ostream& o, const RBox& b)
{
    return o << '(' << b.left << ',' << b.top << ")-(" << b.right << ',' << b.bottom << ')';
}

// The box of the pixels that are not black inside (x0, y0) .. (x1, y1).
RBox inkBox(int x0, int y0, int x1, int y1)
{
    RBox b;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (GR_D3D_GETPIXEL(x, y) != kBlack) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

bool near(common::TGraphicsColor a, common::TGraphicsColor b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 16) return false;
    return true;
}

class GLText : public testing_support::CGLTextFrameTest {
protected:
    void SetUp() override
    {
        CGLTextFrameTest::SetUp();
        GR_DRAW_SET_COLOR(kWhite);
    }
};

}  // namespace

TEST_F(GLText, AlignmentsPlaceTheInk)
{
    // "AB": two 6 x 10 blocks 8 apart, 16 wide; the automatic separation is 11.
    struct Case {
        int halign, valign;
        RBox box;
    };
    const Case cases[] = {
        {0, 0, {100, 100, 113, 109}},
        {1, 0, {92, 100, 105, 109}},
        {2, 0, {84, 100, 97, 109}},
        {0, 1, {100, 95, 113, 104}},
        {0, 2, {100, 89, 113, 98}},
        {2, 2, {84, 89, 97, 98}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.halign << ' ' << c.valign);
        GR_DRAW_CLEAR(0);
        GR_TEXT_SET_HALIGN(c.halign);
        GR_TEXT_SET_VALIGN(c.valign);
        GR_TEXT_DRAW(100, 100, "AB", -1, -1);
        EXPECT_EQ(inkBox(70, 80, 130, 120), c.box);
        EXPECT_EQ(GR_D3D_GETPIXEL(c.box.left + 6, c.box.top), kBlack) << "the gap between the glyphs";
    }
}

TEST_F(GLText, LinesStepBySeparationAndCentreEachLine)
{
    GR_TEXT_SET_HALIGN(1);
    GR_TEXT_DRAW(200, 100, "ABCD#AB", 20, -1);
    EXPECT_EQ(inkBox(150, 90, 250, 115), (RBox{184, 100, 213, 109}));
    EXPECT_EQ(inkBox(150, 116, 250, 140), (RBox{192, 120, 205, 129}));
}

TEST_F(GLText, TurnedTextWritesUpwards)
{
    // At 90 degrees each glyph lies its advance above the previous one.
    GR_TEXT_DRAW_TRANSFORMED(100, 100, "AB", -1, -1, 1, 1, 90);
    EXPECT_EQ(inkBox(80, 70, 130, 120), (RBox{100, 86, 109, 99}));
    GR_DRAW_CLEAR(0);
    GR_TEXT_DRAW_TRANSFORMED(300, 100, "AB", -1, -1, 2, 1, 0);
    EXPECT_EQ(inkBox(280, 90, 350, 120), (RBox{300, 100, 327, 109})) << "x scale widens glyphs and advances";
}

TEST_F(GLText, FourColoursSpreadOverTheLine)
{
    FONTS().put(1, "wide", blockFont(32, 32, 32));
    GR_TEXT_SET_FONT(1);
    GR_TEXT_DRAW_COLOR(100, 100, "AA", -1, -1, kRed, kBlue, kGreen, kYellow, 1);
    EXPECT_PRED2(near, GR_D3D_GETPIXEL(100, 100), kRed);
    EXPECT_PRED2(near, GR_D3D_GETPIXEL(163, 100), kBlue);
    EXPECT_PRED2(near, GR_D3D_GETPIXEL(163, 131), kGreen);
    EXPECT_PRED2(near, GR_D3D_GETPIXEL(100, 131), kYellow);
    // No step where the two glyphs meet.
    EXPECT_PRED2(near, GR_D3D_GETPIXEL(131, 100), GR_D3D_GETPIXEL(132, 100));
    EXPECT_PRED2(near, GR_D3D_GETPIXEL(131, 131), GR_D3D_GETPIXEL(132, 131));
    EXPECT_EQ(GR_D3D_GETPIXEL(164, 100), kBlack);
}

TEST_F(GLText, DrawColourAndAlphaTintTheGlyphs)
{
    GR_DRAW_SET_COLOR(kRed);
    GR_TEXT_DRAW(100, 100, "A", -1, -1);
    EXPECT_EQ(GR_D3D_GETPIXEL(102, 105), kRed);
    GR_DRAW_SET_ALPHA(0);
    GR_TEXT_DRAW(200, 100, "A", -1, -1);
    EXPECT_EQ(GR_D3D_GETPIXEL(202, 105), kBlack);
}

TEST_F(GLText, SystemFontInkStaysInItsCells)
{
    auto f = std::make_unique<CFont>();
    f->CREATEFONT("DejaVu Sans Mono", 16, false, false, 32, 127);
    ASSERT_GE(f->S_TEX, 0);
    const int tw = f->TEXTWIDTH("Hi");
    const int h = f->TEXTHEIGHT("Hi");
    FONTS().put(0, "mono", std::move(f));
    for (int halign : {0, 1, 2}) {
        SCOPED_TRACE(halign);
        GR_DRAW_CLEAR(0);
        GR_TEXT_SET_HALIGN(halign);
        GR_TEXT_DRAW(300, 200, "Hi", -1, -1);
        const int left = 300 - (halign == 1 ? tw / 2 : halign == 2 ? tw : 0);
        const RBox ink = inkBox(240, 180, 360, 240);
        ASSERT_LE(ink.left, ink.right) << "some ink";
        EXPECT_GE(ink.left, left);
        EXPECT_LT(ink.right, left + tw);
        EXPECT_GE(ink.top, 200);
        EXPECT_LT(ink.bottom, 200 + h);
    }
}

// A line of a sheet font goes out as one run of the sheet, and a text with no break is not
// split. Both must leave every pixel as the general path does: the same text split into
// its one line (a break after it), and each glyph placed on its own (the line turned by 0
// at scale 1), with blending on and with blending left off by an earlier change.
TEST_F(GLText, OneLineTextsLandOnThePixelsOfTheGeneralPath)
{
    auto face = std::make_unique<CFont>();
    face->CREATEFONT("DejaVu Sans", 14, false, false, 32, 127);
    ASSERT_GE(face->S_TEX, 0);
    FONTS().put(1, "face", std::move(face));
    const auto frame = [] {
        const auto shot = GR_D3D_SCREENSHOT_FULL();
        return shot ? shot->bytes() : std::vector<std::uint8_t>{};
    };
    struct Case {
        std::int32_t font;
        std::string text;
        double x, y;
    };
    const Case cases[] = {
        {0, "AB", 100, 100},
        {0, "A\x01 B~", 100.25, 99.75},
        {1, "Hello, World!", 200, 200},
        {1, "gjy|Q\\(", 310.5, 50.5},
        {1, "\xC0\x7F" "ab", 20.75, 300.25},
    };
    GR_DRAW_SET_COLOR(kYellow);
    GR_DRAW_SET_ALPHA(0.6);
    for (const bool blendingOff : {false, true})
        for (const Case& c : cases)
            for (const int halign : {0, 1, 2})
                for (const int valign : {0, 1, 2}) {
                    SCOPED_TRACE(testing::Message() << c.text << ' ' << halign << ' ' << valign << ' ' << blendingOff);
                    GR_TEXT_SET_FONT(c.font);
                    GR_TEXT_SET_HALIGN(halign);
                    GR_TEXT_SET_VALIGN(valign);
                    const auto drawn = [&](auto draw) {
                        GR_DRAW_CLEAR(0);
                        if (blendingOff) GR_CONTEXT().disable(gl::BLEND);
                        draw();
                        return frame();
                    };
                    const std::vector<std::uint8_t> line = drawn([&] { GR_TEXT_DRAW(c.x, c.y, c.text, -1, -1); });
                    ASSERT_EQ(line.size(), std::size_t(640 * 480 * 3));
                    EXPECT_NE(std::count(line.begin(), line.end(), 0), std::ptrdiff_t(line.size())) << "some ink";
                    EXPECT_TRUE(line == drawn([&] { GR_TEXT_DRAW(c.x, c.y, c.text + "#", -1, -1); })) << "split";
                    if (halign == 0 && valign == 0) {
                        EXPECT_TRUE(line == drawn([&] { GR_TEXT_DRAW_TRANSFORMED(c.x, c.y, c.text, -1, -1, 1, 1, 0); }))
                            << "glyph by glyph";
                    }
                }
}

TEST_F(GLText, CharacterOutsideTheRangeLeavesAGap)
{
    // Code 1 has no glyph: it advances as the blank does and draws nothing.
    GR_TEXT_DRAW(100, 100, "A\x01" "B", -1, -1);
    EXPECT_EQ(inkBox(90, 95, 140, 115), (RBox{100, 100, 121, 109}));
    EXPECT_EQ(GR_D3D_GETPIXEL(110, 105), kBlack);
    EXPECT_EQ(GR_D3D_GETPIXEL(116, 105), kWhite);
}

TEST_F(GLText, ScreenChangeRemakesTheFontTextures)
{
    MAKEDEFAULTFONT();
    const std::int32_t defaultTex = DEFFONT()->S_TEX, tex = FONT_DATA(0)->S_TEX;
    ASSERT_GE(defaultTex, 0);
    ASSERT_GE(tex, 0);
    // The textures go, their ids stay for the fonts to make them again under.
    FONT_FREETEXTURES();
    EXPECT_FALSE(GR_TEXTURE_EXISTS(defaultTex));
    EXPECT_FALSE(GR_TEXTURE_EXISTS(tex));
    FONT_INITTEXTURES();
    EXPECT_EQ(DEFFONT()->S_TEX, defaultTex);
    EXPECT_EQ(FONT_DATA(0)->S_TEX, tex);
    GR_TEXT_DRAW(100, 100, "A", -1, -1);
    EXPECT_EQ(GR_D3D_GETPIXEL(102, 105), kWhite);
}
