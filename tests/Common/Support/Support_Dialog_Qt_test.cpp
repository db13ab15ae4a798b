// Tests of the Qt dialogs: real modal boxes answered by a timer, and the default answers
// when VELMORA_NONINTERACTIVE is set.
#include "Support/Support_Dialog_Qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QEventLoop>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
    // The action is registered before the blocking call that opens the box, so the button is
    // captured by value: pressSoon has already returned when the lambda runs.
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
    // The test needs real boxes, so a value of this variable inherited from the environment of the
    // test run must not count.
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    CQtDialogs dialogs;
    // The last two rows press nothing: a closed Yes/No box has to answer No, and a closed
    // OK/Cancel box Cancel, the same answers the box gives as its defaults.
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
        // This call blocks until the box is answered, so pressSoon has to come before it in every
        // pass.
        EXPECT_EQ(dialogs.messageBox("Question?", TDialogKind::Confirmation, c.buttons), c.answer);
    }
}

// A box asked for by work on another thread shows on the window's thread, which goes on
// turning its event loop, and the work gets the button pressed.
TEST_F(QtDialogs, ABoxAskedForFromAnotherThreadShowsOnTheWindowsThread)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    CQtDialogs dialogs;
    // Starts as null so that the comparison at the end fails if no box was ever shown.
    QThread* shownOn = nullptr;
    whenModalOpens([&shownOn](QWidget* modal) {
        shownOn = QThread::currentThread();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(QMessageBox::No)->click();
    });
    // This thread must turn a loop while the work runs. If it went straight to join, it would wait
    // for the worker while the worker waited for a box that only this thread can show.
    QEventLoop loop;
    TDialogButton answer = TDialogButton::None;
    std::thread work([&] {
        answer = dialogs.messageBox("Go on?", TDialogKind::Confirmation, DB_YES | DB_NO);
        // Queued, so that quit runs on the loop's thread. If the work finishes before exec has
        // begun, the request waits in the event queue, whereas a direct quit at that moment would
        // be lost.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // The join orders the worker's write to answer before the read below, and keeps the variables
    // captured by reference alive for as long as the thread uses them.
    work.join();
    EXPECT_EQ(answer, TDialogButton::No);
    EXPECT_EQ(shownOn, QApplication::instance()->thread());
}

// Return presses the default button: the toolkit's first accepting one, or the one given.
TEST_F(QtDialogs, ReturnPressesTheDefaultButton)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    CQtDialogs dialogs;
    // The box offers Yes and No throughout. Only the row that gives No moves the default away from
    // Yes, so it alone proves that the given button is used.
    const struct {
        TDialogButton given;
        TDialogButton answer;
    } cases[] = {
        {TDialogButton::None, TDialogButton::Yes},
        {TDialogButton::No, TDialogButton::No},
        {TDialogButton::Yes, TDialogButton::Yes},
        {TDialogButton::OK, TDialogButton::Yes},  // not among the buttons: the toolkit's choice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.given));
        whenModalOpens([](QWidget* modal) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // The key goes to the box itself, which then clicks its default button. sendEvent
            // delivers at once and does not take ownership, so an event on the stack will do.
            QApplication::sendEvent(modal, &press);
        });
        EXPECT_EQ(dialogs.messageBoxWithDefault("Advanced?", TDialogKind::Confirmation, DB_YES | DB_NO, c.given),
                  c.answer);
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
        // QFileDialog declares accept as protected while QDialog has it public, hence the cast.
        // The call is virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(dialogs.saveFile({"Save", folder.path(), "", "Games (*.vlk)"}), chosen);
    whenModalOpens([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    EXPECT_EQ(dialogs.openFile({"Open", folder.path(), "", ""}), "");

    // Several existing files at once, in the order chosen; Cancel gives none.
    for (const char* name : {"a.png", "b.png"}) std::ofstream(folder / name) << "x";
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        // Several names are entered as the file name field holds them, each in quotes with a space
        // between. b.png comes first so that a result sorted by name would fail the comparison
        // below.
        dialog->selectFile("\"b.png\" \"a.png\"");
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(dialogs.openFiles({"Add", folder.path(), "", "Pictures (*.png)"}),
              (std::vector<std::string>{folder / "b.png", folder / "a.png"}));
    whenModalOpens([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    EXPECT_TRUE(dialogs.openFiles({"Add", folder.path(), "", ""}).empty());
}

TEST_F(QtDialogs, ABundleSaveDialogTakesAnExistingBundleAsTheOneToReplace)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    testing_support::CScratchFolder folder;
    // A bundle is a folder on disk, which a file dialog would normally step into when its name is
    // confirmed, instead of returning it.
    std::filesystem::create_directories(folder / "Space.app/Contents");
    CQtDialogs dialogs;
    RFileDialog options{"File name for stand alone game", folder.path(), "Space.app", "Executables (*.app)", ".app"};
    options.bundles = true;
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "replaced" : "kept");
        // Declared inside the loop so that each answer starts with no question counted and no text
        // left from the pass before.
        std::string shownFolder, question;
        int asked = 0;
        whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            shownFolder = dialog->directory().absolutePath().toStdString();
            // The handler for the question is set up from inside the first one and before accept,
            // because accept brings up the question and comes back only once it is answered.
            whenModalOpens([&](QWidget* box) {
                if (auto* message = qobject_cast<QMessageBox*>(box)) {
                    ++asked;
                    question = message->text().toStdString();
                    message->button(answer)->click();
                }
            });
            // The bundle's name, as the dialog opened with it, confirmed.
            static_cast<QDialog*>(dialog)->accept();
            // Kept: the dialog stays open, still on the folder that holds the bundle.
            if (answer == QMessageBox::No) {
                EXPECT_TRUE(dialog->isVisible());
                // Had the dialog treated Space.app as an ordinary folder, its directory would now
                // be the bundle and not the folder around it.
                EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder.path());
                // After No the dialog is still waiting, so it has to be cancelled for saveFile to
                // return, here with an empty path.
                dialog->reject();
            }
        });
        EXPECT_EQ(dialogs.saveFile(options), answer == QMessageBox::Yes ? folder / "Space.app" : "");
        EXPECT_EQ(shownFolder, folder.path());
        // Exactly one question per save: a second one, from the toolkit as well as from the
        // program, would be counted here.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(question, "Space.app already exists.\nDo you want to replace it?");
    }
}

