// A game played end to end through the built runner program that draws shape particles
// and a ready-made effect, changes the window's video mode twice, and shows in a
// screenshot that the particles still carry their shapes. SDL under X11 resizes the
// window and keeps its GL context; the pixel tests of particles and textures bring a
// new context each time, as other platforms do.
#include <gtest/gtest.h>

#include <string>

#include "Quon70/Quon70_Player.h"
#include "Quon70/Quon70_Screenshot.h"

namespace {

// A red disk of half size (32 pixels across) that lives on, and a small lime star.
const std::string kCreate =
    "ps = part_system_create(); part_system_depth(ps, -10);"
    "disk = part_type_create(); part_type_shape(disk, pt_shape_disk); part_type_size(disk, 0.5, 0.5, 0, 0);"
    "part_type_color1(disk, c_red); part_type_life(disk, 1000, 1000);"
    "part_particles_create(ps, 20, 24, disk, 1);"
    "effect_create_above(ef_star, 50, 24, 0, c_lime);"
    "t = 0;";
// The second step sizes the window up and back, two mode changes; the fourth reports the
// window's size and takes the screenshot.
const std::string kStep =
    "t += 1; if (t == 2) { window_set_size(128, 96); window_set_size(64, 48); }"
    "if (t == 4) { room_caption = 'W:' + string(window_get_width()) + 'x' + string(window_get_height());"
    " keyboard_lastkey = 113; }";

TEST(RunnerModeChange, ParticlesKeepTheirShapesAfterTheWindowChangesMode)
{
    const common::CBitmap picture =
        testing_support::playToScreenshot(testing_support::controllerGame(4344, kCreate, kStep), "W:64x48");
    ASSERT_EQ(picture.width(), 64);
    // The disk's and the star's middles carry their colours; the corners of the disk's
    // square show the room, as a square of a lost texture would not.
    testing_support::expectPixels(picture, {{20, 24, 0xff0000},
                                            {6, 10, 0x103060},
                                            {34, 38, 0x103060},
                                            {50, 24, 0x00ff00},
                                            {2, 45, 0x103060}});
}

}  // namespace
