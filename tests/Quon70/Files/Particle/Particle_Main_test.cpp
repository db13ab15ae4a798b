// The particle engine: type and system tables, creation, the step's phases and the depth walk.
#include "Particle/Particle_Main.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Support/Support_Color.h"
#include "Support/Support_Random.h"
#include "support/LogCapture.h"
#include "support/ParticleScope.h"
#include "support/ScriptedDialogs.h"

namespace quon {
namespace {

// Drives the particle engine through its public calls and then reads its tables directly to see
// what was stored. Each test of the fixture begins with one system and one type, gives the type
// its settings, creates particles or an emitter, runs updates and checks the particles that
// remain. Ranges with equal ends make most results exact; where chance matters, a fixed seed makes
// the draws repeatable. The tables are shared state, so the checks on indices rely on nothing but
// the test's own types and systems being in them.
class Particles : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the scope has to stand before ps
    // and type, whose initialisers already create entries in the engine's tables. It is likewise
    // destroyed after them.
    testing_support::ParticleScope scope;

    // A system and a type that does not move unless a test says so.
    std::int32_t ps = PARTICLESYSTEM_CREATE();
    // This is type 0, so the next type a test creates gets index 1.
    std::int32_t type = PARTICLETYPE_CREATE();

    // The system is looked up anew on each call, so the result stays right after the table
    // changes. A reference that a test keeps is different: one to a particle holds only until the
    // particle array grows.
    RParticleSystem& system() { return PARTSYSTEMS[ps]; }
    RParticle& particle(std::int32_t i) { return system().PARTICLES[i]; }
    // One particle of TYPE at (x, y) moving SPEED along DIR.
    RParticle& place(double x, double y, double dir, double speed)
    {
        // Equal minimum and maximum with no increase or wiggle leave nothing to chance. The
        // settings go to the shared type, so they also apply to particles created from it later.
        PARTICLETYPE_SPEED(type, speed, speed, 0, 0);
        PARTICLETYPE_DIRECTION(type, dir, dir, 0, 0);
        PARTICLESYSTEM_PARTICLES_CREATE(ps, x, y, type, 1);
        // New particles go to the end, so the last index is the one just made. This needs the
        // creation to succeed; with an empty system the index would be -1.
        return particle(PARTICLESYSTEM_PARTICLES_COUNT(ps) - 1);
    }
};

TEST_F(Particles, FreedTypeSlotsAreTakenLowestFirst)
{
    const std::int32_t second = PARTICLETYPE_CREATE(), third = PARTICLETYPE_CREATE();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 2);
    PARTICLETYPE_DESTROY(second);
    EXPECT_FALSE(PARTICLETYPE_EXISTS(second));
    // Slot 1 is the only gap, so it is filled first; with no gap left, the next type extends the
    // table to index 3.
    EXPECT_EQ(PARTICLETYPE_CREATE(), 1);
    EXPECT_EQ(PARTICLETYPE_CREATE(), 3);
    // With indices 0 to 3 in use, 4 is the first one past the end.
    for (std::int32_t bad : {-1, 4, 1000}) EXPECT_FALSE(PARTICLETYPE_EXISTS(bad)) << bad;
}

TEST_F(Particles, ShapeAndSpriteReplaceEachOther)
{
    PARTICLETYPE_SHAPE(type, PT_SHAPE_STAR);
    PARTICLETYPE_SPRITE(type, 3, false, true, true);
    // The reference sees the later calls too, as no type is created in between that could move the
    // table.
    const RParticleType& t = PARTTYPES[type];
    // Setting a sprite leaves the shape number as it was, whereas setting a shape puts the sprite
    // back to -1.
    EXPECT_EQ(t.SPRITE, 3);
    EXPECT_EQ(t.SHAPE, PT_SHAPE_STAR);
    EXPECT_FALSE(t.SPRITEANIM);
    EXPECT_TRUE(t.SPRITESTRETCH && t.SPRITERANDOM);
    PARTICLETYPE_SHAPE(type, PT_SHAPE_RING);
    EXPECT_EQ(t.SPRITE, -1);
    EXPECT_EQ(t.SHAPE, PT_SHAPE_RING);
}

TEST_F(Particles, SettersStoreValuesAsGiven)
{
    const RParticleType& t = PARTTYPES[type];
    // Two alphas are stored as three, with the middle halfway between them: (1 + 0) / 2 = 0.5.
    PARTICLETYPE_ALPHA2(type, 1, 0);
    EXPECT_EQ(t.ALPHASTART, 1);
    EXPECT_EQ(t.ALPHAMIDDLE, 0.5);
    EXPECT_EQ(t.ALPHAEND, 0);
    PARTICLETYPE_COLOR_RGB(type, 1, 2, 3, 4, 5, 6);
    // Two colours use only the first two of the six parameters. The other four keep 3, 4, 5 and 6
    // from the RGB call before.
    PARTICLETYPE_COLOR2(type, 100, 200);
    EXPECT_EQ(t.COLMODE, COLMODE_TWO);
    EXPECT_EQ(t.COLPAR, (std::array<double, 6>{100, 200, 3, 4, 5, 6}));
    // The minimum lies above the maximum, and neither is swapped nor clamped on storing. What that
    // means for a new particle is decided at creation.
    PARTICLETYPE_SPEED(type, 5, 3, -1, 2);
    EXPECT_EQ(t.SPMIN, 5);
    EXPECT_EQ(t.SPMAX, 3);
    // Type 9 does not exist, yet the number is stored: the setter checks only the type it changes.
    PARTICLETYPE_STEP(type, 7, 9);
    EXPECT_EQ(t.STEPNUMBER, 7);
    EXPECT_EQ(t.STEPTYPE, 9);
    // Nothing is stored for a type that does not exist.
    PARTICLETYPE_BLEND(type + 1, true);
    // The count is still 1, so the call for a missing type did not create it either.
    EXPECT_EQ(PTCOUNT(), 1);
}

