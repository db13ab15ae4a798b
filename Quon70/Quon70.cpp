// Quon70: the runner's process entry. Answers the command line's own options, builds the
// game over SDL, OpenGL and the widget toolkit's boxes (the error box among them), plays the game named on the command
// line (or found in the bundle) and exits with 0 after a game that ended normally, 1 when
// it could not be played, 128 and the signal's number when a signal ended it.
#include <SDL.h>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Face/Code_ErrorBox_Qt.h"
#include "Debug/Debug_Form_Qt.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Main/Main_Game.h"
#include "Main/Main_Version.h"
#include "Run/Run_Platform.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_Clipboard_Qt.h"
#include "Support/Support_CommandLine.h"
#include "Support/Support_Dialog_Qt.h"
#include "Support/Support_File.h"
#include "Support/Support_Signal.h"
#include "Support/Support_Signal_Qt.h"
#include "Support/Support_Stream.h"

// Last: the X11 headers define macros that the headers above do not expect.
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace {

constexpr common::RProgramText kProgram = {
    "quon70", "Quon70", VELMORA_VERSION, "[GAME.v70 [ARGUMENT]...]",
    "Plays a game data file of Velmora: the game named, else the one in the resources folder\n"
    "of the bundle the program stands in, else one chosen in a file dialog. The arguments\n"
    "after the game are the game's own.\n"
    "\n"
    "Exit status: 0 when the game ended as games end, 1 when it could not be found, read or\n"
    "prepared, 2 for a wrong option, 128 and the number of the signal that ended it (130\n"
    "after SIGINT, 143 after SIGTERM, 129 after SIGHUP)."};

// The runner's own windows (its boxes, the game information) belong to the game for the
// desktop: as they are shown they take the class of the game's window, which the game's
// desktop entry names, and stand over the game's window, so that task bars show them with
// the game and window managers keep them above it.
class CGameWindows final : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A window is made before it is shown and mapped after: what it carries is set here.
        if (event->type() == QEvent::Show)
            if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow()) mark(*widget);
        return false;
    }

private:
    void mark(QWidget& widget)
    {
#if defined(SDL_VIDEO_DRIVER_X11)
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        QWindow* shown = widget.windowHandle();
        if (!x11 || !shown) return;
        if (!windowClass.empty()) {
            XClassHint hint{windowClass.data(), windowClass.data()};
            XSetClassHint(x11->display(), static_cast<::Window>(widget.winId()), &hint);
            XFlush(x11->display());
        }
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
        // The game's window is made anew when its mode needs another visual.
        const WId gameId = static_cast<WId>(info.info.x11.wmwindow);
        if (!game || game->winId() != gameId) game.reset(QWindow::fromWinId(gameId));
        if (game && shown != game.get()) shown->setTransientParent(game.get());
#else
        (void)widget;
#endif
    }

    // The game's window is named after its bundle; outside one the toolkit's name stays.
    std::string windowClass = common::FILE_BUNDLENAME();
    std::unique_ptr<QWindow> game;
};

// The runner rarely needs the widget toolkit, so it starts only when a dialog or the
// clipboard is first used; both share the one application object.
class CLazyQtApplication {
public:
    CLazyQtApplication(int& argc, char** argv) : argc(argc), argv(argv) {}
    void ensure()
    {
        if (app) return;
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationName("Quon70 Game Player");
        // The game's icon, which its window shows too; a bundle without one keeps the toolkit's.
        const QIcon icon(QString::fromStdString(common::FILE_BUNDLERESOURCES() + common::FILE_BUNDLEICON));
        if (!icon.isNull()) QApplication::setWindowIcon(icon);
        windows = std::make_unique<CGameWindows>();
        app->installEventFilter(windows.get());
        // A signal ends the toolkit's loops, a dialog's too, so that the game ends.
        signalWatch.emplace([](int) { QCoreApplication::exit(1); });
    }

private:
    int& argc;
    char** argv;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CGameWindows> windows;
    std::optional<common::CSignalNotifier> signalWatch;
};

class CLazyQtDialogs final : public common::IDialogs {
public:
    explicit CLazyQtDialogs(CLazyQtApplication& app) : app(app) {}

