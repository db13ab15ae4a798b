// ParticleScope.h (header only: runner tests): the particle engine, the effects and the
// random generator as at the start of a run, before and after a test. Shape images count
// as made, so no test looks for the bundle's pictures unless it puts its own in place.
#pragma once
#include "Particle/Particle_Main.h"
#include "Run/Particle_Effect.h"
#include "Support/Support_Random.h"

namespace testing_support {

class ParticleScope {
public:
    ParticleScope()
    {
        reset();
        quon::SPR_CREATED = true;
    }
    ~ParticleScope() { reset(); }
    ParticleScope(const ParticleScope&) = delete;
    ParticleScope& operator=(const ParticleScope&) = delete;

private:
    static void reset()
    {
        quon::EFFECT_RESET();
        quon::PARTICLE_RESET();
        quon::RANDOM_RESET();
    }
};

}  // namespace testing_support
