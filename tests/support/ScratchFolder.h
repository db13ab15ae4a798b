// ScratchFolder.h: a fresh folder for one test, removed with its contents afterwards (and
// made the current folder if the test wants), and an environment variable set (or unset)
// for one test.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

class CScratchFolder {
public:
    CScratchFolder();
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    const std::string& path() const { return folder; }
    // path() + "/" + name
    std::string operator/(const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};

// A scratch folder made the current folder for one test; the old one comes back after.
class CInFolder {
public:
    CInFolder();
    ~CInFolder();
    CInFolder(const CInFolder&) = delete;
    CInFolder& operator=(const CInFolder&) = delete;
    CScratchFolder folder;

private:
    std::filesystem::path old;
};

// Sets name to value (unsets it for none) and restores the old state when it goes.
class CScopedEnv {
public:
    CScopedEnv(std::string name, const std::optional<std::string>& value);
    ~CScopedEnv();
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string name;
    std::optional<std::string> old;
};

// Whether FOLDER holds a temporary folder of a run of the programs ("vl_ttt_" and a number);
// the widget toolkit may keep a folder of its own there too.
bool holdsRunFolder(const std::string& folder);

}  // namespace testing_support
