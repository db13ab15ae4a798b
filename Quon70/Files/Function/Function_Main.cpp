// Function_Main.cpp: argument conversions and number-to-text shared by the built-ins.
#include "Function/Function_Main.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Code/Code_Error.h"

namespace quon {

namespace {

// Round to nearest with halves to even, whatever the processor's rounding mode.
double halfEven(double x) noexcept
{
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

}  // namespace

std::int32_t ARG_INT(double x) noexcept
{
    if (std::isnan(x)) return 0;
    const double r = halfEven(x);
    if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

std::int64_t ARG_INT64(double x) noexcept
{
    if (std::isnan(x)) return 0;
    const double r = halfEven(x);
    // 2^63 is the first double above the range.
    if (r <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(r);
}

std::string REALTOSTRING(double x)
{
    if (std::isfinite(x) && halfEven(x) == x && std::fabs(x) < 9223372036854775808.0) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(x));
        return std::string(buf, res.ptr);
    }
    return REALTOFIXED(x, 2);
}

std::string REALTOFIXED(double x, std::int32_t decimals)
{
    // The C library writes the exact binary value rounded to the decimals, at any size.
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, x);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    std::snprintf(s.data(), s.size() + 1, "%.*f", decimals, x);
    return s;
}

std::string STRING_REPLACE_HASH(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            out += '#';
            ++i;
        } else if (text[i] == '#') {
            out += '\r';
        } else {
            out += text[i];
        }
    }
    return out;
}

bool STRING_LENGTH_FITS(std::int64_t length)
{
    if (length <= RString::MAX_LENGTH) return true;
    ERROR_SHOW_ACTION("Resulting string is too long.", false);
    return false;
}

}  // namespace quon
