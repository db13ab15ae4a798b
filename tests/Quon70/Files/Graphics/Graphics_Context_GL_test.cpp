// The render context's batch through the real OpenGL device (run under xvfb): shapes,
// sprites, text, outlines, points and lines mixed in one frame keep their drawing order,
// and pending drawing lands under the state it was made in (blend mode, drawing target,
// view, 3D transform and depth) however the state changes after it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Font/Font_Main.h"
#include "Font/Graphics_Text.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "support/GLTextFrame.h"

using namespace quon;

namespace {

constexpr common::TGraphicsColor kBlack = 0x000000, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000,
                                 kWhite = 0xFFFFFF, kMagenta = 0xFF00FF, kGrey = 0x808080;

struct Probe {
    const char* what;
    int x, y;
    common::TGraphicsColor colour;
};

::testing::AssertionResult near(common::TGraphicsColor got, common::TGraphicsColor want)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << unsigned(got) << ", want 0x" << unsigned(want);
    return ::testing::AssertionSuccess();
}

void expectPixels(std::initializer_list<Probe> probes)
{
    for (const Probe& p : probes) EXPECT_TRUE(near(GR_D3D_GETPIXEL(p.x, p.y), p.colour)) << p.what;
}

class GLBatch : public testing_support::CGLTextFrameTest {
protected:
    // A 4 x 4 texture of one pixel word.
    static std::int32_t plainTexture(std::uint32_t word)
    {
        common::CBitmap32 b(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) b.SETPIXEL(x, y, word);
        return GR_TEXTURE_CREATE_DIRECT(&b);
    }
};

}  // namespace

TEST_F(GLBatch, ShapesSpritesTextAndOutlinesKeepTheirOrder)
{
    const std::int32_t red = plainTexture(0xFFFF0000u);
    // A sprite, a rectangle partly over it, text over the rectangle, a rectangle over
    // the text, another sprite over that.
    GR_TEXTURE_DRAW(red, 0, 0, 10, 10, 10, 10, 0, kWhite, 1);
    GR_DRAW_SET_COLOR(kGreen);
    GR_DRAW_RECTANGLE(30, 30, 69, 69, false);
    GR_DRAW_SET_COLOR(kBlue);
    GR_TEXT_DRAW(60, 60, "AA", -1, -1);
    GR_DRAW_SET_COLOR(kWhite);
    GR_DRAW_RECTANGLE(70, 60, 79, 79, false);
    GR_TEXTURE_DRAW(red, 0, 0, 76, 76, 2, 2, 0, kWhite, 1);
    // Additive blending for one rectangle only.
    GR_D3D_SET_BLEND(1);
    GR_DRAW_SET_COLOR(kBlue);
    GR_DRAW_RECTANGLE(100, 10, 119, 29, false);
    GR_D3D_SET_BLEND(0);
    GR_DRAW_RECTANGLE(110, 20, 129, 39, false);
    // Outline, filled shape, line and point taking turns.
    GR_DRAW_SET_COLOR(kWhite);
    GR_DRAW_RECTANGLE(200, 100, 240, 140, true);
    GR_DRAW_SET_COLOR(kGreen);
    GR_DRAW_CIRCLE(200, 120, 5, false);
    GR_DRAW_SET_COLOR(kRed);
    GR_DRAW_LINE(190, 130, 250, 130);
    GR_DRAW_SET_COLOR(kBlue);
    GR_DRAW_POINT(220, 130);
    // The drawing alpha changes between two rectangles of one run.
    GR_DRAW_SET_ALPHA(0.5);
    GR_DRAW_SET_COLOR(kWhite);
    GR_DRAW_RECTANGLE(300, 10, 319, 29, false);
    GR_DRAW_SET_ALPHA(1);
    GR_DRAW_SET_COLOR(kRed);
    GR_DRAW_RECTANGLE(310, 10, 329, 29, false);
    // Over the red sprite in the additive pass: a sprite then a shape.
    GR_D3D_SET_BLEND(1);
    GR_TEXTURE_DRAW(red, 0, 0, 100, 50, 5, 5, 0, kWhite, 1);
    GR_DRAW_SET_COLOR(kBlue);
    GR_DRAW_RECTANGLE(100, 50, 119, 69, false);
    GR_D3D_SET_BLEND(0);

    expectPixels({{"sprite alone", 15, 15, kRed},
                  {"rectangle over the sprite", 35, 35, kGreen},
                  {"rectangle alone", 55, 45, kGreen},
                  {"text over the rectangle", 62, 62, kBlue},
                  {"rectangle over the text", 72, 62, kWhite},
                  {"sprite over the rectangle", 77, 77, kRed},
                  {"blue added to black", 105, 15, kBlue},
                  {"normal blending again", 115, 25, kBlue},
                  {"outline", 230, 100, kWhite},
                  {"circle over the outline", 200, 120, kGreen},
                  {"line over the outline", 240, 130, kRed},
                  {"point over the line", 220, 130, kBlue},
                  {"half white", 305, 15, kGrey},
                  {"opaque red over half white", 315, 15, kRed},
                  {"blue added to red", 110, 60, kMagenta},
                  {"untouched", 150, 150, kBlack}});
    GR_TEXTURE_FREE(red);
}