    common::TDialogButton messageBox(std::string_view text, common::TDialogKind kind,
                                     common::TDialogButtons buttons) override
    {
        return qt().messageBox(text, kind, buttons);
    }
    std::string openFile(const common::RFileDialog& options) override { return qt().openFile(options); }
    std::string saveFile(const common::RFileDialog& options) override { return qt().saveFile(options); }
    int popupMenu(const std::vector<std::string>& captions, int x, int y, bool atMouse) override
    {
        return qt().popupMenu(captions, x, y, atMouse);
    }
    std::int64_t chooseColor(std::uint32_t initial) override { return qt().chooseColor(initial); }
    std::string chooseFolder(std::string_view title, std::string_view folder) override
    {
        return qt().chooseFolder(title, folder);
    }
    bool showText(const common::RTextWindow& window) override { return qt().showText(window); }

private:
    common::IDialogs& qt()
    {
        if (!common::DIALOG_NONINTERACTIVE()) app.ensure();
        return dialogs;
    }
    CLazyQtApplication& app;
    common::CQtDialogs dialogs;
};

// A stand-alone game's start program puts the bundle's Frameworks folder first in the
// library path, for the libraries whose own search path names a folder of the system; the
// loader has read it by now, and the programs the game starts get the path as it was.
void giveBackLibraryPath(const std::filesystem::path& frameworks)
{
    const char* value = std::getenv("LD_LIBRARY_PATH");
    if (value == nullptr) return;
    const std::string path = value;
    const std::size_t colon = path.find(':');
    std::error_code error;
    if (!std::filesystem::equivalent(path.substr(0, colon), frameworks, error)) return;
    if (colon == std::string::npos)
        unsetenv("LD_LIBRARY_PATH");
    else
        setenv("LD_LIBRARY_PATH", path.substr(colon + 1).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv)
{
    const common::RCommandLine line = common::COMMANDLINE_READ({argv + 1, argv + argc});
    // A stand-alone game says which game and version it is before the runner's own version.
    if (line.what == common::TCommandLine::Version) {
        std::string plist;
        common::CStream bytes;
        if (bytes.loadFromFile(common::FILE_BUNDLERESOURCES() + "../Info.plist"))
            plist.assign(reinterpret_cast<const char*>(bytes.bytes().data()), bytes.bytes().size());
        std::fputs(quon::VERSION_GAMETEXT(plist, common::FILE_BUNDLENAME()).c_str(), stdout);
    }
    if (line.what != common::TCommandLine::Go) return common::COMMANDLINE_ANSWER(line, kProgram);
    // The toolkit's plugins come from the bundle's Frameworks folder, as its libraries do,
    // where it has one: before any picture is read or window made, and no others.
    {
        std::error_code error;
        const std::filesystem::path frameworks =
            std::filesystem::weakly_canonical(common::FILE_BUNDLERESOURCES() + "../Frameworks", error);
        if (!error && std::filesystem::is_directory(frameworks, error)) {
            QCoreApplication::setLibraryPaths({QString::fromStdString(frameworks.string())});
            giveBackLibraryPath(frameworks);
        }
    }
    // Before SDL starts: it keeps handlers it finds instead of turning the signals into a
    // window's close request.
    common::SIGNAL_START();
    int status = 1;
    {
        common::CTempFolderScope temp;
        CLazyQtApplication app(argc, argv);
        quon::RPlatform platform;
        platform.video = quon::GRAPHICS_MAKE_SDL_VIDEO();
        platform.events = quon::RUN_MAKE_SDL_EVENTS();
        platform.clock = quon::RUN_MAKE_SDL_TICKS();
        platform.dialogs = std::make_unique<CLazyQtDialogs>(app);
        platform.clipboard = std::make_unique<quon::CQtClipboard>([&app] { app.ensure(); });
        platform.loadScreen = std::make_unique<quon::CWindowLoadScreen>();
        platform.errorBox = std::make_unique<quon::CQtErrorBox>([&app] { app.ensure(); });
        // A debug run's window is the user's to work, whether boxes are answered or not.
        platform.debugWindow = [&app](quon::CDebugSession& session) -> std::unique_ptr<quon::IDebugView> {
            app.ensure();
            return std::make_unique<quon::TDebugForm>(session);
        };
        quon::CGame game(std::move(platform));
        if (game.play(line.arguments)) status = 0;
    }
    SDL_Quit();
    common::LOG_CLOSE();
    if (const int signal = common::SIGNAL_CAUGHT()) status = common::SIGNAL_EXITSTATUS(signal);
    return status;
}
