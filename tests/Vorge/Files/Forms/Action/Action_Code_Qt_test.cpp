// Action_Code_Qt_test.cpp: the code window driven while it is open: what it hands back,
// the applies-to panel, its question on closing, the status bar, the check, the function
// help and the shared body's commands (go to line, find and replace, text files, colour).
#include "Forms/Action/Action_Code_Qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "Code/Code_Help.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/CodeCaret.h"
#include "support/CodeGame.h"
#include "support/CodeKeys.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"
#include "Support/Support_Manual_Qt.h"

using namespace vorge;
using testing_support::whenOpen;

namespace {

class CodeForm : public testing_support::CWithQtApp<testing_support::CCodeGame> {
protected:
    void SetUp() override
    {
        CWithQtApp::SetUp();
        PREF_FUNCTIONHELP = true;
        PREF_COLORCODE = true;
    }

    static TCodeWindow& body() { return CODEFORM().body(); }
    static TCodeEdit& text() { return *CODEFORM().body().edit(); }
    // Types at the caret as the user does.
    static void type(const QString& typed) { testing_support::typeText(&text(), typed); }
    static std::string status(int panel) { return body().status(panel).toStdString(); }
    static bool buttonShown(const QString& hint)
    {
        QAction* a = body().action(hint);
        return a && a->isVisible();
    }

