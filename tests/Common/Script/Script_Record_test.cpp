// The script record of game files: written and read back, its text scrambled in the file,
// and damaged records refused.
#include "Script/Script_Record.h"

#include <gtest/gtest.h>

#include "support/RecordChecks.h"

using common::RScriptRecord;

namespace {

// Gives the 256 byte values in rising order, so a text can hold the zero byte, control characters
// and bytes above 127.
std::string everyByte()
{
    std::string text;
    // The counter is an int because a byte-wide one would wrap to 0 before reaching 256 and the
    // loop would not end.
    for (int b = 0; b < 256; ++b) text.push_back(static_cast<char>(b));
    return text;
}

}  // namespace

TEST(ScriptRecord, RoundTrips)
{
    const RScriptRecord cases[] = {
        {.text = "a = 1;\r\nb = 2;"},
        {.text = ""},
        {.text = everyByte()},
        {.text = std::string(1 << 20, 'x')},
    };
    for (const RScriptRecord& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(testing_support::readBack(c), c);
    }
}

TEST(ScriptRecord, TheFileHoldsTheTextScrambled)
{
    const std::vector<std::uint8_t> bytes = testing_support::recordBytes(RScriptRecord{.text = "show_message('x')"});
    common::CStream in(bytes);
    EXPECT_EQ(in.READINTEGER(), common::SCRIPT_RECORD_VERSION);
    // The block can only be read after the version has been consumed, as it follows it in the
    // record.
    const std::unique_ptr<common::CStream> stored = in.READSTREAMC();
    // The search runs over the inflated block: in the raw record, compression alone could hide the
    // text and the check would prove nothing about scrambling.
    EXPECT_EQ(stored->chars().find("show_message"), std::string_view::npos);
    std::string text;
    ASSERT_TRUE(common::unscrambledScriptText(*stored, text));
    EXPECT_EQ(text, "show_message('x')");
}

TEST(ScriptRecord, DamagedRecordsAreRefused)
{
    common::CStream wrongVersion;
    wrongVersion.WRITEINTEGER(401);
    // A block that holds no scrambled string: its length runs past its end.
    common::CStream notAString;
    notAString.WRITEINTEGER(400);
    common::CStream raw;
    raw.WRITEINTEGER(100);
    // Written as a proper compressed block, so that it is the string inside it that is wrong.
    notAString.WRITESTREAMC(raw);
    std::vector<std::uint8_t> cut = testing_support::recordBytes(RScriptRecord{.text = "abc"});
    // The block is the last part of the record, so the two bytes are lost from its end.
    cut.resize(cut.size() - 2);
    testing_support::expectRefused<RScriptRecord>({
        {"version", wrongVersion.bytes(), false},
        {"a text that is no string", notAString.bytes(), false},
        {"cut", cut, true},
    });
}

TEST(ScriptRecord, FuzzedRecordsNeverCrash)
{
    testing_support::fuzzRecord<RScriptRecord>(testing_support::recordBytes(RScriptRecord{.text = "x = 1;\r\ny = x"}),
                                               11, [](const RScriptRecord&) {});
}
