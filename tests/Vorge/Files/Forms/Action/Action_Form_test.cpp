// Action_Form_test.cpp: the rules of the dialogs that edit an action: the editor each
// interface kind opens, the argument rows by kind with their menus and read-back, the
// applies-to choice, and the motion directions.
#include "Forms/Action/Action_Form.h"

#include <gtest/gtest.h>

#include "Resource/Resource_Kinds.h"
#include "support/EditorLibraries.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::CScopedLibraries;
using testing_support::RTestArgument;

namespace {

// Drives the action dialogs' rules through CActionForm alone, with no window. shown() defines an
// action in library 1 and loads its values into the form's rows; the tests then change rows or the
// applies-to choice and read the result back with GETVALUE, GETVALUES or GETWHO. Answers queued in
// editor->choices and editor->texts play the user, and are used up in order. The resource lists
// are emptied around each test, because rows name resources by index.
class ActionForm : public testing::Test {
protected:
    void SetUp() override
    {
        // Indices must start at 0 again: the sprite row with value "0" reads "spr_ball" only if
        // that sprite is the first one added.
        RESOURCELISTS_INIT();
        library = &libraries.add(1);
    }
    void TearDown() override { RESOURCELISTS_INIT(); }

    // A form showing an action of a new definition with ARGS, whose values are VALUES.
    CActionForm shown(std::vector<RTestArgument> args, const std::vector<std::string>& values)
    {
        // Each call takes a fresh id, so the action finds its own definition and not that of an
        // earlier call. The members definition and action are overwritten by the next call.
        definition = &CScopedLibraries::define(*library, ++lastId, ACT_NORMAL, "", "", std::move(args));
        action = CAction(1, lastId);
        // VALUES must not outnumber the entries of ACT_ARGSTRING, as nothing checks it here;
        // entries without a value stay as CAction made them.
        for (std::size_t i = 0; i < values.size(); ++i) action.ACT_ARGSTRING[i] = values[i];
        CActionForm form;
        form.SHOWVALUES(action, *definition);
        return form;
    }

