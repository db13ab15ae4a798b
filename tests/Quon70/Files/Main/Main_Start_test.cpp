// Start-up: finding the game, the preparation steps, the display mode, the loading screen
// and the end of the run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "DataNew/DataNew_Main.h"
#include "GameWriter/GameWriter.h"
#include "Main/Main_Load.h"
#include "Main/Main_Screen.h"
#include "Main/Main_Start.h"
#include "Code/Face/Code_Function.h"
#include "Main/Main_Tables.h"
#include "Option/Option_Main.h"
#include "Object/Object_Main.h"
#include "Quon70/Files/Event/Event_TestTools.h"
#include "Script/Script_Main.h"
#include "Sprite/Sprite_Main.h"
#include "TimeLine/TimeLine_Main.h"
#include "Quon70/Files/Graphics/Graphics_Recorder.h"
#include "Sound/Sound_Class.h"
#include "Support/Support_File.h"
#include "support/CodeTables.h"
#include "support/LoadScreenRecorder.h"
#include "support/LoadedGame.h"
#include "support/LogCapture.h"
#include "support/RunState.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"

namespace {

using namespace quon;
using testing_support::RLogEntry;

class StartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::freshGraphics();
        auto v = std::make_unique<test::CFakeVideo>();
        video = v.get();
        GRAPHICS_SET_VIDEO(std::move(v));
        ASSERT_TRUE(GRAPHICS_INIT_SDL());
    }
    void TearDown() override
    {
        // A mixer opened under a missing driver leaves SDL's audio started without a
        // device, and every later open would fail.
        common::SOUND_END();
        GRAPHICS_SET_VIDEO(nullptr);
    }
    // An object and a time line, each with one code action (the text has no blanks).
    static void addCode(const std::string& objectCode, const std::string& timeLineCode)
    {
        auto object = std::make_unique<CObject>();
        common::CStream event(test::shorthandEvent("code:" + objectCode));
        ASSERT_TRUE(object->CREATEEVENT(3, 0)->LOADFROMSTREAM(event));
        OBJECTS().put(0, "obj", std::move(object));
        auto timeLine = std::make_unique<CTimeLine>();
        common::CStream moments(test::timeLineRecord({{1, test::shorthandEvent("code:" + timeLineCode)}}));
        ASSERT_TRUE(timeLine->LOADFROMSTREAM(moments));
        TIMELINES().put(0, "tl", std::move(timeLine));
    }
    bool hasError(const std::string& message, const std::string& location) const
    {
        return std::any_of(log.entries().begin(), log.entries().end(), [&](const RLogEntry& e) {
            return e.kind == common::TLogKind::Error && e.message == message && e.location == location;
        });
    }
    std::string writeGame(const gamewriter::RGame& game = {})
    {
        const std::string path = common::FILE_TEMPDIR() + "/g.v70";
        EXPECT_TRUE(gamewriter::WriteGameFile(game, path));
        return path;
    }
    // A prepared game leaves its constants in the tables, a played one its score, room
    // request and input.
    testing_support::CodeTablesScope codeTables;
    testing_support::RunStateScope runState;
    // Sound goes to no device, and no box waits for an answer.
    testing_support::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    testing_support::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};
    common::CTempFolderScope temp;
    testing_support::LogCapture log;
    testing_support::LoadScreenRecorder screen;
    testing_support::LoadedGameScope loaded;
    test::CFakeVideo* video = nullptr;
};

TEST_F(StartTest, PreparationRunsEveryStepInOrder)
{
    CODE_REGISTER_ALL();
    addCode("x=1", "y=2");
    auto sprite = std::make_unique<CSprite>();
    sprite->I_W = sprite->I_H = 4;
    sprite->I_NUMB = 1;
    sprite->I_BITMAPS.emplace_back(4, 4);
    SPRITES().put(0, "spr", std::move(sprite));
    common::SOUND_START();
    ASSERT_TRUE(PREPAREGAME());
    const std::vector<std::string> steps = {
        "50 Extracting included files", "54 Preparing extension pacakges", "56 Preparing constants",
        "58 Compiling scripts", "70 Compiling time line actions", "72 Compiling object actions",
        "80 Preparing sounds", "90 Preparing graphics", "95 Initialise Input", "100 Ready", "clear",
    };
    EXPECT_EQ(screen.calls, steps);
    // The actions were compiled; the sprite's image waits for its first use to be uploaded.
    EXPECT_TRUE(OBJECT_DATA(0)->GETEVENTDIRECT(3, 0)->E_ACTIONS[0]->ACT_CODECODE->I_COMPILED);
    EXPECT_EQ(SPRITE_DATA(0)->I_TEX[0], SPRITE_TEXTURE_ON_USE);
    EXPECT_TRUE(common::G_AUDIOMANAGER);
    ENDGAME();
    EXPECT_FALSE(common::G_AUDIOMANAGER);
}

