// soak: a game played for many room changes, to show that nothing it makes and frees
// grows with play time. Two rooms take turns; on each visit the controller creates 1,000
// instances (with variables, a string and an array of their own) and destroys them,
// bursts particles into a system kept for the whole game and into one made for the
// room, makes and frees a surface, fills and destroys a list, a map, a queue and a grid,
// writes the map to a string, makes a path of a few points and deletes it. The room then
// plays one whole step, and on its second step the controller goes to the other room: a
// step that asks for another room ends before the particles' turn, so a game that left
// each room from its Create event would never age a particle. Prints the peak resident size after the first 100 room changes and
// after the last, and soak_growth_ratio=<last/first>; target at most 1.02.
// Run: build/bench/soak [room changes, default 10000]
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameWriter/GameRecords.h"
#include "Code/Face/Code_Variable.h"
#include "Main/Main_Game.h"
#include "Object/Object_Class.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_Main.h"
#include "Run/Run_World.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Main.h"
#include "Variable/Variable_Main.h"

namespace {

using namespace quon;

constexpr const char* kControllerCreate = R"(
if (!variable_global_exists("kept")) {
    global.kept = part_system_create();
    global.type = part_type_create();
    part_type_life(global.type, 5, 20);
    part_type_speed(global.type, 1, 3, 0, 0);
    part_type_direction(global.type, 0, 360, 0, 0);
    global.changes = 0;
}
repeat (1000) instance_create(random(600), random(440), 1);
with (1) instance_destroy();
part_particles_create(global.kept, 320, 240, global.type, 200);
var own; own = part_system_create();
part_particles_create(own, 100, 100, global.type, 100);
part_system_update(own);
part_system_destroy(own);
var s; s = surface_create(64, 64);
if (s >= 0) surface_free(s);
var l, m, q, g, k, text, p;
l = ds_list_create();
m = ds_map_create();
q = ds_queue_create();
g = ds_grid_create(16, 16);
for (k = 0; k < 100; k += 1) {
    ds_list_add(l, k);
    ds_map_add(m, "key" + string(k), "value " + string(k));
    ds_queue_enqueue(q, k * 2);
    ds_grid_set(g, k mod 16, k div 16, k);
}
text = ds_map_write(m);
global.written = string_length(text);
ds_list_destroy(l);
ds_map_destroy(m);
ds_queue_destroy(q);
ds_grid_destroy(g);
p = path_add();
path_add_point(p, 0, 0, 100);
path_add_point(p, 200, 100, 100);
path_add_point(p, 400, 0, 100);
path_delete(p);
steps = 0;
)";

constexpr const char* kControllerStep = R"(
steps += 1;
if (steps == 2) {
    global.changes += 1;
    if (room == 0) room_goto(1); else room_goto(0);
}
)";

constexpr const char* kThingCreate = R"(
life = 3;
label = "thing " + string(id);
for (i = 0; i < 8; i += 1) marks[i] = i * life;
)";

void loadGame()
{
    common::CStream spriteRecord(records::solidSprite(8, 8, 0xffffffff));
    auto sprite = std::make_unique<CSprite>();
    sprite->LOADFROMSTREAM(spriteRecord);
    SPRITES().put(0, "dot", std::move(sprite));
    const records::RObject objects[] = {
        {.events = {{0, 0, kControllerCreate}, {3, 0, kControllerStep}}},
        {.sprite = 0, .events = {{0, 0, kThingCreate}, {1, 0, "life = 0;"}}},
    };
    for (std::int32_t i = 0; i < 2; ++i) {
        common::CStream s(records::object(objects[i]));
        auto o = std::make_unique<CObject>();
        o->LOADFROMSTREAM(s);
        o->COMPILE();
        OBJECTS().put(i, i == 0 ? "controller" : "thing", std::move(o));
    }
    ROOM_INIT();
    for (std::int32_t r = 0; r < 2; ++r) {
        auto room = std::make_unique<CRoom>();
        // Fast enough that the frame wait never waits.
        room->R_SPEED = 1000000;
        room->ADDINSTANCE(0, 0, 0);
        ROOMS().put(r, "room" + std::to_string(r), std::move(room));
    }
    ROOMLIST = {0, 1};
}

// The room changes the game asked for so far.
long changesMade()
{
    RValue v;
    const std::int32_t id = CODE_VARIABLE_FIND("changes");
    return id >= 0 && VARIABLE_GLOBAL_GETVAR(id, 0, v) ? static_cast<long>(v.VAL) : 0;
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}


}  // namespace

int main(int argc, char** argv)
{
    const long total = argc > 1 ? std::max(200L, std::atol(argv[1])) : 10000;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CGame game;
    loadGame();
    DRAW_AUTOMATIC = false;
    NEW_ROOM = NEW_ROOM_NONE;
    RUN_RUNNING = true;
    STARTGAME();
    long first = 0, changes = 0;
    while (RUN_RUNNING && changes < total) {
        // One whole step in the room, then the step that leaves it.
        MAINLOOP(2);
        const long now = changesMade();
        if (now == changes) {
            std::printf("the room did not change: the game is broken\n");
            return 1;
        }
        changes = now;
        if (first == 0 && changes >= 100) {
            first = peakKiB();
            std::printf("peak_kib_after_100=%ld\n", first);
            std::fflush(stdout);
        }
    }
    const long last = peakKiB();
    std::printf("room_changes=%ld\n", changes);
    std::printf("peak_kib_after_last=%ld\n", last);
    RUN_ENDGAME();
    std::printf("soak_growth_ratio=%.4f\n", first > 0 ? double(last) / double(first) : 0.0);
    return 0;
}
