// ScratchFolder.cpp: per-test folders and environment variables.
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace testing_support {

// Ties temporary changes to the file system, current folder and environment to objects, whose
// destructors undo them. mkdtemp rewrites the pattern in place, hence the writable,
// null-terminated copy.
CScratchFolder::CScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora_test_XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a scratch folder");
    folder = name.data();
}

CScratchFolder::~CScratchFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

CInFolder::CInFolder() : old(std::filesystem::current_path())
{
    std::filesystem::current_path(folder.path());
}

// This body runs before the member folder is destroyed, so the process has left the scratch folder
// when it is removed.
CInFolder::~CInFolder() { std::filesystem::current_path(old); }

CScopedEnv::CScopedEnv(std::string variable, const std::optional<std::string>& value) : name(std::move(variable))
{
    // Copied before the change, which may invalidate getenv's pointer. An unset variable leaves
    // old without a value, distinct from one set to empty text.
    if (const char* current = std::getenv(name.c_str())) old = current;
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

CScopedEnv::~CScopedEnv()
{
    if (old)
        ::setenv(name.c_str(), old->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

bool holdsRunFolder(const std::string& folder)
{
    std::error_code error;
    // A folder that cannot be read ends the loop and gives false.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with("vl_ttt_")) return true;
    return false;
}

}  // namespace testing_support
