// Help_Main.cpp: reading and showing the game information.
#include "Help/Help_Main.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "Help/Help_Record.h"
#include "Help/Help_Rtf.h"
#include "Modal/Support_Message.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_File.h"

extern char** environ;

namespace quon {

common::RHelpRecord HELP_SETTINGS;

namespace {

std::string viewer = "xdg-open";

// The system colours a game's information may name, by their number: the tool-tip
// background the editor gives new games, else the window colour.
constexpr std::int32_t kSystemFlag = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kToolTipBackground = 0x18;
constexpr std::int32_t kToolTipColour = 0xE1FFFF;
constexpr std::int32_t kWindowColour = 0xFFFFFF;

// Opens the page with the viewer and waits, as the game waits for its information; false
// when the viewer could not start or ended with a failure.
bool showPage(const std::string& html)
{
    const std::string page = common::FILE_INFOLDER(common::FILE_TEMPDIR(), "Help.html");
    const common::CStream bytes(std::vector<std::uint8_t>(html.begin(), html.end()));
    if (page.empty() || !bytes.saveToFile(page)) return false;
    std::vector<char*> argv = {const_cast<char*>(viewer.c_str()), const_cast<char*>(page.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, viewer.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    pid_t ended;
    do ended = waitpid(pid, &status, 0);
    while (ended < 0 && errno == EINTR);
    return ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void HELP_INIT() { HELP_SETTINGS = {}; }

std::string HELP_FILE() { return common::FILE_INFOLDER(common::FILE_TEMPDIR(), "Help.rtf"); }

bool HELP_LOAD(common::CStream& stream)
{
    HELP_INIT();
    common::RHelpRecord help;
    if (!common::readGameRecord(stream, help)) return false;
    // A text that cannot be written fails the load as unreadable data does.
    const common::CStream text(std::vector<std::uint8_t>(help.text.begin(), help.text.end()));
    help.text.clear();
    HELP_SETTINGS = std::move(help);
    if (!text.saveToFile(HELP_FILE())) {
        stream.fail();
        return false;
    }
    return true;
}

std::int32_t HELP_SHOWNCOLOR()
{
    if (!(HELP_SETTINGS.color & kSystemFlag)) return HELP_SETTINGS.color & 0xFFFFFF;
    return (HELP_SETTINGS.color & ~kSystemFlag) == kToolTipBackground ? kToolTipColour : kWindowColour;
}

void HELP_SHOW(std::int32_t framesPerSecond)
{
    common::CStream text;
    common::RRtfDocument document;
    // A text that is no rich text shows empty rather than not at all.
    if (text.loadFromFile(HELP_FILE())) common::RTF_READ(text.chars(), document);
    const std::int32_t colour = HELP_SHOWNCOLOR();
    const common::RTextWindow window{.caption = HELP_SETTINGS.caption,
                                     .html = common::RTF_HTML(document, HELP_SETTINGS.caption, colour),
                                     .left = HELP_SETTINGS.left,
                                     .top = HELP_SETTINGS.top,
                                     .width = HELP_SETTINGS.width,
                                     .height = HELP_SETTINGS.height,
                                     .background = colour,
                                     .border = HELP_SETTINGS.border,
                                     .sizeable = HELP_SETTINGS.sizeable,
                                     .onTop = HELP_SETTINGS.onTop};
    if (common::DIALOGS().showText(window) || showPage(window.html)) return;
    common::LOGERROR("Failed to open Help.html ", "Help_Show");
    MESSAGE_SHOWMESSAGE(HELP_CANNOTSHOW, "", "OK", "", framesPerSecond);
}

bool HELP_LOADFILE(const std::string& fileName)
{
    std::error_code ec;
    return std::filesystem::exists(fileName, ec);
}

std::string HELP_SETVIEWER(const std::string& program)
{
    std::string previous = viewer;
    viewer = program;
    return previous;
}

}  // namespace quon
