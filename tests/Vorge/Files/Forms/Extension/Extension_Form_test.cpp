// Extension_Form_test.cpp: the package windows' rules without widgets: the used and
// available lists without hidden packages, moving packages between them and what the game
// then uses, the information and buttons for a selection, and installing and uninstalling
// from the install window.
#include "Forms/Extension/Extension_Form.h"

#include <gtest/gtest.h>

#include "Support/Support_Various.h"
#include "support/ExtensionPackages.h"
#include "support/ScriptedDialogs.h"
#include "support/StandInOpen.h"

using namespace vorge;
using testing_support::CInstalledPackages;
using Names = std::vector<std::string>;

namespace {

// Exercises the two window models directly, with fields and return values in place of widgets.
// CExtensionWindow splits the visible packages into used and available lists, and its moves are
// written through to the game's used set; CExtInstallWindow works on the installed packages and
// their files. A selection is made first, and UPDATE then derives the name, information and button
// states from it. Questions, file choices and opened files are answered or recorded by scripted
// helpers, so answers must be queued before the call that asks.
class ExtensionForm : public ::testing::Test {
protected:
    testing_support::CScopedEditorDialogs editor;
    testing_support::CScopedDialogs dialogs;
    CInstalledPackages packages{editor.system()};
};

TEST_F(ExtensionForm, HiddenPackagesAreInNeitherListAndClosingDropsAHiddenUsedOne)
{
    packages.install({{"alpha"}, {"beta", true}, {"gamma"}, {"delta"}});
    CInstalledPackages::use("gamma");
    CInstalledPackages::use("beta");
    // The constructor reads the installed and used packages into LISTS but leaves the game's used
    // set alone.
    CExtensionWindow window;
    EXPECT_EQ(window.LISTS.USED, Names{"gamma"});
    EXPECT_EQ(window.LISTS.AVAILABLE, (Names{"alpha", "delta"}));
    // Until the window closes the game keeps the hidden package.
    EXPECT_EQ(CInstalledPackages::used(), (Names{"beta", "gamma"}));
    // READLISTS makes the game's used set equal to the visible used list, and beta, missing from
    // that list, is dropped.
    window.READLISTS();
    EXPECT_EQ(CInstalledPackages::used(), Names{"gamma"});
}

TEST_F(ExtensionForm, AddingAndRemovingMoveToTheEndAndSetTheUsedSet)
{
    packages.install({{"alpha"}, {"beta"}, {"gamma"}});
    CInstalledPackages::use("beta");
    CExtensionWindow window;
    EXTENSION_CHANGED = false;
    // Without a selection ADD moves nothing and returns false.
    EXPECT_FALSE(window.ADD());
    window.SELECTAVAILABLE(0);
    EXPECT_TRUE(window.ADD());
    // The window's list keeps the order of adding, beta then alpha, while the game's used set
    // below reads alpha, beta.
    EXPECT_EQ(window.LISTS.USED, (Names{"beta", "alpha"}));
    EXPECT_EQ(window.LISTS.AVAILABLE, Names{"gamma"});
    EXPECT_EQ(CInstalledPackages::used(), (Names{"alpha", "beta"}));
    EXPECT_TRUE(EXTENSION_CHANGED);
    // Row 0 of the used list is beta, because alpha was added behind it.
    window.SELECTUSED(0);
    EXPECT_TRUE(window.REMOVE());
    // A removed package goes to the end of the available list; it is not sorted back in before
    // gamma.
    EXPECT_EQ(window.LISTS.AVAILABLE, (Names{"gamma", "beta"}));
    EXPECT_EQ(CInstalledPackages::used(), Names{"alpha"});
}

TEST_F(ExtensionForm, TheSelectionShowsItsInformationAndEnablesTheButtons)
{
    packages.install({{"alpha", false, "alpha.chm", "Does things"}, {"beta"}});
    CInstalledPackages::use("alpha");
    CExtensionWindow window;
    // The name, information and button flags are worked out by UPDATE, so it has to follow a
    // change of selection before they are read.
    window.UPDATE();
    EXPECT_EQ(window.SELNAME, "");
    EXPECT_EQ(window.INFO, RExtensionInfo{});
    EXPECT_FALSE(window.ADDENABLED || window.REMOVEENABLED || window.HELPENABLED);

    window.SELECTUSED(0);
    window.UPDATE();
    EXPECT_EQ(window.SELNAME, "alpha");
    EXPECT_EQ(window.INFO, (RExtensionInfo{"Does things", "alpha author", "1.0", "2026", "free"}));
    EXPECT_TRUE(window.REMOVEENABLED);
    EXPECT_TRUE(window.HELPENABLED);
    EXPECT_FALSE(window.ADDENABLED);

    // Selecting in one list clears the other; a package without help keeps Help off.
    window.SELECTAVAILABLE(0);
    window.UPDATE();
    EXPECT_EQ(window.USEDSELECTED, -1);
    EXPECT_EQ(window.SELNAME, "beta");
    EXPECT_TRUE(window.ADDENABLED);
    EXPECT_FALSE(window.REMOVEENABLED);
    EXPECT_FALSE(window.HELPENABLED);
}

TEST_F(ExtensionForm, HelpOpensThePackagesHelpFileInTheExtensionsFolder)
{
    // Takes the place of the system's opening of files and records the path instead of starting a
    // viewer.
    testing_support::CStandInOpen open;
    packages.install({{"alpha", false, "alpha.chm"}});
    CExtensionWindow window;
    window.SELECTAVAILABLE(0);
    window.UPDATE();
    window.HELP();
    EXPECT_EQ(open.OPENED(), packages.ext("alpha.chm"));
}

// Same fixture under a second name, so that the install window's tests form a suite of their own.
class ExtInstallForm : public ExtensionForm {};

TEST_F(ExtInstallForm, TheListHoldsEveryPackageSortedAndAUsedOneIsNotUninstalled)
{
    packages.install({{"Zeta"}, {"alpha", true}, {"Beta", false, "Beta.chm"}});
    CInstalledPackages::use("Zeta");
    CExtInstallWindow window;
    // The hidden alpha is listed here, unlike in the packages window. The order ignores case: by
    // plain character codes alpha would come last, after Beta and Zeta.
    EXPECT_EQ(window.EXTLIST, (Names{"alpha", "Beta", "Zeta"}));
    EXPECT_FALSE(window.UNINSTALLENABLED());
    window.SELECTED = 1;
    EXPECT_TRUE(window.HELPENABLED());
    window.SELECTED = 2;
    EXPECT_FALSE(window.HELPENABLED());
    // Zeta is in use, so the call stops at a message: no question is asked, and the package file
    // stays in the folder.
    EXPECT_FALSE(window.UNINSTALL());
    EXPECT_EQ(dialogs->messageTexts(), Names{"Cannot uninstall a package that is used by the current game."});
    EXPECT_FALSE(window.ISCHANGED);
    EXPECT_TRUE(std::filesystem::exists(packages.ext("Zeta.ved")));
}

TEST_F(ExtInstallForm, UninstallingAsksAndNoKeepsThePackage)
{
    packages.install({{"alpha"}, {"beta", false, "beta.chm"}});
    CExtInstallWindow window;
    window.SELECTED = 1;
    // Answers are used up in order: No for the first UNINSTALL, Yes for the second.
    dialogs->answers = {common::TDialogButton::No, common::TDialogButton::Yes};
    EXPECT_FALSE(window.UNINSTALL());
    // After No the list still has both packages, and the selection still points at beta for the
    // second try.
    EXPECT_EQ(window.EXTLIST.size(), 2u);
    EXPECT_TRUE(window.UNINSTALL());
    EXPECT_EQ(dialogs->messageTexts(),
              (Names{"Uninstalling extension package beta. This cannot be undone. Do you want to continue?",
                     "Uninstalling extension package beta. This cannot be undone. Do you want to continue?"}));
    EXPECT_EQ(window.EXTLIST, Names{"alpha"});
    EXPECT_TRUE(window.ISCHANGED);
    EXPECT_FALSE(std::filesystem::exists(packages.ext("beta.ved")));
    // The help file goes along with the package file.
    EXPECT_FALSE(std::filesystem::exists(packages.ext("beta.chm")));
}

TEST_F(ExtInstallForm, InstallingAsksForAPackageFileAndCountsAsAChangeWhateverItGives)
{
    packages.install({{"alpha"}});
    CExtInstallWindow window;
    // No path has been queued yet, so the file dialog ends without a choice, and that is not a
    // change.
    EXPECT_FALSE(window.INSTALL());
    EXPECT_FALSE(window.ISCHANGED);
    const std::string bad = packages.folder / "bad.vex";
    std::ofstream(bad) << "not a package";
    dialogs->paths = {bad};
    // The return value says that a file was chosen, not that it could be installed: the bad file
    // brings up a message, leaves the list as it was and still sets ISCHANGED.
    EXPECT_TRUE(window.INSTALL());
    EXPECT_TRUE(window.ISCHANGED);
    EXPECT_EQ(dialogs->messageTexts(), Names{"Not a valid extension package."});
    // The front entry is the dialog of the first, dismissed INSTALL; both calls are recorded.
    const common::RFileDialog& asked = dialogs->fileDialogs.front();
    EXPECT_EQ(asked.title, "Installing an Extension Package");
    EXPECT_EQ(asked.filter, "Extension Packages (*.vex)|*.vex");
    EXPECT_EQ(asked.fileName, "package.vex");
    EXPECT_EQ(asked.defaultExtension, ".vex");
    EXPECT_EQ(window.EXTLIST, Names{"alpha"});
}

TEST_F(ExtInstallForm, FindMoreOpensThePackagesPage)
{
    testing_support::CStandInOpen open;
    CExtInstallWindow window;
    window.FINDMORE();
    EXPECT_EQ(open.OPENED(), WEBPAGE_ADDRESS(TWebPage::MorePackages));
}

}  // namespace
