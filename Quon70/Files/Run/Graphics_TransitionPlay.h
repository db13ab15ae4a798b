// Graphics_TransitionPlay.h: playing a room transition: capturing the old room, drawing
// the new one off screen, and the frames on the screen.
#pragma once
#include <cstdint>

namespace quon {

// Called by the room end with the pending kind; always true.
bool GR_TRANSITION_START(std::int32_t kind);
// Called by the room start after the new room's first frame: plays the transition, or
// only presents the frame when there is none.
bool GR_TRANSITION_FINISH();

}  // namespace quon
