/*
 * Checks how mouse positions in the window become room positions through the defined views. Each
 * test defines views, moves the mouse with MOUSEMOVEEVENT and reads the converted position back.
 * Views and mouse position outlive a test, so the teardown undefines the views and returns the
 * mouse to (0, 0).
 */
#include "Graphics/Graphics_WindowViews.h"

#include <gtest/gtest.h>

#include "IO/IO_Main.h"

namespace quon {
namespace {

class WindowViews : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (std::int32_t i = 0; i < WINDOW_VIEW_COUNT; ++i) GR_WINDOW_VIEW_UNDEFINE(i);
        MOUSEMOVEEVENT(0, 0);
    }
};

TEST_F(WindowViews, MouseThroughTheViews)
{
    // View 0 shows room (100, 0, 200, 200) in port (0, 0, 200, 200); view 1 shows room
    // (1000, 1000, 100, 100) doubled in port (200, 0, 200, 200).
    GR_WINDOW_VIEW_DEFINE(0, 0, 0, 200, 200, 100, 0, 200, 200, 0);
    GR_WINDOW_VIEW_DEFINE(1, 200, 0, 200, 200, 1000, 1000, 100, 100, 0);
    struct Case { std::int32_t wx, wy, rx, ry; };
    // For (300, 100) in view 1: 100 pixels into a port at double size is 50 in the room, giving
    // 1050.
    const Case cases[] = {{50, 60, 150, 60}, {300, 100, 1050, 1050}, {0, 0, 100, 0}, {200, 0, 1000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wx);
        MOUSEMOVEEVENT(c.wx, c.wy);
        EXPECT_EQ(GR_WINDOW_VIEWS_MOUSE_GET_X(), c.rx);
        EXPECT_EQ(GR_WINDOW_VIEWS_MOUSE_GET_Y(), c.ry);
    }
}

TEST_F(WindowViews, IndicesOutsideTheRangeAreIgnored)
{
    GR_WINDOW_VIEW_DEFINE(-1, 0, 0, 10, 10, 500, 500, 10, 10, 0);
    GR_WINDOW_VIEW_DEFINE(32, 0, 0, 10, 10, 500, 500, 10, 10, 0);
    GR_WINDOW_VIEW_UNDEFINE(99);
    MOUSEMOVEEVENT(5, 5);
    // Either view would have turned 5 into 505.
    EXPECT_LT(GR_WINDOW_VIEWS_MOUSE_GET_X(), 500);
}

TEST_F(WindowViews, UndefinedViewNoLongerConverts)
{
    GR_WINDOW_VIEW_DEFINE(3, 0, 0, 100, 100, 400, 0, 100, 100, 0);
    MOUSEMOVEEVENT(10, 10);
    EXPECT_EQ(GR_WINDOW_VIEWS_MOUSE_GET_X(), 410);
    GR_WINDOW_VIEW_UNDEFINE(3);
    EXPECT_LT(GR_WINDOW_VIEWS_MOUSE_GET_X(), 400);
}

}  // namespace
}  // namespace quon
