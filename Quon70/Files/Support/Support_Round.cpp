// Support_Round.cpp: reals to integers, halves to even and held to the integer's range.
#include "Support/Support_Round.h"

#include <cmath>
#include <limits>

namespace quon {

double ROUND_HALF_EVEN(double x) noexcept
{
    const double down = std::floor(x);
    // Exact for every finite double.
    const double rest = x - down;
    if (rest > 0.5) return down + 1;
    if (rest < 0.5) return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::int32_t ARG_INT(double x) noexcept
{
    // Whole arguments, the usual kind (menu choices, indices), need no rounding.
    if (x > -2147483648.0 && x < 2147483647.0) {
        const auto whole = static_cast<std::int32_t>(x);
        if (whole == x) return whole;
    }
    if (std::isnan(x)) return 0;
    const double r = ROUND_HALF_EVEN(x);
    if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

std::int64_t ARG_INT64(double x) noexcept
{
    if (std::isnan(x)) return 0;
    const double r = ROUND_HALF_EVEN(x);
    // 2^63 is the first double above the range.
    if (r <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(r);
}

}  // namespace quon
