// Help_Main_test.cpp: the game information's record, old and new, damaged, and as the
// runner reads it.
#include "Help/Help_Main.h"

#include <gtest/gtest.h>

#include <random>

#include "support/ImageRecords.h"
#include "support/RunnerReadback.h"

using namespace vorge;

namespace {

// Takes the game information through its record in both directions: HELP_SAVE writes the global
// HELP_SETTINGS, HELP_LOAD fills it again and HELP_SKIP only moves past a record. The tests
// compare exact bytes, a project round trip, what the runner reads, an older layout and damaged
// input. Because the settings are global, HELP_INIT resets them around each test.
class Help : public testing::Test {
protected:
    void SetUp() override { HELP_INIT(); }
    void TearDown() override { HELP_INIT(); }
};

// Saves whatever HELP_SETTINGS holds at the moment of the call, so set the fields first; true
// gives the form the runner reads, false the project's.
std::vector<std::uint8_t> recordOf(bool forGame)
{
    common::CStream s;
    EXPECT_TRUE(HELP_SAVE(s, forGame));
    return s.bytes();
}

}  // namespace

TEST_F(Help, ANewGamesRecord)
{
    const std::vector<std::uint8_t> bytes = recordOf(false);
    // Little-endian: version 0x0258 = 600, colour 0x80000018, mimic 1, then 16, the length of
    // "Game Information".
    const std::vector<std::uint8_t> head = {0x58, 0x02, 0, 0, 0x18, 0, 0, 0x80, 1, 0, 0, 0, 0x10, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 16), head);
    common::CStream s(bytes);
    // Byte 12 is where the caption's length starts, which READSTRING needs to read first.
    s.setPosition(12);
    EXPECT_EQ(s.READSTRING(), "Game Information");
    for (const std::int32_t v : {-1, -1, 600, 400, 1, 1, 0, 1}) EXPECT_EQ(s.READINTEGER(), v);
    EXPECT_EQ(s.READSTRING(), HELP_EMPTYTEXT);
    EXPECT_EQ(s.remaining(), 0);
}

// Every setting of the information, none at its new game's value, reaches the runner as the
// editor holds it: one record, written from a project read back into the editor.
TEST_F(Help, EverySettingReadsBackThroughTheRunner)
{
    HELP_SETTINGS = common::RHelpRecord{.color = 0x123456,
                                        .mimic = false,
                                        .caption = "About",
                                        .left = 12,
                                        .top = 34,
                                        .width = 320,
                                        .height = 240,
                                        .border = false,
                                        .sizeable = false,
                                        .onTop = true,
                                        .modal = false,
                                        .text = "{\\rtf1 " + std::string(3000, 'a') + "}"};
    const common::RHelpRecord edited = HELP_SETTINGS;
    common::CStream project(recordOf(false));
    // The project bytes are already taken, so after this reset the edited values can only come
    // back through HELP_LOAD.
    HELP_INIT();
    ASSERT_TRUE(HELP_LOAD(project));
    EXPECT_EQ(HELP_SETTINGS, edited);
    const std::vector<std::uint8_t> game = recordOf(true);
    EXPECT_LT(game.size(), recordOf(false).size());
    testing_support::RRunnerHelp read;
    ASSERT_TRUE(testing_support::readRunnerHelp(game, read));
    EXPECT_EQ(read, edited);
}

TEST_F(Help, OldAndNewRecordsLoadAndSkip)
{
    HELP_SETTINGS.top = 5;
    HELP_SETTINGS.color = 0x123456;
    HELP_SETTINGS.text = "text";
    const std::vector<std::uint8_t> current = recordOf(false);
    common::CStream old;
    // Version 430 holds just a colour, the mimic flag and the text as a stream; it has no caption
    // or window fields.
    old.WRITEINTEGER(430);
    old.WRITEINTEGER(0xFF);
    old.WRITEBOOLEAN(false);
    common::CStream text(std::vector<std::uint8_t>{'o', 'l', 'd'});
    old.WRITESTREAM(text);

    HELP_INIT();
    EXPECT_EQ(HELP_SETTINGS.text, HELP_EMPTYTEXT);
    common::CStream in(current);
    ASSERT_TRUE(HELP_LOAD(in));
    EXPECT_EQ(HELP_SETTINGS.top, 5);
    EXPECT_EQ(HELP_SETTINGS.color, 0x123456);
    EXPECT_EQ(HELP_SETTINGS.text, "text");

    old.setPosition(0);
    ASSERT_TRUE(HELP_LOAD(old));
    // The load before left top at 5; a field the old record lacks must fall back to its default,
    // not keep the earlier value.
    EXPECT_EQ(HELP_SETTINGS.top, -1);
    EXPECT_EQ(HELP_SETTINGS.caption, "Game Information");
    EXPECT_FALSE(HELP_SETTINGS.mimic);
    EXPECT_EQ(HELP_SETTINGS.text, "old");

    old.setPosition(0);
    ASSERT_TRUE(HELP_SKIP(old));
    EXPECT_EQ(old.remaining(), 0);
    EXPECT_EQ(HELP_SETTINGS.text, "old");
}

TEST_F(Help, DamagedRecordsFail)
{
    const std::vector<std::uint8_t> good = recordOf(false);
    std::vector<std::uint8_t> cut = good;
    cut.resize(cut.size() - 3);
    std::vector<std::uint8_t> wrongVersion = good;
    // Turns version 600 into 601, which must be refused.
    wrongVersion[0] = 0x59;
    for (const auto& bytes : {cut, wrongVersion}) {
        common::CStream in(bytes);
        EXPECT_FALSE(HELP_LOAD(in));
        common::CStream again(bytes);
        EXPECT_FALSE(HELP_SKIP(again));
    }
    // The fixed seed repeats the same mutations on each run, so a failing round can be reproduced.
    std::mt19937 random(17);
    for (int round = 0; round < 300; ++round) {
        common::CStream in(testing_support::mutated(good, random, round));
        // The result is ignored because a mutated record may still be valid; the load only has to
        // return.
        HELP_LOAD(in);
    }
}
