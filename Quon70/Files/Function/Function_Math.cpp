// Function_Math.cpp: the mathematical and string built-ins. Arithmetic runs in extended
// precision and is stored as a double; the guarded functions read the floating-point
// status flags to report their faults.
#include "Function/Function_Math.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <string>

#include "Code/Face/Code_Error.h"
#include "Support/Support_Random.h"

namespace quon {

namespace {

using LD = long double;
// Held in extended precision, so the degree and radian conversions multiply and divide in long
// double and round once, at the cast to double.
constexpr LD PI = 3.141592653589793238462643383279502884L;

// Both instances stay unnamed because no handler here uses them. Most handlers read a[0] and up
// without looking at n, so the caller must have supplied the arguments a built-in needs; those
// taking a variable count test n themselves.
#define MATH_ARGS CInstance*, CInstance*, [[maybe_unused]] std::int32_t n, RValue* a

RValue real(double v) { return RValue::real(v); }

// Runs COMPUTE with clean status flags; an invalid operation, a division by zero or an
// overflow (also when the extended result does not fit a double) reports MESSAGE and
// gives 0. Underflow is no fault.
template <typename F>
RValue guarded(const char* message, F compute)
{
    // Status flags are sticky: one left raised by earlier arithmetic would be blamed on this
    // computation.
    std::feclearexcept(FE_ALL_EXCEPT);
    // The cast belongs inside the watched stretch: exp(1000) fits a wider long double but
    // overflows on the way to double, and that raises FE_OVERFLOW here. The volatile store forces
    // the conversion to happen, so it is not optimised away or left until after the flag test.
    volatile double out = static_cast<double>(compute());
    if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) {
        // Cleared again so that the fault, once reported, is not found by later code that tests
        // the flags.
        std::feclearexcept(FE_ALL_EXCEPT);
        ERROR_SHOW_ACTION(message, false);
        return RValue();
    }
    return real(out);
}

// Infinities and NaN bypass the integer conversion, which has no value for them, and come back
// unchanged.
double halfEven(double x) { return std::isfinite(x) ? static_cast<double>(ARG_INT64(x)) : x; }

RValue F_ISREAL(MATH_ARGS) { return RESULT_YESNO(!a[0].isString()); }
RValue F_ISSTRING(MATH_ARGS) { return RESULT_YESNO(a[0].isString()); }
RValue F_RANDOM(MATH_ARGS) { return real(a[0].VAL * RANDOM_REAL()); }
RValue F_RANDOMSETSEED(MATH_ARGS)
{
    // The unsigned casts keep the low 32 bits of the integer: -1 seeds with 4294967295, and
    // 4294967296 seeds with 0.
    RANDOM_SET_SEED(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ARG_INT64(a[0].VAL))));
    return RValue();
}
RValue F_RANDOMGETSEED(MATH_ARGS) { return real(RANDOM_GET_SEED()); }
RValue F_RANDOMIZE(MATH_ARGS)
{
    RANDOM_RANDOMIZE();
    return RValue();
}

// abs, floor, ceil, min and max of reals are also called on the numbers alone (their
// TREALROUTINE form); each handler gives its form's number for real arguments.
double absOf(std::int32_t, const double* a) { return std::fabs(a[0]); }
// Passes the address of one VAL as an array of one. That holds because absOf() reads a[0] alone;
// the numbers of neighbouring RValues are not packed doubles, so a routine reading a[1] could not
// be called this way.
RValue F_ABS(MATH_ARGS) { return real(absOf(n, &a[0].VAL)); }

RValue F_ROUND(MATH_ARGS)
{
    if (std::isnan(a[0].VAL)) return real(0);
    return real(static_cast<double>(ARG_INT64(a[0].VAL)));
}

