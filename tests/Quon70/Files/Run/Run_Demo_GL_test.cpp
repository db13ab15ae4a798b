// The demo game as the editor builds it, read from its bundle by the runner's loader and
// played in a real window with the test clock and scripted keys: Enter at the title, then
// the right arrow held in the level; what the screen shows is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Background/Background_Main.h"
#include "Code/Face/Code_Constant.h"
#include "DataNew/DataNew_Main.h"
#include "Demo_Project.h"
#include "Extension/Extension_Main.h"
#include "Font/Font_Main.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "IO/IO_Main.h"
#include "Instance/Instance_Class.h"
#include "Main/Main_Game.h"
#include "Main/Main_Load.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Main.h"
#include "Room/Room_Class.h"
#include "Run/Run_DrawRoom.h"
#include "Global/Run_Global.h"
#include "Run/Run_Main.h"
#include "Run/Run_World.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_File.h"
#include "TimeLine/TimeLine_Main.h"
#include "support/CodeTables.h"
#include "support/GLFrame.h"
#include "support/LoadedGame.h"
#include "support/LogCapture.h"
#include "support/ParticleScope.h"
#include "support/RunState.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedEvents.h"
#include "support/TestClock.h"

namespace quon {
namespace {

constexpr std::int32_t kKeyEnter = 13, kKeyRight = 275;

// The colour as the frame reads it back, 0x00BBGGRR.
common::TGraphicsColor bgr(std::uint32_t rgb)
{
    return static_cast<common::TGraphicsColor>((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
}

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

    // The game information goes into the run's temporary folder as it loads.
    common::CTempFolderScope temp;
    testing_support::CodeTablesScope codeTables;
    testing_support::RunStateScope runState;
    testing_support::LoadedGameScope loaded;
    testing_support::CScratchFolder scratch;
    testing_support::LogCapture log;
    // The particle shapes stay unmade: their pictures lie in the runner's bundle, not here.
    testing_support::ParticleScope particles;
};

TEST_F(DemoGame, EnterThenTheRightArrowRunsThePlayerAndScrollsTheView)
{
    ASSERT_EQ(demo::writeDemo(VELMORA_EDITOR_FOLDER, scratch.path()), "");

    RPlatform platform;
    auto scripted = std::make_unique<testing_support::CScriptedEvents>();
    testing_support::CScriptedEvents& events = *scripted;
    platform.events = std::move(scripted);
    platform.clock = std::make_unique<testing_support::CTestTicks>();
    CGame running(std::move(platform));
    ASSERT_TRUE(LOADGAME(demo::gamePath(scratch.path())));
    // Everything the runner prepares before play, in a window the fixture already opened.
    ASSERT_TRUE(DATAFILE_PREPARE() && EXTENSION_PREPARE() && CODE_CONSTANT_PREPARE() && SCRIPT_PREPARE() &&
                TIMELINE_PREPARE() && OBJECT_PREPARE() && SOUND_PREPARE());
    BACKGROUND_INITTEXTURES();
    SPRITE_INITTEXTURES();
    FONT_INITTEXTURES();
    IO_INIT();

    RUN_RUNNING = true;
    STARTGAME();
    EXPECT_EQ(GR_WINDOW_GET_CAPTION(), demo::kTitleCaption);
    events.queue = {{RWindowEvent::EKind::KeyDown, kKeyEnter}};
    MAINLOOP(1);
    events.queue = {{RWindowEvent::EKind::KeyUp, kKeyEnter}};
    MAINLOOP(1);
    ASSERT_EQ(GR_WINDOW_GET_CAPTION(), demo::kLevelCaption);
    const std::int32_t steps = 60;
    events.queue = {{RWindowEvent::EKind::KeyDown, kKeyRight}};
    MAINLOOP(steps);

    const std::int32_t playerX = demo::kPlayerX + steps * demo::kPlayerStep;
    const std::int32_t viewX = std::max(0, playerX - demo::kViewBorder);
    ASSERT_GT(viewX, 0);
    DRAW_ROOM();
    struct Case {
        const char* what;
        std::int32_t x, y;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {"the grass of a ground tile", 500, demo::kGroundTop + demo::kGrassBandTop, demo::kGrassColour},
        {"the player's tunic", playerX - viewX + demo::kPlayerPixelX, demo::kPlayerY + demo::kPlayerPixelY,
         demo::kPlayerColour},
        {"the outlined end of the first platform", demo::kPlatformX - viewX, demo::kPlatformY + 8,
         demo::kStoneOutlineColour},
        {"the stone beside it", demo::kPlatformX - viewX + 1, demo::kPlatformY + 8, demo::kStoneColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GR_D3D_GETPIXEL(c.x, c.y), bgr(c.rgb)) << "(" << c.x << ", " << c.y << ")";
    }
    for (const std::string& line : log.messages()) {
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    }
    EXPECT_TRUE(log.errors().empty());

    RUN_ENDGAME();
    RUN_RUNNING = false;
}

}  // namespace
}  // namespace quon
