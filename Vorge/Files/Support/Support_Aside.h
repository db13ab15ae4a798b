// Support_Aside.h: long work of the editor (a save) run off the window's thread, so that the
// windows go on repainting while it runs. The editor's front installs the way it is run.
#pragma once
#include <functional>

namespace vorge {

// Runs WORK and returns once it has ended; what WORK throws is thrown again here. Without
// a runner installed WORK simply runs; the front's runs it on a thread of its own while the
// window's thread goes on turning its event loop but takes no input.
void RUNASIDE(const std::function<void()>& work);

using TAsideRunner = std::function<void(const std::function<void()>& work)>;
// Installs RUNNER (none: WORK simply runs) and returns the one it replaces.
TAsideRunner RUNASIDE_SET(TAsideRunner runner);

}  // namespace vorge
