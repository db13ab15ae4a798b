// Extension_Install_Qt_test.cpp: the install dialog offscreen: every package listed, the
// buttons for a selection, a refused uninstall, and what the dialog reports when it closes.
#include "Forms/Extension/Extension_Install_Qt.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "support/ExtensionPackages.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::CInstalledPackages;
using Names = std::vector<std::string>;

namespace {

// Runs the install dialog with real widgets over scripted packages and message boxes. One test
// builds the form and checks its list and buttons; the other goes through SHOWEXTINSTALLFORM,
// whose result tells the caller whether the installed packages changed.
class ExtInstallForm : public testing_support::CQtAppTest {
protected:
    testing_support::CScopedEditorDialogs editor;
    testing_support::CScopedDialogs dialogs;
    CInstalledPackages packages{editor.system()};
};

TEST_F(ExtInstallForm, AUsedPackageIsNotUninstalled)
{
    // Installed in reverse, and alpha is hidden: the list must still show it, sorted to row 0,
    // which leaves beta on row 1.
    packages.install({{"beta", false, "beta.chm"}, {"alpha", true}});
    CInstalledPackages::use("beta");
    TExtInstallForm form;
    EXPECT_EQ(form.windowTitle(), "Installing Extension Packages");
    ASSERT_EQ(form.EXTLIST->count(), 2);
    EXPECT_EQ(form.EXTLIST->item(0)->text(), "alpha");
    EXPECT_FALSE(form.UNINSTALLBTN->isEnabled());
    EXPECT_FALSE(form.HELPBTN->isEnabled());
    form.EXTLIST->setCurrentRow(1);
    // Being used does not disable the button; the refusal comes as a message once it is pressed.
    EXPECT_TRUE(form.UNINSTALLBTN->isEnabled());
    EXPECT_TRUE(form.HELPBTN->isEnabled());
    form.UNINSTALLBTN->click();
    EXPECT_EQ(dialogs->messageTexts(), Names{"Cannot uninstall a package that is used by the current game."});
    EXPECT_EQ(form.EXTLIST->count(), 2);
}

TEST_F(ExtInstallForm, TheDialogTellsWhetherSomethingWasUninstalled)
{
    packages.install({{"alpha"}, {"beta"}});
    // One answer is enough, because the first run presses only OK and asks nothing.
    dialogs->answers = {common::TDialogButton::Yes};
    const auto run = [](bool uninstall) {
        // Registered anew for each run, before the dialog opens, since SHOWEXTINSTALLFORM returns
        // only after OK has closed it.
        testing_support::whenOpen([uninstall](QWidget* open) {
            auto* form = dynamic_cast<TExtInstallForm*>(open);
            ASSERT_NE(form, nullptr);
            if (uninstall) {
                form->EXTLIST->setCurrentRow(0);
                form->UNINSTALLBTN->click();
            }
            form->OKBTN->click();
        });
        return SHOWEXTINSTALLFORM();
    };
    // The run without changes goes first, so both packages are still there for the second, where
    // row 0 is alpha.
    EXPECT_FALSE(run(false));
    EXPECT_TRUE(run(true));
    // The global package list has already been brought up to date when the dialog returns: beta
    // has moved to index 0.
    ASSERT_EQ(EXTENSION_NUMBER(), 1);
    EXPECT_EQ(EXTENSION_NAME(0), "beta");
}

}  // namespace
