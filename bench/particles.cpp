// particles: particles per second of the particle engine against a plain hand-written loop
// on the same workload: N live particles of one type (speed and direction ranges, gravity,
// colour over life, alpha fading, life 60..120) fed by a stream, 300 steps, update only
// and, when a display is there, update plus drawing.
// Run: build/bench/particles (with DISPLAY set for the drawing rounds).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Support.h"
#include "Graphics/Graphics_Texture.h"
#include "Particle/Particle_Main.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Color.h"
#include "Support/Support_Random.h"

using namespace quon;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSteps = 300;
// Steps that fill the system to its steady count before the clock starts.
constexpr int kWarmSteps = 130;
constexpr double kDegrees = 3.14159265358979323846 / 180.0;
constexpr int kLifeMin = 60, kLifeMax = 120;
constexpr TGraphicsColor kFrom = 0x0000FF, kTo = 0xFF8000;
constexpr double kGravity = 0.05, kGravityDir = 270;

// Emitted per step so that about N live at once (the mean life is 90 steps).
std::int32_t streamFor(int n) { return std::max(1, n / 90); }

// The plain loop: one struct per particle, one pass for ageing, motion, colour and alpha,
// compacted in the same pass; emission appends at the end.
struct RPlain {
    double x, y, speed, dir;
    std::int32_t age, life;
    TGraphicsColor colour;
    double alpha;
};

struct CPlainSystem {
    std::vector<RPlain> items;
    std::int32_t stream;

    void emit()
    {
        for (std::int32_t k = 0; k < stream; ++k) {
            RPlain p;
            p.x = 100 + RANDOM_REAL() * 440;
            p.y = 100 + RANDOM_REAL() * 280;
            p.speed = 1 + RANDOM_REAL() * 2;
            p.dir = RANDOM_REAL() * 360;
            p.life = static_cast<std::int32_t>(std::nearbyint(kLifeMin + RANDOM_REAL() * (kLifeMax - kLifeMin)));
            p.age = 0;
            p.colour = kFrom;
            p.alpha = 1;
            items.push_back(p);
        }
    }
    void step()
    {
        const double gh = std::cos(kGravityDir * kDegrees) * kGravity, gv = -std::sin(kGravityDir * kDegrees) * kGravity;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            RPlain p = items[i];
            if (++p.age >= p.life) continue;
            double h = std::cos(p.dir * kDegrees) * p.speed + gh, v = -std::sin(p.dir * kDegrees) * p.speed + gv;
            const double dd = std::atan2(v, h) / kDegrees;
            p.dir = dd > 0 ? 360 - dd : -dd;
            p.speed = std::sqrt(h * h + v * v);
            p.x += h;
            p.y += v;
            const double f = static_cast<double>(p.age) / p.life;
            p.colour = common::COLOR_MERGE(kFrom, kTo, f);
            const double g = 2 * f;
            p.alpha = g < 1 ? (1 - g) * 1 + g * 0.5 : (g - 1) * 0 + (2 - g) * 0.5;
            items[kept++] = p;
        }
        items.resize(kept);
        emit();
    }
    // The same quads as the engine's: the 64 x 64 image around its centre, size 0.125.
    void draw(std::int32_t texture, std::vector<RDeviceVertex>& quads)
    {
        quads.clear();
        for (const RPlain& p : items) {
            const std::uint32_t c = common::GR_COLOR_TO_D3DCOLOR(p.colour, p.alpha);
            const float l = float(p.x - 4), t = float(p.y - 4), r = float(p.x + 4), b = float(p.y + 4);
            quads.push_back({l, t, 0, c, 0, 0});
            quads.push_back({r, t, 0, c, 1, 0});
            quads.push_back({r, b, 0, c, 1, 1});
            quads.push_back({l, b, 0, c, 0, 1});
        }
        CRenderContext& ctx = GR_CONTEXT();
        ctx.flush();
        ctx.enable(gl::TEXTURE_2D);
        ctx.bindTexture(gl::TEXTURE_2D, static_cast<unsigned>(TEX_TEXTURES()[texture].TEX));
        ctx.device().draw(gl::QUADS, quads.data(), static_cast<int>(quads.size()), true);
    }
};

struct RResult {
    double engine = 0, plain = 0;  // particles per second
};

