// Main_Start.cpp: start-up, preparation and shutdown of the runner.
#include "Main/Main_Start.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "Code/Face/Code_Constant.h"
#include "Code/Face/Code_Error.h"
#include "DataNew/DataNew_Main.h"
#include "Debug/Debug_Form.h"
#include "Extension/Extension_Main.h"
#include "Function/Function_File.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Display.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "IO/IO_Main.h"
#include "Main/Main_Load.h"
#include "Main/Main_Screen.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Run/Run_Main.h"
#include "SDL/SDL_Logger.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Class.h"
#include "Sound/Sound_Main.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Signal.h"
#include "TimeLine/TimeLine_Main.h"

namespace quon {
namespace {

namespace fs = std::filesystem;

// The bundle's resources folder holds the particle shape images; "0.bmp" is always there.
std::string bundledGameFile()
{
    const fs::path folder = fs::path(common::FILE_GETEMBEDDEDRESOURCE("0.bmp")).parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".v70") == 0)
            return common::FILE_GETEMBEDDEDRESOURCE(name);
    }
    return {};
}

struct RStep {
    int progress;
    const char* caption;
    bool (*run)();
    const char* failure;  // nullptr: the step cannot fail
};

bool prepareSounds()
{
    // A device that could not be opened at start is tried once more. Without one the game
    // plays silently to its end, its sounds loaded but playing nothing, and its log (the
    // game's own by now) says once why and what would give sound.
    std::string why;
    if (!common::SOUND_OPEN(why)) common::LOGWARNING("The game plays without sound. " + why, "PrepareGame");
    return SOUND_PREPARE();
}

// The debug run's session with its window for as long as the game plays, the main loop
// told of it; nothing in any other run.
class CDebugRun {
public:
    // While a debug run lasts, the run's errors go to its window instead of boxes.
    explicit CDebugRun(bool debug) : session(DEBUG_OPEN(debug))
    {
        RUN_SET_DEBUG(session.get());
        if (session)
            previous = ERROR_SET_LISTENER([this](std::string_view text, bool) { session->addError(text); });
    }
    ~CDebugRun()
    {
        if (session) ERROR_SET_LISTENER(std::move(previous));
        RUN_SET_DEBUG(nullptr);
    }
    CDebugRun(const CDebugRun&) = delete;
    CDebugRun& operator=(const CDebugRun&) = delete;

private:
    std::unique_ptr<CDebugSession> session;
    TErrorListener previous;
};

bool readyScreen()
{
    LOAD_SCREEN().CLEARSCREEN();
    return true;
}

const RStep kSteps[] = {
    {50, "Extracting included files", DATAFILE_PREPARE, nullptr},
    {54, "Preparing extension pacakges", EXTENSION_PREPARE, "Failed to prepare extension packages."},
    {56, "Preparing constants", CODE_CONSTANT_PREPARE, "Failed to define the constants."},
    {58, "Compiling scripts", SCRIPT_PREPARE, "Failed to compile the scripts."},
    {70, "Compiling time line actions", TIMELINE_PREPARE, "Failed to compile the actions in the time lines."},
    {72, "Compiling object actions", OBJECT_PREPARE, "Failed to compile the actions in the objects."},
    {80, "Preparing sounds", prepareSounds, nullptr},
    {90, "Preparing graphics", INITGRAPHICS, "Failed to prepare the graphics."},
    {95, "Initialise Input", [] { IO_INIT(); return true; }, nullptr},
    {100, "Ready", readyScreen, nullptr},
};

}  // namespace

std::string FINDGAMEFILE(const std::vector<std::string>& arguments)
{
    if (!arguments.empty()) return arguments[0];
    std::string file = bundledGameFile();
    if (!file.empty()) return file;
    return common::DIALOGS().openFile({.title = "", .folder = "", .fileName = "",
                                       .filter = "Velmora Game Files (*.v70)"});
}

bool DOTHEWORK(const std::vector<std::string>& arguments)
{
    const std::string file = FINDGAMEFILE(arguments);
    if (file.empty()) {
        // A signal that ended the file dialog chose no file: nothing is missing.
        if (!common::SIGNAL_CAUGHT()) common::LOGERROR("Error: Game File does not exist.", "DoTheWork");
        return false;
    }
    // Each game keeps a log of its own, which the editor reads after a test run.
    common::LOG_INIT(common::LOG_GAMENAME(file));
    try {
        if (!LOADGAME(file)) return false;
    } catch (const std::bad_alloc&) {
        common::LOGERROR("Out of memory while loading the game data.", "DoTheWork");
        return false;
    } catch (const std::exception&) {
        // The loader turns a damaged file into false itself; this is what it did not foresee.
        common::LOGERROR("Failed to load the game data. File seems corrupted.", "DoTheWork");
        return false;
    }
    PRIORITY_APPLY(OPTION_PRIORITY);
    try {
        if (!PREPAREGAME()) return false;
        {
            const CDebugRun debug(DEBUGMODE);
            RUN_START();
        }
        ENDGAME();
    } catch (const std::bad_alloc&) {
        // Where even the fatal error's report had no memory left.
        common::LOGERROR("Out of memory while running the game.", "DoTheWork");
        return false;
    } catch (const std::exception& e) {
        common::LOGERROR(std::string("Unexpected error occurred when running the game. Error : ") + e.what(),
                         "DoTheWork");
        return false;
    }
    return true;
}

