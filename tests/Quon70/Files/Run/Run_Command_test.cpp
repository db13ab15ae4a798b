// Game commands on small rooms, and screenshots.
#include "Run/Run_Command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "../Graphics/Graphics_Recorder.h"
#include "Code/Face/Code_Error.h"
#include "Global/Run_Global.h"
#include "Instance/Instance_Class.h"
#include "Room/Room_Class.h"
#include "Run/Run_Main.h"
#include "Run/Run_World.h"
#include "Support/Support_File.h"
#include "support/LogCapture.h"
#include "support/RunState.h"
#include "support/ScratchFolder.h"
#include "support/WorldFixtures.h"

using namespace quon;
namespace fs = std::filesystem;
using testing_support::CInFolder;

namespace {

// Reads at most n bytes. A file that is shorter, or cannot be opened, gives a shorter or empty
// string, because gcount() holds what was really read; a comparison with "BM" then fails cleanly
// instead of matching the padding.
std::string firstBytes(const std::string& file, std::size_t n)
{
    std::ifstream in(file, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<std::size_t>(in.gcount()));
    return s;
}

// A fake window to take pictures of, for the life of the scope.
class CPictureWindow {
public:
    // A constructor cannot use ASSERT_TRUE, which returns from the function it stands in, so the
    // outcome is kept in ready and each test asserts it before taking a picture.
    CPictureWindow()
    {
        test::freshGraphics();
        GRAPHICS_SET_VIDEO(std::make_unique<test::CFakeVideo>());
        ready = GRAPHICS_INIT_SDL();
    }
    ~CPictureWindow() { test::freshGraphics(); }
    bool ready = false;
};

}  // namespace

TEST(Screenshot, WritesBmpUnderAnyNameAndRefusesUnsafeOnes)
{
    const CPictureWindow window;
    ASSERT_TRUE(window.ready);
    CInFolder here;
    testing_support::LogCapture log;
    struct Case {
        const char* name;
        bool secure;
        bool written;
        const char* message;
    };
    // The order matters: the secure case for sub/inner.bmp must come before the case that writes
    // the same file, or its check that no file exists would find the earlier picture. In secure
    // mode both kinds of slash are refused, while a plain name passes. A folder that does not
    // exist gives neither a file nor a message.
    const Case cases[] = {
        {"shot.png", false, true, nullptr},
        {"plain.bmp", true, true, nullptr},
        {"", false, false, "Trying to save screen to empty image file name."},
        {"sub/inner.bmp", true, false, "In secure mode you cannot write file sub/inner.bmp"},
        {"sub\\inner.bmp", true, false, "In secure mode you cannot write file sub\\inner.bmp"},
        {"sub/inner.bmp", false, true, nullptr},
        {"missing/folder/x.bmp", false, false, nullptr},
    };
    // Made beforehand so that the unsecured sub/inner.bmp can be written; missing/folder is left
    // out on purpose for the last case.
    fs::create_directory("sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        SECURE_MODE = c.secure;
        COMMAND_SCREENSHOT(c.name);
        // The flag is global, so it is put back straight after the call, before a check can end
        // the iteration or another test reads it.
        SECURE_MODE = false;
        // An empty name leaves no path to look for; that case is judged by its message alone.
        if (c.name[0] != '\0') {
            EXPECT_EQ(fs::exists(c.name), c.written);
        }
        if (c.written) {
            EXPECT_EQ(firstBytes(c.name, 2), "BM");
        }
        // The whole list is compared, so a case without a message also fails if something
        // unexpected is logged.
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{ERROR_ACTION_TEXT(c.message, false)} : std::vector<std::string>{};
        EXPECT_EQ(log.messages(), expected);
    }
}

TEST(Screenshot, KeyNamesCountFromOneHundred)
{
    const CPictureWindow window;
    ASSERT_TRUE(window.ready);
    CInFolder here;
    // The number is the first one free, counting up from 100: with 100 and 101 taken by the two
    // dummy files, the next name is 102.
    EXPECT_EQ(SCREENSHOT_FILENAME(), "screenshot100.bmp");
    std::ofstream("screenshot100.bmp") << "x";
    std::ofstream("screenshot101.bmp") << "x";
    EXPECT_EQ(SCREENSHOT_FILENAME(), "screenshot102.bmp");
    // The main loop's key takes the next free name.
    CRunWorld world;
    world.SCREENSHOT();
    EXPECT_EQ(firstBytes("screenshot102.bmp", 2), "BM");
}