TEST_F(Particles, ClearingAndRecreatingGiveEveryDefault)
{
    PARTICLETYPE_BLEND(type, true);
    PARTICLETYPE_LIFE(type, 1, 2);
    // Clearing restores the defaults but keeps the type alive, unlike destroying it.
    PARTICLETYPE_CLEAR(type);
    EXPECT_FALSE(PARTTYPES[type].ADDITIVEBLEND);
    EXPECT_EQ(PARTTYPES[type].LIFEMIN, 100);
    EXPECT_TRUE(PARTICLETYPE_EXISTS(type));
    PARTICLETYPE_GRAVITY(type, 3, 10);
    PARTICLETYPE_DESTROY(type);
    // The same slot comes back, so the gravity set before would show here if creation did not
    // reset it.
    EXPECT_EQ(PARTICLETYPE_CREATE(), type);
    const RParticleType& t = PARTTYPES[type];
    EXPECT_EQ(t.GRAV, 0);
    EXPECT_EQ(t.GRAVDIR, 270);
    // 16777215 is 0xFFFFFF, white.
    EXPECT_EQ(t.COLPAR[0], 16777215);
    EXPECT_EQ(t.SPRITE, -1);
}

TEST_F(Particles, MinimumAboveMaximumGivesTheMinimum)
{
    PARTICLETYPE_SPEED(type, 5, 3, 0, 0);
    PARTICLETYPE_LIFE(type, 40, 20);
    // Twenty particles are made so that a value drawn between 3 and 5, or between 20 and 40, would
    // hardly go unnoticed.
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 0, 0, type, 20);
    for (std::int32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(particle(i).SPEED, 5);
        EXPECT_EQ(particle(i).LIFETIME, 40);
    }
}

TEST_F(Particles, CreationDrawsInItsFixedOrder)
{
    PARTICLETYPE_SPEED(type, 1, 2, 0, 0);
    PARTICLETYPE_DIRECTION(type, 10, 20, 0, 0);
    PARTICLETYPE_ORIENTATION(type, 30, 40, 0, 0, false);
    PARTICLETYPE_LIFE(type, 50, 60);
    PARTICLETYPE_SIZE(type, 2, 3, 0, 0);
    // The sprite is -1, but its random start is switched on, and the start is still expected to be
    // drawn below.
    PARTICLETYPE_SPRITE(type, -1, true, false, true);
    RANDOM_SET_SEED(7);
    const RParticle p = CREATEPARTICLE(4, 5, type);
    // The same seed replays the same sequence, so the expected values must be drawn in exactly the
    // engine's order: speed, direction, orientation, life, size, sprite start and last the
    // particle's own random number. Adding or moving a draw in the engine shifts everything after
    // it.
    RANDOM_SET_SEED(7);
    // The declarators of one declaration are evaluated from left to right, so the three draws keep
    // their order. As arguments of a single call they would have no such guarantee.
    const double speed = 1 + RANDOM_REAL(), dir = 10 + 10 * RANDOM_REAL(), ang = 30 + 10 * RANDOM_REAL();
    const double life = 50 + 10 * RANDOM_REAL(), size = 2 + RANDOM_REAL();
    const std::uint32_t start = RANDOM_BELOW(10000), ran = RANDOM_BELOW(100000);
    EXPECT_EQ(p.SPEED, speed);
    EXPECT_EQ(p.DIR, dir);
    EXPECT_EQ(p.ANG, ang);
    // The life is drawn as a real number and rounded to a whole one, so the expected value goes
    // through the same rounding.
    EXPECT_EQ(p.LIFETIME, std::nearbyint(life));
    EXPECT_EQ(p.SIZE, size);
    EXPECT_EQ(p.SPRITESTART, static_cast<std::int32_t>(start));
    EXPECT_EQ(p.RAN, static_cast<std::int32_t>(ran));
    EXPECT_EQ(p.X, 4);
    // The previous position starts out equal to the position.
    EXPECT_EQ(p.YOLD, 5);
    EXPECT_EQ(p.COLOR, 16777215);
}

