// Code_Stack.cpp: the stack budget of script trees, measured from the thread's own bounds.
#include "Code/Code_Stack.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace quon {
namespace {

// What one tree level may take, and the reserve; the sanitizer's frames are larger.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLevelBytes = 1536;
constexpr std::size_t kReserveBytes = 1024 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kLevelBytes = 1536;
constexpr std::size_t kReserveBytes = 1024 * 1024;
#else
constexpr std::size_t kLevelBytes = 512;
constexpr std::size_t kReserveBytes = 256 * 1024;
#endif
#else
constexpr std::size_t kLevelBytes = 512;
constexpr std::size_t kReserveBytes = 256 * 1024;
#endif

// The lowest address a walk may reach on the calling thread, found once per thread.
const char* findStackLimit()
{
    pthread_attr_t attr;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstack(&attr, &low, &size);
        pthread_attr_destroy(&attr);
    }
    if (!low || size == 0) {
        // Unknown: assume 1 MiB below the current frame.
        return static_cast<const char*>(__builtin_frame_address(0)) - 1024 * 1024 + kReserveBytes;
    }
    return static_cast<const char*>(low) + kReserveBytes;
}

// Per thread: a compile or run on another thread measures that thread's stack. Set on
// first use rather than by an initialiser, so that reading it costs no guard.
const char* stackLimit()
{
    thread_local const char* limit = nullptr;
    if (!limit) limit = findStackLimit();
    return limit;
}

}  // namespace

bool CODE_STACK_FITS(std::int32_t depth)
{
    const char* sp = static_cast<const char*>(__builtin_frame_address(0));
    const std::size_t need = static_cast<std::size_t>(std::max(depth, 0)) * kLevelBytes;
    const char* limit = stackLimit();
    return sp > limit && static_cast<std::size_t>(sp - limit) > need;
}

}  // namespace quon