TEST_F(StartTest, AFailingStepEndsPreparation)
{
    CODE_REGISTER_ALL();
    struct Case {
        const char* constant;  // a user constant's name, or none
        const char* objectCode;
        const char* timeLineCode;
        const char* message;
        int steps;  // progress lines shown
    };
    const Case cases[] = {
        {"1bad", "x=1", "x=1", "Failed to define the constants.", 3},
        {nullptr, "x=1", "x=;", "Failed to compile the actions in the time lines.", 5},
        {nullptr, "x=;", "x=1", "Failed to compile the actions in the objects.", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        screen.calls.clear();
        OPTION_INIT();
        addCode(c.objectCode, c.timeLineCode);
        if (c.constant) {
            OPTION_CONST_NUMB = 1;
            OPTION_CONST_NAME = {c.constant};
            OPTION_CONST_VAL = {"1"};
        }
        EXPECT_FALSE(PREPAREGAME());
        EXPECT_TRUE(hasError(c.message, "PrepareGame"));
        // The steps after the failing one stay undone.
        EXPECT_EQ(int(screen.calls.size()), c.steps);
    }
}

TEST_F(StartTest, AScriptThatDoesNotCompileStopsBeforeTimeLines)
{
    CODE_REGISTER_ALL();
    struct Case {
        const char* text;
        bool prepared;
    };
    for (const Case c : {Case{"x = 1; return x + 1;", true}, Case{"x = ;", false}}) {
        SCOPED_TRACE(c.text);
        screen.calls.clear();
        gamewriter::RGame game;
        game.sections[gamewriter::SEC_SCRIPTS] =
            gamewriter::RegistrySection(400, {gamewriter::RSlot{"scr", gamewriter::ScriptRecord(c.text)}});
        ASSERT_TRUE(LOADGAME(writeGame(game)));
        EXPECT_EQ(SCRIPT_DATA(0)->GETTEXT(), c.text);
        EXPECT_EQ(PREPAREGAME(), c.prepared);
        EXPECT_EQ(hasError("Failed to compile the scripts.", "PrepareGame"), !c.prepared);
        // Time lines come after the scripts.
        EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "70 Compiling time line actions"),
                  c.prepared ? 1 : 0);
    }
}

TEST_F(StartTest, DisplayModeFromTheOptions)
{
    struct Case {
        bool change;
        int depth, resolution, frequency;
        RDisplayMode mode;
    };
    const Case cases[] = {
        {false, 2, 2, 1, {}},
        {true, 1, 1, 1, {320, 240, 60, 16}},
        {true, 2, 6, 5, {1600, 1200, 120, 32}},
        {true, 2, 0, 3, {-1, -1, 85, 32}},
        {true, 3, 7, 6, {-1, -1, -1, -1}},
        {true, 0, 4, 4, {1024, 768, 100, -1}},
    };
    for (const Case& c : cases) {
        OPTION_CHANGERESOLUTION = c.change;
        OPTION_COLORDEPTH = c.depth;
        OPTION_RESOLUTION = c.resolution;
        OPTION_FREQUENCY = c.frequency;
        const RDisplayMode m = OPTIONDISPLAYMODE();
        EXPECT_EQ(std::vector<int>({m.width, m.height, m.frequency, m.depth}),
                  std::vector<int>({c.mode.width, c.mode.height, c.mode.frequency, c.mode.depth}));
    }
}

