// Code_Phase3.h: the checker's grammar, a recursive descent over the resolved tokens that
// builds nothing. It is shallow: no precedence, any name may stand left of an assignment,
// "then" and "do" are optional, and every call's argument count is checked.
#pragma once
#include <cstdint>
#include <string_view>

#include "Code/Code_Phase2.h"

namespace vorge {

// Deeper nesting of statements and expressions than this is refused with "Expression too
// complex.", as the runner refuses a tree deeper than this: far more than any script
// nests, and well within the stack of the widget thread (a level takes a few hundred bytes).
inline constexpr std::int32_t CODE_CHECK_MAX_NESTING = 10000;

// Phase 3: true when the tokens form a program; else the error is recorded.
bool CODE_CHECK3_PROGRAM(std::string_view code, const RTokenList2& tokens2);

}  // namespace vorge
