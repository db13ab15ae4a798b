// Main_Game.cpp: the runner's areas, set up in one list, bottom layer first.
#include "Main/Main_Game.h"

#include <unistd.h>

#include <new>
#include <string>
#include <string_view>

#include "Background/Background_Main.h"
#include "DataNew/DataNew_Main.h"
#include "Debug/Debug_Form.h"
#include "Extension/Extension_Main.h"
#include "Extension/Support_DLL.h"
#include "Font/Font_Main.h"
#include "Function/Function_Action.h"
#include "Function/Function_Data_Structures.h"
#include "Function/Function_File.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_3D_Model.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Transition.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Help/Help_Main.h"
#include "IO/IO_Main.h"
#include "Main/Main_Start.h"
#include "Main/Main_Tables.h"
#include "Modal/Support_Message.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Particle/Particle_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Run/Particle_Effect.h"
#include "Run/Run_World.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Class.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Random.h"
#include "TimeLine/TimeLine_Main.h"
#include "Variable/Variable_Main.h"

namespace quon {

namespace {

// The world of the running game; its state lives in the rooms it plays.
CRunWorld gameWorld;

// Forgets the game that was loaded: every registry, the options and the run's globals.
void clearGame()
{
    gameWorld.freeRooms();
    ACTION_RESET();
    EFFECT_RESET();
    PARTICLE_RESET();
    GR_TRANSITION_INIT();
    GR_3DM_FREEALL();
    GR_3D_INIT();
    GR_SURFACE_INIT();
    GR_VIEW_UNDEFINE_ALL();
    ROOM_INIT();
    OBJECT_INIT();
    TIMELINE_INIT();
    SCRIPT_INIT();
    FONT_INIT();
    PATH_INIT();
    BACKGROUND_INIT();
    SPRITE_INIT();
    SOUND_INIT();
    DATAFILE_INIT();
    HELP_INIT();
    EXTENSION_INIT();
    // The libraries the game opened are released when it ends.
    DLL_END();
    VARIABLE_GLOBAL_INIT();
    OPTION_INIT();
    IO_INIT();
    RANDOM_RESET();
    DS_RESET();
    MESSAGE_RESET();
}

}  // namespace

RBuilt GAME_BUILD(RPlatform& platform)
{
    RBuilt built{.video = platform.video != nullptr, .clock = platform.clock != nullptr,
                 .dialogs = platform.dialogs != nullptr, .clipboard = platform.clipboard != nullptr,
                 .errorBox = platform.errorBox != nullptr, .debugWindow = platform.debugWindow != nullptr};
    // The platform: boxes, audio, the window, the load screen, the clock, the clipboard and
    // the window of a debug run.
    if (built.dialogs) common::DIALOGS_SET(std::move(platform.dialogs));
    if (built.errorBox) ERROR_SET_BOX(std::move(platform.errorBox));
    // No answer to an error box of an earlier game holds for this one.
    ERROR_RUN_RESET();
    // A device that cannot be opened is named once the game's log is open, as the game's
    // sounds are prepared.
    std::string noSound;
    common::SOUND_OPEN(noSound);
    // The drawing's context is made with the program, not first when a game that ran out of
    // memory while loading lets its window go.
    GR_CONTEXT();
    if (built.video) GRAPHICS_SET_VIDEO(std::move(platform.video));
    LOAD_SETSCREEN(platform.loadScreen.get());
    if (built.clock) TIMING_SET_SOURCE(std::move(platform.clock));
    if (built.clipboard) CLIPBOARD_SET(std::move(platform.clipboard));
    if (built.debugWindow) DEBUG_SETVIEWMAKER(std::move(platform.debugWindow));
    // The script engine's built-in constants, variables and functions.
    CODE_REGISTER_ALL();
    // Secure mode is settled before any game file is read.
    INITFILEFUNCTIONS();
    // The main loop plays the game's world with the platform's window events.
    RUN_SET_WORLD(&gameWorld);
    RUN_SET_EVENTS(platform.events.get());
    return built;
}

void GAME_TEARDOWN(const RBuilt& built)
{
    // A registry the game never reached (a load that ran out of memory before it) is first
    // made here, and may find no memory either; what is left of the game then goes with the
    // process, and the hooks below are let go all the same.
    try {
        clearGame();
    } catch (const std::bad_alloc&) {
        constexpr std::string_view said = "Out of memory while ending the game.\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said.data(), said.size());
    }
    FILE_FUNCTIONS_END();
    PROGRAM_ARGUMENTS.clear();
    RUN_SET_EVENTS(nullptr);
    RUN_SET_WORLD(nullptr);
    if (built.debugWindow) DEBUG_SETVIEWMAKER(nullptr);
    if (built.clipboard) CLIPBOARD_SET(nullptr);
    if (built.clock) TIMING_SET_SOURCE(nullptr);
    LOAD_SETSCREEN(nullptr);
    if (built.video) GRAPHICS_SET_VIDEO(nullptr);
    common::SOUND_END();
    ERROR_RUN_RESET();
    if (built.errorBox) ERROR_SET_BOX(nullptr);
    if (built.dialogs) common::DIALOGS_SET(nullptr);
}

CGame::CGame(RPlatform p) : platform(std::move(p)), built(GAME_BUILD(platform)) {}

CGame::~CGame() { GAME_TEARDOWN(built); }

bool CGame::play(const std::vector<std::string>& arguments)
{
    PROGRAM_ARGUMENTS = arguments;
    return DOTHEWORK(arguments);
}

}  // namespace quon
