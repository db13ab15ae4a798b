// ProgramRun.h: a program run to its end without a display, its standard output and error
// kept apart, for what a program says on its command line.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/FileText.h"

extern char** environ;

namespace testing_support {

struct RProgramRun {
    // The exit status; -1 when a signal ended the program or it was still running at the
    // limit (then it is killed).
    int status = -1;
    std::string out, err;
};

// Runs PROGRAM with ARGUMENTS in FOLDER, which also takes the streams' files, for at most
// LIMITSECONDS.
inline RProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& folder, int limitSeconds = 20)
{
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = folder + "/stdout.txt", err = folder + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    RProgramRun run;
    if (!started) return run;
    // The process's descriptor turns readable when it ends: the wait needs no polling.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pollfd watched{ended, POLLIN, 0};
    if (ended < 0 || ::poll(&watched, 1, limitSeconds * 1000) != 1) ::kill(pid, SIGKILL);
    if (ended >= 0) ::close(ended);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = readFileText(out);
    run.err = readFileText(err);
    return run;
}

}  // namespace testing_support
