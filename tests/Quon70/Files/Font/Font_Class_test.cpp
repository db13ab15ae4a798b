// Fonts without a display: the record, advances and heights, sprite fonts, fonts made from
// a system face (compared with the face itself, not with fixed glyph shapes) and the
// registry operations.
#include <gtest/gtest.h>

#include <random>

#include "Font/Font_Class.h"
#include "Font/Font_Main.h"
#include "GameWriter/GameWriter.h"
#include "Graphics/Graphics_SDL.h"
#include "Main/Main_Load.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Stream.h"

using namespace quon;

namespace {

struct RRecord {
    std::int32_t version = 540;
    std::string name = "Face";
    std::int32_t size = 10, first = 32, last = 127;
    std::int32_t bw = 4, bh = 2;
    std::int32_t sheetBytes = 8;  // bytes in the compressed block
};

common::CStream record(const RRecord& r)
{
    common::CStream s;
    s.WRITEINTEGER(r.version);
    s.WRITESTRING(r.name);
    s.WRITEINTEGER(r.size);
    s.WRITEBOOLEAN(true);
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(r.first);
    s.WRITEINTEGER(r.last);
    for (int c = 0; c < 256; ++c)
        for (int k = 0; k < 6; ++k) s.WRITEINTEGER(c * 10 + k);
    s.WRITEINTEGER(r.bw);
    s.WRITEINTEGER(r.bh);
    common::CStream sheet;
    for (int i = 0; i < r.sheetBytes; ++i) {
        const std::uint8_t b = static_cast<std::uint8_t>(i * 37);
        sheet.write(&b, 1);
    }
    s.WRITESTREAMC(sheet);
    s.setPosition(0);
    return s;
}

// Sprite 0, 16 x 16: image 0 fully opaque, image 1 visible in columns 3 to 10 only, image 2
// fully transparent.
void addSprite()
{
    auto s = std::make_unique<CSprite>();
    s->I_W = s->I_H = 16;
    for (int i = 0; i < 3; ++i) {
        auto img = common::CBitmap32::CREATECOLOR(16, 16, 0xFFFFFF);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (i == 2 || (i == 1 && (x < 3 || x > 10))) img.SETPIXEL(x, y, 0);
        s->I_BITMAPS.push_back(std::move(img));
    }
    s->I_NUMB = 3;
    SPRITES().put(0, "glyphs", std::move(s));
}

class FontTest : public ::testing::Test {
protected:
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
    struct Case {
        const char* name;
        RRecord r;
        bool ok;
    };
    const Case cases[] = {
        {"good", {}, true},
        {"other version", {.version = 541}, false},
        {"first below 0", {.first = -1}, false},
        {"first above 255", {.first = 256}, false},
        {"last above 255 is kept", {.last = 300}, true},
        {"last below first is kept", {.first = 100, .last = 50}, true},
        {"sheet block too short", {.sheetBytes = 7}, false},
        {"sheet block longer than the sheet", {.sheetBytes = 9}, false},
        {"sheet block far longer than the sheet", {.sheetBytes = 1 << 20}, false},
        {"sheet larger than any image", {.bw = 1 << 15, .bh = 1 << 14}, false},
        {"negative sheet width", {.bw = -4, .bh = -2}, false},
        {"empty sheet", {.bw = 0, .bh = 5, .sheetBytes = 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::CStream s = record(c.r);
        CFont f;
        ASSERT_EQ(f.LOADFROMSTREAM(s), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(f.S_BYTES.empty());
            continue;
        }
        EXPECT_EQ(f.S_NAME, "Face");
        EXPECT_EQ(f.S_SIZE, 10);
        EXPECT_TRUE(f.S_BOLD);
        EXPECT_FALSE(f.S_ITALIC);
        EXPECT_EQ(f.S_FIRST, c.r.first);
        EXPECT_EQ(f.S_LAST, c.r.last);
        EXPECT_EQ(f.S_X[65], 650);
        EXPECT_EQ(f.S_OFFSET[255], 2555);
        EXPECT_EQ(f.S_BYTES.size(), std::size_t(c.r.bw) * c.r.bh);
        EXPECT_EQ(f.S_TEX, -1) << "no texture is made while loading";
    }
    // A last code outside the range selects nothing beyond 255.
    common::CStream s = record({.first = 250, .last = 300});
    CFont f;
    ASSERT_TRUE(f.LOADFROMSTREAM(s));
    EXPECT_EQ(f.GETSHIFT(255), 2554);
    EXPECT_EQ(f.GETSHIFT(65), 2504) << "outside: the first character's advance";
}

TEST_F(FontTest, TruncatedAndRandomRecordsNeverCrash)
{
    const std::vector<std::uint8_t> good = record({}).bytes();
    std::mt19937 rng(112);
    for (std::size_t cut = 0; cut < good.size(); cut += 97) {
        common::CStream s(std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)));
        CFont f;
        EXPECT_FALSE(f.LOADFROMSTREAM(s)) << cut;
    }
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes = good;
        if (round % 3 == 0) bytes.resize(rng() % 64);
        for (int k = 0; k < 8 && !bytes.empty(); ++k) bytes[rng() % bytes.size()] = std::uint8_t(rng());
        common::CStream s(bytes);
        CFont f;
        if (f.LOADFROMSTREAM(s)) {
            EXPECT_EQ(f.S_BYTES.size(), std::size_t(f.S_BW) * std::size_t(f.S_BH));
            EXPECT_GE(f.S_FIRST, 0);
            EXPECT_LE(f.S_FIRST, 255);
        }
        // The whole section too: a version, a count and flagged slots.
        common::CStream section;
        section.WRITEINTEGER(540);
        section.WRITEINTEGER(round % 5);
        for (int i = 0; i < round % 5; ++i) {
            section.WRITEBOOLEAN(true);
            section.WRITESTRING("f");
            section.write(bytes.data(), std::int64_t(bytes.size()));
        }
        section.setPosition(0);
        FONT_LOAD(section);
    }
}

