// A game in 3D mode played end to end through the built runner program: a block drawn
// under a perspective projection, and lit shapes, primitives and models, seen in the
// screenshot the game takes of itself.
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

// One controller in a room of kRoomWidth x kRoomHeight: CREATE at creation, DRAW in its draw
// event; it takes one screenshot (key 113) and quits (27).
gamewriter::RGame shotGame(std::int32_t gameId, const std::string& create, const std::string& draw)
{
    gamewriter::RGame game;
    game.gameId = gameId;
    rec::RObject controller;
    controller.events = {
        {0, 0, create},
        {3, 0, "t += 1; if (t == 1) keyboard_lastkey = 113; if (t == 2) keyboard_lastkey = 27;"},
        {8, 0, draw},
    };
    testing_support::placeOneObject(game, controller, {.caption = "", .width = kRoomWidth, .height = kRoomHeight, .speed = 60, .color = kRoomColour});
    return game;
}

// 3D on at creation, a block drawn each frame under a perspective view of the whole room.
gamewriter::RGame blockGame()
{
    return shotGame(4343, "t = 0; d3d_start()",
                    "d3d_set_projection_perspective(0, 0, 64, 48, 0);"
                    "d3d_draw_block(16, 12, -10, 48, 36, 10, -1, 1, 1)");
}

// Plays GAME, which takes one screenshot and ends, and gives the screenshot.
common::CBitmap screenshotOf(const gamewriter::RGame& game)
{
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    common::CBitmap picture;
    if (!gamewriter::WriteGameFile(game, file.string())) {
        ADD_FAILURE() << "the game was not written";
        return picture;
    }
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    EXPECT_TRUE(runner.started());
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    const std::string bytes = testing_support::readFileText(fs::path(scratch.path()) / "screenshot100.bmp");
    std::string error;
    EXPECT_TRUE(picture.loadBMP(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error)) << error;
    return picture;
}

TEST(Runner3D, BlockUnderPerspectiveFillsItsProjectedArea)
{
    const common::CBitmap picture = screenshotOf(blockGame());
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

// Four squares side by side, 16 pixels wide, under lighting with one white light shining
// straight on them (down the z axis, onto their normals) or from behind: a red floor lit
// on, the same lit from behind, a floor textured with a white sprite drawn in red, and a
// model whose vertices are green.
gamewriter::RGame litGame()
{
    gamewriter::RGame game = shotGame(
        4344,
        "t = 0; d3d_start(); d3d_set_culling(false); d3d_set_lighting(true); d3d_light_enable(0, true);"
        "m = d3d_model_create(); d3d_model_primitive_begin(m, pr_trianglefan);"
        "d3d_model_vertex_normal_color(m, 48, 8, 0, 0, 0, 1, c_lime, 1);"
        "d3d_model_vertex_normal_color(m, 48, 40, 0, 0, 0, 1, c_lime, 1);"
        "d3d_model_vertex_normal_color(m, 64, 40, 0, 0, 0, 1, c_lime, 1);"
        "d3d_model_vertex_normal_color(m, 64, 8, 0, 0, 0, 1, c_lime, 1);"
        "d3d_model_primitive_end(m);",
        "d3d_set_projection_ortho(0, 0, 64, 48, 0); draw_set_color(c_red);"
        "d3d_light_define_direction(0, 0, 0, -1, c_white); d3d_draw_floor(0, 8, 0, 16, 40, 0, -1, 1, 1);"
        "d3d_light_define_direction(0, 0, 0, 1, c_white); d3d_draw_floor(16, 8, 0, 32, 40, 0, -1, 1, 1);"
        "d3d_light_define_direction(0, 0, 0, -1, c_white);"
        "d3d_draw_floor(32, 8, 0, 48, 40, 0, sprite_get_texture(0, 0), 1, 1);"
        "draw_set_color(c_white); d3d_model_draw(m, 0, 0, 0, -1);");
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {rec::solidSprite(16, 16, 0xFFFFFFFFu)}));
    return game;
}

// Lit, a shape keeps its colour: the drawing colour and the vertex colours are what the light
// shines on, textured or not; from behind only the ambient light's fifth is left of it.
TEST(Runner3D, LitShapesKeepTheirColours)
{
    const common::CBitmap picture = screenshotOf(litGame());
    ASSERT_EQ(picture.width(), kRoomWidth);
    ASSERT_EQ(picture.height(), kRoomHeight);
    struct Case {
        const char* what;
        int x;
        int brightest;  // 0 red, 1 green
        int least, most;  // its channel's range; the other two stay below 8
    };
    const Case cases[] = {
        {"a red floor lit on", 8, 0, 240, 255},
        {"a red floor lit from behind", 24, 0, 40, 64},
        {"a textured floor drawn in red", 40, 0, 240, 255},
        {"a model of green vertices", 56, 1, 240, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t rgb = picture.rgbAt(c.x, 24);
        const int channels[3] = {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
        for (int i = 0; i < 3; ++i) {
            if (i == c.brightest) {
                EXPECT_GE(channels[i], c.least) << std::hex << rgb;
                EXPECT_LE(channels[i], c.most) << std::hex << rgb;
            } else {
                EXPECT_LT(channels[i], 8) << std::hex << rgb;
            }
        }
    }
}

// A light stays where it was put in the world, whichever camera was in force when it was
// defined: one shining straight down, defined at creation, lights a red floor seen at a slant
// through a camera set in the draw event, and one shining along the floor leaves it dark.
TEST(Runner3D, ALightDefinedBeforeTheCameraShinesFromWhereItWasPut)
{
    struct Case {
        const char* direction;
        int least, most;  // the floor's red
    };
    const Case cases[] = {{"0, 0, -1", 240, 255}, {"1, 0, 0", 40, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        const common::CBitmap picture = screenshotOf(shotGame(
            4345,
            std::string("t = 0; d3d_start(); d3d_set_lighting(true); d3d_light_enable(0, true);"
                        "d3d_light_define_direction(0, ") +
                c.direction + ", c_white);",
            "d3d_set_projection(32, 70, 40, 32, 24, 0, 0, 0, 1); draw_set_color(c_red);"
            "d3d_draw_floor(-200, -200, 0, 264, 248, 0, -1, 1, 1);"));
        ASSERT_EQ(picture.width(), kRoomWidth);
        const std::uint32_t rgb = picture.rgbAt(32, 40);
        EXPECT_GE(int(rgb >> 16 & 0xFF), c.least) << std::hex << rgb;
        EXPECT_LE(int(rgb >> 16 & 0xFF), c.most) << std::hex << rgb;
        EXPECT_LT(int(rgb >> 8 & 0xFF), 8) << std::hex << rgb;
        EXPECT_LT(int(rgb & 0xFF), 8) << std::hex << rgb;
    }
}

}  // namespace
