// TimeLine_Form_test.cpp: the time-line editor's rules without widgets: empty moments
// dropped on opening, the moment commands with their dialogs and messages, the action
// list shared with the object editor's clipboard, and putting everything back on No.
#include "Forms/TimeLine/TimeLine_Form.h"

#include <gtest/gtest.h>

#include "support/EditorImages.h"
#include "support/EventLabels.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using common::TDialogButton;
using testing_support::labels;

namespace {

// These tests call CTimeLineProperties directly and check three things together: the steps, the
// selected index and the event that its ACTIONS work on. Every moment command takes its numbers
// from a scripted values dialog, so a test queues them, calls the command and compares the data
// afterwards. The starting values a dialog was given are recorded and can be checked through
// lastStarts(). Actions are labelled with single letters, which shows where each one ends up after
// a shift, merge, duplicate or paste. The selection has to follow its moment whenever the order of
// the steps changes.
class TimeLineForm : public testing_support::CEmptyResourceLists {
protected:
    void SetUp() override
    {
        CEmptyResourceLists::SetUp();
        // The clipboard event is shared by all editors and outlives a test, so it is emptied to
        // keep one test's copy out of the next.
        OBJECT_CLIPEVENT().CLEAR();
    }

    // A time line with moments at the steps, each holding the actions LABELS, one a letter.
    std::int32_t addTimeLine(std::vector<std::pair<std::int32_t, std::string>> moments)
    {
        const std::int32_t id = TIMELINE_ADD();
        for (const auto& [step, text] : moments) {
            CEvent& event = *TIMELINE_DATA(id)->GETEVENT(TIMELINE_DATA(id)->ADD(step));
            // The label is stored as the action's first argument, where labels() finds it again.
            for (const char c : text) event.ADD(0, 0)->ACT_ARGSTRING[0] = std::string{c};
        }
        // Building the data must not count as a change, because ISCHANGED is tested right after
        // opening.
        TIMELINES.CHANGED = false;
        return id;
    }

    static std::vector<std::int32_t> steps(const CTimeLineProperties& window)
    {
        // The steps stand in ascending order, and a step's index here is also the index GETEVENT
        // takes for its moment.
        return window.THEDATA->S_STEP;
    }

    // The values the last values dialog started with.
    std::vector<std::int32_t> lastStarts() { return editorDialogs->calls.back().starts; }

    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
};

TEST_F(TimeLineForm, OpeningDropsEmptyMomentsAndSelectsTheFirst)
{
    const std::int32_t id = addTimeLine({{5, ""}, {10, "ab"}, {20, ""}});
    CTimeLineProperties window(id);
    // Steps 5 and 20 have no actions and go, so step 10 moves from index 1 to index 0. This
    // tidying does not count as a change.
    EXPECT_EQ(steps(window), std::vector<std::int32_t>{10});
    EXPECT_EQ(window.SELECTED, 0);
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "ab");
    EXPECT_EQ(TIMELINE_MOMENTTEXT(10), "Step 10");
    EXPECT_FALSE(window.ISCHANGED());
}

TEST_F(TimeLineForm, AddProposesTheNextStepOrZeroAndSelectsAnExistingMoment)
{
    const std::int32_t id = addTimeLine({{10, "a"}, {11, "b"}});
    CTimeLineProperties window(id);
    // An empty optional plays the cancelled dialog: nothing is added, but the proposed value is
    // still recorded. It is 10 + 1 = 11 even though that step is taken.
    editorDialogs->numbers = {std::nullopt};
    EXPECT_FALSE(window.ADDMOMENT());
    EXPECT_EQ(lastStarts(), std::vector<std::int32_t>{11});
    EXPECT_EQ(editorDialogs->calls.back().caption, "Adding a Moment");
    EXPECT_EQ(editorDialogs->calls.back().buttons, std::vector<std::string>{"Indicate the moment:"});

    editorDialogs->numbers = {std::vector<std::int32_t>{11}};
    // Adding a step that exists returns true because the selection moves to it, yet the data stays
    // the same and the window unchanged.
    EXPECT_TRUE(window.ADDMOMENT());
    EXPECT_EQ(window.SELECTED, 1);
    EXPECT_EQ(steps(window), (std::vector<std::int32_t>{10, 11}));
    EXPECT_FALSE(window.ISCHANGED());

    editorDialogs->numbers = {std::vector<std::int32_t>{-1}};
    EXPECT_FALSE(window.ADDMOMENT());
    EXPECT_EQ(dialogs->messageTexts(), std::vector<std::string>{"Moments cannot be negative."});

    CTimeLineProperties empty(addTimeLine({}));
    editorDialogs->numbers = {std::vector<std::int32_t>{3}};
    EXPECT_TRUE(empty.ADDMOMENT());
    // With no moment selected there is no step to count on from, so the dialog starts at 0.
    EXPECT_EQ(lastStarts(), std::vector<std::int32_t>{0});
    EXPECT_EQ(empty.SELECTED, 0);
    EXPECT_EQ(empty.ACTIONS.COUNT(), 0);
}

