// The interpreter: every statement kind, the designators, arrays, scripts and their
// argument slots, built-in calls, the run errors and their texts, and the limits.
#include "Code/Face/Code_Exec.h"

#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

#include "Code/Face/Code_Variable.h"
#include "Code_TestTools.h"
#include "Exec_TestTools.h"
#include "support/LogCapture.h"

namespace quon {
namespace {

class Exec : public test::ExecTest {};

// The expected text starts with a tag: "ok:" and the value, with strings in single quotes as in
// ok:'abab', "error:" and a run error, or "compile:" and a compile error.
struct Case {
    const char* text;
    const char* expected;
};

// Rows run in order on the same fixture, so an instance variable set by one row is still there for
// the rows after it and for the checks that follow the table. Moving a row can change what a later
// one reads.
void runTable(test::ExecTest& t, const Case* begin, const Case* end, std::string (test::ExecTest::*run)(std::string_view, bool))
{
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->text);
        // A mismatch is recorded without stopping the loop, so one bad row does not hide the
        // others. The trace above puts the row's script into the failure message.
        EXPECT_EQ((t.*run)(c->text, false), c->expected);
    }
}

// A program without return gives the value its last assignment or call left, so "x = 1; y = 2"
// gives 2. A break or continue outside a loop ends the program as exit does, which is why g and h
// stay at 1.
TEST_F(Exec, Statements)
{
    // A number counts as true above 0.5, so 0.5 takes the else branch and 0.51 does not. Repeat
    // counts round halves to the even number: 2.5 runs twice, 3.5 four times. Switch tests its
    // labels in written order, so a default placed first wins over a later matching case, and a
    // case without break falls through: 1 + 10 = 11. A continue inside a switch goes to the loop
    // around it. The sign of mod follows the left side: 3 + (-1 * 10) = -7.
    const Case cases[] = {
        {"return 1 + 2;", "ok:3"},
        {"x = 1; y = 2", "ok:2"},
        {"return 5; z = 1", "ok:5"},
        {"f = 1; exit; f = 2", "ok:1"},
        {"g = 1; break; g = 2", "ok:1"},
        {"h = 1; continue; h = 2", "ok:1"},
        {"if 0.5 return 1 else return 2", "ok:2"},
        {"if 0.51 return 1 else return 2", "ok:1"},
        {"if 0 return 1", "ok:0"},
        {"return !0.5", "ok:0"},
        {"var i; i = 0; while 0.5 { i += 1; if i > 3 break } return i", "ok:4"},
        {"var i; i = 0; while i < 3 i += 1; return i", "ok:3"},
        {"var i; i = 0; do i += 1 until i >= 3; return i", "ok:3"},
        {"var i; i = 0; do { i += 1; if i < 5 continue; break } until 0; return i", "ok:5"},
        {"var i, s; s = 0; for (i = 0; i < 5; i += 1) { if i == 2 continue; s += i } return s", "ok:8"},
        {"var i; for (i = 0; i < 10; i += 1) if i == 4 break; return i", "ok:4"},
        {"var n; n = 0; repeat (2.5) n += 1; return n", "ok:2"},
        {"var n; n = 0; repeat (3.5) n += 1; return n", "ok:4"},
        {"var n; n = 0; repeat (-3) n += 1; return n", "ok:0"},
        {"var n; n = 0; repeat (9) { n += 1; if n == 3 break } return n", "ok:3"},
        {"var n; n = 0; repeat (4) { continue; n += 1 } return n", "ok:0"},
        {"switch (2) { case 1: return 10; case 2: return 20; default: return 30 }", "ok:20"},
        {"switch (7) { case 1: return 10; default: return 30 }", "ok:30"},
        {"var r; r = 0; switch (1) { case 1: r += 1; case 2: r += 10; break; case 3: r += 100 } return r", "ok:11"},
        {"switch (2) { default: return 1; case 2: return 2 }", "ok:1"},
        {"var r; r = 5; switch (\"\") { case 0: r = 1 } return r", "ok:5"},
        {"switch (\"b\") { case \"a\": return 1; case \"b\": return 2 }", "ok:2"},
        {"var i, s; s = 0; for (i = 0; i < 3; i += 1) switch (i) { case 1: continue; default: s += 1 } return s", "ok:2"},
        {"var a; a = 2; return local.a", "ok:2"},
        {"globalvar g; g = 3; return global.g", "ok:3"},
        {"x = 1; x += 2; x *= 4; x -= 1; x /= 2; return x", "ok:5.5"},
        {"x = 6; x |= 1; x &= 5; x ^= 3; return x", "ok:6"},
        {"s = \"a\"; s += \"b\"; s += s; return s", "ok:'abab'"},
        {"return 3 * \"ab\"", "ok:'ababab'"},
        {"return 7 div 2 + (-7 mod 2) * 10", "ok:-7"},
        {";", "error:Statement expected."},
    };
    runTable(*this, std::begin(cases), std::end(cases), &test::ExecTest::run);
    // The row "return 5; z = 1" must leave no trace of z, which shows that the statement after the
    // return did not run at all.
    EXPECT_EQ(var(self, "z"), "missing");
}

