// SDL_Logger.cpp: the run's log file and its three kinds of entry.
#include "SDL/SDL_Logger.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace common {

namespace {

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
    static Log log;
    return log;
}

std::string executableLogPath()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    exe.replace_extension(".log");
    return exe.string();
}

void openAt(Log& log, const std::string& path)
{
    if (log.file) std::fclose(log.file);
    log.file = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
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
    if (!log.opened) openAt(log, executableLogPath());
    const std::string line = LOG_FORMAT(kind, timeOfDay(), message, location) + "\r\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    if (log.file) {
        std::fwrite(line.data(), 1, line.size(), log.file);
        std::fflush(log.file);
    }
    if (log.listener) log.listener(kind, std::string(message), std::string(location));
}

}  // namespace

void LOG_INIT()
{
    Log& log = theLog();
    std::lock_guard<std::mutex> guard(log.lock);
    openAt(log, executableLogPath());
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
    std::swap(log.listener, listener);
    return listener;
}

}  // namespace common
