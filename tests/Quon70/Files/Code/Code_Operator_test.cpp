// Operators: results for real/real, string/string and mixed kinds, and every error.
#include "Code/Code_Operator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Code/Face/Code_Error.h"
#include "Code_TestTools.h"

namespace quon {
namespace {

using namespace common;

// Runs single operators on ready-made values, without compiling any text. The tables pair a symbol
// and its operands with an expected text, and binary() and unary() turn an outcome into such a
// text: the value as test::valueText writes it, or the bare error message. Results and errors can
// therefore share one column. The remaining tests call the rounding and quotient helpers directly,
// and check that appending to a string respects bytes shared with another value.
RValue R(double v) { return RValue::real(v); }
RValue S(const char* s) { return RValue::string(s); }

// The result as text ('abc' for strings), or the error message.
std::string binary(std::int32_t op, const RValue& a, const RValue& b) {
    // The operation takes a code object and a position for its error message; the object is never
    // compiled.
    CCode code("", true);
    G_CODE_ERROR_OCCURED = false;
    // The left operand is also where the result goes, so a copy is passed and the original stays
    // available for the comparison after a failure.
    RValue left = a;
    if (!PERFORMBINARYOPERATION(code, 1, op, left, b)) {
        // The message and the flag are global, so the text is copied out and the flag lowered
        // before the next case.
        std::string text = CODE_ERROR_STRING;
        G_CODE_ERROR_OCCURED = false;
        EXPECT_EQ(left.KIND, a.KIND);  // a failed operation leaves the left value alone
        EXPECT_EQ(left.STR.view(), a.STR.view());
        // Skips to " position " and then past the first ": " after it, which drops the prefix.
        // Only that first separator counts, so a message with a colon of its own, such as
        // "Internal error: unknown binary operator.", comes back whole.
        return text.substr(text.find(": ", text.find(" position ")) + 2);
    }
    return test::valueText(left);
}

// Works as binary() does, except that the operand is not compared after a failure.
std::string unary(std::int32_t op, const RValue& a) {
    CCode code("", true);
    G_CODE_ERROR_OCCURED = false;
    RValue v = a;
    if (!PERFORMUNARYOPERATION(code, 1, op, v)) {
        std::string text = CODE_ERROR_STRING;
        G_CODE_ERROR_OCCURED = false;
        return text.substr(text.find(": ", text.find(" position ")) + 2);
    }
    return test::valueText(v);
}

TEST(Operator, Binary) {
    struct Case { std::int32_t op; RValue a, b; const char* result; };
    // Some rows worked out: 0.1 + 0.2 is slightly above 0.3, so they are unequal. A repeat count
    // rounds halves to even, 2.5 to 2 and 3.5 to 4. Both 2147483648 times one byte and 1073741824
    // times two reach 2^31 bytes, one more than a signed 32-bit length holds. -7 div 2 cuts -3.5
    // to -3, which leaves -7 + 6 = -1 for mod. Shifting right fills with zeros: -1 is 64 one bits,
    // and 60 places leave four of them, 15.
    const Case cases[] = {
        // Comparisons: reals exactly, strings byte by byte, mixed kinds never.
        {SYM_ASSIGN, R(1), R(1), "1"}, {SYM_EQUAL, R(0.1 + 0.2), R(0.3), "0"},
        {SYM_EQUAL, S("a"), S("a"), "1"}, {SYM_NOT_EQUAL, S("a"), S("b"), "1"},
        {SYM_NOT_EQUAL, R(2), R(2), "0"}, {SYM_LESS, S("B"), S("a"), "1"},
        {SYM_LESS, S("ab"), S("abc"), "1"}, {SYM_LESS, S("\xFF"), S("a"), "0"},
        {SYM_LESS_EQUAL, R(2), R(2), "1"}, {SYM_GREATER_EQUAL, R(1), R(2), "0"},
        {SYM_GREATER, S("b"), S("a"), "1"}, {SYM_GREATER, R(3), R(-1), "1"},
        {SYM_EQUAL, S("a"), R(1), "Cannot compare arguments."},
        {SYM_LESS, R(1), S("a"), "Cannot compare arguments."},
        {SYM_ASSIGN, S(""), R(0), "Cannot compare arguments."},
        // + - * /
        {SYM_PLUS, R(2), R(3), "5"}, {SYM_PLUS, S("ab"), S("cd"), "'abcd'"},
        {SYM_PLUS, S("a"), R(1), "Wrong type of arguments to +."},
        {SYM_PLUS, R(1), S("a"), "Wrong type of arguments to +."},
        {SYM_MINUS, R(2), R(3), "-1"}, {SYM_MINUS, S("a"), S("a"), "Wrong type of arguments to -."},
        {SYM_MINUS, R(1), S("a"), "Wrong type of arguments to -."},
        {SYM_TIMES, R(2), R(3.5), "7"}, {SYM_TIMES, R(3), S("ab"), "'ababab'"},
        {SYM_TIMES, R(2.5), S("x"), "'xx'"}, {SYM_TIMES, R(3.5), S("x"), "'xxxx'"},
        {SYM_TIMES, R(0), S("x"), "''"}, {SYM_TIMES, R(-2), S("x"), "''"},
        {SYM_TIMES, R(NAN), S("x"), "''"}, {SYM_TIMES, R(1e300), S(""), "''"},
        {SYM_TIMES, S("ab"), R(3), "Wrong type of arguments to *."},
        {SYM_TIMES, S("ab"), S("c"), "Wrong type of arguments to *."},
        // A result longer than a stream string holds is refused, never allocated.
        {SYM_TIMES, R(2147483648.0), S("x"), "Resulting string is too long."},
        {SYM_TIMES, R(1073741824.0), S("ab"), "Resulting string is too long."},
        {SYM_TIMES, R(1e300), S("x"), "Resulting string is too long."},
        {SYM_TIMES, R(INFINITY), S("x"), "Resulting string is too long."},
        {SYM_DIVIDE, R(7), R(2), "3.5"}, {SYM_DIVIDE, R(1), R(0), "Division by 0."},
        {SYM_DIVIDE, R(1), R(-0.0), "Division by 0."},
        {SYM_DIVIDE, S("a"), R(1), "Wrong type of arguments to /."},
        // div and mod truncate toward zero.
        {SYM_DIV, R(7), R(2), "3"}, {SYM_DIV, R(-7), R(2), "-3"}, {SYM_DIV, R(-1), R(2), "0"},
        {SYM_DIV, R(1), R(0), "Division by 0."}, {SYM_DIV, R(1e12), R(1), "1000000000000"},
        {SYM_DIV, R(1), S("a"), "Wrong type of arguments to div."},
        {SYM_MOD, R(7), R(-2), "1"}, {SYM_MOD, R(-7), R(2), "-1"}, {SYM_MOD, R(5.5), R(2), "1.5"},
        {SYM_MOD, R(1), R(0), "Modulo by 0."}, {SYM_MOD, S("a"), R(2), "Wrong type of arguments to mod."},
        // Logic: true from 0.5 up.
        {SYM_AND, R(0.5), R(0.5), "1"}, {SYM_AND, R(1), R(0.49), "0"}, {SYM_OR, R(0.49), R(0), "0"},
        {SYM_OR, R(0), R(7), "1"}, {SYM_XOR, R(1), R(1), "0"}, {SYM_XOR, R(1), R(0), "1"},
        {SYM_AND, S("a"), R(1), "Wrong type of arguments for &&."},
        {SYM_OR, R(1), S("a"), "Wrong type of arguments for ||."},
        {SYM_XOR, S("a"), S("a"), "Wrong type of arguments for ^^."},
        // Bitwise over 64 bits after rounding halves to even.
        {SYM_BIT_OR, R(2.5), R(0), "2"}, {SYM_BIT_OR, R(3.5), R(0), "4"}, {SYM_BIT_AND, R(5), R(3), "1"},
        {SYM_BIT_XOR, R(5), R(3), "6"}, {SYM_BIT_OR, R(4294967296.0), R(1), "4294967297"},
        {SYM_BIT_OR, S("a"), R(1), "Wrong type of arguments for |."},
        {SYM_BIT_AND, S("a"), R(1), "Wrong type of arguments for &."},
        {SYM_BIT_XOR, S("a"), R(1), "Wrong type of arguments for ^."},
        {SYM_SHIFT_LEFT, R(1), R(3), "8"}, {SYM_SHIFT_LEFT, R(1), R(64), "0"},
        {SYM_SHIFT_LEFT, R(1), R(63), "-9.2233720368547758e+18"}, {SYM_SHIFT_LEFT, R(1), R(-1), "0"},
        {SYM_SHIFT_RIGHT, R(-1), R(60), "15"}, {SYM_SHIFT_RIGHT, R(256), R(4), "16"},
        {SYM_SHIFT_RIGHT, R(1), R(64), "0"}, {SYM_SHIFT_RIGHT, R(-1), R(0), "-1"},
        {SYM_SHIFT_LEFT, S("a"), R(1), "Wrong type of arguments for <<."},
        {SYM_SHIFT_RIGHT, R(1), S("a"), "Wrong type of arguments for >>."},
        // Not binary operators at all.
        {SYM_NOT, R(1), R(1), "Internal error: unknown binary operator."},
        {SYM_ADD_ASSIGN, S("a"), S("b"), "Internal error: unknown binary operator."},
    };
    for (const Case& c : cases) {
        // Shows the operands in the failure message, since the table rows carry no names.
        SCOPED_TRACE(std::to_string(c.op) + " " + test::valueText(c.a) + " " + test::valueText(c.b));
        EXPECT_EQ(binary(c.op, c.a, c.b), c.result);
    }
}

TEST(Operator, Unary) {
    struct Case { std::int32_t op; RValue a; const char* result; };
    // ~2.5 rounds to 2 first and gives -3. 1e300 does not fit 64 bits and becomes the lowest
    // integer, whose complement is the highest, printed as the nearest real, 2^63.
    const Case cases[] = {
        {SYM_NOT, R(0.5), "0"}, {SYM_NOT, R(0.49), "1"}, {SYM_PLUS, R(-3), "-3"},
        // Only a real below 0.5 gives 1: NaN is not below it.
        {SYM_NOT, R(NAN), "0"}, {SYM_NOT, R(INFINITY), "0"}, {SYM_NOT, R(-INFINITY), "1"},
        {SYM_MINUS, R(5), "-5"}, {SYM_BIT_NOT, R(0), "-1"}, {SYM_BIT_NOT, R(2.5), "-3"},
        {SYM_BIT_NOT, R(1e300), "9.2233720368547758e+18"},
        {SYM_NOT, S("a"), "Wrong type of arguments to unary operator."},
        {SYM_MINUS, S("a"), "Wrong type of arguments to unary operator."},
        {SYM_PLUS, S(""), "Wrong type of arguments to unary operator."},
        {SYM_BIT_NOT, S("a"), "Wrong type of arguments to unary operator."},
        {SYM_TIMES, R(1), "Internal error: unknown unary operator."},
        // The kind is checked before the operator.
        {SYM_TIMES, S("a"), "Wrong type of arguments to unary operator."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " " + test::valueText(c.a));
        EXPECT_EQ(unary(c.op, c.a), c.result);
    }
}

TEST(Operator, RoundingHalvesToEven) {
    // Two rows catch rounding done by adding 0.5 and cutting off: 0.49999999999999994 is the real
    // just below 0.5 and would become 1, and 4503599627370497 is 2^52 + 1, where the sum itself
    // would round up to the next even number.
    const double cases[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {0.49999999999999994, 0},
                               {2.6, 3}, {-2.6, -3}, {4503599627370497.0, 4503599627370497.0}, {1e300, 1e300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // Zero equals minus zero here, so the sign of a zero result is not checked.
        EXPECT_EQ(ROUND_HALF_EVEN(c[0]), c[1]);
    }
    EXPECT_TRUE(std::isnan(ROUND_HALF_EVEN(NAN)));
    EXPECT_EQ(ROUND_HALF_EVEN(-INFINITY), -INFINITY);
    EXPECT_EQ(ROUND_INT64(0.5), 0);
    EXPECT_EQ(ROUND_INT64(1.5), 2);
    EXPECT_EQ(ROUND_INT64(-2.5), -2);
    // NaN and numbers beyond 64 bits give the lowest integer, even for the positive 1e19.
    EXPECT_EQ(ROUND_INT64(NAN), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ROUND_INT64(1e19), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ROUND_DESIGNATOR(-0.4), 0);
    // This one clamps instead: a number too large goes to the nearer end of the 32-bit range.
    EXPECT_EQ(ROUND_DESIGNATOR(1e10), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ROUND_DESIGNATOR(-1e10), std::numeric_limits<std::int32_t>::min());
}

// The quotient of div and mod equals the truncated real, made a 32-bit integer when it
// fits (so never -0), on every edge: signs, halves, the ends of both integer ranges,
// huge reals, infinities and NaN. Compared bit for bit.
TEST(Operator, TruncatedQuotientMatchesIntegerTruncation) {
    // The plain way to compute the quotient, used as the measure. Passing through a 32-bit integer
    // removes the sign of a zero: -0.5 / 3 is cut to -0 and comes back as 0. The range check comes
    // first because converting a real that does not fit is undefined; NaN fails both comparisons
    // and is returned as it is.
    auto plain = [](double a, double b) {
        const double q = std::trunc(a / b);
        if (q >= -2147483648.0 && q <= 2147483647.0) return static_cast<double>(static_cast<std::int32_t>(q));
        return q;
    };
    // 2147483647.9 and -2147483648.9 lie just outside the 32-bit range but are cut to its ends, so
    // they still take the integer way. Dividing 1 by 1e-320 overflows to infinity.
    const double cases[][2] = {{7, 2},       {-7, 2},       {7, -2},        {-7, -2},     {-0.5, 3},
                               {0.5, -3},    {-0.0, 5},     {0, -5},        {1e300, 7},   {-1e300, 7},
                               {5e9, 1},     {-5e9, 1},     {2147483647.9, 1}, {-2147483648.9, 1},
                               {9.3e18, 1},  {-9.3e18, 1},  {9223372036854775807.0, 1}, {INFINITY, 2},
                               {-INFINITY, 2}, {1, INFINITY}, {-1, INFINITY}, {NAN, 1}, {1, 1e-320}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + " / " + std::to_string(c[1]));
        const double got = truncatedQuotient(c[0], c[1]);
        const double want = plain(c[0], c[1]);
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, want);
            // EXPECT_EQ accepts -0 for 0; only the sign bit tells them apart.
            EXPECT_EQ(std::signbit(got), std::signbit(want));
        }
    }
}

