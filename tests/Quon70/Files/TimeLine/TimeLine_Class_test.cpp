// Time lines: records, moment operations and following a time line step by step.
#include <gtest/gtest.h>

#include "Quon70/Files/Event/Event_TestTools.h"

namespace quon::test {
namespace {

std::vector<std::int32_t> steps(const CTimeLine& t)
{
    // Only the first S_COUNT entries are moments, so anything the array holds beyond them is left
    // out.
    return std::vector<std::int32_t>(t.S_STEP.begin(), t.S_STEP.begin() + t.S_COUNT);
}

CTimeLine timeLine(const std::vector<std::int32_t>& at)
{
    CTimeLine t;
    for (std::int32_t s : at) t.ADDMOMENT(s);
    return t;
}

TEST(TimeLine, FindingMoments)
{
    const CTimeLine t = timeLine({5, 10, 20});
    struct Case {
        double position;
        std::int32_t larger;
    };
    // The result is the index of the first moment at or after the position: 5 gives 0, 5.5 gives
    // 1. Past the last moment it is the count, 3. The 1e300 row needs the comparison to be made
    // without squeezing the position into an integer.
    const Case cases[] = {{-1, 0}, {0, 0}, {5, 0}, {5.5, 1}, {10, 1}, {19.9, 2}, {20, 2}, {20.5, 3}, {1e300, 3}};
    for (const Case& c : cases) EXPECT_EQ(t.FINDLARGER(c.position), c.larger) << c.position;
    EXPECT_EQ(CTimeLine().FINDLARGER(3), 0);
    EXPECT_EQ(t.FIND(10), 1);
    EXPECT_EQ(t.FIND(11), -1);
    EXPECT_EQ(t.GETSTEP(2), 20);
    // An index out of range gives step 0, which is also a valid step, so callers must check the
    // index to tell them apart.
    EXPECT_EQ(t.GETSTEP(3), 0);
    EXPECT_EQ(t.GETSTEP(-1), 0);
    EXPECT_EQ(t.GETEVENT(3), nullptr);
    EXPECT_NE(t.GETEVENT(0), nullptr);
}

TEST(TimeLine, AddingAndDeletingMomentsKeepsTheOrder)
{
    // Added out of order and with 5 twice, the moments end up sorted with 5 held once.
    CTimeLine t = timeLine({10, 5, 20, 5, 0});
    EXPECT_EQ(steps(t), (std::vector<std::int32_t>{0, 5, 10, 20}));
    // An existing moment keeps its actions.
    t.GETEVENT(1)->ADDCODEACTION("x = 1");
    t.ADDMOMENT(5);
    EXPECT_EQ(t.GETEVENT(1)->E_NUMBER(), 1);
    struct Case {
        std::int32_t step;
        std::vector<std::int32_t> left;
    };
    // The rows run in order on one time line, each starting from what the last one left. Steps
    // without a moment, such as 7 and 25, change nothing, and neither does deleting from an empty
    // time line.
    const Case cases[] = {{7, {0, 5, 10, 20}}, {25, {0, 5, 10, 20}}, {10, {0, 5, 20}}, {0, {5, 20}}, {20, {5}},
                          {5, {}}, {5, {}}};
    for (const Case& c : cases) {
        t.DELETEMOMENT(c.step);
        EXPECT_EQ(steps(t), c.left) << c.step;
    }
    t.ADDMOMENT(3);
    EXPECT_EQ(steps(t), std::vector<std::int32_t>{3});
    // The moment added after emptying starts with no actions, so nothing of a deleted event is
    // left behind.
    EXPECT_EQ(t.GETEVENT(0)->E_NUMBER(), 0);
}

TEST_F(EventTest, FollowingATimeLineRunsEachMomentOnce)
{
    // Moments at 0, 3 and 4 note their step; an instance follows from position 0.
    auto t = std::make_unique<CTimeLine>();
    for (std::int32_t s : {0, 3, 4}) {
        t->ADDMOMENT(s);
        t->GETEVENT(t->FIND(s))->ADDCODEACTION("test_note(" + std::to_string(s) + ")");
    }
    TIMELINES().put(0, "tl", std::move(t));
    // Compiles the actions, which must happen before a moment is performed.
    ASSERT_TRUE(TIMELINE_PREPARE());
    struct Case {
        double speed;
        int stepsRun;
        const char* ran;  // one group per step
    };
    // At speed 1 the moment at 3 runs in the fourth step, when the position goes from 3 to 4. At
    // 2.5 the second step covers 2.5 to 5 and runs both 3 and 4.
    const Case cases[] = {
        {1, 6, "0|||3|4||"},
        {2.5, 3, "0|34||"},
        {0.5, 3, "0|||"},
        {0, 2, "||"},
        {-1, 2, "||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        notes().clear();
        double position = 0;
        const CTimeLine& line = *TIMELINE_DATA(0);
        for (int k = 0; k < c.stepsRun; ++k) {
            if (c.speed > 0) {
                // Both searches find the first moment at or after a position, so a step covers its
                // start but not its end. A moment lying exactly on the new position waits for the
                // next step, which is why none runs twice or is missed.
                const std::int32_t a = line.FINDLARGER(position);
                position += c.speed;
                const std::int32_t b = line.FINDLARGER(position);
                // m is the moment's index in the time line, not its step.
                for (std::int32_t m = a; m < b; ++m) PERFORM_EVENT_TIMELINE(self, self, 0, m);
            }
            notes() += "|";
        }
        EXPECT_EQ(notes(), c.ran);
    }
}

TEST_F(EventTest, TimeLineRecordsAndSection)
{
    Bytes record = timeLineRecord({{2, shorthandEvent("a")}, {9, shorthandEvent("b c")}});
    Writer w;
    // The section holds its version, the number of entries and a flag for each. Entry 0 is absent
    // and has nothing after its flag; entry 1 goes on with its name and record.
    w.i(500).i(2).b(false).b(true).str("tl_walk").raw(record);
    common::CStream s(w.bytes());
    ASSERT_TRUE(TIMELINE_LOAD(s));
    ASSERT_TRUE(TIMELINE_EXISTS(1));
    EXPECT_EQ(TIMELINE_FIND("tl_walk"), 1);
    EXPECT_EQ(steps(*TIMELINE_DATA(1)), (std::vector<std::int32_t>{2, 9}));
    EXPECT_EQ(TIMELINE_DATA(1)->GETEVENT(1)->E_NUMBER(), 2);
    // A new time line goes after the last entry, and its index becomes part of its default name.
    EXPECT_EQ(TIMELINE_ADD(), 2);
    EXPECT_EQ(TIMELINE_NAME(2), "__newtimeline2");
    EXPECT_EQ(TIMELINE_NAME(0), "<undefined>");
    EXPECT_TRUE(TIMELINE_DELETE(2));
    // Deleting empties the entry but keeps its place, so the count stays 3 and other indexes do
    // not move.
    EXPECT_EQ(TIMELINE_NUMBER(), 3);

    struct Case {
        const char* what;
        Bytes bytes;
        bool cutShort;
    };
    // Loading fails in each row, but only the last runs out of bytes: it announces two moments and
    // holds one. The others are refused for their contents, so the stream itself has not failed.
    const Case cases[] = {
        {"version", timeLineRecord({}, 501), false},
        {"moment's event version", timeLineRecord({{1, eventRecord({}, 399)}}), false},
        {"moment's action", timeLineRecord({{1, eventRecord({Writer().i(1).raw(Bytes(56, 0)).bytes()})}}), false},
        {"moment count past the end", Writer().i(500).i(2).i(1).raw(eventRecord({})).bytes(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTimeLine t;
        common::CStream in(c.bytes);
        EXPECT_FALSE(t.LOADFROMSTREAM(in));
        EXPECT_EQ(in.failed(), c.cutShort);
    }
}

TEST_F(EventTest, TimeLineCompileErrorsNameTheMoment)
{
    auto t = std::make_unique<CTimeLine>();
    t->ADDMOMENT(1);
    t->ADDMOMENT(8);
    t->GETEVENT(0)->ADDCODEACTION("x = 1");
    t->GETEVENT(1)->ADDCODEACTION("x = 1");
    t->GETEVENT(1)->ADDCODEACTION("x = ");
    // An empty time line takes index 0, so that the expected object number 1 cannot come from a
    // value left at zero.
    TIMELINES().put(0, "a", std::make_unique<CTimeLine>());
    TIMELINES().put(1, "b", std::move(t));
    EXPECT_FALSE(TIMELINE_PREPARE());
    const RErrorContext& c = ERROR_CONTEXT();
    EXPECT_EQ(c.CURRENT_OBJECT, 1);
    EXPECT_EQ(c.CURRENT_EVENT_TYPE, common::EV_TIMELINE);
    // The event number reported is the moment's step, 8, not its index, 1. The action index counts
    // from 0, so the broken second action is 1.
    EXPECT_EQ(c.CURRENT_EVENT_NUMBER, 8);
    EXPECT_EQ(c.CURRENT_ACTION_INDEX, 1);
}

}  // namespace
}  // namespace quon::test
