// Room registry, room order and room request tests.
#include <gtest/gtest.h>

#include <string>

#include "Code/Face/Code_Error.h"
#include "support/LogCapture.h"
#include "Room/Room_Main.h"
#include "Event/Event_Main.h"
#include "Global/Run_Global.h"
#include "Support/Support_Stream.h"
#include "support/RunState.h"

using namespace quon;

namespace {

// A minimal game-file room record of the given version.
void writeRoom(common::CStream& s, std::int32_t version, const std::string& caption)
{
    // The version goes first because a record's acceptance depends on it: the tests load 541 and
    // expect 540 to fail the whole section.
    s.WRITEINTEGER(version);
    s.WRITESTRING(caption);
    for (int f = 0; f < 3; ++f) s.WRITEINTEGER(100);
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(0);
    s.WRITEBOOLEAN(true);
    s.WRITESTRING("");
    // The 8 counts the groups that follow, each of ten integers. Values are told apart only by
    // position, so the count and the loop bound have to change together. The same holds for the 8
    // and its groups of fourteen below.
    s.WRITEINTEGER(8);
    for (int l = 0; l < 8; ++l)
        for (int f = 0; f < 10; ++f) s.WRITEINTEGER(0);
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(8);
    for (int v = 0; v < 8; ++v)
        for (int f = 0; f < 14; ++f) s.WRITEINTEGER(0);
    s.WRITEINTEGER(0);
    s.WRITEINTEGER(0);
}

// Rooms "first" (slot 0), an empty slot 1, and "Second" (slot 2).
common::CStream roomsSection(std::int32_t secondVersion = 541)
{
    common::CStream s;
    s.WRITEINTEGER(420);
    s.WRITEINTEGER(3);
    s.WRITEBOOLEAN(true);
    s.WRITESTRING("first");
    writeRoom(s, 541, "one");
    // An empty slot is the false flag alone, with no name or record after it. It still takes index
    // 1, which is why "Second" lands in slot 2.
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(true);
    s.WRITESTRING("Second");
    writeRoom(s, secondVersion, "two");
    // The two counters close the section, after the last slot: the first is read into ROOM_MAXID,
    // the second into ROOM_MAXTILEID.
    s.WRITEINTEGER(100123);
    s.WRITEINTEGER(10000456);
    s.setPosition(0);
    return s;
}

void loadOrder(std::vector<std::int32_t> rooms)
{
    common::CStream s;
    s.WRITEINTEGER(700);
    s.WRITEINTEGER(static_cast<std::int32_t>(rooms.size()));
    for (std::int32_t r : rooms) s.WRITEINTEGER(r);
    s.setPosition(0);
    // A fatal assertion returns from this helper only, so a calling test runs on with the order
    // not loaded, though it is marked as failed.
    ASSERT_TRUE(ROOM_LOADORDER(s));
}

// The rooms, their order and the requests are the game's; none outlives its test.
class RoomsTest : public ::testing::Test {
protected:
    // Runs even when a test stops at a fatal assertion, and before runState is destroyed.
    void TearDown() override { ROOM_INIT(); }

    testing_support::RunStateScope runState;
};
using RoomRegistry = RoomsTest;
using RoomOrder = RoomsTest;
using RoomRequests = RoomsTest;

}  // namespace

TEST_F(RoomRegistry, LoadsSlotsAndCounters)
{
    common::CStream s = roomsSection();
    ASSERT_TRUE(ROOM_LOAD(s));
    EXPECT_EQ(ROOM_NUMBER(), 3);
    EXPECT_EQ(ROOM_MAXID, 100123);
    EXPECT_EQ(ROOM_MAXTILEID, 10000456);
    EXPECT_TRUE(ROOM_EXISTS(2));
    EXPECT_FALSE(ROOM_EXISTS(1));
    EXPECT_EQ(ROOM_NAME(1), "<undefined>");
    EXPECT_EQ(ROOM_DATA(2)->R_CAPTION, "two");
    EXPECT_EQ(ROOM_FIND("Second"), 2);
    EXPECT_EQ(ROOM_FIND("second"), -1);
    EXPECT_EQ(ROOM_FIND(""), -1);

    // Copying the empty slot is refused with -1 and must not leave a new slot behind, hence the
    // second count.
    EXPECT_EQ(ROOM_DUPLICATE(1), -1);
    EXPECT_EQ(ROOM_NUMBER(), 3);
    // A new room is appended at index 3 although slot 1 is free, and its default name carries that
    // index.
    EXPECT_EQ(ROOM_ADD(), 3);
    EXPECT_EQ(ROOM_NAME(3), "__newroom3");
    EXPECT_EQ(ROOM_DATA(3)->R_WIDTH, 640);
    EXPECT_EQ(ROOM_DUPLICATE(0), 4);
    EXPECT_EQ(ROOM_DATA(4)->R_CAPTION, "one");
    // The destination comes first. An empty source is refused and leaves the destination as it
    // was, while an empty destination is filled. Index 9 lies past the five slots present by then.
    EXPECT_FALSE(ROOM_ASSIGN(0, 1));
    EXPECT_EQ(ROOM_DATA(0)->R_CAPTION, "one");
    EXPECT_TRUE(ROOM_ASSIGN(1, 2));
    EXPECT_EQ(ROOM_DATA(1)->R_CAPTION, "two");
    EXPECT_FALSE(ROOM_ASSIGN(9, 0));

    // A failed second record fails the load; the first room stays.
    common::CStream bad = roomsSection(540);
    EXPECT_FALSE(ROOM_LOAD(bad));
    EXPECT_EQ(ROOM_DATA(0)->R_CAPTION, "one");
}

