// Support_Aside.h: long work of the editor (a save, a game build) run off the window's
// thread, so that the windows go on repainting while it runs. The editor's front installs
// the way it is run.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorge {

// What a runner throws when the system refuses the thread for the work (the process may
// have no more threads, or no room is left for a stack): the system's error number.
class CThreadRefused final : public std::runtime_error {
public:
    explicit CThreadRefused(int error) : std::runtime_error("no thread for the work"), number(error) {}
    int error() const { return number; }

private:
    int number;
};

// Runs WORK and returns once it has ended; what WORK throws is thrown again here. Without
// a runner installed WORK simply runs; the front's runs it on a thread of its own while the
// window's thread goes on turning its event loop but takes no input. A thread the system
// refuses throws CThreadRefused, and the work does not run.
void RUNASIDE(const std::function<void()>& work);

// As above for the command the user gave, which COMMAND names ("save the game"): when WORK
// cannot start (its thread is refused) or runs out of memory, a box says so with the cause,
// and false comes back. What WORK had made went with the unwinding; whatever it leaves as
// it was stays so.
bool RUNASIDE(std::string_view command, const std::function<void()>& work);

// The box's text for COMMAND when the work ran out of memory.
std::string RUNASIDE_NOMEMORY(std::string_view command);
// The box's text for COMMAND when the system refused the work's thread with ERROR.
std::string RUNASIDE_NOTHREAD(std::string_view command, int error);

using TAsideRunner = std::function<void(const std::function<void()>& work)>;
// Installs RUNNER (none: WORK simply runs) and returns the one it replaces.
TAsideRunner RUNASIDE_SET(TAsideRunner runner);

}  // namespace vorge
