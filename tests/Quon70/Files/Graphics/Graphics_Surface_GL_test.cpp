// Surfaces through the real OpenGL device in an SDL window (run under xvfb).
#include <gtest/gtest.h>

#include <cstdlib>

#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"

using namespace quon;

namespace {

class GLSurfaces : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "x11", 0);
        GRAPHICS_SET_VIDEO(GRAPHICS_MAKE_SDL_VIDEO());
        ready = GRAPHICS_INIT_SDL() && GR_D3D_INIT(0, 640, 480, false);
    }
    static void TearDownTestSuite() { GRAPHICS_SET_VIDEO(nullptr); }
    void SetUp() override
    {
        ASSERT_TRUE(ready);
        GR_D3D_SET_BLEND(0);
        GR_DRAW_INIT();
        GR_D3D_START_FRAME();
        GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
        GR_DRAW_CLEAR(0);
    }
    void TearDown() override
    {
        GR_SURFACE_FREEALL();
        if (ready) GR_D3D_FINISH_FRAME();
    }
    static bool ready;
};
bool GLSurfaces::ready = false;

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

}  // namespace
