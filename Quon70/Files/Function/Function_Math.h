// Function_Math.h: the mathematical and string built-ins.
#pragma once
#include <string>

#include <string_view>

#include "Code/Code_Function.h"

namespace quon {

// The handler of a mathematical or string built-in, or null.
TROUTINE MATH_ROUTINE(std::string_view name);
// The text a real becomes: whole numbers as digits, others with two decimals.
std::string REALTOSTRING(double x);

}  // namespace quon
