// script_game: plays each of the ten script benchmark programs as a user's game runs its
// code (the program in the Create event of an object whose instance the room places, among
// sprites, scripts, parents and instances of other objects, as a real game has them), and
// in the same run as script_vs_lua plays it (as a script called from a bare game) and as
// Lua 5.4 runs it. Checks every checksum exactly and prints the time ratios.
// Usage: script_game [folder with bN.code/bN.lua] [rounds] [program [script|game]]; see
// bench/README.md.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchPrograms.h"
#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"

using namespace quon;
using namespace bench;
namespace fs = std::filesystem;
namespace gw = gamewriter;
namespace rec = quon::records;

namespace {

// The program as event code: its closing `return value;` leaves the value where the
// benchmark reads it, and the game then ends as the Escape key ends it.
std::string asEventCode(const std::string& program)
{
    const std::string code = trim(program);
    const std::size_t at = code.rfind("return ");
    if (at == std::string::npos) return code + " keyboard_lastkey = 27;";
    return code.substr(0, at) + "global.bench_result = " + code.substr(at + 7) + " keyboard_lastkey = 27;";
}

// A game as its author would have made it: named sprites of several images, scripts,
// objects with parents and events of their own, and a room of walls, enemies, coins and
// obj_bench's 100 instances placed among them, the controller placed last, so that every
// other instance has run its Create event. obj_bench is a child of obj_actor, as
// obj_enemy is, so `with (obj_bench)` still meets its 100 instances only.
gw::RGame userGame(const std::string& program, const std::string& fib)
{
    gw::RGame game;
    game.sections[gw::SEC_SPRITES] = gw::RegistrySection(
        400, {gw::RSlot{"spr_player", rec::solidSprite(32, 32, 0xff3060c0, 4)},
              gw::RSlot{"spr_enemy", rec::solidSprite(32, 32, 0xffc03030, 2)},
              gw::RSlot{"spr_wall", rec::solidSprite(32, 32, 0xff808080)},
              gw::RSlot{"spr_coin", rec::solidSprite(16, 16, 0xffe0c020, 8)},
              gw::RSlot{"spr_bench", rec::solidSprite(16, 16, 0xff20a040, 2)}});
    game.sections[gw::SEC_SCRIPTS] = gw::RegistrySection(
        400, {gw::RSlot{"scr_approach", gw::ScriptRecord("if (argument0 < argument1) return min(argument0 + "
                                                          "argument2, argument1); return max(argument0 - argument2, "
                                                          "argument1);")},
              gw::RSlot{"bm_fib", gw::ScriptRecord(fib)},
              gw::RSlot{"scr_hurt", gw::ScriptRecord("hp -= argument0; if (hp <= 0) instance_destroy();")},
              gw::RSlot{"scr_score_text", gw::ScriptRecord("return \"Score: \" + string(score);")}});
    enum : std::int32_t { kActor, kWall, kBench, kEnemy, kCoin, kCtrl };
    rec::RObject actor;
    actor.events = {{0, 0, "hp = 3; facing = 1; hurt_timer = 0;"}};
    rec::RObject wall{.sprite = 2, .solid = true};
    rec::RObject bench{.sprite = 4, .parent = kActor};
    bench.events = {{0, 0, "event_inherited(); count = 0; phase = x / 64; image_speed = 0.25;"},
                    {3, 0, "phase += 0.1; if (phase > 1) phase -= 1;"}};
    rec::RObject enemy{.sprite = 1, .depth = -1, .parent = kActor};
    enemy.events = {{0, 0, "event_inherited(); speed_x = 2;"},
                    {3, 0, "x += speed_x * facing; if (place_meeting(x, y, obj_wall)) facing = -facing;"}};
    rec::RObject coin{.sprite = 3, .depth = 1};
    coin.events = {{0, 0, "image_speed = 0.5; value = 10;"}};
    rec::RObject ctrl;
    ctrl.events = {{0, 0, asEventCode(program)}, {3, 0, "if (score > 1000) room_goto_next();"}};
    game.sections[gw::SEC_OBJECTS] =
        gw::RegistrySection(400, {gw::RSlot{"obj_actor", rec::object(actor)}, gw::RSlot{"obj_wall", rec::object(wall)},
                                  gw::RSlot{"obj_bench", rec::object(bench)}, gw::RSlot{"obj_enemy", rec::object(enemy)},
                                  gw::RSlot{"obj_coin", rec::object(coin)}, gw::RSlot{"obj_ctrl", rec::object(ctrl)}});
    rec::RRoom room{.caption = "Level 1", .width = 640, .height = 480, .speed = 1000000};
    std::int32_t id = 100001;
    for (int i = 0; i < 20; ++i) room.instances.push_back({i * 32, 448, kWall, id++});
    for (int i = 0; i < 100; ++i) {
        room.instances.push_back({(i * 37) % 608, 32 + (i * 53) % 384, kBench, id++});
        if (i % 5 == 0) room.instances.push_back({(i * 29) % 608, 416, kEnemy, id++});
        if (i % 3 == 0) room.instances.push_back({(i * 41) % 624, 16 + (i * 17) % 400, kCoin, id++});
    }
    room.instances.push_back({0, 0, kCtrl, id++});
    game.sections[gw::SEC_ROOMS] = rec::roomSection({rec::room(room)}, id);
    return game;
}

// The best processor time of a game file over the rounds, and its result.
struct RBest {
    double time = 1e30;
    std::string result;
    void play(const fs::path& file)
    {
        double t = 0;
        if (playGame(file, t, result)) time = std::min(time, t);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    CProgramBench run(argc, argv, "script_game");
    if (run.status) return run.status;
    std::FILE* report = run.report;
    // One side alone, for counting under valgrind: no empty games, no Lua.
    const std::string side = argc > 4 ? argv[4] : "";
    const fs::path scriptEmpty = run.write(scriptSetting("return 0;", run.fib), "script_empty.v70");
    const fs::path gameEmpty = run.write(userGame("return 0;", run.fib), "game_empty.v70");
    if (scriptEmpty.empty() || gameEmpty.empty()) return 1;

    bool allRight = true;
    double worstVsBench = 0, worstVsLua = 0;
    std::fprintf(report, "%-5s %10s %10s %10s %11s %9s  %s\n", "prog", "script_s", "game_s", "lua_s", "game/script",
                 "game/lua", "checksum");
    for (const RProgram& p : kPrograms) {
        if (!programChosen(p.name, run.only)) continue;
        const std::string program = run.code(p);
        const fs::path scriptFile = run.write(scriptSetting(program, run.fib), std::string(p.name) + "_script.v70");
        const fs::path gameFile = run.write(userGame(program, run.fib), std::string(p.name) + "_game.v70");
        if (scriptFile.empty() || gameFile.empty()) return 1;
        const std::string luaFile = run.lua(p);
        // Every side net of starting up: each game less its empty twin, Lua less Lua given
        // nothing to run. The rounds interleave the sides, so that a change of load meets
        // them alike.
        RBest script, scriptStart, inGame, gameStart;
        if (!side.empty()) {
            RBest& one = side == "script" ? script : inGame;
            for (int r = 0; r < run.rounds; ++r) one.play(side == "script" ? scriptFile : gameFile);
            std::fprintf(report, "%s %s %.4f %s\n", p.name, side == "script" ? "script" : "game", one.time,
                         one.result.c_str());
            continue;
        }
        double luaBest = 1e30, luaEmptyBest = 1e30;
        std::string luaOut, ignored;
        for (int r = 0; r < run.rounds; ++r) {
            // The two games take turns at going first, so that neither always meets the
            // state the other leaves.
            for (int k = 0; k < 2; ++k) {
                if ((k + r) % 2 == 0) {
                    scriptStart.play(scriptEmpty);
                    script.play(scriptFile);
                } else {
                    gameStart.play(gameEmpty);
                    inGame.play(gameFile);
                }
            }
            double t = 0;
            if (!runLua(luaFile, t, luaOut)) luaOut = "lua failed";
            luaBest = std::min(luaBest, t);
            runLua("-e ''", t, ignored);
            luaEmptyBest = std::min(luaEmptyBest, t);
        }
        const bool right = script.result == p.checksum && inGame.result == p.checksum && luaOut == p.checksum;
        allRight = allRight && right;
        const double scriptTime = std::max(script.time - scriptStart.time, 1e-6);
        const double gameTime = std::max(inGame.time - gameStart.time, 1e-6);
        const double lua = std::max(luaBest - luaEmptyBest, 1e-6);
        const double vsBench = gameTime / scriptTime, vsLua = gameTime / lua;
        // A program that takes a few milliseconds (b3) is within the noise of starting a
        // game: its ratio to the benchmark says nothing and is left out of the worst.
        const bool measurable = scriptTime >= 0.02;
        if (measurable) worstVsBench = std::max(worstVsBench, vsBench);
        worstVsLua = std::max(worstVsLua, vsLua);
        std::fprintf(report, "%-5s %10.4f %10.4f %10.4f %11.3f %9.3f  %s%s%s\n", p.name, scriptTime, gameTime, lua,
                     vsBench, vsLua, inGame.result.c_str(), measurable ? "" : " (too short to compare)",
                     right ? ""
                           : (" WRONG (expected " + std::string(p.checksum) + ", script " + script.result +
                              ", lua " + luaOut + ")")
                                 .c_str());
        std::fflush(report);
    }
    // One side alone gives no ratios.
    if (!side.empty()) return 0;
    std::fprintf(report, "game_ratio_vs_lua_worst=%.3f\n", worstVsLua);
    std::fprintf(report, "game_vs_bench_worst=%.3f\n", worstVsBench);
    return allRight ? 0 : 1;
}
