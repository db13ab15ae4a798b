// StandInOpen.h: a stand-in for the desktop's program that opens documents and folders
// ("xdg-open"), which hands its arguments to the test through a pipe, so that the test reads
// them as soon as the started program has run, without waiting on a clock.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchFolder.h"

namespace testing_support {

// "xdg-open" first on the path for one test, or, ALONE, the only program there, so that the
// test can take it away (REMOVE) and leave none, and put it back (PUT).
class CStandInOpen {
public:
    explicit CStandInOpen(bool alone = false)
        : path{"PATH", alone ? bin.path() : bin.path() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")}
    {
        ::mkfifo(pipe().c_str(), 0600);
        PUT();
    }
    // Puts the stand-in (back) in its place.
    void PUT() const
    {
        std::ofstream(program()) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << pipe() << "'\n";
        std::filesystem::permissions(program(), std::filesystem::perms::owner_all);
    }
    // The arguments of the stand-in's first run, one a line, without the last line's end;
    // "" when it has not run within the tests' time limit.
    std::string OPENED() const
    {
        const int fd = ::open(pipe().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return {};
        std::string text;
        pollfd watched{fd, POLLIN, 0};
        // Until the writer closes its end: a pipe never written to reports no end.
        while (::poll(&watched, 1, 20000) == 1) {
            char buffer[512];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        if (text.ends_with('\n')) text.pop_back();
        return text;
    }
    // Takes the stand-in away.
    void REMOVE() const { std::filesystem::remove(program()); }

private:
    std::string pipe() const { return bin / "opened"; }
    std::string program() const { return bin / "xdg-open"; }
    CScratchFolder bin;
    CScopedEnv path;
};

}  // namespace testing_support
