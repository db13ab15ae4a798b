// Render state: blend modes, reset, fog, region, view area and read-back, recorded.
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics_Recorder.h"

using namespace quon;
using namespace quon::test;

TEST(RenderState, BlendModes)
{
    struct Case {
        int mode;
        int source, destination;
    };
    // Modes 0 to 4 have their own factors; 5 and -1, on either side of them, fall back to the
    // normal pair of mode 0.
    const Case cases[] = {{0, 770, 771}, {1, 770, 1}, {2, 770, 769}, {3, 0, 769}, {4, 770, 768}, {5, 770, 771},
                          {-1, 770, 771}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CRecordingDevice& d = freshGraphics();
        GR_D3D_SET_BLEND(c.mode);
        EXPECT_EQ(GR_D3D_SETTINGS().SET_SBLEND, c.source);
        EXPECT_EQ(GR_D3D_SETTINGS().SET_DBLEND, c.destination);
        EXPECT_TRUE(d.caps[gl::BLEND]);
    }
}

TEST(RenderState, ScriptBlendFactors)
{
    // Indexed by the script's factor number. Only 1 to 11 have a factor of their own; 0 and 12 lie
    // outside and give 770, the source alpha factor, which is why both come out as 770 below.
    const int expected[] = {770, 0, 1, 768, 769, 770, 771, 772, 773, 774, 775, 776, 770};
    for (int n = 0; n <= 12; ++n) EXPECT_EQ(VLTOGL(n), expected[n]) << n;
    freshGraphics();
    GR_D3D_SET_BLEND_EXT(0, 12);
    EXPECT_EQ(GR_D3D_SETTINGS().SET_SBLEND, 770);
    EXPECT_EQ(GR_D3D_SETTINGS().SET_DBLEND, 770);
}

TEST(RenderState, ResetKeepsSettingsButFog)
{
    CRecordingDevice& d = freshGraphics();
    GR_D3D_SET_BLEND(1);
    GR_D3D_SET_CULLING(true);
    GR_D3D_SET_SHADING(false);
    GR_D3D_SET_TEXTURE_INTERPOLATION(false);
    GR_D3D_SET_TEXTURE_REPEAT(true);
    GR_D3D_SET_FOG(true, 0xFF0000, 10, 100);
    d.calls.clear();
    EXPECT_TRUE(GR_D3D_RESET());
    const RRenderSettings& s = GR_D3D_SETTINGS();
    EXPECT_EQ(s.SET_SBLEND, 770);
    EXPECT_EQ(s.SET_DBLEND, 1);
    EXPECT_TRUE(s.SET_CULL);
    EXPECT_FALSE(s.SET_SMOOTH);
    EXPECT_FALSE(s.SET_TEXLINEAR);
    EXPECT_TRUE(s.SET_TEXREPEAT);
    // Fog is the one setting made above that a reset drops, in the stored settings as well as on
    // the device.
    EXPECT_FALSE(s.SET_FOG);
    EXPECT_FALSE(d.caps[gl::FOG]);
    EXPECT_TRUE(d.caps[gl::CULL_FACE]);
}

TEST(RenderState, FogColourChannels)
{
    CRecordingDevice& d = freshGraphics();
    GR_D3D_SET_FOG(true, 0xFF0000, 1, 2);
    ASSERT_EQ(d.fog.size(), 4u);
    EXPECT_EQ(d.fog, (std::vector<float>{0, 0, 1, 0}));
    // The mode in effect is linear: exponential first, then linear.
    EXPECT_EQ(d.count("fogi " + std::to_string(gl::FOG_MODE) + " " + std::to_string(gl::LINEAR)), 1);
    EXPECT_TRUE(d.caps[gl::FOG]);
    EXPECT_EQ(GR_D3D_CAP_FOG(), 2);
}

