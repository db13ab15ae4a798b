// Particle_Main.h: the particle systems as the room and the step see them. No system can be
// made yet, so there is nothing to update or draw and no depth to walk.
#pragma once

namespace quon {

// Depths at or below this mean that no further particle system exists.
inline constexpr double PARTICLE_NO_DEPTH = -1000000000.0;

void PARTICLESYSTEM_UPDATEALL();
double PARTICLESYSTEM_LARGESTDEPTH();
double PARTICLESYSTEM_NEXTDEPTH(double depth);
void PARTICLESYSTEM_DRAWDEPTH(double depth);

}  // namespace quon
