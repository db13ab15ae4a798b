// The demo game played in a real window: arrow keys move the player, whose sprite is then
// read back from the screen.
#include <gtest/gtest.h>

#include "../tools/demo/DemoGame.h"
#include "Main/Main_Game.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "IO/IO_Main.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_DrawRoom.h"
#include "Global/Run_Global.h"
#include "Run/Run_Main.h"
#include "Run/Run_World.h"
#include "Sprite/Sprite_Main.h"
#include "support/CodeTables.h"
#include "support/GLFrame.h"
#include "support/RunState.h"
#include "support/ScriptedEvents.h"
#include "support/TestClock.h"

namespace quon {
namespace {

class DemoGame : public testing_support::CGLFrameTest {
protected:
    // The game's teardown empties the registries; the event lists still name its objects,
    // and the window keeps the game's caption and region.
    void TearDown() override
    {
        CREATE_OBJECT_LISTS();
        GR_WINDOW_DEFAULTS();
        CGLFrameTest::TearDown();
    }

    // The game leaves its tables, room order, score and counters behind.
    testing_support::CodeTablesScope codeTables;
    testing_support::RunStateScope runState;
};

bool loadSection(const std::vector<std::uint8_t>& bytes, bool (*load)(common::CStream&))
{
    common::CStream s(bytes);
    return load(s);
}

TEST_F(DemoGame, ArrowKeysMoveThePlayer)
{
    RPlatform platform;
    auto scripted = std::make_unique<testing_support::CScriptedEvents>();
    testing_support::CScriptedEvents& events = *scripted;
    platform.events = std::move(scripted);
    platform.clock = std::make_unique<testing_support::CTestTicks>();
    CGame running(std::move(platform));
    const gamewriter::RGame demoGame = demo::demoGame();
    ASSERT_TRUE(loadSection(demoGame.sections[gamewriter::SEC_SPRITES], SPRITE_LOAD));
    ASSERT_TRUE(loadSection(demoGame.sections[gamewriter::SEC_OBJECTS], OBJECT_LOAD));
    ASSERT_TRUE(loadSection(demoGame.sections[gamewriter::SEC_ROOMS], ROOM_LOAD));
    ASSERT_TRUE(loadSection(demoGame.sections[gamewriter::SEC_ROOMORDER], ROOM_LOADORDER));
    ASSERT_TRUE(OBJECT_PREPARE());
    SPRITE_INITTEXTURES();

    IO_INIT();
    RUN_RUNNING = true;
    STARTGAME();
    // Right arrow held for 50 steps, then 150 steps more without keys.
    events.queue = {{RWindowEvent::EKind::KeyDown, 275}};
    MAINLOOP(50);
    events.queue = {{RWindowEvent::EKind::KeyUp, 275}};
    MAINLOOP(150);

    const std::int32_t x = demo::kPlayerX + 50 * demo::kPlayerStep;
    DRAW_ROOM();
    EXPECT_EQ(GR_D3D_GETPIXEL(x + 8, demo::kPlayerY + 8), 0x40e040);
    EXPECT_EQ(GR_D3D_GETPIXEL(demo::kPlayerX + 8, demo::kPlayerY + 8), demo::kRoomColour);
    EXPECT_EQ(GR_WINDOW_GET_CAPTION().rfind("Velmora Demo", 0), 0u);

    RUN_ENDGAME();
    RUN_RUNNING = false;
}

}  // namespace
}  // namespace quon
