// Vorge_StandAlone_GL_test.cpp: test runs and a stand-alone game from the editor played by
// the real runner program, in its own window under the test display: from the editor's
// core, and from the main window, which hides while the game runs, as does the game
// information window; and a stand-alone game started through its desktop entry, whose
// window shows the game's icon and class.
#include "Main/Vorge_StandAlone.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "Graphics/Graphics_Picture.h"
#include "Forms/Help/Help_Form_Qt.h"
#include "Help/Help_Main.h"
#include "Library/Library_Main.h"
#include "Quon70/Quon70_Player.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "SDL/SDL_Logger.h"
#include "Option/Option_Main.h"
#include "Support/Support_Desktop.h"
#include "Support/Support_File.h"
#include "Main/Vorge_Form_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorActions.h"
#include "support/EditorProgram.h"
#include "support/EditorTree.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"
#include "support/TestRun.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

class TestRun : public testing_support::CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        RESOURCE_INIT();
        // The editor finds the runner's bundle beside its own, as the build lays them out.
        editor.system().folder = root / "Velmora.app/Contents/MacOS/";
        fs::create_directories(root / "Velmora.app/Contents/MacOS");
        testing_support::layRunnerBeside(root.path(), root / "Velmora.app/Contents/MacOS/");
        fs::create_directories(games);
    }
    void TearDown() override
    {
        LIBRARY_CLEAR();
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
    // The first step ends the game, so the wait for the runner ends too.
    testing_support::addMissingRoomGame();
    PREF_HIDEWAIT = true;
    GAMEFILENAME = games + "/Rooms.vlk";
    ASSERT_TRUE(RUNGAME(false));
    const std::string log = testing_support::readFileText(common::LOG_PATH("Rooms"));
    EXPECT_NE(log.find("Unexisting room number: 99"), std::string::npos) << log;
}

TEST_F(TestRun, AGameThatCannotStartSaysWhyAfterTheRun)
{
    testing_support::addMissingRoomGame();
    OPTION_SETTINGS.constants = {{"broken", "3 +"}};
    PREF_HIDEWAIT = true;
    GAMEFILENAME = games + "/Broken.vlk";
    ASSERT_TRUE(RUNGAME(false));
    const std::vector<std::string> shown = boxes->messageTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Value for constant broken  is not valid."), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("Failed to define the constants."), std::string::npos) << shown[0];
}

TEST_F(TestRun, AStandAloneGameSaysItsVersion)
{
    testing_support::addMissingRoomGame();
    OPTION_SETTINGS.versionMajor = 3;
    OPTION_SETTINGS.versionBuild = 9;
    OPTION_SETTINGS.versionProduct = "Maze";
    OPTION_SETTINGS.versionCopyright = "(c) Tom";
    const std::string bundle = games + "/Maze.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    std::string output;
    ASSERT_TRUE(DESKTOP_RUN({bundle + "/Maze", "--version"}, output)) << output;
    EXPECT_EQ(output.rfind("Maze 3.0.0.9\n(c) Tom\nQuon70 ", 0), 0u) << output;
}

// The action of the loaded libraries whose palette name is NAME, added to EVENT as the
// palette adds it; null when no library has it.
CAction* addFromLibrary(CEvent& event, const std::string& name)
{
    for (std::int32_t i = 0; i < LIBRARY_COUNT(); ++i) {
        const CActionLibrary& library = *LIBRARY_FIND(i);
        for (const auto& d : library.S_ACTIONS)
            if (d->S_NAME == name) return event.ADD(library.S_ID, d->S_ID);
    }
    return nullptr;
}

