// Display queries and the window settings, over the fake video system.
#include <gtest/gtest.h>

#include "Graphics/Graphics_Display.h"
#include "Graphics_Recorder.h"
#include "IO/IO_Main.h"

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
    GR_WINDOW_DEFAULTS();
}

TEST(WindowSettings, RegionRuleWithAndWithoutAdapt)
{
    CFakeVideo& v = openWindow();
    struct Case {
        double scale;
        int w, h;
        bool adapt;
        int regionW, regionH;
        const char* mode;  // the last mode set, or "" for none
    };
    const Case cases[] = {
        {1, 320, 240, false, 320, 240, ""},            // the 640 x 480 window holds it already
        {1, 0, 300, false, 320, 300, ""},              // sides below 1 keep the old value
        {1, 320, 240, true, 320, 240, "320x240x32"},   // adapt: the window takes the region's size
        {1, 1000, 700, false, 1000, 700, "1000x700x32"},  // grows when the region exceeds it
        {2, 300, 200, false, 300, 200, ""},            // 600 x 400 fits the grown window
        {2, 300, 200, true, 300, 200, "600x400x32"},
        {0, 2000, 2000, true, 2000, 2000, ""},         // a stretched region leaves the window alone
        {-1, 2000, 2000, false, 2000, 2000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        GR_WINDOW_SET_REGION_SCALE(c.scale, false);
        v.modes.clear();
        GR_WINDOW_SET_REGION_SIZE(c.w, c.h, c.adapt);
        EXPECT_EQ(GR_WINDOW_GET_REGION_WIDTH(), c.regionW);
        EXPECT_EQ(GR_WINDOW_GET_REGION_HEIGHT(), c.regionH);
        EXPECT_EQ(v.modes.empty() ? "" : v.modes.back(), std::string(c.mode));
    }
    GRAPHICS_SET_VIDEO(nullptr);
    GR_WINDOW_DEFAULTS();
}

TEST(WindowSettings, MinimumRuleAndDefaultRectangle)
{
    CFakeVideo& v = openWindow();
    EXPECT_EQ(GR_WINDOW_SETTINGS().WIND_X, 100);
    GR_WINDOW_SET_REGION_SCALE(2, false);  // 1280 x 960 now
    GR_WINDOW_SET_SIZE(100, 2000);
    EXPECT_EQ(GR_WINDOW_SETTINGS().WIND_WIDTH, 1280);
    EXPECT_EQ(GR_WINDOW_SETTINGS().WIND_HEIGHT, 2000);
    GR_WINDOW_SET_REGION_SCALE(1, false);
    GR_WINDOW_SET_REGION_SIZE(301, 200, false);
    GR_WINDOW_SET_REGION_SCALE(1.5, false);  // 451.5 rounds to the even 452
    GR_WINDOW_DEFAULT();
    EXPECT_EQ(v.modes.back(), "452x300x32");
    EXPECT_EQ(GR_WINDOW_SETTINGS().WIND_X, (1280 - 452) / 2);
    EXPECT_EQ(GR_WINDOW_SETTINGS().WIND_Y, (1024 - 300) / 2);
    GR_WINDOW_SET_RECTANGLE(5, 6, 10, 10);
    EXPECT_EQ(GR_WINDOW_SETTINGS().WIND_X, 5);
    EXPECT_EQ(GR_WINDOW_GET_WIDTH(), 452);
    // Adapting sets the mode again only when the size or the flags change.
    v.modes.clear();
    GR_WINDOW_SET_POSITION(1, 2);
    EXPECT_TRUE(v.modes.empty());
    GR_WINDOW_SET_SIZEABLE(false);
    EXPECT_EQ(v.modes, std::vector<std::string>{"452x300x32"});
    EXPECT_EQ(v.modeFlags.back() & SDL_RESIZABLE, 0u);
    GR_WINDOW_SET_SIZEABLE(false);
    EXPECT_EQ(v.modes.size(), 1u);
    EXPECT_FALSE(GR_WINDOW_GET_VISIBLE());
    EXPECT_FALSE(GR_WINDOW_GET_STAYONTOP());
    GR_WINDOW_SET_STAYONTOP(true);
    EXPECT_TRUE(GR_WINDOW_GET_STAYONTOP());
    EXPECT_TRUE(v.hints.back().stayOnTop);
    GRAPHICS_SET_VIDEO(nullptr);
    GR_WINDOW_DEFAULTS();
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
    GR_WINDOW_SET_SHOWBORDER(false);
    EXPECT_FALSE(GR_WINDOW_GET_SHOWBORDER());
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
    GR_WINDOW_DEFAULTS();
}

namespace {

// A window of the given size showing a region of the given size and scale.
CFakeVideo& windowWithRegion(int ww, int wh, int rw, int rh, double scale)
{
    CFakeVideo& v = openWindow();
    GR_WINDOW_SET_REGION_SCALE(scale, false);
    GR_WINDOW_SET_REGION_SIZE(rw, rh, false);
    GRAPHICS_SET_SCREEN_SDL(ww, wh, 32);
    return v;
}

}  // namespace

TEST(WindowConversions, WindowToRegionAndBack)
{
    struct Case {
        int ww, wh, rw, rh;
        double scale;
        int x, y, rx, ry;
    };
    const Case cases[] = {
        {800, 600, 640, 480, 1, 80, 60, 0, 0},       // centred at its own size
        {800, 480, 320, 240, -1, 240, 100, 80, 50},  // factor 2, offset (80, 0)
        {640, 480, 320, 240, 0, 101, 0, 50, 0},      // stretched: 50.5 rounds to the even 50
        {640, 480, 320, 240, 0, 103, 2, 52, 1},      // 51.5 rounds to 52
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CFakeVideo& v = windowWithRegion(c.ww, c.wh, c.rw, c.rh, c.scale);
        std::int32_t rx = -1, ry = -1;
        GR_WINDOW_REGION_CONVERT(c.x, c.y, rx, ry);
        EXPECT_EQ(rx, c.rx);
        EXPECT_EQ(ry, c.ry);
        // Warping to the region point lands on a window pixel that converts back to it.
        GR_WINDOW_REGION_MOUSE_SET(c.rx, c.ry);
        ASSERT_EQ(v.warps.size(), 1u);
        GR_WINDOW_REGION_CONVERT(v.warps[0].first, v.warps[0].second, rx, ry);
        EXPECT_EQ(rx, c.rx);
        EXPECT_EQ(ry, c.ry);
        GRAPHICS_SET_VIDEO(nullptr);
    }
    GR_WINDOW_DEFAULTS();
}

TEST(WindowConversions, ThroughTheViews)
{
    windowWithRegion(640, 480, 640, 480, 1);
    // View 0: room (100, 0, 200, 200) in port (0, 0, 200, 200); view 1 overlaps it and
    // shows room (1000, 1000, 100, 100) doubled; view 2 has port width 0; view 3 turns.
    GR_WINDOW_VIEW_DEFINE(0, 0, 0, 200, 200, 100, 0, 200, 200, 0);
    GR_WINDOW_VIEW_DEFINE(1, 100, 0, 200, 200, 1000, 1000, 100, 100, 0);
    GR_WINDOW_VIEW_DEFINE(2, 0, 0, 0, 200, 5000, 5000, 100, 100, 0);
    GR_WINDOW_VIEW_DEFINE(3, 400, 0, 100, 100, 0, 0, 100, 100, 90);
    struct Case {
        std::int32_t view, x, y, rx, ry;  // view -1: the view under the point
    };
    const Case cases[] = {
        {-1, 150, 50, 1025, 1025},  // views 0 and 1 both hold it: 1 is tried first
        {-1, 50, 50, 150, 50},      // only view 0 holds it; view 2 never converts
        {-1, 600, 400, 700, 400},   // in no view: through view 0, the lowest
        {0, 600, 400, 700, 400},
        {2, 7, 9, 7, 9},            // port width 0: the region position
        {3, 410, 0, 100, 10},       // turned a quarter about the view's centre
        {32, 7, 9, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        std::int32_t rx = -1, ry = -1;
        if (c.view < 0)
            GR_WINDOW_VIEWS_CONVERT(c.x, c.y, rx, ry);
        else
            GR_WINDOW_VIEW_CONVERT(c.view, c.x, c.y, rx, ry);
        EXPECT_EQ(rx, c.rx);
        EXPECT_EQ(ry, c.ry);
    }
    MOUSEMOVEEVENT(150, 50);
    EXPECT_EQ(GR_WINDOW_VIEWS_MOUSE_GET_X(), 1025);
    EXPECT_EQ(GR_WINDOW_VIEW_MOUSE_GET_Y(0), 50);
    EXPECT_EQ(GR_WINDOW_MOUSE_GET_X(), 150);
    MOUSEMOVEEVENT(0, 0);
    std::int32_t px = -1, py = -1;
    GR_WINDOW_VIEW_CONVERT_WORLD(1, 1025, 1025, px, py);
    EXPECT_EQ(px, 150);
    EXPECT_EQ(py, 50);
    GR_WINDOW_VIEW_CONVERT_WORLD(2, 5050, 5050, px, py);  // port width 0 still maps the room
    EXPECT_EQ(px, 0);
    GR_WINDOW_VIEW_CONVERT_WORLD(31, 12.5, 3.5, px, py);  // undefined: the rounded position
    EXPECT_EQ(px, 12);
    EXPECT_EQ(py, 4);
    GR_VIEW_UNDEFINE_ALL();
    GRAPHICS_SET_VIDEO(nullptr);
    GR_WINDOW_DEFAULTS();
}

TEST(WindowConversions, DefiningCountsEachViewOnce)
{
    freshGraphics();
    struct Step {
        bool define;
        std::int32_t id, count;
    };
    const Step steps[] = {{true, 5, 1}, {true, 5, 1}, {true, 32, 1}, {true, -1, 1}, {false, 6, 1},
                          {true, 0, 2}, {false, 5, 1}, {false, 5, 1}, {false, 32, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        if (s.define)
            GR_WINDOW_VIEW_DEFINE(s.id, 0, 0, 10, 10, 0, 0, 10, 10, 0);
        else
            GR_WINDOW_VIEW_UNDEFINE(s.id);
        EXPECT_EQ(GR_WINDOW_VIEWS_COUNT(), s.count);
    }
    GR_VIEW_UNDEFINE_ALL();
    EXPECT_EQ(GR_WINDOW_VIEWS_COUNT(), 0);
}

TEST(WindowConversions, WarpsThroughTheLowestDefinedView)
{
    CFakeVideo& v = windowWithRegion(800, 600, 640, 480, 1);  // region offset (80, 60)
    GR_WINDOW_VIEWS_MOUSE_SET(10, 20);                         // no view: region pixel
    GR_WINDOW_VIEW_DEFINE(4, 100, 100, 200, 200, 1000, 0, 100, 100, 0);
    GR_WINDOW_VIEW_DEFINE(9, 0, 0, 640, 480, 0, 0, 640, 480, 0);
    GR_WINDOW_VIEWS_MOUSE_SET(1050, 25);  // view 4, the lowest: region (200, 150)
    GR_WINDOW_VIEW_MOUSE_SET(7, 0, 0);    // undefined: nothing
    GR_WINDOW_MOUSE_SET(-1, 3);           // SDL's unsigned 16-bit coordinates
    const std::vector<std::pair<int, int>> want = {{90, 80}, {280, 210}, {65535, 3}};
    EXPECT_EQ(v.warps, want);
    GR_VIEW_UNDEFINE_ALL();
    GRAPHICS_SET_VIDEO(nullptr);
    GR_WINDOW_DEFAULTS();
}

TEST(WindowRegion, PlacedAsTheScaleSays)
{
    struct Case {
        int ww, wh, rw, rh;
        double scale;
        int sw, sh;
        RRegionPlace place;
    };
    const Case cases[] = {
        {640, 480, 320, 240, 2, 0, 0, {0, 0, 640, 480}},           // fixed 200 %: the window it sized
        {1024, 768, 320, 240, 2, 0, 0, {192, 144, 640, 480}},      // the same, full screen
        {1024, 768, 320, 240, 1, 0, 0, {352, 264, 320, 240}},      // its own size, centred
        {1024, 768, 320, 200, -1, 0, 0, {0, 64, 1024, 640}},       // aspect kept: bars above and below
        {1024, 768, 320, 240, 0, 0, 0, {0, 0, 1024, 768}},         // full scale
        {1024, 768, 320, 240, 1, 640, 480, {256, 192, 512, 384}},  // in a 640 x 480 screen, that scaled
        {1024, 768, 320, 240, 0, 800, 768, {112, 0, 800, 768}},    // a screen narrower than the desktop
        {0, 0, 320, 240, 1, 0, 0, {}},                             // no window: nowhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ww << "x" << c.wh << " scale " << c.scale << " screen " << c.sw);
        const RRegionPlace p = GR_REGION_PLACE(c.ww, c.wh, c.rw, c.rh, c.scale, c.sw, c.sh);
        EXPECT_EQ(p.x, c.place.x);
        EXPECT_EQ(p.y, c.place.y);
        EXPECT_EQ(p.w, c.place.w);
        EXPECT_EQ(p.h, c.place.h);
    }
}

TEST(WindowStart, FlagsSizeAndHintsFollowTheSettings)
{
    struct Case {
        const char* name;
        RWindowStart start;
        const char* mode;
        std::uint32_t flags;  // of SDL_FULLSCREEN, SDL_NOFRAME and SDL_RESIZABLE
        RWindowHints hints;
    };
    const std::uint32_t none = 0;
    const Case cases[] = {
        {"plain", {.sizeable = false}, "640x480x32", none, {}},
        {"full screen at the desktop's size", {.fullscreen = true}, "1280x1024x32", SDL_FULLSCREEN, {}},
        {"no border", {.border = false, .sizeable = false}, "640x480x32", SDL_NOFRAME, {}},
        {"no caption buttons", {.borderIcons = false, .sizeable = false}, "640x480x32", none,
         {.captionButtons = false}},
        {"resizable", {.sizeable = true}, "640x480x32", SDL_RESIZABLE, {.resizable = true}},
        {"stays on top", {.sizeable = false, .stayOnTop = true}, "640x480x32", none, {.stayOnTop = true}},
        {"a fixed scale leaves the size to the first room", {.sizeable = false, .regionScale = 1.5}, "640x480x32",
         none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeVideo& v = openWindow();
        v.modes.clear();
        ASSERT_TRUE(GR_WINDOW_START(c.start));
        ASSERT_EQ(v.modes.size(), 1u);
        EXPECT_EQ(v.modes.back(), c.mode);
        EXPECT_EQ(v.modeFlags.back() & (SDL_FULLSCREEN | SDL_NOFRAME | SDL_RESIZABLE), c.flags);
        // The OpenGL flags of the start stay.
        EXPECT_NE(v.modeFlags.back() & SDL_OPENGL, 0u);
        ASSERT_FALSE(v.hints.empty());
        EXPECT_EQ(v.hints.back(), c.hints);
        GRAPHICS_SET_VIDEO(nullptr);
        GR_WINDOW_DEFAULTS();
    }
}

TEST(WindowStart, FullScreenBothWaysAndTheSwapInterval)
{
    CFakeVideo& v = openWindow();
    GRAPHICS_SET_SWAP_CONTROL(true);
    EXPECT_EQ(v.attributes[SDL_GL_SWAP_CONTROL], 1);
    ASSERT_TRUE(GR_WINDOW_START({.sizeable = false, .regionScale = 1}));
    GR_WINDOW_SET_REGION_SIZE(320, 240, true);
    v.modes.clear();
    v.modeFlags.clear();
    GR_WINDOW_SET_FULLSCREEN(true);
    GR_WINDOW_SET_FULLSCREEN(false);
    const std::vector<std::string> want = {"1280x1024x32", "320x240x32"};
    EXPECT_EQ(v.modes, want);
    EXPECT_NE(v.modeFlags[0] & SDL_FULLSCREEN, 0u);
    EXPECT_EQ(v.modeFlags[1] & SDL_FULLSCREEN, 0u);
    // A window the player may not resize keeps its size; one the player may takes the new
    // size; full screen keeps the desktop's.
    v.modes.clear();
    GR_WINDOW_RESIZED(400, 300);
    EXPECT_TRUE(v.modes.empty());
    GR_WINDOW_SET_SIZEABLE(true);
    GR_WINDOW_RESIZED(400, 300);
    EXPECT_EQ(v.modes.back(), "400x300x32");
    GR_WINDOW_SET_FULLSCREEN(true);
    v.modes.clear();
    GR_WINDOW_RESIZED(500, 300);
    EXPECT_TRUE(v.modes.empty());
    GRAPHICS_SET_SWAP_CONTROL(false);
    EXPECT_EQ(v.attributes[SDL_GL_SWAP_CONTROL], 0);
    GRAPHICS_SET_VIDEO(nullptr);
    GR_WINDOW_DEFAULTS();
}

TEST(WindowConversions, FullScreenStandingForAScreenOfItsOwn)
{
    // A 320 x 240 region at 100 % in a 640 x 480 screen, shown 1.6 times on the 1024 x 768
    // desktop: the region's top left at (256, 192), each of its pixels 1.6 desktop pixels.
    freshGraphics();
    auto video = std::make_unique<CFakeVideo>();
    video->info.current_w = 1024;
    video->info.current_h = 768;
    CFakeVideo& full = *video;
    GRAPHICS_SET_VIDEO(std::move(video));
    ASSERT_TRUE(GRAPHICS_INIT_SDL());
    GR_WINDOW_SET_SCREEN_SIZE(640, 480);
    GR_WINDOW_SET_REGION_SIZE(320, 240, false);
    ASSERT_TRUE(GR_WINDOW_START({.fullscreen = true, .regionScale = 1}));
    EXPECT_EQ(full.modes.back(), "1024x768x32");
    std::int32_t rx = -1, ry = -1;
    GR_WINDOW_REGION_CONVERT(256, 192, rx, ry);
    EXPECT_EQ(rx, 0);
    EXPECT_EQ(ry, 0);
    GR_WINDOW_REGION_CONVERT(256 + 160, 192 + 80, rx, ry);
    EXPECT_EQ(rx, 100);
    EXPECT_EQ(ry, 50);
    GR_WINDOW_REGION_MOUSE_SET(100, 50);
    ASSERT_FALSE(full.warps.empty());
    EXPECT_EQ(full.warps.back(), std::make_pair(256 + 160, 192 + 80));
    GRAPHICS_SET_VIDEO(nullptr);
    GR_WINDOW_DEFAULTS();
}
