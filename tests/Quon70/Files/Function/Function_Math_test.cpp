// The mathematical and string built-ins, called from script code.
#include "Function/Function_Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../Code/Exec_TestTools.h"
#include "Names/Names_Builtin.h"
#include "Support/Support_Random.h"
#include "support/CommaLocale.h"
#include "support/LogCapture.h"

namespace quon {
namespace {

// Evaluates script expressions and compares the results, either as the runner's text or as exact
// doubles, with tables of expected values. Captured messages show which inputs count as faults and
// which quietly give a limit or an empty text. The random generator is global, so the fixture
// resets it on both sides of each test, and its draws are compared with std::mt19937 under the
// same seed. Further tests call the generator and the conversion helpers directly, without script
// code.
class MathFunctions : public test::ExecTest {
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        // Tests that never set a seed rely on this: the generator then starts from seed 0.
        RANDOM_RESET();
    }
    void TearDown() override
    {
        RANDOM_RESET();
        ExecTest::TearDown();
    }
    // The value of an expression as the test tools write it.
    std::string value(const std::string& expression) { return run("return " + expression); }
    // Compiles and executes the expression itself to get at the raw double, so that random draws
    // can be compared bit for bit rather than through text.
    double number(const std::string& expression)
    {
        auto code = CCode::CREATE("return " + expression, false);
        EXPECT_TRUE(code->COMPILE()) << expression;
        RValue result;
        EXPECT_TRUE(EXECUTEIT(self, other, *code, result)) << expression;
        EXPECT_FALSE(result.isString()) << expression;
        return result.VAL;
    }
    // The text of the last error reported by a built-in ("" when none).
    std::string reported() const
    {
        // A message may carry a heading before its text. Whatever follows the last blank line is
        // returned, 4 being the length of the two line ends; without a blank line the whole
        // message is.
        if (log.entries().empty()) return "";
        const std::string& m = log.entries().back().message;
        const std::size_t p = m.rfind("\r\n\r\n");
        return p == std::string::npos ? m : m.substr(p + 4);
    }
    testing_support::LogCapture log;
};

// The expected side is a result without its "ok:" mark, or in the fault table the message that
// must be reported.
struct Case {
    const char* expression;
    const char* expected;
};

TEST_F(MathFunctions, KindsRoundingAndSigns)
{
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4. round stops at the 64-bit
    // limits, floor and ceil at the 32-bit ones, so floor(1000000000000) is 2147483647. Angles run
    // counterclockwise while y grows downwards, so a point 10 below lies at 270 degrees and
    // lengthdir_y(10, 90) is -10. lengthdir_x(2, 60) must be exactly 1, without the residue a
    // plain cosine may leave.
    const Case cases[] = {
        {"is_real(1)", "1"},        {"is_real('a')", "0"},       {"is_string('a')", "1"},   {"is_string(2)", "0"},
        {"abs(-2.5)", "2.5"},       {"round(2.5)", "2"},         {"round(3.5)", "4"},       {"round(-0.5)", "0"},
        {"round(-2.5)", "-2"},      {"round(1.5)", "2"},         {"round(power(10, 300))", "9.2233720368547758e+18"},
        {"round(-power(10, 300))", "-9.2233720368547758e+18"},            {"floor(-1.5)", "-2"},     {"floor(2.99)", "2"},
        {"floor(1000000000000)", "2147483647"},                  {"floor(-1000000000000)", "-2147483648"},
        {"ceil(1.01)", "2"},        {"ceil(-1.5)", "-1"},        {"ceil(1000000000000)", "2147483647"},
        {"sign(-3)", "-1"},         {"sign(0)", "0"},            {"sign(0.001)", "1"},      {"frac(2.75)", "0.75"},
        {"frac(-2.75)", "-0.75"},   {"frac(3)", "0"},            {"sqr(-3)", "9"},          {"sqr(power(10, 200))", "inf"},
        {"degtorad(180)", "3.1415926535897931"},                 {"radtodeg(pi)", "180"},
        {"power(2, 10)", "1024"},   {"power(2, -2)", "0.25"},    {"power(5, 0)", "1"},      {"power(0, 3)", "0"},
        {"power(-2, 3)", "-8"},     {"power(1, 1000000000000000)", "1"},     {"power(-1, 1000000000000001)", "-1"},
        {"power(4, 0.5)", "2"},     {"power(3, 3)", "27"},       {"logn(2, 8)", "3"},       {"sqrt(16)", "4"},
        {"exp(0)", "1"},            {"ln(1)", "0"},              {"log2(8)", "3"},          {"log10(1000)", "3"},
        {"arctan2(1, 0)", "1.5707963267948966"},                 {"arcsin(1)", "1.5707963267948966"},
        {"point_direction(0, 0, 0, 10)", "270"},                 {"point_direction(0, 0, -1, 0)", "180"},
        {"point_direction(0, 0, 1, -1)", "45"},                  {"point_direction(0, 0, 0, -3)", "90"},
        {"point_direction(5, 5, 5, 5)", "0"},                    {"point_direction(0, 0, 1, 1)", "315"},
        {"point_distance(0, 0, 3, 4)", "5"},                     {"lengthdir_x(10, 90)", "0"},
        {"lengthdir_y(10, 90)", "-10"},                          {"lengthdir_x(10, 180)", "-10"},
        {"lengthdir_y(10, 0)", "0"},                             {"lengthdir_x(2, 60)", "1"}, {"lengthdir_x(2, 30)", "1.7320508075688772"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), std::string("ok:") + c.expected);
    }
    // Overflow in sqr and clamping in round, floor and ceil are ordinary results, not reported
    // faults.
    EXPECT_TRUE(log.entries().empty());
}

