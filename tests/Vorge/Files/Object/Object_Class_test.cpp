// Object_Class_test.cpp: objects and the object list: the record and its damaged forms,
// events made by looking, inheritance and parent loops, clean-up after deletions, merge
// renumbering, names, and the section as the runner's own reader takes it.
#include "Object/Object_Class.h"

#include <gtest/gtest.h>

#include "Object/Object_Main.h"
#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/SectionRecords.h"

using namespace vorge;
using testing_support::integersOf;

namespace {

using CObjects = testing_support::CEmptyResourceLists;

// A code action holding TEXT in the event.
void addCode(CEvent& e, const std::string& text, std::int32_t who = -1)
{
    // The script checks below find an event by its action, since an event without actions counts
    // as absent. Adding one action is what makes the event exist and be saved.
    CAction* a = e.ADD(0, 0);
    a->ACT_EXETYPE = 2;
    a->ACT_CODESTRING = text;
    // -1 stands for self and -2 for other. A number from 0 up is an object index, which merging
    // has to shift like any other reference.
    a->ACT_WHO = who;
}

// N objects named object0, object1, ...
void addObjects(int n)
{
    for (int i = 0; i < n; ++i) OBJECT_ADD();
}

common::CStream sectionOf(bool forGame)
{
    // Saving leaves the position at the end, so the stream is rewound before it is handed out; a
    // caller can load or merge it at once.
    common::CStream s;
    EXPECT_TRUE(OBJECT_SAVE(s, forGame));
    s.setPosition(0);
    return s;
}

}  // namespace

TEST(Object, ANewObjectIsItsDefaultsAndElevenEmptyTypes)
{
    CObject o;
    common::CStream out;
    ASSERT_TRUE(o.SAVETOSTREAM(out));
    // Nine integers of settings, the last being the highest event type, 10, then one -1 for each
    // of the 11 types to end its empty list. That is 20 integers of 4 bytes, hence the 80 bytes
    // below.
    std::vector<std::int32_t> expected{430, -1, 0, 1, 0, 0, -100, -1, 10};
    expected.insert(expected.end(), 11, -1);
    EXPECT_EQ(integersOf(out), expected);
    EXPECT_EQ(out.size(), 80);
}

TEST_F(CObjects, CollisionsAreWrittenFromTheHighestNumberDown)
{
    addObjects(8);
    CObject& o = *OBJECT_DATA(0);
    addCode(*o.GETEVENTDIRECT(4, 3), "a");
    addCode(*o.GETEVENTDIRECT(4, 7), "b");
    // Looked at but left empty: not written.
    o.GETEVENTDIRECT(4, 5);
    common::CStream out;
    o.SAVETOSTREAM(out);
    // Skips the nine leading integers and the lone -1 of types 0 to 3, 52 bytes in all, to land on
    // the first event number of type 4.
    out.setPosition(9 * 4 + 4 * 4);
    EXPECT_EQ(out.READINTEGER(), 7);
    // An event has to be read through to reach the number after it, as its length depends on its
    // actions.
    CEvent skipped;
    skipped.LOADFROMSTREAM(out);
    EXPECT_EQ(out.READINTEGER(), 3);
    skipped.LOADFROMSTREAM(out);
    EXPECT_EQ(out.READINTEGER(), -1);

    out.setPosition(0);
    CObject back;
    ASSERT_TRUE(back.LOADFROMSTREAM(out));
    EXPECT_TRUE(back.EVENTEXISTSDIRECT(4, 7));
    EXPECT_TRUE(back.EVENTEXISTSDIRECT(4, 3));
    EXPECT_FALSE(back.EVENTEXISTSDIRECT(4, 5));
    EXPECT_EQ(back.GETEVENTDIRECT(4, 7)->GETACTION(0)->ACT_CODESTRING, "b");
}

