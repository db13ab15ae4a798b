// Code_Operator.h: the operators of the script language on RValues, for the tree
// optimiser (constant folding) and the interpreter alike, so both give the same results
// and the same errors.
#pragma once
#include <cstdint>

#include "Code/Code_Main.h"
#include "Support/Support_Round.h"

namespace quon {

// Replaces value by op applied to it; false after reporting an error at position.
bool PERFORMUNARYOPERATION(const CCode& code, std::int32_t position, std::int32_t op, RValue& value);
// Replaces left by left op right; false after reporting an error at position (left is
// then unchanged). A string result is appended in place when left holds its bytes alone.
bool PERFORMBINARYOPERATION(const CCode& code, std::int32_t position, std::int32_t op, RValue& left,
                            const RValue& right);

// Round to nearest, halves to even, as a signed 64-bit integer; NaN and values outside
// the range give the lowest 64-bit integer.
std::int64_t ROUND_INT64(double x) noexcept;
// A real counts as true from 0.5 up.
inline bool TRUTH(double x) noexcept { return x >= 0.5; }

}  // namespace quon

namespace quon {

// An object designator from a real: rounded halves to even and held to the 32-bit range
// (NaN gives the lowest value, which names no instance).
std::int32_t ROUND_DESIGNATOR(double x) noexcept;

}  // namespace quon
