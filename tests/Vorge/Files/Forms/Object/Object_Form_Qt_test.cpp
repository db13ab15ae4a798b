// Object_Form_Qt_test.cpp: the object editor offscreen, in a main window's area: its
// events and palette, drops onto the real list's lines, the menu's keys, palette clicks,
// activation after an object went, a library reload, and closing with No.
#include "Forms/Object/Object_Form_Qt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "Forms/Library/Library_Main_Qt.h"
#include "Forms/Object/Object_Info_Qt.h"
#include "Object/Object_Main.h"
#include "support/ActionPanelInput.h"
#include "support/MouseClicks.h"
#include "support/EventLabels.h"

using namespace vorge;
using testing_support::mouseClick;
using testing_support::dropOn;
using testing_support::paletteDrag;
using testing_support::labels;
using testing_support::menuKey;
using testing_support::paletteButton;

namespace {

// Opens the object editor as a real window in the MDI area and checks both its widgets and the
// object data behind them. A test adds objects whose step events hold labelled actions, opens an
// editor through OBJECT_EDITPROPERTIES and sends it clicks, drops or keys. It then reads the
// result back from the form, from OBJECT_DATA or from the scripted dialogs. Opening depends on the
// form maker that SetUp gives to OBJECTS, and open() finds the form through the active subwindow.
class ObjectFormQt : public testing_support::CActionEditorArea {
protected:
    void SetUp() override
    {
        CActionEditorArea::SetUp();
        OBJECTS.setFormMaker(OBJECT_SHOWFORM);
    }
    void TearDown() override
    {
        // The form maker is taken back before the base teardown, the reverse of SetUp, so OBJECTS
        // does not keep it after the test.
        OBJECTS.setFormMaker(nullptr);
        CActionEditorArea::TearDown();
    }

    // An object with actions labelled by the letters of STEP in its step event.
    std::int32_t addObject(const std::string& step)
    {
        const std::int32_t id = OBJECT_ADD();
        // The event is fetched inside the loop, so an empty STEP creates no step event and the
        // editor opens without a line to select. The tests that need a missing event rely on this.
        for (const char c : step)
            testing_support::addLabelledAction(*OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_STEP, 0), {c});
        // Building the object must not count as an edit.
        OBJECTS.CHANGED = false;
        return id;
    }
    TObjectForm& open(std::int32_t id)
    {
        OBJECT_EDITPROPERTIES(id);
        // The cast is unchecked and holds because the editor just opened is the active subwindow.
        // The reference lasts no longer than that subwindow.
        return *static_cast<TObjectForm*>(area->activeSubWindow()->widget());
    }
};

TEST_F(ObjectFormQt, ShowsTheEventsTheActionsAndThePalette)
{
    const std::int32_t other = addObject("");
    OBJECT_SETNAME(other, "wall");
    const std::int32_t id = addObject("ab");
    // One action is enough to give the event a line, since events without actions are not listed.
    OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_COLLISION, other)->ADD(0, 0);
    OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_DRAW, 0)->ADD(0, 0);
    TObjectForm& form = open(id);
    EXPECT_EQ(form.windowTitle(), "Object Properties");
    EXPECT_EQ(form.NAMEEDIT->text().toStdString(), OBJECT_NAME(id));
    EXPECT_EQ(form.SPRITENAME->text(), "<no sprite>");
    ASSERT_EQ(form.EVENTLIST->count(), 3);
    EXPECT_EQ(form.EVENTLIST->item(0)->text(), " Step");
    EXPECT_EQ(form.EVENTLIST->item(1)->text(), "wall");
    EXPECT_EQ(form.EVENTLIST->item(2)->text(), "Draw");
    // The first line is selected on opening, so the action list below shows the two actions of the
    // step event.
    EXPECT_EQ(form.EVENTLIST->currentRow(), 0);
    EXPECT_EQ(form.actions().ACTIONLIST->count(), 2);
    EXPECT_EQ(form.actions().ACTIONPAGES->count(), 1);
    EXPECT_EQ(form.actions().ACTIONPAGES->tabText(0), "move");

    // Show Information reports on the object being edited, under its name.
    form.SHOWINFORMATIONBTN->click();
    TObjectInformationForm* report = OBJECTINFORMATIONFORM();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle().toStdString(), "Information about: " + OBJECT_NAME(id));
    report->close();
    // Looking at the report must not make the editor ask about saving.
    EXPECT_FALSE(form.rules().ISCHANGED());
}

