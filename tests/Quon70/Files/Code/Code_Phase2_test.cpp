// Name resolution: values of number texts, what a name resolves to, and the user
// variable name table.
#include "Code/Code_Phase2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Code/Face/Code_Variable.h"
#include "Code_TestTools.h"
#include "Names/Names_Builtin.h"

namespace quon {
namespace {

using namespace common;

// Checks the step that turns lexer tokens into tokens carrying values and ids. resolved() runs
// both conversions and writes the second list as one line of text, so a single comparison covers
// the symbol, detail and position of each token. The other tests call the lookups directly. User
// variable names get ids from a table that outlives a single lookup, so the names used to test it
// must not have been registered earlier.
class Names : public test::CodeTest {};

TEST_F(Names, NumberValues) {
    struct Case { const char* text; double value; };
    // The first dot starts the fraction and later ones are skipped, so 1.2.3 reads as 1.23. After
    // $ the digits are hexadecimal in either case: $aB is 10 * 16 + 11 = 171. The last number
    // exceeds a signed 64-bit integer.
    const Case cases[] = {
        {"0", 0}, {"42", 42}, {".5", 0.5}, {"5.", 5}, {"1.2.3", 1.23}, {"1..5", 1.5},
        {"$FF", 255}, {"$ff", 255}, {"$10", 16}, {"$", 0}, {"$aB", 171},
        {"12345678901234567890", 12345678901234567890.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(NUMBER_VALUE(c.text), c.value);
    }
}

// Each name token as symbol:ind or symbol:value.
std::string resolved(std::string_view text) {
    CCode code(text, false);
    RTokenList1 list1;
    // The lexer has to accept every text given here, so FAIL means that the name resolution
    // refused it.
    EXPECT_TRUE(CODE_CONVERT1(text, list1));
    RTokenList2 list2;
    if (!CODE_CONVERT2(code, list1, list2))
        return "FAIL";
    std::string out;
    for (const RToken2& t : list2.ITEMS) {
        if (!out.empty())
            out += " ";
        // Symbols without a detail below show only their number and position.
        out += std::to_string(t.SYMBOL);
        if (t.SYMBOL == SYM_CONSTANT)
            out += test::cat(":", test::valueText(t.VAL));
        else if (t.SYMBOL == SYM_FUNCTION)  // built-ins by name: their ids follow the table
            out += test::cat(":", t.IND >= 0 && t.IND < static_cast<std::int32_t>(std::size(BUILTIN_FUNCTIONS))
                                      ? std::string(BUILTIN_FUNCTIONS[t.IND].name)
                                      : std::to_string(t.IND));
        else if (t.SYMBOL == SYM_VARIABLE)
            out += test::cat(":", CODE_VARIABLE_FIND_NAME(t.IND));
        out += test::cat("@", std::to_string(t.POSITION));
    }
    return out;
}

TEST_F(Names, WhatNamesBecome) {
    struct Case { const char* text; const char* tokens; };
    // In obj_ball.x the object becomes the constant 3 and x a variable; the closing -2 stands at
    // 11, one past the ten characters. A name is taken as a function only when '(' follows, spaces
    // allowed, so a lone abs is a variable. Case counts: Self is no constant.
    const Case cases[] = {
        {"c_red", "5:255@1 -2@6"},
        {"c_red(1)", "FAIL"},   // followed by '(' it is looked up as a function only
        {"abs (1)", "6:abs@1 106@5 5:1@6 107@7 -2@8"},
        {"abs", "7:abs@1 -2@4"},
        {"obj_ball.x", "5:3@1 112@9 7:x@10 -2@11"},
        {"scr(ext(max()))", "6:100000@1 106@4 6:500000@5 106@8 6:max@9 106@12 107@13 107@14 107@15 -2@16"},
        {"'s' $1F", "5:'s'@1 5:31@5 -2@8"},
        {"self other all noone global local true false",
         "5:-1@1 5:-2@6 5:-3@12 5:-4@16 5:-5@22 5:-7@29 5:1@35 5:0@40 -2@45"},
        {"Self", "7:Self@1 -2@5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(resolved(c.text), c.tokens);
    }
}

TEST_F(Names, ScriptsHideExtensionsHideBuiltins) {
    // Both lookups know abs, so the id shows which is asked first: script 7 gives 100000 + 7. Only
    // the extension knows floor, giving 500000 + 2.
    CODE_GAME_NAMES.SCRIPT_FIND = [](std::string_view n) { return n == "abs" ? 7 : -1; };
    CODE_GAME_NAMES.EXTENSION_FUNCTION_GETID = [](std::string_view n) { return n == "abs" || n == "floor" ? 2 : -1; };
    std::int32_t id = 0;
    EXPECT_TRUE(CODE_FUNCTION_FIND("abs", id));
    EXPECT_EQ(id, 100007);
    EXPECT_TRUE(CODE_FUNCTION_FIND("floor", id));
    EXPECT_EQ(id, 500002);
    EXPECT_TRUE(CODE_FUNCTION_FIND("max", id));
    EXPECT_EQ(id, BUILTIN_INDEX(BUILTIN_FUNCTIONS, "max"));
    EXPECT_FALSE(CODE_FUNCTION_FIND("Max", id));
    // A failed lookup overwrites the id left by the one before.
    EXPECT_EQ(id, -1);
    // -100 marks an id that names no function, here on both sides of the built-in table; a script
    // id gives -1 instead of a count.
    EXPECT_EQ(FUNCTION_GETARGUMENTS(-1), -100);
    EXPECT_EQ(FUNCTION_GETARGUMENTS(static_cast<std::int32_t>(std::size(BUILTIN_FUNCTIONS))), -100);
    EXPECT_EQ(FUNCTION_GETARGUMENTS(100005), -1);
    EXPECT_EQ(FUNCTION_GETARGUMENTS(500000), 2);
    EXPECT_EQ(FUNCTION_GETARGUMENTS(500001), -100);
    EXPECT_EQ(FUNCTION_GETARGUMENTS(BUILTIN_INDEX(BUILTIN_FUNCTIONS, "abs")), 1);
}

TEST_F(Names, VariableTable) {
    const std::int32_t first = VARIABLE_FINDNAME("names_test_first");
    EXPECT_GE(first, FIRST_USER_VARIABLE);
    EXPECT_EQ(VARIABLE_FINDNAME("names_test_first"), first);
    // Ids are handed out in order, so a new name gets the next one, while asking again for a known
    // name adds nothing.
    EXPECT_EQ(VARIABLE_FINDNAME("names_test_second"), first + 1);
    EXPECT_EQ(CODE_VARIABLE_FIND("names_test_second"), first + 1);
    EXPECT_EQ(CODE_VARIABLE_FIND("x"), 0);  // built-in: its table index
    EXPECT_EQ(CODE_VARIABLE_FIND_NAME(0), "x");
    EXPECT_EQ(CODE_VARIABLE_FIND_NAME(first), "names_test_first");
    EXPECT_EQ(VARIABLE_GETNAME(99999), "<unknown variable>");
    // One past the last id handed out so far.
    EXPECT_EQ(VARIABLE_GETNAME(FIRST_USER_VARIABLE + VARIABLE_NAMECOUNT()), "<unknown variable>");
    // The lowest 32-bit integer, written as a difference because 2147483648 does not fit an int;
    // subtracting the first user id from it would overflow.
    EXPECT_EQ(VARIABLE_GETNAME(-2147483647 - 1), "<unknown variable>");
}

}  // namespace
}  // namespace quon
