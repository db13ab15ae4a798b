// The game built-ins called from script code on small running rooms: placement, motion,
// collision tests, motion planning, instances, activation, rooms and the game clock.
#include "Function/Function_Game.h"

#include <gtest/gtest.h>

#include "../Event/Event_TestTools.h"
#include "Global/Run_Global.h"
#include "Instance/Instance_Class.h"
#include "Motion/Motion_Grid.h"
#include "Motion/Motion_Potential.h"
#include "Room/Room_Class.h"
#include "Room/Room_Main.h"
#include "Run/Run_Main.h"
#include "Support/Support_Various.h"
#include "support/LogCapture.h"
#include "support/TestClock.h"
#include "support/WorldFixtures.h"

namespace quon {
namespace {

// A 640 x 480 running room with 10 x 10 sprites: object 0 a solid block, 1 a non-solid
// ghost, 2 a spriteless marker, 3 a solid child of the block. Self is a ghost at (300, 300).
struct Case {
    // The expected text is the whole answer of run: "ok:" followed by the value, so the number 31
    // reads "ok:31" and a search that finds no instance reads "ok:-4".
    std::string expression, expected;
};

class GameFunctions : public test::EventTest {
protected:
    // The objects come before any instance, and block before child, because child takes block's
    // index as its parent. The marker is left out of the sprite loop and so has no box. An
    // instance of the other three at (x, y) covers x to x + 9 and y to y + 9.
    void SetUp() override
    {
        test::EventTest::SetUp();
        square = testWorld.addSprite(10, 10, 0, 0, {0, 0, 9, 9});
        block = object("block", -1);
        ghost = object("ghost", -1, {{0, 0, "code:made=1"}});
        marker = object("marker", -1);
        child = object("child", block);
        for (std::int32_t o : {block, ghost, child}) OBJECT_DATA(o)->O_SPRITEINDEX = square;
        OBJECT_DATA(block)->O_SOLID = OBJECT_DATA(child)->O_SOLID = true;
        ROOM_MAXID = 100000;
        RUN_ROOM = &room;
        RUN_WORLD = &room;
        self = add(ghost, 300, 300);
        other = self;
    }
    void TearDown() override
    {
        // The room is a member of the fixture, so the global pointer to it is dropped before the
        // room goes.
        RUN_ROOM = nullptr;
        // Emptied so that the first grid a later test makes gets id 0 again, which the grid tests
        // count on.
        GRIDSTRUCT.clear();
        // Undoes the 20, 5, 2, 0 that LinearStepsAndTheirObstacles sets, which would otherwise
        // stay for later tests.
        MOTION_POTENTIAL_SETTINGS(30, 10, 3, true);
        test::EventTest::TearDown();
    }
    // An instance added this way has not run its create event: self is a ghost, yet it has no
    // variable named made. CreateAndCopy depends on that.
    CInstance* add(std::int32_t object, double x, double y) { return room.ADDINSTANCE(x, y, object); }
    std::string value(const std::string& expression) { return run("return " + expression); }
    std::string id(const CInstance* inst) { return "ok:" + std::to_string(inst != nullptr ? inst->I_ID : -4); }