TEST(Object, LookingAtAnEventMakesEmptyOnes)
{
    CObject o;
    CEvent* made = o.GETEVENTDIRECT(4, 500);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->E_NUMBER(), 0);
    addCode(*made, "kept");
    // The same event the next time, and an empty one below it.
    EXPECT_EQ(o.GETEVENTDIRECT(4, 500), made);
    // Making 499 must leave the event at 500 and pointers to it intact: made is used again further
    // down.
    ASSERT_NE(o.GETEVENTDIRECT(4, 499), nullptr);
    EXPECT_EQ(o.GETEVENTDIRECT(4, 499)->E_NUMBER(), 0);
    EXPECT_TRUE(o.EVENTEXISTSDIRECT(4, 500));
    EXPECT_FALSE(o.EVENTEXISTSDIRECT(4, 499));
    // Clearing through the held pointer takes the actions away but leaves the event in the object.
    // It stops existing for the checks, yet still counts among the held events at the end.
    made->CLEAR();
    EXPECT_FALSE(o.EVENTEXISTSDIRECT(4, 500));
    EXPECT_FALSE(o.HASEVENTDIRECT(4));
    EXPECT_EQ(o.GETEVENTDIRECT(11, 0), nullptr);
    EXPECT_EQ(o.GETEVENTDIRECT(0, -1), nullptr);
    EXPECT_FALSE(o.EVENTEXISTSDIRECT(-1, 0));
    // Asking whether an event exists makes none.
    EXPECT_FALSE(o.EVENTEXISTSDIRECT(2, 900));
    EXPECT_EQ(o.heldEvents(2), 0u);
    // Events 499 and 500 are both held though both are empty, while the question about alarm 900
    // left type 2 with none.
    EXPECT_EQ(o.heldEvents(4), 2u);
    EXPECT_EQ(o.heldEvents(11), 0u);
}

TEST(Object, ARecordNamingTheHighestNumbersHoldsOnlyThoseEvents)
{
    // Event 99999, empty, in every type: a few bytes that once stood for a million events.
    common::CStream record;
    // The same nine integers a new object writes, put together by hand so that the lists after
    // them can name any event number.
    for (const std::int32_t v : {OBJECT_VERSION, -1, 0, 1, 0, 0, OBJECT_NO_PARENT, -1, 10}) record.WRITEINTEGER(v);
    for (std::int32_t t = 0; t < common::EV_TYPE_COUNT; ++t) {
        // Each list holds one event and its closing -1. The number is the highest accepted, so a
        // loader that filled every slot up to it would hold far more than the one event expected
        // below.
        record.WRITEINTEGER(OBJECT_MAX_EVENT_NUMBER);
        CEvent().SAVETOSTREAM(record);
        record.WRITEINTEGER(-1);
    }
    record.setPosition(0);
    CObject o;
    ASSERT_TRUE(o.LOADFROMSTREAM(record));
    for (std::int32_t t = 0; t < common::EV_TYPE_COUNT; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(o.heldEvents(t), 1u);
        EXPECT_FALSE(o.EVENTEXISTSDIRECT(t, OBJECT_MAX_EVENT_NUMBER));
        // This look makes event 12345, so it has to come after the count of held events. Being
        // empty, it stays out of the record saved below.
        EXPECT_EQ(o.GETEVENTDIRECT(t, 12345)->E_NUMBER(), 0);
    }
    // Empty events are not written back.
    common::CStream out;
    ASSERT_TRUE(o.SAVETOSTREAM(out));
    EXPECT_EQ(out.size(), 80);
}

