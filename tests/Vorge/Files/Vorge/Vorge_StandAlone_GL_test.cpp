// Vorge_StandAlone_GL_test.cpp: a test run from the editor's core played by the real
// runner program, in its own window under the test display.
#include "Vorge/Vorge_StandAlone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_File.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorTree.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

// A code action holding TEXT.
void addCode(CEvent& event, const std::string& text)
{
    CAction* action = event.ADD(0, 0);
    action->ACT_EXETYPE = 2;
    action->ACT_CODESTRING = text;
    action->ACT_WHO = -1;
}

class TestRun : public testing_support::CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        RESOURCE_INIT();
        // The editor finds the runner's bundle beside its own, as the build lays them out.
        editor.system().folder = root / "Velmora.app/Contents/MacOS/";
        fs::create_directories(root / "Velmora.app/Contents/MacOS");
        std::ofstream(root / "Velmora.app/Contents/MacOS/dxdata", std::ios::binary) << std::string(4, '\0');
        const fs::path built = fs::path(QUON70_PROGRAM).parent_path().parent_path().parent_path();
        fs::copy(built, root / "Quon70.app", fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(root / "Quon70.app/Contents/Resources"))
            if (entry.path().extension() == ".v70") fs::remove(entry.path());
        fs::create_directories(games);
    }
    void TearDown() override
    {
        RESOURCE_INIT();
        PREF_HIDEWAIT = hideWait;
        GAMEFILENAME.clear();
        CEmptyTree::TearDown();
    }

    // The runner plays sound to no device and answers every box by its default.
    testing_support::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    testing_support::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};
    common::CTempFolderScope temp;
    testing_support::CScratchFolder root;
    const std::string games = root / "D";
    bool hideWait = PREF_HIDEWAIT;
};

TEST_F(TestRun, AScriptErrorOfTheGameReachesTheRunnersLog)
{
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    addCode(*OBJECT_DATA(0)->GETEVENTDIRECT(0, 0), "room = 99;");
    // The first step ends the game, so the wait for the runner ends too.
    addCode(*OBJECT_DATA(0)->GETEVENTDIRECT(3, 0), "game_end();");
    ROOM_DATA(0)->ADD(16, 16, 0);
    PREF_HIDEWAIT = true;
    GAMEFILENAME = games + "/Rooms.vlk";
    ASSERT_TRUE(RUNGAME(false));
    const std::string log = testing_support::readFileText(games + "/Rooms.app/Contents/MacOS/Quon70.log");
    EXPECT_NE(log.find("Unexisting room number: 99"), std::string::npos) << log;
}

}  // namespace
