// The ready-made effects: their systems, the speed factor and what each size makes.
#include "Run/Particle_Effect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Global/Run_Global.h"
#include "Particle/Particle_Main.h"
#include "Room/Room_Class.h"
#include "support/Kept.h"
#include "support/ParticleScope.h"

namespace quon {
namespace {

class Effects : public ::testing::Test {
protected:
    Effects()
    {
        // Room speed and frame rate of 30 give a speed factor of 1, so tests that leave them alone
        // see unscaled values.
        room.R_SPEED = 30;
        RUN_ROOM = &room;
        FPS = 30;
    }
    // Members are initialised before the constructor body runs, so these two take RUN_ROOM and FPS
    // before the body overwrites them.
    testing_support::Kept<CRoom*> runRoom{RUN_ROOM};
    testing_support::Kept<std::int32_t> fps{FPS};
    testing_support::ParticleScope scope;
    CRoom room;

    const RParticleSystem& system(bool below) const { return PARTSYSTEMS[below ? PS_BELOW : PS_ABOVE]; }
    std::int32_t count(bool below) const { return PARTICLESYSTEM_PARTICLES_COUNT(below ? PS_BELOW : PS_ABOVE); }
};

TEST_F(Effects, SpeedFactorFollowsRoomSpeedAndFrameRate)
{
    struct Case {
        std::int32_t speed, fps;
        double factor;
    };
    // The slower of the two rates decides, and the factor never exceeds 1 here: 60 / 40 gives 30 /
    // 40 = 0.75, while a 20 on either side stays at 1. A frame rate just under the room speed
    // counts as the room speed, so 60 / 55 gives 30 / 60 = 0.5, not 30 / 55.
    const Case cases[] = {{30, 30, 1}, {20, 60, 1}, {60, 20, 1}, {60, 60, 0.5}, {60, 55, 0.5}, {60, 40, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " / " << c.fps);
        room.R_SPEED = c.speed;
        FPS = c.fps;
        EXPECT_DOUBLE_EQ(SPEED_FACTOR(), c.factor);
    }
}

TEST_F(Effects, SmallExplosionAtThirtyAndSixtySteps)
{
    struct Case {
        std::int32_t speed;
        double particleSpeed, slowing;
        std::int32_t lifeMin, lifeMax;
    };
    // At 60 steps the factor is 0.5: speed and slowing are halved, and the lifetime is doubled
    // from 10-15 to 20-30 steps.
    const Case cases[] = {{30, 2, -0.1, 10, 15}, {60, 1, -0.05, 20, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        room.R_SPEED = c.speed;
        FPS = c.speed;
        EFFECT_CLEAR();
        EFFECT_CREATE(true, EF_EXPLOSION, 50, 60, 0, 0x00FF00);
        // Twenty moving particles in the given colour plus one at index 20 that stands still with
        // colour 0. Fatal, since the checks below index the list.
        ASSERT_EQ(count(true), 21);
        EXPECT_EQ(count(false), 0);
        const RParticleType& first = PARTTYPES[PT_EXPLOSION[0]];
        EXPECT_DOUBLE_EQ(first.SPINCR, c.slowing);
        for (std::int32_t i = 0; i < 20; ++i) {
            const RParticle& p = system(true).PARTICLES[i];
            EXPECT_DOUBLE_EQ(p.SPEED, c.particleSpeed);
            EXPECT_GE(p.LIFETIME, c.lifeMin);
            EXPECT_LE(p.LIFETIME, c.lifeMax);
            EXPECT_EQ(p.COLOR, 0x00FF00);
            EXPECT_EQ(p.X, 50);
        }
        EXPECT_EQ(system(true).PARTICLES[20].COLOR, 0);
        EXPECT_EQ(system(true).PARTICLES[20].SPEED, 0);
    }
}

TEST_F(Effects, SystemsSitBelowAndAboveAndTypesAreMadeOnce)
{
    // Kind 12 makes no particles, yet the call still sets up both systems and all the types.
    EFFECT_CREATE(false, 12, 0, 0, 1, 0);
    ASSERT_TRUE(PARTICLESYSTEM_EXISTS(PS_BELOW));
    ASSERT_TRUE(PARTICLESYSTEM_EXISTS(PS_ABOVE));
    EXPECT_EQ(system(true).DEPTH, 100000);
    EXPECT_EQ(system(false).DEPTH, -100000);
    EXPECT_EQ(count(true) + count(false), 0);
    // The 35 types fill indices 0 to 34 in a table that starts empty, with PT_SNOW last.
    EXPECT_EQ(PTCOUNT(), 35);
    EXPECT_EQ(PT_EXPLOSION[5], 5);
    EXPECT_EQ(PT_SNOW, 34);
    EFFECT_CREATE(false, EF_STAR, 0, 0, 1, 0);
    EXPECT_EQ(PTCOUNT(), 35);
    EXPECT_EQ(count(false), 1);
    // A destroyed effect system is made again by the next effect.
    PARTICLESYSTEM_DESTROY(PS_ABOVE);
    EFFECT_CREATE(false, EF_STAR, 0, 0, 1, 0);
    // One star, not two: the earlier one went with the destroyed system.
    EXPECT_EQ(count(false), 1);
    EFFECT_CREATE(true, -1, 0, 0, 1, 0);
    EXPECT_EQ(count(true), 0);
}

TEST_F(Effects, SizesOtherThanSmallAndLargeAreMedium)
{
    struct Case {
        std::int32_t size, fireworks;
    };
    // Only 0 and 2 select their own amounts; -1 and 5 fall back to the 150 of size 1.
    const Case cases[] = {{0, 75}, {1, 150}, {5, 150}, {-1, 150}, {2, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EFFECT_CLEAR();
        EFFECT_CREATE(true, EF_FIREWORK, 0, 0, c.size, 0xFF);
        EXPECT_EQ(count(true), c.fireworks);
    }
}

TEST_F(Effects, MediumRainFallsFromAboveTheRoom)
{
    room.R_WIDTH = 640;
    // The position of 5000 is ignored. Drops are spread over 1.2 times the room's width, 640 * 1.2
    // = 768, and start above its top edge.
    EFFECT_CREATE(true, EF_RAIN, 5000, 5000, 1, 0xFFFFFF);
    ASSERT_EQ(count(true), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        const RParticle& p = system(true).PARTICLES[i];
        EXPECT_GE(p.X, 0);
        EXPECT_LT(p.X, 768);
        EXPECT_GE(p.Y, -30);
        EXPECT_LE(p.Y, -11);
        EXPECT_EQ(p.Y, std::floor(p.Y));
        // A fifth of the room's height at 30 steps a second.
        EXPECT_EQ(p.LIFETIME, 96);
    }
}

TEST_F(Effects, EveryKindMakesItsParticlesAndClearingRemovesThem)
{
    struct Case {
        std::int32_t kind, small, large;
    };
    // Small goes to the lower system and large to the upper one, so both amounts can be counted in
    // one pass. The clear at the end of each pass keeps them from adding up across kinds.
    const Case cases[] = {{EF_EXPLOSION, 21, 21}, {EF_RING, 1, 1},  {EF_ELLIPSE, 1, 1}, {EF_FIREWORK, 75, 250},
                          {EF_SMOKE, 6, 16},      {EF_SMOKEUP, 6, 16}, {EF_STAR, 1, 1},  {EF_SPARK, 1, 1},
                          {EF_FLARE, 1, 1},       {EF_CLOUD, 1, 1},  {EF_RAIN, 2, 9},    {EF_SNOW, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EFFECT_CREATE(true, c.kind, 100, 100, 0, 0xFF);
        EFFECT_CREATE(false, c.kind, 100, 100, 2, 0xFF);
        EXPECT_EQ(count(true), c.small);
        EXPECT_EQ(count(false), c.large);
        EFFECT_CLEAR();
        EXPECT_EQ(count(true) + count(false), 0);
    }
    // Smoke spreads around the point; the large kind by up to 30 pixels.
    EFFECT_CREATE(true, EF_SMOKE, 100, 100, 2, 0);
    // The range is half open: 100 - 30 = 70 can occur, 100 + 30 = 130 cannot.
    for (std::int32_t i = 0; i < 16; ++i) {
        EXPECT_GE(system(true).PARTICLES[i].X, 70);
        EXPECT_LT(system(true).PARTICLES[i].X, 130);
    }
}

TEST_F(Effects, FireworksOfTwoSizesKeepTheirOwnGravity)
{
    EFFECT_CREATE(true, EF_FIREWORK, 0, 0, 0, 0);
    EFFECT_CREATE(true, EF_FIREWORK, 0, 0, 2, 0);
    // Each size has its own type, indexed by size, so making the large firework second must leave
    // the small one's 0.1 untouched.
    EXPECT_DOUBLE_EQ(PARTTYPES[PT_FIREWORK[0]].GRAV, 0.1);
    EXPECT_DOUBLE_EQ(PARTTYPES[PT_FIREWORK[2]].GRAV, 0.17);
}

}  // namespace
}  // namespace quon
