// GLFrame.h: the fixture of pixel tests that draw through the real OpenGL device (under
// xvfb): one window per suite; each test draws into a cleared 640 x 480 frame with
// normal blending, no smoothing and the default drawing colour, reading what it draws. Front test programs only.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "Font/Font_Main.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"

namespace testing_support {

class CGLFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { openWindow(quon::GRAPHICS_MAKE_SDL_VIDEO()); }
    static void openWindow(std::unique_ptr<quon::CVideoSystem> video)
    {
        // Never fall back to a text-mode video driver when no display is found.
        setenv("SDL_VIDEODRIVER", "x11", 0);
        quon::GRAPHICS_SET_VIDEO(std::move(video));
        ready = quon::GRAPHICS_INIT_SDL() && quon::GR_D3D_INIT(0, 640, 480, false);
        // Fonts made under an earlier suite's window (the default font lives on) need
        // their textures again, as after a mode change.
        if (ready) quon::FONT_INITTEXTURES();
    }
    static void TearDownTestSuite()
    {
        if (ready) quon::FONT_FREETEXTURES();
        quon::GRAPHICS_SET_VIDEO(nullptr);
        ready = false;
    }

    void SetUp() override
    {
        ASSERT_TRUE(ready);
        quon::GR_D3D_SET_BLEND(0);
        quon::GR_D3D_SET_TEXTURE_INTERPOLATION(false);
        quon::GR_DRAW_INIT();
        quon::GR_D3D_START_FRAME();
        drawing.emplace();
        quon::GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
        quon::GR_DRAW_CLEAR(0);
    }
    void TearDown() override
    {
        drawing.reset();
        if (ready) quon::GR_D3D_FINISH_FRAME();
    }

    // Each test draws as the room drawing does, so its reads see what it drew.
    std::optional<quon::CFrameDrawing> drawing;

    static inline bool ready = false;
};

}  // namespace testing_support
