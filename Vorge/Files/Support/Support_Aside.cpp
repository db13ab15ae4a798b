// Support_Aside.cpp: the runner of work aside the front installed, and what is said when
// the work finds no memory to run in.
#include "Support/Support_Aside.h"

#include <cstring>
#include <new>
#include <utility>

#include "SDL/SDL_Logger.h"
#include "Support/Support_Dialog.h"

namespace vorge {

namespace {

TAsideRunner& installed()
{
    static TAsideRunner runner;
    return runner;
}

}  // namespace

void RUNASIDE(const std::function<void()>& work)
{
    if (const TAsideRunner& runner = installed())
        runner(work);
    else
        work();
}

std::string RUNASIDE_NOMEMORY(std::string_view command)
{
    return "Not enough memory to " + std::string(command) + ". It was stopped; the game is still open.";
}

std::string RUNASIDE_NOTHREAD(std::string_view command, int error)
{
    return "Could not start a thread to " + std::string(command) + " (" + std::strerror(error) +
           "). It was stopped; the game is still open.";
}

namespace {

// The line in the log and the box of a command that could not run, for the cause CAUSE.
void stopped(const std::string& text, std::string_view cause)
{
    common::LOGERROR(text, cause);
    common::SHOWMESSAGE(text, common::TDialogKind::Error);
}

}  // namespace

bool RUNASIDE(std::string_view command, const std::function<void()>& work)
{
    try {
        RUNASIDE(work);
        return true;
    } catch (const CThreadRefused& refused) {
        stopped(RUNASIDE_NOTHREAD(command, refused.error()), "Thread");
        return false;
    } catch (const std::bad_alloc&) {
        // What the work held is free again, enough for the line and the box.
        stopped(RUNASIDE_NOMEMORY(command), "Memory");
        return false;
    }
}

TAsideRunner RUNASIDE_SET(TAsideRunner runner)
{
    return std::exchange(installed(), std::move(runner));
}

}  // namespace vorge
