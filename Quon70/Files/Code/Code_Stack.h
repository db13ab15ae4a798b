// Code_Stack.h: how much stack a thread has left for the recursive walks of script trees;
// the parser's descent, nested runs and deep trees all draw on the one budget.
#pragma once
#include <cstdint>

namespace quon {

// Whether a walk needing DEPTH more tree levels still fits on the calling thread's stack,
// with a reserve kept for what runs at the deepest point (errors, built-in functions).
bool CODE_STACK_FITS(std::int32_t depth);

}  // namespace quon
