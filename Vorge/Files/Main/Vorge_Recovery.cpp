// Vorge_Recovery.cpp: the kept game's file and its note.
#include "Main/Vorge_Recovery.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Main/Resource_Main.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

namespace fs = std::filesystem;

// A name in FOLDER that nothing has: NAME + SUFFIX + ".vlk", else with " (2)", " (3)", ...
// after it.
std::string freeName(const std::string& folder, const std::string& name, const std::string& suffix = "")
{
    std::error_code error;
    for (int n = 1;; ++n) {
        const std::string file = name + suffix + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".vlk";
        const std::string path = common::FILE_INFOLDER(folder, file);
        if (path.empty()) return {};
        if (!fs::exists(fs::symlink_status(path, error))) return path;
    }
}

// The places a kept game may go, in the order they are tried, each with the name it gets
// there: the state folder; beside the project, as "Name (recovered).vlk"; the temporary
// folder; home.
std::vector<std::string> placesFor(const std::string& name)
{
    std::vector<std::string> places;
    const std::string folder = RECOVERY_FOLDER();
    if (!folder.empty() && common::STATE_MAKEFOLDER(folder)) places.push_back(freeName(folder, name));
    if (!GAMEFILENAME.empty()) {
        const std::string beside = fs::path(GAMEFILENAME).parent_path().string();
        places.push_back(freeName(beside.empty() ? "." : beside, name, " (recovered)"));
    }
    const char* temp = std::getenv("TMPDIR");
    places.push_back(freeName(temp && *temp ? temp : "/tmp", name, " (recovered)"));
    if (const char* home = std::getenv("HOME"); home && *home) places.push_back(freeName(home, name, " (recovered)"));
    std::erase(places, std::string());
    return places;
}

}  // namespace

std::string RECOVERY_FOLDER()
{
    const std::string state = common::STATE_FOLDER();
    return state.empty() ? std::string() : state + "/recovered";
}

std::string RECOVERY_KEEP(common::CStream* through)
{
    if (!RESOURCE_CHANGED()) return {};
    const std::string name = GAMEFILENAME.empty() ? "game" : fs::path(GAMEFILENAME).stem().string();
    for (const std::string& path : placesFor(name)) {
        if (!RESOURCE_SAVECOPY(path, through)) continue;
        // The note goes where the next start reads it: under the key the preferences are
        // saved to on the way out, which a store that held only the older key (a new
        // store's first session too) does not read from yet.
        MAINKEY = PREF_CURRENTKEY;
        REG_WRITESTRING(RECOVERY_NOTE, path);
        return path;
    }
    return {};
}

common::CStream RECOVERY_ROOM()
{
    common::CStream room;
    room.reserve(RECOVERY_ROOMBYTES);
    return room;
}

void RECOVERY_NAME()
{
    const std::string path = REG_READSTRING(RECOVERY_NOTE, "");
    if (path.empty()) return;
    REG_WRITESTRING(RECOVERY_NOTE, "");
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return;
    common::SHOWMESSAGE(messageWithFile("Velmora was ended while the game had unsaved changes. The game was kept as:", path),
                        common::TDialogKind::Information);
}

}  // namespace vorge
