// Graphics_TransitionBind.h: room transition kinds bound to scripts and extension
// functions: binding by name, and one frame of a bound kind.
#pragma once
#include <cstdint>
#include <string>

namespace quon {

// Binds a kind to a script or extension function by name; false for any other name.
bool GR_TRANSITION_DEFINE(std::int32_t kind, const std::string& name);
// One frame of a bound kind: the function gets (SURF1, SURF2, W, H, frac).
void TRANSFUNCTIONPERFORM(std::int32_t kind, double frac);

}  // namespace quon
