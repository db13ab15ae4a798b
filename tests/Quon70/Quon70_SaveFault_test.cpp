// A game that saves itself, or writes a file of its own (a saved game, a text or binary file,
// the high-score table, an INI file), where the file cannot be made: a full disk (a file size
// limit, with the signal of going past it ignored, as a full disk only makes writes fail, or
// a small disk of the test's own) or a file its owner made read-only. The runner says why,
// naming the file, and keeps any earlier file byte for byte.
// What killed writes left in its folder goes with its first write there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Settings.h"
#include "support/ChildRun.h"
#include "support/FileText.h"
#include "support/PrivateDisk.h"
#include "support/ProgramRun.h"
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
// A text file, then a binary one, each larger than the small disk.
constexpr const char* kTextAndBinary =
    "f = file_text_open_write('g.sav'); file_text_write_string(f, global.big); file_text_close(f);"
    "f = file_bin_open('g.bin', 1); for (i = 0; i < 50000; i += 1) file_bin_write_byte(f, 120); file_bin_close(f);";

// One object writes more than the limit holds with CODE, then says so in the caption.
gamewriter::RGame savingGame(const std::string& code)
{
    gamewriter::RGame game;
    game.gameId = 4343;
    rec::RObject saver;
    saver.events = {{0, 0, "global.big = string_repeat('x', 200000); " + code + " room_caption = 'saved';"}};
    testing_support::placeOneObject(game, saver, {.caption = "", .width = 64, .height = 48, .speed = 60, .color = 0x603010});
    return game;
}

}  // namespace

