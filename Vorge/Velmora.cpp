// Velmora: the editor's process entry. Answers the command line's own options, names the
// application with its desktop entry and icon, makes the widget toolkit's application and
// its dialogs, builds the editor and runs it until its main window closes or a signal ends
// it; the editor's shut-down runs before the toolkit goes.
#include <QApplication>
#include <QIcon>
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Forms/Resource/Resource_Tree_Qt.h"
#include "Support/Support_CommandLine.h"
#include "Support/Support_Dialog_Qt.h"
#include "Support/Support_EditorDialog_Qt.h"
#include "Support/Support_Signal.h"
#include "Main/Vorge_Application_Qt.h"
#include "Main/Vorge_Main_Qt.h"

namespace {

constexpr common::RProgramText kProgram = {
    "velmora", "Velmora", VELMORA_VERSION, "[PROJECT]",
    "Makes games from sprites, sounds, backgrounds, objects and rooms, and plays them: the\n"
    "editor opens the project named (a .vlk, .vl6 or .vld file), or an empty game.\n"
    "The widget toolkit's own options (such as -style) are taken too.\n"
    "\n"
    "Exit status: 0 when the editor was closed, 2 for a wrong option, 128 and the number of\n"
    "the signal that ended it (130 after SIGINT, 143 after SIGTERM, 129 after SIGHUP); a game\n"
    "with unsaved changes is then kept in ~/.local/state/velmora/recovered."};

std::vector<std::string> argumentsOf(int argc, char** argv) { return {argv + 1, argv + argc}; }

// Whether the widget toolkit takes OPTION out of the command line itself: its own options and
// those of its X11 platform, with one dash or two, a value after "=" or in the next word.
bool toolkitOption(std::string_view option)
{
    if (option.starts_with("--")) option.remove_prefix(1);
    option = option.substr(0, option.find('='));
    static constexpr std::string_view kOptions[] = {
        "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qmljsdebugger", "-qwindowgeometry",
        "-qwindowicon", "-qwindowtitle", "-reverse", "-session", "-style", "-stylesheet", "-widgetcount",
        "-testability", "-display", "-geometry", "-title", "-name", "-visual", "-nograb", "-dograb", "-sync"};
    return std::find(std::begin(kOptions), std::end(kOptions), option) != std::end(kOptions);
}

}  // namespace

int main(int argc, char** argv)
{
    // Help, the version and an option nobody knows are answered before the toolkit starts,
    // so that none needs a display; an option that may be the toolkit's is judged once the
    // toolkit has taken out its own.
    common::RCommandLine line = common::COMMANDLINE_READ(argumentsOf(argc, argv));
    if (line.what != common::TCommandLine::Go &&
        !(line.what == common::TCommandLine::Wrong && toolkitOption(line.wrong)))
        return common::COMMANDLINE_ANSWER(line, kProgram);
    common::SIGNAL_START();
    // Not the display name: the window system would add it to every window's title.
    QApplication::setApplicationName("Velmora for Mac");
    // Desktops match the editor's windows with its entry by this name.
    QGuiApplication::setDesktopFileName("velmora");
    vorge::TEditorApplication app(argc, argv);
    line = common::COMMANDLINE_READ(argumentsOf(argc, argv));
    if (line.what != common::TCommandLine::Go) return common::COMMANDLINE_ANSWER(line, kProgram);
    // The icon the desktop shows for the editor, which its bundle holds.
    QApplication::setWindowIcon(QIcon(QApplication::applicationDirPath() + "/../Resources/Velmora.png"));
    common::DIALOGS_USEQT();
    vorge::EDITORDIALOGS_USEQT(vorge::RESOURCETREE_ICON);
    int status = 0;
    {
        vorge::CEditor editor(std::move(line.arguments));
        if (editor.start()) status = QApplication::exec();
        status = editor.exitStatus(status);
    }
    return status;
}
