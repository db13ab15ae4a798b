// Parser: tree shapes, precedence, positions, every syntax error with its line and column,
// and the depth limit that keeps deep or long texts from overflowing the stack.
#include "Code/Code_Phase3.h"

#include <gtest/gtest.h>

#include "Code_TestTools.h"
#include "support/LogCapture.h"
#include "support/LargeStack.h"

namespace quon {
namespace {

using test::compileError;

// Compiles short script texts and compares the outcome with one expected string, either the dumped
// tree or the error with its place. The tables go through compileError, which runs the whole
// compile, so the trees already carry later rewrites such as other turned into -2. The CodeTest
// fixture installs the names scr, ext and obj_ball before each test, and some rows depend on them.
// Other tests call the tree conversion directly, inspect a compiled CCode, or push nesting up to
// MAX_TREE_DEPTH.
class Parser : public test::CodeTest {};

// Statements need no separator, so a = 1 b = 2 gives two nodes. Extra semicolons after a statement
// leave nothing behind, yet a text made only of semicolons gives one empty statement. In a = b = c
// the first sign assigns and the second compares.
TEST_F(Parser, ProgramShapes) {
    struct Case { const char* text; const char* tree; };
    // In the trees a#-6 is a plain name with designator -6, while x@obj#-6[2] is element 2 of x
    // owned by the value of obj. Ids outside the built-in table print as f and the number, hence
    // f100000 for scr. Names after var print as 0 because dump does not show their IND.
    const Case cases[] = {
        {"", "OK <empty>"},
        {"  // nothing\r", "OK <empty>"},
        {";", "OK {;}"},
        {";;;", "OK {;}"},
        {"a = 1 b = 2", "OK {a#-6 = 1; b#-6 = 2}"},
        {"a := 1;;; b += 2", "OK {a#-6 = 1; b#-6 += 2}"},
        {"a -= 1 a *= 1 a /= 1 a |= 1 a &= 1 a ^= 1",
         "OK {a#-6 -= 1; a#-6 *= 1; a#-6 /= 1; a#-6 |= 1; a#-6 &= 1; a#-6 ^= 1}"},
        {"a = b = c", "OK {a#-6 = (b#-6 = c#-6)}"},
        {"if x y = 1 else y = 2", "OK {if(x#-6, y#-6 = 1, y#-6 = 2)}"},
        {"if (a) then b = 1", "OK {if(a#-6, b#-6 = 1)}"},
        {"while a do b = 1", "OK {while(a#-6, b#-6 = 1)}"},
        {"do a = 1 until a", "OK {do(a#-6 = 1, a#-6)}"},
        {"for (i = 0; i < 3; i += 1) s += i", "OK {for(i#-6 = 0, (i#-6 < 3), i#-6 += 1, s#-6 += i#-6)}"},
        {"for (i = 0 i < 3 i += 1) {}", "OK {for(i#-6 = 0, (i#-6 < 3), i#-6 += 1, {})}"},
        {"repeat 3 a += 1", "OK {repeat(3, a#-6 += 1)}"},
        {"exit; break continue", "OK {exit; break; continue}"},
        {"with (other) x = 1", "OK {with(-2, x#-6 = 1)}"},
        {"with obj_ball do x = 1", "OK {with(3, x#-6 = 1)}"},
        {"return a + 1", "OK {return((a#-6 + 1))}"},
        {"switch (a) { case 1: b = 2 break default: b = 3 }",
         "OK {switch(a#-6, case(1), b#-6 = 2, break, default, b#-6 = 3)}"},
        {"case 1: default:", "OK {case(1); default}"},
        {"var a, b", "OK {var(0, 0)}"},
        {"var a b; globalvar c", "OK {var(0, 0); globalvar(0)}"},
        {"var", "OK {var}"},
        {"begin a = 1 end", "OK {a#-6 = 1}"},
        {"{ }", "OK {}"},
        {"scr(1, 'a')", "OK {f100000(1,'a')}"},
        {"ext(1, 2)", "OK {f500000(1,2)}"},
        {"min()", "OK {min()}"},
        {"choose(1,)", "OK {choose(1)}"},
        {"obj.x[2] = 5", "OK {x@obj#-6[2] = 5}"},
        {"x[] = 1", "OK {x#-6 = 1}"},
        {"a[1, 2] = 3", "OK {a@-6[1,2] = 3}"},
        {"a.b.c = 1", "OK {c@b@a#-6 = 1}"},
        {"(a).b = 1", "OK {b@a#-6 = 1}"},
        {"f = 1", "OK {f#-6 = 1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Success and failure both come back as one string, so a row that unexpectedly fails to
        // compile shows its error message in the mismatch.
        EXPECT_EQ(compileError(c.text), c.tree);
    }
}

// Brackets in the expected text show the grouping. Multiplication binds tighter than addition,
// then come shifts, then the bitwise operators, then comparisons. The logical operators share one
// level and group from the left, so a || b && c becomes ((a || b) && c).
TEST_F(Parser, ExpressionPrecedence) {
    struct Case { const char* text; const char* tree; };
    const Case cases[] = {
        {"", "OK 0"},
        {"3 4", "OK 3"},
        {"a", "OK a#-6"},
        {"a + b * c - d", "OK ((a#-6 + (b#-6 * c#-6)) - d#-6)"},
        {"a == b + 1", "OK (a#-6 == (b#-6 + 1))"},
        {"a & b == c", "OK ((a#-6 & b#-6) == c#-6)"},
        {"a || b && c", "OK ((a#-6 || b#-6) && c#-6)"},
        {"a xor b or c", "OK ((a#-6 ^^ b#-6) || c#-6)"},
        {"a < b = c", "OK ((a#-6 < b#-6) = c#-6)"},
        {"a << b + c", "OK (a#-6 << (b#-6 + c#-6))"},
        {"a | b << c", "OK (a#-6 | (b#-6 << c#-6))"},
        {"a div b mod c / d", "OK (((a#-6 div b#-6) mod c#-6) / d#-6)"},
        {"a - b - c", "OK ((a#-6 - b#-6) - c#-6)"},
        {"-a * b", "OK ((-a#-6) * b#-6)"},
        {"!a == b", "OK ((!a#-6) == b#-6)"},
        {"not a.b", "OK (!b@a#-6)"},
        {"~+-a", "OK (~(+(-a#-6)))"},
        {"(a + b).x", "OK x@(a#-6 + b#-6)"},
        {"other.x", "OK x#-2"},
        {"global.x", "OK x#-5"},
        {"x[2]", "OK x@-6[2]"},
        {"abs(-a)", "OK abs((-a#-6))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Passing true compiles the text as a single expression, where = can only compare.
        // Whatever follows the first complete expression is ignored, so 3 4 gives 3, and an empty
        // text gives the constant 0.
        EXPECT_EQ(compileError(c.text, true), c.tree);
    }
}

TEST_F(Parser, SyntaxErrors) {
    struct Case { const char* text; const char* error; };
    // Columns count from 1, and an error at the end of the text takes the place of its last
    // character, so x = followed by nothing reports 1:3. Wrong argument counts are reported at the
    // closing bracket: in abs(1, 2) that is column 9. Both \r\n and a lone \n count as one line
    // break.
    const Case cases[] = {
        {"x = ;", "1:5 Unexpected symbol in expression."},
        {"x =", "1:3 Unexpected symbol in expression."},
        {"if", "1:2 Unexpected symbol in expression."},
        {"if a", "1:4 Unexpected end of code reached."},
        {"{ a = 1 } b = 2", "1:11 Program ends before end of the code."},
        {"{ a = 1", "1:7 Symbol } expected."},
        {"switch a b = 1", "1:10 Symbol { expected."},
        {"switch a { case 1: b = 1", "1:24 Symbol } expected."},
        {"for i = 0", "1:5 Symbol ( expected."},
        {"for (i = 0; i < 1; i += 1 x = 1", "1:27 Symbol ) expected."},
        {"x = (1 + 2", "1:10 Symbol ) expected."},
        {"case 1 x", "1:8 Symbol : expected."},
        {"default x", "1:9 Symbol : expected."},
        {"scr(1 2)", "1:7 Symbol , or ) expected."},
        {"scr(1,", "1:6 Symbol ) expected."},
        {"scr(", "1:4 Symbol ) expected."},
        {"a[1 2] = 1", "1:5 Symbol , or ] expected."},
        {"a[1,", "1:4 Symbol ] expected."},
        {"a[1", "1:3 Symbol ] expected."},
        {"do a = 1", "1:8 Keyword until expected."},
        {"a 1", "1:3 Assignment operator expected."},
        {"a == 1", "1:3 Assignment operator expected."},
        {"5 = 1", "1:3 Variable name expected."},
        {"a.5 = 1", "1:2 Assignment operator expected."},  // .5 is a number
        {"x.(y) = 1", "1:3 Variable name expected."},
        {"var x", "1:5 Cannot redeclare a builtin variable."},
        {"globalvar a, y", "1:14 Cannot redeclare a builtin variable."},
        {"x[1,2,3] = 1", "1:10 Only 1- and 2-dimensional arrays are supported."},
        {"abs(1, 2)", "1:9 Wrong number of arguments to function or script."},
        {"ext(1)", "1:6 Wrong number of arguments to function or script."},
        {"scr(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)", "1:46 Wrong number of arguments to function or script."},
        {"min(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)", "1:46 Wrong number of arguments to function or script."},
        {"a = 1\r\n b = ", "2:5 Unexpected symbol in expression."},
        {"a = 1\n\n b = ", "3:5 Unexpected symbol in expression."},
        {"a # b", "1:3 Unexpected symbol."},
        {"a = 'unclosed", "OK {a#-6 = 'unclosed'}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The last row expects a good compile: a string without its closing quote runs to the end
        // of the text and raises no error.
        EXPECT_EQ(compileError(c.text), c.error);
    }
}

TEST_F(Parser, ExpressionErrors) {
    // Expression errors carry only a character position, with no line, so compileError prefixes
    // them with expr instead of a line number.
    EXPECT_EQ(compileError("a +", true), "expr:3 Unexpected symbol in expression.");
    EXPECT_EQ(compileError("(a", true), "expr:2 Symbol ) expected.");
    EXPECT_EQ(compileError(")", true), "expr:1 Unexpected symbol in expression.");
    EXPECT_EQ(compileError("'x'.y", true), "expr:1 Left hand side must be a real value.");
}

// A token list without its end token (never made by the lexer) still parses safely.
TEST_F(Parser, EmptyTokenList) {
    CCode code("", false);
    // The code object only supplies the context for the calls; it is never compiled, so the empty
    // list reaches the conversion directly.
    RTokenList2 none;
    RToken root;
    EXPECT_TRUE(CODE_CONVERT3_PROGRAM(code, none, root));
    EXPECT_EQ(root.KIND, NODE_EMPTY_PROGRAM);
    // The same root is used again, so this call must replace the empty program node left by the
    // one before.
    EXPECT_TRUE(CODE_CONVERT3_EXPRESSION(code, none, root));
    EXPECT_EQ(root.KIND, NODE_CONSTANT);
}

TEST_F(Parser, UnknownFunctionIsLoggedNotRecorded) {
    testing_support::LogCapture log;
    // The marker text shows whether the failed compile writes the error string. It must survive,
    // because this failure is reported through the log alone.
    CODE_ERROR_STRING = "earlier";
    CCode code("a = nosuch(1)", false);
    EXPECT_FALSE(code.COMPILE());
    EXPECT_TRUE(G_CODE_ERROR_OCCURED);
    EXPECT_EQ(CODE_ERROR_STRING, "earlier");
    // A fatal assertion is needed here, since the next lines index both entries.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(log.errors()[0], "CreateFunctionToken: Unknown function or script: nosuch");
    EXPECT_EQ(log.errors()[1], "CCode.Compile: Code_Convert2 FAILED.");
}

TEST_F(Parser, NodePositions) {
    // Positions are 1-based over the whole text, and the \r counts as a character: a is 4, b is 8,
    // c is 10, the minus is 17, the plus is 20 and abs is 22.
    CCode code("if a\r  b.c[1] = -d + abs(2)", false);
    ASSERT_TRUE(code.COMPILE());
    const RToken& ifNode = code.I_TOKEN.ITEMS[0];
    EXPECT_EQ(ifNode.POSITION, 4);          // the token after the keyword
    const RToken& assign = ifNode.ITEMS[1];
    EXPECT_EQ(assign.POSITION, 8);          // the target's first token
    EXPECT_EQ(assign.ITEMS[0].POSITION, 10);  // a variable after '.' has its own name's
    const RToken& sum = assign.ITEMS[1];
    // A binary node takes the position of its left operand, 17, and not that of its operator at
    // 20.
    EXPECT_EQ(sum.POSITION, 17);
    EXPECT_EQ(sum.ITEMS[0].POSITION, 17);   // the unary operator
    EXPECT_EQ(sum.ITEMS[1].POSITION, 22);
}

void depthLimit() {
    auto nested = [](int n) { return std::string(n, '(') + "a" + std::string(n, ')'); };
    // Brackets count as levels too: the root, 9998 brackets and the name make 10000.
    EXPECT_EQ(compileError(nested(MAX_TREE_DEPTH - 2), true, false), "OK");
    // One bracket more makes 10001 levels. The 9999 brackets fill the first characters, so the
    // name that crosses the limit is character 10000.
    EXPECT_EQ(compileError(nested(MAX_TREE_DEPTH - 1), true, false),
              "expr:" + std::to_string(MAX_TREE_DEPTH) + " Expression too complex.");
    // With 20000 brackets the limit is already crossed at bracket 10000, so the reported place is
    // the same although the text is far longer.
    std::string deep = compileError(nested(20000), true);
    EXPECT_EQ(deep, "expr:" + std::to_string(MAX_TREE_DEPTH) + " Expression too complex.");

    // Additions group from the left, so each +a puts one more level above the earlier ones. The
    // text stays flat while the tree grows deep.
    auto chain = [](int n) {
        std::string s = "x = a";
        for (int i = 0; i < n; ++i)
            s += "+a";
        return s;
    };
    // Program, assignment, n additions, the variable and its object constant.
    EXPECT_EQ(compileError(chain(MAX_TREE_DEPTH - 4), false, false), "OK");
    // With 9997 additions the text has 5 + 2 * 9997 = 19999 characters. The last plus, at 19998,
    // is the node that makes the tree too deep.
    EXPECT_EQ(compileError(chain(MAX_TREE_DEPTH - 3), false, false), "1:19998 Expression too complex.");
    // The failure message is cut to 80 characters, because an unexpected success would return the
    // dump of the entire chain.
    std::string longChain = compileError(chain(30000));
    EXPECT_NE(longChain.find("Expression too complex."), std::string::npos) << longChain.substr(0, 80);

    // Each if becomes the body of the one before it, so nesting through statements must meet the
    // limit as well.
    std::string ifs;
    for (int i = 0; i < 20000; ++i)
        ifs += "if a ";
    EXPECT_NE(compileError(ifs + "b = 1").find("Expression too complex."), std::string::npos);

    // Every minus wraps the rest of the text in another unary node.
    std::string unary(30000, '-');
    EXPECT_NE(compileError(unary + "1", true).find("Expression too complex."), std::string::npos);

    // Each dot makes everything before it the owner of the next name, so the target of the
    // assignment is what gets too deep.
    std::string dots = "a";
    for (int i = 0; i < 30000; ++i)
        dots += ".a";
    EXPECT_NE(compileError(dots + " = 1").find("Expression too complex."), std::string::npos);

    // A long chain of constants would fold, but the walk that folds it must stay bounded.
    std::string ones = "1";
    for (int i = 0; i < 30000; ++i)
        ones += "+1";
    EXPECT_NE(compileError(ones, true).find("Expression too complex."), std::string::npos);
    // One plus 999 additions stays well below the limit and folds to a single constant, 1000.
    std::string fewOnes = "1";
    for (int i = 0; i < 999; ++i)
        fewOnes += "+1";
    EXPECT_EQ(compileError(fewOnes, true), "OK 1000");
}

// Nesting and chains up to the limit compile; one more fails where the limit is crossed,
// instead of overflowing the stack of the parser or of a later walk. On a large stack the
// limit on depth is met first in every build.
TEST_F(Parser, DepthLimit) {
    testing_support::onLargeStack([] { depthLimit(); });
}

}  // namespace
}  // namespace quon
