// Function_Action.h: the built-ins behind the drag-and-drop actions of objects: motion,
// instances, sprites, sounds, rooms, timing, questions, values, particles and drawing.
#pragma once
#include <cstdint>
#include <span>

#include "Code/Face/Code_Function.h"

namespace quon {

// The actions' one particle system, their particle types and emitters by action number;
// -1 where none was made.
inline constexpr std::int32_t ACTION_PART_NUMBERS = 16;
extern std::int32_t PART_SYST;
extern std::int32_t PART_TYPE[ACTION_PART_NUMBERS];
extern std::int32_t PART_EMIT[ACTION_PART_NUMBERS];

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> ACTION_FUNCTIONS();
// Forgets the actions' particle system, types and emitters, as at the start of a run.
void ACTION_RESET();

}  // namespace quon