TEST_F(Particles, NegativeBurstMakesOneParticleSometimes)
{
    const std::int32_t e = PARTICLESYSTEM_EMITTER_CREATE(ps);
    RANDOM_SET_SEED(11);
    std::int32_t made = 0, quiet = 0;
    for (int i = 0; i < 400; ++i) {
        const std::int32_t before = PARTICLESYSTEM_PARTICLES_COUNT(ps);
        // A negative number stands for a chance: -4 makes one particle in about one of four bursts
        // and none in the others.
        PARTICLESYSTEM_EMITTER_BURST(ps, e, type, -4);
        const std::int32_t added = PARTICLESYSTEM_PARTICLES_COUNT(ps) - before;
        ASSERT_LE(added, 1);
        made += added;
        quiet += added == 0;
    }
    // About one burst in four makes a particle.
    EXPECT_GT(made, 60);
    // 400 bursts at one in four give about 100 particles, and 40 either way leaves ample room for
    // chance.
    EXPECT_LT(made, 140);
    EXPECT_GT(quiet, made);
}

TEST_F(Particles, ArrayGrowsByHundredsAndBurstsLengthenItExactly)
{
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 0, 0, type, 95);
    // The array's size is its room, not the number of particles: 95 particles sit in an array of
    // 100.
    EXPECT_EQ(system().PARTICLES.size(), 100u);
    const std::int32_t e = PARTICLESYSTEM_EMITTER_CREATE(ps);
    PARTICLESYSTEM_EMITTER_BURST(ps, e, type, 10);
    // 95 and 10 make 105, which no longer fits. A burst lengthens the array to just that and not
    // by another hundred, so room and count are equal here.
    EXPECT_EQ(system().PARTICLES.size(), 105u);
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 105);
}

TEST_F(Particles, LineEmitterPlacesParticlesOnItsSegment)
{
    const std::int32_t e = PARTICLESYSTEM_EMITTER_CREATE(ps);
    for (std::int32_t distr : {0, 1, 2}) {
        SCOPED_TRACE(distr);
        // Without clearing, the particles of the previous distribution would add to the count of
        // 50.
        PARTICLESYSTEM_PARTICLES_CLEAR(ps);
        PARTICLESYSTEM_EMITTER_REGION(ps, e, 0, 100, 0, 50, 3, distr);
        PARTICLESYSTEM_EMITTER_BURST(ps, e, type, 50);
        ASSERT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 50);
        for (std::int32_t i = 0; i < 50; ++i) {
            EXPECT_GE(particle(i).X, 0);
            EXPECT_LE(particle(i).X, 100);
            // The segment runs from (0, 0) to (100, 50), so y is half of x at every point,
            // whatever the distribution. The tolerance only absorbs rounding.
            EXPECT_NEAR(particle(i).Y, particle(i).X / 2, 1e-9);
        }
    }
}

// The share of a burst of 2000 that lands in the middle third of a 0..300 square, per distribution.
double middleShare(std::int32_t ps, std::int32_t type, std::int32_t distr)
{
    PARTICLESYSTEM_PARTICLES_CLEAR(ps);
    const std::int32_t e = PARTICLESYSTEM_EMITTER_CREATE(ps);
    PARTICLESYSTEM_EMITTER_REGION(ps, e, 0, 300, 0, 300, 0, distr);
    PARTICLESYSTEM_EMITTER_BURST(ps, e, type, 2000);
    int middle = 0;
    for (std::int32_t i = 0; i < 2000; ++i) {
        const RParticle& p = PARTSYSTEMS[ps].PARTICLES[i];
        EXPECT_TRUE(p.X >= 0 && p.X <= 300 && p.Y >= 0 && p.Y <= 300);
        // Only x is tested, so the middle is a vertical band. An even spread puts one third of the
        // particles in it.
        middle += p.X >= 100 && p.X <= 200;
    }
    // The emitter is removed so that repeated calls on the same system do not pile up emitters.
    PARTICLESYSTEM_EMITTER_DESTROY(ps, e);
    return middle / 2000.0;
}

TEST_F(Particles, GaussianGathersAtTheCentreAndInverseAtTheEdges)
{
    RANDOM_SET_SEED(5);
    // The three shares are computed in the order written, so each one uses the same part of the
    // seeded sequence on every run.
    const double linear = middleShare(ps, type, 0), gaussian = middleShare(ps, type, 1),
                 inverse = middleShare(ps, type, 2);
    EXPECT_NEAR(linear, 1.0 / 3, 0.05);
    // The margins are measured against the share just found for the even spread, not against one
    // third.
    EXPECT_GT(gaussian, linear + 0.15);
    EXPECT_LT(inverse, linear - 0.1);
}

TEST_F(Particles, EllipseAndDiamondEmittersKeepInsideTheirShape)
{
    const std::int32_t e = PARTICLESYSTEM_EMITTER_CREATE(ps);
    PARTICLESYSTEM_EMITTER_REGION(ps, e, 0, 100, 0, 100, 1, 2);
    PARTICLESYSTEM_EMITTER_BURST(ps, e, type, 200);
    // Changing the region affects later bursts only. The first 200 particles stay where the
    // ellipse put them, which is why the loop splits at index 200.
    PARTICLESYSTEM_EMITTER_REGION(ps, e, 0, 100, 0, 100, 2, 0);
    PARTICLESYSTEM_EMITTER_BURST(ps, e, type, 200);
    for (std::int32_t i = 0; i < 400; ++i) {
        const double dx = particle(i).X - 50, dy = particle(i).Y - 50;
        if (i < 200)
            EXPECT_LE(dx * dx + dy * dy, 2500 + 1e-9);
        else
            EXPECT_LE(std::fabs(dx) + std::fabs(dy), 50 + 1e-9);
    }
}

