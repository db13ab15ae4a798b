// RunnerLoad.cpp: times the runner's loader on a game data file held in memory.
#include "RunnerLoad.h"

#include <chrono>
#include <ctime>

#include "Main/Main_Game.h"
#include "Main/Main_Load.h"
#include "Support/Support_Stream.h"

namespace benchrunner {

double loadSeconds(const std::vector<std::uint8_t>& gameFile, double* wallSeconds)
{
    quon::CGame game;
    common::CStream stream{std::vector<std::uint8_t>(gameFile)};
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t start = std::clock();
    const bool loaded = quon::LOADGAMESTREAM(stream);
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    if (wallSeconds) *wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return loaded ? seconds : -1.0;
}

}  // namespace benchrunner
