// The high-score table drawn in a real window (run under xvfb): closed by key presses
// waiting in the window's queue, and the name of a new entry typed in its place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <iterator>
#include <vector>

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

// A 640 x 480 window cleared black, with a block font selected, over a settings folder of
// the test's own; the table's font stays selected for whatever draws text next.
class HighScoreWindow : public testing::Test {
protected:
    HighScoreWindow()
    {
        setenv("SDL_VIDEODRIVER", "x11", 0);
        GRAPHICS_SET_VIDEO(GRAPHICS_MAKE_SDL_VIDEO());
        opened = GRAPHICS_INIT_SDL() && GR_D3D_INIT(0, 640, 480, false);
        HIGHSCORE_STORE_RESET();
        if (!opened) return;
        GR_D3D_SET_BLEND(0);
        GR_DRAW_INIT();
        FONT_INIT();
        FONTS().put(0, "block", testing_support::blockFont(6, 10, 8));
        GR_TEXT_SET_FONT(0);
        GR_D3D_START_FRAME();
        GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
        GR_DRAW_CLEAR(kBlack);
        GR_D3D_FINISH_FRAME();
    }
    ~HighScoreWindow() override
    {
        HIGHSCORE_COLOR2 = 0;
        HIGHSCORE_STORE_RESET();
        GAME_ID = 0;
        FONT_INIT();
        GRAPHICS_SET_VIDEO(nullptr);
    }

    testing_support::RunStateScope textSettings;
    testing_support::CScratchFolder folder;
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", folder.path()};
    bool opened = false;
};

}  // namespace

TEST_F(HighScoreWindow, DrawsTheTableAndClosesOnReturn)
{
    ASSERT_TRUE(opened);
    GAME_ID = 31;
    HIGHSCORE_COLOR2 = kGreen;

    SDL_Event drop;
    while (SDL_PollEvent(&drop) != 0) {
    }
    pushKey(SDLK_a);  // taken and dropped: it types nothing
    pushKey(SDLK_RETURN);  // ends the new entry's empty name
    pushKey(SDLK_RETURN);  // closes the table
    HIGHSCORE_SHOW(500, 30);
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

}

// A score that enters the table asks its name in its place: each character typed shows at
// once with the caret after it, one taken back leaves no trace, and the name ended with
// Return stands without the caret; it is stored with the score.
TEST_F(HighScoreWindow, TheNameIsTypedInItsPlace)
{
    ASSERT_TRUE(opened);
    GAME_ID = 32;
    HIGHSCORE_ADD("old", 50);

    // The blocks of place 1's name, 8 apart from (137 + 65, 40 + 45): red where a character
    // or the caret stands, black where none does.
    const auto shows = [](int lit) {
        for (int k = 0; k < 5; ++k)
            if ((GR_D3D_GETPIXEL(137 + 65 + 8 * k + 2, 40 + 45 + 5) == kRed) != (k < lit)) return false;
        return true;
    };
    using E = TScoreEvent;
    const std::vector<RScoreInput> events = {
        {E::Character, 'A'}, {E::Character, 'B'}, {E::Character, 'C'}, {E::None},
        {E::Backspace},      {E::None},           {E::Return},         {E::None},
        {E::Escape},         {E::None},
    };
    // What place 1's name shows after each frame: "ABC|", "AB|", then "AB".
    const int lit[] = {4, 3, 2};
    std::size_t next = 0, frame = 0;
    bool allShown = true;
    const common::RFileWrite written = HIGHSCORE_SHOW_WITH(500, [&] {
        if (next > 0 && events[next - 1].what == E::None && frame < std::size(lit)) {
            allShown = allShown && shows(lit[frame]);
            EXPECT_TRUE(shows(lit[frame])) << "frame " << frame;
            ++frame;
        }
        // Past the list the table should be closed; a close request ends it if not.
        return next < events.size() ? events[next++] : RScoreInput{next++ == events.size() ? E::Close : E::None};
    });
    EXPECT_TRUE(written);
    EXPECT_EQ(frame, std::size(lit));
    EXPECT_TRUE(allShown);
    EXPECT_EQ(HIGHSCORE_NAME(1), "AB");
    EXPECT_EQ(HIGHSCORE_VALUE(1), 500);
    EXPECT_EQ(HIGHSCORE_NAME(2), "old");

}

// A name wider than its column is cut before the score's: a long name kept in the table shows
// its start, and one being typed shows its end, where the caret is.
TEST_F(HighScoreWindow, ALongNameStopsBeforeItsScore)
{
    ASSERT_TRUE(opened);
    GAME_ID = 33;
    HIGHSCORE_COLOR2 = kGreen;
    HIGHSCORE_ADD(std::string(40, 'O'), 50);

    // Blocks 6 wide stand 8 apart from 65 into the panel at (137, 40): the one 193 in is
    // lit by a 25th character, before the score at 265. Place 1 is typed, place 2 kept.
    constexpr int kPastTheColumn = 137 + 65 + 193, kScore = 137 + 265 + 2, kRow1 = 40 + 45 + 5, kRow2 = 40 + 75 + 5;
    using E = TScoreEvent;
    std::vector<RScoreInput> events(40, {E::Character, 'A'});
    events.push_back({E::None});
    bool checked = false;
    std::size_t next = 0;
    HIGHSCORE_SHOW_WITH(500, [&] {
        if (next == events.size()) {
            checked = true;
            EXPECT_EQ(GR_D3D_GETPIXEL(kPastTheColumn, kRow1), kBlack) << "the typed name";
            EXPECT_EQ(GR_D3D_GETPIXEL(kScore, kRow1), kRed) << "place 1's score";
            EXPECT_EQ(GR_D3D_GETPIXEL(kPastTheColumn, kRow2), kBlack) << "the kept name";
            EXPECT_EQ(GR_D3D_GETPIXEL(137 + 65 + 2, kRow2), kGreen) << "the kept name's start";
            EXPECT_EQ(GR_D3D_GETPIXEL(kScore, kRow2), kGreen) << "place 2's score";
            // The caret ends the typed name's shown part, 23 blocks in (the score's first
            // digit is the 26th).
            int lastLit = -1;
            for (int k = 0; k < 25; ++k)
                if (GR_D3D_GETPIXEL(137 + 65 + 8 * k + 2, kRow1) == kRed) lastLit = k;
            EXPECT_EQ(lastLit, 22);
        }
        if (next < events.size()) return events[next++];
        return RScoreInput{next++ == events.size() ? E::Return : E::Close};
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(HIGHSCORE_NAME(1), std::string(40, 'A')) << "the whole name is kept";

}
