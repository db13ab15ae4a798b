// Help_Rtf_test.cpp: the rich-text codec: every attribute read back as written, texts of
// other writers, the empty document, and damaged or hostile input.
#include "Help/Help_Rtf.h"

#include <gtest/gtest.h>

#include <random>

#include "support/ImageRecords.h"

using namespace common;

namespace {

// Sizes are in half points, as in the format's own "fs" word: the default 20 is 10 pt. The tests
// rely on the default font being Arial, the one the writer puts in for a run without a font.
RRtfRun run(std::string text, std::string font = "Arial", std::int32_t size = 20)
{
    RRtfRun r;
    r.text = std::move(text);
    r.font = std::move(font);
    r.size = size;
    return r;
}

RRtfDocument read(std::string_view bytes)
{
    RRtfDocument doc;
    // An ASSERT cannot be used in a function that returns a value, so a failed read is recorded
    // and the test goes on with whatever the document holds.
    EXPECT_TRUE(RTF_READ(bytes, doc)) << bytes;
    return doc;
}

// Flattens a document to its text, dropping looks and run borders. A bar closes each paragraph,
// the last one too, so two paragraphs give "One|Two|" and an empty one shows as a bar of its own.
std::string plain(const RRtfDocument& doc)
{
    std::string out;
    for (const RRtfParagraph& p : doc.paragraphs) {
        for (const RRtfRun& r : p.runs) out += r.text;
        out += '|';
    }
    return out;
}

}  // namespace