TEST_F(TestRun, TheStandardVariableAndCodeActionsRunInAStandAloneGame)
{
    // The libraries the build wrote beside the editor, read as the editor reads them.
    fs::copy(VORGE_STANDARD_LIBRARIES, root / "Velmora.app/Contents/MacOS/lib");
    LIBRARY_INIT_STANDARD();
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    CEvent& create = *OBJECT_DATA(0)->GETEVENTDIRECT(0, 0);
    CAction* set = addFromLibrary(create, "Set a variable");
    CAction* add = addFromLibrary(create, "Set a variable");
    CAction* code = addFromLibrary(create, "Execute code");
    ASSERT_TRUE(set && add && code);
    set->SETVALUE(0, "answer");
    set->SETVALUE(1, "40");
    add->SETVALUE(0, "answer");
    add->SETVALUE(1, "2");
    add->ACT_RELATIVE = true;
    code->SETVALUE(0, "room_caption = 'V,' + string(answer) + '|'");
    ROOM_DATA(0)->ADD(16, 16, 0);

    const std::string bundle = games + "/Actions.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    testing_support::CProgramPlay runner(bundle + "/Contents/MacOS/Quon70", games, {});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle("V,42|")) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
}

// The game information as the project holds it reaches the runner's F1 window whole: its
// caption, place, size, look and colour, and its text.
TEST_F(TestRun, TheGameInformationOfTheProjectShowsInTheRunnersF1WindowAsSet)
{
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    testing_support::addCodeAction(*OBJECT_DATA(0)->GETEVENTDIRECT(0, 0), "room_caption = 'ready'");
    ROOM_DATA(0)->ADD(16, 16, 0);
    constexpr std::int32_t kColour = 0x30C0E0;  // 0xBBGGRR
    HELP_SETTINGS = common::RHelpRecord{
        .color = kColour,
        .mimic = false,
        .caption = "How to play",
        .left = 40,
        .top = 30,
        .width = 320,
        .height = 200,
        .border = false,
        .sizeable = false,
        .onTop = true,
        .modal = true,
        .text = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\f0\\fs40 Jump with the arrow keys.\\par}"};
    const common::RHelpRecord set = HELP_SETTINGS;
    // Through the project first, as a saved and opened game has it.
    common::CStream project;
    ASSERT_TRUE(HELP_SAVE(project, false));
    HELP_INIT();
    project.setPosition(0);
    ASSERT_TRUE(HELP_LOAD(project));
    ASSERT_EQ(HELP_SETTINGS, set);

    const std::string bundle = games + "/Informed.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    HELP_INIT();
    // The runner's own window for the information, which a game that answers no box lacks.
    testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    testing_support::CProgramPlay runner(bundle + "/Contents/MacOS/Quon70", games, {});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
    const unsigned long game = runner.window();
    runner.key(XK_F1, true);
    runner.key(XK_F1, false);
    ASSERT_TRUE(runner.waitForTitle("How to play")) << runner.output();
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(runner.placeOnScreen(x, y) && runner.windowSize(w, h));
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({40, 30, 320, 200}));
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    ASSERT_TRUE(runner.sizeHints(minW, minH, maxW, maxH));
    EXPECT_EQ(std::vector<int>({minW, minH, maxW, maxH}), std::vector<int>({320, 200, 320, 200}));
    const std::vector<long> motif = runner.windowItems("_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    EXPECT_EQ(motif[2], 0) << "no frame";
    const std::vector<std::string> states = runner.windowAtoms("_NET_WM_STATE");
    EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE"), states.end());
    const std::uint32_t colour = ((kColour & 0xFF) << 16) | (kColour & 0xFF00) | ((kColour >> 16) & 0xFF);
    int text = 0;
    const bool shown = runner.waitForPicture([&](const common::CBitmap& picture) {
        if (picture.width() != 320 || picture.height() != 200 || picture.rgbAt(2, 2) != colour ||
            picture.rgbAt(317, 197) != colour)
            return false;
        text = 0;
        for (int row = 0; row < 60; ++row)
            for (int column = 0; column < 320; ++column) text += picture.rgbAt(column, row) != colour;
        return text > 100;
    });
    EXPECT_TRUE(shown) << "the text on the information's colour; " << text << " text pixels";
    runner.key(XK_Escape, true);
    runner.key(XK_Escape, false);
    ASSERT_TRUE(runner.returnTo("ready")) << runner.output();
    EXPECT_EQ(runner.window(), game);
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
}

