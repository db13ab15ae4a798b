// Event_Class_test.cpp: events: adding, inserting, deleting and moving actions, copies
// and merges, and the record with its damaged forms.
#include "Event/Event_Class.h"

#include <gtest/gtest.h>

#include <string>

#include "support/EditorImages.h"
#include "support/ImageRecords.h"

using namespace vorge;
using testing_support::integersOf;

namespace {

// An event whose actions are told apart by the code they hold.
void fill(CEvent& e, const std::string& names)
{
    for (const char c : names) e.ADD(0, 0)->ACT_CODESTRING = std::string(1, c);
}

// One string shows both the number of actions and their order.
std::string namesOf(const CEvent& e)
{
    std::string s;
    for (std::int32_t i = 0; i < e.E_NUMBER(); ++i) s += e.GETACTION(i)->ACT_CODESTRING;
    return s;
}

}  // namespace

TEST(Event, MovePutsTheActionInFrontOfTheTarget)
{
    struct Case {
        std::int32_t from, to;
        const char* result;
    };
    // The target is counted before the action is taken out: moving 0 to 3 in ABCD puts A in front
    // of D and gives BCAD. A target of 4, one past the last, means the end, and a source outside
    // the list changes nothing.
    const Case cases[] = {{0, 3, "BCAD"}, {3, 0, "DABC"}, {1, 4, "ACDB"}, {2, 2, "ABCD"}, {5, 0, "ABCD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        CEvent e;
        fill(e, "ABCD");
        e.MOVE(c.from, c.to);
        EXPECT_EQ(namesOf(e), c.result);
    }
}

TEST(Event, InsertAndDeleteKeepTheOrder)
{
    CEvent e;
    e.INSERT(0, 0, 0)->ACT_CODESTRING = "A";
    EXPECT_EQ(namesOf(e), "A");
    e.INSERT(0, 0, 0)->ACT_CODESTRING = "B";
    // An index equal to the count appends: BA becomes BAC, and D at 1 then gives BDAC.
    e.INSERT(2, 0, 0)->ACT_CODESTRING = "C";
    e.INSERT(1, 0, 0)->ACT_CODESTRING = "D";
    EXPECT_EQ(namesOf(e), "BDAC");
    e.DELETE(1);
    e.DELETE(9);
    e.DELETE(-1);
    EXPECT_EQ(namesOf(e), "BAC");
    EXPECT_EQ(e.GETACTION(3), nullptr);
}

TEST(Event, TheListGrowsFiveActionsAtATime)
{
    CEvent e;
    fill(e, "ABCDE");
    // Capacity is checked here, not size: the sixth action brings room for five more.
    EXPECT_EQ(e.E_ACTIONS.capacity(), 5u);
    fill(e, "F");
    EXPECT_EQ(e.E_ACTIONS.capacity(), 10u);
}

TEST(Event, CopiesAreDeepAndMergesAppend)
{
    CEvent a, b;
    fill(a, "AB");
    fill(b, "XY");
    b.ASSIGN(a);
    a.GETACTION(0)->ACT_CODESTRING = "Z";
    EXPECT_EQ(namesOf(b), "AB");
    b.MERGE(a);
    EXPECT_EQ(namesOf(b), "ABZB");
    // Merging an event into itself must copy only the four actions it began with; a loop that
    // followed the growing count would not end.
    b.MERGE(b);
    EXPECT_EQ(namesOf(b), "ABZBABZB");
}

TEST(Event, AnEmptyEventIsTwoIntegers)
{
    CEvent e;
    common::CStream out;
    e.SAVETOSTREAM(out);
    EXPECT_EQ(integersOf(out), (std::vector<std::int32_t>{400, 0}));
    out.setPosition(0);
    // The event is filled first, so a count of 0 afterwards shows that loading replaces the old
    // actions.
    fill(e, "A");
    ASSERT_TRUE(e.LOADFROMSTREAM(out));
    EXPECT_EQ(e.E_NUMBER(), 0);
}

TEST(Event, RecordsReadBackAndDamagedOnesFail)
{
    CEvent e;
    fill(e, "ABC");
    e.GETACTION(1)->ACT_WHO = 4;
    common::CStream good;
    e.SAVETOSTREAM(good);

    CEvent back;
    good.setPosition(0);
    ASSERT_TRUE(back.LOADFROMSTREAM(good));
    EXPECT_EQ(namesOf(back), "ABC");
    EXPECT_EQ(back.GETACTION(1)->ACT_WHO, 4);

    // Another event version; an action of another version inside; a count past the bytes.
    std::vector<std::uint8_t> wrongVersion = good.bytes(), wrongAction = good.bytes(), hugeCount = good.bytes();
    // 400 is 0x0190 with its low byte first, so 0x91 makes it 401. Byte 8, after the four-byte
    // version and count, begins the first action's own version. The count of 3 becomes 65535.
    wrongVersion[0] = 0x91;
    wrongAction[8] = 0xB9;
    hugeCount[4] = 0xFF;
    hugeCount[5] = 0xFF;
    for (auto* bytes : {&wrongVersion, &wrongAction}) {
        common::CStream in(*bytes);
        EXPECT_FALSE(back.LOADFROMSTREAM(in));
    }
    common::CStream in(hugeCount);
    EXPECT_FALSE(back.LOADFROMSTREAM(in));
    EXPECT_TRUE(in.failed());
}

TEST(Event, FuzzedRecordsNeverCrash)
{
    CEvent e;
    fill(e, "ABC");
    common::CStream seed;
    e.SAVETOSTREAM(seed);
    std::mt19937 random(5);
    for (int round = 0; round < 500; ++round) {
        common::CStream in(testing_support::mutated(seed.bytes(), random, round));
        CEvent back;
        if (back.LOADFROMSTREAM(in)) {
            // A changed record may still load, but the actions it yields must fit in the bytes
            // that were there, at the least size an action can have.
            EXPECT_LE(back.E_NUMBER() * ACTION_MIN_BYTES, in.size());
        }
    }
}
