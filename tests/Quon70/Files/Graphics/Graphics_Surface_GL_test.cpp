// Surfaces through the real OpenGL device in an SDL window (run under xvfb).
#include <gtest/gtest.h>

#include "support/GLFrame.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Surface.h"

using namespace quon;

namespace {

constexpr common::TGraphicsColor kRed = 0x0000FF, kBlue = 0xFF0000;

class GLSurfaces : public testing_support::CGLFrameTest {
protected:
    void TearDown() override
    {
        GR_SURFACE_FREEALL();
        CGLFrameTest::TearDown();
    }

    // A 20 x 10 surface (its texture is larger) cleared to blue with a red 4 x 2 block at
    // its top-left corner; a rectangle covers the pixels of both its corners.
    static std::int32_t markedSurface()
    {
        const std::int32_t s = GR_SURFACE_CREATE(20, 10);
        if (!GR_SURFACE_SET_TARGET(s)) return -1;
        GR_DRAW_CLEAR_ALPHA(kBlue, 1);
        GR_DRAW_SET_COLOR(kRed);
        GR_DRAW_RECTANGLE(0, 0, 3, 1, false);
        GR_SURFACE_RESET_TARGET();
        return s;
    }
};

TEST_F(GLSurfaces, ReadBackOfAClearedSurface)
{
    const std::int32_t s = GR_SURFACE_CREATE(16, 8);
    ASSERT_TRUE(GR_SURFACE_SET_TARGET(s));
    GR_DRAW_CLEAR(0x336699);
    ASSERT_TRUE(GR_SURFACE_RESET_TARGET());
    const auto bitmap = GR_SURFACE_SCREENSHOT_FULL(s);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 16);
    EXPECT_EQ(bitmap->height(), 8);
    for (int y : {0, 7})
        for (int x : {0, 15}) EXPECT_EQ(bitmap->rgbAt(x, y), 0x996633u);
}

// Colour values are 0x00BBGGRR; the window's pixels are read back as such.
struct RPixel {
    int x, y;
    common::TGraphicsColor colour;
};
constexpr RPixel kMarked[] = {{0, 0, kRed}, {3, 1, kRed}, {4, 0, kBlue}, {0, 2, kBlue}, {19, 9, kBlue}};

TEST_F(GLSurfaces, DrawnIntoResetAndDrawnAtTheOriginKeepsItsPixelsUpright)
{
    const std::int32_t s = markedSurface();
    ASSERT_GE(s, 0);
    EXPECT_EQ(CURRENTTARGET(), -1);
    for (const RPixel& p : kMarked) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_EQ(GR_SURFACE_GETPIXEL(s, p.x, p.y), p.colour);
    }
    GR_SURFACE_DRAWSIMPLE(s, 0, 0);
    for (const RPixel& p : kMarked) {
        SCOPED_TRACE(testing::Message() << "window " << p.x << ", " << p.y);
        EXPECT_EQ(GR_D3D_GETPIXEL(p.x, p.y), p.colour);
    }
    // Nothing lands outside the surface's rectangle.
    EXPECT_EQ(GR_D3D_GETPIXEL(20, 0), 0);
    EXPECT_EQ(GR_D3D_GETPIXEL(0, 10), 0);
}

TEST_F(GLSurfaces, CopyBetweenSurfacesReplacesTheDestinationAtTheOffset)
{
    const std::int32_t source = markedSurface();
    const std::int32_t destination = GR_SURFACE_CREATE(32, 16);
    ASSERT_GE(source, 0);
    ASSERT_GE(destination, 0);
    ASSERT_TRUE(GR_SURFACE_SET_TARGET(destination));
    GR_DRAW_CLEAR_ALPHA(0x00FF00, 1);
    ASSERT_TRUE(GR_SURFACE_RESET_TARGET());
    GR_SURFACE_COPY(destination, 8, 4, source);
    EXPECT_EQ(CURRENTTARGET(), -1);
    for (const RPixel& p : kMarked) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_EQ(GR_SURFACE_GETPIXEL(destination, 8 + p.x, 4 + p.y), p.colour);
    }
    EXPECT_EQ(GR_SURFACE_GETPIXEL(destination, 7, 4), 0x00FF00);
    EXPECT_EQ(GR_SURFACE_GETPIXEL(destination, 28, 14), 0x00FF00);
    // The part copy takes the red block only.
    GR_SURFACE_COPY_PART(destination, 0, 0, source, 0, 0, 4, 2);
    EXPECT_EQ(GR_SURFACE_GETPIXEL(destination, 3, 1), kRed);
    EXPECT_EQ(GR_SURFACE_GETPIXEL(destination, 4, 1), 0x00FF00);
}

}  // namespace
