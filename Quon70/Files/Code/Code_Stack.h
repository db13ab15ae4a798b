// Code_Stack.h: how much stack a thread has left for the recursive walks of script trees;
// the parser's descent, nested runs and deep trees all draw on the one budget.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quon {

// What one tree level may take; the sanitizer's frames are larger.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t kCodeLevelBytes = 1536;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr std::size_t kCodeLevelBytes = 1536;
#else
inline constexpr std::size_t kCodeLevelBytes = 512;
#endif
#else
inline constexpr std::size_t kCodeLevelBytes = 512;
#endif

// The lowest address a walk may reach on this thread, null until its first check. Per
// thread: a compile or run on another thread measures that thread's stack. Without an
// initialiser, so that reading it costs no guard.
inline thread_local const char* codeStackLimit = nullptr;
// Finds and sets this thread's limit.
const char* findCodeStackLimit();

// Whether a walk needing DEPTH more tree levels still fits on the calling thread's stack,
// with a reserve kept for what runs at the deepest point (errors, built-in functions).
// Inline: every script call checks it.
inline bool CODE_STACK_FITS(std::int32_t depth)
{
    const char* sp = static_cast<const char*>(__builtin_frame_address(0));
    const std::size_t need = static_cast<std::size_t>(std::max(depth, 0)) * kCodeLevelBytes;
    const char* limit = codeStackLimit ? codeStackLimit : findCodeStackLimit();
    return sp > limit && static_cast<std::size_t>(sp - limit) > need;
}

}  // namespace quon