TEST(Rtf, EachAttributeReadsBackEqual)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each changes one
        // thing in a paragraph that already holds a run, so it may use runs[0] unchecked.
        void (*change)(RRtfParagraph&);
    };
    // The awkward texts are those the format cannot hold as they are: backslash and braces are its
    // syntax, and a semicolon ends a font name in the font table. Unicode escapes carry signed
    // 16-bit numbers, so U+1F600 has to travel as two surrogates, in text and in font names alike.
    const Case cases[] = {
        {"plain", [](RRtfParagraph&) {}},
        {"bold", [](RRtfParagraph& p) { p.runs[0].bold = true; }},
        {"italic", [](RRtfParagraph& p) { p.runs[0].italic = true; }},
        {"underline", [](RRtfParagraph& p) { p.runs[0].underline = true; }},
        {"font", [](RRtfParagraph& p) { p.runs[0].font = "Times New Roman"; }},
        {"size", [](RRtfParagraph& p) { p.runs[0].size = 37; }},
        {"colour", [](RRtfParagraph& p) { p.runs[0].color = 0x123456; }},
        {"black", [](RRtfParagraph& p) { p.runs[0].color = 0; }},
        {"background", [](RRtfParagraph& p) { p.runs[0].background = 0xFFEE00; }},
        {"centre", [](RRtfParagraph& p) { p.align = TRtfAlign::Center; }},
        {"right", [](RRtfParagraph& p) { p.align = TRtfAlign::Right; }},
        {"justify", [](RRtfParagraph& p) { p.align = TRtfAlign::Justify; }},
        {"bullet", [](RRtfParagraph& p) { p.bullet = true; }},
        {"escapes", [](RRtfParagraph& p) { p.runs[0].text = "a\\b{c}d;\te"; }},
        {"line break", [](RRtfParagraph& p) { p.runs[0].text = "one\u2028two"; }},
        {"code page", [](RRtfParagraph& p) { p.runs[0].text = "caf\u00e9 \u20ac \u2019"; }},
        {"unicode", [](RRtfParagraph& p) { p.runs[0].text = "\u0416\u4e2d \U0001F600"; }},
        {"font name", [](RRtfParagraph& p) { p.runs[0].font = "Caf\u00e9 {Sans}"; }},
        {"font name outside the code page", [](RRtfParagraph& p) { p.runs[0].font = "\uff2d\uff33 \u30b4\u30b7\u30c3\u30af"; }},
        {"font name beyond the plane", [](RRtfParagraph& p) { p.runs[0].font = "\U0001F600 Sans"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RRtfDocument doc;
        RRtfParagraph p;
        // The run must be there before the change is applied, as the changes index it.
        p.runs.push_back(run("Hello"));
        c.change(p);
        doc.paragraphs.push_back(p);
        // A second paragraph in another look shows that nothing leaks across.
        RRtfParagraph second;
        second.runs.push_back(run("next", "Courier New", 24));
        doc.paragraphs.push_back(second);
        const std::string written = RTF_WRITE(doc);
        EXPECT_EQ(read(written), doc) << written;
        // Written again, what was read gives the same bytes: the text is a fixed point.
        EXPECT_EQ(RTF_WRITE(read(written)), written);
    }
}

// A run without a font is written in Arial, and runs whose sizes lie beyond the range are
// written at its end: runs that write alike are written as one, so that the text read back
// writes the same again.
TEST(Rtf, RunsThatWriteAlikeAreWrittenAsOne)
{
    RRtfDocument doc;
    RRtfParagraph p;
    // The sizes 20000 and 20001 both come down to the same upper limit, and the empty font becomes
    // Arial. Four runs therefore leave two looks, "ab" and "cd", and the document read back
    // differs from the one written; what has to hold is that writing it again gives the same
    // bytes.
    p.runs = {run("a"), run("b", ""), run("c", "Arial", 20000), run("d", "Arial", 20001)};
    doc.paragraphs.push_back(p);
    const std::string written = RTF_WRITE(doc);
    const RRtfDocument back = read(written);
    ASSERT_EQ(back.paragraphs.size(), 1u);
    ASSERT_EQ(back.paragraphs[0].runs.size(), 2u);
    EXPECT_EQ(back.paragraphs[0].runs[0].text, "ab");
    EXPECT_EQ(back.paragraphs[0].runs[1].text, "cd");
    EXPECT_EQ(RTF_WRITE(back), written);
}

TEST(Rtf, RunsParagraphsAndEmptyLinesKeepTheirPlaces)
{
    RRtfDocument doc;
    RRtfParagraph first;
    first.runs = {run("a"), run("b"), run("c")};
    // Bold is set on the middle run alone, so the writer has to switch it off again before the
    // third.
    first.runs[1].bold = true;
    first.runs[2].color = 0xFF0000;
    doc.paragraphs = {first, RRtfParagraph{}, RRtfParagraph{}};
    doc.paragraphs[2].runs = {run("end")};
    doc.paragraphs[2].bullet = true;
    // An empty paragraph at the very end is the easiest to lose, since no text follows its closing
    // mark; the comparison expects all four paragraphs back.
    doc.paragraphs.push_back(RRtfParagraph{});
    EXPECT_EQ(read(RTF_WRITE(doc)), doc);
}

// A document without paragraphs and one with a single empty paragraph write the same bytes, so
// reading cannot tell them apart. The reader settles on one empty paragraph, and empty() has to be
// true for that form as well.
TEST(Rtf, AnEmptyDocumentWritesTheEmptyText)
{
    EXPECT_EQ(RTF_WRITE(RRtfDocument{}), RTF_EMPTYTEXT);
    RRtfDocument one;
    one.paragraphs.emplace_back();
    EXPECT_EQ(RTF_WRITE(one), RTF_EMPTYTEXT);
    // The empty text reads as one empty paragraph, and writes back the same bytes.
    const RRtfDocument empty = read(RTF_EMPTYTEXT);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(RTF_WRITE(empty), RTF_EMPTYTEXT);
}

TEST(Rtf, TextsOfOtherWritersShowTheirText)
{
    struct Case {
        const char* rtf;
        const char* text;
    };
    // Some cases turn on exact counts. After "uc2" the escape for the euro sign swallows the two
    // fallback letters "ab" and leaves " c". "bin3" takes the next three bytes raw, braces and
    // backslash included, so the x after them is plain text. A bare line end is ignored, while a
    // backslash before it ends the paragraph. A missing closing brace is tolerated, and text after
    // the outermost group is dropped.
    const Case cases[] = {
        // Tables, style sheets, information and pictures are skipped, field results shown.
        {"{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
         "\\f0 One\\par Two}",
         "One|Two|"},
        {"{\\rtf1{\\*\\generator W;}{\\*\\unknown x{y}}A{\\pict\\pngblip 89504e47}B\\par}", "AB|"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}} end}", "link end|"},
        {"{\\rtf1\\uc2 \\u8364 ab c\\uc1\\u-10179?\\u-8704?d}", "\u20ac c\U0001F600d|"},
        {"{\\rtf1 a\\'e9\\'80\\~b\\emdash\\lquote q\\rquote\\tab x\\line y}", "a\u00e9\u20ac\u00a0b\u2014\u2018q\u2019\tx\u2028y|"},
        {"{\\rtf1 \\bin3 {}\\x}", "x|"},
        {"{\\rtf1 raw\r\nlines\\\r\nnext}", "rawlines|next|"},
        {"  {\\rtf1 text", "text|"},
        {"{\\rtf1 a}b}}}", "a|"},
        // A lone high surrogate at the end of the text or of a group.
        {"{\\rtf1 a\\u-10179?}", "a\uFFFD|"},
        {"{\\rtf1 {a\\u-10179?}b", "a\uFFFDb|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(plain(read(c.rtf)), c.text);
    }
}