TEST_F(FontTest, AdvancesWithFallbackAndHeight)
{
    CFont f;
    f.S_FIRST = 40;
    f.S_LAST = 90;
    for (int c = 0; c < 256; ++c) f.S_SHIFT[c] = c;
    f.S_H[40] = 13;
    struct Case {
        const char* text;
        int width;
    };
    const Case noBlank[] = {{"", 0}, {"A", 65}, {"AB", 131}, {"a", 40}, {"\xff", 40}, {" ", 40}};
    for (const Case& c : noBlank) EXPECT_EQ(f.TEXTWIDTH(c.text), c.width) << c.text;
    f.S_FIRST = 32;
    const Case withBlank[] = {{"a", 32}, {"Az", 97}, {"\x01", 32}};
    for (const Case& c : withBlank) EXPECT_EQ(f.TEXTWIDTH(c.text), c.width) << c.text;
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
        f.CREATEFONT("DejaVu Sans Mono", 14, false, italic, -5, 300);
        EXPECT_EQ(f.S_FIRST, 0);
        EXPECT_EQ(f.S_LAST, 255);
        auto face = f.GETFONT();
        ASSERT_NE(face, nullptr);
        const int h = face->TEXTHEIGHT();
        const int extra = italic ? h / 2 + 1 : 0;
        for (int c : {32, 65, 119, 200}) {
            EXPECT_EQ(f.GETSHIFT(std::uint8_t(c)), face->TEXTWIDTH(std::uint8_t(c)) + extra) << c;
            EXPECT_EQ(f.S_W[c], f.S_SHIFT[c]);
            EXPECT_EQ(f.S_OFFSET[c], 0);
        }
        EXPECT_EQ(f.TEXTHEIGHT("x"), h);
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
    const Case cases[] = {
        {"first code above 255", 12, 300, 400},
        {"last below first", 12, 90, 80},
        {"sheet too large", 20000, 32, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
    EXPECT_EQ(FONT_NAME(1), "__newfont1");
    EXPECT_GT(FONT_DATA(1)->GETSHIFT('A'), 0) << "an unknown name draws with a substitute";

    EXPECT_FALSE(FONT_REPLACE(2, "DejaVu Sans", 10, false, false, 32, 127));
    EXPECT_FALSE(FONT_REPLACESPRITE(-1, 0, 65, false, 0));
    ASSERT_TRUE(FONT_REPLACESPRITE(1, 0, 65, false, 4));
    EXPECT_EQ(FONT_NAME(1), "__newfont1");
    EXPECT_EQ(FONT_DATA(1)->GETSHIFT('A'), 20);
    EXPECT_EQ(FONT_DATA(1)->S_SHIFT[32], 0) << "a new font, not the old one's tables";

    EXPECT_TRUE(FONT_DELETE(0));
    EXPECT_FALSE(FONT_EXISTS(0));
    ASSERT_TRUE(FONT_REPLACE(0, "DejaVu Sans", 10, false, false, 32, 127)) << "an emptied slot takes a font";
    EXPECT_TRUE(FONT_EXISTS(0));
    EXPECT_EQ(FONT_NUMBER(), 2);
}

TEST_F(FontTest, GameSectionReadsTheGamesFonts)
{
    EXPECT_EQ(GAME_SECTIONS[SECTION_FONTS].load, &FONT_LOAD);

    const std::vector<std::uint8_t> font = record({}).bytes();
    struct Case {
        const char* name;
        std::int32_t version;
        std::vector<std::uint8_t> record;
        bool ok;
    };
    const Case cases[] = {
        {"a font and an empty slot", 540, font, true},
        {"another section version", 541, font, false},
        {"a damaged record", 540, record({.version = 400}).bytes(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::CStream section(
            gamewriter::RegistrySection(c.version, {gamewriter::RSlot{"fnt_a", c.record}, std::nullopt}));
        EXPECT_EQ(GAME_SECTIONS[SECTION_FONTS].load(section), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(FONT_NUMBER(), 2);
        EXPECT_EQ(FONT_FIND("fnt_a"), 0);
        EXPECT_FALSE(FONT_EXISTS(1));
        EXPECT_EQ(FONT_DATA(0)->S_BYTES.size(), 8u);
    }
}
