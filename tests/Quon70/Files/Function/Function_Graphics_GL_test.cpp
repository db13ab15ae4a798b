// The drawing built-ins through the real OpenGL device (run under xvfb): shapes, circles
// at every precision, a sprite around its origin, a background tiled over the room
// through a smaller view, and aligned text.
#include "Function/Function_Graphics.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "Background/Background_Main.h"
#include "Font/Graphics_Text.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Room/Room_Class.h"
#include "Sprite/Sprite_Main.h"
#include "support/GLFrame.h"
#include "support/Kept.h"

using namespace quon;

namespace {

constexpr common::TGraphicsColor kBlack = 0x000000, kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// Whether a pixel of the rectangle (x1, y1) to (x2, y2) has COLOUR.
bool anyIn(int x1, int x2, int y1, int y2, common::TGraphicsColor colour)
{
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y)
            if (GR_D3D_GETPIXEL(x, y) == colour) return true;
    return false;
}

class GLDrawingFunctions : public testing_support::CGLFrameTest {
protected:
    void TearDown() override
    {
        SPRITE_INIT();
        BACKGROUND_INIT();
        GR_TEXT_SET_HALIGN(0);
        testing_support::CGLFrameTest::TearDown();
    }
    // Calls the built-in NAME with numbers (and at most one text, at TEXTAT).
    static RValue call(const char* name, std::initializer_list<double> numbers, int textAt = -1,
                       const char* text = "")
    {
        std::vector<RValue> a;
        for (double v : numbers) a.push_back(RValue::real(v));
        if (textAt >= 0) a.insert(a.begin() + textAt, RValue::string(text));
        const TROUTINE routine = BUILTIN_ROUTINE(GRAPHICS_FUNCTIONS(), name);
        EXPECT_NE(routine, nullptr) << name;
        return routine ? routine(nullptr, nullptr, static_cast<std::int32_t>(a.size()), a.data()) : RValue();
    }
};

TEST_F(GLDrawingFunctions, FilledAndOutlinedRectangles)
{
    call("draw_set_color", {double(kRed)});
    call("draw_rectangle", {10, 10, 29, 19, 0});
    call("draw_rectangle", {50, 10, 69, 19, 1});
    struct Case { int x, y; common::TGraphicsColor colour; };
    const Case cases[] = {{11, 11, kRed}, {28, 18, kRed}, {20, 15, kRed}, {8, 15, kBlack}, {31, 15, kBlack},
                          {20, 21, kBlack}, {60, 15, kBlack}, {47, 15, kBlack}, {72, 15, kBlack}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(GR_D3D_GETPIXEL(c.x, c.y), c.colour);
    }
    // The outline's sides lie on its edges, within a pixel.
    EXPECT_TRUE(anyIn(49, 51, 15, 15, kRed));
    EXPECT_TRUE(anyIn(68, 70, 15, 15, kRed));
    EXPECT_TRUE(anyIn(60, 60, 9, 11, kRed));
}

TEST_F(GLDrawingFunctions, CirclesAtEveryPrecision)
{
    call("draw_set_color", {double(kWhite)});
    const int precisions[] = {4, 8, 16, 24, 32, 64};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(precisions[i]);
        const double cx = 50 + 90 * i, cy = 100;
        call("draw_set_circle_precision", {double(precisions[i])});
        call("draw_circle", {cx, cy, 40, 0});
        // Inside even the four-sided one; outside the radius in every direction.
        for (auto [dx, dy] : {std::pair{0, 0}, {17, 17}, {-17, -17}, {36, 0}, {0, -36}})
            EXPECT_EQ(GR_D3D_GETPIXEL(int(cx) + dx, int(cy) + dy), kWhite) << dx << "," << dy;
        for (auto [dx, dy] : {std::pair{42, 0}, {0, 42}, {-42, 0}, {0, -42}, {30, 30}})
            EXPECT_EQ(GR_D3D_GETPIXEL(int(cx) + dx, int(cy) + dy), kBlack) << dx << "," << dy;
    }
    // An outline leaves the middle empty.
    call("draw_circle", {300, 300, 40, 1});
    EXPECT_EQ(GR_D3D_GETPIXEL(300, 300), kBlack);
    EXPECT_TRUE(anyIn(338, 341, 300, 300, kWhite));
}

