// Function_Multiplayer.h: the multiplayer built-ins. The runner plays no networked games;
// they are accepted so that a game calling them still starts and runs.
#pragma once
#include <span>

#include "Code/Face/Code_Function.h"

namespace quon {

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> MULTIPLAYER_FUNCTIONS();

}  // namespace quon
