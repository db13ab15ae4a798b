// Main_Start.h: the runner's road from the command line to the main loop and back out:
// finding the game file, loading, the preparation steps, graphics set-up and the end.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace quon {

// Routines of later parts of the runner that start-up calls; each does nothing (and
// succeeds) until its part installs it.
struct RStartHooks {
    std::function<bool()> TIMELINE_PREPARE;
    std::function<bool()> OBJECT_PREPARE;
    std::function<void()> IO_INIT;
    // The main loop; returns when the game ends.
    std::function<void()> RUN_START;
    // Shuts SDL down at the very end (the program installs SDL_Quit).
    std::function<void()> SHUTDOWN;
};
RStartHooks& START_HOOKS();

// The game file: the first argument, else the first "*.v70" in the bundle's resources
// folder, else the one chosen in a file dialog; empty when none was chosen.
std::string FINDGAMEFILE(const std::vector<std::string>& arguments);
// The whole road; false when it ended early (the reason is in the log).
bool DOTHEWORK(const std::vector<std::string>& arguments);
bool PREPAREGAME();
bool INITGRAPHICS();
void ENDGAME();

// The display mode the options ask for: -1 for each value left unchanged.
struct RDisplayMode {
    int width = -1, height = -1, frequency = -1, depth = -1;
};
RDisplayMode OPTIONDISPLAYMODE();

}  // namespace quon
