// Room tests: ids, per-object lists with parents, removal, activation, depth order,
// tiles, copying, and the game-file and saved-game records with their damaged forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "Room/Room_Class.h"
#include "Support/Support_Stream.h"
#include "support/RunState.h"
#include "support/WorldFixtures.h"

using quon::CInstance;
using quon::CRoom;
using quon::RTile;
using testing_support::TestWorld;

namespace {

// Reads the active list only, in its current order; deactivated instances do not appear.
std::vector<std::int32_t> idsOf(const CRoom& room)
{
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < room.R_NUMB(); ++i) ids.push_back(room.GETINSTANCE(i)->I_ID);
    return ids;
}

// Goes through the count and the indexed getter together, so a count larger than the list would
// show up as a null dereference here. An object outside the range counts 0 and gives an empty
// list.
std::vector<std::int32_t> listOf(const CRoom& room, std::int32_t object, bool recursive)
{
    std::vector<std::int32_t> ids;
    const std::int32_t n = recursive ? room.OBJ_NUMBER_RECURSIVE(object) : room.OBJ_NUMBER(object);
    for (std::int32_t i = 0; i < n; ++i)
        ids.push_back((recursive ? room.OBJ_INSTANCE_RECURSIVE(object, i) : room.OBJ_INSTANCE(object, i))->I_ID);
    return ids;
}

// Parent object 0, its child 1, and an unrelated object 2.
struct Family {
    // Must stay the first member: members are initialised in the order declared, and the object
    // indexes below come from calls on it. The parent has to be added before the others, because
    // the child refers to it by the literal index 0.
    TestWorld world;
    int parent = world.addObject({});
    int child = world.addObject({-1, -1, 0, 0});
    int other = world.addObject({});
};

// A game-file room record with the given counts; the instances and tiles follow.
struct GameRoom {
    // The defaults make a record that loads; a test spoils one field at a time to see it refused.
    std::int32_t version = 541, layers = 8, views = 8;
    bool stretch = false;
    std::int32_t background = -1;
    std::vector<std::array<std::int32_t, 4>> instances;  // x, y, object, id
    std::int32_t instanceCount = -1;                     // -1: the real count
    std::vector<std::array<std::int32_t, 9>> tiles;

    // Writes the fields in the order LOADFROMSTREAM reads them. The layer and view loops follow
    // their own counts, so a record with seven layers is wrong in its count alone and not cut
    // short as well.
    common::CStream write() const
    {
        common::CStream s;
        s.WRITEINTEGER(version);
        s.WRITESTRING("caption");
        s.WRITEINTEGER(320);
        s.WRITEINTEGER(240);
        s.WRITEINTEGER(60);
        s.WRITEBOOLEAN(true);
        s.WRITEINTEGER(0x123456);
        s.WRITEBOOLEAN(false);
        s.WRITESTRING("code");
        s.WRITEINTEGER(layers);
        for (int l = 0; l < layers; ++l) {
            s.WRITEBOOLEAN(true);
            s.WRITEBOOLEAN(false);
            s.WRITEINTEGER(background);
            // Position l, 2 * l tells the layers apart: layer 3 must come back with X 3.
            s.WRITEINTEGER(l);
            s.WRITEINTEGER(2 * l);
            s.WRITEBOOLEAN(false);
            s.WRITEBOOLEAN(true);
            s.WRITEINTEGER(1);
            s.WRITEINTEGER(-1);
            s.WRITEBOOLEAN(stretch);
        }
        s.WRITEBOOLEAN(true);
        s.WRITEINTEGER(views);
        for (int v = 0; v < views; ++v) {
            s.WRITEBOOLEAN(v == 0);
            // Each view integer encodes its own place, so a field read from the wrong position
            // shows. Field 7 of view 1 holds 1 * 100 + 7 = 107, which AssignKeepsIds expects in
            // HPORT.
            for (int f = 0; f < 13; ++f) s.WRITEINTEGER(v * 100 + f);
        }
        // A count set by the test goes out unchanged even when fewer instances follow, which is
        // how a record can claim more than it holds.
        s.WRITEINTEGER(instanceCount >= 0 ? instanceCount : static_cast<std::int32_t>(instances.size()));
        for (const auto& i : instances) {
            for (std::int32_t f : i) s.WRITEINTEGER(f);
            s.WRITESTRING("");
        }
        s.WRITEINTEGER(static_cast<std::int32_t>(tiles.size()));
        for (const auto& t : tiles)
            for (std::int32_t f : t) s.WRITEINTEGER(f);
        // Writing leaves the position at the end; the reader needs it back at the start.
        s.setPosition(0);
        return s;
    }
};