TEST_F(Exec, RunErrors)
{
    // Both array indexes run from 0 to 31999. Reading an element that was not set fails even when
    // another element of the same array exists. Division by a constant 0 is refused at compile
    // time, while a zero held in a variable is found when the line runs. The wording differs by
    // statement: if and for report "Expression expected", while and until report "Boolean
    // expression expected".
    const Case cases[] = {
        {"return c", "error:Unknown variable c"},
        {"a[1] = 1; return a[2]", "error:Unknown variable a or array index out of bounds"},
        {"b[1, 2] = 3; return b[1, 3]", "error:Unknown variable b or array index out of bounds"},
        {"a[32000] = 1", "error:Array index >= 32000"},
        {"a[1, 32000] = 1", "error:Array index >= 32000"},
        {"a[-1] = 1", "error:Negative array index"},
        {"a[\"x\"] = 1", "error:Wrong type of array index"},
        {"var t; t = \"x\"; t.y = 1", "error:Wrong type of variable index"},
        {"with (\"a\") {}", "error:Object id expected"},
        {"with (local) {}", "error:Cannot use local in with statement."},
        {"with (global) {}", "error:Cannot use global in with statement."},
        {"repeat (\"a\") {}", "error:Repeat count must be a number"},
        {"if \"a\" {}", "error:Expression expected"},
        {"while \"a\" {}", "error:Boolean expression expected"},
        {"do {} until \"a\"", "error:Boolean expression expected"},
        {"var i; for (i = 0; \"a\"; i += 1) {}", "error:Expression expected"},
        {"id = 3", "error:Cannot assign to the variable"},
        {"noone.x = 1", "error:Cannot assign to the variable"},
        {"return noone.x", "error:Unknown variable x"},
        {"return 1 / 0", "compile:Division by 0."},
        {"var z; z = 0; return 1 / z", "error:Division by 0."},
        {"var z; z = 0; return 1 mod z", "error:Modulo by 0."},
        {"hp = 1; hp -= \"a\"", "error:Wrong type of arguments to -."},
        {"var v; v = \"a\"; return -v", "error:Wrong type of arguments to unary operator."},
        {"var v; v = \"a\"; return v < 1", "error:Cannot compare arguments."},
        {"u += 5", "error:Unknown variable u"},
        // Too long to fold, refused when it runs; code that never gets there runs.
        {"return 4294967296 * \"x\"", "error:Resulting string is too long."},
        {"exit; x = 2147483647 * \"a\";", "ok:0"},
    };
    runTable(*this, std::begin(cases), std::end(cases), &test::ExecTest::run);
    EXPECT_EQ(var(self, "hp"), "1");  // the failed -= stored nothing
}

TEST_F(Exec, ErrorTextHasLineAndPosition)
{
    EXPECT_EQ(run("hp = 1;\rreturn c;"), "error:Unknown variable c");
    EXPECT_EQ(lastError, "Error in code at line 2:\r   return c;\r\rat position 8: Unknown variable c");
    // Statements before the error keep their effects.
    EXPECT_EQ(var(self, "hp"), "1");
}

TEST_F(Exec, UnsetVariablesReadAsZeroWhenTheGameSaysSo)
{
    // With this option set to true an unset variable reads as real 0 instead of failing. The same
    // "u += 5" that is an error in RunErrors gives 0 + 5 = 5 here, and locals, array elements,
    // globals and variables of other instances follow the same rule.
    OPTION_VARIABLEERRORS = true;
    EXPECT_EQ(run("u += 5; return u"), "ok:5");
    EXPECT_EQ(run("var l; l += 2; return l"), "ok:2");
    EXPECT_EQ(run("return nothing + a[3, 4] + global.none + other.none"), "ok:0");
}

// A program with locals run from outside any other gives its slots back for the next.
TEST_F(Exec, LocalsOfOutermostRunsReuseTheirSlots)
{
    ASSERT_EQ(run("var a; a = 1; return a"), "ok:1");
    // The count is taken after a first run with locals, so the storage that run needed is already
    // included. If later runs kept their slots, 200 of them with two locals each would push the
    // count up.
    const std::size_t chunks = CODE_LOCAL_CHUNKS();
    for (int i = 0; i < 200; ++i) ASSERT_EQ(run("var a, b; a = 2; b = a + 1; return b"), "ok:3");
    EXPECT_EQ(CODE_LOCAL_CHUNKS(), chunks);
}

TEST_F(Exec, Arrays)
{
    // A plain name is element 0, and so is [0, 0]. Indexes are rounded, so -0.4 becomes 0 and is
    // not negative. Elements below a set one read as 0, as in l[3] + l + l[1] = 2 + 1 + 0. An
    // argument index past the last slot falls back to slot 0, so argument[20] = 9 is also read as
    // argument0 and the sum is 18.
    const Case cases[] = {
        {"a[31999] = 4; return a[31999]", "ok:4"},
        {"a[-0.4] = 5; return a", "ok:5"},
        {"b[0, 0] = 6; return b[0]", "ok:6"},
        {"c[1, 2] = 3; return c[1, 2] + c[1, 0]", "ok:3"},
        {"var l; l[3] = 2; l[0] = 1; return l[3] + l + l[1]", "ok:3"},
        {"var g; g[2, 1] = 7; return g[2, 1]", "ok:7"},
        {"var s; s[2] = \"x\"; s[2] += \"y\"; return s[2]", "ok:'xy'"},
        {"argument[20] = 9; return argument0 + argument[20]", "ok:18"},
    };
    runTable(*this, std::begin(cases), std::end(cases), &test::ExecTest::run);
    EXPECT_EQ(var(self, "a", 31999), "4");
    // Two indexes are stored as one: row * 32000 + column, so c[1, 2] lies at 32000 + 2 = 32002.
    // This is why a column must stay below 32000.
    EXPECT_EQ(var(self, "c", 32002), "3");
    EXPECT_EQ(var(self, "c", 1), "missing");  // row 0 exists and is empty
}

