#include "Run/Run_Main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Graphics/Graphics_WindowSettings.h"
#include "IO/IO_Main.h"
#include "Option/Option_Main.h"
#include "Global/Run_Global.h"
#include "support/ScriptedEvents.h"
#include "support/TestClock.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScriptedDialogs.h"
#include "support/RunState.h"

namespace quon {
namespace {

const char* phaseName(TStepPhase p)
{
    static const char* const names[] = {"save",  "begin",    "timelines", "alarms", "keyboard", "joystick",
                                        "mouse", "step",     "motion",    "other",  "collision", "endstep",
                                        "particles", "remove", "draw",    "scroll", "animation"};
    return names[static_cast<int>(p)];
}

// A world that writes down what the loop asks of it, and makes requests where told.
class CRecordingWorld final : public IRunWorld {
public:
    std::vector<std::string> log;
    std::int32_t speed = 30;
    bool hasRoom = false;
    // A request made by the phase named, in the step counted from 1.
    std::string requestPhase;
    std::int32_t requestStep = 0, request = NEW_ROOM_NONE;
    std::int32_t steps = 0;
    // Microseconds each step takes.
    std::uint64_t stepUs = 0;
    testing_support::CTestTicks* ticks = nullptr;
    std::vector<std::int64_t> stepStarts;
    // A phase that fails.
    std::string throwPhase;

    void prepareGame() override { log.push_back("prepare"); }
    void resetRooms() override { log.push_back("reset"); }
    std::int32_t firstRoom() override { return 3; }
    void STARTROOM(std::int32_t room, bool starting) override
    {
        NEW_ROOM = NEW_ROOM_NONE;
        hasRoom = true;
        log.push_back("start " + std::to_string(room) + (starting ? " starting" : ""));
    }
    void ENDROOM(bool ending) override { log.push_back(ending ? "end ending" : "end"); }
    void freeRooms() override { log.push_back("free"); }
    // A request made by every event run for all instances (the close button's).
    std::int32_t requestOfAll = NEW_ROOM_NONE;
    void performAll(std::int32_t type, std::int32_t number) override
    {
        log.push_back("all " + std::to_string(type) + "," + std::to_string(number));
        if (requestOfAll != NEW_ROOM_NONE) NEW_ROOM = requestOfAll;
    }
    std::int32_t* roomSpeed() override { return hasRoom ? &speed : nullptr; }
    void PHASE(TStepPhase phase) override
    {
        if (phase == TStepPhase::SavePrevious) {
            ++steps;
            stepStarts.push_back(TIMING_TIME());
            if (ticks) ticks->nowUs += stepUs;
        }
        log.push_back(phaseName(phase));
        if (phase == TStepPhase::Keyboard && IO_KEY_PRESSED(27)) log.push_back("esc pressed");
        if (throwPhase == phaseName(phase)) throw std::runtime_error("broken");
        if (steps == requestStep && requestPhase == phaseName(phase)) NEW_ROOM = request;
    }
    void SAVEGAME(const std::string& name) override { commands.push_back("save " + name); }
    void LOADGAME(const std::string& name) override { commands.push_back("load " + name); }
    void SCREENSHOT() override { commands.push_back("screenshot"); }
    std::vector<std::string> commands;
};

class MainLoop : public ::testing::Test {
protected:
    // The loop's counters and flags are read by other tests.
    testing_support::RunStateScope runState;
    CRecordingWorld world;
    testing_support::CTestTicks* ticks = nullptr;
    IRunWorld* previousWorld = nullptr;
    IEventSource* previousEvents = nullptr;

