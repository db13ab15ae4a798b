// Object_Form_test.cpp: the object editor's rules without widgets: the sorted event list,
// the event commands, indents and drop positions, dragging, the shared clipboard, the
// parent loop and putting everything back when the user declines to save.
#include "Forms/Object/Object_Form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Library/Library_Actions.h"
#include "support/EditorImages.h"
#include "support/EventLabels.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using common::TDialogButton;
using testing_support::addLabelledAction;
using testing_support::labels;


namespace {

// Runs CObjectProperties, the editor's rules, on real objects in the shared resource lists,
// without a window. Its constructor builds the sorted event list and selects the first line, and
// ACTIONS then works on the event of the selected line. Edits go straight into the object, and
// declining to save puts the earlier state back. Messages and menus take their answers from the
// scripted dialogs, so a test sets the answers before the call that asks. Objects, the clipboard
// event and the change flag are shared between windows.
constexpr int kLine = 26;

// The resource lists start empty, so object ids count up from 0 in the order of adding. Some tests
// depend on this and write 1 or 2 as the number of a collision event.
class ObjectForm : public testing_support::CEmptyResourceLists {
protected:
    void SetUp() override
    {
        CEmptyResourceLists::SetUp();
        // The clipboard event belongs to no window and would otherwise carry actions over from an
        // earlier test.
        OBJECT_CLIPEVENT().CLEAR();
    }

    // An object with an event of TYPE and NUMBER holding the actions LABELS, one a letter.
    std::int32_t addObject(std::vector<std::pair<REventLine, std::string>> events = {})
    {
        const std::int32_t id = OBJECT_ADD();
        // The event is fetched once for each letter, so a pair with an empty text creates no event
        // at all.
        for (const auto& [line, text] : events)
            for (const char c : text) addLabelledAction(*OBJECT_DATA(id)->GETEVENTDIRECT(line.type, line.number), {c});
        // Cleared after the setup, so a test that finds the flag raised knows its own edits did
        // it.
        OBJECTS.CHANGED = false;
        return id;
    }

    // Every action dialog answers ANSWER.
    static void answerDialogs(CObjectProperties& window, bool answer)
    {
        // The answer is captured by value because the hook is called long after this function has
        // returned.
        window.ACTIONS.EDITACTION = [answer](CAction&) { return answer; };
    }

    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
};

TEST_F(ObjectForm, EventListPutsTheStepBeforeTheCollisionsInObjectOrder)
{
    const std::int32_t id = addObject();
    addObject();
    addObject();
    CObject& object = *OBJECT_DATA(id);
    // The events are added in the opposite of the expected order, so only sorting can give the
    // right list.
    addLabelledAction(*object.GETEVENTDIRECT(common::EV_COLLISION, 2), "c");
    addLabelledAction(*object.GETEVENTDIRECT(common::EV_COLLISION, 1), "b");
    addLabelledAction(*object.GETEVENTDIRECT(common::EV_STEP, 0), "a");
    // An event without actions has no line.
    object.GETEVENTDIRECT(common::EV_CREATE, 0);
    CObjectProperties window(id);
    const std::vector<REventLine> expected = {{common::EV_STEP, 0}, {common::EV_COLLISION, 1}, {common::EV_COLLISION, 2}};
    EXPECT_EQ(window.ELIST, expected);
    EXPECT_EQ(window.SELECTED, 0);
    // The action list must point at the event of the selected line, here the step event.
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "a");
    EXPECT_FALSE(window.ISCHANGED());
}

