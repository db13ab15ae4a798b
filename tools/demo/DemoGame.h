// DemoGame.h: the demo game: a player moved with the arrow keys among balls that bounce
// between walls; every bounce scores, and the caption shows the score.
#pragma once
#include "GameWriter/GameRecords.h"

namespace quon::demo {

using namespace quon::records;

inline constexpr std::int32_t kPlayer = 0, kBall = 1, kWall = 2;
// Where the player starts, and how far one step of an arrow key moves it.
inline constexpr std::int32_t kPlayerX = 312, kPlayerY = 400, kPlayerStep = 4;
inline constexpr std::uint32_t kPlayerColour = 0xff40e040;
inline constexpr std::int32_t kRoomColour = 0x402010;

inline gamewriter::RGame demoGame()
{
    gamewriter::RGame game;
    game.gameId = 7001;
    // Loading shows the editor's own bar, as in any game it builds.
    game.options = gamewriter::OptionsBlock({.builtInPictures = true});
    game.sections[gamewriter::SEC_SPRITES] = gamewriter::RegistrySection(
        400, slots("sprite", {solidSprite(16, 16, kPlayerColour), solidSprite(16, 16, 0xffe04040),
                              solidSprite(32, 32, 0xff808080)}));

    RObject player{.sprite = kPlayer, .depth = -10};
    player.events = {
        {5, 37, "x -= 4"}, {5, 39, "x += 4"}, {5, 38, "y -= 4"}, {5, 40, "y += 4"},
        // The player bounces a ball back and scores more for it.
        {4, kBall, "score += 10"},
    };
    RObject ball{.sprite = kBall};
    ball.events = {
        {4, kWall, "hspeed = -hspeed; score += 1"},
        {4, kPlayer, "hspeed = -hspeed"},
        // Balls that leave the room come back in at the top.
        {7, 0, "y = 32; x = 320"},
    };
    RObject wall{.sprite = kWall, .solid = true};
    game.sections[gamewriter::SEC_OBJECTS] =
        gamewriter::RegistrySection(400, slots("object", {object(player), object(ball), object(wall)}));

    RRoom room{.caption = "Velmora Demo", .width = 640, .height = 480, .speed = 30, .color = kRoomColour};
    std::int32_t id = 100001;
    for (std::int32_t y = 0; y < 480; y += 32) {
        room.instances.push_back({0, y, kWall, id++});
        room.instances.push_back({608, y, kWall, id++});
    }
    room.instances.push_back({kPlayerX, kPlayerY, kPlayer, id++});
    for (std::int32_t k = 0; k < 5; ++k) room.instances.push_back({100 + 80 * k, 60 + 60 * k, kBall, id++});
    // Each ball starts with its own speed.
    room.code = "with (1) { hspeed = 2 + y / 60; }";
    game.sections[gamewriter::SEC_ROOMS] = roomSection({quon::records::room(room)}, id);
    game.sections[gamewriter::SEC_ROOMORDER] = gamewriter::RoomOrderSection({0});
    return game;
}


}  // namespace quon::demo
