// script_vs_lua: plays each of the ten script benchmark programs as a game through the
// runner (a game file written with the test writer, loaded by the loader, the program run
// as a script from an instance's Create event in the room the runner built) and runs its
// Lua 5.4 twin in the same run; checks every checksum exactly and prints the time ratios.
// Usage: script_vs_lua [folder with bN.code/bN.lua] [rounds] [program]; see bench/README.md.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchPrograms.h"

using namespace quon;
using namespace bench;
namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    CProgramBench run(argc, argv, "script_vs_lua");
    if (run.status) return run.status;
    std::FILE* report = run.report;
    const fs::path emptyFile = run.write(scriptSetting("return 0;", run.fib), "empty.v70");
    if (emptyFile.empty()) return 1;

    bool allRight = true;
    double logSum = 0, logSumNoB3 = 0;
    int counted = 0, countedNoB3 = 0;
    std::fprintf(report, "%-5s %12s %12s %8s  %s\n", "prog", "ours_s", "lua_s", "ratio", "checksum");
    for (const RProgram& p : kPrograms) {
        if (!programChosen(p.name, run.only)) continue;
        const fs::path file = run.write(scriptSetting(run.code(p), run.fib), std::string(p.name) + ".v70");
        const std::string luaFile = run.lua(p);
        // Both sides net of starting up: our empty game, Lua with nothing to run. The
        // rounds interleave the two engines, so that a change of load meets both alike.
        double best = 1e30, emptyBest = 1e30, luaBest = 1e30, luaEmptyBest = 1e30;
        std::string got, luaOut;
        for (int r = 0; r < run.rounds; ++r) {
            double t = 0;
            std::string ignored;
            playGame(emptyFile, t, ignored);
            emptyBest = std::min(emptyBest, t);
            if (!playGame(file, t, got)) break;
            best = std::min(best, t);
            if (!runLua(luaFile, t, luaOut)) luaOut = "lua failed";
            luaBest = std::min(luaBest, t);
            runLua("-e ''", t, ignored);
            luaEmptyBest = std::min(luaEmptyBest, t);
        }
        const bool right = got == p.checksum && luaOut == p.checksum;
        allRight = allRight && right;
        const double ours = std::max(best - emptyBest, 1e-6), lua = std::max(luaBest - luaEmptyBest, 1e-6);
        const double ratio = ours / lua;
        if (std::isfinite(ratio) && ratio > 0) {
            logSum += std::log(ratio);
            ++counted;
            if (std::string(p.name) != "b3") {
                logSumNoB3 += std::log(ratio);
                ++countedNoB3;
            }
        }
        std::fprintf(report, "%-5s %12.4f %12.4f %8.3f  %s%s\n", p.name, ours, lua, ratio, got.c_str(),
                    right ? "" : (" WRONG (expected " + std::string(p.checksum) + ", lua " + luaOut + ")").c_str());
        std::fflush(report);
    }
    std::fprintf(report, "geomean_ratio_vs_lua=%.3f\n", counted ? std::exp(logSum / counted) : 0);
    std::fprintf(report, "geomean_ratio_vs_lua_no_b3=%.3f\n", countedNoB3 ? std::exp(logSumNoB3 / countedNoB3) : 0);
    return allRight ? 0 : 1;
}
