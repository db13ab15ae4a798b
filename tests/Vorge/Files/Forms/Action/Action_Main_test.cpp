// Action_Main_test.cpp: the texts of actions: template codes, arguments by kind, actions of
// libraries that are not loaded, and the indents of an action list.
#include "Forms/Action/Action_Main.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Event/Event_Class.h"
#include "Forms/Object/Object_Info.h"
#include "Object/Object_Class.h"
#include "Resource/Resource_Kinds.h"
#include "support/EditorLibraries.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::CScopedLibraries;
using testing_support::RTestArgument;

namespace {

// Library 1 holds action 1 with one argument of each kind 0 to 7 as the test sets it.
class ActionText : public testing::Test {
protected:
    void SetUp() override
    {
        RESOURCELISTS_INIT();
        library = &libraries.add(1);
    }
    void TearDown() override { RESOURCELISTS_INIT(); }

    // An action of a definition whose argument 0 has KIND and MENU, with VALUE.
    CAction withArgument(std::int32_t kind, const std::string& value, const std::string& menu = "")
    {
        CScopedLibraries::define(*library, ++lastId, ACT_NORMAL, "@0", "", {{"a", kind, "", menu}});
        CAction action(1, lastId);
        action.ACT_ARGSTRING[0] = value;
        return action;
    }

