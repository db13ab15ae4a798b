// Quon70_Memory_test.cpp: a game that runs out of memory, on a machine whose memory is used
// up while the game plays, ends with a fatal error that names the action or the creation
// code it ran out in, as the runner's errors are said (its box, standard error and the log),
// rather than aborting; a game too large to load says so with the stage it reached.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Sprite/Sprite_Record.h"
#include "Support/Support_Stream.h"
#include "support/MemoryLimit.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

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

// A sprite of IMAGES transparent SIDE x SIDE images, each one block of zeros that takes a
// few bytes in the file and SIDE x SIDE x 4 once read.
rec::Bytes largeSprite(std::int32_t side, std::int32_t images)
{
    common::CStream s;
    common::writeGameRecordHead(s,
                                {.width = side,
                                 .height = side,
                                 .box = {.left = 0, .top = 0, .right = side - 1, .bottom = side - 1},
                                 .transparent = false,
                                 .precise = false},
                                images);
    for (std::int32_t i = 0; i < images; ++i) {
        s.WRITEINTEGER(540);
        s.WRITEBOOLEAN(true);
        s.WRITEINTEGER(side);
        s.WRITEINTEGER(side);
        const rec::Bytes block = gamewriter::PackedBlock({}, std::int64_t(side) * side * 4);
        s.write(block.data(), static_cast<std::int64_t>(block.size()));
    }
    return s.bytes();
}

// A game whose sprites take 768 MB once read, loaded where the runner may hold no more than
// a small game's runner holds once it plays: the load ends at the sprites and says so, and
// the runner ends as it does for a game it cannot read (no abort).
TEST(RunnerMemory, AGameTooLargeToLoadSaysSoWithTheStage)
{
    if (!testing_support::kAddressSpaceLimits) GTEST_SKIP() << "the sanitizers' address space cannot be limited";
    testing_support::CScratchFolder scratch;
    const fs::path small = fs::path(scratch.path()) / "small.v70";
    ASSERT_TRUE(
        gamewriter::WriteGameFile(testing_support::controllerGame(4345, "room_caption = 'ready';", ""), small.string()));
    std::int64_t playing = 0;
    {
        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {small.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
        playing = testing_support::addressSpaceOf(runner.processId());
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
    }
    ASSERT_GT(playing, 0);

    gamewriter::RGame large = testing_support::controllerGame(4346, "room_caption = 'loaded';", "");
    large.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {largeSprite(4096, 12)}));
    const fs::path file = fs::path(scratch.path()) / "large.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(large, file.string()));
    testing_support::CProgramPlay runner(
        "/bin/sh", scratch.path(),
        {"-c", "ulimit -v " + std::to_string(playing / 1024) + "; exec \"$0\" \"$1\"", QUON70_PROGRAM, file.string()});
    ASSERT_TRUE(runner.started());
    // The exit status of a game that could not be played: no signal ended it.
    EXPECT_EQ(runner.finish(), 1) << runner.output();
    EXPECT_NE(runner.output().find("Out of memory while loading sprites. IN : LoadActualGame"), std::string::npos)
        << runner.output();
}

// Creation code that runs out of memory ends the game with a fatal error naming the room or
// the instance whose creation code it is, as an action's does: at the game's start and in a
// room entered later alike. The creation code waits for the test to limit the memory first.
TEST(RunnerMemory, CreationCodeThatRunsOutOfMemoryEndsWithAFatalErrorNamingIt)
{
    if (!testing_support::kAddressSpaceLimits) GTEST_SKIP() << "the sanitizers' address space cannot be limited";
    const std::string greedy =
        "window_set_caption('ready'); while (!file_exists('go')) {}"
        "s = string_repeat('xxxxxxxxxxxxxxxx', 40000000);";
    struct Case {
        const char* what;
        std::string firstRoom, secondRoom, instance;
        const char* told;
    };
    const Case cases[] = {
        {"the first room's", greedy, "", "",
         "MSG : FATAL ERROR in\r\ncreation code\r\nof room room0:\r\n\r\nOut of memory. IN : Error_Show"},
        {"a later room's", "", greedy, "",
         "MSG : FATAL ERROR in\r\ncreation code\r\nof room room1:\r\n\r\nOut of memory. IN : Error_Show"},
        {"an instance's", "", "", greedy,
         "MSG : FATAL ERROR in\r\ncreation code\r\nof instance 100001\r\nof object object0:\r\n\r\nOut of memory. IN : "
         "Error_Show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::CScratchFolder scratch;
        gamewriter::RGame game;
        game.gameId = 4347;
        rec::RObject mover;
        mover.events = {{0, 0, "t = 0;"}, {3, 0, "t += 1; if (t == 2 && room == room0) room_goto_next();"}};
        game.sections[gamewriter::SEC_OBJECTS] =
            gamewriter::RegistrySection(400, rec::slots("object", {rec::object(mover)}));
        rec::RRoom first{.caption = "", .width = 64, .height = 48, .speed = 30, .code = c.firstRoom};
        first.instances.push_back({0, 0, 0, 100001, c.instance});
        rec::RRoom second{.caption = "", .width = 64, .height = 48, .speed = 30, .code = c.secondRoom};
        game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(first), rec::room(second)}, 100002);
        game.sections[gamewriter::SEC_ROOMORDER] = gamewriter::RoomOrderSection({0, 1});
        const fs::path file = fs::path(scratch.path()) / "greedy.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(game, file.string()));

        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
        ASSERT_TRUE(testing_support::limitAddressSpace(runner.processId(), kHeadroomBytes));
        std::ofstream(fs::path(scratch.path()) / "go") << "go";
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        EXPECT_NE(runner.output().find(c.told), std::string::npos) << runner.output();
    }
}

}  // namespace