TEST(RenderState, RegionChangesOnlyWhenDifferent)
{
    CRecordingDevice& d = freshGraphics();
    G_RESOLUTION_WIDTH = 800;
    G_RESOLUTION_HEIGHT = 600;
    // This is the size already in effect after freshGraphics, so neither the viewport nor a matrix
    // may be sent again.
    GR_D3D_SET_REGION(640, 480);
    EXPECT_EQ(d.count("viewport"), 0);
    EXPECT_EQ(d.count("loadMatrix"), 0);
    // Each side is limited by the resolution on its own: 1000 is cut to 800, while 300 is under
    // 600 and stays.
    GR_D3D_SET_REGION(1000, 300);
    std::int32_t w, h;
    GR_D3D_GET_REGION(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(d.count("viewport 0 0 800 300"), 1);
    EXPECT_EQ(d.count("scissor 0 0 800 300"), 1);
}

TEST(RenderState, ViewAreaMapsRoomToClipSpace)
{
    freshGraphics();
    GR_D3D_SET_VIEW_AREA(100, 50, 200, 100, 0);
    const TMATRIX m = MATRIXMULTIPLY(PROJECTION, MATRIXMULTIPLY(VIEW, WORLD));
    struct Case {
        float x, y, cx, cy;
    };
    // The area spans x 100 to 300 and y 50 to 150. Its top-left goes to -1, 1 because room y grows
    // downwards and clip y upwards, and its middle 200, 100 goes to the origin.
    const Case cases[] = {{100, 50, -1, 1}, {300, 150, 1, -1}, {200, 100, 0, 0}};
    for (const Case& c : cases) {
        const TVECTOR p = VECTORTRANSFORM(VECTOR(c.x, c.y, 0), m);
        EXPECT_NEAR(p.X / p.W, c.cx, 1e-4);
        EXPECT_NEAR(p.Y / p.W, c.cy, 1e-4);
        EXPECT_GT(p.Z / p.W, 0);
        EXPECT_LT(p.Z / p.W, 1);
    }
    // A quarter turn: the area's top-left corner goes where its top-right was.
    GR_D3D_SET_VIEW_AREA(0, 0, 100, 100, 90);
    // Composed again because m still holds the matrices from before the turn.
    const TMATRIX r = MATRIXMULTIPLY(PROJECTION, MATRIXMULTIPLY(VIEW, WORLD));
    const TVECTOR p = VECTORTRANSFORM(VECTOR(0, 0, 0), r);
    EXPECT_NEAR(std::fabs(p.X), 1, 1e-4);
    EXPECT_NEAR(std::fabs(p.Y), 1, 1e-4);
    // The checks above accept any corner of clip space; this one rules out the top-left, where the
    // point would be without a turn.
    EXPECT_FALSE(p.X < 0 && p.Y > 0);
}

TEST(RenderState, FrameBracketAndPixelSource)
{
    CRecordingDevice& d = freshGraphics();
    auto video = std::make_unique<CFakeVideo>();
    // Taken before the move, which hands over the pointer but leaves the object where it is.
    CFakeVideo& v = *video;
    GRAPHICS_SET_VIDEO(std::move(video));
    ASSERT_TRUE(GRAPHICS_INIT_SDL());
    // Initialising through the fake video makes a device of its own, so from here the calls are
    // recorded in this one and not in d.
    CRecordingDevice& dev = *v.lastDevice;
    (void)d;
    // Inside the room drawing the back buffer is read; after it the kept copy of the
    // presented picture, even though the back buffer changed after the swap.
    dev.backPixel[0] = 255, dev.backPixel[3] = 255;
    GR_D3D_START_FRAME();
    EXPECT_TRUE(dev.caps[gl::SCISSOR_TEST]);
    {
        // The object's lifetime marks the room drawing, so the block must close before the frame
        // is finished.
        const CFrameDrawing drawing;
        EXPECT_EQ(GR_D3D_GETPIXEL(0, 0), 255);
    }
    GR_D3D_FINISH_FRAME();
    EXPECT_FALSE(dev.caps[gl::SCISSOR_TEST]);
    EXPECT_EQ(v.swaps, 1);
    // The back buffer turns from red to blue. Still reading 255 below shows that the pixel comes
    // from the kept copy.
    dev.backPixel[0] = 0, dev.backPixel[2] = 255;
    EXPECT_EQ(GR_D3D_GETPIXEL(0, 0), 255);
    auto shot = GR_D3D_SCREENSHOT_PART(0, 0, 4, 3);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 4);
    EXPECT_EQ(shot->bitsPerPixel(), 24);
    // An empty area gives a null result and not an empty picture.
    EXPECT_EQ(GR_D3D_SCREENSHOT_PART(0, 0, 0, 3), nullptr);
    // Ownership went to the graphics code above, so v and dev must not be used after this.
    GRAPHICS_SET_VIDEO(nullptr);
}
