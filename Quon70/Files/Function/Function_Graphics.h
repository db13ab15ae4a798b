// Function_Graphics.h: the drawing built-ins: display, window, region and views, screen,
// shapes, colours and blending, sprites, backgrounds, text and surfaces.
#pragma once
#include <span>

#include "Code/Face/Code_Function.h"

namespace quon {

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> GRAPHICS_FUNCTIONS();

}  // namespace quon