TEST_F(ObjectFormQt, APaletteDropGoesBeforeOrAfterTheLineByHalf)
{
    const std::int32_t id = addObject("abc");
    TObjectForm& form = open(id);
    CEvent& step = *OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_STEP, 0);
    dropOn(form.actions(), paletteDrag(101), 2, 20);
    ASSERT_EQ(step.E_NUMBER(), 4);
    EXPECT_EQ(step.GETACTION(3)->ACT_ID, 101);
    EXPECT_EQ(form.actions().ACTIONLIST->selectedLines(), std::vector<int>{3});
    // 5 pixels down is in the upper half, so the new action takes position 2 and pushes "c" to 3
    // and action 101 to 4.
    dropOn(form.actions(), paletteDrag(102), 2, 5);
    EXPECT_EQ(step.GETACTION(2)->ACT_ID, 102);
    EXPECT_EQ(form.actions().ACTIONLIST->count(), 5);
    EXPECT_TRUE(form.rules().ISCHANGED());
}

TEST_F(ObjectFormQt, DropsAndRightClicksWithoutAnEventAskForOne)
{
    TObjectForm& form = open(addObject(""));
    TActionList& list = *form.actions().ACTIONLIST;
    ASSERT_TRUE(list.dropAt(paletteDrag(101), QPoint(10, 10)));
    // Delivers posted events, so that work the drop may have put off is done before the messages
    // are counted.
    QCoreApplication::sendPostedEvents();
    form.actions().PALETTERELEASED(1, 101, Qt::RightButton);
    const std::string text = "You need to select or add an event before you can add actions.";
    // One message comes from the drop and one from the right click.
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{text, text}));
}

TEST_F(ObjectFormQt, OnlyTheRightButtonOnThePaletteAddsAnAction)
{
    const std::int32_t id = addObject("a");
    TObjectForm& form = open(id);
    TPaletteButton* button = paletteButton(form.actions(), 102);
    ASSERT_NE(button, nullptr);
    mouseClick(button, Qt::LeftButton, {2, 2});
    EXPECT_EQ(OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_STEP, 0)->E_NUMBER(), 1);
    mouseClick(button, Qt::RightButton, {2, 2});
    const CEvent& step = *OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_STEP, 0);
    ASSERT_EQ(step.E_NUMBER(), 2);
    EXPECT_EQ(step.GETACTION(1)->ACT_ID, 102);
    // The new action goes at the end and becomes the current line.
    EXPECT_EQ(form.actions().ACTIONLIST->currentRow(), 1);
}