TEST(DialogFilter, DescriptionsAndPatternsInTurnBecomeTheToolkitsForm)
{
    // Text without a bar passes through unchanged. Otherwise the parts alternate between
    // description and patterns: semicolons become spaces, *.* becomes *, and a missing pattern
    // becomes *. Patterns already in the description are not repeated, so "Extension Packages
    // (*.vex)|*.vex" keeps one pair of brackets, while "Old (*.a)|*.b" gains a second.
    const struct {
        const char* filter;
        const char* qt;
    } cases[] = {
        {"", ""},
        {"Images (*.png *.bmp);;All files (*)", "Images (*.png *.bmp);;All files (*)"},
        {"Text|*.a;*.b", "Text (*.a *.b)"},
        {"Sound files|*.wav;*.mid|Wave files|*.wav|All files|*.*",
         "Sound files (*.wav *.mid);;Wave files (*.wav);;All files (*)"},
        {"Extension Packages (*.vex)|*.vex", "Extension Packages (*.vex)"},
        {"Old (*.a)|*.b", "Old (*.a) (*.b)"},
        {"Text| *.a ; *.b ;", "Text (*.a *.b)"},
        {"Anything|", "Anything (*)"},
        {"Text|*.a|Rest", "Text (*.a);;Rest (*)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(DIALOG_QTFILTER(c.filter).toStdString(), c.qt);
    }
}

// The names the dialog lists under its first filter, as its file model matches them.
std::vector<std::string> listedUnderFirstFilter(const std::string& filter, const std::vector<std::string>& names)
{
    // Filled by the callback while openFile blocks. The names need not exist on disk, since they
    // are only matched against the filters the dialog has given its file model.
    std::vector<std::string> listed;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        const QFileSystemModel* model = dialog->findChild<QFileSystemModel*>();
        EXPECT_NE(model, nullptr);
        // EXPECT_NE does not end the callback, so the pointer is tested again. The dialog must
        // still be rejected below, or openFile would not return.
        if (model)
            for (const std::string& name : names)
                if (QDir::match(model->nameFilters(), QString::fromStdString(name))) listed.push_back(name);
        dialog->reject();
    });
    CQtDialogs().openFile({"Open", "", "", filter});
    return listed;
}

