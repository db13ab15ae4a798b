// The high-score table drawn in a real window (run under xvfb) and closed by a key press
// waiting in the window's queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "Font/Font_Main.h"
#include "Font/Graphics_Text.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"
#include "Modal/Run_Score.h"
#include "support/BlockFont.h"
#include "support/RunState.h"
#include "support/SDLEvents.h"
#include "support/ScratchFolder.h"

using namespace quon;

namespace {

constexpr common::TGraphicsColor kBlack = 0, kRed = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

void pushKey(SDLKey key)
{
    SDL_Event e = testing_support::keyEvent(SDL_KEYDOWN, key);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

}  // namespace

TEST(HighScoreWindow, DrawsTheTableAndClosesOnReturn)
{
    setenv("SDL_VIDEODRIVER", "x11", 0);
    GRAPHICS_SET_VIDEO(GRAPHICS_MAKE_SDL_VIDEO());
    ASSERT_TRUE(GRAPHICS_INIT_SDL() && GR_D3D_INIT(0, 640, 480, false));
    // The table's font stays selected for whatever draws text next.
    testing_support::RunStateScope textSettings;
    testing_support::CScratchFolder folder;
    testing_support::CScopedEnv config("VELMORA_CONFIG_DIR", folder.path());
    HIGHSCORE_STORE_RESET();
    GAME_ID = 31;
    HIGHSCORE_COLOR2 = kGreen;

    GR_D3D_SET_BLEND(0);
    GR_DRAW_INIT();
    FONT_INIT();
    FONTS().put(0, "block", testing_support::blockFont(6, 10, 8));
    GR_TEXT_SET_FONT(0);
    GR_D3D_START_FRAME();
    GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
    GR_DRAW_CLEAR(kBlack);
    GR_D3D_FINISH_FRAME();

    SDL_Event drop;
    while (SDL_PollEvent(&drop) != 0) {
    }
    pushKey(SDLK_a);  // taken and dropped
    pushKey(SDLK_RETURN);
    HIGHSCORE_SHOW(500);
    EXPECT_EQ(SDL_PollEvent(&drop), 0) << "the display takes every pending event";

    // The panel is 366 x 400 at (137, 40); rows start 45 below its top, 30 apart.
    EXPECT_EQ(GR_D3D_GETPIXEL(137 + 15 + 2, 40 + 45 + 5), kRed) << "place 1 in the first colour";
    EXPECT_EQ(GR_D3D_GETPIXEL(137 + 15 + 2, 40 + 75 + 5), kGreen) << "place 2 in the second colour";
    EXPECT_EQ(GR_D3D_GETPIXEL(137 + 265 + 2, 40 + 45 + 5), kRed) << "the score of place 1";
    EXPECT_EQ(GR_D3D_GETPIXEL(137 + 65 + 2, 40 + 45 + 5), kBlack) << "the new entry's empty name";
    EXPECT_EQ(GR_D3D_GETPIXEL(137 + 65 + 2, 40 + 75 + 5), kGreen) << "<nobody> in place 2";
    // The caption in white at ((137 + 366 - 15) div 2, 44).
    EXPECT_EQ(GR_D3D_GETPIXEL(244 + 2, 44 + 5), kWhite);
    EXPECT_EQ(HIGHSCORE_VALUE(1), 500);
    EXPECT_EQ(HIGHSCORE_NAME(1), "");

    HIGHSCORE_COLOR2 = 0;
    HIGHSCORE_STORE_RESET();
    GAME_ID = 0;
    FONT_INIT();
    GRAPHICS_SET_VIDEO(nullptr);
}
