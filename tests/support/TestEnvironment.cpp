// TestEnvironment.cpp: every test program runs headless, whoever starts it: dummy audio,
// offscreen Qt, and message boxes answered by their default instead of waiting. What the
// editor registers with the desktop goes into a data folder of the run's own, never into
// the user's, and goes with it.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("VELMORA_NONINTERACTIVE", "1", 0);
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/velmora-data-XXXXXX";
        if (mkdtemp(pattern.data())) {
            dataHome = pattern;
            setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        }
    }
    ~HeadlessEnvironment()
    {
        std::error_code error;
        if (!dataHome.empty()) std::filesystem::remove_all(dataHome, error);
    }
    std::string dataHome;
};

const HeadlessEnvironment headless;

}  // namespace