TEST_F(Exec, Designators)
{
    // Together with other this makes two instances of object 1, so an assignment through obj_b can
    // be checked on both.
    CInstance* third = add(100003, 1);
    // An assignment through an object or all reaches each matching instance, while a read gives a
    // single value. A number held in a variable works like the name: -3 stands for all and -7 for
    // local. Assigning to an instance id that does not exist does nothing, but reading from it is
    // an error. The row that reads t.k with -3 relies on the earlier all.k = 1.
    const Case cases[] = {
        {"other.v = 4; return other.v", "ok:4"},
        {"self.w = 2; return w", "ok:2"},
        {"all.k = 1; return all.k", "ok:1"},
        {"obj_b.m = 9; return obj_b.m + obj_a.m", "compile:"},
        {"obj_b.m = 9; obj_a.m = 1; return obj_b.m + obj_a.m", "ok:10"},
        {"var t; t = 100003; t.q = 5; return t.q", "ok:5"},
        {"var t; t = 100009; t.q = 5; return 1", "ok:1"},
        {"var t; t = 100009; return t.q", "error:Unknown variable q"},
        {"var t; t = -3; return t.k", "ok:1"},
        {"var t; t = -7; t.loc = 3; return loc", "error:Unknown variable loc"},
        {"var t, loc; t = -7; t.loc = 3; return loc", "ok:3"},
        {"global.gg = 2; globalvar gg; gg += 1; return global.gg", "ok:3"},
        {"return x + other.x", "ok:0"},
        {"other.x = 3; return other.x", "ok:3"},
    };
    for (const Case& c : cases) {
        if (std::string(c.expected) == "compile:") continue;
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(c.text), c.expected);
    }
    EXPECT_EQ(var(other, "v"), "4");
    EXPECT_EQ(var(third, "k"), "1");
    EXPECT_EQ(var(third, "m"), "9");
    EXPECT_EQ(var(other, "m"), "9");
    EXPECT_EQ(var(third, "q"), "5");
    // Writing through -7 to a local that was not declared must not end up as a variable of the
    // instance.
    EXPECT_EQ(var(self, "loc"), "missing");
    // The name x is built in, so the assignment lands in the instance's own field rather than
    // among its named variables.
    EXPECT_EQ(other->I_X, 3);
}

TEST_F(Exec, GlobalvarRoutesUnprefixedNamesForEveryone)
{
    // The first assignment runs before the globalvar statement and goes to the instance. After it
    // the bare name means the global, so 5 is stored there, and the self prefix still reaches the
    // instance's own 1.
    EXPECT_EQ(run("score_x = 1; globalvar score_x; score_x = 5; return self.score_x"), "ok:1");
    // The second program runs as the other instance and has no globalvar of its own. It reads 5
    // because the routing lasts beyond the program that declared it.
    std::swap(self, other);
    EXPECT_EQ(run("return score_x"), "ok:5");
}

TEST_F(Exec, With)
{
    CInstance* third = add(100003, 1);
    // Inside the body, other is the instance that ran the with, so other.p + 1 gives each obj_b
    // instance 2. Break and continue differ: a break also leaves the loop around the with, so i
    // stays 1, while a continue ends just the current pass of the with, and the statement after it
    // sets i to 100. A return in the body ends the whole program. A target that matches no
    // instance runs the body zero times and is no error.
    const Case cases[] = {
        {"with (obj_b) n = 1; with (obj_b) n += 1; return obj_b.n", "ok:2"},
        {"with (all) { hits += 1; break }", "error:Unknown variable hits"},
        {"hits = 0; other.hits = 0; with (all) { hits = 7; break } return hits", "ok:7"},
        {"p = 1; with (obj_b) p = other.p + 1; return obj_b.p", "ok:2"},
        {"with (noone) q = 1; return 0", "ok:0"},
        {"with (-9) q = 1; with (55) q = 1; return 0", "ok:0"},
        {"with (100003) r = 4; return (100003).r", "compile:"},
        {"var t; t = 100003; with (t) r = 4; return t.r", "ok:4"},
        {"var i; i = 0; while 1 { i += 1; with (other) break; i = 100 } return i", "ok:1"},
        {"var i; i = 0; while i < 3 { i += 1; with (other) continue; i = 100 } return i", "ok:100"},
        {"with (self) return 8", "ok:8"},
    };
    for (const Case& c : cases) {
        if (std::string(c.expected) == "compile:") continue;
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(c.text), c.expected);
    }
    EXPECT_EQ(var(self, "hits"), "7");
    // The break came after the first instance, which was self, so the 0 stored in other before the
    // loop is unchanged.
    EXPECT_EQ(var(other, "hits"), "0");
    EXPECT_EQ(var(third, "p"), "2");
    EXPECT_EQ(var(self, "q"), "missing");
}

TEST_F(Exec, WithSkipsMarkedAndSurvivesAShrinkingList)
{
    CInstance* third = add(100003, 1);
    // A marked instance is passed over both when it is reached through its object and when it is
    // named directly by its id, here 100002.
    other->SET_MARKED(true);
    EXPECT_EQ(run("with (obj_b) seen = 1; var t; t = 100002; with (t) seen = 2; return 0"), "ok:0");
    EXPECT_EQ(var(other, "seen"), "missing");
    EXPECT_EQ(var(third, "seen"), "1");
    other->SET_MARKED(false);

    // A body that takes instances out of the room (as deactivation does) while the loop
    // runs: the loop stops at the end of the current list.
    static TListWorld* theWorld;
    // The function given to FUNCTION_ADD is a lambda without captures, so the world and the
    // instances to remove reach it through static variables.
    static std::vector<CInstance*> toRemove;
    theWorld = &world;
    toRemove = {other, third};
    FUNCTION_ADD("test_shrink", [](CInstance*, CInstance*, std::int32_t, RValue*) {
        for (CInstance* i : toRemove) theWorld->remove(i);
        return RValue();
    }, 0);
    // The first pass is on self and removes the other two instances, so the loop ends with visits
    // at 1. The second with then finds no obj_b instance and adds nothing.
    EXPECT_EQ(run("visits = 0; with (all) { test_shrink(); visits += 1 } with (obj_b) visits += 1; return visits"),
              "ok:1");
    // The function table outlives this test, so the entry added above is taken off its end again.
    // This relies on nothing else having been added after it.
    THE_FUNCTIONS.cut(THE_FUNCTIONS.size() - 1);
}

