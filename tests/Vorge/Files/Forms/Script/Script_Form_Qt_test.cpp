// Script_Form_Qt_test.cpp: the script window: editing the script in place, the question
// on closing with what No puts back, the sub-window in the main window's area, the
// properties of the resource named at the caret, the function help, the preferences
// taken over while open, and the external code editor in its place.
#include "Forms/Script/Script_Form_Qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "Code/Code_Help.h"
#include "Forms/Code/Code_Form.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_File.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/CodeCaret.h"
#include "support/CodeGame.h"
#include "support/CodeKeys.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"

using namespace vorge;

namespace {

// Counts the changes the model tells, as the tree's view hears them.
struct RCountingTreeView {
    int count = 0;
    CChangeNotice::CListening listening = CHANGES().LISTEN([this](const RChange&) { ++count; });
};

class ScriptForm : public testing_support::CWithQtApp<testing_support::CCodeGame> {
protected:
    void SetUp() override
    {
        CWithQtApp::SetUp();
        PREF_CODEEDITORINTERNAL = true;
        PREF_FUNCTIONHELP = true;
        SCRIPTS.setFormMaker(SCRIPT_FORMMAKER);
    }
    void TearDown() override
    {
        SCRIPTS.setFormMaker(nullptr);
        CWithQtApp::TearDown();
        // The windows the lists let go are deleted now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A script with a text, as a freshly loaded or saved game has it.
    static std::int32_t savedScript(const std::string& name, const std::string& text)
    {
        const std::int32_t id = addScript(name);
        SCRIPTS.DATA(id)->S_TEXT = text;
        SCRIPTS.CHANGED = false;
        return id;
    }
    static TScriptForm& open(std::int32_t id)
    {
        SCRIPT_EDITPROPERTIES(id);
        TScriptForm* form = SCRIPT_FORM(id);
        EXPECT_NE(form, nullptr);
        return *form;
    }
    static void typeAtEnd(TScriptForm& form, const QString& text)
    {
        testing_support::moveCaret(*form.body().edit(), testing_support::TCaretMove::End);
        testing_support::typeText(form.body().edit(), text);
    }

    RCountingTreeView tree;
    testing_support::Kept<bool> internal{PREF_CODEEDITORINTERNAL};
    testing_support::Kept<std::string> editorProgram{PREF_CODEEDITOR};
    testing_support::Kept<bool> help{PREF_FUNCTIONHELP};
    testing_support::Kept<std::string> fontName{PREF_FONTNAME};
    testing_support::Kept<std::int32_t> fontSize{PREF_FONTSIZE};
    testing_support::Kept<std::optional<std::vector<std::string>>> helpLines{HELP_FUNCTION_NAMES};
};

TEST_F(ScriptForm, ClosingAfterAChangeAsksAndNoPutsTextAndNameBack)
{
    struct Case {
        common::TDialogButton answer;
        bool kept;
    };
    for (const Case& c : {Case{common::TDialogButton::No, false}, Case{common::TDialogButton::Yes, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        boxes->calls.clear();
        const std::int32_t id = savedScript("scr_a", "a = 1;");
        TScriptForm& form = open(id);
        EXPECT_EQ(form.windowTitle(), "Script Properties");
        EXPECT_EQ(form.nameEdit()->text(), "scr_a");
        EXPECT_FALSE(SCRIPTS.CHANGED);

        // Name and text reach the script at once.
        form.nameEdit()->setText("scr_b");
        EXPECT_EQ(SCRIPTS.NAME(id), "scr_b");
        typeAtEnd(form, "x");
        EXPECT_EQ(SCRIPTS.DATA(id)->S_TEXT, "a = 1;x");
        EXPECT_TRUE(SCRIPTS.CHANGED);

        // Cancel keeps the window open; the answer of the case closes it.
        boxes->answers = {common::TDialogButton::Cancel, c.answer};
        form.close();
        ASSERT_EQ(SCRIPT_FORM(id), &form);
        const int repaints = tree.count;
        form.close();
        ASSERT_EQ(boxes->calls.size(), 2u);
        EXPECT_EQ(boxes->calls[0].text, "Save the changes to scr_b?");
        EXPECT_EQ(boxes->calls[0].kind, common::TDialogKind::Warning);
        EXPECT_EQ(SCRIPT_FORM(id), nullptr);
        EXPECT_EQ(SCRIPTS.DATA(id)->S_TEXT, c.kept ? "a = 1;x" : "a = 1;");
        EXPECT_EQ(SCRIPTS.NAME(id), c.kept ? "scr_b" : "scr_a");
        // The tree is painted again with the name put back.
        EXPECT_GT(tree.count, repaints);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What the check said stays while the script and the game's names are as they were: the
// caret's keys (End among them) keep it. A resource made or renamed has the script checked
// again once the typing pauses, so that the message goes, or comes, as the names now say;
// with no message shown nothing is checked.
TEST_F(ScriptForm, TheChecksMessageStaysUntilTheTextOrTheGamesNamesChange)
{
    const std::int32_t id = savedScript("scr_go", "scr_jump();");
    TScriptForm& form = open(id);
    TCodeWindow& body = form.body();
    QSignalSpy checked(body.checkTimer(), &QTimer::timeout);
    body.check();
    const QString unknown = body.status(2);
    EXPECT_TRUE(unknown.startsWith(" ERROR at line 1 pos ")) << unknown.toStdString();
    EXPECT_TRUE(unknown.contains("scr_jump")) << unknown.toStdString();
    for (const int key : {Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        testing_support::pressKey(body.edit(), key);
        EXPECT_EQ(body.status(2), unknown);
        EXPECT_FALSE(body.checkTimer()->isActive());
    }

    const std::int32_t jump = addScript("scr_jump");
    ASSERT_TRUE(checked.wait(5000));
    EXPECT_EQ(body.status(2), "");
    EXPECT_EQ(body.edit()->errorLine(), 0);
    SCRIPTS.SETNAME(jump, "scr_leap");
    EXPECT_FALSE(body.checkTimer()->isActive());

    SCRIPTS.SETNAME(jump, "scr_jump");
    body.check();
    EXPECT_EQ(body.status(2), QString::fromStdString(CODE_CHECKCLEAN));
    SCRIPTS.SETNAME(jump, "scr_leap");
    ASSERT_TRUE(checked.wait(5000));
    EXPECT_EQ(body.status(2), unknown);
    EXPECT_EQ(body.edit()->errorLine(), 1);
    form.close();
}

TEST_F(ScriptForm, OkAndASaveOfTheProjectMeanNothingIsAsked)
{
    const std::int32_t id = savedScript("scr", "");
    TScriptForm& form = open(id);
    typeAtEnd(form, "y");
    form.body().action("OK, Save changes")->trigger();
    EXPECT_EQ(SCRIPT_FORM(id), nullptr);
    EXPECT_EQ(SCRIPTS.DATA(id)->S_TEXT, "y");

    TScriptForm& again = open(id);
    typeAtEnd(again, "z");
    // The project's save clears the scripts' flag; closing then keeps what is there.
    SCRIPTS.CHANGED = false;
    again.close();
    EXPECT_EQ(SCRIPT_FORM(id), nullptr);
    EXPECT_EQ(SCRIPTS.DATA(id)->S_TEXT, "yz");
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ScriptForm, TheWindowIsASubWindowOfTheAreaAndGoesAfterItsOwnClose)
{
    QWidget main;
    auto* area = new QMdiArea(&main);
    auto* treePanel = new QWidget(&main);
    main.resize(900, 600);
    area->setGeometry(200, 0, 700, 600);
    SHELL_SETMAINFORM(&main, area, treePanel);
    const std::int32_t id = savedScript("scr", "a");
    TScriptForm& form = open(id);
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(form.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(area->subWindowList().size(), 1);
    // Opening again brings the same window forward.
    SCRIPT_EDITPROPERTIES(id);
    EXPECT_EQ(area->subWindowList().size(), 1);

    typeAtEnd(form, "b");
    boxes->answers = {common::TDialogButton::No};
    sub->close();
    EXPECT_EQ(SCRIPT_FORM(id), nullptr);
    EXPECT_EQ(SCRIPTS.DATA(id)->S_TEXT, "a");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    SHELL_SETMAINFORM(nullptr, nullptr, nullptr);
}

TEST_F(ScriptForm, F4OpensTheResourceNamedAtTheCaretAScriptBeforeASprite)
{
    SPRITES.SETNAME(SPRITES.ADD(), "shared");
    const std::int32_t shared = savedScript("shared", "");
    const std::int32_t id = savedScript("scr_main", "draw(shared, 1)");
    TScriptForm& form = open(id);
    testing_support::setCaret(*form.body().edit(), 8);
    QAction* properties = form.body().action("Resource Properties...");
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->shortcut(), QKeySequence(Qt::Key_F4));
    properties->trigger();
    EXPECT_NE(SCRIPT_FORM(shared), nullptr);

    // A word naming nothing opens nothing.
    testing_support::setCaret(*form.body().edit(), 2);
    properties->trigger();
    EXPECT_EQ(SCRIPTS.NUMBER(), 2);
}

TEST_F(ScriptForm, ShowLineSelectsTheLineAndCtrlPTakesTheHelpName)
{
    CODE_HELP_LOAD("instance_create(x, y, obj)\ninstance_destroy()");
    const std::int32_t id = savedScript("scr", "a = 1;\nb = inst;\nc = 3;");
    SCRIPT_PROPERTIES_SHOWLINE(id, 2);
    TScriptForm* form = SCRIPT_FORM(id);
    ASSERT_NE(form, nullptr);
    TCodeEdit& text = *form->body().edit();
    EXPECT_EQ(text.selectedText(), "b = inst;");

    testing_support::moveCaret(text, testing_support::TCaretMove::LineStart);
    for (int i = 0; i < 8; ++i) testing_support::moveCaret(text, testing_support::TCaretMove::Right);
    testing_support::typeText(&text, "ance_c");
    ASSERT_EQ(form->body().helpList()->count(), 1);
    for (QAction* a : form->body().actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_P)) a->trigger();
    EXPECT_EQ(SCRIPTS.DATA(id)->S_TEXT, "a = 1;\nb = instance_create;\nc = 3;");
}

TEST_F(ScriptForm, PreferencesChangedWhileOpenReachTheWindowWithoutAChange)
{
    PREF_FONTNAME = "Monospace";
    PREF_FONTSIZE = 10;
    const std::int32_t id = savedScript("scr", "a = 1;");
    TScriptForm& form = open(id);
    PREF_FONTSIZE = 16;
    form.body().timerTick();
    EXPECT_EQ(form.body().edit()->font().pointSize(), 16);
    EXPECT_FALSE(SCRIPTS.CHANGED);

    const bool colour = PREF_COLORCODE;
    PREF_COLORCODE = !form.body().OLDCOLORCODE;
    form.body().timerTick();
    EXPECT_EQ(form.body().DOCOLOR, PREF_COLORCODE);
    EXPECT_EQ(form.body().edit()->highlighter().colouring(), PREF_COLORCODE);
    PREF_COLORCODE = colour;
    form.close();
}

TEST_F(ScriptForm, AnExternalEditorEditsTheTextAndAMissingOneOpensTheWindow)
{
    testing_support::CScratchFolder folder;
    common::CTempFolderScope temp;
    // Names a shell would split: the program must be started as it is named.
    const std::string remover = folder / "remove $(touch injected)";
    const std::string appender = folder / "append; touch injected";
    std::ofstream(remover) << "#!/bin/sh\nrm \"$1\"\n";
    std::ofstream(appender) << "#!/bin/sh\necho 'y = 2;' >> \"$1\"\n";
    for (const std::string& p : {remover, appender})
        std::filesystem::permissions(p, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    PREF_CODEEDITORINTERNAL = false;

    const std::int32_t id = savedScript("scr", "x = 1;\n");
    PREF_CODEEDITOR = remover;
    SCRIPT_EDITPROPERTIES(id);
    EXPECT_EQ(SCRIPT_FORM(id), nullptr);
    EXPECT_EQ(SCRIPTS.DATA(id)->S_TEXT, "x = 1;\n");
    EXPECT_FALSE(SCRIPTS.CHANGED);
    ASSERT_EQ(boxes->messageTexts(), (std::vector<std::string>{"Failed to read back the code file."}));

    PREF_CODEEDITOR = appender;
    SCRIPT_PROPERTIES_SHOWLINE(id, 1);
    EXPECT_EQ(SCRIPT_FORM(id), nullptr);
    EXPECT_EQ(SCRIPTS.DATA(id)->S_TEXT, "x = 1;\r\ny = 2;\r\n");
    EXPECT_TRUE(SCRIPTS.CHANGED);
    EXPECT_FALSE(std::filesystem::exists(folder / "injected"));

    PREF_CODEEDITOR = folder / "missing";
    SCRIPT_EDITPROPERTIES(id);
    ASSERT_NE(SCRIPT_FORM(id), nullptr);
    SCRIPT_FORM(id)->close();
}

}  // namespace
