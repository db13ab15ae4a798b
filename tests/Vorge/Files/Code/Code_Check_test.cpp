// Code_Check_test.cpp: the script syntax check: its messages and where it places them,
// the order of its phases, the names it resolves in the edited game, nesting beyond the
// limit, and random and mutated texts.
#include "Code/Code_Check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Code/Code_Phase3.h"
#include "support/CodeGame.h"

using namespace vorge;

namespace {

// A game with a script, a sprite, an object, the fixture's user constant and package.
class CodeCheck : public testing_support::CCodeGame {
protected:
    // The base fixture is set up first, since the resources are added to the game it prepares. The
    // script named "random" shares its name with a built-in function on purpose:
    // NamesFollowTheGame shows which of the two a call reaches.
    void SetUp() override
    {
        CCodeGame::SetUp();
        addScript("scr_move");
        addScript("random");
        addSprite("spr_ball");
        OBJECT_SETNAME(OBJECT_ADD(), "obj_wall");
    }
};

struct Case {
    std::string text;
    std::int32_t line = 0;   // 0: the text is valid
    std::int32_t position = 0;
    const char* message = "";
};

// Runs one case through the whole check and compares the result with the error globals. The place
// and message are compared only for a failing text; for a valid one they may hold anything.
void expectCheck(const Case& c)
{
    SCOPED_TRACE(testing::PrintToString(c.text));
    // No check can report -5 or "stale", so a failure that forgets to set one of the three is
    // caught instead of passing on what the case before it left.
    CODE_ERROR_LINE = -5;
    CODE_ERROR_POSITION = -5;
    CODE_ERROR_DESCRIPTION = "stale";
    const bool valid = CODE_SYNTAX_CHECK_PROGRAM(c.text);
    EXPECT_EQ(valid, c.line == 0);
    EXPECT_EQ(CODE_ERROR_OCCURED, !valid);
    if (c.line == 0) return;
    EXPECT_EQ(CODE_ERROR_LINE, c.line);
    EXPECT_EQ(CODE_ERROR_POSITION, c.position);
    EXPECT_EQ(CODE_ERROR_DESCRIPTION, c.message);
}

// Builds a call with the given number of arguments: ("max", 3) gives "max(0,1,2)", and 0 gives an
// empty pair of parentheses. The comma goes before each argument but the first.
std::string callWith(const std::string& name, int arguments)
{
    std::string text = name + "(";
    for (int i = 0; i < arguments; ++i) text += (i ? "," : "") + std::to_string(i);
    return text + ")";
}

TEST_F(CodeCheck, ValidPrograms)
{
    // The check judges form, not meaning. Assigning to a number or to a sprite's name passes, as
    // do a case outside a switch, a break outside a loop and a string that is never closed. An
    // index list may be empty or end in a comma.
    const char* texts[] = {
        "",
        "  // a note\n/* a block */ \t\r\n",
        "a = 1 { b = 2 }",
        "5 = 3",
        "spr_ball = 3",
        "if x > 1 y = 2 else y = 3",
        "while x do { x -= 1 }",
        "with (other) x = 1",
        "for (i = 0; i < 10; i += 1) x = i",
        "do x += 1 until x > 3",
        "repeat 3 x *= 2",
        "switch x { case 1: y = 2; break; default: y = 3 }",
        "case 1: x = 2",
        "var a, b; globalvar c",
        "exit; break; continue; return 1",
        "a[] = 1; a[1, 2, 3] = 1; a[1,] = 1",
        "random = 1; x = random",
        "random(4)",
        "x = self.y + other.z[2] - obj_wall.x",
        "x = not y and ~z or !-+w",
        "x = (1 + 2) * (3 div 4) mod 5 << 1 >> 2 | 3 & 4 ^ 5 xor 6",
        "x = a == b != c <> d <= e >= f < g > h = i && j || k ^^ l",
        "x := 1; x |= 2; x &= 3; x ^= 4; x /= 5",
        "user_const = 4",
        "x = \"unterminated string",
        "x = 'single' + \"double\"",
        "begin x = 1 end",
        "{ } ",
        "ext_two(1, 2); ext_any(); x = ext_const",
        "scr_move(); scr_move(1, 2, 3)",
        "x = $FF + .5 + 1.25",
    };
    for (const char* text : texts) expectCheck({text});
    // The length is given because the text has a NUL inside: 5 characters, the NUL and 5 more make
    // 11. Without it the string would stop after "x = 1".
    expectCheck({std::string("x = 1\0y = 2", 11)});
    // Sixteen arguments are the most a call may have, whether it goes to a script, a package
    // function or a built-in that takes any number. Seventeen are refused in the test on too many
    // arguments.
    expectCheck({callWith("scr_move", 16)});
    expectCheck({callWith("ext_any", 16)});
    expectCheck({callWith("choose", 16)});
}

TEST_F(CodeCheck, ErrorsWithTheirPlaces)
{
    const Case cases[] = {
        {"{ a = 1 } b = 2", 1, 11, "Program ends before end of the code."},
        {"{ a = 1 };", 1, 10, "Program ends before end of the code."},
        {"x = 1\ny = 2\nz = ?", 3, 5, "Unexpected symbol."},
        {"x = 1\r\ny = 2\r\nz = ?", 3, 5, "Unexpected symbol."},
        {"x = 1\ry = 2\rz = ?", 3, 5, "Unexpected symbol."},
        {"x = 1\n\r\ny = #", 3, 5, "Unexpected symbol."},
        {"x = 1 @", 1, 7, "Unexpected symbol."},
        {"x = 5 % 2", 1, 7, "Unexpected symbol."},
        {"x = 1 \xC3\xA9", 1, 7, "Unexpected symbol."},
        {"for(;;) x=1", 1, 7, "Unexpected symbol in expression."},
        {"a[1 = 2", 1, 7, "Symbol , or ] expected."},
        {"a[1,", 1, 4, "Symbol ] expected."},
        {"scr_move(1) + 2", 1, 15, "Assignment operator expected."},
        {"x", 1, 1, "Assignment operator expected."},
        {"x\r\n", 2, 0, "Assignment operator expected."},
        {"x = 1 +", 1, 7, "Unexpected symbol in expression."},
        {"if", 1, 2, "Unexpected symbol in expression."},
        {"if x then else y = 1", 1, 11, "Unexpected symbol in expression."},
        {"if x", 1, 4, "Unexpected end of code reached."},
        {"while 1 do", 1, 10, "Unexpected end of code reached."},
        {"x.(y) = 1", 1, 3, "Variable name expected."},
        {"for x", 1, 5, "Symbol ( expected."},
        {"for (i = 0; i < 3; i += 1 x = 1", 1, 27, "Symbol ) expected."},
        {"x = (1 + 2", 1, 10, "Symbol ) expected."},
        {"x = random(1", 1, 12, "Symbol , or ) expected."},
        {"x = random(1,", 1, 13, "Symbol ) expected."},
        {"x = random(1 2)", 1, 14, "Symbol , or ) expected."},
        {"x = random()", 1, 12, "Wrong number of arguments to function or script."},
        {"ext_two(1)", 1, 10, "Wrong number of arguments to function or script."},
        {"case 1 x = 2", 1, 8, "Symbol : expected."},
        {"default x", 1, 9, "Symbol : expected."},
        {"switch x y = 1", 1, 10, "Symbol { expected."},
        {"switch x { case 1: y = 2", 1, 24, "Symbol } expected."},
        {"{ x = 1", 1, 7, "Symbol } expected."},
        {"do x += 1 x = 2", 1, 11, "Keyword until expected."},
        {"x = action_set_sprite(1, 2)", 1, 5, "Unknown function or script: action_set_sprite"},
        {"x = ext_hidden()", 1, 5, "Unknown function or script: ext_hidden"},
        {"x = user_const(1)", 1, 5, "Unknown function or script: user_const"},
        {"x = Random(1)", 1, 5, "Unknown function or script: Random"},
    };
    for (const Case& c : cases) expectCheck(c);
}

TEST_F(CodeCheck, CallsWithTooManyArgumentsFailAtTheirParenthesis)
{
    const std::string script = callWith("scr_move", 17);
    // The closing parenthesis is the last character, so its position, counted from 1, equals the
    // length of the text.
    expectCheck({script, 1, static_cast<std::int32_t>(script.size()), "Wrong number of arguments to function or script."});
    const std::string any = "x = " + callWith("ext_any", 17);
    expectCheck({any, 1, static_cast<std::int32_t>(any.size()), "Wrong number of arguments to function or script."});
    const std::string builtin = callWith("max", 17) + "; y = 1";
    // More text follows the call here, so the parenthesis is searched for; find counts from 0,
    // hence the 1 added.
    expectCheck({builtin, 1, static_cast<std::int32_t>(builtin.find(')')) + 1,
                 "Wrong number of arguments to function or script."});
}

// The phases run over the whole text one after the other: an unknown character anywhere
// comes before an unknown function anywhere, and that before any grammar error.
TEST_F(CodeCheck, PhasesReportInTheirOrder)
{
    // Each text holds errors of more than one phase, with the one to be reported placed after the
    // other. In the first, the stray ")" at position 8 is a grammar error, yet the unknown
    // function at 12 is reported.
    const Case cases[] = {
        {"x = 1; ) ; nofunc(1)", 1, 12, "Unknown function or script: nofunc"},
        {"nofunc(1) ?", 1, 11, "Unexpected symbol."},
        {"{ ( \n nofunc(", 2, 2, "Unknown function or script: nofunc"},
        {"x = ; y = 1 # z = 2", 1, 13, "Unexpected symbol."},
    };
    for (const Case& c : cases) expectCheck(c);
}

// A built-in that is also a script's name is the built-in, with its own count; a script
// deleted since is no function.
TEST_F(CodeCheck, NamesFollowTheGame)
{
    // A script takes any number of arguments up to the limit, so this call would pass if it
    // reached the script "random". The failure shows that the built-in is the one found.
    expectCheck({"random(1, 2)", 1, 12, "Wrong number of arguments to function or script."});
    expectCheck({"scr_move(1)"});
    SCRIPT_DELETE(SCRIPT_FIND("scr_move"));
    expectCheck({"scr_move(1)", 1, 1, "Unknown function or script: scr_move"});
    // With the package no longer used by the game, its functions are unknown, although the package
    // itself has not been removed.
    USED = {false};
    expectCheck({"ext_two(1, 2)", 1, 1, "Unknown function or script: ext_two"});
    // An earlier failure must not linger: the next valid text has to clear CODE_ERROR_OCCURED.
    expectCheck({"x = 1"});
    EXPECT_FALSE(CODE_ERROR_OCCURED);
}

// Nesting is limited before the recursion could exhaust the stack; up to the limit it passes.
TEST_F(CodeCheck, NestingBeyondTheLimitIsRefused)
{
    // The statement and the assignment's expression take two levels, each "(" one more.
    const int deepest = CODE_CHECK_MAX_NESTING - 2;
    // Puts n pairs of parentheses round a 1, so 2 gives "x = ((1))". The text is well formed at
    // any depth, and the depth alone decides whether it passes.
    auto parenthesised = [](int n) { return "x = " + std::string(n, '(') + "1" + std::string(n, ')'); };
    expectCheck({parenthesised(deepest)});
    ASSERT_FALSE(CODE_SYNTAX_CHECK_PROGRAM(parenthesised(deepest + 1)));
    EXPECT_EQ(CODE_ERROR_DESCRIPTION, "Expression too complex.");
    // Neither text closes what it opens. The message must still be the one about nesting, which
    // shows that the descent stops at the limit and does not reach the end of the text.
    for (const std::string& text : {std::string(100000, '{'), "x = " + std::string(100000, '(')}) {
        EXPECT_FALSE(CODE_SYNTAX_CHECK_PROGRAM(text));
        EXPECT_EQ(CODE_ERROR_DESCRIPTION, "Expression too complex.");
    }
    // A run of unary operators is no nesting.
    expectCheck({"x = " + std::string(100000, '-') + "y"});
    std::string ifs;
    // Each "if 1 " takes the next one as its body, so statements nest here without a single
    // bracket: 20000 levels before the assignment.
    for (int i = 0; i < 20000; ++i) ifs += "if 1 ";
    ASSERT_FALSE(CODE_SYNTAX_CHECK_PROGRAM(ifs + "x = 1"));
    EXPECT_EQ(CODE_ERROR_DESCRIPTION, "Expression too complex.");
    // A long flat program is no nesting at all.
    std::string flat;
    // Each statement is finished before the next begins, so the depth falls back every time and
    // the length of a program does not count towards the limit.
    for (int i = 0; i < 20000; ++i) flat += "x = x + 1 - y * 2; ";
    expectCheck({flat});
}

// Random texts and mutations of valid ones: the check always ends, and a failure names a
// known message at a line and position inside the text.
TEST_F(CodeCheck, RandomAndMutatedTextsStayInsideTheText)
{
    // The pieces hold names of each kind the game knows and one it does not, keywords, operators,
    // comments and strings left open, the three line ends and bytes outside the language. The NUL
    // is built by count, since a literal "\0" would make an empty string.
    const std::vector<std::string> pieces = {
        "x", "y", "scr_move", "random", "ext_two", "ext_any", "spr_ball", "user_const", "obj_wall", "nofunc",
        "if", "then", "else", "while", "do", "until", "for", "repeat", "with", "switch", "case", "default",
        "var", "globalvar", "return", "exit", "begin", "end", "and", "or", "not", "div", "mod", "xor",
        "(", ")", "[", "]", "{", "}", ";", ",", ".", ":", "=", ":=", "+=", "-=", "*=", "/=", "|=", "&=", "^=",
        "==", "!=", "<>", "<", "<=", ">", ">=", "+", "-", "*", "/", "|", "&", "^", "~", "!", "<<", ">>",
        "1", "2.5", "$1F", ".5", "\"s", "'t'", "//c\n", "/*", "*/", " ", "\n", "\r\n", "\r", "\t", "#", "?",
        "\xC3\xA9", std::string(1, '\0'), "\x7F", "@",
    };
    const std::vector<std::string> seeds = {
        "for (i = 0; i < 10; i += 1) { a[i] = random(3) + scr_move(i, 2) }",
        "switch x { case 1: y = 2; break; default: with (obj_wall) x = ext_two(1, 2) }",
        "do { x -= 1 } until x < 0 if x then y = \"a\" else y = 'b' // end",
    };
    // The message for an unknown function is missing here because it ends in the name; it is
    // matched by its beginning further down.
    const std::vector<std::string> messages = {
        "Unexpected symbol.", "Unexpected end of code reached.", "Program ends before end of the code.",
        "Assignment operator expected.", "Unexpected symbol in expression.", "Variable name expected.",
        "Function name expected.", "Symbol ( expected.", "Symbol , or ) expected.", "Symbol ) expected.",
        "Wrong number of arguments to function or script.", "Symbol , or ] expected.", "Symbol ] expected.",
        "Symbol : expected.", "Symbol { expected.", "Symbol } expected.", "Keyword until expected.",
        "Expression too complex.",
    };
    std::mt19937 random(20240611);
    // Gives a number from 0 to n - 1. n must be at least 1: for 0 the upper bound would wrap round
    // to the largest value.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        if (round % 2 == 0) {
            const std::size_t count = pick(60);
            // About half the pieces are joined without a space, so that neighbours can fuse: "<"
            // and "=" become "<=", "x" and "1" become "x1".
            for (std::size_t i = 0; i < count; ++i) text += pieces[pick(pieces.size())] + (pick(2) ? " " : "");
        } else {
            text = seeds[pick(seeds.size())];
            // One to six edits, stopped early if an erasure empties the text, as pick cannot
            // choose a place in it.
            for (std::size_t edits = 1 + pick(6); edits > 0 && !text.empty(); --edits) {
                const std::size_t at = pick(text.size());
                switch (pick(3)) {
                // Erasing 1 to 4 characters may reach past the end; erase then takes what is
                // there.
                case 0: text.erase(at, 1 + pick(4)); break;
                case 1: text.insert(at, pieces[pick(pieces.size())]); break;
                default: text[at] = static_cast<char>(pick(256)); break;
                }
            }
        }
        SCOPED_TRACE(testing::PrintToString(text));
        common::RTokenList1 tokens;
        const bool lexed = CODE_CHECK1(text, tokens);
        // Even an empty text gives one token, which the back() below relies on.
        ASSERT_FALSE(tokens.ITEMS.empty());
        // The last token is left out because after a complete pass it closes the list and may
        // stand outside the text. Writing i + 1 keeps the comparison free of unsigned subtraction.
        for (std::size_t i = 0; i + 1 < tokens.ITEMS.size(); ++i) {
            ASSERT_GE(tokens.ITEMS[i].POSITION, 1);
            ASSERT_LE(tokens.ITEMS[i].POSITION, static_cast<std::int32_t>(text.size()));
        }
        // When the first phase fails, the last token is where it stopped, so that one too must lie
        // within the text.
        if (!lexed) {
            ASSERT_LE(tokens.ITEMS.back().POSITION, static_cast<std::int32_t>(text.size()));
        }