TEST_F(Particles, PartSlotsAreReusedLowestFirstAndCleared)
{
    const std::int32_t first = PARTICLESYSTEM_EMITTER_CREATE(ps), second = PARTICLESYSTEM_EMITTER_CREATE(ps);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The slot is filled with values other than the defaults, so that anything left over would
    // show once it is used again.
    PARTICLESYSTEM_EMITTER_STREAM(ps, first, type, 5);
    PARTICLESYSTEM_EMITTER_REGION(ps, first, 1, 2, 3, 4, 1, 2);
    PARTICLESYSTEM_EMITTER_DESTROY(ps, first);
    EXPECT_FALSE(PARTICLESYSTEM_EMITTER_EXISTS(ps, first));
    EXPECT_EQ(PARTICLESYSTEM_EMITTER_CREATE(ps), 0);
    const REmitter& e = system().EMITTERS[0];
    EXPECT_EQ(e.NUMBER, 0);
    EXPECT_EQ(e.XMAX, 0);
    EXPECT_EQ(e.SHAPE, 0);
    // Every kind answers -1 for a system that does not exist and keeps its own slots.
    EXPECT_EQ(PARTICLESYSTEM_ATTRACTOR_CREATE(ps + 1), -1);
    // Emitter slots 0 and 1 are both taken, yet the first deflector, changer, destroyer and
    // attractor each get 0.
    EXPECT_EQ(PARTICLESYSTEM_DEFLECTOR_CREATE(ps), 0);
    EXPECT_EQ(PARTICLESYSTEM_CHANGER_CREATE(ps), 0);
    EXPECT_EQ(PARTICLESYSTEM_DESTROYER_CREATE(ps), 0);
    EXPECT_EQ(PARTICLESYSTEM_ATTRACTOR_CREATE(ps), 0);
    EXPECT_TRUE(system().ATTRACTORS[0].ADDITIVE);
    EXPECT_EQ(system().CHANGERS[0].PART1, -1);
    PARTICLESYSTEM_EMITTER_DESTROYALL(ps);
    EXPECT_FALSE(PARTICLESYSTEM_EMITTER_EXISTS(ps, 1));
    // With all emitters gone, numbering starts at 0 again.
    EXPECT_EQ(PARTICLESYSTEM_EMITTER_CREATE(ps), 0);
}

TEST_F(Particles, ColourGivenAtCreationLastsOnlyWithoutAColourRun)
{
    // The setter is a plain function pointer, which the lambdas in the table can become because
    // they capture nothing.
    struct Case {
        const char* name;
        void (*set)(std::int32_t);
        // The colour after the first update of a life of 10: kept, or merged from..to by f.
        bool keeps;
        TGraphicsColor from, to;
        double f;
    };
    // After one update the age is 1 of 10. A run of two colours is then 1/10 of the way, f = 0.1.
    // With three colours each half of the life covers one pair, so the step from the first to the
    // second is 2 * 1/10 = 0.2 done.
    const Case cases[] = {
        {"one", [](std::int32_t t) { PARTICLETYPE_COLOR1(t, 255); }, true, 0, 0, 0},
        {"two", [](std::int32_t t) { PARTICLETYPE_COLOR2(t, 255, 0xFF0000); }, false, 255, 0xFF0000, 0.1},
        {"three", [](std::int32_t t) { PARTICLETYPE_COLOR3(t, 255, 0xFF00, 0xFF0000); }, false, 255, 0xFF00, 0.2},
        {"rgb", [](std::int32_t t) { PARTICLETYPE_COLOR_RGB(t, 0, 255, 0, 255, 0, 255); }, true, 0, 0, 0},
        {"hsv", [](std::int32_t t) { PARTICLETYPE_COLOR_HSV(t, 0, 255, 0, 255, 0, 255); }, true, 0, 0, 0},
        {"mix", [](std::int32_t t) { PARTICLETYPE_COLOR_MIX(t, 255, 0xFF0000); }, true, 0, 0, 0},
    };
    PARTICLETYPE_LIFE(type, 10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(type);
        PARTICLESYSTEM_PARTICLES_CLEAR(ps);
        // The given colour replaces the one the type would have chosen, but only until an update
        // computes a colour from the age.
        PARTICLESYSTEM_PARTICLES_CREATE_COLOR(ps, 0, 0, type, 0x123456, 1);
        EXPECT_EQ(particle(0).COLOR, 0x123456);
        PARTICLESYSTEM_UPDATE(ps);
        EXPECT_EQ(particle(0).COLOR, c.keeps ? 0x123456 : common::COLOR_MERGE(c.from, c.to, c.f));
    }
}

