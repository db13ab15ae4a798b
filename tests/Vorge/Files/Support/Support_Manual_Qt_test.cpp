// Support_Manual_Qt_test.cpp: the help window offscreen: it opens on the page asked for,
// titled by it, follows the manual's links and goes back; a manual that is not there is said
// to be missing and opens no window.
#include "Support/Support_Manual_Qt.h"

#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QUrl>

#include <filesystem>

#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;

namespace {

class HelpWindow : public testing_support::CQtAppTest {
protected:
    void TearDown() override
    {
        if (QTextBrowser* browser = MANUAL_BROWSER()) delete browser->window();
    }
    testing_support::CScopedDialogs boxes;
    testing_support::CScopedEditorDialogs editor;
};

}  // namespace

TEST_F(HelpWindow, OpensOnThePageAskedForAndFollowsTheManualsLinks)
{
    editor.system().folder = std::filesystem::path(VORGE_MANUAL).parent_path().string() + "/";
    ASSERT_TRUE(MANUAL_SHOW(TManualPage::Contents));
    QTextBrowser* browser = MANUAL_BROWSER();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->window()->windowTitle(), "Velmora Help: Contents");
    EXPECT_TRUE(browser->toPlainText().contains("Getting started"));

    browser->setSource(QUrl("scripts.html"));
    EXPECT_EQ(browser->window()->windowTitle(), "Velmora Help: The script language");
    browser->backward();
    EXPECT_EQ(browser->window()->windowTitle(), "Velmora Help: Contents");

    // The same window shows the next page asked for.
    ASSERT_TRUE(MANUAL_SHOW(TManualPage::Website));
    EXPECT_EQ(MANUAL_BROWSER(), browser);
    EXPECT_EQ(browser->window()->windowTitle(), "Velmora Help: About Velmora");
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(HelpWindow, AManualThatIsNotThereIsSaidToBeMissing)
{
    editor.system().folder = "/nowhere/Velmora.app/Contents/MacOS/";
    EXPECT_FALSE(MANUAL_SHOW(TManualPage::Contents));
    EXPECT_EQ(MANUAL_BROWSER(), nullptr);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text,
              "Cannot open the help file /nowhere/Velmora.app/Contents/MacOS/help/index.html: it is not there.");
}
