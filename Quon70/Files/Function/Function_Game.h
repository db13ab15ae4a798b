// Function_Game.h: the built-ins that act on the running room and the game as a whole:
// motion and placement, collision tests, motion planning, instances, activation, rooms.
#pragma once
#include <string_view>

#include "Code/Code_Function.h"

namespace quon {

// The handler of a game built-in, or null.
TROUTINE GAME_ROUTINE(std::string_view name);

}  // namespace quon
