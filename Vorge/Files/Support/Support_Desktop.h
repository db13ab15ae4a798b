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
// The program that entry's Exec line starts, found on the search path; "" on any failure.
std::string DESKTOP_DEFAULTPROGRAM(const std::string& mimeType);

// The user's pictures folder as the desktop's user folders name it (XDG_PICTURES_DIR in
// user-dirs.dirs of the configuration home, $XDG_CONFIG_HOME or ~/.config) when that folder
// is there; else the home folder; "" without either.
std::string DESKTOP_PICTURESFOLDER();

// The MIME type of the editor's projects and the desktop file id of its entry.
inline constexpr const char* DESKTOP_PROJECTTYPE = "application/x-velmora-project";
inline constexpr const char* DESKTOP_EDITORENTRY = "velmora.desktop";
// The editor's desktop entry for a user's own data folder: PROGRAM opens projects, ICON is
// the full path of its picture.
std::string DESKTOP_EDITORENTRYTEXT(const std::string& program, const std::string& icon);
// Whether a system data folder (not the user's) holds the installed editor's entry.
bool DESKTOP_EDITORINSTALLED();
// Makes the desktop open projects with the editor at PROGRAM for this user, where no
// installed editor does: the project type (the MIME description in MIMEFILE) and the
// editor's entry go into the user's data folder, and the desktop's databases are brought
// up to date when either changed. False when a file could not be written.
bool DESKTOP_REGISTEREDITOR(const std::string& program, const std::string& mimeFile, const std::string& icon);

}  // namespace vorge
