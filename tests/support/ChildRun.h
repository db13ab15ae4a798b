// ChildRun.h: work run in a child process after a fault set up for it (a file size limit,
// a user who may not write), so that the fault stays in the child: its exit status and
// what it had to say.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testing_support {

struct RChildRun {
    // The child's exit code, or -1 when it did not exit.
    int status = -1;
    std::string told;
};

// Runs FAULT, then WORK, in a child; WORK gives the exit code and appends to TOLD what the
// parent is to read.
inline RChildRun RUNINCHILD(const std::function<void()>& fault, const std::function<int(std::string& told)>& work)
{
    RChildRun run;
    int pipe[2];
    if (::pipe(pipe) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        fault();
        std::string told;
        const int code = work(told);
        (void)!::write(pipe[1], told.data(), told.size());
        ::_exit(code);
    }
    ::close(pipe[1]);
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) run.told.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

// The number of a process that has ended: a child that exits at once, waited for; -1 when
// none could be made.
inline pid_t ENDEDPROCESS()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace testing_support