// Holds a whole number to the signed 32-bit range while keeping it a double: floor(3e9) gives
// 2147483647. NaN has to be caught first, since it fails both range comparisons and would pass
// through.
double to32(double f)
{
    if (std::isnan(f)) return 0;
    if (f < -2147483648.0) return -2147483648.0;
    if (f > 2147483647.0) return 2147483647.0;
    return f;
}
double floorOf(std::int32_t, const double* a) { return to32(std::floor(a[0])); }
// Rounding comes before the limit: 2147483647.5 rounds up to 2147483648 and is then held to
// 2147483647.
double ceilOf(std::int32_t, const double* a) { return to32(std::ceil(a[0])); }
RValue F_FLOOR(MATH_ARGS) { return real(floorOf(n, &a[0].VAL)); }
RValue F_CEIL(MATH_ARGS) { return real(ceilOf(n, &a[0].VAL)); }
RValue F_SIGN(MATH_ARGS)
{
    const double x = a[0].VAL;
    // NaN fails both comparisons and so gives 0.
    return real(x < 0 ? -1 : x > 0 ? 1 : 0);
}
// trunc() cuts toward zero, so the fraction keeps the sign of the argument: -2.25 gives -0.25.
RValue F_FRAC(MATH_ARGS) { return real(a[0].VAL - std::trunc(a[0].VAL)); }

RValue F_SQRT(MATH_ARGS)
{
    const LD x = a[0].VAL;
    return guarded("Cannot apply sqrt to negative number.", [x] { return std::sqrt(x); });
}
RValue F_SQR(MATH_ARGS)
{
    const LD x = a[0].VAL;
    // Runs outside guarded(): 1e200 gives infinity and shows no message.
    return real(static_cast<double>(x * x));
}
RValue F_EXP(MATH_ARGS)
{
    const LD x = a[0].VAL;
    return guarded("Error in function exp().", [x] { return std::exp(x); });
}
RValue F_LN(MATH_ARGS)
{
    const LD x = a[0].VAL;
    // Zero raises FE_DIVBYZERO and a negative argument raises FE_INVALID; guarded() answers both
    // with the same message and 0.
    return guarded("Error in function ln().", [x] { return std::log(x); });
}
RValue F_LOG2(MATH_ARGS)
{
    const LD x = a[0].VAL;
    return guarded("Error in function log2().", [x] { return std::log2(x); });
}
RValue F_LOG10(MATH_ARGS)
{
    const LD x = a[0].VAL;
    return guarded("Error in function log10().", [x] { return std::log10(x); });
}
RValue F_SIN(MATH_ARGS) { return real(static_cast<double>(std::sin(static_cast<LD>(a[0].VAL)))); }
RValue F_COS(MATH_ARGS) { return real(static_cast<double>(std::cos(static_cast<LD>(a[0].VAL)))); }
RValue F_TAN(MATH_ARGS) { return real(static_cast<double>(std::tan(static_cast<LD>(a[0].VAL)))); }
RValue F_ARCSIN(MATH_ARGS)
{
    const LD x = a[0].VAL;
    // An argument outside -1 to 1 raises FE_INVALID, which is how the range is enforced; arccos
    // relies on the same.
    return guarded("Error in function arcsin().", [x] { return std::asin(x); });
}
RValue F_ARCCOS(MATH_ARGS)
{
    const LD x = a[0].VAL;
    return guarded("Error in function arccos().", [x] { return std::acos(x); });
}
RValue F_ARCTAN(MATH_ARGS)
{
    const LD x = a[0].VAL;
    return guarded("Error in function arctan().", [x] { return std::atan(x); });
}
RValue F_ARCTAN2(MATH_ARGS)
{
    const LD y = a[0].VAL, x = a[1].VAL;
    // The vertical part comes first, as in the standard function. Two zeros are no fault and give
    // 0 or a multiple of pi by their signs.
    return guarded("Error in function arctan2().", [y, x] { return std::atan2(y, x); });
}
RValue F_DEGTORAD(MATH_ARGS) { return real(static_cast<double>(a[0].VAL * PI / 180)); }
RValue F_RADTODEG(MATH_ARGS) { return real(static_cast<double>(a[0].VAL * 180 / PI)); }

// x to a whole power by squaring and multiplying: as exact as repeated multiplication
// where that is exact, and at most about a thousand steps for any double.
LD wholePower(LD x, double n)
{
    // The exponent stays a double throughout, so even one far beyond 64 bits needs no integer
    // conversion. For 13 the steps are: result x, base x^2; base x^4; result x^5, base x^8; result
    // x^13.
    double e = std::fabs(n);
    LD result = 1, base = x;
    while (e > 0) {
        if (std::fmod(e, 2.0) == 1.0) result *= base;
        e = std::floor(e / 2);
        // The base is not squared after the last bit has been used. That spare square could
        // overflow and raise a flag, and guarded() would then report a fault for a result that is
        // in range.
        if (e > 0) base *= base;
    }
    // A negative exponent takes the reciprocal at the end, so zero to a negative power divides by
    // zero and is reported.
    return n < 0 ? 1 / result : result;
}

