// High-score table: places, ordering, the store key of each game, the entry encoding and
// the display loop with scripted events.
#include "Modal/Run_Score.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
    for (const Add& a : adds) EXPECT_EQ(HIGHSCORE_INSERT(a.name, a.score).place, a.place) << a.name;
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

// Events for the display from a list; once it is used up, a close request, then nothing
// pending, so that the display's taking of every pending event ends.
std::function<RScoreInput()> scripted(const std::vector<RScoreInput>& events, std::size_t& next)
{
    return [&events, &next, after = 0]() mutable {
        if (next < events.size()) return events[next++];
        return RScoreInput{after++ % 2 == 0 ? TScoreEvent::Close : TScoreEvent::None};
    };
}

std::vector<RScoreInput> typed(std::string_view text)
{
    std::vector<RScoreInput> events;
    for (char c : text) events.push_back({TScoreEvent::Character, c});
    return events;
}

std::vector<RScoreInput> operator+(std::vector<RScoreInput> a, const std::vector<RScoreInput>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<RScoreInput> kReturn = {{TScoreEvent::Return}}, kEscape = {{TScoreEvent::Escape}},
                               kBackspace = {{TScoreEvent::Backspace}}, kClose = {{TScoreEvent::Close}},
                               kNone = {{TScoreEvent::None}}, kOther = {{TScoreEvent::Other}};

TEST_F(HighScores, ShowInsertsDrawsAndClosesOnRequest)
{
    test::CRecordingDevice& d = test::freshGraphics();
    // The default font lives for the whole run: made by an earlier test without a device,
    // it has no texture to draw the table with.
    if (CFont* font = DEFFONT()) font->INITTEXTURE();
    HIGHSCORE_ADD("old", 50);
    // Return ends the (empty) name; the table stays until Escape closes it, and takes no
    // event after that.
    const std::vector<RScoreInput> events = kOther + kNone + kOther + kReturn + kNone + kOther + kEscape;
    std::size_t next = 0;
    EXPECT_TRUE(HIGHSCORE_SHOW_WITH(60, scripted(events, next)));
    EXPECT_EQ(next, events.size());
    EXPECT_EQ(HIGHSCORE_NAME(1), "");
    EXPECT_EQ(HIGHSCORE_VALUE(1), 60);
    EXPECT_EQ(HIGHSCORE_NAME(2), "old");
    EXPECT_FALSE(d.draws.empty());

    // A score that does not enter asks no name: Return closes at once, nothing changes.
    next = 0;
    const std::vector<RScoreInput> closing = typed("zz") + kReturn;
    EXPECT_TRUE(HIGHSCORE_SHOW_WITH(0, scripted(closing, next)));
    EXPECT_EQ(next, closing.size());
    EXPECT_EQ(HIGHSCORE_VALUE(3), 0);
    EXPECT_EQ(HIGHSCORE_NAME(1), "");
    EXPECT_EQ(HIGHSCORE_VALUE(1), 60);
}

// A signal closes the table whenever it asks for an event: the table ends at the first
// close, with the name typed so far stored.
TEST_F(HighScores, ATableAskedToCloseAgainAndAgainEndsAtTheFirst)
{
    test::freshGraphics();
    if (CFont* font = DEFFONT()) font->INITTEXTURE();
    HIGHSCORE_CLEAR();
    const std::vector<RScoreInput> name = typed("Jo");
    std::size_t asked = 0;
    EXPECT_TRUE(HIGHSCORE_SHOW_WITH(70, [&] {
        ++asked;
        return asked <= name.size() ? name[asked - 1] : RScoreInput{TScoreEvent::Close};
    }));
    EXPECT_EQ(asked, name.size() + 1);
    EXPECT_EQ(HIGHSCORE_NAME(1), "Jo");
    EXPECT_EQ(HIGHSCORE_VALUE(1), 70);
}

// The name is typed in the entry's place and stored with the score once it ends; until
// then the stored table is the one before.
TEST_F(HighScores, ShowAsksTheNameOfAScoreThatEnters)
{
    test::freshGraphics();
    if (CFont* font = DEFFONT()) font->INITTEXTURE();
    struct Case {
        const char* what;
        std::vector<RScoreInput> events;
        std::string stored;
    };
    const Case cases[] = {
        {"Return ends the name", typed("Ann") + kReturn + kReturn, "Ann"},
        {"Backspace takes the last back", typed("Bob") + kBackspace + kBackspace + typed("x") + kReturn + kEscape,
         "Bx"},
        {"Backspace on nothing", kBackspace + typed("C") + kReturn + kReturn, "C"},
        {"Escape keeps it empty", typed("Zed") + kEscape + kReturn, ""},
        {"the close button keeps what was typed", typed("Al") + kClose, "Al"},
        {"the close button after the name", typed("Di") + kReturn + kClose, "Di"},
        {"control characters are not typed", typed("a\tb\x7f\rc") + kReturn + kReturn, "abc"},
        {"other scripts' bytes are", typed("\xe9t\xe9") + kReturn + kReturn, "\xe9t\xe9"},
        {"the name is cut at its most", typed(std::string(kScoreNameMax + 9, 'n')) + kReturn + kReturn,
         std::string(kScoreNameMax, 'n')},
        {"keys after the close change nothing", typed("Ed") + kReturn + kReturn + typed("!") + kBackspace, "Ed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HIGHSCORE_CLEAR();
        HIGHSCORE_ADD("top", 90);
        std::size_t next = 0;
        const std::function<RScoreInput()> events = scripted(c.events, next);
        bool storedEarly = false;
        const common::RFileWrite written = HIGHSCORE_SHOW_WITH(70, [&] {
            // Nothing is stored while the first characters are typed.
            if (next > 0 && next < 2) storedEarly = storedEarly || HIGHSCORE_VALUE(2) != 0;
            return events();
        });
        EXPECT_TRUE(written);
        EXPECT_FALSE(storedEarly);
        EXPECT_EQ(HIGHSCORE_NAME(1), "top");
        EXPECT_EQ(HIGHSCORE_NAME(2), c.stored);
        EXPECT_EQ(HIGHSCORE_VALUE(2), 70);
        EXPECT_EQ(HIGHSCORE_VALUE(3), 0);
    }
}

// Every change writes the whole table in one replace of the store's file: a store that
// cannot be written changes nothing and says why.
TEST_F(HighScores, AFailedWriteChangesNothingAndGivesItsCause)
{
    ASSERT_TRUE(HIGHSCORE_ADD("kept", 40));
    const std::string file = folder / "current_user.settings";
    const std::string temporary = file + ".tmp" + std::to_string(::getpid());
    std::filesystem::create_directory(temporary);
    struct Case {
        const char* what;
        std::function<common::RFileWrite()> change;
    };
    const Case cases[] = {
        {"add", [] { return HIGHSCORE_ADD("new", 80); }},
        {"insert", [] { return HIGHSCORE_INSERT("new", 80).written; }},
        {"clear", [] { return HIGHSCORE_CLEAR(); }},
        {"set", [] { return SETALL(1, "new", 80); }},
        {"show", [] {
             test::freshGraphics();
             const std::vector<RScoreInput> events = typed("new") + kReturn + kReturn;
             std::size_t next = 0;
             return HIGHSCORE_SHOW_WITH(80, scripted(events, next));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const common::RFileWrite written = c.change();
        EXPECT_FALSE(written);
        EXPECT_EQ(written.cause(), std::strerror(written.error));
        EXPECT_EQ(HIGHSCORE_WRITEFAILURE(written),
                  "Failed to save the high-score table to file " + file + ": " + written.cause());
        EXPECT_EQ(HIGHSCORE_NAME(1), "kept");
        EXPECT_EQ(HIGHSCORE_VALUE(1), 40);
        EXPECT_EQ(HIGHSCORE_VALUE(2), 0);
    }
    EXPECT_EQ(HIGHSCORE_INSERT("new", 80).place, 0);
    std::filesystem::remove(temporary);
    EXPECT_EQ(HIGHSCORE_INSERT("new", 80).place, 1);

    // A folder that cannot be made names the system's reason.
    std::ofstream(folder / "plain") << "x";
    CScopedEnv blocked("VELMORA_CONFIG_DIR", folder / "plain/sub");
    HIGHSCORE_STORE_RESET();
    EXPECT_EQ(HIGHSCORE_ADD("x", 5).cause(), "Not a directory");
}

// One insertion is one replace of the file: a reader sees the old table or the new one,
// never one place moved and the next not yet.
TEST_F(HighScores, EachChangeReplacesTheFileOnce)
{
    for (std::int32_t s = 10; s <= 100; s += 10) ASSERT_TRUE(HIGHSCORE_ADD("n" + std::to_string(s), s));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.path().c_str(), IN_MOVED_TO), 0);
    // The renames of the store's file into place since the last call.
    const auto replaced = [&] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if (e->len > 0 && std::string_view(e->name) == "current_user.settings") ++count;
                at += sizeof(inotify_event) + e->len;
            }
        return count;
    };
    struct Case {
        const char* what;
        std::function<common::RFileWrite()> change;
        int replaces;
    };
    const Case cases[] = {
        {"an insertion at the top", [] { return HIGHSCORE_ADD("best", 1000); }, 1},
        {"an insertion in the middle", [] { return HIGHSCORE_ADD("mid", 55); }, 1},
        {"a score that does not enter", [] { return HIGHSCORE_ADD("low", 1); }, 0},
        {"a clear", [] { return HIGHSCORE_CLEAR(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.change());
        EXPECT_EQ(replaced(), c.replaces);
    }
    ::close(watch);
    for (const auto& [name, score] : table()) EXPECT_EQ(score, 0) << name;
}
