// Function_Math.h: the mathematical and string built-ins.
#pragma once
#include <span>
#include <string_view>

#include "Code/Face/Code_Function.h"
#include "Function/Function_Main.h"

namespace quon {

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> MATH_FUNCTIONS();

}  // namespace quon
