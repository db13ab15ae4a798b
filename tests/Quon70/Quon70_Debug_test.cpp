// A game built for a debug run, played by the built runner: beside the game's window it
// shows the debug window, read as assistive technology reads it and worked with the mouse
// and the keyboard: the room and its instances, watches typed in with their values, and
// Pause, Step and Go on.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Room/Room_Record.h"
#include "Vorge/Velmora_Access.h"
#include "support/ManagedDisplay.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;
using testing_support::CProgramPlay;
using testing_support::CScreenReader;
using testing_support::RControl;

constexpr const char* kCaption = "debugged";

// Room rm_debug: a counter that counts the steps in global.steps, and two rocks, the first
// at x 16.
gamewriter::RGame debugGame(bool debug)
{
    gamewriter::RGame game;
    game.gameId = 4250;
    game.debug = debug;
    rec::RObject counter;
    counter.events = {{0, 0, "global.steps = 0"}, {3, 0, "global.steps += 1"}};
    rec::RObject rock;
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"obj_counter", rec::object(counter)}, gamewriter::RSlot{"obj_rock", rec::object(rock)}});
    rec::RRoom room{.caption = kCaption, .width = 160, .height = 120, .speed = 30, .color = 0x603010};
    room.instances = {{0, 0, 0, 100001}, {16, 32, 1, 100002}, {48, 32, 1, 100003}};
    common::CStream tail;
    common::writeRoomIds(tail, {.instance = 100004, .tile = common::RRoomIds{}.tile});
    game.sections[gamewriter::SEC_ROOMS] = gamewriter::RegistrySection(
        common::ROOM_SECTION_VERSION, {gamewriter::RSlot{"rm_debug", rec::room(room)}}, tail.bytes());
    return game;
}

// The user at the debug window.
class CDebugUser {
public:
    CDebugUser(const fs::path& folder, const fs::path& game)
        : program(QUON70_PROGRAM, folder, {game.string()}), screen(program)
    {
    }

    RControl see(std::string_view role, std::string_view name)
    {
        if (testing::Test::HasFailure()) return {};
        const std::optional<RControl> control = screen.waitFor("Debug", role, name);
        if (!control) {
            ADD_FAILURE() << "no " << role << " '" << name << "' in the debug window; showing:\n"
                          << screen.describe() << program.output();
            return {};
        }
        return *control;
    }
    void click(std::string_view role, std::string_view name)
    {
        const RControl control = see(role, name);
        if (control.width == 0) return;
        const std::vector<RControl> window = screen.controls("Debug");
        if (window.empty() || !program.waitForTopLevelAt(control.centreX(), control.centreY(), window[0].x,
                                                         window[0].y, window[0].width, window[0].height)) {
            ADD_FAILURE() << role << " '" << name << "' is not on the display";
            return;
        }
        program.clickOnScreen(control.centreX(), control.centreY());
    }
    void typeInto(std::string_view role, std::string_view name, std::string_view text)
    {
        click(role, name);
        program.key(XK_Control_L, true);
        program.key(XK_a, true);
        program.key(XK_a, false);
        program.key(XK_Control_L, false);
        program.type(text);
    }
    // The value shown in the row of the watch list whose first cell is EXPRESSION and whose
    // second is SCOPE; none while there is no such row.
    std::optional<std::string> valueOf(std::string_view expression, std::string_view scope)
    {
        const std::vector<RControl> shown = screen.controls("Debug");
        for (const RControl& cell : shown) {
            if (cell.name != expression || cell.height == 0) continue;
            std::vector<RControl> row;
            for (const RControl& c : shown)
                if (c.role == cell.role && std::abs(c.centreY() - cell.centreY()) <= 2 && c.x >= cell.x) row.push_back(c);
            std::sort(row.begin(), row.end(), [](const RControl& a, const RControl& b) { return a.x < b.x; });
            if (row.size() >= 3 && row[0].name == expression && row[1].name == scope) return row[2].name;
        }
        return std::nullopt;
    }
    // Blocks until the watch's value is a number for which SHOWN holds; that number, or none.
    std::optional<long> waitForNumber(std::string_view expression, std::string_view scope,
                                      const std::function<bool(long)>& shown)
    {
        std::optional<long> number;
        screen.waitUntil([&] {
            const std::optional<std::string> value = valueOf(expression, scope);
            if (!value) return false;
            long n = 0;
            const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), n);
            if (error != std::errc() || end != value->data() + value->size() || !shown(n)) return false;
            number = n;
            return true;
        });
        if (!number)
            ADD_FAILURE() << "the watch " << expression << " in " << scope << " shows "
                          << valueOf(expression, scope).value_or("nothing") << "; showing:\n"
                          << screen.describe("Debug");
        return number;
    }

    CProgramPlay program;
    CScreenReader screen;
};

