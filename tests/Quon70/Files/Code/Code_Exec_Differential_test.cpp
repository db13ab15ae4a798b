// The interpreter against a plain step-by-step tree walker, on a table of programs and on
// generated ones: the same results, the same errors and the same variables afterwards,
// byte for byte as saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <type_traits>
#include <utility>

#include "Code/Code_Node.h"
#include "Code/Code_Prepare.h"
#include "Code_TestTools.h"
#include "Exec_Literal.h"
#include "Exec_TestTools.h"

namespace quon {
namespace {

class Differential : public test::ExecTest {
protected:
    void SetUp() override
    {
        test::ExecTest::SetUp();
        third = add(100003, 1);
        script("scr_f", "var t; t = argument0; if is_big(t) return t * 2; return t + argument1");
        script("is_big", "return argument0 > 10");
        script("scr_rec", "if argument0 <= 0 return 0; return argument0 + scr_rec(argument0 - 1)");
        ASSERT_TRUE(prepare());
    }

    void reset()
    {
        VARIABLE_GLOBAL_INIT();
        for (auto& inst : owned) {
            inst->I_VARS.CLEAR();
            inst->I_X = inst->I_XPREVIOUS = 0;
        }
        for (RValue& a : ARGUMENT) a = RValue();
        ARGUMENT_HIGH = 0;
    }

    // The outcome of one run and the state it left, as bytes.
    std::string outcome(bool ok, const RValue& result)
    {
        common::CStream s;
        s.WRITEBOOLEAN(ok);
        if (ok) WRITEVALUE(s, result);
        else s.WRITESTRING(CODE_ERROR_STRING);
        for (auto& inst : owned) {
            inst->I_VARS.SAVETOSTREAM(s);
            s.WRITEREAL(inst->I_X);
            s.WRITEREAL(inst->I_XPREVIOUS);
        }
        VARIABLE_GLOBAL_SAVETOSTREAM(s);
        for (const RValue& a : ARGUMENT) WRITEVALUE(s, a);
        return std::string(s.bytes().begin(), s.bytes().end());
    }

    void compare(const std::string& text)
    {
        SCOPED_TRACE(text);
        auto code = CCode::CREATE(text, false);
        if (!code->COMPILE()) return;
        auto twin = CCode::CREATE(text, false);
        ASSERT_TRUE(twin->COMPILE());
        reset();
        RValue fast;
        const bool okFast = EXECUTEIT(self, other, *code, fast);
        const std::string a = outcome(okFast, fast);
        const std::string errorFast = okFast ? "" : CODE_ERROR_STRING;
        reset();
        RValue plain;
        const bool okPlain = literal::executeit(self, other, *twin, plain);
        const std::string b = outcome(okPlain, plain);
        EXPECT_EQ(okFast, okPlain);
        EXPECT_EQ(errorFast, okPlain ? "" : CODE_ERROR_STRING);
        EXPECT_EQ(test::valueOf(fast), test::valueOf(plain));
        EXPECT_TRUE(a == b);
        ++compared;
    }