TEST_F(ObjectFormQt, TheListKeysCutCopyPasteDeleteAndSelectAll)
{
    const std::int32_t id = addObject("abc");
    TObjectForm& form = open(id);
    CActionListPanel& panel = form.actions();
    TActionList& list = *panel.ACTIONLIST;
    // A shortcut works through the widget its action was added to, so the items must belong to the
    // list as well as to the menu.
    for (QAction* item : {panel.CUTITEM, panel.COPYITEM, panel.PASTEITEM, panel.DELETEITEM, panel.SELECTALLITEM})
        EXPECT_TRUE(list.actions().contains(item));
    const CEvent& step = *OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_STEP, 0);
    list.selectLine(0);
    menuKey(panel.COPYITEM, QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(labels(OBJECT_CLIPEVENT()), "a");
    list.selectLine(2);
    menuKey(panel.PASTEITEM, QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(labels(step), "abac");
    // This cuts the line just pasted. Had the selection stayed on "c", the result would be "aba".
    menuKey(panel.CUTITEM, QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(labels(step), "abc");
    menuKey(panel.SELECTALLITEM, QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(list.selectedLines().size(), 3u);
    menuKey(panel.DELETEITEM, QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(labels(step), "");
    EXPECT_TRUE(form.rules().ISCHANGED());
}

TEST_F(ObjectFormQt, TheMenuOffersWhatTheSelectionAllows)
{
    TObjectForm& form = open(addObject("ab"));
    CActionListPanel& panel = form.actions();
    TActionList& list = *panel.ACTIONLIST;
    mouseClick(list.viewport(), Qt::RightButton, list.lineRect(1).center());
    EXPECT_TRUE(panel.LISTMENU->isVisible());
    EXPECT_EQ(list.selectedLines(), std::vector<int>{1});
    EXPECT_TRUE(panel.CUTITEM->isEnabled());
    // Nothing was copied in this test, so there is nothing to paste.
    EXPECT_FALSE(panel.PASTEITEM->isEnabled());
    EXPECT_TRUE(panel.CLEARITEM->isEnabled());
    // A disabled QAction ignores its shortcut too. If Paste stayed disabled after the menu hid, a
    // later copy could not be pasted by key.
    panel.LISTMENU->hide();
    // The keys work again once the menu has gone.
    EXPECT_TRUE(panel.PASTEITEM->isEnabled());
}

TEST_F(ObjectFormQt, ActivatingAgainDropsTheCollisionWithAnObjectThatWent)
{
    const std::int32_t other = addObject("");
    const std::int32_t id = addObject("a");
    OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_COLLISION, other)->ADD(0, 0);
    TObjectForm& form = open(id);
    QMdiSubWindow* sub = area->activeSubWindow();
    EXPECT_EQ(form.EVENTLIST->count(), 2);
    // Another editor must take the activation first, or making the old subwindow active again
    // would change nothing and the list would not be corrected.
    open(addObject(""));
    OBJECT_DELETE(other);
    area->setActiveSubWindow(sub);
    EXPECT_EQ(form.EVENTLIST->count(), 1);
}

TEST_F(ObjectFormQt, ANewGameTakesEveryOpenEditorAway)
{
    const std::int32_t first = addObject("a");
    const std::int32_t second = addObject("b");
    // The collision makes one open object refer to the other, so the editors go while their
    // objects are still linked.
    OBJECT_DATA(first)->GETEVENTDIRECT(common::EV_COLLISION, second)->ADD(0, 0);
    open(second);
    open(first);
    ASSERT_EQ(area->subWindowList().size(), 2);
    RESOURCELISTS_INIT();
    // Without a running event loop, deferred deletions wait. Naming the event type delivers them
    // here, and nullptr covers all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().empty());
}

TEST_F(ObjectFormQt, ALibraryReloadRebuildsTheOpenPalette)
{
    TObjectForm& form = open(addObject(""));
    CActionLibrary& more = libraries.add(2, "draw");
    testing_support::CScopedLibraries::define(more, 1);
    // This notice makes the open form rebuild its palette, which then has a page for the added
    // library.
    CHANGES().TELL(0, -1, TChange::Libraries);
    ASSERT_EQ(form.actions().ACTIONPAGES->count(), 2);
    EXPECT_EQ(form.actions().ACTIONPAGES->tabText(1), "draw");
}

TEST_F(ObjectFormQt, NoOnClosingPutsBackTheEventsAndTheName)
{
    const std::int32_t id = addObject("ab");
    const std::string name = OBJECT_NAME(id);
    TObjectForm& form = open(id);
    form.NAMEEDIT->setText("thing");
    form.SOLIDCHECK->click();
    // Deletes "a" from the step event, so there is an action to restore besides the name and the
    // solid flag.
    form.actions().ACTIONLIST->selectLine(0);
    form.actions().DELETE();
    dialogs->answers = {common::TDialogButton::No};
    area->activeSubWindow()->close();
    // The question uses the edited name, although the answer No then brings the old one back.
    EXPECT_EQ(dialogs->messageTexts(), std::vector<std::string>{"Save the changes to thing?"});
    // The form is already unregistered when close() returns, with no events delivered in between.
    EXPECT_EQ(OBJECTS.FORM(id), nullptr);
    EXPECT_EQ(OBJECT_NAME(id), name);
    EXPECT_FALSE(OBJECT_DATA(id)->O_SOLID);
    EXPECT_EQ(labels(*OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_STEP, 0)), "ab");
}

}  // namespace
