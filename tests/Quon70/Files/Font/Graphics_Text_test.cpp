// Text blocks measured without a display: splitting at "#" and line breaks, wrapping at
// blanks and hyphens, widths, heights and the text settings, on a fixed-width font.
#include <gtest/gtest.h>

#include "Font/Font_Main.h"
#include "Font/Graphics_Text.h"
#include "support/RunState.h"

using namespace quon;

namespace {

// Every character 6 pixels wide and 10 high.
void putFixedFont()
{
    // The font is filled in by hand, not built by CREATEFONT, so measures can be worked out on
    // paper: "abc" is 3 * 6 = 18 wide.
    auto f = std::make_unique<CFont>();
    f->S_FIRST = 32;
    f->S_LAST = 126;
    f->S_SHIFT.fill(6);
    f->S_H.fill(10);
    FONTS().put(0, "fixed", std::move(f));
}

// The tests share the global font table and text settings, so SetUp puts the fixed font at index
// 0, selects it and returns both alignments to 0 before each test.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FONT_INIT();
        putFixedFont();
        GR_TEXT_SET_FONT(0);
        GR_TEXT_SET_HALIGN(0);
        GR_TEXT_SET_VALIGN(0);
    }
    // Runs before the members are destroyed, so the fonts are set up anew first and textSettings
    // ends its scope afterwards.
    void TearDown() override { FONT_INIT(); }

    // The font and the alignments selected stay for whatever draws text next.
    testing_support::RunStateScope textSettings;

    // The lines arrive as views that may point into buffer, so they are copied into strings before
    // that local goes away.
    static std::vector<std::string> split(const char* text, int width)
    {
        std::string buffer;
        std::vector<std::string_view> lines;
        SPLIT_TEXTBLOCK(text, width, buffer, lines);
        return {lines.begin(), lines.end()};
    }
};

}  // namespace

TEST_F(TextTest, SplitsIntoLines)
{
    using L = std::vector<std::string>;
    struct Case {
        const char* text;
        int width;
        L lines;
    };
    // Width -1 means no wrapping and keeps empty lines; with a width of 0 or more the empty line
    // of "a##b" is dropped. A break at the very end adds no line, and a word too wide for the
    // width stays whole. In the last case "one two" is 42 and fits in 50, while "three four" is 60
    // and is split.
    const Case cases[] = {
        {"", -1, {}},
        {"", 100, {}},
        {"ab#cd", -1, {"ab", "cd"}},
        {"a\\#b", -1, {"a#b"}},
        {"a##b", -1, {"a", "", "b"}},
        {"a##b", 100, {"a", "b"}},
        {"a\r\nb", -1, {"a", "", "b"}},
        {"a\nb\rc", -1, {"a", "b", "c"}},
        {"a#", -1, {"a"}},
        {"#a", -1, {"", "a"}},
        // "hello " is 36 wide, both words 66.
        {"hello world", 40, {"hello ", "world"}},
        {"hello world", 66, {"hello world"}},
        {"hello world", 65, {"hello ", "world"}},
        {"well-known", 40, {"well-", "known"}},
        {"abcdefgh", 10, {"abcdefgh"}},
        {"a b c", 0, {"a ", "b ", "c"}},
        {"a  b", 100, {"a  b"}},
        {"one two#three four", 50, {"one two", "three ", "four"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" width " << c.width);
        EXPECT_EQ(split(c.text, c.width), c.lines);
    }
}

TEST_F(TextTest, WidthAndHeight)
{
    struct Case {
        const char* text;
        int sep, width;
        int w, h;
    };
    // With separation -1 a line counts 11, one more than the characters' height. A given
    // separation steps between lines and the last line still adds 11: three lines at 20 give 2 *
    // 20 + 11 = 51. Empty text measures 1 by 1.
    const Case cases[] = {
        {"", -1, -1, 1, 1},
        {"abc", -1, -1, 18, 11},
        {"ab#cde", -1, -1, 18, 22},
        {"a#b#c", 20, -1, 6, 51},
        {"a#b#c", 0, -1, 6, 11},
        {"hello world", 5, 40, 36, 16},
        {"a##b", -1, 100, 6, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GR_TEXT_WIDTH(c.text, c.sep, c.width), c.w);
        EXPECT_EQ(GR_TEXT_HEIGHT(c.text, c.sep, c.width), c.h);
    }
}

TEST_F(TextTest, AlignmentsOutsideTheirRangeAreLeftAndTop)
{
    struct Case {
        int value, stored;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}, {-1, 0}};
    for (const Case& c : cases) {
        GR_TEXT_SET_HALIGN(c.value);
        GR_TEXT_SET_VALIGN(c.value);
        EXPECT_EQ(HALIGN, c.stored) << c.value;
        EXPECT_EQ(VALIGN, c.stored) << c.value;
    }
}

TEST_F(TextTest, MissingFontSelectsTheDefault)
{
    GR_TEXT_SET_FONT(999);
    EXPECT_EQ(FONTID, -1);
    ASSERT_NE(DEFFONT(), nullptr);
    // SETFONT turns the selected index into THEFONT; index -1 leads it to the default font.
    SETFONT();
    EXPECT_EQ(THEFONT, DEFFONT());
    EXPECT_EQ(DEFFONT()->S_NAME, "Arial");
    EXPECT_EQ(DEFFONT()->S_FIRST, 32);
    EXPECT_EQ(DEFFONT()->S_LAST, 127);

    // A font deleted after it was selected: the next operation uses the default.
    GR_TEXT_SET_FONT(0);
    EXPECT_EQ(FONTID, 0);
    FONT_DELETE(0);
    EXPECT_EQ(GR_TEXT_WIDTH("abc", -1, -1), DEFFONT()->TEXTWIDTH("abc"));
}
