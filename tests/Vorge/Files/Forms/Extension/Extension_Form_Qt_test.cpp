// Extension_Form_Qt_test.cpp: the packages window offscreen: its lists and buttons for a
// selection, and the used set it leaves behind when it closes.
#include "Forms/Extension/Extension_Form_Qt.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "Object/Object_Class.h"
#include "Resource/Resource_Kinds.h"
#include "TimeLine/TimeLine_Class.h"
#include "support/ExtensionPackages.h"
#include "support/PaletteForms.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::CInstalledPackages;
using Names = std::vector<std::string>;

namespace {

// Drives the packages window through its real widgets, against packages installed in a scripted
// system. Some tests build the form directly and read its labels and buttons; others open it
// through EXTENSION_EDITPROPERTIES, with a handler registered beforehand that presses the buttons
// and closes it. What the window leaves behind is then read from the game's used packages,
// EXTENSION_CHANGED and the palette counter.
class ExtensionForm : public testing_support::CQtAppTest {
protected:
    testing_support::CScopedEditorDialogs editor;
    testing_support::CScopedDialogs dialogs;
    // Built from the editor's system, so it must stay declared after editor: members are
    // initialised in declaration order.
    CInstalledPackages packages{editor.system()};
};

TEST_F(ExtensionForm, WithNothingSelectedTheLabelsAreEmptyAndTheButtonsOff)
{
    packages.install({{"alpha", false, "alpha.chm", "Does things"}, {"beta"}});
    TExtensionForm form;
    EXPECT_EQ(form.windowTitle(), "Extension Packages");
    for (QLabel* label :
         {form.DESCRIPTIONLABEL, form.AUTHORLABEL, form.VERSIONLABEL, form.DATELABEL, form.LICENSELABEL})
        EXPECT_TRUE(label->text().isEmpty());
    for (QPushButton* button : {form.EXTADDBTN, form.EXTREMOVEBTN, form.HELPBTN}) EXPECT_FALSE(button->isEnabled());

    form.EXTAVAILABLELIST->setCurrentRow(0);
    EXPECT_EQ(form.DESCRIPTIONLABEL->text(), "Does things");
    EXPECT_TRUE(form.EXTADDBTN->isEnabled());
    EXPECT_TRUE(form.HELPBTN->isEnabled());
    form.EXTADDBTN->click();
    ASSERT_EQ(form.EXTUSEDLIST->count(), 1);
    EXPECT_EQ(form.EXTUSEDLIST->item(0)->text(), "alpha");
    // The added package has left the available list and nothing is selected any more, so Add goes
    // off again.
    EXPECT_FALSE(form.EXTADDBTN->isEnabled());
    // Choosing in the used list clears the available list's choice.
    form.EXTAVAILABLELIST->setCurrentRow(0);
    form.EXTUSEDLIST->setCurrentRow(0);
    EXPECT_EQ(form.EXTAVAILABLELIST->currentRow(), -1);
    EXPECT_TRUE(form.EXTREMOVEBTN->isEnabled());
    EXPECT_FALSE(form.EXTADDBTN->isEnabled());
}

TEST_F(ExtensionForm, ClosingLeavesTheUsedListAsTheGamesPackages)
{
    packages.install({{"alpha"}, {"beta", true}, {"gamma"}});
    CInstalledPackages::use("beta");
    CInstalledPackages::use("gamma");
    EXTENSION_CHANGED = false;
    // The handler is registered first because EXTENSION_EDITPROPERTIES does not return until the
    // window has been closed.
    testing_support::whenOpen([](QWidget* open) {
        auto* form = dynamic_cast<TExtensionForm*>(open);
        ASSERT_NE(form, nullptr);
        // Row 0 is gamma, since the hidden beta is not listed. Removing it puts it behind alpha in
        // the available list, so row 0 there is alpha, which is then added. Closing drops beta,
        // and alpha alone remains.
        form->EXTUSEDLIST->setCurrentRow(0);
        form->EXTREMOVEBTN->click();
        form->EXTAVAILABLELIST->setCurrentRow(0);
        form->EXTADDBTN->click();
        form->OKBTN->click();
    });
    EXTENSION_EDITPROPERTIES();
    EXPECT_EQ(CInstalledPackages::used(), Names{"alpha"});
    EXPECT_TRUE(EXTENSION_CHANGED);
}

TEST_F(ExtensionForm, ClosingRebuildsThePalettesOfTheOpenObjectAndTimeLineEditors)
{
    packages.install({{"alpha"}});
    RESOURCELISTS_INIT();
    OBJECTS.setFormMaker(testing_support::paletteForm);
    TIMELINES.setFormMaker(testing_support::paletteForm);
    OBJECT_EDITPROPERTIES(OBJECT_ADD());
    TIMELINE_EDITPROPERTIES(TIMELINE_ADD());
    // Zeroed after both editors are open, so that only rebuilds caused by closing the packages
    // window count.
    testing_support::paletteRebuilds = 0;
    testing_support::whenOpen([](QWidget* open) {
        auto* form = dynamic_cast<TExtensionForm*>(open);
        ASSERT_NE(form, nullptr);
        form->OKBTN->click();
    });
    EXTENSION_EDITPROPERTIES();
    // One rebuild for the object editor and one for the time line editor, though no package was
    // added or removed.
    EXPECT_EQ(testing_support::paletteRebuilds, 2);
    // The lists and their form makers are global and would otherwise reach into later tests.
    RESOURCELISTS_INIT();
    OBJECTS.setFormMaker(nullptr);
    TIMELINES.setFormMaker(nullptr);
}

}  // namespace
