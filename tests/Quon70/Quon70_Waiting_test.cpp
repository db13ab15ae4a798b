// The windows the built runner waits in while the game waits for the player (the high-score
// table, the message box with its questions and text inputs, the error box and the game
// information): a signal ends the game from each as it ends it from play.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Bitmap.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

constexpr std::int32_t kRoomColour = 0x303030;  // 0xBBGGRR
constexpr const char* kInformationCaption = "How to play";

// A room of 400 x 440, big enough for the table and the box, whose controller opens the
// window with OPEN in its third step, once the room shows, and notes the game's end in
// ended.txt.
gamewriter::RGame waitingGame(const std::string& open)
{
    gamewriter::RGame game;
    game.gameId = 4410;
    rec::RObject controller;
    controller.events = {{0, 0, "t = 0; highscore_clear();"},
                         {3, 0, "t += 1; if (t == 3) { " + open + " }"},
                         {7, 3, "f = file_text_open_write('ended.txt'); file_text_close(f);"}};
    testing_support::placeOneObject(game, controller, {.caption = "waiting", .width = 400, .height = 440, .speed = 30, .color = kRoomColour});
    const std::string text = "{\\rtf1\\ansi\\pard Jump.\\par}";
    game.sections[gamewriter::SEC_HELP] = gamewriter::HelpRecord(
        {.caption = kInformationCaption, .width = 200, .height = 120, .text = {text.begin(), text.end()}});
    return game;
}

// Whether the game's window shows more than its room: a window drawn over it.
bool drawnOver(const common::CBitmap& shown)
{
    constexpr std::uint32_t room = 0x303030;
    int other = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) other += shown.rgbAt(x, y) != room;
    return other > 100;
}

}  // namespace

// One signal ends the game from each window it waits in, with the signal's exit status and
// the game's end event, as from play.
TEST(RunnerWaiting, ASignalEndsTheGameFromEachWindowItWaitsIn)
{
    // The toolkit's windows are shown, as to a player.
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    const testing_support::CScopedEnv noAnswer{"VELMORA_ERROR_ANSWER", std::nullopt};
    const testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    struct Row {
        const char* what;
        std::string open;
        // The title of the toolkit's window; none for those drawn in the game's window.
        const char* title;
        int signal;
    };
    const Row rows[] = {
        {"the high-score table asking a name", "highscore_show(100);", nullptr, SIGTERM},
        {"a message", "show_message('Hello');", nullptr, SIGINT},
        {"a question", "show_question('Go on?');", nullptr, SIGHUP},
        {"a string asked", "get_string('Name?', 'Kim');", nullptr, SIGTERM},
        {"a number asked", "get_integer('Age?', 9);", nullptr, SIGTERM},
        {"the error box", "show_error('Broken', false);", "Error", SIGTERM},
        {"the game information", "show_info();", kInformationCaption, SIGTERM},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::CScratchFolder scratch;
        const fs::path file = fs::path(scratch.path()) / "waiting.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(waitingGame(row.open), file.string()));
        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        if (row.title)
            ASSERT_TRUE(runner.waitForTitle(row.title)) << runner.output();
        else
            ASSERT_TRUE(runner.waitForTitle("waiting") && runner.waitForPicture(drawnOver)) << runner.output();
        ASSERT_EQ(::kill(runner.processId(), row.signal), 0);
        EXPECT_EQ(runner.finish(), 128 + row.signal) << runner.output();
        EXPECT_TRUE(fs::exists(fs::path(scratch.path()) / "ended.txt"));
    }
}