// Rooms count instance and tile ids in run-wide counters.
class Room : public ::testing::Test {
protected:
    testing_support::RunStateScope runState;
};

// Random changes the random room tests share; PICK(n) gives a number below n.
// An instance changed into another object: the successor takes the id, the old one is
// marked to be destroyed.
template <typename Pick>
void changeIntoAnother(CRoom& room, Pick& pick)
{
    // The active list must not be empty here, since pick(0) would ask for a number from an empty
    // range. Callers add an instance first when it is.
    CInstance* old = room.GETINSTANCE(pick(room.R_NUMB()));
    CInstance* changed = room.ADDINSTANCE(0, 0, pick(3));
    // The new instance's own id has to be read before ASSIGN, which overwrites it with the old
    // one's. IDCHANGED then needs it to move the instance from that id to the one it now carries.
    // Until the marked one is removed, two instances in the list share an id.
    const std::int32_t provisional = changed->I_ID;
    changed->ASSIGN(*old);
    room.IDCHANGED(changed, provisional);
    old->SET_MARKED(true);
}

// One active instance deactivated and, if there is one, one deactivated instance back.
template <typename Pick>
void swapActivity(CRoom& room, Pick& pick)
{
    // Setting the flags moves nothing; both lists stay as they are until UPDATEACTIVE. The
    // instance flagged here therefore cannot be the one picked from the deactivated list on the
    // next line.
    room.GETINSTANCE(pick(room.R_NUMB()))->I_DEACTIVATED = true;
    if (room.R_NUMB_DEACT() > 0) room.GETINSTANCEDEACT(pick(room.R_NUMB_DEACT()))->I_DEACTIVATED = false;
    room.UPDATEACTIVE();
}

}  // namespace

TEST_F(Room, InstanceIdsCount)
{
    Family f;
    CRoom room;
    // The counter holds the last id given, not the next one, so the first instance gets 100501.
    quon::ROOM_MAXID = 100500;
    CInstance* a = room.ADDINSTANCE(1, 2, f.child);
    EXPECT_EQ(a->I_ID, 100501);
    EXPECT_EQ(quon::ROOM_MAXID, 100501);
    EXPECT_EQ(room.ADDINSTANCE(0, 0, f.other)->I_ID, 100502);
}

// A game file may store the very last ids as handed out: the counters stop there rather
// than overflow, and the last id still finds an instance of the room.
TEST_F(Room, IdCountersStopAtTheLastId)
{
    Family f;
    CRoom room;
    // One below the limit: the first pass takes the last id, and the second and third must repeat
    // it instead of wrapping to a negative number.
    quon::ROOM_MAXID = INT32_MAX - 1;
    quon::ROOM_MAXTILEID = INT32_MAX - 1;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(room.ADDINSTANCE(i, 0, f.child)->I_ID, INT32_MAX);
        room.ADDTILE(RTile{.X = double(i), .W = 4, .H = 4});
        EXPECT_EQ(room.R_TILE.back().ID, INT32_MAX);
    }
    EXPECT_EQ(quon::ROOM_MAXID, INT32_MAX);
    EXPECT_EQ(quon::ROOM_MAXTILEID, INT32_MAX);
    // Three instances now share this id. Which of them is found is left open; only a miss would be
    // wrong.
    EXPECT_NE(room.findById(INT32_MAX), nullptr);
}

