// Function_Particles.h: the built-ins that give scripts particle types, systems, their
// parts and the ready-made effects.
#pragma once
#include <string_view>

#include "Code/Code_Function.h"

namespace quon {

// The handler of a particle or effect built-in, or null.
TROUTINE PARTICLE_ROUTINE(std::string_view name);

}  // namespace quon
