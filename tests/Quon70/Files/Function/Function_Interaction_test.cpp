// Entered integers, menu items, high scores and the keyboard and mouse, called from
// script code.
#include "Function/Function_Interaction.h"

#include <gtest/gtest.h>

#include "../Event/Event_TestTools.h"
#include <SDL.h>

#include "Global/Run_Global.h"
#include "IO/IO_Main.h"
#include "Modal/Run_Score.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"

namespace quon {
namespace {

// Checks the parsing helpers by direct calls and the built-ins by running script expressions and
// comparing their results as text. The fixture strips the runner's success mark, captures reported
// messages and clears the input state and the score after each test. Dialog answers come from a
// scripted list, and the score table is used with a scratch folder. Tests that change other
// globals, such as the score font, must put them back themselves.
TEST(EnteredInteger, Conversions)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // Prefixes choose the base: "&17" is octal, 8 + 7 = 15, and "%101" is binary, 5. Unsigned hex
    // may fill all 32 bits, so "$FFFFFFFF" is -1, but behind a minus sign the digits must stay
    // within 31 bits. Leading blanks are accepted, trailing ones are not.
    const Case cases[] = {
        {"12", true, 12},        {"$1F", true, 31},          {"0x1F", true, 31},         {"x1f", true, 31},
        {"$FFFFFFFF", true, -1}, {" 12", true, 12},          {"\t-7", true, -7},         {"+5", true, 5},
        {"&17", true, 15},       {"%101", true, 5},          {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},                    {"-$7FFFFFFF", true, -INT32_MAX},
        {"12a", false, 0},       {"12 ", false, 0},          {"", false, 0},             {"-", false, 0},
        {"$", false, 0},         {"0x", false, 0},           {"2147483648", false, 0},   {"$100000000", false, 0},
        {"-$80000000", false, 0}, {"99999999999999999999", false, 0}, {"&8", false, 0}, {"|", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int32_t v = 0;
        EXPECT_EQ(INTERACTION_TEXTTOINT(c.text, v), c.ok);
        // On failure only the returned flag is checked; the content of v is left open.
        if (c.ok) { EXPECT_EQ(v, c.value); }
    }
}

TEST(MenuItems, SplitAtBars)
{
    EXPECT_EQ(INTERACTION_MENUITEMS("Copy|-|Paste"), (std::vector<std::string>{"Copy", "-", "Paste"}));
    // An empty piece between bars is kept and takes up an index; one after the last bar is
    // dropped.
    EXPECT_EQ(INTERACTION_MENUITEMS("A||B"), (std::vector<std::string>{"A", "", "B"}));
    EXPECT_EQ(INTERACTION_MENUITEMS("A|"), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(INTERACTION_MENUITEMS("").empty());
    // The text is read in pairs of label and patterns. Semicolons within a pattern list become
    // spaces, and the pairs are joined by ";;".
    EXPECT_EQ(INTERACTION_FILTER("Images|*.png;*.bmp|All|*.*"), "Images (*.png *.bmp);;All (*.*)");
}

class InteractionFunctions : public test::EventTest {
protected:
    void TearDown() override
    {
        IO_INIT();
        SCORE = 0;
        test::EventTest::TearDown();
    }
    // The value without the runner's "ok:" mark.
    std::string value(const std::string& expression)
    {
        const std::string r = run("return " + expression);
        // Anything not marked as a success is returned whole, so a failed run shows up in the
        // comparison.
        return r.rfind("ok:", 0) == 0 ? r.substr(3) : r;
    }
    testing_support::LogCapture log;
};

TEST_F(InteractionFunctions, MenusThroughTheDialogs)
{
    testing_support::CScopedDialogs dialogs;
    // Two answers for three menus: the third finds none and gives its default, 7. "Paste" is item
    // 1 because the "-" separator is not counted, whereas the empty item in 'A||B' is, making "B"
    // item 2.
    dialogs->menuChoices = {"Paste", "B"};
    EXPECT_EQ(value("show_menu('Copy|-|Paste', 7)"), "1");
    EXPECT_EQ(value("show_menu_pos(5, 5, 'A||B', 7)"), "2");
    EXPECT_EQ(value("show_menu('Copy|-|Paste', 7)"), "7") << "dismissed";
    EXPECT_EQ(value("get_color(255)"), "-1");
}

TEST_F(InteractionFunctions, MessageLookErrors)
{
    run("message_background(3)");
    EXPECT_EQ(log.lastReported(), "Trying to set a non-existing message background");
    run("message_button(3)");
    EXPECT_EQ(log.lastReported(), "Trying to set a non-existing message button");
}

TEST_F(InteractionFunctions, InputChecks)
{
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Nothing is pressed yet. Code 0 asks for no key or button and so gives 1, key 1 asks for any
    // key and gives 0, and codes out of range give 0 without an error.
    const Case cases[] = {
        {"keyboard_check(0)", "1"},       {"keyboard_check(1)", "0"},         {"keyboard_check(300)", "0"},
        {"mouse_check_button(4)", "0"},   {"mouse_check_button(0)", "1"},     {"mouse_check_button(-1)", "0"},
        {"joystick_exists(0)", "0"},      {"joystick_name(0)", "0"},          {"keyboard_get_map(65)", "65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    EXPECT_EQ(value("is_real(joystick_name(0))"), "1");
    run("keyboard_set_map(65, 66)");
    // An out-of-range key must leave the mapping of 65 alone, as the next check shows.
    run("keyboard_set_map(300, 65)");
    EXPECT_EQ(value("keyboard_get_map(65)"), "66");
    KEYDOWNEVENT(SDLK_a, 0);
    // With 65 mapped to 66, pressing A counts as 66 and not as 65, and key 1 now answers 1.
    EXPECT_EQ(value("keyboard_check(66)"), "1");
    EXPECT_EQ(value("keyboard_check(65)"), "0");
    EXPECT_EQ(value("keyboard_check(1)"), "1");
    run("keyboard_unset_map()");
    EXPECT_EQ(value("keyboard_get_map(65)"), "65");
}

TEST_F(InteractionFunctions, HighScores)
{
    testing_support::CScratchFolder folder;
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", folder.path()};
    HIGHSCORE_STORE_RESET();
    run("highscore_clear()");
    // Places count from 1 to 10, and a cleared table holds a filler name with value 0 in each
    // place tested.
    EXPECT_EQ(value("highscore_name(1)"), "'<nobody>'");
    EXPECT_EQ(value("highscore_value(10)"), "0");
    run("highscore_add('ann', 50)");
    EXPECT_EQ(value("highscore_name(1)"), "'ann'");
    SCORE = 0;
    run("highscore_add_current()");
    EXPECT_EQ(value("highscore_name(2)"), "'<nobody>'") << "equal to place 10: nothing asked or added";
    const std::int32_t style = HIGHSCORE_FONTSTYLE;
    run("highscore_set_font('Sans', 14, 5)");
    EXPECT_EQ(HIGHSCORE_FONTNAME, "Sans");
    // The style argument 5 is not taken over: the style stays what it was before the call.
    EXPECT_EQ(HIGHSCORE_FONTSTYLE, style);
    run("highscore_clear()");
    // The fixture's cleanup does not cover the font globals, so they are set by hand for later
    // tests.
    HIGHSCORE_FONTNAME = "Times New Roman";
    HIGHSCORE_FONTSIZE = 12;
    HIGHSCORE_STORE_RESET();
}

}  // namespace
}  // namespace quon