TEST_F(Room, PerObjectListsFollowParents)
{
    Family f;
    CRoom room;
    quon::ROOM_MAXID = 100000;
    room.ADDINSTANCE(0, 0, f.child);   // 100001
    room.ADDINSTANCE(0, 0, f.parent);  // 100002
    room.ADDINSTANCE(0, 0, f.other);   // 100003
    room.ADDINSTANCE(0, 0, f.child);   // 100004
    room.ADDINSTANCE(0, 0, 99);        // 100005: outside the object range
    room.ADDINSTANCE(0, 0, -1);        // 100006
    struct Case {
        int object;
        bool recursive;
        std::vector<std::int32_t> ids;
    };
    // The recursive list of the parent mixes its own instances with the child's in the order they
    // were made, not grouped by object: 100001 and 100004 are the child's, 100002 its own.
    const Case cases[] = {
        {f.parent, false, {100002}},
        {f.parent, true, {100001, 100002, 100004}},
        {f.child, false, {100001, 100004}},
        {f.child, true, {100001, 100004}},
        {f.other, true, {100003}},
        {99, true, {}},
        {-1, false, {}},
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const Case& c : cases) EXPECT_EQ(listOf(room, c.object, c.recursive), c.ids) << c.object;
    };
    check("added one by one");
    // The lists grown by ADDINSTANCE and those built from nothing must agree, so the same cases
    // are checked again.
    room.CREATE_LISTS();
    check("rebuilt");
    // Instances of objects 99 and -1 are in no object's list but still belong to the room, so all
    // six count.
    EXPECT_EQ(room.instanceCount(), 6);
    // One instance of the parent and two of its child.
    EXPECT_EQ(room.objectCount(f.parent), 3);
    // The child has two instances, at 0 and 1, so index 2 is the first one past the end.
    EXPECT_EQ(room.OBJ_INSTANCE(f.child, 2), nullptr);
}

TEST_F(Room, RemoveMarkedKeepsOrder)
{
    Family f;
    CRoom room;
    quon::ROOM_MAXID = 100000;
    for (int i = 0; i < 4; ++i) room.ADDINSTANCE(0, 0, f.child);
    // With nothing marked, the call must leave the list alone.
    room.REMOVEMARKED();
    EXPECT_EQ(idsOf(room), (std::vector<std::int32_t>{100001, 100002, 100003, 100004}));
    room.GETINSTANCE(1)->SET_MARKED(true);
    room.REMOVEMARKED();
    EXPECT_EQ(idsOf(room), (std::vector<std::int32_t>{100001, 100003, 100004}));
    // The instances are the child's, so the parent's recursive list has to lose the removed one
    // too.
    EXPECT_EQ(listOf(room, f.parent, true), (std::vector<std::int32_t>{100001, 100003, 100004}));
}

TEST_F(Room, UpdateActiveSwaps)
{
    Family f;
    CRoom room;
    quon::ROOM_MAXID = 100000;
    for (int i = 0; i < 3; ++i) room.ADDINSTANCE(0, 0, f.other);
    room.GETINSTANCE(0)->I_DEACTIVATED = true;
    room.UPDATEACTIVE();
    EXPECT_EQ(idsOf(room), (std::vector<std::int32_t>{100002, 100003}));
    EXPECT_EQ(room.R_NUMB_DEACT(), 1);
    EXPECT_EQ(listOf(room, f.other, false), (std::vector<std::int32_t>{100002, 100003}));
    // One flagged, one cleared: the reactivated instance comes back at the end first.
    room.GETINSTANCE(0)->I_DEACTIVATED = true;
    room.GETINSTANCEDEACT(0)->I_DEACTIVATED = false;
    room.UPDATEACTIVE();
    // Before the call the active list is 100002, 100003 with 100001 deactivated. Appending gives
    // 100002, 100003, 100001, and taking out the flagged 100002 leaves 100003, 100001.
    EXPECT_EQ(idsOf(room), (std::vector<std::int32_t>{100003, 100001}));
    EXPECT_EQ(room.GETINSTANCEDEACT(0)->I_ID, 100002);
}

