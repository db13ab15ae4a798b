// Function_Misc.h: the built-ins that run events and code given as text, reach variables
// by name, call functions of external libraries, and give the clipboard and dates.
#pragma once
#include <string_view>

#include "Code/Code_Function.h"

namespace quon {

// The handler of a miscellaneous built-in, or null.
TROUTINE MISC_ROUTINE(std::string_view name);

}  // namespace quon
