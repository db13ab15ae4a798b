// A game in 3D mode played end to end through the built runner program: a block drawn
// under a perspective projection, seen in the screenshot the game takes of itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Bitmap.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

constexpr std::int32_t kRoomWidth = 64, kRoomHeight = 48;
constexpr std::int32_t kRoomColour = 0x603010;

// One controller: 3D on at creation, a block drawn each frame under a perspective view
// of the whole room; it takes one screenshot (key 113) and quits (27).
gamewriter::RGame blockGame()
{
    gamewriter::RGame game;
    game.gameId = 4343;
    rec::RObject controller;
    controller.events = {
        {0, 0, "t = 0; d3d_start()"},
        {3, 0, "t += 1; if (t == 1) keyboard_lastkey = 113; if (t == 2) keyboard_lastkey = 27;"},
        {8, 0,
         "d3d_set_projection_perspective(0, 0, 64, 48, 0);"
         "d3d_draw_block(16, 12, -10, 48, 36, 10, -1, 1, 1)"},
    };
    game.sections[gamewriter::SEC_OBJECTS] =
        gamewriter::RegistrySection(400, rec::slots("object", {rec::object(controller)}));
    rec::RRoom room{.caption = "", .width = kRoomWidth, .height = kRoomHeight, .speed = 60, .color = kRoomColour};
    room.instances.push_back({0, 0, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
    return game;
}

TEST(Runner3D, BlockUnderPerspectiveFillsItsProjectedArea)
{
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(blockGame(), file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_EQ(runner.finish(), 0) << runner.output();

    const std::string bytes = testing_support::readFileText(fs::path(scratch.path()) / "screenshot100.bmp");
    common::CBitmap picture;
    std::string error;
    ASSERT_TRUE(picture.loadBMP(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error)) << error;
    ASSERT_EQ(picture.width(), kRoomWidth);
    ASSERT_EQ(picture.height(), kRoomHeight);
    // The camera stands 64 before the room plane; the near face at z = -10 is 54 away,
    // so its corners (16, 12) and (48, 36) reach the pixels (13, 10) and (51, 38).
    struct Case {
        int x, y;
        bool block;
    };
    const Case cases[] = {{15, 12, true}, {49, 36, true}, {32, 24, true}, {11, 24, false},
                          {53, 24, false}, {32, 8, false}, {32, 40, false}, {0, 0, false}};
    const std::uint32_t room = 0x103060, black = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(picture.rgbAt(c.x, c.y), c.block ? black : room);
    }
}

}  // namespace
