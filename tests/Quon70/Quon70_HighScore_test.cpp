// The high-score table through the built runner program: a game killed while it adds
// scores leaves the table as it was or as it became, and the player types the name of a
// score that enters the table with real keys, told by the footer what they do.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Bitmap.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

// The table as "name=score;" ten times, written by the game into table.txt.
constexpr const char* kDumpTable =
    "f = file_text_open_write('table.txt');"
    "for (i = 1; i <= 10; i += 1)"
    "  file_text_write_string(f, highscore_name(i) + '=' + string(highscore_value(i)) + ';');"
    "file_text_close(f);";

// The (name, score) places of a dump; empty when it is not ten of them.
std::vector<std::pair<std::string, std::int32_t>> placesOf(const std::string& dump)
{
    std::vector<std::pair<std::string, std::int32_t>> places;
    for (std::size_t at = 0; at < dump.size();) {
        const std::size_t equals = dump.find('=', at), end = dump.find(';', at);
        if (equals == std::string::npos || end == std::string::npos || equals > end) return {};
        places.emplace_back(dump.substr(at, equals - at), std::stoi(dump.substr(equals + 1, end - equals - 1)));
        at = end + 1;
    }
    if (places.size() != 10) return {};
    return places;
}

// Counts the times the settings file was moved into place in FOLDER, as the store
// replaces it.
class CStoreReplaces {
public:
    explicit CStoreReplaces(const fs::path& folder) : watch(::inotify_init1(IN_CLOEXEC))
    {
        if (watch >= 0) ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO);
    }
    ~CStoreReplaces()
    {
        if (watch >= 0) ::close(watch);
    }
    CStoreReplaces(const CStoreReplaces&) = delete;
    CStoreReplaces& operator=(const CStoreReplaces&) = delete;
    bool ready() const { return watch >= 0; }
    // Blocks until the file was replaced COUNT times more; false when the watch fails.
    bool waitFor(int count)
    {
        alignas(inotify_event) char buffer[4096];
        while (count > 0) {
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            if (n <= 0) return false;
            for (char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if (e->len > 0 && std::string_view(e->name) == "current_user.settings") --count;
                at += sizeof(inotify_event) + e->len;
            }
        }
        return true;
    }

private:
    int watch;
};

// A game of one object, SHOWER, in a dark grey room of 400 x 440, which the table's panel
// (366 x 400) fits in at (17, 20).
gamewriter::RGame tableGame(std::int32_t gameId, const rec::RObject& shower)
{
    gamewriter::RGame game;
    game.gameId = gameId;
    testing_support::placeOneObject(game, shower, {.caption = "", .width = 400, .height = 440, .speed = 30, .color = 0x303030});
    return game;
}

}  // namespace

// Each start of the game first writes the table it finds, then adds ever higher scores
// until it is killed, after a few replaces of the store's file, at whatever point of the
// next insertion it has reached. Every table found is whole: the ten best of the scores
// added so far, each once, never some places moved and the rest not.
TEST(RunnerHighScore, AGameKilledWhileAddingScoresLeavesAWholeTable)
{
    constexpr int kKills = 30;
    testing_support::CScratchFolder scratch;
    const fs::path config = fs::path(scratch.path()) / "config";
    fs::create_directories(config);
    testing_support::CScopedEnv configDir{"VELMORA_CONFIG_DIR", config.string()};
    const fs::path game = fs::path(scratch.path()) / "adding.v70";
    const std::string adding = "n = highscore_value(1); while (true) { n += 1; highscore_add('p' + string(n), n); }";
    ASSERT_TRUE(
        gamewriter::WriteGameFile(testing_support::controllerGame(4401, kDumpTable + adding, ""), game.string()));
    std::int32_t best = 0;
    for (int round = 0; round <= kKills; ++round) {
        SCOPED_TRACE("start " + std::to_string(round));
        fs::remove(fs::path(scratch.path()) / "table.txt");
        CStoreReplaces replaces(config);
        ASSERT_TRUE(replaces.ready());
        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {game.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForFile("table.txt")) << runner.output();
        const std::string dump = testing_support::readFileText(fs::path(scratch.path()) / "table.txt");
        const auto places = placesOf(dump);
        ASSERT_EQ(places.size(), 10u) << dump;
        const std::int32_t top = places[0].second;
        EXPECT_GE(top, best) << dump;
        best = top;
        for (std::int32_t p = 0; p < 10; ++p) {
            const std::int32_t score = top - p;
            const auto expected =
                score > 0 ? std::pair{"p" + std::to_string(score), score} : std::pair{std::string("<nobody>"), 0};
            EXPECT_EQ(places[static_cast<std::size_t>(p)], expected) << "place " << p + 1 << " of " << dump;
        }
        if (round == kKills) break;
        ASSERT_TRUE(replaces.waitFor(1 + round % 4));
        ASSERT_EQ(::kill(runner.processId(), SIGKILL), 0);
        EXPECT_EQ(runner.finish(), -1);
    }
    EXPECT_GT(best, 10);
}

