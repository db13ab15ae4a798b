// Graphics_Transition.h: room transitions. For now no kind of transition exists: the start
// only remembers the kind and the finish presents the new room's first frame.
#pragma once
#include <cstdint>

namespace quon {

bool GR_TRANSITION_START(std::int32_t kind);
bool GR_TRANSITION_FINISH();
std::int32_t GR_TRANSITION_GETSTEPS();
// Fewer than one step counts as one.
void GR_TRANSITION_SETSTEPS(std::int32_t steps);

}  // namespace quon
