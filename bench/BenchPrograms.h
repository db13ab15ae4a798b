// BenchPrograms.h: the shared script programs set against Lua 5.4 (their checksums, where
// to find them), the runner playing a game file in this process and Lua in a child, each
// timed in processor time; script_vs_lua and script_game take them from here.
#pragma once
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Code/Face/Code_Variable.h"
#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Main/Main_Game.h"
#include "BenchProcessor.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_File.h"
#include "Variable/Variable_Main.h"

namespace bench {

struct RProgram {
    const char* name;
    const char* checksum;
};

inline constexpr RProgram kPrograms[] = {
    {"b1", "449999985000000"}, {"b2", "22619101309521.672"}, {"b3", "100000"},
    {"b4", "9780000"},         {"b5", "899970000000"},       {"b6", "1990000000"},
    {"b7", "2178309"},         {"b8", "61916695738093"},     {"b9", "60000000"},
    {"b10", "10000000"},
};

inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

inline std::string format17(const quon::RValue& v)
{
    if (v.KIND == quon::VALUE_STRING) return std::string(v.STR.view());
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v.VAL);
    return buf;
}

// The setting script_vs_lua gives the programs: obj_ctrl with one instance, whose Create
// event runs the program as the script bm_prog and ends the game as the Escape key does,
// obj_bench with 100 instances, and bm_fib.
inline gamewriter::RGame scriptSetting(const std::string& program, const std::string& fib)
{
    namespace gw = gamewriter;
    namespace rec = quon::records;
    gw::RGame game;
    game.sections[gw::SEC_SCRIPTS] = gw::RegistrySection(
        400, {gw::RSlot{"bm_fib", gw::ScriptRecord(fib)}, gw::RSlot{"bm_prog", gw::ScriptRecord(program)}});
    rec::RObject ctrl;
    ctrl.events = {{0, 0, "global.bench_result = bm_prog(); keyboard_lastkey = 27;"}};
    game.sections[gw::SEC_OBJECTS] = gw::RegistrySection(
        400, {gw::RSlot{"obj_ctrl", rec::object(ctrl)}, gw::RSlot{"obj_bench", rec::object({})}});
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 1000000};
    std::int32_t id = 100001;
    room.instances.push_back({0, 0, 0, id++});
    for (int i = 0; i < 100; ++i) room.instances.push_back({i % 64, i % 48, 1, id++});
    game.sections[gw::SEC_ROOMS] = rec::roomSection({rec::room(room)}, id);
    return game;
}

// Processor time, not wall time: on a busy machine waiting for a core says nothing
// about either engine.
inline double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double childrenCpu()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto sec = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

// Plays the game file through the runner; its processor time and the program's result,
// which the game leaves in global.bench_result.
inline bool playGame(const std::filesystem::path& file, double& time, std::string& result)
{
    quon::CGame game;
    const double t0 = cpuNow();
    const bool played = game.play({file.string()});
    time = cpuNow() - t0;
    quon::RValue value;
    const bool found = quon::VARIABLE_GLOBAL_GETVAR(quon::VARIABLE_FINDNAME("bench_result"), 0, value);
    result = played && found ? format17(value) : "no result";
    return played && found;
}

// Runs Lua on the arguments; its processor time (shell included) and output.
inline bool runLua(const std::string& arguments, double& time, std::string& output)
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

// The programs' folder: the argument, else the first shared/bench/script found from here.
inline std::filesystem::path programFolder(int argc, char** argv)
{
    if (argc > 1) return argv[1];
    for (const char* c : {"../shared/bench/script", "../../shared/bench/script", "../../../shared/bench/script",
                          "/work/shared/bench/script"})
        if (std::filesystem::exists(std::filesystem::path(c) / "b1.code")) return c;
    return "../shared/bench/script";
}

// Whether the program named NAME is to run: all of them, or the one the argument names.
inline bool programChosen(const char* name, const char* only) { return !only || std::strcmp(name, only) == 0; }

// The runner logs every game it loads to standard output: the figures go to the original
// one, returned, and the log nowhere. Null when that cannot be arranged.
inline std::FILE* reportOnly()
{
    std::FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    if (!report || !std::freopen("/dev/null", "w", stdout)) return nullptr;
    common::LOG_INIT_AT("");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return report;
}

// What both program benchmarks start with: the arguments [folder] [rounds] [program], the
// figures' stream, one processor, the run's temporary folder (loading writes the game's
// help there), bm_fib's text, and a scratch folder for the game files, removed at the end.
// STATUS is 0 when all is ready, else the exit code.
class CProgramBench {
public:
    CProgramBench(int argc, char** argv, const char* name)
        : folder(programFolder(argc, argv)), rounds(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3),
          only(argc > 3 ? argv[3] : nullptr),
          scratch(std::filesystem::temp_directory_path() / (std::string(name) + "." + std::to_string(getpid())))
    {
        if (!std::filesystem::exists(folder / "b1.code")) {
            std::fprintf(stderr, "benchmark programs not found in %s\n", folder.string().c_str());
            status = 2;
            return;
        }
        report = reportOnly();
        if (!report) {
            status = 1;
            return;
        }
        stayOnOneProcessor();
        temp.emplace();
        fib = readFile(folder / "b7.bm_fib.script");
        std::filesystem::create_directories(scratch);
        // The runner keeps a log of each game it plays: here, not in the user's folders.
        setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
    }
    ~CProgramBench()
    {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    CProgramBench(const CProgramBench&) = delete;
    CProgramBench& operator=(const CProgramBench&) = delete;

    // Writes a game file into the scratch folder; its path, empty when it cannot be written.
    std::filesystem::path write(const gamewriter::RGame& game, const std::string& file) const
    {
        const std::filesystem::path path = scratch / file;
        if (gamewriter::WriteGameFile(game, path.string())) return path;
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return {};
    }
    // The program's text and its Lua twin's path as a shell argument.
    std::string code(const RProgram& p) const { return readFile(folder / (std::string(p.name) + ".code")); }
    std::string lua(const RProgram& p) const
    {
        std::string quoted = "'";
        quoted += (folder / (std::string(p.name) + ".lua")).string();
        quoted += '\'';
        return quoted;
    }

    int status = 0;
    std::filesystem::path folder;
    int rounds;
    const char* only;
    std::FILE* report = nullptr;
    std::string fib;

private:
    std::optional<common::CTempFolderScope> temp;
    std::filesystem::path scratch;
};

}  // namespace bench