// A game the editor runs without a saved project has no folder of its own that lasts: the
// key's screenshots go to the folder the editor names, whatever the game's secure mode, and
// the log says where each went. A named folder that is not there leaves them in the game's.
TEST(Screenshot, TheKeysPicturesGoWhereTheEditorSaysAndTheLogSaysWhere)
{
    const CPictureWindow window;
    ASSERT_TRUE(window.ready);
    CInFolder here;
    const testing_support::CScratchFolder pictures;
    // Number 100 is taken in the named folder but free in the current one. The picture becoming
    // 101 shows that the free number is sought in the folder the picture goes to.
    std::ofstream(pictures / "screenshot100.bmp") << "x";
    testing_support::LogCapture log;
    CRunWorld world;
    {
        // The inner block ends the override of the environment variable before the second half of
        // the test sets it to another value.
        const testing_support::CScopedEnv named{common::FILE_SCREENSHOTFOLDER, pictures.path()};
        SECURE_MODE = true;
        world.SCREENSHOT();
        SECURE_MODE = false;
    }
    EXPECT_EQ(firstBytes(pictures / "screenshot101.bmp", 2), "BM");
    EXPECT_FALSE(fs::exists("screenshot100.bmp"));
    // The / binds tighter than the +, so the folder and file name are joined first and the text is
    // added around the finished path.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Screenshot saved as " + pictures / "screenshot101.bmp" +
                                                    " @ Screenshot"});
    log.clear();
    {
        // This path is never created, so the picture falls back to the current folder, where
        // screenshot100.bmp is still free.
        const testing_support::CScopedEnv gone{common::FILE_SCREENSHOTFOLDER, pictures / "gone"};
        world.SCREENSHOT();
    }
    EXPECT_EQ(firstBytes("screenshot100.bmp", 2), "BM");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Screenshot saved as " +
                                                    (fs::current_path() / "screenshot100.bmp").string() +
                                                    " @ Screenshot"});
}

namespace {

// A 640 x 480 room as the running room, with 10 x 10 sprites (box full, origin at the top
// left) for a solid block object, a non-solid ghost object and a 32-wide sprite.
class Commands : public ::testing::Test {
protected:
    // The commands take no room argument; they work on the room RUN_ROOM points to, so it must be
    // set before a test calls one. Setting ROOM_MAXID gives each test the same ids, whichever
    // tests ran before.
    void SetUp() override
    {
        RUN_ROOM = &room;
        ROOM_MAXID = 100000;
    }

    // Dereferences the result without a check, so the object must be one that exists; the tests
    // for missing objects call COMMAND_CREATE directly. Tests hold on to the returned reference
    // while they add further instances.
    CInstance& add(std::int32_t object, double x, double y)
    {
        return *room.ADDINSTANCE(x, y, object);
    }
    // The ids in the room's own list order, used to show that a refused command neither added nor
    // removed an instance.
    std::vector<std::int32_t> order() const
    {
        std::vector<std::int32_t> ids;
        for (std::int32_t i = 0; i < room.R_NUMB(); ++i) ids.push_back(room.GETINSTANCE(i)->I_ID);
        return ids;
    }

    // The commands change the room's counters and requests.
    testing_support::RunStateScope runState;
    testing_support::TestWorld world;
    std::int32_t square = world.addSprite(10, 10, 0, 0, {0, 0, 9, 9});
    std::int32_t wide = world.addSprite(32, 8, 0, 0, {0, 0, 31, 7});
    // The order of these members is part of the tests. Each initializer uses earlier ones (child
    // names block as its parent), and the indices follow it: block 0, ghost 1, mover 2, child 3
    // and missing 4, the number the error messages are expected to show.
    std::int32_t block = world.addObject({square, -1, 0, -1, true});
    std::int32_t ghost = world.addObject({square, -1, 0, -1, false});
    std::int32_t mover = world.addObject({square, -1, 0, -1, false});
    std::int32_t child = world.addObject({square, -1, 0, block, true});
    std::int32_t missing = world.addMissingObject();
    CRoom room;
    testing_support::LogCapture log;
};

}  // namespace

