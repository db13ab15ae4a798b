// Function_Sound.h: the sound and CD built-ins.
#pragma once
#include <span>
#include <string_view>

#include "Code/Face/Code_Function.h"

namespace quon {

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> SOUND_FUNCTIONS();

}  // namespace quon
