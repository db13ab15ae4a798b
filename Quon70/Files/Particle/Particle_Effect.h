// Particle_Effect.h: the ready-made effects; none is drawn yet, so clearing has nothing to do.
#pragma once

namespace quon {

void EFFECT_CLEAR();

}  // namespace quon