TEST_F(GLBatch, PendingShapesLandOnTheirOwnTargetAndView)
{
    const std::int32_t surface = GR_SURFACE_CREATE(16, 16);
    ASSERT_GE(surface, 0);
    // Drawn on the screen and still pending when the surface becomes the target.
    GR_DRAW_SET_COLOR(kWhite);
    GR_DRAW_RECTANGLE(1, 1, 4, 4, false);
    ASSERT_TRUE(GR_SURFACE_SET_TARGET(surface));
    GR_DRAW_CLEAR_ALPHA(kGreen, 1);
    GR_DRAW_SET_COLOR(kRed);
    GR_DRAW_RECTANGLE(8, 0, 15, 15, false);
    // Pending in the surface when the screen is the target again.
    ASSERT_TRUE(GR_SURFACE_RESET_TARGET());
    GR_SURFACE_DRAWSIMPLE(surface, 200, 200);
    GR_DRAW_SET_COLOR(kBlue);
    GR_DRAW_RECTANGLE(212, 212, 219, 219, false);
    // Pending when the view moves 100 to the right.
    GR_DRAW_SET_COLOR(kWhite);
    GR_DRAW_RECTANGLE(400, 10, 409, 19, false);
    GR_D3D_SET_VIEW_AREA(100, 0, 640, 480, 0);
    GR_DRAW_RECTANGLE(400, 30, 409, 39, false);
    GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
    expectPixels({{"screen rectangle", 2, 2, kWhite},
                  {"surface left half", 202, 202, kGreen},
                  {"surface right half", 210, 202, kRed},
                  {"rectangle over the surface", 213, 213, kBlue},
                  {"drawn before the view moved", 405, 15, kWhite},
                  {"drawn after the view moved", 305, 35, kWhite},
                  {"not where the old view put it", 405, 35, kBlack}});
    EXPECT_EQ(GR_SURFACE_GETPIXEL(surface, 2, 2), kGreen) << "the screen's rectangle stays off the surface";
    GR_SURFACE_FREE(surface);
}

TEST_F(GLBatch, PendingShapesKeepTheirDepthAndTransformIn3D)
{
    GR_3D_SET_MODE(true);
    GR_3D_PROJECTION_ORTHO(0, 0, 640, 480, 0);
    GR_DRAW_CLEAR(0);
    // A near red square, then a blue one behind it: the depth test keeps the red in
    // front, though both wait in one batch.
    GR_3D_SET_DEPTH(10);
    GR_DRAW_SET_COLOR(kRed);
    GR_DRAW_RECTANGLE(100, 100, 139, 139, false);
    GR_3D_SET_DEPTH(20);
    GR_DRAW_SET_COLOR(kBlue);
    GR_DRAW_RECTANGLE(120, 120, 159, 159, false);
    // The same square again, moved by a transform set while the last one is pending.
    GR_3D_SET_DEPTH(0);
    GR_DRAW_SET_COLOR(kGreen);
    GR_DRAW_RECTANGLE(300, 100, 319, 119, false);
    GR_3D_TRANSFORM_SET_TRANSLATION(100, 0, 0);
    GR_DRAW_RECTANGLE(300, 100, 319, 119, false);
    GR_3D_TRANSFORM_SET_IDENTITY();
    expectPixels({{"near square", 130, 130, kRed},
                  {"far square, uncovered", 150, 150, kBlue},
                  {"before the transform", 310, 110, kGreen},
                  {"after the transform", 410, 110, kGreen},
                  {"between the two", 360, 110, kBlack}});
    GR_3D_SET_DEPTH(0);
    GR_3D_SET_MODE(false);
    GR_3D_INIT();
}
