// Games that draw with the drawing built-ins in their draw event, played end to end
// through the built runner program: the picture is checked by a screenshot or as the
// window shows it, and what the game read back from the window, in the draw event and in
// a step, comes in its title.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Each shape names the pixels it covers by their room coordinates; at every window scale
// those pixels are drawn whole (all scale x scale screen pixels of each) and the pixels
// just past its ends are not touched. A sloped line is drawn one room pixel thick at the
// window's own resolution, as every sloped edge is: scaled up, it covers most of each
// of its pixels.
struct RShape {
    const char* code;
    std::uint32_t rgb;
    std::vector<std::pair<int, int>> covered, untouched;
    bool sloped = false;
};

const RShape kShapes[] = {
    {"draw_set_color(c_white); draw_point(5, 6);", 0xffffff, {{5, 6}}, {{4, 6}, {6, 6}, {5, 5}, {5, 7}}},
    {"draw_point_color(9, 6, c_red);", 0xff0000, {{9, 6}}, {{8, 6}, {10, 6}, {9, 5}, {9, 7}}},
    {"draw_set_color(c_white); draw_line(3, 12, 12, 12);", 0xffffff, {{3, 12}, {7, 12}, {12, 12}},
     {{2, 12}, {13, 12}, {3, 11}, {12, 13}}},
    {"draw_line_color(16, 14, 16, 3, c_lime, c_lime);", 0x00ff00, {{16, 3}, {16, 9}, {16, 14}},
     {{16, 2}, {16, 15}, {15, 3}, {17, 14}}},
    {"draw_set_color(c_white); draw_line(40, 3, 47, 10);", 0xffffff, {{40, 3}, {43, 6}, {47, 10}},
     {{39, 2}, {48, 11}, {41, 3}, {47, 9}}, true},
    {"draw_set_color(c_white); draw_rectangle(20, 3, 27, 9, 1);", 0xffffff,
     {{20, 3}, {27, 3}, {27, 9}, {20, 9}, {23, 3}, {20, 6}},
     {{23, 6}, {21, 4}, {19, 3}, {28, 9}, {20, 2}, {27, 10}}},
    {"draw_set_color(c_white); draw_rectangle(36, 9, 30, 3, 0);", 0xffffff, {{30, 3}, {36, 3}, {33, 6}, {36, 9}},
     {{29, 3}, {37, 9}, {30, 2}, {36, 10}}},
    {"draw_rectangle_color(20, 14, 27, 20, c_yellow, c_yellow, c_yellow, c_yellow, 0);", 0xffff00,
     {{20, 14}, {27, 14}, {23, 17}, {27, 20}}, {{19, 14}, {20, 13}, {28, 20}, {27, 21}}},
    {"draw_rectangle_color(30, 14, 36, 20, c_aqua, c_aqua, c_aqua, c_aqua, 1);", 0x00ffff,
     {{30, 14}, {36, 14}, {36, 20}, {30, 20}}, {{33, 17}, {31, 15}, {29, 14}, {37, 20}}},
};

// A black room 64 x 32 whose one instance draws every shape and says so in the caption
// once a frame is shown.
gamewriter::RGame shapesGame(int scale)
{
    gamewriter::RGame game;
    game.gameId = 4344;
    gamewriter::ROptions options;
    options.scale = scale;
    game.options = gamewriter::OptionsBlock(options);
    std::string draw;
    for (const RShape& shape : kShapes) draw += shape.code;
    rec::RObject painter;
    painter.events = {{0, 0, "t = 0;"}, {3, 0, "t += 1; if (t == 2) room_caption = 'drawn';"}, {8, 0, draw}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(painter)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 32, .speed = 30, .color = 0};
    room.instances.push_back({0, 0, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100001);
    return game;
}

TEST(RunnerDrawing, PointsLinesAndRectanglesCoverTheirPixelsAtEveryScale)
{
    for (const int scale : {100, 200, 300}) {
        SCOPED_TRACE(testing::Message() << scale << " %");
        const testing_support::CScratchFolder scratch;
        const fs::path file = fs::path(scratch.path()) / "shapes.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(shapesGame(scale), file.string()));
        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("drawn")) << runner.output();
        const int k = scale / 100;
        common::CBitmap shown;
        // The last shape drawn is there: the frame is whole.
        ASSERT_TRUE(runner.waitForPicture([&](const common::CBitmap& p) {
            shown = p;
            return p.width() == 64 * k && p.height() == 32 * k && p.rgbAt(30 * k, 14 * k) == 0x00ffff;
        })) << runner.output();
        // Where VELMORA_SHOTS names a folder, the picture is kept there.
        if (const char* shots = std::getenv("VELMORA_SHOTS")) {
            const std::vector<std::uint8_t> bmp = shown.saveBMP();
            std::ofstream(fs::path(shots) / ("shapes-" + std::to_string(scale) + ".bmp"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
        }
        for (const RShape& shape : kShapes) {
            SCOPED_TRACE(shape.code);
            const bool whole = !shape.sloped || k == 1;
            for (const auto& [x, y] : shape.covered) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                int lit = 0;
                for (int i = 0; i < k * k; ++i) lit += shown.rgbAt(x * k + i % k, y * k + i / k) == shape.rgb;
                if (whole)
                    EXPECT_EQ(lit, k * k);
                else
                    EXPECT_GT(2 * lit, k * k);
            }
            for (const auto& [x, y] : shape.untouched) {
                SCOPED_TRACE(testing::Message() << "beside, pixel " << x << "," << y);
                int lit = 0;
                for (int i = 0; i < k * k; ++i) lit += shown.rgbAt(x * k + i % k, y * k + i / k) != 0;
                if (whole)
                    EXPECT_EQ(lit, 0);
                else
                    EXPECT_LT(2 * lit, k * k);
            }
        }
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
    }
}

}  // namespace
