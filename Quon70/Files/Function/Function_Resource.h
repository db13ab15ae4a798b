// Function_Resource.h: the built-ins that read, make, change, copy, save and delete the
// game's resources while it runs.
#pragma once
#include <span>
#include <string_view>

#include "Code/Face/Code_Function.h"

namespace quon {

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> RESOURCE_FUNCTIONS();

}  // namespace quon