    testing_support::Kept<bool> help{PREF_FUNCTIONHELP};
    testing_support::Kept<bool> colour{PREF_COLORCODE};
    testing_support::Kept<std::optional<std::vector<std::string>>> helpLines{HELP_FUNCTION_NAMES};
};

TEST_F(CodeForm, OkWithoutAChangeGivesFalseAndLeavesBothAlone)
{
    std::string code = "x = 1;";
    std::int32_t who = -2;
    whenOpen([](QWidget* open) {
        EXPECT_EQ(open, &CODEFORM());
        EXPECT_EQ(open->windowTitle(), "Execute a piece of code");
        EXPECT_TRUE(CODEFORM().whoOther()->isChecked());
        EXPECT_TRUE(CODEFORM().whoShown());
        EXPECT_FALSE(CODEFORM().whoName()->isVisibleTo(CODEFORM().whoPanel()));
        body().action("OK, Save changes")->trigger();
    });
    EXPECT_FALSE(ACTION_SHOWCODEFORM(code, who, "Execute a piece of code", true, true));
    EXPECT_EQ(code, "x = 1;");
    EXPECT_EQ(who, -2);
    EXPECT_TRUE(boxes->calls.empty());
}

// Opened at its default size, the window shows the first letter of the text beside the
// gutter, not under it.
TEST_F(CodeForm, TheFirstLetterShowsBesideTheGutter)
{
    std::string code = "W = 1;";
    std::int32_t who = -1;
    whenOpen([](QWidget* open) {
        EXPECT_EQ(open->size(), QSize(746, 451));
        TCodeEdit& edit = text();
        using B = QsciScintillaBase;
        const int gutter = edit.gutterWidth();
        EXPECT_GE(edit.SendScintilla(B::SCI_POINTXFROMPOSITION, 0UL, 0L), gutter);
        const int width = int(edit.SendScintilla(B::SCI_TEXTWIDTH, 0UL, "W"));
        const int height = int(edit.SendScintilla(B::SCI_TEXTHEIGHT, 0UL));
        const QImage image = edit.viewport()->grab().toImage();
        int dark = 0;
        for (int y = 0; y < height; ++y)
            for (int x = gutter; x < gutter + width + 2; ++x)
                if (image.pixelColor(x, y).lightness() < 100) ++dark;
        EXPECT_GT(dark, width);
        CODEFORM().close();
    });
    EXPECT_FALSE(ACTION_SHOWCODEFORM(code, who, "Code", false, true));
}

TEST_F(CodeForm, ChangingOnlyAppliesToGivesTrueWithTheTextUnchanged)
{
    const std::int32_t ball = OBJECTS.ADD();
    OBJECTS.SETNAME(ball, "obj_ball");
    std::string code = "y = 2;\r\n";
    std::int32_t who = -1;
    // The object menu offers the objects; the choice goes into the name box.
    editor->choices = {ball};
    whenOpen([](QWidget*) {
        EXPECT_TRUE(CODEFORM().whoSelf()->isChecked());
        CODEFORM().whoObject()->click();
        EXPECT_TRUE(CODEFORM().whoName()->isVisibleTo(CODEFORM().whoPanel()));
        CODEFORM().whoMenuButton()->click();
        EXPECT_EQ(CODEFORM().whoName()->text(), "obj_ball");
        body().action("OK, Save changes")->trigger();
    });
    EXPECT_TRUE(ACTION_SHOWCODEFORM(code, who, "Code", true, true));
    EXPECT_EQ(who, ball);
    EXPECT_EQ(code, "y = 2;\n");

    // Put back into the panel, an object index shows its name and the box.
    SETWHO(ball);
    EXPECT_TRUE(CODEFORM().whoObject()->isChecked());
    EXPECT_EQ(GETWHO(), ball);
    SETWHO(-2);
    EXPECT_EQ(GETWHO(), -2);
}

TEST_F(CodeForm, ClosingAfterAChangeAsksAndOnlyYesOrOkKeepsIt)
{
    struct Case {
        std::deque<common::TDialogButton> answers;
        bool kept;
    };
    const Case cases[] = {
        {{common::TDialogButton::No}, false},
        {{common::TDialogButton::Yes}, true},
        // Cancel keeps the window open with the text; No then closes it.
        {{common::TDialogButton::Cancel, common::TDialogButton::No}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        boxes->calls.clear();
        boxes->answers = c.answers;
        std::string code = "a";
        std::int32_t who = 7;
        const bool cancelFirst = c.answers.size() > 1;
        whenOpen([cancelFirst](QWidget*) {
            testing_support::moveCaret(text(), testing_support::TCaretMove::End);
            type("b");
            CODEFORM().close();
            if (cancelFirst) {
                EXPECT_TRUE(CODEFORM().isVisible());
                EXPECT_EQ(text().text(), "ab");
                CODEFORM().close();
            }
        });
        EXPECT_EQ(ACTION_SHOWCODEFORM(code, who, "Code", false, true), c.kept);
        EXPECT_EQ(code, c.kept ? "ab" : "a");
        EXPECT_EQ(who, 7);
        ASSERT_EQ(boxes->calls.size(), c.answers.size());
        EXPECT_EQ(boxes->calls[0].text, "Save the changes to the code?");
        EXPECT_EQ(boxes->calls[0].kind, common::TDialogKind::Warning);
    }
}

TEST_F(CodeForm, PlainTextHidesTheCheckAndNoPanelLeavesWhoAlone)
{
    std::string code = "some text";
    std::int32_t who = 3;
    whenOpen([](QWidget*) {
        EXPECT_FALSE(buttonShown("Check the script for syntax errors"));
        EXPECT_FALSE(CODEFORM().whoShown());
        testing_support::moveCaret(text(), testing_support::TCaretMove::End);
        type("!");
        body().action("OK, Save changes")->trigger();
    });
    EXPECT_TRUE(ACTION_SHOWCODEFORM(code, who, "Text", false, false));
    EXPECT_EQ(code, "some text!");
    EXPECT_EQ(who, 3);

    whenOpen([](QWidget*) {
        EXPECT_TRUE(buttonShown("Check the script for syntax errors"));
        EXPECT_TRUE(buttonShown("Show the help file"));
        CODEFORM().close();
    });
    ACTION_SHOWCODEFORM(code, who, "Code", false, true);
}

TEST_F(CodeForm, TheStatusShowsTheCaretAndTheCheckShowsAndSelectsTheError)
{
    std::string code = "a = 1;\nb = 2;\nc = #1;\nd = 4;\ne = 5;\nf = 6;\ng = 7;\nh = 8;\ni = 9;\nj = 10;";
    std::int32_t who = -1;
    whenOpen([](QWidget*) {
        text().gotoLine(3);
        for (int i = 0; i < 3; ++i) testing_support::moveCaret(text(), testing_support::TCaretMove::Right);
        type("x");
        EXPECT_EQ(status(0), "   3/10:   5");
        EXPECT_EQ(status(1), "INS");

        body().action("Check the script for syntax errors")->trigger();
        EXPECT_EQ(status(2), " ERROR at line 3 pos 6: Unexpected symbol.");
        EXPECT_EQ(text().selectedText(), "c =x #1;");

        text().selectLine(3);
        type("c = 1;");
        body().action("Check the script for syntax errors")->trigger();
        EXPECT_EQ(status(2), " No syntax errors found.");
        CODEFORM().done(QDialog::Rejected);
    });
    boxes->answers = {common::TDialogButton::No};
    ACTION_SHOWCODEFORM(code, who, "Code", false, true);
}

// Typing checks the code by itself once the typing pauses: the first error's line is
// marked (its background shows it) and its message stands in the status bar, with the caret
// left where it was typed; the next change of the text takes both away until the next pause. Plain text is
// never checked.
TEST_F(CodeForm, APauseInTypingChecksTheCodeAndMarksTheErrorsLine)
{
    std::string code = "a = 1;\nb = 2;\nc = 3;";
    std::int32_t who = -1;
    whenOpen([](QWidget*) {
        QSignalSpy checked(body().checkTimer(), &QTimer::timeout);
        testing_support::moveCaret(text(), testing_support::TCaretMove::End);
        type(" #");
        EXPECT_EQ(status(2), "");
        EXPECT_EQ(text().errorLine(), 0);
        ASSERT_TRUE(checked.wait(5000));
        EXPECT_EQ(status(2), " ERROR at line 3 pos 8: Unexpected symbol.");
        EXPECT_EQ(text().errorLine(), 3);
        EXPECT_FALSE(text().hasSelection());
        EXPECT_EQ(text().caretLine(), 3);
        EXPECT_EQ(text().caretColumn(), 9);
        // The marked line's background, right of its text, is the error colour; the line
        // above keeps the text's.
        using B = QsciScintillaBase;
        const int lineHeight = int(text().SendScintilla(B::SCI_TEXTHEIGHT, 0UL));
        const QImage image = text().viewport()->grab().toImage();
        const int x = image.width() - 20;
        EXPECT_EQ(image.pixelColor(x, 2 * lineHeight + lineHeight / 2), CODEEDIT_ERRORCOLOUR);
        EXPECT_NE(image.pixelColor(x, lineHeight + lineHeight / 2), CODEEDIT_ERRORCOLOUR);

        // The next key that changes the text takes the message and the mark away at once.
        type("1");
        EXPECT_EQ(status(2), "");
        EXPECT_EQ(text().errorLine(), 0);
        testing_support::moveCaret(text(), testing_support::TCaretMove::Left);
        text().SendScintilla(B::SCI_DELETEBACK);
        ASSERT_TRUE(checked.wait(5000));
        EXPECT_EQ(text().text(), "a = 1;\nb = 2;\nc = 3; 1");
        EXPECT_EQ(status(2), " ERROR at line 3 pos 8: Assignment operator expected.");
        EXPECT_EQ(text().errorLine(), 3);

        text().selectLine(3);
        type("c = 3;");
        ASSERT_TRUE(checked.wait(5000));
        EXPECT_EQ(status(2), "");
        EXPECT_EQ(text().errorLine(), 0);
        CODEFORM().done(QDialog::Rejected);
    });
    boxes->answers = {common::TDialogButton::No};
    ACTION_SHOWCODEFORM(code, who, "Code", false, true);

    std::string plain = "some # text";
    whenOpen([](QWidget*) {
        type("#");
        EXPECT_FALSE(body().checkTimer()->isActive());
        CODEFORM().done(QDialog::Rejected);
    });
    boxes->answers = {common::TDialogButton::No};
    ACTION_SHOWCODEFORM(plain, who, "Text", false, false);
}

// The window is reused for the next piece of code: what the check said of the last one
// does not stand over a text that has no error.
TEST_F(CodeForm, TheNextCodeOpensWithoutTheLastCheckResult)
{
    std::string bad = "c = #1;";
    std::int32_t who = -1;
    whenOpen([](QWidget*) {
        body().action("Check the script for syntax errors")->trigger();
        EXPECT_EQ(status(2), " ERROR at line 1 pos 5: Unexpected symbol.");
        CODEFORM().done(QDialog::Rejected);
    });
    ACTION_SHOWCODEFORM(bad, who, "Code", false, true);
    std::string good = "c = 1;";
    whenOpen([](QWidget*) {
        EXPECT_EQ(status(2), "");
        CODEFORM().done(QDialog::Rejected);
    });
    ACTION_SHOWCODEFORM(good, who, "Code", false, true);
}

TEST_F(CodeForm, CtrlPReplacesTheWordAtTheCaretByTheChosenName)
{
    CODE_HELP_LOAD("draw_text(x, y, string)\ndraw_set_color(col)\ninstance_create(x, y, obj)");
    std::string code = "x = 1; draw_;";
    std::int32_t who = -1;
    whenOpen([](QWidget*) {
        QListWidget& list = *body().helpList();
        EXPECT_EQ(list.count(), 0);
        testing_support::moveCaret(text(), testing_support::TCaretMove::End);
        testing_support::moveCaret(text(), testing_support::TCaretMove::Left);
        type("t");
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.currentItem()->text(), "draw_text(x, y, string)");
        // A word of one letter, or one that matches nothing, leaves the list as it is.
        testing_support::moveCaret(text(), testing_support::TCaretMove::Start);
        type("q");
        EXPECT_EQ(list.count(), 1);

        testing_support::moveCaret(text(), testing_support::TCaretMove::End);
        testing_support::moveCaret(text(), testing_support::TCaretMove::Left);
        testing_support::moveCaret(text(), testing_support::TCaretMove::Left);
        testing_support::moveCaret(text(), testing_support::TCaretMove::Left);
        // Ctrl+P is the window's, wherever the focus is inside it.
        QAction* ctrlP = nullptr;
        for (QAction* a : body().actions())
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_P)) ctrlP = a;
        ASSERT_NE(ctrlP, nullptr);
        EXPECT_EQ(ctrlP->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        ctrlP->trigger();
        EXPECT_EQ(text().text(), "qx = 1; draw_text;");
        body().action("OK, Save changes")->trigger();
    });
    EXPECT_TRUE(ACTION_SHOWCODEFORM(code, who, "Code", false, true));
    EXPECT_EQ(code, "qx = 1; draw_text;");
}