// The names the window sizes its events by: every event the selector offers, the longest of
// each kind among them, and none that reads as unknown or names an object.
TEST(ObjectEventLineNames, HoldEveryOfferedEventButCollisionsOnce)
{
    const std::vector<std::string> names = OBJECT_EVENTLINENAMES();
    // A count of exactly 1 fails both for a missing name and for one listed twice.
    for (const char* name : {"Create", "Destroy", "Alarm 0", "Alarm 11", " Step", "Begin Step", "End Step", "<Up>",
                             "Keypad 9", "F12", "Z-key", "Glob Middle Released", "Joystick 2 Button 8", "Mouse Wheel Down",
                             "Intersect Boundary", "User Defined 15", "Close Button", "Outside View 7",
                             "Boundary View 7", "Draw", "press <Page Down>", "release <Backspace>", "release <any key>"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1);
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name.find("<unknown>"), std::string::npos);
        EXPECT_EQ(name.find("<undefined>"), std::string::npos);
    }
}

TEST_F(ObjectForm, AddingAnEventKeepsTheSelectionOnItsEvent)
{
    const std::int32_t id = addObject({{{common::EV_DRAW, 0}, "d"}});
    CObjectProperties window(id);
    // Create sorts before draw, so the new line is 0. ADDCHOSENEVENT also selects it, which is why
    // the action list is empty afterwards.
    EXPECT_TRUE(window.ADDCHOSENEVENT(common::EV_CREATE, 0));
    EXPECT_EQ(window.SELECTED, 0);
    EXPECT_EQ(window.ACTIONS.COUNT(), 0);
    // ADDEVENT alone keeps the draw event selected while its line moves down.
    EXPECT_EQ(window.ADDEVENT(common::EV_DESTROY, 0), 1);
    EXPECT_EQ(window.SELECTED, 0);
    // The lines are now create, destroy and draw, so this selects draw.
    window.SELECTEVENT(2);
    EXPECT_EQ(window.ADDEVENT(common::EV_STEP, 0), 2);
    EXPECT_EQ(window.SELECTED, 3);
    EXPECT_EQ(window.ETYPE, common::EV_DRAW);
    // A line already there, or a negative type, adds nothing.
    EXPECT_EQ(window.ADDEVENT(common::EV_STEP, 0), -1);
    EXPECT_EQ(window.ADDEVENT(-1, 0), -1);
    // Choosing an event that already has a line reports false, as no line was added.
    EXPECT_FALSE(window.ADDCHOSENEVENT(common::EV_DRAW, 0));
}

TEST_F(ObjectForm, TheEventListStopsAtItsLastLine)
{
    const std::int32_t id = addObject();
    CObject& object = *OBJECT_DATA(id);
    // Five kinds of event with each number up to the maximum are enough to fill the list to its
    // limit.
    for (std::int32_t type : {common::EV_ALARM, common::EV_KEYBOARD, common::EV_KEYPRESS, common::EV_KEYRELEASE,
                              common::EV_MOUSE})
        for (std::int32_t number = 0; number <= OBJECT_MAXEVENTNUMBER; ++number)
            addLabelledAction(*object.GETEVENTDIRECT(type, number), "x");
    CObjectProperties window(id);
    EXPECT_EQ(window.ELIST.size(), std::size_t(OBJECT_MAXEVENTLINES));
    // The draw event is not in the list yet, so the refusal comes from the full list and not from
    // a duplicate.
    EXPECT_EQ(window.ADDEVENT(common::EV_DRAW, 0), -1);
}

TEST_F(ObjectForm, DeletingAnEventAsksOnlyWhenItHasActions)
{
    const std::int32_t id = addObject({{{common::EV_CREATE, 0}, "ab"}, {{common::EV_STEP, 0}, "c"}});
    CObjectProperties window(id);
    // ADDEVENT makes a line with no actions, the case that may be deleted without a question.
    window.ADDEVENT(common::EV_DRAW, 0);
    window.SELECTEVENT(2);
    EXPECT_TRUE(window.DELETESELECTEDEVENT());
    EXPECT_TRUE(dialogs->calls.empty());
    // The last line went, so the selection falls back from 2 to the new last line, 1.
    EXPECT_EQ(window.SELECTED, 1);

    window.SELECTEVENT(0);
    dialogs->answers = {TDialogButton::No};
    // After No the event stays, and the same line can be deleted by the next call.
    EXPECT_FALSE(window.DELETESELECTEDEVENT());
    EXPECT_EQ(dialogs->messageTexts(),
              std::vector<std::string>{"Are you sure you want to remove the event with all its actions?"});
    dialogs->answers = {TDialogButton::Yes};
    EXPECT_TRUE(window.DELETESELECTEDEVENT());
    EXPECT_FALSE(OBJECT_DATA(id)->EVENTEXISTSDIRECT(common::EV_CREATE, 0));
    EXPECT_EQ(window.ELIST, (std::vector<REventLine>{{common::EV_STEP, 0}}));
    // The selected number stays 0, but that line is now the step event.
    EXPECT_EQ(window.SELECTED, 0);
    EXPECT_TRUE(window.ISCHANGED());
}

