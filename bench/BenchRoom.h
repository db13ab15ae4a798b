// BenchRoom.h: the room the room benchmarks share: one 16 x 16 sprite with box checks,
// two objects of it (depths 0 and 1), and N instances spread over a 2048 x 2048 room.
#pragma once
#include <memory>
#include <random>
#include <string>

#include "Object/Object_Main.h"
#include "Room/Room_Class.h"
#include "Sprite/Sprite_Main.h"

namespace bench {

// Needs a built game (quon::CGame) for the registries; instances alternate between the
// two objects.
inline void fillRoom(quon::CRoom& room, int n, std::mt19937& random)
{
    auto sprite = std::make_unique<quon::CSprite>();
    sprite->I_W = sprite->I_H = 16;
    sprite->I_NUMB = 1;
    sprite->I_BBOX = {0, 0, 15, 15};
    sprite->I_COLCHECK = false;
    quon::SPRITES().put(0, "block", std::move(sprite));
    for (std::int32_t i = 0; i < 2; ++i) {
        auto object = std::make_unique<quon::CObject>();
        object->O_SPRITEINDEX = 0;
        object->O_DEPTH = i;
        quon::OBJECTS().put(i, "object" + std::to_string(i), std::move(object));
    }
    std::uniform_real_distribution<double> place(0, 2048);
    for (int i = 0; i < n; ++i) room.ADDINSTANCE(place(random), place(random), i % 2);
}

}  // namespace bench
