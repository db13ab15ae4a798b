// Script_Info_Qt_test.cpp: the script information window: each list's caption and status
// line, one window per kind and a new one per search, a clicked line opening its resource
// or its script at the line, the refresh and close buttons, and saving the lines.
#include "Forms/Script/Script_Info_Qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTextBlock>

#include "Forms/Code/Code_Edit_Qt.h"
#include "Forms/Script/Script_Form_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/CodeGame.h"
#include "support/FileText.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"

using namespace vorge;

namespace {

// A properties window that only counts its openings.
std::vector<std::int32_t> openedSounds;
// Does nothing when named or raised; the count comes from countingMaker. A clicked name line can
// thus be tested without building a real sound window.
class CNoWindow final : public IResourceForm {
public:
    void showName(std::string_view) override {}
    void toFront() override {}
};
std::unique_ptr<IResourceForm> countingMaker(std::int32_t id)
{
    // Keeps the id and not just a count, so a test sees both which sound was opened and how often.
    openedSounds.push_back(id);
    return std::make_unique<CNoWindow>();
}

// Runs the real script windows but stands counting windows in for sounds. Tests reach a window
// through the SCRIPTINFO_SHOW functions and then act on it as a user would, by clicks and toolbar
// buttons.
class ScriptInfoForm : public testing_support::CWithQtApp<testing_support::CCodeGame> {
protected:
    void SetUp() override
    {
        CWithQtApp::SetUp();
        // ASearchLineOpensItsScriptWithTheLineSelected looks into the script window's own editor,
        // so scripts have to open there.
        PREF_CODEEDITORINTERNAL = true;
        SCRIPTS.setFormMaker(SCRIPT_FORMMAKER);
        SOUNDS.setFormMaker(countingMaker);
        // The vector is global and would otherwise carry ids over from an earlier test in the same
        // process.
        openedSounds.clear();
    }
    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so closing windows does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        SCRIPTS.setFormMaker(nullptr);
        SOUNDS.setFormMaker(nullptr);
        CWithQtApp::TearDown();
        // No event loop runs here, so windows that asked for deletion on closing would stay alive
        // into the next test unless their deferred deletes are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Splitting an empty text gives one empty string, not an empty list, so a window without items
    // compares equal to QStringList{""}.
    static QStringList lines(const TScriptInfoForm* form)
    {
        return form->INFOLIST()->toPlainText().split('\n');
    }
    // A left click at a point of the text area's viewport.
    static void clickAt(TScriptInfoForm* form, QPoint at)
    {
        // In a scroll area the mouse events arrive at the viewport, not at the text widget around
        // it; positions are the viewport's too.
        QWidget* viewport = form->INFOLIST()->viewport();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The last button argument is the state after the event: left is down after the press,
            // nothing is down after the release.
            QMouseEvent e(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        }
    }
    // Lines count from 0 here, as block numbers do, while script lines in the item texts count
    // from 1. cursorRect answers in viewport coordinates, which is what clickAt takes.
    static void clickLine(TScriptInfoForm* form, int line)
    {
        QPlainTextEdit* list = form->INFOLIST();
        const QTextBlock block = list->document()->findBlockByNumber(line);
        clickAt(form, list->cursorRect(QTextCursor(block)).center());
    }

