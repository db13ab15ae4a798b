// bench_gl_sprites: frames per second drawing N 32 x 32 sprites from one 64 x 64
// texture through the runner's texture drawing, against a minimal OpenGL loop that
// binds the texture once and draws all quads from one client vertex array; then a room
// of 20,000 instances of 8 sprites played through the main loop, counting its draw calls
// and the processor time a step takes on the game's thread and on all threads (a software
// GL driver draws on threads of its own).
// Run under a display: xvfb-run -a build/bench/bench_gl_sprites [room]
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>
#include <vector>

#include "BenchGL.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Texture.h"
#include "Main/Main_Game.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_Main.h"
#include "Sprite/Sprite_Main.h"

using namespace quon;

namespace {

constexpr int kRounds = 8;
constexpr double kSecondsPerSlice = 0.2;

struct Sprite {
    float x, y;
};

constexpr int kRoomInstances = 20000, kRoomSprites = 8;
constexpr double kRoomSeconds = 3;
constexpr int kOwnRounds = 5, kOwnSteps = 20;

// A room of 640 x 480 with kRoomInstances instances of kRoomSprites objects in random
// order, each object showing a 16 x 16 sprite of its own, all inside the view; played
// as fast as the loop goes.
void makeSpriteRoom()
{
    for (std::int32_t s = 0; s < kRoomSprites; ++s) {
        auto sprite = std::make_unique<CSprite>();
        sprite->I_W = sprite->I_H = 16;
        common::CBitmap32 image(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.SETPIXEL(x, y, 0xFF000000u | std::uint32_t(s * 30 + x * 4) << 16 | std::uint32_t(y * 12) << 8 | 0x40);
        sprite->I_BITMAPS.push_back(std::move(image));
        sprite->I_NUMB = 1;
        sprite->I_BBOX = {0, 0, 15, 15};
        sprite->I_COLCHECK = false;
        sprite->INITTEXTURE();
        SPRITES().put(s, "sprite" + std::to_string(s), std::move(sprite));
        auto object = std::make_unique<CObject>();
        object->O_SPRITEINDEX = s;
        OBJECTS().put(s, "object" + std::to_string(s), std::move(object));
    }
    ROOM_INIT();
    auto room = std::make_unique<CRoom>();
    room->R_WIDTH = 640;
    room->R_HEIGHT = 480;
    room->R_SPEED = 1000000;
    std::mt19937 rng(20000);
    for (int i = 0; i < kRoomInstances; ++i)
        room->ADDINSTANCE(double(rng() % 624), double(rng() % 464), std::int32_t(rng() % kRoomSprites));
    ROOMS().put(0, "room0", std::move(room));
    ROOMLIST = {0};
}


// Seconds of processor time of CLOCK (this thread's, or all the process's threads').
double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv)
{
    // "room" plays the room alone, for profiling it.
    const bool roomOnly = argc > 1 && std::string_view(argv[1]) == "room";
    CGame game;
    if (!bench_gl::openWindow()) return 1;
    const bench_gl::RGradient gradient = bench_gl::gradientTexture();
    const std::int32_t tex = gradient.id;
    const GLuint glName = gradient.glName;

    double minRatio = 1e9;
    for (int n : {1000, 10000, 50000}) {
        if (roomOnly) break;
        std::mt19937 rng(n);
        std::vector<Sprite> sprites(n);
        for (Sprite& s : sprites) s = {float(rng() % 608), float(rng() % 448)};

        auto ours = [&] {
            GR_D3D_START_FRAME();
            GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
            GR_DRAW_CLEAR(0);
            for (const Sprite& s : sprites) GR_TEXTURE_DRAW(tex, 0, 0, s.x, s.y, 0.5, 0.5, 0, 0xFFFFFF, 1);
            GR_D3D_FINISH_FRAME();
        };

        // The minimal loop: the same projection and blending, its own vertex array,
        // built once.
        std::vector<RDeviceVertex> quads(std::size_t(n) * 4);
        for (int i = 0; i < n; ++i) {
            const float x = sprites[i].x, y = sprites[i].y;
            const std::uint32_t white = 0xFFFFFFFFu;
            quads[4 * i + 0] = {x, y, 0, white, 0, 0};
            quads[4 * i + 1] = {x + 32, y, 0, white, 1, 0};
            quads[4 * i + 2] = {x + 32, y + 32, 0, white, 1, 1};
            quads[4 * i + 3] = {x, y + 32, 0, white, 0, 1};
        }
        auto raw = [&] {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, glName);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glVertexPointer(3, GL_FLOAT, sizeof(RDeviceVertex), &quads[0].x);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RDeviceVertex), &quads[0].rgba);
            glTexCoordPointer(2, GL_FLOAT, sizeof(RDeviceVertex), &quads[0].u);
            glDrawArrays(GL_QUADS, 0, n * 4);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glFlush();
            SDL_GL_SwapBuffers();
        };
        minRatio = std::min(minRatio, bench_gl::ratioToRawGL("sprites", n, ours, raw, kRounds, kSecondsPerSlice));
    }
    GR_TEXTURE_FREE(tex);
    if (!roomOnly) std::printf("min_ratio_vs_raw_gl=%.3f\n", minRatio);

    makeSpriteRoom();
    NEW_ROOM = NEW_ROOM_NONE;
    RUN_RUNNING = true;
    STARTGAME();
    MAINLOOP(2);  // the room started and drawn once, its textures made
    bench_gl::CCountingDevice& counter = bench_gl::countDraws();
    long steps = 0;
    const auto start = std::chrono::steady_clock::now();
    const double mainStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID), allStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    double seconds = 0;
    while (RUN_RUNNING && (seconds < kRoomSeconds || steps < 10)) {
        MAINLOOP(1);
        ++steps;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double mainCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
    const double allCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - allStart;
    if (!RUN_RUNNING || counter.draws == 0) {
        std::printf("the room did not play\n");
        return 1;
    }
    std::printf("draw_calls_per_step_20k=%.1f\n", double(counter.draws) / double(steps));
    std::printf("steps_per_s_20k=%.1f\n", double(steps) / seconds);
    std::printf("main_thread_cpu_ms_per_step_20k=%.2f\n", 1e3 * mainCpu / double(steps));
    std::printf("process_cpu_ms_per_step_20k=%.2f\n", 1e3 * allCpu / double(steps));
    // The runner's own share: steps whose quads go nowhere, so neither the driver's vertex
    // work nor its rasterisers count; the best of a few rounds.
    counter.drawNothing = true;
    double own = 1e9;
    for (int round = 0; round < kOwnRounds; ++round) {
        const double before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        for (int s = 0; s < kOwnSteps; ++s) DOASTEP();
        own = std::min(own, (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before) / kOwnSteps);
    }
    counter.drawNothing = false;
    std::printf("own_cpu_ms_per_step_20k=%.2f\n", 1e3 * own);
    RUN_ENDGAME();
    return 0;
}