TEST_F(TestRun, AStandAloneGameStartsFromItsDesktopEntryWithItsNameAndIcon)
{
    RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    ROOM_DATA(0)->R_CAPTION = "Iconic";
    // The game's icon: a picture of one colour.
    constexpr std::uint32_t kColour = 0xFFC81E28u;
    common::CBitmap picture(32, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) picture.setArgb(x, y, kColour);
    ASSERT_TRUE(common::PICTURE_SAVEPNG(picture, OPTION_SETTINGS.icon));

    const std::string bundle = games + "/Iconic Game.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    const std::string entryPath = bundle + "/Iconic Game.desktop";
    std::string problems;
    EXPECT_TRUE(DESKTOP_RUN({"desktop-file-validate", entryPath}, problems)) << problems;
    const std::string entry = testing_support::readFileText(entryPath);
    EXPECT_EQ(DESKTOP_KEY(entry, "Name"), "Iconic Game");
    const std::vector<std::string> exec = DESKTOP_EXECWORDS(DESKTOP_UNVALUE(DESKTOP_KEY(entry, "Exec")));
    ASSERT_FALSE(exec.empty());

    // Started as a desktop starts it: the Exec line's program with its arguments.
    testing_support::CProgramPlay game(exec[0], games, {exec.begin() + 1, exec.end()});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForTitle("Iconic")) << game.output();
    // The icon where desktops read it now, and the window's class the entry names, so that
    // a task bar shows the game with its entry and apart from other games.
    const common::CBitmap icon = game.desktopIcon();
    ASSERT_FALSE(icon.empty());
    EXPECT_EQ(icon.argbAt(icon.width() / 2, icon.height() / 2), kColour);
    const std::string windowClass = DESKTOP_UNVALUE(DESKTOP_KEY(entry, "StartupWMClass"));
    EXPECT_EQ(windowClass, "Iconic Game");
    EXPECT_EQ(game.windowText("WM_CLASS"), windowClass + '\0' + windowClass + '\0');
    game.close();
    EXPECT_EQ(game.finish(), 0) << game.output();
}

// The editor as its program builds it, offscreen.
using Editor = testing_support::CEditorProgramTest;

TEST_F(Editor, RunningTheGameHidesTheEditorUntilTheGameEnds)
{
    // The runner's bundle lies beside the editor's, as the build lays them out.
    testing_support::layRunnerBeside(root.path(), programFolder());
    testing_support::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};

    TMainForm& form = start();
    PREF_HIDEWAIT = true;
    testing_support::addMissingRoomGame();
    fs::create_directories(root / "D");
    GAMEFILENAME = root / "D/Rooms.vlk";
    testing_support::CShowRecorder recorder;
    form.installEventFilter(&recorder);
    form.action(TCommand::Run)->trigger();
    form.removeEventFilter(&recorder);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"hide", "show"}));
    EXPECT_TRUE(form.isVisible());
    const std::string log = testing_support::readFileText(common::LOG_PATH("Rooms"));
    EXPECT_NE(log.find("Unexisting room number: 99"), std::string::npos) << log;
}

// The game information window hides for the run and stays hidden after it.
TEST_F(Editor, ATestRunHidesTheGameInformationAndLeavesItHidden)
{
    testing_support::layRunnerBeside(root.path(), programFolder());
    testing_support::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};

    TMainForm& form = start();
    PREF_HIDEWAIT = true;
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    testing_support::addCodeAction(*OBJECT_DATA(0)->GETEVENTDIRECT(0, 0), "game_end();");
    ROOM_DATA(0)->ADD(16, 16, 0);
    fs::create_directories(root / "D");
    GAMEFILENAME = root / "D/Run.vlk";
    form.action(TCommand::GameInformation)->trigger();
    ASSERT_NE(HELPFORM, nullptr);
    THelpForm& help = *HELPFORM;
    auto* sub = qobject_cast<QMdiSubWindow*>(help.parentWidget());
    ASSERT_NE(sub, nullptr);
    testing_support::CShowRecorder recorder;
    sub->installEventFilter(&recorder);
    form.action(TCommand::Run)->trigger();
    sub->removeEventFilter(&recorder);
    EXPECT_EQ(recorder.seen, std::vector<std::string>{"hide"});
    EXPECT_FALSE(help.shown());
    EXPECT_TRUE(form.isVisible());
    program.reset();
    HELP_INIT();
}

}  // namespace
