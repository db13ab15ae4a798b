// The data-structure built-ins, called from script code: ids, bad ids, arguments and
// results.
#include "Function/Function_Data_Structures.h"

#include <gtest/gtest.h>

#include <string>

#include "../Code/Exec_TestTools.h"
#include "Names/Names_Builtin.h"
#include "Support/Support_Random.h"
#include "support/LogCapture.h"

namespace quon {
namespace {

// One script and the value it must return. Texts keep their quotes in expected, so '10' is a text
// of two characters while a bare 0 is a real; a result of the right digits but the wrong type does
// not match.
struct Case {
    const char* program;
    const char* expected;  // the result as the test tools write it
};

// Runs scripts through ExecTest with the structure tables and the random generator set back before
// and after each test, since both outlive a fixture object. The log member is built anew for each
// test, so messages do not carry over from one test to another.
class DataStructureFunctions : public test::ExecTest {
protected:
    void SetUp() override
    {
        // The base is set up before the resets and, in TearDown, torn down after them, so both
        // resets run while the base's state is still in place.
        ExecTest::SetUp();
        DS_RESET();
        RANDOM_RESET();
    }
    void TearDown() override
    {
        // Structures a script leaves undestroyed are dropped here, as the programs rarely destroy
        // what they create. Without this, a later test in the same process could find ids already
        // taken.
        DS_RESET();
        RANDOM_RESET();
        ExecTest::TearDown();
    }
    // The result of a program that ends in "return ...".
    std::string value(const std::string& program) { return run(program); }
    // Each program from a fresh start of the tables.
    template <std::size_t N>
    void expectPrograms(const Case (&cases)[N])
    {
        // Resets the structures per program, not just per test: the tables count on the first id
        // of every kind being 0. The log is left alone, so a check for an empty log after this
        // loop covers all the programs together.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.program);
            DS_RESET();
            // The run result puts "ok:" before the value, so an expected '024' is compared as
            // ok:'024'. Adding it here keeps the tables short and makes a run without that mark
            // fail.
            std::string expected = "ok:";
            expected += c.expected;
            EXPECT_EQ(value(c.program), expected);
        }
    }
    // The messages reported, as far as the action context lets them be seen.
    std::vector<std::string> reported() const
    {
        std::vector<std::string> out;
        for (const auto& e : log.entries()) {
            // Looks for the last blank line, so whatever context stands before it is cut even if
            // that has blank lines of its own. The + 4 steps over the two line ends; a message
            // with no blank line is kept whole.
            const std::size_t p = e.message.rfind("\r\n\r\n");
            out.push_back(p == std::string::npos ? e.message : e.message.substr(p + 4));
        }
        return out;
    }
    testing_support::LogCapture log;
};


// Checks that the function table a script call goes through holds the same routine as the handler
// list of this module, for each built-in whose name starts with ds_.
TEST_F(DataStructureFunctions, EveryNameHasItsHandler)
{
    int names = 0;
    for (const auto& f : common::BUILTIN_FUNCTIONS) {
        const std::string name(f.name);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (name.rfind("ds_", 0) != 0) continue;
        ++names;
        SCOPED_TRACE(name);
        EXPECT_EQ(THE_FUNCTIONS[FUNCTION_FIND_BUILTIN(name)].F_ROUTINE, BUILTIN_ROUTINE(DS_FUNCTIONS(), name));
        // Needed beside the comparison above, which would also hold if both lookups gave null.
        EXPECT_NE(BUILTIN_ROUTINE(DS_FUNCTIONS(), name), nullptr);
    }
    // Keeps the test from passing without having checked a single name.
    EXPECT_GT(names, 0);
}

TEST_F(DataStructureFunctions, IdsAreReusedLowestFirst)
{
    // In the first program ids 0 to 3 are in use, then 2 and 0 are freed; the next three creations
    // fill 0, then 2, and then go on to 4. In the rounding program 0.5 gives 0, 1.5 gives 2 and
    // -0.4 gives 0, so list 1 is never read.
    const Case cases[] = {
        {"var a, b, c, d; a = ds_stack_create(); b = ds_stack_create(); c = ds_stack_create(); d = ds_stack_create();"
         "ds_stack_destroy(2); ds_stack_destroy(0);"
         "return string(ds_stack_create()) + string(ds_stack_create()) + string(ds_stack_create())",
         "'024'"},
        // Each kind counts its own ids.
        {"var s, l; s = ds_stack_create(); l = ds_list_create(); ds_list_add(l, 7); ds_stack_destroy(s);"
         "return string(s) + string(l) + string(ds_list_find_value(0, 0))",
         "'007'"},
        // Ids round halves to even.
        {"ds_list_create(); ds_list_create(); ds_list_create(); ds_list_add(0, 'zero'); ds_list_add(2, 'two');"
         "return ds_list_find_value(0.5, 0) + ds_list_find_value(1.5, 0) + ds_list_find_value(-0.4, 0)",
         "'zerotwozero'"},
        // A destroyed id handed out again is the new structure.
        {"var q; q = ds_queue_create(); ds_queue_destroy(q); q = ds_queue_create(); ds_queue_enqueue(q, 3);"
         "ds_queue_destroy(q); return ds_queue_create()",
         "0"},
    };
    expectPrograms(cases);
    EXPECT_TRUE(log.entries().empty());
}

// A call on an id that is not in use reports once, yields the real 0 and lets the script go on:
// after destroying the same stack twice, the program still returns its 5.
TEST_F(DataStructureFunctions, BadIdsReportAndGiveRealZero)
{
    struct Bad {
        const char* program;
        const char* expected;
        // Counts failing calls, not bad ids: ds_map_copy(4, 7) has two bad ids but reports once,
        // while the sum of three reads on missing structures reports three times.
        int reports;
    };
    const Bad cases[] = {
        {"return ds_stack_pop(0)", "0", 1},
        {"var s; s = ds_stack_create(); ds_stack_push(s, 'x'); ds_stack_destroy(s); return ds_stack_pop(s)", "0", 1},
        {"var s; s = ds_stack_create(); ds_stack_destroy(s); ds_stack_destroy(s); return 5", "5", 1},
        {"return ds_stack_write(3)", "0", 1},
        {"return ds_grid_get(-1, 0, 0)", "0", 1},
        {"var l; l = ds_list_create(); ds_list_add(l, 'v'); return ds_list_find_value(l + 1, 0)", "0", 1},
        {"ds_map_create(); return ds_map_copy(4, 7)", "0", 1},
        {"var g; g = ds_grid_create(1, 1); return ds_grid_set_grid_region(g, 9, 0, 0, 0, 0, 0, 0)", "0", 1},
        {"return ds_priority_find_min(0) + ds_queue_head(0) + ds_grid_width(0)", "0", 3},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.program);
        DS_RESET();
        // The count below is per program, so the messages of the one before must go first.
        log.clear();
        std::string expected = "ok:";
        expected += c.expected;
        EXPECT_EQ(value(c.program), expected);
        // A wrong count ends the whole test here, leaving the later programs unrun; a wrong value
        // or message only marks it failed.
        ASSERT_EQ(log.entries().size(), static_cast<std::size_t>(c.reports));
        for (const std::string& m : reported()) EXPECT_EQ(m, "Data structure with index does not exist.");
    }
}

