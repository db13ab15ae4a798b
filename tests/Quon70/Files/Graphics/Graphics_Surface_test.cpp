// The surface table and the drawing target, over the recording device.
#include "Graphics/Graphics_Surface.h"

#include <gtest/gtest.h>

#include "Graphics_Recorder.h"

using namespace quon;
using namespace quon::test;

namespace {

// Checks the surface table and the switching of the drawing target through the calls, framebuffer
// binding and vertices that a recording device keeps. Each test starts from freshGraphics, which
// gives it a new device, and the teardown resets the surface table and the framebuffer flag so
// that neither reaches the next test. Results are read from the surface functions and from the
// device, often after clearing its log to leave setup calls out of the counts.
class Surfaces : public ::testing::Test {
protected:
    void SetUp() override { device = &freshGraphics(); }
    void TearDown() override
    {
        GR_SURFACE_INIT();
        G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT = true;
    }
    // Owned by the graphics context, not the fixture.
    CRecordingDevice* device = nullptr;
};

TEST_F(Surfaces, FreedIdsAreReusedLowestFirst)
{
    const std::int32_t a = GR_SURFACE_CREATE(16, 8), b = GR_SURFACE_CREATE(4, 4);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    GR_SURFACE_FREE(a);
    EXPECT_FALSE(GR_SURFACE_EXISTS(a));
    EXPECT_EQ(GR_SURFACE_GET_WIDTH(a), -1);
    EXPECT_EQ(GR_SURFACE_GET_TEXTURE(a), -1);
    // Id 0 is free again and is taken before the table grows. The next surface finds 0 and 1 in
    // use and gets 2, which makes the count three.
    EXPECT_EQ(GR_SURFACE_CREATE(2, 2), a);
    EXPECT_EQ(GR_SURFACE_CREATE(2, 2), 2);
    EXPECT_EQ(SURF_NUMB(), 3);
    EXPECT_EQ(GR_SURFACE_GET_WIDTH(b), 4);
    EXPECT_EQ(GR_SURFACE_GET_HEIGHT(99), -1);
}

TEST_F(Surfaces, SizesTheLayerCannotHoldAllocateNothing)
{
    // One bad side per row: zero, negative, one past the limit, and a height of 2^30.
    const std::int32_t sizes[][2] = {{0, 5}, {5, -1}, {GR_TEXTURE_MAX_SIDE + 1, 1}, {1, 1 << 30}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s[0]);
        EXPECT_EQ(GR_SURFACE_CREATE(s[0], s[1]), -1);
    }
    EXPECT_EQ(SURF_NUMB(), 0);
    // A refused size must not leave a texture behind either.
    EXPECT_EQ(TEX_NUMB(), 0);
}

TEST_F(Surfaces, TargetSwitchesViewportAndComesBack)
{
    const std::int32_t a = GR_SURFACE_CREATE(32, 16), b = GR_SURFACE_CREATE(8, 8);
    device->calls.clear();
    EXPECT_TRUE(GR_SURFACE_SET_TARGET(a));
    EXPECT_EQ(CURRENTTARGET(), a);
    EXPECT_EQ(DEFAULTTARGET(), 0);
    EXPECT_EQ(device->count("viewport 0 0 32 16"), 1);
    EXPECT_NE(device->framebuffer, 0u);
    // The current target again: true, nothing sent.
    const std::size_t calls = device->calls.size();
    EXPECT_TRUE(GR_SURFACE_SET_TARGET(a));
    EXPECT_EQ(device->calls.size(), calls);
    EXPECT_TRUE(GR_SURFACE_SET_TARGET(b));
    EXPECT_EQ(CURRENTTARGET(), b);
    // Id 7 was never created; the refusal must leave b as the target.
    EXPECT_FALSE(GR_SURFACE_SET_TARGET(7));
    EXPECT_EQ(CURRENTTARGET(), b);
    EXPECT_TRUE(GR_SURFACE_RESET_TARGET());
    EXPECT_EQ(device->framebuffer, 0u);
    EXPECT_EQ(device->calls.back().rfind("loadMatrix", 0), 0u);
    // Counted since the log was cleared near the top, so it covers all the switches and not just
    // the last reset.
    EXPECT_EQ(device->count("viewport 0 0 640 480"), 2);
    EXPECT_EQ(CURRENTTARGET(), -1);
    EXPECT_EQ(DEFAULTTARGET(), -1);
}

