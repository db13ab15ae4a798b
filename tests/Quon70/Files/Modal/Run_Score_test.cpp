// High-score table: places, ordering, the store key of each game, the entry encoding and
// the display loop with scripted events.
#include "Modal/Run_Score.h"

#include <gtest/gtest.h>

#include <random>

#include "../Graphics/Graphics_Recorder.h"
#include "Font/Font_Class.h"
#include "Font/Graphics_Text.h"
#include "Global/Run_Global.h"
#include "Support/Support_Settings.h"
#include "support/ScratchFolder.h"

using namespace quon;
using testing_support::CScopedEnv;
using testing_support::CScratchFolder;

namespace {

// Each test gets its own settings folder and game id 7, with the display settings back
// at their first values.
class HighScores : public ::testing::Test {
protected:
    void SetUp() override
    {
        HIGHSCORE_STORE_RESET();
        GAME_ID = 7;
    }
    void TearDown() override
    {
        HIGHSCORE_STORE_RESET();
        HIGHSCORE_NOBODY = "<nobody>";
        GAME_ID = 0;
    }

    // (name, score) of places 1 to 10.
    static std::vector<std::pair<std::string, std::int32_t>> table()
    {
        std::vector<std::pair<std::string, std::int32_t>> t;
        for (std::int32_t p = 1; p <= 10; ++p) t.emplace_back(HIGHSCORE_NAME(p), HIGHSCORE_VALUE(p));
        return t;
    }

    CScratchFolder folder;
    CScopedEnv config{"VELMORA_CONFIG_DIR", folder.path()};
};

}  // namespace

TEST_F(HighScores, FreshTableIsEmptyPlaces)
{
    for (const auto& [name, score] : table()) {
        EXPECT_EQ(name, "<nobody>");
        EXPECT_EQ(score, 0);
    }
    for (std::int32_t p : {0, 11, -3}) {
        EXPECT_EQ(HIGHSCORE_VALUE(p), 0);
        EXPECT_EQ(HIGHSCORE_NAME(p), "<nobody>");
    }
    // Reading writes nothing.
    common::CSettingsStore reg;
    EXPECT_FALSE(reg.keyExists("\\Software\\Velmora\\Scores\\7"));
}

TEST_F(HighScores, InsertionOrder)
{
    struct Add {
        const char* name;
        std::int32_t score;
        std::int32_t place;
    };
    const Add adds[] = {{"a", 100, 1}, {"b", 50, 2}, {"c", 100, 2}, {"zero", 0, 0}, {"minus", -5, 0}};
    for (const Add& a : adds) EXPECT_EQ(HIGHSCORE_INSERT(a.name, a.score), a.place) << a.name;
    auto t = table();
    EXPECT_EQ(t[0], (std::pair<std::string, std::int32_t>{"a", 100}));
    EXPECT_EQ(t[1], (std::pair<std::string, std::int32_t>{"c", 100}));
    EXPECT_EQ(t[2], (std::pair<std::string, std::int32_t>{"b", 50}));
    EXPECT_EQ(t[3], (std::pair<std::string, std::int32_t>{"<nobody>", 0}));

    for (std::int32_t s = 10; s <= 80; s += 10) HIGHSCORE_ADD("n" + std::to_string(s), s);
    EXPECT_EQ(HIGHSCORE_VALUE(10), 20);
    // Not above the tenth: nothing changes. Better than all: the old tenth drops out.
    HIGHSCORE_ADD("low", 20);
    EXPECT_EQ(HIGHSCORE_NAME(10), "n20");
    HIGHSCORE_ADD("best", 1000);
    t = table();
    EXPECT_EQ(t[0].first, "best");
    EXPECT_EQ(t[9], (std::pair<std::string, std::int32_t>{"n30", 30}));
}

TEST_F(HighScores, EachGameHasItsOwnKey)
{
    HIGHSCORE_ADD("seven", 70);
    common::CSettingsStore reg;
    std::string stored;
    ASSERT_TRUE(reg.openKey("\\Software\\Velmora\\Scores\\7", false));
    ASSERT_TRUE(reg.readString("Rank1", stored));
    EXPECT_EQ(stored, ENCODESCORE("seven", 70));

    GAME_ID = 8;
    EXPECT_EQ(HIGHSCORE_VALUE(1), 0);
    HIGHSCORE_ADD("eight", 80);
    EXPECT_EQ(HIGHSCORE_NAME(1), "eight");
    // A value copied from game 7's key does not read back as game 7's entry.
    reg.closeKey();
    ASSERT_TRUE(reg.openKey("\\Software\\Velmora\\Scores\\8", false));
    ASSERT_TRUE(reg.writeString("Rank2", stored));
    EXPECT_FALSE(HIGHSCORE_NAME(2) == "seven" && HIGHSCORE_VALUE(2) == 70);
    GAME_ID = 7;
    EXPECT_EQ(HIGHSCORE_NAME(1), "seven");
    EXPECT_EQ(HIGHSCORE_VALUE(1), 70);
}

