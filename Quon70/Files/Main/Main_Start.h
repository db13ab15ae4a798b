// Main_Start.h: the runner's road from the command line to the main loop and back out:
// finding the game file, loading, the preparation steps, graphics set-up and the end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quon {

// The game file: the first argument, else the first "*.v70" in the bundle's resources
// folder, else the one chosen in a file dialog; empty when none was chosen.
std::string FINDGAMEFILE(const std::vector<std::string>& arguments);
// The whole road; false when it ended early (the reason is in the log). Anything thrown
// while loading or playing is caught here, once, and logged.
bool DOTHEWORK(const std::vector<std::string>& arguments);
bool PREPAREGAME();
bool INITGRAPHICS();
void ENDGAME();

// The display mode the options ask for: -1 for each value left unchanged.
struct RDisplayMode {
    int width = -1, height = -1, frequency = -1, depth = -1;
};
RDisplayMode OPTIONDISPLAYMODE();

// The process's niceness for a game process priority: 0 normal, 1 high, 2 highest; other
// values are normal.
int PRIORITY_NICENESS(std::int32_t priority);
// Gives the process the game's priority. Where the system refuses a higher one, the log
// says so once and the game goes on at the priority it has; false then.
bool PRIORITY_APPLY(std::int32_t priority);

}  // namespace quon