// Each guarded function's fault reports its own message and gives 0.
TEST_F(MathFunctions, GuardedFunctionsReportTheirFaults)
{
    // The power rows cover three separate faults: a negative base with a fractional exponent, zero
    // raised to a negative exponent, and a result beyond the range of a double. For logn, both
    // base 1, whose logarithm is 0, and a negative base are refused.
    const Case cases[] = {
        {"sqrt(-4)", "Cannot apply sqrt to negative number."},
        {"exp(1000)", "Error in function exp()."},
        {"ln(0)", "Error in function ln()."},
        {"ln(-1)", "Error in function ln()."},
        {"log2(0)", "Error in function log2()."},
        {"log10(-5)", "Error in function log10()."},
        {"arcsin(2)", "Error in function arcsin()."},
        {"arccos(-1.5)", "Error in function arccos()."},
        {"power(-8, 1/3)", "Error in function power()."},
        {"power(0, -1)", "Error in function power()."},
        {"power(10, 400)", "Error in function power()."},
        {"logn(1, 5)", "Error in function logn()."},
        {"logn(-2, 5)", "Error in function logn()."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // Cleared for each row, so that the count of one below belongs to this expression alone.
        log.clear();
        EXPECT_EQ(value(c.expression), "ok:0");
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(reported(), c.expected);
    }
    // Underflow is no fault; arctan and arctan2 have none to report.
    log.clear();
    EXPECT_EQ(value("exp(-1000)"), "ok:0");
    EXPECT_EQ(value("arctan2(0, 0)"), "ok:0");
    EXPECT_EQ(value("arctan(power(10, 308))"), "ok:1.5707963267948966");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(MathFunctions, TheGeneratorFollowsItsSeed)
{
    EXPECT_EQ(value("random_get_seed()"), "ok:0");
    run("random_set_seed(7)");
    EXPECT_EQ(value("random_get_seed()"), "ok:7");
    // A draw is the 32-bit output divided by 2 to the power 32, so it can reach 0 but not 1. Here
    // it is about 0.076.
    EXPECT_EQ(number("random(1)"), 327741615.0 / 4294967296.0);
    std::mt19937 reference(7);
    // Pins the reference's first output and also moves it one step on, level with the generator
    // under test.
    EXPECT_EQ(reference(), 327741615u);
    // The draw has changed the reported seed to the bitwise complement of 7: 4294967295 - 7 =
    // 4294967288.
    EXPECT_EQ(value("random_get_seed()"), "ok:4294967288");
    // The complement is the seed in use: the sequence goes on from the reference's second output.
    EXPECT_EQ(number("random(4294967296)"), static_cast<double>(reference()));
    // Seeds are reduced to their low 32 bits: -1 becomes 4294967295, and 4294967296 + 5 becomes 5.
    run("random_set_seed(-1)");
    EXPECT_EQ(value("random_get_seed()"), "ok:4294967295");
    run("random_set_seed(4294967296 + 5)");
    EXPECT_EQ(value("random_get_seed()"), "ok:5");
    // The same seed, the same sequence.
    run("random_set_seed(123)");
    // The two initialisers run from left to right, so the names match the order of the draws.
    const double first = number("random(1000)"), second = number("random(1000)");
    run("random_set_seed(123)");
    EXPECT_EQ(number("random(1000)"), first);
    EXPECT_EQ(number("random(1000)"), second);
}

TEST_F(MathFunctions, DrawsDerivedFromOutputs)
{
    RANDOM_SET_SEED(99);
    std::mt19937 reference(99);
    // Four successive outputs, in order. The checks below use them up one after another, so a call
    // that drew too many or too few would upset those that follow.
    const std::uint32_t u1 = reference(), u2 = reference(), u3 = reference(), u4 = reference();
    // The upper half of the 64-bit product scales the output into 0 to 9: an output of 2147483648,
    // half the range, would give 5.
    EXPECT_EQ(RANDOM_BELOW(10), static_cast<std::uint32_t>((static_cast<std::uint64_t>(u1) * 10) >> 32));
    // A limit of 0 gives 0 and draws nothing, since the next check still starts from the second
    // output.
    EXPECT_EQ(RANDOM_BELOW(0), 0u);
    // The first of the two outputs forms the low half. The second loses its top bit before it
    // becomes the high half, so the joined value fits a signed 64-bit integer without turning
    // negative.
    const std::uint64_t joined = (static_cast<std::uint64_t>(u3 & 0x7fffffffu) << 32) | u2;
    EXPECT_EQ(RANDOM_BELOW64(1000000007), static_cast<std::int64_t>(joined % 1000000007));
    EXPECT_EQ(RANDOM_BELOW64(0), 0);
    // Uses the fourth output, which also shows that RANDOM_BELOW64(0) drew nothing.
    EXPECT_EQ(RANDOM_REAL(), u4 / 4294967296.0);
}

TEST_F(MathFunctions, DrawsAmongAllowedValuesTakeThePlainDraws)
{
    // Across several rebuilds of the state, the outputs are the reference's.
    RANDOM_SET_SEED(5);
    std::mt19937 reference(5);
    // The state holds 624 words, so 2000 outputs pass the rebuilds at 624, 1248 and 1872.
    for (int k = 0; k < 2000; ++k) ASSERT_EQ(RANDOM_NEXT(), reference()) << k;

    // RANDOM_BELOW again and again until an allowed value: the same values, and the
    // generator left where the loop leaves it.
    struct Draws {
        // Bit v of the mask set means that the value v may be returned.
        std::uint32_t n, allowed;
    };
    // In order: only 5; all of 0 to 8; the two ends 0 and 8; only 2; only 31, with the largest n a
    // 32-bit mask can serve; and a mask whose bits from 9 up lie outside n, which leaves only 0.
    const Draws cases[] = {{9, 1u << 5}, {9, 0x1FF}, {9, 1u << 8 | 1u}, {3, 4}, {32, 1u << 31}, {9, 0xFFFFFE01}};
    for (const Draws& c : cases) {
        SCOPED_TRACE(c.allowed);
        // The sum may wrap, which is well defined for unsigned numbers. What matters is that the
        // second seeding below uses the same expression and so replays the same outputs.
        RANDOM_SET_SEED(c.n * 1000 + c.allowed);
        std::vector<std::uint32_t> plain;
        for (int k = 0; k < 300; ++k) {
            std::uint32_t v;
            // The plain method, kept as the yardstick: draw, and throw away what the mask forbids.
            // The shift stays in range because n is at most 32, so v is at most 31.
            do v = RANDOM_BELOW(c.n);
            while (!(c.allowed >> v & 1u));
            plain.push_back(v);
        }
        // One output beyond the 300 accepted values. Getting the same one after the replay proves
        // that rejected draws were consumed too, not just that the results agree.
        const std::uint32_t after = RANDOM_NEXT();
        RANDOM_SET_SEED(c.n * 1000 + c.allowed);
        for (std::uint32_t v : plain) ASSERT_EQ(RANDOM_BELOW_AMONG(c.n, c.allowed), v);
        EXPECT_EQ(RANDOM_NEXT(), after);
    }

    // Nothing allowed below n, no n or too large an n: n, and nothing drawn.
    RANDOM_SET_SEED(3);
    // Remembers the seed's first output; finding it again after the four refused calls shows that
    // none of them advanced the generator.
    const std::uint32_t first = RANDOM_NEXT();
    RANDOM_SET_SEED(3);
    EXPECT_EQ(RANDOM_BELOW_AMONG(9, 1u << 9), 9u);
    EXPECT_EQ(RANDOM_BELOW_AMONG(32, 0), 32u);
    EXPECT_EQ(RANDOM_BELOW_AMONG(0, 1), 0u);
    EXPECT_EQ(RANDOM_BELOW_AMONG(33, 1), 33u);
    EXPECT_EQ(RANDOM_NEXT(), first);
}

TEST_F(MathFunctions, MinMaxMeanMedianChoose)
{
    // An empty argument list gives 0. Text counts as 0 among numbers, so mean('a', 4) is 2, and
    // median('x', 2, -1) picks the text itself as the middle of -1, 0, 2. An even count takes the
    // lower middle: median(1, 2, 3, 4) is 2, not 2.5. Text is ordered by character code, which
    // puts 'B' before 'a'.
    const Case cases[] = {
        {"min()", "0"},                 {"max()", "0"},                 {"min(3, 1, 2)", "1"},
        {"max(1, 3, 2)", "3"},          {"max('b', 'a')", "'b'"},       {"min('b', 'a')", "'a'"},
        {"max('a', 5)", "'a'"},         {"max(1, 'z')", "1"},           {"min(1, 'z')", "'z'"},
        {"min('a', 'B')", "'B'"},       {"min3(4, 2, 9)", "2"},         {"max3('x', 'y', 'a')", "'y'"},
        {"mean()", "0"},                {"mean(1, 2, 3, 4)", "2.5"},    {"mean('a', 4)", "2"},
        {"median()", "0"},              {"median(5)", "5"},             {"median(1, 2, 3, 4)", "2"},
        {"median(3, 1, 2)", "2"},       {"median('x', 2, -1)", "'x'"},   {"median(2, 2, 2, 9)", "2"},
        {"choose()", "0"},              {"choose('only')", "'only'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), std::string("ok:") + c.expected);
    }
    // choose picks by the generator's integer below the count, the kind kept.
    RANDOM_SET_SEED(11);
    std::mt19937 reference(11);
    // The same scaling as in RANDOM_BELOW, with the count of 3 arguments as the limit.
    const std::uint32_t pick = static_cast<std::uint32_t>((static_cast<std::uint64_t>(reference()) * 3) >> 32);
    const char* expected[] = {"ok:'a'", "ok:2", "ok:'c'"};
    EXPECT_EQ(value("choose('a', 2, 'c')"), expected[pick]);
}

TEST_F(MathFunctions, RealReadsWholeDecimalTexts)
{
    // Leading blanks and control characters such as chr(1) are skipped, and a text with nothing
    // else in it is 0 without a fault. Exponents beyond the range of a double give an infinity or
    // 0, also without a fault.
    const Case cases[] = {
        {"real(4)", "4"},       {"real('  12.5')", "12.5"}, {"real('\t-3')", "-3"},  {"real('+7')", "7"},
        {"real('.5')", "0.5"},  {"real('5.')", "5"},        {"real('1e3')", "1000"}, {"real('2E-2')", "0.02"},
        {"real('')", "0"},      {"real('   ')", "0"},       {"real(chr(9) + chr(1))", "0"},
        {"real('1e999')", "inf"}, {"real('-1e999')", "-inf"}, {"real('1e-999')", "0"},
        {"real('000123')", "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), std::string("ok:") + c.expected);
    }
    EXPECT_TRUE(log.entries().empty());
    // The number must reach the end of the text, so even one trailing blank is a fault. An
    // exponent needs digits, hexadecimal is not read, and a leading chr(0) is not skipped the way
    // chr(1) is.
    const char* bad[] = {"real('12.5 ')", "real('abc')", "real('1e')", "real('.')", "real('-')", "real('1.2.3')",
                         "real('0x10')", "real('1 2')", "real(' +-1')", "real('1e+')", "real(chr(0) + '1')"};
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        log.clear();
        EXPECT_EQ(value(b), "ok:0");
        EXPECT_EQ(reported(), "Error in function real().");
    }
}

TEST_F(MathFunctions, NumbersAsText)
{
    // Exact ties go to the even digit: 2.5 gives '2' and -1.25 gives '-1.2'. The double nearest to
    // -0.005 lies slightly beyond the tie, so it gives '-0.01'. Of the unusual decimal counts, -1
    // means two, -7 means none, and 25 is capped. The width only pads on the left: 12345 in a
    // width of 2 stays whole, and text is passed through without padding.
    const Case cases[] = {
        {"string(3)", "'3'"},
        {"string(-2)", "'-2'"},
        {"string(1.5)", "'1.50'"},
        {"string(2.5)", "'2.50'"},
        {"string(-0.25)", "'-0.25'"},
        {"string(-0.005)", "'-0.01'"},
        {"string(1000000000000000 + 0.5)", "'1000000000000000.50'"},
        {"string(100000000000000000000)", "'100000000000000000000.00'"},
        {"string(9007199254740992)", "'9007199254740992'"},
        {"string(\"s\")", "'s'"},
        {"string_format(3.14159, 8, 3)", "'   3.142'"},
        {"string_format(2, 0, -1)", "'2.00'"},
        {"string_format(1, 0, 25)", "'1.000000000000000000'"},
        {"string_format(1.5, 0, -7)", "'2'"},
        {"string_format(2.5, 1, 0)", "'2'"},
        {"string_format(-1.25, 7, 1)", "'   -1.2'"},
        {"string_format(12345, 2, 0)", "'12345'"},
        {"string_format('x', 10, 2)", "'x'"},
        {"string_format(1000000000000000 + 0.5, 0, 1)", "'1000000000000000.5'"},
    };
    // A player's language never changes the point.
    testing_support::inBothLocales([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.expression);
            EXPECT_EQ(value(c.expression), std::string("ok:") + c.expected);
        }
        const std::string huge = value("string(power(10, 308))");
        // 309 integer digits, the exact binary value, and two decimals.
        ASSERT_EQ(huge.size(), std::string("ok:''").size() + 309 + 3);
        // Only the leading 16 digits are compared, since the double nearest to 10 to the power 308
        // is not exactly that number and its later digits differ from 0.
        EXPECT_EQ(huge.substr(0, 20), "ok:'1000000000000000");
        EXPECT_EQ(huge.substr(huge.size() - 4), ".00'");
    });
}

// Positions count from 1, and the functions differ in how they treat a position outside the text.
// string_copy moves a start below 1 up to 1, string_insert clamps at both ends, but string_delete
// with a start of 0 changes nothing. An empty search text matches nowhere, so replacing or
// counting it has no effect.
TEST_F(MathFunctions, StringFunctions)
{
    // chr takes the low byte, so 321 - 256 = 65 gives 'A'. A number has string length 0. Repeat
    // counts round to even: 2.5 gives two copies, 3.5 gives four. Replacing goes on after the
    // inserted text, so 'aaa' with 'a' turned into 'aa' ends at six letters instead of growing
    // forever. Matches do not overlap: 'aaa' holds 'aa' once. string_lower leaves byte 200 as it
    // is.
    const Case cases[] = {
        {"chr(65)", "'A'"},
        {"chr(321)", "'A'"},
        {"ord('')", "0"},
        {"ord('a')", "97"},
        {"ord(chr(200))", "200"},
        {"string_length('abc')", "3"},
        {"string_length(5)", "0"},
        {"string_pos('bc', 'abcbc')", "2"},
        {"string_pos('', 'abc')", "0"},
        {"string_pos('x', 'abc')", "0"},
        {"string_copy('abcdef', 0, 3)", "'abc'"},
        {"string_copy('abcdef', 5, 10)", "'ef'"},
        {"string_copy('abcdef', 7, 1)", "''"},
        {"string_copy('abcdef', 2, -1)", "''"},
        {"string_copy('abcdef', -5, 2)", "'ab'"},
        {"string_char_at('abc', 0)", "'a'"},
        {"string_char_at('abc', 4)", "''"},
        {"string_char_at('abc', 2)", "'b'"},
        {"string_delete('abcdef', 0, 2)", "'abcdef'"},
        {"string_delete('abcdef', 5, 10)", "'abcd'"},
        {"string_delete('abcdef', 2, 2)", "'adef'"},
        {"string_delete('abc', 4, 1)", "'abc'"},
        {"string_insert('X', 'abc', 0)", "'Xabc'"},
        {"string_insert('X', 'abc', 10)", "'abcX'"},
        {"string_insert('X', 'abc', 2)", "'aXbc'"},
        {"string_insert('', 'abc', 2)", "'abc'"},
        {"string_lower('AbC' + chr(200))", "'abc" "\xc8" "'"},
        {"string_upper('aBc1')", "'ABC1'"},
        {"string_repeat('ab', 2.5)", "'abab'"},
        {"string_repeat('ab', 3.5)", "'abababab'"},
        {"string_repeat('ab', 0)", "''"},
        {"string_repeat('ab', -2)", "''"},
        {"string_letters('a1B2_c')", "'aBc'"},
        {"string_digits('a1B2_c3')", "'123'"},
        {"string_lettersdigits('a1 B2_c!')", "'a1B2c'"},
        {"string_replace('abcabc', 'b', 'X')", "'aXcabc'"},
        {"string_replace('abc', '', 'X')", "'abc'"},
        {"string_replace_all('abcabc', 'b', 'XY')", "'aXYcaXYc'"},
        {"string_replace_all('aaa', 'a', 'aa')", "'aaaaaa'"},
        {"string_replace_all('aaaa', 'aa', 'b')", "'bb'"},
        {"string_replace_all('abc', '', 'x')", "'abc'"},
        {"string_replace_all('abc', 'x', 'y')", "'abc'"},
        {"string_count('aa', 'aaaa')", "2"},
        {"string_count('aa', 'aaa')", "1"},
        {"string_count('', 'aaa')", "0"},
        {"string_count('b', 'abcb')", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), std::string("ok:") + c.expected);
    }
    EXPECT_TRUE(log.entries().empty());
}

