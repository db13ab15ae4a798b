// Game information: the record, its file in the temporary folder, and its showing: in a
// window of the dialogs, else as a page the viewer opens, else the player is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameWriter/GameWriter.h"
#include "Help/Help_Main.h"
#include "Help/Help_Rtf.h"
#include "Support/Support_File.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using namespace quon;
using gamewriter::RHelp;

bool loadHelp(const RHelp& help)
{
    common::CStream s(gamewriter::HelpRecord(help));
    return HELP_LOAD(s);
}

gamewriter::Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

constexpr std::string_view kText = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\f0\\fs24\\b Keys\\b0\\par\\pard Jump <up>\\par}";

class HelpTest : public ::testing::Test {
protected:
    void TearDown() override { HELP_SETVIEWER("xdg-open"); }
    // A viewer that keeps its arguments, and the page it was given, in the temporary
    // folder, and ends with STATUS.
    std::string viewer(int status)
    {
        const fs::path program = fs::path(common::FILE_TEMPDIR()) / "viewer.sh";
        std::ofstream(program) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << folder("args.txt") << "'\ncp \"$1\" '"
                               << folder("page.html") << "'\nexit " << status << "\n";
        fs::permissions(program, fs::perms::owner_all);
        return program.string();
    }
    std::string folder(const char* name) const { return common::FILE_TEMPDIR() + "/" + name; }

    common::CTempFolderScope temp;
    testing_support::CScopedDialogs dialogs;
};

TEST_F(HelpTest, RecordIsReadAndItsTextWrittenToItsFile)
{
    ASSERT_TRUE(loadHelp(RHelp{.color = 0x123456, .mimic = true, .caption = "About", .left = 5, .top = 6, .width = 7,
                               .height = 8, .border = false, .sizeable = false, .onTop = true, .modal = false,
                               .text = {'{', '\\', 'r', 't', 'f', '}'}}));
    EXPECT_EQ(testing_support::readFileText(HELP_FILE()), "{\\rtf}");
    EXPECT_EQ(HELP_FILE(), common::FILE_TEMPDIR() + "/Help.rtf");
    // The settings are the record's; its text lies in the file alone.
    EXPECT_EQ(HELP_SETTINGS, (common::RHelpRecord{.color = 0x123456, .mimic = true, .caption = "About", .left = 5,
                                                  .top = 6, .width = 7, .height = 8, .border = false,
                                                  .sizeable = false, .onTop = true, .modal = false}));

    // An empty text still makes the file, replacing the older one.
    ASSERT_TRUE(loadHelp(RHelp{}));
    EXPECT_TRUE(fs::exists(HELP_FILE()));
    EXPECT_EQ(testing_support::readFileText(HELP_FILE()), "");

    // A record that cannot be read leaves the settings of a game without information.
    EXPECT_FALSE(loadHelp(RHelp{.version = 601}));
    EXPECT_EQ(HELP_SETTINGS, common::RHelpRecord{});
    EXPECT_TRUE(HELP_LOADFILE(HELP_FILE()));
    EXPECT_FALSE(HELP_LOADFILE(HELP_FILE() + ".none"));
}

// The runner's own window shows the text as the settings describe the window; nothing else
// is started.
TEST_F(HelpTest, TheWindowShowsTheTextAsTheSettingsDescribeIt)
{
    ASSERT_TRUE(loadHelp(RHelp{.color = 0x80FF40, .caption = "How to play", .left = 10, .top = 20, .width = 300,
                               .height = 200, .border = false, .sizeable = false, .onTop = true,
                               .text = bytesOf(kText)}));
    HELP_SETVIEWER(viewer(0));
    testing_support::LogCapture log;
    HELP_SHOW(30);
    ASSERT_EQ(dialogs->textWindows.size(), 1u);
    const common::RTextWindow& shown = dialogs->textWindows[0];
    EXPECT_EQ(shown.caption, "How to play");
    EXPECT_EQ(shown.left, 10);
    EXPECT_EQ(shown.top, 20);
    EXPECT_EQ(shown.width, 300);
    EXPECT_EQ(shown.height, 200);
    EXPECT_EQ(shown.background, 0x80FF40);
    EXPECT_FALSE(shown.border || shown.sizeable);
    EXPECT_TRUE(shown.onTop);
    common::RRtfDocument document;
    ASSERT_TRUE(common::RTF_READ(kText, document));
    EXPECT_EQ(shown.html, common::RTF_HTML(document, "How to play", 0x80FF40));
    EXPECT_FALSE(fs::exists(folder("args.txt")));
    EXPECT_TRUE(log.entries().empty());

    // The colour new games get in the editor, the system's tool-tip colour, is light yellow.
    ASSERT_TRUE(loadHelp(RHelp{.color = static_cast<std::int32_t>(0x80000018u)}));
    HELP_SHOW(30);
    ASSERT_EQ(dialogs->textWindows.size(), 2u);
    EXPECT_EQ(dialogs->textWindows[1].background, 0xE1FFFF);
}

// Where no window can be shown, the viewer gets the page and the game waits for it.
TEST_F(HelpTest, WithoutAWindowTheViewerShowsThePage)
{
    dialogs->showsText = false;
    ASSERT_TRUE(loadHelp(RHelp{.caption = "Keys", .text = bytesOf(kText)}));
    HELP_SETVIEWER(viewer(0));
    testing_support::LogCapture log;
    HELP_SHOW(30);
    EXPECT_EQ(testing_support::readFileText(folder("args.txt")), folder("Help.html") + "|");
    const std::string page = testing_support::readFileText(folder("page.html"));
    EXPECT_EQ(page, testing_support::readFileText(folder("Help.html")));
    EXPECT_NE(page.find("<title>Keys</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("Jump &lt;up&gt;"), std::string::npos) << page;
    EXPECT_TRUE(log.entries().empty());
}

// A viewer that fails, or none at all: the player is told, and the log says why.
TEST_F(HelpTest, WhenNothingCanShowItThePlayerIsTold)
{
    dialogs->showsText = false;
    ASSERT_TRUE(loadHelp(RHelp{.text = bytesOf(kText)}));
    const std::string viewers[] = {viewer(3), "/nonexistent/viewer"};
    for (const std::string& v : viewers) {
        SCOPED_TRACE(v);
        HELP_SETVIEWER(v);
        testing_support::LogCapture log;
        HELP_SHOW(30);
        ASSERT_EQ(log.errors(), std::vector<std::string>{"Help_Show: Failed to open Help.html "});
    }
}

}  // namespace