TEST_F(RoomRegistry, DamagedSections)
{
    common::CStream version;
    version.WRITEINTEGER(421);
    version.setPosition(0);
    EXPECT_FALSE(ROOM_LOAD(version));
    // The version is right here, but an order without rooms still counts as a failed load.
    common::CStream order;
    order.WRITEINTEGER(700);
    order.WRITEINTEGER(0);
    order.setPosition(0);
    EXPECT_FALSE(ROOM_LOADORDER(order));
    EXPECT_EQ(ROOMNUMB(), 0);
    // A million entries are announced and none follow, so the load has to fail and leave the
    // stream marked as failed.
    common::CStream huge;
    huge.WRITEINTEGER(700);
    huge.WRITEINTEGER(1000000);
    huge.setPosition(0);
    EXPECT_FALSE(ROOM_LOADORDER(huge));
    EXPECT_TRUE(huge.failed());
    common::CStream wrong;
    wrong.WRITEINTEGER(701);
    wrong.setPosition(0);
    EXPECT_FALSE(ROOM_LOADORDER(wrong));
}

TEST_F(RoomOrder, Lookups)
{
    struct Case {
        std::vector<std::int32_t> order;
        std::int32_t current, previous, next;
    };
    // -1 stands for no neighbour, both at the ends and for a room outside the order, such as 0 in
    // {3, 1, 2}. With a repeated room the last occurrence counts: in {1, 2, 1, 3}, room 1 is taken
    // at index 2, giving 2 before it and 3 after.
    const Case cases[] = {
        {{3, 1, 2}, 1, 3, 2},  {{3, 1, 2}, 3, -1, 1}, {{3, 1, 2}, 2, 1, -1},
        {{3, 1, 2}, 0, -1, -1}, {{4}, 4, -1, -1},     {{1, 2, 1, 3}, 1, 2, 3},
    };
    for (const Case& c : cases) {
        loadOrder(c.order);
        EXPECT_EQ(ROOM_FIRST(), c.order.front());
        EXPECT_EQ(ROOM_LAST(), c.order.back());
        EXPECT_EQ(ROOM_PREVIOUS(c.current), c.previous) << c.current;
        EXPECT_EQ(ROOM_NEXT(c.current), c.next) << c.current;
    }
}

TEST_F(RoomRequests, ReportsAndRequests)
{
    common::CStream s = roomsSection();
    ASSERT_TRUE(ROOM_LOAD(s));
    loadOrder({0, 2});
    struct Case {
        const char* name;
        void (*request)();
        std::int32_t current, newRoom, transition;
        const char* report;  // fatal report, or none
    };
    // A refused request leaves -400 in NEW_ROOM. A transition of 9 means the request never touched
    // it. From room 1, outside the order {0, 2}, the previous room is not caught as "before the
    // first": the lookup gives -1, which is then refused as a room number, with transition 4
    // already set.
    const Case cases[] = {
        {"go to an existing room", [] { COMMAND_GOTOROOM(2, 5); }, 0, 2, 5, nullptr},
        {"go to a missing slot", [] { COMMAND_GOTOROOM(1, 5); }, 0, -400, 5, "Unexisting room number: 1"},
        {"go to a negative room", [] { COMMAND_GOTOROOM(-7, 0); }, 0, -400, 0, "Unexisting room number: -7"},
        {"next room", [] { COMMAND_NEXTROOM(3); }, 0, 2, 3, nullptr},
        {"next after the last", [] { COMMAND_NEXTROOM(3); }, 2, -400, 9,
         "Moving to next room after the last room."},
        {"previous room", [] { COMMAND_PREVIOUSROOM(4); }, 2, 0, 4, nullptr},
        {"previous before the first", [] { COMMAND_PREVIOUSROOM(4); }, 0, -400, 9,
         "Moving to previous room before the first room."},
        {"previous from outside the order", [] { COMMAND_PREVIOUSROOM(4); }, 1, -400, 4,
         "Unexisting room number: -1"},
        {"restart the room", [] { COMMAND_CURRENTROOM(6); }, 2, 2, 6, nullptr},
        {"end the game", [] { COMMAND_ENDGAME(); }, 0, -100, 9, nullptr},
        {"restart the game", [] { COMMAND_RESTARTGAME(); }, 0, -200, 9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        // Values no case expects from a successful request are set first, so nothing left by the
        // case before can pass for a result.
        NEW_ROOM = -1;
        TRANSITION_KIND = 9;
        CURRENT_ROOM = c.current;
        c.request();
        EXPECT_EQ(NEW_ROOM, c.newRoom);
        EXPECT_EQ(TRANSITION_KIND, c.transition);
        if (c.report) {
            // Fatal, because the next line reads the first message.
            ASSERT_EQ(log.messages().size(), 1u);
            EXPECT_EQ(log.messages()[0], ERROR_ACTION_TEXT(c.report, true));
        } else {
            EXPECT_TRUE(log.messages().empty());
        }
    }
}
