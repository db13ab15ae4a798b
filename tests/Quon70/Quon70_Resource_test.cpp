// A game played through the built runner program that makes and changes its resources
// while it runs and reports what they hold through the window title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

// One object whose creation code runs the resource built-ins, one room holding it, and
// the script it executes.
gamewriter::RGame resourceGame(const std::string& create)
{
    gamewriter::RGame game;
    game.gameId = 4243;
    rec::RObject controller;
    controller.events = {{0, 0, create}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(controller)}));
    game.sections[gamewriter::SEC_SCRIPTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"product", gamewriter::ScriptRecord("return argument0 * argument1;")}});
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 60, .color = 0};
    room.instances.push_back({0, 0, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100001);
    return game;
}

TEST(RunnerResources, GameMakesAndChangesItsResources)
{
    testing_support::CScratchFolder scratch;
    // A strip of two 3 x 2 images for sprite_add to cut.
    common::CStream(common::CBitmap(6, 2, 24).saveBMP()).saveToFile(scratch / "strip.bmp");
    const std::string create =
        "s = sprite_add('strip.bmp', 2, 0, 0, 0, 0, 0, 0);"
        "d = sprite_duplicate(s);"
        "p = path_add(); path_set_closed(p, 0);"
        "path_add_point(p, 0, 0, 100); path_add_point(p, 30, 40, 100);"
        "r = script_execute(0, 6, 7);"
        "o = object_add(); object_set_parent(o, 0);"
        "room_caption = string(s) + ',' + sprite_get_name(d) + ',' + string(sprite_get_number(d))"
        " + ',' + string(sprite_get_width(d)) + ',' + string(path_get_length(p)) + ',' + string(r)"
        " + ',' + string(object_get_parent(o)) + ',' + string(object_is_ancestor(o, 0)) + '|';";
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(resourceGame(create), file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle("0,__newsprite1,2,3,50,42,0,1|")) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    EXPECT_EQ(runner.output().find("IN : Error_Show"), std::string::npos) << runner.output();
}

// A GIF of tiny frames on a large screen is refused by its composed frames; a GIF added
// without preloading is drawn all the same, its frame uploaded when first drawn.
TEST(RunnerResources, GifFramesAreCountedWholeAndDrawnWithoutPreloading)
{
    testing_support::CScratchFolder scratch;
    common::CStream(gamewriter::GifOfFrames(2048, 2048, 16, 1, 1, 2300)).saveToFile(scratch / "tiny.gif");
    common::CStream(gamewriter::GifOfFrames(8, 8, 3, 1, 8, 0)).saveToFile(scratch / "frames.gif");
    const std::string create =
        "bad = sprite_add('tiny.gif', 1, 0, 0, 0, 0, 0, 0);"
        "good = sprite_add('frames.gif', 1, 0, 0, 0, 0, 0, 0); steps = 0;";
    const std::string step =
        "steps += 1; if (steps == 3) { room_caption = string(bad) + ',' + string(sprite_get_number(good)) + '|';"
        " keyboard_lastkey = 113; }";
    const std::string draw = "draw_sprite(good, 2, 10, 10);";
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(testing_support::controllerGame(4244, create, step, draw), file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle("-1,3|")) << runner.output();
    ASSERT_TRUE(runner.waitForFile("screenshot100.bmp")) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    EXPECT_EQ(runner.output().find("IN : Error_Show"), std::string::npos) << runner.output();

    // The third frame: its first three columns black, drawn at (10, 10) over the room.
    const common::CBitmap picture = testing_support::readPicture(fs::path(scratch.path()) / "screenshot100.bmp");
    ASSERT_EQ(picture.width(), 64);
    for (int x = 10; x < 13; ++x) EXPECT_EQ(picture.rgbAt(x, 12), 0x000000u) << x;
    EXPECT_EQ(picture.rgbAt(30, 30), 0x103060u);
}

}  // namespace