    CInstance* third = nullptr;
    int compared = 0;
};

TEST_F(Differential, TableOfPrograms)
{
    const char* programs[] = {
        "x = 1; y = 2",
        "var a, b; a = \"s\"; b = a; a += \"t\"; return b + a",
        "var s; s = \"\"; repeat (5) s += \"ab\"; return s",
        "c = (\"a\" == \"a\"); d = c + 1; return d",
        "var i; i = 0; while i < 5 { i += 1; if i == 2 continue; if i == 4 break; p += i } return i",
        "p = 0; var i; for (i = 0; i < 4; i += 1) { p += i; with (obj_b) p = other.p } return p",
        "with (all) { hp = id; break } return hp",
        "with (obj_b) { k = id mod 7; other.total += k }",
        "total = 0; with (obj_b) { k = id mod 7; other.total += k } return total",
        "var l; l[2, 3] = 4; l[1] = \"x\"; return l[2, 3] + l[0, 1]",
        "arr[5] = 1; arr[2, 1] = 2; return arr[5] + arr[2, 1] + arr[0, 5]",
        "return scr_f(3, 4) + scr_f(20) + scr_rec(10)",
        "argument0 = \"keep\"; argument3 = 2; scr_f(1, 2); return argument0 + string(argument3)",
        "globalvar gv; gv = 2; gv *= 5; return global.gv",
        "switch (3) { case 1: q = 1; case 3: q = 3; case 4: q += 1; break; default: q = 9 } return q",
        "var t; t = 100003; t.z = 3; t.z += 1; obj_b.z2 = t.z; return all.z2",
        "return 1 + \"a\"",
        "var v; v = 3; v -= \"a\"",
        "return undefined_thing",
        "xprevious = 4; x = xprevious * 2; return x",
        "var n; n = 0; do { n += 1 } until n >= 3; return n",
        "return 7 div 2 + 7 mod -2 + 2.5 | 0 + (1 << 3) + (-1 >> 60)",
        "var s; s = 3 * \"ab\"; s += s; return string_length(s)",
        "exit",
        "return max(\"b\", \"a\") + string(floor(-2.5)) + string(abs(-3))",
        // Counting loops whose counter the body changes, unmakes or makes a string.
        "var i, s; s = 0; for (i = 0; i < 9; i += 2) { s += i; if i == 4 i += 0.5 } return s + i",
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) { s += i; if i == 2 i = \"x\" } return s",
        "var i, s; s = 0; for (i = 10; i > 0; i += -3) { s += i; if s > 20 break; continue } return s * 100 + i",
        "for (k = 0; k < 3; k += 1) p += k; return p",
        // Array reads at whole, halved, negative and far indexes.
        "var a, i, s; for (i = 0; i < 6; i += 1) a[i] = i * i; s = a[0] + a[2.5] + a[3.5] + a[5]; return s",
        "var a; a[3] = 1; return a[4]",
        "var a; a[3] = 1; return a[-0.4] + a[31999.6]",
        "var g, s; g[0, 0] = 1; g[2, 1] = 5; s = g[0, 0] + g[2, 1] + g[0] + g[1.5, 1]; return s + g[1, 0]",
    };
    for (const char* p : programs) compare(p);
    EXPECT_GT(compared, 20);
}

// `with` over an object reads the object's list in place while it stands; a body that
// takes an instance out of the list or puts it back is met as the plain walk meets it.
TEST_F(Differential, WithOverAListTheBodyChanges)
{
    static std::remove_pointer_t<decltype(this)>* fixture = nullptr;
    fixture = this;
    static bool inWorld = true;
    inWorld = true;
    auto drop = [](CInstance*, CInstance*, std::int32_t, RValue*) {
        if (std::exchange(inWorld, false)) fixture->world.remove(fixture->third);
        return RValue();
    };
    auto join = [](CInstance*, CInstance*, std::int32_t, RValue*) {
        if (!std::exchange(inWorld, true)) fixture->world.add(fixture->third);
        return RValue();
    };
    if (FUNCTION_FIND_BUILTIN("test_drop") < 0) FUNCTION_ADD("test_drop", drop, 0);
    if (FUNCTION_FIND_BUILTIN("test_join") < 0) FUNCTION_ADD("test_join", join, 0);
    const char* programs[] = {
        "global.n = 0; with (obj_b) global.n += id; return global.n",
        "global.n = 0; with (obj_b) { global.n += id; test_drop() } test_join(); return global.n",
        "global.n = 0; test_drop(); with (obj_b) { global.n += id; test_join() } return global.n",
        "global.n = 0; with (obj_b) { test_drop(); test_join(); global.n += id } return global.n",
        "global.n = 0; with (obj_b) { global.n += id; if (id == 100002) { test_drop(); test_join() } } return "
        "global.n",
        "global.n = 0; with (all) { global.n += id; test_drop() } test_join(); return global.n",
    };
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, 6);
}

// The quick paths against the plain walk where they give up: leaf sides that are
// strings, unwritten locals or argument slots, script calls with and without locals,
// conditions on argument slots, and div and mod of negative, halved and huge reals.
TEST_F(Differential, QuickPathsAndTheirEdges)
{
    const char* programs[] = {
        "var s, a; a = 3; s = 1; s += a; s -= 1.5; s += 2; return s",
        "var s; s += 1; return s",
        "var s; s = 1; s += u; return s",
        "var s, t; t = \"a\"; s = \"b\"; s += t; s -= t; return s",
        "var s; s = 4; s += \"x\"; return s",
        "argument0 = 5; argument1 = \"t\"; var s; s = 1; s += argument0; s -= argument1; return s",
        "argument0 = 5; var s; s = 10; s -= argument0; return s + argument0",
        "return scr_rec(6) + scr_f(argument0 - 1, 2 * 3) + is_big(11)",
        "argument0 = \"s\"; return scr_f(argument0 + \"t\", 1)",
        "argument0 = \"s\"; if argument0 < 2 return 1; return 2",
        "var u; if u < 2 return 1; return 2",
        "var i, n; n = 0; i = 0; while i < 5 { i += 1; if i == 3 continue; n += i } return n",
        "var a, b; a = -7; b = 2; return (a div b) * 1000 + (a mod b) + (a div -b) * 10 + (a mod -b)",
        "var a; a = -0.5; return string(a div 3) + string(a mod 3) + string(a * 0 div 3)",
        "var i; i = -13.5; return (i mod 4) + (i div 4) * 100 + (i * 1e12 div 7) + (i * 1e300 div 3)",
        "var i; i = 5e9; return (i div 1) + (i mod 7) + (-i div 2)",
        "var a, i, s; for (i = 0; i < 4; i += 1) a[i] = i * 2; s = 1; for (i = 0; i < 4; i += 1) s += a[i]; "
        "s -= a[2.5]; s += s[0]; return s",
        "var a, s; a[1] = \"x\"; s = 1; s += a[1]; return s",
        "var a, s; a[1] = 2; s = 1; s += a[5]; return s",
        "var a, s; a[1] = 2; s = 1; s -= a[-1]; return s",
        "var a, s; a[1] = 2; argument0 = 1; s = 1; s += a[argument0]; return s",
        "var a, s; a[1] = 2; s += a[1]; return s",
        "var a, i, t, s; a[1] = 2; i = \"k\"; s = 1; s += a[t]; s += a[i]; return s",
        "return scr_f(1, 2) + scr_f(20, 0) * string_length(string(abs(-3)))",
        "return string(abs(-3)) + string(floor(2.5))",
        "return string(abs(-3)) - string(floor(2.5))",
        "return abs(-3) + undefined_thing",
        "return abs(-3) mod max(0, 0)",
        "var u; return u",
        "argument0 = \"a\"; return argument0",
        "return argument3",
        "hp = 2; global.g = 3; other.p = 4; return hp * 2 + global.g * hp - other.p / global.g + self.hp",
        "hp = \"a\"; return hp + hp",
        "p = 1; return p + scr_f(1, 2) + p",
        "return zz * 2",
        "return 2 * zz",
    };
    for (const char* p : programs) compare(p);
}

// Array elements read and written in place, against the plain walk: local, instance and
// global arrays, one and two indexes, growth, the index limits with their messages,
// compound assignments to elements and strings held in elements.
TEST_F(Differential, ArrayElementsInPlace)
{
    const char* programs[] = {
        "var a, i, s; for (i = 0; i < 50; i += 1) a[i] = i * 3; s = 0; for (i = 0; i < 50; i += 1) s += a[i]; "
        "return s",
        "var a, i, s; for (i = 0; i < 9; i += 1) a[i] = i; s = 100; for (i = 8; i >= 0; i -= 1) s -= a[i]; return s",
        "var g, i, j, s; for (i = 0; i < 6; i += 1) for (j = 0; j < 5; j += 1) g[i, j] = i * 10 + j; s = 0; "
        "for (i = 0; i < 6; i += 1) for (j = 0; j < 5; j += 1) s += g[i, j]; return s + g[5, 4]",
        "var g, i, j, s; g[3, 2] = 7; i = 3; j = 2; s = 1; s += g[i, j]; s -= g[j, i]; return s",
        "var g, i, j, s; g[1, 1] = 2; i = 1; j = 1.5; s = 1; s += g[i, j]; return s",
        "var g, i, s; g[0, 2] = 5; i = 0; s = 1; s += g[i, i + 2]; s += g[0, i]; return s",
        "arr[3] = 4; global.ga[2] = 5; var i, s; s = 0; for (i = 0; i < 4; i += 1) s += arr[i] + global.ga[i]; "
        "return s",
        "arr[1, 2] = 3; global.ga[2, 1] = 4; other.oa[1] = 6; return arr[1, 2] * global.ga[2, 1] + other.oa[1]",
        "var a, i; a[2] = 3; i = 2; a[i] += 4; a[i] -= 1; a[i] *= 5; a[1] *= 2; return a[2] + a[1]",
        "arr[2] = 3; arr[2] += 4; arr[2] *= 2; global.ga[0, 3] = 1; global.ga[0, 3] -= 6; return arr[2] + global.ga[3]",
        "var a, s, i; a[0] = \"x\"; a[1] = \"y\"; s = \"\"; for (i = 0; i < 2; i += 1) s += a[i]; a[1] += s; "
        "return s + a[1]",
        "var a, s; a[1] = \"x\"; s = 2; s -= a[1]; return s",
        "var a, s; a[2] = 1; s = \"t\"; s += a[2]; return s",
        "var a, i, s; a[31999] = 1; i = 31999; s = 0; s += a[i]; return s + a[31999.4]",
        "var a, i, s; a[5] = 1; i = 32000; s = 0; s += a[i]; return s",
        "var a, i, s; a[5] = 1; i = -1; s = 0; s += a[i]; return s",
        "var a, i, s; a[5] = 1; i = -0.6; s = 0; s += a[i]; return s",
        "var a, i, s; a[5] = 1; i = 6; s = 0; s += a[i]; return s",
        "var a; a[32000] = 1; return a[0]",
        "var a; a[-1] = 1; return a[0]",
        "var g; g[1, 32000] = 1; return 0",
        "var g, s, i; g[2, 2] = 1; i = -2; s = 0; s += g[2, i]; return s",
        "var a, i, s; a[3] = 1; i = \"k\"; s = 0; s += a[i]; return s",
        "var a, i, s; a[4] = 2; s = 0; for (i = 0; i < 5; i += 1) s += a[i]; a[10] = 1; s += a[9]; return s",
        "var a, s, u; a[1] = 1; s = 0; s += a[u]; return s",
        "var a, s; s = 0; s += a[0]; return s",
        "var a, s; a = 4; s = 1; s += a[0]; s += a[0, 0]; return s",
        "var a, i, s; a[0] = 1; a[1] = 2; i = 0; s = 1; i += a[i]; s = a[i]; return s + i",
    };
    for (const char* p : programs) compare(p);
    // The limits keep their messages when the element is read in place.
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {"var a, i, s; a[1] = 1; i = 32000; s = 0; s += a[i]; return s", "error:Array index >= 32000"},
        {"var g, i, s; g[1, 1] = 1; i = 32000; s = 0; s += g[1, i]; return s", "error:Array index >= 32000"},
        {"var a, i, s; a[1] = 1; i = -1; s = 0; s += a[i]; return s", "error:Negative array index"},
        {"var a, i, s; a[1] = 1; i = 3; s = 0; s += a[i]; return s",
         "error:Unknown variable a or array index out of bounds"},
        {"var a, i, s; a[1] = 1; i = \"x\"; s = 0; s += a[i]; return s", "error:Wrong type of array index"},
        {"var g, i, j, s; g[1, 1] = 2; i = 1; j = 1.4; s = 1; s += g[i, j]; return s", "ok:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(c.text), c.result);
    }
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// abs, floor, ceil, min and max called on numbers, alone and inside arithmetic, against
// the plain walk: reals, strings, reals that keep a text (a comparison of strings),
// unwritten locals, failing arguments, more arguments than the quick form takes, and a
// script of a built-in's name, which is called instead.
TEST_F(Differential, BuiltinsOnReals)
{
    const char* programs[] = {
        "var i, s; s = 0; for (i = 0; i < 40; i += 1) s += abs(i - 20) + max(i mod 7, 3) + floor(i / 3); return s",
        "var i; i = -2.5; return abs(i) * 1000 + floor(i) * 100 + ceil(i) * 10 + min(i, 4, -1)",
        "var a, b; a = 3; b = 8; return max(a, b, a + b, 0.5) - min(b - a, a * 2) + abs(min(a, b) - b)",
        "var i; i = 7; return floor(abs(i / -2)) + ceil(max(i / 4, 1)) + 2 * floor(i / 3 + 0.5)",
        "var i; i = 4; return max(i, 2) + max(2, i) + min(i, i) + abs(-i)",
        "var i; i = 1; return max(i, 2, 3, 4, 5) + min(5, 4, 3, 2, i)",
        "var i; i = 2147483648.5; return floor(i) + ceil(-i) + floor(-1 / 0.0000001)",
        "var i; i = \"s\"; return abs(i)",
        "var i; i = \"s\"; return max(i, \"a\") + min(\"b\", i)",
        "var i; i = \"s\"; return floor(i) + 1",
        "var c; c = (\"a\" == \"a\"); return max(c, 0) + min(0, c) + abs(c)",
        "var c, d; c = (\"a\" < \"b\"); d = max(c, 0); e = max(c + 1, 0); f = min(1 + c, 9); return d",
        "var c; c = (\"a\" == \"a\"); g = abs(c) + floor(c) + max(2, c); return g",
        "var u; return abs(u)",
        "var u; return max(1, u) + 1",
        "var i; i = 3; return abs(i / 0)",
        "var i; i = 3; return floor(i mod 0) + 1",
        "var i, s; s = 1; s += max(i, 2); return s",
        "var i; i = 5; h = abs(i - 9); global.m = max(h, i); return h + global.m",
        "var i, n; n = 0; for (i = 0; i < 10; i += 1) if abs(i - 5) < 2 n += floor(i / 2); return n",
        "var i, n; n = 0; i = 0; while (max(i, 3) < 6) { n += min(i, 2); i += 1 } return n",
        "var a, i; for (i = 0; i < 5; i += 1) a[floor(i / 2)] = abs(i - 3); return a[0] + a[1] + a[2]",
        "var a, i; a[2] = -4; i = 2; return abs(a[i]) + max(a[i], a[2] * 2) + floor(a[1.5 + 0.5] / 3)",
        "x = -3; return abs(x) + max(x, argument0)",
        "argument1 = 2.5; return floor(argument1) + abs(scr_f(1, -9))",
        "var i; i = 3; return string(floor(i / 2)) + string(max(i, 1))",
        "var i, j; i = 1; j = 2; return max(min(max(i, j), min(j, 3)), abs(floor(-i) - ceil(j / 4)))",
        "var i; i = -3; abs(i); max(i, 2); floor(\"s\"); return i",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
    // A script of the same name is called, not the built-in.
    script("floor", "return 100 + argument0");
    ASSERT_TRUE(prepare());
    EXPECT_EQ(run("var i; i = 2.5; return floor(i) + floor(i / 2)"), "ok:203.75");
    compare("var i; i = 2.5; return floor(i) + abs(floor(i / 2) - 200)");
}

// Counting loops whose counter starts at a constant and which the body leaves alone,
// reading array elements by the counter, against the plain walk: starts, steps and limits
// that keep the counter a whole index and those that do not (negative, fractional, past
// 31999), arrays shorter than the loop, unset and plain arrays, strings, and bodies that
// write the counter, directly, in a nested loop or through `with`.
TEST_F(Differential, CountingLoopsReadingElements)
{
    const char* programs[] = {
        "var a, i, s; for (i = 0; i < 50; i += 1) a[i] = i * 3; s = 0; for (i = 0; i < 50; i += 1) s += a[i]; "
        "return s",
        "var a, i, s; for (i = 0; i < 9; i += 1) a[i] = i; s = 0; for (i = 2; i <= 8; i += 3) s -= a[i]; return s",
        "var a, i, k, s; for (i = 0; i < 30; i += 1) a[i] = i; s = 0; for (k = 0; k < 4; k += 1) "
        "for (i = 0; i < 30; i += 1) s += a[i]; return s * 100 + i + k",
        "var a, i, s; a[3] = 1; s = 0; for (i = 0; i < 8; i += 1) s += a[i]; return s",
        "var a, i, s; s = 0; for (i = 0; i < 3; i += 1) s += a[i]; return s",
        "var a, i, s; a = 4; s = 0; for (i = 0; i < 1; i += 1) s += a[i]; return s",
        "var a, i, s; a = 4; s = 0; for (i = 0; i < 2; i += 1) s += a[i]; return s",
        "var a, i, s; a[1] = \"x\"; a[0] = \"y\"; s = \"\"; for (i = 0; i < 2; i += 1) s += a[i]; return s",
        "var a, i, s; a[1] = \"x\"; s = 0; for (i = 0; i < 2; i += 1) s += a[i]; return s",
        "var a, i, s; a[4] = 2; for (i = 0; i < 5; i += 1) s += a[i]; return s",
        "var a, i, s; a[5] = 1; s = 0; for (i = -2; i < 5; i += 1) s += a[i]; return s",
        "var a, i, s; a[5] = 1; s = 0; for (i = 0.5; i < 5; i += 1) s += a[i]; return s",
        "var a, i, s; a[5] = 1; s = 0; for (i = 0; i < 5; i += 0.5) s += a[i]; return s",
        "var a, i, s; a[31999] = 1; s = 0; for (i = 31990; i < 32000; i += 1) s += a[i]; return s + i",
        "var a, i, s; a[31999] = 1; s = 0; for (i = 31990; i <= 31999; i += 3) s += a[i]; return s + i",
        "var a, i, s; a[31999] = 1; s = 0; for (i = 31995; i < 32001; i += 1) s += a[i]; return s + i",
        "var a, i, s; a[31999] = 1; s = 0; for (i = 31995; i <= 32000; i += 1) s += a[i]; return s + i",
        "var a, i, s; a[9] = 1; s = 0; for (i = 0; i < 10; i += 1) { s += a[i]; if i == 4 i += 2 } return s + i",
        "var a, i, s; a[9] = 1; s = 0; for (i = 0; i < 10; i += 1) { s += a[i]; if i == 4 i = 2.5 } return s",
        "var a, i, s; a[9] = 1; s = 0; for (i = 0; i < 10; i += 1) { s += a[i]; if i == 5 i = \"x\" } return s",
        "var a, i, s; a[9] = 1; s = 0; for (i = 0; i < 10; i += 1) { s += a[i]; for (i = i; i < 3; i += 1) s += 1 } "
        "return s",
        "var a, i, s; a[9] = 1; s = 0; for (i = 0; i < 10; i += 1) { s += a[i]; with (obj_b) i = 20 } return s + i",
        "var a, i, s; a[9] = 1; s = 0; for (i = 0; i < 10; i += 1) { s += a[i]; other.i = 40 } return s + i",
        "var a, i, s; a[9] = 1; s = 0; for (i = 0; i < 10; i += 1) { if i == 3 continue; s += a[i]; if i == 7 break } "
        "return s + i",
        "var a, i, s; a[2] = 5; s = 0; for (i = 0; i < 0; i += 1) s += a[i]; return s + i",
        "var a, i, s, u; a[2] = 5; for (i = 0; i < 3; i += 1) u += a[i]; return u",
        "var i, s; s = 0; for (i = 0; i < 100000; i += 7) s += i; return s + i",
        "var i, s; s = 0; for (i = 5; i <= 5; i += 1) s += i; return s + i",
        "var i, s; i = \"x\"; s = 0; for (i = 1; i < 4; i += 1) s += i; return s + i",
        "var g, i, s; g[1, 2] = 3; s = 0; for (i = 0; i < 3; i += 1) s += g[1, i]; return s",
        // 2-D elements whose two indexes are counters of enclosing loops.
        "var g, i, j, s; for (i = 0; i < 4; i += 1) for (j = 0; j < 5; j += 1) g[i, j] = i * 10 + j; s = 0; "
        "for (i = 0; i < 4; i += 1) for (j = 0; j < 5; j += 1) s += g[i, j]; return s * 100 + i + j",
        "var g, i, j, s; for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) g[i, j] = i - j; s = 0; "
        "for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) s -= g[j, i]; return s",
        "var g, i, j, s; g[3, 3] = 7; s = 0; for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) s += g[i, i]; "
        "return s",
        "var g, i, j, s; g[2, 4] = 1; s = 0; for (i = 0; i < 3; i += 1) for (j = 0; j < 5; j += 1) s += g[i, j]; "
        "return s",
        "var g, i, j, s; g[0, 0] = 1; s = 0; for (i = 0; i < 2; i += 1) for (j = 0; j < 2; j += 1) s += g[i, j]; "
        "return s",
        "var g, i, j, s; g = 6; s = 0; for (i = 0; i < 1; i += 1) for (j = 0; j < 1; j += 1) s += g[i, j]; return s",
        "var g, i, j, s; s = 0; for (i = 0; i < 2; i += 1) for (j = 0; j < 2; j += 1) s += g[i, j]; return s",
        "var g, i, j, s; g[1, 1] = \"b\"; g[1, 0] = \"a\"; s = \"\"; for (i = 1; i < 2; i += 1) "
        "for (j = 0; j < 2; j += 1) s += g[i, j]; return s",
        "var g, i, j, s; g[1, 1] = \"b\"; s = 0; for (i = 0; i < 2; i += 1) for (j = 0; j < 2; j += 1) "
        "s += g[i, j]; return s",
        "var g, i, j, s; g[2, 2] = 1; s = 0; for (i = 0; i < 3; i += 1) for (j = 0.5; j < 3; j += 1) "
        "s += g[i, j]; return s",
        "var g, i, j, s; g[2, 2] = 1; s = 0; for (i = -1; i < 3; i += 1) for (j = 0; j < 3; j += 1) s += g[i, j]; "
        "return s",
        "var g, i, j, s; g[31999, 31999] = 1; s = 0; for (i = 31998; i < 32000; i += 1) "
        "for (j = 31997; j < 32000; j += 1) s += g[i, j]; return s + i + j",
        "var g, i, j, s; g[31999, 31999] = 1; s = 0; for (i = 31998; i <= 32000; i += 1) "
        "for (j = 31999; j < 32000; j += 1) s += g[i, j]; return s + i + j",
        "var g, i, j, s; g[3, 3] = 1; s = 0; for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) "
        "{ s += g[i, j]; if j == 2 break } return s * 100 + i * 10 + j",
        "var g, i, j, s; g[3, 3] = 1; s = 0; for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) "
        "{ if j == 1 continue; s += g[i, j] } return s",
        "var g, i, j, s; g[3, 3] = 1; s = 0; for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) "
        "{ s += g[i, j]; if i == 2 exit } return s",
        "var g, i, j, s; g[3, 3] = 1; s = 0; for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) "
        "{ s += g[i, j]; with (obj_b) { j += 1; i = 9 } } return s + i + j",
        "var g, i, j, s; g[3, 3] = 1; s = 0; for (i = 0; i < 4; i += 1) { for (j = 0; j < 4; j += 1) s += g[i, j]; "
        "i += 0.5 } return s + i",
        "var g, i, j, s; g[3, 3] = 1; s = 0; j = 1; for (i = 0; i < 4; i += 1) s += g[i, j]; return s",
        "var g, i, j, s; g[3, 1] = 4; s = 0; j = 1; for (i = 0; i < 4; i += 1) s += g[i, j]; return s",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
    // The limits keep their messages.
    OPTION_VARIABLEERRORS = false;
    EXPECT_EQ(run("var a, i, s; a[5] = 1; s = 0; for (i = -2; i < 5; i += 1) s += a[i]; return s"),
              "error:Negative array index");
    EXPECT_EQ(run("var a, i, s; a[31999] = 1; s = 0; for (i = 31995; i < 32001; i += 1) s += a[i]; return s"),
              "error:Array index >= 32000");
    EXPECT_EQ(run("var a, i, s; a[3] = 1; s = 0; for (i = 0; i < 8; i += 1) s += a[i]; return s"),
              "error:Unknown variable a or array index out of bounds");
}

// Arithmetic on the counter of a counting loop reads it without checks, against the plain
// walk: as the leftmost and an inner value, as an argument of functions on reals and of
// scripts, in nested loops and `with`, with break, continue and exit, and loops whose
// body writes the counter or whose counter does not start as a real.
TEST_F(Differential, CountingLoopsReadingTheirCounter)
{
    const char* programs[] = {
        "var i, s; s = 0; for (i = 1; i <= 40; i += 1) s += (i * 3 + 7) mod 11 - (i div 7) / 3 + i / 2; return s",
        "var i, s; s = 0; for (i = 0; i < 10; i += 2) s += 100 - i * i; return s * 100 + i",
        "var i, s; s = \"\"; for (i = 0; i < 5; i += 1) s += string(i mod 3); return s",
        "var i, s; s = 0; for (i = 0; i < 9; i += 1) s += abs(i - 4) + max(i, 3) - floor(i / 2); return s",
        "var i, s; s = 0; for (i = 0; i < 6; i += 1) s += scr_f(i * 2, i - 1); return s",
        "var i, k, s; s = 0; for (k = 0; k < 4; k += 1) for (i = 0; i < 5; i += 1) s += k * 10 + i; return s",
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) with (obj_b) s += i * 2 + 1; return s",
        "var i, s; s = 0; for (i = 0; i < 50; i += 1) { if (i * 2 > 20) break; if (i mod 3 == 0) continue; "
        "s += i + 0.5 } return s",
        "var i, s; s = 0; for (i = 0; i < 50; i += 1) { s += i * 2; if (s > 30) exit } return s",
        "var i, s; s = 0; for (i = 0; i < 10; i += 1) { s += i * 2; if (i == 4) i += 3 } return s",
        "var i, s; s = 0; for (i = 0; i < 10; i += 1) { s += i * 2; if (i == 4) i = \"x\" } return s",
        "var i, s; s = 0; for (i = \"a\"; i < 10; i += 1) s += i * 2; return s",
        "var i, s; s = 0; for (i = 0; i < 4; i += 0.25) s += i * 4 - 1; return s",
        "var i, s; s = 0; for (i = -3; i <= 3; i += 1) s += -i * (i + 1); return s",
        "var i; for (i = 0; i < 3; i += 1) x = i * 7; return x",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// Loops whose body only assigns numbers to locals run as one program on the locals'
// numbers, against the plain walk: every comparison, each kind of statement, results left
// by the last statement (with no return), and every way the numbers give up: at the
// start (unwritten locals, strings, reals with text) and within a pass (missing, string
// and halved elements, division by 0, bit operators), before or after a statement of
// the pass has run.
TEST_F(Differential, LoopsOnNumbers)
{
    const char* programs[] = {
        "var i, s; s = 0; i = 0; while (i < 30) { s += i; i += 1; } return s * 100 + i",
        "var i, s; s = 0; i = 0; while (i < 30) { s += i; i += 1; }",
        "var i, s; s = 7; i = 9; while (i < 5) { s += i; i += 1 }",
        "var i, s; s = 0; for (i = 1; i <= 40; i += 1) s += (i * 3 + 7) mod 11 - (i div 7) / 3 + i / 2; return s",
        "var i, s; s = 0; for (i = 0; i < 20; i += 1) s += abs(i - 5) + max(i mod 7, 3) + floor(i / 3) - min(i, 4) "
        "+ ceil(i / 4); return s",
        "var i, s, t; s = 1; t = 0; for (i = 0; i < 9; i += 0.5) { t = -i * 2 + s; s *= 1.5; s -= t / 4 } return s + t",
        "var i, s; s = 0; i = 12; while (i > 0) { s += i; i -= 3 } return s * 100 + i",
        "var i, s; s = 0; i = 12; while (i >= 0) { s += i; i -= 3 } return s * 100 + i",
        "var i, s; s = 0; i = 0; while (i != 7) { s += i; i += 1 } return s",
        "var i, s; s = 0; i = 0; while (i == 0) { s += 1; i = s div 4 } return s",
        "var i, s; s = 0; i = 0; while (i = 0) { s += 1; i = s div 4 } return s",
        "var i, s; s = 0; i = 0; while (i <= 2.5) { s += i; i += 0.5 } return s * 100 + i",
        "var i, s; s = 0; for (i = 0; i < 10; i += 1) { s += i; i += 1 } return s * 100 + i",
        "var i, j, s; s = 0; for (i = 0; i < 5; i += 1) for (j = 0; j < 4; j += 1) s += i * j - j; return s",
        "var i, s; s = 5; for (i = 0; i < 6; i += 1) { s /= 2; s += i } return s",
        "var i, s; s = 0; for (i = 0; i < 6; i += 1) s = s * 2 + i; return s",
        "var i, s, t; s = 0; t = 3; for (i = 0; i < 6; i += 1) { s = t; t = i } return s * 10 + t",
        "var i, s; s = 0; i = 0; while (i < 4) { s += 2; s -= 0.5; i += 1 } return s",
        "var i, s; s = 0; i = 0; while (i < 4) { s = !i + -s; i += 1 } return s",
        "var i, s; s = 0; i = 0; while (i < 4) { i += 1; s += i; i += 0.5 } return s * 100 + i",
        "var i, j, s; s = 0; i = 0; j = 0; while (i < 4) { s += i; j += 1; i = j div 2 } return s",
        "var i, s; s = 0; i = 10; while (i != 0) { s += i; i -= 2.5 } return s * 100 + i",
        "var i, s; s = 0; i = 0; while (i = 0) { s += 1; if s > 3 break; i += 0 } return s",
        // Elements: in place, 2-D, at constant and counted indexes, shorter arrays,
        // strings and halved or negative indexes.
        "var a, i, k, s; for (i = 0; i < 30; i += 1) a[i] = i * 2; s = 0; for (k = 0; k < 3; k += 1) "
        "for (i = 0; i < 30; i += 1) s += a[i]; return s",
        "var g, i, j, r, s; for (i = 0; i < 5; i += 1) for (j = 0; j < 6; j += 1) g[i, j] = i + j; s = 0; "
        "for (r = 0; r < 3; r += 1) for (i = 0; i < 5; i += 1) for (j = 0; j < 6; j += 1) s += g[i, j]; return s",
        "var a, i, s; a[0] = 1; a[1] = 2; a[2] = 4; s = 0; for (i = 0; i < 6; i += 1) s += a[i]; return s",
        "var a, i, s; a[0] = 1; a[1] = 2; a[2] = 4; s = 0; i = 0; while (i < 6) { s += a[i]; i += 1 }",
        "var a, i, s; a[0] = 1; a[1] = 2; a[2] = 4; s = 0; i = 0; while (i < 6) { i += 1; s += a[i] }",
        "var a, i, s; a[0] = 1; a[1] = 2; a[2] = 4; s = 0; i = 0; while (i < 6) { i += 1; s += a[i] * 2 }",
        "var a, i, s; a[0] = 1; a[1] = \"x\"; a[2] = 4; s = 0; for (i = 0; i < 3; i += 1) s += a[i]; return s",
        "var a, i, s; a[0] = 1; a[1] = 2; a[2] = 4; s = 0; for (i = 0; i < 3; i += 0.5) s += a[i]; return s",
        "var a, i, s; a[0] = 1; a[1] = 2; a[2] = 4; s = 0; for (i = -1; i < 3; i += 1) s += a[i]; return s",
        "var a, i, s; a[0] = 1; a[1] = 2; a[2] = 4; s = 0; for (i = 0; i < 3; i += 1) s += a[2] + a[i] * a[1]; "
        "return s",
        "var a, i, s; a[0] = 1; a[1] = 2; s = 0; for (i = 0; i < 3; i += 1) s -= a[i]; return s",
        "var g, i, s; g[1, 0] = 1; g[1, 1] = 5; s = 0; for (i = 0; i < 3; i += 1) s += g[1, i] - g[0, i]; return s",
        "var g, i, j, s; g[0, 0] = 1; g[1, 2] = 5; s = 0; for (i = 0; i < 3; i += 1) for (j = 0; j < 3; j += 1) "
        "s += g[i, j]; return s",
        "var g, i, j, s; g[0, 1] = 1; g[1, 1] = \"x\"; s = 0; for (i = 0; i < 2; i += 1) for (j = 0; j < 2; j += 1) "
        "s += g[i, j]; return s",
        "var g, i, j, s; g[1, 1] = 2; g[2, 2] = 3; s = 0; i = 0; while (i < 3) { j = 0; while (j < 3) { s += g[i, j]; "
        "j += 1 } i += 1 } return s",
        "var g, i, j, s; g[1, 1] = 2; s = 0; j = 1; for (i = 0; i < 3; i += 0.5) s += g[i, j]; return s",
        "var g, i, j, s; g[1, 1] = 2; s = 0; j = 1; for (i = -1; i < 2; i += 1) s += g[j, i]; return s",
        "var a, i, s; a = 2; a[1] = 3; s = 0; for (i = 0; i < 2; i += 1) { s += a[i]; a += 1 } return s + a",
        "var i, s; s = 0; for (i = 0; i < 3; i += 1) s += s[0] + 1; return s",
        "var u, i, s; s = 0; for (i = 0; i < 3; i += 1) s += u[i]; return s",
        // Operators the numbers leave to the general path, failing or not.
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) s += 1 / (i - 2); return s",
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) { s += 1; s += 4 mod (i - 2) } return s",
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) { s += 1; s += 4 div (2 - i) }",
        "var i, s; s = 1; for (i = 0; i < 5; i += 1) s /= i - 2; return s",
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) { s += i; s |= 8 } return s",
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) { s += i | 2; s += i } return s",
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) s += ~i; return s",
        // Locals that do not hold reals without text as the loop starts.
        "var i, s, u; i = 0; s = 0; while (i < 3) { s += u; i += 1 } return s",
        "var i, s; s = 0; while (i < 3) { s += 1; i += 1 } return s",
        "var i, t; i = 0; while (i < 3) { t = i * 2; i += 1 } return t",
        "var i, s; s = \"a\"; for (i = 0; i < 3; i += 1) s += i; return s",
        "var i, s; s = (\"ab\" == \"ab\"); for (i = 0; i < 3; i += 1) s += i; return s",
        "var i, s, t; s = 0; t = (\"ab\" < \"b\"); for (i = 0; i < 3; i += 1) s = t + i; return s",
        "var i, s; s = 0; i = \"a\"; while (i < 3) { s += 1; i += 1 } return s",
        "var i, s, z; z = 0; s = z / 0.5; i = z; while (i < 3) { s += 0.5; i += 1 } return s",
        "var i, s; s = 10; repeat (400) s *= 10; s -= s; for (i = 0; i < 3; i += 1) s += i; "
        "return string(s) + string(s == s)",
        // Loops the numbers do not take, beside ones they do.
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) { s += i; global.g += 1 } return s + global.g",
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) { s += i; if i == 3 break } return s",
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) { s += argument0 + i } return s",
        "var i, s; s = 0; i = 0; while (i < 3) { with (obj_b) { s += 1; other.p = s } i += 1 } return s",
        "var i, s; s = 0; for (i = 0; i < 4; i += 1) s += scr_f(i, 2); return s",
        "var i, s; s = 0; for (i = 0; i < 4; i += 1) { s += i; p = s } return s + p",
        "var i, s; s = 0; with (obj_b) { i = 0; while (i < 3) { s += i; i += 1 } other.p = s } return s + p",
        "var i, s; s = 0; with (all) for (i = 0; i < 3; i += 1) s += i * 2; return s",
        "var i, s; s = 0; with (obj_b) { for (i = 0; i < 3; i += 1) s += i; if s > 2 break } return s",
        "var i, s; s = 0; for (i = 0; i < 3; i += 1) s += i; exit",
        "var i, s, n; n = 0; repeat (3) { s = 0; for (i = 0; i < 4; i += 1) s += i; n += s; if n > 6 continue; "
        "n += 1 } return n",
        "var i, s; s = 0; for (i = 0; i < 3; i += 1) s += i; return s + scr_rec(3) + scr_f(s, 1)",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// Which loops run on numbers: those whose body assigns numbers to locals alone.
