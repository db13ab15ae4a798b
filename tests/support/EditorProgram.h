// EditorProgram.h: the editor as its program builds it, for widget tests: scripted dialogs,
// a settings store of its own and the standard libraries beside a program folder in a
// scratch folder. Header only: only the test programs of the fronts link Qt Widgets.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_Settings.h"
#include "Main/Vorge_Main_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorShell.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

namespace testing_support {

class CEditorProgramTest : public CQtAppTest {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(programFolder());
        std::filesystem::copy(VORGE_STANDARD_LIBRARIES, programFolder() + "lib");
        editor.system().folder = programFolder();
        common::CSettingsStore store;
        store.openKey(vorge::PREF_CURRENTKEY, true);
        store.writeBoolean("Advanced", advancedAtStart());
    }
    void TearDown() override
    {
        program.reset();
        vorge::RESOURCELISTS_INIT();
        vorge::RESOURCETREE_INIT();
    }
    virtual bool advancedAtStart() const { return true; }
    std::string programFolder() const { return root / "Velmora.app/Contents/MacOS/"; }

    // Builds the editor and shows it.
    vorge::TMainForm& start(std::vector<std::string> arguments = {})
    {
        program = std::make_unique<vorge::CEditor>(std::move(arguments));
        EXPECT_TRUE(program->start());
        return program->mainForm();
    }
    std::vector<std::string> messages() { return boxes->messageTexts(); }

    CKeptShell kept;
    CScratchFolder root;
    CScopedEnv config{"VELMORA_CONFIG_DIR", root / "config"};
    CScopedEditorDialogs editor;
    CScopedDialogs boxes;
    std::unique_ptr<vorge::CEditor> program;
};

}  // namespace testing_support
