// ScratchFolder.h: a fresh folder for one test, removed with its contents afterwards, the
// current folder changed for one test, and an environment variable set (or unset) for one
// test.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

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

// Makes the folder the current one and goes back to the old one when it goes.
class CScopedCurrentFolder {
public:
    explicit CScopedCurrentFolder(const std::filesystem::path& folder);
    ~CScopedCurrentFolder();
    CScopedCurrentFolder(const CScopedCurrentFolder&) = delete;
    CScopedCurrentFolder& operator=(const CScopedCurrentFolder&) = delete;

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

}  // namespace testsupport