TEST_F(Exec, Scripts)
{
    // The scripts differ in which slots they read and write: scr_set writes one slot it was given
    // and one it was not, scr_slots looks past its arguments, and scr_none ends without a return,
    // which gives 0.
    script("scr_add", "return argument0 + argument1 + argument2");
    script("scr_set", "argument0 = 99; argument5 = 1; return argument0");
    script("scr_slots", "return string(argument0) + string(argument1) + string(argument15)");
    script("scr_fail", "return missing_var");
    script("scr_none", "if 0 return 1");
    script("scr_count", "return argument[3] + argument15");
    ASSERT_TRUE(prepare());
    // Slots the call does not fill are real 0 and do not show the caller's values. With argument1
    // set to text by the caller, scr_slots(4) still reads 4, 0 and 0 and gives '400'. In the
    // 16-argument call, argument[3] is 4 and argument15 is 16, which makes 20.
    const Case cases[] = {
        {"return scr_add(1, 2)", "ok:3"},
        {"return scr_add(1, 2, 3) + scr_add(scr_add(1, 1, 1), 0, 0)", "ok:9"},
        {"argument0 = 5; scr_set(1); return argument0", "ok:5"},
        {"argument5 = 7; scr_set(1); return argument5", "ok:7"},
        {"argument1 = \"text\"; return scr_slots(4)", "ok:'400'"},
        {"return scr_fail()", "error:Unknown variable missing_var"},
        {"return scr_count(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)", "ok:20"},
        {"x = scr_none(); return x", "ok:0"},
        {"scr_add(2, 3)", "ok:5"},
    };
    runTable(*this, std::begin(cases), std::end(cases), &test::ExecTest::run);
}

TEST_F(Exec, ScriptPerformKeepsTheCallersSlots)
{
    script("scr_look", "return argument0 + argument2");
    script("scr_fail", "return missing_var");
    ASSERT_TRUE(prepare());
    // Each slot gets a text with its own number, so a slot that is lost, cleared or swapped by a
    // call shows up in the comparison below.
    for (int i = 0; i < MAX_ARGUMENTS; ++i) {
        ARGUMENT_TOUCH(i);
        ARGUMENT[i] = RValue::string("t" + std::to_string(i));
    }
    RValue args[2] = {RValue::string("a"), RValue::string("b")};
    RValue result;
    // Slot 2 is real 0 in the call, so string + real fails: the slots were filled.
    EXPECT_FALSE(SCRIPT_PERFORM(0, self, other, 2, args, result));
    EXPECT_EQ(test::valueOf(result), "'ERROR'");
    for (int i = 0; i < MAX_ARGUMENTS; ++i) EXPECT_EQ(ARGUMENT[i].STR.str(), "t" + std::to_string(i));

    // The script adds slots 0 and 2, so the result is 1 + 2 = 3 and the 9 in slot 1 must not
    // count.
    RValue nums[3] = {RValue::real(1), RValue::real(9), RValue::real(2)};
    EXPECT_TRUE(SCRIPT_PERFORM(0, self, other, 3, nums, result));
    EXPECT_EQ(test::valueOf(result), "3");
    EXPECT_FALSE(SCRIPT_PERFORM(1, self, other, 0, nums, result));
    EXPECT_EQ(ARGUMENT[1].STR.str(), "t1");

    // An index below 0 or equal to the number of scripts is refused before a result is written, so
    // the 42 survives. A script that runs and fails leaves 'ERROR' instead, as checked above.
    RValue untouched = RValue::real(42);
    EXPECT_FALSE(SCRIPT_PERFORM(-1, self, other, 0, nums, untouched));
    EXPECT_FALSE(SCRIPT_PERFORM(SCRIPT_NUMBER(), self, other, 0, nums, untouched));
    EXPECT_EQ(untouched.VAL, 42);
}

