// TimeLine_Class_test.cpp: time lines and their list: the moment operations, the record
// with its damaged forms, merge renumbering, and the section as the runner reads it.
#include "TimeLine/TimeLine_Class.h"

#include <gtest/gtest.h>

#include "TimeLine/TimeLine_Main.h"
#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/SectionRecords.h"

using namespace vorge;
using testing_support::integersOf;

namespace {

using CTimeLines = testing_support::CEmptyResourceLists;

// Moments at STEPS, each holding one code action that names its step.
void momentsAt(CTimeLine& t, const std::vector<std::int32_t>& steps)
{
    // ADD returns the index of the moment for its step, so the steps may come in any order. As the
    // code keeps the first step as text, a test can still tell which moment it was after a shift,
    // change or merge.
    for (const std::int32_t s : steps) {
        CAction* a = t.GETEVENT(t.ADD(s))->ADD(0, 0);
        a->ACT_EXETYPE = 2;
        a->ACT_CODESTRING = std::to_string(s);
    }
}

std::vector<std::int32_t> stepsOf(const CTimeLine& t)
{
    std::vector<std::int32_t> v;
    for (std::int32_t i = 0; i < t.S_COUNT(); ++i) v.push_back(t.GETSTEP(i));
    return v;
}

// The codes of the actions of moment I, in order.
std::vector<std::string> codesOf(const CTimeLine& t, std::int32_t i)
{
    std::vector<std::string> v;
    const CEvent* e = t.GETEVENT(i);
    // A missing moment has a null event and gives an empty list here.
    for (std::int32_t a = 0; e && a < e->E_NUMBER(); ++a) v.push_back(e->GETACTION(a)->ACT_CODESTRING);
    return v;
}

using Codes = std::vector<std::string>;
using Steps = std::vector<std::int32_t>;

}  // namespace

TEST(TimeLine, AddKeepsOneMomentPerStepInOrder)
{
    CTimeLine t;
    momentsAt(t, {20, 5});
    // With 5 and 20 present, 10 goes between them at index 1. Adding it again returns the same
    // index and makes no second moment.
    EXPECT_EQ(t.ADD(10), 1);
    EXPECT_EQ(stepsOf(t), (Steps{5, 10, 20}));
    EXPECT_EQ(t.ADD(10), 1);
    EXPECT_EQ(t.S_COUNT(), 3);
    EXPECT_EQ(t.FIND(20), 2);
    EXPECT_EQ(t.FIND(7), -1);
    // An index out of range gives a null event but step 0, which a real moment may have too, so
    // the step alone does not tell that a moment exists.
    EXPECT_EQ(t.GETEVENT(3), nullptr);
    EXPECT_EQ(t.GETSTEP(-1), 0);
}

TEST(TimeLine, DuplicateAndChangeRefuseMissingSourcesAndTakenSteps)
{
    CTimeLine t;
    momentsAt(t, {5, 20});
    // The source comes first and the new step second. The copy lands at index 0, before 5, and
    // both it and the source hold the action "20".
    EXPECT_EQ(t.DUPLICATE(20, 3), 0);
    EXPECT_EQ(stepsOf(t), (Steps{3, 5, 20}));
    EXPECT_EQ(codesOf(t, 0), Codes{"20"});
    EXPECT_EQ(codesOf(t, 2), Codes{"20"});
    // Step 4 has no moment to copy, and step 5 is already taken.
    EXPECT_EQ(t.DUPLICATE(4, 30), -1);
    EXPECT_EQ(t.DUPLICATE(3, 5), -1);

    // A moment's own step counts as taken too, so a change to the same step is refused like any
    // other. All three refusals leave the list as it was.
    EXPECT_EQ(t.CHANGE(5, 5), -1);
    EXPECT_EQ(t.CHANGE(5, 20), -1);
    EXPECT_EQ(t.CHANGE(6, 7), -1);
    EXPECT_EQ(stepsOf(t), (Steps{3, 5, 20}));
    // The result is the index after the move: the moment goes from index 1 to 2, behind 20, and
    // takes its actions along.
    EXPECT_EQ(t.CHANGE(5, 40), 2);
    EXPECT_EQ(stepsOf(t), (Steps{3, 20, 40}));
    EXPECT_EQ(codesOf(t, 2), Codes{"5"});
    EXPECT_TRUE(t.DELETE(20));
    EXPECT_FALSE(t.DELETE(20));
    EXPECT_EQ(stepsOf(t), (Steps{3, 40}));
}

