#include "Particle/Particle_Main.h"

#include <gtest/gtest.h>

namespace quon {
namespace {

// The room drawer walks particle depths until one is -100000000 or less.
TEST(Particles, NoDepthEndsTheWalk)
{
    EXPECT_EQ(PARTICLESYSTEM_LARGESTDEPTH(), -1000000000.0);
    EXPECT_EQ(PARTICLESYSTEM_NEXTDEPTH(0), -1000000000.0);
    EXPECT_LE(PARTICLESYSTEM_NEXTDEPTH(PARTICLESYSTEM_LARGESTDEPTH()), -100000000.0);
}

}  // namespace
}  // namespace quon