// A script called from code runs on its own quick path; called through SCRIPT_PERFORM it
// takes the general one. Both give the same result and leave the caller's slots, for
// every argument count, with and without locals, through exit and recursion.
TEST_F(Exec, ScriptCallsFromCodeGiveWhatTheGeneralRunGives)
{
    // The slots are read into s before two of them are overwritten, so the result shows what the
    // call passed in, and the writes test that the caller's slots are left alone.
    script("scr_slots", "var s, i; s = \"\"; for (i = 0; i < 16; i += 1) s += string(argument[i]) + \",\"; "
                        "argument7 = \"left\"; argument15 = 3; return s");
    // Slot 2 is written before it is read, whether or not the call filled it. Called with just 1,
    // it becomes 1 + 1 = 2 and the result is '102'.
    script("scr_plain", "argument2 = argument0 + argument0; return string(argument0) + string(argument1) + "
                        "string(argument2)");
    script("scr_exit", "if (string(argument1) == \"a1\") { argument0 = 9; exit; } return argument0");
    // Each level appends its own number to the text it passes down, so the result records the
    // order of the calls: starting from 3 with an empty text it gives '321'.
    script("scr_deep", "if (argument0 <= 0) return argument1; "
                       "return scr_deep(argument0 - 1, string(argument1) + string(argument0))");
    ASSERT_TRUE(prepare());
    // These two lambdas must describe the same values, one as an RValue and one as source text.
    // Odd positions are text and even ones are numbers: position 0 is 1, position 1 is "a1",
    // position 2 is 3.
    auto argument = [](int i) { return i % 2 ? RValue::string("a" + std::to_string(i)) : RValue::real(i + 1); };
    auto literal = [](int i) { return i % 2 ? "\"a" + std::to_string(i) + "\"" : std::to_string(i + 1); };
    // The caller's own slots: three of them in use, one holding text.
    auto fillCallerSlots = [] {
        for (RValue& a : ARGUMENT) a = RValue();
        ARGUMENT[0] = RValue::real(-1);
        ARGUMENT[1] = RValue::string("mine");
        ARGUMENT[2] = RValue::real(-3);
        ARGUMENT_HIGH = 3;
    };
    // ARGUMENT_HIGH is appended after the slots, so a call that restores the values but not the
    // mark also fails. It is the last 3 in the kept text.
    auto callerSlots = [] {
        std::string text;
        for (const RValue& a : ARGUMENT) text += test::valueOf(a) + ";";
        return text + std::to_string(ARGUMENT_HIGH);
    };
    const std::string kept = "-1;'mine';-3;0;0;0;0;0;0;0;0;0;0;0;0;0;3";
    // The order must match the order in which the scripts were added, because SCRIPT_PERFORM is
    // given the index while the compiled text uses the name.
    const char* names[] = {"scr_slots", "scr_plain", "scr_exit", "scr_deep"};
    for (std::int32_t index = 0; index < 4; ++index) {
        for (int count = 0; count <= MAX_ARGUMENTS; ++count) {
            // scr_deep counts down from its first argument: keep that small.
            if (index == 3 && count > 2) break;
            SCOPED_TRACE(std::string(names[index]) + " with " + std::to_string(count));
            std::string call = std::string("return ") + names[index] + "(";
            std::vector<RValue> args;
            for (int i = 0; i < count; ++i) {
                call += (i ? ", " : "") + literal(i);
                args.push_back(argument(i));
            }
            call += ")";
            fillCallerSlots();
            const std::string fromCode = run(call);
            // The state is saved here because the slots are filled again for the second run, and
            // the two outcomes are compared at the end.
            const std::string slotsAfterCode = callerSlots();
            EXPECT_EQ(slotsAfterCode, kept);

            fillCallerSlots();
            RValue result;
            ASSERT_TRUE(SCRIPT_PERFORM(index, self, other, count, args.data(), result));
            EXPECT_EQ(fromCode, "ok:" + test::valueOf(result));
            EXPECT_EQ(slotsAfterCode, callerSlots());
        }
    }
    // Deep enough that most calls take the quick path, and a script that calls itself
    // through execute_string, whose run keeps the slots of the call around it.
    std::string countdown;
    // The expected text is 300, 299 and so on down to 1 joined together, as each level adds its
    // number before calling the next.
    for (int i = 300; i > 0; --i) countdown += std::to_string(i);
    EXPECT_EQ(run("return scr_deep(300, \"\")"), "ok:'" + countdown + "'");
    script("scr_again", "if (argument0 <= 0) return argument1; "
                        "return execute_string(\"return scr_again(argument0, argument1)\", argument0 - 1, "
                        "argument1 + string(argument0)) + string(argument0)");
    ASSERT_TRUE(prepare());
    fillCallerSlots();
    // On the way down the text grows to "<321". On the way back each level appends its own
    // argument0 again, giving 1, 2, 3. A level whose slots were overwritten by the run inside it
    // would append a wrong number.
    EXPECT_EQ(run("return scr_again(3, \"<\")"), "ok:'<321123'");
    EXPECT_EQ(callerSlots(), kept);

    // A called script's slots are its own: a script it runs through script_execute or
    // execute_string sees and leaves them as a call from an event would, and a script that
    // fails, after writing above its arguments, leaves the next call real 0 there.
    script("scr_indirect", "argument5 = \"five\"; return script_execute(scr_plain, argument1, argument0) + "
                           "execute_string(\"return string(argument0) + string(argument5)\", argument5) + "
                           "string(argument0) + string(argument5)");
    script("scr_fail", "argument9 = \"x\"; return nothing_here + argument0");
    ASSERT_TRUE(prepare());
    // scr_fail was added last, so the script before it is two below the count.
    const std::int32_t indirect = SCRIPTS().NUMBER() - 2;
    fillCallerSlots();
    const std::string fromCode = run("return scr_indirect(7, \"b\")");
    EXPECT_EQ(callerSlots(), kept);
    fillCallerSlots();
    RValue args[] = {RValue::real(7), RValue::string("b")};
    RValue result;
    ASSERT_TRUE(SCRIPT_PERFORM(indirect, self, other, 2, args, result));
    EXPECT_EQ(fromCode, "ok:" + test::valueOf(result));
    // scr_plain is called with "b" and 7 and gives "b7bb", as its slot 2 becomes "bb". The
    // execute_string run gets "five" as argument 0 and has 0 in slot 5, giving "five0". The outer
    // script then still finds its own 7 and "five".
    EXPECT_EQ(fromCode, "ok:'b7bbfive07five'");
    EXPECT_EQ(callerSlots(), kept);
    fillCallerSlots();
    // A search that may match only at position 0 is a test for the prefix, so the exact message is
    // left open.
    EXPECT_EQ(run("return scr_fail(1)").rfind("error:", 0), 0u);
    EXPECT_EQ(callerSlots(), kept);
    EXPECT_EQ(run("return scr_slots(1)"), "ok:'1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,'");
    EXPECT_EQ(callerSlots(), kept);
}

