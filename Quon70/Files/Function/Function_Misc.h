// Function_Misc.h: the built-ins that run events and code given as text, reach variables
// by name, call functions of external libraries, and give the clipboard and dates.
#pragma once
#include <span>
#include <string_view>

#include "Code/Face/Code_Function.h"

namespace quon {

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> MISC_FUNCTIONS();

}  // namespace quon