// Results that would outgrow a string are refused as a number times a string is.
TEST_F(MathFunctions, OverlongResultsAreRefused)
{
    // The results would take 6,000,000,000 and 3,000,000,000 characters, both above 2147483647,
    // although each argument taken alone has an ordinary length.
    const char* cases[] = {
        "string_repeat('abc', 2000000000)",
        "string_replace_all(string_repeat('a', 100000), 'a', string_repeat('b', 30000))",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        log.clear();
        // The refused result is an empty text, not the number 0 that the mathematical faults give.
        EXPECT_EQ(value(c), "ok:''");
        EXPECT_EQ(reported(), "Resulting string is too long.");
    }
}

TEST_F(MathFunctions, NoneOfTheUnitsNamesWaits)
{
    for (std::int32_t id = 0; id < THE_NUMB(); ++id) {
        if (BUILTIN_ROUTINE(MATH_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME)) {
            // Where the unit knows a name, the function table must hold this unit's routine and
            // not a placeholder or another one.
            EXPECT_EQ(THE_FUNCTIONS[id].F_ROUTINE, BUILTIN_ROUTINE(MATH_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME))
            << THE_FUNCTIONS[id].F_NAME;
        }
    }
    std::int32_t count = 0;
    for (const auto& f : common::BUILTIN_FUNCTIONS) count += BUILTIN_ROUTINE(MATH_FUNCTIONS(), f.name) != nullptr;
    // Adding a routine to the unit or taking one out means changing this number.
    EXPECT_EQ(count, 60);
    // A name belonging to another unit gives null; the lookup does not fall back to anything.
    EXPECT_EQ(BUILTIN_ROUTINE(MATH_FUNCTIONS(), "draw_sprite"), nullptr);
}