TEST_F(TimeLineForm, ChangeAndDuplicateRefuseAnExistingStep)
{
    const std::int32_t id = addTimeLine({{10, "a"}, {20, "b"}});
    CTimeLineProperties window(id);
    struct Case {
        bool duplicate;
        std::int32_t value;
        bool changed;
        std::vector<std::int32_t> steps;
        std::int32_t selected;
    };
    // The cases share one window, so each starts from what the one before left, and their order
    // matters. The first four change nothing. The fifth moves "a" from 10 to 30, behind 20, so its
    // index becomes 1; the sixth copies it from 30 to 5, and the copy at index 0 is selected.
    const Case cases[] = {
        {false, 10, false, {10, 20}, 0},   // the same step
        {true, 10, false, {10, 20}, 0},
        {false, 20, false, {10, 20}, 0},   // "New moment already exists."
        {true, 20, false, {10, 20}, 0},
        {false, 30, true, {20, 30}, 1},
        {true, 5, true, {5, 20, 30}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duplicate << " " << c.value);
        editorDialogs->numbers = {std::vector<std::int32_t>{c.value}};
        EXPECT_EQ(c.duplicate ? window.DUPLICATEMOMENT() : window.CHANGEMOMENT(), c.changed);
        EXPECT_EQ(steps(window), c.steps);
        EXPECT_EQ(window.SELECTED, c.selected);
    }
    // Only the two cases with step 20 give a message; entering the moment's own step is refused
    // silently.
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{"New moment already exists.", "New moment already exists."}));
    // Index 0 is the copy at step 5 and index 2 the moved moment at step 30, so both carry "a".
    EXPECT_EQ(labels(*window.THEDATA->GETEVENT(0)), "a");
    EXPECT_EQ(labels(*window.THEDATA->GETEVENT(2)), "a");
    EXPECT_TRUE(window.ISCHANGED());
}

TEST_F(TimeLineForm, ShiftMovesTheRangeAndKeepsTheLine)
{
    const std::int32_t id = addTimeLine({{5, "a"}, {10, "b"}, {20, "c"}, {30, "d"}});
    CTimeLineProperties window(id);
    window.SELECTMOMENT(1);
    // The numbers are from, till and the shift, with both ends included: 10 becomes 15 and 20
    // becomes 25, while 5 and 30 lie outside. The dialog itself starts with the selected step
    // twice and a shift of 1.
    editorDialogs->numbers = {std::vector<std::int32_t>{10, 20, 5}};
    EXPECT_TRUE(window.SHIFTMOMENTS());
    EXPECT_EQ(lastStarts(), (std::vector<std::int32_t>{10, 10, 1}));
    EXPECT_EQ(steps(window), (std::vector<std::int32_t>{5, 15, 25, 30}));
    EXPECT_EQ(window.SELECTED, 1);
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "b");
}

TEST_F(TimeLineForm, MergeGathersTheRangeIntoFrom)
{
    const std::int32_t id = addTimeLine({{10, "a"}, {12, "b"}, {15, "c"}, {30, "d"}});
    CTimeLineProperties window(id);
    // Till below from only adds (or selects) the moment at from.
    editorDialogs->numbers = {std::vector<std::int32_t>{8, 2}};
    EXPECT_TRUE(window.MERGEMOMENTS());
    // The range from 8 till 2 holds nothing to gather, so the empty moment at 8 is simply added in
    // front.
    EXPECT_EQ(steps(window), (std::vector<std::int32_t>{8, 10, 12, 15, 30}));
    EXPECT_EQ(window.SELECTED, 0);

    editorDialogs->numbers = {std::vector<std::int32_t>{10, 20}};
    EXPECT_TRUE(window.MERGEMOMENTS());
    // Steps 10, 12 and 15 fall in the range from 10 till 20, and their actions are joined in step
    // order as "abc". The moments at 8 and 30 are left alone.
    EXPECT_EQ(steps(window), (std::vector<std::int32_t>{8, 10, 30}));
    EXPECT_EQ(window.SELECTED, 1);
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "abc");
}

