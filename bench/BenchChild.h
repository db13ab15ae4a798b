// BenchChild.h: runs one measured step in a child process of its own, so that what one
// step holds does not count for the next, and hands back the record it measured.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <type_traits>

// Runs STEP in a forked child and returns its record, or a value-initialised one when the
// child could not run or report.
template <class T>
T inChild(const std::function<T()>& step)
{
    static_assert(std::is_trivially_copyable_v<T>, "the record crosses a pipe as bytes");
    T result{};
    int channel[2];
    if (::pipe(channel) != 0) return result;
    // What is printed so far goes out once, not once more from the child.
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const T own = step();
        std::fflush(stdout);
        const ssize_t written = ::write(channel[1], &own, sizeof own);
        ::_exit(written == sizeof own ? 0 : 1);
    }
    ::close(channel[1]);
    if (child > 0) {
        if (::read(channel[0], &result, sizeof result) != sizeof result) result = T{};
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::close(channel[0]);
    return result;
}

// The largest resident size this process has had.
inline std::int64_t peakResidentBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}
