// The game's window settings played end to end through the built runner under the test
// display: one game for each setting, its window read as the window manager reads it
// (size, hints, state) and its pixels as the screen shows them.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "support/ManagedDisplay.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CProgramPlay;

// What the screen shows: the room's colour 0x603010, the red top-left quarter the game
// draws, and the colour outside the region.
constexpr std::uint32_t kRoom = 0x103060, kRed = 0xff0000, kOutside = 0x00ff00;

// A room of W x H whose one instance draws the top-left quarter red, counts its steps and
// Esc presses into the caption (A counts as a hundred), ends at the second Esc, and says whether more than 0.6 s
// ever passed between two steps.
gamewriter::RGame settingsGame(const gamewriter::ROptions& options, int w, int h)
{
    namespace rec = quon::records;
    gamewriter::RGame game;
    game.gameId = 4711;
    game.options = gamewriter::OptionsBlock(options);
    rec::RObject controller;
    controller.events = {
        {0, 0, "steps = 0; escs = 0; last = current_time; gap = 0;"},
        {3, 0,
         "steps += 1; gap = max(gap, current_time - last); last = current_time;"
         "room_caption = 'steps ' + string(min(steps, 3)) + ' esc ' + string(escs) + ' long ' + string(gap > 600);"},
        {8, 0, "draw_set_color(c_red); draw_rectangle(0, 0, room_width / 2 - 1, room_height / 2 - 1, false);"},
        {9, 27, "escs += 1; if (escs == 2) game_end();"},
        {9, 65, "escs = 100;"},
    };
    testing_support::placeOneObject(game, controller, {.caption = "", .width = w, .height = h, .speed = 30, .color = 0x603010});
    return game;
}

struct RPlace {
    int x, y, w, h;
};

// The region drawn at PLACE of the picture: its top-left quarter red, the rest the room's.
bool showsRegion(const common::CBitmap& p, RPlace r)
{
    if (p.width() < r.x + r.w || p.height() < r.y + r.h) return false;
    return p.rgbAt(r.x + r.w / 4, r.y + r.h / 4) == kRed && p.rgbAt(r.x + 3 * r.w / 4, r.y + r.h / 4) == kRoom &&
           p.rgbAt(r.x + r.w / 4, r.y + 3 * r.h / 4) == kRoom && p.rgbAt(r.x + 2, r.y + 2) == kRed &&
           p.rgbAt(r.x + r.w - 3, r.y + r.h - 3) == kRoom;
}

