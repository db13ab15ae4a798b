// Main_Game.h: everything the runner is made of, set up in the order a game needs it.
// The program, the tests that play games and the benchmarks all build the game here.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Debug/Debug_Form.h"
#include "Graphics/Graphics_SDL.h"
#include "Main/Main_Screen.h"
#include "Run/Run_Main.h"
#include "Support/Support_Clipboard.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_Various.h"

namespace quon {

// What the game runs on. Each part has a second implementation for tests. A video system,
// clock or dialogs left empty keep what is installed (a test's window, say; at program
// start: no window, the standard library's steady clock, the non-interactive boxes, a
// clipboard inside the run); no
// events means no window events, no load screen one that draws nothing, no debug window
// maker a debug run without a window (its session alone).
struct RPlatform {
    std::unique_ptr<CVideoSystem> video;
    std::unique_ptr<IEventSource> events;
    std::unique_ptr<ITickSource> clock;
    std::unique_ptr<common::IDialogs> dialogs;
    std::unique_ptr<CLoadScreen> loadScreen;
    std::unique_ptr<IClipboard> clipboard;
    TDebugViewMaker debugWindow;
};

// The parts of the platform a build installed, for the teardown to take down.
struct RBuilt {
    bool video = false, clock = false, dialogs = false, clipboard = false, debugWindow = false;
};

// Sets up every area of the runner over the platform, which must outlive the game.
RBuilt GAME_BUILD(RPlatform& platform);
// Ends the game's state and takes the areas down again, in reverse order.
void GAME_TEARDOWN(const RBuilt& built);

// GAME_BUILD and GAME_TEARDOWN as one owner.
class CGame {
public:
    explicit CGame(RPlatform platform = {});
    ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // Finds, loads, prepares and plays the game; false when it ended early (see the log).
    bool play(const std::vector<std::string>& arguments);

private:
    RPlatform platform;
    RBuilt built;
};

}  // namespace quon