// The engine's system with its one type and its stream.
std::int32_t engineSystem(int n)
{
    const std::int32_t ps = PARTICLESYSTEM_CREATE();
    const std::int32_t t = PARTICLETYPE_CREATE();
    PARTICLETYPE_SHAPE(t, PT_SHAPE_DISK);
    PARTICLETYPE_SIZE(t, 0.125, 0.125, 0, 0);
    PARTICLETYPE_SPEED(t, 1, 3, 0, 0);
    PARTICLETYPE_DIRECTION(t, 0, 360, 0, 0);
    PARTICLETYPE_GRAVITY(t, kGravity, kGravityDir);
    PARTICLETYPE_COLOR2(t, kFrom, kTo);
    PARTICLETYPE_ALPHA2(t, 1, 0);
    PARTICLETYPE_LIFE(t, kLifeMin, kLifeMax);
    const std::int32_t e = PARTICLESYSTEM_EMITTER_CREATE(ps);
    PARTICLESYSTEM_EMITTER_REGION(ps, e, 100, 540, 100, 380, 0, 0);
    PARTICLESYSTEM_EMITTER_STREAM(ps, e, t, streamFor(n));
    return ps;
}

// Particles per second over kSteps steps, after kWarmSteps of updates only.
template <class Warm, class Step, class Count>
double perSecond(Warm warm, Step step, Count count)
{
    for (int i = 0; i < kWarmSteps; ++i) warm();
    long long particles = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
        step();
        particles += count();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return particles / seconds;
}

void frame(bool drawing, const auto& drawIt)
{
    if (!drawing) return;
    GR_D3D_START_FRAME();
    GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
    GR_DRAW_CLEAR(0);
    drawIt();
    GR_D3D_FINISH_FRAME();
}

double runEngine(int n, bool drawing)
{
    RANDOM_SET_SEED(1);
    const std::int32_t ps = engineSystem(n);
    const double r = perSecond([&] { PARTICLESYSTEM_UPDATE(ps); },
                               [&] {
                                   PARTICLESYSTEM_UPDATE(ps);
                                   frame(drawing, [&] { PARTICLESYSTEM_DRAW(ps); });
                               },
                               [&] { return PARTICLESYSTEM_PARTICLES_COUNT(ps); });
    PARTICLESYSTEM_DESTROYALL();
    PARTICLETYPE_DESTROYALL();
    return r;
}

double runPlain(int n, bool drawing, std::int32_t texture)
{
    RANDOM_SET_SEED(1);
    std::vector<RDeviceVertex> quads;
    CPlainSystem plain{{}, streamFor(n)};
    return perSecond([&] { plain.step(); },
                     [&] {
                         plain.step();
                         frame(drawing, [&] { plain.draw(texture, quads); });
                     },
                     [&] { return static_cast<long long>(plain.items.size()); });
}

// The two sides take turns, best of ROUNDS each, so a change in machine load falls on both alike.
RResult run(int n, bool drawing, std::int32_t texture, int rounds)
{
    RResult r;
    for (int i = 0; i < rounds; ++i) {
        r.engine = std::max(r.engine, runEngine(n, drawing));
        r.plain = std::max(r.plain, runPlain(n, drawing, texture));
    }
    return r;
}

}  // namespace

int main()
{
    // The shape image: white, opaque, 64 x 64 around its centre.
    SPR_CREATED = true;
    const char* display = std::getenv("DISPLAY");
    bool drawing = false;
    if (display && *display) {
        GRAPHICS_SET_VIDEO(GRAPHICS_MAKE_SDL_VIDEO());
        drawing = GRAPHICS_INIT_SDL() && GR_D3D_INIT(0, 640, 480, false);
    }
    auto disk = std::make_unique<CSprite>();
    disk->I_W = disk->I_H = 64;
    disk->I_BITMAPS.push_back(common::CBitmap32::CREATECOLOR(64, 64, 0xFFFFFF));
    disk->I_NUMB = 1;
    disk->I_XORIG = disk->I_YORIG = 32;
    disk->INITTEXTURE();
    const std::int32_t texture = disk->GETTEXTURE(0);
    PART_SPRITES[PT_SHAPE_DISK] = std::move(disk);
    if (drawing) GR_D3D_SET_BLEND(0);
    else
        std::printf("no display: the drawing rounds are left out\n");

    double minRatio = 1e9;
    for (bool draw : {false, true}) {
        if (draw && !drawing) continue;
        for (int n : {10000, 100000}) {
            // Drawing is slow on a software display: one round there.
            const RResult r = run(n, draw, texture, draw ? 1 : 3);
            const double ratio = r.engine / r.plain;
            minRatio = std::min(minRatio, ratio);
            std::printf("%-12s N=%-7d engine %11.0f particles/s (about %6.1f steps/s)  plain %11.0f particles/s  "
                        "ratio %.3f\n",
                        draw ? "update+draw" : "update", n, r.engine, r.engine / n, r.plain, ratio);
            std::fflush(stdout);
        }
    }
    PARTICLE_RESET();
    if (drawing) GRAPHICS_SET_VIDEO(nullptr);
    std::printf("particles_min_ratio_vs_baseline=%.3f\n", minRatio);
    return 0;
}
