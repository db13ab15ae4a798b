// RunnerLoad.h: the runner's loader of game data files, for a benchmark of the editor,
// whose headers must not meet the runner's in one file.
#pragma once
#include <cstdint>
#include <vector>

namespace benchrunner {

// Loads the game through the runner's own loader; the seconds of processor time it took,
// or a negative value when the runner refused the file. WALLSECONDS, when given, gets the
// seconds it took on the clock.
double loadSeconds(const std::vector<std::uint8_t>& gameFile, double* wallSeconds = nullptr);

}  // namespace benchrunner
