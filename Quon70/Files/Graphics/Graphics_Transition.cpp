// Graphics_Transition.cpp: the transition kind and step count.
#include "Graphics/Graphics_Transition.h"

#include "Graphics/Graphics_OpenGL.h"

namespace quon {

namespace {
std::int32_t TRANS_KIND = 0;
std::int32_t TRANS_STEPS = 80;
}  // namespace

bool GR_TRANSITION_START(std::int32_t kind)
{
    TRANS_KIND = kind;
    return true;
}

bool GR_TRANSITION_FINISH() { return GR_D3D_FINISH_FRAME(); }

std::int32_t GR_TRANSITION_GETSTEPS() { return TRANS_STEPS; }

void GR_TRANSITION_SETSTEPS(std::int32_t steps) { TRANS_STEPS = steps < 1 ? 1 : steps; }

}  // namespace quon