        const bool valid = CODE_SYNTAX_CHECK_PROGRAM(text);
        // A second run on the same text must agree with the first, so nothing kept from one check
        // may sway the next. The error values examined below are those of this second run.
        ASSERT_EQ(CODE_SYNTAX_CHECK_PROGRAM(text), valid);
        if (valid) continue;
        const bool known = std::find(messages.begin(), messages.end(), CODE_ERROR_DESCRIPTION) != messages.end() ||
                           CODE_ERROR_DESCRIPTION.rfind("Unknown function or script: ", 0) == 0;
        ASSERT_TRUE(known) << CODE_ERROR_DESCRIPTION;
        // The reported place lies on a line of the text, at most one past its last character.
        std::vector<std::int32_t> lineLengths = {0};
        // Measures the lines independently of the check. A "\r\n" is stepped over as one line end,
        // so "ab\r\nc" gives the lengths 2 and 1, and an empty text is one line of length 0.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                lineLengths.push_back(0);
            } else {
                ++lineLengths.back();
            }
        }
        ASSERT_GE(CODE_ERROR_LINE, 1);
        ASSERT_LE(CODE_ERROR_LINE, static_cast<std::int32_t>(lineLengths.size()));
        // Position 0 is allowed for errors at the end of a text whose last line is empty.
        ASSERT_GE(CODE_ERROR_POSITION, 0);
        ASSERT_LE(CODE_ERROR_POSITION, lineLengths[static_cast<std::size_t>(CODE_ERROR_LINE) - 1]);
    }
}

}  // namespace