TEST_F(Particles, RandomColourModesDrawTheirRanges)
{
    // Each channel has equal ends, so the random draw can give only red 10, green 20 and blue 30.
    PARTICLETYPE_COLOR_RGB(type, 10, 10, 20, 20, 30, 30);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 0, 0, type, 1);
    EXPECT_EQ(particle(0).COLOR, common::COLOR_RGBTOCOLOR(common::COLOR_RGB(10, 20, 30)));
    PARTICLETYPE_COLOR_MIX(type, 0, 0xFFFFFF);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 0, 0, type, 1);
    const TGraphicsColor mixed = particle(1).COLOR;
    // Mixing black and white with one factor for the whole colour gives a grey, so red and green
    // agree. A separate draw per channel would usually make them differ.
    EXPECT_EQ(mixed & 0xFF, (mixed >> 8) & 0xFF);
}

TEST_F(Particles, ShortLivesDieAfterMakingTheirDeathParticles)
{
    const std::int32_t spark = PARTICLETYPE_CREATE();
    PARTICLETYPE_LIFE(type, 1, 1);
    PARTICLETYPE_DEATH(type, 2, spark);
    PARTICLETYPE_SPEED(spark, 3, 3, 0, 0);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 10, 20, type, 1);
    PARTICLESYSTEM_UPDATE(ps);
    // Two and not three: the particle that died is gone, and only what it made remains.
    ASSERT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 2);
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(particle(i).PARTTYPE, spark);
        // The new particles missed the ageing of this update but not its movement: at speed 3 to
        // the right they go from x = 10 to 13.
        EXPECT_EQ(particle(i).AGE, 0);
        // They move in the update that made them.
        EXPECT_EQ(particle(i).XOLD, 10);
        EXPECT_EQ(particle(i).X, 13);
        EXPECT_EQ(particle(i).Y, 20);
    }
    PARTICLESYSTEM_UPDATE(ps);
    EXPECT_EQ(particle(0).AGE, 1);
}

TEST_F(Particles, StepParticlesAppendWhileTheListIsWalked)
{
    // Every particle makes three each step: the array moves under the walk many times.
    PARTICLETYPE_STEP(type, 3, type);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 0, 0, type, 1);
    for (std::int32_t step = 0; step < 6; ++step) PARTICLESYSTEM_UPDATE(ps);
    // Each update turns every particle into four, itself and three new ones, so six updates give 4
    // to the power of 6, or 4096. Particles made during an update do not make their own until the
    // next; otherwise the walk would never end.
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 4096);
    EXPECT_EQ(particle(0).AGE, 6);
    // The last particle was made in the sixth update and has not aged yet.
    EXPECT_EQ(particle(4095).AGE, 0);
}

TEST_F(Particles, RequestsBeyondTheLimitAreDropped)
{
    // The request is cut to the limit, not refused as a whole: the system ends up full instead of
    // empty.
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 0, 0, type, 1000000000);
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), PARTICLE_MAX_PER_SYSTEM);
    const std::int32_t e = PARTICLESYSTEM_EMITTER_CREATE(ps);
    // Once the system is full, a burst and a creation with a given colour add nothing either.
    PARTICLESYSTEM_EMITTER_BURST(ps, e, type, 1000000000);
    PARTICLESYSTEM_PARTICLES_CREATE_COLOR(ps, 0, 0, type, 0, 5);
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), PARTICLE_MAX_PER_SYSTEM);
    // The array grows in steps of a hundred, so it may be longer than the limit by up to that
    // much, though the count may not.
    EXPECT_LE(system().PARTICLES.size(), static_cast<std::size_t>(PARTICLE_MAX_PER_SYSTEM) + 100);
    PARTICLESYSTEM_PARTICLES_CLEAR(ps);
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 0);
}

TEST_F(Particles, DeflectorsTurnTheDirectionBack)
{
    struct Case {
        std::int32_t kind;
        double dir, turned;
    };
    // Kind 1 mirrors left and right, 180 minus the direction: 30 becomes 150, and 200 becomes -20,
    // which is 340. Kind 0 mirrors up and down, 360 minus the direction: 30 becomes 330.
    const Case cases[] = {{1, 30, 150}, {1, 200, 340}, {0, 30, 330}};
    const std::int32_t d = PARTICLESYSTEM_DEFLECTOR_CREATE(ps);
    PARTICLESYSTEM_DEFLECTOR_REGION(ps, d, -100, 100, -100, 100);
    PARTICLESYSTEM_DEFLECTOR_FRICTION(ps, d, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        PARTICLESYSTEM_PARTICLES_CLEAR(ps);
        PARTICLESYSTEM_DEFLECTOR_KIND(ps, d, c.kind);
        place(0, 0, c.dir, 2);
        PARTICLESYSTEM_UPDATE(ps);
        const RParticle& p = particle(0);
        EXPECT_NEAR(p.DIR, c.turned, 1e-9);
        // Friction takes 0.5 off the speed of 2.
        EXPECT_EQ(p.SPEED, 1.5);
        // The step is mirrored about where the particle came from.
        double h, v;
        // The expected step uses the full speed of 2, since friction does not shorten the move
        // already made in this update. The particle started at (0, 0), so mirroring only changes
        // the sign of one part.
        DIRECTION_TO_VECTOR(c.dir, 2, h, v);
        EXPECT_NEAR(p.X, c.kind == 1 ? -h : h, 1e-9);
        EXPECT_NEAR(p.Y, c.kind == 1 ? v : -v, 1e-9);
    }
}

