// Function_Sound.h: the sound and CD built-ins.
#pragma once
#include <string_view>

#include "Code/Code_Function.h"

namespace quon {

// The handler of a sound or CD built-in, or null.
TROUTINE SOUND_ROUTINE(std::string_view name);

}  // namespace quon
