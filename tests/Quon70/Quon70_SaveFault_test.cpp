// A game that saves itself, or writes a file of its own, where the file cannot be made: a
// full disk (a file size limit, with the signal of going past it ignored, as a full disk only
// makes writes fail) or a file its owner made read-only. The runner says why and keeps any
// earlier file byte for byte. What killed writes left in its folder goes with its first
// write there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

// The file size limit of the full disk, in the 512-byte blocks the shell counts: 45,056 bytes.
constexpr int kFullDiskBlocks = 88;

constexpr const char* kSave = "game_save('g.sav');";
constexpr const char* kText = "f = file_text_open_write('g.sav'); file_text_write_string(f, global.big); file_text_close(f);";
constexpr const char* kBinary =
    "f = file_bin_open('g.sav', 1); for (i = 0; i < 50000; i += 1) file_bin_write_byte(f, 120); file_bin_close(f);";

// One object writes more than the limit holds with CODE, then says so in the caption.
gamewriter::RGame savingGame(const std::string& code)
{
    gamewriter::RGame game;
    game.gameId = 4343;
    rec::RObject saver;
    saver.events = {{0, 0, "global.big = string_repeat('x', 200000); " + code + " room_caption = 'saved';"}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(saver)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 60, .color = 0x603010};
    room.instances.push_back({0, 0, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
    return game;
}

}  // namespace

TEST(RunnerSaveFault, AFailedSaveKeepsTheEarlierSaveAndSaysWhy)
{
    struct Row {
        const char* what;
        const char* code;
        bool earlier;
        bool readOnly;
        bool fullDisk;
        const char* told;
    };
    const Row rows[] = {
        {"full disk over an earlier save", kSave, true, false, true, "Failed to save game to file g.sav: File too large"},
        {"full disk without an earlier save", kSave, false, false, true, "Failed to save game to file g.sav: File too large"},
        {"read-only earlier save", kSave, true, true, false, "Failed to save game to file g.sav: Permission denied"},
        {"text file on a full disk over an earlier one", kText, true, false, true, "Error closing file. File too large"},
        {"text file on a full disk without an earlier one", kText, false, false, true, "Error closing file. File too large"},
        {"binary file on a full disk over an earlier one", kBinary, true, false, true, "Error closing file. File too large"},
        {"read-only earlier text file", kText, true, true, false, "Error opening file for writing. Permission denied"},
    };
    const std::string earlier(41600, 'e');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::CScratchFolder scratch;
        const fs::path game = fs::path(scratch.path()) / "game.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(savingGame(row.code), game.string()));
        const fs::path save = fs::path(scratch.path()) / "g.sav";
        if (row.earlier) std::ofstream(save, std::ios::binary) << earlier;
        if (row.readOnly) fs::permissions(save, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // The limit and the ignored signal reach the runner through the shell that starts it.
        const std::string limit = row.fullDisk ? "ulimit -f " + std::to_string(kFullDiskBlocks) + "; " : "";
        testing_support::CProgramPlay runner(
            "/bin/sh", scratch.path(), {"-c", limit + "trap '' XFSZ; exec \"$0\" \"$1\"", QUON70_PROGRAM, game.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("saved")) << runner.output();
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        EXPECT_NE(runner.output().find(row.told), std::string::npos) << runner.output();
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch.path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, row.earlier ? (std::vector<std::string>{"g.sav", "game.v70"}) : std::vector<std::string>{"game.v70"});
        if (row.earlier) {
            EXPECT_EQ(testing_support::readFileText(save.string()), earlier);
        }
    }
}

// What killed writes left in a game's folder (the temporary files of processes that have
// ended) goes with the game's first write there, whatever file it writes; the temporary file
// of a process still running stays.
TEST(RunnerSaveFault, AGamesFirstWriteInItsFolderRemovesWhatKilledWritesLeft)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string ended = std::to_string(child);
    const std::string running = "live.txt.tmp" + std::to_string(::getpid());
    struct Row {
        const char* what;
        const char* code;
        const char* written;
    };
    const Row rows[] = {
        {"an ini file", "ini_open('first.ini'); ini_write_real('s', 'k', 1); ini_close();", "first.ini"},
        {"a text file", "f = file_text_open_write('first.txt'); file_text_close(f);", "first.txt"},
        {"a saved game", "game_save('first.sav');", "first.sav"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::CScratchFolder scratch;
        const fs::path game = fs::path(scratch.path()) / "game.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(savingGame(row.code), game.string()));
        for (const std::string& left : {"g.sav.tmp" + ended, "game.v70.tmp" + ended, "notes.ini.tmp" + ended, running})
            std::ofstream(fs::path(scratch.path()) / left) << "left";
        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {game.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("saved")) << runner.output();
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch.path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = {row.written, "game.v70", running};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
}
