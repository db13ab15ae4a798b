// Particle_Effect.cpp: the ready-made effects: their two systems, their 35 types and the
// settings each effect gives its types before it makes its particles.
#include "Run/Particle_Effect.h"

#include "Global/Run_Global.h"
#include "Particle/Particle_Main.h"
#include "Room/Room_Class.h"
#include "Support/Support_Random.h"
#include "Support/Support_Round.h"

namespace quon {

// Makes the ready-made effects out of ordinary particle systems and types. EFFECT_CREATE first has
// checkSystems supply whatever is missing, then packs system, place, size, colour and speed factor
// into an REffect and hands it to one routine, which sets up its particle type again and creates
// the particles. The ids below are shared by all the routines, so they are usable only after
// checkSystems has run. EFFECT_RESET forgets them, and the next effect then builds new ones.
std::int32_t PS_BELOW = -1, PS_ABOVE = -1;
bool TYPES_CREATED = false;
std::array<std::int32_t, 6> PT_EXPLOSION{};
std::array<std::int32_t, 3> PT_RING{}, PT_ELLIPSE{}, PT_FIREWORK{}, PT_SMOKE{}, PT_SMOKEUP{}, PT_STAR{}, PT_SPARK{},
    PT_FLARE{}, PT_CLOUD{};
std::int32_t PT_RAIN = 0, PT_SNOW = 0;

namespace {

constexpr double kBelowDepth = 100000, kAboveDepth = -100000;

// A life of N steps at 30 steps a second, scaled; halves to even, inside the integer range.
std::int32_t life(double n, double sf) { return ARG_INT(n / sf); }

// The defaults stand in while no room is being played, so rain and snow still have an area to
// fill.
struct RRoomSize {
    double width = 640, height = 480;
    std::int32_t speed = 30;
};

RRoomSize roomSize()
{
    RRoomSize r;
    if (RUN_ROOM) {
        r.width = RUN_ROOM->R_WIDTH;
        r.height = RUN_ROOM->R_HEIGHT;
        r.speed = RUN_ROOM->R_SPEED;
    }
    return r;
}

// The systems are tested by id on each call, so one that no longer exists is replaced. The types
// are made once and depend on TYPES_CREATED alone.
void checkSystems()
{
    if (!PARTICLESYSTEM_EXISTS(PS_BELOW)) {
        PS_BELOW = PARTICLESYSTEM_CREATE();
        PARTICLESYSTEM_DEPTH(PS_BELOW, kBelowDepth);
    }
    if (!PARTICLESYSTEM_EXISTS(PS_ABOVE)) {
        PS_ABOVE = PARTICLESYSTEM_CREATE();
        PARTICLESYSTEM_DEPTH(PS_ABOVE, kAboveDepth);
    }
    if (TYPES_CREATED) return;
    TYPES_CREATED = true;
    // A loop of its own: this array holds six ids, and the pointers in the braced list below must
    // all have one type.
    for (std::int32_t& t : PT_EXPLOSION) t = PARTICLETYPE_CREATE();
    for (auto* list : {&PT_RING, &PT_ELLIPSE, &PT_FIREWORK, &PT_SMOKE, &PT_SMOKEUP, &PT_STAR, &PT_SPARK, &PT_FLARE,
                       &PT_CLOUD})
        for (std::int32_t& t : *list) t = PARTICLETYPE_CREATE();
    PT_RAIN = PARTICLETYPE_CREATE();
    PT_SNOW = PARTICLETYPE_CREATE();
}

// What every effect routine is given: where, in which system, how large and how fast.
struct REffect {
    std::int32_t ps;
    double x, y;
    std::size_t size;  // 0 small, 1 medium, 2 large
    common::TGraphicsColor color;
    double sf;
};

// Two layers: 20 particles in the asked colour fly outwards, while a single one in colour 0 stays
// in place and grows twice as fast. The single one lives as long as the longest-lived of the
// others. Size 1 uses entries 2 and 3 of PT_EXPLOSION.
void explosion(const REffect& e)
{
    static constexpr double sizes[] = {0.1, 0.3, 0.4}, grow1[] = {0.05, 0.1, 0.2}, grow2[] = {0.1, 0.2, 0.4},
                            speeds[] = {2, 4, 7}, slow[] = {-0.1, -0.18, -0.2}, lifeMin[] = {10, 12, 15},
                            lifeMax[] = {15, 17, 20};
    const std::size_t s = e.size;
    const std::int32_t first = PT_EXPLOSION[2 * s], second = PT_EXPLOSION[2 * s + 1];
    PARTICLETYPE_SHAPE(first, PT_SHAPE_EXPLOSION);
    PARTICLETYPE_SIZE(first, sizes[s], sizes[s], e.sf * grow1[s], 0);
    PARTICLETYPE_ORIENTATION(first, 0, 360, 0, 0, false);
    PARTICLETYPE_DIRECTION(first, 0, 360, 0, 0);
    // The negative increment brakes the particles without turning them back: at factor 1 a small
    // one starts at 2 and loses 0.1 a step, so it still moves at 0.5 after its longest life of 15
    // steps.
    PARTICLETYPE_SPEED(first, e.sf * speeds[s], e.sf * speeds[s], e.sf * slow[s], 0);
    PARTICLETYPE_ALPHA2(first, 0.6, 0);
    PARTICLETYPE_LIFE(first, life(lifeMin[s], e.sf), life(lifeMax[s], e.sf));
    PARTICLETYPE_SHAPE(second, PT_SHAPE_EXPLOSION);
    PARTICLETYPE_SIZE(second, sizes[s], sizes[s], e.sf * grow2[s], 0);
    PARTICLETYPE_ORIENTATION(second, 0, 360, 0, 0, false);
    PARTICLETYPE_ALPHA2(second, 0.8, 0);
    PARTICLETYPE_LIFE(second, life(lifeMax[s], e.sf), life(lifeMax[s], e.sf));
    PARTICLESYSTEM_PARTICLES_CREATE_COLOR(e.ps, e.x, e.y, first, e.color, 20);
    PARTICLESYSTEM_PARTICLES_CREATE_COLOR(e.ps, e.x, e.y, second, 0, 1);
}

// The ring and the ellipse differ in their growth and their flattening.
void ring(const REffect& e, std::int32_t type, const double (&grow)[3], double yscale)
{
    static constexpr double lifeMin[] = {10, 13, 18}, lifeMax[] = {12, 15, 20};
    const std::size_t s = e.size;
    PARTICLETYPE_SHAPE(type, PT_SHAPE_RING);
    PARTICLETYPE_ALPHA2(type, 1, 0);
    PARTICLETYPE_SIZE(type, 0, 0, e.sf * grow[s], 0);
    PARTICLETYPE_SCALE(type, 1, yscale);
    PARTICLETYPE_LIFE(type, life(lifeMin[s], e.sf), life(lifeMax[s], e.sf));
    PARTICLESYSTEM_PARTICLES_CREATE_COLOR(e.ps, e.x, e.y, type, e.color, 1);
}

void firework(const REffect& e)
{
    static constexpr double fastest[] = {3, 6, 8}, lifeMin[] = {15, 20, 30}, lifeMax[] = {25, 30, 40},
                            gravity[] = {0.1, 0.15, 0.17};
    static constexpr std::int32_t counts[] = {75, 150, 250};
    const std::size_t s = e.size;
    const std::int32_t t = PT_FIREWORK[s];
    PARTICLETYPE_SHAPE(t, PT_SHAPE_FLARE);
    PARTICLETYPE_SIZE(t, 0.1, 0.2, 0, 0);
    // The low minimum speed is the same for all sizes, which fills the inside of the burst instead
    // of leaving a hollow ring.
    PARTICLETYPE_SPEED(t, e.sf * 0.5, e.sf * fastest[s], 0, 0);
    PARTICLETYPE_DIRECTION(t, 0, 360, 0, 0);
    PARTICLETYPE_ALPHA2(t, 1, 0.4);
    PARTICLETYPE_LIFE(t, life(lifeMin[s], e.sf), life(lifeMax[s], e.sf));
    // Direction 270 is straight down, so the sparks sink as they spread.
    PARTICLETYPE_GRAVITY(t, e.sf * gravity[s], 270);
    PARTICLESYSTEM_PARTICLES_CREATE_COLOR(e.ps, e.x, e.y, t, e.color, counts[s]);
}

// Smoke rising is smoke that also moves up.
void smoke(const REffect& e, bool rising)
{
    static constexpr double sizeMin[] = {0.2, 0.4, 0.4}, sizeMax[] = {0.4, 0.7, 1.0}, lifes[] = {25, 30, 50},
                            speedMin[] = {3, 5, 6}, speedMax[] = {4, 6, 7};
    static constexpr std::int32_t counts[] = {6, 11, 16}, spread[] = {5, 15, 30};
    const std::size_t s = e.size;
    // The two kinds need separate types: speed and direction are set only for rising smoke, and on
    // a shared type they would carry over to the still kind.
    const std::int32_t t = rising ? PT_SMOKEUP[s] : PT_SMOKE[s];
    PARTICLETYPE_SHAPE(t, PT_SHAPE_EXPLOSION);
    PARTICLETYPE_SIZE(t, sizeMin[s], sizeMax[s], e.sf * -0.01, 0);
    PARTICLETYPE_ALPHA2(t, 0.4, 0);
    PARTICLETYPE_LIFE(t, life(lifes[s], e.sf), life(lifes[s], e.sf));
    if (rising) {
        PARTICLETYPE_SPEED(t, e.sf * speedMin[s], e.sf * speedMax[s], 0, 0);
        PARTICLETYPE_DIRECTION(t, 90, 90, 0, 0);
    }
    const std::int32_t r = spread[s];
    for (std::int32_t k = 0; k < counts[s]; ++k) {
        // Each puff gets its own place in a square around the position. For a small effect r is 5,
        // so draws of 0 to 9 give offsets from -5 to 4.
        const double px = e.x - r + RANDOM_BELOW(static_cast<std::uint32_t>(2 * r));
        const double py = e.y - r + RANDOM_BELOW(static_cast<std::uint32_t>(2 * r));
        PARTICLESYSTEM_PARTICLES_CREATE_COLOR(e.ps, px, py, t, e.color, 1);
    }
}

// The star, the spark and the flare differ only in their shape.
void star(const REffect& e, std::int32_t type, std::int32_t shape)
{
    static constexpr double sizes[] = {0.4, 0.75, 1.2}, shrink[] = {-0.02, -0.03, -0.04}, lifes[] = {20, 25, 30};
    const std::size_t s = e.size;
    PARTICLETYPE_SHAPE(type, shape);
    PARTICLETYPE_SIZE(type, sizes[s], sizes[s], e.sf * shrink[s], 0);
    PARTICLETYPE_ORIENTATION(type, 0, 360, 0, 0, false);
    PARTICLETYPE_LIFE(type, life(lifes[s], e.sf), life(lifes[s], e.sf));
    PARTICLESYSTEM_PARTICLES_CREATE_COLOR(e.ps, e.x, e.y, type, e.color, 1);
}

void cloud(const REffect& e)
{
    static constexpr double sizes[] = {2, 4, 8};
    const std::size_t s = e.size;
    const std::int32_t t = PT_CLOUD[s];
    PARTICLETYPE_SHAPE(t, PT_SHAPE_EXPLOSION);
    PARTICLETYPE_SIZE(t, sizes[s], sizes[s], 0, 0);
    PARTICLETYPE_SCALE(t, 1, 0.5);
    // Fades in from nothing to 0.3 and out again, so the cloud neither pops up nor vanishes
    // abruptly.
    PARTICLETYPE_ALPHA3(t, 0, 0.3, 0);
    PARTICLETYPE_LIFE(t, life(100, e.sf), life(100, e.sf));
    PARTICLESYSTEM_PARTICLES_CREATE_COLOR(e.ps, e.x, e.y, t, e.color, 1);
}

// Rain and snow fall over the whole room from just above it; the position asked for is not used.
void rain(const REffect& e)
{
    static constexpr std::int32_t counts[] = {2, 5, 9};
    const RRoomSize room = roomSize();
    PARTICLETYPE_SHAPE(PT_RAIN, PT_SHAPE_LINE);
    PARTICLETYPE_SIZE(PT_RAIN, 0.2, 0.3, 0, 0);
    PARTICLETYPE_ORIENTATION(PT_RAIN, 0, 0, 0, 0, true);
    PARTICLETYPE_SPEED(PT_RAIN, e.sf * 7, e.sf * 7, 0, 0);
    PARTICLETYPE_DIRECTION(PT_RAIN, 260, 260, 0, 0);
    PARTICLETYPE_ALPHA1(PT_RAIN, 0.4);
    // The life grows with the room so that drops get past its bottom: at height 480 and factor 1
    // it is 96 steps of 7, a path of 672.
    PARTICLETYPE_LIFE(PT_RAIN, life(0.2 * room.height, e.sf), life(0.2 * room.height, e.sf));
    for (std::int32_t k = 0; k < counts[e.size]; ++k) {
        // Direction 260 leans slightly left, so drops also start up to a fifth of the width beyond
        // the right edge; otherwise the lower right would stay dry.
        const double px = RANDOM_REAL() * 1.2 * room.width;
        // Converted before the subtraction so that the result can go below zero: draws of 0 to 19
        // give -30 to -11, above the room.
        const double py = static_cast<double>(RANDOM_BELOW(20)) - 30;
        PARTICLESYSTEM_PARTICLES_CREATE_COLOR(e.ps, px, py, PT_RAIN, e.color, 1);
    }
}

void snow(const REffect& e)
{
    static constexpr std::int32_t counts[] = {1, 3, 7};
    const RRoomSize room = roomSize();
    PARTICLETYPE_SHAPE(PT_SNOW, PT_SHAPE_SNOW);
    PARTICLETYPE_SIZE(PT_SNOW, 0.1, 0.25, 0, 0);
    PARTICLETYPE_ALPHA1(PT_SNOW, 0.6);
    PARTICLETYPE_ORIENTATION(PT_SNOW, 0, 360, 0, 0, false);
    PARTICLETYPE_SPEED(PT_SNOW, e.sf * 2.5, e.sf * 3, 0, 0);
    PARTICLETYPE_DIRECTION(PT_SNOW, 240, 300, 0, 20);
    PARTICLETYPE_LIFE(PT_SNOW, life(0.5 * room.height, e.sf), life(0.5 * room.height, e.sf));
    for (std::int32_t k = 0; k < counts[e.size]; ++k) {
        // Flakes drift to both sides, so the starting range overhangs both edges: for a width of
        // 640 it runs from -60 to 708.
        const double px = RANDOM_REAL() * 1.2 * room.width - 60;
        const double py = static_cast<double>(RANDOM_BELOW(20)) - 30;
        PARTICLESYSTEM_PARTICLES_CREATE_COLOR(e.ps, px, py, PT_SNOW, e.color, 1);
    }
}

}  // namespace

// The result is above 0 and at most 1, so life can divide by it. A room at 60 measured at 55
// counts as keeping up (60 / 55 is below 1.2) and gives 30 / 60 = 0.5; measured at 40 it gives 30
// / 40 = 0.75. The margin keeps small swings in FPS from altering the effects.
double SPEED_FACTOR()
{
    const double speed = roomSize().speed, rate = FPS;
    if (speed <= 30 || rate <= 30) return 1;
    if (speed / rate < 1.2) return 30 / speed;
    return 30 / rate;
}

void EFFECT_CREATE(bool below, std::int32_t kind, double x, double y, std::int32_t size, common::TGraphicsColor color)
{
    checkSystems();
    if (kind < EF_EXPLOSION || kind > EF_SNOW) return;
    // Any size other than 0 or 2 counts as medium, which keeps e.size a valid index into the
    // three-entry tables.
    const REffect e{below ? PS_BELOW : PS_ABOVE, x, y, size == 0 ? 0u : size == 2 ? 2u : 1u, color, SPEED_FACTOR()};
    static constexpr double ringGrowth[] = {0.15, 0.25, 0.4}, ellipseGrowth[] = {0.2, 0.35, 0.6};
    switch (kind) {
    case EF_EXPLOSION: explosion(e); break;
    case EF_RING: ring(e, PT_RING[e.size], ringGrowth, 1); break;
    case EF_ELLIPSE: ring(e, PT_ELLIPSE[e.size], ellipseGrowth, 0.5); break;
    case EF_FIREWORK: firework(e); break;
    case EF_SMOKE: smoke(e, false); break;
    case EF_SMOKEUP: smoke(e, true); break;
    case EF_STAR: star(e, PT_STAR[e.size], PT_SHAPE_STAR); break;
    case EF_SPARK: star(e, PT_SPARK[e.size], PT_SHAPE_SPARK); break;
    case EF_FLARE: star(e, PT_FLARE[e.size], PT_SHAPE_FLARE); break;
    case EF_CLOUD: cloud(e); break;
    case EF_RAIN: rain(e); break;
    case EF_SNOW: snow(e); break;
    default: break;
    }
}

// Removes the particles only; the ids and TYPES_CREATED stay, so the next effect can reuse the
// systems and types.
void EFFECT_CLEAR()
{
    PARTICLESYSTEM_PARTICLES_CLEAR(PS_BELOW);
    PARTICLESYSTEM_PARTICLES_CLEAR(PS_ABOVE);
}

void EFFECT_RESET()
{
    PS_BELOW = PS_ABOVE = -1;
    // Must be cleared along with the ids: left true, checkSystems would skip making the types and
    // the effects would work on type 0.
    TYPES_CREATED = false;
    PT_EXPLOSION.fill(0);
    for (auto* list : {&PT_RING, &PT_ELLIPSE, &PT_FIREWORK, &PT_SMOKE, &PT_SMOKEUP, &PT_STAR, &PT_SPARK, &PT_FLARE,
                       &PT_CLOUD})
        list->fill(0);
    PT_RAIN = PT_SNOW = 0;
}

}  // namespace quon
