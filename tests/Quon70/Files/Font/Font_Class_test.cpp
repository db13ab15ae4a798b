// Fonts without a display: the record, advances and heights, sprite fonts, fonts made from
// a system face (compared with the face itself, not with fixed glyph shapes) and the
// registry operations.
#include <gtest/gtest.h>


#include "Font/Font_Class.h"
#include "Font/Font_Main.h"
#include "Font/Font_Record.h"
#include "GameWriter/GameWriter.h"
#include "Graphics/Graphics_SDL.h"
#include "Main/Main_Load.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Stream.h"

using namespace quon;

namespace {

// A record of FIRST..LAST whose glyph tables count up (code * 10 + table) and whose
// sheet of 4 x 2 holds 8 bytes.
common::CStream record(std::int32_t first, std::int32_t last)
{
    common::RFontRecord r{.name = "Face", .size = 10, .bold = true, .first = first, .last = last};
    for (std::size_t c = 0; c < 256; ++c) {
        // Numbers the tables in the order listed, from 0 for x to 5 for offset. For code 65 the x
        // is 650 and the shift 654, so a value read into the wrong table or at the wrong code is
        // recognised by its last or leading digits.
        std::int32_t k = 0;
        for (common::TGlyphTable* table : {&r.x, &r.y, &r.w, &r.h, &r.shift, &r.offset})
            (*table)[c] = std::int32_t(c) * 10 + k++;
    }
    r.sheetWidth = 4;
    r.sheetHeight = 2;
    // The last product, 259, wraps to 3 in a byte. Only the number of bytes is compared, not their
    // values.
    for (int i = 0; i < 8; ++i) r.sheet.push_back(static_cast<std::uint8_t>(i * 37));
    common::CStream s;
    common::writeGameRecord(s, r);
    // The loader reads from the current position, which writing has left at the end.
    s.setPosition(0);
    return s;
}

// Sprite 0, 16 x 16: image 0 fully opaque, image 1 visible in columns 3 to 10 only, image 2
// fully transparent.
void addSprite()
{
    // The three images cover what a proportional font has to measure: full width, a margin on both
    // sides, and nothing visible at all.
    auto s = std::make_unique<CSprite>();
    s->I_W = s->I_H = 16;
    for (int i = 0; i < 3; ++i) {
        auto img = common::CBitmap32::CREATECOLOR(16, 16, 0xFFFFFF);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (i == 2 || (i == 1 && (x < 3 || x > 10))) img.SETPIXEL(x, y, 0);
        s->I_BITMAPS.push_back(std::move(img));
    }
    // The image count is kept apart from the list of bitmaps and has to agree with it.
    s->I_NUMB = 3;
    SPRITES().put(0, "glyphs", std::move(s));
}

class FontTest : public ::testing::Test {
protected:
    // Both registries are global, so they are emptied before and after each test. The sprite is
    // added last, or SPRITE_INIT would remove it, and slot 0 is what the sprite font tests refer
    // to.
    void SetUp() override
    {
        FONT_INIT();
        SPRITE_INIT();
        addSprite();
    }
    void TearDown() override
    {
        FONT_INIT();
        SPRITE_INIT();
    }
};

}  // namespace

TEST_F(FontTest, RecordLoadsAndDamagedRecordsFail)
{
    common::CStream good = record(32, 127);
    CFont f;
    ASSERT_TRUE(f.LOADFROMSTREAM(good));
    EXPECT_EQ(f.S_NAME, "Face");
    EXPECT_EQ(f.S_SIZE, 10);
    EXPECT_TRUE(f.S_BOLD);
    EXPECT_FALSE(f.S_ITALIC);
    EXPECT_EQ(std::make_pair(f.S_FIRST, f.S_LAST), std::make_pair(32, 127));
    EXPECT_EQ(f.S_X[65], 650);
    EXPECT_EQ(f.S_OFFSET[255], 2555);
    EXPECT_EQ(f.S_BYTES.size(), 8u);
    EXPECT_EQ(f.S_TEX, -1) << "no texture is made while loading";
    // A first code of 256 is refused. The font still held the sheet of the good record, so the
    // empty bytes show that a refused load does not leave the old glyphs behind.
    common::CStream refused = record(256, 300);
    EXPECT_FALSE(f.LOADFROMSTREAM(refused));
    EXPECT_TRUE(f.S_BYTES.empty());
    // A last code outside the range selects nothing beyond 255.
    common::CStream s = record(250, 300);
    ASSERT_TRUE(f.LOADFROMSTREAM(s));
    EXPECT_EQ(f.GETSHIFT(255), 2554);
    // Code 65 lies below the first code 250, so it takes that character's advance: 250 * 10 + 4.
    EXPECT_EQ(f.GETSHIFT(65), 2504) << "outside: the first character's advance";
}

