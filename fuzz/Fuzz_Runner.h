// Fuzz_Runner.h: the runner built once without a window for the targets of its readers,
// and a scope that empties what a loaded game filled.
#pragma once
#include "support/LoadedGame.h"
#include "support/RunState.h"

namespace fuzz {

// Builds the runner as the program does, with no window; kept for the whole run.
void buildRunner();

// Every registry a game load fills and the run's state, put back as they were when the
// scope goes.
struct RGameScope {
    testing_support::LoadedGameScope loaded;
    testing_support::RunStateScope runState;
};

}  // namespace fuzz