TEST_F(CObjects, MergingShiftsCollisionsUpByTheFirstMergedObject)
{
    // Collisions with 0, 2 and 5 in a list of 4 objects.
    struct Case {
        std::int32_t shift;
        std::vector<std::int32_t> numbers;
    };
    // With shift 1 in a list of 4, 0 becomes 1 and 2 becomes 3, while 5 is not below 4 and stays.
    // With shift 2, 0 becomes 2 and 2 becomes 4, which no object has.
    const Case cases[] = {
        {0, {0, 2, 5}},
        // 2 would pass the last object: dropped; 5 lies beyond the list already: kept.
        {2, {2, 5}},
        {1, {1, 3, 5}},
        // A shift past the list moves nothing.
        {4, {0, 2, 5}},
    };
    addObjects(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        // A fresh object for each case, outside the list, so that ADJUST works on unshifted
        // collisions and the list keeps its 4 objects.
        CObject o;
        for (const std::int32_t n : {0, 2, 5}) addCode(*o.GETEVENTDIRECT(4, n), std::to_string(n));
        RMergeOffsets offsets;
        offsets.OBJECTINC = c.shift;
        offsets.OBJECTCOUNT = OBJECT_NUMBER();
        o.ADJUST(offsets);
        std::vector<std::int32_t> found;
        // The scan runs to 7 so that a 5 wrongly moved by 1 or 2 would be seen. It asks with
        // EVENTEXISTSDIRECT, which makes no events of its own.
        for (std::int32_t n = 0; n < 8; ++n)
            if (o.EVENTEXISTSDIRECT(4, n)) found.push_back(n);
        EXPECT_EQ(found, c.numbers);
    }
}

