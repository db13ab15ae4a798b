// Path_Form_Qt_test.cpp: the path editor offscreen: the mouse on the drawing area with and
// without Alt, the point list, the drawing read back from the area's pixels, the undo and
// grid commands with their keys, and closing.
#include "Forms/Path/Path_Form_Qt.h"
#include "Support/Support_Shell_Qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include "Resource/Resource_Kinds.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;

namespace {

// Each test drives one real form in the offscreen application. open() makes the path and its form,
// click() sends it mouse events, and shown() and lines() read back what the user would see. The
// path itself lives in the global lists under id, so tests can compare the form with the stored
// data.
class PathForm : public testing_support::CQtAppTest {
protected:
    void SetUp() override { RESOURCELISTS_INIT(); }
    void TearDown() override
    {
        // The form goes before the lists are emptied, because it edits a path that lives in them.
        form.reset();
        RESOURCELISTS_INIT();
    }
    TPathForm& open()
    {
        id = PATH_ADD();
        PATH_SETNAME(id, "walk");
        // Cleared after the setup, so that a later true can only come from the form or the test's
        // own edits.
        PATHS.CHANGED = false;
        form = std::make_unique<TPathForm>(id);
        form->show();
        return *form;
    }
    // Sends a press and a release at a position in the drawing area's own pixels. sendEvent
    // delivers at once, so the effects can be checked as soon as this returns.
    void click(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt's last button argument is the set still held after the event: the button itself
            // on a press, none on a release.
            QMouseEvent event(type, at, form->PATHIMAGE->mapToGlobal(at), button,
                              type == QEvent::MouseButtonPress ? button : Qt::NoButton, keys);
            QApplication::sendEvent(form->PATHIMAGE, &event);
        }
    }
    QColor shown(int x, int y) const { return QColor(form->PATHIMAGE->grab().toImage().pixel(x, y)); }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < form->POINTLIST->count(); ++i) out.push_back(form->POINTLIST->item(i)->text().toStdString());
        return out;
    }
    testing_support::CScopedDialogs dialogs;
    std::unique_ptr<TPathForm> form;
    std::int32_t id = -1;
};

TEST_F(PathForm, ClicksAddSnappedPointsUnlessAltIsHeld)
{
    TPathForm& f = open();
    EXPECT_EQ(f.windowTitle(), "Path Properties");
    // The designed least width where it fits the area of the default main window.
    EXPECT_EQ(f.minimumSize(), SHELL_LEASTSIZE({726, 492}));
    // With the default snap of 16, 23 goes to 16 and 41 to 48. The second click keeps (123,141)
    // because Alt is held.
    click(Qt::LeftButton, Qt::NoModifier, {23, 41});
    click(Qt::LeftButton, Qt::AltModifier, {123, 141});
    EXPECT_EQ(lines(), (std::vector<std::string>{"(16,48)     sp: 100", "(123,141)   sp: 100"}));
    EXPECT_EQ(f.POINTLIST->currentRow(), 1);
    EXPECT_EQ(f.XVALUE->value(), 123);
    EXPECT_TRUE(PATHS.CHANGED);
    // The selected point is red, the start a green square, the path yellow over black.
    EXPECT_EQ(shown(123, 141), QColor(255, 0, 0));
    EXPECT_EQ(shown(16, 48), QColor(0, 128, 0));
    // (70,95) lies halfway between the two points. One pixel off the diagonal, (71,94) falls on
    // the black edge of the line.
    EXPECT_EQ(shown(70, 95), QColor(255, 255, 0));
    EXPECT_EQ(shown(71, 94), QColor(Qt::black));
    EXPECT_EQ(shown(60, 30), QColor(Qt::white));
    // A right click near a point deletes it.
    click(Qt::RightButton, Qt::NoModifier, {20, 45});
    EXPECT_EQ(lines(), (std::vector<std::string>{"(123,141)   sp: 100"}));
}

TEST_F(PathForm, TheGridShowsInExclusiveOrAndCtrlGTogglesIt)
{
    TPathForm& f = open();
    // x 32 is a multiple of the snap of 16, so white is inverted there. y 5 is on no horizontal
    // line, so only the vertical ones count.
    EXPECT_EQ(shown(32, 5), QColor(Qt::black));
    EXPECT_EQ(shown(33, 5), QColor(Qt::white));
    EXPECT_EQ(f.GRIDBTN->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    f.GRIDBTN->trigger();
    EXPECT_FALSE(f.rules().SHOWGRID);
    EXPECT_EQ(shown(32, 5), QColor(Qt::white));
    f.HSNAPVALUE->setValue(0);
    f.GRIDBTN->trigger();
    // A snap of 0 draws no vertical lines and snaps to whole pixels.
    EXPECT_EQ(shown(32, 5), QColor(Qt::white));
    // Only the horizontal snap is 0: x stays 23 while y still snaps from 41 to 48.
    click(Qt::LeftButton, Qt::NoModifier, {23, 41});
    EXPECT_EQ(lines(), (std::vector<std::string>{"(23,48)     sp: 100"}));
}

TEST_F(PathForm, UndoTakesBackTheLastChangeAndASecondUndoRedoesIt)
{
    TPathForm& f = open();
    EXPECT_EQ(f.UNDOBTN->shortcut(), QKeySequence(QKeySequence::Undo));
    click(Qt::LeftButton, Qt::NoModifier, {32, 32});
    // Setting the boxes alone must not move the selected point. If it did, the state before the
    // add, which the undo brings back, would hold (64,64).
    f.XVALUE->setValue(64);
    f.YVALUE->setValue(64);
    f.ADDBTN->click();
    EXPECT_EQ(lines().size(), 2u);
    f.UNDOBTN->trigger();
    EXPECT_EQ(lines(), (std::vector<std::string>{"(32,32)     sp: 100"}));
    f.UNDOBTN->trigger();
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(PathForm, ClosingWithNoRestoresThePathAndOkAsksNothing)
{
    TPathForm& f = open();
    f.NAMEEDIT->setText("run");
    click(Qt::LeftButton, Qt::NoModifier, {32, 32});
    f.CLOSEDCHECK->click();
    dialogs->answers = {common::TDialogButton::Cancel, common::TDialogButton::No};
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.close());
    // The question already uses the edited name, so edits reach the path while the form is open,
    // and No has to put them back.
    EXPECT_EQ(dialogs->messageTexts(),
              (std::vector<std::string>{"Save the changes to run?", "Save the changes to run?"}));
    EXPECT_EQ(PATH_NAME(id), "walk");
    EXPECT_EQ(PATH_DATA(id)->I_COUNT(), 0);
    // A new path is closed; the click on the box had opened it, so this flag was restored as well.
    EXPECT_TRUE(PATH_DATA(id)->I_CLOSED());

    // open() constructs the new form before its assignment would destroy the old one, so the old
    // one is dropped here first.
    form.reset();
    dialogs->calls.clear();
    // This adds a second path and points id at it, so the count below belongs to the new path.
    TPathForm& g = open();
    click(Qt::LeftButton, Qt::NoModifier, {32, 32});
    g.OKBTN->trigger();
    EXPECT_TRUE(dialogs->messageTexts().empty());
    EXPECT_EQ(PATH_DATA(id)->I_COUNT(), 1);
}

}  // namespace