TEST_F(Differential, LoopsOnNumbersTakenByLoopsOfLocalNumbers)
{
    const std::pair<const char*, bool> cases[] = {
        {"var i, s; s = 0; i = 0; while (i < 3) { s += i; i += 1 }", true},
        {"var i, s; s = 0; for (i = 0; i <= 3; i += 1) s += (i * 3 + 7) mod 11 - i / 2", true},
        {"var i, s; s = 0; for (i = 0; i < 3; i += 0.5) s += abs(i - 1) + max(i, 2)", true},
        {"var a, i, s; s = 0; for (i = 0; i < 3; i += 1) s += a[i]", true},
        {"var g, i, s; s = 0; i = 3; while (i > 0) { s -= g[1, i] * 2; i -= 1 }", true},
        {"var i, s; s = 1; for (i = 0; i < 3; i *= 2) s += i", false},
        {"var i, s; s = 0; i = 0; while (i < s + 1) { s += i; i += 1 }", false},
        {"var i, s; s = 0; i = 0; while (i < 3) { s += i; if i == 2 break; i += 1 }", false},
        {"var i, s; s = 0; i = 0; while (i < 3) { s += argument0; i += 1 }", false},
        {"var i, s; s = 0; i = 0; while (i < 3) { s += string_length(\"ab\"); i += 1 }", false},
        {"var i, s; s = 0; i = 0; while (i < 3) { s += i; x += 1; i += 1 }", false},
        {"var a, i, s; s = 0; i = 0; while (i < 3) { s = a[i]; i += 1 }", false},
        {"var a, i; i = 0; while (i < 3) { a[i] = i; i += 1 }", false},
    };
    const XFn numbers[] = {xWhileNumbers, xForCountNumbers, xForWholeNumbers};
    for (const auto& [text, taken] : cases) {
        SCOPED_TRACE(text);
        auto code = CCode::CREATE(text, false);
        ASSERT_TRUE(code->COMPILE());
        const XProgram& prog = CODE_PREPARED(*code);
        const bool found = std::any_of(prog.nodes.begin(), prog.nodes.end(), [&](const XNode& n) {
            return std::find(std::begin(numbers), std::end(numbers), n.fn) != std::end(numbers);
        });
        EXPECT_EQ(found, taken);
    }
}