TEST_F(ObjectForm, ChangingAnEventMovesItsActionsUnlessTheTargetExists)
{
    const std::int32_t id = addObject({{{common::EV_KEYBOARD, 37}, "ab"}, {{common::EV_KEYBOARD, 39}, "c"}});
    CObjectProperties window(id);
    // Key 39 already has actions, so the change is refused, and neither event is merged or marked
    // as changed.
    EXPECT_FALSE(window.CHANGECHOSENEVENT(common::EV_KEYBOARD, 39));
    EXPECT_FALSE(window.ISCHANGED());

    EXPECT_TRUE(window.CHANGECHOSENEVENT(common::EV_KEYBOARD, 40));
    const std::vector<REventLine> moved = {{common::EV_KEYBOARD, 39}, {common::EV_KEYBOARD, 40}};
    EXPECT_EQ(window.ELIST, moved);
    EXPECT_EQ(window.SELECTED, 1);
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "ab");
    EXPECT_FALSE(OBJECT_DATA(id)->EVENTEXISTSDIRECT(common::EV_KEYBOARD, 37));

    // A duplicate keeps the original line.
    EXPECT_TRUE(window.DUPLICATECHOSENEVENT(common::EV_KEYBOARD, 1));
    EXPECT_EQ(window.ELIST.size(), 3u);
    EXPECT_EQ(window.SELECTED, 0);
    // Both the original and the duplicate hold "ab", so the actions were copied and not moved.
    EXPECT_EQ(labels(*OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_KEYBOARD, 40)), "ab");
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "ab");
}

TEST_F(ObjectForm, ActivatingDropsCollisionsWithObjectsThatWent)
{
    const std::int32_t id = addObject({{{common::EV_STEP, 0}, "a"}});
    const std::int32_t other = addObject();
    addObject();
    addLabelledAction(*OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_COLLISION, other), "b");
    // Object 2 is the third one added. Deleting object 1 later does not renumber it, so this event
    // keeps its number.
    addLabelledAction(*OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_COLLISION, 2), "c");
    CObjectProperties window(id);
    window.SELECTEVENT(2);
    OBJECT_DELETE(other);
    window.CORRECTEVENTLIST();
    EXPECT_EQ(window.ELIST, (std::vector<REventLine>{{common::EV_STEP, 0}, {common::EV_COLLISION, 2}}));
    EXPECT_EQ(window.SELECTED, 1);
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "c");
}

TEST_F(ObjectForm, DropPositions)
{
    struct Case {
        std::int32_t line;
        int y;
        std::int32_t position;
    };
    // Lines are 26 high, so the middle is at 13, and y counts from the top of the line. The list
    // has 4 lines, which makes 4 the position after the last one.
    const Case cases[] = {
        {2, 20, 3},   // lower half of line 2
        {2, 5, 2},    // upper half
        {2, 13, 2},   // the middle itself is not below it
        {0, 0, 0},
        {-1, 0, 4},   // empty space: the end
        {7, 5, 4},    // a line the list does not have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.y);
        EXPECT_EQ(ACTIONLIST_DROPPOSITION(c.line, c.y, kLine, 4), c.position);
    }
}

