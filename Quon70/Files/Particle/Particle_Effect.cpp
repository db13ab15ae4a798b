// Particle_Effect.cpp: no effect systems exist.
#include "Particle/Particle_Effect.h"

namespace quon {

void EFFECT_CLEAR() {}

}  // namespace quon
