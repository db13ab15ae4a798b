// The runner program end to end: a bundle with a game in its resources folder, run as a
// process under the test display; a window that cannot be made is said, with its cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "SDL/SDL_Logger.h"
#include "support/FileText.h"
#include "support/MemoryLimit.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

fs::path builtBundle() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "Quon70.app"; }

// A copy of the built bundle in the scratch folder.
fs::path makeBundle(const fs::path& where)
{
    const fs::path bundle = where / "Game.app";
    fs::create_directories(bundle / "Contents/MacOS");
    // The bundle's own files only: a game staged in the built bundle is not this test's.
    fs::create_directories(bundle / "Contents/Resources");
    for (const auto& entry : fs::directory_iterator(builtBundle() / "Contents/Resources"))
        if (entry.path().extension() != ".v70") fs::copy(entry.path(), bundle / "Contents/Resources" / entry.path().filename());
    fs::copy_file(builtBundle() / "Contents/MacOS/Quon70", bundle / "Contents/MacOS/Quon70");
    return bundle;
}

// Runs the bundle's program in folder with the arguments; its exit status.
int run(const fs::path& bundle, const fs::path& folder, const std::vector<std::string>& arguments)
{
    testing_support::CProgramPlay runner((bundle / "Contents/MacOS/Quon70").string(), folder, arguments);
    if (!runner.started()) return -1;
    return runner.finish();
}

class RunnerProgram : public ::testing::Test {
protected:
    // The runner plays sound to no device and answers every box by its default.
    testing_support::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    testing_support::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};
    testing_support::CScratchFolder scratch;
    // The user's state folder, where the runner keeps each game's log.
    testing_support::CScopedEnv state{"XDG_STATE_HOME", scratch / "state"};
};

TEST_F(RunnerProgram, PlaysTheGameFoundInItsBundle)
{
    const fs::path bundle = makeBundle(scratch.path());
    gamewriter::RGame game;
    game.sections[gamewriter::SEC_DATAFILES] = gamewriter::CountedList(
        620, {gamewriter::DataFileRecord({.fileName = "level.txt", .data = {'L'}}),
              gamewriter::DataFileRecord({.fileName = "kept.txt", .data = {'K'}, .removeEnd = false})});
    ASSERT_TRUE(gamewriter::WriteGameFile(game, (bundle / "Contents/Resources/game.v70").string()));

    ASSERT_EQ(run(bundle, scratch.path(), {}), 0);
    // The log is the game's, in the user's state folder; nothing is written beside the program.
    const std::string log = testing_support::readFileText(scratch / "state/velmora/game.log");
    EXPECT_FALSE(fs::exists(bundle / "Contents/MacOS/Quon70.log"));
    EXPECT_NE(log.find("Loading Game File : " + (bundle / "Contents/MacOS/../Resources/game.v70").string()),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Ready to load the actual game data!"), std::string::npos) << log;
    EXPECT_EQ(log.find("MSG : Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed"), std::string::npos) << log;
    // Exported at preparation; removed at the end unless the game keeps it.
    EXPECT_FALSE(fs::exists(scratch / "level.txt"));
    EXPECT_EQ(testing_support::readFileText(scratch / "kept.txt"), "K");
}

TEST_F(RunnerProgram, ArgumentNamesTheGame)
{
    const fs::path bundle = makeBundle(scratch.path());
    ASSERT_TRUE(gamewriter::WriteGameFile({}, (bundle / "Contents/Resources/game.v70").string()));
    const std::string missing = scratch / "missing.v70";
    // A game that cannot be played is a failure to whatever started the runner.
    ASSERT_EQ(run(bundle, scratch.path(), {missing}), 1);
    const std::string log = testing_support::readFileText(common::LOG_PATH("missing"));
    EXPECT_NE(log.find("Unable to load Game File : " + missing + " IN : LoadGame"), std::string::npos) << log;
    EXPECT_EQ(log.find("game.v70"), std::string::npos) << log;
}

TEST_F(RunnerProgram, DamagedGameEndsWithItsLogLine)
{
    const fs::path bundle = makeBundle(scratch.path());
    gamewriter::Bytes bytes = gamewriter::GameFile({});
    bytes.resize(bytes.size() - 20);
    std::ofstream(scratch / "cut.v70", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                std::streamsize(bytes.size()));
    ASSERT_EQ(run(bundle, scratch.path(), {scratch / "cut.v70"}), 1);
    const std::string log = testing_support::readFileText(common::LOG_PATH("cut"));
    EXPECT_NE(log.find("Error: Cannot read the game file. IN : LoadGame"), std::string::npos) << log;
}

// A window, or its OpenGL context, that cannot be made is said with its cause, on standard
// error and in the game's log, and the runner ends with 1: a display that does not exist or
// none named; a display whose server refuses the context (it makes no indirect ones, which
// the driver asks for when told to, or when it cannot load itself for want of memory). The X
// library's own report, which would end the program, never comes.
TEST_F(RunnerProgram, AWindowThatCannotBeMadeIsSaidAndTheRunnerEndsWithOne)
{
    // A display number whose socket no server holds.
    int free = 1000;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(free))) ++free;
    const std::string absent = ":" + std::to_string(free);
    const std::string refused = "Could not create GL context (BadValue (integer parameter out of range for operation) in "
                                "X_GLXCreateContext)";
    struct Row {
        const char* what;
        // The shell's words before the runner.
        std::string words;
        // The step that failed, as its log line begins.
        const char* step;
        std::string cause;
        bool limitsMemory;
    };
    const char* start = "Unable to Initialise SDL : ";
    const char* mode = "Unable to Set SDL Video Mode : ";
    const Row rows[] = {
        {"a display that does not exist", "DISPLAY=" + absent + " ", start,
         "the X display " + absent + " cannot be opened", false},
        {"no display named", "unset DISPLAY; ", start, "DISPLAY names no X display", false},
        {"a context the server refuses", "LIBGL_ALWAYS_INDIRECT=1 ", mode, refused, false},
        {"no memory for the driver", "ulimit -v 200000; ", mode, refused, true},
    };
    const fs::path game = scratch / "plain.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile({}, game.string()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.limitsMemory && !testing_support::kAddressSpaceLimits) continue;
        const testing_support::RProgramRun runner = testing_support::runProgram(
            "/bin/sh", {"-c", row.words + "exec \"$0\" \"$1\"", (builtBundle() / "Contents/MacOS/Quon70").string(),
                        game.string()},
            scratch.path());
        EXPECT_EQ(runner.status, 1) << runner.err;
        const std::string said = "Cannot create the game's window: " + row.cause;
        EXPECT_NE(runner.err.find(row.step + said), std::string::npos) << runner.err;
        EXPECT_NE(testing_support::readFileText(common::LOG_PATH("plain")).find("Error: Failed to initialize SDL." + said),
                  std::string::npos);
        EXPECT_EQ(runner.err.find("X Error"), std::string::npos) << runner.err;
    }
}

}  // namespace
