// Vorge_PreferencesForm_test.cpp: the preferences dialog's rules: values in and out, OK
// storing every preference, and where the program chooser starts.
#include "Forms/Vorge/Vorge_PreferencesForm.h"

#include <gtest/gtest.h>

#include "Support/Support_Settings.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/ScratchFolder.h"

using namespace vorge;

TEST(PreferencesForm, OkStoresEveryPreferenceAsShown)
{
    testing_support::CScratchFolder root;
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", root / "config"};
    PREFERENCES_DEFAULTS();
    RPreferenceValues v = PREFERENCESFORM_FILL();
    v.maxBackup = 7;
    v.codeEditorInternal = false;
    v.codeEditor = "/Applications/Edit.app";
    v.fontName = "Courier New";
    v.noWebsite = true;
    PREFERENCESFORM_APPLY(v);
    EXPECT_EQ(PREFERENCESFORM_FILL(), v);
    // Read back from the store: everything was written.
    PREFERENCES_DEFAULTS();
    PREFERENCES_LOAD();
    EXPECT_EQ(PREFERENCESFORM_FILL(), v);
    PREFERENCES_DEFAULTS();
}

TEST(PreferencesForm, ProgramChooserStartsInTheSystemsProgramsAndTakesAnyFile)
{
    EXPECT_EQ(PREFERENCES_PROGRAMFOLDER(), "/usr/bin");
    EXPECT_STREQ(PREFERENCES_PROGRAMFILTER, "All Files (*)");
}