// The id index against the walk of the active list, through random creation,
// destruction, instance changes (two instances of one id), deactivation, depth sorting,
// copying and the saved-game record.
TEST_F(Room, IdIndexAgreesWithTheListWalk)
{
    Family f;
    CRoom room;
    quon::ROOM_MAXID = 100000;
    // A fixed seed gives the same steps on each run, so the step number in a failure message can
    // be reached again.
    std::mt19937 random(57);
    auto pick = [&](std::int32_t n) { return std::uniform_int_distribution<std::int32_t>(0, n - 1)(random); };
    // The qualified call runs the base class's walk instead of the room's own lookup. The range
    // goes one id past both ends: 100000 was never given, as the first instance gets 100001, and
    // ROOM_MAXID + 1 is not given yet, so misses are compared as well as finds.
    auto check = [&](const CRoom& r, int step) {
        for (std::int32_t id = 100000; id <= quon::ROOM_MAXID + 1; ++id)
            ASSERT_EQ(r.findById(id), r.IWorld::findById(id)) << "id " << id << " after step " << step;
    };
    for (int step = 0; step < 1500; ++step) {
        const int op = pick(10);
        // An empty room gets an instance whatever was drawn, because the branches below pick from
        // the active list and need at least one.
        if (op <= 2 || room.R_NUMB() == 0) {
            room.ADDINSTANCE(0, 0, pick(3));
        } else if (op == 3) {
            // Marking alone leaves the instance in the list, where it must still be found until a
            // later step removes it.
            room.GETINSTANCE(pick(room.R_NUMB()))->SET_MARKED(true);
        } else if (op == 4) {
            room.REMOVEMARKED();
        } else if (op == 5) {
            changeIntoAnother(room, pick);
        } else if (op == 6) {
            swapActivity(room, pick);
        } else if (op == 7) {
            // Only five depths for the whole list, so there are many ties and the order changes
            // often. Where instances share an id, a new order can change which one the walk meets
            // first.
            for (std::int32_t i = 0; i < room.R_NUMB(); ++i) room.GETINSTANCE(i)->I_DEPTH = pick(5);
            room.SORTINSTANCES();
        } else if (op == 8 && step % 50 == 0) {
            // Copy and saved game are each checked against a walk of their own lists, so an index
            // that still pointed into the source room would be noticed.
            CRoom copy;
            copy.ASSIGN(&room);
            check(copy, step);
            common::CStream saved;
            room.SAVEGAMETOSTREAM(saved);
            saved.setPosition(0);
            CRoom back;
            ASSERT_TRUE(back.LOADGAMEFROMSTREAM(saved));
            check(back, step);
        }
        // Checking each id is slow, so it runs every 20 steps, and additionally after some
        // instance changes, while the old and the new instance still share an id.
        if (step % 20 == 0 || (op == 5 && step % 4 == 0)) check(room, step);
    }
    room.CLEARINSTANCES();
    check(room, -1);
}

// Removing the marked against the plain walk of the active list, through random marks
// and unmarks in both lists, changes into another object (a copy over, the old one
// marked), (de)activation, copies of the room and saved games read back.
TEST_F(Room, RemovingTheMarkedLeavesWhatThePlainWalkLeaves)
{
    Family f;
    CRoom room;
    quon::ROOM_MAXID = 100000;
    std::mt19937 random(58);
    auto pick = [&](std::int32_t n) { return std::uniform_int_distribution<std::int32_t>(0, n - 1)(random); };
    // Pairs each id with its mark, so the comparison also catches a mark that was lost or set in
    // the deactivated list.
    auto deactIds = [](const CRoom& r) {
        std::vector<std::pair<std::int32_t, bool>> ids;
        for (std::int32_t i = 0; i < r.R_NUMB_DEACT(); ++i)
            ids.emplace_back(r.GETINSTANCEDEACT(i)->I_ID, r.GETINSTANCEDEACT(i)->MARKED());
        return ids;
    };
    // The expected list is taken before the call by a plain walk that skips the marked. Marked
    // instances in the deactivated list must survive with their marks, since REMOVEMARKED works on
    // the active list only. Afterwards each object's own list must equal the active list filtered
    // by that object, in the same order.
    auto removeAndCompare = [&](CRoom& r, int step) {
        std::vector<std::int32_t> kept;
        for (std::int32_t i = 0; i < r.R_NUMB(); ++i)
            if (!r.GETINSTANCE(i)->MARKED()) kept.push_back(r.GETINSTANCE(i)->I_ID);
        const auto deact = deactIds(r);
        r.REMOVEMARKED();
        ASSERT_EQ(idsOf(r), kept) << "after step " << step;
        ASSERT_EQ(deactIds(r), deact) << "after step " << step;
        for (std::int32_t object : {f.parent, f.child, f.other}) {
            std::vector<std::int32_t> walked;
            for (std::int32_t i = 0; i < r.R_NUMB(); ++i)
                if (r.GETINSTANCE(i)->I_OBJECTINDEX == object) walked.push_back(r.GETINSTANCE(i)->I_ID);
            ASSERT_EQ(listOf(r, object, false), walked) << "object " << object << " after step " << step;
        }
    };
    for (int step = 0; step < 3000; ++step) {
        const int op = pick(10);
        if (op <= 1 || room.R_NUMB() == 0) {
            room.ADDINSTANCE(0, 0, pick(3));
        } else if (op == 2) {
            room.GETINSTANCE(pick(room.R_NUMB()))->SET_MARKED(true);
        } else if (op == 3 && room.R_NUMB_DEACT() > 0) {
            // Marks are set or cleared at random while deactivated. A marked instance that is
            // activated later has to go at the next removal, although it was not in the active
            // list when it was marked.
            room.GETINSTANCEDEACT(pick(room.R_NUMB_DEACT()))->SET_MARKED(pick(2) == 0);
        } else if (op == 4) {
            // A mark may be taken back before the removal, and the instance must then stay. This
            // often hits one that was never marked, which has to change nothing.
            room.GETINSTANCE(pick(room.R_NUMB()))->SET_MARKED(false);
        } else if (op == 5) {
            changeIntoAnother(room, pick);
        } else if (op == 6) {
            swapActivity(room, pick);
        } else if (op == 7 && step % 25 == 0) {
            // The removal runs on the copy and on the room read back, not on the source, which
            // keeps its marks for later steps.
            CRoom copy;
            copy.ASSIGN(&room);
            removeAndCompare(copy, step);
            common::CStream saved;
            room.SAVEGAMETOSTREAM(saved);
            saved.setPosition(0);
            CRoom back;
            ASSERT_TRUE(back.LOADGAMEFROMSTREAM(saved));
            removeAndCompare(back, step);
        } else {
            // Also reached when the draw was 3 with no deactivated instance, or 7 on a step that
            // is not a multiple of 25.
            removeAndCompare(room, step);
        }
    }
}

