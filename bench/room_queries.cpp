// room_queries: the room's hottest queries with N instances of one 16 x 16 sprite spread
// over a 2048 x 2048 room: a point test against every instance, an instance against
// every other, walking one object's list, and the per-frame depth sort of a room that
// is already in order and of one whose depths all changed.
// Run: build/bench/room_queries [N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "BenchRoom.h"
#include "Main/Main_Game.h"
#include "Object/Object_Main.h"
#include "Room/Room_Class.h"
#include "Sprite/Sprite_Main.h"

using namespace quon;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

}  // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CGame game;
    CRoom room;
    std::mt19937 random(3);
    bench::fillRoom(room, n, random);
    std::uniform_real_distribution<double> place(0, 2048);

    auto t = Clock::now();
    long hits = 0, tests = 0;
    for (int q = 0; q < 2000; ++q) {
        const double x = place(random), y = place(random);
        for (std::int32_t i = 0; i < room.R_NUMB(); ++i) hits += room.GETINSTANCE(i)->COLLISION_POINT(x, y, true);
        tests += room.R_NUMB();
    }
    std::printf("point tests:      %8.1f million per second (%ld hits)\n", tests / secondsSince(t) / 1e6, hits);

    t = Clock::now();
    tests = hits = 0;
    for (std::int32_t a = 0; a < room.R_NUMB(); ++a)
        for (std::int32_t b = 0; b < room.OBJ_NUMBER(1); ++b, ++tests)
            hits += room.GETINSTANCE(a)->COLLISION_INSTANCE(*room.OBJ_INSTANCE(1, b), true);
    std::printf("instance tests:   %8.1f million per second (%ld hits)\n", tests / secondsSince(t) / 1e6, hits);

    t = Clock::now();
    double sum = 0;
    for (int q = 0; q < 2000; ++q)
        for (std::int32_t i = 0; i < room.OBJ_NUMBER_RECURSIVE(0); ++i) sum += room.OBJ_INSTANCE_RECURSIVE(0, i)->I_X;
    std::printf("object list walk: %8.1f million instances per second (sum %.0f)\n",
                2000.0 * room.OBJ_NUMBER_RECURSIVE(0) / secondsSince(t) / 1e6, sum);

    room.SORTINSTANCES();
    t = Clock::now();
    for (int q = 0; q < 1000; ++q) room.SORTINSTANCES();
    std::printf("sorted room:      %8.2f microseconds per frame\n", secondsSince(t) / 1000 * 1e6);
    t = Clock::now();
    for (int q = 0; q < 100; ++q) {
        for (std::int32_t i = 0; i < room.R_NUMB(); ++i) room.GETINSTANCE(i)->I_DEPTH = place(random);
        room.SORTINSTANCES();
    }
    std::printf("all depths moved: %8.2f microseconds per frame\n", secondsSince(t) / 100 * 1e6);
    return 0;
}