bool PREPAREGAME()
{
    for (const RStep& step : kSteps) {
        LOAD_DISPLAYPROGRESS(step.progress, step.caption);
        bool done = false;
        try {
            done = step.run();
        } catch (const std::bad_alloc&) {
            common::LOGERROR(LOAD_OUTOFMEMORY(step.caption), "PrepareGame");
            return false;
        }
        if (!done && step.failure) {
            common::LOGERROR(step.failure, "PrepareGame");
            return false;
        }
    }
    return true;
}

int PRIORITY_NICENESS(std::int32_t priority)
{
    // Lower is more: higher priorities run before other programs of the desktop.
    if (priority == 1) return -5;
    if (priority == 2) return -10;
    return 0;
}

bool PRIORITY_APPLY(std::int32_t priority)
{
    const int niceness = PRIORITY_NICENESS(priority);
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    // A normal game keeps what it was started with.
    if (niceness == 0 || (errno == 0 && current <= niceness)) return true;
    if (setpriority(PRIO_PROCESS, 0, niceness) == 0) return true;
    common::LOGWARNING("The game process priority could not be raised: " + std::string(std::strerror(errno)),
                       "Priority");
    return false;
}

RDisplayMode OPTIONDISPLAYMODE()
{
    RDisplayMode mode;
    if (!OPTION_CHANGERESOLUTION) return mode;
    static constexpr int widths[] = {320, 640, 800, 1024, 1280, 1600};
    static constexpr int heights[] = {240, 480, 600, 768, 1024, 1200};
    static constexpr int frequencies[] = {60, 70, 85, 100, 120};
    if (OPTION_COLORDEPTH == 1) mode.depth = 16;
    if (OPTION_COLORDEPTH == 2) mode.depth = 32;
    if (OPTION_RESOLUTION >= 1 && OPTION_RESOLUTION <= 6) {
        mode.width = widths[OPTION_RESOLUTION - 1];
        mode.height = heights[OPTION_RESOLUTION - 1];
    }
    if (OPTION_FREQUENCY >= 1 && OPTION_FREQUENCY <= 5) mode.frequency = frequencies[OPTION_FREQUENCY - 1];
    return mode;
}

bool INITGRAPHICS()
{
    // The desktop keeps its mode: a chosen resolution is the size of the screen a full-screen
    // game stands for, scaled onto the desktop. Depth and frequency belong to a mode change,
    // which never happens, and are not used.
    const RDisplayMode mode = OPTIONDISPLAYMODE();
    GR_WINDOW_SET_SCREEN_SIZE(std::max(mode.width, 0), std::max(mode.height, 0));
    GRAPHICS_SET_SWAP_CONTROL(OPTION_SYNC);
    // A fixed scale is a percentage; -1 keeps the aspect ratio and 0 fills the window.
    const double scale = OPTION_SCALE > 0 ? OPTION_SCALE / 100.0 : OPTION_SCALE < 0 ? -1 : 0;
    GR_WINDOW_START({.fullscreen = OPTION_FULLSCREEN,
                     .border = !OPTION_NOBORDER,
                     .borderIcons = !OPTION_NOBUTTONS,
                     .sizeable = OPTION_SIZEABLE,
                     .stayOnTop = OPTION_STAYONTOP,
                     .regionScale = scale,
                     .colour = OPTION_WINDOWCOLOR});
    if (!GR_D3D_INIT(GR_WINDOW_GET_HANDLE(), 640, 480, OPTION_SYNC)) return false;
    GR_D3D_SET_TEXTURE_INTERPOLATION(OPTION_INTERPOLATE);
    GR_TEXTURE_RENEW_OWNED();
    GR_D3D_START_FRAME();
    return true;
}

void ENDGAME()
{
    FILE_CLOSEALL();
    DATAFILE_REMOVE();
    if (common::G_AUDIOMANAGER) {
        common::G_AUDIOMANAGER->STOP();
        common::G_AUDIOMANAGER.reset();
    }
}

}  // namespace quon
