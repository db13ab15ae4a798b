// GLFrame.h: the fixture of pixel tests that draw through the real OpenGL device (under
// xvfb): one window for the suite; each test draws into a cleared 640 x 480 frame with
// normal blending, no smoothing and the default drawing colour. Front test programs only.
#pragma once
#include <gtest/gtest.h>

#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"

namespace testsupport {

class CGLFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        quon::GRAPHICS_SET_VIDEO(quon::GRAPHICS_MAKE_SDL_VIDEO());
        ready = quon::GRAPHICS_INIT_SDL() && quon::GR_D3D_INIT(0, 640, 480, false);
    }
    static void TearDownTestSuite() { quon::GRAPHICS_SET_VIDEO(nullptr); }

    void SetUp() override
    {
        ASSERT_TRUE(ready);
        quon::GR_D3D_SET_BLEND(0);
        quon::GR_D3D_SET_TEXTURE_INTERPOLATION(false);
        quon::GR_DRAW_INIT();
        quon::GR_D3D_START_FRAME();
        quon::GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
        quon::GR_DRAW_CLEAR(0);
    }
    void TearDown() override
    {
        if (ready) quon::GR_D3D_FINISH_FRAME();
    }

    static inline bool ready = false;
};

}  // namespace testsupport
