// Velmora_test.cpp: the editor program itself, run under the test display with real keys:
// it opens a project named on its command line, runs the game in the runner with F5 and
// saves with Ctrl+S, keeping the old file as its backup; and it opens the demo and plays it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Demo_Project.h"
#include "Quon70/Quon70_Player.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Main.h"
#include "Resource/Resource_Tree.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Settings.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorActions.h"
#include "support/EditorTree.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

// The editor as a user starts it: its own window on the test display, a store of its own.
class EditorProgram : public testing_support::CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        fs::create_directories(config);
        common::CSettingsStore store;
        store.openKey(PREF_CURRENTKEY, true);
        store.writeBoolean("Advanced", true);
        store.writeBoolean("HideWait", true);
        // Old temporary folders of this machine would ask about their removal.
        store.writeBoolean("RemoveTemp", false);
    }
    void TearDown() override
    {
        RESOURCE_INIT();
        CEmptyTree::TearDown();
    }

    // A game whose first room asks for a room that does not exist, then ends; saved as NAME.
    std::string writeProject(const std::string& name)
    {
        RESOURCE_INIT();
        RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
        RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
        testing_support::addCodeAction(*OBJECT_DATA(0)->GETEVENTDIRECT(0, 0), "room = 99;");
        testing_support::addCodeAction(*OBJECT_DATA(0)->GETEVENTDIRECT(3, 0), "game_end();");
        ROOM_DATA(0)->ADD(16, 16, 0);
        const std::string path = games / name;
        EXPECT_TRUE(RESOURCE_SAVE(path));
        return path;
    }

    testing_support::CScratchFolder games;
    const std::string config = games / "config";
    testing_support::CScopedEnv store{"VELMORA_CONFIG_DIR", config};
    // The program draws on the test display; its boxes are logged and answered by default.
    testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    testing_support::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};
    testing_support::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
};

void chord(testing_support::CProgramPlay& program, unsigned long modifier, unsigned long key)
{
    if (modifier) program.key(modifier, true);
    program.key(key, true);
    program.key(key, false);
    if (modifier) program.key(modifier, false);
}

TEST_F(EditorProgram, F5RunsTheGameAndCtrlSSavesKeepingTheOldFile)
{
    const std::string project = writeProject("Rooms.vlk");
    const std::string original = testing_support::readFileText(project);
    ASSERT_FALSE(original.empty());

    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << editor.output();

    // The editor hides while the game runs and comes back when it ends.
    chord(editor, 0, XK_F5);
    ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
    ASSERT_TRUE(editor.waitForMapping(true)) << editor.output();
    const std::string log = testing_support::readFileText(games / "Rooms.app/Contents/MacOS/Quon70.log");
    EXPECT_NE(log.find("Unexisting room number: 99"), std::string::npos) << log;

    chord(editor, XK_Control_L, XK_s);
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
    EXPECT_EQ(testing_support::readFileText(games / "Rooms.vb1"), original);
    EXPECT_TRUE(RESOURCE_LOAD(project));
    EXPECT_TRUE(OBJECT_EXISTS(0));
    // Nothing asked the user anything.
    EXPECT_EQ(editor.output().find("MessageBox"), std::string::npos) << editor.output();
}

// The demo as a new user meets it: the editor opens its project without a word, and F5
// builds its game beside the project and starts the game's runner, which plays it.
TEST_F(EditorProgram, OpensTheDemoAndF5BuildsItsGameWhoseRunnerStarts)
{
    const std::string made = games / "made";
    ASSERT_EQ(demo::writeDemo(VELMORA_EDITOR_FOLDER, made), "");
    const std::string project = games / "Demo.vlk";
    fs::copy_file(demo::projectPath(made), project);

    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Demo.vlk")) << editor.output();
    const unsigned long mainWindow = editor.window();

    chord(editor, 0, XK_F5);
    ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
    ASSERT_TRUE(editor.waitForTitle(demo::kTitleCaption)) << editor.output();
    EXPECT_TRUE(fs::is_regular_file(games / "Demo.app/Contents/Resources/Demo.v70"));
    chord(editor, 0, XK_Escape);
    editor.useWindow(mainWindow);
    ASSERT_TRUE(editor.waitForMapping(true)) << editor.output();
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();

    const std::string log = testing_support::readFileText(games / "Demo.app/Contents/MacOS/Quon70.log");
    EXPECT_NE(log.find("Ready to load the actual game data!"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    // Neither the editor nor the game it ran showed a box.
    EXPECT_EQ(editor.output().find("MessageBox"), std::string::npos) << editor.output();
}

// A sprite found by name opens its window, whose name field takes the keys; saving while
// the window is open writes the edit and keeps the sprite's images and settings.
TEST_F(EditorProgram, FindResourceOpensASpriteAndSavingKeepsItWhileItsWindowIsOpen)
{
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE), "ball");
    CSprite& made = *SPRITE_DATA(0);
    for (TGraphicsColor c : {0x0000FFu, 0x00FF00u}) made.ADDBITMAP(BITMAP24_CREATECOLOR(12, 10, c).get());
    made.XORIG = 6;
    made.YORIG = 5;
    const std::string project = games / "Sprites.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));
    const std::string original = testing_support::readFileText(project);
    common::CStream before;
    ASSERT_TRUE(made.SAVETOSTREAM(before, false));

    // The question for the name is a real dialog: nothing else may ask anything.
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Sprites.vlk")) << editor.output();
    editor.key(XK_Control_L, true);
    chord(editor, XK_Alt_L, XK_f);
    editor.key(XK_Control_L, false);
    ASSERT_TRUE(editor.waitForTitle("Finding a Resource")) << editor.output();
    for (unsigned long k : {XK_b, XK_a, XK_l, XK_l, XK_Return}) chord(editor, 0, k);
    ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
    ASSERT_TRUE(editor.returnTo("Velmora for Mac OS X: Sprites.vlk")) << editor.output();
    // The sprite window has the focus in its name field.
    for (unsigned long k : {XK_End, XK_2}) chord(editor, 0, k);
    chord(editor, XK_Control_L, XK_s);
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();

    EXPECT_EQ(testing_support::readFileText(games / "Sprites.vb1"), original);
    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(SPRITE_NAME(0), "ball2");
    common::CStream after;
    ASSERT_TRUE(SPRITE_DATA(0)->SAVETOSTREAM(after, false));
    EXPECT_EQ(after.bytes(), before.bytes());
}

}  // namespace
