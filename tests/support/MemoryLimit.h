// MemoryLimit.h: a running program made short of memory, as on a machine whose memory is
// used up: its address space is limited (RLIMIT_AS) to what it holds at that moment and a
// little more, so that its next large allocation fails while small ones still succeed. The
// limit follows what the program holds, which differs between machines and builds, rather
// than a number fixed in the test.
#pragma once
#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace testing_support {

// The sanitizers reserve terabytes of address space at start: a program built with them
// cannot be limited so.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimits = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceLimits = false;
#else
inline constexpr bool kAddressSpaceLimits = true;
#endif
#else
inline constexpr bool kAddressSpaceLimits = true;
#endif

// The address space process PID holds now, in bytes; 0 when it cannot be read.
inline std::int64_t addressSpaceOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmSize:")) return std::stoll(line.substr(7)) * 1024;
    return 0;
}

// Limits PID's address space to what it holds now and HEADROOM bytes more (the soft limit
// alone, so that it can be lifted again); false when that cannot be done.
inline bool limitAddressSpace(pid_t pid, std::int64_t headroom)
{
    const std::int64_t held = addressSpaceOf(pid);
    if (held <= 0) return false;
    rlimit now{};
    if (::prlimit(pid, RLIMIT_AS, nullptr, &now) != 0) return false;
    const rlimit limited{static_cast<rlim_t>(held + headroom), now.rlim_max};
    return ::prlimit(pid, RLIMIT_AS, &limited, nullptr) == 0;
}

// Gives PID its whole address space back.
inline bool liftAddressSpaceLimit(pid_t pid)
{
    rlimit now{};
    if (::prlimit(pid, RLIMIT_AS, nullptr, &now) != 0) return false;
    const rlimit lifted{now.rlim_max, now.rlim_max};
    return ::prlimit(pid, RLIMIT_AS, &lifted, nullptr) == 0;
}

}  // namespace testing_support
