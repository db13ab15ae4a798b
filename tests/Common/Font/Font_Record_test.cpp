// The font record of game files: written and read back, and damaged records refused.
#include "Font/Font_Record.h"

#include <gtest/gtest.h>

#include "support/RecordChecks.h"

using common::RFontRecord;

namespace {

// Checks font records in two ways: a filled record must come back equal, and bytes written by hand
// must be read or refused as each case says. The defaults here describe a valid record, so a case
// names only the fields it damages, and record() turns them into bytes in the order the reader
// expects. The sheet's size in bytes has to equal width times height, by default 4 * 2 = 8.
struct RFontBytes {
    std::int32_t version = 540;
    std::int32_t first = 32, last = 127;
    std::int32_t bw = 4, bh = 2;
    std::int32_t sheetBytes = 8;  // bytes in the compressed block
};

std::vector<std::uint8_t> record(const RFontBytes& r)
{
    common::CStream s;
    s.WRITEINTEGER(r.version);
    s.WRITESTRING("Face");
    s.WRITEINTEGER(10);
    s.WRITEBOOLEAN(true);
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(r.first);
    s.WRITEINTEGER(r.last);
    // Each value tells its code and its table, so a swapped table or a shifted entry shows up: 653
    // can only be code 65, fourth table.
    for (int c = 0; c < 256; ++c)
        for (int k = 0; k < 6; ++k) s.WRITEINTEGER(c * 10 + k);
    s.WRITEINTEGER(r.bw);
    s.WRITEINTEGER(r.bh);
    common::CStream sheet;
    for (int i = 0; i < r.sheetBytes; ++i) {
        // The cast keeps the low eight bits, so the pattern wraps: byte 7 is 259 - 256 = 3.
        const std::uint8_t b = static_cast<std::uint8_t>(i * 37);
        sheet.write(&b, 1);
    }
    s.WRITESTREAMC(sheet);
    return s.bytes();
}

RFontRecord glyphs()
{
    RFontRecord f{.name = "Mono", .size = 14, .bold = true, .italic = true, .first = 0, .last = 255};
    for (std::int32_t c = 0; c < 256; ++c) {
        // The tables get different values, some of them negative, so that mixing up two tables or
        // losing a sign breaks the equality.
        f.x[std::size_t(c)] = c, f.y[std::size_t(c)] = -c, f.w[std::size_t(c)] = 2 * c;
        f.h[std::size_t(c)] = 3, f.shift[std::size_t(c)] = c + 1, f.offset[std::size_t(c)] = -1;
    }
    f.sheetWidth = 5;
    f.sheetHeight = 3;
    // Fifteen bytes, to match the 5 by 3 sheet.
    f.sheet = {0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    return f;
}

}  // namespace

TEST(FontRecord, RoundTrips)
{
    const struct {
        const char* name;
        RFontRecord record;
    } cases[] = {
        {"every glyph and a sheet", glyphs()},
        {"no name and no sheet", {.name = "", .first = 255, .last = 254}},
        {"the last code past 255, as the record may say", {.name = "Arial", .first = 32, .last = 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing_support::readBack(c.record), c.record);
    }
}

TEST(FontRecord, FieldsAndDamagedRecords)
{
    struct Case {
        const char* name;
        RFontBytes r;
        bool ok, failsTheStream;
    };
    // The negative sheet is -4 by -2, whose product is 8 just like the good one, so checking the
    // product alone would let it through. A block of 7 bytes is refused with the stream intact,
    // while one longer than the 8 expected also fails the stream.
    const Case cases[] = {
        {"good", {}, true, false},
        {"other version", {.version = 541}, false, false},
        {"first below 0", {.first = -1}, false, false},
        {"first above 255", {.first = 256}, false, false},
        {"last above 255 is kept", {.last = 300}, true, false},
        {"last below first is kept", {.first = 100, .last = 50}, true, false},
        {"sheet larger than any image", {.bw = 1 << 15, .bh = 1 << 14}, false, false},
        {"negative sheet width", {.bw = -4, .bh = -2}, false, false},
        {"empty sheet", {.bw = 0, .bh = 5, .sheetBytes = 0}, true, false},
        {"sheet block too short", {.sheetBytes = 7}, false, false},
        {"sheet block longer than the sheet", {.sheetBytes = 9}, false, true},
        {"sheet block far longer than the sheet", {.sheetBytes = 1 << 20}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::CStream in(record(c.r));
        RFontRecord f;
        ASSERT_EQ(common::readGameRecord(in, f), c.ok);
        EXPECT_EQ(in.failed(), c.failsTheStream);
        // The fields of a refused record are not looked at.
        if (!c.ok) continue;
        EXPECT_EQ(f.name, "Face");
        EXPECT_EQ(f.size, 10);
        EXPECT_TRUE(f.bold);
        EXPECT_FALSE(f.italic);
        EXPECT_EQ(std::make_pair(f.first, f.last), std::make_pair(c.r.first, c.r.last));
        // Six tables of one entry per code, written code by code.
        EXPECT_EQ(f.x[65], 650);
        // The fourth value written for code 65: 65 * 10 + 3.
        EXPECT_EQ(f.h[65], 653);
        // The very last entry, 255 * 10 + 5, shows that all 256 codes were read.
        EXPECT_EQ(f.offset[255], 2555);
        EXPECT_EQ(f.sheet.size(), std::size_t(c.r.bw) * c.r.bh);
    }
}

TEST(FontRecord, TruncatedAndFuzzedRecordsNeverCrash)
{
    const std::vector<std::uint8_t> good = record({});
    // Steps of 97 bytes sample cuts across the whole record, from no bytes at all upwards.
    for (std::size_t cut = 0; cut < good.size(); cut += 97) {
        common::CStream in(std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)));
        RFontRecord f;
        EXPECT_FALSE(common::readGameRecord(in, f)) << cut;
    }
    // Whatever the damage, the sheet must match its width and height and the first code must lie
    // in 0 to 255. The last code is not checked here, because the reader keeps values above 255.
    testing_support::fuzzRecord<RFontRecord>(good, 112, [](const RFontRecord& f) {
        EXPECT_EQ(f.sheet.size(), std::size_t(f.sheetWidth) * std::size_t(f.sheetHeight));
        EXPECT_GE(f.first, 0);
        EXPECT_LE(f.first, 255);
    });
}
