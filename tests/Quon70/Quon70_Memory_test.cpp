// Quon70_Memory_test.cpp: a game that runs out of memory, on a machine whose memory is used
// up while the game plays, ends with a fatal error that names the action it ran out in, as
// the runner's errors are said (its box, standard error and the log), rather than aborting.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "support/MemoryLimit.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The headroom left to the runner once it plays: its next few strings do not fit.
constexpr std::int64_t kHeadroomBytes = std::int64_t(256) << 20;

TEST(RunnerMemory, AGameThatRunsOutOfMemoryEndsWithAFatalErrorNamingItsAction)
{
    if (!testing_support::kAddressSpaceLimits) GTEST_SKIP() << "the sanitizers' address space cannot be limited";
    testing_support::CScratchFolder scratch;
    const fs::path game = fs::path(scratch.path()) / "greedy.v70";
    // Once told to, the game keeps a string of 64 MB more at every step.
    ASSERT_TRUE(gamewriter::WriteGameFile(
        testing_support::controllerGame(4344, "global.kept = ds_list_create(); room_caption = 'ready';",
                                        "if (file_exists('go')) {"
                                        "  ds_list_add(global.kept, string_repeat('xxxxxxxxxxxxxxxx', 4000000));"
                                        "  room_caption = 'kept ' + string(ds_list_size(global.kept));"
                                        "}"),
        game.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {game.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
    ASSERT_TRUE(testing_support::limitAddressSpace(runner.processId(), kHeadroomBytes));
    std::ofstream(fs::path(scratch.path()) / "go") << "go";
    const int status = runner.finish();
    // Not an abort (SIGABRT), nor any other signal: the game ended as a fatal error ends it.
    EXPECT_EQ(status, 0) << runner.output();
    EXPECT_NE(runner.output().find(
                  "MSG : FATAL ERROR in\r\naction number 1\r\nof  Step Event\r\nfor object object0:\r\n\r\nOut of memory. IN : Error_Show"),
              std::string::npos)
        << runner.output();
}

}  // namespace
