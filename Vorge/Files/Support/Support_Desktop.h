// Support_Desktop.h: the editor and its games on a freedesktop desktop: desktop entries
// (their values and Exec lines), the user's and the system's data folders, and the
// programs that the desktop's MIME database names for a kind of file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vorge {

// A text as the value of a desktop entry's key: backslashes, line breaks, tabs and carriage
// returns written as escapes, so that one value stays one line.
std::string DESKTOP_VALUE(std::string_view text);
// One argument of an Exec line, in double quotes with the characters the line reserves
// escaped; the result still goes through DESKTOP_VALUE like any value.
std::string DESKTOP_EXECARGUMENT(std::string_view argument);
// The words of an Exec line (a value already read, its escapes undone by DESKTOP_UNVALUE),
// quotes removed and the field codes (%f, %U, ...) left out; none when a quote is open.
std::vector<std::string> DESKTOP_EXECWORDS(std::string_view exec);
// A value read from a desktop entry with its escapes undone.
std::string DESKTOP_UNVALUE(std::string_view value);
// The value of KEY in the [Desktop Entry] group of an entry's text, or "".
std::string DESKTOP_KEY(std::string_view entry, std::string_view key);

// $XDG_DATA_HOME, else ~/.local/share; "" without either.
std::string DESKTOP_DATAHOME();
// Where desktop entries are looked up: the data home first, then $XDG_DATA_DIRS (by
// default /usr/local/share and /usr/share).
std::vector<std::string> DESKTOP_DATAFOLDERS();
// What PROGRAM (found on the search path) writes to its standard output, with its
// arguments; false when it could not be started or did not end with status 0.
bool DESKTOP_RUN(const std::vector<std::string>& command, std::string& output);
// The full path of a program named in an Exec line: kept when it holds a slash, else
// looked up on $PATH; "" when no executable file is found.
std::string DESKTOP_FINDPROGRAM(const std::string& program);
// The desktop file id of the application the desktop names as default for a MIME type, as
// `xdg-mime query default` finds it: the [Default Applications] of the mimeapps.list files
// (the current desktop's first) in the configuration folders and then the data folders'
// applications, then their defaults.list and mimeinfo.cache; the first named entry that is
// there. "" when none is.
std::string DESKTOP_DEFAULTENTRY(const std::string& mimeType);
// The program that entry's Exec line starts, found on the search path; "" on any failure,
// and for a program that runs in a terminal, which no window of the editor can stand in for.
std::string DESKTOP_DEFAULTPROGRAM(const std::string& mimeType);
// The user's folder of KIND ("PICTURES", "MUSIC", "DOCUMENTS", ...) as the user-dirs.dirs
// file of the configuration folder names it, when it exists; else the home folder; "" without
// a home.
std::string DESKTOP_USERFOLDER(std::string_view kind);

// The MIME types of the editor's projects and of game data files, and the desktop file
// ids of the editor's entry and of the runner's, which opens game data files and is not
// shown in menus.
inline constexpr const char* DESKTOP_PROJECTTYPE = "application/x-velmora-project";
inline constexpr const char* DESKTOP_GAMETYPE = "application/x-velmora-game";
inline constexpr const char* DESKTOP_EDITORENTRY = "velmora.desktop";
inline constexpr const char* DESKTOP_RUNNERENTRY = "quon70.desktop";
// The editor's desktop entry for a user's own data folder: PROGRAM opens projects, ICON is
// the full path of its picture.
std::string DESKTOP_EDITORENTRYTEXT(const std::string& program, const std::string& icon);
// The runner's entry for a user's own data folder: PROGRAM plays game data files.
std::string DESKTOP_RUNNERENTRYTEXT(const std::string& program, const std::string& icon);
// Whether a system data folder (not the user's) holds the installed editor's entry.
bool DESKTOP_EDITORINSTALLED();
// Makes the desktop open projects with the editor at PROGRAM, and game data files with the
// runner whose bundle lies beside the editor's, for this user, where no installed editor
// does: the file types (the MIME description in MIMEFILE) and both entries go into the
// user's data folder, and the desktop's databases are brought up to date when anything
// changed. Once an installed editor is there, the entries an editor of a bundle wrote there
// go again, with the file types, so that they no longer stand before the installed ones.
// False when a file could not be written.
bool DESKTOP_REGISTEREDITOR(const std::string& program, const std::string& mimeFile, const std::string& icon);

}  // namespace vorge