TEST_F(TimeLineForm, DeleteAndClearAsk)
{
    const std::int32_t id = addTimeLine({{10, "a"}, {20, "b"}});
    CTimeLineProperties window(id);
    editorDialogs->numbers = {std::vector<std::int32_t>{15}};
    // The new moment at 15 is empty and becomes the selected one, at index 1 between 10 and 20.
    window.ADDMOMENT();
    // A moment without actions goes without a question.
    EXPECT_TRUE(window.DELETEMOMENT());
    EXPECT_TRUE(dialogs->calls.empty());
    // The selection keeps its index when a moment goes, so index 1 now means step 20.
    EXPECT_EQ(window.SELECTED, 1);

    dialogs->answers = {TDialogButton::No, TDialogButton::Yes};
    EXPECT_FALSE(window.DELETEMOMENT());
    EXPECT_TRUE(window.DELETEMOMENT());
    EXPECT_EQ(steps(window), std::vector<std::int32_t>{10});
    // The deleted moment was the last in the list, so the selection falls back to the one before
    // it.
    EXPECT_EQ(window.SELECTED, 0);

    dialogs->answers = {TDialogButton::No, TDialogButton::Yes};
    EXPECT_FALSE(window.CLEARMOMENTS());
    EXPECT_TRUE(window.CLEARMOMENTS());
    EXPECT_EQ(window.COUNT(), 0);
    // With no moments left the index is -1 and the action list has no event to work on.
    EXPECT_EQ(window.SELECTED, -1);
    EXPECT_EQ(window.ACTIONS.THEEVENT, nullptr);
    EXPECT_EQ(dialogs->messageTexts(),
              (std::vector<std::string>{"Are you sure you want to remove the moment with all its actions?",
                                        "Are you sure you want to remove the moment with all its actions?",
                                        "Are you sure you want to remove all moments?",
                                        "Are you sure you want to remove all moments?"}));
}

TEST_F(TimeLineForm, ActionsCopiedInAnObjectEditorPasteIntoAMoment)
{
    const std::int32_t object = OBJECT_ADD();
    OBJECT_DATA(object)->GETEVENTDIRECT(common::EV_STEP, 0)->ADD(0, 0)->ACT_ARGSTRING[0] = "x";
    OBJECT_DATA(object)->GETEVENTDIRECT(common::EV_STEP, 0)->ADD(0, 0)->ACT_ARGSTRING[0] = "y";
    CObjectProperties objectWindow(object);
    objectWindow.ACTIONS.COPY({0, 1});

    CTimeLineProperties window(addTimeLine({{0, "ab"}}));
    // The copied lines go in before index 1, and the result is the index of the first one pasted.
    EXPECT_EQ(window.ACTIONS.PASTE(1), 1);
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "axyb");
    EXPECT_TRUE(window.ISCHANGED());
}

TEST_F(TimeLineForm, AddingActionsNeedsAMoment)
{
    CTimeLineProperties window(addTimeLine({}));
    // This hook accepts every action at once, so the -1 below comes from the missing moment and
    // not from a cancelled edit.
    window.ACTIONS.EDITACTION = [](CAction&) { return true; };
    EXPECT_EQ(window.ACTIONS.APPENDACTION(1, 101), -1);
    EXPECT_EQ(dialogs->messageTexts(),
              std::vector<std::string>{"You need to select or add a moment before you can add actions."});
}

TEST_F(TimeLineForm, NoOnClosingPutsBackNameAndMoments)
{
    const std::int32_t id = addTimeLine({{10, "a"}});
    const std::string name = TIMELINE_NAME(id);
    {
        CTimeLineProperties window(id);
        EXPECT_TRUE(window.NAMECHANGED("waves"));
        window.ACTIONS.EDITACTION = [](CAction&) { return true; };
        window.ACTIONS.APPENDACTION(1, 101);
        editorDialogs->numbers = {std::vector<std::int32_t>{40}};
        window.DUPLICATEMOMENT();
        dialogs->answers = {TDialogButton::No};
        // No still lets the window close, hence true; the name and the moments are put back on the
        // way.
        EXPECT_TRUE(window.CLOSEQUERY(false));
        EXPECT_EQ(dialogs->messageTexts(), std::vector<std::string>{"Save the changes to waves?"});
    }
    // The first window is gone by now, so these checks read the time line itself, without the
    // added action and without the moment at 40.
    EXPECT_EQ(TIMELINE_NAME(id), name);
    const CTimeLine& data = *TIMELINE_DATA(id);
    EXPECT_EQ(data.S_STEP, std::vector<std::int32_t>{10});
    EXPECT_EQ(labels(*data.GETEVENT(0)), "a");

    // OK keeps the changes and asks nothing.
    CTimeLineProperties window(id);
    window.NAMECHANGED("waves");
    EXPECT_TRUE(window.CLOSEQUERY(true));
    // The one message is still the question from the first window, so closing with OK has added
    // none.
    EXPECT_EQ(dialogs->messageTexts().size(), 1u);
    EXPECT_EQ(TIMELINE_NAME(id), "waves");
}

}  // namespace
