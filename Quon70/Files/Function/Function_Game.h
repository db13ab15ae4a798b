// Function_Game.h: the built-ins of the game as a whole that are here so far: room
// transition kinds.
#pragma once
#include <string_view>

#include "Code/Code_Function.h"

namespace quon {

// The handler of a game built-in, or null.
TROUTINE GAME_ROUTINE(std::string_view name);

}  // namespace quon
