// A game that draws with the drawing built-ins in its draw event, played end to end
// through the built runner program: the picture is checked by a screenshot, and what the
// game read back from the window, in the draw event and in a step, comes in its title.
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

// The draw event reads its own red back, then covers it in blue; the step after the
// frame is shown reads the blue that was presented, not the green it cleared the back
// buffer to itself outside the room drawing.
const char* const kDraw =
    "draw_set_color(c_red); draw_rectangle(0, 0, 15, 15, 0); p = draw_getpixel(5, 5);"
    "draw_set_color(c_blue); draw_rectangle(0, 0, 15, 15, 0);"
    "draw_set_color(c_white); draw_set_circle_precision(8); draw_circle(60, 40, 8, 0);"
    "draw_sprite(0, 0, 100, 20);"
    "draw_set_color(c_yellow); draw_set_halign(fa_right); draw_text(200, 60, 2.5);"
    // Sprites and filled shapes taking turns, then shapes added in two colours.
    "draw_sprite(0, 0, 145, 75); draw_set_color(c_fuchsia); draw_rectangle(150, 80, 169, 99, 0);"
    "draw_sprite(0, 0, 165, 95);"
    "draw_set_blend_mode(bm_add); draw_set_color(c_red); draw_rectangle(180, 80, 199, 99, 0);"
    "draw_set_color(c_blue); draw_rectangle(190, 80, 209, 99, 0); draw_set_blend_mode(bm_normal);";
const char* const kStep =
    "t += 1;"
    "if (t == 3) { draw_clear(c_lime); q = draw_getpixel(5, 5); room_caption = 'drawn ' + string(p) + ' ' + string(q);"
    "  keyboard_lastkey = 113; }"
    "if (t == 4) keyboard_lastkey = 27;";

gamewriter::RGame drawingGame()
{
    gamewriter::RGame game;
    game.gameId = 4343;
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {rec::solidSprite(12, 10, 0xff00c000)}));
    rec::RObject painter;
    painter.events = {{0, 0, "t = 0; p = -1; q = -1;"}, {3, 0, kStep}, {8, 0, kDraw}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(painter)}));
    rec::RRoom room{.caption = "", .width = 240, .height = 120, .speed = 60, .color = 0x404040};
    room.instances.push_back({0, 0, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100001);
    return game;
}

TEST(RunnerDrawing, DrawEventShapesSpritesTextAndReadBack)
{
    const testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "drawing.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(drawingGame(), file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    // Red (255) read inside the drawing, blue (0xFF0000) as last presented in the step.
    EXPECT_TRUE(runner.waitForTitle("drawn 255 16711680")) << runner.output();
    EXPECT_EQ(runner.finish(), 0) << runner.output();

    const std::string bytes = testing_support::readFileText(fs::path(scratch.path()) / "screenshot100.bmp");
    common::CBitmap picture;
    std::string error;
    ASSERT_TRUE(picture.loadBMP(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error))
        << runner.output();
    ASSERT_EQ(picture.width(), 240);
    struct Case {
        int x, y;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {5, 5, 0x0000ff},    {14, 14, 0x0000ff}, {30, 30, 0x404040},  // blue square on the room colour
        {60, 40, 0xffffff},  {70, 40, 0x404040},                     // the circle and beside it
        {100, 20, 0x00c000}, {111, 29, 0x00c000}, {112, 20, 0x404040}, {100, 30, 0x404040},  // the sprite
        {146, 76, 0x00c000}, {150, 80, 0xff00ff}, {166, 96, 0x00c000}, {160, 90, 0xff00ff},  // later on top
        {185, 85, 0xff4040}, {195, 85, 0xff40ff}, {205, 85, 0x4040ff},                       // added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(picture.rgbAt(c.x, c.y), c.rgb);
    }
    // Right-aligned text ends at its point.
    bool leftOfPoint = false, rightOfPoint = false;
    for (int y = 60; y < 75; ++y)
        for (int x = 170; x < 230; ++x)
            if (picture.rgbAt(x, y) == 0xffff00) (x < 200 ? leftOfPoint : rightOfPoint) = true;
    EXPECT_TRUE(leftOfPoint);
    EXPECT_FALSE(rightOfPoint);
}

}  // namespace