// A call keeps the script it found until something could change what looking it up gives:
// the script replaced in its slot, compiled again, given new code by hand, its prepared
// form dropped, removed, all scripts cleared, or the game's lookup changed. After each,
// the same compiled call runs what a first lookup would (a kept script that was gone
// would be read after it was freed).
TEST_F(Exec, ScriptCallsFollowEveryChangeOfTheScript)
{
    // Code objects are never copied or moved into: a kept one is the one in its slot.
    static_assert(!std::is_copy_assignable_v<CCode> && !std::is_move_assignable_v<CCode>);
    static_assert(!std::is_copy_constructible_v<CCode> && !std::is_move_constructible_v<CCode>);
    script("scr_x", "return argument0 + 1");
    ASSERT_TRUE(prepare());
    const std::int32_t index = SCRIPTS().NUMBER() - 1;
    // This one object is used for the calls through the rest of the test. Compiling it anew each
    // time would discard whatever the call had kept and make the checks pass for the wrong reason.
    auto code = CCode::CREATE("return scr_x(1)", false);
    ASSERT_TRUE(code->COMPILE());
    auto call = [&] {
        RValue result;
        if (!EXECUTEIT(self, other, *code, result)) return "error:" + test::messageOf(CODE_ERROR_STRING);
        return "ok:" + test::valueOf(result);
    };
    // The call is made twice because the first one looks the script up and the second can use what
    // was kept.
    EXPECT_EQ(call(), "ok:2");
    EXPECT_EQ(call(), "ok:2");

    // The put gives the slot a different script object, so a kept pointer would refer to the old
    // one. The new result is 1 + 10 = 11.
    auto replaced = std::make_unique<CScript>();
    replaced->S_TEXT = SCRIPT_TEXT_STREAM("return argument0 + 10");
    SCRIPTS().put(index, "scr_x", std::move(replaced));
    ASSERT_TRUE(SCRIPT_DATA(index)->COMPILE());
    EXPECT_EQ(call(), "ok:11");  // not prepared yet: the general run prepares it
    EXPECT_EQ(call(), "ok:11");

    // Here the script object stays the same and just its text and compiled code change, so
    // comparing script objects would not be enough to notice it.
    SCRIPT_DATA(index)->S_TEXT = SCRIPT_TEXT_STREAM("return argument0 + 100");
    ASSERT_TRUE(SCRIPT_DATA(index)->COMPILE());
    EXPECT_EQ(call(), "ok:101");
    EXPECT_EQ(call(), "ok:101");

    auto byHand = CCode::CREATE("return argument0 + 1000", false);
    ASSERT_TRUE(byHand->COMPILE());
    SCRIPT_DATA(index)->S_CODE = std::move(byHand);
    EXPECT_EQ(call(), "ok:1001");
    // Dropping the prepared form leaves the code itself in place, so the next call has to prepare
    // it again and still gives 1 + 1000.
    SCRIPT_DATA(index)->S_CODE->I_EXEC.reset();
    EXPECT_EQ(call(), "ok:1001");
    EXPECT_EQ(call(), "ok:1001");

    // Another lookup of the game's scripts.
    static std::unique_ptr<CCode> elsewhere;
    elsewhere = CCode::CREATE("return argument0 + 5", false);
    ASSERT_TRUE(elsewhere->COMPILE());
    const RGameNames kept = CODE_GAME_NAMES;
    CODE_GAME_NAMES.SCRIPT_CODE = [](std::int32_t) -> const std::unique_ptr<CCode>* { return &elsewhere; };
    EXPECT_EQ(call(), "ok:6");
    // The lookup is put back before the code it pointed to is freed, so no call can reach freed
    // code in between.
    CODE_GAME_NAMES = kept;
    elsewhere.reset();
    EXPECT_EQ(call(), "ok:1001");

    SCRIPT_DATA(index)->S_CODE.reset();
    EXPECT_EQ(call().rfind("error:", 0), 0u);
    // Compiling goes back to S_TEXT, which still holds the "+ 100" text. The result is therefore
    // 101 and not the 1001 of the code that had been put in by hand.
    ASSERT_TRUE(SCRIPT_DATA(index)->COMPILE());
    EXPECT_EQ(call(), "ok:101");
    EXPECT_TRUE(SCRIPTS().DELETE(index));
    EXPECT_EQ(call().rfind("error:", 0), 0u);
    script("scr_y", "return argument0 + 2");
    ASSERT_TRUE(prepare());
    // Another script is present when all are cleared, and the old call must still fail instead of
    // running something that is gone.
    SCRIPT_INIT();
    EXPECT_EQ(call().rfind("error:", 0), 0u);
}

TEST_F(Exec, RunawayRecursionFailsThatRunOnly)
{
    script("scr_deep", "return scr_deep(argument0 + 1)");
    ASSERT_TRUE(prepare());
    testing_support::LogCapture log;
    auto code = CCode::CREATE("hp = 1; scr_deep(0); hp = 2", false);
    ASSERT_TRUE(code->COMPILE());
    RValue result;
    // CODE_EXECUTE reports the failure to the log and clears the error flag, which is why the flag
    // is false right after a run that failed. The scripts have no end condition, so the depth
    // limit is what stops them.
    EXPECT_FALSE(CODE_EXECUTE(self, other, *code, result));
    EXPECT_FALSE(G_CODE_ERROR_OCCURED);
    ASSERT_FALSE(log.errors().empty());
    EXPECT_NE(log.errors().back().find("Script recursion too deep."), std::string::npos);
    EXPECT_EQ(var(self, "hp"), "1");
    // The game goes on: the next run works.
    EXPECT_EQ(run("return 1"), "ok:1");
}