TEST_F(CodeForm, WithoutFunctionHelpTheListIsHiddenAndStaysEmpty)
{
    PREF_FUNCTIONHELP = false;
    CODE_HELP_LOAD("draw_text(x, y, string)");
    TCodeWindow window(TCodeWindow::TKind::Code, nullptr);
    window.fill("dra");
    testing_support::moveCaret(*window.edit(), testing_support::TCaretMove::End);
    testing_support::typeText(window.edit(), "w");
    EXPECT_FALSE(window.helpList()->isVisibleTo(&window));
    EXPECT_EQ(window.helpList()->count(), 0);
    window.REPLACEFUNCTIONHELP();
    EXPECT_EQ(window.edit()->text(), "draw");
}

// F1, or the help button, opens the manual at the entry of the built-in name at the caret:
// a function, a variable, a constant; on another word the help window's index goes to the
// names that start with it, and where no word is, the contents show.
TEST_F(CodeForm, F1AndTheHelpButtonOpenTheEntryOfTheNameAtTheCaret)
{
    editor.system().folder = std::filesystem::path(VORGE_MANUAL).parent_path().string() + "/";
    std::string code = "speed = point_distance(x, y, 0, 0);\nif keyboard_check(vk_left) dir";
    std::int32_t who = -1;
    whenOpen([](QWidget*) {
        const auto caretAt = [](const char* word, int into) {
            const std::string whole = text().text();
            testing_support::setCaret(text(), long(whole.find(word)) + into);
        };
        const auto shown = [] {
            QTextBrowser* browser = MANUAL_BROWSER();
            return browser ? browser->source().fileName() + "#" + browser->source().fragment() : QString();
        };
        // F1 is the window's, wherever the focus is inside it.
        QAction* f1 = nullptr;
        for (QAction* a : body().actions())
            if (a->shortcut() == QKeySequence(Qt::Key_F1)) f1 = a;
        ASSERT_NE(f1, nullptr);
        EXPECT_EQ(f1->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        caretAt("point_distance", 5);
        f1->trigger();
        EXPECT_EQ(shown(), "functions.html#f-point_distance");
        caretAt("speed", 0);
        f1->trigger();
        EXPECT_EQ(shown(), "functions.html#v-speed");
        caretAt("vk_left", 7);
        body().action("Show the help file")->trigger();
        EXPECT_EQ(shown(), "functions.html#c-vk_left");
        // "dir" is no name: the index goes to the first that starts with it.
        caretAt("dir", 3);
        f1->trigger();
        EXPECT_EQ(MANUAL_FIND()->text(), "dir");
        EXPECT_EQ(shown(), "functions.html#v-direction");
        caretAt(";\n", 1);
        f1->trigger();
        EXPECT_EQ(shown(), "index.html#");
        delete MANUAL_BROWSER()->window();
        body().action("OK, Save changes")->trigger();
    });
    EXPECT_FALSE(ACTION_SHOWCODEFORM(code, who, "Code", false, true));
    EXPECT_TRUE(boxes->calls.empty());
}

// The manual opened over the waiting code window belongs to it, so that it takes input
// while the code window waits; it stays open, where it stood, once the code window closes.
TEST_F(CodeForm, TheManualOpenedOverTheCodeWindowOutlivesIt)
{
    editor.system().folder = std::filesystem::path(VORGE_MANUAL).parent_path().string() + "/";
    std::string code = "x = 1;";
    std::int32_t who = -1;
    QRect place;
    whenOpen([&place](QWidget*) {
        body().action("Show the help file")->trigger();
        ASSERT_NE(MANUAL_BROWSER(), nullptr);
        QWidget* manual = MANUAL_BROWSER()->window();
        EXPECT_EQ(manual->parentWidget(), &CODEFORM());
        EXPECT_TRUE(manual->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &CODEFORM());
        place = manual->geometry();
        CODEFORM().done(QDialog::Rejected);
    });
    EXPECT_FALSE(ACTION_SHOWCODEFORM(code, who, "Code", false, true));
    ASSERT_NE(MANUAL_BROWSER(), nullptr);
    QWidget* manual = MANUAL_BROWSER()->window();
    EXPECT_NE(manual->parentWidget(), &CODEFORM());
    EXPECT_TRUE(manual->isVisible());
    EXPECT_EQ(manual->geometry(), place);
    delete manual;
}

using CodeFormBody = CodeForm;

TEST_F(CodeFormBody, GotoLineAsksForTheLineFromTheCaretsOne)
{
    TCodeWindow window(TCodeWindow::TKind::Code, nullptr);
    window.fill("1\n2\n3\n4\n5");
    window.edit()->gotoLine(2);
    editor->numbers = {std::vector<std::int32_t>{4}, std::nullopt};
    window.action("Goto Line...")->trigger();
    ASSERT_EQ(editor->calls.size(), 1u);
    EXPECT_EQ(editor->calls[0].caption, "Goto Line");
    EXPECT_EQ(editor->calls[0].buttons, (std::vector<std::string>{"Line:"}));
    EXPECT_EQ(window.edit()->caretLine(), 4);
    window.action("Goto Line...")->trigger();
    EXPECT_EQ(window.edit()->caretLine(), 4);
}

// Find goes on from the caret; past the end it goes on once from the start and says so in
// the status bar, and it says when there is nothing to find.
TEST_F(CodeFormBody, FindWrapsOnceSayingSoAndSaysWhenNothingIsFound)
{
    TCodeWindow window(TCodeWindow::TKind::Code, nullptr);
    window.fill("abc Abc abc abcd");
    testing_support::moveCaret(*window.edit(), testing_support::TCaretMove::Start);
    testing_support::moveCaret(*window.edit(), testing_support::TCaretMove::Right);
    window.action("Find...")->trigger();
    auto* find = window.findChild<TCodeSearchDialog*>();
    ASSERT_NE(find, nullptr);
    find->findText->setText("abc");
    find->matchCase->setChecked(true);
    find->wholeWords->setChecked(true);
    ASSERT_TRUE(window.searchAgain());
    EXPECT_EQ(testing_support::selectionStart(*window.edit()), 8);
    EXPECT_EQ(window.status(2).toStdString(), "");
    // "abcd" is no whole word: past the end, the first "abc" is found.
    ASSERT_TRUE(window.searchAgain());
    EXPECT_EQ(testing_support::selectionStart(*window.edit()), 0);
    EXPECT_EQ(window.status(2).toStdString(), " Passed the end of the text; found from its start.");
    ASSERT_TRUE(window.searchAgain());
    EXPECT_EQ(testing_support::selectionStart(*window.edit()), 8);
    EXPECT_EQ(window.status(2).toStdString(), "");

    find->findText->setText("xyz");
    EXPECT_FALSE(window.searchAgain());
    EXPECT_EQ(window.status(2).toStdString(), " Cannot find \"xyz\".");
    EXPECT_EQ(testing_support::selectionStart(*window.edit()), 8);
}

// Replace All replaces in the whole text wherever the caret stands, as one step of undo, and
// says how many it replaced; a replacement that holds what is searched for is not searched
// again.
TEST_F(CodeFormBody, ReplaceAllReplacesInTheWholeTextAndSaysHowMany)
{
    TCodeWindow window(TCodeWindow::TKind::Code, nullptr);
    window.fill("abc Abc abc abcd");
    // The selection becomes the replace dialog's find text.
    testing_support::moveCaret(*window.edit(), testing_support::TCaretMove::Start);
    testing_support::moveCaret(*window.edit(), testing_support::TCaretMove::Right, true);
    window.action("Replace...")->trigger();
    TCodeSearchDialog* replace = nullptr;
    for (auto* d : window.findChildren<TCodeSearchDialog*>())
        if (d->replaceText) replace = d;
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->findText->text(), "a");
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        bool matchCase, wholeWords;
        const char* result;
        const char* said;
    };
    const Case cases[] = {
        {"abc Abc abc abcd", "abc", "X", true, true, "X Abc X abcd", " Replaced 2 occurrences."},
        {"abc Abc abc abcd", "abc", "X", false, false, "X X X Xd", " Replaced 4 occurrences."},
        {"a a", "a", "aa", true, false, "aa aa", " Replaced 2 occurrences."},
        {"x = 1;", "x", "y", true, true, "y = 1;", " Replaced 1 occurrence."},
        {"x = 1;", "z", "y", true, true, "x = 1;", " Cannot find \"z\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.find);
        window.fill(c.text);
        testing_support::moveCaret(*window.edit(), testing_support::TCaretMove::End);
        replace->findText->setText(c.find);
        replace->replaceText->setText(c.with);
        replace->matchCase->setChecked(c.matchCase);
        replace->wholeWords->setChecked(c.wholeWords);
        replace->replaceAll();
        EXPECT_EQ(window.edit()->text(), c.result);
        EXPECT_EQ(window.status(2).toStdString(), c.said);
        window.edit()->undo();
        EXPECT_EQ(window.edit()->text(), c.text);
    }
    window.closeDialogs();
    EXPECT_FALSE(replace->isVisible());
}