RValue F_POWER(MATH_ARGS)
{
    const double x = a[0].VAL, p = a[1].VAL;
    // Settled before the base is looked at: zero to the power 0 is 1.
    if (p == 0) return real(1);
    // Keeps a zero base away from the logarithm below, where power(0, 0.5) would raise a division
    // by zero.
    if (x == 0 && p > 0) return real(0);
    return guarded("Error in function power().", [x, p]() -> LD {
        // Whole exponents avoid the logarithm, which lets a negative base work: power(-2, 3) is
        // -8. With a fractional exponent a negative base reaches log() and is reported as invalid.
        if (std::isfinite(p) && std::floor(p) == p) return wholePower(x, p);
        return std::exp(static_cast<LD>(p) * std::log(static_cast<LD>(x)));
    });
}

RValue F_LOGN(MATH_ARGS)
{
    const LD base = a[0].VAL, x = a[1].VAL;
    // The base is the first argument: logn(2, 8) is 3. A base of 1 has logarithm 0, so the
    // division raises a flag and is reported.
    return guarded("Error in function logn().", [base, x] { return std::log(x) / std::log(base); });
}

// Comparison by the current result's kind; a replacement takes the argument whole.
RValue extreme(std::int32_t count, const RValue* a, bool largest)
{
    if (count <= 0) return RValue();
    const RValue* best = &a[0];
    for (std::int32_t i = 1; i < count; ++i) {
        bool replace;
        // The kind is read again from the best so far in each round, so with mixed arguments the
        // comparison can switch between text and numbers, and the order of the arguments can
        // affect the result.
        if (best->isString())
            replace = largest ? a[i].STR.view() > best->STR.view() : a[i].STR.view() < best->STR.view();
        else
            replace = largest ? a[i].VAL > best->VAL : a[i].VAL < best->VAL;
        // Both comparisons are strict, so of equal arguments the first one is kept.
        if (replace) best = &a[i];
    }
    return *best;
}
// extreme() of reals without text: the argument it picks is the real of this number.
double extremeOf(std::int32_t count, const double* a, bool largest)
{
    // Reads a[0] without testing the count, so at least one number is required; extreme() has its
    // own answer for an empty list.
    double best = a[0];
    for (std::int32_t i = 1; i < count; ++i)
        if (largest ? a[i] > best : a[i] < best) best = a[i];
    return best;
}
double minOf(std::int32_t count, const double* a) { return extremeOf(count, a, false); }
double maxOf(std::int32_t count, const double* a) { return extremeOf(count, a, true); }
RValue F_MIN(MATH_ARGS) { return extreme(n, a, false); }
RValue F_MAX(MATH_ARGS) { return extreme(n, a, true); }
// Looks at three arguments whatever n says, so a must hold that many.
RValue F_MIN3(MATH_ARGS) { return extreme(3, a, false); }
RValue F_MAX3(MATH_ARGS) { return extreme(3, a, true); }

RValue F_MEAN(MATH_ARGS)
{
    if (n <= 0) return RValue();
    // Summed in extended precision and rounded once, after the division.
    LD sum = 0;
    for (std::int32_t i = 0; i < n; ++i) sum += a[i].VAL;
    return real(static_cast<double>(sum / n));
}

RValue F_MEDIAN(MATH_ARGS)
{
    // Finds the middle by counting ranks, which leaves the arguments in place. For 3, 1, 2 half is
    // 1.5: 3 has two below it, 1 has just itself not above it, and 2 has one below and two not
    // above, so 2 is returned. An even count gives the lower middle: 1, 2, 3, 4 gives 2.
    const double half = n / 2.0;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t below = 0, notAbove = 0;
        for (std::int32_t j = 0; j < n; ++j) {
            if (a[j].VAL < a[i].VAL) ++below;
            // Written as a negation so that a pair with a NaN, for which neither comparison is
            // true, still counts as not above.
            if (!(a[j].VAL > a[i].VAL)) ++notAbove;
        }
        if (below < half && notAbove >= half) return a[i];
    }
    return RValue();
}

