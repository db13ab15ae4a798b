// Vorge_PreferencesForm_Qt_test.cpp: the preferences dialog offscreen: Cancel after a colour
// change, the program chooser selecting the external editor, OK without changes storing
// every value, and the spin boxes' range.
#include "Forms/Vorge/Vorge_PreferencesForm_Qt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "Support/Support_Settings.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;

namespace {

// Drives the real preferences dialog through its widgets and checks what reaches the PREF_ globals
// and the settings store. A test passes showWith the steps to run while the dialog is up and
// whether it then closes by OK or Cancel; checks after that call see what the closing left behind.
// The preferences are globals, so they return to their defaults before and after each test.
class PreferencesFormQt : public testing_support::CQtAppTest {
protected:
    void SetUp() override { PREFERENCES_DEFAULTS(); }
    void TearDown() override { PREFERENCES_DEFAULTS(); }
    template <class Act> void showWith(Act act, bool ok)
    {
        testing_support::whileShown(form, ok, act, [this] { form.showForm(); });
    }
    testing_support::CScratchFolder root;
    // Built from root, so it must be declared after it; the form comes last and is thus created
    // with the scratch setup in place.
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", root / "config"};
    testing_support::CScopedDialogs boxes;
    testing_support::CScopedEditorDialogs editor;
    TPreferencesForm form;
};

TEST_F(PreferencesFormQt, CancelAfterAColourChangeLeavesTheColours)
{
    const auto before = PREF_COLORS;
    showWith(
        [this] {
            form.colorList->setCurrentRow(2);
            editor->choices = {0x0000FF};
            form.colorChange->click();
            // The new colour is in the global while the dialog is still open, so Cancel has to put
            // the old one back.
            EXPECT_EQ(PREF_COLORS[2], 0x0000FF);
            // The lowest byte is red: 0x0000FF shows as QColor(255, 0, 0).
            EXPECT_EQ(form.colorSample->palette().color(QPalette::Window), QColor(255, 0, 0));
            form.loadLast->setChecked(!PREF_LOADLAST);
        },
        false);
    EXPECT_EQ(PREF_COLORS, before);
    // The box keeps its flipped state after Cancel, so this holds only if the preference was not
    // changed.
    EXPECT_EQ(form.loadLast->isChecked(), !PREF_LOADLAST);
    EXPECT_FALSE(common::CSettingsStore().openKey(PREF_CURRENTKEY, false));
}

TEST_F(PreferencesFormQt, ChoosingAProgramSelectsTheExternalEditor)
{
    // Set after the form was constructed, so the check inside the dialog proves that showing it
    // fills the widgets.
    PREF_CODEEDITORINTERNAL = true;
    PREF_IMAGEEDITORINTERNAL = true;
    showWith(
        [this] {
            EXPECT_TRUE(form.codeInternal->isChecked());
            // One answer per Browse click, in order: code, image, wave. The empty one is a chooser
            // left without a file, which must keep the internal image editor.
            boxes->paths = {"/Applications/Code.app", "", "/Applications/Wave.app"};
            form.codeBrowse->click();
            EXPECT_TRUE(form.codeExternal->isChecked());
            EXPECT_EQ(form.codeExternal->text(), "Use &external code editor");
            form.imageBrowse->click();
            EXPECT_TRUE(form.imageInternal->isChecked());
            form.waveBrowse->click();
        },
        true);
    EXPECT_FALSE(PREF_CODEEDITORINTERNAL);
    EXPECT_EQ(PREF_CODEEDITOR, "/Applications/Code.app");
    EXPECT_TRUE(PREF_IMAGEEDITORINTERNAL);
    EXPECT_EQ(PREF_WAVEEDITOR, "/Applications/Wave.app");
    ASSERT_FALSE(boxes->fileDialogs.empty());
    EXPECT_EQ(boxes->fileDialogs[0].filter, "All Files (*)");
    EXPECT_EQ(boxes->fileDialogs[0].defaultExtension, "");
    EXPECT_EQ(boxes->fileDialogs[0].folder, PREFERENCES_PROGRAMFOLDER());
}

TEST_F(PreferencesFormQt, OkWithoutChangesWritesEveryValue)
{
    showWith([] {}, true);
    common::CSettingsStore store;
    ASSERT_TRUE(store.openKey(PREF_CURRENTKEY, false));
    for (const char* name : {"ShowRecent", "MaxBackup", "CodeEditor", "FontName", "Color0", "Color15", "ImageEditor"})
        EXPECT_TRUE(store.valueExists(name)) << name;
}

TEST_F(PreferencesFormQt, SpinBoxesTakeZeroToHundred)
{
    // The form is not shown here, so the ranges must hold from construction.
    for (QSpinBox* box : {form.maxBackup, form.undoValue, form.indentValue}) {
        EXPECT_EQ(box->minimum(), 0);
        EXPECT_EQ(box->maximum(), 100);
    }
    EXPECT_EQ(form.windowTitle(), "Preferences");
}

}  // namespace