TEST_F(CObjects, TheLoopCheckFollowsTheParents)
{
    addObjects(4);
    struct Case {
        std::int32_t parents[4];
        std::int32_t object;
        bool loops;
    };
    // In the second case 1 leads to 2 and back to 1. The third has the same loop, but object 0 has
    // no parent and never enters it. In the fifth, 0 leads to 1 and then to 7, which is not in the
    // list, so the walk ends there. The last is an object that is its own parent.
    const Case cases[] = {
        {{-100, 0, 1, -100}, 2, false},
        {{-100, 2, 1, -100}, 1, true},
        {{-100, 2, 1, -100}, 0, false},
        {{3, -100, -100, 0}, 0, true},
        {{1, 7, -100, -100}, 0, false},
        {{0, -100, -100, -100}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // All four parents are set each time, since the objects are shared and would otherwise
        // keep links from the case before.
        for (int i = 0; i < 4; ++i) OBJECT_DATA(i)->O_PARENT = c.parents[i];
        EXPECT_EQ(OBJECT_DATA(c.object)->CHECKPARENTLOOP(), c.loops);
    }
    // A loop read from a file ends the inherited lookups all the same.
    OBJECT_DATA(1)->O_PARENT = 2;
    OBJECT_DATA(2)->O_PARENT = 1;
    EXPECT_FALSE(OBJECT_DATA(1)->HASEVENTRECURSIVE(0));
    // A lookup that finds nothing still gives back an empty event rather than null, even when the
    // parents form a loop.
    EXPECT_EQ(OBJECT_DATA(1)->GETEVENTRECURSIVE(0, 0)->E_NUMBER(), 0);
}

TEST_F(CObjects, EventsAreInheritedFromParentAndGrandparent)
{
    addObjects(3);
    OBJECT_DATA(2)->O_PARENT = 1;
    OBJECT_DATA(1)->O_PARENT = 0;
    addCode(*OBJECT_DATA(0)->GETEVENTDIRECT(0, 0), "grandparent");
    EXPECT_TRUE(OBJECT_DATA(2)->HASEVENTRECURSIVE(0));
    EXPECT_FALSE(OBJECT_DATA(2)->HASEVENTDIRECT(0));
    EXPECT_EQ(OBJECT_DATA(2)->GETEVENTRECURSIVE(0, 0)->GETACTION(0)->ACT_CODESTRING, "grandparent");
    // The nearest event wins: once object 1 has its own, object 2 gets that one and the
    // grandparent's is hidden.
    addCode(*OBJECT_DATA(1)->GETEVENTDIRECT(0, 0), "parent");
    EXPECT_EQ(OBJECT_DATA(2)->GETEVENTRECURSIVE(0, 0)->GETACTION(0)->ACT_CODESTRING, "parent");
    EXPECT_FALSE(OBJECT_DATA(2)->HASEVENTRECURSIVE(8));
}

TEST_F(CObjects, DeletingAnObjectClearsParentsAndCollisions)
{
    addObjects(4);
    // This reference is used after the deletion, so the test also relies on object 3 staying where
    // it is when slot 2 is emptied.
    CObject& o = *OBJECT_DATA(3);
    o.O_PARENT = 2;
    addCode(*o.GETEVENTDIRECT(4, 2), "hit 2");
    addCode(*o.GETEVENTDIRECT(4, 1), "hit 1");
    ASSERT_TRUE(OBJECT_DELETE(2));
    EXPECT_EQ(o.O_PARENT, -100);
    EXPECT_FALSE(o.EVENTEXISTSDIRECT(4, 2));
    EXPECT_TRUE(o.EVENTEXISTSDIRECT(4, 1));
    EXPECT_EQ(OBJECT_NAME(2), "<undefined>");
}

TEST_F(CObjects, CleanUpDropsDeletedSprites)
{
    SPRITE_ADD();
    addObjects(1);
    CObject& o = *OBJECT_DATA(0);
    o.O_SPRITEINDEX = 0;
    // The tree shows an object by its sprite's icon.
    EXPECT_EQ(OBJECT_IMAGEINDEX(0), SPRITE_IMAGEINDEX(0));
    EXPECT_EQ(OBJECT_IMAGEINDEX(1), 0);
    // Only sprite 0 exists, so mask 3 names nothing and is reset to -1, while the valid sprite
    // index beside it is kept.
    o.O_MASK = 3;
    o.CLEANUP();
    EXPECT_EQ(o.O_SPRITEINDEX, 0);
    EXPECT_EQ(o.O_MASK, -1);
    SPRITE_DELETE(0);
    o.CLEANUP();
    EXPECT_EQ(o.O_SPRITEINDEX, -1);
}

TEST_F(CObjects, MergedObjectsMoveTheirReferences)
{
    // The project merged in: three objects, the last one referring to the others.
    addObjects(3);
    SPRITE_ADD();
    SPRITE_ADD();
    // Both sprites above are needed for index 1 to be valid here. After the merge these references
    // should have moved by 5 for objects and by 1 for sprites.
    CObject& m = *OBJECT_DATA(2);
    m.O_PARENT = 0;
    m.O_SPRITEINDEX = 1;
    addCode(*m.GETEVENTDIRECT(4, 1), "hit 1", 2);
    // References the file cannot satisfy, up to the largest index, come to name nothing.
    CObject& dangling = *OBJECT_DATA(1);
    dangling.O_PARENT = INT32_MAX;
    dangling.O_SPRITEINDEX = INT32_MAX;
    // With two sprites, 2 is just past the end. Shifted by 1 it becomes 3, equal to the sprite
    // count after the merge, so it must be dropped and not taken for a sprite.
    dangling.O_MASK = 2;
    addCode(*dangling.GETEVENTDIRECT(0, 0), "create", INT32_MAX);
    common::CStream merged = sectionOf(false);

    // The game merged into has five objects and, with the merged file's two, three sprites.
    OBJECT_INIT();
    addObjects(5);
    SPRITE_ADD();
    std::int32_t offset = -1;
    ASSERT_TRUE(OBJECT_MERGE(merged, offset));
    EXPECT_EQ(offset, 5);
    RMergeOffsets o;
    o.OBJECTINC = offset;
    o.SPRITEINC = 1;
    // The counts are taken after the merge so that they include the new objects: 5 + 3 = 8. Taken
    // earlier, 5 would be the limit and every shifted reference would seem out of range.
    o.OBJECTCOUNT = OBJECT_NUMBER();
    o.SPRITECOUNT = SPRITE_NUMBER();
    OBJECT_ADJUST(o);
    const CObject& moved = *OBJECT_DATA(7);
    EXPECT_EQ(moved.O_PARENT, 5);
    EXPECT_EQ(moved.O_SPRITEINDEX, 2);
    EXPECT_FALSE(moved.EVENTEXISTSDIRECT(4, 1));
    ASSERT_TRUE(moved.EVENTEXISTSDIRECT(4, 6));
    // GETEVENTDIRECT is not const because it may make the event it is asked for; here the event is
    // known to exist. Its action applied to object 2, now 2 + 5 = 7.
    EXPECT_EQ(const_cast<CObject&>(moved).GETEVENTDIRECT(4, 6)->GETACTION(0)->ACT_WHO, 7);
    const CObject& unsatisfied = *OBJECT_DATA(6);
    EXPECT_EQ(unsatisfied.O_PARENT, OBJECT_NO_PARENT);
    EXPECT_EQ(unsatisfied.O_SPRITEINDEX, -1);
    EXPECT_EQ(unsatisfied.O_MASK, -1);
    // Adding 5 to INT32_MAX would overflow a signed integer, so the shift has to detect this case
    // and end at no object.
    EXPECT_EQ(const_cast<CObject&>(unsatisfied).GETEVENTDIRECT(0, 0)->GETACTION(0)->ACT_WHO, OBJECT_NO_PARENT);
    // The objects that were there are left alone.
    EXPECT_EQ(OBJECT_DATA(0)->O_PARENT, -100);
}

TEST_F(CObjects, NamesStandForSelfOtherAndNoObject)
{
    addObjects(2);
    EXPECT_EQ(OBJECT_NAME(1), "object1");
    EXPECT_EQ(OBJECT_NAME(-1), "self");
    EXPECT_EQ(OBJECT_NAME(-2), "other");
    EXPECT_EQ(OBJECT_NAME(-100), "<undefined>");
    EXPECT_EQ(OBJECT_NAME(2), "<undefined>");
    EXPECT_EQ(OBJECT_FIND("self"), -1);
    EXPECT_EQ(OBJECT_FIND("other"), -2);
    EXPECT_EQ(OBJECT_FIND("object1"), 1);
    EXPECT_EQ(OBJECT_FIND("nothing"), -100);
    // Event names take the other object's name from this list.
    EXPECT_EQ(common::GET_EVENT_NAME(4, 1, OBJECT_NAME), "Collision Event with object object1");
}

TEST_F(CObjects, TheSectionSavesLoadsAndDuplicatesExactly)
{
    addObjects(3);
    CObject& o = *OBJECT_DATA(2);
    o.O_DEPTH = -7;
    o.O_SOLID = true;
    o.O_PARENT = 0;
    addCode(*o.GETEVENTDIRECT(7, 10), "user 0");
    addCode(*o.GETEVENTDIRECT(2, 11), "alarm");
    // Leaves a gap in the middle, so the section has to record the empty slot for objects 2 and 3
    // to keep their numbers when loaded.
    OBJECT_DELETE(1);
    // The copy goes to the end, as object 3, and does not fill the gap at 1.
    const std::int32_t copy = OBJECT_DUPLICATE(2);
    EXPECT_TRUE(OBJECT_DATA(copy)->EVENTEXISTSDIRECT(2, 11));
    common::CStream project = sectionOf(false);
    common::CStream game = sectionOf(true);
    EXPECT_EQ(project.bytes(), game.bytes());

    ASSERT_TRUE(OBJECT_LOAD(project));
    EXPECT_FALSE(OBJECT_EXISTS(1));
    EXPECT_EQ(OBJECT_DATA(2)->O_DEPTH, -7);
    EXPECT_EQ(OBJECT_NAME(3), "object3");
    common::CStream again = sectionOf(false);
    // Saving what was loaded must give the same bytes, which covers the fields and events not
    // checked one by one above.
    EXPECT_EQ(again.bytes(), game.bytes());
}

TEST_F(CObjects, TheRunnerReadsTheGameSectionUnchanged)
{
    addObjects(3);
    CObject& o = *OBJECT_DATA(2);
    o.O_DEPTH = 12;
    o.O_PERSISTENT = true;
    o.O_PARENT = 0;
    addCode(*o.GETEVENTDIRECT(0, 0), "x = 1", -2);
    addCode(*o.GETEVENTDIRECT(4, 1), "y = 2");
    addCode(*o.GETEVENTDIRECT(5, 65), "z = 3");
    OBJECT_DELETE(1);
    std::vector<std::optional<testing_support::RNamedRecord<common::RObjectRecord>>> read;
    ASSERT_TRUE(testing_support::readSectionRecords(sectionOf(true).bytes(), common::OBJECT_SECTION_VERSION, read));
    // The deleted object still takes a slot, read as an empty optional, so the index in this list
    // stays the object's number.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_FALSE(read[1].has_value());
    ASSERT_TRUE(read[2].has_value());
    EXPECT_EQ(read[2]->name, "object2");
    const common::RObjectRecord& r = read[2]->record;
    EXPECT_EQ(r.depth, 12);
    EXPECT_TRUE(r.persistent);
    EXPECT_EQ(r.parent, 0);
    // Events are grouped by type, each a pair of event number and event record, and only those
    // with actions were written.
    ASSERT_EQ(r.events[0].size(), 1u);
    EXPECT_EQ(r.events[0][0].second.actions[0].code, "x = 1");
    EXPECT_EQ(r.events[0][0].second.actions[0].appliesTo, -2);
    // The collision with the deleted object went with it.
    EXPECT_TRUE(r.events[4].empty());
    ASSERT_EQ(r.events[5].size(), 1u);
    EXPECT_EQ(r.events[5][0].first, 65);
}

TEST_F(CObjects, DamagedRecordsFailTheSection)
{
    addObjects(1);
    addCode(*OBJECT_DATA(0)->GETEVENTDIRECT(3, 2), "step");
    const std::vector<std::uint8_t> good = sectionOf(false).bytes();
    // The record starts after version, count, exists flag and the name "object0".
    const std::size_t record = 4 + 4 + 4 + 4 + 7;
    auto withInt = [&](std::size_t at, std::int32_t v) {
        // Each case starts from a copy of the good bytes and overwrites one integer, lowest byte
        // first, so only that field can make the load fail.
        std::vector<std::uint8_t> b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The last type is the ninth integer, 32 bytes in. Types 0 to 2 then have a lone -1 each,
    // which puts the number of the step event at 32 + 16, its version 4 bytes on and its action
    // count 4 after that.
    const Case cases[] = {
        {"section version", withInt(0, 401)},
        {"slot count", withInt(4, 1000000)},
        {"record version", withInt(record, 429)},
        {"last type above 10", withInt(record + 32, 11)},
        {"event number above the limit", withInt(record + 32 + 16, 100000)},
        {"event version", withInt(record + 32 + 20, 401)},
        {"action count", withInt(record + 32 + 24, 0x7FFFFFFF)},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::CStream in(c.bytes);
        EXPECT_FALSE(OBJECT_LOAD(in));
    }
    // The untouched bytes must still load, which shows that the failures above come from the
    // damage and that failed loads do not spoil the next one.
    common::CStream in(good);
    EXPECT_TRUE(OBJECT_LOAD(in));
}

TEST_F(CObjects, FuzzedSectionsNeverCrash)
{
    addObjects(2);
    addCode(*OBJECT_DATA(0)->GETEVENTDIRECT(4, 1), "hit");
    addCode(*OBJECT_DATA(1)->GETEVENTDIRECT(2, 3), "alarm");
    OBJECT_DATA(1)->O_PARENT = 0;
    const std::vector<std::uint8_t> seed = sectionOf(false).bytes();
    // A fixed seed makes the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 500; ++round) {
        const std::vector<std::uint8_t> bytes = testing_support::mutated(seed, random, round);
        common::CStream in(bytes);
        // Refusing damaged bytes is a fine result; the checks below are for sections that were
        // accepted.
        if (!OBJECT_LOAD(in)) continue;
        // Each event held came from a number and an event record of its own.
        std::size_t held = 0;
        for (std::int32_t i = 0; i < OBJECT_NUMBER(); ++i) {
            if (CObject* o = OBJECT_DATA(i)) {
                // The results do not matter here. Damaged parents may form loops or point outside
                // the list, and both walks have to end regardless.
                o->HASEVENTRECURSIVE(0);
                o->CHECKPARENTLOOP();
                for (std::int32_t t = 0; t < common::EV_TYPE_COUNT; ++t) held += o->heldEvents(t);
            }
        }
        // An event costs at least its 4-byte number plus the smallest event record, so the input
        // size limits how many can be held, whatever numbers it names.
        EXPECT_LE(held, bytes.size() / std::size_t(4 + EVENT_MIN_BYTES));
    }
}
