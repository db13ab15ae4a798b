// Code_Highlight_test.cpp: the colouring of code lines: what each word names, numbers and
// strings as constants, comments, and runs that go on over several lines.
#include "Code/Code_Highlight.h"

#include <gtest/gtest.h>

#include "support/CodeGame.h"

using namespace vorge;

namespace {

// Each test colours its lines over the game that CCodeGame sets up. runs() flattens the spans of
// one line into strings, so a whole line, its order and its colours are compared in one step.
class Highlight : public testing_support::CCodeGame {
protected:
    // The line's runs as "text:colour" in order.
    std::vector<std::string> runs(const std::u16string& line, int state = CODESTATE_CODE, int* after = nullptr)
    {
        // The control holds UTF-8; the spans count its bytes.
        std::string bytes;
        for (char16_t c : line) {
            if (c < 0x80) {
                bytes += char(c);
            } else if (c < 0x800) {
                bytes += char(0xC0 | (c >> 6));
                bytes += char(0x80 | (c & 0x3F));
            } else {
                bytes += char(0xE0 | (c >> 12));
                bytes += char(0x80 | ((c >> 6) & 0x3F));
                bytes += char(0x80 | (c & 0x3F));
            }
        }
        std::vector<RColourSpan> spans;
        // The state passed in is the one the line before ended in, and the returned one belongs to
        // the line after. A comment or string left open travels between lines only through this
        // value.
        const int end = colouring.line(bytes, state, spans);
        if (after) *after = end;
        std::vector<std::string> out;
        for (const RColourSpan& span : spans) {
            std::string text;
            for (char c : bytes.substr(std::size_t(span.start), std::size_t(span.length)))
                text += (unsigned char)c < 128 ? c : '?';
            out.push_back(text + ":" + std::to_string(span.colour));
        }
        return out;
    }
    CCodeColouring colouring;
};

TEST_F(Highlight, WordsTakeTheColourOfWhatTheyName)
{
    addScript("scr_move");
    SPRITES.SETNAME(SPRITES.ADD(), "spr_ball");
    SOUNDS.SETNAME(SOUNDS.ADD(), "snd_hit");
    BACKGROUNDS.SETNAME(BACKGROUNDS.ADD(), "bg_sky");
    PATHS.SETNAME(PATHS.ADD(), "pth_a");
    FONTS.SETNAME(FONTS.ADD(), "fnt_a");
    TIMELINES.SETNAME(TIMELINES.ADD(), "tl_a");
    OBJECTS.SETNAME(OBJECTS.ADD(), "obj_a");
    ROOMS.SETNAME(ROOMS.ADD(), "rm_a");
    // A name shared by a script and a sprite shows as the script; keywords stay keywords.
    SPRITES.SETNAME(SPRITES.ADD(), "scr_move");
    SPRITES.SETNAME(SPRITES.ADD(), "while");
    // The colouring answers from the names it took at its last refresh, so this call has to come
    // after all the resources above are named.
    colouring.refreshNames();

    struct Case {
        const char* word;
        TCodeColour colour;
    };
    const Case cases[] = {
        {"if", CODECOLOUR_KEYWORD},       {"globalvar", CODECOLOUR_KEYWORD}, {"while", CODECOLOUR_KEYWORD},
        {"scr_move", CODECOLOUR_SCRIPT},  {"spr_ball", CODECOLOUR_SPRITE},   {"snd_hit", CODECOLOUR_SOUND},
        {"bg_sky", CODECOLOUR_BACKGROUND}, {"pth_a", CODECOLOUR_PATH},       {"fnt_a", CODECOLOUR_FONT},
        {"tl_a", CODECOLOUR_TIMELINE},    {"obj_a", CODECOLOUR_OBJECT},     {"rm_a", CODECOLOUR_ROOM},
        {"x", CODECOLOUR_LOCAL},          {"speed", CODECOLOUR_LOCAL}, {"score", CODECOLOUR_GLOBAL},
        {"draw_text", CODECOLOUR_FUNCTION}, {"ext_two", CODECOLOUR_FUNCTION}, {"c_red", CODECOLOUR_CONSTANT},
        {"ext_const", CODECOLOUR_CONSTANT}, {"my_own", CODECOLOUR_NORMAL},  {"If", CODECOLOUR_NORMAL},
    };
    // The table also holds the case rule: "if" is a keyword while "If" is normal text. A word that
    // names nothing, such as my_own, is normal as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(colouring.wordColour(c.word), c.colour);
    }