TEST_F(QtDialogs, AFilterOfDescriptionsAndPatternsListsItsFiles)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    const std::vector<std::string> names = {"boom.wav", "tune.MID", "notes.txt", "README"};
    // tune.MID is listed under *.mid because QDir::match ignores case.
    EXPECT_EQ(listedUnderFirstFilter("Sound files|*.wav;*.mid|All files|*.*", names),
              (std::vector<std::string>{"boom.wav", "tune.MID"}));
    // README has no dot, so a literal *.* would miss it. It is listed because the pattern reaches
    // the dialog as a plain *.
    EXPECT_EQ(listedUnderFirstFilter("All files|*.*", names), names);
    EXPECT_EQ(listedUnderFirstFilter("Texts (*.txt)", names), std::vector<std::string>{"notes.txt"});
}

// Keys the popup menu as the player would: the item under the highlight, then the key.
void keyMenuSoon(const char* item, Qt::Key key)
{
    testing_support::whenOpen([item, key](QWidget* open) {
        auto* menu = qobject_cast<QMenu*>(open);
        if (!menu) return;
        // The highlight is set first because Return triggers the active item. With Escape the
        // highlight must make no difference.
        for (QAction* action : menu->actions())
            if (action->text() == item) menu->setActiveAction(action);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
    });
}

TEST_F(QtDialogs, PopupMenuAndColourDialogReturnTheChoice)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    CQtDialogs dialogs;
    // The answer counts selectable items from zero. In Copy, separator, Paste the last is 1, not
    // 2, while the empty caption between A and B takes a number, so B is 2. Escape gives -1
    // although Paste is highlighted.
    const struct {
        std::vector<std::string> items;
        const char* choose;
        Qt::Key key;
        int answer;
    } cases[] = {
        {{"Copy", "-", "Paste"}, "Paste", Qt::Key_Return, 1},  // a separator is no item
        {{"A", "", "B"}, "B", Qt::Key_Return, 2},              // an empty caption is one
        {{"Copy", "-", "Paste"}, "Paste", Qt::Key_Escape, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choose);
        keyMenuSoon(c.choose, c.key);
        EXPECT_EQ(dialogs.popupMenu(c.items, 5, 5, false), c.answer);
    }

    whenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (!dialog) return;
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    // Shifts bind tighter than the bar, so the expected value is 10 + 5120 + 1966080 = 1971210, or
    // 0x1E140A.
    EXPECT_EQ(dialogs.chooseColor(0xFFFFFF), 10 | 20 << 8 | 30 << 16) << "red in the low byte";
    whenModalOpens([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QColorDialog*>(modal)) dialog->reject();
    });
    // Cancel gives -1, which lies outside the range of 24-bit colours and so differs from the
    // starting colour passed in.
    EXPECT_EQ(dialogs.chooseColor(0xFFFFFF), -1);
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
    // The question's default is No, which SHOWQUESTION turns into false.
    EXPECT_FALSE(SHOWQUESTION("Through the installed one"));
    // The installed implementation is shared by the whole process, so it is removed again before
    // other tests run. A failed EXPECT above does not skip this line.
    DIALOGS_SET(nullptr);
}

}  // namespace