TEST_F(DataStructureFunctions, ScriptsUseEveryKind)
{
    // Edge cases sit among the plain calls. Popping an empty stack gives 0. A list sorts downwards
    // for 0.49 and upwards for 0.5; inserting at 3 in a list of three appends, and at 5 in a list
    // of four does nothing. Replacing a missing map key adds none. Equal priorities give the first
    // added. Grid sums and extremes pass over texts: 1, 5, 1, 'x' has sum 7 and mean 2.33. With 9
    // at (2,0) and (0,2), the search finds (0,2), so it goes column by column.
    const Case cases[] = {
        {"var s; s = ds_stack_create(); ds_stack_push(s, 1); ds_stack_push(s, 'b');"
         "return string(ds_stack_size(s)) + ds_stack_top(s) + ds_stack_pop(s) + string(ds_stack_pop(s))"
         " + string(ds_stack_empty(s)) + string(ds_stack_pop(s))",
         "'2bb110'"},
        {"var q, c; q = ds_queue_create(); ds_queue_enqueue(q, 'a'); ds_queue_enqueue(q, 'b'); c = ds_queue_create();"
         "ds_queue_copy(c, q); ds_queue_copy(c, c); ds_queue_clear(q);"
         "return ds_queue_head(c) + ds_queue_tail(c) + ds_queue_dequeue(c) + string(ds_queue_size(c))"
         " + string(ds_queue_empty(q))",
         "'aba11'"},
        {"var l; l = ds_list_create(); ds_list_add(l, 2); ds_list_add(l, 'a'); ds_list_add(l, 1);"
         "ds_list_sort(l, 0.49); ds_list_insert(l, 3, 'end'); ds_list_insert(l, 5, 'no'); ds_list_replace(l, 0, 'A');"
         "ds_list_delete(l, 1);"
         "return ds_list_find_value(l, 0) + string(ds_list_find_value(l, 1)) + ds_list_find_value(l, 2)"
         " + string(ds_list_find_index(l, 'end')) + string(ds_list_size(l))",
         "'A1end23'"},
        {"var l; l = ds_list_create(); ds_list_add(l, 2); ds_list_add(l, 'a'); ds_list_add(l, 1); ds_list_sort(l, 0.5);"
         "return string(ds_list_find_value(l, 0)) + string(ds_list_find_value(l, 1)) + ds_list_find_value(l, 2)",
         "'12a'"},
        {"var m; m = ds_map_create(); ds_map_add(m, 3, 'c'); ds_map_add(m, 1, 'a'); ds_map_add(m, 2, 'b');"
         "ds_map_replace(m, 2, 'B'); ds_map_replace(m, 9, 'x'); ds_map_delete(m, 3);"
         "return ds_map_find_value(m, 2) + string(ds_map_exists(m, 3)) + string(ds_map_find_previous(m, 2))"
         " + string(ds_map_find_next(m, 1)) + string(ds_map_find_first(m)) + string(ds_map_find_last(m))"
         " + string(ds_map_size(m)) + string(ds_map_empty(m))",
         "'B0121220'"},
        {"var p; p = ds_priority_create(); ds_priority_add(p, 'x', 5); ds_priority_add(p, 'y', 2);"
         "ds_priority_add(p, 'z', 2); ds_priority_change_priority(p, 'x', 1);"
         "return ds_priority_find_min(p) + ds_priority_find_max(p) + ds_priority_delete_max(p)"
         " + string(ds_priority_find_priority(p, 'x')) + ds_priority_delete_min(p) + string(ds_priority_size(p))",
         "'xyy1x1'"},
        {"var p; p = ds_priority_create(); ds_priority_add(p, 'a', 1); ds_priority_delete_value(p, 'a');"
         "return string(ds_priority_empty(p)) + string(ds_priority_delete_min(p))",
         "'10'"},
        {"var g; g = ds_grid_create(3, 3); ds_grid_set(g, 2.5, 0, 1); ds_grid_set_disk(g, 2.5, 2, 0.5, 7);"
         "return string(ds_grid_get(g, 2, 0)) + string(ds_grid_get(g, 3, 0)) + string(ds_grid_get(g, 2, 2))"
         " + string(ds_grid_get_disk_sum(g, 2.5, 2, 0.5))",
         "'1077'"},
        {"var g, h; g = ds_grid_create(4, 1); ds_grid_add_region(g, 0, 0, 3, 0, 1); ds_grid_multiply(g, 1, 0, 5);"
         "ds_grid_add(g, 3, 0, 'x'); h = ds_grid_create(2, 2); ds_grid_copy(h, g); ds_grid_resize(g, 2, 1);"
         "ds_grid_add_grid_region(g, h, 0, 0, 1, 0, 1, 0); ds_grid_multiply_region(g, 0, 0, 0, 0, 3);"
         "return string(ds_grid_get(g, 0, 0)) + string(ds_grid_get(g, 1, 0)) + ds_grid_get(h, 3, 0)"
         " + string(ds_grid_width(h)) + string(ds_grid_height(g)) + string(ds_grid_get_max(h, 0, 0, 3, 0))"
         " + string(ds_grid_get_min(h, 0, 0, 3, 0)) + string(ds_grid_get_mean(h, 0, 0, 3, 0))"
         " + string(ds_grid_get_sum(h, 0, 0, 3, 0))",
         "'36x41512.337'"},
        {"var g; g = ds_grid_create(3, 3); ds_grid_clear(g, 2); ds_grid_set(g, 2, 0, 9); ds_grid_set(g, 0, 2, 9);"
         "ds_grid_multiply_disk(g, 1, 1, 0, 4); ds_grid_set_region(g, 1, 0, 1, 0, 'a'); ds_grid_add_disk(g, 1, 0, 0, 'b');"
         "return string(ds_grid_value_exists(g, 0, 0, 2, 2, 9)) + string(ds_grid_value_x(g, 0, 0, 2, 2, 9))"
         " + string(ds_grid_value_y(g, 0, 0, 2, 2, 9)) + string(ds_grid_value_disk_exists(g, 2, 0, 0, 9))"
         " + string(ds_grid_value_disk_x(g, 2, 0, 0, 9)) + string(ds_grid_value_disk_y(g, 0, 2, 1, 9))"
         " + string(ds_grid_value_x(g, 0, 0, 2, 2, 5)) + string(ds_grid_get(g, 1, 1)) + ds_grid_get(g, 1, 0)"
         " + string(ds_grid_get_disk_max(g, 1, 1, 1)) + string(ds_grid_get_disk_min(g, 1, 1, 1))"
         " + string(ds_grid_get_disk_mean(g, 0, 0, 0))",
         "'10212208ab822'"},
        {"ds_set_precision(-0.5); var l; l = ds_list_create(); ds_list_add(l, 1); return ds_list_find_index(l, 1.4)",
         "0"},
    };
    expectPrograms(cases);
    // Popping an empty structure, reading a cell outside the grid or inserting past the end must
    // stay silent, unlike the use of a bad id.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(DataStructureFunctions, TextsThroughScripts)
{
    // The map program packs its answers into decimal digits: 10 says 'k' survived the stack's
    // text, 1000 says 'j' arrived, and the missing 10000 says reading replaced the old content
    // instead of adding to it. A grid takes its size from the text too, 5 by 5 becoming 2 by 1.
    // The queue holds 20 - 3 = 17 values, and its copy must write the very same text.
    const Case cases[] = {
        {"var s; s = ds_stack_create(); ds_stack_push(s, 1); return ds_stack_write(s)",
         "'650000000100000000000000000000000000F03F00000000'"},
        // A map takes a map's text and ignores a stack's; the result is 0 both times.
        {"var s, m, t; s = ds_stack_create(); ds_stack_push(s, 1); m = ds_map_create(); ds_map_add(m, 'k', 'v');"
         "t = ds_map_read(m, ds_stack_write(s)) + 10 * ds_map_exists(m, 'k');"
         "var n; n = ds_map_create(); ds_map_add(n, 'j', 'w');"
         "t += 100 * ds_map_read(m, ds_map_write(n)) + 1000 * ds_map_exists(m, 'j') + 10000 * ds_map_exists(m, 'k');"
         "return t",
         "1010"},
        {"var g, h; g = ds_grid_create(2, 1); ds_grid_set(g, 1, 0, 'x'); h = ds_grid_create(5, 5);"
         "ds_grid_read(h, ds_grid_write(g)); ds_grid_read(h, 'zz'); ds_grid_read(h, 12);"
         "return string(ds_grid_width(h)) + ds_grid_get(h, 1, 0)",
         "'2x'"},
        {"var q, r; q = ds_queue_create(); repeat (20) ds_queue_enqueue(q, 1); repeat (3) ds_queue_dequeue(q);"
         "r = ds_queue_create(); ds_queue_read(r, ds_queue_write(q)); ds_list_read(ds_list_create(), ds_queue_write(q));"
         "ds_priority_read(ds_priority_create(), 'F501000000000000');"
         "return string(ds_queue_size(r)) + string(ds_queue_write(r) == ds_queue_write(q))",
         "'171'"},
    };
    expectPrograms(cases);
    // Texts of another kind, unreadable texts and a number in place of a text are all ignored
    // without a report.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(DataStructureFunctions, GridSizesThatCannotBeHad)
{
    // A negative side counts as 0 and leaves the other side as asked, giving 0 by 3 or 3 by 0. A
    // size too large to hold differs by call: creating still hands out an id, with a 0 by 0 grid
    // behind it, while resizing leaves the old grid and its 5 at (1,1) untouched.
    const Case cases[] = {
        {"var g; g = ds_grid_create(-2, 3); return string(ds_grid_width(g)) + string(ds_grid_height(g))", "'03'"},
        {"var g; g = ds_grid_create(2000000000, 2000000000);"
         "return string(g) + string(ds_grid_width(g)) + string(ds_grid_height(g))",
         "'000'"},
        {"var g; g = ds_grid_create(2, 2); ds_grid_set(g, 1, 1, 5); ds_grid_resize(g, 100000000000, 3000000000);"
         "return string(ds_grid_width(g)) + string(ds_grid_get(g, 1, 1))",
         "'25'"},
        {"var g; g = ds_grid_create(2, 2); ds_grid_resize(g, 3, -1);"
         "return string(ds_grid_width(g)) + string(ds_grid_height(g))",
         "'30'"},
    };
    // Only the values are checked here; the test says nothing about what is reported for such
    // sizes.
    expectPrograms(cases);
}

TEST_F(DataStructureFunctions, ShufflesFollowTheSeed)
{
    // The seed is set inside the script, so each run starts the generator at the same point. The
    // closing random(1) comes after both shuffles and so also depends on how many numbers they
    // drew. No particular order is expected, only the same one twice.
    const std::string program =
        "random_set_seed(5); var l, g; l = ds_list_create(); g = ds_grid_create(3, 1);"
        "ds_list_add(l, 'a'); ds_list_add(l, 'b'); ds_list_add(l, 'c'); ds_list_shuffle(l);"
        "ds_grid_set(g, 0, 0, 'x'); ds_grid_set(g, 1, 0, 'y'); ds_grid_set(g, 2, 0, 'z'); ds_grid_shuffle(g);"
        "return ds_list_write(l) + ds_grid_write(g) + string(random(1))";
    const std::string first = value(program);
    DS_RESET();
    EXPECT_EQ(value(program), first);
    // Two runs failing in the same way would also be equal, so the first must be shown to have
    // returned a text.
    EXPECT_EQ(first.rfind("ok:'", 0), 0u);
}

}  // namespace
}  // namespace quon
