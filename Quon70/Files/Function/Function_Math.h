// Function_Math.h: the mathematical and string built-ins.
#pragma once
#include <string_view>

#include "Code/Code_Function.h"
#include "Function/Function_Main.h"

namespace quon {

// The handler of a mathematical or string built-in, or null.
TROUTINE MATH_ROUTINE(std::string_view name);

}  // namespace quon
