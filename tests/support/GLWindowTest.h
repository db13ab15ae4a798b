// GLWindowTest.h: a test fixture that opens the runner's window with its OpenGL context
// once per suite and starts each test on a cleared 640 x 480 frame with plain blending
// and no texture filtering. Header only: only the programs with a display include it.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"

namespace testing_support {

class GLWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Never fall back to a text-mode video driver when the display is missing.
        setenv("SDL_VIDEODRIVER", "x11", 0);
        quon::GRAPHICS_SET_VIDEO(quon::GRAPHICS_MAKE_SDL_VIDEO());
        ready() = quon::GRAPHICS_INIT_SDL() && quon::GR_D3D_INIT(0, 640, 480, false);
    }
    static void TearDownTestSuite()
    {
        quon::GRAPHICS_SET_VIDEO(nullptr);
        ready() = false;
    }

    void SetUp() override
    {
        ASSERT_TRUE(ready());
        quon::GR_D3D_SET_BLEND(0);
        quon::GR_D3D_SET_TEXTURE_INTERPOLATION(false);
        quon::GR_DRAW_INIT();
        quon::GR_D3D_START_FRAME();
        quon::GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
        quon::GR_DRAW_CLEAR(0);
    }
    void TearDown() override
    {
        if (ready()) quon::GR_D3D_FINISH_FRAME();
    }

private:
    // Whether this suite's window is open; each suite opens its own.
    static bool& ready()
    {
        static bool opened = false;
        return opened;
    }
};

}  // namespace testing_support
