// TimeLine_Form_Qt_test.cpp: the time-line editor offscreen, in a main window's area: its
// moments, the moment buttons with their dialogs, the palette on any button, pasting what
// an object editor copied, drags from an object editor refused, and closing with No.
#include "Forms/TimeLine/TimeLine_Form_Qt.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "TimeLine/TimeLine_Main.h"
#include "support/ActionPanelInput.h"
#include "support/MouseClicks.h"

using namespace vorge;
using testing_support::mouseClick;
using testing_support::labels;
using testing_support::menuKey;

namespace {

// The tests work a real time-line window through its buttons, lists and palette, and read the
// result back from the time line's own data. Form makers are registered for time lines and for
// objects, because one test needs both editors open in the same area. addTimeLine builds moments
// whose actions carry one-letter labels, so a whole action list can be compared as a short string.
// open() then requests the editor and returns the active window's form. Numbers and answers for
// dialogs are queued before the click that asks for them.
class TimeLineFormQt : public testing_support::CActionEditorArea {
protected:
    void SetUp() override
    {
        CActionEditorArea::SetUp();
        TIMELINES.setFormMaker(TIMELINE_SHOWFORM);
        OBJECTS.setFormMaker(OBJECT_SHOWFORM);
    }
    // The makers are withdrawn before the base class takes its part down, the reverse of SetUp.
    void TearDown() override
    {
        TIMELINES.setFormMaker(nullptr);
        OBJECTS.setFormMaker(nullptr);
        CActionEditorArea::TearDown();
    }

