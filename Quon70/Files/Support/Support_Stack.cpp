// Support_Stack.cpp: the stack budget of script trees, measured from the thread's own bounds.
#include "Support/Support_Stack.h"

#include <pthread.h>

namespace quon {
namespace {

// The reserve below the limit; the sanitizer's frames are larger.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kReserveBytes = 1024 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kReserveBytes = 1024 * 1024;
#else
constexpr std::size_t kReserveBytes = 256 * 1024;
#endif
#else
constexpr std::size_t kReserveBytes = 256 * 1024;
#endif

}  // namespace

const char* findCodeStackLimit()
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
        codeStackLimit = static_cast<const char*>(__builtin_frame_address(0)) - 1024 * 1024 + kReserveBytes;
    } else {
        codeStackLimit = static_cast<const char*>(low) + kReserveBytes;
    }
    return codeStackLimit;
}

}  // namespace quon