// The new score's name is typed in its place, shown as it is typed and stored once Return
// or Escape ends it; the next Return or Escape closes the table.
TEST(RunnerHighScore, ThePlayerTypesTheNameWithKeys)
{
    struct Case {
        const char* what;
        std::vector<unsigned long> after;  // keys after "Kim" is typed
        const char* title;
    };
    // The window library takes a key pressed again at the very moment it was released for
    // the key held down: between two presses of one key the test presses Shift, which
    // types nothing.
    const Case cases[] = {
        {"corrected, ended with Return, closed with Escape", {XK_BackSpace, XK_t, XK_Return, XK_Escape},
         "R:Kit,70,old|"},
        {"Escape keeps it empty, the next closes", {XK_Escape, XK_Shift_L, XK_Escape}, "R:,70,old|"},
        {"ended with Return, the next closes", {XK_Return, XK_Shift_L, XK_Return}, "R:Kim,70,old|"},
    };
    // The room is the window: the panel (366 x 400) stands at (17, 20), the name of
    // place 1 from 65 to 265 across it and 45 to 75 down, in place 1's red.
    constexpr int kLeft = 17 + 65, kRight = 17 + 265, kTop = 20 + 45, kBottom = 20 + 75;
    const auto redInName = [](const common::CBitmap& shown) {
        int red = 0;
        for (int y = kTop; y < kBottom && y < shown.height(); ++y)
            for (int x = kLeft; x < kRight && x < shown.width(); ++x) {
                const std::uint32_t c = shown.rgbAt(x, y);
                if ((c >> 16 & 0xFF) > 160 && (c >> 8 & 0xFF) < 96 && (c & 0xFF) < 96) ++red;
            }
        return red;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::CScratchFolder scratch;
        testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", scratch.path()};
        const gamewriter::RGame game =
            tableGame(4402, {.events = {{0, 0,
                                         "highscore_clear(); highscore_add('old', 50);"
                                         "window_set_caption('table'); highscore_show(70);"
                                         "room_caption = 'R:' + highscore_name(1) + ',' + string(highscore_value(1))"
                                         "  + ',' + highscore_name(2) + '|';"}}});
        const fs::path file = fs::path(scratch.path()) / "naming.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(game, file.string()));

        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("table")) << runner.output();
        // The caret stands alone in the name's place until the name is typed.
        int caret = 0;
        ASSERT_TRUE(
            runner.waitForPicture([&](const common::CBitmap& shown) { return (caret = redInName(shown)) > 0; }));
        runner.type("Kim");
        EXPECT_TRUE(runner.waitForPicture([&](const common::CBitmap& shown) { return redInName(shown) > 3 * caret; }))
            << "the typed name is shown";
        for (unsigned long key : c.after) {
            runner.key(key, true);
            runner.key(key, false);
        }
        EXPECT_TRUE(runner.waitForTitle(c.title)) << runner.windowText("WM_NAME") << "\n" << runner.output();
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
    }
}

// While the name is typed, the footer says what Return and Escape do then, a longer line
// than the closing hint it says once the name is given.
TEST(RunnerHighScore, TheFooterSaysWhatTheKeysDoWhileTheNameIsTyped)
{
    testing_support::CScratchFolder scratch;
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", scratch.path()};
    // The table opens once the room shows, over it.
    const gamewriter::RGame game = tableGame(
        4403, {.events = {{0, 0, "highscore_clear(); t = 0;"},
                          {3, 0, "t += 1; if (t == 3) { window_set_caption('table'); highscore_show(70); }"}}});
    const fs::path file = fs::path(scratch.path()) / "footer.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(game, file.string()));

    // The footer's black letters stand 20 above the panel's bottom (at 420): the columns
    // from the first to the last that hold one; 0 without any.
    const auto footerWidth = [](const common::CBitmap& shown) {
        int first = shown.width(), last = -1;
        for (int y = 398; y < 420 && y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if ((shown.rgbAt(x, y) & 0xE0E0E0) == 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return last < 0 ? 0 : last - first + 1;
    };
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("table")) << runner.output();
    int typing = 0, closing = 0;
    ASSERT_TRUE(runner.waitForPicture([&](const common::CBitmap& shown) { return (typing = footerWidth(shown)) > 0; }));
    runner.key(XK_Return, true);
    runner.key(XK_Return, false);
    EXPECT_TRUE(runner.waitForPicture([&](const common::CBitmap& shown) {
        closing = footerWidth(shown);
        return closing > 0 && closing != typing;
    })) << typing;
    EXPECT_GT(2 * typing, 3 * closing) << "the footer while the name is typed is not the closing hint";
    runner.key(XK_Escape, true);
    runner.key(XK_Escape, false);
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
}