TEST_F(Commands, ShapeQueriesAndSelectors)
{
    CInstance& a = add(block, 0, 0);
    CInstance& b = add(child, 100, 0);
    CInstance& c = add(ghost, 100, 0);
    // The last argument leaves out the asking instance: at (5, 5) there is just a itself, so the
    // answer is null with true and a with false.
    EXPECT_EQ(COMMAND_COLLISIONPOINT(&a, 5, 5, SELECT_ALL, false, true), nullptr);
    EXPECT_EQ(COMMAND_COLLISIONPOINT(&a, 5, 5, SELECT_ALL, false, false), &a);
    EXPECT_EQ(COMMAND_COLLISIONPOINT(nullptr, 105, 5, SELECT_ALL, true, true), &b);
    EXPECT_EQ(COMMAND_COLLISIONPOINT(nullptr, 105, 5, ghost, true, false), &c);
    // Box edges are inclusive. The child's box starts at x 100, so a rectangle ending at 99 misses
    // it and one ending at 100 touches it. The second query selects block and still finds b, since
    // a parent selects its children.
    EXPECT_EQ(COMMAND_COLLISIONRECTANGLE(nullptr, 50, 0, 99, 3, SELECT_ALL, false, false), nullptr);
    EXPECT_EQ(COMMAND_COLLISIONRECTANGLE(nullptr, 50, 0, 100, 3, block, false, false), &b);
    EXPECT_EQ(COMMAND_COLLISIONLINE(nullptr, -5, 5, 200, 5, c.I_ID, false, false), &c);
    EXPECT_EQ(COMMAND_COLLISIONELLIPSE(nullptr, 1, 1, 8, 8, SELECT_ALL, false, false), &a);

    struct Count {
        std::int32_t selector, count;
    };
    // A selector may be an object, an instance id or SELECT_ALL. block counts a and its child b,
    // giving 2; an id that no instance has, and the negative numbers here, count 0 rather than
    // fail.
    const Count counts[] = {{SELECT_ALL, 3}, {block, 2}, {child, 1}, {ghost, 1}, {missing, 0},
                            {a.I_ID, 1},     {999999, 0}, {-1, 0},   {-2, 0}};
    for (const Count& k : counts) EXPECT_EQ(COMMAND_INSTANCENUMBER(k.selector), k.count) << k.selector;
    // A marked instance is still in the room's list but no longer counts, whether selected by
    // object or by id. The lookup at (105, 5) below therefore passes over b and finds c in the
    // same place.
    b.SET_MARKED(true);
    EXPECT_EQ(COMMAND_INSTANCENUMBER(block), 1);
    EXPECT_EQ(COMMAND_INSTANCENUMBER(b.I_ID), 0);
    EXPECT_EQ(COMMAND_INSTANCEPOSITION(105, 5, SELECT_ALL), &c);
    EXPECT_TRUE(COMMAND_OBJECTAT(5, 5, block));
    EXPECT_FALSE(COMMAND_OBJECTAT(50, 5, SELECT_ALL));
}

TEST_F(Commands, NearestAndFurthest)
{
    CInstance& a = add(ghost, 10, 0);
    CInstance& b = add(ghost, -10, 0);
    CInstance& c = add(block, 0, 30);
    // Distance is taken between positions, not boxes: a at 10 and b at -10 are both 10 away,
    // although b's box reaches to -1. Furthest settles its tie between the two ghosts the same
    // way.
    EXPECT_EQ(COMMAND_INSTANCENEAREST(0, 0, SELECT_ALL), &a) << "ties keep the earlier instance";
    EXPECT_EQ(COMMAND_INSTANCEFURTHEST(0, 0, SELECT_ALL), &c);
    EXPECT_EQ(COMMAND_INSTANCEFURTHEST(0, 0, ghost), &a);
    EXPECT_EQ(COMMAND_INSTANCENEAREST(0, 0, a.I_ID), nullptr) << "an id selects nothing here";
    EXPECT_EQ(COMMAND_INSTANCEFURTHEST(0, 0, a.I_ID), nullptr);
    a.SET_MARKED(true);
    EXPECT_EQ(COMMAND_INSTANCENEAREST(0, 0, SELECT_ALL), &b);
    // The limit applies to the squared distance. b is about 10^6 away, which is under 10^10, but
    // its square of about 10^12 is over it.
    EXPECT_EQ(COMMAND_INSTANCENEAREST(1e6, 0, SELECT_ALL), nullptr) << "10^10 or more is never chosen";
}

