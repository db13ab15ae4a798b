// The game information record of game files: written and read back, its text compressed
// in the file, and damaged records refused.
#include "Help/Help_Record.h"

#include <gtest/gtest.h>

#include "support/RecordChecks.h"

using common::RHelpRecord;

// The trace names a failing case by its text length: 0, 13, 1048576 or 3. The last text is built
// with an explicit length, since a plain literal would end at its zero byte.
TEST(HelpRecord, RoundTrips)
{
    const RHelpRecord cases[] = {
        {},
        {.color = 0x102030,
         .mimic = true,
         .caption = "",
         .left = 10,
         .top = 20,
         .width = 1,
         .height = 1,
         .border = false,
         .sizeable = false,
         .onTop = true,
         .modal = false,
         .text = "{\\rtf1 Hello}"},
        {.text = std::string(1 << 20, 'x')},
        {.text = std::string("a\0b", 3)},
    };
    for (const RHelpRecord& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(testing_support::readBack(c), c);
    }
}

TEST(HelpRecord, TheTextIsCompressed)
{
    // The limit is loose on purpose of the check: 10000 equal letters stored raw would already
    // exceed it ten times, while the exact packed size may vary with the compressor.
    const std::vector<std::uint8_t> bytes = testing_support::recordBytes(RHelpRecord{.text = std::string(10000, 'a')});
    EXPECT_LT(bytes.size(), 1000u);
}

TEST(HelpRecord, DamagedRecordsAreRefused)
{
    std::vector<std::uint8_t> otherVersion = testing_support::recordBytes(RHelpRecord{});
    // The version is the record's first integer, lowest byte first: 0xAE, 0x01 is 0x01AE, which is
    // 430.
    otherVersion[0] = 0xAE;  // 430, which only projects hold
    otherVersion[1] = 0x01;
    std::vector<std::uint8_t> cut = testing_support::recordBytes(RHelpRecord{.text = "some text"});
    // One missing byte is enough: the record must notice that its last block ends early.
    cut.resize(cut.size() - 1);
    // A text block that does not inflate.
    common::CStream notPacked;
    // Built by hand in the record's field order: version 600, colour, mimic, then the caption.
    for (const std::int32_t v : {600, 0, 0}) notPacked.WRITEINTEGER(v);
    notPacked.WRITESTRING("c");
    // Eight zeros stand for left to modal. The 4 is the length of the packed text, and the last
    // integer supplies exactly those four bytes, so the length is right and the inflating itself
    // has to fail.
    for (const std::int32_t v : {0, 0, 0, 0, 0, 0, 0, 0, 4, 0x01020304}) notPacked.WRITEINTEGER(v);
    testing_support::expectRefused<RHelpRecord>({
        {"version", otherVersion, false},
        {"cut", cut, true},
        {"a text that does not inflate", notPacked.bytes(), true},
    });
}

TEST(HelpRecord, FuzzedRecordsNeverCrash)
{
    testing_support::fuzzRecord<RHelpRecord>(testing_support::recordBytes(RHelpRecord{.caption = "c", .text = "t"}),
                                             23, [](const RHelpRecord&) {});
}