TEST_F(FontTest, AdvancesWithFallbackAndHeight)
{
    CFont f;
    f.S_FIRST = 40;
    f.S_LAST = 90;
    // Each advance equals its code, so a width is the sum of the codes used: "AB" gives 65 + 66 =
    // 131. A code outside 40 to 90, such as "a" with 97, counts as 40.
    for (int c = 0; c < 256; ++c) f.S_SHIFT[c] = c;
    f.S_H[40] = 13;
    struct Case {
        const char* text;
        int width;
    };
    const Case noBlank[] = {{"", 0}, {"A", 65}, {"AB", 131}, {"a", 40}, {"\xff", 40}, {" ", 40}};
    for (const Case& c : noBlank) EXPECT_EQ(f.TEXTWIDTH(c.text), c.width) << c.text;
    f.S_FIRST = 32;
    // The first code is now the blank, 32, so "Az" gives 65 + 32 = 97.
    const Case withBlank[] = {{"a", 32}, {"Az", 97}, {"\x01", 32}};
    for (const Case& c : withBlank) EXPECT_EQ(f.TEXTWIDTH(c.text), c.width) << c.text;
    // The height comes from the first character, whatever the text is. The 13 set for code 40
    // above no longer counts once the range starts at 32.
    f.S_H[32] = 9;
    EXPECT_EQ(f.TEXTHEIGHT(""), 9);
    EXPECT_EQ(f.TEXTHEIGHT("anything"), 9);
}

