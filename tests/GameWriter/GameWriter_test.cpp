// GameWriter_test.cpp: the test writer's default game is the editor's new game, framed
// alike; its hostile pictures are the valid files they claim to be.
#include "GameWriter/GameWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Graphics/Graphics_Picture.h"
#include "Help/Help_Main.h"
#include "Main/Resource_Main.h"
#include "Support/Support_Stream.h"
#include "Main/Vorge_StandAlone.h"
#include "support/EditorTree.h"

namespace {

class GameWriterTest : public testing_support::CEmptyTree {};

// The runner's tests build on the default sections; were they not what the editor writes
// for a game without resources, they would test files no user ever has.
TEST_F(GameWriterTest, TheDefaultGameIsTheEditorsNewGameByteForByte)
{
    vorge::RESOURCE_INIT();
    const common::RBodyFrame frame{.seed = 4321, .before = {5, 6}, .after = {7}, .reserved = 0, .trailing = {8, 9}};
    common::CStream sections;
    ASSERT_TRUE(vorge::SAVEIT(sections, vorge::GAME_ID, vorge::GAME_GUID));
    common::CStream stored;
    common::writeGameBody(stored, frame, sections);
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

// Each decodes to one flat picture; only its size, or its number of scans, makes it hostile.
TEST(HostilePictures, DecodeToTheirFlatPicture)
{
    common::RPicture jpeg;
    const gamewriter::Bytes scans = gamewriter::JpegOfEmptyScans(64, 48, 3);
    ASSERT_TRUE(common::PICTURE_LOAD(scans.data(), scans.size(), jpeg));
    ASSERT_EQ(jpeg.bitmap.width(), 64);
    ASSERT_EQ(jpeg.bitmap.height(), 48);
    // A zero DC term is the middle grey.
    EXPECT_EQ(jpeg.bitmap.argbAt(0, 0), 0xFF808080u);
    EXPECT_EQ(jpeg.bitmap.argbAt(63, 47), 0xFF808080u);

    // Enough pixels to fill the code table and then repeat its longest run.
    common::RGifAnimation gif;
    const gamewriter::Bytes frame = gamewriter::GifOfOneFrame(3000, 3001, 3000, 3001);
    ASSERT_TRUE(common::GIF_LOAD(frame.data(), frame.size(), 0x12345678u, gif));
    ASSERT_EQ(gif.frames.size(), 1u);
    ASSERT_EQ(gif.width, 3000);
    ASSERT_EQ(gif.height, 3001);
    const std::vector<std::uint32_t>& pixels = gif.frames[0];
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF000000u), std::ptrdiff_t(pixels.size()));
}

}  // namespace
