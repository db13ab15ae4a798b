// script_vs_lua: runs the ten script benchmark programs in our engine and their Lua 5.4
// twins in the same run, checks every checksum exactly and prints the time ratios.
// Usage: script_vs_lua [folder with bN.code/bN.lua] [rounds]; see bench/README.md.
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Exec.h"
#include "Code/Code_Function.h"
#include "Instance/Instance_ListWorld.h"
#include "Main/Main_Game.h"
#include "Object/Object_Main.h"
#include "Script/Script_Main.h"
#include "SDL/SDL_Logger.h"
#include "Variable/Variable_Main.h"

using namespace quon;
namespace fs = std::filesystem;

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

// Runs the Lua twin, returns its wall time and output.
bool runLua(const fs::path& file, double& time, std::string& output)
{
    const std::string cmd = "lua5.4 '" + file.string() + "'";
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
    common::LOG_INIT_AT("");

    // The setting: obj_ctrl with one instance that runs the programs, obj_bench with 100,
    // and the script bm_fib.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CGame game;
    OBJECTS().put(0, "obj_ctrl", std::make_unique<CObject>());
    OBJECTS().put(1, "obj_bench", std::make_unique<CObject>());
    auto fib = std::make_unique<CScript>();
    fib->S_TEXT = SCRIPT_TEXT_STREAM(readFile(folder / "b7.bm_fib.script"));
    SCRIPTS().put(0, "bm_fib", std::move(fib));
    if (!SCRIPT_PREPARE()) {
        std::fprintf(stderr, "bm_fib does not compile: %s\n", CODE_ERROR_STRING.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<CInstance>> owned;
    TListWorld world;
    owned.push_back(std::make_unique<CInstance>(100001, 0));
    CInstance* ctrl = owned.back().get();
    world.add(ctrl);
    for (int i = 0; i < 100; ++i) {
        owned.push_back(std::make_unique<CInstance>(100002 + i, 1));
        world.add(owned.back().get());
    }
    RUN_WORLD = &world;

    bool allRight = true;
    double logSum = 0;
    int counted = 0;
    std::printf("%-5s %12s %12s %8s  %s\n", "prog", "ours_s", "lua_s", "ratio", "checksum");
    for (const RProgram& p : kPrograms) {
        const std::string text = readFile(folder / (std::string(p.name) + ".code"));
        double best = 1e30;
        std::string got;
        for (int r = 0; r < rounds; ++r) {
            // A fresh game state each round: globals and the instances' variables.
            VARIABLE_GLOBAL_INIT();
            for (auto& inst : owned) inst->I_VARS.CLEAR();
            auto code = CCode::CREATE(text, false);
            if (!code->COMPILE()) {
                std::fprintf(stderr, "%s does not compile: %s\n", p.name, CODE_ERROR_STRING.c_str());
                got = "compile error";
                break;
            }
            RValue result;
            const double t0 = cpuNow();
            const bool ok = CODE_EXECUTE(ctrl, ctrl, *code, result);
            best = std::min(best, cpuNow() - t0);
            got = ok ? format17(result) : "run error";
        }
        double luaBest = 1e30;
        std::string luaOut;
        for (int r = 0; r < rounds; ++r) {
            double t = 0;
            if (!runLua(folder / (std::string(p.name) + ".lua"), t, luaOut)) luaOut = "lua failed";
            luaBest = std::min(luaBest, t);
        }
        const bool right = got == p.checksum && luaOut == p.checksum;
        allRight = allRight && right;
        const double ratio = best / luaBest;
        if (std::isfinite(ratio) && ratio > 0) {
            logSum += std::log(ratio);
            ++counted;
        }
        std::printf("%-5s %12.4f %12.4f %8.3f  %s%s\n", p.name, best, luaBest, ratio, got.c_str(),
                    right ? "" : (" WRONG (expected " + std::string(p.checksum) + ", lua " + luaOut + ")").c_str());
        std::fflush(stdout);
    }
    RUN_WORLD = nullptr;
    const double geomean = counted ? std::exp(logSum / counted) : 0;
    std::printf("geomean_ratio_vs_lua=%.3f\n", geomean);
    return allRight ? 0 : 1;
}
