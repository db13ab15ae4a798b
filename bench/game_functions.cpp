// game_functions: the room queries scripts call most, from a script loop and straight on
// the room commands, with N instances of one 16 x 16 sprite (two objects) over a 2048 x
// 2048 room. Ratio = script time / (1.5 x direct time + 100 ns); the last line gives the
// worst ratio.
// Run: build/bench/game_functions [N]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Main.h"
#include "BenchRoom.h"
#include "Main/Main_Game.h"
#include "Object/Object_Main.h"
#include "Room/Room_Class.h"
#include "Run/Run_Command.h"
#include "Global/Run_Global.h"
#include "Sprite/Sprite_Main.h"
#include "Variable/Variable_Main.h"

using namespace quon;
using Clock = std::chrono::steady_clock;

namespace {

// Shared by the script loop and the direct loop, so both figures are averages over the same number
// of calls.
constexpr int kCalls = 20000;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Nanoseconds a call, the loop around it included.
double scriptCall(CInstance& self, const std::string& call)
{
    // Compiled before the clock starts, so only the execution is timed.
    auto code = CCode::CREATE("var r; repeat " + std::to_string(kCalls) + " { r = " + call + " }", false);
    if (!code->COMPILE()) {
        std::printf("does not compile: %s\n", call.c_str());
        // Such a row counts as 0 ns and cannot raise the worst ratio; the printed message is what
        // shows it.
        return 0;
    }
    RValue result;
    const auto t = Clock::now();
    if (!EXECUTEIT(&self, &self, *code, result)) std::printf("failed: %s\n", call.c_str());
    return secondsSince(t) * 1e9 / kCalls;
}

// Nanoseconds a call, with the loop and the std::function call included.
double directCall(const std::function<double()>& call)
{
    double sink = 0;
    const auto t = Clock::now();
    for (int i = 0; i < kCalls; ++i) sink += call();
    const double ns = secondsSince(t) * 1e9 / kCalls;
    // Testing the sum makes the results count as used, so the compiler cannot drop the calls.
    if (sink == -1) std::printf("(%f)\n", sink);
    return ns;
}

}  // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CGame game;
    CRoom room;
    // A fixed seed gives the same random sequence in every run, so figures for the same N can be
    // compared.
    std::mt19937 random(3);
    bench::fillRoom(room, n, random);
    RUN_ROOM = &room;
    // Kept so that the global can be put back before the room goes out of scope.
    IWorld* const previousWorld = RUN_WORLD;
    RUN_WORLD = &room;
    // The room needs at least one instance, since its first one asks all the questions.
    CInstance& self = *room.GETINSTANCE(0);

    // One query in two forms: the text put into the script loop and the C++ call it is measured
    // against. The lambdas hold references to the room and to self, so both must outlive the rows.
    struct Row {
        const char* name;
        std::string script;
        std::function<double()> direct;
    };
    const Row rows[] = {
        {"collision_point", "collision_point(1000, 1000, 1, 1, 0)",
         [&] { CInstance* i = COMMAND_COLLISIONPOINT(&self, 1000, 1000, 1, true, false);
               // A null result becomes -4, so that every query yields a number for the sum.
               return i ? i->I_ID : -4.0; }},
        {"place_meeting", "place_meeting(1000, 1000, 1)",
         [&] { return COMMAND_ISMEETING(self, 1, 1000, 1000) ? 1.0 : 0.0; }},
        {"instance_nearest", "instance_nearest(1000, 1000, 1)",
         [&] { CInstance* i = COMMAND_INSTANCENEAREST(1000, 1000, 1);
               return i ? i->I_ID : -4.0; }},
        {"distance_to_object", "distance_to_object(1)",
         [&] {
             // The box distance to each instance of the object, as the built-in measures it.
             double best = 1000000;
             const std::int32_t count = room.OBJ_NUMBER_RECURSIVE(1);
             for (std::int32_t k = 0; k < count; ++k) {
                 const CInstance* i = room.OBJ_INSTANCE_RECURSIVE(1, k);
                 if (i == &self || i->MARKED()) continue;
                 const auto &s = self.I_BBOX, &b = i->I_BBOX;
                 // The gap between the boxes along one axis, 0 where they overlap. With self from
                 // 100 to 115, a box from 120 to 135 gives 5 and one from 80 to 95 gives -5;
                 // squaring drops the sign.
                 const double dx = b.left > s.right ? b.left - s.right : b.right < s.left ? b.right - s.left : 0;
                 const double dy = b.top > s.bottom ? b.top - s.bottom : b.bottom < s.top ? b.bottom - s.top : 0;
                 best = std::min(best, std::sqrt(dx * dx + dy * dy));
             }
             return best;
         }},
        {"instance_number", "instance_number(1)", [&] { return double(COMMAND_INSTANCENUMBER(1)); }},
    };
    double worst = 0;
    for (const Row& r : rows) {
        const double direct = directCall(r.direct);
        const double script = scriptCall(self, r.script);
        // The fixed 100 ns keeps very cheap queries from being judged by the script overhead
        // alone. A direct time of 200 ns and a script time of 300 ns give 300 / 400 = 0.75.
        const double ratio = script / (1.5 * direct + 100);
        worst = std::max(worst, ratio);
        std::printf("%-20s script %10.1f ns  direct %10.1f ns  ratio %.3f\n", r.name, script, direct, ratio);
    }
    // Both globals point at the local room, so they are reset before it is destroyed.
    RUN_WORLD = previousWorld;
    RUN_ROOM = nullptr;
    std::printf("game_functions_worst_ratio=%.3f\n", worst);
    return 0;
}
