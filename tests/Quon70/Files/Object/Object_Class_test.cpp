// Object records, their events, the parent chain and the per-event object lists.
#include <gtest/gtest.h>

#include "Quon70/Files/Event/Event_TestTools.h"

namespace quon::test {
namespace {

using common::EV_ALARM;
using common::EV_COLLISION;
using common::EV_KEYBOARD;
using common::EV_KEYRELEASE;
using common::EV_STEP;

// Checks how objects are read, looked up and indexed by event. The loading tests describe a record
// in plain fields, turn it into bytes and read it back through a stream, once whole and then with
// one value spoiled at a time. The other tests fill the shared object registry directly, where the
// order of creation decides the indices that parents refer to. The per-event lists are derived
// from that registry, so CREATE_OBJECT_LISTS has to run after the objects and events are in place
// and before the lists are read.
Bytes noteEvent(const std::string& list) { return shorthandEvent(list); }

bool loadObject(const Bytes& bytes, CObject& o)
{
    // The stream lives only for this call, so a caller learns whether loading worked but not
    // whether the stream itself failed. A test that needs the latter makes its own stream.
    common::CStream s(bytes);
    return o.LOADFROMSTREAM(s);
}

TEST_F(EventTest, ObjectRecordsOfBothVersions)
{
    RObjectRecord r;
    r.sprite = 4;
    r.solid = true;
    r.visible = false;
    r.depth = -20;
    r.persistent = true;
    r.parent = 2;
    r.mask = 7;
    // Eleven slots cover types 0 to 10, so the event constants can index the vector directly. That
    // makes 11 the first type out of range in the checks below.
    r.events.resize(11);
    // Number 2 is stored before number 0 and number 1 is left out, so a lookup that went by
    // position instead of event number would give wrong answers below.
    r.events[EV_STEP] = {{2, noteEvent("c")}, {0, noteEvent("a b")}};
    r.events[EV_KEYRELEASE] = {{65, noteEvent("k")}};
    r.events[EV_ALARM] = {{3, eventRecord({})}};
    CObject o;
    ASSERT_TRUE(loadObject(objectRecord(r), o));
    EXPECT_EQ(o.O_SPRITEINDEX, 4);
    EXPECT_TRUE(o.O_SOLID);
    EXPECT_FALSE(o.O_VISIBLE);
    EXPECT_EQ(o.O_DEPTH, -20);
    EXPECT_TRUE(o.O_PERSISTENT);
    EXPECT_EQ(o.O_PARENT, 2);
    EXPECT_EQ(o.O_MASK, 7);
    ASSERT_NE(o.GETEVENTDIRECT(EV_STEP, 0), nullptr);
    // The 2 fits the two entries of "a b" given to step 0. Step 2 was given just "c", so this also
    // shows that the right one of the two events came back.
    EXPECT_EQ(o.GETEVENTDIRECT(EV_STEP, 0)->E_NUMBER(), 2);
    EXPECT_NE(o.GETEVENTDIRECT(EV_STEP, 2), nullptr);
    EXPECT_EQ(o.GETEVENTDIRECT(EV_STEP, 1), nullptr);
    EXPECT_NE(o.GETEVENTDIRECT(EV_KEYRELEASE, 65), nullptr);
    // An event without actions is absent.
    EXPECT_EQ(o.GETEVENTDIRECT(EV_ALARM, 3), nullptr);
    // The only alarm in the record had no actions, so the whole type counts as having no events.
    EXPECT_FALSE(o.HASEVENTDIRECT(EV_ALARM));
    EXPECT_TRUE(o.HASEVENTDIRECT(EV_STEP));
    // Type 11 and number -1 lie just outside the valid ranges. Lookups answer false or null for
    // them, and CREATEEVENT returns null instead of making an event.
    EXPECT_FALSE(o.HASEVENTDIRECT(11));
    EXPECT_EQ(o.GETEVENTDIRECT(EV_STEP, -1), nullptr);
    EXPECT_EQ(o.GETEVENTDIRECT(11, 0), nullptr);
    EXPECT_EQ(o.CREATEEVENT(11, 0), nullptr);
    EXPECT_EQ(o.CREATEEVENT(EV_STEP, -1), nullptr);

    // Version 400 has no type count and stands for types 0 to 8: nine blocks.
    r.version = 400;
    // The object still holds key release 65 from the first load. With the event gone from the
    // record, the null further down shows that loading drops what the object held before.
    r.events[EV_KEYRELEASE].clear();
    Bytes old = objectRecord(r);
    ASSERT_TRUE(loadObject(old, o));
    EXPECT_NE(o.GETEVENTDIRECT(EV_STEP, 2), nullptr);
    EXPECT_EQ(o.GETEVENTDIRECT(EV_KEYRELEASE, 65), nullptr);
    // Loading starts from the defaults.
    r.version = 430;
    // Here the vector itself is emptied, not just its entries, and the record still loads. The
    // step events left by the version 400 load must be gone afterwards.
    r.events.clear();
    r.parent = -100;
    ASSERT_TRUE(loadObject(objectRecord(r), o));
    EXPECT_FALSE(o.HASEVENTDIRECT(EV_STEP));
}

TEST_F(EventTest, DamagedObjectRecordsFail)
{
    // The flag cutShort is the expected state of the stream after the failed load: false when a
    // value was read and rejected, true when the bytes ran out.
    struct Case {
        const char* what;
        Bytes bytes;
        bool cutShort;
    };
    // Builds a record holding a single event. The vector keeps eleven slots whatever lastType
    // says, so a case can write a last type of 11 while the event itself stays in a valid slot.
    auto withEvent = [](std::int32_t type, std::int32_t number, const Bytes& event, std::int32_t lastType = 10) {
        RObjectRecord r;
        r.lastType = lastType;
        r.events.resize(11);
        r.events[static_cast<std::size_t>(type)] = {{number, event}};
        return objectRecord(r);
    };
    RActionRecord action = shorthandAction("a");
    // Each change is applied to a copy, so every case starts from the same valid action and
    // differs from it in one respect.
    auto actionWith = [&](auto change) {
        RActionRecord a = action;
        change(a);
        return eventRecord({actionRecord(a)});
    };
    // Version 430 loads in the test above, so 431 is rejected for the version alone.
    RObjectRecord badVersion;
    badVersion.version = 431;
    Bytes cut = withEvent(EV_STEP, 0, noteEvent("a b"));
    // The record is well formed up to the cut; taking 30 bytes off its end makes the reader run
    // out of data.
    cut.resize(cut.size() - 30);
    // In the last case the event has version 400 and announces 1000 actions, but no action
    // follows. Only the rest of the object record is left to read, so the stream runs out.
    const Case cases[] = {
        {"object version", objectRecord(badVersion), false},
        {"last type above 10", withEvent(EV_STEP, 0, noteEvent("a"), 11), false},
        {"event number above 65535", withEvent(EV_COLLISION, 65536, noteEvent("a")), false},
        {"event version", withEvent(EV_STEP, 0, eventRecord({}, 401)), false},
        {"action version", withEvent(EV_STEP, 0, actionWith([](RActionRecord& a) { a.version = 441; })), false},
        {"nine arguments", withEvent(EV_STEP, 0, actionWith([](RActionRecord& a) { a.argCount = 9; })), false},
        {"negative arguments", withEvent(EV_STEP, 0, actionWith([](RActionRecord& a) { a.argCount = -1; })), false},
        {"nine kinds", withEvent(EV_STEP, 0, actionWith([](RActionRecord& a) { a.argKinds.push_back(0); })), false},
        {"nine texts", withEvent(EV_STEP, 0, actionWith([](RActionRecord& a) { a.args.push_back("x"); })), false},
        {"record cut short", cut, true},
        {"action count past the end", withEvent(EV_STEP, 0, Writer().i(400).i(1000).bytes()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CObject o;
        // The stream is made here and not through loadObject, because its failed state is checked
        // after the load.
        common::CStream in(c.bytes);
        EXPECT_FALSE(o.LOADFROMSTREAM(in));
        // Data cut short fails the stream too, for the loader to report as unreadable.
        EXPECT_EQ(in.failed(), c.cutShort);
    }
    // The largest event number and exactly eight arguments load.
    CObject o;
    // 65535 is the counterpart of the rejected 65536, and the eight arguments below are that of
    // the rejected nine. Together they pin each limit from both sides.
    EXPECT_TRUE(loadObject(withEvent(EV_COLLISION, 65535, noteEvent("a")), o));
    EXPECT_NE(o.GETEVENTDIRECT(EV_COLLISION, 65535), nullptr);
    EXPECT_TRUE(loadObject(withEvent(EV_STEP, 0, actionWith([](RActionRecord& a) { a.argCount = 8; })), o));
}

TEST_F(EventTest, ObjectSectionReportsTheRecordThatFails)
{
    RObjectRecord bad;
    bad.version = 399;
    struct Case {
        std::int32_t version;
        bool secondGood;
        bool loads;
        std::vector<std::string> log;
    };
    // A bad object record logs two lines, first the record's own complaint and then the name of
    // the object. The unsupported section version 401 fails without logging anything.
    const Case cases[] = {
        {400, true, true, {}},
        {400, false, false, {"CObject.LoadFromStream: INVALID Version No. : 399", "Object_Load: UNABLE to Load : obj_b"}},
        {401, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        testing_support::LogCapture log;
        Writer w;
        // The section holds its version and a slot count, then for each slot a flag, followed by a
        // name and a record only if the flag is true. Slot 1 is false and so has neither.
        w.i(c.version).i(3).b(true).str("obj_a").raw(objectRecord({})).b(false);
        w.b(true).str("obj_b").raw(c.secondGood ? objectRecord({}) : objectRecord(bad));
        common::CStream s(w.bytes());
        EXPECT_EQ(OBJECT_LOAD(s), c.loads);
        std::vector<std::string> lines;
        for (const auto& e : log.entries()) lines.push_back(e.location + ": " + e.message);
        EXPECT_EQ(lines, c.log);
        // The registry is examined only after a successful load.
        if (!c.loads) continue;
        // The empty slot counts towards the number and keeps its index, so obj_b is found at 2,
        // not 1.
        EXPECT_EQ(OBJECT_NUMBER(), 3);
        EXPECT_EQ(OBJECT_NAME(1), "<undefined>");
        EXPECT_EQ(OBJECT_FIND("obj_b"), 2);
    }
}

TEST_F(EventTest, ObjectRegistry)
{
    for (int i = 0; i < 7; ++i) object("o" + std::to_string(i), -1);
    EXPECT_EQ(OBJECT_ADD(), 7);
    EXPECT_EQ(OBJECT_NAME(7), "__newobject7");
    EXPECT_TRUE(OBJECT_DELETE(3));
    EXPECT_FALSE(OBJECT_DELETE(3));
    EXPECT_FALSE(OBJECT_EXISTS(3));
    EXPECT_EQ(OBJECT_FIND("o3"), -1);
    // Deleting leaves the slot in place: seven objects exist, but the number stays at 8, one above
    // the highest index.
    EXPECT_EQ(OBJECT_NUMBER(), 8);
}

TEST_F(EventTest, ParentChains)
{
    // 3 -> 2 -> 1 -> 0; 4 has a deleted parent; 5 and 6 are each other's parents; 7 its own.
    object("A", -1, {{common::EV_DRAW, 0, "a"}});
    object("B", 0);
    object("C", 1);
    object("D", 2);
    object("E", 9);
    object("F", 6);
    object("G", 5);
    object("H", 7);
    struct Case {
        std::int32_t object, ancestor;
        bool descends;
    };
    // An object is not its own descendant in a plain chain (3 of 3), but it is when the chain
    // leads back to it: 5 goes to 6 and back to 5, and 7 goes to itself. Parent 9 has no object,
    // so 4 does not descend from it.
    const Case cases[] = {
        {3, 0, true}, {3, 2, true}, {3, 3, false}, {0, 3, false}, {4, 9, false},
        {5, 6, true}, {5, 5, true}, {5, 0, false}, {7, 7, true}, {7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.object) + " of " + std::to_string(c.ancestor));
        EXPECT_EQ(OBJECT_DATA(c.object)->ISDECENDENTOF(c.ancestor), c.descends);
    }
    EXPECT_TRUE(OBJECT_DATA(3)->HASEVENTRECURSIVE(common::EV_DRAW));
    EXPECT_FALSE(OBJECT_DATA(4)->HASEVENTRECURSIVE(common::EV_DRAW));
    // Loops end: nothing is found, and the lists are built.
    EXPECT_FALSE(OBJECT_DATA(5)->HASEVENTRECURSIVE(common::EV_DRAW));
    EXPECT_EQ(OBJECT_DATA(6)->GETEVENTRECURSIVE(EV_COLLISION, 5), nullptr);
    EXPECT_EQ(OBJECT_DATA(7)->GETEVENTRECURSIVE(EV_STEP, 0), nullptr);
    CREATE_OBJECT_LISTS();
    // Objects 0 to 3 count, the last three by inheriting the draw event from 0. Objects 4 to 7
    // never reach it.
    EXPECT_EQ(OBJ_NUMB_EVENT[common::EV_DRAW][0], 4);
    // A chain that loops through a collision's other object ends too.
    OBJECT_DATA(0)->CREATEEVENT(EV_COLLISION, 6)->ADDCODEACTION("x = 1");
    // Object 0 has a collision with 6, not with 5. Object 3 finds it by going up its own chain to
    // 0 and up the other object's chain from 5 to 6, although 5 and 6 loop.
    EXPECT_NE(OBJECT_DATA(3)->GETEVENTRECURSIVE(EV_COLLISION, 5), nullptr);
}

TEST_F(EventTest, PerEventObjectLists)
{
    // 0 has step and alarm 12 and 13; 1 (child of 0) adds key 200 and key 128; 2 has only
    // an empty step event, which is absent, so its parent 3's step counts.
    object("A", -1, {{EV_STEP, 0, "a"}, {EV_ALARM, 12, "a"}, {EV_ALARM, 13, "a"}});
    object("B", 0, {{EV_KEYBOARD, 200, "a"}, {EV_KEYBOARD, 128, "a"}});
    object("C", 3, {{EV_STEP, 0, ""}});
    object("D", -1, {{EV_STEP, 0, "a"}, {common::EV_OTHER, 10, "a"}});
    // Index 4 stays empty, so building the lists has to step over a gap.
    OBJECTS().put(5, "F", std::make_unique<CObject>());
    OBJECT_DATA(5)->O_PARENT = 0;
    CREATE_OBJECT_LISTS();
    // Only the first OBJ_NUMB_EVENT entries of a list count, so the copy stops there.
    auto list = [](std::int32_t type, std::int32_t number) {
        const auto& l = OBJ_HAS_EVENT[type][number];
        return std::vector<std::int32_t>(l.begin(), l.begin() + OBJ_NUMB_EVENT[type][number]);
    };
    using V = std::vector<std::int32_t>;
    // Objects 1 and 5 are listed through their parent 0, and 2 through its parent 3.
    EXPECT_EQ(list(EV_STEP, 0), (V{0, 1, 2, 3, 5}));
    EXPECT_EQ(list(EV_STEP, 1), V{});
    EXPECT_EQ(list(EV_ALARM, 12), (V{0, 1, 5}));
    // Object 0 does have alarm 13, but the lists leave it out while alarm 12 is in.
    EXPECT_EQ(OBJ_NUMB_EVENT[EV_ALARM][13], 0);
    EXPECT_EQ(list(EV_KEYBOARD, 128), V{1});
    EXPECT_EQ(OBJ_NUMB_EVENT[EV_KEYBOARD][200], 0);
    // Key 200 is missing from the lists only; the event itself is still on the object.
    EXPECT_NE(OBJECT_DATA(1)->GETEVENTDIRECT(EV_KEYBOARD, 200), nullptr);
    EXPECT_EQ(list(common::EV_OTHER, 10), (V{2, 3}));
    // Rebuilt after events change.
    OBJECT_DATA(3)->CREATEEVENT(EV_STEP, 0)->CLEAR();
    CREATE_OBJECT_LISTS();
    // Emptying the step of 3 also takes out 2, which had inherited it.
    EXPECT_EQ(list(EV_STEP, 0), (V{0, 1, 5}));
    EXPECT_EQ(OBJ_COL_NUMB, 0);
}

}  // namespace
}  // namespace quon::test