    // Being a member, it is constructed before SetUp changes the preference and destroyed only
    // after TearDown.
    testing_support::Kept<bool> internal{PREF_CODEEDITORINTERNAL};
};

TEST_F(ScriptInfoForm, EachListHasItsCaptionStatusAndOneWindow)
{
    struct Case {
        // The show functions share one signature, so the table can call each of them through a
        // pointer.
        TScriptInfoForm* (*show)();
        std::int32_t type;
        const char* caption;
        const char* status;
    };
    const Case cases[] = {
        {SCRIPTINFO_SHOWNAMESSORTED, INFO_NAMESSORTED, "All Resource Names", "Click on a line to open the resource"},
        {SCRIPTINFO_SHOWNAMESERRORS, INFO_NAMESERRORS, "Checking Resource Names",
         "Click on a line to open the resource"},
        {SCRIPTINFO_SHOWSCRIPTSERRORS, INFO_SCRIPTSERRORS, "Checking All Scripts", "Click on a line to open the script"},
        {SCRIPTINFO_SHOWALLVARIABLES, INFO_ALLVARIABLES, "All Built-In Variables", ""},
        {SCRIPTINFO_SHOWALLFUNCTIONS, INFO_ALLFUNCTIONS, "All Built-In Functions", ""},
        {SCRIPTINFO_SHOWALLCONSTANTS, INFO_ALLCONSTANTS, "All Constants", ""},
        {SCRIPTINFO_SHOWEXTENSIONFUNCTIONS, INFO_EXTENSIONFUNCTIONS, "Functions and Constants from Extension Packages",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TScriptInfoForm* form = c.show();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(form->statusBar()->currentMessage(), c.status);
        EXPECT_EQ(form->info.INFOTYPE, c.type);
        EXPECT_EQ(form->size(), QSize(416, 409));
        EXPECT_TRUE(form->isVisible());
        // A line per item; an empty list is one empty line.
        EXPECT_EQ(form->INFOLIST()->document()->blockCount(), std::max(form->info.INFOCOUNT(), 1));
        // Asking again has to give the same window, and the lookup by type has to find it as well.
        EXPECT_EQ(c.show(), form);
        EXPECT_EQ(SCRIPTINFO_FORM(c.type), form);
    }
}

TEST_F(ScriptInfoForm, ARepeatedRequestAndTheRefreshButtonRecompute)
{
    TScriptInfoForm* form = SCRIPTINFO_SHOWALLCONSTANTS();
    // The constant is added only after the window is shown, so its line can appear only if the
    // second request computes the list anew in the same window.
    EXPECT_FALSE(lines(form).contains("new_const"));
    OPTION_SETTINGS.constants.emplace_back("new_const", "1");
    EXPECT_EQ(SCRIPTINFO_SHOWALLCONSTANTS(), form);
    EXPECT_TRUE(lines(form).contains("new_const"));

    TScriptInfoForm* names = SCRIPTINFO_SHOWNAMESSORTED();
    // There are no resources yet, so the text is empty and splits into one empty line.
    EXPECT_EQ(lines(names), QStringList{""});
    addSprite("spr");
    form->button(TScriptInfoForm::TButton::Refresh)->trigger();
    // The sprite came after the names were listed; only this window's own refresh is checked for
    // its line.
    names->button(TScriptInfoForm::TButton::Refresh)->trigger();
    EXPECT_EQ(lines(names), QStringList{"spr: sprite"});
}

TEST_F(ScriptInfoForm, EachSearchHasItsOwnWindow)
{
    addScript("scr");
    TScriptInfoForm* first = SCRIPTINFO_SHOWSCRIPTSFIND("a");
    TScriptInfoForm* second = SCRIPTINFO_SHOWSCRIPTSFIND("a");
    // Even the same search text gives a second window, so two results can stand side by side.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->windowTitle(), "Searching Scripts for \"a\"");
    EXPECT_EQ(second->info.SEARCHSTR, "a");
    // Search windows are not the one window of their kind, so the lookup by type finds none
    // although two are open.
    EXPECT_EQ(SCRIPTINFO_FORM(INFO_SCRIPTSFIND), nullptr);
}

TEST_F(ScriptInfoForm, ASearchLineOpensItsScriptWithTheLineSelected)
{
    const std::int32_t id = addScript("scr");
    SCRIPTS.DATA(id)->S_TEXT = "x = 1;\r\nhit = 2;";
    TScriptInfoForm* form = SCRIPTINFO_SHOWSCRIPTSFIND("hit");
    ASSERT_EQ(lines(form), QStringList{"In script scr at line 2 at position 1"});
    clickLine(form, 0);
    TScriptForm* script = SCRIPT_FORM(id);
    ASSERT_NE(script, nullptr);
    // The whole line is selected, not just the word found, and without its line break.
    EXPECT_EQ(script->body().edit()->selectedText(), "hit = 2;");
}

TEST_F(ScriptInfoForm, ANameLineOpensItsResourceAndOtherClicksNothing)
{
    // If the list does not reuse the deleted slot, the next sound's id differs from its line
    // number 0, and an opening by line number instead of id would show up.
    SOUNDS.DELETE(SOUNDS.ADD());
    const std::int32_t sound = SOUNDS.ADD();
    SOUNDS.SETNAME(sound, "snd");
    TScriptInfoForm* form = SCRIPTINFO_SHOWNAMESSORTED();
    clickLine(form, 0);
    EXPECT_EQ(openedSounds, std::vector<std::int32_t>{sound});

    // Below the last line, a line naming nothing, a deleted resource: nothing opens.
    clickAt(form, QPoint(5, form->INFOLIST()->viewport()->height() - 3));
    // One valid name has no conflicts, so this list holds only the message line, which carries no
    // resource.
    TScriptInfoForm* check = SCRIPTINFO_SHOWNAMESERRORS();
    clickLine(check, 0);
    SOUNDS.PROPERTIES_CLOSED(sound);
    SOUNDS.DELETE(sound);
    clickLine(form, 0);
    EXPECT_EQ(openedSounds, std::vector<std::int32_t>{sound});
}

TEST_F(ScriptInfoForm, ClosingForgetsTheWindow)
{
    QPointer<TScriptInfoForm> form = SCRIPTINFO_SHOWALLFUNCTIONS();
    form->button(TScriptInfoForm::TButton::Close)->trigger();
    // The window is forgotten as soon as it closes, but the object lives until the deferred delete
    // is sent; only then does the QPointer turn null.
    EXPECT_EQ(SCRIPTINFO_FORM(INFO_ALLFUNCTIONS), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    TScriptInfoForm* again = SCRIPTINFO_SHOWALLFUNCTIONS();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(SCRIPTINFO_FORM(INFO_ALLFUNCTIONS), again);
}

TEST_F(ScriptInfoForm, SaveWritesTheLinesAsPlainText)
{
    testing_support::CScratchFolder folder;
    addSprite("b_spr");
    addSprite("a_spr");
    TScriptInfoForm* form = SCRIPTINFO_SHOWNAMESSORTED();
    // One answer for each of the two saves below. The first has no extension, so the file gets the
    // default one and becomes names.rtf.
    boxes->paths = {folder / "names", ""};
    form->button(TScriptInfoForm::TButton::Save)->trigger();
    // The sprites were added b first, so the order shows the sorted list; the content is plain
    // text even under .rtf.
    EXPECT_EQ(testing_support::readFileText(folder / "names.rtf"), "a_spr: sprite\nb_spr: sprite\n");
    ASSERT_EQ(boxes->fileDialogs.size(), 1u);
    EXPECT_EQ(boxes->fileDialogs[0].filter, "Documents (*.rtf);;Text Files (*.txt)");
    EXPECT_EQ(boxes->fileDialogs[0].defaultExtension, ".rtf");
    // Cancelled: nothing written, nothing said.
    form->button(TScriptInfoForm::TButton::Save)->trigger();
    EXPECT_TRUE(boxes->messageTexts().empty());
}

}  // namespace
