// A game played end to end through the built runner program that stores texture ids at
// creation, as 3D games do to texture their shapes, changes the window's video mode, and
// shows in a screenshot that each stored id still draws its own image.
#include <gtest/gtest.h>

#include <string>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Quon70/Quon70_Screenshot.h"

namespace {

// Two backgrounds made at creation, red and lime, then a copy of the game file's blue
// sprite: a mode change makes sprites' textures before backgrounds', so ids handed out
// afresh would swap between them.
const std::string kCreate =
    "ta = background_get_texture(background_create_color(16, 16, c_red, true));"
    "tb = background_get_texture(background_create_color(16, 16, c_lime, true));"
    "ts = sprite_get_texture(sprite_duplicate(0), 0); t = 0;";
// The second step sizes the window up and back, two mode changes; the fourth takes the
// screenshot.
const std::string kStep =
    "t += 1; if (t == 2) { window_set_size(128, 96); window_set_size(64, 48); }"
    "if (t == 4) { room_caption = 'shot'; keyboard_lastkey = 113; }";
// Each stored id textures a quarter of the room; the bottom right one stays bare.
const std::string kDraw =
    "draw_set_color(c_white);"
    "draw_primitive_begin_texture(pr_trianglestrip, ta);"
    "draw_vertex_texture(0, 0, 0, 0); draw_vertex_texture(32, 0, 1, 0);"
    "draw_vertex_texture(0, 24, 0, 1); draw_vertex_texture(32, 24, 1, 1); draw_primitive_end();"
    "draw_primitive_begin_texture(pr_trianglestrip, tb);"
    "draw_vertex_texture(32, 0, 0, 0); draw_vertex_texture(64, 0, 1, 0);"
    "draw_vertex_texture(32, 24, 0, 1); draw_vertex_texture(64, 24, 1, 1); draw_primitive_end();"
    "draw_primitive_begin_texture(pr_trianglestrip, ts);"
    "draw_vertex_texture(0, 24, 0, 0); draw_vertex_texture(32, 24, 1, 0);"
    "draw_vertex_texture(0, 48, 0, 1); draw_vertex_texture(32, 48, 1, 1); draw_primitive_end();";

gamewriter::RGame texturedGame()
{
    gamewriter::RGame game = testing_support::controllerGame(4345, kCreate, kStep, kDraw);
    const quon::records::Bytes blue = quon::records::solidSprite(16, 16, 0xFF0000FFu);
    game.sections[gamewriter::SEC_SPRITES] = gamewriter::RegistrySection(400, quon::records::slots("sprite", {blue}));
    return game;
}

TEST(RunnerTextureIds, StoredTextureIdsDrawTheirImagesAfterTheWindowChangesMode)
{
    const common::CBitmap picture = testing_support::playToScreenshot(texturedGame(), "shot");
    ASSERT_EQ(picture.width(), 64);
    testing_support::expectPixels(picture, {{16, 12, 0xff0000}, {48, 12, 0x00ff00}, {16, 36, 0x0000ff},
                                            {48, 36, 0x103060}});
}

}  // namespace