TEST_F(HighScores, ClearWritesTheCurrentEmptyName)
{
    HIGHSCORE_ADD("x", 5);
    HIGHSCORE_NOBODY = "---";
    HIGHSCORE_CLEAR();
    HIGHSCORE_NOBODY = "<nobody>";
    for (const auto& [name, score] : table()) {
        EXPECT_EQ(name, "---");
        EXPECT_EQ(score, 0);
    }
}

TEST_F(HighScores, EntryEncoding)
{
    struct Case {
        std::string name;
        std::int32_t score;
        std::string back;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"Ann", 123456789, "Ann"},
        {"low", -42, "low"},
        {"max", 2147483647, "max"},
        {std::string("\0\xff#", 3), -2147483647 - 1, std::string("\0\xff#", 3)},
        {std::string(300, 'q'), 9, std::string(240, 'q')},
    };
    for (const Case& c : cases) {
        const std::string text = ENCODESCORE(c.name, c.score);
        EXPECT_EQ(text.size(), 2 * (16 + c.back.size()));
        std::string name;
        std::int32_t score = 0;
        ASSERT_TRUE(DECODESCORE(text, name, score));
        EXPECT_EQ(name, c.back);
        EXPECT_EQ(score, c.score);
    }
    // The text depends on the game.
    const std::string seven = ENCODESCORE("Ann", 5);
    GAME_ID = 263;
    EXPECT_NE(ENCODESCORE("Ann", 5), seven);
}

TEST_F(HighScores, DamagedEntriesReadAsEmptyPlaces)
{
    const std::string good = ENCODESCORE("Bob", 77);
    const std::string damaged[] = {
        "",
        good.substr(0, 31),
        good.substr(0, good.size() - 1),
        good.substr(0, 10) + "a" + good.substr(11),
        good + std::string(2 * 240, good[0]),
    };
    common::CSettingsStore reg;
    ASSERT_TRUE(reg.openKey("\\Software\\Velmora\\Scores\\7", true));
    for (const std::string& text : damaged) {
        std::string name = "keep";
        std::int32_t score = 3;
        EXPECT_FALSE(DECODESCORE(text, name, score));
        EXPECT_EQ(name, "keep");
        EXPECT_EQ(score, 3);
        ASSERT_TRUE(reg.writeString("Rank4", text));
        EXPECT_EQ(HIGHSCORE_NAME(4), "<nobody>");
        EXPECT_EQ(HIGHSCORE_VALUE(4), 0);
    }
    // A value of another type is an empty place too.
    ASSERT_TRUE(reg.writeInteger("Rank5", 99));
    EXPECT_EQ(HIGHSCORE_VALUE(5), 0);
}

TEST_F(HighScores, DecodeFuzz)
{
    std::mt19937 rng(12);
    const std::string good = ENCODESCORE("fuzz", 1234);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        if (round % 2 == 0) {
            text.resize(rng() % 80);
            for (char& c : text) c = static_cast<char>(rng());
        } else {
            text = good;
            for (int k = 0; k < 3; ++k) text[rng() % text.size()] = static_cast<char>(rng());
        }
        std::string name;
        std::int32_t score = 0;
        if (DECODESCORE(text, name, score)) {
            EXPECT_LE(name.size(), kScoreNameMax);
        }
    }
}

TEST_F(HighScores, ShowInsertsDrawsAndClosesOnRequest)
{
    test::CRecordingDevice& d = test::freshGraphics();
    // The default font lives for the whole run: made by an earlier test without a device,
    // it has no texture to draw the table with.
    if (CFont* font = DEFFONT()) font->INITTEXTURE();
    HIGHSCORE_ADD("old", 50);
    std::vector<TScoreEvent> events = {TScoreEvent::Other, TScoreEvent::None, TScoreEvent::Other,
                                       TScoreEvent::Close, TScoreEvent::None};
    std::size_t next = 0;
    HIGHSCORE_SHOW_WITH(60, [&] { return next < events.size() ? events[next++] : TScoreEvent::Close; });
    EXPECT_EQ(next, events.size());
    EXPECT_EQ(HIGHSCORE_NAME(1), "");
    EXPECT_EQ(HIGHSCORE_VALUE(1), 60);
    EXPECT_EQ(HIGHSCORE_NAME(2), "old");
    EXPECT_FALSE(d.draws.empty());

    // A score that does not enter changes nothing.
    next = 3;
    HIGHSCORE_SHOW_WITH(0, [&] { return next < events.size() ? events[next++] : TScoreEvent::Close; });
    EXPECT_EQ(HIGHSCORE_VALUE(3), 0);
    EXPECT_EQ(HIGHSCORE_VALUE(1), 60);
}
