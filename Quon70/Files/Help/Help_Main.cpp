// Help_Main.cpp: reading and showing the game information.
#include "Help/Help_Main.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <thread>
#include <vector>

#include "Help/Help_Record.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_File.h"

extern char** environ;

namespace quon {

bool HELPOPT_MIMIC = false;
std::string HELPOPT_CAPTION = "Game Information";
std::int32_t HELPOPT_LEFT = -1;
std::int32_t HELPOPT_TOP = -1;
std::int32_t HELPOPT_WIDTH = 600;
std::int32_t HELPOPT_HEIGHT = 400;
bool HELPOPT_BORDER = true;
bool HELPOPT_SIZEABLE = true;
bool HELPOPT_ONTOP = false;
bool HELPOPT_MODAL = true;

namespace {

std::string viewer = "xdg-open";

void failedToOpen() { common::LOGERROR("Failed to open Help.rtf ", "Help_Show"); }

}  // namespace

void HELP_INIT() {}

std::string HELP_FILE() { return common::FILE_INFOLDER(common::FILE_TEMPDIR(), "Help.rtf"); }

bool HELP_LOAD(common::CStream& stream)
{
    HELP_INIT();
    common::RHelpRecord help;
    if (!common::readGameRecord(stream, help)) return false;
    // The background colour is not used by the system viewer.
    HELPOPT_MIMIC = help.mimic;
    HELPOPT_CAPTION = std::move(help.caption);
    HELPOPT_LEFT = help.left;
    HELPOPT_TOP = help.top;
    HELPOPT_WIDTH = help.width;
    HELPOPT_HEIGHT = help.height;
    HELPOPT_BORDER = help.border;
    HELPOPT_SIZEABLE = help.sizeable;
    HELPOPT_ONTOP = help.onTop;
    HELPOPT_MODAL = help.modal;
    // A text that cannot be written fails the load as unreadable data does.
    const common::CStream text(std::vector<std::uint8_t>(help.text.begin(), help.text.end()));
    if (!text.saveToFile(HELP_FILE())) {
        stream.fail();
        return false;
    }
    return true;
}

void HELP_SHOW()
{
    const std::string file = HELP_FILE();
    std::vector<char*> argv = {const_cast<char*>(viewer.c_str()), const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, viewer.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        failedToOpen();
        return;
    }
    // The game goes on; the viewer's exit is collected aside so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        pid_t r;
        do r = waitpid(pid, &status, 0);
        while (r < 0 && errno == EINTR);
        if (r != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failedToOpen();
    }).detach();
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
