// Function_3D.h: the 3D built-ins: mode and render settings, primitives, shapes,
// projections, transforms, lights and models.
#pragma once
#include <span>
#include <string_view>

#include "Code/Face/Code_Function.h"

namespace quon {

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> D3D_FUNCTIONS();

}  // namespace quon
