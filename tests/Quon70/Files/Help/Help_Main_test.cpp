// Game information: the record, its file in the temporary folder and the viewer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameWriter/GameWriter.h"
#include "Help/Help_Main.h"
#include "Support/Support_File.h"
#include "support/FileText.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using namespace quon;
using gamewriter::RHelp;

bool loadHelp(const RHelp& help)
{
    common::CStream s(gamewriter::HelpRecord(help));
    return HELP_LOAD(s);
}

// Waits a bounded time for something a background reaper does.
template <class F>
bool eventually(F done)
{
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

class HelpTest : public ::testing::Test {
protected:
    void TearDown() override { HELP_SETVIEWER("xdg-open"); }
    common::CTempFolderScope temp;
};

TEST_F(HelpTest, RecordIsReadAndItsTextWrittenToItsFile)
{
    ASSERT_TRUE(loadHelp(RHelp{.mimic = true, .caption = "About", .left = 5, .top = 6, .width = 7, .height = 8,
                               .border = false, .sizeable = false, .onTop = true, .modal = false,
                               .text = {'{', '\\', 'r', 't', 'f', '}'}}));
    EXPECT_EQ(testing_support::readFileText(HELP_FILE()), "{\\rtf}");
    EXPECT_EQ(HELP_FILE(), common::FILE_TEMPDIR() + "/Help.rtf");
    EXPECT_TRUE(HELPOPT_MIMIC);
    EXPECT_EQ(HELPOPT_CAPTION, "About");
    EXPECT_EQ(HELPOPT_LEFT + HELPOPT_TOP + HELPOPT_WIDTH + HELPOPT_HEIGHT, 26);
    EXPECT_FALSE(HELPOPT_BORDER || HELPOPT_SIZEABLE || HELPOPT_MODAL);
    EXPECT_TRUE(HELPOPT_ONTOP);

    // An empty text still makes the file, replacing the older one.
    ASSERT_TRUE(loadHelp(RHelp{}));
    EXPECT_TRUE(fs::exists(HELP_FILE()));
    EXPECT_EQ(testing_support::readFileText(HELP_FILE()), "");

    EXPECT_FALSE(loadHelp(RHelp{.version = 601}));
    EXPECT_TRUE(HELP_LOADFILE(HELP_FILE()));
    EXPECT_FALSE(HELP_LOADFILE(HELP_FILE() + ".none"));
}

TEST_F(HelpTest, ViewerGetsTheFileAsItsOneArgument)
{
    ASSERT_TRUE(loadHelp(RHelp{.text = {'x'}}));
    const fs::path out = fs::path(common::FILE_TEMPDIR()) / "args.txt";
    const fs::path viewer = fs::path(common::FILE_TEMPDIR()) / "viewer.sh";
    std::ofstream(viewer) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << out.string() << ".part'\nmv '" << out.string()
                          << ".part' '" << out.string() << "'\n";
    fs::permissions(viewer, fs::perms::owner_all);
    HELP_SETVIEWER(viewer.string());
    testing_support::LogCapture log;
    HELP_SHOW();
    ASSERT_TRUE(eventually([&] { return fs::exists(out); }));
    EXPECT_EQ(testing_support::readFileText(out), HELP_FILE() + "|");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(HelpTest, FailingViewerIsLogged)
{
    const char* viewers[] = {"false", "/nonexistent/viewer"};
    for (const char* v : viewers) {
        SCOPED_TRACE(v);
        HELP_SETVIEWER(v);
        testing_support::LogCapture log;
        HELP_SHOW();
        ASSERT_TRUE(eventually([&] { return !log.entries().empty(); }));
        EXPECT_EQ(log.entries()[0].message, "Failed to open Help.rtf ");
        EXPECT_EQ(log.entries()[0].location, "Help_Show");
    }
}

}  // namespace
