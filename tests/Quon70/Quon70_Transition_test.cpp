// A game played end to end through the built runner program: a surface drawn in one room,
// a scripted transition to a second room, and two views that report the pointer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Stream.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

constexpr std::int32_t kWidth = 64, kHeight = 48;
constexpr std::int32_t kRoomColour = 0x603010;  // 0xBBGGRR
constexpr std::uint32_t kBlockColour = 0xff40e040;
constexpr std::int32_t kDraw = 8, kStep = 3, kCreate = 0;

// Room A: the block (depth 5, at the room's origin) is drawn between a target set at
// depth 10 and reset at depth 0, so it lands only in the surface, which is then drawn at
// (40, 24). A screenshot, then a transition of kind 30 bound to a script, to room B.
// Room B: view 0 shows the room's right half on the left, view 1 its left half on the right;
// its reporter notes the views its Draw event ran in and waits for the pointer.
gamewriter::RGame transitionGame()
{
    gamewriter::RGame game;
    game.gameId = 4243;
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {rec::solidSprite(16, 16, kBlockColour)}));

    rec::RObject controller{.depth = 10};
    controller.events = {
        {kCreate, 0, "t = 0; global.s = surface_create(16, 16); global.frames = 0; global.seen = ''"},
        {kStep, 0,
         "t += 1; if (t == 1) keyboard_lastkey = 113;"
         "if (t == 3) { transition_define(30, 'scr_trans'); transition_kind = 30; transition_steps = 4;"
         " room_goto(1) }"},
        {kDraw, 0, "surface_set_target(global.s)"}};
    const rec::RObject block{.sprite = 0, .depth = 5};
    rec::RObject drawer{.depth = 0};
    drawer.events = {{kDraw, 0, "surface_reset_target(); draw_surface(global.s, 40, 24)"}};
    rec::RObject reporter;
    reporter.events = {
        {kCreate, 0, "drawn = ''; last = ''; room_caption = 'ready'"},
        {kStep, 0,
         "last = drawn; drawn = '';"
         "if (mouse_x == 42) room_caption = 'B,' + string(global.frames) + ',' + global.seen + ',' + last"
         " + ',' + string(mouse_x) + ',' + string(mouse_y) + '|'"},
        {kDraw, 0, "drawn += string(view_current)"}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(
        400, rec::slots("object", {rec::object(controller), rec::object(block), rec::object(drawer),
                                   rec::object(reporter)}));

    game.sections[gamewriter::SEC_SCRIPTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"scr_trans", gamewriter::ScriptRecord(
                                                 "global.frames += 1;"
                                                 "global.seen = string(argument0) + ',' + string(argument1) + ','"
                                                 " + string(argument2) + ',' + string(argument3) + ','"
                                                 " + string(argument4);"
                                                 "draw_surface(argument1, 0, 0)")}});

    rec::RRoom first{.caption = "", .width = kWidth, .height = kHeight, .speed = 60, .color = kRoomColour};
    first.instances = {{0, 0, 0, 100001}, {0, 0, 1, 100002}, {0, 0, 2, 100003}};
    rec::RRoom second{.caption = "", .width = kWidth, .height = kHeight, .speed = 60, .color = kRoomColour};
    second.code =
        "view_enabled = 1;"
        "view_visible[0] = 1; view_xview[0] = 32; view_wview[0] = 32; view_hview[0] = 48;"
        " view_xport[0] = 0; view_wport[0] = 32; view_hport[0] = 48;"
        "view_visible[1] = 1; view_xview[1] = 0; view_wview[1] = 32; view_hview[1] = 48;"
        " view_xport[1] = 32; view_wport[1] = 32; view_hport[1] = 48;";
    second.instances = {{10, 10, 3, 100004}};
    common::CStream ids;
    ids.WRITEINTEGER(100004);
    ids.WRITEINTEGER(10000000);
    game.sections[gamewriter::SEC_ROOMS] = gamewriter::RegistrySection(
        420, {gamewriter::RSlot{"rm_a", rec::room(first)}, gamewriter::RSlot{"rm_b", rec::room(second)}}, ids.bytes());
    game.sections[gamewriter::SEC_ROOMORDER] = gamewriter::RoomOrderSection({0, 1});
    return game;
}

TEST(RunnerTransition, SurfaceThenScriptedTransitionThenViewsReportThePointer)
{
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(transitionGame(), file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
    // (10, 20) is in view 0's port: room point (42, 20).
    runner.movePointer(10, 20);
    // Four steps give five frames, each with both pictures (surfaces 1 and 2, room A's
    // own is 0) at the region's size; the last at fraction 1. Both views drew.
    EXPECT_TRUE(runner.waitForTitle("B,5,1,2,64,48,1,01,42,20|")) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    for (const char* reporter : {"IN : Code_Report_Error", "IN : Error_Show", "TransFunctionPerform"})
        EXPECT_EQ(runner.output().find(reporter), std::string::npos) << runner.output();

    // Room A's frame: the block only where the surface was drawn.
    const common::CBitmap picture = testing_support::readPicture(fs::path(scratch.path()) / "screenshot100.bmp");
    ASSERT_EQ(picture.width(), kWidth) << runner.output();
    ASSERT_EQ(picture.height(), kHeight);
    const std::uint32_t room = 0x103060, block = kBlockColour & 0xffffff;
    struct Case {
        int x, y;
        std::uint32_t rgb;
    };
    const Case cases[] = {{0, 0, room}, {15, 15, room}, {39, 24, room}, {40, 24, block},
                          {55, 39, block}, {56, 39, room}, {55, 40, room}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(picture.rgbAt(c.x, c.y), c.rgb);
    }
}

}  // namespace