TEST(RunnerSaveFault, AFailedSaveKeepsTheEarlierSaveAndSaysWhy)
{
    enum class TDisk { Roomy, FileLimit, Small };
    struct Row {
        const char* what;
        const char* code;
        bool earlier;
        bool readOnly;
        TDisk disk;
        // Each line said; "{}" stands for the folder the game writes in.
        std::vector<std::string> told;
    };
    // The rows on a small disk of the test's own last: where none can be made, they are
    // skipped.
    const Row rows[] = {
        {"full disk over an earlier save", kSave, true, false, TDisk::FileLimit,
         {"Failed to save game to file g.sav: File too large"}},
        {"full disk without an earlier save", kSave, false, false, TDisk::FileLimit,
         {"Failed to save game to file g.sav: File too large"}},
        {"read-only earlier save", kSave, true, true, TDisk::Roomy,
         {"Failed to save game to file g.sav: Permission denied"}},
        {"text file on a full disk over an earlier one", kText, true, false, TDisk::FileLimit,
         {"Error closing file. {}/g.sav: File too large"}},
        {"text file on a full disk without an earlier one", kText, false, false, TDisk::FileLimit,
         {"Error closing file. {}/g.sav: File too large"}},
        {"binary file on a full disk over an earlier one", kBinary, true, false, TDisk::FileLimit,
         {"Error closing file. {}/g.sav: File too large"}},
        {"read-only earlier text file", kText, true, true, TDisk::Roomy,
         {"Error opening file for writing. {}/g.sav: Permission denied"}},
        {"text and binary files on a disk without room", kTextAndBinary, false, false, TDisk::Small,
         {"Error closing file. {}/g.sav: No space left on device", "Error closing file. {}/g.bin: No space left on device"}},
    };
    const std::string earlier(41600, 'e');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::CScratchFolder scratch;
        const fs::path game = fs::path(scratch.path()) / "game.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(savingGame(row.code), game.string()));
        // Less room than the game writes.
        std::optional<testing_support::CPrivateDisk> disk;
        if (row.disk == TDisk::Small) {
            disk.emplace(fs::path(scratch.path()) / "disk", std::int64_t(32) << 10);
            if (!disk->mounted()) GTEST_SKIP() << "no file system of the test's own here";
        }
        const fs::path folder = disk ? disk->path() : fs::path(scratch.path());
        const fs::path save = folder / "g.sav";
        if (row.earlier) std::ofstream(save, std::ios::binary) << earlier;
        if (row.readOnly) fs::permissions(save, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // The limit and the ignored signal reach the runner through the shell that starts it.
        const std::string limit =
            row.disk == TDisk::FileLimit ? "ulimit -f " + std::to_string(kFullDiskBlocks) + "; " : "";
        testing_support::CProgramPlay runner(
            "/bin/sh", folder, {"-c", limit + "trap '' XFSZ; exec \"$0\" \"$1\"", QUON70_PROGRAM, game.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("saved")) << runner.output();
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        for (std::string told : row.told) {
            if (const std::size_t at = told.find("{}"); at != std::string::npos) told.replace(at, 2, folder.string());
            EXPECT_NE(runner.output().find(told), std::string::npos) << told << "\n" << runner.output();
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected;
        if (row.earlier) expected.push_back("g.sav");
        if (!disk) expected.push_back("game.v70");
        EXPECT_EQ(names, expected);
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
    const std::string ended = std::to_string(testing_support::ENDEDPROCESS());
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

// The game's other files on a full disk: the high-score table, an INI file and files the
// game left open at its end. Each was too large to write; the runner says so with the
// system's cause on standard error, in the game's log and, when the game writes its errors,
// in game_errors.log, and the game ends as it would have.
TEST(RunnerSaveFault, EveryFailedWriteOfTheGamesFilesSaysItsCause)
{
    struct Row {
        const char* what;
        const char* code;
        bool writeErrors;
        const char* told;  // after the scratch folder and a slash
    };
    const Row rows[] = {
        {"high-score table", "highscore_add('x', 10);", true,
         "Failed to save the high-score table to file {}/config/current_user.settings: File too large"},
        {"high-score table cleared", "highscore_clear();", false,
         "Failed to save the high-score table to file {}/config/current_user.settings: File too large"},
        {"INI file", "ini_open('big.ini'); ini_write_string('a', 'b', 'c'); ini_close();", true,
         "Failed to write INI file {}/big.ini: File too large"},
        {"INI file, a number", "ini_open('big.ini'); ini_write_real('a', 'b', 1.5); ini_close();", false,
         "Failed to write INI file {}/big.ini: File too large"},
        {"text file left open", "f = file_text_open_write('open.txt'); file_text_write_string(f, global.big);", true,
         "Error writing file {}/open.txt left open at the end of the game. File too large"},
        {"binary file left open",
         "f = file_bin_open('open.bin', 1); for (i = 0; i < 50000; i += 1) file_bin_write_byte(f, 120);", true,
         "Error writing file {}/open.bin left open at the end of the game. File too large"},
    };
    const std::string big(50000, 'b');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::CScratchFolder scratch;
        const fs::path folder = scratch.path();
        // The settings file and the INI file are larger than the limit already: any new
        // copy of them is cut short.
        testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", (folder / "config").string()};
        testing_support::CScopedEnv state{"XDG_STATE_HOME", (folder / "state").string()};
        {
            common::CSettingsStore store;
            ASSERT_TRUE(store.openKey("\\Software\\Other", true));
            ASSERT_TRUE(store.writeString("Big", big));
        }
        std::ofstream(folder / "big.ini", std::ios::binary) << "[big]\ntext=" << big << "\n";
        gamewriter::RGame game = savingGame(std::string(row.code) + " game_end();");
        gamewriter::ROptions options;
        options.writeErrors = row.writeErrors;
        game.options = gamewriter::OptionsBlock(options);
        const fs::path file = folder / "writer.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(game, file.string()));
        const std::string settingsBefore = testing_support::readFileText(folder / "config/current_user.settings");
        const testing_support::RProgramRun run = testing_support::runProgram(
            "/bin/sh",
            {"-c", "ulimit -f " + std::to_string(kFullDiskBlocks) + "; trap '' XFSZ; exec \"$0\" \"$1\"", QUON70_PROGRAM,
             file.string()},
            folder.string());
        EXPECT_EQ(run.status, 0) << run.err;
        std::string told = row.told;
        told.replace(told.find("{}"), 2, folder.string());
        EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
        EXPECT_NE(testing_support::readFileText(folder / "state/velmora/writer.log").find(told), std::string::npos);
        const fs::path errors = folder / "game_errors.log";
        if (row.writeErrors)
            EXPECT_NE(testing_support::readFileText(errors).find(told), std::string::npos);
        else
            EXPECT_FALSE(fs::exists(errors));
        // What was there before is there still, whole.
        EXPECT_EQ(testing_support::readFileText(folder / "config/current_user.settings"), settingsBefore);
        EXPECT_EQ(testing_support::readFileText(folder / "big.ini"), "[big]\ntext=" + big + "\n");
        EXPECT_FALSE(fs::exists(folder / "open.txt"));
        EXPECT_FALSE(fs::exists(folder / "open.bin"));
    }
}