TEST_F(Commands, PlacementTests)
{
    CInstance& me = add(mover, 0, 0);
    CInstance& soft = add(ghost, 20, 0);
    CInstance& hard = add(block, 40, 0);
    struct Case {
        double x;
        bool empty, free;
        CInstance* placeGhost;
    };
    // The moved box is 10 wide. At 15 it covers 15 to 24 and overlaps soft, which starts at 20:
    // not empty, yet free, because soft is not solid. At 35 it covers 35 to 44, clear of soft (20
    // to 29) but on the solid hard, so it is neither, and no ghost is found.
    const Case cases[] = {{0, true, true, nullptr}, {15, false, true, &soft}, {35, false, false, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(COMMAND_ISEMPTY(me, c.x, 0), c.empty) << c.x;
        EXPECT_EQ(COMMAND_ISFREE(me, c.x, 0), c.free) << c.x;
        EXPECT_EQ(COMMAND_INSTANCEPLACE(me, c.x, 0, ghost), c.placeGhost) << c.x;
        // The instance is tried at the new place and must come back with its box, or each query
        // would shift the start of the next one.
        EXPECT_EQ(me.I_X, 0) << "the test puts the instance back";
        EXPECT_EQ(me.I_BBOX.left, 0);
    }
    EXPECT_TRUE(COMMAND_ISMEETING(me, hard.I_ID, 35, 0));
    EXPECT_FALSE(COMMAND_ISMEETING(me, me.I_ID, 0, 0)) << "an instance never meets itself";
    hard.SET_MARKED(true);
    EXPECT_TRUE(COMMAND_ISFREE(me, 35, 0)) << "a marked instance blocks nothing";
}

TEST_F(Commands, SnapWrapAndMoveTowards)
{
    struct Snap {
        double x, y, h, v, rx, ry;
    };
    // Halves go to the even multiple: 15 / 10 = 1.5 becomes 20, and 25 / 10 = 2.5 also becomes 20.
    // A step of zero or below leaves that axis alone.
    const Snap snaps[] = {{13, 27, 10, 10, 10, 30}, {15, 25, 10, 10, 20, 20}, {13, 27, 0, -5, 13, 27}};
    for (const Snap& s : snaps) {
        CInstance& i = add(ghost, s.x, s.y);
        COMMAND_SNAP(i, s.h, s.v);
        EXPECT_EQ(i.I_X, s.rx);
        EXPECT_EQ(i.I_Y, s.ry);
    }
    struct Wrap {
        double x, y, hspeed, vspeed;
        bool hor, vert;
        double rx, ry;
    };
    // Wrapping moves by the room's size plus the sprite's: 640 + 32 = 672 across, so -5 becomes
    // 667 and 645 becomes -27; 480 + 8 = 488 down, so -3 becomes 485 and 490 becomes 2. An
    // instance outside but not moving on that axis stays, as in the third case.
    const Wrap wraps[] = {
        {-5, 10, -2, 0, true, true, 667, 10},  {645, 10, 2, 0, true, false, -27, 10},
        {-5, 10, 0, 0, true, true, -5, 10},    {-5, -3, -2, -1, false, true, -5, 485},
        {10, 490, 0, 3, true, true, 10, 2},
    };
    for (const Wrap& w : wraps) {
        CInstance& i = add(ghost, w.x, w.y);
        i.SET_SPRITEINDEX(wide);
        i.SET_HSPEED(w.hspeed);
        i.SET_VSPEED(w.vspeed);
        COMMAND_WRAP(i, w.hor, w.vert);
        EXPECT_EQ(i.I_X, w.rx) << w.x;
        EXPECT_EQ(i.I_Y, w.ry) << w.y;
    }
    CInstance& t = add(ghost, 0, 0);
    // The way to (30, -40) is 50 long, so a speed of 5 is a tenth of it: 3 across and -4 down.
    COMMAND_MOVETOWARDS(t, 30, -40, 5);
    EXPECT_NEAR(t.I_HSPEED, 3, 1e-9);
    EXPECT_NEAR(t.I_VSPEED, -4, 1e-9);
    EXPECT_NEAR(t.I_SPEED, 5, 1e-9);
}

TEST_F(Commands, MoveToContactAndOutside)
{
    add(block, 50, 0);  // x 50..59
    add(ghost, 0, 100);
    struct Case {
        const char* name;
        bool outside;
        double x, y, dir, maxdist;
        bool useall;
        double rx, ry;
    };
    // A maxdist of 0 means no limit in the first case. Contact stops at 40, where the box covers
    // 40 to 49, right beside the block at 50. Direction 270 points down, so from y 80 the mover
    // goes the full 15 past the non-solid ghost, or stops at 90 when all instances count.
    const Case cases[] = {
        {"contact, no limit", false, 0, 0, 0, 0, false, 40, 0},
        {"contact, limited", false, 0, 0, 0, 5, false, 5, 0},
        {"contact, starting inside", false, 55, 0, 0, 0, false, 55, 0},
        {"contact ignores a non-solid one", false, 0, 80, 270, 15, false, 0, 95},
        {"contact with every instance", false, 0, 80, 270, 15, true, 0, 90},
        {"outside, starting free", true, 0, 0, 0, 0, false, 0, 0},
        {"outside, to the right", true, 55, 0, 0, 0, false, 60, 0},
        {"outside, limited", true, 55, 0, 0, 2, false, 57, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance& i = add(mover, c.x, c.y);
        if (c.outside)
            COMMAND_MOVEOUTSIDE(i, c.dir, c.maxdist, c.useall);
        else
            COMMAND_MOVECONTACT(i, c.dir, c.maxdist, c.useall);
        EXPECT_NEAR(i.I_X, c.rx, 1e-9);
        EXPECT_NEAR(i.I_Y, c.ry, 1e-9);
        // Takes this instance out of the later cases. Left in, the one that ended at y 95 would
        // stop the "every instance" case at 85 instead of 90.
        i.SET_MARKED(true);
    }
}

TEST_F(Commands, Bounces)
{
    // Advanced: standing in an obstacle, moved back, free at 30 and 50 degrees.
    add(block, 100, 100);
    CInstance& a = add(mover, 100, 100);
    a.I_XPREVIOUS = 0, a.I_YPREVIOUS = 0;
    a.SET_SPEED(5);
    a.SET_DIRECTION(44);
    // The instance first goes back to its previous position. The expected direction is 180 + 30 +
    // 50 - 40 = 220, with 44 taken as 40; keeping 44 would give 216.
    COMMAND_BOUNCE(a, true, false);
    EXPECT_EQ(a.I_X, 0);
    EXPECT_NEAR(a.I_DIRECTION, 220, 1e-9);

    // Simple, in a corner where only the diagonal is blocked.
    add(block, 210, 210);
    // The box covers 200 to 209 on both axes and the block starts at 210 on both. Moving 10 along
    // one axis is free, moving along both overlaps, so both speeds turn.
    CInstance& s = add(mover, 200, 200);
    s.SET_HSPEED(10);
    s.SET_VSPEED(10);
    COMMAND_BOUNCE(s, false, false);
    EXPECT_NEAR(s.I_HSPEED, -10, 1e-9);
    EXPECT_NEAR(s.I_VSPEED, -10, 1e-9);

    // Simple against a wall on the right: only the horizontal speed turns.
    add(block, 312, 300);
    // Moving 5 to the right covers 305 to 314 and hits the block at 312, while moving 3 up is
    // free, so the vertical speed is kept.
    CInstance& w = add(mover, 300, 300);
    w.SET_HSPEED(5);
    w.SET_VSPEED(-3);
    COMMAND_BOUNCE(w, false, false);
    EXPECT_NEAR(w.I_HSPEED, -5, 1e-9);
    EXPECT_NEAR(w.I_VSPEED, -3, 1e-9);
}

TEST_F(Commands, CreateDestroyChange)
{
    CInstance& a = add(block, 5, 5);
    CInstance& b = add(ghost, 50, 5);
    a.I_VARS.SETVAR(100001, 0, RValue::real(7));
    const std::int32_t id = a.I_ID;
    // A change marks the old instance and appends a new one under the same id, with its variables
    // carried over. The id therefore still counts once, and the new instance is the last in the
    // list.
    COMMAND_CHANGE(a, ghost, false);
    EXPECT_TRUE(a.MARKED());
    EXPECT_EQ(COMMAND_INSTANCENUMBER(id), 1);
    CInstance* changed = room.GETINSTANCE(room.R_NUMB() - 1);
    EXPECT_EQ(changed->I_ID, id) << "the changed instance keeps the id";
    EXPECT_EQ(changed->I_OBJECTINDEX, ghost);
    EXPECT_FALSE(changed->I_SOLID);
    RValue v;
    EXPECT_TRUE(changed->I_VARS.GETVAR(100001, 0, v));
    EXPECT_EQ(v.VAL, 7);
    EXPECT_EQ(COMMAND_INSTANCENUMBER(ghost), 2);
    EXPECT_EQ(COMMAND_INSTANCENUMBER(block), 0);

    CInstance* made = COMMAND_CREATE(child, 300, 300);
    ASSERT_NE(made, nullptr);
    // The two adds took 100001 and 100002, and the change used up 100003 although the new instance
    // kept the old id.
    EXPECT_EQ(made->I_ID, 100004) << "the id handed out for the change is not used again";
    EXPECT_EQ(COMMAND_INSTANCENUMBER(block), 1);

    COMMAND_DESTROYAT(55, 8);
    EXPECT_TRUE(b.MARKED());
    EXPECT_FALSE(changed->MARKED());
    // The point lies in the box of made, which is marked and replaced by a ghost. With b
    // destroyed, the two ghosts counted are this one and changed.
    COMMAND_CHANGEAT(305, 305, ghost, true);
    EXPECT_TRUE(made->MARKED());
    EXPECT_EQ(COMMAND_INSTANCENUMBER(ghost), 2);
    COMMAND_DESTROY(*changed);
    EXPECT_EQ(COMMAND_INSTANCENUMBER(SELECT_ALL), 1);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(Commands, MissingResourcesAreReported)
{
    CInstance& a = add(block, 5, 5);
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* message;
    };
    // The lambdas capture by reference and run in the loop, each after the log is cleared. Both
    // ways of not existing are covered: an index inside the list with nothing there (4) and one
    // outside it (-1, 9, 77).
    const Case cases[] = {
        {"create", [&] { EXPECT_EQ(COMMAND_CREATE(missing, 0, 0), nullptr); },
         "Creating instance for non-existing object: 4"},
        {"create beyond the list", [&] { EXPECT_EQ(COMMAND_CREATE(77, 0, 0), nullptr); },
         "Creating instance for non-existing object: 77"},
        {"change", [&] { COMMAND_CHANGE(a, -1, true); }, "Asking to change into non-existing object: -1"},
        {"change at", [&] { COMMAND_CHANGEAT(5, 5, missing, true); },
         "Asking to change into non-existing object: 4"},
        {"sprite", [&] { COMMAND_SETSPRITE(a, -1); }, "Setting instance to non-existing sprite: -1"},
        {"sprite beyond the list", [&] { COMMAND_SETSPRITE(a, 9); }, "Setting instance to non-existing sprite: 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.run();
        EXPECT_EQ(log.messages(), std::vector<std::string>{ERROR_ACTION_TEXT(c.message, false)});
    }
    // A refused change must leave the instance as it was: nothing added, nothing marked and the
    // sprite unchanged.
    EXPECT_EQ(order(), std::vector<std::int32_t>{a.I_ID});
    EXPECT_FALSE(a.MARKED());
    EXPECT_EQ(a.I_SPRITEINDEX, square);
    COMMAND_SETSPRITE(a, wide);
    EXPECT_EQ(a.I_SPRITEINDEX, wide);
}

TEST_F(Commands, MotionWorldFollowsTheRoom)
{
    CInstance& me = add(mover, 0, 0);
    add(block, 30, 0);
    IMotionWorld& w = COMMAND_MOTION_WORLD();
    EXPECT_TRUE(w.isFree(me, 15, 0));
    EXPECT_FALSE(w.isFree(me, 25, 0));
    EXPECT_TRUE(w.isMeeting(me, block, 25, 0));
    w.setPosition(me, 3, 4);
    std::int32_t l, t, r, b;
    w.boundingBox(me, l, t, r, b);
    // Right and bottom are inclusive, so a 10 x 10 box at (3, 4) ends at 12 and 13. The box has to
    // follow setPosition at once.
    EXPECT_EQ(std::vector<std::int32_t>({l, t, r, b}), std::vector<std::int32_t>({3, 4, 12, 13}));
    // Directions are brought into the circle, so -90 is stored as 270.
    w.setDirection(me, -90);
    EXPECT_EQ(me.I_DIRECTION, 270);
}