TEST_F(Surfaces, FreeingTheCurrentTargetGoesBackToTheWindow)
{
    for (bool framebuffers : {true, false}) {
        SCOPED_TRACE(framebuffers);
        G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT = framebuffers;
        const std::int32_t a = GR_SURFACE_CREATE(8, 8);
        ASSERT_TRUE(GR_SURFACE_SET_TARGET(a));
        // The result follows the framebuffer flag, yet in both rounds the surface can be made the
        // target again, so that the free below hits the current one.
        EXPECT_EQ(GR_SURFACE_RESET_TARGET(), framebuffers);
        ASSERT_TRUE(GR_SURFACE_SET_TARGET(a));
        GR_SURFACE_FREE(a);
        EXPECT_EQ(CURRENTTARGET(), -1);
        EXPECT_EQ(DEFAULTTARGET(), -1);
        EXPECT_EQ(device->framebuffer, 0u);
        EXPECT_FALSE(GR_SURFACE_SET_TARGET(a));
    }
}

TEST_F(Surfaces, DrawsForwardToTheTexture)
{
    const std::int32_t a = GR_SURFACE_CREATE(10, 20);
    device->draws.clear();
    // A zero width, a negative height and an unknown id must each draw nothing. The flush sends
    // anything still batched, so the empty list proves it.
    GR_SURFACE_DRAWSTRETCHED(a, 0, 0, 0, 40, 0xFFFFFF, 1);
    GR_SURFACE_DRAWSTRETCHED(a, 0, 0, 20, -1, 0xFFFFFF, 1);
    GR_SURFACE_DRAWSIMPLE(5, 0, 0);
    GR_CONTEXT().flush();
    EXPECT_TRUE(device->draws.empty());
    GR_SURFACE_DRAWSTRETCHED(a, 1, 2, 20, 40, 0xFFFFFF, 1);
    GR_CONTEXT().flush();
    ASSERT_EQ(device->draws.size(), 1u);
    // Vertex 2 is the bottom right corner: 1 + 20 = 21 across and 2 + 40 = 42 down.
    const RDeviceVertex& br = device->draws[0].vertices[2];
    EXPECT_FLOAT_EQ(br.x, 21);
    EXPECT_FLOAT_EQ(br.y, 42);
    // Without framebuffers nothing can be read back.
    G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT = false;
    EXPECT_EQ(GR_SURFACE_SCREENSHOT_FULL(a), nullptr);
    EXPECT_EQ(GR_SURFACE_GETPIXEL(a, 0, 0), 0);
}

TEST_F(Surfaces, ReadBackIsClippedToTheSurface)
{
    const std::int32_t a = GR_SURFACE_CREATE(4, 4);
    // Width and height of the picture made, 0 for none.
    struct Case { std::int32_t x, y, w, h, madeW, madeH; };
    // For {-1, -2, 3, 4} the columns -1 to 1 keep 0 and 1, and the rows -2 to 1 keep 0 and 1,
    // giving 2 x 2. The huge size from (1, 1) is cut to 4 - 1 = 3 each way.
    const Case cases[] = {{0, 0, 4, 4, 4, 4},   {3, 3, 1, 1, 1, 1},  {3, 0, 2, 1, 1, 1},
                          {-1, 0, 1, 1, 0, 0},  {-1, -2, 3, 4, 2, 2}, {0, 0, 0, 1, 0, 0},
                          {0, 4, 1, 1, 0, 0},   {1, 1, 2000000000, 2000000000, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        const auto picture = GR_SURFACE_SCREENSHOT_PART(a, c.x, c.y, c.w, c.h);
        EXPECT_EQ(picture ? picture->width() : 0, c.madeW);
        EXPECT_EQ(picture ? picture->height() : 0, c.madeH);
    }
    device->backPixel[0] = 0x11, device->backPixel[1] = 0x22, device->backPixel[2] = 0x33;
    // The device answers in the order red, green, blue, while a colour value holds red in its
    // lowest byte, so 11 22 33 reads as 0x332211.
    EXPECT_EQ(GR_SURFACE_GETPIXEL(a, 1, 1), 0x332211);
    // Reading back must leave the window's framebuffer bound.
    EXPECT_EQ(device->framebuffer, 0u);
}

}  // namespace