TEST(HelperConversions, IntegersYesAndHashes)
{
    // Halves go to the even neighbour on both sides of zero: 2.5 and -2.5 lose their half, while
    // 3.5 goes up to 4.
    EXPECT_EQ(ARG_INT(2.5), 2);
    EXPECT_EQ(ARG_INT(3.5), 4);
    EXPECT_EQ(ARG_INT(-2.5), -2);
    // NaN becomes 0, while infinities and numbers out of range stop at the nearest limit.
    EXPECT_EQ(ARG_INT(NAN), 0);
    EXPECT_EQ(ARG_INT(INFINITY), 2147483647);
    EXPECT_EQ(ARG_INT(-INFINITY), -2147483647 - 1);
    EXPECT_EQ(ARG_INT(3e9), 2147483647);
    EXPECT_EQ(ARG_INT(2147483647.4), 2147483647);
    EXPECT_EQ(ARG_INT64(1e300), INT64_MAX);
    EXPECT_EQ(ARG_INT64(-1e300), INT64_MIN);
    // The boundary for yes is 0.5 itself, not merely anything other than 0.
    EXPECT_TRUE(ARG_YES(0.5));
    EXPECT_FALSE(ARG_YES(0.49));
    EXPECT_EQ(RESULT_YESNO(true).VAL, 1);
    // A plain # turns into a carriage return, and \\# into a literal # without its backslash.
    EXPECT_EQ(STRING_REPLACE_HASH("a#b\\#c#"), "a\rb#c\r");
    // A backslash that does not stand before a # is kept, even as the last character.
    EXPECT_EQ(STRING_REPLACE_HASH("\\x\\"), "\\x\\");
    // Negative zero must not show its sign.
    EXPECT_EQ(REALTOSTRING(-0.0), "0");
    EXPECT_EQ(REALTOSTRING(1e19), "10000000000000000000.00");
}

