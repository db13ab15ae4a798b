// Quon70: the runner's process entry. Starts the units, plays the game named on the command
// line (or found in the bundle) and ends them again.
#include <SDL.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Function.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Background/Background_Main.h"
#include "Graphics/Graphics_SDL.h"
#include "IO/IO_Main.h"
#include "Main/Main_Screen.h"
#include "Main/Main_Start.h"
#include "Run/Run_Command.h"
#include "Run/Run_Main.h"
#include "Run/Run_Platform.h"
#include "Run/Run_World.h"
#include "Event/Event_Main.h"
#include "Object/Object_Main.h"
#include "TimeLine/TimeLine_Main.h"
#include "SDL/SDL_Logger.h"
#include "Sound/Sound_Class.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_Dialog_Qt.h"
#include "Support/Support_File.h"

namespace {

// The runner rarely shows a dialog, so the widget toolkit starts only for the first one.
class CLazyQtDialogs final : public common::IDialogs {
public:
    CLazyQtDialogs(int& argc, char** argv) : argc(argc), argv(argv) {}

    common::TDialogButton messageBox(std::string_view text, common::TDialogKind kind,
                                     common::TDialogButtons buttons) override
    {
        return qt().messageBox(text, kind, buttons);
    }
    std::string openFile(const common::RFileDialog& options) override { return qt().openFile(options); }
    std::string saveFile(const common::RFileDialog& options) override { return qt().saveFile(options); }

private:
    common::IDialogs& qt()
    {
        if (!common::DIALOG_NONINTERACTIVE() && !app) {
            app = std::make_unique<QApplication>(argc, argv);
            QApplication::setApplicationName("Quon70 Game Player");
        }
        return dialogs;
    }
    int& argc;
    char** argv;
    std::unique_ptr<QApplication> app;
    common::CQtDialogs dialogs;
};

}  // namespace

int main(int argc, char** argv)
{
    common::LOG_INIT();
    common::CTempFolderScope temp;
    common::SOUND_START();
    quon::CODE_REGISTER_ALL();
    common::DIALOGS_SET(std::make_unique<CLazyQtDialogs>(argc, argv));

    quon::GRAPHICS_SET_VIDEO(quon::GRAPHICS_MAKE_SDL_VIDEO());
    // The kinds that own textures make them once the renderer is up and after mode changes.
    quon::RTextureOwners& owners = quon::GRAPHICS_TEXTURE_OWNERS();
    owners.BACKGROUND_FREETEXTURES = quon::BACKGROUND_FREETEXTURES;
    owners.SPRITE_FREETEXTURES = quon::SPRITE_FREETEXTURES;
    owners.SPRITE_INITTEXTURES = quon::SPRITE_INITTEXTURES;
    owners.BACKGROUND_INITTEXTURES = quon::BACKGROUND_INITTEXTURES;
    quon::CWindowLoadScreen screen;
    quon::LOAD_SETSCREEN(&screen);
    quon::START_HOOKS().SHUTDOWN = [] { SDL_Quit(); };
    // The game runs on SDL's clock and window events.
    quon::TIMING_SET_SOURCE(quon::RUN_MAKE_SDL_TICKS());
    const auto events = quon::RUN_MAKE_SDL_EVENTS();
    quon::RUN_HOOKS().events = events.get();
    quon::EVENT_INSTALL();
    quon::START_HOOKS().OBJECT_PREPARE = quon::OBJECT_PREPARE;
    quon::START_HOOKS().TIMELINE_PREPARE = quon::TIMELINE_PREPARE;
    quon::RUN_INSTALL();
    quon::CRunWorld world;
    quon::RUN_HOOKS().world = &world;
    quon::RUN_COMMAND_INSTALL();
    quon::START_HOOKS().IO_INIT = quon::IO_INIT;
    quon::START_HOOKS().RUN_START = quon::RUN_START;

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    quon::DOTHEWORK(arguments);

    quon::RUN_HOOKS() = quon::RRunHooks{};
    quon::TIMING_SET_SOURCE(nullptr);
    quon::LOAD_SETSCREEN(nullptr);
    quon::GRAPHICS_SET_VIDEO(nullptr);
    common::SOUND_END();
    common::DIALOGS_SET(nullptr);
    common::LOG_CLOSE();
    return 0;
}
