// Variable stores: jagged arrays, the missing-value rule, copies, and the saved record's
// bytes, with damaged records.
#include "Variable/Variable_List.h"

#include <gtest/gtest.h>

#include <random>

#include "Option/Option_Main.h"
#include "Support/Support_Stream.h"

namespace quon {
namespace {

using Bytes = std::vector<std::uint8_t>;

class VariableList : public ::testing::Test {
protected:
    // The options are global, and one case switches variable errors on, so they are reset on both
    // sides of each case.
    void SetUp() override { OPTION_INIT(); }
    void TearDown() override { OPTION_INIT(); }
};

// Gives the value as text, or "miss" when the store reports none. Numbers lose their fraction, so
// it suits whole values only.
std::string read(const CVariableList& s, std::int32_t id, std::int32_t index)
{
    RValue v = RValue::real(-99);
    if (!s.GETVAR(id, index, v)) return "miss";
    return v.isString() ? v.STR.str() : std::to_string(static_cast<long long>(v.VAL));
}

TEST_F(VariableList, JaggedArrays)
{
    CVariableList s;
    s.SETVAR(100000, 5, RValue::real(7));
    struct Case {
        std::int32_t id, index;
        const char* expected;
    };
    // Writing index 5 fills the ones below it with 0, but index 6 is past the end. Index 32000
    // belongs to the next row, which does not exist yet.
    const Case afterFive[] = {{100000, 0, "0"}, {100000, 3, "0"}, {100000, 5, "7"}, {100000, 6, "miss"},
                              {100000, 32000, "miss"}, {100001, 0, "miss"}, {100000, -1, "miss"}};
    for (const Case& c : afterFive) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(read(s, c.id, c.index), c.expected);
    }
    // An index splits into rows of 32000: 32002 is row 1, element 2. Row 1 therefore grows to 3
    // elements while row 0 is created empty.
    s.SETVAR(100002, 32002, RValue::string("x"));
    EXPECT_EQ(read(s, 100002, 32002), "x");
    EXPECT_EQ(read(s, 100002, 1), "miss");  // row 0 exists and is empty
    ASSERT_EQ(s.lookup(100002)->VALUE.size(), 2u);
    EXPECT_TRUE(s.lookup(100002)->VALUE[0].empty());
    EXPECT_EQ(s.lookup(100002)->VALUE[1].size(), 3u);
}

TEST_F(VariableList, MissingValueRule)
{
    CVariableList s;
    RValue v = RValue::real(5);
    EXPECT_FALSE(s.GETVAR(100000, 0, v));
    EXPECT_EQ(v.VAL, 5);  // left untouched
    // With this on, a missing variable counts as found and the result is overwritten with the
    // number 0, even where it held a string.
    OPTION_VARIABLEERRORS = true;
    v = RValue::string("keep");
    EXPECT_TRUE(s.GETVAR(100000, 0, v));
    EXPECT_FALSE(v.isString());
    EXPECT_EQ(v.VAL, 0);
}

TEST_F(VariableList, InitAndAssign)
{
    CVariableList a;
    a.SETVAR(100000, 0, RValue::real(5));
    // INIT leaves an existing variable alone and gives a new one the value 0.
    a.INIT(100000);
    a.INIT(100001);
    EXPECT_EQ(read(a, 100000, 0), "5");
    EXPECT_EQ(read(a, 100001, 0), "0");
    a.SETVAR(100002, 3, RValue::string("s"));
    CVariableList b;
    // The copy is deep: changing an array element or a plain value in b must not reach a.
    b.ASSIGN(a);
    b.SETVAR(100002, 3, RValue::string("changed"));
    b.SETVAR(100000, 0, RValue::real(1));
    EXPECT_EQ(read(a, 100002, 3), "s");
    EXPECT_EQ(read(a, 100000, 0), "5");
    EXPECT_EQ(b.V_NUMB(), 3);
}

TEST_F(VariableList, SavedRecordBytes)
{
    CVariableList s;
    common::CStream empty;
    s.SAVETOSTREAM(empty);
    // The version comes first in little-endian order, 0xB8 + 1 * 256 = 440, then a count of 0.
    EXPECT_EQ(empty.bytes(), (Bytes{0xB8, 1, 0, 0, 0, 0, 0, 0}));

    s.SETVAR(100000, 0, RValue::real(1));
    // 32001 is row 1, element 1, so the record must hold an empty row 0 and a row 1 of two
    // elements.
    s.SETVAR(100001, 32001, RValue::string("a"));
    common::CStream out;
    s.SAVETOSTREAM(out);
    common::CStream expected;
    expected.WRITEINTEGER(440);
    expected.WRITEINTEGER(2);
    // 100000: plain value 1, no rows.
    expected.WRITEINTEGER(100000);
    expected.WRITEINTEGER(0);
    expected.WRITEREAL(1);
    expected.WRITESTRING("");
    expected.WRITEINTEGER(0);
    // 100001: plain value 0, row 0 empty, row 1 of two elements.
    expected.WRITEINTEGER(100001);
    expected.WRITEINTEGER(0);
    expected.WRITEREAL(0);
    expected.WRITESTRING("");
    expected.WRITEINTEGER(2);
    expected.WRITEINTEGER(0);
    expected.WRITEINTEGER(2);
    expected.WRITEINTEGER(0);
    expected.WRITEREAL(0);
    expected.WRITESTRING("");
    expected.WRITEINTEGER(1);
    expected.WRITEREAL(0);
    expected.WRITESTRING("a");
    EXPECT_EQ(out.bytes(), expected.bytes());

    out.setPosition(0);
    CVariableList back;
    back.SETVAR(5, 0, RValue::real(3));  // cleared by the load
    ASSERT_TRUE(back.LOADFROMSTREAM(out));
    common::CStream again;
    back.SAVETOSTREAM(again);
    // Saving again and comparing bytes checks every value, row length and the order of the
    // variables at once.
    EXPECT_EQ(again.bytes(), expected.bytes());
    // The load must stop exactly at the record's end, or whatever followed in the same stream
    // would be misread.
    EXPECT_EQ(out.remaining(), 0);
}

TEST_F(VariableList, OtherVersionIsSkipped)
{
    // 0xB9 makes the version 441. Such a record is no error: the load succeeds, leaves the store
    // empty and reads just the 4 version bytes.
    common::CStream in(Bytes{0xB9, 1, 0, 0, 9, 9, 9, 9});
    CVariableList s;
    s.SETVAR(100000, 0, RValue::real(3));
    EXPECT_TRUE(s.LOADFROMSTREAM(in));
    EXPECT_EQ(s.V_NUMB(), 0);
    EXPECT_EQ(in.position(), 4);
}

TEST_F(VariableList, LaterEntryOfOneIdWins)
{
    common::CStream in;
    in.WRITEINTEGER(440);
    in.WRITEINTEGER(2);
    for (double v : {1.0, 2.0}) {
        in.WRITEINTEGER(100000);
        in.WRITEINTEGER(0);
        in.WRITEREAL(v);
        in.WRITESTRING("");
        in.WRITEINTEGER(0);
    }
    in.setPosition(0);
    CVariableList s;
    ASSERT_TRUE(s.LOADFROMSTREAM(in));
    std::int32_t hint = 0;  // a remembered position must not pick the earlier entry
    ASSERT_NE(s.lookup(100000, hint), nullptr);
    EXPECT_EQ(s.lookup(100000, hint)->SIMPLEVALUE.VAL, 2);
    EXPECT_EQ(read(s, 100000, 0), "2");
}

TEST_F(VariableList, DamagedRecordsFail)
{
    // Builds a record with one variable's header and no elements, whatever the counts claim, and
    // rewinds it ready for loading.
    auto record = [](std::int32_t n, std::int32_t rows, std::int32_t len) {
        common::CStream s;
        s.WRITEINTEGER(440);
        s.WRITEINTEGER(n);
        s.WRITEINTEGER(100000);
        s.WRITEINTEGER(0);
        s.WRITEREAL(0);
        s.WRITESTRING("");
        s.WRITEINTEGER(rows);
        s.WRITEINTEGER(len);
        s.setPosition(0);
        return s;
    };
    struct Case {
        const char* name;
        common::CStream in;
    };
    // The counts promise more than the bytes that follow, so loading must fail without first
    // making room for them. The last row asks for one element and the record ends before it.
    Case cases[] = {
        {"huge variable count", record(0x7fffffff, 0, 0)},
        {"negative variable count", record(-1, 0, 0)},
        {"huge row count", record(1, 0x7fffffff, 0)},
        {"huge row length", record(1, 1, 0x7fffffff)},
        {"cut short", record(1, 1, 1)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVariableList s;
        EXPECT_FALSE(s.LOADFROMSTREAM(c.in));
    }
}

TEST_F(VariableList, FuzzedRecordsNeverCrash)
{
    CVariableList source;
    source.SETVAR(100000, 0, RValue::string("abc"));
    // 64005 = 2 * 32000 + 5, so the record also has two empty rows ahead of the used one.
    source.SETVAR(100001, 64005, RValue::real(2));
    common::CStream good;
    source.SAVETOSTREAM(good);
    std::mt19937 rng(1234);
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes = good.bytes();
        // A quarter of the rounds load 0 to 63 random bytes. The rest change 1 to 5 bytes of a
        // good record, so that many get past the version, and every third round among these is
        // also cut short.
        if (round % 4 == 0) {
            bytes.resize(rng() % 64);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        } else {
            for (int k = 0; k < 1 + round % 5; ++k) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
            if (round % 3 == 0) bytes.resize(rng() % bytes.size());
        }
        common::CStream in(bytes);
        CVariableList s;
        // Either result is fine; what counts is that loading returns and that the store can still
        // be read afterwards.
        s.LOADFROMSTREAM(in);
        RValue v;
        s.GETVAR(100000, 0, v);
    }
}

}  // namespace
}  // namespace quon
