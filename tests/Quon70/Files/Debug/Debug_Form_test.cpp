// The debug window's rules without the window: the figures of the running room, watches
// evaluated in the game or in an instance chosen by id or object, their errors kept from
// the game's, pause and single steps, the run's errors, and which runs have a session.
#include "Debug/Debug_Form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../Event/Event_TestTools.h"
#include "Global/Run_Global.h"
#include "Instance/Instance_Class.h"
#include "Room/Room_Class.h"
#include "Room/Room_Main.h"
#include "support/Kept.h"
#include "support/LogCapture.h"

namespace quon {
namespace {

// A running room "rm_debug" with two balls and a wall; the game counts its steps in
// global.steps.
class DebugRules : public test::EventTest {
protected:
    void SetUp() override
    {
        test::EventTest::SetUp();
        ball = object("ball", -1);
        wall = object("wall", -1);
        ROOM_INIT();
        ROOMS().put(0, "rm_other", std::make_unique<CRoom>());
        ROOMS().put(1, "rm_debug", std::make_unique<CRoom>());
        CURRENT_ROOM = 1;
        ROOM_MAXID = 100000;
        RUN_ROOM = &room;
        RUN_WORLD = &room;
        first = room.ADDINSTANCE(40, 50, ball);
        second = room.ADDINSTANCE(70, 80, ball);
        room.ADDINSTANCE(0, 0, wall);
        ASSERT_EQ(run("global.steps = 7; return 0"), "ok:0");
    }
    void TearDown() override
    {
        RUN_ROOM = nullptr;
        ROOM_INIT();
        test::EventTest::TearDown();
    }

    CRoom room;
    std::int32_t ball = -1, wall = -1;
    CInstance* first = nullptr;
    CInstance* second = nullptr;
};

TEST_F(DebugRules, TheFiguresAreTheFrameRateTheRoomAndItsInstances)
{
    const testing_support::Kept<std::int32_t> fps{FPS};
    FPS = 30;
    RDebugFigures figures = DEBUG_FIGURES();
    EXPECT_EQ(figures, (RDebugFigures{30, "rm_debug", 3}));
    EXPECT_EQ(DEBUG_FPSTEXT(figures), "Frames per second: 30");
    EXPECT_EQ(DEBUG_ROOMTEXT(figures), "Room: rm_debug");
    EXPECT_EQ(DEBUG_INSTANCESTEXT(figures), "Instances: 3");
    // An instance destroyed in this step no longer counts.
    second->SET_MARKED(true);
    EXPECT_EQ(DEBUG_FIGURES().instances, 2);
    // Before the first room there is no room and nothing in it.
    RUN_ROOM = nullptr;
    RUN_WORLD = nullptr;
    EXPECT_EQ(DEBUG_FIGURES(), (RDebugFigures{30, "", 0}));
}

TEST_F(DebugRules, TheScopeTypedIsTheGameAnInstanceOrAnObject)
{
    struct Case {
        const char* text;
        RWatchScope::EKind kind;
        std::int32_t number;
    };
    using K = RWatchScope::EKind;
    const Case cases[] = {
        {"", K::Game, 0},          {"game", K::Game, 0},        {"  ", K::Game, 0},
        {"100001", K::Instance, 100001}, {" 100002 ", K::Instance, 100002},
        {"0", K::Object, 0},       {"ball", K::Object, -2},     {"wall", K::Object, -3},
        {"nothing", K::UnknownObject, 0}, {"-1", K::UnknownObject, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RWatchScope scope = DEBUG_READSCOPE(c.text);
        EXPECT_EQ(scope.kind, c.kind);
        const std::int32_t number = c.number == -2 ? ball : c.number == -3 ? wall : c.number;
        EXPECT_EQ(scope.number, number);
    }
    const std::vector<std::string> choices = DEBUG_SCOPECHOICES();
    ASSERT_GE(choices.size(), 3u);
    EXPECT_EQ(choices[0], "game");
    EXPECT_NE(std::find(choices.begin(), choices.end(), "ball"), choices.end());
    EXPECT_NE(std::find(choices.begin(), choices.end(), "wall"), choices.end());
}

TEST_F(DebugRules, AWatchShowsItsValueInTheGameOrInTheInstanceChosen)
{
    const std::string firstId = std::to_string(first->I_ID);
    struct Case {
        std::string expression, scope, value;
    };
    const Case cases[] = {
        {"1 + 2", "", "3"},
        {"global.steps", "", "7"},
        {"global.steps / 2", "game", "3.5"},
        {"\"a\" + string(4)", "game", "\"a4\""},
        {"x", firstId, "40"},
        {"y", std::to_string(second->I_ID), "80"},
        {"x", "ball", "40"},
        {"x + y", std::to_string(ball), "90"},
        {"instance_number(ball)", "", "2"},
        {"x", "nothing", DEBUG_NOOBJECT},
        {"x", "199999", DEBUG_NOINSTANCE},
    };
    CDebugSession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression + " in " + c.scope);
        ASSERT_TRUE(session.addWatch(c.expression, c.scope));
        const RWatch& watch = session.watches().back();
        EXPECT_EQ(watch.expression, c.expression);
        EXPECT_EQ(watch.scope, c.scope.empty() ? "game" : c.scope);
        EXPECT_EQ(watch.value, c.value);
    }
    // Each evaluation reads the game anew.
    first->I_X = 41;
    ASSERT_EQ(run("global.steps += 1; return 0"), "ok:0");
    session.evaluateWatches();
    EXPECT_EQ(session.watches()[1].value, "8");
    EXPECT_EQ(session.watches()[4].value, "41");
    EXPECT_EQ(session.watches()[6].value, "41");
    // The object's first instance gone, its next one is watched.
    first->SET_MARKED(true);
    session.evaluateWatches();
    EXPECT_EQ(session.watches()[4].value, DEBUG_NOINSTANCE);
    EXPECT_EQ(session.watches()[6].value, "70");

