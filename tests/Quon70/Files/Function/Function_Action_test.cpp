// The action built-ins on small running rooms: motion, instances, sprites, timing,
// questions, values, score, lives and health, the actions' particles and their drawing.
#include "Function/Function_Action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "../Event/Event_TestTools.h"
#include "../Graphics/Graphics_Recorder.h"
#include "Function/Function_Game.h"
#include "Function/Function_Main.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Draw.h"
#include "Font/Graphics_Text.h"
#include "Font/Font_Main.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "IO/IO_Main.h"
#include "Instance/Instance_Class.h"
#include "Particle/Particle_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Class.h"
#include "Room/Room_Main.h"
#include "Run/Run_Command.h"
#include "Global/Run_Global.h"
#include "Run/Run_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Random.h"
#include "Support/Support_Various.h"
#include "support/LogCapture.h"
#include "support/TestClock.h"
#include "support/WorldFixtures.h"

namespace quon {
namespace {

// A 640 x 480 running room: object 0 a solid 10 x 10 block, 1 a ghost with a 32 x 32
// sprite that notes its Create event, 2 a spriteless marker, 3 a child of the ghost.
// Self is a ghost at (300, 300).
class ActionFunctions : public test::EventTest {
protected:
    // The order matters: sprites exist before the objects that name them, the objects are complete
    // before the instance is added, and the room is made the running one before any script looks
    // for instances.
    void SetUp() override
    {
        test::EventTest::SetUp();
        square = testWorld.addSprite(10, 10, 0, 0, {0, 0, 9, 9});
        wide = testWorld.addSprite(32, 32, 0, 0, {0, 0, 31, 31});
        block = object("block", -1);
        ghost = object("ghost", -1, {{0, 0, "code:test_note('made')"}});
        marker = object("marker", -1);
        child = object("child", ghost);
        OBJECT_DATA(block)->O_SPRITEINDEX = square;
        OBJECT_DATA(ghost)->O_SPRITEINDEX = OBJECT_DATA(child)->O_SPRITEINDEX = wide;
        OBJECT_DATA(block)->O_SOLID = true;
        ROOM_MAXID = 100000;
        RUN_ROOM = &room;
        RUN_WORLD = &room;
        self = add(ghost, 300, 300);
        other = self;
        RANDOM_RESET();
    }
    // The score, lives, health, captions, particles, paths and input are globals, so they go back
    // to their starting values here. RUN_ROOM is cleared because the room is a member of this
    // fixture and dies with it.
    void TearDown() override
    {
        ARGUMENT_RELATIVE = false;
        RUN_ROOM = nullptr;
        SCORE = 0, LIVES = -1, HEALTH = 100;
        SCORE_SHOWCAPTION = true, SCORE_SHOWCAPTIONSET = false;
        LIVES_SHOWCAPTION = HEALTH_SHOWCAPTION = false;
        SCORE_CAPTION = "Score: ", LIVES_CAPTION = "Lives: ", HEALTH_CAPTION = "Health: ";
        ACTION_RESET();
        PARTICLE_RESET();
        PATH_INIT();
        IO_INIT();
        RANDOM_RESET();
        test::EventTest::TearDown();
    }
    CInstance* add(std::int32_t object, double x, double y) { return room.ADDINSTANCE(x, y, object); }
    std::string value(const std::string& expression) { return run("return " + expression); }
    // Runs the call as a relative action would.
    std::string relative(const std::string& call)
    {
        // The relative flag is global, so it is raised for this one call and lowered again before
        // the next script can see it.
        ARGUMENT_RELATIVE = true;
        const std::string r = run(call);
        ARGUMENT_RELATIVE = false;
        return r;
    }

