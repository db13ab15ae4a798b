// Particle_Effect.h: the twelve ready-made effects in three sizes, drawn by two particle
// systems of their own, one below every instance and one above.
#pragma once
#include <array>
#include <cstdint>

#include "Support/Support_Color.h"

namespace quon {

inline constexpr std::int32_t EF_EXPLOSION = 0, EF_RING = 1, EF_ELLIPSE = 2, EF_FIREWORK = 3, EF_SMOKE = 4,
                              EF_SMOKEUP = 5, EF_STAR = 6, EF_SPARK = 7, EF_FLARE = 8, EF_CLOUD = 9, EF_RAIN = 10,
                              EF_SNOW = 11;

// The effect systems (-1 until the first effect) and their types; explosions take two
// types per size (small 0 and 1, medium 2 and 3, large 4 and 5), rain and snow one for all.
extern std::int32_t PS_BELOW, PS_ABOVE;
extern bool TYPES_CREATED;
extern std::array<std::int32_t, 6> PT_EXPLOSION;
extern std::array<std::int32_t, 3> PT_RING, PT_ELLIPSE, PT_FIREWORK, PT_SMOKE, PT_SMOKEUP, PT_STAR, PT_SPARK,
    PT_FLARE, PT_CLOUD;
extern std::int32_t PT_RAIN, PT_SNOW;

// Effects are tuned for 30 steps a second; this scales them to the room's speed or, when
// the game cannot keep up with it, to the measured frame rate.
double SPEED_FACTOR();
void EFFECT_CREATE(bool below, std::int32_t kind, double x, double y, std::int32_t size,
                   common::TGraphicsColor color);
void EFFECT_CLEAR();
// Back to the start of a run: no effect systems or types (the tables are emptied apart).
void EFFECT_RESET();

}  // namespace quon
