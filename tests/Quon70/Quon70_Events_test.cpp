// Quon70_Events_test.cpp: the order the manual's events page and its page on how a game runs
// state, played as games by the built runner: what runs when a room starts, the order within
// a step, motion each step, solids in a collision, and a Draw event in place of the sprite.
// Each game logs what runs, in order, and shows the log in its window title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

// Event types and numbers of the game records.
constexpr std::int32_t kCreate = 0, kAlarm = 2, kStep = 3, kCollision = 4, kOther = 7, kDraw = 8;
constexpr std::int32_t kBeginStep = 1, kEndStep = 2, kGameStart = 2, kRoomStart = 4;

// The script every piece of code logs through: scr_log('text') adds "text," to the log.
gamewriter::RGame loggingGame(std::int32_t gameId)
{
    gamewriter::RGame game;
    game.gameId = gameId;
    game.sections[gamewriter::SEC_SCRIPTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"scr_log", gamewriter::ScriptRecord("if (!variable_global_exists('log')) global.log = '';"
                                                                    "global.log += argument0 + ','")}});
    return game;
}

// Plays the game and gives whether its title came to TITLE.
void playsTo(const gamewriter::RGame& game, const std::string& title)
{
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(game, file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle(title)) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
}

// A room starting: each placed instance's creation code and then its Create event, one
// instance after the other; the Game start events (the first room only); the room's creation
// code; the Room start events.
TEST(RunnerEvents, ARoomStartsWithEachInstancesCodeThenItsCreateThenTheRoomsCode)
{
    gamewriter::RGame game = loggingGame(4701);
    const auto logger = [](const std::string& name, bool last) {
        rec::RObject o;
        o.events = {{kCreate, 0, "scr_log('c" + name + "')"},
                    {kOther, kGameStart, "scr_log('g" + name + "')"},
                    {kOther, kRoomStart,
                     "scr_log('r" + name + "');" + (last ? std::string("room_caption = global.log + '|'") : "")}};
        return rec::object(o);
    };
    game.sections[gamewriter::SEC_OBJECTS] =
        gamewriter::RegistrySection(400, rec::slots("object", {logger("A", false), logger("B", true)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30, .code = "scr_log('room')"};
    room.instances = {{0, 0, 0, 100001, "scr_log('iA')"}, {0, 0, 1, 100002, "scr_log('iB')"}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
    playsTo(game, "iA,cA,iB,cB,gA,gB,room,rA,rB,|");
}

// One step: Begin step, the alarms, Step, then motion, then collisions, End step, and the
// drawing. A solid instance in a collision puts both back where they stood before the motion
// before their events run; they move on again after, and back once more while they still
// meet.
TEST(RunnerEvents, AStepRunsItsEventsInTheirOrderAndSolidsStandBack)
{
    gamewriter::RGame game = loggingGame(4702);
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {rec::solidSprite(8, 8, 0xff00c000)}));
    // Only the first step logs; the room's first drawing comes before it.
    const std::string first = "if (t == 1) scr_log(n + ";
    rec::RObject mover{.sprite = 0};
    mover.events = {{kCreate, 0, "t = 0; alarm[0] = 1; hspeed = 4;"},
                    {kStep, kBeginStep, "t += 1; " + first + "'b' + string(x))"},
                    {kAlarm, 0, first + "'a')"},
                    {kStep, 0, first + "'s' + string(x))"},
                    {kCollision, 1, first + "'c' + string(x))"},
                    {kCollision, 2, first + "'k' + string(x))"},
                    {kStep, kEndStep, first + "'e' + string(x))"},
                    {kDraw, 0, first + "'d'); if (t == 1 && n == 'Q') room_caption = global.log + '|'"}};
    rec::RObject wall{.sprite = 0};
    rec::RObject solidWall{.sprite = 0, .solid = true};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(
        400, rec::slots("object", {rec::object(mover), rec::object(wall), rec::object(solidWall)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30};
    // P meets the wall only once it has moved; Q the solid wall likewise.
    room.instances = {{20, 8, 0, 100001, "n = 'P'"}, {30, 8, 1, 100002}, {20, 28, 0, 100003, "n = 'Q'"},
                      {30, 28, 2, 100004}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100004);
    playsTo(game, "Pb20,Qb20,Pa,Qa,Ps20,Qs20,Pc24,Qk20,Pe24,Qe20,Pd,Qd,|");
}

// Motion each step: friction takes from the speed, gravity adds speed in its direction, and
// then the speed moves the instance; directions go counter-clockwise from the right, with y
// growing downwards.
TEST(RunnerEvents, FrictionAndGravityChangeTheSpeedBeforeItMovesTheInstance)
{
    gamewriter::RGame game = loggingGame(4703);
    rec::RObject mover;
    mover.events = {{kCreate, 0, "t = 0"},
                    {kStep, kEndStep,
                     "t += 1; if (t == 1) scr_log(n + string(x) + '/' + string(y) + '/' + string(speed) + '/' "
                     "+ string(direction)); if (t == 1 && n == 'C') room_caption = global.log + '|'"}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(mover)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30};
    room.instances = {{10, 40, 0, 100001, "n = 'A'; direction = 90; speed = 3; friction = 1"},
                      {20, 40, 0, 100002, "n = 'B'; gravity = 0.5; gravity_direction = 270"},
                      {30, 40, 0, 100003, "n = 'C'; hspeed = 3; vspeed = -4"}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100003);
    playsTo(game, "A10/38/2/90,B20/40.50/0.50/270,C33/36/5/53.13,|");
}

// An object with a Draw event is drawn by that event alone: its sprite is not drawn.
TEST(RunnerEvents, ADrawEventTakesThePlaceOfTheSprite)
{
    gamewriter::RGame game;
    game.gameId = 4704;
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {rec::solidSprite(16, 16, 0xffff0000)}));
    rec::RObject plain{.sprite = 0};
    rec::RObject drawn{.sprite = 0};
    drawn.events = {{kDraw, 0, "draw_set_color(c_blue); draw_rectangle(x, y, x + 3, y + 3, 0); room_caption = 'drawn'"}};
    game.sections[gamewriter::SEC_OBJECTS] =
        gamewriter::RegistrySection(400, rec::slots("object", {rec::object(plain), rec::object(drawn)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30, .color = 0x303030};
    room.instances = {{8, 8, 0, 100001}, {40, 8, 1, 100002}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);

    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(game, file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("drawn")) << runner.output();
    // The plain instance shows its red sprite; the other only what its event drew.
    EXPECT_TRUE(runner.waitForPicture([](const common::CBitmap& p) {
        return p.width() == 64 && p.rgbAt(10, 10) == 0xff0000 && p.rgbAt(41, 9) == 0x0000ff &&
               p.rgbAt(50, 18) == 0x303030;
    })) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
}

}  // namespace