// Loop conditions comparing a local with a constant, against the plain walk: every
// comparison, counters that become strings or were never written, and NaN.
TEST_F(Differential, LoopConditionsOnLocals)
{
    const char* programs[] = {
        "var i, n; n = 0; for (i = 0; i <= 5; i += 1) n += i; return n * 100 + i",
        "var i, n; n = 0; for (i = 9; i > 2; i -= 2) n += i; return n * 100 + i",
        "var i, n; n = 0; for (i = 9; i >= 3; i -= 3) n += i; return n * 100 + i",
        "var i, n; n = 0; for (i = 0; i != 4; i += 1) n += i; return n",
        "var i, n; n = 0; i = 0; while (i == 0) { n += 1; i = n div 3 } return n",
        "var i, n; n = 0; i = 0; while (i < 10) { i += 1; if i == 4 i = \"s\" } return i",
        "var i, n; n = 0; i = 0; while (i < 10) { i += 1; if i == 4 break } return i",
        "var i, n; n = 0; while (i < 3) { n += 1; i = n } return n",
        "var i; i = \"a\"; while (i < 3) { i = 5 } return i",
        "var i, n; n = 0; i = 0; do { i += 1; n += i } until (i >= 4); return n",
        "var i, n; n = 0; i = 0; do { i += 1; if i == 2 i = \"q\" } until (i >= 4); return n",
        "var i, n, z; z = 0; i = z / 1; n = 0; while (i != 3) { i += 1; n += 1; if n > 9 break } return n",
        "var i, n; n = 0; for (i = 0; i < 1; i += 0.25) n += 1; return n",
        "var i, n; n = 0; for (i = 0.5; i < 3; i += 1) n += i; return n",
        // Every comparison in while, do and for loops, and counters that stop holding reals.
        "var i, n; n = 0; i = 5; while (i > 0) { n += i; i -= 1 } return n * 100 + i",
        "var i, n; n = 0; i = 5; while (i >= 0) { n += i; i -= 2 } return n * 100 + i",
        "var i, n; n = 0; i = 0; while (i <= 2.5) { n += i; i += 0.5 } return n * 100 + i",
        "var i, n; n = 0; i = 0; while (i != 3) { n += 1; i += 1 } return n",
        "var i, n; n = 0; i = 0; while (i = 0) { n += 1; if n > 2 i = 1 } return n",
        "var i, n; n = 0; i = 0; do { n += 1; i += 1 } until (i = 3); return n",
        "var i, n; n = 0; i = 0; do { n += 1; i += 1 } until (i != 1); return n",
        "var i, n; n = 0; i = 4; do { n += 1; i -= 1 } until (i <= 0); return n",
        "var i, n; n = 0; i = 4; do { n += 1; i -= 1 } until (i < 1); return n",
        "var i, n; n = 0; i = 0; do { n += 1; i += 2 } until (i > 5); return n",
        "var i, n; n = 0; i = 1; do { n += 1; i *= 3 } until (i >= 27); return n",
        "var i, n; n = 0; for (i = 1; i < 100; i *= 2) n += i; return n * 1000 + i",
        "var i, n; n = 0; for (i = 1; i < 100; i *= 2) { if i == 4 continue; if i == 32 break; n += i } return n",
        "var i, n; n = 0; for (i = 1; i < 100; i *= 2) { if i == 8 i = \"t\" } return i",
        "var i, n; n = 0; for (i = 0; i < 9; i += 1) { with (obj_b) { n += 1; if n == 3 break } } return n + i",
        "var i, n; n = 0; while (i < 3) { n += 1; exit } return n",
        "var i, n; n = 0; i = 0; while (i < 3) { with (obj_b) { if i == 1 continue; n += 1 } i += 1 } return n",
        "var i, n; n = 0; i = 0; while (i < 4) { i += 1; global.q = i; if argument0 == 0 continue } return i",
        "var i; i = 0; while (i < 3) { i += 1; if i == 2 { x = \"a\" + argument0 } } return i",
        "var i; i = 0; while (i < 3) i = \"s\"; return i",
        "var i; i = 0; do i = \"s\"; until (i > 1); return i",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// An `if` comparing two leaves takes the comparison and the branch in one, against the
// plain walk: every comparison operator (`=` among them), locals, argument slots and
// constants on either side, equal, near and infinite reals (whose difference is not a
// number), no else branch, an empty branch, and sides that are strings or unwritten,
// which leave the fused path; and `return leaf` for each kind of leaf.
TEST_F(Differential, IfComparingLeaves)
{
    const char* programs[] = {
        "var a; a = 1; if (a < 2) return 10; return 20",
        "var a; a = 2; if (a < 2) return 10 else return 20",
        "var a; a = 2; if (a <= 2) r = 1; if (a >= 3) r += 2; if (a > 1.5) r += 4; return r",
        "var a; a = 2; r = 0; if (a == 2) r = 1; if (a = 2) r += 2; if (a != 2) r += 4; return r",
        "var a, b; a = 0.1 + 0.2; b = 0.3; if (a == b) return 1; if (a > b) return 2; return 3",
        "var a, b; a = 1; b = 1; if (a < b) return 1 else if (a <= b) return 2; return 3",
        "var a, b; a = 1; repeat (400) a *= 10; b = a; r = 0; if (a == b) r = 1; if (a != b) r += 2; "
        "if (a >= b) r += 4; if (a > b) r += 8; return r",
        "var a, b; a = 1; repeat (300) a *= 10; b = -a; if (a > b) return 1; return 2",
        "var a; a = -0.0; if (a == 0) return 1; return 2",
        "var a; a = 5; if (2 < a) return 1; return 2",
        "var a; if (a < 2) return 1; return 2",
        "var a; a = \"s\"; if (a < \"t\") return 1; return 2",
        "var a; a = \"s\"; if (a < 2) return 1; return 2",
        "var a; a = 1; if (a > 2) x = 1; return x",
        "var a; a = 1; if (a < 2) {} return 3",
        "argument0 = 3; argument1 = 3; if (argument0 == argument1) return \"eq\"; return \"ne\"",
        "argument2 = \"x\"; if (argument2 != 0) return 1; return 2",
        "argument0 = 7; if (argument0 >= 7) argument1 = argument0 else argument1 = 0; return argument1",
        "var a, i, n; n = 0; for (i = 0; i < 10; i += 1) { a = i mod 3; if (a != 1) n += 1 } return n",
        "return scr_rec(20) + scr_rec(-1)",
        // A local or an argument slot against a real constant, and returned leaves of
        // each kind.
        "argument0 = 1; r = 0; if (argument0 < 2) r += 1; if (argument0 > 0.5) r += 2; if (argument0 <= 1) r += 4; "
        "if (argument0 >= 1.5) r += 8; if (argument0 = 1) r += 16; if (argument0 != 1) r += 32; return r",
        "var a; a = 3; r = 0; if (a < 2) r += 1; if (a > 0.5) r += 2; if (a <= 3) r += 4; if (a >= 3.5) r += 8; "
        "if (a = 3) r += 16; if (a != 3) r += 32; return r",
        "var a, b; a = 1; repeat (400) a *= 10; b = a - a; r = 0; if (b < 2) r += 1; if (b >= 2) r += 2; "
        "if (b != 2) r += 4; if (b == 2) r += 8; return r",
        "argument1 = -0.0; if (argument1 == 0) return 1; return 2",
        "if (argument5 < 1) return argument5; return 2",
        "var a; if (a != 0) return 1; return a",
        "argument0 = \"s\"; if (argument0 > 1) return 1; return argument0",
        "var a; a = \"t\"; if (a <= 0) return 1; return a",
        "return 2.5",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// A binary of an argument slot and a real constant (`argument0 - 1`) has a handler for its
// operator, against the plain walk: each of them as a value, as the arguments of scripts
// and functions, on slots holding strings, never written, or infinite.
TEST_F(Differential, ArgumentWithConstant)
{
    const char* programs[] = {
        "argument0 = 5; return (argument0 + 1) * 100 + (argument0 - 2.5) * 10 + argument0 * 3",
        "argument0 = \"s\"; return argument0 + 1",
        "argument0 = \"s\"; return argument0 - 1",
        "argument0 = \"s\"; return argument0 * 2",
        "return argument7 - 1",
        "argument0 = 3; return scr_f(argument0 * 4, argument0 - 1) + scr_rec(argument0 + 2)",
        "argument1 = 2; return string(argument1 + 0.5) + string(argument1 - 3)",
        "argument0 = 1; repeat (400) argument0 *= 10; return (argument0 - 1) - argument0 * 1",
        "argument0 = -0.0; argument1 = argument0 * -1; return argument1",
        "argument0 = 7; return argument0 / 2 + argument0 mod 4",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// A binary of two sides that run (calls) has a handler for its operator, against the
// plain walk: reals, strings, mixed kinds, a division by zero, a side that fails.
TEST_F(Differential, BinaryOfCalls)
{
    const char* programs[] = {
        "return scr_f(1, 2) + scr_f(30, 4)",
        "return scr_rec(4) - scr_rec(2) * scr_rec(3)",
        "return string(1) + string(2)",
        "return string(1) - string(2)",
        "return abs(2) * string(3)",
        "return abs(1) / abs(0)",
        "return abs(7) mod abs(4) + (abs(2) < abs(3))",
        "return abs(2) + abs(\"x\")",
        "return scr_f(1, 2) + scr_f(\"a\", 4)",
        "return scr_f(1, 2) - scr_f(\"a\", 4)",
        "return scr_f(\"a\", 2) + scr_f(\"b\", 4)",
        "x = scr_rec(3) + scr_rec(2); return x",
        "with (obj_b) return scr_rec(2) * scr_rec(3); return 1",
        "var i; for (i = 0; i < 3; i += 1) { if (i == 2) return scr_rec(i) - scr_f(i, 1) } return 0",
        "var i; i = 0; while (i < 5) { i += 1; if (i == 3) { with (obj_b) { return scr_rec(i) + scr_rec(1) } } }",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// Script calls with arguments of every kind, against the plain walk: calls, binaries of
// leaves, pure arithmetic, strings, unset variables, argument slots and stores, and
// arguments that fail.
TEST_F(Differential, ScriptCallArguments)
{
    const char* programs[] = {
        "return scr_f(scr_rec(2), scr_rec(3))",
        "var a, b; a = 2; b = 5; return scr_f(a - b, a * b)",
        "var a; a = 4; return scr_f(a * 3 + 1, -a)",
        "var a; a = \"s\"; return scr_f(a, a + \"t\")",
        "var a; return scr_f(a, 1)",
        "return scr_f(q, 1)",
        "return scr_f(argument3, argument0)",
        "argument0 = \"a\"; return scr_f(argument0 + \"b\", argument0)",
        "return scr_rec(scr_rec(3))",
        "global.k = 2; p = 3; return scr_f(global.k, other.p) + scr_f(self.p, global.k)",
        "return scr_f(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)",
        "var z; z = 0; return scr_f(abs(-3), max(1, 2)) + scr_f(1 / z, 2)",
        "var a; a = \"x\"; return scr_f(1, scr_f(a - 1, 2))",
        "var i, s; s = 0; for (i = 0; i < 20; i += 1) s += scr_f(i, i * 2); return s",
        "var i, s; s = 0; with (obj_b) for (i = 0; i < 3; i += 1) { s += scr_rec(i); if (i == 1) break } return s",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// Script calls leave the caller as it was, against the plain walk: its argument slots
// and locals, loops left by break and exit around calls, calls within `with`, nested
// calls as arguments, and a script that fails.
TEST_F(Differential, ScriptCallsLeaveTheCaller)
{
    const char* programs[] = {
        "argument5 = 9; argument0 = \"s\"; return scr_rec(2) + argument5",
        "var t; t = 4; return scr_f(t, 1) + t",
        "var i, s; s = 0; for (i = 0; i < 5; i += 1) { s += scr_rec(i); if (i == 3) break } return s",
        "var i, s; s = 0; for (i = 0; i < 9; i += 1) { if (i mod 2) continue; s += scr_rec(i) } return s",
        "var i; i = 0; while (true) { i += 1; if (scr_rec(i) > 20) exit } return i",
        "var s; s = 0; with (obj_b) { s += scr_rec(3); exit } return s",
        "var s; s = 0; with (all) s += scr_f(s, 1); return s",
        "return scr_rec(scr_rec(2)) + scr_f(scr_rec(1), scr_rec(0))",
        "return scr_f(\"a\", 1)",
        "x = scr_f(\"a\", 1); return 2",
        "return scr_rec(\"a\")",
        "var a; a = scr_rec(3); return a + scr_rec(-5)",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// Scripts that only work out numbers from their arguments, run on plain numbers, against
// the plain walk: recursion, every operator and comparison, `if` with and without `else`,
// argument slots not passed, and every way the numbers give up: a string or a real with
// text passed, division by 0, recursion without end, and calls of scripts that do not run
// so (with locals, a bit operator, a path without `return`).
class ScriptsOnNumbers : public Differential {
protected:
    // The prepared program of the game's script of that name.
    static const XProgram& programOf(const std::string& name)
    {
        return CODE_PREPARED(**CODE_GAME_NAMES.SCRIPT_CODE(CODE_GAME_NAMES.SCRIPT_FIND(name)));
    }

    void SetUp() override
    {
        Differential::SetUp();
        script("n_fib", "if (argument0 < 2) return argument0; return n_fib(argument0 - 1) + n_fib(argument0 - 2)");
        script("n_ops", "if argument0 >= 3 { return (argument0 * 2 - argument1) / 4 + argument0 div 2 + "
                        "argument0 mod 3 - 0.5 * argument1 } else if (argument0 != 1) return -argument0 + !argument1; "
                        "return argument0 <= argument1 && argument1 > 0 || argument0 == 9");
        script("n_compare", "if (argument0 > 2) return 1; if (argument0 <= -1) return 2; if (argument0 >= 1) "
                            "return 3; if (argument0 = 0.5) return 4; if (argument0 != 0) return 5; return +6");
        script("n_slots", "return argument0 + argument5 * 2 + argument15 + 1");
        script("n_gcd", "if (argument1 == 0) return argument0; return n_gcd(argument1, argument0 mod argument1)");
        script("n_div", "if argument0 > 3 return n_div(argument0 - 1) + 1; return 1 / (argument0 - 2)");
        script("n_bits", "return argument0 | 1");
        script("n_locals", "return n_fib(argument0) + scr_f(argument0, 1)");
        script("n_calls_bits", "if argument0 < 1 return n_bits(argument0); return n_calls_bits(argument0 - 1) * 2");
        script("n_open", "if (argument0 > 0) return 1");
        script("n_forever", "return n_forever(argument0 + 1) + 1");
        script("n_dead", "{ return argument0 * 3; x = 1 }");
        ASSERT_TRUE(prepare());
    }
};

TEST_F(ScriptsOnNumbers, GiveWhatThePlainWalkGives)
{
    const char* programs[] = {
        "return n_fib(15)",
        "return n_fib(-3) + n_fib(0.5) * 10 + n_fib(2.5) * 100 + n_fib(0)",
        "return n_ops(5, 2) + n_ops(4, -1) * 10 + n_ops(2, 0) * 100 + n_ops(1, 1) + n_ops(1, -1) + n_ops(9)",
        "return n_ops(0, 3) + n_ops(1, 0.4) + n_ops(3, 0)",
        "var i, s; s = 0; for (i = -2; i <= 3; i += 0.5) s = s * 7 + n_compare(i); return s",
        "return n_slots(1) + n_slots(1, 2, 3, 4, 5, 6) * 10 + n_slots(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
        "15, 16) * 100 + n_slots()",
        "return n_gcd(1071, 462) + n_gcd(17, 5) * 100 + n_gcd(0, 0)",
        "return n_dead(4)",
        "argument0 = 7; argument5 = 2; return n_fib(argument0) + argument0 + n_slots(argument5) + argument5",
        "var i, s; s = 0; for (i = 0; i < 12; i += 1) s += n_fib(i); return s",
        "x = n_fib(10); with (obj_b) x = n_fib(other.x mod 7); return x",
        "var a; a = 1; repeat (400) a *= 10; return string(n_compare(a - a)) + string(n_ops(a, 1)) + string(n_ops(-a))",
        // What the numbers leave to the ordinary run.
        "return n_div(6)",
        "return n_div(2)",
        "return n_fib(\"a\")",
        "var s; s = (\"a\" == \"a\"); return n_fib(s + 5) + n_slots(s)",
        "return n_fib(q)",
        "return n_bits(4) + n_locals(5) + n_calls_bits(3)",
        "return n_locals(3) + n_locals(4)",
        "return n_open(1) + n_open(0)",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// Recursion without end (which the plain walk has no guard against) runs on numbers until
// the stack is spent; the ordinary run then reports it where it did before, and the next
// statement runs.
TEST_F(ScriptsOnNumbers, RecursionWithoutEndIsReported)
{
    for (const char* p : {"return n_forever(0)", "return n_fib(n_forever(0))", "x = n_forever(1); return 5"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(run(p), "error:Script recursion too deep.");
    }
    EXPECT_EQ(run("return n_fib(20)"), "ok:6765");
}

// A call that starts on numbers and gives up, the stack spent before the recursion ends,
// runs the ordinary way as deep as a call that never tried numbers: the deepest recursion
// the ordinary run reaches gives its result either way. One level more, the run on numbers
// may still answer where its levels take less stack than the ordinary run's (as in the
// sanitizer's build, whose frames are larger); where it does not, it fails as the ordinary
// run fails, with the same error at the same place.
TEST_F(ScriptsOnNumbers, ADeepRecursionGivesWhatTheOrdinaryRunGives)
{
    script("n_depth", "if argument0 <= 0 return 0; return 1 + n_depth(argument0 - 1)");
    ASSERT_TRUE(prepare());
    // Prepared before any run, as a script's first run prepares it on a stack of its own.
    const XNumScript& numbers = *programOf("n_depth").numbers;
    const auto call = [&](int depth) { return run("return n_depth(" + std::to_string(depth) + ")"); };
    numbers.refused = true;
    int deepest = 1;
    for (int failing = 1 << 22; failing - deepest > 1;) {
        const int depth = (deepest + failing) / 2;
        (call(depth) == "ok:" + std::to_string(depth) ? deepest : failing) = depth;
    }
    const std::string tooDeep = call(deepest + 1);
    const std::string place = lastError;
    ASSERT_EQ(tooDeep, "error:Script recursion too deep.");
    numbers.refused = false;
    EXPECT_EQ(call(deepest), "ok:" + std::to_string(deepest));
    const std::string deeper = call(deepest + 1);
    if (deeper != "ok:" + std::to_string(deepest + 1)) {
        EXPECT_EQ(deeper, tooDeep);
        EXPECT_EQ(lastError, place);
    }
}

// A recursion without end through scripts that run on numbers names the same call in its
// error whether the outermost call began on numbers or not: each of the scripts that call
// each other in a ring names another, and the ring starts below a few levels of ordinary
// calls, so that it meets the end of the stack at several places.
TEST_F(ScriptsOnNumbers, RecursionWithoutEndNamesThePlaceTheOrdinaryRunNames)
{
    constexpr int ring = 5;
    for (int i = 0; i < ring; ++i)
        script("n_ring" + std::to_string(i),
               "return n_ring" + std::to_string((i + 1) % ring) + "(argument0 + 1) + " + std::to_string(i));
    script("below", "var t; t = argument0; if t > 0 return below(t - 1); return n_ring0(0)");
    ASSERT_TRUE(prepare());
    // Prepared before any run, as a script's first run prepares it on a stack of its own.
    std::vector<const XNumScript*> numbers;
    for (int i = 0; i < ring; ++i) numbers.push_back(programOf("n_ring" + std::to_string(i)).numbers.get());
    programOf("below");
    for (int levels = 0; levels < 8; ++levels) {
        SCOPED_TRACE(levels);
        const std::string call = "return below(" + std::to_string(levels) + ")";
        for (const XNumScript* script : numbers) script->refused = false;
        ASSERT_EQ(run(call), "error:Script recursion too deep.");
        const std::string onNumbers = lastError;
        for (const XNumScript* script : numbers) script->refused = true;
        ASSERT_EQ(run(call), "error:Script recursion too deep.");
        EXPECT_EQ(onNumbers, lastError);
    }
}

// `!` gives 1 only below 0.5, so NaN, which is not below it, gives 0 on every path: the
// operator and its quick form, a subtree worked out on numbers, a loop and a script run
// on numbers, and a constant the compiler folds; infinities give their side's value.
TEST_F(ScriptsOnNumbers, NotOfNaNIsFalseOnEveryPath)
{
    script("n_not", "return !argument0");
    ASSERT_TRUE(prepare());
    const std::string nan = "var big, nan; big = 1; repeat (400) big *= 10; nan = big - big; ";
    const std::string huge = "1" + std::string(400, '0');
    const std::pair<std::string, const char*> cases[] = {
        {nan + "return !nan", "0"},
        {nan + "var r; r = !nan; return r", "0"},
        {nan + "return !nan * 2 + 1", "1"},
        {nan + "var i, s; s = 0; for (i = 0; i < 3; i += 1) s += !nan; return s", "0"},
        {nan + "return n_not(nan) + n_not(big) * 10 + n_not(-big) * 100", "100"},
        {nan + "return !big + !-big * 10", "10"},
        // Reals past the largest are infinite, so the compiler folds the constant to NaN.
        {"return !(" + huge + " - " + huge + ") + !" + huge + " * 10", "0"},
    };
    for (const auto& [program, result] : cases) {
        SCOPED_TRACE(program);
        EXPECT_EQ(run(program), std::string("ok:") + result);
        compare(program);
    }
}

// Which scripts run on numbers: those whose every path returns a number worked out from
// arguments, constants and script calls; and a script that calls one that does not run
// so stops trying once it has met it.
TEST_F(ScriptsOnNumbers, TakenByScriptsOfNumbersAlone)
{
    const std::pair<const char*, bool> cases[] = {
        {"if (argument0 < 2) return argument0; return n_fib(argument0 - 1) + n_fib(argument0 - 2)", true},
        {"if argument0 > 1 { return 1 } else return 2", true},
        {"return -argument3 * 2 / (argument0 + 1) <= 4 && !argument1", true},
        {"{ return 1; x = 2 }", true},
        {"return 2.5", true},
        {"if (argument0 > 0) return 1", false},
        {"if (argument0 > 0) return 1 else x = 2", false},
        {"var t; t = argument0; return t", false},
        {"return argument0 | 1", false},
        {"return x + 1", false},
        {"return \"a\"", false},
        {"return abs(argument0)", false},
        {"return argument[0]", false},
        {"x = 1; return 1", false},
        {"exit", false},
        {"return (argument0 == 1) + undefined_script(2)", false},
    };
    for (const auto& [text, taken] : cases) {
        SCOPED_TRACE(text);
        auto code = CCode::CREATE(text, false);
        if (!code->COMPILE()) {
            EXPECT_FALSE(taken);
            continue;
        }
        EXPECT_EQ(CODE_PREPARED(*code).numbers != nullptr, taken);
    }
    // n_locals runs on numbers until it meets scr_f, which has a local. A call's first run
    // finds its script; the next runs it as it found it.
    auto code = CCode::CREATE("return n_locals(2) + n_fib(3)", false);
    ASSERT_TRUE(code->COMPILE());
    for (int i = 0; i < 3; ++i) {
        RValue result;
        ASSERT_TRUE(EXECUTEIT(self, other, *code, result));
        EXPECT_EQ(test::valueOf(result), "6");
    }
    const XNode& sum = *(*CODE_PREPARED(*code).first)->a;
    const XCallee& locals = sum.a->callee;
    const XCallee& fib = sum.b->callee;
    ASSERT_TRUE(locals.numbers && fib.numbers);
    EXPECT_TRUE(locals.numbers->refused);
    EXPECT_FALSE(fib.numbers->refused);
}

// A program's root runs its statements as preparation found them, against the plain walk:
// empty programs, a root of one statement, and exit or return in the middle.
TEST_F(Differential, ProgramRoots)
{
    const char* programs[] = {
        "", ";", "{}", "exit", "return 4", "x = 1", "{ x = 2; exit; x = 3 }", "x = 1; return x + 1; x = 5",
        "var a; a = 1; if (a) exit; x = 2", "return scr_rec(3) + scr_f(1, 2)",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// `local += leaf` and `local -= leaf` have a handler for each kind of leaf: constants,
// locals and argument slots, holding reals, strings or nothing yet, against the plain walk.
TEST_F(Differential, LocalPlusLeafOfEachKind)
{
    const char* programs[] = {
        "var a, b; a = 1; b = 2; a += b; a -= 0.5; a -= b; return a",
        "var a; a = 1; argument0 = 4; a += argument0; a -= argument0; a -= argument0; return a",
        "var a, b; a = \"s\"; b = \"t\"; a += b; a += \"u\"; return a",
        "var a; a = 1; argument1 = \"x\"; a += argument1; return a",
        "var a; a = \"q\"; argument2 = \"p\"; a += argument2; a -= argument2; return a",
        "var a, b; a = 1; a += b; return a",
        "var a; a += 1; return a",
        "var a; a -= argument3; return a",
        "var i, n; n = 0; for (i = 0; i < 5; i += 1) n += i; return n * 10 + i",
        "var i, n; n = 10; for (i = 0; i < 5; i -= -1) n -= i; return n * 10 + i",
        // A real constant added to or taken from locals of every kind.
        "var a; a = \"s\"; a += 1; return a",
        "var a; a = \"s\"; a -= 2; return a",
        "var a; a -= 2; return a",
        "var a; a = 1; repeat (400) a *= 10; a -= 1; return a - a",
        "var a; a[3] = 2; a += 1.5; a -= 0.25; return a + a[3]",
        "var a; a = -0.0; a += 0; return 1 / (a + 1)",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// User variables of self, other and the globals read in place, against the plain walk:
// a binary of such a variable and a leaf, a compound assignment of one to another and a
// built-in variable set from one, with every operator on two reals, division by zero, strings on either side, unwritten
// variables and locals, argument slots, and declared globals read unprefixed.
// `store += constant` and `store -= constant` of every store, and `store op= store`,
// against the plain walk: reals, strings on either side, a target not set yet (an error,
// then 0 with unset variables read as 0), a declared global, and failing operators.
TEST_F(Differential, StoresAssignedFromConstantsAndStores)
{
    const char* programs[] = {
        "hp = 2; hp += 3; hp -= 0.5; return hp",
        "other.p = 2; other.p += 3; other.p -= 1; return other.p",
        "global.g = 2; global.g += 3; global.g -= 10; return global.g",
        "globalvar gv; gv = 1; gv += 2; gv -= 4; return global.gv",
        "self.hp = 1; self.hp += 1; return hp",
        "hp = \"a\"; hp += 1; return hp",
        "hp = \"a\"; hp -= 1; return hp",
        "hp += 1; return hp",
        "global.g += 1",
        "other.q -= 2",
        "hp = 1; for (k = 0; k < 5; k += 1) hp += 2; return hp * 10 + k",
        "hp = 5; global.g = 2; hp -= global.g; hp += self.hp; global.g *= hp; return global.g",
        "hp = 5; other.p = \"x\"; hp *= other.p; return hp",
        "hp = 5; global.g = 0; hp /= global.g; return hp",
        "hp = 0; p = 1; with (obj_b) { other.hp += 1; p -= 2 } return hp",
        "hp = 1; hp += \"s\"",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : {"hp += 1; return hp", "global.g -= 2; return global.g", "other.q += other.r; return other.q"})
        compare(p);
    OPTION_VARIABLEERRORS = false;
    EXPECT_EQ(compared, 19);
}

TEST_F(Differential, StoreVariablesReadInPlace)
{
    const char* programs[] = {
        "hp = 7; return string(hp + 2) + string(hp - 2) + string(hp * 2) + string(hp / 2)",
        "hp = 7; return (hp < 8) + (hp > 8) * 2 + (hp <= 7) * 4 + (hp >= 8) * 8 + (hp == 7) * 16 + (hp != 7) * 32",
        "hp = 7; return (hp && 0) + (hp || 0) * 2 + (hp div 2) * 4 + (hp mod -2) * 8 + (hp ^^ 1) * 16",
        "hp = 7; return (hp & 3) + (hp | 8) + (hp ^ 1) + (hp << 2) + (hp >> 1)",
        "hp = 1.5; return hp = 1.5",
        "hp = 7; return hp / 0",
        "hp = 7; return hp div 0",
        "hp = 7; return hp mod 0",
        "hp = \"a\"; return hp + \"b\"",
        "hp = \"a\"; return hp * 2",
        "hp = 2; return hp + \"b\"",
        "hp = \"a\"; return hp < \"b\"",
        "return hp * 2",
        "var u; hp = 1; return hp + u",
        "var v; v = 4; hp = 3; return hp * v - v",
        "argument0 = 5; argument1 = \"x\"; hp = 3; return string(hp * argument0) + string(hp < argument1)",
        "global.g = 6; return global.g - 1 + (global.g > 5)",
        "return global.nothing + 1",
        "other.p = 4; return other.p / 2 + other.p mod 3",
        "self.hp = 2; return self.hp * 3",
        "globalvar gv; gv = 3; return gv * gv + gv * 2",
        "hp = 7; return 2 * hp + 1",
        // A variable of each store with a real constant.
        "other.p = 3; global.g = 4; self.q = 5; return (other.p * 2) * 1000 + (global.g - 1) * 100 + (self.q + 0.5)",
        "other.p = \"x\"; return other.p + 1",
        "global.g = \"x\"; return global.g * 2",
        "self.q = \"x\"; return self.q - 2",
        "return other.unset - 1",
        "return global.unset * 2",
        "hp = 1; repeat (400) hp *= 10; return (hp * 2) - (hp - 1)",
        "globalvar gv; gv = \"s\"; return gv - 1",
        "hp = 7; with (obj_b) r = other.hp * 2 + 1; return obj_b.r",
        "hp = 3; var i, s; s = 0; for (i = 0; i < 4; i += 1) { s += hp * i; hp = hp + 1 } return s",
        "hp = 2; if hp * 2 > 3 return 1; return 0",
        "hp = 1; while (hp < 100) hp = hp * 3; return hp",
        "hp = 4; return max(hp - 1, hp * 2) + scr_f(hp + 1, hp - 10)",
        "hp = 0; return -hp + (hp - 0)",
        "hp = 2; other.p = 5; hp += other.p; hp -= other.p * 0 + 1; hp *= other.p; return hp",
        "hp = 9; global.g = 2; hp /= global.g; return hp",
        "hp = 9; other.p = 0; hp /= other.p; return hp",
        "hp = 9; other.p = 4; hp |= other.p; hp &= other.p; hp ^= other.p; return hp",
        "hp = 3; hp += hp; hp *= self.hp; return hp",
        "hp = \"a\"; other.p = \"b\"; hp += other.p; return hp",
        "hp = 1; other.p = \"b\"; hp += other.p; return hp",
        "hp = \"a\"; other.p = 1; hp -= other.p; return hp",
        "hp = 1; hp += other.unset; return hp",
        "other.p = 1; hp2 += other.p; return hp2",
        "global.g = 1; globalvar gv; gv = 2; gv += global.g; global.g -= gv; return gv * 10 + global.g",
        "other.p = 2; with (obj_b) { q = 1; q += other.p } return obj_b.q",
        "other.p = 2; total = 0; with (obj_b) { other.total += other.p } return total",
        "var t; t = 1; hp = 2; hp += other.p + t; return hp",
        "hp = 4; xprevious = hp; x = xprevious; return xprevious + x",
        "hp = \"s\"; xprevious = hp; return xprevious",
        "xprevious = 3; xprevious = hp_unset; return xprevious",
        "global.g = 2.5; other.p = 7; xprevious = global.g; x = other.p; return xprevious * x",
        "globalvar gv; gv = 6; xprevious = gv; return xprevious",
    };
    for (const char* p : programs) compare(p);
    OPTION_VARIABLEERRORS = true;
    for (const char* p : programs) compare(p);
    EXPECT_EQ(compared, static_cast<int>(2 * std::size(programs)));  // every one compiles
}

// Builds random programs from a small grammar: locals, instance, other, global and array
// variables, the operators on reals and strings, calls, and statements whose loops are
// bounded by construction.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng(seed) {}

    std::string program()
    {
        std::string p = "var a, b, c, i, j, k; a = 1; b = 2; c = \"s\"; ";
        const int n = 2 + pick(6);
        for (int k = 0; k < n; ++k) p += statement(0) + "; ";
        return p + "return " + expression(0);
    }

private:
    int pick(int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }

    std::string target()
    {
        static const char* names[] = {"a", "b", "c", "p", "q", "other.p", "global.g", "self.q", "m[2]",
                                      "m[1, 3]", "obj_b.r", "xprevious", "a[1]"};
        return names[pick(std::size(names))];
    }

    std::string expression(int depth)
    {
        static const char* leaves[] = {"a", "b", "c", "p", "q", "other.p", "global.g", "m[2]", "m[1, 3]",
                                       "xprevious", "3", "0.5", "-2", "\"x\"", "\"\"", "i", "obj_b.r", "id"};
        if (depth > 3 || pick(3) == 0) return leaves[pick(std::size(leaves))];
        static const char* ops[] = {"+", "-", "*", "/", "div", "mod", "<", "<=", "==", "!=", ">", "&&", "||",
                                    "^^", "|", "&", "^", "<<", ">>"};
        switch (pick(6)) {
        case 0: return "-" + expression(depth + 1);
        case 1: return "!" + expression(depth + 1);
        case 2: {
            static const char* fns[] = {"abs", "string", "string_length", "floor"};
            return std::string(fns[pick(4)]) + "(" + expression(depth + 1) + ")";
        }
        case 3: return "max(" + expression(depth + 1) + ", " + expression(depth + 1) + ")";
        case 4: return "scr_f(" + expression(depth + 1) + ", " + expression(depth + 1) + ")";
        default:
            return "(" + expression(depth + 1) + " " + ops[pick(std::size(ops))] + " " + expression(depth + 1) + ")";
        }
    }

    std::string statement(int depth)
    {
        if (depth > 2) return target() + " = " + expression(2);
        switch (pick(10)) {
        case 0: return "if " + expression(1) + " " + statement(depth + 1) + " else " + statement(depth + 1);
        case 1: return "repeat (" + std::to_string(pick(4)) + ") { " + statement(depth + 1) + "; " + statement(depth + 1) + " }";
        case 2: {
            // One loop variable per depth, so nested loops never reset an outer one.
            const std::string v = depth == 0 ? "i" : depth == 1 ? "j" : "k";
            return "for (" + v + " = 0; " + v + " < " + std::to_string(pick(4)) + "; " + v + " += 1) { " +
                   statement(depth + 1) + " }";
        }
        case 3: return "with (" + std::string(pick(2) ? "obj_b" : "all") + ") " + statement(depth + 1);
        case 4: return "switch (" + expression(2) + ") { case 1: " + statement(depth + 1) + "; case \"x\": " +
                       statement(depth + 1) + "; break; default: " + statement(depth + 1) + " }";
        case 5: return depth > 0 ? (pick(2) ? "break" : "continue") : "p = 1";
        case 6: {
            static const char* ops[] = {"+=", "-=", "*=", "/=", "|=", "&=", "^="};
            return target() + " " + ops[pick(7)] + " " + expression(1);
        }
        default: return target() + " = " + expression(1);
        }
    }

    std::mt19937 rng;
};

TEST_F(Differential, GeneratedPrograms)
{
    Generator g(20261214);
    for (int k = 0; k < 400; ++k) compare(g.program());
    OPTION_VARIABLEERRORS = true;
    for (int k = 0; k < 400; ++k) compare(g.program());
    EXPECT_GT(compared, 400);  // some generated texts do not compile
}

}  // namespace
}  // namespace quon
