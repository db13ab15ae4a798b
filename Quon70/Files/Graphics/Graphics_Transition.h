// Graphics_Transition.h: room transitions: the step count, the kinds bound to scripts by
// name, and the frames of the 21 built-in kinds drawn from the two room pictures.
#pragma once
#include <cstdint>
#include <string>

namespace quon {

// The kind asked for at the last start, and the surfaces holding the old and the new
// room's picture (-1 none) while a transition is under way.
inline std::int32_t TRANS_KIND = 0;
inline std::int32_t SURF1 = -1;
inline std::int32_t SURF2 = -1;

// Back to the start of a run: 80 steps, no kind bound, no pictures.
void GR_TRANSITION_INIT();
std::int32_t GR_TRANSITION_GETSTEPS();
// Fewer than one step counts as one.
void GR_TRANSITION_SETSTEPS(std::int32_t steps);

bool GR_TRANSITION_EXISTS(std::int32_t kind);
bool TRANSBUILTINEXISTS(std::int32_t kind);
bool TRANSFUNCTIONEXISTS(std::int32_t kind);
// Binds kinds 1..999999; a later binding of a kind replaces the earlier one.
void TRANSFUNCTIONADD(std::int32_t kind, const std::string& name, std::int32_t functionId);
// The length of the binding arrays, and a kind's function id (-1 unbound) and name.
std::int32_t TRANS_FUNCTIONS_LENGTH();
std::int32_t TRANS_FUNCTION(std::int32_t kind);
std::string TRANS_NAME(std::int32_t kind);

// One frame of a built-in kind at fraction frac (0..1) over the region.
void TRANSBUILTINPERFORM(std::int32_t kind, double frac);

}  // namespace quon
