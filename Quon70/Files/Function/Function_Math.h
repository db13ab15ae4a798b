// Function_Math.h: the mathematical and string built-ins.
#pragma once
#include <string>

#include "Code/Code_Main.h"

namespace quon {

void INITMATHFUNCTIONS();
// The text a real becomes: whole numbers as digits, others with two decimals.
std::string REALTOSTRING(double x);

}  // namespace quon