// A string held by one value grows in place; shared bytes are never changed.
TEST(Operator, AppendKeepsSharedStringsApart) {
    CCode code("", true);
    RValue a = RValue::string("ab");
    // From here both values share the same bytes, so the append below must give a its own.
    RValue copy = a;
    ASSERT_TRUE(PERFORMBINARYOPERATION(code, 1, SYM_PLUS, a, RValue::string("cd")));
    EXPECT_EQ(a.STR.view(), "abcd");
    EXPECT_EQ(copy.STR.view(), "ab");
    const char* bytes = a.STR.view().data();
    // The right operand is the value being changed, so growing it must not lose the bytes still to
    // be copied.
    ASSERT_TRUE(PERFORMBINARYOPERATION(code, 1, SYM_PLUS, a, a));  // appends itself
    EXPECT_EQ(a.STR.view(), "abcdabcd");
    a.STR.reserve(64);
    // Taken after reserve, which may move the bytes. The result needs nine of the 64 reserved and
    // a is the only holder, so an unchanged address shows that nothing was reallocated.
    bytes = a.STR.view().data();
    ASSERT_TRUE(PERFORMBINARYOPERATION(code, 1, SYM_PLUS, a, RValue::string("!")));
    EXPECT_EQ(a.STR.view().data(), bytes);
}

}  // namespace
}  // namespace quon
