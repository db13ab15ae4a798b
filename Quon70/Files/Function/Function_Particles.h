// Function_Particles.h: the built-ins that give scripts particle types, systems, their
// parts and the ready-made effects.
#pragma once
#include <span>
#include <string_view>

#include "Code/Face/Code_Function.h"

namespace quon {

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> PARTICLE_FUNCTIONS();

}  // namespace quon
