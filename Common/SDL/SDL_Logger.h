// SDL_Logger.h: the run's log. Every entry goes to standard output and to a file named
// after the executable with ".log", beside it, emptied when the program starts.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace common {

enum class TLogKind { Error, Status, Warning };

// Opens (and empties) the log file beside the executable; called first thing in main.
// Without it the file is opened on the first entry. When the file cannot be opened,
// entries go to standard output only.
void LOG_INIT();
// Opens the log at an explicit path instead (empties it); an empty path means none.
void LOG_INIT_AT(const std::string& path);
void LOG_CLOSE();

void LOGERROR(std::string_view message, std::string_view location);
void LOGSTATUS(std::string_view message, std::string_view location);
void LOGWARNING(std::string_view message, std::string_view location);

// The full line of one entry, without its CR LF ("*** ERROR *** : @ 12:00:00 MSG : ... IN : ...").
std::string LOG_FORMAT(TLogKind kind, std::string_view time, std::string_view message, std::string_view location);

// Every entry is also handed to the listener, when one is set (tests record entries with it).
using TLogListener = std::function<void(TLogKind, const std::string& message, const std::string& location)>;
TLogListener LOG_SETLISTENER(TLogListener listener);

}  // namespace common