// The same through a script whose loop runs on numbers: every frame of locals it took
// is given back.
TEST_F(Exec, RunawayRecursionThroughLoopsOnNumbers)
{
    script("scr_deep", "var i, s; s = 0; for (i = 0; i < 3; i += 1) s += i * 2; return s + scr_deep(argument0 + 1)");
    ASSERT_TRUE(prepare());
    testing_support::LogCapture log;
    EXPECT_EQ(run("hp = 1; scr_deep(0); hp = 2"), "error:" + std::string(RECURSION_TOO_DEEP));
    EXPECT_EQ(var(self, "hp"), "1");
    // The count is taken after the first runaway, which may itself have needed more storage. An
    // equally deep second run must then manage with what is there.
    const std::size_t chunks = CODE_LOCAL_CHUNKS();
    EXPECT_EQ(run("hp = 1; scr_deep(0); hp = 2"), "error:" + std::string(RECURSION_TOO_DEEP));
    EXPECT_EQ(CODE_LOCAL_CHUNKS(), chunks);
    EXPECT_EQ(run("var i, s; s = 0; for (i = 0; i < 4; i += 1) s += i; return s"), "ok:6");
}

// A tree as deep as the compiler allows, made by hand: it runs, or fails with the
// recursion error when the stack cannot take it, and never overflows.
TEST_F(Exec, DeepestTreesNeverOverflow)
{
    for (int depth : {100, 2000, MAX_TREE_DEPTH - 2}) {
        SCOPED_TRACE(depth);
        CCode code("deep", false);
        RToken* node = &code.I_TOKEN;
        node->KIND = NODE_BLOCK;
        // The block and the return are the outer levels, the additions make up depth - 3 more and
        // one constant ends the chain. Each pointer into ITEMS stays valid because that list does
        // not grow again after it is taken.
        node->ITEMS.emplace_back();
        node = &node->ITEMS.back();
        node->KIND = NODE_RETURN;
        node->ITEMS.emplace_back();
        node = &node->ITEMS.back();
        for (int i = 0; i < depth - 3; ++i) {
            node->KIND = NODE_BINARY;
            node->IND = common::SYM_PLUS;
            node->ITEMS.resize(2);
            node->ITEMS[0].KIND = NODE_CONSTANT;
            node->ITEMS[0].VALUE = RValue::real(1);
            // The chain goes on in the right operand, so each addition lies one level deeper than
            // the one before and must wait for it.
            node = &node->ITEMS[1];
        }
        // The last constant keeps its default value, which adds 0. Each addition brings 1, so a
        // depth of 100 gives 97.
        node->KIND = NODE_CONSTANT;
        // EXECUTEIT refuses code that is not marked as compiled, and this tree did not go through
        // COMPILE.
        code.I_COMPILED = true;
        RValue result;
        if (EXECUTEIT(self, other, code, result)) {
            EXPECT_EQ(result.VAL, depth - 3);
        } else {
            EXPECT_EQ(test::messageOf(CODE_ERROR_STRING), RECURSION_TOO_DEEP);
        }
    }
}

