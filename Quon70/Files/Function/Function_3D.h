// Function_3D.h: the 3D built-ins: mode and render settings, primitives, shapes,
// projections, transforms, lights and models.
#pragma once
#include <string_view>

#include "Code/Code_Function.h"

namespace quon {

// The handler of a 3D built-in, or null.
TROUTINE D3D_ROUTINE(std::string_view name);

}  // namespace quon