// Instances live in the room's own blocks: made side by side, copied side by side in list
// order, and a destroyed instance's place taken by the next one made.
TEST_F(Room, InstancesLieSideBySideInTheOrderMade)
{
    Family f;
    CRoom room;
    // Goes through integers because subtracting pointers that are not into one array is undefined.
    // The result is unsigned, so a second instance lying before the first gives a huge number and
    // not the expected size.
    auto apart = [](const CInstance* a, const CInstance* b) {
        return reinterpret_cast<std::uintptr_t>(b) - reinterpret_cast<std::uintptr_t>(a);
    };
    // Objects alternate, to show that instances of different objects share the same run of memory.
    for (int i = 0; i < 6; ++i) room.ADDINSTANCE(i, 0, i % 2 ? f.child : f.other);
    for (std::int32_t i = 1; i < room.R_NUMB(); ++i)
        EXPECT_EQ(apart(room.GETINSTANCE(i - 1), room.GETINSTANCE(i)), sizeof(CInstance)) << i;

    // The fifth instance made leaves the active list but keeps its place in memory, so it must not
    // be the place reused below.
    room.GETINSTANCE(4)->I_DEACTIVATED = true;
    room.UPDATEACTIVE();
    CInstance* gone = room.GETINSTANCE(2);
    gone->SET_MARKED(true);
    room.REMOVEMARKED();
    CInstance* next = room.ADDINSTANCE(50, 0, f.parent);
    // After the removal gone serves only as an address to compare with. The position and object
    // list checked next show that the reused place holds a new instance, not remains of the old
    // one.
    EXPECT_EQ(next, gone);
    EXPECT_EQ(next->I_X, 50);
    EXPECT_EQ(listOf(room, f.parent, false), std::vector<std::int32_t>{next->I_ID});

    // The source no longer lies in list order: its newest instance, last in the list, sits in the
    // third place made. The copy must be laid out by the list instead, the five active ones first
    // and the deactivated one right behind them.
    CRoom copy;
    copy.ASSIGN(&room);
    ASSERT_EQ(idsOf(copy), idsOf(room));
    ASSERT_EQ(copy.R_NUMB_DEACT(), 1);
    for (std::int32_t i = 1; i < copy.R_NUMB(); ++i)
        EXPECT_EQ(apart(copy.GETINSTANCE(i - 1), copy.GETINSTANCE(i)), sizeof(CInstance)) << i;
    EXPECT_EQ(apart(copy.GETINSTANCE(copy.R_NUMB() - 1), copy.GETINSTANCEDEACT(0)), sizeof(CInstance));
}

