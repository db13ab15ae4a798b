// Optimiser: folded constants, locals bound by var, simple variables, and compile
// failures from folding.
#include "Code/Code_Phase4.h"

#include <gtest/gtest.h>

#include "Code_TestTools.h"

namespace quon {
namespace {

using test::compileError;

class Optimizer : public test::CodeTest {};

TEST_F(Optimizer, FoldsConstants) {
    struct Case { const char* text; const char* result; };
    const Case cases[] = {
        {"2 + 3 * 4", "OK 14"},
        {"-5", "OK -5"},
        {"'ab' + \"cd\"", "OK 'abcd'"},
        {"3 * 'ab'", "OK 'ababab'"},
        {"(1 < 2) && !0", "OK 1"},
        {"7 div 2 + 7 mod -2", "OK 4"},
        {"$10 | 1 << 2", "OK 20"},
        {"pi * 2 > 6.28", "OK 1"},
        {"a + 2 * 3", "OK (a#-6 + 6)"},
        {"1 + 2 + a", "OK (3 + a#-6)"},
        {"a + 1 + 2", "OK ((a#-6 + 1) + 2)"},
        {"-(2).x", "OK (-x#2)"},
        {"abs(1 + 1)", "OK abs(2)"},
        {"1 / 0", "expr:5 Division by 0."},
        {"1 mod 0", "expr:7 Modulo by 0."},
        {"'a' + 1", "expr:7 Wrong type of arguments to +."},
        {"-'a'", "expr:2 Wrong type of arguments to unary operator."},
        {"'a' < 1", "expr:7 Cannot compare arguments."},
        // Strings past the folding size are left to run time, even those too long to exist.
        {"4294967296 * 'x'", "OK (4294967296 * 'x')"},
        {"2147483647 * 'a'", "OK (2147483647 * 'a')"},
        {"65537 * 'a'", "OK (65537 * 'a')"},
        {"32769 * 'ab'", "OK (32769 * 'ab')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(compileError(c.text, true), c.result);
    }
}

TEST_F(Optimizer, ProgramRewrites) {
    struct Case { const char* text; const char* result; };
    const Case cases[] = {
        // An error in code that would never run still fails the compile.
        {"if 0 { x = 1 / 0 }", "1:16 Division by 0."},
        {"var i; i = 3", "OK {var(0); i#-7 = 3}"},
        {"i = 3; var i", "OK {i#-6 = 3; var(0)}"},
        {"a = 1 { var j } { j = 1 } j = 2", "OK {a#-6 = 1; {var(0)}; {j#-7 = 1}; j#-7 = 2}"},
        {"var k; other.k = 1; k[2] = 1", "OK {var(0); k#-2 = 1; k@-7[2] = 1}"},
        {"other.x = global.x + x", "OK {x#-2 = (x#-5 + x#-6)}"},
        {"(a + b).x = 1", "OK {x@(a#-6 + b#-6) = 1}"},
        {"x[2] = 1", "OK {x@-6[2] = 1}"},
        {"'s'.x = 1", "1:1 Left hand side must be a real value."},
        {"y = 's'.x", "1:5 Left hand side must be a real value."},
        {"(2.5).x = 1", "OK {x#2 = 1}"},
        {"(3.5).x = 1", "OK {x#4 = 1}"},
        {"obj_ball.x = 1", "OK {x#3 = 1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(compileError(c.text), c.result);
    }
}

// Up to the folding size a string still folds, operand by operand.
TEST_F(Optimizer, FoldsStringsUpToTheirSize) {
    const std::string big(65535, 'b');
    CCode code("'a' + 65535 * 'b'", true);
    ASSERT_TRUE(code.COMPILE());
    ASSERT_EQ(code.I_KIND, CODE_CONSTANT);
    EXPECT_TRUE(code.I_VALUE.STR.view() == "a" + big);
    // One byte more: the operands are folded, the sum is not.
    CCode past("'ab' + 65535 * 'b'", true);
    ASSERT_TRUE(past.COMPILE());
    ASSERT_EQ(past.I_KIND, CODE_EXPRESSION);
    ASSERT_EQ(past.I_TOKEN.ITEMNUMB(), 2);
    EXPECT_EQ(past.I_TOKEN.ITEMS[1].KIND, NODE_CONSTANT);
    EXPECT_TRUE(past.I_TOKEN.ITEMS[1].VALUE.STR.view() == big);
    CCode statement("exit; x = 2147483647 * \"a\";", false);
    EXPECT_TRUE(statement.COMPILE());
}

TEST_F(Optimizer, KeepsConstantPrefixChild) {
    CCode code("other.x", true);
    ASSERT_TRUE(code.COMPILE());
    ASSERT_EQ(code.I_TOKEN.KIND, NODE_SIMPLE_VARIABLE);
    EXPECT_EQ(code.I_TOKEN.IND2, DESIGNATOR_OTHER);
    ASSERT_EQ(code.I_TOKEN.ITEMNUMB(), 1);
    EXPECT_EQ(code.I_TOKEN.ITEMS[0].KIND, NODE_CONSTANT);
    EXPECT_EQ(code.I_KIND, CODE_EXPRESSION);
}

}  // namespace
}  // namespace quon
