// Function_Math.cpp: the mathematical and string built-ins registered so far.
#include "Function/Function_Math.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "Code/Code_Function.h"

namespace quon {

namespace {

RValue F_ABS(CInstance*, CInstance*, std::int32_t, RValue* a) { return RValue::real(std::fabs(a[0].VAL)); }

RValue F_FLOOR(CInstance*, CInstance*, std::int32_t, RValue* a)
{
    const double f = std::floor(a[0].VAL);
    // Whole results in the 32-bit range, as the game expects; others stay as computed.
    if (f >= -2147483648.0 && f <= 2147483647.0) return RValue::real(static_cast<std::int32_t>(f));
    return RValue::real(f);
}

RValue F_MAX(CInstance*, CInstance*, std::int32_t n, RValue* a)
{
    if (n <= 0) return RValue();
    const RValue* best = &a[0];
    for (std::int32_t i = 1; i < n; ++i) {
        if (best->KIND == 0 ? a[i].VAL > best->VAL : a[i].STR.view() > best->STR.view()) best = &a[i];
    }
    return *best;
}

RValue F_STRING(CInstance*, CInstance*, std::int32_t, RValue* a)
{
    if (a[0].KIND == 1) return a[0];
    RValue v;
    v.KIND = 1;
    v.STR = REALTOSTRING(a[0].VAL);
    return v;
}

RValue F_STRING_LENGTH(CInstance*, CInstance*, std::int32_t, RValue* a)
{
    return RValue::real(static_cast<double>(a[0].STR.size()));
}

}  // namespace

std::string REALTOSTRING(double x)
{
    const double r = std::nearbyint(x);
    if (r == x && std::fabs(r) < 9.2233720368547758e18) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(r));
        return std::string(buf, res.ptr);
    }
    const int n = std::snprintf(nullptr, 0, "%.2f", x);
    std::string s(static_cast<std::size_t>(n), '\0');
    std::snprintf(s.data(), s.size() + 1, "%.2f", x);
    return s;
}

TROUTINE MATH_ROUTINE(std::string_view name)
{
    struct RHandler {
        std::string_view name;
        TROUTINE routine;
    };
    static const RHandler handlers[] = {
        {"abs", F_ABS}, {"floor", F_FLOOR}, {"max", F_MAX}, {"string", F_STRING}, {"string_length", F_STRING_LENGTH},
    };
    for (const RHandler& h : handlers)
        if (h.name == name) return h.routine;
    return nullptr;
}

}  // namespace quon
