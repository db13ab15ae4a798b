// code_compile: how fast the script front end compiles (lexer to optimiser). Compiles a
// mix of typical programs many times and prints microseconds per compile and per kilobyte;
// then a script calling every built-in once, which is mostly name lookups; then the mix
// again against the game's own names with 1,000 each of objects, sprites, sounds and
// scripts, as every name of a script is looked up among the resources.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Main.h"
#include "Main/Main_Tables.h"
#include "Names/Names_Builtin.h"
#include "Object/Object_Class.h"
#include "Object/Object_Main.h"
#include "Script/Script_Class.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Class.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Main.h"

namespace {

// These are compiled but never run, so the loop counts inside them cost nothing here. Two of them
// use bm_fib and obj_bench, names that main has to supply in both passes over the mix.
const char* const PROGRAMS[] = {
    "var i, s; s = 0; i = 0; while (i < 30000000) { s += i; i += 1; } return s;",
    "var i, s; s = 0; for (i = 1; i <= 10000000; i += 1) s += (i * 3 + 7) mod 11 - (i div 7) / 3 + i / 2; return s;",
    "var s; s = \"\"; repeat (50000) s += \"ab\"; return string_length(s);",
    "var i, n, t; n = 0; for (i = 0; i < 2000000; i += 1) { t = \"x\" + string(i mod 1000) + \"y\"; n += string_length(t); } return n;",
    "var g, i, j, r, s; for (i = 0; i < 200; i += 1) for (j = 0; j < 200; j += 1) g[i, j] = i + j; s = 0; "
    "for (r = 0; r < 250; r += 1) for (i = 0; i < 200; i += 1) for (j = 0; j < 200; j += 1) s += g[i, j]; return s;",
    "if (argument0 < 2) return argument0; return bm_fib(argument0 - 1) + bm_fib(argument0 - 2);",
    "var k; step_size = 1; total = 0; with (obj_bench) count = 0; for (k = 0; k < 100000; k += 1) "
    "with (obj_bench) count += other.step_size; with (obj_bench) other.total += count; return total;",
    "switch (state) { case 0: x += 2 * pi; break; case 1: y -= $FF & 7 << 2; break; default: exit }",
};

// One call of every built-in, each with its declared number of zeros.
std::string everyBuiltinCalled() {
    std::string text;
    for (const common::RBuiltinFunctionName& f : common::BUILTIN_FUNCTIONS) {
        text.append(f.name).append("(");
        // A function declared with three arguments becomes name(0, 0, 0); and a count of zero or
        // less leaves the brackets empty.
        for (std::int32_t i = 0; i < f.argumentCount; ++i)
            text.append(i ? ", 0" : "0");
        text.append(");\r");
    }
    return text;
}

}  // namespace

int main() {
    quon::CODE_REGISTER_ALL();
    quon::CODE_GAME_NAMES = quon::RGameNames();
    quon::CODE_GAME_NAMES.SCRIPT_FIND = [](std::string_view n) { return n == "bm_fib" ? 0 : -1; };
    quon::CODE_GAME_NAMES.RESOURCE_FIND = [](std::string_view n) { return n == "obj_bench" ? 1 : -1; };
    // Source size of one pass over the mix, the basis of both per-KiB figures.
    std::size_t bytes = 0;
    for (const char* p : PROGRAMS)
        bytes += std::string(p).size();
    const int rounds = 20000;
    // Runs on through all three measurements, so each printed count includes the failures before
    // it, and the exit status covers the whole run.
    int failures = 0;
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const char* p : PROGRAMS) {
            // A new object for each compile makes every round start from the source text; its
            // construction and destruction are part of the measured time.
            quon::CCode code(p, false);
            failures += code.COMPILE() ? 0 : 1;
        }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 20,000 rounds of 8 programs are 160,000 compiles, so a run of 1.6 seconds prints 10 us per
    // compile.
    double compiles = static_cast<double>(rounds) * std::size(PROGRAMS);
    std::printf("code_compile: %.2f us per compile, %.2f us per KiB, %d failures\n", seconds * 1e6 / compiles,
                seconds * 1e6 / (static_cast<double>(rounds) * bytes / 1024.0), failures);

    // Built before the clock starts, so that assembling the text is not timed.
    const std::string calls = everyBuiltinCalled();
    const int callRounds = 200;
    start = std::chrono::steady_clock::now();
    for (int r = 0; r < callRounds; ++r) {
        quon::CCode code(calls, false);
        failures += code.COMPILE() ? 0 : 1;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The time is for the whole text with all its calls, not for a single call.
    std::printf("code_compile: %.1f us per compile of %zu built-in calls, %d failures\n", seconds * 1e6 / callRounds,
                std::size(common::BUILTIN_FUNCTIONS), failures);

    quon::CODE_REGISTER_ALL();
    const int each = 1000;
    // Each kind has its own table, so the same ids 0 to 999 serve all four.
    for (int i = 0; i < each; ++i) {
        const std::string n = std::to_string(i);
        quon::OBJECTS().put(i, "obj_thing" + n, std::make_unique<quon::CObject>());
        quon::SPRITES().put(i, "spr_thing" + n, std::make_unique<quon::CSprite>());
        quon::SOUNDS().put(i, "snd_thing" + n, std::make_unique<common::CSound>());
        quon::SCRIPTS().put(i, "scr_thing" + n, std::make_unique<quon::CScript>());
    }
    // The two names the mix refers to go in after the fillers, at id 1000, so they are found among
    // a full table of their kind.
    quon::OBJECTS().put(each, "obj_bench", std::make_unique<quon::CObject>());
    quon::SCRIPTS().put(each, "bm_fib", std::make_unique<quon::CScript>());
    // A tenth of the first pass's rounds. The result is divided by its own round count, so the two
    // per-KiB figures can be compared directly.
    const int gameRounds = 2000;
    start = std::chrono::steady_clock::now();
    for (int r = 0; r < gameRounds; ++r)
        for (const char* p : PROGRAMS) {
            quon::CCode code(p, false);
            failures += code.COMPILE() ? 0 : 1;
        }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("code_compile: %.2f us per KiB among %d resources, %d failures\n",
                seconds * 1e6 / (static_cast<double>(gameRounds) * bytes / 1024.0), 4 * each, failures);
    // A single failed compile in any of the three passes makes the program exit with 1, as its
    // timing would then not be that of a full compile.
    return failures == 0 ? 0 : 1;
}
