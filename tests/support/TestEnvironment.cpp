// TestEnvironment.cpp: every test program runs headless, whoever starts it: dummy audio,
// offscreen Qt, and message boxes answered by their default instead of waiting. What the
// editor registers with the desktop, and the programs' logs, go into a data and a state
// folder of the run's own, never into the user's, and go with it.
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
        dataHome = ownFolder("XDG_DATA_HOME", "velmora-data-XXXXXX");
        stateHome = ownFolder("XDG_STATE_HOME", "velmora-state-XXXXXX");
    }
    ~HeadlessEnvironment()
    {
        std::error_code error;
        for (const std::string& folder : {dataHome, stateHome})
            if (!folder.empty()) std::filesystem::remove_all(folder, error);
    }
    // A fresh folder from PATTERN in the temporary folder, which VARIABLE names from now on.
    static std::string ownFolder(const char* variable, const char* pattern)
    {
        const char* temp = std::getenv("TMPDIR");
        std::string folder = std::string(temp && *temp ? temp : "/tmp") + "/" + pattern;
        if (!mkdtemp(folder.data())) return {};
        setenv(variable, folder.c_str(), 1);
        return folder;
    }
    std::string dataHome, stateHome;
};

const HeadlessEnvironment headless;

}  // namespace
