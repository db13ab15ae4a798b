// SDL_Logger.h: the run's log. Every entry goes to a file in the user's state folder, one
// per program and one per game the runner plays, emptied when it is opened; errors and
// warnings also go to standard error, status entries to standard output.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace common {

enum class TLogKind { Error, Status, Warning };

// The programs' folder in the user's state folder, which holds their logs and what else
// must outlive a run: "velmora" in $XDG_STATE_HOME (when it names a full path), else in
// ~/.local/state; "" without either.
std::string STATE_FOLDER();
// Makes FOLDER with the folders above it that are missing, private to the user as state
// folders are to be; false when it is no folder after.
bool STATE_MAKEFOLDER(const std::string& folder);
// The log of NAME ("<folder>/<name>.log"); "" when NAME is not one plain file name or
// there is no folder.
std::string LOG_PATH(std::string_view name);
// The name of the log of the game in GAMEFILE: the file's name without its extension.
std::string LOG_GAMENAME(std::string_view gameFile);

// Opens (and empties) the log of NAME, making its folder when it is missing. Without a
// call the log of the program's own name opens on the first entry. When the file cannot
// be opened, entries go to the standard streams only.
void LOG_INIT(std::string_view name);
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
