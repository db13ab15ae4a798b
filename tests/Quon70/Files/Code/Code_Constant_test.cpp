// Constants: the built-in ones, resource names before constants, the last definition of a
// name winning, and user constants with their checks.
#include "Code/Face/Code_Constant.h"

#include <gtest/gtest.h>

#include <numbers>

#include "Code_TestTools.h"
#include "Exec_TestTools.h"
#include "support/LogCapture.h"

namespace quon {
namespace {

// Checks how a name in a script resolves to a constant, and how user constants are added, refused
// and prepared from the game's options. lookup() turns a result into text, "none" when the name
// isn't found, so that tables can hold the expected values. Constants and options are global, and
// later steps within a test rely on what earlier ones defined.
class Constants : public test::ExecTest {};

std::string lookup(std::string_view name)
{
    RValue v;
    if (!CODE_CONSTANT_FIND(name, v)) return "none";
    return test::valueOf(v);
}

TEST_F(Constants, BuiltIn)
{
    EXPECT_EQ(CONST_NUMB(), 288);
    struct Case {
        const char* name;
        const char* value;
    };
    // The names are case-sensitive, so C_RED isn't found. obj_b gives the object's index, as
    // resources are searched too.
    const Case cases[] = {
        {"self", "-1"},     {"local", "-7"},         {"c_silver", "12632256"}, {"cr_arrow", "-2"},
        {"cr_arrrow", "-2"}, {"vk_f12", "123"},      {"ev_user15", "25"},      {"ef_snow", "11"},
        {"fa_archive", "32"}, {"ty_string", "1"},    {"C_RED", "none"},        {"obj_b", "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(lookup(c.name), c.value) << c.name;
    RValue pi;
    ASSERT_TRUE(CODE_CONSTANT_FIND("pi", pi));
    EXPECT_EQ(pi.VAL, std::numbers::pi);
}

TEST_F(Constants, LaterDefinitionsAndResourcesWin)
{
    ASSERT_TRUE(CODE_CONSTANT_ADD("c_red", "1"));
    EXPECT_EQ(lookup("c_red"), "1");
    // Compiled code must see the redefinition as well as a direct lookup.
    EXPECT_EQ(run("return c_red"), "ok:1");
    ASSERT_TRUE(CODE_CONSTANT_ADD("obj_a", "5"));
    EXPECT_EQ(lookup("obj_a"), "0");  // the object's index hides both
}

TEST_F(Constants, UserConstants)
{
    testing_support::LogCapture log;
    struct Case {
        const char* name;
        const char* text;
        const char* value;  // or the log line
    };
    // The order matters: uses_earlier needs two_pi from the first row, while too_early names a
    // constant nobody defines.
    const Case cases[] = {
        {" two_pi\t", "2 * pi", "6.2831853071795862"},
        {"greeting", "\"hi\" + \"!\"", "'hi!'"},
        {"uses_earlier", "two_pi / 2", "3.1415926535897931"},
        {"9lives", "1", "Code_Constant_Add: Constant name 9lives  is not valid."},
        {"", "1", "Code_Constant_Add: Constant name   is not valid."},
        {"bad_value", "1 +", "Code_Constant_Add: Value for constant bad_value  is not valid."},
        {"too_early", "later_one + 1", "Code_Constant_Add: Value for constant too_early  is not valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that the last error can only come from this one.
        log.clear();
        const bool ok = CODE_CONSTANT_ADD(c.name, c.text);
        if (std::string(c.value).find("Code_Constant_Add") == 0) {
            EXPECT_FALSE(ok);
            ASSERT_FALSE(log.errors().empty());
            EXPECT_EQ(log.errors().back(), c.value);
        } else {
            ASSERT_TRUE(ok);
            std::string name(c.name);
            // The name is stored without the blanks around it, so the lookup needs the same
            // trimming.
            name.erase(0, name.find_first_not_of(" \t"));
            name.erase(name.find_last_not_of(" \t") + 1);
            EXPECT_EQ(lookup(name), c.value);
        }
    }
    EXPECT_EQ(lookup("too_early"), "none");
    // With this option set, the unknown later_one reads as 0, so the value is 0 + 1.
    OPTION_VARIABLEERRORS = true;
    ASSERT_TRUE(CODE_CONSTANT_ADD("lenient", "later_one + 1"));
    EXPECT_EQ(lookup("lenient"), "1");
}

TEST_F(Constants, PrepareStopsAtTheFirstFailure)
{
    // "2nd" is refused for its leading digit. The constant before it stays defined and the one
    // after it is never reached.
    OPTION_CONST_NUMB = 3;
    OPTION_CONST_NAME = {"first", "2nd", "third"};
    OPTION_CONST_VAL = {"1", "2", "3"};
    EXPECT_FALSE(CODE_CONSTANT_PREPARE());
    EXPECT_EQ(lookup("first"), "1");
    EXPECT_EQ(lookup("third"), "none");
    OPTION_CONST_NAME[1] = "second";
    // Cuts the table back to the 288 built-in constants, dropping "first" before preparing again.
    CONSTANTS.cut(288);
    EXPECT_TRUE(CODE_CONSTANT_PREPARE());
    EXPECT_EQ(lookup("third"), "3");
}

}  // namespace
}  // namespace quon