RValue F_CHOOSE(MATH_ARGS)
{
    // Must precede the unsigned cast, which would turn a negative count into a huge bound.
    if (n <= 0) return RValue();
    return a[RANDOM_BELOW(static_cast<std::uint32_t>(n))];
}

// A plain ASCII range test: it does not depend on the locale and is well defined for bytes that
// are negative as char.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the whole text as a decimal number: blanks and tabs before it, an optional sign,
// digits with an optional point (one digit at least), an optional exponent, nothing after.
bool readDecimal(std::string_view s, double& out)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    // The sign is only remembered here and applied at the very end, so the text handed to the
    // reader never carries one.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    std::string_view whole = s.substr(intStart, i - intStart);
    std::string_view fraction;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
        fraction = s.substr(fracStart, i - fracStart);
    }
    // "5." and ".5" pass, while "." or a lone sign does not.
    if (whole.empty() && fraction.empty()) return false;
    std::string_view exponent;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // Marked before the sign so that the exponent keeps it; the separate mark after the sign
        // is what rejects "1e+".
        const std::size_t expStart = ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t digits = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        if (i == digits) return false;
        exponent = s.substr(expStart, i - expStart);
    }
    // Anything left over refuses the whole text, even a trailing blank as in "12 ".
    if (i != s.size()) return false;
    // A normal form the standard reader takes whatever the locale.
    std::string text(whole.empty() ? "0" : whole);
    // Both sides of the point are always filled: "7" becomes "7.0" and ".5e3" becomes "0.5e3".
    text += '.';
    text += fraction.empty() ? std::string_view("0") : fraction;
    if (!exponent.empty()) {
        text += 'e';
        text += exponent;
    }
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars() stores nothing on this error, so v has to be set here.
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the reals: an infinity or zero, as arithmetic would give.
        const bool big = !exponent.empty() && exponent[0] != '-';
        v = big ? HUGE_VAL : 0.0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    out = negative ? -v : v;
    return true;
}

RValue F_REAL(MATH_ARGS)
{
    if (!a[0].isString()) return real(a[0].VAL);
    const std::string_view s = a[0].STR.view();
    // Text made up of control characters, spaces and DEL gives 0 without an error, as does empty
    // text. The bytes are read as unsigned char, otherwise those from 128 up would be negative and
    // pass for blanks.
    bool blank = true;
    for (unsigned char c : s)
        if (c > 32 && c != 127) blank = false;
    if (blank) return real(0);
    double v = 0;
    // Here only spaces and tabs may lead, so a line feed before a digit is an error although a
    // line feed alone counts as blank.
    if (!readDecimal(s, v)) {
        ERROR_SHOW_ACTION("Error in function real().", false);
        return real(0);
    }
    return real(v);
}

RValue F_STRING(MATH_ARGS)
{
    if (a[0].isString()) return a[0];
    return RESULT_STRING(REALTOSTRING(a[0].VAL));
}

RValue F_STRINGFORMAT(MATH_ARGS)
{
    if (a[0].isString()) return a[0];
    // The third argument is the number of decimals: -1 stands for 2, anything lower becomes 0, and
    // 18 is the most.
    std::int32_t d = ARG_INT(a[2].VAL);
    if (d == -1) d = 2;
    else if (d > 18) d = 18;
    else if (d < -1) d = 0;
    std::string text = REALTOFIXED(a[0].VAL, d);
    const std::int32_t total = ARG_INT(a[1].VAL);
    // The total is a minimum width: shorter text is padded on the left, longer text is never cut.
    // Four characters and a total of 8 get four spaces.
    if (total > static_cast<std::int64_t>(text.size())) {
        // Tested before the padding is made, so an excessive width gives an empty string and no
        // large allocation.
        if (!STRING_LENGTH_FITS(total)) return RESULT_STRING({});
        text.insert(0, static_cast<std::size_t>(total) - text.size(), ' ');
    }
    return RESULT_STRING(text);
}

RValue F_POINTDISTANCE(MATH_ARGS)
{
    // The first operand is widened so that the difference and its square are taken in extended
    // precision; where long double is wider, a distance of 1e200 does not overflow when squared.
    const LD dx = static_cast<LD>(a[2].VAL) - a[0].VAL, dy = static_cast<LD>(a[3].VAL) - a[1].VAL;
    return real(static_cast<double>(std::sqrt(dx * dx + dy * dy)));
}

