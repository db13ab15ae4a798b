// Vorge_ProjectLock.cpp: marks of open projects, "<state>/open/<key>.<pid>", each holding
// its process number, the time its process started and the project's full path.
#include "Main/Vorge_ProjectLock.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "SDL/SDL_Logger.h"
#include "Support/Support_FileWrite.h"

namespace vorge {

namespace {

namespace fs = std::filesystem;

std::string fullPath(const std::string& file)
{
    std::error_code error;
    const fs::path full = fs::weakly_canonical(fs::absolute(file, error), error);
    return error ? file : full.string();
}

// The same name for the same project in every editor, whatever it was built with.
std::string keyOf(const std::string& path)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string folder()
{
    const std::string state = common::STATE_FOLDER();
    return state.empty() ? std::string() : state + "/open";
}

// When the process started, in the system's clock ticks since its start: a process number
// used again by a later process has another. 0 when it cannot be read.
unsigned long long startOf(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    // The command's name, in brackets, may hold blanks: the fields count from its end.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) return std::strtoull(field.c_str(), nullptr, 10);
    return 0;
}

bool running(long pid, unsigned long long started)
{
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)) return false;
    const unsigned long long now = startOf(pid);
    return started == 0 || now == 0 || now == started;
}

// This editor's mark; it goes when the editor ends, by a signal too, as that ends it
// through its main loop.
struct RHeld {
    std::string path;
    ~RHeld()
    {
        if (!path.empty()) ::unlink(path.c_str());
    }
};

RHeld& held()
{
    static RHeld mark;
    return mark;
}

}  // namespace

std::optional<long> PROJECTLOCK_OTHER(const std::string& file)
{
    const std::string where = folder();
    if (where.empty() || file.empty()) return std::nullopt;
    const std::string project = fullPath(file);
    const std::string prefix = keyOf(project) + ".";
    std::vector<std::string> marks;
    if (DIR* dir = ::opendir(where.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string_view(entry->d_name).starts_with(prefix)) marks.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    std::optional<long> other;
    for (const std::string& name : marks) {
        const std::string path = where + "/" + name;
        long pid = 0;
        unsigned long long started = 0;
        std::string named;
        std::ifstream in(path);
        if (!(in >> pid >> started) || !std::getline(in >> std::ws, named) || named != project) continue;
        if (pid == ::getpid()) continue;
        if (!running(pid, started)) {
            ::unlink(path.c_str());
            continue;
        }
        if (!other) other = pid;
    }
    return other;
}

void PROJECTLOCK_TAKE(const std::string& file)
{
    RHeld& mark = held();
    if (!mark.path.empty()) ::unlink(mark.path.c_str());
    mark.path.clear();
    const std::string where = folder();
    if (file.empty() || where.empty() || !common::STATE_MAKEFOLDER(where)) return;
    const std::string project = fullPath(file);
    const long pid = ::getpid();
    const std::string path = where + "/" + keyOf(project) + "." + std::to_string(pid);
    const std::string text = std::to_string(pid) + " " + std::to_string(startOf(pid)) + "\n" + project + "\n";
    // Without a mark the editor still opens the project; only a second editor goes untold.
    if (common::FILE_REPLACE(path, text)) mark.path = path;
}

std::string PROJECTLOCK_PATH() { return held().path; }

}  // namespace vorge
