#include "Graphics/Graphics_Transition.h"

#include <gtest/gtest.h>

namespace quon {
namespace {

TEST(Transition, StepsStartAtEightyAndStayPositive)
{
    EXPECT_EQ(GR_TRANSITION_GETSTEPS(), 80);
    struct Case { std::int32_t set, got; };
    const Case cases[] = {{10, 10}, {1, 1}, {0, 1}, {-7, 1}, {80, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        GR_TRANSITION_SETSTEPS(c.set);
        EXPECT_EQ(GR_TRANSITION_GETSTEPS(), c.got);
    }
    EXPECT_TRUE(GR_TRANSITION_START(5));
}

}  // namespace
}  // namespace quon
