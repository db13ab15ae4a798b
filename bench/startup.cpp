// startup: how long the real programs take to start, each set against the least a program
// of its kind does, measured side by side in one run under the display the benchmark gets:
// the editor from its process start to its main window shown against a bare Qt Widgets
// window, and the runner playing the demo from its process start to its first frame (the
// start-up logo) against a bare SDL OpenGL window's first frame. The rounds take turns; the best
// of each counts, in wall-clock milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Demo_Project.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Settings.h"
#include "Vorge/Vorge_Preferences.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 5;

// Starts PROGRAM in FOLDER and waits until READY says it is there; the milliseconds it
// took, or a negative number when it never got there.
double startMs(const std::string& program, const std::string& folder,
               const std::function<bool(testing_support::CProgramPlay&)>& ready)
{
    const auto start = std::chrono::steady_clock::now();
    testing_support::CProgramPlay play(program, folder, {});
    if (!play.started() || !ready(play)) {
        std::printf("%s did not start: %s\n", program.c_str(), play.output().c_str());
        return -1;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A window whose title starts with TITLE and whose picture shows SHOWN.
std::function<bool(testing_support::CProgramPlay&)> frameShowing(const char* title,
                                                                 std::function<bool(const common::CBitmap&)> shown)
{
    return [=](testing_support::CProgramPlay& play) { return play.waitForTitle(title) && play.waitForPicture(shown); };
}

// A drawn frame: more than one colour in the window.
bool drawn(const common::CBitmap& picture)
{
    if (picture.width() == 0) return false;
    const std::uint32_t first = picture.rgbAt(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.rgbAt(x, y) != first) return true;
    return false;
}

struct RBest {
    double value = 1e300;
    bool failed = false;
    void take(double ms) { ms < 0 ? void(failed = true) : void(value = std::min(value, ms)); }
};

// The editor's preferences as after its first start, so that it asks nothing.
void writePreferences(const fs::path& folder)
{
    fs::create_directories(folder);
    setenv("VELMORA_CONFIG_DIR", folder.c_str(), 1);
    common::CSettingsStore store;
    store.openKey(vorge::PREF_CURRENTKEY, true);
    store.writeBoolean("Advanced", true);
    store.writeBoolean("RemoveTemp", false);
}

}  // namespace

int main(int argc, char** argv)
{
    // "startup --preferences FOLDER" only writes them, for starting the editor by hand
    // with VELMORA_CONFIG_DIR=FOLDER (to trace or profile its start).
    if (argc == 3 && std::string(argv[1]) == "--preferences") {
        writePreferences(argv[2]);
        return 0;
    }
    if (!std::getenv("DISPLAY")) {
        std::printf("startup needs a display (DISPLAY)\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path scratch = fs::temp_directory_path() / ("velmora-startup-" + std::to_string(getpid()));
    // The editor's desktop entry goes into the scratch folder too.
    writePreferences(scratch / "config");
    setenv("XDG_DATA_HOME", (scratch / "share").c_str(), 1);
    const std::string written = demo::writeDemo(VELMORA_EDITOR_FOLDER, scratch.string());
    if (!written.empty()) {
        std::printf("the demo could not be built: %s\n", written.c_str());
        return 1;
    }
    const std::string runner = demo::bundlePath(scratch.string()) + "/Contents/MacOS/Quon70";
    const auto windowShown = [](const char* title) {
        return [title](testing_support::CProgramPlay& play) { return play.waitForTitle(title); };
    };
    const auto editorShown = windowShown("Velmora");
    const auto bareQtShown = windowShown("Bare Qt Widgets");
    // The runner's first frame is its load screen with the start-up logo, which stays for
    // two seconds before the game loads; the title room's first frame is printed beside it.
    const auto runnerFrame = frameShowing("Loading", drawn);
    const auto titleRoom = frameShowing(demo::kTitleCaption, [](const common::CBitmap& picture) {
        const int x = demo::kWindowWidth / 2, y = demo::kGroundTop + demo::kGrassBandTop;
        return picture.width() > x && picture.height() > y && picture.rgbAt(x, y) == demo::kGrassColour;
    });
    const auto bareFrame = frameShowing("Bare SDL OpenGL", drawn);

    RBest editor, bareQt, game, bareSdl, title;
    // A first round of each fills the system's caches and is not counted.
    for (int round = 0; round <= kRounds; ++round) {
        const double e = startMs(VELMORA_PROGRAM, scratch.string(), editorShown);
        const double q = startMs(BARE_QT_PROGRAM, scratch.string(), bareQtShown);
        const double r = startMs(runner, scratch.string(), runnerFrame);
        const double s = startMs(BARE_SDL_PROGRAM, scratch.string(), bareFrame);
        const double t = startMs(runner, scratch.string(), titleRoom);
        if (round == 0) continue;
        editor.take(e), bareQt.take(q), game.take(r), bareSdl.take(s), title.take(t);
    }
    std::error_code error;
    fs::remove_all(scratch, error);
    if (editor.failed || bareQt.failed || game.failed || bareSdl.failed || title.failed) return 1;
    std::printf("editor to its main window %.1f ms, bare Qt Widgets window %.1f ms\n", editor.value, bareQt.value);
    std::printf("runner to its first frame %.1f ms, bare SDL OpenGL frame %.1f ms\n", game.value, bareSdl.value);
    std::printf("runner to the demo's title room %.1f ms (after the logo's two seconds)\n", title.value);
    std::printf("editor_startup_ratio=%.3f\n", editor.value / bareQt.value);
    std::printf("runner_startup_ratio=%.3f\n", game.value / bareSdl.value);
    return 0;
}
