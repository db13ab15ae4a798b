// Support_Aside.h: long work of the editor (a save, a game build) run off the window's
// thread, so that the windows go on repainting while it runs. The editor's front installs
// the way it is run.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vorge {

// Runs WORK and returns once it has ended; what WORK throws is thrown again here. Without
// a runner installed WORK simply runs; the front's runs it on a thread of its own while the
// window's thread goes on turning its event loop but takes no input. A thread that cannot
// be made throws std::bad_alloc: the system lacks the memory for its stack, or the process
// may have no more threads.
void RUNASIDE(const std::function<void()>& work);

// As above for the command the user gave, which COMMAND names ("save the game"): when WORK
// cannot start or runs out of memory, a box says that there is not enough memory for it,
// and false comes back. What WORK had made went with the unwinding; whatever it leaves as
// it was stays so.
bool RUNASIDE(std::string_view command, const std::function<void()>& work);

// The box's text for COMMAND.
std::string RUNASIDE_NOMEMORY(std::string_view command);

using TAsideRunner = std::function<void(const std::function<void()>& work)>;
// Installs RUNNER (none: WORK simply runs) and returns the one it replaces.
TAsideRunner RUNASIDE_SET(TAsideRunner runner);

}  // namespace vorge
