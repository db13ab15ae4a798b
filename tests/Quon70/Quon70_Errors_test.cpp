// Games with a runtime error played through the built runner program under each of the
// game's error settings: what the error box showed (answered through the test's answer, or
// read and clicked as a player does), what game_errors.log in the game's working folder holds,
// also on a full disk, and whether the game went on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Vorge/Velmora_Access.h"
#include "support/ErrorRecords.h"
#include "support/FileText.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

// A game of one room whose object runs STEP each step, with the error settings given.
gamewriter::RGame erringGame(const std::string& step, bool display, bool write, bool abort)
{
    gamewriter::RGame game;
    game.gameId = 4390;
    gamewriter::ROptions options;
    options.displayErrors = display;
    options.writeErrors = write;
    options.abortErrors = abort;
    game.options = gamewriter::OptionsBlock(options);
    rec::RObject controller;
    controller.events = {{0, 0, "t = 0;"}, {3, 0, step}};
    game.sections[gamewriter::SEC_OBJECTS] =
        gamewriter::RegistrySection(400, rec::slots("object", {rec::object(controller)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 60};
    room.instances = {{0, 0, 0, 100001}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
    return game;
}

// The same error in the second and third steps; a game that goes on notes it in a file
// of its own in the fifth and ends.
const std::string kTwoErrors =
    "t += 1;"
    "if (t == 2 || t == 3) zz = nosuchvar + 1;"
    "if (t == 5) { f = file_text_open_write('went_on.txt'); file_text_close(f); game_end(); }";

// The error as the box shows it and the file holds it.
const std::string kShown =
    "ERROR in\naction number 1\nof  Step Event\nfor object object0:\n\n"
    "Error in code at line 1:\n   t += 1;if (t == 2 || t == 3) zz = nosuchvar + 1;"
    "if (t == 5) { f = file_text_open_write('went_on.txt'); file_text_close(f); game_end(); }\n\n"
    "at position 35: Unknown variable nosuchvar";

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The buttons of the box as the box answered by a test names them.
constexpr const char* kEveryButton = "Ignore, Ignore all, End the game";
constexpr const char* kEndAlone = "End the game";

TEST(RunnerErrors, EachErrorSettingShowsWritesAndEndsAsItSays)
{
    struct Case {
        const char* name;
        bool display, write, abort;
        const char* answer;  // the test's answer to the box; nullptr: none named (Ignore)
        std::size_t boxes, written;
        bool wentOn;
        // The buttons the box offered and the one it was answered with.
        const char* buttons = kEveryButton;
        const char* answered = answer;
    };
    const Case cases[] = {
        {"no setting: the log only", false, false, false, nullptr, 0, 0, true},
        {"display, Ignore", true, false, false, "Ignore", 2, 0, true},
        {"display, Ignore all", true, false, false, "Ignore all", 1, 0, true},
        {"display, End the game", true, false, false, "End the game", 1, 0, false},
        {"write", false, true, false, nullptr, 0, 2, true},
        {"abort", false, false, true, nullptr, 0, 0, false},
        {"display and write, Ignore", true, true, false, "Ignore", 2, 2, true},
        // Where the game aborts on errors the box offers the end alone: Ignore cannot be chosen.
        {"all three", true, true, true, "Ignore", 1, 1, false, kEndAlone, "End the game"},
        {"display and abort", true, false, true, "Ignore all", 1, 0, false, kEndAlone, "End the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::CScratchFolder scratch;
        const fs::path file = fs::path(scratch.path()) / "erring.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(erringGame(kTwoErrors, c.display, c.write, c.abort), file.string()));
        testing_support::CScopedEnv answer{"VELMORA_ERROR_ANSWER",
                                           c.answer ? std::optional<std::string>(c.answer) : std::nullopt};
        const testing_support::RProgramRun run = testing_support::runProgram(QUON70_PROGRAM, {file.string()}, scratch.path());
        EXPECT_EQ(run.status, 0) << run.err;
        // Every error is in the log: both, or the first alone when it ended the game.
        EXPECT_EQ(count(run.err, "IN : Error_Show"), c.wentOn ? 2u : 1u) << run.err;
        const std::string box = "Error box: " + kShown + "\nButtons: " + c.buttons + "\nAnswered: ";
        EXPECT_EQ(count(run.err, box), c.boxes) << run.err;
        if (c.answer) EXPECT_EQ(count(run.err, box + c.answered + " IN : Error_Box"), c.boxes) << run.err;
        const fs::path written = fs::path(scratch.path()) / "game_errors.log";
        std::string expected;
        for (std::size_t i = 0; i < c.written; ++i) expected += kShown + "\n\n";
        if (c.written > 0) {
            const testing_support::RErrorRecords records =
                testing_support::readErrorRecords(testing_support::readFileText(written));
            EXPECT_EQ(records.text, expected);
            EXPECT_EQ(records.times.size(), c.written);
        } else {
            EXPECT_FALSE(fs::exists(written));
        }
        EXPECT_EQ(fs::exists(fs::path(scratch.path()) / "went_on.txt"), c.wentOn);
    }
}

// A fatal error says why in its box before the game ends, even where the game shows no
// errors.
TEST(RunnerErrors, AFatalErrorSaysWhyBeforeTheGameEnds)
{
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "last.v70";
    const std::string step =
        "t += 1;"
        "if (t == 2) room_goto_next();"
        "if (t == 5) { f = file_text_open_write('went_on.txt'); file_text_close(f); game_end(); }";
    ASSERT_TRUE(gamewriter::WriteGameFile(erringGame(step, false, false, false), file.string()));
    // The box offers the end alone: an answer of Ignore cannot keep the game going.
    testing_support::CScopedEnv answer{"VELMORA_ERROR_ANSWER", std::optional<std::string>("Ignore")};
    const testing_support::RProgramRun run = testing_support::runProgram(QUON70_PROGRAM, {file.string()}, scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count(run.err, "Error box: FATAL ERROR in\naction number 1\nof  Step Event\nfor object object0:\n\n"
                             "Moving to next room after the last room.\nButtons: End the game\nAnswered: End the game"),
              1u)
        << run.err;
    EXPECT_FALSE(fs::exists(fs::path(scratch.path()) / "went_on.txt"));
}

// On a full disk (a file size limit, its signal ignored) each record of game_errors.log is
// written whole or not at all: the records before stay as they were, a record that does not
// fit leaves no part of itself, a log that was not there is not made by a record that failed,
// and each record that failed is said once with its cause.
TEST(RunnerErrors, AFullDiskLeavesGameErrorsLogWithWholeRecordsOnly)
{
    // The line with the error is long, so that a record takes some 1,700 bytes.
    const std::string line = "t += 1; if (t <= 5) zz = nosuchvar + 1; // " + std::string(1600, 'p');
    const std::string step = line + "\nif (t == 8) game_end();";
    const std::string shown = "ERROR in\naction number 1\nof  Step Event\nfor object object0:\n\n"
                              "Error in code at line 1:\n   " + line + "\n\nat position " +
                              std::to_string(line.find("nosuchvar") + 1) + ": Unknown variable nosuchvar\n\n";
    const std::string small = "2026-12-01 10:00:00 ERROR in\nan earlier run\n\n";
    const std::string large = small + std::string(3000, 'e') + "\n\n";
    struct Row {
        const char* what;
        const std::string* before;  // nullptr: no log before
        int blocks;                 // the file size limit, in the 512-byte blocks the shell counts
        std::size_t whole;          // the records of the run the log holds after
    };
    const Row rows[] = {
        {"no log before, no room for one record", nullptr, 1, 0},
        {"no log before, room for two records", nullptr, 8, 2},
        {"a log before, room for two more records", &small, 8, 2},
        {"a log before, no room for one more record", &large, 8, 0},
    };
    constexpr std::size_t kErrors = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::CScratchFolder scratch;
        const fs::path game = fs::path(scratch.path()) / "erring.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(erringGame(step, false, true, false), game.string()));
        const fs::path log = fs::path(scratch.path()) / "game_errors.log";
        if (row.before) std::ofstream(log, std::ios::binary) << *row.before;
        // The limit and the ignored signal reach the runner through the shell that starts it;
        // what the runner says comes through a pipe, which the limit does not cut.
        testing_support::CProgramPlay runner(
            "/bin/sh", scratch.path(),
            {"-c", "ulimit -f " + std::to_string(row.blocks) + "; trap '' XFSZ; exec \"$0\" \"$1\"", QUON70_PROGRAM,
             game.string()});
        ASSERT_TRUE(runner.started());
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        EXPECT_EQ(count(runner.output(), "IN : Error_Show"), kErrors + (kErrors - row.whole)) << runner.output();
        EXPECT_EQ(count(runner.output(), "Could not write the error to game_errors.log: File too large"),
                  kErrors - row.whole)
            << runner.output();
        if (!row.before && row.whole == 0) {
            EXPECT_FALSE(fs::exists(log));
            continue;
        }
        const std::string text = testing_support::readFileText(log);
        const std::string earlier = row.before ? *row.before : "";
        ASSERT_TRUE(text.starts_with(earlier)) << text.substr(0, 200);
        const testing_support::RErrorRecords records = testing_support::readErrorRecords(text.substr(earlier.size()));
        std::string expected;
        for (std::size_t i = 0; i < row.whole; ++i) expected += shown;
        EXPECT_EQ(records.text, expected);
        EXPECT_EQ(records.times.size(), row.whole);
    }
}

// The box over the game, read and answered as a player does: where the game aborts on
// errors it offers only the button that ends the game, as a fatal error's box does; else
// all three. Its End the game ends the game.
TEST(RunnerErrors, TheBoxOfAGameThatAbortsOnErrorsOffersTheEndAlone)
{
    ASSERT_TRUE(testing_support::startAccessBus());
    const testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    const testing_support::CScopedEnv player{"VELMORA_NONINTERACTIVE", std::nullopt};
    const testing_support::CScopedEnv noAnswer{"VELMORA_ERROR_ANSWER", std::nullopt};
    struct Row {
        const char* what;
        bool abort;
        std::vector<std::string> buttons;
    };
    const Row rows[] = {
        {"the game goes on after errors", false, {"Ignore", "Ignore all", "End the game"}},
        {"the game aborts on errors", true, {"End the game"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::CScratchFolder scratch;
        const fs::path file = fs::path(scratch.path()) / "erring.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(erringGame(kTwoErrors, true, false, row.abort), file.string()));
        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        testing_support::CScreenReader screen(runner);
        ASSERT_TRUE(runner.started());
        const std::optional<testing_support::RControl> end = screen.waitFor("Error", "push button", "End the game");
        ASSERT_TRUE(end) << screen.describe() << runner.output();
        std::vector<std::string> buttons;
        std::vector<testing_support::RControl> shown = screen.controls("Error");
        std::sort(shown.begin(), shown.end(),
                  [](const testing_support::RControl& a, const testing_support::RControl& b) { return a.x < b.x; });
        for (const testing_support::RControl& c : shown)
            if (c.role == "push button") buttons.push_back(c.name);
        EXPECT_EQ(buttons, row.buttons) << screen.describe("Error");
        ASSERT_FALSE(shown.empty());
        ASSERT_TRUE(runner.waitForTopLevelAt(end->centreX(), end->centreY(), shown[0].x, shown[0].y, shown[0].width,
                                             shown[0].height));
        runner.clickOnScreen(end->centreX(), end->centreY());
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        EXPECT_FALSE(fs::exists(fs::path(scratch.path()) / "went_on.txt"));
    }
}

}  // namespace
