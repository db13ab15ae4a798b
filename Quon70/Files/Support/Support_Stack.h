// Support_Stack.h: how much stack a thread has left for the recursive walks of script trees;
// the parser's descent, nested runs and deep trees all draw on the one budget.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quon {

// What one tree level may take; the sanitizer's frames are larger, and a nested call
// takes two of them (the expression and the call) while its tree is prepared.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t kCodeLevelBytes = 3072;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr std::size_t kCodeLevelBytes = 3072;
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

// This thread's limit, found on its first use.
inline const char* CODE_STACK_LIMIT()
{
    const char* limit = codeStackLimit;
    return limit ? limit : findCodeStackLimit();
}

// Whether a walk needing NEED more bytes still fits above LIMIT, the calling thread's
// CODE_STACK_LIMIT(), with a reserve kept for what runs at the deepest point (errors,
// built-in functions). Inline: every script call checks it, with the limit its run
// keeps at hand.
inline bool CODE_STACK_FITS_ABOVE(const char* limit, std::size_t need)
{
    const char* sp = static_cast<const char*>(__builtin_frame_address(0));
    return sp > limit && static_cast<std::size_t>(sp - limit) > need;
}

// Whether a walk needing DEPTH more tree levels still fits on the calling thread's stack.
inline bool CODE_STACK_FITS(std::int32_t depth)
{
    return CODE_STACK_FITS_ABOVE(CODE_STACK_LIMIT(), static_cast<std::size_t>(std::max(depth, 0)) * kCodeLevelBytes);
}

}  // namespace quon
