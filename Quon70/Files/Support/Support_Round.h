// Support_Round.h: how the runner turns a script's real into an integer, the same for
// built-in arguments and for anything recorded as a real and used as an integer later.
#pragma once
#include <cstdint>

namespace quon {

// Round to nearest, halves to even, whatever the processor's rounding mode; NaN and
// infinities pass through.
double ROUND_HALF_EVEN(double x) noexcept;
// An integer argument: rounded to nearest, halves to even; NaN gives 0, infinities and
// values beyond the 32-bit range the nearest end of it.
std::int32_t ARG_INT(double x) noexcept;
// The same in the 64-bit range.
std::int64_t ARG_INT64(double x) noexcept;

}  // namespace quon