    testing_support::TestWorld testWorld;
    testing_support::LogCapture log;
    CRoom room;
    std::int32_t square = -1, wide = -1, block = -1, ghost = -1, marker = -1, child = -1;
};

TEST_F(ActionFunctions, EveryActionNameHasItsHandler)
{
    const std::int32_t first = FUNCTION_FIND_BUILTIN("action_move"), last = FUNCTION_FIND_BUILTIN("action_effect");
    ASSERT_GE(first, 0);
    // The action names are taken as one unbroken run of ids from first to last, which the loop
    // below relies on.
    EXPECT_EQ(last - first + 1, 125);
    for (std::int32_t id = first; id <= last; ++id) {
        EXPECT_NE(BUILTIN_ROUTINE(ACTION_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME), nullptr) << THE_FUNCTIONS[id].F_NAME;
        EXPECT_EQ(THE_FUNCTIONS[id].F_ROUTINE, BUILTIN_ROUTINE(ACTION_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME))
            << THE_FUNCTIONS[id].F_NAME;
    }
    // Retired names share a single handler, which does nothing but report that the action is no
    // longer valid.
    for (const char* old : {"action_path_old", "action_draw_font", "action_draw_font_old", "action_fill_color",
                            "action_line_color", "action_highscore"}) {
        SCOPED_TRACE(old);
        EXPECT_EQ(BUILTIN_ROUTINE(ACTION_FUNCTIONS(), old), BUILTIN_ROUTINE(ACTION_FUNCTIONS(), "action_path_old"));
    }
    run("action_highscore()");
    EXPECT_EQ(log.lastReported(), "This action is no longer valid.");
}

TEST_F(ActionFunctions, MoveChoosesAmongTheMarkedKeys)
{
    // The nine characters stand for the keys of a number pad from the bottom left: index 0 is 225
    // degrees, index 4 the stop in the middle, index 8 is 45 degrees.
    struct Case {
        const char* keys;
        const char* directions;  // every direction seen over many draws
        double speed;            // the speed when the direction is not the stop
    };
    const Case cases[] = {
        {"010000000", "270", 3},
        {"000010000", "0", 0},
        {"000000001", "45", 3},
        {"111111111", "0 45 90 135 180 225 270 315", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::set<int> seen;
        bool stopped = false;
        // With nine keys marked, the chance that 200 draws miss a given one is (8/9)^200, below
        // one in a billion.
        for (int k = 0; k < 200; ++k) {
            // Ten degrees is no key's direction, so a call that left the instance alone would show
            // up in the set.
            self->SET_DIRECTION(10);
            self->SET_SPEED(1);
            ASSERT_EQ(run(std::string("action_move('") + c.keys + "', 3)"), "ok:0");
            seen.insert(static_cast<int>(self->I_DIRECTION));
            if (self->I_SPEED == 0) stopped = true;
            else EXPECT_EQ(self->I_SPEED, c.speed);
        }
        std::ostringstream text;
        // The set is sorted and a blank goes in front of each number but the first, which gives
        // the form used in the table.
        for (int d : seen) text << (text.tellp() > 0 ? " " : "") << d;
        EXPECT_EQ(text.str(), c.directions);
        // The instance may come to rest exactly when the middle key is marked.
        EXPECT_EQ(stopped, std::string(c.keys)[4] == '1');
    }
}

TEST_F(ActionFunctions, MoveDrawsKeysUntilAMarkedOne)
{
    // The keypad position drawn again until its key is marked: the same direction, and
    // the generator where that loop leaves it.
    const std::string keys = "100000001";
    const double direction[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
    for (std::uint32_t seed : {1u, 2u, 3u, 77u}) {
        SCOPED_TRACE(seed);
        // The expected key is worked out first with the same seed, then the seed is set again for
        // the action itself.
        RANDOM_SET_SEED(seed);
        std::uint32_t k;
        do k = RANDOM_BELOW(9);
        while (keys[k] != '1');
        // The next number after the loop records how far the generator has moved. If the action
        // drew once more or once less, the comparison at the end would differ.
        const std::uint32_t after = RANDOM_NEXT();
        RANDOM_SET_SEED(seed);
        run("action_move('" + keys + "', 3)");
        EXPECT_EQ(self->I_DIRECTION, direction[k]);
        EXPECT_EQ(RANDOM_NEXT(), after);
    }
}

TEST_F(ActionFunctions, MoveRefusesWrongKeysAndIgnoresNoKeys)
{
    self->SET_DIRECTION(10);
    self->SET_SPEED(1);
    run("action_move('000000000', 3)");
    EXPECT_EQ(self->I_SPEED, 1);
    EXPECT_EQ(self->I_DIRECTION, 10);
    EXPECT_EQ(log.lastReported(), "");
    // Eight characters, ten characters and a number instead of text are each refused with a
    // message, and the motion stays as it was.
    for (const char* keys : {"'01000000'", "'0100000000'", "5"}) {
        SCOPED_TRACE(keys);
        log.clear();
        run(std::string("action_move(") + keys + ", 3)");
        EXPECT_EQ(log.lastReported(), "Wrong argument to action_move().");
        EXPECT_EQ(self->I_SPEED, 1);
        EXPECT_EQ(self->I_DIRECTION, 10);
    }
}

TEST_F(ActionFunctions, RelativeMotionAddsToTheCurrentOne)
{
    self->SET_DIRECTION(0);
    self->SET_SPEED(3);
    // The speed adds up, 3 + 2 = 5.
    relative("action_move('000000010', 2)");
    EXPECT_EQ(self->I_SPEED, 5);
    EXPECT_EQ(self->I_DIRECTION, 90);

    self->I_GRAVITYDIR = 270, self->SET_GRAVITY(0.5);
    // Both parts of the gravity are relative: 270 + 10 = 280 degrees and 0.5 + 0.25 = 0.75. The
    // absolute call below replaces the direction.
    relative("action_set_gravity(10, 0.25)");
    EXPECT_EQ(self->I_GRAVITYDIR, 280);
    EXPECT_EQ(self->GRAVITY(), 0.75);
    run("action_set_gravity(10, 0.25)");
    EXPECT_EQ(self->I_GRAVITYDIR, 10);

    self->SET_HSPEED(2);
    relative("action_set_hspeed(-5)");
    EXPECT_EQ(self->I_HSPEED, -3);
    self->SET_FRICTION(0.5);
    relative("action_set_friction(0.25)");
    EXPECT_EQ(self->FRICTION(), 0.75);

    self->SETPOSITION(300, 300);
    relative("action_move_to(5, -5)");
    EXPECT_EQ(self->I_X, 305);
    EXPECT_EQ(self->I_Y, 295);
    // The target is the place where the instance already stands, which gives direction 0 while the
    // speed is still set.
    run("action_move_point(305, 295, 4)");
    EXPECT_EQ(self->I_DIRECTION, 0);
    EXPECT_EQ(self->I_SPEED, 4);
}

TEST_F(ActionFunctions, WrapOnlyInTheDirectionOfMotion)
{
    struct Case {
        double x, hspeed;
        const char* how;
        double expected;
    };
    // The room is 640 wide and the sprite 32, so a wrap shifts by 672: -5 becomes 667 and 650
    // becomes -22. An instance wraps only when it is moving out through the side it has left.
    const Case cases[] = {
        {-5, 2, "0", -5},    // moving right: stays
        {-5, -2, "0", 667},  // moving left: room width plus the sprite's width
        {-5, -2, "1", -5},   // vertical only
        {-5, -2, "2", 667},
        {-5, -2, "3", -5},   // no such choice
        {650, 2, "0", -22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + c.how);
        // Without vertical speed the vertical choice has nothing to do, so x shows the horizontal
        // one alone.
        self->SET_VSPEED(0);
        self->SET_HSPEED(c.hspeed);
        self->SETPOSITION(c.x, 100);
        run(std::string("action_wrap(") + c.how + ")");
        EXPECT_EQ(self->I_X, c.expected);
    }
}

TEST_F(ActionFunctions, ContactStopsBeforeSolidsAndKeepsAnOverlap)
{
    CInstance* marked = add(marker, 0, 0);
    OBJECT_DATA(block)->O_SOLID = true;
    add(block, 300, 0);
    self->SETPOSITION(300, 1300);
    // A distance of -1 stands for the 1000 step limit, so the first call goes from 1300 to 300.
    // The second stops at 10, since the block covers rows 0 to 9.
    run("action_move_contact(90, -1, 0)");
    EXPECT_EQ(self->I_Y, 300);  // at most 1000 steps
    run("action_move_contact(90, -1, 0)");
    EXPECT_EQ(self->I_Y, 10);
    // Overlapping a solid already: no move at all.
    self->SETPOSITION(300, 5);
    run("action_move_contact(90, 50, 0)");
    EXPECT_EQ(self->I_Y, 5);
    EXPECT_NE(marked, nullptr);
}

TEST_F(ActionFunctions, BounceAgainstAllOnlyForExactlyOne)
{
    // A non-solid ghost to the right: only a bounce against all instances turns back.
    add(ghost, 330, 300);
    struct Case {
        const char* against;
        double hspeed;
    };
    // The ghost is not solid. Only the value 1 takes in such instances; 0.9 and 0 look at solid
    // ones and leave the speed at 4.
    const Case cases[] = {{"0.9", 4}, {"1", -4}, {"0", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.against);
        self->SETPOSITION(300, 300);
        self->SET_VSPEED(0);
        self->SET_HSPEED(4);
        run(std::string("action_bounce(0, ") + c.against + ")");
        EXPECT_EQ(self->I_HSPEED, c.hspeed);
    }
}

TEST_F(ActionFunctions, PathIsAbsoluteFromOneHalf)
{
    const std::int32_t path = PATH_ADD();
    PATH_DATA(path)->ADDPOINT(100, 100, 100);
    PATH_DATA(path)->ADDPOINT(200, 100, 100);
    struct Case {
        const char* absolute;
        double x;
    };
    // From 0.5 on the instance jumps to the path's first point at x 100; below that the path is
    // laid from where the instance stands, and x stays 300.
    const Case cases[] = {{"0.5", 100}, {"0.4", 300}, {"1", 100}, {"0", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absolute);
        self->SETPOSITION(300, 300);
        run("action_path(" + std::to_string(path) + ", 2, 0, " + c.absolute + ")");
        EXPECT_EQ(self->I_PATHINDEX, path);
        EXPECT_EQ(self->I_X, c.x);
    }
    run("action_path_end()");
    EXPECT_EQ(self->I_PATHINDEX, -1);
    run("action_path_position(0.25)");
    // The position is held at 1 at most: 0.25 + 2 would be 2.25.
    relative("action_path_position(2)");
    EXPECT_EQ(self->I_PATHPOSITION, 1);
}

TEST_F(ActionFunctions, RandomMovesLandOnTheSnapGrid)
{
    // The marker has no sprite, so no width is taken off the range and the offset (7.5, 7.5) shows
    // whether a move snapped.
    CInstance* dot = add(marker, 7.5, 7.5);
    room.R_WIDTH = 100;
    for (int k = 0; k < 100; ++k) {
        // The with block makes the marker, not self, the instance the action moves. In a room 100
        // wide the grid places are 0, 32, 64 and 96.
        run("with (" + std::to_string(dot->I_ID) + ") action_move_random(32, 0)");
        EXPECT_EQ(std::fmod(dot->I_X, 32), 0) << dot->I_X;
        EXPECT_LE(dot->I_X, 96);
        EXPECT_EQ(dot->I_Y, std::floor(dot->I_Y));
    }
    // A sprite wider than the room leaves no range: the draw is 0 and x stays whole.
    room.R_WIDTH = 20;
    run("action_move_random(0, 0)");
    EXPECT_EQ(self->I_X, std::floor(self->I_X));
}

TEST_F(ActionFunctions, AlarmsAddOnlyToRunningOnes)
{
    struct Case {
        std::int32_t before;
        bool relative;
        std::int32_t after;
    };
    // An alarm at -1 is not running, so a relative call sets it to 10 rather than 9. A running one
    // at 5 goes to 15, or to 10 when the call is absolute.
    const Case cases[] = {{-1, true, 10}, {5, true, 15}, {5, false, 10}, {0, true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        self->SET_TIMER(3, c.before);
        if (c.relative) relative("action_set_alarm(10, 3)");
        else run("action_set_alarm(10, 3)");
        EXPECT_EQ(self->GET_TIMER(3), c.after);
    }
    run("action_set_alarm(10, 12)");  // no such alarm: nothing
    // The position is rounded with halves to even: 2.5 is stored as 2. The relative call below
    // makes 2 + 3.5 = 5.5, which becomes 6.
    run("action_set_timeline(4, 2.5)");
    EXPECT_EQ(self->I_TIMELINEINDEX, 4);
    EXPECT_EQ(self->I_TIMELINEPOSITION, 2);
    relative("action_set_timeline_position(3.5)");
    EXPECT_EQ(self->I_TIMELINEPOSITION, 6);
}

TEST_F(ActionFunctions, SpriteSettings)
{
    self->I_IMAGEINDEX = 2.5;
    // A subimage of -1 keeps the current one. The missing sprite is reported, yet the animation
    // speed is still set.
    run("action_sprite_set(-1, -1, 0.25)");
    EXPECT_EQ(self->I_IMAGEINDEX, 2.5);
    EXPECT_EQ(self->I_IMAGESPEED, 0.25);
    EXPECT_EQ(log.lastReported(), "Setting instance to non-existing sprite: -1");
    run("action_sprite_set(" + std::to_string(square) + ", 0.5, 1)");
    EXPECT_EQ(self->I_SPRITEINDEX, square);
    EXPECT_EQ(self->I_IMAGEINDEX, 0.5);

    struct Case {
        const char* mirror;
        double xscale, yscale;
    };
    // Mirroring 1 turns the horizontal scale, 2 the vertical and 3 both; another value such as 1.5
    // turns neither.
    const Case cases[] = {{"3", -2, -1}, {"1", -2, 1}, {"2", 2, -1}, {"1.5", 2, 1}, {"0", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mirror);
        run(std::string("action_sprite_transform(2, 1, 0, ") + c.mirror + ")");
        EXPECT_EQ(self->IMAGESCALEX(), c.xscale);
        EXPECT_EQ(self->IMAGESCALEY(), c.yscale);
    }
    run("action_sprite_color(255, 1.5)");
    // Colour and alpha are stored as given, and an alpha above 1 is not cut.
    EXPECT_EQ(self->I_IMAGEBLEND, 255u);
    EXPECT_EQ(self->I_IMAGEALPHA, 1.5);
    // A scale of 0 keeps the scales as they are, here the 2 left by the last transform; the call
    // with 3 changes them.
    run("action_set_sprite(" + std::to_string(wide) + ", 0)");
    EXPECT_EQ(self->IMAGESCALEX(), 2);
    run("action_set_sprite(" + std::to_string(wide) + ", 3)");
    EXPECT_EQ(self->IMAGESCALEY(), 3);
}

TEST_F(ActionFunctions, CreatingAndChangingInstances)
{
    const std::int32_t before = COMMAND_INSTANCENUMBER(SELECT_ALL);
    // None of the four objects exists, so nothing is created and nothing is reported, unlike the
    // direct creation of object 99 further down.
    run("action_create_object_random(90, 91, 92, 93, 0, 0)");
    EXPECT_EQ(COMMAND_INSTANCENUMBER(SELECT_ALL), before);
    EXPECT_EQ(log.lastReported(), "");
    // The choice is made among the objects that exist. The marker is the sole one here, so ten
    // calls give ten markers.
    for (int k = 0; k < 10; ++k) run("action_create_object_random(90, 91, " + std::to_string(marker) + ", 93, 0, 0)");
    EXPECT_EQ(COMMAND_INSTANCENUMBER(marker), 10);

    test::notes().clear();
    // The place is relative to self, 300 + 10 = 310, while speed and direction are taken as given.
    // The note shows that the Create event ran.
    relative("action_create_object_motion(" + std::to_string(ghost) + ", 10, 0, 3, 90)");
    EXPECT_EQ(test::notes(), "made");
    // A new instance is appended, so the last entry is the one just made.
    const CInstance* made = room.R_INSTANCE.back().get();
    EXPECT_EQ(made->I_X, 310);
    EXPECT_EQ(made->I_SPEED, 3);
    EXPECT_EQ(made->I_DIRECTION, 90);
    run("action_create_object(99, 0, 0)");
    EXPECT_EQ(log.lastReported(), "Creating instance for non-existing object: 99");

    struct Case {
        const char* events;
        const char* notes;
    };
    // With 0.5 the change happens without events; with 1.5 the new instance performs its Create
    // event.
    const Case cases[] = {{"0.5", ""}, {"1.5", "made"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        // The change marks the old instance for removal and adds a new one, so each case needs a
        // fresh marker as self.
        self = add(marker, 0, 0);
        test::notes().clear();
        run("action_change_object(" + std::to_string(ghost) + ", " + c.events + ")");
        EXPECT_TRUE(self->MARKED());
        EXPECT_EQ(room.R_INSTANCE.back()->I_OBJECTINDEX, ghost);
        EXPECT_EQ(test::notes(), c.notes);
    }
}

TEST_F(ActionFunctions, SoundsThatDoNotExist)
{
    // Asking whether a sound exists is no error and reports nothing, while playing, stopping or
    // replacing a missing one does.
    EXPECT_EQ(value("action_if_sound(7)"), "ok:0");
    EXPECT_EQ(log.lastReported(), "");
    run("action_sound(7, 1)");
    EXPECT_EQ(log.lastReported(), "Trying to play non-existing sound.");
    run("action_end_sound(7, 0)");
    EXPECT_EQ(log.lastReported(), "Trying to stop non-existing sound.");
    run("action_replace_sound(7, 'x.wav')");
    EXPECT_EQ(log.lastReported(), "Trying to replace non-existing resource.");
    run("action_replace_sprite(" + std::to_string(square) + ", 'no-such-file.png', 1)");
    EXPECT_EQ(log.lastReported(), "File does not exist.");
}

TEST_F(ActionFunctions, SleepWaitsThousandthsOfItsMilliseconds)
{
    // The sleep reads the time until it is over, so this clock has to move on by being read.
    auto clock = std::make_unique<testing_support::CTestTicks>();
    clock->perReadingUs = 1;
    // The timing code takes over the clock here and is given a null source again as soon as the
    // wait has been measured.
    TIMING_SET_SOURCE(std::move(clock));
    TIMING_INIT();
    const std::int64_t before = TIMING_TIME();
    run("action_sleep(0.5, 0)");
    const std::int64_t waited = TIMING_TIME() - before;
    TIMING_SET_SOURCE(nullptr);
    // TIMING_TIME counts microseconds, so half a millisecond is at least 500; the upper bound
    // leaves room for extra readings.
    EXPECT_GE(waited, 500);
    EXPECT_LE(waited, 1000);
}

TEST_F(ActionFunctions, MessagesTurnHashesIntoLineBreaks)
{
    // The box shows the converted text; without a window it ends at once.
    EXPECT_EQ(STRING_REPLACE_HASH("A#B\\#C"), "A\rB#C");
    // A key is noted beforehand so that the 0 read after the message shows that the box cleared
    // it.
    IO_KEY_LAST_SET(65);
    EXPECT_EQ(value("action_message('A#B\\#C')"), "ok:0");
    EXPECT_EQ(IO_KEY_LAST_GET(), 0);
    EXPECT_EQ(value("action_if_question('Sure?')"), "ok:0");
}

TEST_F(ActionFunctions, Questions)
{
    add(marker, 0, 0);
    add(marker, 50, 0);
    add(block, 320, 300);
    // The x is slightly off the grid on purpose: 0.0005 from 32 still counts as aligned to 16,
    // while the 0.002 set after the loop does not.
    self->SETPOSITION(32.0005, 300);
    // The comparison number is 0 for equal, 1 for smaller and 2 for larger. The ghost is 32 wide
    // and the block starts at 320: at x 280 the ghost ends at 311 and the place is free, at 295 it
    // ends at 326 and they meet. A snap of 0 skips that axis, and a die of 0 or 1 sides wins.
    const std::pair<std::string, std::string> cases[] = {
        {"action_if_dice(0)", "ok:1"},
        {"action_if_dice(1)", "ok:1"},
        {"action_if_number(" + std::to_string(marker) + ", 2, 3)", "ok:1"},
        {"action_if_number(" + std::to_string(marker) + ", 3, 1)", "ok:1"},
        {"action_if_number(" + std::to_string(marker) + ", 3, 2)", "ok:0"},
        {"action_if_variable('abc', 'abd', 1)", "ok:1"},
        {"action_if_variable('abd', 'abc', 2)", "ok:1"},
        {"action_if_variable(2, 2, 0)", "ok:1"},
        {"action_if_aligned(16, 0)", "ok:1"},
        {"action_if_aligned(0, 0)", "ok:1"},
        {"action_if_mouse(0)", "ok:1"},
        {"action_if_mouse(1)", "ok:0"},
        {"action_if(0.25)", "ok:0.25"},
        {"action_if_empty(280, 300, 0)", "ok:1"},
        {"action_if_empty(295, 300, 1)", "ok:0"},
        {"action_if_collision(295, 300, 0)", "ok:1"},
        {"action_if_object(" + std::to_string(block) + ", 295, 300)", "ok:1"},
        {"action_if_previous_room()", "ok:1"},
    };
    for (const auto& [expression, expected] : cases) {
        SCOPED_TRACE(expression);
        EXPECT_EQ(value(expression), expected);
    }
    self->SETPOSITION(32.002, 300);
    EXPECT_EQ(value("action_if_aligned(16, 0)"), "ok:0");
    // The button stays down, so "no button" turns false and button 1 turns true.
    MOUSEBUTTONDOWN(1);
    EXPECT_EQ(value("action_if_mouse(0)"), "ok:0");
    EXPECT_EQ(value("action_if_mouse(1)"), "ok:1");
    EXPECT_EQ(log.lastReported(), "");
    // A number and a text can't be compared: the answer is false and a message is reported.
    EXPECT_EQ(value("action_if_variable(1, '1', 0)"), "ok:0");
    EXPECT_EQ(log.lastReported(), "Cannot compare arguments.");
}

TEST_F(ActionFunctions, DiceOfTwoSidesWinsAlmostHalf)
{
    int wins = 0;
    for (int k = 0; k < 2000; ++k) wins += value("action_if_dice(2)") == "ok:1";
    // About 1000 wins are expected with a spread near 22, so bounds 150 away are more than six
    // spreads wide.
    EXPECT_GT(wins, 850);
    EXPECT_LT(wins, 1150);
}

TEST_F(ActionFunctions, InheritedWithoutAParentDoesNothing)
{
    const std::int32_t lone = object("lone", -1, {{0, 0, "code:action_inherited()"}});
    const std::int32_t son = object("son", ghost, {{0, 0, "code:action_inherited()"}});
    test::notes().clear();
    CInstance* a = add(lone, 0, 0);
    // Adding an instance through the room does not run its Create event, so the event is performed
    // by hand. The lone object has no parent and notes nothing, while the son reaches the ghost's
    // event and notes "made" once.
    PERFORM_EVENT(a, a, 0, 0);
    EXPECT_EQ(test::notes(), "");
    CInstance* b = add(son, 0, 0);
    PERFORM_EVENT(b, b, 0, 0);
    EXPECT_EQ(test::notes(), "made");
}

TEST_F(ActionFunctions, LivesAndHealthRaiseTheirEventsOnTheWayDown)
{
    const std::int32_t watcher = object("watcher", -1, {{7, 6, "code:test_note('L')"}, {7, 9, "code:test_note('H')"}});
    add(watcher, 0, 0);
    struct Case {
        std::int32_t before;
        const char* set;
        std::int32_t after;
        const char* notes;
    };
    // The event comes when lives go from above 0 to 0 or below. From 0 to 0 raises nothing, and
    // neither does 3 to 1. The value isn't held at 0: -2 is stored as it is.
    const Case cases[] = {{1, "0", 0, "L"}, {0, "0", 0, ""}, {3, "-2", -2, "L"}, {3, "1", 1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        LIVES = c.before;
        test::notes().clear();
        run(std::string("action_set_life(") + c.set + ")");
        EXPECT_EQ(LIVES, c.after);
        EXPECT_EQ(test::notes(), c.notes);
    }
    LIVES = 2;
    test::notes().clear();
    relative("action_set_life(-2)");
    EXPECT_EQ(LIVES, 0);
    EXPECT_EQ(test::notes(), "L");

    HEALTH = 100;
    test::notes().clear();
    // Health may go below 0 as well: 100 - 150 = -50.
    relative("action_set_health(-150)");
    EXPECT_EQ(HEALTH, -50);
    EXPECT_EQ(test::notes(), "H");
    // Health was already below 0, so no second H is added to the notes, which are left uncleared
    // for this check.
    relative("action_set_health(-1)");
    EXPECT_EQ(test::notes(), "H");

    SCORE = 5;
    // 5 and 2.5 give 7, as the score is a whole number.
    relative("action_set_score(2.5)");
    EXPECT_EQ(SCORE, 7);
    EXPECT_EQ(value("action_if_score(7, 0)"), "ok:1");
    EXPECT_EQ(value("action_if_life(1, 1)"), "ok:1");
    EXPECT_EQ(value("action_if_health(-60, 2)"), "ok:1");
}

TEST_F(ActionFunctions, CaptionShowsOnlyForExactlyOne)
{
    // The values are rounded and then compared with 1: 1.4 and 0.6 both become 1 and show their
    // captions, while 2 does not.
    run("action_set_caption(2, 'S', 1.4, 'L', 0.6, 'H')");
    EXPECT_TRUE(SCORE_SHOWCAPTIONSET);
    EXPECT_FALSE(SCORE_SHOWCAPTION);
    EXPECT_TRUE(LIVES_SHOWCAPTION);
    EXPECT_TRUE(HEALTH_SHOWCAPTION);
    EXPECT_EQ(SCORE_CAPTION + LIVES_CAPTION + HEALTH_CAPTION, "SLH");
}

TEST_F(ActionFunctions, TheActionsParticleSystem)
{
    // Emitter 2 has not been created yet, so the burst is reported and does nothing.
    run("action_partemit_burst(2, 0, 5)");
    EXPECT_EQ(log.lastReported(), "The particle emitter must first be created.");
    log.clear();
    run("action_partemit_create(2, 0, 0, 10, 0, 10)");
    run("action_parttype_create(0, 1, -1, 1, 1, 0)");
    run("action_partemit_burst(2, 0, 5)");
    EXPECT_EQ(log.lastReported(), "");
    // PART_SYST is the system the actions share; it came into being without a call to
    // action_partsyst_create.
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(PART_SYST), 5);
    run("action_partemit_destroy(2)");
    // A destroyed emitter counts as never created, so streaming from it gives the same message.
    run("action_partemit_stream(2, 0, 5)");
    EXPECT_EQ(log.lastReported(), "The particle emitter must first be created.");
    // Numbers outside the tables reach nothing.
    log.clear();
    for (const char* call : {"action_partemit_create(16, 0, 0, 1, 0, 1)", "action_parttype_life(-1, 1, 2)",
                             "action_partemit_destroy(99)"})
        run(call);
    EXPECT_EQ(log.lastReported(), "");
    // Burst does report a number outside the table, with the message for an emitter that is
    // missing.
    run("action_partemit_burst(16, 0, 1)");
    EXPECT_EQ(log.lastReported(), "The particle emitter must first be created.");

    run("action_parttype_create(3, 1, -1, 1, 1, 0)");
    const std::int32_t type = PART_TYPE[3];
    // Creating type 3 again keeps the particle type it already had and sets it up afresh, so the
    // id stays while the shape becomes 2.
    run("action_parttype_create(3, 2, -1, 2, 3, 0)");
    EXPECT_EQ(PART_TYPE[3], type);
    EXPECT_EQ(PARTTYPES[type].SHAPE, 2);
    run("action_parttype_speed(3, 1, 2, 0, 360, 0.1)");
    // The slowing is given as a positive number and stored as a negative speed change per step.
    EXPECT_EQ(PARTTYPES[type].SPINCR, -0.1);

    const std::int32_t system = PART_SYST;
    // With a system already there, creating it keeps its id but clears its particles and the
    // action's types and takes the new depth. Doing it twice shows that no second system appears.
    run("action_partsyst_create(-5)");
    run("action_partsyst_create(-5)");
    EXPECT_EQ(PART_SYST, system);
    EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(system), 0);
    EXPECT_EQ(PARTSYSTEMS[system].DEPTH, -5);
    EXPECT_EQ(PART_TYPE[3], -1);
    run("action_partsyst_destroy()");
    EXPECT_EQ(PART_SYST, -1);
}

TEST_F(ActionFunctions, WebPagesAreRefusedInSecureMode)
{
    // The old mode is put back before the check, so that it is restored whatever the result.
    const bool secure = SECURE_MODE;
    SECURE_MODE = true;
    run("action_webpage('http://example.invalid/')");
    SECURE_MODE = secure;
    EXPECT_EQ(log.lastReported(), "In secure mode you cannot open webpages.");
}

// --- drawing over the recording device ---

class ActionDrawing : public ActionFunctions {
protected:
    void SetUp() override
    {
        ActionFunctions::SetUp();
        test::freshGraphics();
        auto fake = std::make_unique<test::CFakeVideo>();
        // The raw pointer is taken before the video is handed over, since the device can be read
        // from it only after the initialisation has made one.
        test::CFakeVideo* video = fake.get();
        GRAPHICS_SET_VIDEO(std::move(fake));
        ASSERT_TRUE(GRAPHICS_INIT_SDL());
        device = video->lastDevice;
        // The sprites' textures belong to the device made just now.
        SPRITE_DATA(square)->I_BITMAPS.emplace_back(10, 10);
        SPRITE_DATA(square)->INITTEXTURE();
        GR_DRAW_SET_COLOR(0xFFFFFF);
        GR_TEXT_SET_FONT(-1);
        GR_TEXT_SET_HALIGN(0);
    }
    // The drawing state and the window settings are global. They are reset and the video is let go
    // before the base fixture takes down the rest.
    void TearDown() override
    {
        GR_DRAW_INIT();
        GR_WINDOW_DEFAULTS();
        GRAPHICS_SET_VIDEO(nullptr);
        ActionFunctions::TearDown();
    }
    // What the device drew, as text: each vertex's place and colour.
    std::string drawn(const std::string& call)
    {
        // Drawing is gathered in batches. The first flush pushes out what was waiting, so that
        // clearing drops it; the second one brings the call's own vertices to the device.
        GR_CONTEXT().flush();
        device->draws.clear();
        run(call);
        GR_CONTEXT().flush();
        std::ostringstream out;
        for (const test::RRecordedDraw& d : device->draws) {
            // The alpha is masked off and red is the low byte. Hex has no leading zeros, so red
            // reads as #ff, lime as #ff00 and yellow as #ffff.
            for (const RDeviceVertex& v : d.vertices) out << " " << v.x << "," << v.y << "#" << std::hex << (v.rgba & 0xFFFFFF) << std::dec;
            out << "\n";
        }
        return out.str();
    }
    test::CRecordingDevice* device = nullptr;
};

TEST_F(ActionDrawing, ArrowTipIsAThirdAsWideAsLong)
{
    // The tip is 30 long, so its base lies at x 70, with corners 30 / 3 = 10 to either side of the
    // line.
    const std::string arrow = drawn("action_draw_arrow(0, 0, 100, 0, 30)");
    EXPECT_NE(arrow.find("70,10"), std::string::npos) << arrow;
    EXPECT_NE(arrow.find("100,0"), std::string::npos) << arrow;
    EXPECT_NE(arrow.find("70,-10"), std::string::npos) << arrow;
    // The tip can't be longer than the line: 500 is cut to 100, which puts its base at x 0 and its
    // corners 33.3333 off the line. An arrow without length draws nothing at all.
    const std::string whole = drawn("action_draw_arrow(0, 0, 100, 0, 500)");
    EXPECT_NE(whole.find("0,33.3333"), std::string::npos) << whole;
    EXPECT_EQ(drawn("action_draw_arrow(5, 5, 5, 5, 30)"), "");
}

TEST_F(ActionDrawing, GradientCorners)
{
    const std::string hor = drawn("action_draw_gradient_hor(0, 0, 10, 10, 255, 16711680)");
    // The blank after #ff makes this match plain red alone, not the start of #ff0000, which is the
    // other colour, 16711680.
    EXPECT_NE(hor.find(" 0,0#ff "), std::string::npos) << hor;
    const std::string vert = drawn("action_draw_gradient_vert(0, 0, 10, 10, 255, 16711680)");
    EXPECT_NE(hor, vert);
    for (const std::string* text : {&hor, &vert}) {
        SCOPED_TRACE(*text);
        EXPECT_NE(text->find("#ff"), std::string::npos);
        EXPECT_NE(text->find("#ff0000"), std::string::npos);
    }
}

TEST_F(ActionDrawing, HealthBarColours)
{
    struct Case {
        double health;
        const char* back;
        const char* bar;
        const char* colour;  // the bar's fill
    };
    // The bar number picks the colours. Scale 0 passes through yellow at 50, so 75 has green full
    // and red at half, #ff80. Scale 1 runs from black to white, giving #808080 at 50. Health below
    // 0 is drawn as 0.
    const Case cases[] = {
        {75, "0", "0", "#ff80"},   // halfway between yellow and lime
        {50, "0", "0", "#ffff"},   // yellow
        {-50, "1", "0", "#ff"},    // empty: red at no width
        {50, "1", "1", "#808080"}, // grey in the middle of black to white
        {50, "1", "13", "#ff00"},  // lime alone
        {50, "1", "40", "#0"},     // no such colour: black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " " + c.bar);
        HEALTH = c.health;
        const std::string bar = drawn(std::string("action_draw_health(0, 0, 100, 10, ") + c.back + ", " + c.bar + ")");
        EXPECT_NE(bar.find(c.colour), std::string::npos) << bar;
    }
    HEALTH = 75;
    // Without a back the bar ends at x 75, so no vertex stands at the right edge of 100. A back
    // value of 0.5 already draws one, which adds vertices.
    const std::string noBack = drawn("action_draw_health(0, 0, 100, 10, 0, 0)");
    const std::string withBack = drawn("action_draw_health(0, 0, 100, 10, 0.5, 0)");
    // Each vertex drawn stands after a blank.
    EXPECT_LT(std::count(noBack.begin(), noBack.end(), ' '), std::count(withBack.begin(), withBack.end(), ' '));
    EXPECT_EQ(noBack.find("100,0"), std::string::npos) << noBack;
}

TEST_F(ActionDrawing, LivesImagesAndValues)
{
    // Negative lives draw no image. Three lives place the 10 wide sprite at 0, 10 and 20, so a
    // vertex at 20 is present and one at 40 is not.
    LIVES = -1;
    EXPECT_EQ(drawn("action_draw_life_images(0, 0, " + std::to_string(square) + ")"), "");
    LIVES = 3;
    const std::string three = drawn("action_draw_life_images(0, 0, " + std::to_string(square) + ")");
    EXPECT_NE(three.find(" 20,0#"), std::string::npos) << three;
    EXPECT_EQ(three.find(" 40,0#"), std::string::npos) << three;
}

TEST_F(ActionDrawing, TextsAreDrawnAsPlayersReadThem)
{
    // The default font's glyphs go to this test's device.
    ASSERT_TRUE(DEFFONT());
    DEFFONT()->INITTEXTURE();
    // Gives the places of the vertices for the text drawn directly at (10, 20); viaAction gives
    // the same list for an action, so that the two can be compared without spelling out glyph
    // positions.
    auto direct = [&](const char* text) {
        GR_CONTEXT().flush();
        device->draws.clear();
        GR_TEXT_DRAW(10, 20, text, -1, -1);
        GR_CONTEXT().flush();
        std::ostringstream out;
        for (const test::RRecordedDraw& d : device->draws)
            for (const RDeviceVertex& v : d.vertices) out << " " << v.x << "," << v.y;
        return out.str();
    };
    auto viaAction = [&](const std::string& call) {
        GR_CONTEXT().flush();
        device->draws.clear();
        run(call);
        GR_CONTEXT().flush();
        std::ostringstream out;
        for (const test::RRecordedDraw& d : device->draws)
            for (const RDeviceVertex& v : d.vertices) out << " " << v.x << "," << v.y;
        return out.str();
    };
    SCORE = 7;
    LIVES = 3;
    // Score and lives follow their caption with no blank added. A whole number has no decimals,
    // other numbers have two: 3.14159 shows as 3.14 and 2.5 as 2.50.
    const std::pair<std::string, const char*> cases[] = {
        {"action_draw_score(10, 20, 'Points')", "Points7"},
        {"action_draw_life(10, 20, 'L ')", "L 3"},
        {"action_draw_variable(3, 10, 20)", "3"},
        {"action_draw_variable(3.14159, 10, 20)", "3.14"},
        {"action_draw_variable(2.5, 10, 20)", "2.50"},
        {"action_draw_variable('x#y', 10, 20)", "x#y"},
        {"action_draw_text('a#b', 10, 20)", "a#b"},
    };
    for (const auto& [call, text] : cases) {
        SCOPED_TRACE(call);
        const std::string expected = direct(text);
        // Two empty drawings would be equal too, so the direct one must contain something.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(viaAction(call), expected);
    }
    // Relative to (5, 5) the place (5, 15) is (10, 20), where the direct text stands.
    self->SETPOSITION(5, 5);
    ARGUMENT_RELATIVE = true;
    const std::string moved = viaAction("action_draw_variable(3, 5, 15)");
    ARGUMENT_RELATIVE = false;
    EXPECT_EQ(moved, direct("3"));
}

TEST_F(ActionDrawing, FullScreenToggledTwiceReturns)
{
    const bool start = GR_WINDOW_GET_FULLSCREEN();
    // The argument 0 switches to the other mode, 1 asks for the window and 2 for the full screen.
    // Two switches must lead back to the mode found at the start.
    run("action_fullscreen(0)");
    EXPECT_NE(GR_WINDOW_GET_FULLSCREEN(), start);
    run("action_fullscreen(0)");
    EXPECT_EQ(GR_WINDOW_GET_FULLSCREEN(), start);
    run("action_fullscreen(2)");
    EXPECT_TRUE(GR_WINDOW_GET_FULLSCREEN());
    run("action_fullscreen(1)");
    EXPECT_FALSE(GR_WINDOW_GET_FULLSCREEN());
}

TEST_F(ActionDrawing, MissingSpritesAndBackgroundsAreReported)
{
    run("action_draw_sprite(77, 0, 0, -1)");
    EXPECT_EQ(log.lastReported(), "Trying to draw a non-existing sprite.");
    run("action_draw_background(77, 0, 0, 1)");
    EXPECT_EQ(log.lastReported(), "Trying to draw a non-existing background.");
}

}  // namespace
}  // namespace quon
