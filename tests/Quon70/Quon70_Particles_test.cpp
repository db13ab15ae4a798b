// A game played end to end through the built runner program that makes particles with the
// particle built-ins and the ready-made effects, reports their counts in the window title
// and shows them in a screenshot.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "../tools/demo/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Bitmap.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

// Object 0 runs CREATE once and STEP every step in a 64 x 48 room of colour 0x603010.
gamewriter::RGame particleGame(const std::string& create, const std::string& step)
{
    gamewriter::RGame game;
    game.gameId = 4343;
    rec::RObject controller;
    controller.events = {{0, 0, create}, {3, 0, step}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(controller)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30, .color = 0x603010};
    room.instances.push_back({0, 0, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
    return game;
}

// A square particle of a quarter size (15 pixels across) in one colour.
const std::string kCreate =
    "ps = part_system_create(); part_system_depth(ps, -10);"
    "red = part_type_create(); part_type_shape(red, pt_shape_square); part_type_size(red, 0.25, 0.25, 0, 0);"
    "part_type_color1(red, c_red); part_type_life(red, 1000, 1000);"
    "green = part_type_create(); part_type_shape(green, pt_shape_square); part_type_size(green, 0.25, 0.25, 0, 0);"
    "part_type_color1(green, c_lime); part_type_life(green, 1000, 1000); part_type_blend(green, 1);"
    "part_particles_create(ps, 16, 24, red, 1); part_particles_create(ps, 16, 24, green, 1);"
    "part_particles_create(ps, 48, 24, red, 1.5);"
    "effect_create_above(ef_explosion, 4, 4, 0, c_white); effect_create_below(ef_star, 32, 44, 0, c_yellow);"
    "t = 0;";
// On the third step: the counts of the script's system, the effects below and above, then a screenshot.
const std::string kStep =
    "t += 1; if (t == 3) { room_caption = 'P:' + string(part_particles_count(ps)) + ','"
    " + string(part_particles_count(1)) + ',' + string(part_particles_count(2)); keyboard_lastkey = 113; }";

TEST(RunnerParticles, BuiltinsAndEffectsShowInTheTitleAndTheFrame)
{
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(particleGame(kCreate, kStep), file.string()));
    testing_support::CRunnerPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    // 1.5 rounds to 2: four particles of the script's system, one star and 21 of the explosion.
    ASSERT_TRUE(runner.waitForTitle("P:4,1,21")) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    EXPECT_EQ(runner.output().find("Error"), std::string::npos) << runner.output();
    EXPECT_EQ(runner.output().find("ERROR in"), std::string::npos) << runner.output();

    const common::CBitmap picture = testing_support::readPicture(fs::path(scratch.path()) / "screenshot100.bmp");
    ASSERT_EQ(picture.width(), 64);
    struct Case {
        int x, y;
        std::uint32_t rgb;
    };
    // Red with lime added; red drawn normally again after the additive particle; the room.
    const Case cases[] = {{16, 24, 0xffff00}, {48, 24, 0xff0000}, {48, 4, 0x103060}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(picture.rgbAt(c.x, c.y), c.rgb);
    }
}

}  // namespace
