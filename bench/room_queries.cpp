// room_queries: the room's hottest queries with N instances of one 16 x 16 sprite spread
// over a 2048 x 2048 room: a point test against every instance, an instance against
// every other, walking one object's list, and the per-frame depth sort of a room that
// is already in order and of one whose depths all changed. Then instances looked up by id
// from a script (`with (id)`, `id.x`, `instance_exists(id)`) in rooms of 1,000, 10,000
// and 100,000 instances: the same 1,000 ids spread over each room, so only the room's
// size differs; the last line is the worst growth of a lookup from 1,000 to 100,000.
// The run stays on one processor, and the lookups take the three rooms in turn.
// Run: build/bench/room_queries [N [rounds of the id lookups, default 200]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <time.h>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "BenchProcessor.h"
#include "BenchRoom.h"
#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Main.h"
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

// A room of N instances and a script that looks up the same kIds ids in it, spread over
// the room, with LOOKUP (a statement on the id in d), lookupRounds times.
struct RLookupRoom {
    CRoom room;
    std::unique_ptr<CCode> code;
};

std::unique_ptr<RLookupRoom> makeLookupRoom(std::int32_t n, const std::string& lookup)
{
    auto made = std::make_unique<RLookupRoom>();
    std::mt19937 random(5);
    bench::fillRoom(made->room, n, random);
    const std::int32_t first = made->room.GETINSTANCE(0)->I_ID;
    const std::string text = "var k, d, s; s = 0; repeat " + std::to_string(lookupRounds) + " { for (k = 0; k < " +
                             std::to_string(kIds) + "; k += 1) { d = " + std::to_string(first) + " + k * " +
                             std::to_string(n / kIds) + "; " + lookup + " } } return s;";
    made->code = CCode::CREATE(text, false);
    if (!made->code->COMPILE()) return nullptr;
    return made;
}

// Processor seconds of one run of the room's script, the script loop included (a loaded
// machine stretches processor time less than the wall clock).
double lookupSeconds(RLookupRoom& r)
{
    RUN_ROOM = &r.room;
    RUN_WORLD = &r.room;
    RValue result;
    const double start = processorSeconds();
    EXECUTEIT(r.room.GETINSTANCE(0), r.room.GETINSTANCE(0), *r.code, result);
    const double seconds = processorSeconds() - start;
    RUN_ROOM = nullptr;
    RUN_WORLD = nullptr;
    return seconds;
}

constexpr std::int32_t kLookupSizes[] = {1000, 10000, 100000};

// Nanoseconds one lookup of LOOKUP costs in rooms of each of kLookupSizes instances; best
// of five rounds, each of which runs the rooms in turn, so that a processor changing speed
// between two sizes' runs does not set a fast moment against a slow one.
std::vector<double> lookupNs(const std::string& lookup)
{
    std::vector<std::unique_ptr<RLookupRoom>> rooms;
    for (std::int32_t n : kLookupSizes) {
        rooms.push_back(makeLookupRoom(n, lookup));
        if (!rooms.back()) return std::vector<double>(std::size(kLookupSizes), 0.0);
    }
    std::vector<double> best(rooms.size(), 1e30);
    for (int round = 0; round < 5; ++round)
        for (std::size_t i = 0; i < rooms.size(); ++i) best[i] = std::min(best[i], lookupSeconds(*rooms[i]));
    for (double& b : best) b = b * 1e9 / (double(kIds) * lookupRounds);
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (argc > 2) lookupRounds = std::max(1, std::atoi(argv[2]));
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::stayOnOneProcessor();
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
        const std::vector<double> ns = lookupNs(l.lookup);
        const double small = ns[0], middle = ns[1], large = ns[2];
        std::printf("%-20s %8.1f ns at 1,000  %8.1f ns at 10,000  %8.1f ns at 100,000 instances\n", l.name, small,
                    middle, large);
        worst = std::max(worst, large / small);
    }
    std::printf("id_lookup_scaling_100000_vs_1000=%.3f\n", worst);
    return 0;
}
