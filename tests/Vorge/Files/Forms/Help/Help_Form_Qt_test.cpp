// Help_Form_Qt_test.cpp: the game information window in the editor, offscreen: opening it,
// editing, undo, the status panels, closing with and without saving, the options dialog,
// new and opened games while it is open. A test run, which needs the runner's window, hides
// it in the stand-alone game tests.
#include "Forms/Help/Help_Form_Qt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <filesystem>
#include <fstream>

#include "Help/Help_Main.h"
#include "Forms/Help/Help_Options_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_Settings.h"
#include "Support/Support_Stream.h"
#include "Support/Support_Shell_Qt.h"
#include "Main/Vorge_Main_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorShell.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using common::TDialogButton;
namespace fs = std::filesystem;

namespace {

// Drives the game information window of a started editor through menu actions, key events and
// scripted dialog answers, then compares what it shows with HELP_SETTINGS and HELP_CHANGED. The
// window's document and HELP_SETTINGS.text are two copies: typing changes the first, and
// HELP_WRITEBACK, a save or a close that keeps the edit carries it to the second. Loading a
// project or starting a new game goes the other way and replaces the window's text. The fixture
// sets up the editor and this starting text before a test and resets the shared globals after it.
constexpr const char* kBoldText = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 plain {\\b bold}\\par second\\par}";

// Members are built in the order of their declaration and before SetUp runs, so the scratch
// folder, the environment variable and the scripted dialogs are in place when the editor is
// created.
class HelpFormQt : public testing_support::CQtAppTest {
protected:
    void SetUp() override
    {
        // The program folder has to exist before lib can be copied into it. Without a recursive
        // option fs::copy takes a folder's files but not its subfolders.
        fs::create_directories(programFolder());
        fs::copy(VORGE_STANDARD_LIBRARIES, programFolder() + "lib");
        editor.system().folder = programFolder();
        // The preference is stored before the editor is built, so it is already there when start()
        // runs. By now config has set VELMORA_CONFIG_DIR to a folder inside the scratch root.
        common::CSettingsStore store;
        store.openKey(PREF_CURRENTKEY, true);
        store.writeBoolean("Advanced", true);
        program = std::make_unique<CEditor>(std::vector<std::string>{});
        EXPECT_TRUE(program->start());
        // Set after the start, so that whatever the start left in the text or the mark is
        // overwritten and a test begins with known bytes and no change noted.
        HELP_SETTINGS.text = kBoldText;
        HELP_CHANGED = false;
    }
    void TearDown() override
    {
        // The editor goes first, while the lists, the tree and the information it works with still
        // stand. The inits then clear these globals, which would otherwise carry over into the
        // next test.
        program.reset();
        RESOURCELISTS_INIT();
        RESOURCETREE_INIT();
        HELP_INIT();
    }
    std::string programFolder() const { return root / "Velmora.app/Contents/MacOS/"; }
    TMainForm& form() { return program->mainForm(); }
    // Opens the window by its menu action, as a user does. Tests also call it to show the window
    // again after a close and go on using the reference from the first call.
    THelpForm& help()
    {
        form().action(TCommand::GameInformation)->trigger();
        EXPECT_NE(HELPFORM, nullptr);
        return *HELPFORM;
    }
    // The form sits directly inside its MDI subwindow, and closing has to go through that one. The
    // result is null if the parent is of another type.
    QMdiSubWindow* subOf(THelpForm& h) { return qobject_cast<QMdiSubWindow*>(h.parentWidget()); }
    static std::string shownText(THelpForm& h) { return h.editor()->toPlainText().toStdString(); }
    // textCursor() returns a copy, but inserting through it edits the shared document at the caret
    // and replaces a selection if there is one.
    static void type(THelpForm& h, const QString& text) { h.editor()->textCursor().insertText(text); }
    // sendEvent delivers at once, so the effect can be checked as soon as this returns. No release
    // event follows.
    static void key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
    }

    testing_support::CKeptShell kept;
    testing_support::CScratchFolder root;
    // Reads root in its initializer, so it must stay declared after it.
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", root / "config"};
    testing_support::CScopedEditorDialogs editor;
    testing_support::CScopedDialogs boxes;
    std::unique_ptr<CEditor> program;
};