    testing_support::TestWorld testWorld;
    testing_support::LogCapture log;
    CRoom room;
    std::int32_t square = -1, block = -1, ghost = -1, marker = -1, child = -1;
};

// The walk relies on the names from move_random to sleep standing together in the table. The null
// check is needed because two absent handlers would compare equal in the check after it. The count
// of 81 must change when a name is added to or taken from that range.
TEST_F(GameFunctions, EveryNameOfTheUnitHasItsHandler)
{
    const std::int32_t first = FUNCTION_FIND_BUILTIN("move_random"), last = FUNCTION_FIND_BUILTIN("sleep");
    ASSERT_GE(first, 0);
    for (std::int32_t id = first; id <= last; ++id) {
        EXPECT_NE(BUILTIN_ROUTINE(GAME_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME), nullptr) << THE_FUNCTIONS[id].F_NAME;
        EXPECT_EQ(THE_FUNCTIONS[id].F_ROUTINE, BUILTIN_ROUTINE(GAME_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME))
            << THE_FUNCTIONS[id].F_NAME;
    }
    EXPECT_EQ(last - first + 1, 81);
    EXPECT_EQ(BUILTIN_ROUTINE(GAME_FUNCTIONS(), "move_bounce"), BUILTIN_ROUTINE(GAME_FUNCTIONS(), "move_bounce_solid"));
}

// Direction 90 lowers y. The block covers rows 0 to 9, so self comes to rest at y = 10, after 290
// steps. A distance is rounded with halves to even: 3.5 gives 4 steps and y = 296, 2.5 gives 2
// steps and y = 298. Zero and -1 both mean going on until contact.
TEST_F(GameFunctions, ContactMovesCountRoundedSteps)
{
    add(block, 300, 0);  // far above: moving up meets it only after many steps
    struct Case {
        const char* distance;
        double y;
    };
    const Case cases[] = {{"0", 10}, {"3.5", 296}, {"2.5", 298}, {"-1", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        self->SETPOSITION(300, 300);
        ASSERT_EQ(run(std::string("move_contact_solid(90, ") + c.distance + ")"), "ok:0");
        EXPECT_EQ(self->I_Y, c.y);
    }
    // Already overlapping a solid: contact does not move, outside moves clear of it.
    self->SETPOSITION(300, 5);
    // At y = 5 self covers rows 5 to 14 and overlaps the block's 0 to 9. Going down, y = 10 is the
    // first place clear of it, so the outside move takes five steps.
    run("move_contact_solid(270, 0)");
    EXPECT_EQ(self->I_Y, 5);
    run("move_outside_solid(270, 0)");
    EXPECT_EQ(self->I_Y, 10);
}

// The block covers columns 340 to 349. Self moved to 335 would reach 344 and meet it; moved to 329
// it ends at 338 and does not. Distances run from the edge of self's box, whose last column is
// 309: 312 - 309 = 3 and 340 - 309 = 31. With no instance to measure to, or with self as the
// target, the answer is 1000000.
TEST_F(GameFunctions, PlaceAndDistanceQuestions)
{
    CInstance* b = add(block, 340, 300);
    const Case cases[] = {
        {"place_meeting(300, 300, -1)", "ok:0"},
        {"place_meeting(335, 300, -3)", "ok:1"},
        {"place_meeting(335, 300, " + std::to_string(b->I_ID) + ")", "ok:1"},
        {"place_free(335, 300)", "ok:0"},
        {"place_free(300, 300)", "ok:1"},
        {"place_empty(329, 300)", "ok:1"},
        {"place_snapped(10, 10)", "ok:1"},
        {"place_snapped(7, 0)", "ok:0"},
        {"distance_to_point(305, 305)", "ok:0"},
        {"distance_to_point(312, 309)", "ok:3"},
        {"distance_to_object(block)", "ok:31"},
        {"distance_to_object(marker)", "ok:1000000"},
        {"distance_to_object(-1)", "ok:1000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), c.expected);
    }
}

// Self is the only instance here and is itself a ghost, so both -3 (all) and its own object leave
// nothing once self is skipped.
TEST_F(GameFunctions, DistanceToObjectWithNoOtherInstance)
{
    EXPECT_EQ(value("distance_to_object(-3)"), "ok:1000000");
    EXPECT_EQ(value("distance_to_object(ghost)"), "ok:1000000");
}

// A wrap shifts x by the room's width plus the margin on both sides, 640 + 2 * 10 = 660: -11
// becomes 649 and 651 becomes -9. Exactly -10 and 650 are still inside and stay. The second
// argument is 0, so y is left alone.
TEST_F(GameFunctions, WrapWithMargin)
{
    struct Case {
        double x;
        double expected;
    };
    const Case cases[] = {{-11, 649}, {-10, -10}, {651, -9}, {650, 650}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        self->SETPOSITION(c.x, 300);
        run("move_wrap(1, 0, 10)");
        EXPECT_EQ(self->I_X, c.expected);
        EXPECT_EQ(self->I_Y, 300);
    }
}

// The last argument leaves self out of the search, which is why the same point gives -4 with 1 and
// self with 0. The rectangle ends at 100, where the block begins, and still finds it. The block's
// nearest corner (100, 100) is about 7.07 from (95, 95), so radius 4 misses and radius 8 hits.
TEST_F(GameFunctions, CollisionSearches)
{
    CInstance* b = add(block, 100, 100);
    const Case cases[] = {
        {"collision_point(305, 305, -3, 0, 1)", "ok:-4"},
        {"collision_point(305, 305, -3, 0, 0)", id(self)},
        {"collision_point(50, 50, -3, 1, 1)", "ok:-4"},
        {"collision_point(105, 105, block, 1, 1)", id(b)},
        {"collision_rectangle(0, 0, 100, 100, block, 0, 1)", id(b)},
        {"collision_circle(95, 95, 4, -3, 0, 1)", "ok:-4"},
        {"collision_circle(95, 95, 8, -3, 0, 1)", id(b)},
        {"collision_ellipse(90, 90, 101, 101, ghost, 0, 1)", "ok:-4"},
        {"collision_line(0, 105, 640, 105, -3, 0, 1)", id(b)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), c.expected);
    }
}

TEST_F(GameFunctions, BounceIsTheSolidBounce)
{
    add(block, 320, 300);
    for (const char* call : {"move_bounce(0)", "move_bounce_solid(0)"}) {
        SCOPED_TRACE(call);
        // Place and speed are set anew because each call changes the speed. The step of 15 would
        // bring self to columns 315 to 324, into the block that starts at 320.
        self->SETPOSITION(300, 300);
        self->SET_HSPEED(15);
        self->SET_VSPEED(0);
        run(call);
        EXPECT_EQ(self->I_HSPEED, -15);
    }
}

// With a last argument of 0 only solids stop the step, so self goes 15 to x = 315 although it then
// overlaps the ghost at 320. When the ghost is named as the obstacle, the same step is refused.
TEST_F(GameFunctions, LinearStepsAndTheirObstacles)
{
    add(ghost, 320, 300);  // not solid, in the way
    run("mp_linear_step(400, 300, 15, 0)");
    EXPECT_EQ(self->I_X, 315);
    self->SETPOSITION(300, 300);
    run("mp_linear_step_object(400, 300, 15, ghost)");
    EXPECT_EQ(self->I_X, 300);
    EXPECT_EQ(value("mp_potential_settings(20, 5, 2, 0)"), "ok:0");
}

// Besides zero and negative sizes, cell counts are limited: 65536 * 65536 is 2^32, which wraps to
// 0 in 32 bits, and 8193 * 8192 is just above 2^26. The good grid then gets id 0, so the refusals
// used up no id.
TEST_F(GameFunctions, GridsRefuseBadShapesAndMissingPaths)
{
    const Case cases[] = {
        {"mp_grid_create(0, 0, 0, 10, 16, 16)", "ok:-1"},
        {"mp_grid_create(0, 0, 10, 10, -1, 16)", "ok:-1"},
        {"mp_grid_create(0, 0, 65536, 65536, 1, 1)", "ok:-1"},
        {"mp_grid_create(0, 0, 8193, 8192, 1, 1)", "ok:-1"},
        {"mp_grid_create(0, 0, 4, 4, 10, 10)", "ok:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    run("mp_grid_add_cell(0, 1, 1)");
    EXPECT_EQ(value("mp_grid_path(0, 99, 5, 5, 35, 35, 1)"), "ok:0");
    EXPECT_EQ(log.lastReported(), "Trying to assign to a non-existing path.");
    // The failed path request must leave the grid as it was: the blocked cell is still -1 and the
    // rest are 0.
    const CGrid* g = MOTION_GRID_GET(0);
    for (std::int32_t i = 0; i < 4; ++i)
        for (std::int32_t j = 0; j < 4; ++j) EXPECT_EQ(g->cell(i, j), i == 1 && j == 1 ? -1 : 0);
}

TEST_F(GameFunctions, GridInstancesOfSelfOnly)
{
    // Self covers just cell (0, 0). The second ghost covers (2, 2) and would block it if -1 were
    // taken as self's object instead of self alone.
    self->SETPOSITION(0, 0);
    add(ghost, 20, 20);
    run("g = mp_grid_create(0, 0, 4, 4, 10, 10); mp_grid_add_instances(g, -1, 0)");
    const CGrid* g = MOTION_GRID_GET(0);
    ASSERT_NE(g, nullptr);
    for (std::int32_t i = 0; i < 4; ++i)
        for (std::int32_t j = 0; j < 4; ++j) EXPECT_EQ(g->cell(i, j), i == 0 && j == 0 ? -1 : 0) << i << "," << j;
}

TEST_F(GameFunctions, FindingAndCounting)
{
    CInstance* marked = add(block, 0, 0);
    // A marked instance counts as gone for the finders: the block at (0, 0) is neither found nor
    // counted, and position_empty(5, 5) is true on top of it. The child stands in for block, since
    // a parent's index also covers its children.
    marked->SET_MARKED(true);
    CInstance* b = add(child, 50, 50);
    const std::string bid = std::to_string(b->I_ID);
    const Case cases[] = {
        {"instance_find(-3, 0)", id(self)},
        {"instance_find(-3, 1)", id(b)},
        {"instance_find(block, 0)", id(b)},
        {("instance_find(" + bid + ", 0)"), id(b)},
        {("instance_find(" + bid + ", 1)"), "ok:-4"},
        {"instance_number(block)", "ok:1"},
        {("instance_number(" + bid + ")"), "ok:1"},
        {"instance_number(999999)", "ok:0"},
        {"instance_exists(block)", "ok:1"},
        {"instance_nearest(0, 0, -3)", id(b)},
        {"instance_furthest(0, 0, -3)", id(self)},
        {("instance_nearest(0, 0, " + bid + ")"), "ok:-4"},
        {"instance_position(55, 55, -3)", id(b)},
        {"instance_place(45, 45, block)", id(b)},
        {"position_empty(5, 5)", "ok:1"},
        {"position_meeting(305, 305, -1)", "ok:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    self->SET_MARKED(true);
    EXPECT_EQ(value("instance_exists(-1)"), "ok:0");
    EXPECT_EQ(value("instance_number(-1)"), "ok:0");
}

// Self has no variable made, so the copy without events lacks it as well, while the copy with
// events gets it from the ghost's create event. Both copies take over self's variables or place.
TEST_F(GameFunctions, CreateAndCopy)
{
    EXPECT_EQ(value("instance_create(1, 2, 999)"), "ok:-4");
    EXPECT_EQ(log.lastReported(), "Creating instance for non-existing object: 999");
    run("score_of_self = 7; a = instance_copy(0); b = instance_copy(1)");
    ASSERT_EQ(room.R_NUMB(), 3);
    CInstance* plain = room.GETINSTANCE(1);
    CInstance* created = room.GETINSTANCE(2);
    EXPECT_EQ(var(self, "a"), std::to_string(plain->I_ID));
    EXPECT_NE(plain->I_ID, self->I_ID);
    EXPECT_NE(created->I_ID, plain->I_ID);
    EXPECT_EQ(var(plain, "score_of_self"), "7");
    EXPECT_EQ(var(plain, "made"), "missing");
    EXPECT_EQ(var(created, "made"), "1");
    EXPECT_EQ(created->I_X, 300);
}

TEST_F(GameFunctions, RegionDeactivationCountsTouchingAsInside)
{
    self->SETPOSITION(50, 50);
    CInstance* touching = add(block, 100, 20);   // box 100..109: touches x = 100
    CInstance* beyond = add(block, 101.5, 60);   // box starts past the edge
    CInstance* point = add(marker, 100, 100);    // no sprite: its position counts
    // The fifth argument picks the instances inside, the sixth spares self.
    run("instance_deactivate_region(0, 0, 100, 100, 1, 1)");
    EXPECT_FALSE(self->I_DEACTIVATED);
    EXPECT_TRUE(touching->I_DEACTIVATED);
    EXPECT_FALSE(beyond->I_DEACTIVATED);
    EXPECT_TRUE(point->I_DEACTIVATED);
    // The lists are rebuilt at once: finders no longer see them.
    EXPECT_EQ(room.R_NUMB(), 2);
    EXPECT_EQ(value("instance_number(block)"), "ok:1");
    // A last argument of 0 activates what lies outside: the marker at y = 100 is below the
    // region's bottom of 50, while the touching block counts as inside and stays inactive.
    run("instance_activate_region(0, 0, 100, 50, 0)");
    EXPECT_FALSE(point->I_DEACTIVATED);
    EXPECT_TRUE(touching->I_DEACTIVATED);
    run("instance_activate_object(block)");
    EXPECT_EQ(room.R_NUMB_DEACT(), 0);
    run("instance_deactivate_all(1)");
    EXPECT_EQ(room.R_NUMB(), 1);
    run("instance_activate_all()");
    EXPECT_EQ(room.R_NUMB(), 4);
}

// The first block visited deactivates all four, itself included, so the walk ends after one visit
// and not four.
TEST_F(GameFunctions, DeactivationInsideAWalkShrinksItAtOnce)
{
    for (int i = 0; i < 4; ++i) add(block, 20 * i, 0);
    EXPECT_EQ(run("visits = 0; with (block) { other.visits += 1; instance_deactivate_object(block) }"), "ok:0");
    EXPECT_EQ(var(self, "visits"), "1");
    EXPECT_EQ(room.R_NUMB_DEACT(), 4);
}

TEST_F(GameFunctions, RoomOrderNeighbours)
{
    ROOMS().INIT();
    for (int i = 0; i < 3; ++i) ROOM_ADD();
    // The order differs from the indices on purpose: after room 2 comes room 0, where adding one
    // would give 3. A room that is not in the list has no neighbours.
    ROOMLIST = {2, 0, 1};
    const Case cases[] = {
        {"room_next(2)", "ok:0"},     {"room_next(1)", "ok:-1"},     {"room_next(7)", "ok:-1"},
        {"room_previous(2)", "ok:-1"}, {"room_previous(1)", "ok:0"}, {"room_previous(-1)", "ok:-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    ROOMLIST.clear();
    ROOMS().INIT();
}

TEST_F(GameFunctions, GameRequests)
{
    run("game_end()");
    EXPECT_EQ(NEW_ROOM, NEW_ROOM_END);
    run("game_load('slot.sav')");
    EXPECT_EQ(NEW_ROOM, NEW_ROOM_LOAD);
    EXPECT_EQ(LOAD_GAMENAME, "slot.sav");
    LOAD_GAMENAME.clear();
}

TEST_F(GameFunctions, SleepWaitsMicroseconds)
{
    auto clock = std::make_unique<testing_support::CTestTicks>();
    clock->perReadingUs = 1;
    // The clock is handed over below, so this plain pointer is the way to its record, and the
    // delays are copied out before the source is replaced.
    testing_support::CTestTicks* ticks = clock.get();
    TIMING_SET_SOURCE(std::move(clock));
    TIMING_INIT();
    const std::int64_t before = TIMING_TIME();
    run("sleep(1.5)");
    const std::int64_t waited = TIMING_TIME() - before;
    const std::vector<std::uint32_t> delays = ticks->delays;
    TIMING_SET_SOURCE(nullptr);
    // Under two milliseconds the clock is read until the time is reached; the test
    // clock's readings are whole milliseconds.
    EXPECT_TRUE(delays.empty());
    EXPECT_GE(waited, 1500);
    EXPECT_LE(waited, 2000);
}

}  // namespace
}  // namespace quon
