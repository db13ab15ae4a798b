// GameWriter_test.cpp: the test writer's default game is the editor's new game, framed alike.
#include "GameWriter/GameWriter.h"

#include <gtest/gtest.h>

#include "Help/Help_Main.h"
#include "Resource/Resource_Main.h"
#include "Support/Support_Stream.h"
#include "Vorge/Vorge_StandAlone.h"
#include "support/EditorTree.h"

namespace {

class GameWriterTest : public testing_support::CEmptyTree {};

// The runner's tests build on the default sections; were they not what the editor writes
// for a game without resources, they would test files no user ever has.
TEST_F(GameWriterTest, TheDefaultGameIsTheEditorsNewGameByteForByte)
{
    vorge::RESOURCE_INIT();
    const vorge::RGameFrame frame{.seed = 4321, .before = {5, 6}, .after = {7}, .reserved = 0, .trailing = {8, 9}};
    common::CStream sections;
    ASSERT_TRUE(vorge::SAVEIT(sections, vorge::GAME_ID, vorge::GAME_GUID));
    common::CStream stored;
    vorge::STANDALONE_FRAMEBODY(stored, frame, sections);
    stored.setPosition(0);
    const std::unique_ptr<common::CStream> editorBody = stored.READSTREAMC();

    gamewriter::RGame game{.preFiller = {5, 6}, .postFiller = {7}, .seed = 4321, .gameId = vorge::GAME_ID,
                           .guid = vorge::GAME_GUID};
    // A new game has no room yet, where the runner's tests add one to the order, and its
    // information is an empty rich text in the window's own colours, where theirs is nothing.
    game.sections[gamewriter::SEC_ROOMORDER] = gamewriter::RoomOrderSection({});
    const std::string text = vorge::HELP_EMPTYTEXT;
    game.sections[gamewriter::SEC_HELP] = gamewriter::HelpRecord(
        {.color = vorge::HELP_DEFAULTCOLOR, .mimic = true, .text = gamewriter::Bytes(text.begin(), text.end())});
    common::CStream trailing;
    for (std::int32_t v : frame.trailing) trailing.WRITEINTEGER(v);
    game.bodyTrailer = trailing.bytes();
    EXPECT_EQ(gamewriter::GameBody(game), editorBody->bytes());
}

}  // namespace
