// SDL_Logger.cpp: the run's log file and its three kinds of entry.
#include "SDL/SDL_Logger.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace common {

namespace {

// The lock guards the other three members. A true opened with a null file means that opening was
// tried or the log was closed, and entries then go to the standard streams and the listener only.
struct Log {
    std::mutex lock;
    std::FILE* file = nullptr;
    bool opened = false;
    TLogListener listener;

    ~Log()
    {
        if (file) std::fclose(file);
    }
};

// The one log of the process.
Log& theLog()
{
    // Built on the first call, which C++ makes safe between threads, so code running before main
    // can log too.
    static Log log;
    return log;
}

// The log of the program's own name, for entries made before any log was named.
std::string programLogPath()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return LOG_PATH(exe.filename().string());
}

// The caller must hold the log's lock.
void openAt(Log& log, const std::string& path)
{
    if (log.file) std::fclose(log.file);
    // Cleared at once, so a folder or file that can't be made leaves no pointer to the closed
    // file.
    log.file = nullptr;
    // In the mode, "w" empties the file and "e" closes it in programs started by exec.
    if (!path.empty() && STATE_MAKEFOLDER(std::filesystem::path(path).parent_path().string()))
        log.file = std::fopen(path.c_str(), "wbe");
    // Set even when opening failed; otherwise each entry would try the program's own log again.
    log.opened = true;
}

std::string timeOfDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void entry(TLogKind kind, std::string_view message, std::string_view location)
{
    Log& log = theLog();
    std::lock_guard<std::mutex> guard(log.lock);
    if (!log.opened) openAt(log, programLogPath());
    const std::string line = LOG_FORMAT(kind, timeOfDay(), message, location) + "\r\n";
    // Errors and warnings go where a terminal shows a program's errors.
    std::FILE* echo = kind == TLogKind::Status ? stdout : stderr;
    std::fwrite(line.data(), 1, line.size(), echo);
    // Flushing after each entry keeps the lines written so far if the program crashes.
    std::fflush(echo);
    if (log.file) {
        std::fwrite(line.data(), 1, line.size(), log.file);
        std::fflush(log.file);
    }
    // The listener runs with the lock held and the mutex is not recursive, so it must not log or
    // call a function that takes the lock.
    if (log.listener) log.listener(kind, std::string(message), std::string(location));
}

}  // namespace

std::string STATE_FOLDER()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/velmora";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/velmora";
    return {};
}

bool STATE_MAKEFOLDER(const std::string& folder)
{
    if (folder.empty()) return false;
    // Makes one level per turn, from the top. The search starts at 1 to skip the leading slash:
    // "/a/b" gives "/a", then the whole path once no slash is left.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    // EEXIST above also comes from a plain file of that name, so the last part is checked to be a
    // folder.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string LOG_PATH(std::string_view name)
{
    // The explicit length 2 puts the NUL character in the search set; a view made from the bare
    // literal would end before it.
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
    const std::string folder = STATE_FOLDER();
    if (!plain || folder.empty()) return {};
    return folder + "/" + std::string(name) + ".log";
}

std::string LOG_GAMENAME(std::string_view gameFile)
{
    // Only the last extension goes: "maze.v2.win" gives "maze.v2".
    return std::filesystem::path(gameFile).stem().string();
}

void LOG_INIT(std::string_view name)
{
    Log& log = theLog();
    std::lock_guard<std::mutex> guard(log.lock);
    // A name LOG_PATH refuses gives an empty path, which closes the current log and opens none.
    openAt(log, LOG_PATH(name));
}

void LOG_INIT_AT(const std::string& path)
{
    Log& log = theLog();
    std::lock_guard<std::mutex> guard(log.lock);
    openAt(log, path);
}

void LOG_CLOSE()
{
    Log& log = theLog();
    std::lock_guard<std::mutex> guard(log.lock);
    if (log.file) std::fclose(log.file);
    // The opened flag is left as it is, so entries after closing an opened log don't bring up the
    // program's own log.
    log.file = nullptr;
}

std::string LOG_FORMAT(TLogKind kind, std::string_view time, std::string_view message, std::string_view location)
{
    const char* head = kind == TLogKind::Error    ? "*** ERROR *** : @ "
                       : kind == TLogKind::Status ? "STATUS INFO : @ "
                                                  : "=== WARNING === : @ ";
    std::string line = head;
    line.append(time).append(" MSG : ").append(message).append(" IN : ").append(location);
    return line;
}

void LOGERROR(std::string_view message, std::string_view location) { entry(TLogKind::Error, message, location); }
void LOGSTATUS(std::string_view message, std::string_view location) { entry(TLogKind::Status, message, location); }
void LOGWARNING(std::string_view message, std::string_view location) { entry(TLogKind::Warning, message, location); }

TLogListener LOG_SETLISTENER(TLogListener listener)
{
    Log& log = theLog();
    std::lock_guard<std::mutex> guard(log.lock);
    // The swap leaves the previous listener in the parameter, so the caller gets it back and can
    // restore it later. An empty function turns listening off.
    std::swap(log.listener, listener);
    return listener;
}

}  // namespace common