RValue F_POINTDIRECTION(MATH_ARGS)
{
    const LD dx = static_cast<LD>(a[2].VAL) - a[0].VAL, dy = static_cast<LD>(a[3].VAL) - a[1].VAL;
    // Vertical directions are given as exact numbers, and two equal points give 0.
    if (dx == 0) return real(dy > 0 ? 270 : dy < 0 ? 90 : 0);
    const LD angle = std::atan2(dy, dx) * 180 / PI;
    // Turns the -180 to 180 range of atan2() into 0 to 360, counted counter-clockwise with y
    // growing downward: from (0, 0) to (1, 1) the angle is 45 and the result 315.
    return real(static_cast<double>(angle > 0 ? 360 - angle : -angle));
}

// Components within 0.0001 of a whole number become it, so right angles give exact 0.
double snapWhole(LD v)
{
    const double d = static_cast<double>(v);
    const double r = halfEven(d);
    return std::fabs(d - r) < 0.0001 ? r : d;
}
RValue F_LENGTHDIRX(MATH_ARGS) { return real(snapWhole(a[0].VAL * std::cos(a[1].VAL * PI / 180))); }
// The minus sign matches F_POINTDIRECTION: length 10 in direction 90 gives y = -10, which is
// upward.
RValue F_LENGTHDIRY(MATH_ARGS) { return real(snapWhole(-a[0].VAL * std::sin(a[1].VAL * PI / 180))); }

// Strings: bytes, positions from 1.

std::string_view str(const RValue& v) { return v.STR.view(); }