TEST_F(FontTest, SpriteFontAdvances)
{
    struct Case {
        const char* name;
        int first;
        bool prop;
        int sep;
        int ch, shift, offset;
    };
    // A fixed advance is the sprite width plus the separation: 16 + 2 = 18. A proportional one is
    // the last visible column minus the first, plus the separation: 10 - 3 + 2 = 9, with the
    // offset taking back the 3. A transparent image acts as if it began at column 15 and ended at
    // column 0, hence 0 - 15 + 2 = -13.
    const Case cases[] = {
        {"fixed", 65, false, 2, 65, 18, 0},
        {"fixed, every image", 65, false, 2, 67, 18, 0},
        {"fixed, no separation", 65, false, 0, 66, 16, 0},
        {"proportional opaque", 65, true, 1, 65, 16, 0},
        {"proportional columns 3 to 10", 65, true, 2, 66, 9, -3},
        {"proportional transparent moves back", 65, true, 2, 67, 2 + 1 - 16, -15},
        {"first held to 255", 300, false, 0, 255, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFont f;
        f.CREATEFROMSPRITE(0, c.first, c.prop, c.sep);
        EXPECT_EQ(f.S_SPR, 0);
        // Three images give three codes, 65 to 67. A first code of 300 is itself held to 255, and
        // then only one code is left.
        EXPECT_EQ(f.S_LAST, std::min(255, f.S_FIRST + 2));
        EXPECT_EQ(f.GETSHIFT(std::uint8_t(c.ch)), c.shift);
        EXPECT_EQ(f.S_OFFSET[c.ch], c.offset);
        EXPECT_EQ(f.TEXTHEIGHT(""), 16);
        EXPECT_EQ(f.S_TEX, -1);
    }
    // A sprite that does not exist leaves the font cleared: it measures nothing.
    CFont missing;
    missing.CREATEFROMSPRITE(7, 65, false, 2);
    EXPECT_EQ(missing.S_SPR, -1);
    EXPECT_EQ(missing.TEXTWIDTH("ABC"), 0);
}

TEST_F(FontTest, SystemFontMatchesItsFace)
{
    for (bool italic : {false, true}) {
        SCOPED_TRACE(italic);
        CFont f;
        // The range -5 to 300 is cut to 0 to 255 and not refused.
        f.CREATEFONT("DejaVu Sans Mono", 14, false, italic, -5, 300);
        EXPECT_EQ(f.S_FIRST, 0);
        EXPECT_EQ(f.S_LAST, 255);
        auto face = f.GETFONT();
        ASSERT_NE(face, nullptr);
        const int h = face->TEXTHEIGHT();
        // A slanted glyph needs room to lean, so each italic advance grows with the height: a
        // height of 17 would add 9.
        const int extra = italic ? h / 2 + 1 : 0;
        for (int c : {32, 65, 119, 200}) {
            EXPECT_EQ(f.GETSHIFT(std::uint8_t(c)), face->TEXTWIDTH(std::uint8_t(c)) + extra) << c;
            EXPECT_EQ(f.S_W[c], f.S_SHIFT[c]);
            EXPECT_EQ(f.S_OFFSET[c], 0);
        }
        EXPECT_EQ(f.TEXTHEIGHT("x"), h);
        // The sheet holds one byte for each pixel.
        EXPECT_EQ(f.S_BYTES.size(), std::size_t(f.S_BW) * f.S_BH);
        EXPECT_LE(f.S_BH, f.S_BW);
    }
}

TEST_F(FontTest, FontsWithoutGlyphs)
{
    struct Case {
        const char* name;
        int size, first, last;
    };
    // A first code above 255 leaves this kind of font without glyphs, whereas a sprite font moves
    // it to 255 and a stored record is refused.
    const Case cases[] = {
        {"first code above 255", 12, 300, 400},
        {"last below first", 12, 90, 80},
        {"sheet too large", 20000, 32, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slot is taken even when no glyph could be made, so callers get a valid index and a
        // font that measures 0.
        const std::int32_t index = FONT_ADD("DejaVu Sans", c.size, false, false, c.first, c.last);
        ASSERT_TRUE(FONT_EXISTS(index)) << "adding never fails";
        const CFont* f = FONT_DATA(index);
        EXPECT_EQ(f->TEXTWIDTH("Hello"), 0);
        EXPECT_EQ(f->GETSHIFT('A'), 0);
        EXPECT_EQ(f->TEXTHEIGHT("A"), 0);
        EXPECT_TRUE(f->S_BYTES.empty());
        EXPECT_EQ(f->S_TEX, -1);
    }
}

TEST_F(FontTest, RegistryAddReplaceDelete)
{
    EXPECT_EQ(FONT_ADDSPRITE(0, 65, false, 0), 0);
    EXPECT_EQ(FONT_ADD("No Such Face", 10, false, false, 32, 127), 1);
    // The name is made from the index. Replacing the font below keeps it, so lookups by name still
    // work.
    EXPECT_EQ(FONT_NAME(1), "__newfont1");
    EXPECT_GT(FONT_DATA(1)->GETSHIFT('A'), 0) << "an unknown name draws with a substitute";

    // Only 0 and 1 exist, so 2 is one past the end; replacing does not add a slot.
    EXPECT_FALSE(FONT_REPLACE(2, "DejaVu Sans", 10, false, false, 32, 127));
    EXPECT_FALSE(FONT_REPLACESPRITE(-1, 0, 65, false, 0));
    ASSERT_TRUE(FONT_REPLACESPRITE(1, 0, 65, false, 4));
    EXPECT_EQ(FONT_NAME(1), "__newfont1");
    // The sprite width 16 plus the separation 4.
    EXPECT_EQ(FONT_DATA(1)->GETSHIFT('A'), 20);
    // The old range included the blank and the new one starts at 65, so a width left here would
    // come from the replaced font.
    EXPECT_EQ(FONT_DATA(1)->S_SHIFT[32], 0) << "a new font, not the old one's tables";

    EXPECT_TRUE(FONT_DELETE(0));
    EXPECT_FALSE(FONT_EXISTS(0));
    ASSERT_TRUE(FONT_REPLACE(0, "DejaVu Sans", 10, false, false, 32, 127)) << "an emptied slot takes a font";
    EXPECT_TRUE(FONT_EXISTS(0));
    // Deleting emptied slot 0 without moving the font at 1, so the number counts slots and stays
    // 2.
    EXPECT_EQ(FONT_NUMBER(), 2);
}

TEST_F(FontTest, GameSectionReadsTheGamesFonts)
{
    // Ties the table entry to FONT_LOAD; the sections below are then loaded through the table, as
    // one of a game would be.
    EXPECT_EQ(GAME_SECTIONS[SECTION_FONTS].load, &FONT_LOAD);

    const std::vector<std::uint8_t> font = record(32, 127).bytes();
    struct Case {
        const char* name;
        std::int32_t version;
        std::vector<std::uint8_t> record;
        bool ok;
    };
    // The second row differs from the first only in the section version, the third only in its
    // record, whose first code is negative.
    const Case cases[] = {
        {"a font and an empty slot", 540, font, true},
        {"another section version", 541, font, false},
        {"a refused record", 540, record(-1, 127).bytes(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second slot has no record. It must still take up index 1, so that the indices of
        // later fonts would not shift.
        common::CStream section(
            gamewriter::RegistrySection(c.version, {gamewriter::RSlot{"fnt_a", c.record}, std::nullopt}));
        EXPECT_EQ(GAME_SECTIONS[SECTION_FONTS].load(section), c.ok);
        // After a refused section only the result is checked, not what the registry holds.
        if (!c.ok) continue;
        EXPECT_EQ(FONT_NUMBER(), 2);
        EXPECT_EQ(FONT_FIND("fnt_a"), 0);
        EXPECT_FALSE(FONT_EXISTS(1));
        EXPECT_EQ(FONT_DATA(0)->S_BYTES.size(), 8u);
    }
}
