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

}  // namespace
