// A game played end to end through the built runner program that draws shape particles
// and a ready-made effect, changes the window's video mode twice, and shows in a
// screenshot that the particles still carry their shapes. SDL under X11 resizes the
// window and keeps its GL context; the pixel tests of particles and textures bring a
// new context each time, as other platforms do.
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
gamewriter::RGame modeChangeGame(const std::string& create, const std::string& step)
{
    gamewriter::RGame game;
    game.gameId = 4344;
    rec::RObject controller;
    controller.events = {{0, 0, create}, {3, 0, step}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(controller)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30, .color = 0x603010};
    room.instances.push_back({0, 0, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
    return game;
}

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
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(modeChangeGame(kCreate, kStep), file.string()));
    testing_support::CRunnerPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("W:64x48")) << runner.output();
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
    // The disk's and the star's middles carry their colours; the corners of the disk's
    // square show the room, as a square of a lost texture would not.
    const Case cases[] = {{20, 24, 0xff0000}, {6, 10, 0x103060}, {34, 38, 0x103060}, {50, 24, 0x00ff00},
                          {2, 45, 0x103060}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(picture.rgbAt(c.x, c.y), c.rgb);
    }
}

}  // namespace
