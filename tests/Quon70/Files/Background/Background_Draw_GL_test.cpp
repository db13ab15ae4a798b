// Backgrounds drawn through the real OpenGL device (run under xvfb).
#include <gtest/gtest.h>

#include "Background/Background_Class.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Texture.h"
#include "support/GLFrame.h"

using namespace quon;

namespace {

// Draws flat-coloured backgrounds and reads single pixels back just inside and just outside the
// expected edges, against a black frame. The colours hold red in the low byte, the form
// GR_D3D_GETPIXEL returns.
constexpr common::TGraphicsColor kBlack = 0x000000, kRed = 0x0000FF, kGreen = 0x00FF00;

using GLBackground = testing_support::CGLFrameTest;

}  // namespace

TEST_F(GLBackground, TurnsAboutItsTopLeftCorner)
{
    CBackground b;
    b.CREATECOLOR(40, 10, kRed, false);
    ASSERT_GE(b.GETTEXTURE(), 0);
    // 40 by 10 pixels from (100, 100) cover x 100 to 139 and y 100 to 109, so (139, 109) is the
    // last red pixel.
    b.DRAW(100, 100, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(GR_D3D_GETPIXEL(100, 100), kRed);
    EXPECT_EQ(GR_D3D_GETPIXEL(139, 109), kRed);
    EXPECT_EQ(GR_D3D_GETPIXEL(99, 100), kBlack);
    // 90 degrees counter-clockwise: the long side now runs upwards from (300, 300).
    b.DRAW(300, 300, 1, 1, 90, 0xFFFFFF, 1);
    // The turned rectangle covers about x 300 to 309 and y 260 to 299; (305, 305) would be red
    // only if it hadn't turned.
    EXPECT_EQ(GR_D3D_GETPIXEL(305, 270), kRed);
    EXPECT_EQ(GR_D3D_GETPIXEL(305, 305), kBlack);
    EXPECT_EQ(GR_D3D_GETPIXEL(330, 295), kBlack);
}

TEST_F(GLBackground, StretchedAndSeeThrough)
{
    CBackground b, black;
    b.CREATECOLOR(10, 10, kGreen, false);
    // The width is in pixels, not a scale: 20 from x 50 ends at 69.
    b.DRAWSTRETCHED(50, 300, 20, 10, 0xFFFFFF, 1);
    EXPECT_EQ(GR_D3D_GETPIXEL(69, 305), kGreen);
    EXPECT_EQ(GR_D3D_GETPIXEL(70, 305), kBlack);
    // A width of 0 draws nothing.
    b.DRAWSTRETCHED(150, 300, 0, 10, 0xFFFFFF, 1);
    EXPECT_EQ(GR_D3D_GETPIXEL(150, 305), kBlack);
    // Alpha from a black background: nothing shows.
    black.CREATECOLOR(10, 10, kBlack, false);
    b.SETALPHAFROMBACKGROUND(black);
    b.DRAW(400, 400, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(GR_D3D_GETPIXEL(405, 405), kBlack);
}