TEST_F(StartTest, FileSearchAndTheRoad)
{
    {
        testing_support::CScopedDialogs dialogs;  // answers the open dialog with cancel
        EXPECT_FALSE(DOTHEWORK({}));
        EXPECT_TRUE(hasError("Error: Game File does not exist.", "DoTheWork"));
        ASSERT_FALSE(dialogs->calls.empty());
        EXPECT_EQ(dialogs->calls.back().what, testing_support::RDialogCall::TWhat::Open);
    }
    const std::string file = writeGame();
    {
        testing_support::CScopedDialogs dialogs;
        dialogs->paths.push_back(file);
        common::SOUND_START();
        // A game without rooms plays and ends at once; the end of the game closes the mixer.
        EXPECT_TRUE(DOTHEWORK({}));
        EXPECT_FALSE(common::G_AUDIOMANAGER);
    }
    // An argument is taken as it is, even when it names no file; no dialog is shown.
    testing_support::CScopedDialogs dialogs;
    common::SOUND_START();
    EXPECT_FALSE(DOTHEWORK({file + ".none", file}));
    EXPECT_TRUE(hasError("Unable to load Game File : " + file + ".none", "LoadGame"));
    EXPECT_TRUE(dialogs->calls.empty());
    EXPECT_TRUE(common::G_AUDIOMANAGER);  // no end of game after an early end
    common::SOUND_END();
}

// A device that cannot be opened leaves the game silent, not unplayed: the preparation
// says why once, as a warning, and the game runs to its end.
TEST_F(StartTest, AMixerThatCannotOpenLeavesTheGameSilent)
{
    common::SOUND_END();
    testing_support::CScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    const std::string file = writeGame();
    EXPECT_TRUE(DOTHEWORK({file}));
    EXPECT_FALSE(common::G_AUDIOMANAGER);
    const auto silent = [](const RLogEntry& e) {
        return e.message.rfind("The game plays without sound. The audio device could not be opened (Mix_OpenAudio : ",
                               0) == 0;
    };
    const auto it = std::find_if(log.entries().begin(), log.entries().end(), silent);
    ASSERT_NE(it, log.entries().end());
    EXPECT_EQ(it->kind, common::TLogKind::Warning);
    EXPECT_EQ(it->location, "PrepareGame");
    EXPECT_EQ(std::find_if(std::next(it), log.entries().end(), silent), log.entries().end());
    // Nothing of the sound is an error: the game plays on.
    EXPECT_EQ(std::find_if(log.entries().begin(), log.entries().end(),
                           [](const RLogEntry& e) {
                               return e.kind == common::TLogKind::Error && e.message.find("Mix_") != std::string::npos;
                           }),
              log.entries().end());
}

TEST_F(StartTest, LoadingScreenDrawsTheBarAlongTheImage)
{
    test::CRecordingDevice& device = *video->lastDevice;
    OPTION_SHOWPROGRESS = true;
    OPTION_LOADIMAGE = std::make_unique<common::CBitmap>(400, 100, 24);
    OPTION_BACKIMAGE = std::make_unique<common::CBitmap>(10, 6, 24);
    OPTION_FRONTIMAGE = std::make_unique<common::CBitmap>(10, 5, 24);
    CWindowLoadScreen window;
    window.SHOWFORM(false);
    EXPECT_FALSE(OPTION_LOADIMAGE || OPTION_BACKIMAGE || OPTION_FRONTIMAGE);
    EXPECT_EQ(video->title, "Loading");
    device.draws.clear();
    window.DISPLAYPROGRESS(50, "Half");
    EXPECT_EQ(video->title, "Half");
    // Screen 640 x 480: the image at (120, 190), the bar from (128, 258).
    struct Box {
        float left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const test::RRecordedDraw& d : device.draws) {
        if (d.vertices.empty()) continue;
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const RDeviceVertex& v : d.vertices) {
            b.left = std::min(b.left, v.x), b.top = std::min(b.top, v.y);
            b.right = std::max(b.right, v.x), b.bottom = std::max(b.bottom, v.y);
        }
        boxes.push_back(b);
    }
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(std::vector<float>({boxes[0].left, boxes[0].top, boxes[0].right, boxes[0].bottom}),
              std::vector<float>({120, 190, 520, 290}));
    EXPECT_EQ(std::vector<float>({boxes[1].left, boxes[1].top, boxes[1].right, boxes[1].bottom}),
              std::vector<float>({128, 258, 508, 264}));
    EXPECT_EQ(std::vector<float>({boxes[2].left, boxes[2].top, boxes[2].right, boxes[2].bottom}),
              std::vector<float>({128, 258, 318, 263}));
}

}  // namespace