TEST_F(ObjectForm, IndentsFollowTheBlocks)
{
    const std::int32_t id = addObject();
    CEvent& event = *OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_STEP, 0);
    for (const std::int32_t kind : {ACT_BEGIN, ACT_NORMAL, ACT_END, ACT_NORMAL}) addLabelledAction(event, "x", kind);
    CObjectProperties window(id);
    std::vector<int> indents;
    for (std::int32_t i = 0; i < window.ACTIONS.COUNT(); ++i) indents.push_back(window.ACTIONS.INDENT(i));
    // A block's begin and end lines are indented like the action between them. The end takes
    // effect on the line after it, which returns to 0.
    EXPECT_EQ(indents, (std::vector<int>{16, 16, 16, 0}));
}

TEST_F(ObjectForm, AddingActionsNeedsAnEvent)
{
    CObjectProperties window(addObject());
    // The action dialogs would be confirmed, so the -1 results below come from the missing event
    // alone.
    answerDialogs(window, true);
    EXPECT_EQ(window.ACTIONS.DROPACTION(0, 1, 101), -1);
    EXPECT_EQ(window.ACTIONS.APPENDACTION(1, 101), -1);
    const std::string text = "You need to select or add an event before you can add actions.";
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{text, text}));
    EXPECT_FALSE(window.ISCHANGED());
}

TEST_F(ObjectForm, APaletteActionStaysOnlyWhenItsDialogIsConfirmed)
{
    const std::int32_t id = addObject({{{common::EV_STEP, 0}, "abc"}});
    CObjectProperties window(id);
    answerDialogs(window, false);
    EXPECT_EQ(window.ACTIONS.DROPACTION(ACTIONLIST_DROPPOSITION(1, 20, kLine, 3), 1, 101), -1);
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "abc");
    EXPECT_FALSE(window.ISCHANGED());

    answerDialogs(window, true);
    EXPECT_EQ(window.ACTIONS.DROPACTION(2, 1, 101), 2);
    EXPECT_EQ(window.ACTIONS.THEEVENT->GETACTION(2)->ACT_LIBID, 1);
    EXPECT_EQ(window.ACTIONS.THEEVENT->GETACTION(2)->ACT_ID, 101);
    // The list holds four actions after the drop, at 0 to 3, so the appended one gets position 4.
    EXPECT_EQ(window.ACTIONS.APPENDACTION(1, 102), 4);
    EXPECT_EQ(window.ACTIONS.THEEVENT->GETACTION(4)->ACT_ID, 102);
    EXPECT_TRUE(window.ISCHANGED());
    // An edit marks the whole object list as changed, besides the window itself.
    EXPECT_TRUE(OBJECTS.CHANGED);
}

TEST_F(ObjectForm, DraggingWithinAListMovesOrWithAltCopies)
{
    const std::int32_t id = addObject({{{common::EV_STEP, 0}, "abc"}});
    CObjectProperties window(id);
    CActionListRules& list = window.ACTIONS;
    EXPECT_EQ(list.DROPDRAGGED(ACTIONLIST_DROPPOSITION(2, 20, kLine, 3), list, 0, false), 2);
    EXPECT_EQ(labels(*list.THEEVENT), "bca");
    EXPECT_EQ(list.DROPDRAGGED(0, list, 2, true), 0);
    EXPECT_EQ(labels(*list.THEEVENT), "abca");
    EXPECT_EQ(list.DROPDRAGGED(4, list, 3, false), 3);
    EXPECT_EQ(labels(*list.THEEVENT), "abca");
    EXPECT_TRUE(window.ISCHANGED());

    // An item the source no longer has is not taken.
    EXPECT_EQ(list.DROPDRAGGED(0, list, 4, false), -1);
    EXPECT_EQ(list.DROPDRAGGED(0, list, -1, false), -1);
    EXPECT_EQ(labels(*list.THEEVENT), "abca");
}