TEST(Rtf, LooksOfOtherWriters)
{
    // The colour table opens with an empty entry, which takes index 0, so "cf1" is red and "cb2"
    // is blue. "deff1" makes Verdana the font until "f0" picks Times. Closing a group brings back
    // the look from before it, which is why the bold of the second run does not reach the third.
    const RRtfDocument doc = read(
        "{\\rtf1\\deff1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fnil\\fcharset0 Verdana;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\pard\\qc\\fs28 plain {\\b\\cf1 bold red}{\\i\\cb2 blue}{\\ul under\\ulnone none}\\par"
        "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\f0 item\\par\\pard left\\plain\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    const RRtfParagraph& first = doc.paragraphs[0];
    EXPECT_EQ(first.align, TRtfAlign::Center);
    // The runs are "plain ", "bold red", "blue", "under" and "none"; the last is split off by
    // "ulnone", whose following space is a delimiter and not text.
    ASSERT_EQ(first.runs.size(), 5u);
    EXPECT_EQ(first.runs[0].font, "Verdana");
    EXPECT_EQ(first.runs[0].size, 28);
    EXPECT_TRUE(first.runs[1].bold);
    EXPECT_EQ(first.runs[1].color, 0xFF0000);
    EXPECT_FALSE(first.runs[2].bold);
    EXPECT_EQ(first.runs[2].background, 0x0000FF);
    EXPECT_TRUE(first.runs[3].underline);
    EXPECT_EQ(first.runs[4].text, "none");
    EXPECT_FALSE(first.runs[4].underline);
    EXPECT_TRUE(doc.paragraphs[1].bullet);
    // Nothing has reset the paragraph since "qc", so the centring carries over to the item; the
    // later "pard" clears both it and the bullet.
    EXPECT_EQ(doc.paragraphs[1].align, TRtfAlign::Center);
    EXPECT_EQ(doc.paragraphs[1].runs[0].text, "item");
    EXPECT_EQ(doc.paragraphs[1].runs[0].font, "Times");
    EXPECT_FALSE(doc.paragraphs[2].bullet);
    EXPECT_EQ(doc.paragraphs[2].align, TRtfAlign::Left);
}

// Font tables name fonts outside the code page with Unicode escapes, each followed by a
// fallback of the length the "uc" control word gives, as text does.
TEST(Rtf, FontNamesOfOtherWritersReadTheirUnicodeEscapes)
{
    // With "uc2" each escape is followed by two hex bytes to skip, and each hex escape counts as
    // one character. Negative numbers wrap at 65536: -211 is U+FF2D, and the pair -10179 and -8704
    // is 0xD83D 0xDE00, which joins to U+1F600.
    const RRtfDocument doc = read(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 \\uc2\\u-211\\'82\\'6c\\u-205\\'82\\'72 "
        "\\u12468\\'83\\'53\\u12471\\'83\\'56\\u12483\\'83\\'62\\u12463\\'83\\'4e;}"
        "{\\f1\\fswiss\\uc1\\u-10179?\\u-8704? Sans;}{\\f2 Odd \\'01\\tab;}}"
        "\\pard\\f0 a\\f1 b\\f2 c\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 3u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].font, "\uff2d\uff33 \u30b4\u30b7\u30c3\u30af");
    EXPECT_EQ(doc.paragraphs[0].runs[1].font, "\U0001F600 Sans");
    // Control characters in a name are left out, as the writer leaves them out.
    EXPECT_EQ(doc.paragraphs[0].runs[2].font, "Odd");
}

TEST(Rtf, WhatIsNotRichTextOrNestsTooDeepIsRefused)
{
    std::string deep = "{\\rtf1 ";
    deep.append(100000, '{');
    // The bare "{\rtf" is the one input here that is accepted: neither a version number nor a
    // closing brace is required. The 100000 open braces must be turned down by a depth limit, not
    // by running out of stack.
    for (const std::string& bytes : {std::string(), std::string("plain text"), std::string("{\\rtf"), deep}) {
        RRtfDocument doc;
        // A paragraph is put in beforehand, so that the check below proves a refused read empties
        // the document.
        doc.paragraphs.emplace_back();
        if (bytes == "{\\rtf") {
            EXPECT_TRUE(RTF_READ(bytes, doc));
            continue;
        }
        EXPECT_FALSE(RTF_READ(bytes, doc));
        EXPECT_TRUE(doc.paragraphs.empty());
    }
}

TEST(Rtf, HugeNumbersAndCountsStayInBounds)
{
    // These numbers overflow 32 bits, are negative or point past a table, and the last four texts
    // stop inside an escape. All are still accepted as rich text; the reader has to limit the
    // values itself.
    for (const char* bytes : {"{\\rtf1 \\bin99999999999999999999 x}", "{\\rtf1 \\bin-5 x}", "{\\rtf1\\fs99999999999 x}",
                              "{\\rtf1\\u99999999 x}", "{\\rtf1\\uc99999999\\u65 abc}", "{\\rtf1\\cf2147483647 x}",
                              "{\\rtf1\\'", "{\\rtf1\\'4", "{\\rtf1\\", "{\\rtf1\\u"}) {
        SCOPED_TRACE(bytes);
        RRtfDocument doc;
        EXPECT_TRUE(RTF_READ(bytes, doc));
        for (const RRtfParagraph& p : doc.paragraphs)
            for (const RRtfRun& r : p.runs) {
                // The range is in half points, so a run read from a file is between 1 and 1638 pt.
                EXPECT_GE(r.size, 2);
                EXPECT_LE(r.size, 3276);
            }
    }
}

TEST(Rtf, FuzzedTextsNeverCrash)
{
    RRtfDocument doc;
    RRtfParagraph p;
    p.runs = {run("Hello \u00e9 \u4e2d"), run("world", "Courier", 30)};
    p.runs[1].bold = true;
    p.runs[1].color = 0x00FF00;
    p.bullet = true;
    doc.paragraphs = {p, p};
    doc.paragraphs[1].align = TRtfAlign::Right;
    // The groups added here bring in constructs the reader treats specially: an ignorable
    // destination, a picture with raw bytes and a further font table.
    const std::string seed = RTF_WRITE(doc) + "{\\*\\x{\\pict\\bin4 abcd}}{\\fonttbl{\\f3 X;}}";
    // Besides flipped and dropped bytes, the words and symbols that change the reader's state.
    const char* tokens[] = {"{", "}", "\\", "\\bin", "\\bin99999999999 ", "\\u-10179?", "\\u", "\\'",
                            "\\*", "\\uc9", "\\fs-5", "\\par", ";", "\\f99", "{\\fonttbl", "{\\colortbl"};
    // The fixed seed makes a failing round come back on each run.
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes =
            testing_support::mutated(std::vector<std::uint8_t>(seed.begin(), seed.end()), random, round);
        const std::string token = tokens[random() % std::size(tokens)];
        // Taking the remainder by size + 1 lets the token land after the last byte too, and keeps
        // the divisor above zero when the mutated text is empty.
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(random() % (bytes.size() + 1)), token.begin(), token.end());
        // Every third round also cuts the text at a random length, possibly to nothing, so that it
        // can end inside a word, an escape or a group.
        if (round % 3 == 0) bytes.resize(random() % (bytes.size() + 1));
        RRtfDocument out;
        // The view gets its length explicitly, as the bytes may contain zeros. A refused text is
        // no failure here.
        if (RTF_READ(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out)) {
            // Whatever was read writes out and reads back to the same document.
            RRtfDocument again;
            EXPECT_TRUE(RTF_READ(RTF_WRITE(out), again));
        }
    }
}

