// Linear and potential-field steps and the walks that record them as paths.
#include "Motion/Motion_Potential.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Motion_FakeWorld.h"

using namespace quon;
using common::CPath;
using test::CFakeMotionWorld;
using test::RObstacle;

namespace {

using Points = std::vector<std::pair<double, double>>;

Points pointsOf(const CPath& p)
{
    Points out;
    for (const auto& w : p.POINTS()) out.emplace_back(w.X, w.Y);
    return out;
}

CInstance instanceAt(double x, double y, double dir)
{
    CInstance inst;
    inst.I_X = x, inst.I_Y = y, inst.I_DIRECTION = dir;
    return inst;
}

// Restores the game-wide settings after each test.
class MotionPotential : public ::testing::Test {
protected:
    // The settings are globals, and tests such as StepTurnsAwayFromAnObstacleAhead count on these
    // values without setting them, so a test that changes them must not leak into the next one.
    void TearDown() override { MOTION_POTENTIAL_SETTINGS(30, 10, 3, true); }
};

}  // namespace

TEST_F(MotionPotential, Directions)
{
    struct Case {
        double x1, y1, x2, y2, dir;
    };
    // Angles run counterclockwise while y grows downwards, so a point below is at 270 and one
    // above at 90. Two equal points have no direction and give 0.
    const Case cases[] = {{0, 0, 0, 10, 270}, {0, 0, -10, 0, 180}, {0, 0, 10, -10, 45},
                          {0, 0, 0, -3, 90},  {4, 4, 4, 4, 0},     {0, 0, 10, 0, 0}, {0, 0, 10, 10, 315}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(COMPUTEDIR(c.x1, c.y1, c.x2, c.y2), c.dir);
    struct Diff {
        double a, b, diff;
    };
    // Angles are brought into one turn before comparing: -10 becomes 350 and 370 becomes 10, which
    // are 20 apart across zero. The result is the shorter way round, at most 180.
    const Diff diffs[] = {{350, 10, 20}, {-10, 370, 20}, {0, 180, 180}, {90, 270, 180}, {720, 45, 45}, {5, 5, 0}};
    for (const Diff& d : diffs) EXPECT_DOUBLE_EQ(DIFFDIR(d.a, d.b), d.diff);
}

TEST_F(MotionPotential, SettingsHoldNumbersAtOne)
{
    // Each of the three numbers is below 1 in its own way, a fraction, zero and a negative, and
    // each is raised to 1 separately.
    MOTION_POTENTIAL_SETTINGS(0.5, 0, -4, false);
    EXPECT_EQ(POT_MAXROT, 1);
    EXPECT_EQ(POT_STEP, 1);
    EXPECT_EQ(POT_AHEAD, 1);
    EXPECT_FALSE(POT_ONSPOT);
    MOTION_POTENTIAL_SETTINGS(45, 5, 2, true);
    EXPECT_EQ(POT_MAXROT, 45);
    EXPECT_EQ(POT_STEP, 5);
    EXPECT_EQ(POT_AHEAD, 2);
    EXPECT_TRUE(POT_ONSPOT);
}

TEST_F(MotionPotential, LinearSteps)
{
    struct Case {
        const char* name;
        std::vector<RObstacle> obstacles;
        double gx, gy, speed;
        std::int32_t objind;
        bool checkall, result;
        double x, y, dir;
    };
    // The result says that the walk is over, not that the instance arrived: with the goal in reach
    // but blocked it is true and nothing moves. The instance covers 10 pixels, so at x 5 it spans
    // 5 to 14 and meets an obstacle starting at 12. With -3 solid obstacles block, or any obstacle
    // if checkall is set; with 3 or 4 only obstacles of that object do, solid or not.
    const Case cases[] = {
        {"at the goal already", {}, 0, 0, 5, -3, false, true, 0, 0, 77},
        {"one step on", {}, 100, 0, 10, -3, false, false, 10, 0, 0},
        {"reaches the goal", {}, 0, 6, 10, -3, false, true, 0, 6, 270},
        {"goal within reach but occupied", {{12, 0, 20, 9}}, 5, 0, 10, -3, false, true, 0, 0, 77},
        {"a non-solid instance blocks only with checkall", {{12, 0, 20, 9, false}}, 5, 0, 10, -3, false, true, 5, 0,
         0},
        {"non-solid with checkall", {{12, 0, 20, 9, false}}, 5, 0, 10, -3, true, true, 0, 0, 77},
        {"only the selected object blocks", {{12, 0, 20, 9, true, 4}}, 5, 0, 10, 3, false, true, 5, 0, 0},
        {"the selected object", {{12, 0, 20, 9, true, 4}}, 5, 0, 10, 4, false, true, 0, 0, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeMotionWorld world;
        world.obstacles = c.obstacles;
        // 77 points at none of the goals, so a direction still at 77 proves that the step left it
        // alone.
        CInstance inst = instanceAt(0, 0, 77);
        EXPECT_EQ(MOTION_LINEAR_STEP(world, inst, c.gx, c.gy, c.speed, c.objind, c.checkall), c.result);
        EXPECT_DOUBLE_EQ(inst.I_X, c.x);
        EXPECT_DOUBLE_EQ(inst.I_Y, c.y);
        EXPECT_DOUBLE_EQ(inst.I_DIRECTION, c.dir);
    }
}

TEST_F(MotionPotential, LinearPaths)
{
    struct Case {
        const char* name;
        std::vector<RObstacle> obstacles;
        double gx;
        bool reached;
        Points points;
    };
    // At x 40 the instance ends at 49; the next step would end at 59 and hit the wall at 50, so
    // the path stops there. In the last case the goal at 30 is occupied, yet it is within one step
    // of 20, so the walk counts as finished and the goal itself is still recorded.
    const Case cases[] = {
        {"open", {}, 25, true, {{0, 0}, {10, 0}, {20, 0}, {25, 0}}},
        {"blocked halfway", {{50, 0, 60, 9}}, 100, false, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}},
        {"goal occupied", {{36, 0, 40, 9}}, 30, true, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeMotionWorld world;
        world.obstacles = c.obstacles;
        CInstance inst = instanceAt(0, 0, 123);
        CPath path;
        EXPECT_EQ(MOTION_LINEAR_PATH(world, inst, &path, c.gx, 0, 10, -3, false), c.reached);
        EXPECT_EQ(pointsOf(path), c.points);
        EXPECT_EQ(path.I_KIND(), common::P_STRAIGHT);
        // The walk moves the real instance to test each step, so position and direction have to be
        // put back whether or not the goal was reached.
        EXPECT_EQ(inst.I_X, 0);
        EXPECT_EQ(inst.I_Y, 0);
        EXPECT_EQ(inst.I_DIRECTION, 123);
    }
}

TEST_F(MotionPotential, BadPathArgumentsLeaveThePath)
{
    CFakeMotionWorld world;
    CInstance inst = instanceAt(0, 0, 0);
    CPath path;
    path.ADDPOINT(-1, -2, 3);
    const Points before = pointsOf(path);
    const double nan = std::nan("");
    EXPECT_FALSE(MOTION_LINEAR_PATH(world, inst, nullptr, 50, 0, 10, -3, false));
    EXPECT_FALSE(MOTION_LINEAR_PATH(world, inst, &path, 50, 0, 0, -3, false));
    EXPECT_FALSE(MOTION_LINEAR_PATH(world, inst, &path, nan, 0, 10, -3, false));
    EXPECT_FALSE(MOTION_POTENTIAL_PATH(world, inst, nullptr, 50, 0, 10, 2, -3, false));
    EXPECT_FALSE(MOTION_POTENTIAL_PATH(world, inst, &path, 50, 0, -1, 2, -3, false));
    // The factor limits the path to a multiple of the straight distance, so anything below 1 could
    // never reach the goal and is refused, as is an infinite one.
    EXPECT_FALSE(MOTION_POTENTIAL_PATH(world, inst, &path, 50, 0, 10, 0.99, -3, false));
    EXPECT_FALSE(MOTION_POTENTIAL_PATH(world, inst, &path, 50, 0, 10, INFINITY, -3, false));
    EXPECT_FALSE(MOTION_POTENTIAL_PATH(world, inst, &path, 50, nan, 10, 2, -3, false));
    EXPECT_EQ(pointsOf(path), before);
    // No placement was asked for, so the arguments are checked before the walk begins, not when it
    // runs into trouble.
    EXPECT_TRUE(world.asked.empty());
}

TEST_F(MotionPotential, StepTriesDirectionsWithinTheTurnLimit)
{
    for (bool onspot : {true, false}) {
        SCOPED_TRACE(onspot);
        MOTION_POTENTIAL_SETTINGS(30, 10, 3, onspot);
        CFakeMotionWorld world;
        world.obstacles = {{-1000, -1000, 1000, 1000}};
        CInstance inst = instanceAt(0, 0, 0);
        EXPECT_FALSE(MOTION_POTENTIAL_STEP(world, inst, 100, 0, 10, -3, false));
        // Only the look-ahead points are asked, since each of them is blocked.
        const double tried[] = {0, 0, 350, 10, 340, 20, 330, 30};
        ASSERT_EQ(world.asked.size(), std::size(tried));
        for (std::size_t k = 0; k < std::size(tried); ++k) {
            // The look-ahead point lies 3 steps of speed 10 away, hence 30.
            EXPECT_NEAR(std::hypot(world.asked[k].first, world.asked[k].second), 30, 1e-9);
            // Comparing through DIFFDIR avoids a false failure when a direction near 0 comes out
            // just below 360.
            EXPECT_NEAR(DIFFDIR(COMPUTEDIR(0, 0, world.asked[k].first, world.asked[k].second), tried[k]), 0, 1e-9);
        }
        EXPECT_EQ(inst.I_X, 0);
        EXPECT_EQ(inst.I_Y, 0);
        // With turning on the spot allowed, a blocked instance still turns by the full limit of
        // 30; otherwise it keeps its direction.
        EXPECT_EQ(inst.I_DIRECTION, onspot ? 30 : 0);
    }
}

TEST_F(MotionPotential, StepTurnsAwayFromAnObstacleAhead)
{
    CFakeMotionWorld world;
    world.obstacles = {{25, -5, 35, 5}};
    CInstance inst = instanceAt(0, 0, 0);
    EXPECT_FALSE(MOTION_POTENTIAL_STEP(world, inst, 200, 0, 10, -3, false));
    // Looking 30 ahead, direction 0 is blocked. Direction 350 puts the top edge at 30 * sin(10) =
    // 5.2, just below the obstacle's bottom at 5, so it is free. Direction 10 would put the
    // instance at -5.2 to 3.8, still across the obstacle.
    EXPECT_DOUBLE_EQ(inst.I_DIRECTION, 350);
    EXPECT_NEAR(inst.I_X, 10 * std::cos(10 * M_PI / 180), 1e-9);
    EXPECT_NEAR(inst.I_Y, 10 * std::sin(10 * M_PI / 180), 1e-9);
    // Within reach of the goal: moves onto it, or reports it reached while blocked.
    CInstance near = instanceAt(0, 0, 90);
    // The goal (3, 4) is exactly 5 away, so a distance equal to the speed is within reach.
    EXPECT_TRUE(MOTION_POTENTIAL_STEP(world, near, 3, 4, 5, -3, false));
    EXPECT_EQ(near.I_X, 3);
    EXPECT_EQ(near.I_Y, 4);
    CInstance blocked = instanceAt(0, 0, 90);
    // At x 16 the instance ends at 25, the obstacle's first column. Edges are inclusive, so
    // touching there is enough to block.
    EXPECT_TRUE(MOTION_POTENTIAL_STEP(world, blocked, 16, 0, 20, -3, false));
    EXPECT_EQ(blocked.I_X, 0);
    EXPECT_EQ(blocked.I_DIRECTION, 90);
}

TEST_F(MotionPotential, PotentialPaths)
{
    CFakeMotionWorld world;
    CInstance inst = instanceAt(0, 0, 0);
    CPath path;
    // A factor of 1 allows exactly the straight length, so this path of 50 must not be cut short
    // by the limit.
    EXPECT_TRUE(MOTION_POTENTIAL_PATH(world, inst, &path, 50, 0, 10, 1, -3, false));
    EXPECT_EQ(pointsOf(path), (Points{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}}));
    EXPECT_EQ(inst.I_X, 0);

    // A wall across the way: the detour is longer than the straight distance allows.
    world.obstacles = {{30, -40, 35, 40}};
    EXPECT_FALSE(MOTION_POTENTIAL_PATH(world, inst, &path, 60, 0, 5, 1, -3, false));
    // The limit is 60 * 1, and the walk is given up only after a step has taken it past that, so
    // the recorded path ends up slightly longer than allowed.
    EXPECT_GT(path.I_LENGTH(), 60);
    EXPECT_EQ(inst.I_X, 0);
    EXPECT_EQ(inst.I_DIRECTION, 0);
}

TEST_F(MotionPotential, BoxedInWalksEnd)
{
    for (bool onspot : {true, false}) {
        SCOPED_TRACE(onspot);
        MOTION_POTENTIAL_SETTINGS(30, 10, 3, onspot);
        CFakeMotionWorld world;
        // The four walls leave just the 10 x 10 pixels the instance covers, 0 to 9 each way, so
        // every move is blocked.
        world.obstacles = {{-20, -20, -1, 30}, {10, -20, 30, 30}, {-20, -20, 30, -1}, {-20, 10, 30, 30}};
        CInstance inst = instanceAt(0, 0, 0);
        CPath path;
        // The factor of 1000 keeps the length limit out of play. The length stays 0 anyway, so
        // only a count of steps without movement can end this walk.
        EXPECT_FALSE(MOTION_POTENTIAL_PATH(world, inst, &path, 100, 0, 10, 1000, -3, false));
        // ceil(360 / 30) + 1 steps without moving, each adding the same point.
        EXPECT_EQ(path.I_COUNT(), 14);
        EXPECT_EQ(inst.I_DIRECTION, 0);
    }
}