TEST_F(GLDrawingFunctions, SpriteAroundItsOrigin)
{
    auto sprite = std::make_unique<CSprite>();
    sprite->I_W = 8, sprite->I_H = 6, sprite->I_XORIG = 3, sprite->I_YORIG = 2;
    sprite->I_BITMAPS.push_back(common::CBitmap32::CREATECOLOR(8, 6, kRed));
    sprite->I_NUMB = 1;
    sprite->INITTEXTURE();
    SPRITES().put(0, "spr", std::move(sprite));
    call("draw_sprite", {0, 0, 100, 50});
    // Columns 97 to 104 and rows 48 to 53.
    struct Case { int x, y; common::TGraphicsColor colour; };
    const Case cases[] = {{97, 48, kRed}, {104, 53, kRed}, {100, 50, kRed}, {96, 50, kBlack},
                          {105, 50, kBlack}, {100, 47, kBlack}, {100, 54, kBlack}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(GR_D3D_GETPIXEL(c.x, c.y), c.colour);
    }
}

TEST_F(GLDrawingFunctions, BackgroundTilesTheRoomThroughASmallerView)
{
    // Tiles of 16 x 16: the left half red, the right half blue.
    auto background = std::make_unique<CBackground>();
    background->I_W = background->I_H = 16;
    background->I_BITMAP = common::CBitmap32::CREATECOLOR(16, 16, kRed);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) background->I_BITMAP->SETPIXEL(x, y, 0xFF0000FFu);
    background->INITTEXTURE();
    BACKGROUNDS().put(0, "back", std::move(background));
    CRoom room;
    room.R_WIDTH = 640, room.R_HEIGHT = 480;
    const testing_support::Kept<CRoom*> running(RUN_ROOM);
    RUN_ROOM = &room;
    // The view shows the room from (400, 300) at twice the size: the room ends at window
    // column 480 and row 360.
    GR_D3D_SET_VIEW_AREA(400, 300, 320, 240, 0);
    call("draw_background_tiled", {0, 0, 0});
    struct Case { int x, y; common::TGraphicsColor colour; };
    const Case cases[] = {{0, 0, kRed},     {15, 0, kRed},    {16, 0, kBlue},   {31, 31, kBlue},
                          {32, 0, kRed},    {478, 358, kBlue}, {462, 350, kRed}, {481, 100, kBlack},
                          {100, 361, kBlack}, {600, 400, kBlack}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(GR_D3D_GETPIXEL(c.x, c.y), c.colour);
    }
}

// Whether any pixel of the rows 40 to 60 between columns FROM and TO is white.
bool anyLit(int from, int to) { return anyIn(from, to, 40, 60, kWhite); }

TEST_F(GLDrawingFunctions, TextAlignsAtItsPoint)
{
    call("draw_set_color", {double(kWhite)});
    call("draw_set_halign", {2});
    call("draw_text", {100, 40}, 2, "IIII");
    EXPECT_TRUE(anyLit(80, 99));
    EXPECT_FALSE(anyLit(101, 140));
    call("draw_set_halign", {1});
    call("draw_text", {300, 40}, 2, "IIII");
    EXPECT_TRUE(anyLit(280, 299));
    EXPECT_TRUE(anyLit(301, 320));
    call("draw_set_halign", {5});
    call("draw_text", {500, 40, 12}, -1);
    EXPECT_FALSE(anyLit(470, 499));
    EXPECT_TRUE(anyLit(501, 530));
}

}  // namespace
