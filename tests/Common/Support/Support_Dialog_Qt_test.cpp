// Tests of the Qt dialogs: real modal boxes answered by a timer, and the default answers
// when VELMORA_NONINTERACTIVE is set.
#include "Support/Support_Dialog_Qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <optional>

#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"

using namespace common;
using testing_support::CScopedEnv;

namespace {

using QtDialogs = testing_support::CQtAppTest;

// Runs act on the modal dialog as soon as one is open.
template <class Act> void whenModalOpens(Act act)
{
    testing_support::whenOpen(act);
}

// Presses the box's button, or closes it with Escape for none.
void pressSoon(std::optional<QMessageBox::StandardButton> button)
{
    whenModalOpens([button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        if (button)
            box->button(*button)->click();
        else
            box->reject();
    });
}

TEST_F(QtDialogs, ShowsModalBoxesAndReturnsThePressedButton)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    CQtDialogs dialogs;
    const struct {
        TDialogButtons buttons;
        std::optional<QMessageBox::StandardButton> press;
        TDialogButton answer;
    } cases[] = {
        {DB_YES | DB_NO, QMessageBox::Yes, TDialogButton::Yes},
        {DB_YES | DB_NO, QMessageBox::No, TDialogButton::No},
        {DB_YES | DB_NO | DB_CANCEL, QMessageBox::Cancel, TDialogButton::Cancel},
        {DB_OK, QMessageBox::Ok, TDialogButton::OK},
        {DB_YES | DB_NO, std::nullopt, TDialogButton::No},  // closed: the default
        {DB_OK | DB_CANCEL, std::nullopt, TDialogButton::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        pressSoon(c.press);
        EXPECT_EQ(dialogs.messageBox("Question?", TDialogKind::Confirmation, c.buttons), c.answer);
    }
}

TEST_F(QtDialogs, FileDialogsReturnTheChosenPathOrEmpty)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    testing_support::CScratchFolder folder;
    CQtDialogs dialogs;
    const std::string chosen = folder / "game.vlk";
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        dialog->selectFile(QString::fromStdString(chosen));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(dialogs.saveFile({"Save", folder.path(), "", "Games (*.vlk)"}), chosen);
    whenModalOpens([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    EXPECT_EQ(dialogs.openFile({"Open", folder.path(), "", ""}), "");
}

TEST_F(QtDialogs, NonInteractiveRunsNeverShowABox)
{
    CScopedEnv headless("VELMORA_NONINTERACTIVE", "1");
    CQtDialogs dialogs;
    // No timer presses anything: a box shown here would never return.
    EXPECT_EQ(dialogs.messageBox("Save changes?", TDialogKind::Confirmation, DB_YES | DB_NO | DB_CANCEL),
              TDialogButton::Cancel);
    EXPECT_EQ(dialogs.messageBox("Really?", TDialogKind::Confirmation, DB_YES | DB_NO), TDialogButton::No);
    EXPECT_EQ(dialogs.messageBox("Note", TDialogKind::Information, DB_OK), TDialogButton::OK);
    EXPECT_EQ(dialogs.openFile({"Open", "", "", ""}), "");
    EXPECT_EQ(dialogs.saveFile({"Save", "", "", ""}), "");

    DIALOGS_USEQT();
    EXPECT_FALSE(SHOWQUESTION("Through the installed one"));
    DIALOGS_SET(nullptr);
}

}  // namespace
