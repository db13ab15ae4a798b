// room_queries: the room's hottest queries with N instances of one 16 x 16 sprite spread
// over a 2048 x 2048 room: a point test against every instance, an instance against
// every other, walking one object's list, and the per-frame depth sort of a room that
// is already in order and of one whose depths all changed. Then instances looked up by id
// from a script (`with (id)`, `id.x`, `instance_exists(id)`) in rooms of 1,000, 10,000
// and 100,000 instances: the same 1,000 ids spread over each room, so only the room's
// size differs; the last line is the worst growth of a lookup from 1,000 to 100,000.
// Run: build/bench/room_queries [N [rounds of the id lookups, default 200]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <time.h>
#include <cstdlib>
#include <random>

#include "BenchRoom.h"
#include "Code/Code_Exec.h"
#include "Code/Code_Main.h"
#include "Global/Run_Global.h"
#include "Instance/Instance_World.h"
#include "Main/Main_Game.h"
#include "Object/Object_Main.h"
#include "Room/Room_Class.h"
#include "Sprite/Sprite_Main.h"

using namespace quon;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

constexpr int kIds = 1000;
int lookupRounds = 200;

// Nanoseconds one lookup of LOOKUP (a statement on the id in d) costs in a room of N
// instances, the script loop included; best of five, in processor time (a loaded machine
// stretches it less than the wall clock).
double lookupNs(int n, const std::string& lookup)
{
    CRoom room;
    std::mt19937 random(5);
    bench::fillRoom(room, n, random);
    RUN_ROOM = &room;
    RUN_WORLD = &room;
    const std::int32_t first = room.GETINSTANCE(0)->I_ID;
    const std::string text = "var k, d, s; s = 0; repeat " + std::to_string(lookupRounds) + " { for (k = 0; k < " +
                             std::to_string(kIds) + "; k += 1) { d = " + std::to_string(first) + " + k * " +
                             std::to_string(n / kIds) + "; " + lookup + " } } return s;";
    auto code = CCode::CREATE(text, false);
    if (!code->COMPILE()) return 0;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        RValue result;
        const double start = processorSeconds();
        EXECUTEIT(room.GETINSTANCE(0), room.GETINSTANCE(0), *code, result);
        best = std::min(best, processorSeconds() - start);
    }
    RUN_ROOM = nullptr;
    RUN_WORLD = nullptr;
    return best * 1e9 / (double(kIds) * lookupRounds);
}

}  // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (argc > 2) lookupRounds = std::max(1, std::atoi(argv[2]));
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

    const struct {
        const char* name;
        const char* lookup;
    } lookups[] = {{"with (id)", "with (d) s += x;"},
                   {"id.x", "s += d.x;"},
                   {"instance_exists(id)", "s += instance_exists(d);"}};
    double worst = 0;
    for (const auto& l : lookups) {
        const double small = lookupNs(1000, l.lookup), middle = lookupNs(10000, l.lookup),
                     large = lookupNs(100000, l.lookup);
        std::printf("%-20s %8.1f ns at 1,000  %8.1f ns at 10,000  %8.1f ns at 100,000 instances\n", l.name, small,
                    middle, large);
        worst = std::max(worst, large / small);
    }
    std::printf("id_lookup_scaling_100000_vs_1000=%.3f\n", worst);
    return 0;
}