    testing_support::CScopedEditorDialogs editor;
    CScopedLibraries libraries;
    CActionLibrary* library = nullptr;
    // Null until shown() has run.
    CActionDefinition* definition = nullptr;
    CAction action;
    std::int32_t lastId = 0;
};

TEST_F(ActionForm, InterfaceKindChoosesTheEditor)
{
    const std::pair<std::int32_t, TActionEditor> cases[] = {
        {0, TActionEditor::Normal}, {1, TActionEditor::Nothing}, {2, TActionEditor::Motion},
        {3, TActionEditor::None},   {4, TActionEditor::None},    {5, TActionEditor::Code},
        {6, TActionEditor::Text},   {7, TActionEditor::None},    {-1, TActionEditor::None},
    };
    for (const auto& [interface, editorKind] : cases) {
        SCOPED_TRACE(interface);
        // The definition itself is found in every pass, so None here means a kind without an
        // editor.
        CScopedLibraries::define(*library, ++lastId).S_INTERFACE = interface;
        EXPECT_EQ(ACTION_EDITORKIND(CAction(1, lastId)), editorKind);
    }
    // Library 7 was never added, so there is no definition to read a kind from: Unknown, not None.
    EXPECT_EQ(ACTION_EDITORKIND(CAction(7, 1)), TActionEditor::Unknown);
}

TEST_F(ActionForm, RowsShowTheirKind)
{
    const std::int32_t sprite = SPRITE_ADD();
    SPRITE_SETNAME(sprite, "spr_ball");
    struct Case {
        // Value goes into the row, shown is the text displayed for it, and stored is what GETVALUE
        // gives back although nobody edited the row.
        std::int32_t kind;
        const char* value;
        const char* menu;
        const char* shown;
        const char* stored;
        bool readOnly;
    };
    // Values may change just by being shown and read back. The Boolean "false" is not a number and
    // returns as "-1", while "0" stays "0"; likewise "x" for a path becomes "-1". Numbers out of
    // range are kept: menu value 3 of a|b|c shows nothing, yet is stored as "3", and sprite 4
    // shows as undefined but stays 4.
    const Case cases[] = {
        {0, "  x + 1 ", "", "  x + 1 ", "  x + 1 ", false},
        {1, "hello", "", "hello", "hello", false},
        {2, "", "", "", "", false},
        {3, "5", "", "true", "5", true},
        {3, "0", "", "false", "0", true},
        {3, "false", "", "false", "-1", true},
        {4, "1", "a|b|c", "b", "1", true},
        {4, "3", "a|b|c", "", "3", true},
        {4, "-2", "a|b|c", "", "-2", true},
        {5, "", "", "No sprite", "-1", true},
        {5, "0", "", "spr_ball", "0", true},
        {5, "4", "", "<undefined>", "4", true},
        {6, "-1", "", "No sound", "-1", true},
        {7, "-1", "", "No background", "-1", true},
        {8, "x", "", "No path", "-1", true},
        {9, "-1", "", "No script", "-1", true},
        {10, "-1", "", "No object", "-1", true},
        {11, "-1", "", "No room", "-1", true},
        {12, "-1", "", "No font", "-1", true},
        {13, "255", "", "", "255", true},
        {14, "-1", "", "No time line", "-1", true},
        {15, "Times,10,255,1,0,0,1", "", "AaBbCcDd", "Times,10,255,1,0,0,1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.value);
        const CActionForm form = shown({{"arg", c.kind, "", c.menu}}, {c.value});
        const RValueRow& row = form.rows[0];
        EXPECT_TRUE(row.visible);
        EXPECT_EQ(row.name, "arg");
        EXPECT_EQ(row.shownText(), c.shown);
        EXPECT_EQ(row.readOnly(), c.readOnly);
        // A row that cannot be typed into must have the menu button, and a row open to typing has
        // none, so one expected flag serves both checks.
        EXPECT_EQ(row.hasMenuButton(), c.readOnly);
        EXPECT_EQ(form.GETVALUE(0), c.stored);
        EXPECT_FALSE(form.rows[1].visible);
    }
}

TEST_F(ActionForm, MenusPickNewValues)
{
    // This unnamed object takes index 0, so that wall gets 1 and picking it below really changes
    // the value "0".
    OBJECT_ADD();
    const std::int32_t wall = OBJECT_ADD();
    OBJECT_SETNAME(wall, "wall");

    // A Boolean picks 0 or 1 from false and true.
    CActionForm form = shown({{"b", 3, "", ""}}, {"5"});
    // Starting from "5", which also shows as true, a stored "1" can only come from the pick.
    editor->choices = {1};
    EXPECT_TRUE(form.SHOWVALMENU(0));
    EXPECT_EQ(form.GETVALUE(0), "1");
    // Stops the test before back() is used on an empty list of menus.
    ASSERT_EQ(editor->menus.size(), 1u);
    EXPECT_EQ(editor->menus.back()[0].caption, "false");
    EXPECT_EQ(editor->menus.back()[1].caption, "true");

    // A menu picks the item's index; a dismissed menu changes nothing.
    form = shown({{"m", 4, "", "a|b|c"}}, {"1"});
    // The empty optional is the dismissal: the second call returns false and the value stays at 2.
    editor->choices = {2, std::nullopt};
    EXPECT_TRUE(form.SHOWVALMENU(0));
    EXPECT_EQ(form.rows[0].shownText(), "c");
    EXPECT_FALSE(form.SHOWVALMENU(0));
    EXPECT_EQ(form.GETVALUE(0), "2");

    // "No object" heads the object menu and stores -1.
    form = shown({{"o", 10, "", ""}}, {"0"});
    // For resources the answer is the object's index, not its place in the menu, where "No object"
    // comes first.
    editor->choices = {wall, -1};
    EXPECT_TRUE(form.SHOWVALMENU(0));
    EXPECT_EQ(form.rows[0].shownText(), "wall");
    EXPECT_EQ(editor->menus.back()[0].caption, "No object");
    EXPECT_TRUE(form.SHOWVALMENU(0));
    EXPECT_EQ(form.rows[0].shownText(), "No object");
    EXPECT_EQ(form.GETVALUE(0), "-1");

    // A colour is stored in decimal; a cancelled dialog keeps the old one.
    form = shown({{"c", 13, "", ""}}, {"0"});
    editor->choices = {255, std::nullopt};
    EXPECT_TRUE(form.SHOWVALMENU(0));
    EXPECT_FALSE(form.SHOWVALMENU(0));
    EXPECT_EQ(form.GETVALUE(0), "255");

    // A font is stored as its description.
    form = shown({{"f", 15, "", ""}}, {"Arial,12,0,0,0,0,0"});
    // The font dialog takes its answer from texts, since a font is a description and not a number.
    editor->texts = {std::string("Courier,20,0,1,1,0,0")};
    EXPECT_TRUE(form.SHOWVALMENU(0));
    EXPECT_EQ(form.GETVALUE(0), "Courier,20,0,1,1,0,0");

    // An expression has no menu.
    form = shown({{"e", 0, "", ""}}, {"3"});
    // Comparing the count of calls shows that no dialog was even asked for, which the false result
    // alone would not tell.
    const std::size_t asked = editor->calls.size();
    EXPECT_FALSE(form.SHOWVALMENU(0));
    EXPECT_EQ(editor->calls.size(), asked);
}

TEST_F(ActionForm, SixRowsShownTheLastTwoValuesKept)
{
    std::vector<RTestArgument> args(8, RTestArgument{"v", 0, "", ""});
    const CActionForm form = shown(args, {"0", "1", "2", "3", "4", "5", "6", "7"});
    for (int i = 0; i < ACTIONFORM_ROWS; ++i) EXPECT_TRUE(form.rows[std::size_t(i)].visible);
    CAction edited = action;
    // The marker separates written values from untouched ones: the six rows overwrite entries 0 to
    // 5, while 6 and 7 have no row and must keep "changed".
    for (auto& value : edited.ACT_ARGSTRING) value = "changed";
    form.GETVALUES(edited, *definition);
    EXPECT_EQ(edited.ACT_ARGSTRING[5], "5");
    EXPECT_EQ(edited.ACT_ARGSTRING[6], "changed");
    EXPECT_EQ(edited.ACT_ARGSTRING[7], "changed");
}

TEST_F(ActionForm, AppliesTo)
{
    const std::int32_t ball = OBJECT_ADD();
    OBJECT_SETNAME(ball, "ball");
    CActionForm form;
    const std::pair<std::int32_t, CActionForm::TWho> cases[] = {
        {-1, CActionForm::TWho::Self}, {-2, CActionForm::TWho::Other}, {ball, CActionForm::TWho::Object}};
    // The same form takes all three in turn, so each SETWHO must replace the choice before it.
    // Object comes last, which leaves its name for the check below.
    for (const auto& [who, choice] : cases) {
        form.SETWHO(who, true);
        EXPECT_EQ(form.whoChoice, choice);
        EXPECT_EQ(form.GETWHO(), who);
    }
    EXPECT_EQ(form.whoName, "ball");

    // Object chosen but never picked keeps what came in.
    form.SETWHO(-1, false);
    // The second argument of SETWHO only hides the choice; GETWHO still answers.
    EXPECT_FALSE(form.whoShown);
    form.whoChoice = CActionForm::TWho::Object;
    EXPECT_EQ(form.GETWHO(), -1);
    editor->choices = {std::nullopt, ball};
    EXPECT_FALSE(form.SHOWWHOMENU());
    EXPECT_TRUE(form.SHOWWHOMENU());
    EXPECT_EQ(form.GETWHO(), ball);
    EXPECT_EQ(form.whoName, "ball");
}

// A variable action is refused without the name of the variable it sets, and the rules say
// why; any name is taken, blanks around it or not, and another action with an empty text
// is never refused.
TEST_F(ActionForm, AVariableActionNeedsTheNameOfItsVariable)
{
    const std::vector<RTestArgument> args = {{"variable", 1, "", ""}, {"value", 0, "0", ""}};
    // Defined here because shown() makes only ACT_NORMAL definitions, and the rule depends on the
    // kind.
    const CActionDefinition& variable = CScopedLibraries::define(*library, ++lastId, ACT_VARIABLE, "", "", args);
    CActionForm form;
    form.SHOWVALUES(CAction(1, lastId), variable);
    const std::string why = "The variable has no name. Type the name of the variable to set.";
    struct Case {
        const char* name;
        bool refused;
    };
    const Case cases[] = {
        {"", true}, {"   ", true}, {"\t", true}, {"lives", false}, {" lives ", false}, {"a[2]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'");
        // REFUSAL judges the text now in the row, not the action that was loaded.
        form.rows[0].text = c.name;
        EXPECT_EQ(form.REFUSAL(variable), c.refused ? why : "");
    }
    CActionForm other = shown(args, {"", "0"});
    // Same arguments and an equally empty name, but of kind ACT_NORMAL: an empty reason means OK
    // may go on.
    EXPECT_EQ(other.REFUSAL(*definition), "");
}

TEST_F(ActionForm, MotionDirections)
{
    // Character k - 1 stands for direction k, so the single "1" at index 4 is direction 5.
    std::array<bool, 9> pressed = MOTION_DIRECTIONS("000010000");
    EXPECT_EQ(pressed, (std::array<bool, 9>{false, false, false, false, true, false, false, false, false}));
    // Indices 6 and 8 are directions 7 and 9.
    pressed[6] = pressed[8] = true;
    EXPECT_EQ(MOTION_VALUE(pressed), "000010101");
    // Anything but "0" is pressed; a short value counts as padded with "0".
    EXPECT_EQ(MOTION_VALUE(MOTION_DIRECTIONS("0x1")), "011000000");
    EXPECT_EQ(MOTION_VALUE(MOTION_DIRECTIONS("")), "000000000");
    // Thirteen characters are cut to the nine directions.
    EXPECT_EQ(MOTION_VALUE(MOTION_DIRECTIONS("1111111111111")), "111111111");
}

}  // namespace
