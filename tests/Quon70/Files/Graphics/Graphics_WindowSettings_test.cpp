// Display queries and the window settings, over the fake video system.
#include <gtest/gtest.h>

#include "Graphics/Graphics_Display.h"
#include "Graphics_Recorder.h"

using namespace quon;
using namespace quon::test;

namespace {

CFakeVideo& openWindow()
{
    freshGraphics();
    auto video = std::make_unique<CFakeVideo>();
    CFakeVideo& v = *video;
    GRAPHICS_SET_VIDEO(std::move(video));
    EXPECT_TRUE(GRAPHICS_INIT_SDL());
    return v;
}

}  // namespace

TEST(Display, QueriesAndModes)
{
    CFakeVideo& v = openWindow();
    EXPECT_EQ(GR_DISPLAY_GET_WIDTH(), 1280);
    EXPECT_EQ(GR_DISPLAY_GET_HEIGHT(), 1024);
    EXPECT_EQ(GR_DISPLAY_GET_FREQUENCY(), 0);
    const int tests[][4] = {{-1, -1, -1, -1}, {0, 0, 0, 0}, {99999, 1, 7, 3}};
    for (const auto& t : tests) EXPECT_TRUE(GR_DISPLAY_TEST_ALL(t[0], t[1], t[2], t[3]));
    const std::size_t modes = v.modes.size();
    EXPECT_TRUE(GR_DISPLAY_SET_SIZE(640, 480));
    EXPECT_EQ(v.modes.size(), modes);
    EXPECT_TRUE(GR_DISPLAY_SET_SIZE(800, 600));
    EXPECT_EQ(v.modes.back(), "800x600x0");
    // The display size stays the one recorded at start.
    EXPECT_EQ(GR_DISPLAY_GET_WIDTH(), 1280);
    EXPECT_EQ(GR_DISPLAY_MOUSE_GET_X(), 3);
    EXPECT_EQ(GR_DISPLAY_MOUSE_GET_Y(), 4);
    GRAPHICS_SET_VIDEO(nullptr);
}

TEST(WindowSettings, RegionAndDefaultPlacement)
{
    CFakeVideo& v = openWindow();
    struct Case {
        int w, h;
        bool force;
        int regionW, regionH;
        const char* mode;  // the last mode set, or "" for none
    };
    const Case cases[] = {
        {320, 240, false, 320, 240, ""},          // the window is large enough already
        {0, -5, false, 320, 240, ""},             // sides below 1 are not stored
        {320, 240, true, 320, 240, "320x240x32"},  // forced to the region's size
        {1000, 700, false, 1000, 700, "1000x700x32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        v.modes.clear();
        GR_WINDOW_SET_REGION_SIZE(c.w, c.h, c.force);
        EXPECT_EQ(GR_WINDOW_GET_REGION_WIDTH(), c.regionW);
        EXPECT_EQ(GR_WINDOW_GET_REGION_HEIGHT(), c.regionH);
        EXPECT_EQ(v.modes.empty() ? "" : v.modes.back(), std::string(c.mode));
    }
    GR_WINDOW_SET_REGION_SCALE(2, false);
    GR_WINDOW_SET_REGION_SIZE(300, 200, false);
    EXPECT_EQ(GR_WINDOW_GET_WIDTH(), 1000);  // 600 x 400 fits already
    GR_WINDOW_DEFAULT();
    EXPECT_EQ(GR_WINDOW_SETTINGS().WIND_WIDTH, 600);
    EXPECT_EQ(GR_WINDOW_SETTINGS().WIND_X, 340);
    EXPECT_EQ(GR_WINDOW_SETTINGS().WIND_Y, 312);
    EXPECT_EQ(GR_WINDOW_GET_HEIGHT(), 400);
    GR_WINDOW_SET_REGION_SCALE(0, false);
    GR_WINDOW_SET_REGION_SIZE(2000, 2000, true);  // a stretched region leaves the window alone
    EXPECT_EQ(GR_WINDOW_GET_WIDTH(), 600);
    GRAPHICS_SET_VIDEO(nullptr);
}

TEST(WindowSettings, FlagsColourCaptionCursor)
{
    CFakeVideo& v = openWindow();
    EXPECT_EQ(GR_WINDOW_GET_HANDLE(), 0u);
    EXPECT_FALSE(GR_WINDOW_GET_FULLSCREEN());
    v.modes.clear();
    GR_WINDOW_SET_FULLSCREEN(false);  // equal value: nothing
    EXPECT_TRUE(v.modes.empty());
    GR_WINDOW_SET_FULLSCREEN(true);
    EXPECT_TRUE(GR_WINDOW_GET_FULLSCREEN());
    EXPECT_EQ(v.modes.size(), 1u);  // the same size again, in the new mode
    EXPECT_NE(G_VIDEO_FLAGS & SDL_FULLSCREEN, 0u);
    GR_WINDOW_SET_SHOWBORDER(false);
    EXPECT_FALSE(GR_WINDOW_GET_SHOWBORDER());
    EXPECT_NE(G_VIDEO_FLAGS & SDL_NOFRAME, 0u);
    GR_WINDOW_SET_SHOWICONS(false);
    EXPECT_FALSE(GR_WINDOW_GET_SHOWICONS());

    EXPECT_EQ(GR_WINDOW_GET_COLOR(), 0);
    GR_WINDOW_SET_COLOR(0x123456);
    EXPECT_EQ(GR_WINDOW_GET_COLOR(), 0x123456);
    GR_WINDOW_SET_CAPTION("");
    EXPECT_EQ(GR_WINDOW_GET_CAPTION(), "");
    GR_WINDOW_SET_CAPTION("Level 1");
    EXPECT_EQ(GR_WINDOW_GET_CAPTION(), "Level 1");
    const int cursors[][2] = {{-1, 0}, {0, 1}, {5, 1}};
    for (const auto& c : cursors) {
        GR_WINDOW_SET_CURSOR(c[0]);
        EXPECT_EQ(GR_WINDOW_GET_CURSOR(), c[1]);
    }
    GRAPHICS_SET_VIDEO(nullptr);
    // Without a window the queries answer 0 and setters do nothing.
    EXPECT_EQ(GR_WINDOW_GET_HEIGHT(), 0);
    EXPECT_EQ(GR_WINDOW_GET_CURSOR(), 0);
    EXPECT_FALSE(GR_WINDOW_INIT());
}