TEST_F(ObjectForm, DraggingToAnotherEditorMovesUnlessAltWasHeld)
{
    const std::int32_t first = addObject({{{common::EV_STEP, 0}, "ab"}});
    const std::int32_t second = addObject({{{common::EV_CREATE, 0}, "x"}});
    CObjectProperties from(first), to(second);
    int refills = 0;
    // Counts how often the source list is told to fill itself again, which it needs only when it
    // loses an action.
    from.ACTIONS.REFILL = [&refills] { ++refills; };

    // Copies "b" to the front of the other list. The source keeps its actions, so it is neither
    // refilled nor marked as changed.
    EXPECT_EQ(to.ACTIONS.DROPDRAGGED(0, from.ACTIONS, 1, true), 0);
    EXPECT_EQ(labels(*to.ACTIONS.THEEVENT), "bx");
    EXPECT_EQ(labels(*from.ACTIONS.THEEVENT), "ab");
    EXPECT_EQ(refills, 0);
    EXPECT_FALSE(from.ISCHANGED());

    // The target has two actions, so position 3 is past its end and is brought back to 2. The
    // source then loses "a" and is refilled once.
    EXPECT_EQ(to.ACTIONS.DROPDRAGGED(3, from.ACTIONS, 0, false), 2);
    EXPECT_EQ(labels(*to.ACTIONS.THEEVENT), "bxa");
    EXPECT_EQ(labels(*from.ACTIONS.THEEVENT), "b");
    EXPECT_EQ(refills, 1);
    EXPECT_TRUE(from.ISCHANGED());
    EXPECT_TRUE(to.ISCHANGED());
}

TEST_F(ObjectForm, ClipboardCopiesInListOrderAndPastesAtTheSelectedLine)
{
    const std::int32_t id = addObject({{{common::EV_STEP, 0}, "abcd"}});
    CObjectProperties window(id);
    // The lines are given as 3, 0, 2, but the copies follow the order of the list, so "acd" and
    // not "dac".
    window.ACTIONS.COPY({3, 0, 2});
    EXPECT_EQ(labels(OBJECT_CLIPEVENT()), "acd");
    EXPECT_EQ(window.ACTIONS.PASTE(1), 1);
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "aacdbcd");
    // With no line selected the copies go at the end.
    EXPECT_EQ(window.ACTIONS.PASTE(-1), 7);
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "aacdbcdacd");

    EXPECT_EQ(window.ACTIONS.CUT({9, 8}), 7);
    EXPECT_EQ(labels(OBJECT_CLIPEVENT()), "cd");
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "aacdbcda");
    EXPECT_EQ(window.ACTIONS.DELETE({0, 1, 2}), 0);
    EXPECT_EQ(labels(*window.ACTIONS.THEEVENT), "dbcda");
    window.ACTIONS.CLEAR();
    EXPECT_EQ(window.ACTIONS.COUNT(), 0);
    EXPECT_TRUE(window.ISCHANGED());
}

