// Function_Graphics.h: the built-ins of the window, its drawing region and views, and of
// surfaces.
#pragma once
#include <string_view>

#include "Code/Code_Function.h"

namespace quon {

// The handler of a window or surface built-in, or null.
TROUTINE GRAPHICS_ROUTINE(std::string_view name);

}  // namespace quon
