// The mathematical and string built-ins registered so far.
#include "Function/Function_Math.h"

#include <gtest/gtest.h>

#include "../Code/Exec_TestTools.h"

namespace quon {
namespace {

class MathFunctions : public test::ExecTest {};

TEST_F(MathFunctions, Values)
{
    struct Case {
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"string(3)", "'3'"},
        {"string(-2)", "'-2'"},
        {"string(1.5)", "'1.50'"},
        {"string(2.5)", "'2.50'"},
        {"string(-0.25)", "'-0.25'"},
        {"string(100000000000000000000)", "'100000000000000000000.00'"},
        {"string(\"s\")", "'s'"},
        {"string_length(\"abc\")", "3"},
        {"string_length(\"\")", "0"},
        {"abs(-2.5)", "2.5"},
        {"max()", "0"},
        {"max(1, 3, 2)", "3"},
        {"max(\"b\", \"a\")", "'b'"},
        {"max(\"a\", 5)", "'a'"},
        {"max(1, \"z\")", "1"},
        {"floor(-1.5)", "-2"},
        {"floor(2.99)", "2"},
        {"floor(1000000000000)", "1000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(run(std::string("return ") + c.expression), std::string("ok:") + c.expected);
    }
}

}  // namespace
}  // namespace quon
