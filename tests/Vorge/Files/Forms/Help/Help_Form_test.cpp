// Help_Form_test.cpp: the information window's rules without the window: closing, going to
// a line, the status panels and the options.
#include "Forms/Help/Help_Form.h"

#include <gtest/gtest.h>

#include "Help/Help_Main.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using common::TDialogButton;

namespace {

// Checks the decisions behind the information window by calling the HELP_ functions directly, with
// scripted dialogs in place of real ones. The functions share HELP_SETTINGS and HELP_CHANGED, so
// the fixture resets both with HELP_INIT before and after a test. A test sets these globals or the
// scripted answers, calls a function, and then looks at its result, the globals and the recorded
// dialog calls.
class HelpForm : public testing::Test {
protected:
    void SetUp() override { HELP_INIT(); }
    void TearDown() override { HELP_INIT(); }
    testing_support::CScopedDialogs boxes;
    testing_support::CScopedEditorDialogs editor;
};

}  // namespace

TEST_F(HelpForm, ClosingAsksOnlyAfterAnEditAndNotWhenSaving)
{
    struct Case {
        bool closeSaving, changed;
        std::deque<TDialogButton> answers;
        THelpClose result;
        bool asked;
    };
    // A close that saves keeps the edit without asking, and so does a close with nothing changed.
    // Only an edit closed the normal way asks, and then the answer alone decides.
    const Case cases[] = {
        {false, false, {}, THelpClose::Keep, false},
        {true, true, {}, THelpClose::Keep, false},
        {false, true, {TDialogButton::Yes}, THelpClose::Keep, true},
        {false, true, {TDialogButton::No}, THelpClose::Restore, true},
        {false, true, {TDialogButton::Cancel}, THelpClose::Stay, true},
    };
    for (const Case& c : cases) {
        // The recorded calls pile up over the cases, so they are cleared for the count below to be
        // this case's own.
        boxes->calls.clear();
        boxes->answers = c.answers;
        EXPECT_EQ(HELP_CLOSEANSWER(c.closeSaving, c.changed), c.result);
        // Stops the test on a wrong count, because calls[0] below needs an entry.
        ASSERT_EQ(boxes->calls.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes->calls[0].text, "Save changes in game information?");
            EXPECT_EQ(boxes->calls[0].buttons, common::DB_YES | common::DB_NO | common::DB_CANCEL);
        }
    }
}

TEST_F(HelpForm, KeptCopyRestoresTextColourAndMark)
{
    HELP_SETTINGS.text = "{\\rtf1 old}";
    HELP_SETTINGS.color = 0x123456;
    // Taken by value while HELP_CHANGED is still false from SetUp, so later assignments to the
    // globals do not reach it.
    const RHelpKept kept = HELP_KEEP();
    HELP_SETTINGS.text = "{\\rtf1 new}";
    HELP_SETTINGS.color = 0xFFFFFF;
    HELP_CHANGED = true;
    HELP_RESTORE(kept);
    EXPECT_EQ(HELP_SETTINGS.text, "{\\rtf1 old}");
    EXPECT_EQ(HELP_SETTINGS.color, 0x123456);
    // The mark returns to its state at the time of the copy, so a dropped edit does not leave the
    // game marked as changed.
    EXPECT_FALSE(HELP_CHANGED);
}

TEST_F(HelpForm, GotoLineTakesOnlyNumbers)
{
    struct Case {
        std::optional<std::string> answer;
        std::optional<std::int32_t> line;
    };
    // Blanks around the number are ignored, but "3x" is refused as a whole and not read as 3. Zero
    // is a valid line, and no value stands for a cancelled prompt.
    const Case cases[] = {{"3", 3}, {" 12 ", 12}, {"0", 0}, {"x", {}}, {"3x", {}}, {"", {}}, {std::nullopt, {}}};
    for (const Case& c : cases) {
        editor->texts = {c.answer};
        EXPECT_EQ(HELP_ASKLINE(4), c.line);
        EXPECT_EQ(editor->calls.back().caption, "Goto Line");
        EXPECT_EQ(editor->calls.back().text, "line number:");
        // The line passed in comes back as the prompt's default text.
        EXPECT_EQ(editor->calls.back().buttons, std::vector<std::string>{"4"});
    }
}

TEST_F(HelpForm, StatusPanels)
{
    EXPECT_EQ(HELP_STATUSTEXTS(0, 0, false), (std::array<std::string, 3>{"1:", "1", ""}));
    // Line and column go in counted from zero and come out counted from one: 4 and 9 give "5:" and
    // "10".
    EXPECT_EQ(HELP_STATUSTEXTS(4, 9, true), (std::array<std::string, 3>{"5:", "10", "Modified"}));
}

TEST_F(HelpForm, OptionsComeBackAsTheyWentAndEditsMarkTheGame)
{
    const RHelpOptions fresh = HELPOPTIONS_GET();
    EXPECT_FALSE(fresh.separate);
    EXPECT_EQ(fresh.left, -1);
    EXPECT_EQ(fresh.top, -1);
    EXPECT_EQ(fresh.width, 600);
    EXPECT_EQ(fresh.height, 400);
    // Setting the values just read changes nothing, so the game stays unmarked.
    HELPOPTIONS_SET(fresh);
    EXPECT_FALSE(HELP_CHANGED);
    RHelpOptions edited = fresh;
    edited.separate = true;
    edited.caption = "Read me";
    edited.modal = false;
    HELPOPTIONS_SET(edited);
    EXPECT_TRUE(HELP_CHANGED);
    // separate and mimic are opposites, so turning the first on turns the second off.
    EXPECT_FALSE(HELP_SETTINGS.mimic);
    EXPECT_EQ(HELP_SETTINGS.caption, "Read me");
    EXPECT_FALSE(HELP_SETTINGS.modal);
    EXPECT_EQ(HELPOPTIONS_GET(), edited);
}

TEST_F(HelpForm, InitAndLoadTellTheWindow)
{
    int told = 0;
    // The listening starts after SetUp, so the HELP_INIT there is not counted. It is held in a
    // variable so that it lasts through the calls below.
    const CChangeNotice::CListening listening = CHANGES().LISTEN([&](const RChange& change) {
        if (change.what == TChange::Project) ++told;
    });
    HELP_INIT();
    common::CStream record;
    HELP_SAVE(record, false);
    // The save left the position at the end of the record, and the load reads from the current
    // position.
    record.setPosition(0);
    EXPECT_TRUE(HELP_LOAD(record));
    common::CStream damaged(std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_FALSE(HELP_LOAD(damaged));
    // One notice each for the init, the good load and the failed load: a load that returns false
    // still tells the window.
    EXPECT_EQ(told, 3);
}
