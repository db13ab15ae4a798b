// Code_Operator.h: the operators of the script language on RValues, for the tree
// optimiser (constant folding) and the interpreter alike, so both give the same results
// and the same errors.
#pragma once
#include <cstdint>

#include "Code/Face/Code_Main.h"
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
// `!` of a real: 1 below 0.5, else 0. Not the opposite of TRUTH: NaN is neither 0.5 or more
// nor below it, and gives 0.
inline double realNot(double x) noexcept { return x < 0.5 ? 1.0 : 0.0; }

// The quotient of div and mod, truncated toward zero, as a 32-bit integer would hold it
// when it fits (so never -0), and the truncated real beyond that range or NaN. Inline
// and without a library call: loops of div and mod spend their time here.
inline double truncatedQuotient(double a, double b) noexcept
{
    const double x = a / b;
    // Below 2^63 the 64-bit conversion truncates exactly and makes -0 into 0; above it
    // every real is whole already, and adding 0 keeps it (and NaN) as it is.
    if (x > -9223372036854775808.0 && x < 9223372036854775808.0)
        return static_cast<double>(static_cast<std::int64_t>(x));
    return x + 0.0;
}

}  // namespace quon

namespace quon {

// An object designator from a real: rounded halves to even and held to the 32-bit range
// (NaN gives the lowest value, which names no instance).
std::int32_t ROUND_DESIGNATOR(double x) noexcept;

}  // namespace quon