TEST_F(Particles, EllipseDestroyerSparesTheCorners)
{
    const std::int32_t d = PARTICLESYSTEM_DESTROYER_CREATE(ps);
    // The last argument picks the shape: 1 for the ellipse here, 0 for the full rectangle further
    // down.
    PARTICLESYSTEM_DESTROYER_REGION(ps, d, 0, 100, 0, 100, 1);
    for (double x : {5.0, 50.0, 95.0})
        for (double y : {5.0, 50.0, 95.0}) place(x, y, 0, 0);
    PARTICLESYSTEM_UPDATE(ps);
    // The ellipse has radius 50 around (50, 50). A corner such as (5, 5) is 45 away both ways, and
    // 2025 + 2025 = 4050 exceeds 2500, so it is outside. The other five points, such as (5, 50)
    // with 2025, are inside and vanish.
    ASSERT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 4);
    // The corners survive, in their order.
    const double corners[4][2] = {{5, 5}, {5, 95}, {95, 5}, {95, 95}};
    // Removing particles must close the gaps without reordering the rest, as the order also
    // decides how they are drawn.
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(particle(i).X, corners[i][0]);
        EXPECT_EQ(particle(i).Y, corners[i][1]);
    }
    // The same bounds as a rectangle take in the corners as well.
    PARTICLESYSTEM_DESTROYER_REGION(ps, d, 0, 100, 0, 100, 0);
    PARTICLESYSTEM_UPDATE(ps);
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 0);
}

TEST_F(Particles, ChangersTakeAllTheShapeOrTheMotion)
{
    const std::int32_t target = PARTICLETYPE_CREATE();
    // The target differs from the first type in size, direction and life, so each of these checks
    // can tell whether a value was taken over or kept.
    PARTICLETYPE_COLOR1(target, 0xFF);
    PARTICLETYPE_ALPHA1(target, 0.25);
    PARTICLETYPE_SIZE(target, 3, 3, 0, 0);
    PARTICLETYPE_ORIENTATION(target, 45, 45, 0, 0, false);
    PARTICLETYPE_SPEED(target, 0, 0, 0, 0);
    PARTICLETYPE_DIRECTION(target, 90, 90, 0, 0);
    PARTICLETYPE_LIFE(target, 7, 7);
    PARTICLETYPE_LIFE(type, 50, 50);
    const std::int32_t c = PARTICLESYSTEM_CHANGER_CREATE(ps);
    PARTICLESYSTEM_CHANGER_REGION(ps, c, -10, 10, -10, 10, 0);
    PARTICLESYSTEM_CHANGER_TYPES(ps, c, type, target);
    struct Case {
        std::int32_t kind;
        std::int32_t age, life;
        double size, dir;
    };
    // Shape 1 keeps age, life and motion; motion 2 keeps the look; all 0 takes everything.
    const Case cases[] = {{0, 0, 7, 3, 90}, {1, 1, 50, 3, 0}, {2, 1, 50, 1, 90}};
    // The age of 1 in the two partial kinds shows that ageing comes before the changers in an
    // update. Taking everything starts the particle afresh, with age 0 and the target's life of 7.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        PARTICLESYSTEM_CHANGER_KIND(ps, c, k.kind);
        PARTICLESYSTEM_PARTICLES_CLEAR(ps);
        // The particle is placed inside the changer's region with speed 0 and direction 0, so a
        // direction of 90 can only come from the target.
        place(0, 0, 0, 0);
        PARTICLESYSTEM_UPDATE(ps);
        const RParticle& p = particle(0);
        EXPECT_EQ(p.PARTTYPE, target);
        EXPECT_EQ(p.AGE, k.age);
        EXPECT_EQ(p.LIFETIME, k.life);
        EXPECT_EQ(p.DIR, k.dir);
        // The shape phase after the changer grows nothing here, so the size is the new one or the old.
        EXPECT_EQ(p.SIZE, k.size);
    }
    // A changer to a type that does not exist changes nothing.
    PARTICLESYSTEM_CHANGER_TYPES(ps, c, target, 99);
    PARTICLESYSTEM_UPDATE(ps);
    EXPECT_EQ(particle(0).PARTTYPE, target);
}

