// Vorge_Recovery.cpp: the kept game's file and its note, and the keeping at an abort.
#include "Main/Vorge_Recovery.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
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

// The room of the live CRecoveryOnAbort, null without one: all the abort's handler can
// reach, and taken by the first abort.
std::atomic<common::CStream*> abortRoom{nullptr};
struct sigaction beforeAbort {};

void onAbort(int)
{
    if (common::CStream* room = abortRoom.exchange(nullptr)) {
        // The keeping runs where the abort stopped the program, whatever it held: should it
        // wait for ever on a lock held there, the alarm's default action ends the program.
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        sigaction(SIGALRM, &plain, nullptr);
        ::alarm(RECOVERY_ABORTSECONDS);
        RECOVERY_KEEPANDSAY(room);
    }
    // The end abort() would have made: its signal with its default action, which a raise
    // from the handler meets once the signal is no longer held.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(SIGABRT, &plain, nullptr);
    ::raise(SIGABRT);
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGABRT);
    pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

}  // namespace

CRecoveryOnAbort::CRecoveryOnAbort(common::CStream& room)
{
    common::CStream* none = nullptr;
    if (!abortRoom.compare_exchange_strong(none, &room)) return;
    struct sigaction action {};
    action.sa_handler = onAbort;
    sigemptyset(&action.sa_mask);
    installed = sigaction(SIGABRT, &action, &beforeAbort) == 0;
    if (!installed) abortRoom = nullptr;
}

CRecoveryOnAbort::~CRecoveryOnAbort()
{
    if (!installed) return;
    sigaction(SIGABRT, &beforeAbort, nullptr);
    abortRoom = nullptr;
}

void RECOVERY_KEEPANDSAY(common::CStream* through)
{
    if (!RESOURCE_CHANGED()) return;
    std::string kept;
    try {
        kept = RECOVERY_KEEP(through);
    } catch (const std::bad_alloc&) {
        // The names of the places, or the note for the next start, found no memory.
        kept.clear();
    }
    // One line, so that a user who ended the editor from a terminal learns where the game is;
    // written in pieces, which takes no memory.
    if (kept.empty()) {
        std::fputs("velmora: the game had unsaved changes and could not be kept anywhere\n", stderr);
        return;
    }
    std::fputs("velmora: the game had unsaved changes and was kept as ", stderr);
    std::fputs(kept.c_str(), stderr);
    std::fputc('\n', stderr);
}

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
    // An editor started short of address space takes what room there is, down to none: a
    // game kept then allocates as it goes.
    for (std::int64_t bytes = RECOVERY_ROOMBYTES; bytes >= RECOVERY_ROOMBYTES / 64; bytes /= 2) {
        try {
            room.reserve(bytes);
            break;
        } catch (const std::bad_alloc&) {
            continue;
        }
    }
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