    testing_support::CScopedEditorDialogs editor;
    CScopedLibraries libraries;
    CActionLibrary* library = nullptr;
    std::int32_t lastId = 0;
};

TEST_F(ActionText, TemplateCodesAndStyle)
{
    CScopedLibraries::define(*library, 1, ACT_NORMAL, "", "", {{"x", 0, "0", ""}, {"y", 0, "0", ""}});
    OBJECT_ADD();
    OBJECT_ADD();
    const std::int32_t ball = OBJECT_ADD();
    OBJECT_SETNAME(ball, "ball");

    struct Case {
        const char* templ;
        std::int32_t who;
        bool relative, isNot;
        const char* text;
        bool bold, italic;
    };
    const Case cases[] = {
        {"@FBJump to @0", -1, false, false, "Jump to x", true, false},
        {"@wmove @r", -2, true, false, "for other object: move relative ", false, false},
        {"@w", ball, false, false, "for all ball: ", false, false},
        {"@FIif @Nfree", -1, false, true, "if not free", false, true},
        {"@FB@FIa@FBb", -1, false, false, "ab", true, true},
        {"one#two", -1, false, false, "one\rtwo", false, false},
        {"@r@N", -1, false, false, "", false, false},
        // Codes are case-sensitive.
        {"@R @n @fb", -1, false, false, "@R @n @fb", false, false},
        // A value that holds the code of a later argument shows that argument in its place.
        {"(@0, @1)", -1, false, false, "(x, y)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        CAction action(1, 1);
        action.ACT_ARGSTRING[0] = "x";
        action.ACT_ARGSTRING[1] = "y";
        action.ACT_WHO = c.who;
        action.ACT_RELATIVE = c.relative;
        action.ACT_ISNOT = c.isNot;
        bool bold = !c.bold, italic = !c.italic;
        EXPECT_EQ(ACTION_FINISHDESCRIPTION(action, c.templ, bold, italic), c.text);
        EXPECT_EQ(bold, c.bold);
        EXPECT_EQ(italic, c.italic);
    }

    CAction chained(1, 1);
    chained.ACT_ARGSTRING[0] = "[@1]";
    chained.ACT_ARGSTRING[1] = "@0";
    bool bold = false, italic = false;
    EXPECT_EQ(ACTION_FINISHDESCRIPTION(chained, "@0 @1", bold, italic), "[@0] @0");
    // A tab in a value shows as four spaces; a "#" in a value stays.
    chained.ACT_ARGSTRING[0] = "a\tb#c";
    EXPECT_EQ(ACTION_FINISHDESCRIPTION(chained, "@0", bold, italic), "a    b#c");
}

TEST_F(ActionText, ArgumentsShowByTheirKind)
{
    const std::int32_t sprite = SPRITE_ADD();
    SPRITE_SETNAME(sprite, "spr_ball");
    const std::int32_t room = ROOM_ADD();
    ROOM_SETNAME(room, "level");
    OBJECT_ADD();
    struct Case {
        std::int32_t kind;
        const char* value;
        const char* menu;
        const char* text;
    };
    const Case cases[] = {
        {0, " x + 1 ", "", " x + 1 "},
        {1, "hello", "", "hello"},
        {3, "1", "", "true"},
        {3, "5", "", "true"},
        {3, "0", "", "false"},
        {3, "-3", "", "false"},
        {3, "yes", "", "false"},
        {4, "2", "left|right|up", "up"},
        {4, "3", "left|right|up", ""},
        {4, "abc", "left|right|up", "left"},
        {4, "-1", "left|right|up", ""},
        {4, "100", "left|right|up", ""},
        {4, "1", "a||c", ""},
        {4, "0", "", ""},
        {5, "0", "", "spr_ball"},
        {5, "-1", "", "No sprite"},
        {5, "7", "", "<undefined>"},
        {5, "", "", "spr_ball"},
        {10, "-1", "", "No object"},
        {10, "-2", "", "No object"},
        {10, "0", "", "object0"},
        {11, "0", "", "level"},
        {13, "255", "", "255"},
        {15, "Arial,12,0,1,0,0,0", "", "Arial,12,0,1,0,0,0"},
        {42, "odd", "", "odd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.value);
        EXPECT_EQ(ACTION_LISTTEXT(withArgument(c.kind, c.value, c.menu)), c.text);
    }
}

TEST_F(ActionText, ActionOfAMissingLibraryIsUnknown)
{
    CScopedLibraries::define(*library, 1, ACT_NORMAL, "@FBlist @0", "hint @0", {{"x", 0, "0", ""}},
                             0x102030);
    library->S_ACTIONS.back()->S_SHORTDESC = "Jump";
    CAction known(1, 1);
    known.ACT_ARGSTRING[0] = "7";
    EXPECT_EQ(ACTION_DESCRIPTION(known), "Jump");
    EXPECT_EQ(ACTION_HINTTEXT(known), "hint 7");
    bool bold = false, italic = true;
    EXPECT_EQ(ACTION_LISTTEXT(known, bold, italic), "list 7");
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);

    for (const auto& [lib, id] : {std::pair{9, 1}, std::pair{1, 9}}) {
        CAction unknown(lib, id);
        EXPECT_EQ(ACTION_DESCRIPTION(unknown), "Unknown Action");
        EXPECT_EQ(ACTION_HINTTEXT(unknown), "Unknown Action");
        EXPECT_EQ(ACTION_LISTTEXT(unknown, bold, italic), "Unknown Action");
        EXPECT_FALSE(bold);
        // Without the definition the argument codes stay as they are.
        EXPECT_EQ(ACTION_FINISHDESCRIPTION(unknown, "@rgo @0", bold, italic), "go @0");
    }
}

TEST_F(ActionText, BlocksIndentTheirLines)
{
    CScopedLibraries::define(*library, 1, ACT_BEGIN);
    CScopedLibraries::define(*library, 2, ACT_NORMAL);
    CScopedLibraries::define(*library, 3, ACT_END);
    const auto indentsOf = [](const std::vector<std::int32_t>& ids) {
        CEvent event;
        for (const std::int32_t id : ids) event.ADD(1, id);
        std::vector<int> out;
        for (std::int32_t i = 0; i < event.E_NUMBER(); ++i) out.push_back(ACTION_INDENT(event, i));
        return out;
    };
    EXPECT_EQ(indentsOf({1, 2, 3, 2}), (std::vector<int>{16, 16, 16, 0}));
    EXPECT_EQ(indentsOf({2, 1, 1, 2, 3, 3, 2}), (std::vector<int>{0, 16, 32, 32, 32, 16, 0}));
    // Nine levels stop at 112; more ends than begins never go left of the list.
    EXPECT_EQ(indentsOf({1, 1, 1, 1, 1, 1, 1, 1, 1}).back(), 112);
    EXPECT_EQ(indentsOf({3, 3, 2}), (std::vector<int>{0, 0, 0}));
}

// The standard libraries as the build wrote them, and an empty game; both emptied afterwards.
class ActionTextStandard : public testing::Test {
protected:
    void SetUp() override
    {
        editor.system().folder = scratch.path() + "/";
        std::filesystem::copy(VORGE_STANDARD_LIBRARIES, scratch / "lib");
        LIBRARY_INIT_STANDARD();
        RESOURCELISTS_INIT();
    }
    void TearDown() override
    {
        RESOURCELISTS_INIT();
        LIBRARY_CLEAR();
    }

    // An action of the standard libraries, found by its function's or its palette name.
    static CAction actionOf(const std::string& function)
    {
        for (std::int32_t l = 0; l < LIBRARY_COUNT(); ++l)
            for (const auto& d : LIBRARY_FIND(l)->S_ACTIONS)
                if (d->S_FUNCTIONNAME == function || d->S_NAME == function) return CAction(LIBRARY_FIND(l)->S_ID, d->S_ID);
        ADD_FAILURE() << function;
        return CAction();
    }

    testing_support::CScopedEditorDialogs editor;
    testing_support::CScratchFolder scratch;
};

TEST_F(ActionTextStandard, StandardLibrariesShowTheValues)
{
    const std::int32_t ball = OBJECT_ADD();
    OBJECT_SETNAME(ball, "ball");

    CAction jump = actionOf("action_move_to");
    jump.ACT_ARGSTRING = {"32", "64"};
    EXPECT_EQ(ACTION_LISTTEXT(jump), "Jump to (32, 64)");
    jump.ACT_RELATIVE = true;
    jump.ACT_WHO = ball;
    EXPECT_EQ(ACTION_LISTTEXT(jump), "for all ball: Jump relative to (32, 64)");

    CAction variable = actionOf("Set a variable");
    variable.ACT_ARGSTRING = {"lives", "3"};
    EXPECT_EQ(ACTION_LISTTEXT(variable), "Set variable lives to 3");
    CAction repeat = actionOf("Repeat");
    repeat.ACT_ARGSTRING[0] = "5";
    bool bold = false, italic = false;
    EXPECT_EQ(ACTION_LISTTEXT(repeat, bold, italic), "Repeat next action 5 times");
    EXPECT_TRUE(bold);

    // The health bar names its colours as their menus do.
    CAction health = actionOf("action_draw_health");
    EXPECT_EQ(ACTION_LISTTEXT(health), "Draw the health bar, back none, bar green to red");
    health.ACT_ARGSTRING[4] = "11";
    health.ACT_ARGSTRING[5] = "1";
    EXPECT_EQ(ACTION_LISTTEXT(health), "Draw the health bar, back red, bar white to black");

    // Moving in directions opens the motion dialog.
    EXPECT_EQ(actionOf("action_move").GETDEFINITION()->S_INTERFACE, 2);

    // Every palette page groups its buttons under separators, and no template is prose
    // without the values: each action with arguments shows at least one in its list.
    for (const RPalettePage& page : LIBRARY_PALETTE(true)) {
        ASSERT_FALSE(page.items.empty());
        EXPECT_EQ(page.items[0].kind, RPaletteItem::TKind::Bevel) << page.caption;
    }
    for (std::int32_t l = 0; l < LIBRARY_COUNT(); ++l)
        for (const auto& d : LIBRARY_FIND(l)->S_ACTIONS) {
            if (d->S_ARGUMENTCOUNT == 0 || d->S_KIND == ACT_CODE) continue;
            bool shown = false;
            for (int i = 0; i < d->S_ARGUMENTCOUNT; ++i)
                shown = shown || d->S_HINTTEXT.find("@" + std::to_string(i)) != std::string::npos;
            EXPECT_TRUE(shown) << d->S_NAME;
        }
}

// An object argument left at the dialog's "No object" reads so in the list and in the
// object information, not as "self", which the runner would not count either.
TEST_F(ActionTextStandard, NoObjectReadsAsTheDialogShowsIt)
{
    const std::int32_t counter = OBJECT_ADD();
    OBJECT_SETNAME(counter, "obj_counter");
    // If number and Create object, as dropped.
    CEvent& create = *OBJECT_DATA(counter)->GETEVENTDIRECT(common::EV_CREATE, 0);
    const CAction& number = *create.ADD(3, 111);
    const CAction& made = *create.ADD(2, 102);
    ASSERT_EQ(number.GETVALUE(0), "-1");
    EXPECT_EQ(ACTION_LISTTEXT(number), "If the number of No object is equal to 0");
    EXPECT_EQ(ACTION_LISTTEXT(made), "Create No object at (0, 0)");
    CObjectInfo info;
    info.ADDEVENTINFORMATION(*OBJECT_DATA(counter), common::EV_CREATE, 0);
    EXPECT_EQ(info.LINES, (std::vector<std::string>{"If the number of instances of No object is equal to 0",
                                                    "      Create an instance of No object at position (0, 0)"}));
    // A chosen object reads as its name.
    create.GETACTION(0)->SETVALUE(0, std::to_string(counter));
    EXPECT_EQ(ACTION_LISTTEXT(number), "If the number of obj_counter is equal to 0");

    // Every other kind of resource left as dropped reads as its dialog row does too.
    const std::pair<const char*, const char*> dropped[] = {
        {"Sprite set", "No sprite"},        {"Sound", "No sound"},   {"Replace background", "No background"},
        {"Path", "No path"},                {"Execute script", "No script"}, {"Another room", "No room"},
        {"Font", "No font"},                {"Set timeline", "No time line"},
    };
    for (const auto& [name, shown] : dropped) {
        SCOPED_TRACE(name);
        CAction action = actionOf(name);
        const CActionDefinition* definition = action.GETDEFINITION();
        ASSERT_NE(definition, nullptr);
        action.ACT_ARGSTRING[0] = "-1";  // as the libraries offer it
        EXPECT_EQ(ACTION_ARGUMENTTEXT(action, *definition, 0), shown);
    }
}

}  // namespace
