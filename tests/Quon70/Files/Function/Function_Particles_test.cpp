// The particle and effect built-ins, called from script code.
#include "Function/Function_Particles.h"

#include <gtest/gtest.h>

#include "../Code/Exec_TestTools.h"
#include "Names/Names_Builtin.h"
#include "Particle/Particle_Main.h"
#include "support/ParticleScope.h"

namespace quon {
namespace {

// Calls the particle and effect built-ins from small script programs and compares the text that
// comes back, "ok:" followed by the value. Where that answer shows too little, the tests read the
// entries of PARTTYPES and PARTSYSTEMS directly. They depend on empty registries at the start,
// because the first type or system made is taken to have index 0. The handler test runs no script:
// it compares the unit's own table with THE_FUNCTIONS.
class ParticleFunctions : public test::ExecTest {
protected:
    testing_support::ParticleScope scope;
};

TEST_F(ParticleFunctions, EveryNameHasItsHandler)
{
    // Counting the matches keeps the loop from passing by finding no name at all; a built-in added
    // with either prefix changes the total below.
    std::int32_t names = 0;
    for (const auto& f : common::BUILTIN_FUNCTIONS) {
        const std::string_view name = f.name;
        if (name.rfind("part_", 0) != 0 && name.rfind("effect_", 0) != 0) continue;
        ++names;
        EXPECT_NE(BUILTIN_ROUTINE(PARTICLE_FUNCTIONS(), name), nullptr) << name;
        EXPECT_EQ(THE_FUNCTIONS[FUNCTION_FIND_BUILTIN(name)].F_ROUTINE, BUILTIN_ROUTINE(PARTICLE_FUNCTIONS(), name)) << name;
    }
    EXPECT_EQ(names, 82);
    EXPECT_EQ(BUILTIN_ROUTINE(PARTICLE_FUNCTIONS(), "part_type_color"), BUILTIN_ROUTINE(PARTICLE_FUNCTIONS(), "part_type_color3"));
    EXPECT_EQ(BUILTIN_ROUTINE(PARTICLE_FUNCTIONS(), "part_type_alpha"), BUILTIN_ROUTINE(PARTICLE_FUNCTIONS(), "part_type_alpha3"));
}

TEST_F(ParticleFunctions, CountsAreRoundedHalvesToEven)
{
    struct Case {
        const char* number;
        const char* count;
    };
    // Rounding halves upwards would turn 2.5 into 3, so the first row tells the two rules apart;
    // 3.5 gives 4 under both. A negative count creates nothing.
    const Case cases[] = {{"2.5", "ok:2"}, {"3.5", "ok:4"}, {"-1", "ok:0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(run(std::string("ps = part_system_create(); t = part_type_create();"
                                  "part_particles_create(ps, 10, 20, t, ") +
                      c.number + "); return part_particles_count(ps)"),
                  c.count);
        // The rows share one fixture, so the systems and types of this row are dropped here and
        // SPR_CREATED is set by hand for the next one.
        PARTICLE_RESET();
        SPR_CREATED = true;
    }
}

TEST_F(ParticleFunctions, AnswersForIdsThatDoNotExist)
{
    const struct {
        const char* code;
        const char* result;
    } cases[] = {
        {"return part_emitter_create(-1)", "ok:-1"},
        {"return part_system_exists(-1)", "ok:0"},
        {"ps = part_system_create(); part_system_destroy(ps); return part_particles_count(ps)", "ok:0"},
        {"return part_type_exists(part_type_create())", "ok:1"},
        {"ps = part_system_create(); return part_changer_exists(ps, part_changer_create(ps))", "ok:1"},
        {"return part_type_destroy(77)", "ok:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(run(c.code), c.result);
    }
}

TEST_F(ParticleFunctions, YesNoArgumentsTurnAtOneHalf)
{
    // The flags are sent as 0.5, 0.49 and 1, and come out as true, false and true. The returned 0
    // also confirms that PARTTYPES[0] is the type to look at.
    EXPECT_EQ(run("t = part_type_create(); part_type_sprite(t, 3, 0.5, 0.49, 1); return t"), "ok:0");
    const RParticleType& t = PARTTYPES[0];
    EXPECT_EQ(t.SPRITE, 3);
    EXPECT_TRUE(t.SPRITEANIM);
    EXPECT_FALSE(t.SPRITESTRETCH);
    EXPECT_TRUE(t.SPRITERANDOM);
}

TEST_F(ParticleFunctions, NamesWithoutACountAreTheThreeValueSetters)
{
    run("a = part_type_create(); b = part_type_create();"
        "part_type_color(a, 1, 2, 3); part_type_color3(b, 1, 2, 3);"
        "part_type_alpha(a, 0.1, 0.2, 0.3); part_type_alpha3(b, 0.1, 0.2, 0.3)");
    ASSERT_EQ(PTCOUNT(), 2);
    EXPECT_EQ(PARTTYPES[0].COLPAR, PARTTYPES[1].COLPAR);
    EXPECT_EQ(PARTTYPES[0].COLMODE, COLMODE_THREE);
    EXPECT_EQ(PARTTYPES[0].ALPHAMIDDLE, PARTTYPES[1].ALPHAMIDDLE);
}

TEST_F(ParticleFunctions, ScriptsBuildAndStepASystem)
{
    // The region runs from 5 to 5 across and from 7 to 7 down, so all three particles start at (5,
    // 7). One update at speed 2 in direction 0 moves them to X = 7. The destroyer is made after
    // that update, so the count is still 3.
    EXPECT_EQ(run("ps = part_system_create(); t = part_type_create();"
                  "part_type_speed(t, 2, 2, 0, 0); part_type_direction(t, 0, 0, 0, 0);"
                  "e = part_emitter_create(ps); part_emitter_region(ps, e, 5, 5, 7, 7, ps_shape_rectangle, ps_distr_linear);"
                  "part_emitter_burst(ps, e, t, 3); part_system_update(ps);"
                  "d = part_destroyer_create(ps); part_destroyer_region(ps, d, 0, 10, 0, 10, ps_shape_rectangle);"
                  "part_system_depth(ps, 12.5); part_system_automatic_update(ps, 0);"
                  "return part_particles_count(ps)"),
              "ok:3");
    const RParticleSystem& s = PARTSYSTEMS[0];
    EXPECT_EQ(s.PARTICLES[0].X, 7);
    EXPECT_EQ(s.DEPTH, 12.5);
    EXPECT_FALSE(s.AUTOMATICUPDATE);
    // The particles now lie inside the destroyer's 0 to 10 square, and this second update removes
    // them.
    EXPECT_EQ(run("part_system_update(0); return part_particles_count(0)"), "ok:0");
    // Systems 1 and 2 belong to the two effect layers; one particle in each gives 1 * 10 + 1 = 11.
    EXPECT_EQ(run("effect_create_above(ef_star, 1, 2, 1, c_red); effect_create_below(ef_ring, 1, 2, 0, c_red);"
                  "return part_particles_count(2) * 10 + part_particles_count(1)"),
              "ok:11");
    EXPECT_EQ(run("effect_clear(); return part_particles_count(1) + part_particles_count(2)"), "ok:0");
}

}  // namespace
}  // namespace quon
