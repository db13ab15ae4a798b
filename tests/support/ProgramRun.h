// ProgramRun.h: a program run to its end without a display, its standard output and error
// kept apart, for what a program says on its command line; and a program run until what it
// started has ended too.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// Reads what the programs holding the write end of the pipe READ wrote into it until all of
// them have closed it, by ending or otherwise, within LIMITSECONDS; false when some still held
// it then. READ is closed.
inline bool readUntilAllEnd(int read, std::string& output, int limitSeconds = 20)
{
    pollfd watched{read, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    bool ended = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) != 1) break;
        char buffer[4096];
        const ssize_t n = ::read(read, buffer, sizeof buffer);
        if (n <= 0) {
            ended = n == 0;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(read);
    return ended;
}

// Runs COMMAND (its program looked up on the search path) in FOLDER, and waits until it and
// every program it started have ended, as a launcher's programs that go on after it: its exit
// status, or -1 when it could not be started or something it started still ran at the limit.
// What they all wrote to their standard output and error goes to OUTPUT.
inline int runUntilAllEnd(const std::vector<std::string>& command, const std::string& folder, std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    pid_t child = 0;
    const bool started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (!started) {
        ::close(pipe[0]);
        return -1;
    }
    const bool ended = readUntilAllEnd(pipe[0], output);
    if (!ended) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