    // A time line with moments at the steps, each with actions labelled by its letters.
    std::int32_t addTimeLine(std::vector<std::pair<std::int32_t, std::string>> moments)
    {
        const std::int32_t id = TIMELINE_ADD();
        for (const auto& [step, text] : moments) {
            // ADD returns the moment's index, which is what GETEVENT takes; the step number itself
            // would not do.
            CEvent& event = *TIMELINE_DATA(id)->GETEVENT(TIMELINE_DATA(id)->ADD(step));
            // One action is added per letter, so "ab" gives two and an empty text leaves a moment
            // without actions.
            for (const char c : text) testing_support::addLabelledAction(event, {c});
        }
        TIMELINES.CHANGED = false;
        return id;
    }
    TTimeLineForm& open(std::int32_t id)
    {
        TIMELINE_EDITPROPERTIES(id);
        // An object editor may be open in the area too, so the form is taken from the active
        // window, not from the first.
        return *static_cast<TTimeLineForm*>(area->activeSubWindow()->widget());
    }
};

TEST_F(TimeLineFormQt, ShowsTheMomentsWithoutTheEmptyOnesAndAddsAndChangesThem)
{
    const std::int32_t id = addTimeLine({{3, ""}, {10, "ab"}, {20, "c"}});
    TTimeLineForm& form = open(id);
    EXPECT_EQ(form.windowTitle(), "Time Line Properties");
    // The moment at step 3 has no actions and is dropped on opening, which leaves rows for steps
    // 10 and 20.
    ASSERT_EQ(form.EVENTLIST->count(), 2);
    EXPECT_EQ(form.EVENTLIST->item(0)->text(), "Step 10");
    EXPECT_EQ(form.EVENTLIST->currentRow(), 0);
    EXPECT_EQ(form.actions().ACTIONLIST->count(), 2);

    editorDialogs->numbers = {std::vector<std::int32_t>{11}};
    form.ADDEVENTBTN->click();
    // The dialog proposes the selected step plus one, 10 + 1 = 11. The new moment sorts between 10
    // and 20 and so lands in row 1.
    EXPECT_EQ(editorDialogs->calls.back().starts, std::vector<std::int32_t>{11});
    ASSERT_EQ(form.EVENTLIST->count(), 3);
    EXPECT_EQ(form.EVENTLIST->currentRow(), 1);
    EXPECT_EQ(form.actions().ACTIONLIST->count(), 0);

    editorDialogs->numbers = {std::vector<std::int32_t>{20}};
    form.CHANGEEVENTBTN->click();
    // Step 20 is taken, so the moment at 11 stays where it is and row 2 still holds "c".
    EXPECT_EQ(dialogs->messageTexts(), std::vector<std::string>{"New moment already exists."});
    form.EVENTLIST->setCurrentRow(2);
    EXPECT_EQ(labels(*form.rules().ACTIONS.THEEVENT), "c");
    EXPECT_EQ(form.actions().ACTIONLIST->count(), 1);
}

TEST_F(TimeLineFormQt, AnyButtonOnThePaletteAddsToTheMoment)
{
    const std::int32_t id = addTimeLine({{0, "a"}});
    TTimeLineForm& form = open(id);
    TPaletteButton* button = testing_support::paletteButton(form.actions(), 101);
    ASSERT_NE(button, nullptr);
    mouseClick(button, Qt::LeftButton, {2, 2});
    mouseClick(button, Qt::RightButton, {2, 2});
    const CEvent& moment = *TIMELINE_DATA(id)->GETEVENT(0);
    // One action was there and each click, left or right, added one: 1 + 2 = 3, with the last at
    // index 2.
    ASSERT_EQ(moment.E_NUMBER(), 3);
    EXPECT_EQ(moment.GETACTION(2)->ACT_ID, 101);
    EXPECT_TRUE(form.rules().ISCHANGED());

    // Without moments the user is told to add one.
    dialogs->answers = {common::TDialogButton::Yes};
    form.CLEAREVENTBTN->click();
    EXPECT_EQ(form.EVENTLIST->count(), 0);
    mouseClick(button, Qt::LeftButton, {2, 2});
    EXPECT_EQ(dialogs->messageTexts().back(), "You need to select or add a moment before you can add actions.");
}

TEST_F(TimeLineFormQt, ActionsCopiedInAnObjectEditorPasteIntoAMomentButDoNotDrag)
{
    const std::int32_t object = OBJECT_ADD();
    for (const char* label : {"x", "y"})
        testing_support::addLabelledAction(*OBJECT_DATA(object)->GETEVENTDIRECT(common::EV_STEP, 0), label);
    OBJECT_EDITPROPERTIES(object);
    auto& objectForm = *static_cast<TObjectForm*>(area->activeSubWindow()->widget());
    objectForm.actions().ACTIONLIST->selectAllLines();
    menuKey(objectForm.actions().COPYITEM, QKeySequence(Qt::CTRL | Qt::Key_C));

    const std::int32_t id = addTimeLine({{5, "ab"}});
    TTimeLineForm& form = open(id);
    form.actions().ACTIONLIST->selectLine(1);
    menuKey(form.actions().PASTEITEM, QKeySequence(Qt::CTRL | Qt::Key_V));
    // Pasting inserts before the selected line: with "b" selected, "ab" becomes a, x, y, b.
    EXPECT_EQ(labels(*TIMELINE_DATA(id)->GETEVENT(0)), "axyb");

    TActionList& list = *form.actions().ACTIONLIST;
    EXPECT_FALSE(list.dropAt(objectForm.actions().ACTIONLIST->dragFrom(0, false), QPoint(5, 5)));
    EXPECT_TRUE(list.dropAt(list.dragFrom(0, false), list.lineRect(2).center() + QPoint(0, 8)));
    // Posted events are run first, so that anything the drop left queued is done before the labels
    // are read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(labels(*TIMELINE_DATA(id)->GETEVENT(0)), "xyab");
    EXPECT_EQ(labels(*OBJECT_DATA(object)->GETEVENTDIRECT(common::EV_STEP, 0)), "xy");
}

TEST_F(TimeLineFormQt, ALibraryReloadRebuildsTheOpenPalette)
{
    TTimeLineForm& form = open(addTimeLine({}));
    testing_support::CScopedLibraries::define(libraries.add(2, "draw"), 1);
    // The library is defined before the notice goes out, because the open form rebuilds its
    // palette pages in answer to it.
    CHANGES().TELL(0, -1, TChange::Libraries);
    EXPECT_EQ(form.actions().ACTIONPAGES->count(), 2);
}

TEST_F(TimeLineFormQt, NoOnClosingPutsBackTheNameAndTheMoments)
{
    const std::int32_t id = addTimeLine({{10, "a"}});
    const std::string name = TIMELINE_NAME(id);
    TTimeLineForm& form = open(id);
    form.NAMEEDIT->setText("waves");
    // This adds an action to the moment at step 10, so that No has to restore the actions as well
    // as the name and the steps.
    form.actions().PALETTERELEASED(1, 102, Qt::LeftButton);
    editorDialogs->numbers = {std::vector<std::int32_t>{30}};
    form.DUPLICATEEVENTBTN->click();
    EXPECT_EQ(form.EVENTLIST->count(), 2);
    dialogs->answers = {common::TDialogButton::No};
    area->activeSubWindow()->close();
    // The question uses the new name, since typing has already stored it in the time line.
    EXPECT_EQ(dialogs->messageTexts(), std::vector<std::string>{"Save the changes to waves?"});
    EXPECT_EQ(TIMELINES.FORM(id), nullptr);
    EXPECT_EQ(TIMELINE_NAME(id), name);
    EXPECT_EQ(TIMELINE_DATA(id)->S_STEP, std::vector<std::int32_t>{10});
    EXPECT_EQ(labels(*TIMELINE_DATA(id)->GETEVENT(0)), "a");
}

}  // namespace
