// builtins: a million script calls each of a few mathematical and string built-ins, net of
// the loop around them, and string_replace_all on 1 MB and 8 MB; the last line gives the
// slowest call in nanoseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Main.h"
#include "Instance/Instance_Class.h"
#include "BenchScript.h"
#include "Main/Main_Game.h"

using namespace quon;
using bench::timeRun;

int main()
{
    CGame game;
    CInstance self(100001, 0);
    constexpr int calls = 1000000;
    const std::string loop = "var r, s; s = 'the quick brown fox jumps over the lazy dog'; repeat " +
                             std::to_string(calls) + " { ";
    const double empty = timeRun(self, loop + "r = 1 }");
    std::printf("empty loop: %.1f ns an iteration\n", empty * 1e9 / calls);
    const char* calls_[][2] = {
        {"random", "r = random(100)"},
        {"round", "r = round(2.5)"},
        {"point_direction", "r = point_direction(0, 0, 3, 4)"},
        {"string_copy", "r = string_copy(s, 5, 10)"},
        {"string_pos", "r = string_pos('lazy', s)"},
    };
    double worst = 0;
    for (const auto& c : calls_) {
        const double t = timeRun(self, loop + c[1] + " }");
        const double net = std::max(0.0, (t - empty) * 1e9 / calls);
        worst = std::max(worst, net);
        std::printf("%-16s %8.1f ns a call (%.1f with the loop)\n", c[0], net, t * 1e9 / calls);
    }
    // 1 MB and 8 MB of text with a match every 8 bytes.
    double perByte[2] = {0, 0};
    const int sizes[] = {1, 8};
    for (int k = 0; k < 2; ++k) {
        const std::string make = "global.bench_text = string_repeat('abcdefgh', " + std::to_string(sizes[k] * 131072) + ")";
        timeRun(self, make);
        const double t = timeRun(self, "var r; r = string_replace_all(global.bench_text, 'cd', 'XYZ')");
        perByte[k] = t / (sizes[k] * 1048576.0);
        std::printf("string_replace_all %d MB: %.2f ms\n", sizes[k], t * 1e3);
    }
    std::printf("string_replace_all 8 MB / 1 MB per byte: %.2f\n", perByte[0] > 0 ? perByte[1] / perByte[0] : 0);
    std::printf("builtins_worst_ns=%.1f\n", worst);
    return 0;
}
