// Function_Game.h: the built-ins that act on the running room and the game as a whole:
// motion and placement, collision tests, motion planning, instances, activation, rooms.
#pragma once
#include <string_view>

#include "Code/Code_Function.h"

namespace quon {

// The handler of a game built-in, or null.
TROUTINE GAME_ROUTINE(std::string_view name);
// Puts the game built-ins' handlers behind their names. They call the room commands,
// which sit above the script engine, so the game's build binds them after the engine
// has registered the rest.
void GAME_FUNCTIONS_BIND();

}  // namespace quon
