// The action interpreter's control flow, applies-to, requests and dispatch through parents.
#include <gtest/gtest.h>

#include "Quon70/Files/Event/Event_TestTools.h"

namespace quon::test {
namespace {

using common::EV_COLLISION;
using common::EV_STEP;

TEST_F(EventTest, ControlFlowOfActionLists)
{
    struct Case {
        const char* list;
        const char* ran;
    };
    const Case cases[] = {
        {"a b c", "abc"},
        // An else belongs to the question whose governed action ends right before it.
        {"?1 x else y", "x"},
        {"?0 x else y", "y"},
        {"?1 ?0 x else y", "y"},
        {"?1 ?1 x else y", "x"},
        // The inner question goes with X when A is false, so the else is A's.
        {"?0 ?1 x else y", "y"},
        {"!?1 x else y", "y"},
        {"!?0 x else y", "x"},
        {"?0 x y", "y"},
        {"?0 { a b } else { c } d", "cd"},
        {"?1 { a b } else { c } d", "abd"},
        {"{ a { b } c } d", "abcd"},
        {"?0 { a { b } c } d", "d"},
        // An else after a plain action and an end block outside a block do nothing.
        {"a else b", "ab"},
        {"} a", "a"},
        {"{ a b", "ab"},
        // Repeat counts are rounded halves to even.
        {"*2.5 a b", "aab"},
        {"*3.5 a", "aaaa"},
        {"*0.4 a b", "b"},
        {"*-3 a b", "b"},
        {"*3 { a b } c", "abababc"},
        {"*2 ?1 a b", "aab"},
        {"*2 *2 a b", "aaaab"},
        // Exit ends the whole event, from blocks and repeats too.
        {"a exit b", "a"},
        {"*3 { a exit b } c", "a"},
        {"?1 { a { exit } } b", "a"},
        {"?0 exit b", "b"},
        // A question without a governed action ends the event.
        {"a ?1", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(runEvent(*event(c.list)), c.ran);
    }
}

TEST_F(EventTest, SkipFindsTheEndOfWhatAnActionGoverns)
{
    const auto e = event("?1 { a ?0 b } c *2 d e");
    const std::int32_t expected[] = {6, 6, 3, 5, 5, 6, 7, 9, 9, 10};
    for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(SKIPACTION(*e, i), expected[i]) << i;
    EXPECT_EQ(SKIPACTION(*e, 10), ACTION_STOP);
    EXPECT_EQ(SKIPACTION(*e, -1), ACTION_STOP);
}

// Calls F with nearly all of the stack in use, as deep script calls would leave it.
template <class F>
void nearStackEnd(F&& f)
{
    volatile char pad[4096];
    pad[0] = 1;
    if (CODE_STACK_FITS(16)) nearStackEnd(f);
    else f();
    pad[1] = pad[0];
}

TEST_F(EventTest, DeeplyNestedListsEndWithoutOverflow)
{
    // Blocks nested deeper than the stack left allows: skipping is flat, running stops.
    std::string list;
    for (int i = 0; i < 20000; ++i) list += "{ ";
    list += "a";
    const auto e = event(list);
    EXPECT_GT(SKIPACTION(*e, 0), e->E_NUMBER());
    testing_support::LogCapture log;
    std::string ran = "-";
    nearStackEnd([&] { ran = runEvent(*e); });
    EXPECT_EQ(ran, "");
    ASSERT_FALSE(log.entries().empty());
    EXPECT_NE(log.entries().back().message.find(RECURSION_TOO_DEEP), std::string::npos);
    // With the stack free, the same list runs to its end.
    EXPECT_EQ(runEvent(*event("{ { { a } } } b")), "ab");
}

TEST_F(EventTest, AppliesToOtherSwapsSelfAndOther)
{
    RActionRecord a;
    a.exeType = EXECUTE_FUNCTION;
    a.function = "test_who";
    a.useApplyTo = true;
    struct Case {
        std::int32_t who;
        bool useApplyTo;
        const char* ran;
    };
    // self is instance 1 of object 0, other instance 2 of object 1.
    add(100003, 1);
    add(100004, 1)->SET_MARKED(true);
    object("obj0", -1);
    object("obj1", -1);
    object("obj2", -1);
    const Case cases[] = {
        {-1, true, "(1/2)"},  {-2, true, "(2/1)"},  {-2, false, "(1/2)"},
        {1, true, "(2/2)(3/2)"}, {2, true, ""},  {3, true, ""}, {-3, true, ""}, {100001, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        a.who = c.who;
        a.useApplyTo = c.useApplyTo;
        auto e = std::make_unique<CEvent>();
        common::CStream s(eventRecord({actionRecord(a)}));
        ASSERT_TRUE(e->LOADFROMSTREAM(s));
        ASSERT_TRUE(e->COMPILE());
        EXPECT_EQ(runEvent(*e), c.ran);
    }
}

TEST_F(EventTest, QuestionsAppliedToAnObjectNeedEveryInstance)
{
    object("obj0", -1);
    object("obj1", -1);
    object("obj2", -1);
    add(100003, 1)->I_X = 1;
    other->I_X = 0;
    struct Case {
        std::int32_t who;
        const char* question;
        bool isNot;
        const char* ran;
    };
    // Instances of object 1: x = 0 then x = 1. Object 2 has none.
    const Case cases[] = {
        {1, "x", false, "n"},  {1, "x + 1", false, "y"},  {1, "x", true, "n"},
        {1, "x - 5", true, "y"}, {2, "0", false, "y"},     {2, "0", true, "y"},
        {-3, "0", false, "y"}, {-2, "x", false, "n"},      {-1, "1", true, "n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.who) + " " + c.question);
        RActionRecord q = shorthandAction("?1");
        q.args[0] = c.question;
        q.useApplyTo = true;
        q.who = c.who;
        q.isNot = c.isNot;
        auto e = std::make_unique<CEvent>();
        common::CStream s(eventRecord({actionRecord(q), actionRecord(shorthandAction("y")),
                                       actionRecord(shorthandAction("else")), actionRecord(shorthandAction("n"))}));
        ASSERT_TRUE(e->LOADFROMSTREAM(s));
        ASSERT_TRUE(e->COMPILE());
        EXPECT_EQ(runEvent(*e), c.ran);
    }
}

TEST_F(EventTest, APendingRequestEndsTheEventAndStartsNoOther)
{
    object("obj0", -1, {{EV_STEP, 0, "a code:test_request() b"}, {EV_STEP, 1, "c"}});
    PERFORM_EVENT(self, other, EV_STEP, 0);
    EXPECT_EQ(notes(), "a");
    PERFORM_EVENT(self, other, EV_STEP, 1);
    PERFORM_EVENT_ALL(EV_STEP, 1);
    EXPECT_EQ(notes(), "a");
    NEW_ROOM = -1;
    PERFORM_EVENT(self, other, EV_STEP, 1);
    EXPECT_EQ(notes(), "ac");
}

TEST_F(EventTest, AllInstancesInRoomOrderSkippingDestroyed)
{
    object("obj0", -1, {{EV_STEP, 0, "code:test_who()"}});
    object("obj1", -1, {{EV_STEP, 0, "code:test_note(\"b\")"}});
    add(100003, 0)->SET_MARKED(true);
    add(100004, 0);
    PERFORM_EVENT_ALL(EV_STEP, 0);
    EXPECT_EQ(notes(), "(1/1)b(4/4)");
    notes().clear();
    PERFORM_EVENT(nullptr, other, EV_STEP, 0);
    EXPECT_EQ(notes(), "");
}

TEST_F(EventTest, EventsAreFoundThroughTheParentChain)
{
    // C (2) -> B (1) -> A (0); only A has the step event.
    object("A", -1, {{EV_STEP, 0, "code:test_context()"}});
    object("B", 0);
    object("C", 1, {{EV_STEP, 1, "code:test_context()"}});
    self->I_OBJECTINDEX = 2;
    PERFORM_EVENT(self, other, EV_STEP, 0);
    PERFORM_EVENT(self, other, EV_STEP, 1);
    EXPECT_EQ(notes(), "[0 3 0][2 3 1]");
    // An event whose actions were cleared is absent: the parent's runs instead.
    OBJECT_DATA(1)->CREATEEVENT(EV_STEP, 0)->ADDCODEACTION("test_note(\"b\")");
    ASSERT_TRUE(OBJECT_DATA(1)->GETEVENTDIRECT(EV_STEP, 0)->COMPILE());
    notes().clear();
    PERFORM_EVENT(self, other, EV_STEP, 0);
    OBJECT_DATA(1)->CREATEEVENT(EV_STEP, 0)->CLEAR();
    PERFORM_EVENT(self, other, EV_STEP, 0);
    EXPECT_EQ(notes(), "b[0 3 0]");
    std::int32_t defining = -7;
    EXPECT_NE(FIND_EVENT(2, EV_STEP, 0, defining), nullptr);
    EXPECT_EQ(defining, 0);
    EXPECT_EQ(FIND_EVENT(2, EV_STEP, 2, defining), nullptr);
    EXPECT_EQ(FIND_EVENT(9, EV_STEP, 0, defining), nullptr);
    EXPECT_EQ(FIND_EVENT(-1, EV_STEP, 0, defining), nullptr);
}

TEST_F(EventTest, InheritedEventRunsTheParentsOnce)
{
    // C -> B -> A; B and A have the step event, B's calls the inherited one, A's too.
    object("A", -1, {{EV_STEP, 0, "code:test_context() code:test_inherited()"}});
    object("B", 0, {{EV_STEP, 0, "code:test_context() code:test_inherited() code:test_context()"}});
    object("C", 1);
    self->I_OBJECTINDEX = 2;
    ERROR_CONTEXT().CURRENT_OBJECT = 42;
    PERFORM_EVENT(self, other, EV_STEP, 0);
    EXPECT_EQ(notes(), "[1 3 0][0 3 0][1 3 0]");
    // The globals are put back when the event ends.
    EXPECT_EQ(ERROR_CONTEXT().CURRENT_OBJECT, 42);
}

TEST_F(EventTest, CollisionEventsAnswerForDescendantsOfTheOther)
{
    // 0 A has a collision with 2 C; 1 B (child of A) has none; 3 D is C's child;
    // 4 X has collisions with 5 P and with 6 Q; 6 Q is P's child, 7 R is also P's child.
    object("A", -1, {{EV_COLLISION, 2, "code:test_context()"}});
    object("B", 0);
    object("C", -1);
    object("D", 2);
    object("X", -1, {{EV_COLLISION, 5, "code:test_note(\"p\")"}, {EV_COLLISION, 6, "code:test_note(\"q\")"}});
    object("P", -1);
    object("Q", 5);
    object("R", 5);
    struct Case {
        std::int32_t object, otherObject;
        const char* ran;
    };
    const Case cases[] = {
        {1, 2, "[0 4 2]"}, {1, 3, "[0 4 3]"}, {0, 3, "[0 4 3]"}, {2, 0, ""},
        {4, 6, "q"}, {4, 7, "p"}, {4, 5, "p"}, {4, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.object) + " with " + std::to_string(c.otherObject));
        notes().clear();
        PERFORM_EVENT_OBJECT(self, other, c.object, EV_COLLISION, c.otherObject);
        EXPECT_EQ(notes(), c.ran);
        EXPECT_EQ(OBJECT_DATA(c.object)->GETEVENTRECURSIVE(EV_COLLISION, c.otherObject) != nullptr,
                  std::string(c.ran) != "");
    }
    CREATE_OBJECT_LISTS();
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (std::int32_t i = 0; i < OBJ_COL_NUMB; ++i) pairs.emplace_back(OBJ_COL_PAIRS[i].OBJ1, OBJ_COL_PAIRS[i].OBJ2);
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {
        {0, 2}, {0, 3}, {1, 2}, {1, 3}, {4, 5}, {4, 6}, {4, 7}};
    EXPECT_EQ(pairs, expected);
}

TEST_F(EventTest, TimeLineMomentsRunAsTheirOwnEventType)
{
    auto t = std::make_unique<CTimeLine>();
    t->ADDMOMENT(7);
    t->GETEVENT(0)->ADDCODEACTION("test_context()");
    ASSERT_TRUE(t->GETEVENT(0)->GETACTION(0)->COMPILE());
    TIMELINES().put(0, "tl_a", nullptr);
    TIMELINES().put(1, "tl_b", std::move(t));
    ERROR_CONTEXT().CURRENT_OBJECT = 5;
    PERFORM_EVENT_TIMELINE(self, other, 1, 0);
    PERFORM_EVENT_TIMELINE(self, other, 1, 1);
    PERFORM_EVENT_TIMELINE(self, other, 0, 0);
    EXPECT_EQ(notes(), "[1 100000 7]");
    EXPECT_EQ(ERROR_CONTEXT().CURRENT_OBJECT, 5);
}

TEST_F(EventTest, RunTimeErrorsNameTheActionEventAndObject)
{
    testing_support::LogCapture log;
    object("obj_main", -1, {{common::EV_KEYPRESS, 65, "a code:noone.x=1"}});
    auto t = std::make_unique<CTimeLine>();
    t->ADDMOMENT(3);
    t->GETEVENT(0)->ADDCODEACTION("noone.x = 1");
    ASSERT_TRUE(t->GETEVENT(0)->GETACTION(0)->COMPILE());
    TIMELINES().put(0, "tl_main", std::move(t));
    PERFORM_EVENT(self, other, common::EV_KEYPRESS, 65);
    PERFORM_EVENT_TIMELINE(self, other, 0, 0);
    std::vector<std::string> heads;
    for (const auto& entry : log.entries())
        if (entry.location == "Error_Show") heads.push_back(entry.message.substr(0, entry.message.find(":\r\n")));
    const std::vector<std::string> expected = {
        "ERROR in\r\naction number 2\r\nof Key Press Event for A-key Key\r\nfor object obj_main",
        "ERROR in\r\naction number 1\r\nat time step 3\r\nof time line tl_main",
    };
    EXPECT_EQ(heads, expected);
}

}  // namespace
}  // namespace quon::test
