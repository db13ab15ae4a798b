// external: a million script external_calls each of a (real, real) -> real and a
// string -> string function of the test library, net of the loop around them, against
// the same functions called directly from C++; the last line gives the larger overhead
// of a script call in nanoseconds.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Main.h"
#include "Instance/Instance_Class.h"
#include "BenchScript.h"
#include "Main/Main_Game.h"

namespace {

using namespace quon;
using bench::timeRun;
using TClock = std::chrono::steady_clock;

constexpr int kCalls = 1000000;

template <class F>
double timeDirect(F call)
{
    const auto start = TClock::now();
    for (int i = 0; i < kCalls; ++i) call();
    return std::chrono::duration<double>(TClock::now() - start).count();
}

}  // namespace

int main()
{
    CGame game;
    CInstance self(100001, 0);
    const std::string lib = VELMORA_EXTERNAL_LIBRARY;

    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::printf("cannot open %s\n", lib.c_str());
        return 1;
    }
    auto add = reinterpret_cast<double (*)(double, double)>(dlsym(handle, "ext_add"));
    auto greet = reinterpret_cast<const char* (*)(const char*)>(dlsym(handle, "ext_greet"));
    volatile double sink = 0;
    // A script string is copied into the result as the script call does.
    std::string text;
    const double directAdd = timeDirect([&] { sink = add(1.5, sink); }) * 1e9 / kCalls;
    const double directGreet = timeDirect([&] { text = greet("you"); }) * 1e9 / kCalls;

    timeRun(self, "global.add = external_define('" + lib + "', 'ext_add', 0, 0, 2, 0, 0);"
                  "global.greet = external_define('" + lib + "', 'ext_greet', 0, 1, 1, 1)");
    const std::string loop = "var r; repeat " + std::to_string(kCalls) + " { ";
    const double empty = timeRun(self, loop + "r = 1 }") * 1e9 / kCalls;
    const double scriptAdd = timeRun(self, loop + "r = external_call(global.add, 1.5, 2) }") * 1e9 / kCalls - empty;
    const double scriptGreet = timeRun(self, loop + "r = external_call(global.greet, 'you') }") * 1e9 / kCalls - empty;

    std::printf("empty loop: %.1f ns an iteration\n", empty);
    std::printf("(real, real) -> real: script %.1f ns, direct %.1f ns\n", scriptAdd, directAdd);
    std::printf("string -> string:     script %.1f ns, direct %.1f ns\n", scriptGreet, directGreet);
    dlclose(handle);
    const double overhead = std::max(scriptAdd - directAdd, scriptGreet - directGreet);
    std::printf("external_call_overhead_ns=%.1f\n", overhead);
    return 0;
}
