// Random and mutated texts through the whole front end (lexer to optimiser): a compile
// either succeeds or records an error, and never crashes or runs away.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Code_TestTools.h"

namespace quon {
namespace {

// Compiles 4000 generated texts, each once as a program and once as an expression, and checks that
// the outcome is consistent instead of expecting a particular result. A round builds its text as
// raw bytes, as a run of PIECES, or as a SEEDS entry with a few edits. All choices come from one
// generator, so an added draw or table entry shifts the texts that follow.
class FrontEndFuzz : public test::CodeTest {};

const char* const SEEDS[] = {
    "var i, s; s = 0; i = 0; while (i < 30) { s += i; i += 1; } return s;",
    "for (i = 1; i <= 10; i += 1) s += (i * 3 + 7) mod 11 - (i div 7) / 3 + i / 2;",
    "var s; s = \"\"; repeat (50) s += 'ab'; return string_length(s);",
    "with (obj_ball) other.total += count; switch (a) { case 1: b = 2; break; default: exit }",
    "if a.b[1, 2] <> $FF then c = !d else { e = -~f; do g |= 1 until h ^^ i }",
    "x = 3 * 'ab' + \"c\" + string(abs(-2.5)); globalvar q; y = q << 2 >> 1 & 7 ^ 3",
    "/* comment */ // line\r begin a := b.c.d; end",
};

// Tokens and fragments that mutations splice in.
const char* const PIECES[] = {
    "(", ")", "{", "}", "[", "]", ",", ";", ".", ":", "=", "+=", "==", "<>", "!", "-", "~",
    "*", "'", "\"", "/*", "//", "$", ".5", "1.2.3", "if", "else", "while", "do", "until",
    "for", "repeat", "with", "switch", "case", "default", "var", "globalvar", "return",
    "exit", "break", "begin", "end", "abs(", "min(", "scr(", "nosuch(", "x", "a", "'s'",
    "1e300", "4294967296 * 'x'", "1/0", "\r", "\n", "#", "\xFF",
};

TEST_F(FrontEndFuzz, RandomAndMutatedTexts) {
    // The fixed seed lets a failing text come back when the same build runs again.
    std::mt19937 rng(20261214);
    // n must not be 0, since it is the divisor.
    auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        // Of four rounds, the first takes raw bytes, the second pieces, and the other two mutated
        // seeds.
        if (round % 4 == 0) {
            text.resize(pick(80));
            for (char& c : text)
                c = static_cast<char>(rng() % 256);
        } else if (round % 4 == 1) {
            for (std::size_t n = pick(40); n > 0; --n)
                text += std::string(PIECES[pick(std::size(PIECES))]) + (rng() % 2 ? " " : "");
        } else {
            text = SEEDS[pick(std::size(SEEDS))];
            for (std::size_t m = 1 + pick(4); m > 0; --m) {
                // The + 1 allows an edit at the very end, and keeps pick off 0 when earlier
                // erasures have emptied the text.
                std::size_t at = pick(text.size() + 1);
                switch (rng() % 3) {
                case 0: text.insert(at, PIECES[pick(std::size(PIECES))]); break;
                // A count running past the end is cut off by erase, so only the position has to be
                // in range.
                case 1: text.erase(at, pick(6)); break;
                default: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(rng() % 256)); break;
                }
            }
        }
        for (bool expression : {false, true}) {
            // The flag is global, so an error left by the compile before would fail the check on a
            // success.
            G_CODE_ERROR_OCCURED = false;
            CCode code(text, expression);
            bool ok = code.COMPILE();
            EXPECT_EQ(ok, code.I_COMPILED);
            if (ok) {
                EXPECT_FALSE(G_CODE_ERROR_OCCURED);
                test::dump(code.I_TOKEN);  // every node of the tree is well formed
            } else {
                EXPECT_TRUE(G_CODE_ERROR_OCCURED) << text;
            }
        }
    }
}

}  // namespace
}  // namespace quon
