// Graphics_TransitionPlay.h: playing a room transition: capturing the old room, drawing
// the new one off screen, the frames on the screen, and the kinds bound to scripts.
#pragma once
#include <cstdint>
#include <string>

namespace quon {

// Called by the room end with the pending kind; always true.
bool GR_TRANSITION_START(std::int32_t kind);
// Called by the room start after the new room's first frame: plays the transition, or
// only presents the frame when there is none.
bool GR_TRANSITION_FINISH();
// Binds a kind to a script or extension function by name; false for any other name.
bool GR_TRANSITION_DEFINE(std::int32_t kind, const std::string& name);
// One frame of a bound kind: the function gets (SURF1, SURF2, W, H, frac).
void TRANSFUNCTIONPERFORM(std::int32_t kind, double frac);

}  // namespace quon
