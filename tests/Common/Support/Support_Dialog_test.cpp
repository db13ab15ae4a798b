// Tests of the dialog interface: default answers, the non-interactive implementation and
// installing another implementation.
#include "Support/Support_Dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/LogCapture.h"
#include "support/ScriptedDialogs.h"

using namespace common;

namespace {

TEST(Dialogs, DefaultButtonIsCancelThenNoThenOK)
{
    // Cancel wins over No, and No over OK. OK is also the fallback when none of the three is
    // offered, so an empty set and a lone Yes both give OK, though neither contains it.
    const struct {
        TDialogButtons buttons;
        TDialogButton answer;
    } cases[] = {
        {DB_OK, TDialogButton::OK},
        {0, TDialogButton::OK},
        {DB_YES | DB_NO, TDialogButton::No},
        {DB_YES | DB_NO | DB_CANCEL, TDialogButton::Cancel},
        {DB_OK | DB_CANCEL, TDialogButton::Cancel},
        {DB_YES, TDialogButton::OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        EXPECT_EQ(DIALOG_DEFAULTBUTTON(c.buttons), c.answer);
    }
}

TEST(Dialogs, NonInteractiveLogsEveryBoxAndAnswersItsDefault)
{
    testing_support::LogCapture log;
    CNonInteractiveDialogs dialogs;
    EXPECT_EQ(dialogs.messageBox("Do you want to save?", TDialogKind::Confirmation, DB_YES | DB_NO | DB_CANCEL),
              TDialogButton::Cancel);
    EXPECT_EQ(dialogs.messageBox("Done.", TDialogKind::Information, DB_OK), TDialogButton::OK);
    EXPECT_EQ(dialogs.openFile({"Open a game", "/games", "", "Games (*.vlk)"}), "");
    EXPECT_EQ(dialogs.saveFile({"Save the game", "", "a.vlk", ""}), "");
    // An ASSERT, because the lines below index the entries and must not run if fewer were logged.
    // Two boxes and two file dialogs make four.
    ASSERT_EQ(log.entries().size(), 4u);
    for (const testing_support::RLogEntry& e : log.entries()) EXPECT_EQ(e.kind, TLogKind::Warning);
    EXPECT_EQ(log.entries()[0].message, "Do you want to save?");
    EXPECT_EQ(log.entries()[1].message, "Done.");
    EXPECT_NE(log.entries()[2].message.find("Open a game"), std::string::npos);
    EXPECT_NE(log.entries()[3].message.find("Save the game"), std::string::npos);
}

TEST(Dialogs, TheInstalledImplementationAnswersUntilRemoved)
{
    testing_support::LogCapture log;
    {
        // The inner block limits how long the fake is installed: its destructor removes it, which
        // the checks after the block depend on.
        testing_support::CScopedDialogs fake;
        // Answers are used up in order. The third question finds none left and gets the default of
        // Yes/No, which is No, and the message after it gets OK.
        fake->answers = {TDialogButton::Yes, TDialogButton::No};
        fake->paths = {"/games/a.vlk"};
        EXPECT_TRUE(SHOWQUESTION("Really?"));
        EXPECT_FALSE(SHOWQUESTION("Really, really?"));
        EXPECT_FALSE(SHOWQUESTION("Out of answers: the default"));
        EXPECT_EQ(SHOWMESSAGE("Hello"), TDialogButton::OK);
        EXPECT_EQ(DIALOGS().openFile({"Open", "", "", ""}), "/games/a.vlk");
        // Four boxes and one file dialog, recorded in the order of the calls, so index 3 is the
        // message and index 4 the file dialog.
        ASSERT_EQ(fake->calls.size(), 5u);
        EXPECT_EQ(fake->calls[0].text, "Really?");
        EXPECT_EQ(fake->calls[0].kind, TDialogKind::Confirmation);
        EXPECT_EQ(fake->calls[0].buttons, DB_YES | DB_NO);
        EXPECT_EQ(fake->calls[3].kind, TDialogKind::Information);
        EXPECT_EQ(fake->calls[4].what, testing_support::RDialogCall::TWhat::Open);
        // The non-interactive implementation logs a warning for each box, so an empty log shows
        // that none of the calls reached it.
        EXPECT_TRUE(log.entries().empty());
    }
    // Back to the non-interactive answers.
    EXPECT_FALSE(SHOWQUESTION("Nobody installed"));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, "Nobody installed");
}

// Only the one-file dialog of its own: asking for several gets that one, or none.
class COneFileDialogs final : public IDialogs {
public:
    // openFiles is not overridden here, so the tests below run the version that IDialogs supplies,
    // which relies on openFile.
    TDialogButton messageBox(std::string_view, TDialogKind, TDialogButtons) override { return TDialogButton::OK; }
    std::string openFile(const RFileDialog&) override { return answer; }
    std::string saveFile(const RFileDialog&) override { return {}; }
    std::string answer;
};

TEST(Dialogs, SeveralFilesByDefaultAskForOne)
{
    COneFileDialogs dialogs;
    dialogs.answer = "/sprites/a.png";
    EXPECT_EQ(dialogs.openFiles({"Add", "", "", ""}), (std::vector<std::string>{"/sprites/a.png"}));
    dialogs.answer.clear();
    // An empty path means the dialog was cancelled, and must give an empty list, not a list
    // holding one empty string.
    EXPECT_TRUE(dialogs.openFiles({"Add", "", "", ""}).empty());
}

}  // namespace
