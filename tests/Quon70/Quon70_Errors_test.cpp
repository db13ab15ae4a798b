// Games with a runtime error played through the built runner program under each of the
// game's error settings: what the error box showed (answered through the test's answer),
// what game_errors.log in the game's working folder holds, and whether the game went on.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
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

TEST(RunnerErrors, EachErrorSettingShowsWritesAndEndsAsItSays)
{
    struct Case {
        const char* name;
        bool display, write, abort;
        const char* answer;  // the test's answer to the box; nullptr: none named (Ignore)
        std::size_t boxes, written;
        bool wentOn;
    };
    const Case cases[] = {
        {"no setting: the log only", false, false, false, nullptr, 0, 0, true},
        {"display, Ignore", true, false, false, "Ignore", 2, 0, true},
        {"display, Ignore all", true, false, false, "Ignore all", 1, 0, true},
        {"display, End the game", true, false, false, "End the game", 1, 0, false},
        {"write", false, true, false, nullptr, 0, 2, true},
        {"abort", false, false, true, nullptr, 0, 0, false},
        {"display and write, Ignore", true, true, false, "Ignore", 2, 2, true},
        {"all three", true, true, true, "Ignore", 1, 1, false},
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
        EXPECT_EQ(count(run.err, "Error box: " + kShown), c.boxes) << run.err;
        if (c.answer && c.boxes > 0) EXPECT_EQ(count(run.err, std::string("Answered: ") + c.answer), c.boxes) << run.err;
        const fs::path written = fs::path(scratch.path()) / "game_errors.log";
        std::string expected;
        for (std::size_t i = 0; i < c.written; ++i) expected += kShown + "\n\n";
        if (c.written > 0)
            EXPECT_EQ(testing_support::readFileText(written), expected);
        else
            EXPECT_FALSE(fs::exists(written));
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
                             "Moving to next room after the last room.\nAnswered: End the game"),
              1u)
        << run.err;
    EXPECT_FALSE(fs::exists(fs::path(scratch.path()) / "went_on.txt"));
}

}  // namespace
