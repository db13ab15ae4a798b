// A room crowded with instances of sprites of several sizes, played end to end through the
// built runner program: after the window changed mode twice and a sprite took another's
// images while playing, the screenshot shows every instance where its depth puts it.
#include <gtest/gtest.h>

#include <string>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Quon70/Quon70_Screenshot.h"

namespace {

namespace rec = quon::records;

// The second step changes the window's mode there and back; the third gives sprite 1 the
// images of sprite 0; the fifth takes the screenshot.
const std::string kStep =
    "t += 1; if (t == 2) { window_set_size(160, 60); window_set_size(320, 120); }"
    "if (t == 3) sprite_assign(1, 0);"
    "if (t == 5) { room_caption = 'shot'; keyboard_lastkey = 113; }";

gamewriter::RGame crowdedGame()
{
    gamewriter::RGame game;
    game.gameId = 4346;
    game.sections[gamewriter::SEC_SPRITES] = gamewriter::RegistrySection(
        400, rec::slots("sprite", {rec::solidSprite(16, 16, 0xFFFF0000u), rec::solidSprite(12, 10, 0xFF00FF00u),
                                   rec::coloursSprite(8, 8, {0xFF0000FFu, 0xFFFFFF00u}),
                                   rec::solidSprite(600, 20, 0xFFFF00FFu)}));
    rec::RObject controller{.events = {{0, 0, "t = 0;"}, {3, 0, kStep}}};
    rec::RObject red{.sprite = 0, .depth = 0};
    rec::RObject green{.sprite = 1, .depth = -1};
    rec::RObject yellow{.sprite = 2, .depth = -2, .events = {{0, 0, "image_speed = 0; image_index = 1;"}}};
    rec::RObject wide{.sprite = 3, .depth = 5};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(
        400, rec::slots("object", {rec::object(controller), rec::object(red), rec::object(green), rec::object(yellow),
                                   rec::object(wide)}));
    rec::RRoom room{.caption = "", .width = 320, .height = 120, .speed = 30, .color = 0x404040};
    std::int32_t id = 100001;
    room.instances.push_back({0, 0, 0, id++});
    // Created in the order that depth reverses.
    room.instances.push_back({22, 16, 3, id++});
    room.instances.push_back({20, 14, 2, id++});
    room.instances.push_back({10, 10, 1, id++});
    room.instances.push_back({5, 95, 1, id++});
    room.instances.push_back({0, 100, 4, id++});
    // A crowd of the three small sprites in turn, over the middle of the room.
    for (std::int32_t k = 0; k < 1500; ++k)
        room.instances.push_back({60 + k * 7 % 200, 30 + k * 13 % 50, 1 + k % 3, id++});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, id);
    return game;
}

TEST(RunnerSprites, InstancesCoverEachOtherByDepthAfterModeChangesAndChangedSprites)
{
    const common::CBitmap picture = testing_support::playToScreenshot(crowdedGame(), "shot");
    ASSERT_EQ(picture.width(), 320);
    ASSERT_EQ(picture.height(), 120);
    testing_support::expectPixels(
        picture, {
                     {11, 11, 0xff0000},  // red alone
                     {21, 15, 0xff0000},  // sprite 1, once green, now a copy of red
                     {34, 28, 0xff0000},  // past where green ended
                     {24, 18, 0xffff00},  // the second image of sprite 2 over both
                     {29, 23, 0xffff00},
                     {31, 25, 0xff0000},
                     {8, 102, 0xff0000},  // red over the wide sprite
                     {100, 110, 0xff00ff},
                     {310, 118, 0xff00ff},
                     {100, 20, 0x404040},
                     {50, 60, 0x404040},
                 });
    // Yellow on top of the crowd where its third instance, a yellow one, stands at (74, 56).
    testing_support::expectPixels(picture, {{76, 58, 0xffff00}});
}

}  // namespace