RValue F_CHR(MATH_ARGS)
{
    // Keeps the low 8 bits, so 321 gives the same byte as 65, and -1 gives byte 255.
    const char c = static_cast<char>(static_cast<std::uint32_t>(ARG_INT(a[0].VAL)) & 0xFFu);
    // The explicit length makes chr(0) a string of one zero byte; as a C string it would be empty.
    return RESULT_STRING(std::string_view(&c, 1));
}
RValue F_ORD(MATH_ARGS)
{
    const std::string_view s = str(a[0]);
    // Without the unsigned cast, bytes from 128 up could come out negative. Empty text gives 0.
    return real(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}
RValue F_STRINGLENGTH(MATH_ARGS) { return real(static_cast<double>(str(a[0]).size())); }

std::size_t findFirst(std::string_view sub, std::string_view s)
{
    // find() matches an empty text at offset 0, which would be reported as position 1; here it
    // counts as not found.
    return sub.empty() ? std::string_view::npos : s.find(sub);
}
RValue F_STRINGPOS(MATH_ARGS)
{
    const std::size_t p = findFirst(str(a[0]), str(a[1]));
    return real(p == std::string_view::npos ? 0 : static_cast<double>(p + 1));
}

std::string_view copyPart(std::string_view s, std::int32_t index, std::int32_t count)
{
    // An index below 1 starts at the first byte and keeps the full count: index -2 with count 3
    // copies bytes 1 to 3.
    const std::int64_t start = index < 1 ? 1 : index;
    // substr() throws when the start lies beyond the end, so that case leaves early. A count that
    // runs past the end is cut by substr() itself.
    if (count <= 0 || start > static_cast<std::int64_t>(s.size())) return {};
    return s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}
RValue F_STRINGCOPY(MATH_ARGS) { return RESULT_STRING(copyPart(str(a[0]), ARG_INT(a[1].VAL), ARG_INT(a[2].VAL))); }
RValue F_STRINGCHARAT(MATH_ARGS) { return RESULT_STRING(copyPart(str(a[0]), ARG_INT(a[1].VAL), 1)); }

RValue F_STRINGDELETE(MATH_ARGS)
{
    const std::string_view s = str(a[0]);
    const std::int64_t i = ARG_INT(a[1].VAL), count = ARG_INT(a[2].VAL), length = s.size();
    // Unlike copying, deleting does not move an index below 1 to the start: nothing is removed.
    if (i < 1 || i > length || count <= 0) return a[0].isString() ? a[0] : RESULT_STRING(s);
    // Limits the count to what is left: in "abcdef", index 5 and count 10 remove two bytes and
    // leave "abcd".
    const std::int64_t removed = std::min(count, length - i + 1);
    std::string out(s.substr(0, static_cast<std::size_t>(i - 1)));
    out += s.substr(static_cast<std::size_t>(i - 1 + removed));
    return RESULT_STRING(out);
}

RValue F_STRINGINSERT(MATH_ARGS)
{
    const std::string_view sub = str(a[0]), s = str(a[1]);
    if (sub.empty()) return RESULT_STRING(s);
    if (!STRING_LENGTH_FITS(static_cast<std::int64_t>(sub.size()) + static_cast<std::int64_t>(s.size())))
        return RESULT_STRING({});
    std::int64_t i = ARG_INT(a[2].VAL);
    // One past the length is allowed and appends: position 4 in "abc" puts the text at the end.
    // Positions outside the range go to the nearer end.
    i = std::clamp<std::int64_t>(i, 1, static_cast<std::int64_t>(s.size()) + 1);
    std::string out(s);
    out.insert(static_cast<std::size_t>(i - 1), sub);
    return RESULT_STRING(out);
}

// One byte in gives one byte out, so the length cannot grow and needs no limit check.
template <typename F>
RValue mapBytes(std::string_view s, F f)
{
    std::string out(s);
    for (char& c : out) c = f(c);
    return RESULT_STRING(out);
}
RValue F_STRINGLOWER(MATH_ARGS)
{
    // Only the ASCII letters, whose cases lie 32 apart, are changed; every other byte passes
    // through.
    return mapBytes(str(a[0]), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
}
RValue F_STRINGUPPER(MATH_ARGS)
{
    return mapBytes(str(a[0]), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
}

RValue F_STRINGREPEAT(MATH_ARGS)
{
    const std::string_view s = str(a[0]);
    const std::int64_t count = ARG_INT(a[1].VAL);
    if (count <= 0 || s.empty()) return RESULT_STRING({});
    // Multiplied in 64 bits and tested before reserve(), so a huge count is refused without
    // allocating.
    if (!STRING_LENGTH_FITS(count * static_cast<std::int64_t>(s.size()))) return RESULT_STRING({});
    std::string out;
    out.reserve(static_cast<std::size_t>(count) * s.size());
    for (std::int64_t i = 0; i < count; ++i) out += s;
    return RESULT_STRING(out);
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Drops the bytes the test refuses and keeps the rest in order; the result is never longer than
// the source.
template <typename F>
RValue keepBytes(std::string_view s, F keep)
{
    std::string out;
    for (char c : s)
        if (keep(c)) out += c;
    return RESULT_STRING(out);
}
RValue F_STRINGLETTERS(MATH_ARGS) { return keepBytes(str(a[0]), isLetter); }
RValue F_STRINGDIGITS(MATH_ARGS) { return keepBytes(str(a[0]), isDigit); }
RValue F_STRINGLETTERSDIGITS(MATH_ARGS)
{
    return keepBytes(str(a[0]), [](char c) { return isLetter(c) || isDigit(c); });
}

RValue F_STRINGREPLACE(MATH_ARGS)
{
    const std::string_view s = str(a[0]), sub = str(a[1]), by = str(a[2]);
    const std::size_t p = findFirst(sub, s);
    if (p == std::string_view::npos) return RESULT_STRING(s);
    // The unsigned subtraction cannot wrap: the text was found in s, so it is no longer than s.
    if (!STRING_LENGTH_FITS(static_cast<std::int64_t>(s.size() - sub.size() + by.size()))) return RESULT_STRING({});
    std::string out(s.substr(0, p));
    out += by;
    out += s.substr(p + sub.size());
    return RESULT_STRING(out);
}

RValue F_STRINGREPLACEALL(MATH_ARGS)
{
    const std::string_view s = str(a[0]), sub = str(a[1]), by = str(a[2]);
    // An empty text would match without moving forward, and the loops below would never end.
    if (sub.empty()) return RESULT_STRING(s);
    // Count first, so that a result too long is refused before anything is made.
    std::int64_t count = 0;
    // Each search resumes behind the previous match, so matches do not overlap: "aa" occurs once
    // in "aaa". The building loop steps the same way, which makes the length computed from this
    // count exact.
    for (std::size_t p = s.find(sub); p != std::string_view::npos; p = s.find(sub, p + sub.size())) ++count;
    if (count == 0) return RESULT_STRING(s);
    // The sizes are made signed because the replacement may be shorter: "aabaa" with "aa" replaced
    // by "b" has length 5 + 2 * (1 - 2) = 3.
    const std::int64_t length = static_cast<std::int64_t>(s.size()) +
                                count * (static_cast<std::int64_t>(by.size()) - static_cast<std::int64_t>(sub.size()));
    if (!STRING_LENGTH_FITS(length)) return RESULT_STRING({});
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    std::size_t from = 0;
    // Searches the source and never the output, so a replacement containing the searched text,
    // such as "a" by "aa", still ends.
    for (std::size_t p = s.find(sub); p != std::string_view::npos; p = s.find(sub, from)) {
        out.append(s.substr(from, p - from)).append(by);
        from = p + sub.size();
    }
    out.append(s.substr(from));
    return RESULT_STRING(out);
}

RValue F_STRINGCOUNT(MATH_ARGS)
{
    const std::string_view sub = str(a[0]), s = str(a[1]);
    if (sub.empty()) return real(0);
    std::int64_t count = 0;
    // Non-overlapping, as in F_STRINGREPLACEALL: "aa" occurs twice in "aaaa".
    for (std::size_t p = s.find(sub); p != std::string_view::npos; p = s.find(sub, p + sub.size())) ++count;
    return real(static_cast<double>(count));
}

#undef MATH_ARGS

// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"is_real", F_ISREAL},
    {"is_string", F_ISSTRING},
    {"random", F_RANDOM},
    {"random_set_seed", F_RANDOMSETSEED},
    {"random_get_seed", F_RANDOMGETSEED},
    {"randomize", F_RANDOMIZE},
    {"abs", F_ABS, absOf},
    {"round", F_ROUND},
    {"floor", F_FLOOR, floorOf},
    {"ceil", F_CEIL, ceilOf},
    {"sign", F_SIGN},
    {"frac", F_FRAC},
    {"sqrt", F_SQRT},
    {"sqr", F_SQR},
    {"exp", F_EXP},
    {"ln", F_LN},
    {"log2", F_LOG2},
    {"log10", F_LOG10},
    {"sin", F_SIN},
    {"cos", F_COS},
    {"tan", F_TAN},
    {"arcsin", F_ARCSIN},
    {"arccos", F_ARCCOS},
    {"arctan", F_ARCTAN},
    {"arctan2", F_ARCTAN2},
    {"degtorad", F_DEGTORAD},
    {"radtodeg", F_RADTODEG},
    {"power", F_POWER},
    {"logn", F_LOGN},
    {"min", F_MIN, minOf},
    {"max", F_MAX, maxOf},
    {"min3", F_MIN3},
    {"max3", F_MAX3},
    {"mean", F_MEAN},
    {"median", F_MEDIAN},
    {"choose", F_CHOOSE},
    {"real", F_REAL},
    {"string", F_STRING},
    {"string_format", F_STRINGFORMAT},
    {"point_distance", F_POINTDISTANCE},
    {"point_direction", F_POINTDIRECTION},
    {"lengthdir_x", F_LENGTHDIRX},
    {"lengthdir_y", F_LENGTHDIRY},
    {"chr", F_CHR},
    {"ord", F_ORD},
    {"string_length", F_STRINGLENGTH},
    {"string_pos", F_STRINGPOS},
    {"string_copy", F_STRINGCOPY},
    {"string_char_at", F_STRINGCHARAT},
    {"string_delete", F_STRINGDELETE},
    {"string_insert", F_STRINGINSERT},
    {"string_lower", F_STRINGLOWER},
    {"string_upper", F_STRINGUPPER},
    {"string_repeat", F_STRINGREPEAT},
    {"string_letters", F_STRINGLETTERS},
    {"string_digits", F_STRINGDIGITS},
    {"string_lettersdigits", F_STRINGLETTERSDIGITS},
    {"string_replace", F_STRINGREPLACE},
    {"string_replace_all", F_STRINGREPLACEALL},
    {"string_count", F_STRINGCOUNT},
};
// Checked at compile time: a new or moved entry has to stand at its place in the name table's
// order, or the build stops.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// The span points at a constant array of static lifetime, so callers may keep it.
std::span<const RBuiltinHandler> MATH_FUNCTIONS() { return kFunctions; }

}  // namespace quon
