// Particle_Main.cpp: no particle systems exist.
#include "Particle/Particle_Main.h"

namespace quon {

void PARTICLESYSTEM_UPDATEALL() {}
double PARTICLESYSTEM_LARGESTDEPTH() { return PARTICLE_NO_DEPTH; }
double PARTICLESYSTEM_NEXTDEPTH(double) { return PARTICLE_NO_DEPTH; }
void PARTICLESYSTEM_DRAWDEPTH(double) {}

}  // namespace quon
