// The window, surface and transition built-ins called from script code, over the
// recording graphics device.
#include "Function/Function_Game.h"
#include "Function/Function_Graphics.h"

#include <gtest/gtest.h>

#include "../Event/Event_TestTools.h"
#include "../Graphics/Graphics_Recorder.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Transition.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "IO/IO_Main.h"
#include "support/LogCapture.h"

namespace quon {
namespace {

class GraphicsFunctions : public test::EventTest {
protected:
    void SetUp() override
    {
        test::EventTest::SetUp();
        GAME_FUNCTIONS_BIND();
        test::freshGraphics();
        auto fake = std::make_unique<test::CFakeVideo>();
        video = fake.get();
        GRAPHICS_SET_VIDEO(std::move(fake));
        ASSERT_TRUE(GRAPHICS_INIT_SDL());
    }
    void TearDown() override
    {
        GR_SURFACE_INIT();
        GR_WINDOW_DEFAULTS();
        GR_TRANSITION_INIT();
        GR_VIEW_UNDEFINE_ALL();
        IO_INIT();
        GRAPHICS_SET_VIDEO(nullptr);
        test::EventTest::TearDown();
    }
    std::string value(const std::string& expression) { return run("return " + expression); }
    std::string reported() const { return log.lastReported(); }
    testing_support::LogCapture log;
    test::CFakeVideo* video = nullptr;
};

struct Case {
    const char* program;
    const char* expression;
    const char* expected;
};

TEST_F(GraphicsFunctions, WindowSettersAndGettersRoundTrip)
{
    const Case cases[] = {
        {"window_set_showborder(0)", "window_get_showborder()", "ok:0"},
        {"window_set_showborder(0.5)", "window_get_showborder()", "ok:1"},
        {"window_set_sizeable(0)", "window_get_sizeable()", "ok:0"},
        {"window_set_showicons(0)", "window_get_showicons()", "ok:0"},
        {"window_set_caption('Level 2')", "window_get_caption()", "ok:'Level 2'"},
        {"window_set_color(255)", "window_get_color()", "ok:255"},
        {"window_set_region_size(320, 240, 0)", "window_get_region_width()", "ok:320"},
        {"window_set_region_size(320, 240, 0)", "window_get_region_height()", "ok:240"},
        {"window_set_region_scale(-1, 0)", "window_get_region_scale()", "ok:-1"},
        // The window's place is not known to the game: its getters answer 0.
        {"window_set_rectangle(10, 20, 300, 200)", "window_get_x() + window_get_y()", "ok:0"},
        {"window_set_rectangle(10, 20, 300, 200)", "window_get_width()", "ok:300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ASSERT_EQ(run(c.program), "ok:0");
        EXPECT_EQ(value(c.expression), c.expected);
    }
}

TEST_F(GraphicsFunctions, CursorNoneHidesTheCursorOption)
{
    run("window_set_cursor(-1)");
    EXPECT_FALSE(OPTION_SHOWCURSOR);
    EXPECT_EQ(value("window_get_cursor()"), "ok:0");
    run("window_set_cursor(0)");
    EXPECT_TRUE(OPTION_SHOWCURSOR);
    EXPECT_EQ(value("window_get_cursor()"), "ok:1");
}

TEST_F(GraphicsFunctions, ViewMouseGoesThroughTheView)
{
    // Room area (100, 50, 320, 240) shown at half size at the region's top left.
    GR_WINDOW_VIEW_DEFINE(3, 0, 0, 160, 120, 100, 50, 320, 240, 0);
    run("window_view_mouse_set(3, 164, 90)");
    run("window_views_mouse_set(300, 250)");
    run("window_mouse_set(7, 8)");
    const std::vector<std::pair<int, int>> warps = {{32, 20}, {100, 100}, {7, 8}};
    EXPECT_EQ(video->warps, warps);
    MOUSEMOVEEVENT(32, 20);
    EXPECT_EQ(value("window_mouse_get_x()"), "ok:32");
    EXPECT_EQ(value("window_view_mouse_get_x(3)"), "ok:164");
    EXPECT_EQ(value("window_views_mouse_get_y()"), "ok:90");
}

TEST_F(GraphicsFunctions, SurfacesThroughTheirIds)
{
    EXPECT_EQ(value("surface_create(32, 16)"), "ok:0");
    EXPECT_EQ(value("surface_create(0, 16)"), "ok:-1");
    const Case cases[] = {
        {"", "surface_exists(0)", "ok:1"},
        {"", "surface_get_width(0)", "ok:32"},
        {"", "surface_get_height(0)", "ok:16"},
        {"", "surface_get_width(-1)", "ok:-1"},
        {"", "surface_set_target(1)", "ok:0"},
        {"", "surface_set_target(0)", "ok:1"},
        {"", "surface_reset_target()", "ok:1"},
        {"surface_free(0)", "surface_exists(0)", "ok:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        run(c.program);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    EXPECT_EQ(reported(), "");
}

TEST_F(GraphicsFunctions, MissingSurfacesAreReportedAndNothingDrawn)
{
    const std::int32_t a = GR_SURFACE_CREATE(8, 8);
    ASSERT_EQ(a, 0);
    const char* programs[] = {"draw_surface(4, 0, 0)",
                              "draw_surface_stretched(-1, 0, 0, 8, 8)",
                              "surface_getpixel(2, 0, 0)",
                              "surface_save(3, 'x.bmp')",
                              "surface_copy(0, 0, 0, 5)",
                              "surface_copy_part(5, 0, 0, 0, 0, 0, 1, 1)"};
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        log.clear();
        EXPECT_EQ(run(program), "ok:0");
        EXPECT_EQ(reported(), "Trying to use non-existing surface.");
        EXPECT_EQ(log.entries().size(), 1u);
    }
    log.clear();
    run("surface_save(0, '')");
    EXPECT_EQ(reported(), "Trying to save surface to empty image file name.");
}

TEST_F(GraphicsFunctions, TransitionKindsBindOnlyScriptsByName)
{
    script("scr_wipe", "return argument4");
    ASSERT_TRUE(prepare());
    const Case cases[] = {
        {"", "transition_define(30, 'scr_wipe')", "ok:1"},
        {"", "transition_exists(30)", "ok:1"},
        {"", "transition_define(31, 'sin')", "ok:0"},
        {"", "transition_define(32, 'no_such_thing')", "ok:0"},
        {"", "transition_exists(31) + transition_exists(32)", "ok:0"},
        {"", "transition_define(1000000, 'scr_wipe')", "ok:1"},
        {"", "transition_exists(1000000)", "ok:0"},
        {"", "transition_exists(21) - transition_exists(22)", "ok:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    EXPECT_EQ(TRANS_NAME(30), "scr_wipe");
}

}  // namespace
}  // namespace quon