// Whole numbers within the 64-bit range are written without decimals, everything else
// with two, at the edges of both.
TEST(HelperConversions, WholeNumbersAndTheRestAsText)
{
    // 4503599627370495.5 is the largest double that still has a fraction; from 4503599627370496 on
    // they are all whole. 9223372036854774784 is the largest double below 2 to the power 63. The
    // lower limit, -9223372036854775808, would fit a 64-bit integer but is still written with
    // decimals, so the whole-number form excludes both ends. 1e-300 is not whole, hence "0.00"
    // rather than "0".
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {7, "7"},
        {-7, "-7"},
        {0.5, "0.50"},
        {-0.5, "-0.50"},
        {2.5, "2.50"},
        {-2.5, "-2.50"},
        {1e-300, "0.00"},
        {4503599627370495.5, "4503599627370495.50"},
        {4503599627370496.0, "4503599627370496"},
        {9223372036854774784.0, "9223372036854774784"},
        {-9223372036854774784.0, "-9223372036854774784"},
        {-9223372036854775808.0, "-9223372036854775808.00"},
        {9223372036854775808.0, "9223372036854775808.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(REALTOSTRING(c.x), c.text) << c.x;
    // Values that are not finite must take the two-decimal path, so they are compared with its
    // output and not with a fixed text.
    for (double x : {NAN, INFINITY, -INFINITY}) EXPECT_EQ(REALTOSTRING(x), REALTOFIXED(x, 2)) << x;
}

}  // namespace
}  // namespace quon
