// Fuzz_Main.cpp: the private folder of a fuzz target, its environment and the fuzzer's
// start-up, which keeps the fuzzer's findings outside the folder.
#include "Fuzz_Main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Fuzz_Guard.h"
#include "SDL/SDL_Logger.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Sets up the process so that a target's files land in one temporary folder. LLVMFuzzerInitialize
// fixes the arguments, makes the folder, points the environment into it, tells the guard its roots
// and only then calls the target's setUp. These two strings are filled there and are empty before
// it. Afterwards arm() and tidy() frame each input that goes through run(), and removeFolder
// deletes everything at a normal exit.
std::string folder, work;

void removeFolder()
{
    fuzz_guard_arm(0);
    std::error_code ec;
    // Leaves the folder before deleting it, as the process has been working inside it.
    fs::current_path("/", ec);
    if (!folder.empty()) fs::remove_all(folder, ec);
}

// The target runs in the private folder, so the fuzzer's own paths, which it reads after
// this, are made absolute first; its findings go where its arguments say, or else into the
// folder it started in, never into the private folder, which goes at the end.
std::string prepareArguments(int* argc, char*** argv)
{
    // Static because the new argv points into these strings and is used long after this function
    // returns.
    static std::vector<std::string> kept;
    static std::vector<char*> args;
    const fs::path here = fs::current_path();
    std::string artifacts = here.string();
    bool prefixGiven = false;
    kept.clear();
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        const auto absolute = [&here](const std::string& path) {
            return path.empty() || path[0] == '/' ? path : (here / path).string();
        };
        // Arguments without a dash, such as corpus folders, are paths; argument 0, the program's
        // name, is left alone.
        if (i > 0 && !arg.empty() && arg[0] != '-') {
            arg = absolute(arg);
        } else if (arg.rfind("-artifact_prefix=", 0) == 0) {
            const std::string prefix = absolute(arg.substr(std::strlen("-artifact_prefix=")));
            arg = "-artifact_prefix=" + prefix;
            // The prefix is plain text put before a file name, so its parent is the folder written
            // to: both "/x/out/" and "/x/out/crash-" give "/x/out".
            artifacts = fs::path(prefix).parent_path().string();
            prefixGiven = true;
        } else if (arg.rfind("-exact_artifact_path=", 0) == 0) {
            const std::string path = absolute(arg.substr(std::strlen("-exact_artifact_path=")));
            arg = "-exact_artifact_path=" + path;
            artifacts = fs::path(path).parent_path().string();
        }
        kept.push_back(arg);
    }
    // The closing slash makes the folder a prefix for names inside it.
    if (!prefixGiven) kept.push_back("-artifact_prefix=" + here.string() + "/");
    args.clear();
    // Pointers are taken only once kept is complete, since a push_back could move the strings.
    for (std::string& arg : kept) args.push_back(arg.data());
    args.push_back(nullptr);
    *argc = int(kept.size());
    *argv = args.data();
    return artifacts;
}

}  // namespace

const std::string& privateFolder() { return folder; }
const std::string& workFolder() { return work; }

void arm(bool on) { fuzz_guard_arm(on ? 1 : 0); }

void tidy()
{
    std::error_code ec;
    // Goes back first, in case the input changed the current folder; work itself stays and only
    // its entries go.
    fs::current_path(work, ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(work, ec)) fs::remove_all(entry.path(), ec);
}

std::string fileOf(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = work + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

void require(bool holds, const char* what)
{
    if (holds) return;
    // Lets the fuzzer write its findings during the abort without the guard stepping in.
    arm(false);
    std::fprintf(stderr, "==FUZZ== %s\n", what);
    std::abort();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Has to come before the current folder changes, as relative paths are resolved against it.
    const std::string artifacts = fuzz::prepareArguments(argc, argv);
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/velmora-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name. TMPDIR was
    // read above, before it is redirected below.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("velmora fuzz: no private folder");
        std::exit(1);
    }
    fuzz::folder = fs::canonical(pattern).string();
    fuzz::work = fuzz::folder + "/work";
    for (const char* sub : {"/work", "/home", "/temp", "/config", "/program"}) fs::create_directories(fuzz::folder + sub);
    const std::string home = fuzz::folder + "/home";
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", (fuzz::folder + "/temp").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (fuzz::folder + "/temp").c_str(), 1);
    setenv("VELMORA_CONFIG_DIR", (fuzz::folder + "/config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("VELMORA_NONINTERACTIVE", "1", 1);
    fs::current_path(fuzz::work);
    // The run's log lies in the folder too, not beside the program.
    common::LOG_INIT_AT(fuzz::folder + "/run.log");
    fuzz_guard_set(fuzz::folder.c_str(), artifacts.c_str());
    // Exit handlers run in reverse order, so whatever setUp registers runs while the folder still
    // exists.
    std::atexit(fuzz::removeFolder);
    fuzz::setUp();
    // Clears what setUp left in the work folder, so the first input starts with it empty like the
    // later ones.
    fuzz::tidy();
    return 0;
}