// The page the runner shows: each look in its style, bullets as a list, empty paragraphs
// kept, markup in the text and in font names never taken as markup, the page's colour
// turned from the game's BGR into RGB.
TEST(Rtf, TheHtmlPageCarriesEveryLookAndEscapesItsText)
{
    RRtfDocument doc;
    RRtfParagraph title;
    title.align = TRtfAlign::Center;
    // Text and font name are treated differently: markup in the text is escaped, while quotes and
    // angle brackets in the font name are left out, giving Itsb. The size 29 is in half points and
    // becomes 14.5pt.
    title.runs = {run("<Keys> & \"more\"", "It's\"<b>", 29)};
    title.runs[0].bold = title.runs[0].italic = title.runs[0].underline = true;
    title.runs[0].color = 0x102030;
    title.runs[0].background = 0xFFEE00;
    RRtfParagraph first, second;
    // Neighbouring bullet paragraphs have to share one list, which closes before the next ordinary
    // paragraph.
    first.bullet = second.bullet = true;
    // Without a font name the style has no font-family at all. The line separator turns into a
    // break, while the tab stays as it is and relies on pre-wrap to be shown.
    first.runs = {run("one\u2028two\tthree", "")};
    second.runs = {run("last")};
    second.align = TRtfAlign::Right;
    doc.paragraphs = {title, RRtfParagraph{}, first, second, RRtfParagraph{}};
    doc.paragraphs.back().runs = {run("end")};
    doc.paragraphs.back().align = TRtfAlign::Justify;
    // The page colour 0x0000FF is red in BGR and must come out as #FF0000, whereas run colours are
    // already RGB: 0x102030 stays #102030. The empty paragraph contains a break, since an empty p
    // element would collapse to no height.
    EXPECT_EQ(RTF_HTML(doc, "A & <B>", 0x0000FF),
              "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>A &amp; &lt;B&gt;</title></head>\n"
              "<body style=\"background-color:#FF0000;\">\n"
              "<p style=\"margin:0;white-space:pre-wrap;text-align:center;\"><span style=\"font-family:'Itsb';font-size:14.5pt;"
              "font-weight:bold;font-style:italic;text-decoration:underline;color:#102030;background-color:#FFEE00;\">"
              "&lt;Keys&gt; &amp; &quot;more&quot;</span></p>\n"
              "<p style=\"margin:0;white-space:pre-wrap;text-align:left;\"><br></p>\n"
              "<ul>\n"
              "<li style=\"margin:0;white-space:pre-wrap;text-align:left;\"><span style=\"font-size:10pt;\">one<br>two\tthree</span></li>\n"
              "<li style=\"margin:0;white-space:pre-wrap;text-align:right;\"><span style=\"font-family:'Arial';font-size:10pt;\">last</span></li>\n"
              "</ul>\n"
              "<p style=\"margin:0;white-space:pre-wrap;text-align:justify;\"><span style=\"font-family:'Arial';font-size:10pt;\">end</span></p>\n"
              "</body></html>\n");
    // No paragraphs still give a whole page, with an empty title and body.
    EXPECT_EQ(RTF_HTML(RRtfDocument{}, "", 0xFFFFFF),
              "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title></title></head>\n"
              "<body style=\"background-color:#FFFFFF;\">\n</body></html>\n");
}
