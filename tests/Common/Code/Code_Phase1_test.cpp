// Lexer: token kinds, texts and positions, numbers, strings, comments, keywords, the bad
// character, and texts cut off anywhere (the editor lexes text without padding).
#include "Code/Code_Phase1.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace common;

// Each token as kind:text@position, joined by blanks (the end token included).
std::string lexed(std::string_view text) {
    // Collects the tokens that CODE_CONVERT1 adds. They are printed even when it returns false,
    // because the list then still holds what came before the bad character: "a # b" gives "FAIL
    // 0:a@1 -1:@3", ending in the bad token with no end token after it.
    RTokenList1 list;
    bool ok = CODE_CONVERT1(text, list);
    std::string out = ok ? "" : "FAIL ";
    for (const RToken1& t : list.ITEMS) {
        // Comparing addresses finds the first element, which works only because the loop takes
        // each token by reference. The blank goes between tokens, and "FAIL " already brings its
        // own.
        if (&t != &list.ITEMS.front())
            out += " ";
        out += std::to_string(t.SYMBOL) + ":" + t.STR + "@" + std::to_string(t.POSITION);
    }
    return out;
}

TEST(Lexer, TokenKindsTextsAndPositions) {
    struct Case { const char* text; const char* tokens; };
    // Positions count from 1, and the end token stands one past the last character. In "a:=b" the
    // operator covers 2 and 3, so b is at 4 and the end at 5. Different spellings share a kind:
    // "=" and ":=" are both 101, "<>" and "!=" both 207. Symbols such as "{" and "&&" have the
    // same kinds as the words begin and and.
    const Case cases[] = {
        {"", "-2:@1"},
        {"   \t\r\n", "-2:@7"},
        {"a:=b", "0:a@1 101:@2 0:b@4 -2:@5"},
        {"a=b", "0:a@1 101:@2 0:b@3 -2:@4"},
        {"a==b", "0:a@1 206:@2 0:b@4 -2:@5"},
        {"x <> y", "0:x@1 207:@3 0:y@6 -2:@7"},
        {"x != y", "0:x@1 207:@3 0:y@6 -2:@7"},
        {"+= -= *= /= |= &= ^=", "102:@1 103:@4 104:@7 105:@10 114:@13 115:@16 116:@19 -2:@21"},
        {"( ) ; , [ ] . :", "106:@1 107:@3 108:@5 109:@7 110:@9 111:@11 112:@13 113:@15 -2:@16"},
        {"&& || ! < <= == >= >", "201:@1 202:@4 203:@7 204:@9 205:@11 206:@14 208:@17 209:@20 -2:@21"},
        {"+ - * / ^^ | & ^ ~ << >>", "210:@1 211:@3 212:@5 213:@7 216:@9 217:@12 218:@14 219:@16 220:@18 221:@20 222:@23 -2:@25"},
        {"{}", "11:@1 12:@2 -2:@3"},
        {"_a1 B9_", "0:_a1@1 0:B9_@5 -2:@8"},
        // Bytes of 128 and above start no token and are not blanks.
        {"a\xC3\xA9", "FAIL 0:a@1 -1:@2"},
        {"a # b", "FAIL 0:a@1 -1:@3"},
        {"?", "FAIL -1:@1"},
        {"\\", "FAIL -1:@1"},
        {"<", "204:@1 -2:@2"},
        {":", "113:@1 -2:@2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lexed(c.text), c.tokens);
    }
}

TEST(Lexer, Keywords) {
    const std::pair<const char*, int> words[] = {
        {"begin", 11}, {"end", 12}, {"if", 13}, {"then", 14}, {"else", 15}, {"while", 16},
        {"do", 17}, {"for", 18}, {"until", 19}, {"repeat", 20}, {"exit", 21}, {"break", 22},
        {"continue", 23}, {"with", 24}, {"return", 25}, {"switch", 26}, {"case", 27},
        {"default", 28}, {"var", 29}, {"globalvar", 30}, {"and", 201}, {"or", 202},
        {"not", 203}, {"div", 214}, {"mod", 215}, {"xor", 216},
        // Keywords match exactly and case-sensitively.
        {"Begin", 0}, {"IF", 0}, {"endx", 0}, {"var1", 0}, {"_if", 0},
    };
    for (auto [word, symbol] : words) {
        SCOPED_TRACE(word);
        // The position is passed by reference and left on the first character after the token, so
        // "begin" read from 1 leaves 6.
        std::int32_t p = 1;
        RToken1 t = NEXT_TOKEN(word, p);
        EXPECT_EQ(t.SYMBOL, symbol);
        // The text is kept for keywords too, not just for plain names of kind 0.
        EXPECT_EQ(t.STR, word);
        EXPECT_EQ(p, static_cast<std::int32_t>(std::string_view(word).size()) + 1);
    }
}

TEST(Lexer, Numbers) {
    struct Case { const char* text; const char* tokens; };
    // A number takes digits and dots, however many dots there are. A dollar sign starts a run of
    // hex digits that may be empty and ends at the first other character, so "$fFaG" leaves G as a
    // name. An exponent is not part of a number: "1e5" is the number 1 and the name e5.
    const Case cases[] = {
        {"42", "1:42@1 -2:@3"},
        {".5", "1:.5@1 -2:@3"},
        {"5.", "1:5.@1 -2:@3"},
        {"1.2.3", "1:1.2.3@1 -2:@6"},
        {"$FF", "1:$FF@1 -2:@4"},
        {"$fFaG", "1:$fFa@1 0:G@5 -2:@6"},
        {"$", "1:$@1 -2:@2"},
        {"$.5", "1:$@1 1:.5@2 -2:@4"},
        {"1e5", "1:1@1 0:e5@2 -2:@4"},
        {"a.b", "0:a@1 112:@2 0:b@3 -2:@4"},
        {"a.5", "0:a@1 1:.5@2 -2:@4"},
        {".", "112:@1 -2:@2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lexed(c.text), c.tokens);
    }
}

TEST(Lexer, StringsAndComments) {
    struct Case { const char* text; const char* tokens; };
    const Case cases[] = {
        {"\"it's\"", "2:it's@1 -2:@7"},
        {"'say \"hi\"'", "2:say \"hi\"@1 -2:@11"},
        {"'a\r\nb' x", "2:a\r\nb@1 0:x@8 -2:@9"},
        {"''", "2:@1 -2:@3"},
        // An unclosed string ends with the text itself.
        {"x 'abc", "0:x@1 2:abc@3 -2:@7"},
        {"'", "2:@1 -2:@2"},
        {"a // note\rb", "0:a@1 0:b@11 -2:@12"},
        {"a // note\nb", "0:a@1 0:b@11 -2:@12"},
        {"a // last line", "0:a@1 -2:@15"},
        {"//", "-2:@3"},
        {"a /* x */ b", "0:a@1 0:b@11 -2:@12"},
        // The star of the opening pair counts: "/*/" is a whole comment.
        {"/*/ a */ b", "0:a@5 212:@7 213:@8 0:b@10 -2:@11"},
        {"/* open", "-2:@8"},
        {"/*", "-2:@3"},
        {"/* /* */ x */", "0:x@10 212:@12 213:@13 -2:@14"},
        {"/", "213:@1 -2:@2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lexed(c.text), c.tokens);
    }
}

TEST(Lexer, NextTokenPastTheEnd) {
    // The text ends at 2, yet the end token reports the 10 it was asked for; the position is not
    // pulled back to the end of the text.
    std::int32_t p = 10;
    RToken1 t = NEXT_TOKEN("ab", p);
    EXPECT_EQ(t.SYMBOL, SYM_END);
    EXPECT_EQ(t.POSITION, 10);
    p = 2;
    t = NEXT_TOKEN("a?", p);
    EXPECT_EQ(t.SYMBOL, SYM_BAD);
    EXPECT_EQ(p, 3);  // a bad character moves one on
}

// Every prefix of a text lexes without reading past its end (checked by the sanitizers),
// and random and mutated texts always end in an end or bad token in bounded steps.
TEST(Lexer, FuzzCutAndRandomTexts) {
    const std::string seed = "if (a <> $1F) { b := 'x\"y' /* c */ ; c.d[1,2] <<= .5 } // z\r\n";
    for (std::size_t n = 0; n <= seed.size(); ++n) {
        std::string cut = seed.substr(0, n);
        RTokenList1 list;
        CODE_CONVERT1(std::string_view(cut.data(), cut.size()), list);
        ASSERT_FALSE(list.ITEMS.empty());
    }
    // The fixed seed repeats the same texts on each run, so a failing round can be reproduced.
    std::mt19937 rng(1234);
    const std::string alphabet = "ab$.0159/*'\" \r\n<>=!&|^~+-:;,[](){}#\x80\xFF";
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        // Even rounds keep the valid text as a base, and odd rounds swap it for 0 to 63 random
        // bytes.
        if (round % 2) {
            text.assign(rng() % 64, ' ');
            for (char& c : text)
                c = static_cast<char>(rng() % 256);
        }
        // Up to five characters are replaced. The check for an empty text keeps the modulo by its
        // size from dividing by zero.
        for (int m = rng() % 6; m > 0 && !text.empty(); --m)
            text[rng() % text.size()] = alphabet[rng() % alphabet.size()];
        RTokenList1 list;
        bool ok = CODE_CONVERT1(text, list);
        ASSERT_FALSE(list.ITEMS.empty());
        EXPECT_EQ(list.ITEMS.back().SYMBOL, ok ? SYM_END : SYM_BAD);
        // Each token before the last uses up at least one character, so n characters give at most
        // n + 1 tokens: "a" gives the name and the end.
        ASSERT_LE(list.ITEMS.size(), text.size() + 1);
        for (const RToken1& t : list.ITEMS)
            ASSERT_LE(t.POSITION, static_cast<std::int32_t>(text.size()) + 1);
    }
}

}  // namespace
