// room_steps: steps a room of N moving instances of three objects, two of which have
// collision events with each other, with no window and drawing off; the room grows with N
// so that the instances stay as dense. Prints steps per second with the collision broad
// phase on and off (off is left out above 10,000: it takes minutes), and how the time per
// instance grows from 10,000 to 50,000 and to 100,000. Times are processor time, each
// size's the best of a few rounds that take the sizes in turn, on one processor.
// With two arguments, N and S, it only plays S steps of the room of N instances, for
// counting instructions and cache misses under valgrind: the counts of two runs with
// different S, subtracted, are those of the steps alone.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>

#include "BenchProcessor.h"
#include "GameWriter/GameRecords.h"
#include "Main/Main_Game.h"
#include "Object/Object_Class.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_Handle.h"
#include "Run/Run_Main.h"
#include "Run/Run_World.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Main.h"

namespace {

using namespace quon;

void loadGame()
{
    common::CStream spriteRecord(records::solidSprite(8, 8, 0xffffffff));
    auto sprite = std::make_unique<CSprite>();
    sprite->LOADFROMSTREAM(spriteRecord);
    SPRITES().put(0, "block", std::move(sprite));

    const records::RObject objects[] = {
        {.sprite = 0, .events = {{4, 1, "hspeed = -hspeed"}}},
        {.sprite = 0, .events = {{4, 0, "vspeed = -vspeed"}}},
        {.sprite = 0},
    };
    for (std::int32_t i = 0; i < 3; ++i) {
        common::CStream s(records::object(objects[i]));
        auto o = std::make_unique<CObject>();
        o->LOADFROMSTREAM(s);
        o->COMPILE();
        OBJECTS().put(i, "object" + std::to_string(i), std::move(o));
    }
}

// Room area per instance: 10,000 instances fill 4000 x 4000.
constexpr double kAreaPerInstance = 1600;

std::int32_t roomSide(std::int32_t n) { return static_cast<std::int32_t>(std::lround(std::sqrt(kAreaPerInstance * n))); }

void makeRoom(std::int32_t n)
{
    ROOM_INIT();
    auto room = std::make_unique<CRoom>();
    const std::int32_t side = roomSide(n);
    room->R_WIDTH = room->R_HEIGHT = side;
    // Fast enough that the frame wait never waits: above a million steps a second a
    // frame lasts 0 microseconds. At exactly a million it lasts 1, and the loop's clock,
    // which counts whole milliseconds, then spins to the next one after every step.
    room->R_SPEED = 2000000;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(0, side - 10), speed(-3, 3);
    for (std::int32_t i = 0; i < n; ++i) {
        CInstance* inst = room->ADDINSTANCE(place(random), place(random), i % 3);
        inst->SET_HSPEED(speed(random));
        inst->SET_VSPEED(speed(random));
    }
    ROOMS().put(0, "room", std::move(room));
    ROOMLIST = {0};
}

// Processor time: on a shared machine, waiting for a core (or the loop's wait for the
// next millisecond) says nothing about the step.
double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void startRoom(std::int32_t n)
{
    makeRoom(n);
    NEW_ROOM = NEW_ROOM_NONE;
    RUN_RUNNING = true;
    STARTGAME();
    MAINLOOP(1);
}

// Rounds of the timed runs: each size's figure is the best of them.
constexpr std::int32_t kRounds = 5;

// Nothing keeps the instances in the room, so a room played on empties and meets less
// and less: 10,000 instances met about 350 times a step at first and 30 times after
// 2,000 steps, while 100,000 met about 3,000 times a step all through the 150 steps of a
// second. So each room is played for a 1/80 of its side in steps: the instances, about
// 1.7 pixels a step along each axis, have then left about 4% of it, whatever its size.
// The next steps are those of the same room made afresh, which is not timed.
std::int32_t stepsPerRoom(std::int32_t n) { return std::max(roomSide(n) / 80, 1); }

// Steps per second of processor time over one second of steps (at least three) of the
// room of N instances, made afresh every stepsPerRoom steps, so that every round plays
// the same steps.
double stepsPerSecond(std::int32_t n)
{
    const std::int32_t perRoom = stepsPerRoom(n);
    std::int64_t steps = 0;
    double seconds = 0;
    while (seconds < 1.0 || steps < 3) {
        startRoom(n);
        const double start = cpuNow();
        double played = 0;
        for (std::int32_t s = 0; s < perRoom && (seconds + played < 1.0 || steps < 3); ++s) {
            MAINLOOP(1);
            ++steps;
            played = cpuNow() - start;
        }
        seconds += played;
        RUN_ENDGAME();
    }
    return static_cast<double>(steps) / seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CGame game;
    loadGame();
    DRAW_AUTOMATIC = false;
    COLLISION_BROADPHASE = true;
    if (argc == 3) {
        const std::int32_t n = std::atoi(argv[1]), steps = std::atoi(argv[2]);
        startRoom(n);
        for (std::int32_t s = 0; s < steps; ++s) MAINLOOP(1);
        RUN_ENDGAME();
        std::printf("instances=%d steps=%d\n", n, steps);
        return 0;
    }
    // The same rooms with the collision broad phase on and off. The processors of this
    // machine change speed from minute to minute, so one measurement of each size, one
    // after the other, would set a fast moment against a slow one: each round takes every
    // size in turn, and each size's figure is its best round.
    bench::stayOnOneProcessor();
    const std::int32_t sizes[] = {1000, 10000, 50000, 100000};
    double on[std::size(sizes)] = {}, off[std::size(sizes)] = {};
    for (std::int32_t round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            COLLISION_BROADPHASE = true;
            on[i] = std::max(on[i], stepsPerSecond(sizes[i]));
            COLLISION_BROADPHASE = false;
            if (sizes[i] <= 10000) off[i] = std::max(off[i], stepsPerSecond(sizes[i]));
        }
    }
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        std::printf("instances=%d steps_per_second=%.1f broad_phase_off=%.1f\n", sizes[i], on[i], off[i]);
    const double at10000 = on[1], at50000 = on[2], at100000 = on[3];
    COLLISION_BROADPHASE = true;
    std::printf("steps_per_second_10000=%.1f\n", at10000);
    // Time per instance at 50,000 over the same at 10,000: 1 is linear.
    std::printf("scaling_50000_vs_10000=%.3f\n", (at10000 * 10000) / (at50000 * 50000));
    std::printf("steps_per_second_100000=%.1f\n", at100000);
    std::printf("scaling_100000_vs_10000=%.3f\n", (at10000 * 10000) / (at100000 * 100000));
    return 0;
}