    void SetUp() override
    {
        auto source = std::make_unique<testing_support::CTestTicks>();
        ticks = source.get();
        world.ticks = ticks;
        TIMING_SET_SOURCE(std::move(source));
        previousWorld = RUN_SET_WORLD(&world);
        previousEvents = RUN_SET_EVENTS(nullptr);
        NEW_ROOM = NEW_ROOM_NONE;
        RUN_RUNNING = true;
        RUN_PAUSED = false;
        DRAW_AUTOMATIC = false;
        IO_INIT();
    }
    void TearDown() override
    {
        RUN_SET_WORLD(previousWorld);
        RUN_SET_EVENTS(previousEvents);
        TIMING_SET_SOURCE(nullptr);
    }
    // The entries of the log from the first step phase on.
    std::vector<std::string> stepLog() const
    {
        std::vector<std::string> out;
        bool on = false;
        for (const auto& e : world.log) {
            on = on || e == "save";
            if (on) out.push_back(e);
        }
        return out;
    }
};

TEST_F(MainLoop, GameStartsInTheFirstRoom)
{
    STARTGAME();
    const std::vector<std::string> expected = {"prepare", "reset", "start 3 starting"};
    EXPECT_EQ(world.log, expected);
    EXPECT_EQ(SCORE, 0);
    EXPECT_EQ(LIVES, -1);
    EXPECT_EQ(CURSOR_SUBIMAGE, 0);
}

TEST_F(MainLoop, StepRunsItsPhasesInOrder)
{
    STARTGAME();
    DRAW_AUTOMATIC = true;
    MAINLOOP(1);
    const std::vector<std::string> expected = {
        "save",  "begin", "timelines", "alarms",    "keyboard", "joystick", "mouse", "step",     "motion",
        "other", "collision", "endstep", "particles", "remove",   "draw",     "scroll", "animation"};
    EXPECT_EQ(stepLog(), expected);
    EXPECT_EQ(CURSOR_SUBIMAGE, 1);
}

TEST_F(MainLoop, RequestEndsTheStepAfterItsPhase)
{
    struct Case { const char* phase; const char* lastRun; };
    const Case cases[] = {
        {"begin", "begin"}, {"alarms", "alarms"}, {"mouse", "mouse"}, {"step", "step"},
        // No check inside motion: the next phase still runs, then the check fires.
        {"motion", "other"}, {"collision", "collision"}, {"endstep", "endstep"},
        // After end step nothing checks: the step finishes.
        {"particles", "animation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        world.log.clear();
        world.steps = 0;
        world.requestStep = 1;
        world.requestPhase = c.phase;
        world.request = 7;
        STARTGAME();
        MAINLOOP(1);
        auto log = stepLog();
        // The room switch after the frame follows the last phase of the step.
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[log.size() - 3], c.lastRun);
        EXPECT_EQ(log[log.size() - 2], "end");
        EXPECT_EQ(log.back(), "start 7");
    }
}

TEST_F(MainLoop, RequestsAfterTheFrame)
{
    struct Case { std::int32_t request; std::vector<std::string> after; bool running; };
    const Case cases[] = {
        {NEW_ROOM_END, {}, false},
        {NEW_ROOM_ERROR, {}, false},
        {NEW_ROOM_RESTART, {"end ending", "free", "prepare", "reset", "start 3 starting"}, true},
        {NEW_ROOM_LOAD, {}, true},
        {2, {"end", "start 2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        RUN_RUNNING = true;
        STARTGAME();
        world.commands.clear();
        LOAD_GAMENAME = "slot";
        world.steps = 0;
        world.requestStep = 1;
        world.requestPhase = "animation";
        world.request = c.request;
        world.log.clear();
        MAINLOOP(1);
        // Sixteen phases: drawing is off in these tests.
        ASSERT_GE(world.log.size(), 16u);
        std::vector<std::string> after(world.log.begin() + 16, world.log.end());
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(RUN_RUNNING, c.running);
        EXPECT_EQ(world.commands, c.request == NEW_ROOM_LOAD ? std::vector<std::string>{"load slot"}
                                                             : std::vector<std::string>{});
        if (c.request == NEW_ROOM_LOAD) {
            EXPECT_EQ(NEW_ROOM, NEW_ROOM_NONE);
        }
    }
}

TEST_F(MainLoop, RequestMadeAtGameStartActsBeforeTheFirstFrame)
{
    STARTGAME();
    NEW_ROOM = 5;
    MAINLOOP(0);
    EXPECT_EQ(world.log.back(), "start 5");
}

TEST_F(MainLoop, FramesWaitForTheRoomSpeed)
{
    STARTGAME();
    struct Case { std::uint64_t stepUs; std::int64_t frameUs; };
    // Speed 30: a short step is padded to 33,333 us; a long one is not made up later.
    const Case cases[] = {{5000, 33333}, {50000, 50000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepUs);
        world.stepStarts.clear();
        world.stepUs = c.stepUs;
        MAINLOOP(4);
        ASSERT_EQ(world.stepStarts.size(), 4u);
        for (std::size_t i = 1; i < 4; ++i)
            EXPECT_NEAR(world.stepStarts[i] - world.stepStarts[i - 1], c.frameUs, 1500);
    }
    EXPECT_FALSE(ticks->delays.empty());
}

// A view of a debug session that presses the session's keys in the frames it is told of
// (counted from 1), as a user at the debug window does between frames.
class CPressingView final : public IDebugView {
public:
    CPressingView(CDebugSession& session, std::map<int, std::string> presses) : session(session), presses(std::move(presses)) {}
    void refresh() override
    {
        ++frames;
        const auto press = presses.find(frames);
        if (press == presses.end()) return;
        if (press->second == "pause") session.pause();
        if (press->second == "step") session.step();
        if (press->second == "go on") session.goOn();
    }
    int frames = 0;

private:
    CDebugSession& session;
    std::map<int, std::string> presses;
};

// A debug run's frames go on while it is paused, at the room's speed and with its window
// events, but run no step; Step runs one, Go on runs them all again.
TEST_F(MainLoop, APausedDebugRunKeepsItsFramesAndStepsOnlyWhenAsked)
{
    CDebugSession session;
    auto view = std::make_unique<CPressingView>(session, std::map<int, std::string>{
                                                             {2, "pause"}, {4, "step"}, {7, "go on"}});
    CPressingView& pressed = *view;
    session.setView(std::move(view));
    CDebugSession* previous = RUN_SET_DEBUG(&session);
    STARTGAME();
    world.stepStarts.clear();
    MAINLOOP(9);
    RUN_SET_DEBUG(previous);
    EXPECT_EQ(pressed.frames, 9);
    // Frames 1 and 2 step; 3 and 4 wait; 5 takes the one step asked; 6 and 7 wait; 8 and 9 step.
    ASSERT_EQ(world.stepStarts.size(), 5u);
    const std::int64_t frame = 1000000 / 30;
    const std::int64_t start = world.stepStarts[0];
    const std::int64_t expected[] = {0, 1, 4, 7, 8};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(world.stepStarts[i] - start, expected[i] * frame, 1500) << i;
}

TEST_F(MainLoop, RoomSpeedZeroBecomesOne)
{
    STARTGAME();
    world.speed = 0;
    MAINLOOP(1);
    EXPECT_EQ(world.speed, 1);
    EXPECT_NEAR(static_cast<double>(TIMING_TIME()), 1e6, 3000);
}

TEST_F(MainLoop, FailuresInAStep)
{
    struct Case { const char* phase; const char* nextRun; std::size_t logged; };
    // In the input-driven phases a failure ends the step silently; later ones are logged
    // and the loop goes on with the next frame.
    const Case cases[] = {{"alarms", "save", 0}, {"motion", "save", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        STARTGAME();
        world.throwPhase = c.phase;
        world.log.clear();
        testing_support::LogCapture capture;
        MAINLOOP(2);
        const auto at = std::find(world.log.begin(), world.log.end(), c.phase);
        ASSERT_NE(at, world.log.end());
        EXPECT_EQ(*(at + 1), c.nextRun);
        ASSERT_EQ(capture.entries().size(), c.logged * 2);
        if (c.logged) {
            EXPECT_EQ(capture.entries()[0].message, "Error : broken SDL Error : ");
            EXPECT_EQ(capture.entries()[0].location, "MainLoop");
        }
    }
}

TEST(Timing, SleepWaitsCoarseThenFine)
{
    auto source = std::make_unique<testing_support::CTestTicks>();
    auto* ticks = source.get();
    TIMING_SET_SOURCE(std::move(source));
    TIMING_INIT();
    TIMING_SLEEP(28333);
    ASSERT_EQ(ticks->delays.size(), 1u);
    EXPECT_EQ(ticks->delays[0], 27u);
    EXPECT_GE(TIMING_TIME(), 28000);
    ticks->delays.clear();
    TIMING_SLEEP(1500);  // under two milliseconds: no coarse wait
    TIMING_SLEEP(0);
    TIMING_SLEEP(-5);
    EXPECT_TRUE(ticks->delays.empty());
    TIMING_SET_SOURCE(nullptr);
}

TEST_F(MainLoop, QuitRunsCloseButtonAndFinishesTheFrame)
{
    // The close button as itself, not as the Esc key.
    const bool closeEsc = std::exchange(OPTION_CLOSEESC, false);
    testing_support::CScriptedEvents source;
    source.queue.push_back({RWindowEvent::EKind::Active});
    source.queue.push_back({RWindowEvent::EKind::Quit});
    RUN_SET_EVENTS(&source);
    RUN_RUNNING = false;
    RUN_START();
    EXPECT_FALSE(RUN_RUNNING);
    const auto& log = world.log;
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[3], "all 7,30");
    EXPECT_EQ(log[4], "save");
    EXPECT_EQ(log[log.size() - 2], "end ending");
    EXPECT_EQ(log.back(), "free");
    OPTION_CLOSEESC = closeEsc;
}

// Closing the window runs every instance's Close button event first, whatever the settings;
// then the close is the Esc key where the settings say so (which ends the game only where Esc
// ends it), else the end of the game. A game that goes on can end itself in the event.
TEST_F(MainLoop, CloseButtonRunsItsEventThenDoesWhatTheSettingsSay)
{
    struct Case {
        const char* name;
        bool closeEsc, quitKey;
        std::int32_t eventRequest;
        bool escSeen, running;
    };
    const Case cases[] = {
        {"the event, then the end", false, true, NEW_ROOM_NONE, false, false},
        {"the event, then Esc, which ends the game", true, true, NEW_ROOM_NONE, false, false},
        {"the event, then Esc, which the game handles and goes on", true, false, NEW_ROOM_NONE, true, true},
        {"the event ends the game itself, Esc ending nothing", true, false, NEW_ROOM_END, false, false},
        {"the event restarts the game, and the close then ends it", false, true, NEW_ROOM_RESTART, false, false},
    };
    const bool closeEsc = OPTION_CLOSEESC, quitKey = OPTION_QUITKEY;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OPTION_CLOSEESC = c.closeEsc;
        OPTION_QUITKEY = c.quitKey;
        world.log.clear();
        world.requestOfAll = c.eventRequest;
        IO_INIT();
        NEW_ROOM = NEW_ROOM_NONE;
        testing_support::CScriptedEvents source;
        source.queue.push_back({RWindowEvent::EKind::Quit});
        RUN_SET_EVENTS(&source);
        RUN_RUNNING = true;
        STARTGAME();
        MAINLOOP(3);
        const auto& log = world.log;
        EXPECT_EQ(std::count(log.begin(), log.end(), "all 7,30"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "esc pressed"), c.escSeen ? 1 : 0);
        EXPECT_EQ(RUN_RUNNING, c.running);
        // The game the close ended does not start again.
        EXPECT_EQ(std::count(log.begin(), log.end(), "prepare"), 1);
        // Pressed by the close button, released after the step.
        EXPECT_FALSE(IO_KEY_DOWN(27));
        RUN_SET_EVENTS(nullptr);
        world.requestOfAll = NEW_ROOM_NONE;
        NEW_ROOM = NEW_ROOM_NONE;
    }
    OPTION_CLOSEESC = closeEsc;
    OPTION_QUITKEY = quitKey;
}

TEST_F(MainLoop, FrozenWithoutFocusTheGameWaitsAtItsPace)
{
    struct Case {
        const char* name;
        bool freeze;
        std::int32_t steps;
    };
    // Focus lost before the first frame and given back before the fourth of five.
    const Case cases[] = {{"freezing", true, 2}, {"not freezing", false, 5}};
    const bool freeze = OPTION_FREEZE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OPTION_FREEZE = c.freeze;
        world.steps = 0;
        class CFocusEvents final : public IEventSource {
        public:
            int frame = 0;
            bool poll(RWindowEvent& e) override
            {
                if (pending < 0) return false;
                e = RWindowEvent{};
                e.focus = std::exchange(pending, -1);
                return true;
            }
            void pump() override
            {
                ++frame;
                if (frame == 3) pending = 1;
            }
            int pending = 0;
        } source;
        RUN_SET_EVENTS(&source);
        RUN_RUNNING = true;
        STARTGAME();
        ticks->delays.clear();
        MAINLOOP(5);
        EXPECT_EQ(world.steps, c.steps);
        // Each of the five frames waited for its turn at the room's speed, frozen or not.
        EXPECT_EQ(ticks->delays.size(), 5u);
        RUN_SET_EVENTS(nullptr);
    }
    OPTION_FREEZE = freeze;
}

TEST_F(MainLoop, EventsReachTheInputState)
{
    testing_support::CScriptedEvents source;
    using K = RWindowEvent::EKind;
    source.queue = {{K::KeyDown, 97}, {K::KeyUp, 97}, {K::ButtonDown, 0, 0, 3, 10, 20},
                     {K::ButtonDown, 0, 0, 4}, {K::Motion, 0, 0, 0, 7, 9}};
    RUN_SET_EVENTS(&source);
    STARTGAME();
    bool pressed = false, released = false, right = false, wheel = false;
    world.requestPhase = "";
    // Read the input in the keyboard phase of the step.
    class CReader final : public IRunWorld {
    public:
        CRecordingWorld& inner;
        std::function<void()> read;
        CReader(CRecordingWorld& w, std::function<void()> f) : inner(w), read(std::move(f)) {}
        void prepareGame() override {}
        void resetRooms() override {}
        std::int32_t firstRoom() override { return 0; }
        void STARTROOM(std::int32_t, bool) override {}
        void ENDROOM(bool) override {}
        void freeRooms() override {}
        void performAll(std::int32_t, std::int32_t) override {}
        std::int32_t* roomSpeed() override { return &inner.speed; }
        void PHASE(TStepPhase p) override
        {
            if (p == TStepPhase::Keyboard) read();
        }
        void SAVEGAME(const std::string&) override {}
        void LOADGAME(const std::string&) override {}
        void SCREENSHOT() override {}
    } reader(world, [&] {
        pressed = IO_KEY_PRESSED(65);
        released = IO_KEY_RELEASED(65);
        right = IO_BUTTON_PRESSED(2);
        wheel = IO_WHEEL_UP();
    });
    RUN_SET_WORLD(&reader);
    MAINLOOP(1);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(released);
    EXPECT_TRUE(right);
    EXPECT_TRUE(wheel);
    EXPECT_EQ(IO_MOUSE_WINDOW_X(), 7);
    EXPECT_EQ(IO_MOUSE_WINDOW_Y(), 9);
    // The step's end clears the one-step flags.
    EXPECT_FALSE(IO_KEY_PRESSED(65));
    EXPECT_FALSE(IO_WHEEL_UP());
}

TEST_F(MainLoop, SpecialKeysActOncePerPress)
{
    struct Case { std::int32_t key; std::string command; std::int32_t request; };
    const Case cases[] = {
        {27, "", NEW_ROOM_END},
        {116, "save _save42.sav", NEW_ROOM_NONE},
        {117, "load _save42.sav", NEW_ROOM_NONE},
        {113, "screenshot", NEW_ROOM_NONE},
        {65, "", NEW_ROOM_NONE},
    };
    GAME_ID = 42;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        world.commands.clear();
        NEW_ROOM = NEW_ROOM_NONE;
        IO_KEY_LAST_SET(c.key);
        HANDLESPECIALKEYS();
        const std::string command = world.commands.empty() ? "" : world.commands.back();
        EXPECT_EQ(command, c.command);
        EXPECT_EQ(NEW_ROOM, c.request);
        EXPECT_EQ(IO_KEY_LAST_GET(), c.command.empty() && c.request == NEW_ROOM_NONE ? c.key : 0);
    }
    GAME_ID = 0;
    NEW_ROOM = NEW_ROOM_NONE;
}

// The keys the manual's page on how a game runs says every game handles itself each do their
// work while the settings let them (the key is taken, not left for the game's events), and no
// other function key is taken.
TEST_F(MainLoop, TheKeysTheManualSaysAGameHandlesItselfAreTheRunnersOwn)
{
    testing_support::CScopedDialogs dialogs;
    dialogs->showsText = true;
    const std::string page = testing_support::readFileText(std::string(VELMORA_MANUAL_SOURCE) + "/running.html");
    const std::size_t section = page.find("<h2 id=\"keys\">");
    ASSERT_NE(section, std::string::npos);
    const std::string text = page.substr(section, page.find("<h2", section + 1) - section);
    const std::regex kbd("<kbd>([^<]*)</kbd>");
    std::set<std::int32_t> named;
    for (std::sregex_iterator it(text.begin(), text.end(), kbd), end; it != end; ++it) {
        const std::string key = (*it)[1];
        SCOPED_TRACE(key);
        ASSERT_TRUE(key == "Esc" || std::regex_match(key, std::regex("F([1-9]|1[0-2])")));
        named.insert(key == "Esc" ? 27 : 111 + std::stoi(key.substr(1)));
    }
    EXPECT_EQ(named.size(), 6u);
    GAME_ID = 42;
    // The other function keys stand in the set negated: the game's own.
    for (std::int32_t key = 112; key <= 123; ++key)
        if (!named.count(key)) named.insert(-key);
    const bool fullScreen = GR_WINDOW_GET_FULLSCREEN();
    for (const std::int32_t entry : named) {
        const std::int32_t key = std::abs(entry);
        SCOPED_TRACE(key);
        NEW_ROOM = NEW_ROOM_NONE;
        IO_KEY_LAST_SET(key);
        HANDLESPECIALKEYS();
        EXPECT_EQ(IO_KEY_LAST_GET() == 0, entry > 0);
    }
    GR_WINDOW_SET_FULLSCREEN(fullScreen);
    GAME_ID = 0;
    NEW_ROOM = NEW_ROOM_NONE;
}

}  // namespace
}  // namespace quon
