// The data structures of game scripts: ordering, combining, each kind's edge cases, the
// text form and its damaged variants, and the fast insides against the plain algorithms.
#include "Function/Support_Data_Structures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "DS_Literal.h"
#include "Support/Support_Random.h"

namespace quon {
namespace {

RValue R(double v) { return RValue::real(v); }
RValue S(const char* s) { return RValue::string(s); }

// A value as tests write it: reals by digits, strings quoted; other kinds tagged.
std::string show(const RValue& v)
{
    // Seventeen significant digits keep any two different finite doubles apart in the text, so a
    // test can tell 1 from 1.000000001 although the structures treat them as equal.
    char buf[64];
    if (v.KIND == VALUE_STRING) {
        std::string out(1, '\'');
        out.append(v.STR.view());
        out.push_back('\'');
        return out;
    }
    if (v.KIND == VALUE_REAL)
        std::snprintf(buf, sizeof buf, "%.17g", v.VAL);
    else
        std::snprintf(buf, sizeof buf, "k%d:%.17g", static_cast<int>(v.KIND), v.VAL);
    return buf;
}
std::string show(const std::vector<RValue>& values)
{
    std::string out;
    for (const RValue& v : values) {
        // A shown value is never empty, since even an empty string has its quotes, so an empty
        // result means that this is the first value.
        if (!out.empty()) out.push_back(',');
        out += show(v);
    }
    return out;
}
// Every field, the unused one too.
std::string whole(const RValue& v) { return std::to_string(v.KIND) + "/" + show(R(v.VAL)) + "/" + v.STR.str(); }

// The precision and the random generator are globals that the tests change. Both are reset before
// and after each test, so a failed assertion that leaves a test early cannot affect the next one.
class DataStructures : public ::testing::Test {
protected:
    void SetUp() override
    {
        THEPREC = 1e-8;
        RANDOM_RESET();
    }
    void TearDown() override
    {
        THEPREC = 1e-8;
        RANDOM_RESET();
    }
};

TEST_F(DataStructures, ComparisonAndPrecision)
{
    struct Case {
        RValue a, b;
        double precision;
        int sign;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A real sorts before a string whatever they hold, and strings compare by unsigned bytes, so
    // "B" comes before "a" and 0xff after it. Reals are equal when they differ by no more than the
    // precision, limit included: 5e-9 apart is equal at 1e-8, 2e-8 is not, and 0 equals 1 at
    // precision 1. Infinity minus itself is not a number, and the last row fixes that infinity
    // sorts below itself.
    const Case cases[] = {
        {R(1), S("1"), 1e-8, -1},          {S("1"), R(1), 1e-8, 1},
        {S("ab"), S("abc"), 1e-8, -1},     {S("abc"), S("ab"), 1e-8, 1},
        {S("B"), S("a"), 1e-8, -1},        {S("\xff"), S("a"), 1e-8, 1},
        {S("x"), S("x"), 1e-8, 0},         {S(""), S(""), 1e-8, 0},
        {R(1.0), R(1.000000005), 1e-8, 0}, {R(1.0), R(1.00000002), 1e-8, -1},
        {R(2), R(1), 1e-8, 1},             {R(1), R(1.000000005), 0, -1},
        {R(1), R(1), 0, 0},                {R(0), R(1), 1, 0},
        {R(0), R(2), 1, -1},               {R(inf), R(inf), 1e-8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.a) + " vs " + show(c.b) + " at " + std::to_string(c.precision));
        THEPREC = c.precision;
        const int got = COMPAREVAL(c.a, c.b);
        // Only the sign counts, so the size of the result is reduced to -1, 0 or 1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
    }
    // A negative precision is stored without its sign.
    DS_SETPRECISION(-0.5);
    EXPECT_EQ(THEPREC, 0.5);
    // Kinds other than real and string sort as "not a real".
    RValue odd = R(0);
    odd.KIND = 7;
    EXPECT_LT(COMPAREVAL(R(5), odd), 0);
    EXPECT_GT(COMPAREVAL(odd, S("a")), 0);
    // Such a value is not even equal to itself; it compares as greater. A search by equality
    // therefore cannot rely on finding it.
    EXPECT_GT(COMPAREVAL(odd, odd), 0);
}

TEST_F(DataStructures, CombiningKeepsTheUnusedField)
{
    struct Case {
        std::int32_t op;
        RValue target, value;
        const char* expected;  // KIND/VAL/STR
    };
    RValue stringCell = S("x");
    stringCell.VAL = 9;
    RValue odd = R(4);
    odd.KIND = 3;
    // Operation 1 assigns, 2 adds and 3 multiplies; 0 and 4 change nothing. A result writes the
    // field its kind uses and leaves the other alone, so assigning "s" to 7 gives 1/7/s. Adding a
    // real to a string turns the cell into that real, while multiplying a string changes nothing.
    // Assigning or adding a value of kind 3 to a real passes on the kind only: 1 becomes 3/1/ and
    // not 3/4/.
    const Case cases[] = {
        {2, stringCell, R(5), "0/5/x"},    {3, stringCell, R(5), "1/9/x"},    {2, S("x"), S("y"), "1/0/xy"},
        {2, R(2), R(3), "0/5/"},           {3, R(2), R(3), "0/6/"},           {3, R(2), S("a"), "0/2/"},
        {1, R(7), S("s"), "1/7/s"},        {1, stringCell, R(1), "0/1/x"},    {4, R(2), R(3), "0/2/"},
        {0, R(2), R(3), "0/2/"},           {2, R(1), odd, "3/1/"},            {1, R(1), odd, "3/1/"},
        {3, odd, R(2), "3/4/"},            {2, odd, odd, "3/4/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " " + whole(c.target) + " " + whole(c.value));
        RValue t = c.target;
        DOOPERATION(c.op, t, c.value);
        EXPECT_EQ(whole(t), c.expected);
    }
    RValue self = S("ab");
    // Target and value are the same object here, so the append must cope with a source that
    // changes as it grows.
    DOOPERATION(2, self, self);
    EXPECT_EQ(self.STR.str(), "abab");
}

TEST_F(DataStructures, StackOrderAndStorage)
{
    CDS_Stack s;
    EXPECT_EQ(show(s.POP()), "0");
    EXPECT_EQ(show(s.TOP()), "0");
    EXPECT_TRUE(s.EMPTY());
    for (int i = 1; i <= 17; ++i) s.PUSH(R(i));
    // Storage grows in steps of 16 slots, so the 17th push brings it to 32 while I_NUMB is 17.
    EXPECT_EQ(s.I_VAL.size(), 32u);
    EXPECT_EQ(show(s.TOP()), "17");
    EXPECT_EQ(show(s.POP()), "17");
    EXPECT_EQ(show(s.POP()), "16");
    EXPECT_EQ(s.I_NUMB, 15);
    CDS_Stack copy;
    copy.ASSIGN(&s);
    EXPECT_EQ(copy.WRITETOSTRING(), s.WRITETOSTRING());
    // Assigning a stack to itself must keep its 15 values; clearing the target before the copy
    // would lose them.
    copy.ASSIGN(&copy);
    EXPECT_EQ(copy.I_NUMB, 15);
    s.CLEAR();
    EXPECT_TRUE(s.I_VAL.empty());
    // A null source empties the target.
    copy.ASSIGN(nullptr);
    EXPECT_TRUE(copy.EMPTY());
}

TEST_F(DataStructures, QueuePositionsAndCompaction)
{
    // I_FIRST is the slot the next value goes into and I_LAST the slot of the next value to leave,
    // so the queue holds I_FIRST minus I_LAST values. An empty queue answers 0 instead of failing.
    CDS_Queue q;
    EXPECT_EQ(show(q.DEQUEUE()), "0");
    EXPECT_EQ(show(q.HEAD()) + show(q.TAIL()), "00");
    for (int i = 0; i < 16; ++i) q.ENQUEUE(R(i));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(show(q.DEQUEUE()), std::to_string(i));
    // Sixteen in and sixteen out leaves both positions at 16, for an emptied queue does not go
    // back to slot 0 by itself. The next value takes slot 16, and removing it moves I_LAST past
    // 16, which brings both back to 0.
    EXPECT_EQ(q.I_FIRST, 16);
    EXPECT_EQ(q.I_LAST, 16);
    q.ENQUEUE(R(99));
    EXPECT_EQ(show(q.HEAD()) + show(q.TAIL()), "9999");
    EXPECT_EQ(show(q.DEQUEUE()), "99");
    EXPECT_EQ(q.I_FIRST, 0);
    EXPECT_EQ(q.I_LAST, 0);

    struct Case {
        int enqueued, dequeued, first, last;
    };
    // In these rows the values move down to slot 0 once I_LAST has passed 16 and is larger than
    // the number of values left. After 17 of 40 leave, 23 remain, so the positions stay 40 and 17.
    // After 21 leave, 19 remain and the positions become 19 and 0. With 3 of 20 gone, I_LAST is
    // still too low.
    const Case cases[] = {{18, 17, 1, 0}, {40, 17, 40, 17}, {40, 21, 19, 0}, {20, 3, 20, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enqueued) + " in, " + std::to_string(c.dequeued) + " out");
        q.CLEAR();
        for (int i = 0; i < c.enqueued; ++i) q.ENQUEUE(R(i));
        for (int i = 0; i < c.dequeued; ++i) EXPECT_EQ(show(q.DEQUEUE()), std::to_string(i));
        EXPECT_EQ(q.I_FIRST, c.first);
        EXPECT_EQ(q.I_LAST, c.last);
        EXPECT_EQ(q.GETSIZE(), c.enqueued - c.dequeued);
        // Each value equals its place in the input, so the head must equal the number already
        // taken out, whether or not the values have moved.
        EXPECT_EQ(show(q.HEAD()), std::to_string(c.dequeued));
        EXPECT_EQ(show(q.TAIL()), std::to_string(c.enqueued - 1));
    }
    // Storage grows by 16 slots at a time.
    q.CLEAR();
    for (int i = 0; i < 17; ++i) q.ENQUEUE(R(i));
    EXPECT_EQ(q.storageLength(), 32);
    // After a compaction the slots above keep their stale copies.
    q.CLEAR();
    for (int i = 0; i < 18; ++i) q.ENQUEUE(R(i));
    for (int i = 0; i < 17; ++i) q.DEQUEUE();
    // The one value left, 17, moved to slot 0. Slot 1 still holds its first value, and slot 17 the
    // original of the one moved.
    EXPECT_EQ(show(q.I_VAL[1]), "1");
    EXPECT_EQ(show(q.I_VAL[17]), "17");
}

TEST_F(DataStructures, ListPositionsSearchAndSorts)
{
    CDS_List l;
    for (double v : {1.0, 2.0, 3.0}) l.ADD(R(v));
    struct Edit {
        const char* what;
        int position;
        const char* expected;
    };
    // The edits run in order on one list, so each text builds on the row before. Inserting at the
    // position equal to the length appends, as with 3 in a list of three; larger or negative
    // positions do nothing. Replacing and deleting need an existing position, so 4 is the last
    // valid one in a list of five.
    const Edit edits[] = {
        {"insert", 3, "1,2,3,9"}, {"insert", 5, "1,2,3,9"}, {"insert", -1, "1,2,3,9"}, {"insert", 0, "9,1,2,3,9"},
        {"replace", 5, "9,1,2,3,9"}, {"replace", 4, "9,1,2,3,8"}, {"delete", 5, "9,1,2,3,8"},
        {"delete", 0, "1,2,3,8"}, {"delete", -1, "1,2,3,8"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(std::string(e.what) + " at " + std::to_string(e.position));
        if (std::string(e.what) == "insert") l.INSERT(e.position, R(9));
        if (std::string(e.what) == "replace") l.REPLACE(e.position, R(8));
        if (std::string(e.what) == "delete") l.DELETE(e.position);
        // Only the first I_NUMB slots belong to the list; storage may be longer.
        EXPECT_EQ(show(std::vector<RValue>(l.I_VAL.begin(), l.I_VAL.begin() + l.I_NUMB)), e.expected);
    }
    EXPECT_EQ(show(l.GETVALUE(4)), "0");
    EXPECT_EQ(show(l.GETVALUE(-1)), "0");

    CDS_List near;
    near.ADD(R(2.999999999));
    near.ADD(R(3));
    // The search returns the first value within the precision, so 2.999999999 at position 0 wins
    // over the exact 3 behind it. A string never matches a real.
    EXPECT_EQ(near.FIND(R(3)), 0);
    EXPECT_EQ(near.FIND(S("3")), -1);

    struct Sort {
        std::vector<RValue> values;
        bool ascending;
        const char* expected;
    };
    RValue a = R(1), b = R(1.000000001), c = R(0.999999999);
    // Sorting compares reals by VAL only, so the unused STR serves as a label that shows where
    // each one went.
    a.STR = "A";
    b.STR = "B";
    c.STR = "C";
    // The values a, b and c differ by at most 2e-9 and count as equal. Ascending order keeps them
    // as they came, ABC, while descending order gives CBA: equal values are reversed too.
    const Sort sorts[] = {
        {{R(2), S("a"), R(1)}, true, "1,2,'a'"},
        {{R(2), S("a"), R(1)}, false, "'a',2,1"},
        {{a, b, c}, true, "ABC"},
        {{a, b, c}, false, "CBA"},
        {{S("b"), S("B"), S("a")}, true, "'B','a','b'"},
    };
    for (const Sort& s : sorts) {
        CDS_List list;
        for (const RValue& v : s.values) list.ADD(v);
        list.SORT(s.ascending);
        std::string got;
        // Labels are read only when the first value is a real with a one-character STR; the rows
        // without labels are compared by value.
        if (s.values[0].STR.str().size() == 1 && s.values[0].KIND == VALUE_REAL) {
            for (int i = 0; i < list.I_NUMB; ++i) got += list.I_VAL[i].STR.str();
        } else {
            got = show(std::vector<RValue>(list.I_VAL.begin(), list.I_VAL.begin() + list.I_NUMB));
        }
        EXPECT_EQ(got, s.expected);
    }
}

TEST_F(DataStructures, ShufflesDrawInTheirOrder)
{
    // A list of one value draws 16 numbers and stays as it is.
    CDS_List one;
    one.ADD(S("only"));
    one.SHUFFLE();
    // The number drawn next marks how far the shuffle went. After a reset, skipping 16 numbers
    // must lead to the same one, which proves that even a list with nothing to swap uses exactly
    // 16.
    const std::uint32_t after = RANDOM_NEXT();
    RANDOM_RESET();
    for (int i = 0; i < 16; ++i) RANDOM_NEXT();
    EXPECT_EQ(RANDOM_NEXT(), after);
    EXPECT_EQ(show(one.GETVALUE(0)), "'only'");

    // Lists swap a then b; grids swap (x1, y1) with (x2, y2), drawn x1, x2, y1, y2.
    RANDOM_RESET();
    CDS_List list;
    for (int i = 0; i < 5; ++i) list.ADD(R(i));
    list.SHUFFLE();
    RANDOM_RESET();
    std::vector<RValue> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(R(i));
    // Eight swaps per value at two draws each: 40 swaps for five values, which agrees with the 16
    // draws for one.
    for (int k = 0; k < 40; ++k) {
        // Declarators in one statement are evaluated from left to right, so x is drawn before y.
        // As arguments of a single call, the two draws would have no fixed order.
        const std::uint32_t x = RANDOM_BELOW(5), y = RANDOM_BELOW(5);
        std::swap(expected[x], expected[y]);
    }
    EXPECT_EQ(show(std::vector<RValue>(list.I_VAL.begin(), list.I_VAL.begin() + 5)), show(expected));

    RANDOM_RESET();
    CDS_Grid grid;
    grid.CREATE(3, 2);
    // Cells are stored column by column, so with a height of 2 cell (x, y) is slot x * 2 + y, and
    // value i lands in slot i.
    for (int i = 0; i < 6; ++i) grid.at(i / 2, i % 2) = R(i);
    grid.SHUFFLE();
    RANDOM_RESET();
    std::vector<RValue> cells(grid.I_VAL.size());
    for (int i = 0; i < 6; ++i) cells[i] = R(i);
    // Eight swaps for each of the 6 cells, with four draws per swap.
    for (int k = 0; k < 48; ++k) {
        const std::uint32_t x1 = RANDOM_BELOW(3), x2 = RANDOM_BELOW(3), y1 = RANDOM_BELOW(2), y2 = RANDOM_BELOW(2);
        std::swap(cells[x1 * 2 + y1], cells[x2 * 2 + y2]);
    }
    EXPECT_EQ(show(grid.I_VAL), show(cells));
}

TEST_F(DataStructures, MapOrderLookupsAndWalks)
{
    CDS_Map m;
    for (double k : {3.0, 1.0, 2.0}) m.ADD(R(k), R(k * 10));
    EXPECT_EQ(show(m.keys()), "1,2,3");
    struct Walk {
        RValue key;
        const char* previous;
        const char* next;
    };
    // Each walk gives the nearest key strictly before or after the one asked for, which need not
    // exist: 2.5 lies between 2 and 3. With no neighbour the answer is 0. The string "a" sorts
    // after the reals, so its previous key is 3.
    const Walk walks[] = {{R(2.5), "2", "3"}, {R(1), "0", "2"}, {R(10), "3", "0"}, {R(2), "1", "3"},
                          {R(3), "2", "0"},   {R(-5), "0", "1"}, {S("a"), "3", "0"}};
    for (const Walk& w : walks) {
        SCOPED_TRACE(show(w.key));
        EXPECT_EQ(show(m.FINDPREVIOUS(w.key)), w.previous);
        EXPECT_EQ(show(m.FINDNEXT(w.key)), w.next);
    }
    // Replacing a missing key adds nothing.
    m.REPLACE(R(7), R(1));
    EXPECT_EQ(show(m.values()), "10,20,30");
    EXPECT_EQ(show(m.FIND(R(1.000000001))), "10");
    // At precision 0 the key 1.000000001 no longer matches 1. The precision must go back to 1e-8
    // before the rest of this test, which relies on it.
    THEPREC = 0;
    EXPECT_FALSE(m.EXISTS(R(1.000000001)));
    THEPREC = 1e-8;

    CDS_Map twice;
    // An equal key is added behind the first instead of replacing it. Lookups see the first, and a
    // delete removes only that one, which uncovers "b".
    twice.ADD(R(5), S("a"));
    twice.ADD(R(5), S("b"));
    EXPECT_EQ(show(twice.FIND(R(5))), "'a'");
    twice.DELETE(R(5));
    EXPECT_EQ(show(twice.FIND(R(5))), "'b'");

    CDS_Map kinds;
    kinds.ADD(S("2"), R(0));
    kinds.ADD(R(2), R(0));
    EXPECT_EQ(show(kinds.FINDFIRST()), "2");
    EXPECT_EQ(show(kinds.FINDLAST()), "'2'");
    CDS_Map empty;
    EXPECT_EQ(show(empty.FINDFIRST()) + show(empty.FINDLAST()) + show(empty.FINDPREVIOUS(R(1))), "000");

    // A real added just below an equal one goes behind it, out of numeric order.
    CDS_Map near;
    near.ADD(R(1.000000005), S("first"));
    near.ADD(R(1), S("second"));
    // The keys are 5e-9 apart and so equal. Searches follow the stored order, which is why looking
    // up 1 gives "first" and the key after 0 is 1.000000005.
    EXPECT_EQ(show(near.keys()), "1.000000005,1");
    EXPECT_EQ(show(near.FIND(R(1))), "'first'");
    EXPECT_EQ(show(near.FINDNEXT(R(0))), "1.000000005");
}

TEST_F(DataStructures, PriorityTiesAndDeletes)
{
    CDS_Priority p;
    p.ADD(S("x"), R(5));
    p.ADD(S("y"), R(2));
    p.ADD(S("z"), R(2));
    // The values y and z tie at priority 2, and the one in the lower slot wins.
    EXPECT_EQ(show(p.FINDMIN()), "'y'");
    EXPECT_EQ(show(p.FINDMAX()), "'x'");
    EXPECT_EQ(show(p.DELETEMIN()), "'y'");
    EXPECT_EQ(show(p.I_VAL), "'x','z'");
    EXPECT_EQ(show(p.FINDMIN()), "'z'");

    CDS_Priority kinds;
    kinds.ADD(S("three"), R(3));
    kinds.ADD(S("one"), S("1"));
    // Priorities compare like other values, so the string "1" ranks above the real 3.
    EXPECT_EQ(show(kinds.FINDMAX()), "'one'");
    EXPECT_EQ(show(kinds.FINDMIN()), "'three'");

    CDS_Priority near;
    near.ADD(S("a"), R(1));
    near.ADD(S("b"), R(1.000000001));
    // Priorities within the precision tie, so the first slot is both minimum and maximum.
    EXPECT_EQ(show(near.FINDMIN()) + show(near.FINDMAX()), "'a''a'");

    CDS_Priority same;
    for (const char* v : {"A", "B", "C", "D"}) same.ADD(S(v), R(1));
    same.DELETE(S("A"));
    // Deleting A moves the last value, D, into the freed slot. All priorities are equal, so the
    // lowest slot decides and D comes out first, not B.
    EXPECT_EQ(show(same.FINDMIN()), "'D'");
    same.CHANGE(S("nope"), R(0));
    same.DELETE(S("nope"));
    EXPECT_EQ(show(same.FIND(S("nope"))), "0");
    EXPECT_EQ(same.I_NUMB, 3);

    CDS_Priority dup;
    dup.ADD(R(7), R(1));
    dup.ADD(R(7), R(2));
    dup.CHANGE(R(7), R(9));
    // With a value held twice, only the first one's priority changes.
    EXPECT_EQ(show(dup.I_PRIORITY), "9,2");
    CDS_Priority empty;
    EXPECT_EQ(show(empty.DELETEMAX()) + show(empty.FINDMIN()), "00");
}

std::string row(const CDS_Grid& g, std::int32_t y)
{
    std::string out;
    for (std::int32_t x = 0; x < g.I_W; ++x) {
        if (x) out.push_back(',');
        out += show(g.GET_CELL(x, y));
    }
    return out;
}
std::string cells(const CDS_Grid& g)
{
    // The text goes row by row, although I_VAL holds the cells column by column.
    std::string out;
    for (std::int32_t y = 0; y < g.I_H; ++y) {
        if (y) out.push_back('|');
        out += row(g, y);
    }
    return out;
}

TEST_F(DataStructures, GridCellsRegionsAndResizes)
{
    CDS_Grid g;
    g.CREATE(3, 2);
    EXPECT_EQ(cells(g), "0,0,0|0,0,0");
    // Writes outside the grid are dropped, and reads there give 0.
    g.CELL_OPERATION(1, 3, 0, R(5));
    g.CELL_OPERATION(1, 0, -1, R(5));
    EXPECT_EQ(show(g.GET_CELL(3, 0)) + show(g.GET_CELL(0, -1)), "00");
    EXPECT_EQ(cells(g), "0,0,0|0,0,0");

    g.CREATE(3, 3);
    g.CLEAR(R(7));
    // Only cells inside both the old and the new size survive, and new ones are 0. A cell's slot
    // depends on the height, so a change of height has to move cells: (1, 0) is slot 4 at height 4
    // but slot 3 at height 3.
    g.RESIZE(2, 4);
    EXPECT_EQ(cells(g), "7,7|7,7|7,7|0,0");
    g.RESIZE(3, 3);
    EXPECT_EQ(cells(g), "7,7,0|7,7,0|7,7,0");
    EXPECT_EQ(g.I_VAL.size(), 9u);

    CDS_Grid r;
    r.CREATE(4, 4);
    // The corners may come in any order and lie outside. From (5, 5) to (-2, 1) the region is
    // sorted and cut to columns 0 to 3 and rows 1 to 3.
    r.REGION_OPERATION(1, 5, 5, -2, 1, R(1));
    EXPECT_EQ(cells(r), "0,0,0,0|1,1,1,1|1,1,1,1|1,1,1,1");

    CDS_Grid strings;
    strings.CREATE(2, 1);
    strings.CLEAR(S("s"));
    // Multiplying leaves string cells alone, but adding a real turns them into that real.
    strings.REGION_OPERATION(3, 0, 0, 1, 0, R(2));
    EXPECT_EQ(cells(strings), "'s','s'");
    strings.REGION_OPERATION(2, 0, 0, 1, 0, R(2));
    EXPECT_EQ(cells(strings), "2,2");
    // The string stays in the unused field.
    EXPECT_EQ(whole(strings.GET_CELL(0, 0)), "0/2/s");

    // Negative sizes count as 0; sizes whose cells cannot be had leave things as they were.
    CDS_Grid odd;
    odd.CREATE(-3, 4);
    EXPECT_EQ(odd.I_W, 0);
    EXPECT_EQ(odd.I_H, 4);
    EXPECT_TRUE(odd.I_VAL.empty());
    // The failed create asks for 4e18 cells and leaves an empty grid of 0 by 0, so the height of 4
    // is gone as well. The failed resize below keeps size and cells.
    EXPECT_FALSE(odd.CREATE(2000000000, 2000000000));
    EXPECT_EQ(odd.I_W + odd.I_H, 0);
    EXPECT_FALSE(g.RESIZE(2147483647, 2147483647));
    EXPECT_EQ(cells(g), "7,7,0|7,7,0|7,7,0");
}

TEST_F(DataStructures, GridDisks)
{
    struct Case {
        double x, y, r;
        const char* rows;  // 5 x 5 grid after adding 1 to the disk
    };
    const double nan = std::nan(""), huge = 1e300;
    // A cell belongs to the disk when its distance from the centre is at most the radius. The
    // diagonal neighbours are about 1.414 away, inside 1.5 but outside 1; at centre 2.5 and radius
    // 0.5 both columns 2 and 3 lie exactly on the edge. A radius of -0.5 still takes the centre
    // cell. Coordinates or radii that are not numbers select nothing. Squaring 1e300 overflows to
    // infinity, yet the last row must stay empty, since cell (0, 0) lies about 1.41e300 away.
    const Case cases[] = {
        {2, 2, 1, "00000|00100|01110|00100|00000"},
        {2, 2, 1.5, "00000|01110|01110|01110|00000"},
        {2, 2, 0, "00000|00000|00100|00000|00000"},
        {2.5, 2, 0.5, "00000|00000|00110|00000|00000"},
        {2, 2, -0.5, "00000|00000|00100|00000|00000"},
        {nan, 2, 1, "00000|00000|00000|00000|00000"},
        {2, 2, nan, "00000|00000|00000|00000|00000"},
        {huge, 2, 1, "00000|00000|00000|00000|00000"},
        {2, 2, huge, "11111|11111|11111|11111|11111"},
        {-huge, -huge, huge, "00000|00000|00000|00000|00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " r " + std::to_string(c.r));
        CDS_Grid g;
        g.CREATE(5, 5);
        g.DISK_OPERATION(2, c.x, c.y, c.r, R(1));
        std::string got;
        for (int y = 0; y < 5; ++y) {
            if (y) got += "|";
            for (int x = 0; x < 5; ++x) got += show(g.GET_CELL(x, y));
        }
        EXPECT_EQ(got, c.rows);
        // Cells outside the disk are still 0, so both sums agree only if reading and writing pick
        // the same cells.
        EXPECT_EQ(g.GET_DISK_SUM(c.x, c.y, c.r), g.GET_SUM(0, 0, 4, 4));
    }
}

TEST_F(DataStructures, GridCopiesOfRegions)
{
    CDS_Grid g;
    g.CREATE(4, 1);
    for (int x = 0; x < 4; ++x) g.at(x, 0) = R(x + 1);
    // Source and target overlap in one grid. The result must be as if the source had been read in
    // full first; a plain copy from left to right would spread the 1 and give 1,1,1,1.
    g.GRID_OPERATION(1, g, 0, 0, 2, 0, 1, 0);
    EXPECT_EQ(row(g, 0), "1,1,2,3");
    // The other way along the row, and placed off the low side.
    for (int x = 0; x < 4; ++x) g.at(x, 0) = R(x + 1);
    // Here a copy from right to left would be the wrong one and give 4,4,4,4.
    g.GRID_OPERATION(1, g, 1, 0, 3, 0, 0, 0);
    EXPECT_EQ(row(g, 0), "2,3,4,4");
    for (int x = 0; x < 4; ++x) g.at(x, 0) = R(x + 1);
    // Placed at -2, the first two source cells fall off the grid. Cells 2 and 3, holding 3 and 4,
    // are added to cells 0 and 1: 1 + 3 and 2 + 4.
    g.GRID_OPERATION(2, g, 0, 0, 3, 0, -2, 0);
    EXPECT_EQ(row(g, 0), "4,6,3,4");

    CDS_Grid source, target;
    source.CREATE(5, 1);
    target.CREATE(5, 1);
    for (int x = 0; x < 5; ++x) source.at(x, 0) = R(10 + x);
    // Source cells 2 to 4 hold 12, 13 and 14. Placed at 3, the 14 would land at 5, outside the
    // grid, and is dropped.
    target.GRID_OPERATION(1, source, 2, 0, 4, 0, 3, 0);
    EXPECT_EQ(row(target, 0), "0,0,0,12,13");
    // Corners far outside both grids.
    target.GRID_OPERATION(1, source, -2147483647 - 1, 0, 2147483647, 0, 2147483647, 0);
    // This is the lowest 32-bit integer, written as a sum so that no literal is too large for an
    // int. Every target column is far below 0, so nothing is written.
    target.GRID_OPERATION(1, source, 0, 0, 4, 0, -2147483647 - 1, 0);
    EXPECT_EQ(row(target, 0), "0,0,0,12,13");
}

TEST_F(DataStructures, GridStatisticsAndSearches)
{
    CDS_Grid g;
    g.CREATE(3, 1);
    g.at(0, 0) = R(1);
    g.at(1, 0) = S("a");
    g.at(2, 0) = R(3);
    // Statistics skip cells that are not reals: the sum is 1 + 3, and the mean divides by 2 and
    // not by 3.
    EXPECT_EQ(g.GET_SUM(0, 0, 2, 0), 4);
    EXPECT_EQ(g.GET_MEAN(0, 0, 2, 0), 2);
    // The maximum starts from -100000000 and the minimum from 100000000, so a region without reals
    // returns these starting values.
    EXPECT_EQ(g.GET_MAX(1, 0, 1, 0), -100000000);
    EXPECT_EQ(g.GET_MIN(1, 0, 1, 0), 100000000);
    EXPECT_EQ(g.GET_MEAN(1, 0, 1, 0), 0);
    EXPECT_EQ(g.GET_SUM(5, 5, 6, 6), 0);
    g.at(0, 0) = R(-3e8);
    // A real below the starting value cannot raise the maximum, so -3e8 alone still gives
    // -100000000. The minimum has no such trouble with it.
    EXPECT_EQ(g.GET_MAX(0, 0, 0, 0), -100000000);
    EXPECT_EQ(g.GET_MIN(0, 0, 2, 0), -3e8);
    g.at(2, 0) = R(5e8);
    EXPECT_EQ(g.GET_MAX(0, 0, 2, 0), 5e8);

    CDS_Grid s;
    s.CREATE(3, 3);
    s.at(2, 0) = R(9);
    s.at(0, 2) = R(9);
    // Both (2, 0) and (0, 2) match. The search finishes one column before the next, so (0, 2) is
    // found first.
    const auto found = s.VALUE_FIND(0, 0, 2, 2, R(9));
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.x, 0);
    EXPECT_EQ(found.y, 2);
    const auto disk = s.VALUE_DISK_FIND(2, 0, 0.5, R(9.000000001));
    EXPECT_TRUE(disk.found);
    EXPECT_EQ(disk.x, 2);
    // The kinds differ, so the string does not match, and a failed search reports position 0, 0.
    const auto none = s.VALUE_FIND(0, 0, 2, 2, S("9"));
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.x + none.y, 0);
}

// The text form, byte for byte.

TEST_F(DataStructures, TextsAsWritten)
{
    CDS_Stack empty, one;
    one.PUSH(R(1));
    CDS_List list;
    list.ADD(R(1));
    list.ADD(S("ab"));
    CDS_Map map;
    map.ADD(R(1), R(2));
    CDS_Grid columns;
    columns.CREATE(0, 3);
    CDS_Queue queue;
    CDS_Priority prio;
    struct Case {
        std::string text, expected;
    };
    // Bytes are written as two hex digits each, and integers with the low byte first. After the
    // kind number come the counts, then the values: KIND in 4 bytes, VAL in 8, the length of STR
    // in 4 and its characters. The real 1 is 3FF0000000000000 as a double and so reads
    // 000000000000F03F. A grid stores width and height, and keeps the height of 3 even with no
    // columns.
    const Case cases[] = {
        {empty.WRITETOSTRING(), "6500000000000000"},
        {one.WRITETOSTRING(), "650000000100000000000000000000000000F03F00000000"},
        {list.WRITETOSTRING(),
         "2D0100000200000000000000000000000000F03F00000000010000000000000000000000020000006162"},
        {map.WRITETOSTRING(),
         "910100000100000000000000000000000000F03F0000000000000000000000000000004000000000"},
        {columns.WRITETOSTRING(), "590200000000000003000000"},
        {queue.WRITETOSTRING(), "C9000000000000000000000000000000"},
        {prio.WRITETOSTRING(), "F501000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(DataStructures, QueueRecordKeepsItsSlots)
{
    CDS_Queue q;
    for (int i = 0; i < 20; ++i) q.ENQUEUE(R(i));
    for (int i = 0; i < 3; ++i) q.DEQUEUE();
    const std::string text = q.WRITETOSTRING();
    // Kind, I_FIRST 20, I_LAST 3, L 32, then 32 values of 16 bytes.
    EXPECT_EQ(text.substr(0, 32), "C9000000140000000300000020000000");
    // The head is four integers, 16 bytes. All 32 slots follow, not just the 17 values in use, and
    // each takes 16 bytes because its string is empty: 528 bytes, or 1056 digits.
    EXPECT_EQ(text.size(), 2u * (16 + 32 * 16));
    CDS_Queue back, copy;
    // The old value shows that reading replaces the contents instead of adding to them.
    back.ENQUEUE(S("old"));
    EXPECT_TRUE(back.READFROMSTRING(text));
    copy.ASSIGN(&q);
    EXPECT_EQ(copy.WRITETOSTRING(), text);
    for (int i = 3; i < 20; ++i) EXPECT_EQ(show(back.DEQUEUE()), std::to_string(i));
    EXPECT_TRUE(back.EMPTY());
}

TEST_F(DataStructures, TextsReadBack)
{
    CDS_Stack stack;
    stack.PUSH(S("a"));
    stack.PUSH(R(2));
    const std::string text = stack.WRITETOSTRING();
    stack.CLEAR();
    EXPECT_TRUE(stack.READFROMSTRING(text));
    // Reading gives exactly as many slots as there are values, without the spare ones that pushing
    // leaves.
    EXPECT_EQ(stack.I_VAL.size(), 2u);
    EXPECT_EQ(show(stack.POP()), "2");
    EXPECT_EQ(show(stack.POP()), "'a'");

    // Another kind's text is refused and changes nothing.
    CDS_List list;
    list.ADD(R(5));
    EXPECT_FALSE(list.READFROMSTRING(text));
    EXPECT_EQ(list.I_NUMB, 1);
    std::string lower = text;
    // The cast is needed because tolower is undefined for a negative char. Hex digits are accepted
    // in either case.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(stack.READFROMSTRING(lower));
    EXPECT_EQ(stack.I_NUMB, 2);
    // An odd last digit is ignored.
    EXPECT_TRUE(stack.READFROMSTRING(text + "F"));

    // Map keys come back in the stored order, unsorted; priorities in their slots.
    CDS_Map map;
    map.ADD(R(1), S("one"));
    map.ADD(R(2), S("two"));
    std::string mapText = map.WRITETOSTRING();
    // Swap the two keys' real fields: 1.0 is ...F03F, 2.0 is ...0040.
    const std::size_t k1 = mapText.find("000000000000F03F"), k2 = mapText.find("0000000000000040");
    // Both places were looked up before this first change; afterwards a search for 2.0 would find
    // the field just written. The texts are 16 digits each, so the second position stays valid.
    mapText.replace(k1, 16, "0000000000000040");
    mapText.replace(k2, 16, "000000000000F03F");
    CDS_Map reversed;
    EXPECT_TRUE(reversed.READFROMSTRING(mapText));
    EXPECT_EQ(show(reversed.keys()), "2,1");
    EXPECT_EQ(show(reversed.FIND(R(2))), "'one'");
    // Adding has to work even when the keys are out of order.
    reversed.ADD(R(1.5), S("x"));
    EXPECT_EQ(reversed.I_NUMB, 3);

    CDS_Priority prio;
    prio.ADD(S("b"), R(3));
    prio.ADD(S("a"), R(1));
    CDS_Priority prioBack;
    EXPECT_TRUE(prioBack.READFROMSTRING(prio.WRITETOSTRING()));
    EXPECT_EQ(show(prioBack.I_VAL), "'b','a'");
    EXPECT_EQ(show(prioBack.DELETEMIN()), "'a'");

    CDS_Grid grid;
    grid.CREATE(2, 2);
    grid.at(1, 0) = S("s");
    // Assigning 4 over the string leaves "s" in the unused field, and the check below shows that
    // the text form carries it too.
    grid.CELL_OPERATION(1, 1, 0, R(4));
    CDS_Grid gridBack;
    EXPECT_TRUE(gridBack.READFROMSTRING(grid.WRITETOSTRING()));
    EXPECT_EQ(gridBack.I_W * 10 + gridBack.I_H, 22);
    EXPECT_EQ(whole(gridBack.GET_CELL(1, 0)), "0/4/s");
}

// Texts whose kind number matches but whose data is damaged leave the structure as it was.
TEST_F(DataStructures, DamagedTextsChangeNothing)
{
    // The damage covers a kind or count cut short, a missing value, a count of -1, digits that are
    // not hex, a missing string length and a string length of -1.
    const char* const stackTexts[] = {
        "", "65", "650000", "65000000", "6500000001000000", "65000000FFFFFFFF", "6500000001000000ZZ",
        "650000000100000000000000000000000000F03F", "650000000100000000000000000000000000F03FFFFFFFFF",
        "65000000000000G0",
    };
    for (const char* t : stackTexts) {
        SCOPED_TRACE(t);
        CDS_Stack s;
        s.PUSH(R(1));
        EXPECT_FALSE(s.READFROMSTRING(t));
        // Comparing the whole text covers both the count and the value.
        EXPECT_EQ(s.WRITETOSTRING(), "650000000100000000000000000000000000F03F00000000");
    }
    // In turn: I_LAST 2 beyond I_FIRST 1, I_FIRST 3 beyond a storage of 2 slots, and a negative
    // I_FIRST and I_LAST.
    const char* const queueTexts[] = {
        "C900000001000000020000000200000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000",
        "C9000000030000000000000002000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000",
        "C9000000FFFFFFFF000000000000000000",
        "C900000000000000FFFFFFFF00000000",
    };
    for (const char* t : queueTexts) {
        SCOPED_TRACE(t);
        CDS_Queue q;
        q.ENQUEUE(R(1));
        const std::string before = q.WRITETOSTRING();
        EXPECT_FALSE(q.READFROMSTRING(t));
        EXPECT_EQ(q.WRITETOSTRING(), before);
    }
    // In turn: a negative width, a negative height, both at 2147483647, and a 2 by 2 grid with no
    // cells behind it.
    const char* const gridTexts[] = {
        "59020000FFFFFFFF01000000", "5902000001000000FFFFFFFF", "59020000FFFFFF7FFFFFFF7F",
        "590200000200000002000000",
    };
    for (const char* t : gridTexts) {
        SCOPED_TRACE(t);
        CDS_Grid g;
        g.CREATE(1, 1);
        EXPECT_FALSE(g.READFROMSTRING(t));
        EXPECT_EQ(g.I_W * 10 + g.I_H, 11);
        EXPECT_EQ(g.I_VAL.size(), 1u);
    }
    CDS_Map m;
    m.ADD(R(1), R(1));
    // The text claims 2147483647 entries and holds none.
    EXPECT_FALSE(m.READFROMSTRING("91010000FFFFFF7F"));
    EXPECT_EQ(m.I_NUMB, 1);
    CDS_Priority p;
    // The count is 1, but the text ends before a complete value and its priority have both been
    // given.
    EXPECT_FALSE(p.READFROMSTRING("F5010000010000000000000000000000000000000000000000000000"));
    EXPECT_TRUE(p.EMPTY());
    // Kinds are taken as read; a value of another kind stays what it is.
    CDS_List l;
    EXPECT_TRUE(l.READFROMSTRING("2D01000001000000050000000000000000000840" "00000000"));
    EXPECT_EQ(show(l.GETVALUE(0)), "k5:3");
    l.ADD(R(3));
    l.SORT(true);
    // The added 3 sorts ahead of the value of kind 5, although both hold the number 3.
    EXPECT_EQ(l.FIND(R(3)), 0);
}

// Random and mutated texts of every kind never crash, hang or over-allocate, and leave a
// structure whose counts match its storage.
TEST_F(DataStructures, FuzzedTextsOfEveryKind)
{
    // The seed is fixed and numbers are cut down by remainder, so the texts are the same on every
    // run and do not depend on a library's distributions.
    std::mt19937 rng(1214);
    auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    CDS_Stack stack;
    CDS_Queue queue;
    CDS_List list;
    CDS_Map map;
    CDS_Priority prio;
    CDS_Grid grid;
    for (int i = 0; i < 5; ++i) {
        stack.PUSH(S("s"));
        queue.ENQUEUE(R(i));
        list.ADD(R(i));
        map.ADD(R(i), S("v"));
        prio.ADD(R(i), R(-i));
    }
    grid.CREATE(3, 2);
    const std::string seeds[] = {stack.WRITETOSTRING(), queue.WRITETOSTRING(), list.WRITETOSTRING(),
                                 map.WRITETOSTRING(),   prio.WRITETOSTRING(),  grid.WRITETOSTRING()};
    const char digits[] = "0123456789ABCDEFabcdefxZ";
    for (int round = 0; round < 3000; ++round) {
        std::string text = seeds[pick(6)];
        const int mutations = 1 + static_cast<int>(pick(4));
        // The check for empty text keeps pick from dividing by zero after a cut or an erase.
        for (int k = 0; k < mutations && !text.empty(); ++k) {
            const std::size_t at = pick(text.size());
            switch (pick(5)) {
            // The array size includes the closing zero byte, hence the minus 1. The set holds x
            // and Z, so some texts stop being hex.
            case 0: text[at] = digits[pick(sizeof digits - 1)]; break;
            case 1: text.resize(at); break;
            // Eight digits are one 32-bit field, so this pushes the rest along by a whole field.
            case 2: text.insert(at, 8, "F7"[pick(2)]); break;
            case 3: text.erase(at, 1); break;
            // Overwrites up to eight digits with 2147483647 in the text form, which makes a huge
            // count or length when it lands on such a field.
            default: text.replace(at, std::min<std::size_t>(8, text.size() - at), "FFFFFF7F"); break;
            }
        }
        // Every seventh text is thrown away for up to 63 random hex digits, which seldom begin
        // with a valid kind.
        if (round % 7 == 0) {
            text.resize(pick(64));
            for (char& ch : text) ch = digits[pick(16)];
        }
        SCOPED_TRACE(text);
        // Each text goes to all six structures, which also covers refusing other kinds. They keep
        // their state between rounds, so later texts meet whatever earlier ones left.
        stack.READFROMSTRING(text);
        queue.READFROMSTRING(text);
        list.READFROMSTRING(text);
        map.READFROMSTRING(text);
        prio.READFROMSTRING(text);
        grid.READFROMSTRING(text);
        // A negative count would become huge in the cast, so this catches it as well.
        ASSERT_LE(static_cast<std::size_t>(stack.I_NUMB), stack.I_VAL.size());
        ASSERT_TRUE(0 <= queue.I_LAST && queue.I_LAST <= queue.I_FIRST &&
                    static_cast<std::size_t>(queue.I_FIRST) <= queue.I_VAL.size() &&
                    queue.I_VAL.size() <= static_cast<std::size_t>(queue.storageLength()));
        ASSERT_LE(static_cast<std::size_t>(list.I_NUMB), list.I_VAL.size());
        ASSERT_EQ(map.keys().size(), static_cast<std::size_t>(map.I_NUMB));
        ASSERT_EQ(prio.I_VAL.size(), static_cast<std::size_t>(prio.I_NUMB));
        ASSERT_EQ(grid.I_VAL.size(), static_cast<std::size_t>(grid.I_W) * grid.I_H);
        // Whatever came in still works.
        queue.DEQUEUE();
        map.ADD(R(2.5), R(0));
        prio.DELETEMIN();
        list.SORT(round % 2 == 0);
    }
}

// The faster insides against the plain algorithms, on random operation sequences whose
// reals cluster within the precision and mix with strings.

RValue randomValue(std::mt19937& rng)
{
    // Of twenty draws, three give a string from "a" to "c", one a value of kind 2, and the rest
    // reals.
    const unsigned r = rng() % 20;
    if (r < 3) return S(std::string(1, static_cast<char>('a' + rng() % 3)).c_str());
    if (r == 3) {
        RValue odd = R(1);
        odd.KIND = 2;
        return odd;
    }
    // Steps of a third of the precision make equality chains that are not transitive.
    return R(static_cast<double>(rng() % 12) + static_cast<double>(rng() % 4) * 0.33e-8);
}

TEST_F(DataStructures, MapMatchesThePlainAlgorithm)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        CDS_Map fast;
        test::LiteralMap plain;
        // Even seeds use whole keys from 0 to 49; odd seeds use the mixed values above, with
        // near-equal reals, strings and the odd kind.
        const bool cleanKeys = seed % 2 == 0;
        auto key = [&] { return cleanKeys ? R(static_cast<double>(rng() % 50)) : randomValue(rng); };
        for (int step = 0; step < 300; ++step) {
            // The step number is stored as the value, so entries under equal keys can be told
            // apart.
            const RValue k = key(), v = R(step);
            switch (rng() % 8) {
            case 0:
            case 1:
            case 2: fast.ADD(k, v), plain.add(k, v); break;
            case 3: fast.DELETE(k), plain.erase(k); break;
            case 4: fast.REPLACE(k, v), plain.replace(k, v); break;
            case 5: ASSERT_EQ(fast.EXISTS(k), plain.exists(k)); break;
            case 6: ASSERT_EQ(show(fast.FINDPREVIOUS(k)), show(plain.previous(k))); break;
            default: ASSERT_EQ(show(fast.FINDNEXT(k)), show(plain.next(k))); break;
            }
            ASSERT_EQ(show(fast.FIND(k)), show(plain.find(k)));
            // The precision changes in the middle of a run, so a map ordered under one precision
            // is searched and extended under another.
            if (step % 50 == 0) THEPREC = (rng() % 3 == 0) ? 0.5 : 1e-8;
        }
        ASSERT_EQ(show(fast.keys()), show(plain.keys));
        ASSERT_EQ(show(fast.values()), show(plain.values));
        // The next seed must start at the default precision again.
        THEPREC = 1e-8;
    }
}

TEST_F(DataStructures, PriorityMatchesThePlainAlgorithm)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        CDS_Priority fast;
        test::LiteralPriority plain;
        const bool cleanPriorities = seed % 2 == 0;
        auto priority = [&] { return cleanPriorities ? R(static_cast<double>(rng() % 8)) : randomValue(rng); };
        for (int step = 0; step < 300; ++step) {
            const RValue v = R(static_cast<double>(rng() % 40));
            switch (rng() % 8) {
            case 0:
            case 1:
            case 2: {
                // The priority is drawn once and handed to both sides; a draw for each would give
                // them different input.
                const RValue p = priority();
                fast.ADD(v, p), plain.add(v, p);
                break;
            }
            case 3: {
                const RValue p = priority();
                fast.CHANGE(v, p), plain.change(v, p);
                break;
            }
            case 4: fast.DELETE(v), plain.erase(v); break;
            // In the plain version -1 takes the minimum and 1 the maximum, and the flag says
            // whether the value is removed as well.
            case 5: ASSERT_EQ(show(fast.DELETEMIN()), show(plain.take(-1, true))); break;
            case 6: ASSERT_EQ(show(fast.DELETEMAX()), show(plain.take(1, true))); break;
            default: ASSERT_EQ(show(fast.FIND(v)), show(plain.find(v))); break;
            }
            ASSERT_EQ(show(fast.FINDMIN()), show(plain.take(-1, false)));
            ASSERT_EQ(show(fast.FINDMAX()), show(plain.take(1, false)));
            // At 1.5, whole priorities one apart tie but those two apart do not, so 1 ties with 2
            // and 2 with 3, but 1 does not tie with 3.
            if (step % 60 == 0) THEPREC = (rng() % 3 == 0) ? 1.5 : 1e-8;
        }
        // The slots themselves must match, since ties are settled by slot and a different layout
        // would show only in later answers.
        ASSERT_EQ(show(fast.I_VAL), show(plain.values));
        ASSERT_EQ(show(fast.I_PRIORITY), show(plain.priorities));
        THEPREC = 1e-8;
    }
}

TEST_F(DataStructures, SortMatchesThePlainAlgorithm)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::vector<RValue> values;
        // Lengths run from 0 to 39, so empty and single-value lists are included.
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
            RValue v = seed % 3 == 0 ? R(static_cast<double>(rng() % 10)) : randomValue(rng);
            v.STR = std::to_string(i);  // tags the original position of reals
            // The label has overwritten a string's text, so strings get a new letter here and
            // carry no position.
            if (v.KIND == VALUE_STRING) v.STR = std::string(1, static_cast<char>('a' + rng() % 3));
            values.push_back(v);
        }
        THEPREC = seed % 5 == 0 ? 0.5 : 1e-8;
        for (bool ascending : {true, false}) {
            CDS_List list;
            for (const RValue& v : values) list.ADD(v);
            list.SORT(ascending);
            // Each direction starts from the unsorted values, so the descending run does not
            // depend on the ascending one.
            std::vector<RValue> plain = values;
            test::literalSort(plain, ascending);
            std::string got, expected;
            for (int i = 0; i < n; ++i) {
                // The compared text includes the label, so equal reals that come out in a
                // different order make the test fail.
                got += whole(list.I_VAL[i]) + ";";
                expected += whole(plain[i]) + ";";
            }
            ASSERT_EQ(got, expected) << (ascending ? "ascending" : "descending");
        }
    }
}

}  // namespace
}  // namespace quon