TEST_F(Room, DepthOrderIsStable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> depths;
        std::vector<int> order;  // positions of the input in the sorted room
    };
    // Larger depths come first, and an instance moves forward only past smaller ones. A comparison
    // with NaN is false, so it blocks the way: in 5, NaN, 0, 10 the 10 passes the 0, stops at the
    // NaN and never meets the 5, giving positions 0, 1, 3, 2. A standard sort may not be given
    // such values, as its comparison has to be a consistent order.
    const Case cases[] = {
        {"ties keep their order", {0, 10, 10, -5}, {1, 2, 0, 3}},
        {"already sorted", {3, 2, 2, 1}, {0, 1, 2, 3}},
        {"reversed", {1, 2, 3}, {2, 1, 0}},
        {"NaN stops moves", {0, nan, 5}, {0, 1, 2}},
        {"nothing passes a NaN", {5, nan, 0, 10}, {0, 1, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRoom room;
        quon::ROOM_MAXID = 100000;
        for (double d : c.depths) room.ADDINSTANCE(0, 0, -1)->I_DEPTH = d;
        room.SORTINSTANCES();
        std::vector<int> got;
        // The counter was set to 100000, so the id less 100001 is the position in the input.
        for (std::int32_t i = 0; i < room.R_NUMB(); ++i) got.push_back(room.GETINSTANCE(i)->I_ID - 100001);
        EXPECT_EQ(got, c.order);
        // Tiles sort the same way.
        for (double d : c.depths) room.ADDTILE(RTile{.DEPTH = d});
        // The tile counter is not reset between cases, so positions are counted from the first
        // tile's id, read before sorting moves it.
        const std::int32_t first = room.R_TILE[0].ID;
        room.SORTTILES();
        got.clear();
        for (const RTile& t : room.R_TILE) got.push_back(t.ID - first);
        EXPECT_EQ(got, c.order);
    }
}

TEST_F(Room, Tiles)
{
    CRoom room;
    quon::ROOM_MAXTILEID = 10000000;
    // The call returns the tile's index, and the id 5 passed in is replaced by the next from the
    // counter.
    EXPECT_EQ(room.ADDTILE(RTile{.X = 10, .Y = 10, .W = 16, .H = 16, .DEPTH = 0, .ID = 5}), 0);
    EXPECT_EQ(room.R_TILE[0].ID, 10000001);
    room.ADDTILE(RTile{.X = 100, .Y = 0, .W = 8, .H = 8, .DEPTH = -3});
    struct Case {
        int x, y;
        bool foreground;
        int found;
    };
    // A tile covers its left edge but not its right: from 10 with width 16 it reaches 25, and 26
    // misses. The flag splits tiles by depth: the one at 0 answers only to false, the one at -3
    // only to true.
    for (const Case& c : {Case{10, 10, false, 0}, Case{25, 25, false, 0}, Case{26, 10, false, -1},
                          Case{15, 15, true, -1}, Case{100, 0, true, 1}, Case{100, 0, false, -1}}) {
        EXPECT_EQ(room.FINDTILEAT(c.x, c.y, c.foreground), c.found) << c.x << "," << c.y;
    }
    EXPECT_EQ(room.FINDTILE(10000002), 1);
    EXPECT_EQ(room.FINDTILE(5), -1);
    // The second tile starts at 100, 0 and is 8 wide and high, so 104, 4 is inside it.
    EXPECT_EQ(room.FINDTILEATDEPTH(-3, 104, 4), 1);
    room.SHIFTTILESDEPTH(-3, 1, 2);
    EXPECT_EQ(room.R_TILE[1].X, 101);
    room.HIDETILESDEPTH(-3);
    EXPECT_FALSE(room.R_TILE[1].VISIBLE);
    room.CHANGETILESDEPTH(-3, 4);
    EXPECT_EQ(room.R_TILE[1].DEPTH, 4);
    // The right edge misses the find but is deleted; depth 0 is deleted with either flag.
    room.DELETETILESAT(26, 26, true);
    // Unlike the find, deletion counts the edge 10 + 16 = 26 as inside. The other tile, now
    // starting at 101, 2, is not touched and moves down to index 0, as the id read next shows.
    EXPECT_EQ(room.R_TNUMB(), 1);
    RTile t;
    EXPECT_TRUE(room.GETTILE(0, t));
    EXPECT_EQ(t.ID, 10000002);
    EXPECT_FALSE(room.GETTILE(1, t));
    // An unknown id and a negative index are both ignored.
    room.DELETETILE(5);
    room.SETTILE(-1, RTile{});
    EXPECT_EQ(room.R_TNUMB(), 1);
    room.DELETETILESDEPTH(4);
    EXPECT_EQ(room.R_TNUMB(), 0);
}

TEST_F(Room, AssignKeepsIds)
{
    Family f;
    GameRoom g;
    g.instances = {{1, 2, f.child, 100010}, {3, 4, f.other, 100020}};
    // The last of the nine integers is the tile's id, the one before it its depth.
    g.tiles = {{0, 0, -1, 0, 0, 8, 8, 1, 10000007}};
    common::CStream s = g.write();
    CRoom templ;
    ASSERT_TRUE(templ.LOADFROMSTREAM(s));
    // Here 100001 names a variable, not an instance. It is set on the template so that the copy
    // can be seen to carry instance variables as well.
    templ.GETINSTANCE(0)->I_VARS.SETVAR(100001, 0, quon::RValue::real(3));
    CRoom run;
    run.ASSIGN(&templ);
    EXPECT_EQ(idsOf(run), (std::vector<std::int32_t>{100010, 100020}));
    // The copy's own per-object lists must be filled too, including the parent's recursive one.
    EXPECT_EQ(listOf(run, f.parent, true), (std::vector<std::int32_t>{100010}));
    EXPECT_EQ(run.R_TILE[0].ID, 10000007);
    EXPECT_EQ(run.R_CAPTION, "caption");
    EXPECT_EQ(run.R_VIEW[0].XVIEW, 0);
    EXPECT_EQ(run.R_VIEW[1].HPORT, 107);
    quon::RValue v;
    EXPECT_TRUE(run.GETINSTANCE(0)->I_VARS.GETVAR(100001, 0, v));
    // Assigning from no room empties this one.
    run.ASSIGN(nullptr);
    EXPECT_EQ(run.R_NUMB(), 0);
}

TEST_F(Room, GameRecord)
{
    TestWorld world;
    // The record's room is 320 by 240, so a stretched background of 32 by 48 needs the scales 320
    // / 32 = 10 and 240 / 48 = 5.
    const int bg = world.addBackground(32, 48);
    struct Case {
        const char* name;
        std::function<void(GameRoom&)> change;
        bool ok;
    };
    const Case cases[] = {
        {"good", [](GameRoom&) {}, true},
        {"other version", [](GameRoom& g) { g.version = 540; }, false},
        {"seven layers", [](GameRoom& g) { g.layers = 7; }, false},
        {"nine views", [](GameRoom& g) { g.views = 9; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRoom g;
        c.change(g);
        common::CStream s = g.write();
        CRoom room;
        EXPECT_EQ(room.LOADFROMSTREAM(s), c.ok);
    }
    // Stretching needs the background; a missing one keeps the scales 1.
    for (int index : {bg, 7}) {
        GameRoom g;
        g.stretch = true;
        g.background = index;
        common::CStream s = g.write();
        CRoom room;
        ASSERT_TRUE(room.LOADFROMSTREAM(s));
        EXPECT_EQ(room.R_BACKGROUND[3].XSCALE, index == bg ? 10 : 1);
        EXPECT_EQ(room.R_BACKGROUND[3].YSCALE, index == bg ? 5 : 1);
        // Layer 3 was written with its own number as X; the scales being worked out must not
        // disturb the fields around them.
        EXPECT_EQ(room.R_BACKGROUND[3].X, 3);
        EXPECT_EQ(room.R_BACKGROUND[3].VSPEED, -1);
    }
    // A count beyond the bytes left is the stream's read error, before any allocation.
    GameRoom huge;
    huge.instanceCount = 0x7fffffff;
    common::CStream s = huge.write();
    CRoom room;
    EXPECT_FALSE(room.LOADFROMSTREAM(s));
    // Tells a read that ran out of bytes from a record refused for its version or counts.
    EXPECT_TRUE(s.failed());
}

TEST_F(Room, SavedGameRecord)
{
    Family f;
    GameRoom g;
    g.instances = {{1, 2, f.child, 100010}, {3, 4, f.other, 100020}};
    g.tiles = {{5, 6, 2, 0, 0, 8, 8, 1, 10000007}};
    common::CStream in = g.write();
    CRoom room;
    ASSERT_TRUE(room.LOADFROMSTREAM(in));
    // Puts one instance in each list, so the record has to carry both and keep them apart.
    room.GETINSTANCE(1)->I_DEACTIVATED = true;
    room.UPDATEACTIVE();
    // 12.5 and 0.25 are exact in binary, so they can be compared for equality after the round
    // trip.
    room.R_VIEW[2].ANGLE = 12.5;
    room.R_BACKGROUND[1].ALPHA = 0.25;
    common::CStream saved;
    room.SAVEGAMETOSTREAM(saved);
    saved.setPosition(0);
    CRoom back;
    ASSERT_TRUE(back.LOADGAMEFROMSTREAM(saved));
    EXPECT_EQ(idsOf(back), (std::vector<std::int32_t>{100010}));
    EXPECT_EQ(back.GETINSTANCEDEACT(0)->I_ID, 100020);
    EXPECT_EQ(back.R_VIEW[2].ANGLE, 12.5);
    EXPECT_EQ(back.R_BACKGROUND[1].ALPHA, 0.25);
    EXPECT_EQ(back.R_TILE[0].ID, 10000007);
    EXPECT_EQ(back.R_LASTTILE, -1);
    EXPECT_EQ(listOf(back, f.parent, true), (std::vector<std::int32_t>{100010}));
    // Saving the room read back must give the same bytes, which covers written fields not compared
    // one by one above. The sizes are asserted first so that the memory comparison stays inside
    // both buffers.
    common::CStream again;
    back.SAVEGAMETOSTREAM(again);
    ASSERT_EQ(again.size(), saved.size());
    EXPECT_EQ(0, std::memcmp(again.data(), saved.data(), static_cast<std::size_t>(saved.size())));

    common::CStream wrong;
    // 541 is the version of the game-file record, which the saved-game reader must refuse.
    wrong.WRITEINTEGER(541);
    wrong.setPosition(0);
    EXPECT_FALSE(back.LOADGAMEFROMSTREAM(wrong));
    // The room held an instance before the failed load; it ends up empty, not with its old
    // contents.
    EXPECT_EQ(back.R_NUMB(), 0);
}

TEST_F(Room, FuzzRecords)
{
    Family f;
    GameRoom g;
    g.instances = {{1, 2, f.child, 100010}};
    g.tiles = {{5, 6, 2, 0, 0, 8, 8, 1, 10000007}};
    const common::CStream game = g.write();
    CRoom source;
    // Reading moves a stream's position, so a second record is written for loading while game
    // stays constant as the base for damage.
    common::CStream copy = g.write();
    ASSERT_TRUE(source.LOADFROMSTREAM(copy));
    common::CStream save;
    source.SAVEGAMETOSTREAM(save);
    std::mt19937 random(9);
    for (int round = 0; round < 400; ++round) {
        // Odd rounds damage the game-file record and even ones the saved game; the reader below is
        // chosen by the same test.
        const common::CStream& base = round % 2 ? game : save;
        std::vector<std::uint8_t> bytes(base.data(), base.data() + base.size());
        // Every fifth round is pure noise of 0 to 199 bytes. The others keep a real record with up
        // to four bytes changed, which gets further into the reader, and every third round may
        // also cut it short at any point, down to nothing.
        if (round % 5 == 0) {
            bytes.resize(random() % 200);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        } else {
            for (int k = 0; k < 4; ++k) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
            if (round % 3 == 0) bytes.resize(random() % bytes.size());
        }
        common::CStream s(std::move(bytes));
        CRoom room;
        // The result is not checked, since a changed byte may leave a record that still loads.
        if (round % 2)
            room.LOADFROMSTREAM(s);
        else
            room.LOADGAMEFROMSTREAM(s);
        // Whatever a failed or odd load left behind must still bear sorting, where damaged depths
        // may be NaN, and removal. The test passes by getting through without a crash.
        room.SORTINSTANCES();
        room.REMOVEMARKED();
    }
}