TEST_F(Particles, AttractorsPullForOneStepOrForGood)
{
    const std::int32_t a = PARTICLESYSTEM_ATTRACTOR_CREATE(ps);
    PARTICLESYSTEM_ATTRACTOR_POSITION(ps, a, 10, 0);
    // The force is 2 within 100 pixels at constant strength, and the last argument says whether
    // the pull is added to the particle's own motion.
    PARTICLESYSTEM_ATTRACTOR_FORCE(ps, a, 2, 100, 0, false);
    place(0, 0, 90, 1);
    PARTICLESYSTEM_UPDATE(ps);
    // The pull moves the particle 2 to the right while its own motion takes it 1 up, which is
    // negative y. Speed and direction stay as they were, so the next step would start from the
    // same motion.
    EXPECT_NEAR(particle(0).X, 2, 1e-9);
    EXPECT_NEAR(particle(0).Y, -1, 1e-9);
    EXPECT_NEAR(particle(0).SPEED, 1, 1e-9);
    EXPECT_NEAR(particle(0).DIR, 90, 1e-9);

    PARTICLESYSTEM_PARTICLES_CLEAR(ps);
    PARTICLESYSTEM_ATTRACTOR_FORCE(ps, a, 2, 100, 0, true);
    place(0, 0, 0, 0);
    PARTICLESYSTEM_UPDATE(ps);
    EXPECT_NEAR(particle(0).X, 2, 1e-9);
    // With the additive setting the pull becomes the particle's own motion, so it would go on even
    // without the attractor.
    EXPECT_NEAR(particle(0).SPEED, 2, 1e-9);
    EXPECT_NEAR(particle(0).DIR, 0, 1e-9);
    // Linear force falls off with the distance: at 6 of 100 pixels away it is 2 * 94 / 100.
    PARTICLESYSTEM_ATTRACTOR_FORCE(ps, a, 2, 100, 1, true);
    PARTICLESYSTEM_ATTRACTOR_POSITION(ps, a, 8, 0);
    PARTICLESYSTEM_UPDATE(ps);
    // The particle stands at x = 2 and the attractor at 8, so the distance before the move is 6.
    // The pull of 1.88 adds to the speed of 2 and gives 3.88.
    EXPECT_NEAR(particle(0).SPEED, 2 + 2 * 0.94, 1e-9);
}

TEST_F(Particles, ZeroMotionWithAnAttractorSlotPointsRight)
{
    const std::int32_t a = PARTICLESYSTEM_ATTRACTOR_CREATE(ps);
    // Destroying the attractor leaves its slot in the system. That is enough for the motion to be
    // turned into a vector and back, and a vector of length zero cannot keep the direction of 123.
    PARTICLESYSTEM_ATTRACTOR_DESTROY(ps, a);
    place(0, 0, 123, 0);
    PARTICLESYSTEM_UPDATE(ps);
    EXPECT_EQ(particle(0).DIR, 0);
    EXPECT_EQ(particle(0).SPEED, 0);
}

TEST_F(Particles, VectorsBecomeDirectionsAndSpeeds)
{
    struct Case {
        double h, v, direction, speed;
    };
    // Y grows downwards while directions turn counterclockwise, so (0, 5) points to 270 and (0,
    // -5) to 90. The zero vector has a defined answer, 0 for both.
    const Case cases[] = {{0, 5, 270, 5},   {0, -5, 90, 5},         {0, 0, 0, 0},
                          {-1, -1, 135, std::sqrt(2.0)}, {1, 1, 315, std::sqrt(2.0)}, {-3, 0, 180, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ", " << c.v);
        // Neither result can be -1, so a value that the call failed to write would show.
        double direction = -1, speed = -1;
        VECTOR_TO_DIRECTION(c.h, c.v, direction, speed);
        EXPECT_NEAR(direction, c.direction, 1e-9);
        EXPECT_NEAR(speed, c.speed, 1e-12);
    }
}

TEST_F(Particles, GravityAndIncreasesMoveEveryStep)
{
    PARTICLETYPE_GRAVITY(type, 1, 270);
    PARTICLETYPE_SPEED(type, 0, 0, 0, 0);
    PARTICLETYPE_SIZE(type, 1, 1, -0.6, 0);
    PARTICLETYPE_ALPHA3(type, 1, 0, 1);
    PARTICLETYPE_LIFE(type, 4, 4);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 0, 0, type, 1);
    PARTICLESYSTEM_UPDATE(ps);
    // Gravity adds 1 downwards to the speed before each move: the steps are 1 and then 2, so y
    // goes to 1 and then 3.
    EXPECT_NEAR(particle(0).Y, 1, 1e-9);
    EXPECT_NEAR(particle(0).DIR, 270, 1e-9);
    EXPECT_NEAR(particle(0).SIZE, 0.4, 1e-12);
    // Age 1 of 4 is halfway to the middle of the life, so alpha is halfway from 1 to 0. At age 2
    // it reaches the middle value itself.
    EXPECT_NEAR(particle(0).ALPHA, 0.5, 1e-12);
    PARTICLESYSTEM_UPDATE(ps);
    EXPECT_NEAR(particle(0).Y, 3, 1e-9);
    // Another 0.6 off 0.4 would make -0.2; the size stops at 0.
    EXPECT_EQ(particle(0).SIZE, 0);
    EXPECT_NEAR(particle(0).ALPHA, 0, 1e-12);
}

TEST_F(Particles, StreamsEmitAfterTheOthersMoved)
{
    const std::int32_t e = PARTICLESYSTEM_EMITTER_CREATE(ps);
    // The region is the single point (5, 6), so a particle that had already moved or been
    // scattered would not be at x = 5.
    PARTICLESYSTEM_EMITTER_REGION(ps, e, 5, 5, 6, 6, 0, 0);
    PARTICLESYSTEM_EMITTER_STREAM(ps, e, type, 3);
    PARTICLESYSTEM_UPDATE(ps);
    ASSERT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 3);
    EXPECT_EQ(particle(2).AGE, 0);
    EXPECT_EQ(particle(2).X, 5);
    PARTICLESYSTEM_AUTOMATICUPDATE(ps, false);
    PARTICLESYSTEM_UPDATEALL();
    // With automatic updating off, updating all systems passes this one by, and its stream adds
    // nothing.
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 3);
    PARTICLESYSTEM_AUTOMATICUPDATE(ps, true);
    PARTICLESYSTEM_UPDATEALL();
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 6);
}