// The size and a few pixels of a picture, for a failure's message.
std::string describe(const common::CBitmap& p)
{
    std::string text = std::to_string(p.width()) + "x" + std::to_string(p.height());
    for (int y = 0; y < p.height(); y += std::max(1, p.height() / 8))
        for (int x = 0; x < p.width(); x += std::max(1, p.width() / 8)) {
            char pixel[32];
            std::snprintf(pixel, sizeof pixel, " (%d,%d)=%06x", x, y, p.rgbAt(x, y));
            text += pixel;
        }
    return text;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

struct Case {
    const char* name;
    std::function<void(gamewriter::ROptions&)> set;
    int roomW, roomH;
    std::function<void(CProgramPlay&)> check;
};

// A plain window: its size fixed at the room's, no hints beyond SDL's, and the region in it.
void checkPlainWindow(CProgramPlay& r)
{
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    ASSERT_TRUE(r.sizeHints(minW, minH, maxW, maxH));
    EXPECT_EQ(minW, 320);
    EXPECT_EQ(maxW, 320);
    EXPECT_EQ(maxH, 240);
    EXPECT_TRUE(r.windowItems("_MOTIF_WM_HINTS").empty());
    EXPECT_FALSE(has(r.windowAtoms("_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(r.waitForPicture([](const common::CBitmap& p) { return showsRegion(p, {0, 0, 320, 240}); }));
}

// Full screen covers the desktop (1024 x 768) with the region at PLACE and the outside
// colour around it.
std::function<void(CProgramPlay&)> fullScreenShows(RPlace place, int outsideX, int outsideY)
{
    return [=](CProgramPlay& r) {
        const bool shown = r.waitForScreen([&](const common::CBitmap& p) {
            return showsRegion(p, place) && (outsideX < 0 || p.rgbAt(outsideX, outsideY) == kOutside);
        });
        EXPECT_TRUE(shown);
    };
}

const Case kCases[] = {
    {"plain window", [](gamewriter::ROptions&) {}, 320, 240, checkPlainWindow},
    {"fixed scale of 200 % sizes the window", [](gamewriter::ROptions& o) { o.scale = 200; }, 320, 240,
     [](CProgramPlay& r) {
         EXPECT_TRUE(r.waitForPicture([](const common::CBitmap& p) {
             return p.width() == 640 && p.height() == 480 && showsRegion(p, {0, 0, 640, 480});
         })) << describe(r.picture());
     }},
    {"start in full screen: the game at its own size on the desktop", [](gamewriter::ROptions& o) { o.fullscreen = true; },
     320, 240, fullScreenShows({352, 264, 320, 240}, 10, 10)},
    {"full screen keeping the aspect ratio",
     [](gamewriter::ROptions& o) {
         o.fullscreen = true;
         o.scale = -1;
     },
     320, 200, fullScreenShows({0, 64, 1024, 640}, 512, 20)},
    {"full screen at full scale",
     [](gamewriter::ROptions& o) {
         o.fullscreen = true;
         o.scale = 0;
     },
     320, 200, fullScreenShows({0, 0, 1024, 768}, -1, -1)},
    {"full screen standing for a 640 x 480 screen",
     [](gamewriter::ROptions& o) {
         o.fullscreen = true;
         o.changeResolution = true;
         o.resolution = 2;
     },
     320, 240, fullScreenShows({256, 192, 512, 384}, 10, 10)},
    {"F4 switches to full screen and back", [](gamewriter::ROptions&) {}, 320, 240,
     [](CProgramPlay& r) {
         ASSERT_TRUE(r.waitForPicture([](const common::CBitmap& p) { return showsRegion(p, {0, 0, 320, 240}); }));
         r.key(XK_F4, true);
         r.key(XK_F4, false);
         fullScreenShows({352, 264, 320, 240}, 10, 10)(r);
         r.key(XK_F4, true);
         r.key(XK_F4, false);
         EXPECT_TRUE(r.waitForScreen([](const common::CBitmap& p) { return p.rgbAt(10, 10) != kOutside; }));
         EXPECT_TRUE(r.waitForPicture([](const common::CBitmap& p) {
             return p.width() == 320 && p.height() == 240 && showsRegion(p, {0, 0, 320, 240});
         }));
     }},
    {"F4 does nothing when not let", [](gamewriter::ROptions& o) { o.screenKey = false; }, 320, 240,
     [](CProgramPlay& r) {
         ASSERT_TRUE(r.waitForTitle("steps 3"));
         r.key(XK_F4, true);
         r.key(XK_F4, false);
         // Keys are taken in order: once A is seen, F4 was.
         r.key(XK_a, true);
         r.key(XK_a, false);
         ASSERT_TRUE(r.waitForTitle("steps 3 esc 100"));
         int w = 0, h = 0;
         ASSERT_TRUE(r.windowSize(w, h));
         EXPECT_EQ(w, 320);
         EXPECT_TRUE(r.waitForPicture([](const common::CBitmap& p) { return showsRegion(p, {0, 0, 320, 240}); }));
     }},
    {"no border", [](gamewriter::ROptions& o) { o.noBorder = true; }, 320, 240,
     [](CProgramPlay& r) {
         const std::vector<long> motif = r.windowItems("_MOTIF_WM_HINTS");
         ASSERT_GE(motif.size(), 3u);
         EXPECT_NE(motif[0] & 2, 0);  // the decorations are given
         EXPECT_EQ(motif[2], 0);      // and there are none
     }},
    {"no buttons in the caption", [](gamewriter::ROptions& o) { o.noButtons = true; }, 320, 240,
     [](CProgramPlay& r) {
         const std::vector<long> motif = r.windowItems("_MOTIF_WM_HINTS");
         ASSERT_GE(motif.size(), 3u);
         EXPECT_EQ(motif[0], 1 | 2);
         EXPECT_EQ(motif[1], 4);      // it moves; no close, minimise or maximise
         EXPECT_EQ(motif[2], 2 | 8);  // border and title
     }},
    {"stays on top", [](gamewriter::ROptions& o) { o.stayOnTop = true; }, 320, 240,
     [](CProgramPlay& r) { EXPECT_TRUE(has(r.windowAtoms("_NET_WM_STATE"), "_NET_WM_STATE_ABOVE")); }},
    {"the player resizes the window: the game stays at its scale in the middle",
     [](gamewriter::ROptions& o) { o.sizeable = true; }, 320, 240,
     [](CProgramPlay& r) {
         int minW = 0, minH = 0, maxW = 0, maxH = 0;
         ASSERT_TRUE(r.sizeHints(minW, minH, maxW, maxH));
         EXPECT_EQ(maxW, 0);
         ASSERT_TRUE(r.waitForPicture([](const common::CBitmap& p) { return showsRegion(p, {0, 0, 320, 240}); }));
         r.resizeWindow(480, 360);
         EXPECT_TRUE(r.waitForPicture([](const common::CBitmap& p) {
             return p.width() == 480 && showsRegion(p, {80, 60, 320, 240}) && p.rgbAt(10, 10) == kOutside &&
                    p.rgbAt(470, 350) == kOutside;
         }));
     }},
    {"the close button as Esc, with Esc not ending the game",
     [](gamewriter::ROptions& o) {
         o.closeEsc = true;
         o.quitKey = false;
     },
     320, 240,
     [](CProgramPlay& r) {
         ASSERT_TRUE(r.waitForTitle("steps 3 esc 0"));
         r.close();
         // The game's Esc event ran, and the game goes on; the second ends it.
         EXPECT_TRUE(r.waitForTitle("steps 3 esc 1"));
     }},
    {"frozen while the window has no focus", [](gamewriter::ROptions& o) { o.freeze = true; }, 320, 240,
     [](CProgramPlay& r) {
         ASSERT_TRUE(r.waitForTitle("steps 3"));
         r.takeFocus();
         // The focus stays away this long; a game that goes on steps thirty times a second.
         std::this_thread::sleep_for(std::chrono::milliseconds(1200));
         r.giveFocus();
         // The first step after the focus came back saw the time since the last before.
         EXPECT_TRUE(r.waitForTitle("steps 3 esc 0 long 1"));
     }},
};

}  // namespace

TEST(RunnerSettings, EachSettingAsItsLabelSays)
{
    testing_support::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    testing_support::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_support::CScratchFolder scratch;
        gamewriter::ROptions options;
        options.windowColor = 0x00ff00;
        options.sizeable = false;
        c.set(options);
        const fs::path file = fs::path(scratch.path()) / "game.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(settingsGame(options, c.roomW, c.roomH), file.string()));
        CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("steps")) << runner.output();
        c.check(runner);
        // The close button is Esc, which ends every game: the one where Esc does not end it
        // ends at its second.
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
    }
}

namespace {

// A room of 624 x 468, which the runner centres on the 1024 x 768 screen at (200, 150); at
// its third step the game moves the window to (300, 100). Its caption says where the window
// stood at the second step and what window_get_x and window_get_y read at once after the move.
gamewriter::RGame placedGame()
{
    namespace rec = quon::records;
    gamewriter::RGame game;
    game.gameId = 4712;
    rec::RObject mover;
    mover.events = {
        {0, 0, "steps = 0; start = ''; moved = '';"},
        {3, 0,
         "steps += 1;"
         "if (steps == 2) start = string(window_get_x()) + ',' + string(window_get_y());"
         "if (steps == 3) { window_set_position(300, 100); moved = string(window_get_x()) + ',' + "
         "string(window_get_y()); }"
         "if (steps >= 3) room_caption = 'start ' + start + ' moved ' + moved;"},
    };
    testing_support::placeOneObject(game, mover, {.caption = "", .width = 624, .height = 468, .speed = 30, .color = 0x603010});
    return game;
}

}  // namespace

// window_get_x and window_get_y give where the window's drawing area stands on the screen,
// as the room's size placed it and as window_set_position moved it, read back at once; the
// screen shows the room there. So too under a window manager, which frames the window: the
// drawing area, not the frame, stands at the place set.
TEST(RunnerSettings, TheWindowStandsWhereItsPlaceIsSetAndReadsItBack)
{
    testing_support::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    testing_support::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "with a window manager" : "without a window manager");
        std::optional<testing_support::CManagedDisplay> server;
        std::optional<testing_support::CScopedEnv> display;
        if (managed) {
            server.emplace();
            ASSERT_TRUE(server->started()) << "Xvfb and openbox";
            display.emplace("DISPLAY", server->name());
        }
        testing_support::CScratchFolder scratch;
        const fs::path file = fs::path(scratch.path()) / "game.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(placedGame(), file.string()));
        CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        const std::string expected = "start 200,150 moved 300,100";
        EXPECT_TRUE(runner.waitForTitle(expected)) << runner.windowText("WM_NAME") << runner.output();
        const bool shown = runner.waitForScreen([](const common::CBitmap& p) {
            return p.rgbAt(300, 100) == kRoom && p.rgbAt(300 + 623, 100 + 467) == kRoom && p.rgbAt(299, 100) != kRoom &&
                   p.rgbAt(300, 99) != kRoom && p.rgbAt(924, 100) != kRoom;
        });
        EXPECT_TRUE(shown) << "the room's 624 x 468 pixels from (300, 100) on the screen";
        int x = 0, y = 0;
        ASSERT_TRUE(runner.placeOnScreen(x, y));
        EXPECT_EQ(x, 300);
        EXPECT_EQ(y, 100);
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
    }
}