TEST_F(ObjectForm, PropertiesStoreOnlyWhatDiffersAndRefuseAParentLoop)
{
    const std::int32_t a = addObject(), b = addObject();
    // B is already a child of A, so choosing B as the parent of A would close a loop.
    OBJECT_DATA(b)->O_PARENT = a;
    CObjectProperties window(a);
    // The setters compare first and return false for a value the object already has, so a widget
    // that repeats its value does not mark the window as changed.
    EXPECT_FALSE(window.VISIBLE(true));
    EXPECT_FALSE(window.DEPTH(0));
    EXPECT_FALSE(window.NAMECHANGED(OBJECT_NAME(a)));
    EXPECT_EQ(window.PARENTTEXT(), "<no parent>");
    EXPECT_EQ(window.MASKTEXT(), "<same as sprite>");
    EXPECT_EQ(window.SPRITETEXT(), "<no sprite>");
    EXPECT_FALSE(window.ISCHANGED());

    // A dismissed menu changes nothing; a loop is refused with the old parent kept.
    EXPECT_FALSE(window.PARENTMENU());
    editorDialogs->choices = {b};
    // True here does not mean that the parent changed, since the loop is refused and the object
    // still has no parent.
    EXPECT_TRUE(window.PARENTMENU());
    EXPECT_EQ(dialogs->messageTexts(), std::vector<std::string>{"This will create a loop in parents."});
    EXPECT_EQ(window.THEOBJECT->O_PARENT, OBJECT_NO_PARENT);
    // The flag must be down again once the menu is over, because CLOSEQUERY refuses to close while
    // it is set.
    EXPECT_FALSE(window.DONTCLOSE);

    const std::int32_t sprite = SPRITE_ADD();
    editorDialogs->choices = {sprite};
    EXPECT_TRUE(window.SPRITEMENU());
    EXPECT_EQ(window.SPRITETEXT(), SPRITE_NAME(sprite));
    editorDialogs->choices = {-1};
    EXPECT_FALSE(window.MASKMENU());
    EXPECT_TRUE(window.SOLID(true));
    EXPECT_TRUE(window.ISCHANGED());
}

TEST_F(ObjectForm, NoOnClosingPutsBackEventsNameAndProperties)
{
    const std::int32_t id = addObject({{{common::EV_STEP, 0}, "ab"}});
    const std::string name = OBJECT_NAME(id);
    {
        // The window lives in an inner block, so the checks after it read what the object keeps
        // once the window has gone.
        CObjectProperties window(id);
        window.NAMECHANGED("thing");
        window.SOLID(true);
        editorDialogs->choices = {SPRITE_ADD()};
        window.SPRITEMENU();
        // The new draw event becomes the selected one, so the action appended below goes into it
        // and not into the step event.
        window.ADDCHOSENEVENT(common::EV_DRAW, 0);
        answerDialogs(window, true);
        window.ACTIONS.APPENDACTION(1, 101);
        // Back to the step event, so that an event which existed before the edits is emptied as
        // well.
        window.SELECTEVENT(0);
        window.ACTIONS.CLEAR();
        // Cancel keeps the window open for the first call, and No lets the second one close it and
        // drop the edits.
        dialogs->answers = {TDialogButton::Cancel, TDialogButton::No};
        EXPECT_FALSE(window.CLOSEQUERY(false));
        EXPECT_TRUE(window.CLOSEQUERY(false));
        EXPECT_EQ(dialogs->messageTexts().back(), "Save the changes to thing?");
    }
    const CObject& object = *OBJECT_DATA(id);
    EXPECT_EQ(OBJECT_NAME(id), name);
    EXPECT_FALSE(object.O_SOLID);
    EXPECT_EQ(object.O_SPRITEINDEX, -1);
    EXPECT_FALSE(object.EVENTEXISTSDIRECT(common::EV_DRAW, 0));
    // Checked before the next line, because GETEVENTDIRECT also serves to create events and would
    // hide a missing one.
    ASSERT_TRUE(object.EVENTEXISTSDIRECT(common::EV_STEP, 0));
    EXPECT_EQ(labels(*OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_STEP, 0)), "ab");
}

TEST_F(ObjectForm, AnOpenMenuHoldsTheWindowOpenAndOkAsksNothing)
{
    const std::int32_t id = addObject();
    CObjectProperties window(id);
    window.SOLID(true);
    // The flag counts for more than OK, so even CLOSEQUERY(true) is refused while it is set.
    window.DONTCLOSE = true;
    EXPECT_FALSE(window.CLOSEQUERY(true));
    window.DONTCLOSE = false;
    // With true the window closes without a question and the edit stays in the object.
    EXPECT_TRUE(window.CLOSEQUERY(true));
    EXPECT_TRUE(dialogs->calls.empty());
    EXPECT_TRUE(OBJECT_DATA(id)->O_SOLID);
}

}  // namespace
