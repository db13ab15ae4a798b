// Variable access: the built-in table, globals and declarations with their record, and
// access through object indexes, all instances and instance ids.
#include "Variable/Variable_Main.h"

#include <gtest/gtest.h>

#include <random>

#include "../Code/Code_TestTools.h"
#include "../Code/Exec_TestTools.h"
#include "Names/Names_Builtin.h"
#include "Support/Support_Stream.h"
#include "support/LogCapture.h"

namespace quon {
namespace {

class Variables : public test::ExecTest {};

TEST_F(Variables, TableFollowsTheNameTable)
{
    // The loop indexes both tables up to this count, so a mismatch has to stop the case here.
    ASSERT_EQ(BUILTIN_NUMB(), 151);
    EXPECT_EQ(std::size(common::BUILTIN_VARIABLES), 151u);
    for (std::int32_t i = 0; i < BUILTIN_NUMB(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(BUILTIN_VARIABLES[i].F_NAME, common::BUILTIN_VARIABLES[i].name);
        EXPECT_EQ(BUILTIN_VARIABLES[i].F_CANSET, common::BUILTIN_VARIABLES[i].writable);
        // Ids 0 to 48 belong to instances and 49 onwards are global.
        EXPECT_EQ(common::BUILTIN_VARIABLES[i].global, i >= 49);
    }
    struct Case {
        const char* name;
        std::int32_t id;
    };
    // Names match by exact case, so "X" is not found. argument0 follows argument at 51, which puts
    // argument15 at 51 + 15 = 66.
    const Case ids[] = {{"x", 0}, {"timeline_speed", 48}, {"argument_relative", 49}, {"argument", 50},
                        {"argument15", 66}, {"error_last", 150}, {"X", -1}, {"nothing", -1}};
    for (const Case& c : ids) EXPECT_EQ(VARIABLE_BUILTIN_FIND(c.name), c.id) << c.name;
    EXPECT_EQ(VARIABLE_BUILTIN_FIND_NAME(-1), "<unknown built-in variable>");
    EXPECT_EQ(VARIABLE_BUILTIN_FIND_NAME(BUILTIN_NUMB()), "<unknown built-in variable>");
}

TEST_F(Variables, TableTakesAtMost500)
{
    // The table is global, so it is copied here and put back at the end for the cases that follow.
    const auto saved = BUILTIN_VARIABLES;
    testing_support::LogCapture log;
    while (BUILTIN_NUMB() < MAXVARIABLES) VARIABLE_BUILTIN_ADD("filler", BUILTIN_VARIABLES[0].F_GETROUTINE, nullptr, false);
    // The table is full by now, so this entry is refused with one logged error and the count stays
    // at 500.
    VARIABLE_BUILTIN_ADD(std::string(70, 'n'), BUILTIN_VARIABLES[0].F_GETROUTINE, nullptr, false);
    EXPECT_EQ(BUILTIN_NUMB(), 500);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("INTERNAL ERROR: Adding too many variables"), std::string::npos);
    BUILTIN_VARIABLES = saved;
}

TEST_F(Variables, ArgumentSlotsThroughTheTable)
{
    RValue v = RValue::real(4);
    // An index outside the slots falls back to slot 0. Both -1 and 20 write argument0, which is
    // why it reads 6 after the second write.
    ASSERT_TRUE(VARIABLE_SETVALUE_DIRECT(self, VARIABLE_BUILTIN_FIND("argument"), -1, v));
    EXPECT_EQ(ARGUMENT[0].VAL, 4);
    ASSERT_TRUE(VARIABLE_SETVALUE_DIRECT(self, VARIABLE_BUILTIN_FIND("argument"), 20, RValue::real(6)));
    RValue got;
    ASSERT_TRUE(VARIABLE_GETVALUE_DIRECT(self, VARIABLE_BUILTIN_FIND("argument0"), 0, got));
    EXPECT_EQ(got.VAL, 6);
    ASSERT_TRUE(VARIABLE_GETVALUE_DIRECT(self, VARIABLE_BUILTIN_FIND("alarm"), -1, got));
    EXPECT_EQ(got.VAL, -1);
    // id cannot be set, so the write is refused and the instance keeps its id.
    EXPECT_FALSE(VARIABLE_SETVALUE_DIRECT(self, VARIABLE_BUILTIN_FIND("id"), 0, v));
    EXPECT_EQ(self->I_ID, 100001);
}

TEST_F(Variables, Declarations)
{
    EXPECT_FALSE(VARIABLE_GLOBAL_DECLARED(50));
    VARIABLE_GLOBAL_SETVAR(100003, 0, RValue::real(5));
    // Declaring a global that already has a value keeps the value.
    VARIABLE_GLOBAL_DECLARE(100003);
    RValue v;
    ASSERT_TRUE(VARIABLE_GLOBAL_GETVAR(100003, 0, v));
    EXPECT_EQ(v.VAL, 5);
    EXPECT_TRUE(VARIABLE_GLOBAL_DECLARED(100003));
    // The flags are indexed from id 100000, so 112000 needs entry 12000. The table grows from
    // 10000 to 13000 to take it, and VARIABLE_GLOBAL_INIT brings it back to 10000.
    VARIABLE_GLOBAL_DECLARE(112000);
    EXPECT_EQ(GLOBDECL.size(), 13000u);
    VARIABLE_GLOBAL_DECLARE(5);  // below 100000: nothing
    EXPECT_FALSE(VARIABLE_GLOBAL_DECLARED(5));
    VARIABLE_GLOBAL_INIT();
    EXPECT_FALSE(VARIABLE_GLOBAL_DECLARED(100003));
    EXPECT_EQ(GLOBDECL.size(), 10000u);
}

TEST_F(Variables, GlobalsRecordRoundTrip)
{
    VARIABLE_GLOBAL_SETVAR(100001, 32005, RValue::string("s"));
    VARIABLE_GLOBAL_SETVAR(3, 0, RValue::real(8));  // a global under a built-in id
    VARIABLE_GLOBAL_DECLARE(112000);
    common::CStream out;
    VARIABLE_GLOBAL_SAVETOSTREAM(out);
    // The record ends with F = 13000 and its 13000 flags.
    out.setPosition(out.size() - 13000 * 4 - 4);
    EXPECT_EQ(out.READINTEGER(), 13000);
    // Cleared first, so that what is checked below can only come from the load.
    VARIABLE_GLOBAL_INIT();
    out.setPosition(0);
    ASSERT_TRUE(VARIABLE_GLOBAL_LOADFROMSTREAM(out));
    EXPECT_EQ(GLOBDECL.size(), 13000u);
    EXPECT_TRUE(VARIABLE_GLOBAL_DECLARED(112000));
    RValue v;
    ASSERT_TRUE(VARIABLE_GLOBAL_GETVAR(100001, 32005, v));
    EXPECT_EQ(v.STR.str(), "s");
    ASSERT_TRUE(VARIABLE_GLOBAL_GETVAR(3, 0, v));
    EXPECT_EQ(v.VAL, 8);

    common::CStream other;
    // A version other than 700 is skipped: the load succeeds after 4 bytes and keeps the current
    // globals, where CVariableList would have been emptied.
    other.WRITEINTEGER(701);
    other.setPosition(0);
    EXPECT_TRUE(VARIABLE_GLOBAL_LOADFROMSTREAM(other));
    EXPECT_TRUE(VARIABLE_GLOBAL_DECLARED(112000));  // nothing changed
    EXPECT_EQ(other.position(), 4);
}

TEST_F(Variables, DamagedGlobalsRecords)
{
    VARIABLE_GLOBAL_SETVAR(100001, 2, RValue::real(1));
    common::CStream good;
    VARIABLE_GLOBAL_SAVETOSTREAM(good);
    std::mt19937 rng(77);
    for (int round = 0; round < 300; ++round) {
        // The flags at the end make up nearly all of the record, so only the first 200 bytes are
        // kept, which puts the damage into the versions, counts and values.
        std::vector<std::uint8_t> bytes(good.bytes().begin(), good.bytes().begin() + 200);
        for (int k = 0; k < 3; ++k) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        if (round % 2) bytes.resize(rng() % bytes.size());
        common::CStream in(bytes);
        VARIABLE_GLOBAL_LOADFROMSTREAM(in);
    }
    common::CStream huge;
    // A valid version and an empty variable store lead up to a flag count with no flags behind it,
    // which must fail without making room for them.
    huge.WRITEINTEGER(700);
    huge.WRITEINTEGER(440);
    huge.WRITEINTEGER(0);
    huge.WRITEINTEGER(0x7fffffff);
    huge.setPosition(0);
    EXPECT_FALSE(VARIABLE_GLOBAL_LOADFROMSTREAM(huge));
}

TEST_F(Variables, AccessThroughDesignators)
{
    CInstance* third = add(100003, 1);
    const std::int32_t id = VARIABLE_FINDNAME("hp");
    RValue v;
    struct Case {
        const char* name;
        std::int32_t designator;
        bool getResult;
        bool setResult;
    };
    // Object 1 has other and third; object 7 has none; -3 is everyone.
    const Case cases[] = {
        {"object", 1, true, true},     {"empty object", 7, false, true}, {"all", -3, true, true},
        {"instance", 100003, true, true}, {"absent id", 100100, false, true}, {"noone", -4, false, false},
        {"other negative", -9, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set comes before get, so a read that succeeds has a value to find.
        EXPECT_EQ(VARIABLE_SETVALUE(c.designator, id, 0, RValue::real(c.designator)), c.setResult);
        EXPECT_EQ(VARIABLE_GETVALUE(c.designator, id, 0, v), c.getResult);
    }
    // Marked instances count as gone. With both instances of object 1 marked, reads fail, while
    // writes still report success without touching them.
    third->SET_MARKED(true);
    other->SET_MARKED(true);
    EXPECT_FALSE(VARIABLE_GETVALUE(1, id, 0, v));
    EXPECT_TRUE(VARIABLE_SETVALUE(1, id, 0, RValue::real(50)));
    EXPECT_FALSE(VARIABLE_GETVALUE(100003, id, 0, v));
    EXPECT_TRUE(VARIABLE_SETVALUE(100003, id, 0, RValue::real(50)));
    RValue kept;
    // Looks in the instance's own store, since access by id skips it now. It still holds 100003
    // from the rows above, not 50.
    ASSERT_TRUE(third->I_VARS.GETVAR(id, 0, kept));
    EXPECT_NE(kept.VAL, 50);

    world.clear();
    EXPECT_TRUE(VARIABLE_SETVALUE(-3, id, 0, RValue::real(1)));
    EXPECT_FALSE(VARIABLE_GETVALUE(-3, id, 0, v));
    // Without a running world a read fails instead of following the null pointer.
    RUN_WORLD = nullptr;
    EXPECT_FALSE(VARIABLE_GETVALUE(1, id, 0, v));
}

TEST_F(Variables, InstanceSearchFindsTheLiveInstanceOfAnId)
{
    CInstance* a = add(100010, 2);
    CInstance* b = add(100011, 2);
    EXPECT_EQ(VARIABLE_FIND_INSTANCE(100010), a);
    EXPECT_EQ(VARIABLE_FIND_INSTANCE(100011), b);
    EXPECT_EQ(VARIABLE_FIND_INSTANCE(100999), nullptr);
    // A destroyed instance and the one it was changed into share the id.
    a->SET_MARKED(true);
    CInstance* successor = add(100010, 3);
    EXPECT_EQ(VARIABLE_FIND_INSTANCE(100010), successor);
    successor->SET_MARKED(true);
    EXPECT_EQ(VARIABLE_FIND_INSTANCE(100010), nullptr);
}

}  // namespace
}  // namespace quon