    session.removeWatch(0);
    ASSERT_EQ(session.watches().size(), std::size(cases) - 1);
    EXPECT_EQ(session.watches()[0].expression, "global.steps");
    EXPECT_FALSE(session.addWatch("  ", ""));
}

// A watch that does not compile or fails says why as its value; the game's log and the
// game's own pending error are left as they were.
TEST_F(DebugRules, AWatchsErrorIsItsValueAndNotTheGames)
{
    testing_support::LogCapture log;
    G_CODE_ERROR_OCCURED = true;
    CODE_ERROR_STRING = "the game's own";
    CDebugSession session;
    ASSERT_TRUE(session.addWatch("1 +", ""));
    ASSERT_TRUE(session.addWatch("nosuchvar", ""));
    ASSERT_TRUE(session.addWatch("ds_list_find_value(99, 0)", ""));
    const std::vector<RWatch>& w = session.watches();
    EXPECT_EQ(w[0].value.find("Error in expression:1 + position"), 0u) << w[0].value;
    EXPECT_NE(w[1].value.find("Unknown variable nosuchvar"), std::string::npos) << w[1].value;
    EXPECT_NE(w[2].value.find("Data structure with index does not exist."), std::string::npos) << w[2].value;
    for (const RWatch& watch : w) EXPECT_EQ(watch.value.find_first_of("\r\n"), std::string::npos) << watch.value;
    session.evaluateWatches();
    EXPECT_NE(w[1].value.find("Unknown variable nosuchvar"), std::string::npos) << w[1].value;
    EXPECT_TRUE(G_CODE_ERROR_OCCURED);
    EXPECT_EQ(CODE_ERROR_STRING, "the game's own");
    EXPECT_TRUE(log.entries().empty()) << log.lines().front();
    G_CODE_ERROR_OCCURED = false;
    // Once the variable exists, the watch shows it.
    ASSERT_EQ(run("global.later = 1; nosuchvar = 2; return 0"), "ok:0");
    CDebugSession later;
    ASSERT_TRUE(later.addWatch("global.later", ""));
    EXPECT_EQ(later.watches()[0].value, "1");
}

TEST_F(DebugRules, PauseStopsTheStepsStepGivesOneEachAndGoOnRunsThemAgain)
{
    CDebugSession session;
    struct Case {
        const char* command;
        bool paused;
        const char* steps;  // what takeStep gives over the next four frames
    };
    const Case cases[] = {
        {"", false, "1111"},      {"step", false, "1111"}, {"pause", true, "0000"},
        {"step", true, "1000"},   {"step step", true, "1100"}, {"pause", true, "0000"},
        {"step go", false, "1111"}, {"pause step pause", true, "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string command = c.command;
        for (std::size_t at = 0; at < command.size();) {
            const std::size_t end = std::min(command.find(' ', at), command.size());
            const std::string word = command.substr(at, end - at);
            if (word == "pause") session.pause();
            if (word == "step") session.step();
            if (word == "go") session.goOn();
            at = end + 1;
        }
        EXPECT_EQ(session.paused(), c.paused);
        std::string steps;
        for (int frame = 0; frame < 4; ++frame) steps += session.takeStep() ? '1' : '0';
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(DebugRules, ErrorsComeInTheirOrderAndTheOldestGoPastTheLimit)
{
    CDebugSession session;
    session.addError("first");
    session.addError("second\r\nline");
    ASSERT_EQ(session.errors().size(), 2u);
    EXPECT_EQ(session.errors()[0], "first");
    EXPECT_EQ(session.errors()[1], "second\r\nline");
    for (std::size_t i = 0; i < DEBUG_MAXERRORS; ++i) session.addError("more " + std::to_string(i));
    EXPECT_EQ(session.errors().size(), DEBUG_MAXERRORS);
    EXPECT_EQ(session.errorsAdded(), DEBUG_MAXERRORS + 2);
    EXPECT_EQ(session.errors().front(), "more 0");
    EXPECT_EQ(session.errors().back(), "more " + std::to_string(DEBUG_MAXERRORS - 1));
}

// A view that counts its turns.
class CCountingView final : public IDebugView {
public:
    explicit CCountingView(int& turns) : turns(turns) {}
    void refresh() override { ++turns; }

private:
    int& turns;
};

TEST_F(DebugRules, OnlyADebugRunHasASessionWhoseWindowGetsEveryFrame)
{
    int made = 0, turns = 0;
    const TDebugViewMaker previous = DEBUG_SETVIEWMAKER([&](CDebugSession&) -> std::unique_ptr<IDebugView> {
        ++made;
        return std::make_unique<CCountingView>(turns);
    });
    EXPECT_EQ(DEBUG_OPEN(false), nullptr);
    EXPECT_EQ(made, 0);
    {
        const std::unique_ptr<CDebugSession> session = DEBUG_OPEN(true);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(made, 1);
        ASSERT_NE(session->view(), nullptr);
        ASSERT_TRUE(session->addWatch("global.steps", ""));
        ASSERT_EQ(run("global.steps = 9; return 0"), "ok:0");
        // A frame without a step shows the watch as it was; one with a step anew.
        session->frameDone(false);
        EXPECT_EQ(session->watches()[0].value, "7");
        session->frameDone(true);
        EXPECT_EQ(session->watches()[0].value, "9");
        EXPECT_EQ(turns, 2);
    }
    DEBUG_SETVIEWMAKER(nullptr);
    const std::unique_ptr<CDebugSession> alone = DEBUG_OPEN(true);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->view(), nullptr);
    DEBUG_SETVIEWMAKER(previous);
}

// The debug window (360 x 520, 8 pixels from the game) beside the game's window on a screen
// of 1024 x 768: where a side has room, the game stays; where neither has but the screen
// has room for both, the game moves as little as makes it; on a screen too narrow for both
// the debug window stands at the edge with more room, over the game.
TEST(DebugPlaces, TheDebugWindowStandsBesideTheGameWhereTheScreenHasRoom)
{
    struct Case {
        const char* what;
        RScreenRect screen, game;
        RDebugPlaces places;
    };
    const RScreenRect screen{0, 0, 1024, 768};
    const Case cases[] = {
        {"room on the right", screen, {100, 100, 320, 240}, {{428, 100, 360, 520}, {100, 100, 320, 240}}},
        {"room on the left alone", screen, {600, 100, 400, 300}, {{232, 100, 360, 520}, {600, 100, 400, 300}}},
        {"a centred game of 640 moves left", screen, {192, 144, 640, 480},
         {{664, 144, 360, 520}, {16, 144, 640, 480}}},
        {"a game nearer the right moves right", screen, {300, 50, 640, 480}, {{0, 50, 360, 520}, {368, 50, 640, 480}}},
        {"too wide: over the game on the right", screen, {100, 0, 800, 600}, {{664, 0, 360, 520}, {100, 0, 800, 600}}},
        {"too wide: over the game on the left", screen, {150, 0, 800, 600}, {{0, 0, 360, 520}, {150, 0, 800, 600}}},
        {"full screen", screen, {0, 0, 1024, 768}, {{664, 0, 360, 520}, {0, 0, 1024, 768}}},
        {"as low as the screen lets", screen, {100, 400, 320, 240}, {{428, 248, 360, 520}, {100, 400, 320, 240}}},
        {"below a panel", {0, 30, 1024, 738}, {100, 0, 320, 240}, {{428, 30, 360, 520}, {100, 0, 320, 240}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RDebugPlaces places = DEBUG_PLACES(c.screen, c.game, 360, 520, 8);
        EXPECT_EQ(places.debug, c.places.debug) << places.debug.x << ", " << places.debug.y;
        EXPECT_EQ(places.game, c.places.game) << places.game.x << ", " << places.game.y;
    }
}

}  // namespace
}  // namespace quon
