// LargeStack.h: runs a test step on a thread with a large stack, where a limit on depth is
// met before the stack's end in every build (the sanitizer's frames are several times larger).
#pragma once
#include <pthread.h>

#include <cstddef>
#include <functional>

namespace testing_support {

inline constexpr std::size_t kLargeStackBytes = std::size_t(256) << 20;

inline void onLargeStack(const std::function<void()>& step)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kLargeStackBytes);
    pthread_t thread;
    const auto body = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    if (pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&step)) == 0)
        pthread_join(thread, nullptr);
    else
        step();
    pthread_attr_destroy(&attr);
}

}  // namespace testing_support