TEST(RunnerDebug, ADebugRunShowsTheDebugWindowWhoseWatchesPauseStepAndGoOnWork)
{
    ASSERT_TRUE(testing_support::startAccessBus());
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(debugGame(true), file.string()));
    const testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    CDebugUser user(scratch.path(), file);
    ASSERT_TRUE(user.program.started());
    ASSERT_TRUE(user.program.waitForTitle("Debug")) << user.program.output();

    // The figures of the running room.
    user.see("label", "Room: rm_debug");
    user.see("label", "Instances: 3");
    // A watch in the game, added with Return, and one in the first rock, chosen by its
    // object's name, added with its button.
    user.typeInto("text", "Expression", "global.steps");
    user.program.key(XK_Return, true);
    user.program.key(XK_Return, false);
    const std::optional<long> counted = user.waitForNumber("global.steps", "game", [](long n) { return n > 0; });
    user.typeInto("text", "Expression", "x * 2");
    user.typeInto("combo box", "game", "obj_rock");
    user.click("push button", "Add");
    EXPECT_TRUE(user.waitForNumber("x * 2", "obj_rock", [](long n) { return n == 32; }));
    ASSERT_TRUE(counted) << user.program.output();

    // Paused, the game takes no more steps; each Step takes one; Go on takes them again.
    user.click("push button", "Pause");
    ASSERT_TRUE(user.screen.waitUntil([&] {
        const std::optional<RControl> step = user.screen.find("Debug", "push button", "Step");
        return step && step->enabled;
    })) << user.screen.describe("Debug");
    const std::optional<long> paused = user.waitForNumber("global.steps", "game", [](long) { return true; });
    ASSERT_TRUE(paused);
    for (long more = 1; more <= 2; ++more) {
        user.click("push button", "Step");
        EXPECT_TRUE(user.waitForNumber("global.steps", "game", [&](long n) { return n == *paused + more; }));
    }
    // A further look, frames later, finds the count where the steps left it.
    user.see("push button", "Go on");
    EXPECT_EQ(user.valueOf("global.steps", "game"), std::to_string(*paused + 2));
    user.click("push button", "Go on");
    EXPECT_TRUE(user.waitForNumber("global.steps", "game", [&](long n) { return n > *paused + 5; }));

    // Closing the game's window ends the game, and its debug window with it.
    ASSERT_TRUE(user.program.lookAt(kCaption)) << user.program.output();
    user.program.close();
    user.screen.waitUntil([&] { return user.screen.topWindows().empty(); });
    EXPECT_EQ(user.program.finish(), 0) << user.program.output();
}

}  // namespace

namespace {

// A debug run whose game counts the presses of A in its caption, in a room of 640 x 480: its
// window, centred on the screen of 1024 x 768, leaves no room for the debug window at
// either side.
gamewriter::RGame keyCountingGame()
{
    gamewriter::RGame game;
    game.gameId = 4251;
    game.debug = true;
    rec::RObject counter;
    counter.events = {
        {0, 0, "presses = 0"}, {3, 0, "room_caption = 'presses ' + string(presses)"}, {9, 65, "presses += 1"}};
    game.sections[gamewriter::SEC_OBJECTS] =
        gamewriter::RegistrySection(400, {gamewriter::RSlot{"obj_counter", rec::object(counter)}});
    rec::RRoom room{.caption = "", .width = 640, .height = 480, .speed = 30, .color = 0x603010};
    room.instances = {{0, 0, 0, 100001}};
    common::CStream tail;
    common::writeRoomIds(tail, {.instance = 100002, .tile = common::RRoomIds{}.tile});
    game.sections[gamewriter::SEC_ROOMS] = gamewriter::RegistrySection(
        common::ROOM_SECTION_VERSION, {gamewriter::RSlot{"rm_keys", rec::room(room)}}, tail.bytes());
    return game;
}

// Where a window stands on the screen and its size, as the test reads the window it acts on.
struct RScreenPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool read(CProgramPlay& program) { return program.placeOnScreen(x, y) && program.windowSize(width, height); }
};

}  // namespace

// The debug window opens beside the game without taking the keyboard from it, with or without
// a window manager: the game's window moves over to make room for it on the screen, and a key
// pressed after it shows acts in the game. A click in the debug window gives it the keyboard.
TEST(RunnerDebug, TheDebugWindowOpensWithoutTakingTheKeysFromTheGame)
{
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(keyCountingGame(), file.string()));
    const testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "with a window manager" : "without a window manager");
        std::optional<testing_support::CManagedDisplay> server;
        std::optional<testing_support::CScopedEnv> display;
        if (managed) {
            server.emplace();
            ASSERT_TRUE(server->started()) << "Xvfb and openbox";
            display.emplace("DISPLAY", server->name());
        }
        CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("presses 0")) << runner.output();
        const unsigned long game = runner.window();
        const unsigned long debug = runner.waitForShown("Debug");
        ASSERT_NE(debug, 0u) << runner.output();
        RScreenPlace gamePlace, debugPlace;
        ASSERT_TRUE(gamePlace.read(runner));
        runner.useWindow(debug);
        ASSERT_TRUE(debugPlace.read(runner));
        runner.useWindow(game);
        EXPECT_EQ(gamePlace.width, 640);
        EXPECT_GE(gamePlace.x, 0);
        EXPECT_GE(debugPlace.x, gamePlace.x + gamePlace.width) << "the debug window stands right of the game";
        EXPECT_LE(debugPlace.x + debugPlace.width, 1024) << "on the screen";
        runner.key(XK_a, true);
        runner.key(XK_a, false);
        EXPECT_TRUE(runner.waitForTitle("presses 1")) << runner.output();

        runner.useWindow(debug);
        runner.click(20, 20);
        EXPECT_TRUE(runner.waitForOwnFocus()) << runner.output();
        runner.useWindow(game);
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
    }
}
