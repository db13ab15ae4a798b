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
#include "Code/Code_Function.h"
#include "Option/Option_Main.h"
#include "Script/Script_Main.h"
#include "Quon70/Files/Graphics/Graphics_Recorder.h"
#include "Sound/Sound_Class.h"
#include "Support/Support_File.h"
#include "support/LoadScreenRecorder.h"
#include "support/LogCapture.h"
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
        START_HOOKS() = {};
        START_HOOKS().SHUTDOWN = [this] { order.push_back("shutdown"); };
        GRAPHICS_TEXTURE_OWNERS() = {};
    }
    void TearDown() override
    {
        START_HOOKS() = {};
        GRAPHICS_TEXTURE_OWNERS() = {};
        GRAPHICS_SET_VIDEO(nullptr);
        DATAFILE_INIT();
        OPTION_INIT();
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
    // Sound goes to no device, and no box waits for an answer.
    testsupport::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    testsupport::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};
    common::CTempFolderScope temp;
    testing_support::LogCapture log;
    testing_support::LoadScreenRecorder screen;
    test::CFakeVideo* video = nullptr;
    std::vector<std::string> order;
};

TEST_F(StartTest, PreparationRunsEveryStepInOrder)
{
    RStartHooks& hooks = START_HOOKS();
    hooks.TIMELINE_PREPARE = [this] { order.push_back("timelines"); return true; };
    hooks.OBJECT_PREPARE = [this] { order.push_back("objects"); return true; };
    hooks.IO_INIT = [this] { order.push_back("input"); };
    RTextureOwners& owners = GRAPHICS_TEXTURE_OWNERS();
    owners.BACKGROUND_INITTEXTURES = [this] { order.push_back("backgrounds"); };
    owners.SPRITE_INITTEXTURES = [this] { order.push_back("sprites"); };
    owners.FONT_INITTEXTURES = [this] { order.push_back("fonts"); };
    common::SOUND_START();
    ASSERT_TRUE(PREPAREGAME());
    const std::vector<std::string> steps = {
        "50 Extracting included files", "54 Preparing extension pacakges", "56 Preparing constants",
        "58 Compiling scripts", "70 Compiling time line actions", "72 Compiling object actions",
        "80 Preparing sounds", "90 Preparing graphics", "95 Initialise Input", "100 Ready", "clear",
    };
    EXPECT_EQ(screen.calls, steps);
    // The window set-up may remake textures on its own; the textures step comes last, in this order.
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 2), (std::vector<std::string>{"timelines", "objects"}));
    EXPECT_EQ(std::vector<std::string>(order.end() - 4, order.end()),
              (std::vector<std::string>{"backgrounds", "sprites", "fonts", "input"}));
    EXPECT_TRUE(common::G_AUDIOMANAGER);
    ENDGAME();
    EXPECT_FALSE(common::G_AUDIOMANAGER);
    EXPECT_EQ(order.back(), "shutdown");
}

TEST_F(StartTest, AFailingStepEndsPreparation)
{
    struct Case {
        const char* constant;  // a user constant's name, or none
        bool timelines, objects;
        const char* message;
        int steps;  // progress lines shown
    };
    const Case cases[] = {
        {"1bad", true, true, "Failed to define the constants.", 3},
        {nullptr, false, true, "Failed to compile the actions in the time lines.", 5},
        {nullptr, true, false, "Failed to compile the actions in the objects.", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        screen.calls.clear();
        order.clear();
        OPTION_INIT();
        if (c.constant) {
            OPTION_CONST_NUMB = 1;
            OPTION_CONST_NAME = {c.constant};
            OPTION_CONST_VAL = {"1"};
        }
        START_HOOKS().TIMELINE_PREPARE = [&] { order.push_back("timelines"); return c.timelines; };
        START_HOOKS().OBJECT_PREPARE = [&] { order.push_back("objects"); return c.objects; };
        EXPECT_FALSE(PREPAREGAME());
        EXPECT_TRUE(hasError(c.message, "PrepareGame"));
        EXPECT_EQ(int(screen.calls.size()), c.steps);
        // The steps after the failing one stay undone.
        EXPECT_EQ(order.size(), std::size_t(std::max(0, c.steps - 4)));
    }
}

TEST_F(StartTest, AScriptThatDoesNotCompileStopsBeforeTimeLines)
{
    CODE_REGISTER_ALL();
    START_HOOKS().TIMELINE_PREPARE = [this] { order.push_back("timelines"); return true; };
    struct Case {
        const char* text;
        bool prepared;
    };
    for (const Case c : {Case{"x = 1; return x + 1;", true}, Case{"x = ;", false}}) {
        SCOPED_TRACE(c.text);
        order.clear();
        gamewriter::RGame game;
        game.sections[gamewriter::SEC_SCRIPTS] =
            gamewriter::RegistrySection(400, {gamewriter::RSlot{"scr", gamewriter::ScriptRecord(c.text)}});
        ASSERT_TRUE(LOADGAME(writeGame(game)));
        EXPECT_EQ(SCRIPT_DATA(0)->GETTEXT(), c.text);
        EXPECT_EQ(PREPAREGAME(), c.prepared);
        EXPECT_EQ(hasError("Failed to compile the scripts.", "PrepareGame"), !c.prepared);
        EXPECT_EQ(order.empty(), !c.prepared);
    }
    SCRIPT_INIT();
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
        testsupport::CScopedDialogs dialogs;  // answers the open dialog with cancel
        EXPECT_FALSE(DOTHEWORK({}));
        EXPECT_TRUE(hasError("Error: Game File does not exist.", "DoTheWork"));
        ASSERT_FALSE(dialogs->calls.empty());
        EXPECT_EQ(dialogs->calls.back().what, testsupport::RDialogCall::TWhat::Open);
    }
    const std::string file = writeGame();
    {
        testsupport::CScopedDialogs dialogs;
        dialogs->paths.push_back(file);
        START_HOOKS().RUN_START = [this] { order.push_back("run"); };
        EXPECT_TRUE(DOTHEWORK({}));
        EXPECT_EQ(order, (std::vector<std::string>{"run", "shutdown"}));
    }
    // An argument is taken as it is, even when it names no file; no dialog is shown.
    testsupport::CScopedDialogs dialogs;
    order.clear();
    EXPECT_FALSE(DOTHEWORK({file + ".none", file}));
    EXPECT_TRUE(hasError("Unable to load Game File : " + file + ".none", "LoadGame"));
    EXPECT_TRUE(dialogs->calls.empty());
    EXPECT_TRUE(order.empty());  // no end of game after an early end
}

TEST_F(StartTest, MixerThatCannotOpenEndsTheRun)
{
    common::SOUND_END();
    testsupport::CScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    const std::string file = writeGame();
    EXPECT_FALSE(DOTHEWORK({file}));
    const auto it = std::find_if(log.entries().begin(), log.entries().end(), [](const RLogEntry& e) {
        return e.message.rfind("Unexpected error occured when running the game. Error : Mix_OpenAudio : ", 0) == 0;
    });
    ASSERT_NE(it, log.entries().end());
    EXPECT_EQ(it->location, "DoTheWork");
    EXPECT_TRUE(order.empty());
    // The failed start leaves SDL's audio half set up; later tests open the device afresh.
    common::SOUND_END();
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