    // Names follow the game only when taken again.
    SPRITES.SETNAME(SPRITES.ADD(), "spr_new");
    // The sprite exists already, but the names were last taken before it was added, so its word is
    // still normal text.
    EXPECT_EQ(colouring.wordColour("spr_new"), CODECOLOUR_NORMAL);
    colouring.refreshNames();
    EXPECT_EQ(colouring.wordColour("spr_new"), CODECOLOUR_SPRITE);
}

TEST_F(Highlight, ALineIsSplitIntoRunsAsTheCompilerReadsIt)
{
    struct Case {
        const char16_t* line;
        std::vector<std::string> runs;
        int after;
    };
    // The number after the last colon is the colour's value, such as 9 for a local variable and 12
    // for numbers and strings. In "1.25e" the number ends before the e, which is left as a normal
    // word. x2 is read as one word, so its x does not take the local variable's colour. An open
    // string gives a different state for each kind of quote, because the next line must know which
    // one closes it.
    const Case cases[] = {
        {u"if (x > 10) y = 'a\"b' // c", {"if:1", "x:9", "10:12", "y:9", "'a\"b':12", "// c:2"}, CODESTATE_CODE},
        {u"a = $FF + .5 + 1.25e", {"$FF:12", ".5:12", "1.25:12"}, CODESTATE_CODE},
        {u"x2 = 1 /* note */ + draw_text", {"x2:0", "1:12", "/* note */:2", "draw_text:11"}, CODESTATE_CODE},
        {u"/*/ x", {"/*/:2", "x:9"}, CODESTATE_CODE},  // the opening star closes it
        {u"/* open", {"/* open:2"}, CODESTATE_COMMENT},
        {u"x = \"open", {"x:9", "\"open:12"}, CODESTATE_STRING2},
        {u"y = 'open", {"y:9", "'open:12"}, CODESTATE_STRING1},
        {u"\u00e9x\u00e9 = 1", {"x:9", "1:12"}, CODESTATE_CODE},  // letters past ASCII are no name characters
        {u"", {}, CODESTATE_CODE},
    };
    for (const Case& c : cases) {
        std::string shown;
        // SCOPED_TRACE gets a narrow copy, with a question mark for each unit past ASCII.
        for (const char16_t* p = c.line; *p; ++p) shown += *p < 128 ? char(*p) : '?';
        SCOPED_TRACE(shown);
        int after = -1;
        std::vector<std::string> got = runs(c.line, CODESTATE_CODE, &after);
        // Words of normal text are left out.
        std::erase_if(got, [](const std::string& run) { return run.ends_with(":0"); });
        // The expected runs pass through the same filter, so a row may list a normal word such as
        // "x2:0" for the reader without it being compared.
        std::vector<std::string> want = c.runs;
        std::erase_if(want, [](const std::string& run) { return run.ends_with(":0"); });
        EXPECT_EQ(got, want);
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(Highlight, CommentsAndStringsGoOnFromTheLineBefore)
{
    // The same variable takes the state after each call. Code after a closing mark is coloured as
    // usual again, as the x and the 1 show, and a line without a closing mark hands on the state
    // it was given.
    int after = -1;
    EXPECT_EQ(runs(u"still */ x", CODESTATE_COMMENT, &after), (std::vector<std::string>{"still */:2", "x:9"}));
    EXPECT_EQ(after, CODESTATE_CODE);
    EXPECT_EQ(runs(u"all comment", CODESTATE_COMMENT, &after), (std::vector<std::string>{"all comment:2"}));
    EXPECT_EQ(after, CODESTATE_COMMENT);
    EXPECT_EQ(runs(u"end\" + 1", CODESTATE_STRING2, &after), (std::vector<std::string>{"end\":12", "1:12"}));
    EXPECT_EQ(after, CODESTATE_CODE);
    // A double quote does not end a single-quoted string.
    EXPECT_EQ(runs(u"a\"b", CODESTATE_STRING1, &after), (std::vector<std::string>{"a\"b:12"}));
    EXPECT_EQ(after, CODESTATE_STRING1);
}

}  // namespace