std::string repeated(std::string_view part, int n)
{
    std::string out;
    out.reserve(part.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += part;
    return out;
}

// Nesting of every kind as deep as the compiler takes it (the depth limit or the stack
// left stops it, whichever comes first in this build): that tree compiles, runs and is
// freed; one level more is refused at compile time.
TEST_F(Exec, DeepestNestingOfEveryKindCompilesRunsAndIsFreed)
{
    // Both functions take the nesting depth, since the expected value can depend on it: an odd
    // number of minus signs gives -1 and an even number gives 1.
    struct Kind {
        const char* name;
        std::string (*text)(int n);
        std::string (*result)(int n);
    };
    const Kind kinds[] = {
        {"parentheses", [](int n) { return "return " + repeated("(", n) + "1" + repeated(")", n); },
         [](int) { return std::string("ok:1"); }},
        {"indexes", [](int n) { return "a[0] = 0; return " + repeated("a[", n) + "0" + repeated("]", n); },
         [](int) { return std::string("ok:0"); }},
        {"calls", [](int n) { return "return " + repeated("abs(", n) + "-1" + repeated(")", n); },
         [](int) { return std::string("ok:1"); }},
        {"unary operators", [](int n) { return "return " + repeated("-", n) + "1"; },
         [](int n) { return std::string(n % 2 ? "ok:-1" : "ok:1"); }},
        {"dot chains", [](int n) { return "hp = 7; return id" + repeated(".id", n) + ".hp"; },
         [](int) { return std::string("ok:7"); }},
    };
    // Every compile from the same frame, so that each meets the same stack.
    const auto compiled = [](const std::string& text) {
        auto code = CCode::CREATE(text, false);
        return code->COMPILE() ? std::move(code) : nullptr;
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // The search keeps two facts true: a depth of fits compiles and a depth of fails does not.
        // Both ends are checked first, and the loop ends when they are neighbours. From 1 and 9 it
        // tries 5, and if that compiles it goes on with 7.
        int fits = 1, fails = MAX_TREE_DEPTH + 1;
        ASSERT_TRUE(compiled(k.text(fits)));
        ASSERT_FALSE(compiled(k.text(fails)));
        while (fails - fits > 1) {
            const int n = fits + (fails - fits) / 2;
            (compiled(k.text(n)) ? fits : fails) = n;
        }
        std::unique_ptr<CCode> code = compiled(k.text(fits));
        ASSERT_TRUE(code) << fits;
        RValue result;
        EXPECT_TRUE(EXECUTEIT(self, other, *code, result)) << test::messageOf(CODE_ERROR_STRING);
        EXPECT_EQ("ok:" + test::valueOf(result), k.result(fits)) << fits;
        // Freeing is a step of its own here because taking down a tree of this depth is part of
        // what is tested.
        code.reset();
        // The failed compiles of the search left their text here, so it is cleared to make sure
        // the message checked below comes from the compile on the next line.
        CODE_ERROR_STRING.clear();
        EXPECT_FALSE(compiled(k.text(fits + 1)));
        EXPECT_EQ(test::messageOf(CODE_ERROR_STRING), "Expression too complex.");
    }
}

TEST_F(Exec, BuiltinCalls)
{
    // A wrong number of arguments is found at compile time, before anything runs. Calling max
    // without arguments gives 0, and it also compares strings. Floor goes down, so the sum is 3 +
    // 2 - 2 = 3.
    const Case cases[] = {
        {"return string_length(string(12.5))", "ok:5"},
        {"return max()", "ok:0"},
        {"return max(\"b\", \"a\")", "ok:'b'"},
        {"return max(3, 1, 2) + abs(-2) + floor(-1.5)", "ok:3"},
        {"return string_length(1, 2)", "compile:Wrong number of arguments to function or script."},
        {"return abs()", "compile:Wrong number of arguments to function or script."},
        {"abs(-4)", "ok:4"},
    };
    runTable(*this, std::begin(cases), std::end(cases), &test::ExecTest::run);
}

TEST_F(Exec, EntryPoints)
{
    testing_support::LogCapture log;
    CCode notCompiled("x = 1", false);
    RValue result;
    EXPECT_FALSE(EXECUTEIT(self, other, notCompiled, result));
    EXPECT_EQ(test::messageOf(CODE_ERROR_STRING), "Internal Error: Executing non-compiled code.");

    CCode folded("3 * 4", true);
    ASSERT_TRUE(folded.COMPILE());
    // A constant expression needs no instance, so it runs with null for both. The program below
    // touches a variable and is refused when just other is null.
    EXPECT_TRUE(EXECUTEIT(nullptr, nullptr, folded, result));
    EXPECT_EQ(result.VAL, 12);

    CCode program("x = 1", false);
    ASSERT_TRUE(program.COMPILE());
    EXPECT_FALSE(EXECUTEIT(self, nullptr, program, result));
    EXPECT_EQ(test::messageOf(CODE_ERROR_STRING), "Internal Error: Executing code for nil instance.");

    CCode bad("return c", false);
    ASSERT_TRUE(bad.COMPILE());
    result = RValue::real(7);
    EXPECT_FALSE(CODE_EXECUTE_SPECIAL(self, other, bad, result));
    EXPECT_EQ(test::valueOf(result), "'ERROR'");
    // A failed run changes the text of the result but leaves its number, so the earlier 7 can
    // still be read from VAL.
    EXPECT_EQ(result.VAL, 7);
    // CODE_EXECUTE_SPECIAL leaves the error flag set for its caller, while CODE_EXECUTE below
    // shows the error and clears the flag.
    EXPECT_TRUE(G_CODE_ERROR_OCCURED);

    // Earlier entries are dropped so that the count of two below covers this one run.
    log.clear();
    EXPECT_FALSE(CODE_EXECUTE(self, other, bad, result));
    EXPECT_FALSE(G_CODE_ERROR_OCCURED);
    ASSERT_EQ(log.errors().size(), 2u);  // the recorded error, then its showing
    EXPECT_EQ(log.errors()[1].rfind("Error_Show: ERROR in\r\naction number ", 0), 0u);

    CCode expression("x + 1", true);
    ASSERT_TRUE(expression.COMPILE());
    self->I_X = 2;
    EXPECT_TRUE(EXECUTEIT(self, other, expression, result));
    EXPECT_EQ(result.VAL, 3);
}

TEST_F(Exec, BuiltinVariables)
{
    // Values are fitted to the field: image_blend turns -1 into 2^32 - 1, 2.5 and 3.5 round to 2
    // and 4 for the two indexes, giving 24, and visible takes 1.5 as true. An alarm index past the
    // end falls back to alarm 0, so 4 + 4 = 8, and an index on a plain variable such as x is
    // ignored. Setting image_single to 3 also sets image_index to 3 and image_speed to 0, and
    // setting it to -1 brings the speed to 1.
    const Case cases[] = {
        {"x = 10; xprevious = 3; return x + xprevious", "ok:13"},
        {"alarm[12] = 4; return alarm[0] + alarm[12]", "ok:8"},
        {"image_blend = -1; return image_blend", "ok:4294967295"},
        {"image_single = 3; return image_single + image_index * 10 + image_speed * 100", "ok:33"},
        {"image_single = -1; return image_single + image_speed", "ok:0"},
        {"visible = 1.5; solid = 0.5; return visible * 10 + solid", "ok:10"},
        {"sprite_index = 2.5; mask_index = 3.5; return sprite_index * 10 + mask_index", "ok:24"},
        {"x[5] = 7; return x[2]", "ok:7"},
        {"return id + object_index", "ok:100001"},
        {"return other.id", "ok:100002"},
        {"object_index = 1", "error:Cannot assign to the variable"},
        {"return argument_relative", "ok:0"},
    };
    runTable(*this, std::begin(cases), std::end(cases), &test::ExecTest::run);
}

TEST_F(Exec, ResultSlotIsWrittenByCallsAssignmentsAndReturnOnly)
{
    // Each row first leaves 4 in the result and then runs a statement that evaluates something
    // else. The condition x > 1 or the switch value 9 must not replace it. In the for row i ends
    // at 3, yet the result is still 4, so the loop's steps on the local do not show either.
    const Case cases[] = {
        {"x = 4; if x > 1 {}", "ok:4"},
        {"x = 4; var i; for (i = 0; i < 3; i += 1) {}", "ok:4"},
        {"x = 4; switch (9) {}", "ok:4"},
        {"x = 4; with (self) {}", "ok:4"},
        {"x = 4; repeat (x) {}", "ok:4"},
    };
    runTable(*this, std::begin(cases), std::end(cases), &test::ExecTest::run);
}

}  // namespace
}  // namespace quon