TEST_F(Particles, DepthsAreWalkedFromTheLargestDown)
{
    // The fixture's own system is taken out of the walk, so only the three made below count.
    PARTICLESYSTEM_AUTOMATICDRAW(ps, false);
    // -1000000000 is the answer when no depth is left, so a loop over the depths can use it as its
    // end.
    EXPECT_EQ(PARTICLESYSTEM_LARGESTDEPTH(), -1000000000.0);
    const std::int32_t a = PARTICLESYSTEM_CREATE(), b = PARTICLESYSTEM_CREATE(), c = PARTICLESYSTEM_CREATE();
    PARTICLESYSTEM_DEPTH(a, 10);
    PARTICLESYSTEM_DEPTH(b, -5);
    PARTICLESYSTEM_DEPTH(c, 10);
    EXPECT_EQ(PARTICLESYSTEM_LARGESTDEPTH(), 10);
    // Two systems share depth 10, but the walk goes on to the next smaller depth and does not
    // visit 10 twice.
    EXPECT_EQ(PARTICLESYSTEM_NEXTDEPTH(10), -5);
    EXPECT_EQ(PARTICLESYSTEM_NEXTDEPTH(-5), -1000000000.0);
    PARTICLESYSTEM_DESTROY(b);
    EXPECT_EQ(PARTICLESYSTEM_NEXTDEPTH(10), -1000000000.0);
    EXPECT_EQ(PARTICLESYSTEM_CREATE(), b);
    // The reused slot starts at depth 0 and not at the -5 of the system that had it before.
    EXPECT_EQ(PARTSYSTEMS[b].DEPTH, 0);
}

TEST_F(Particles, SystemsThatDoNotExistAnswerNothing)
{
    for (std::int32_t bad : {-1, ps + 1}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PARTICLESYSTEM_EXISTS(bad));
        EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(bad), 0);
        PARTICLESYSTEM_PARTICLES_CREATE(bad, 0, 0, type, 5);
        PARTICLESYSTEM_UPDATE(bad);
        PARTICLESYSTEM_DRAW(bad);
        EXPECT_EQ(PARTICLESYSTEM_EMITTER_CREATE(bad), -1);
    }
    // The system exists in these last two cases, but the type does not, or the number is negative.
    // Unlike in a burst, a negative number here is no chance and makes nothing.
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 0, 0, type + 1, 5);
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 0);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 0, 0, type, -3);
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 0);
}

TEST_F(Particles, ParticlesOfADestroyedTypeAgeWithClearedValues)
{
    PARTICLETYPE_SPEED(type, 2, 2, 1, 0);
    PARTICLETYPE_STEP(type, 1, type);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 0, 0, type, 1);
    // The particle outlives its type and still carries its number. Later updates read the cleared
    // slot, so the speed increase of 1 and the particle made at each step no longer apply.
    PARTICLETYPE_DESTROY(type);
    PARTICLESYSTEM_UPDATE(ps);
    ASSERT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(ps), 1);
    // Speed is held by the particle itself and therefore survives the type.
    EXPECT_EQ(particle(0).SPEED, 2);
    // Even an emptied table leaves them safe to step and draw.
    PARTICLETYPE_DESTROYALL();
    PARTICLESYSTEM_UPDATE(ps);
    PARTICLESYSTEM_DRAW(ps);
    // It has aged in both updates, before and after the table was emptied.
    EXPECT_EQ(particle(0).AGE, 2);
}

TEST(ParticleImages, MissingColourImageIsReportedOnceAndSystemsStillWork)
{
    // The test program has no bundle, so the colour image is missing.
    testing_support::ParticleScope scope;
    // The missing image raises an error dialog. The scripted dialogs receive it, and its text is
    // read from there below.
    testing_support::CScopedDialogs dialogs;
    testing_support::LogCapture log;
    // Clearing the flag makes the next system created try to load the images again. The test does
    // not use the fixture, because that would create a system before this line.
    SPR_CREATED = false;
    const std::int32_t first = PARTICLESYSTEM_CREATE(), second = PARTICLESYSTEM_CREATE();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    std::int32_t errors = 0;
    for (const auto& e : log.entries()) errors += e.message.find("particle images") != std::string::npos;
    // Two systems were created but one error was logged, so the failed attempt is not repeated for
    // the second.
    EXPECT_EQ(errors, 1);
    // An assertion that stops the test is needed here, since the next line reads the first entry.
    ASSERT_EQ(dialogs->calls.size(), 1u);
    EXPECT_NE(dialogs->calls[0].text.find("0.bmp"), std::string::npos);
    for (const auto& image : PART_SPRITES) EXPECT_EQ(image, nullptr);
    // Shape particles draw nothing but still live and move.
    const std::int32_t t = PARTICLETYPE_CREATE();
    PARTICLESYSTEM_PARTICLES_CREATE(first, 0, 0, t, 3);
    PARTICLESYSTEM_UPDATE(first);
    PARTICLESYSTEM_DRAW(first);
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(first), 3);
}

}  // namespace
}  // namespace quon
