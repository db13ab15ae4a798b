// Function_Resource.h: the built-ins that read, make, change, copy, save and delete the
// game's resources while it runs.
#pragma once
#include <string_view>

#include "Code/Code_Function.h"

namespace quon {

// The handler of a resource built-in, or null.
TROUTINE RESOURCE_ROUTINE(std::string_view name);

}  // namespace quon
