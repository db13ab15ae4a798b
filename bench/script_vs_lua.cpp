// script_vs_lua: plays each of the ten script benchmark programs as a game through the
// runner (a game file written with the test writer, loaded by the loader, the program run
// as a script from an instance's Create event in the room the runner built) and runs its
// Lua 5.4 twin in the same run; checks every checksum exactly and prints the time ratios.
// Usage: script_vs_lua [folder with bN.code/bN.lua] [rounds]; see bench/README.md.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProcessor.h"
#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Main/Main_Game.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_File.h"
#include "Code/Code_Variable.h"
#include "Variable/Variable_Main.h"

using namespace quon;
namespace fs = std::filesystem;
namespace rec = quon::records;

namespace {

struct RProgram {
    const char* name;
    const char* checksum;
};

const RProgram kPrograms[] = {
    {"b1", "449999985000000"}, {"b2", "22619101309521.672"}, {"b3", "100000"},
    {"b4", "9780000"},         {"b5", "899970000000"},       {"b6", "1990000000"},
    {"b7", "2178309"},         {"b8", "61916695738093"},     {"b9", "60000000"},
    {"b10", "10000000"},
};

std::string readFile(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

std::string format17(const RValue& v)
{
    if (v.KIND == VALUE_STRING) return std::string(v.STR.view());
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v.VAL);
    return buf;
}

// Processor time, not wall time: on a busy machine waiting for a core says nothing
// about either engine.
double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double childrenCpu()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto sec = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

// The setting the programs expect: obj_ctrl with one instance, whose Create event runs the
// program (script bm_prog) and ends the game as the Escape key does, obj_bench with 100 instances, and bm_fib.
gamewriter::RGame benchGame(const std::string& program, const std::string& fib)
{
    gamewriter::RGame game;
    game.sections[gamewriter::SEC_SCRIPTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"bm_fib", gamewriter::ScriptRecord(fib)},
              gamewriter::RSlot{"bm_prog", gamewriter::ScriptRecord(program)}});
    rec::RObject ctrl;
    ctrl.events = {{0, 0, "global.bench_result = bm_prog(); keyboard_lastkey = 27;"}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"obj_ctrl", rec::object(ctrl)}, gamewriter::RSlot{"obj_bench", rec::object({})}});
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 1000000};
    std::int32_t id = 100001;
    room.instances.push_back({0, 0, 0, id++});
    for (int i = 0; i < 100; ++i) room.instances.push_back({i % 64, i % 48, 1, id++});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, id);
    return game;
}

// Plays the game file through the runner; its processor time and the program's result.
bool playGame(const fs::path& file, double& time, std::string& result)
{
    CGame game;
    const double t0 = cpuNow();
    const bool played = game.play({file.string()});
    time = cpuNow() - t0;
    RValue value;
    const bool found = VARIABLE_GLOBAL_GETVAR(VARIABLE_FINDNAME("bench_result"), 0, value);
    result = played && found ? format17(value) : "no result";
    return played && found;
}

// Runs Lua on the arguments; its processor time (shell included) and output.
bool runLua(const std::string& arguments, double& time, std::string& output)
{
    const std::string cmd = "lua5.4 " + arguments;
    const double t0 = childrenCpu();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char buf[256];
    output.clear();
    while (std::fgets(buf, sizeof buf, p)) output += buf;
    const int rc = pclose(p);
    time = childrenCpu() - t0;
    output = trim(output);
    return rc == 0;
}

fs::path findFolder(int argc, char** argv)
{
    if (argc > 1) return argv[1];
    for (const char* c : {"../shared/bench/script", "../../shared/bench/script", "../../../shared/bench/script",
                          "/work/shared/bench/script"})
        if (fs::exists(fs::path(c) / "b1.code")) return c;
    return "../shared/bench/script";
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path folder = findFolder(argc, argv);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (!fs::exists(folder / "b1.code")) {
        std::fprintf(stderr, "benchmark programs not found in %s\n", folder.string().c_str());
        return 2;
    }
    // The runner logs every game it loads to standard output; the figures go to the
    // original one, the log nowhere.
    std::FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    if (!report || !std::freopen("/dev/null", "w", stdout)) return 1;
    common::LOG_INIT_AT("");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::stayOnOneProcessor();
    // Loading writes the game's help into the run's temporary folder.
    common::CTempFolderScope temp;
    const std::string fib = readFile(folder / "b7.bm_fib.script");
    const fs::path scratch = fs::temp_directory_path() / ("script_vs_lua." + std::to_string(getpid()));
    fs::create_directories(scratch);
    const fs::path emptyFile = scratch / "empty.v70";
    if (!gamewriter::WriteGameFile(benchGame("return 0;", fib), emptyFile.string())) {
        std::fprintf(stderr, "cannot write %s\n", emptyFile.string().c_str());
        return 1;
    }

    bool allRight = true;
    double logSum = 0, logSumNoB3 = 0;
    int counted = 0, countedNoB3 = 0;
    std::fprintf(report, "%-5s %12s %12s %8s  %s\n", "prog", "ours_s", "lua_s", "ratio", "checksum");
    for (const RProgram& p : kPrograms) {
        const fs::path file = scratch / (std::string(p.name) + ".v70");
        gamewriter::WriteGameFile(benchGame(readFile(folder / (std::string(p.name) + ".code")), fib), file.string());
        const std::string luaFile = "'" + (folder / (std::string(p.name) + ".lua")).string() + "'";
        // Both sides net of starting up: our empty game, Lua with nothing to run. The
        // rounds interleave the two engines, so that a change of load meets both alike.
        double best = 1e30, emptyBest = 1e30, luaBest = 1e30, luaEmptyBest = 1e30;
        std::string got, luaOut;
        for (int r = 0; r < rounds; ++r) {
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
    fs::remove_all(scratch);
    std::fprintf(report, "geomean_ratio_vs_lua=%.3f\n", counted ? std::exp(logSum / counted) : 0);
    std::fprintf(report, "geomean_ratio_vs_lua_no_b3=%.3f\n", countedNoB3 ? std::exp(logSumNoB3 / countedNoB3) : 0);
    return allRight ? 0 : 1;
}