TEST(TimeLine, ShiftMovesARangeAndKeepsEqualSteps)
{
    struct Case {
        Steps before;
        std::int32_t start, numb, amount;
        Steps after;
    };
    // The range runs from start to start + numb, both ends included: 10 and 10 move the steps 10
    // and 20 but not 30. A numb of 0 moves the one step at start. Steps may become equal or
    // negative, as 10 - 15 = -5 shows.
    const Case cases[] = {
        {{5, 10, 20, 30}, 10, 10, 5, {5, 15, 25, 30}},
        {{10, 20}, 10, 0, 10, {20, 20}},
        {{10, 20}, 0, 100, -15, {-5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        CTimeLine t;
        momentsAt(t, c.before);
        t.SHIFT(c.start, c.numb, c.amount);
        EXPECT_EQ(stepsOf(t), c.after);
    }
    // Of two moments on one step, FIND takes the first and DELETE the last.
    CTimeLine t;
    // Both moments end on step 20, the shifted one first because it stood first before. DELETE
    // removes the other, so the action "10" is left.
    momentsAt(t, {10, 20});
    t.SHIFT(10, 0, 10);
    EXPECT_EQ(codesOf(t, t.FIND(20)), Codes{"10"});
    t.DELETE(20);
    EXPECT_EQ(stepsOf(t), Steps{20});
    EXPECT_EQ(codesOf(t, 0), Codes{"10"});

    // Moved past later moments and onto an earlier one: equal steps keep their order.
    CTimeLine moved;
    // 30 and 40 move to 10 and 20, where moments already stand. Those came earlier in the list and
    // stay in front, which gives the codes 10, 30, 20, 40, 50.
    momentsAt(moved, {10, 20, 30, 40, 50});
    moved.SHIFT(30, 10, -20);
    EXPECT_EQ(stepsOf(moved), (Steps{10, 10, 20, 20, 50}));
    const Codes expected[] = {{"10"}, {"30"}, {"20"}, {"40"}, {"50"}};
    for (std::int32_t i = 0; i < moved.S_COUNT(); ++i) EXPECT_EQ(codesOf(moved, i), expected[i]) << i;
    // A long time line moved as a whole behind another range.
    CTimeLine longOne;
    Steps steps;
    for (std::int32_t s = 0; s < 5000; ++s) steps.push_back(s);
    momentsAt(longOne, steps);
    // Steps 0 to 2499 become 5000 to 7499, behind the 2500 moments that stay. The first moment is
    // then the old 2500, and the old 0 is at index 2500.
    longOne.SHIFT(0, 2499, 5000);
    Steps after;
    for (std::int32_t s = 2500; s < 7500; ++s) after.push_back(s);
    EXPECT_EQ(stepsOf(longOne), after);
    EXPECT_EQ(codesOf(longOne, 0), Codes{"2500"});
    EXPECT_EQ(codesOf(longOne, 2500), Codes{"0"});
}

TEST(TimeLine, MergeJoinsARangeIntoOneMoment)
{
    CTimeLine t;
    // The range 10 to 20 includes both ends, and its actions are joined in step order.
    momentsAt(t, {5, 10, 15, 20, 25});
    t.MERGE(10, 10);
    EXPECT_EQ(stepsOf(t), (Steps{5, 10, 25}));
    EXPECT_EQ(codesOf(t, 1), (Codes{"10", "15", "20"}));

    CTimeLine u;
    // No moment stands at 12, so the merge makes one there for the actions of 15 and 20, which lie
    // in 12 to 22. Step 10 is before the range and stays.
    momentsAt(u, {5, 10, 15, 20, 25});
    u.MERGE(12, 10);
    EXPECT_EQ(stepsOf(u), (Steps{5, 10, 12, 25}));
    EXPECT_EQ(codesOf(u, 2), (Codes{"15", "20"}));
}

TEST(TimeLine, CleanUpDropsMomentsWithoutActions)
{
    CTimeLine t;
    t.ADD(1);
    momentsAt(t, {2});
    // Index 1 is step 2, since the empty moment at step 1 comes before it. After the clean-up it
    // is at index 0, still with both its actions.
    t.GETEVENT(1)->ADD(0, 0);
    t.ADD(3);
    t.CLEANUP();
    EXPECT_EQ(stepsOf(t), Steps{2});
    EXPECT_EQ(t.GETEVENT(0)->E_NUMBER(), 2);
}

TEST(TimeLine, RecordsReadBackAndDamagedOnesFail)
{
    CTimeLine empty;
    common::CStream out;
    empty.SAVETOSTREAM(out);
    EXPECT_EQ(integersOf(out), (std::vector<std::int32_t>{500, 0}));

    CTimeLine t;
    momentsAt(t, {3, 9});
    common::CStream good;
    t.SAVETOSTREAM(good);
    // Saving leaves the stream at its end, so it must go back to the start before the load.
    good.setPosition(0);
    CTimeLine back;
    ASSERT_TRUE(back.LOADFROMSTREAM(good));
    EXPECT_EQ(stepsOf(back), (Steps{3, 9}));
    EXPECT_EQ(codesOf(back, 1), Codes{"9"});

    // The record starts with two four-byte integers, low byte first: the version and the number of
    // moments. 500 is 0x01F4, so 0xF3 in byte 0 makes it 499. Byte 6 is the third byte of the
    // number, and 0x10 there turns 2 into 1048578, far more moments than the bytes hold.
    std::vector<std::uint8_t> version = good.bytes(), event = good.bytes(), count = good.bytes();
    version[0] = 0xF3;
    event[12] = 0x91;
    count[6] = 0x10;
    for (auto* bytes : {&version, &event}) {
        common::CStream in(*bytes);
        EXPECT_FALSE(back.LOADFROMSTREAM(in));
    }
    common::CStream in(count);
    // The version is right here, so the load starts on the moments and must stop when the stream
    // runs out, which leaves the stream marked as failed.
    EXPECT_FALSE(back.LOADFROMSTREAM(in));
    EXPECT_TRUE(in.failed());
}

TEST_F(CTimeLines, TheListSavesMergesAndAdjusts)
{
    TIMELINE_ADD();
    TIMELINE_ADD();
    CTimeLine& t = *TIMELINE_DATA(1);
    momentsAt(t, {4});
    // This second action refers to another time line and to an object by number, so that the
    // adjustment after the merge has something to renumber.
    CAction* a = t.GETEVENT(0)->ADD(0, 0);
    a->ACT_ARGUMENTCOUNT = 1;
    a->ACT_ARGTYPE[0] = 14;
    a->SETVALUE(0, "1");
    a->ACT_WHO = 0;
    // A deleted time line leaves its place empty and the others keep their numbers, so the edited
    // one is still 1.
    TIMELINE_DELETE(0);
    EXPECT_EQ(TIMELINE_IMAGEINDEX(1), 19);
    EXPECT_EQ(TIMELINE_IMAGEINDEX(0), 0);
    common::CStream project, game;
    ASSERT_TRUE(TIMELINE_SAVE(project, false));
    ASSERT_TRUE(TIMELINE_SAVE(game, true));
    EXPECT_EQ(project.bytes(), game.bytes());
    EXPECT_EQ(integersOf(project)[0], 500);

    TIMELINE_INIT();
    for (int i = 0; i < 3; ++i) TIMELINE_ADD();
    project.setPosition(0);
    // The offset starts at -1, so the 3 below can only come from the merge. The file adds two
    // places, the empty one included, to the three present.
    std::int32_t offset = -1;
    ASSERT_TRUE(TIMELINE_MERGE(project, offset));
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(TIMELINE_NUMBER(), 5);
    // The game had two objects before the merged file's one.
    for (int i = 0; i < 3; ++i) OBJECT_ADD();
    RMergeOffsets o;
    o.TIMELINEINC = offset;
    o.OBJECTINC = 2;
    o.OBJECTCOUNT = OBJECT_NUMBER();
    o.TIMELINECOUNT = TIMELINE_NUMBER();
    TIMELINE_ADJUST(o);
    const CAction* moved = TIMELINE_DATA(4)->GETEVENT(0)->GETACTION(1);
    EXPECT_EQ(moved->GETVALUE(0), "4");
    EXPECT_EQ(moved->ACT_WHO, 2);

    // Section versions other than 500 are refused.
    std::vector<std::uint8_t> wrong = game.bytes();
    // Changing the low byte from 0xF4 to 0x90 turns version 500 into 400.
    wrong[0] = 0x90;
    common::CStream in(wrong);
    EXPECT_FALSE(TIMELINE_LOAD(in));
}

TEST_F(CTimeLines, TheRunnerReadsTheGameSectionUnchanged)
{
    TIMELINE_ADD();
    TIMELINE_ADD();
    momentsAt(*TIMELINE_DATA(0), {7, 2, 30});
    // The steps were given as 7, 2, 30 but are kept in order, so index 1 is step 7.
    TIMELINE_DATA(0)->GETEVENT(1)->GETACTION(0)->ACT_RELATIVE = true;
    common::CStream game;
    ASSERT_TRUE(TIMELINE_SAVE(game, true));
    std::vector<std::optional<testing_support::RNamedRecord<common::RTimeLineRecord>>> read;
    ASSERT_TRUE(testing_support::readSectionRecords(game.bytes(), common::TIMELINE_SECTION_VERSION, read));
    ASSERT_EQ(read.size(), 2u);
    ASSERT_TRUE(read[0].has_value());
    EXPECT_EQ(read[0]->name, "timeline0");
    const auto& moments = read[0]->record.moments;
    ASSERT_EQ(moments.size(), 3u);
    EXPECT_EQ(moments[1].first, 7);
    EXPECT_EQ(moments[1].second.actions[0].code, "7");
    EXPECT_TRUE(moments[1].second.actions[0].relative);
    EXPECT_TRUE(read[1]->record.moments.empty());
}

TEST_F(CTimeLines, FuzzedSectionsNeverCrash)
{
    TIMELINE_ADD();
    momentsAt(*TIMELINE_DATA(0), {1, 2, 3});
    common::CStream seed;
    TIMELINE_SAVE(seed, false);
    // The fixed seed gives the same damage in every run, so a failure can be repeated.
    std::mt19937 random(17);
    for (int round = 0; round < 500; ++round) {
        common::CStream in(testing_support::mutated(seed.bytes(), random, round));
        if (!TIMELINE_LOAD(in)) continue;
        // A damaged section may be refused or still load. One that loads may hold no more moments
        // than its bytes can account for, at 12 bytes or more for each, and may have empty places.
        for (std::int32_t i = 0; i < TIMELINE_NUMBER(); ++i)
            if (const CTimeLine* t = TIMELINE_DATA(i)) { EXPECT_LE(t->S_COUNT() * 12, in.size()); }
    }
}
