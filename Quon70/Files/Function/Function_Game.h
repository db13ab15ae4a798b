// Function_Game.h: the built-ins that act on the running room and the game as a whole:
// motion and placement, collision tests, motion planning, instances, activation, rooms.
#pragma once
#include <span>

#include "Code/Face/Code_Function.h"

namespace quon {

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> GAME_FUNCTIONS();

}  // namespace quon
