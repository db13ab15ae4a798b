// Glyph sheets: the layout rules on made-up widths, the two-pass coverage, and a real face
// opened from its file, checked for geometry and coverage rather than glyph shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "Font/Font_Sheet.h"
#include "support/ScratchFolder.h"

using namespace common;

namespace {

// Lays out, renders and looks up fonts for glyph sheets. The layout tests give every glyph the
// same made-up width, so sizes and places can be worked out by hand. The face tests then render a
// real font and compare the sheet with what GLYPH_LAYOUT gives for that face's own widths. They
// need this font file at this path, and the lookup by name needs the same family installed.
const char* const kMonoFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

TGlyphTable allWidths(std::int32_t w)
{
    TGlyphTable t{};
    t.fill(w);
    return t;
}

}  // namespace

TEST(GlyphLayout, SheetSizesAndPlaces)
{
    struct Case {
        const char* name;
        int first, last, h, width;
        bool italic;
        int bw, bh;
        int probe, probeX, probeY;  // where one character lands
    };
    // Neighbours in a row are one pixel apart, so glyphs of 10 start every 11. The twelfth would
    // run from 121 to 131, past 128, and moves down a row. Character 39 is three full rows of 11
    // and six more, hence 6 * 11 across and 3 * 15 down.
    const Case cases[] = {
        // 40 glyphs of 10: 11 a row at 0, 11, .., 110; four rows.
        {"forty of ten", 0, 39, 15, 10, false, 128, 60, 10, 110, 0},
        {"twelfth starts a row", 0, 39, 15, 10, false, 128, 60, 11, 0, 15},
        {"last of the fourth row", 0, 39, 15, 10, false, 128, 60, 39, 6 * 11, 45},
        // 200 glyphs of 30, h 20: 128 and 256 are too narrow, 512 holds 16 a row.
        {"doubles twice", 0, 199, 20, 30, false, 512, 260, 16, 0, 20},
        // A glyph wider than the sheet stays first in its row.
        {"wide first glyph", 65, 65, 10, 300, false, 128, 10, 65, 0, 0},
        // Italic: 10 + 15 div 2 + 1 = 18, so only 6 fit a row of 128.
        {"italic widens", 0, 39, 15, 10, true, 128, 105, 7, 19, 15},
        {"range past 255 is cut", 250, 300, 12, 8, false, 128, 12, 255, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RGlyphSheet s;
        ASSERT_TRUE(GLYPH_LAYOUT(c.first, c.last, c.h, allWidths(c.width), c.italic, s));
        EXPECT_EQ(s.BW, c.bw);
        EXPECT_EQ(s.BH, c.bh);
        EXPECT_EQ(s.X[c.probe], c.probeX);
        EXPECT_EQ(s.Y[c.probe], c.probeY);
        // Italic widens the advance as well as the cell, so W and SHIFT are checked against the
        // same value.
        const int w = c.width + (c.italic ? c.h / 2 + 1 : 0);
        EXPECT_EQ(s.W[c.probe], w);
        EXPECT_EQ(s.SHIFT[c.probe], w);
        EXPECT_EQ(s.OFFSET[c.probe], 0);
        EXPECT_EQ(s.H[c.probe], c.h);
        // The width doubles from 128 until the height fits within it. For the 200 glyphs, a width
        // of 256 holds 8 a row, which makes 25 rows of 20, or 500 high; 512 holds 16 a row, which
        // makes 13 rows, or 260.
        EXPECT_LE(s.BH, s.BW);
    }
}

TEST(GlyphLayout, OversizedSheetGivesNoGlyphs)
{
    struct Case {
        const char* name;
        int last, h, width;
    };
    // In the last case each glyph has a row to itself. Two rows are 10000 high and need a width of
    // 16384, which comes to 163,840,000 bytes, well over the 67,108,864 of 64 MiB.
    const Case cases[] = {
        {"taller than the largest side", 0, 20000, 10},
        {"wider rows than the largest side", 2, 6000, 10000},
        {"more than 64 MiB", 1, 5000, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RGlyphSheet s;
        // The 7 is a marker that tells entries set to zero from entries left alone.
        s.SHIFT.fill(7);
        EXPECT_FALSE(GLYPH_LAYOUT(0, c.last, c.h, allWidths(c.width), false, s));
        EXPECT_EQ(s.BW, 0);
        EXPECT_EQ(s.BH, 0);
        EXPECT_TRUE(s.BYTES.empty());
        for (int ch = 0; ch <= c.last; ++ch) EXPECT_EQ(s.SHIFT[ch], 0);
        EXPECT_EQ(s.SHIFT[c.last + 1], 7) << "entries outside the range keep their values";
    }
}

TEST(GlyphLayout, TwoPassCoverage)
{
    struct Case {
        std::uint8_t whiteOnBlack, blackOnWhite, sheet;
    };
    // The result is the mean of the first pass and the inverted second pass, rounded down: (200 +
    // 255 - 100) / 2 = 177. Two equal passes give 127.
    const Case cases[] = {{255, 0, 255}, {0, 255, 0}, {255, 255, 127}, {0, 0, 127}, {200, 100, 177}};
    for (const Case& c : cases) EXPECT_EQ(GLYPH_COVERAGE(c.whiteOnBlack, c.blackOnWhite), c.sheet);
}

TEST(GlyphFace, MissingOrDamagedFileOpensNothing)
{
    testing_support::CScratchFolder dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is opened as a font.
    std::ofstream(dir / "junk.ttf") << "not a font";
    EXPECT_EQ(CGlyphFace::OPENFILE(dir / "absent.ttf", 12), nullptr);
    EXPECT_EQ(CGlyphFace::OPENFILE(dir / "junk.ttf", 12), nullptr);
    RGlyphSheet s;
    // A null face is accepted and gives no glyphs, so a failed open can be passed straight on.
    EXPECT_FALSE(GLYPH_RENDERSHEET(nullptr, 32, 127, false, s));
    EXPECT_EQ(s.SHIFT[65], 0);
    EXPECT_TRUE(s.BYTES.empty());
}

TEST(GlyphFace, SheetFromAFileFollowsTheLayoutAndIsInkOrEmpty)
{
    for (bool italic : {false, true}) {
        SCOPED_TRACE(italic);
        auto face = CGlyphFace::OPENFILE(kMonoFile, 16);
        ASSERT_NE(face, nullptr);
        const int h = face->TEXTHEIGHT();
        EXPECT_GT(h, 16);
        EXPECT_LT(h, 32);
        // A fixed-pitch face: every printable character has the same advance.
        const int adv = face->TEXTWIDTH('W');
        EXPECT_GT(adv, 0);
        for (int c = 32; c < 127; ++c) EXPECT_EQ(face->TEXTWIDTH(std::uint8_t(c)), adv) << c;

        RGlyphSheet s;
        ASSERT_TRUE(GLYPH_RENDERSHEET(face.get(), 32, 127, italic, s));
        RGlyphSheet layout;
        TGlyphTable widths{};
        // Code 127 belongs to the rendered range, so its width is needed here, although the loop
        // above stops at 126.
        for (int c = 32; c <= 127; ++c) widths[c] = face->TEXTWIDTH(std::uint8_t(c));
        ASSERT_TRUE(GLYPH_LAYOUT(32, 127, h, widths, italic, layout));
        EXPECT_EQ(s.BW, layout.BW);
        EXPECT_EQ(s.BH, layout.BH);
        EXPECT_EQ(s.X, layout.X);
        EXPECT_EQ(s.Y, layout.Y);
        EXPECT_EQ(s.SHIFT[65], adv + (italic ? h / 2 + 1 : 0));
        ASSERT_EQ(s.BYTES.size(), std::size_t(s.BW) * s.BH);

        // Monochrome: every byte is full ink or empty; "W" has ink in its cell, the
        // blank none.
        int inkW = 0;
        for (std::uint8_t b : s.BYTES) ASSERT_TRUE(b == 0 || b == 255);
        // Each row of the sheet takes BW bytes, so a pixel is found at row * BW + column, counted
        // from the cell's corner. The comparison binds before the +=, which makes this a count of
        // inked pixels.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < s.W['W']; ++x) inkW += s.BYTES[(s.Y['W'] + y) * s.BW + s.X['W'] + x] != 0;
        EXPECT_GT(inkW, 10);
        int inkBlank = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < s.W[' ']; ++x) inkBlank += s.BYTES[(s.Y[' '] + y) * s.BW + s.X[' '] + x] != 0;
        EXPECT_EQ(inkBlank, 0);

        // The same face and size give the same sheet again.
        RGlyphSheet again;
        // The temporary face lives until the whole expression is done, so the pointer from get()
        // stays valid during the call.
        ASSERT_TRUE(GLYPH_RENDERSHEET(CGlyphFace::OPENFILE(kMonoFile, 16).get(), 32, 127, italic, again));
        EXPECT_EQ(again.BYTES, s.BYTES);
    }
}

TEST(GlyphFace, LargerSizesAreTaller)
{
    int last = 0;
    for (int size : {1, 8, 12, 24, 48}) {
        auto face = CGlyphFace::OPENFILE(kMonoFile, size);
        ASSERT_NE(face, nullptr);
        // The height must grow strictly from each size to the next, so the sizes have to stay in
        // rising order.
        EXPECT_GT(face->TEXTHEIGHT(), last) << size;
        last = face->TEXTHEIGHT();
    }
    EXPECT_NE(CGlyphFace::OPENFILE(kMonoFile, 0), nullptr) << "sizes below 1 draw at 1";
}

TEST(GlyphFace, FontconfigFindsAFileForAnyName)
{
    EXPECT_NE(FONT_FINDFILE("DejaVu Sans Mono", false, false).find("DejaVuSansMono"), std::string::npos);
    // An unknown name gets the substitute, never nothing while a font is installed.
    EXPECT_FALSE(FONT_FINDFILE("No Such Face 42", true, true).empty());
    EXPECT_NE(CGlyphFace::OPENNAME("No Such Face 42", 12, false, false), nullptr);
}

TEST(GlyphFace, FamiliesAreSortedOnceEach)
{
    const std::vector<std::string> families = FONT_FAMILIES();
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    // adjacent_find sees only neighbours, so it proves there are no repeats because the list was
    // found sorted just before.
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    // The test fonts: one family of several styles shows once.
    EXPECT_EQ(std::count(families.begin(), families.end(), "DejaVu Sans Mono"), 1);
}

TEST(GlyphFace, MutatedFontFilesNeverCrash)
{
    std::ifstream in(kMonoFile, std::ios::binary);
    const std::vector<char> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops here if the font could not be read, since the mutations below need bytes to work on.
    ASSERT_FALSE(good.empty());
    testing_support::CScratchFolder dir;
    std::mt19937 rng(11);
    for (int round = 0; round < 24; ++round) {
        std::vector<char> bytes = good;
        // Every fourth round also cuts the file at a random length, possibly to nothing, which is
        // why the next loop checks for empty.
        if (round % 4 == 3) bytes.resize(rng() % bytes.size());
        for (int k = 0; k < 64 && !bytes.empty(); ++k) bytes[rng() % bytes.size()] = char(rng());
        const std::string path = dir / "m.ttf";
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        auto face = CGlyphFace::OPENFILE(path, 12);
        RGlyphSheet s;
        // The face may be null after such damage, and rendering then returns false. When a sheet
        // does come out, its byte count must still match its size.
        if (GLYPH_RENDERSHEET(face.get(), 0, 255, round % 2 == 1, s)) {
            EXPECT_EQ(s.BYTES.size(), std::size_t(s.BW) * s.BH);
        }
    }
}
