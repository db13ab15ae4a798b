// The code object: compile results and kinds, the text kept scrambled, a second compile,
// the log lines of a failed phase, and the shared string.
#include "Code/Face/Code_Main.h"

#include <gtest/gtest.h>

#include "Code_TestTools.h"
#include "support/LogCapture.h"

namespace quon {
namespace {

// Takes code objects from construction through COMPILE to the fields it fills: the kind, the
// constant value and the token tree. Failures are observed through the result, the global error
// flag and the captured log lines. The last test leaves the compiler aside and checks the string
// type that values hold, whose bytes are shared between copies until one of them changes.
class Code : public test::CodeTest {};

TEST_F(Code, ExpressionFoldsToConstantKind) {
    CCode code("3*4", true);
    EXPECT_EQ(code.I_KIND, CODE_EXPRESSION);
    ASSERT_TRUE(code.COMPILE());
    EXPECT_TRUE(code.I_COMPILED);
    // The kind starts as an expression and changes once folding leaves a single number: 3*4
    // becomes 12, readable from I_VALUE without running anything.
    EXPECT_EQ(code.I_KIND, CODE_CONSTANT);
    EXPECT_EQ(code.I_VALUE.KIND, VALUE_REAL);
    EXPECT_EQ(code.I_VALUE.VAL, 12);
}

TEST_F(Code, EmptyTexts) {
    // An empty expression still has a value, the constant 0, while an empty program compiles to a
    // node kind of its own.
    CCode expression("", true);
    ASSERT_TRUE(expression.COMPILE());
    EXPECT_EQ(expression.I_KIND, CODE_CONSTANT);
    EXPECT_EQ(expression.I_VALUE.VAL, 0);
    CCode program(" ", false);
    ASSERT_TRUE(program.COMPILE());
    EXPECT_EQ(program.I_KIND, CODE_PROGRAM);
    EXPECT_EQ(program.I_TOKEN.KIND, NODE_EMPTY_PROGRAM);
}

TEST_F(Code, TextIsKeptScrambledAndGivenBackExactly) {
    std::string all;
    // Every byte value occurs once, zero included, so a scrambling that merges two bytes or stops
    // at a zero byte is noticed.
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    CCode code(all, false);
    EXPECT_EQ(code.GETTEXT(), all);
    EXPECT_NE(code.I_STR, all);
    EXPECT_EQ(STR_DECRYPT(STR_ENCRYPT("x = 1")), "x = 1");
}

TEST_F(Code, SecondCompileIsRefused) {
    CCode code("x = 1", false);
    ASSERT_TRUE(code.COMPILE());
    // Capturing starts after the first compile, so the single line expected below belongs to the
    // refused one.
    testing_support::LogCapture log;
    EXPECT_FALSE(code.COMPILE());
    EXPECT_TRUE(G_CODE_ERROR_OCCURED);
    EXPECT_TRUE(code.I_COMPILED);  // the first compilation stays usable
    EXPECT_EQ(code.I_TOKEN.KIND, NODE_BLOCK);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "CCode.Compile: Internal Error: Recompiling compiled code.");
}

TEST_F(Code, FailedPhaseLogs) {
    struct Case { const char* text; bool expression; const char* phase; };
    const Case cases[] = {
        {"a # b", false, "Code_Convert1 FAILED."},
        {"a = nosuch()", false, "Code_Convert2 FAILED."},
        {"a = ", false, "Code_Convert3_Program FAILED."},
        {"a + ", true, "Code_Convert3_Expression FAILED."},
        {"a = 1/0", false, "Code_Optimize FAILED."},
    };
    // Each text gets through the phases before the one it names: a = 1/0 parses well and fails
    // only when the division is folded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing_support::LogCapture log;
        CCode code(c.text, c.expression);
        EXPECT_FALSE(code.COMPILE());
        EXPECT_FALSE(code.I_COMPILED);
        ASSERT_FALSE(log.errors().empty());
        // Only the last line is compared, as the failing phase may log lines of its own before
        // this summary.
        EXPECT_EQ(log.errors().back(), std::string("CCode.Compile: ") + c.phase);
    }
}

TEST_F(Code, TokenClearAndInit) {
    CCode code("a = abs(1 + b)", false);
    ASSERT_TRUE(code.COMPILE());
    // Clearing works on a copy, which leaves the tree of the code object alone.
    RToken t = code.I_TOKEN;
    CODE_TOKEN_CLEAR(t);
    EXPECT_EQ(t.KIND, NODE_EMPTY);
    EXPECT_EQ(t.ITEMNUMB(), 0);
    EXPECT_EQ(t.VALUE.KIND, VALUE_REAL);
    EXPECT_EQ(t.VALUE.VAL, 0);
    EXPECT_TRUE(t.VALUE.STR.empty());
    CODE_TOKEN_INIT(t, 7);
    EXPECT_EQ(t.POSITION, 7);
    EXPECT_EQ(t.KIND, NODE_EMPTY);
}

TEST(RString, SharesUntilChanged) {
    RString a("hello");
    RString b = a;
    EXPECT_TRUE(a.shared());
    b.append(" world");
    EXPECT_EQ(a.view(), "hello");
    EXPECT_EQ(b.view(), "hello world");
    // The append gave b bytes of its own, so a is the only holder again.
    EXPECT_FALSE(a.shared());
    RString c;
    c = b;
    c.assign("x");
    EXPECT_EQ(b.view(), "hello world");
    // The source lies inside the string being assigned, so its bytes must not be released before
    // they are copied.
    c.assign(c.view().substr(0, 1));
    EXPECT_EQ(c.view(), "x");
    // Growing may move the bytes that the argument still points at; the old contents have to
    // outlive the copy.
    c.append(c.view());
    EXPECT_EQ(c.view(), "xx");
    RString moved = std::move(c);
    EXPECT_EQ(moved.view(), "xx");
    EXPECT_TRUE(c.empty());  // NOLINT: a moved-from string is empty
    moved = moved;           // self-assignment keeps the bytes
    EXPECT_EQ(moved.view(), "xx");
    moved.clear();
    EXPECT_EQ(moved.size(), 0u);
    RValue v = RValue::string("s");
    RValue w = v;
    w.setReal(2);
    EXPECT_EQ(v.STR.view(), "s");
    EXPECT_EQ(w.STR.view(), "s");  // both fields stay; only the kind changes
}

}  // namespace
}  // namespace quon