TEST_F(CodeFormBody, TextFilesLoadWithAnyLineEndsAndSaveWholly)
{
    testing_support::CScratchFolder folder;
    const std::string odd = std::string("a\0b\r\nc\rd\n", 9) + std::string(100000, 'e');
    std::ofstream(folder / "in.txt", std::ios::binary) << odd;
    TCodeWindow window(TCodeWindow::TKind::Code, nullptr);
    bool changed = false;
    window.changed = [&changed] { changed = true; };
    window.fill("old");

    boxes->paths = {folder / "in.txt", folder / "out"};
    window.action("Load from File")->trigger();
    ASSERT_EQ(boxes->fileDialogs.size(), 1u);
    EXPECT_EQ(boxes->fileDialogs[0].title, "File to load code from");
    const std::string expected = std::string("a\0b\nc\nd\n", 8) + std::string(100000, 'e');
    EXPECT_TRUE(window.edit()->text() == expected);
    EXPECT_TRUE(changed);
    // Loading is one step to undo.
    window.edit()->undo();
    EXPECT_EQ(window.edit()->text(), "old");
    window.edit()->redo();

    window.action("Save to File")->trigger();
    ASSERT_EQ(boxes->fileDialogs.size(), 2u);
    EXPECT_EQ(boxes->fileDialogs[1].title, "File to write code to");
    EXPECT_EQ(boxes->fileDialogs[1].defaultExtension, ".txt");
    // The save dialog starts at the file loaded last.
    EXPECT_EQ(boxes->fileDialogs[1].fileName, folder / "in.txt");
    std::ifstream in(folder / "out.txt", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(saved == expected);
}

TEST_F(CodeFormBody, TheEditMenuFollowsTheTextAndColourCodingToggles)
{
    TCodeWindow window(TCodeWindow::TKind::Code, nullptr);
    window.fill("abc");
    QMenu* menu = window.editMenu();
    QStringList captions;
    for (QAction* a : menu->actions()) captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions.join('|'), "Undo|Redo|-|Cut|Copy|Paste|Delete|Select All|-|Goto Line...|Find...|Replace...|"
                                  "Search Again|-|Load from File|Save to File|Print|-|Color Code");
    emit menu->aboutToShow();
    EXPECT_FALSE(window.action("Undo")->isEnabled());
    EXPECT_FALSE(window.action("Cut")->isEnabled());
    EXPECT_TRUE(window.action("Color Code")->isChecked());
    emit menu->aboutToHide();
    // Closed, the menu leaves its shortcuts working.
    EXPECT_TRUE(window.action("Delete")->isEnabled());
    window.edit()->selectAll();
    window.action("Delete")->trigger();
    emit menu->aboutToShow();
    EXPECT_EQ(window.edit()->text(), "");
    EXPECT_TRUE(window.action("Undo")->isEnabled());

    EXPECT_TRUE(window.edit()->highlighter().colouring());
    window.action("Color Code")->trigger();
    EXPECT_FALSE(window.DOCOLOR);
    EXPECT_FALSE(window.edit()->highlighter().colouring());
    // Plain text is never coloured.
    window.action("Color Code")->trigger();
    window.setCodeMode(false);
    window.refreshColour();
    EXPECT_FALSE(window.edit()->highlighter().colouring());
}

}  // namespace
