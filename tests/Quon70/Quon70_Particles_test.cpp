// A game played end to end through the built runner program that makes particles with the
// particle built-ins and the ready-made effects, reports their counts in the window title
// and shows them in a screenshot.
#include <gtest/gtest.h>

#include <string>

#include "Quon70/Quon70_Player.h"
#include "Quon70/Quon70_Screenshot.h"

namespace {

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
    // 1.5 rounds to 2: four particles of the script's system, one star and 21 of the explosion.
    const common::CBitmap picture =
        testing_support::playToScreenshot(testing_support::controllerGame(4343, kCreate, kStep), "P:4,1,21");
    ASSERT_EQ(picture.width(), 64);
    // Red with lime added; red drawn normally again after the additive particle; the room.
    testing_support::expectPixels(picture, {{16, 24, 0xffff00}, {48, 24, 0xff0000}, {48, 4, 0x103060}});
}

}  // namespace