TEST_F(HelpFormQt, OpensInTheMainWindowsAreaShowingTheStoredText)
{
    THelpForm& h = help();
    ASSERT_NE(subOf(h), nullptr);
    EXPECT_EQ(subOf(h)->mdiArea(), SHELL_AREA());
    EXPECT_TRUE(h.shown());
    EXPECT_EQ(h.windowTitle(), "Game Information");
    // The \par that ends the second paragraph adds no empty third line.
    EXPECT_EQ(shownText(h), "plain bold\nsecond");
    EXPECT_TRUE(h.editor()->document()->begin().begin().fragment().isValid());
    // Showing is not an edit: the stored bytes stay.
    EXPECT_EQ(HELP_SETTINGS.text, kBoldText);
    EXPECT_FALSE(HELP_CHANGED);
    // The tool-tip colour is shown with the palette's.
    EXPECT_EQ(h.editor()->palette().color(QPalette::Base), h.editor()->palette().color(QPalette::ToolTipBase));
    // The tree's entry opens the same window.
    subOf(h)->close();
    EXPECT_FALSE(h.shown());
    // The window was closed just above, so only the tree's entry can have brought it back.
    RESOURCETREE_PROPERTIES(HELPNODE);
    EXPECT_TRUE(h.shown());
    // Neither opening nor closing without an edit may ask anything.
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(HelpFormQt, AnEditIsWrittenWhenReadAndUndoneWithCtrlZ)
{
    THelpForm& h = help();
    // The panels are line, column and mark. Both numbers count from one, so a caret at the very
    // start reads 1 and 1.
    EXPECT_EQ(h.statusTexts(), (std::array<std::string, 3>{"1:", "1", ""}));
    h.editor()->moveCursor(QTextCursor::End);
    type(h, "xy");
    EXPECT_TRUE(HELP_CHANGED);
    EXPECT_TRUE(h.textChanged());
    HELP_WRITEBACK();
    RRtfDocument written;
    ASSERT_TRUE(RTF_READ(HELP_SETTINGS.text, written));
    // The typed letters take the format of the text before them, so they join the run of "second"
    // and start no new one.
    EXPECT_EQ(written.paragraphs.at(1).runs.at(0).text, "secondxy");
    EXPECT_EQ(h.statusTexts(), (std::array<std::string, 3>{"2:", "9", "Modified"}));
    EXPECT_TRUE(h.action(THelpCommand::Undo)->isEnabled());
    key(h.editor(), Qt::Key_Z, Qt::ControlModifier);
    // Both letters went in with a single insertText, so one undo step removes them together.
    EXPECT_EQ(shownText(h), "plain bold\nsecond");
    EXPECT_EQ(h.statusTexts()[2], "");
}

TEST_F(HelpFormQt, ClosingAfterAnEditAsksAndNoRestoresTextAndColour)
{
    // SetUp does not set the colour, so its value is noted here to compare with after the restore.
    const std::int32_t colorBefore = HELP_SETTINGS.color;
    THelpForm& h = help();
    type(h, "new ");
    // The scripted answer the colour chooser gives when the action below opens it.
    editor->choices = {0x00FF00};
    h.action(THelpCommand::BackgroundColor)->trigger();
    // Unlike typed text, a chosen colour reaches HELP_SETTINGS right away, so No has to put it
    // back there.
    EXPECT_EQ(HELP_SETTINGS.color, 0x00FF00);
    EXPECT_EQ(h.editor()->palette().color(QPalette::Base), QColor(0, 255, 0));

    // One answer for each close attempt: Cancel makes close() return false and leaves the window
    // open, No lets it close and restores.
    boxes->answers = {TDialogButton::Cancel, TDialogButton::No};
    EXPECT_FALSE(subOf(h)->close());
    EXPECT_TRUE(h.shown());
    EXPECT_TRUE(subOf(h)->close());
    EXPECT_EQ(boxes->messageTexts(),
              (std::vector<std::string>{"Save changes in game information?", "Save changes in game information?"}));
    EXPECT_FALSE(h.shown());
    EXPECT_EQ(HELP_SETTINGS.text, kBoldText);
    EXPECT_EQ(HELP_SETTINGS.color, colorBefore);
    EXPECT_FALSE(HELP_CHANGED);
    // The hidden window's own document is set back too, so the dropped edit cannot show up at the
    // next opening.
    EXPECT_EQ(shownText(h), "plain bold\nsecond");

    // Yes keeps the edit; an unchanged text asks nothing; "Close saving changes" never asks.
    help();
    type(h, "kept ");
    boxes->answers = {TDialogButton::Yes};
    EXPECT_TRUE(subOf(h)->close());
    EXPECT_NE(HELP_SETTINGS.text.find("kept "), std::string::npos);
    help();
    // Forgets the question answered with Yes, so the check for no calls further down covers both
    // the unedited close and the saving close.
    boxes->calls.clear();
    EXPECT_TRUE(subOf(h)->close());
    help();
    type(h, "more ");
    h.action(THelpCommand::CloseSaving)->trigger();
    EXPECT_FALSE(h.shown());
    EXPECT_TRUE(boxes->calls.empty());
    // "more " lands before "kept ", since the caret is at the start of the text again when the
    // window is reopened.
    EXPECT_NE(HELP_SETTINGS.text.find("more kept "), std::string::npos);
}

// Keys change only the window's document; the game's text takes the edit when something
// reads it: a save, a game built for a test run, the window closed or shown again after a
// test run hid it. A game opened meanwhile keeps its own text.
TEST_F(HelpFormQt, AnEditReachesEveryReaderOfTheText)
{
    const std::string project = root / "Edited.vlk";
    const auto typeAtEnd = [](THelpForm& h, const QString& text) {
        h.editor()->moveCursor(QTextCursor::End);
        type(h, text);
    };
    THelpForm& h = help();
    typeAtEnd(h, "one");
    // Typing alone leaves the stored bytes as they were; the save in the next step is what
    // collects the edit.
    EXPECT_EQ(HELP_SETTINGS.text, kBoldText);
    ASSERT_TRUE(RESOURCE_SAVE(project));
    // Emptied so that the text found after the load can only have come from the project.
    HELP_SETTINGS.text.clear();
    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_NE(HELP_SETTINGS.text.find("secondone"), std::string::npos) << HELP_SETTINGS.text;
    // The open made the saved text the window's.
    EXPECT_EQ(shownText(h), "plain bold\nsecondone");

    typeAtEnd(h, "two");
    common::CStream game;
    // Called directly, without RESOURCE_SAVE around it, to show that HELP_SAVE itself fetches the
    // pending edit.
    ASSERT_TRUE(HELP_SAVE(game, true));
    EXPECT_NE(HELP_SETTINGS.text.find("secondonetwo"), std::string::npos);

    // A test run hides the window; shown again it shows the edit, which a close keeps.
    typeAtEnd(h, "three");
    // Hiding is not closing: nothing is asked, and the edit stays pending in the window's
    // document.
    h.hideForTestRun();
    HELP_EDITPROPERTIES();
    EXPECT_EQ(shownText(h), "plain bold\nsecondonetwothree");
    boxes->answers = {TDialogButton::Yes};
    EXPECT_TRUE(subOf(h)->close());
    EXPECT_NE(HELP_SETTINGS.text.find("secondonetwothree"), std::string::npos);

    // An edit of a hidden window is dropped by a game opened after it.
    help();
    typeAtEnd(h, "four");
    h.hideForTestRun();
    // The project still holds "secondone" from the first save, while the hidden window holds
    // "four" as well.
    ASSERT_TRUE(RESOURCE_LOAD(project));
    const std::string opened = HELP_SETTINGS.text;
    // Would copy the old edit over the opened game's text if the load had not ended the hidden
    // window's claim to it.
    HELP_WRITEBACK();
    EXPECT_EQ(HELP_SETTINGS.text, opened);
    EXPECT_EQ(HELP_SETTINGS.text.find("four"), std::string::npos);
}

TEST_F(HelpFormQt, GotoLineMovesTheCaretToTheLinesStart)
{
    HELP_SETTINGS.text = "{\\rtf1 zero\\par one\\par two\\par}";
    THelpForm& h = help();
    h.editor()->moveCursor(QTextCursor::End);
    // One answer for each of the two prompts below: a valid number, then something that is not
    // one.
    editor->texts = {"1", "x"};
    h.action(THelpCommand::GotoLine)->trigger();
    // The scripted call records the offered default in buttons. The caret is in the third line,
    // and the prompt counts from zero, hence 2.
    EXPECT_EQ(editor->calls.back().buttons, std::vector<std::string>{"2"});
    EXPECT_EQ(h.editor()->textCursor().blockNumber(), 1);
    EXPECT_EQ(h.editor()->textCursor().positionInBlock(), 0);
    EXPECT_FALSE(h.editor()->textCursor().hasSelection());
    // The prompt counts lines from zero and the panel from one, so the answer 1 shows as "2:".
    EXPECT_EQ(h.statusTexts()[0], "2:");
    EXPECT_EQ(h.statusTexts()[1], "1");
    // Takes the answer "x", which is no number, so the caret stays in its line.
    h.action(THelpCommand::GotoLine)->trigger();
    EXPECT_EQ(h.editor()->textCursor().blockNumber(), 1);
}

TEST_F(HelpFormQt, BoldAppliesToTheSelectionAndTheToggleFollowsTheCaret)
{
    THelpForm& h = help();
    QTextCursor cursor = h.editor()->textCursor();
    cursor.setPosition(0);
    // KeepAnchor leaves the anchor at 0, so the five characters of "plain" are selected.
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    h.editor()->setTextCursor(cursor);
    EXPECT_TRUE(h.action(THelpCommand::Copy)->isEnabled());
    EXPECT_FALSE(h.action(THelpCommand::Bold)->isChecked());
    h.action(THelpCommand::Bold)->trigger();
    HELP_WRITEBACK();
    RRtfDocument written;
    ASSERT_TRUE(RTF_READ(HELP_SETTINGS.text, written));
    // The space after the word was not selected and stays unbold, so it splits off and the first
    // run is exactly "plain".
    EXPECT_EQ(written.paragraphs.at(0).runs.at(0).text, "plain");
    EXPECT_TRUE(written.paragraphs.at(0).runs.at(0).bold);
    // Moving without KeepAnchor drops the selection. "bold" covers positions 6 to 10, so 8 is
    // inside it and the toggle must show as checked.
    cursor.setPosition(8);
    h.editor()->setTextCursor(cursor);
    EXPECT_TRUE(h.action(THelpCommand::Bold)->isChecked());
    EXPECT_FALSE(h.action(THelpCommand::Copy)->isEnabled());
    // With no selection the bullet goes to the caret's paragraph alone, and the second one stays
    // without.
    h.action(THelpCommand::Bullets)->trigger();
    HELP_WRITEBACK();
    ASSERT_TRUE(RTF_READ(HELP_SETTINGS.text, written));
    EXPECT_TRUE(written.paragraphs.at(0).bullet);
    EXPECT_FALSE(written.paragraphs.at(1).bullet);
}

TEST_F(HelpFormQt, OptionsDialogKeepsTheValuesAndDisablesWhatTheSeparateWindowNeeds)
{
    THelpForm& h = help();
    bool checked = false;
    // Registered before the trigger, because trigger() returns only after the dialog has been
    // answered.
    testing_support::whenOpen([&](QWidget* open) {
        auto* dialog = dynamic_cast<THelpOptionsForm*>(open);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Game Information Options");
        // The box is the opposite of HELP_SETTINGS.mimic: unchecked here while mimic is true, and
        // checking it further down makes mimic false.
        EXPECT_FALSE(dialog->separate->isChecked());
        EXPECT_FALSE(dialog->caption->isEnabled());
        EXPECT_FALSE(dialog->left->isEnabled());
        EXPECT_EQ(dialog->left->value(), -1);
        EXPECT_EQ(dialog->top->value(), -1);
        dialog->separate->setChecked(true);
        EXPECT_TRUE(dialog->caption->isEnabled());
        EXPECT_TRUE(dialog->height->isEnabled());
        dialog->separate->setChecked(false);
        // A failed ASSERT leaves only the lambda, so this flag tells the test that the lambda ran
        // to its end.
        checked = true;
        dialog->accept();
    });
    h.action(THelpCommand::Options)->trigger();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(HELP_SETTINGS.mimic);
    EXPECT_EQ(HELP_SETTINGS.left, -1);
    EXPECT_EQ(HELP_SETTINGS.top, -1);
    EXPECT_EQ(HELP_SETTINGS.width, 600);
    EXPECT_EQ(HELP_SETTINGS.height, 400);
    // OK on unchanged values does not mark the game as changed, even though the box was switched
    // on and off in between.
    EXPECT_FALSE(HELP_CHANGED);

    testing_support::whenOpen([&](QWidget* open) {
        auto* dialog = dynamic_cast<THelpOptionsForm*>(open);
        dialog->separate->setChecked(true);
        dialog->caption->setText("Read me");
        dialog->width->setValue(320);
        dialog->accept();
    });
    EXPECT_TRUE(HELP_SHOWOPTIONS());
    EXPECT_FALSE(HELP_SETTINGS.mimic);
    EXPECT_EQ(HELP_SETTINGS.caption, "Read me");
    EXPECT_EQ(HELP_SETTINGS.width, 320);
    EXPECT_TRUE(HELP_CHANGED);
}

TEST_F(HelpFormQt, NewAndOpenedGamesShowTheirTextAndNoKeepsIt)
{
    // A project whose information says "Other".
    HELP_SETTINGS.text = "{\\rtf1 Other\\par}";
    const std::string project = root / "Other.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));
    HELP_SETTINGS.text = kBoldText;
    RESOURCE_INIT();
    // Set again because RESOURCE_INIT starts an empty project, which may replace the text given
    // before it.
    HELP_SETTINGS.text = kBoldText;

    THelpForm& h = help();
    ASSERT_TRUE(RESOURCE_LOAD(project));
    // The window was already open, so the load itself must refresh what it shows.
    EXPECT_EQ(shownText(h), "Other");
    EXPECT_EQ(HELP_SETTINGS.text, "{\\rtf1 Other\\par}");
    type(h, "edit ");
    boxes->answers = {TDialogButton::No};
    EXPECT_TRUE(subOf(h)->close());
    // No goes back to the opened project's text, not to the one the window was first shown with: a
    // load also renews the copy that No restores.
    EXPECT_EQ(HELP_SETTINGS.text, "{\\rtf1 Other\\par}");

    help();
    form().action(TCommand::New)->trigger();
    EXPECT_TRUE(h.shown());
    EXPECT_EQ(shownText(h), "");
    EXPECT_EQ(HELP_SETTINGS.text, HELP_EMPTYTEXT);
    EXPECT_TRUE(subOf(h)->close());
    // Closing the untouched window must not write its empty document over HELP_EMPTYTEXT in the
    // writer's own form.
    EXPECT_EQ(HELP_SETTINGS.text, HELP_EMPTYTEXT);
}

TEST_F(HelpFormQt, AnUneditedTextKeepsItsBytesThroughLoadAndSave)
{
    // Bytes no writer of ours gives, and bytes that cannot be read at all.
    for (const std::string& stored : {std::string("{\\rtf1\\ansi {\\*\\odd x}Kept   as is\\par }"), std::string("not rich")}) {
        SCOPED_TRACE(stored);
        HELP_SETTINGS.text = stored;
        const std::string first = root / "First.vlk";
        const std::string second = root / "Second.vlk";
        ASSERT_TRUE(RESOURCE_SAVE(first));
        ASSERT_TRUE(RESOURCE_LOAD(first));
        THelpForm& h = help();
        // The window is opened and closed without typing, so the text must not pass through the
        // RTF writer, which would change its spacing and unknown groups.
        EXPECT_TRUE(subOf(h)->close());
        EXPECT_EQ(HELP_SETTINGS.text, stored);
        EXPECT_FALSE(HELP_CHANGED);
        ASSERT_TRUE(RESOURCE_SAVE(second));
        // Emptied so that the last comparison sees only what the second project held.
        HELP_SETTINGS.text.clear();
        ASSERT_TRUE(RESOURCE_LOAD(second));
        EXPECT_EQ(HELP_SETTINGS.text, stored);
    }
}

TEST_F(HelpFormQt, EachAttributeGoesThroughTheEditorUnchanged)
{
    RRtfDocument doc;
    RRtfParagraph p;
    RRtfRun run;
    run.font = "DejaVu Sans";
    run.size = 22;
    // Run 0 is plain and runs 1 to 5 each carry one attribute, so a lost one shows by itself. -1
    // stands for no colour of its own.
    for (int look = 0; look < 6; ++look) {
        run.text = "r" + std::to_string(look);
        run.bold = look == 1;
        run.italic = look == 2;
        run.underline = look == 3;
        // The three bytes differ, so red and blue swapped in only one direction would show.
        run.color = look == 4 ? 0x112233 : -1;
        run.background = look == 5 ? 0xAABBCC : -1;
        p.runs.push_back(run);
    }
    // A line break inside a paragraph and a tab, two characters that could be mistaken for a new
    // paragraph or a blank.
    p.runs.back().text += "\u2028\t";
    // The empty third paragraph has no runs and must come back as such, between two that have
    // text.
    doc.paragraphs = {p, p, RRtfParagraph{}, p};
    doc.paragraphs[0].align = TRtfAlign::Center;
    doc.paragraphs[1].align = TRtfAlign::Right;
    doc.paragraphs[1].bullet = true;
    doc.paragraphs[3].bullet = true;
    doc.paragraphs[3].align = TRtfAlign::Justify;
    QTextDocument qt;
    // Works on a QTextDocument of its own, so the two conversions are tested without the window.
    HELP_TOQT(doc, qt);
    EXPECT_EQ(HELP_FROMQT(qt), doc);
}

TEST_F(HelpFormQt, TheMenusOpenTheSettingsDialogAndThePreferences)
{
    std::vector<std::string> opened;
    // Arms the answer for one dialog, so it has to be called again before each action that opens
    // one.
    const auto closeNext = [&opened] {
        testing_support::whenOpen([&opened](QWidget* open) {
            opened.push_back(open->windowTitle().toStdString());
            static_cast<QDialog*>(open)->reject();
        });
    };
    closeNext();
    form().action(TCommand::GlobalSettings)->trigger();
    closeNext();
    RESOURCETREE_PROPERTIES(OPTIONSNODE);
    // Preferences lives in the application menu.
    auto* application = form().findChild<QMenu*>("Velmora");
    ASSERT_NE(application, nullptr);
    QAction* preferences = nullptr;
    // The menu is searched by the item's text, since its place in the menu is not fixed here.
    for (QAction* item : application->actions())
        if (item->text() == "&Preferences...") preferences = item;
    ASSERT_NE(preferences, nullptr);
    ASSERT_TRUE(preferences->isEnabled());
    closeNext();
    preferences->trigger();
    // The menu action and the tree's node lead to the same settings dialog, hence the title twice.
    EXPECT_EQ(opened, (std::vector<std::string>{"Global Game Settings", "Global Game Settings", "Preferences"}));
}

}  // namespace
