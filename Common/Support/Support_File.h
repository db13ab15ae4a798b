// Support_File.h: the run's private temporary folder and fresh file names in it, files of
// the application bundle, removal of temporary folders left by earlier runs, and starting
// external programs (also to edit a text in an external editor).
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Support_FileWrite.h"

namespace common {

// Makes the run's temporary folder; the programs call it at start, before anything uses
// the folder. A second call without FILE_END in between does nothing.
void FILE_START();
// Removes the run's folder with everything in it and forgets it; called at exit.
void FILE_END();

// Calls FILE_START when made and FILE_END when it goes.
class CTempFolderScope {
public:
    CTempFolderScope() { FILE_START(); }
    ~CTempFolderScope() { FILE_END(); }
    CTempFolderScope(const CTempFolderScope&) = delete;
    CTempFolderScope& operator=(const CTempFolderScope&) = delete;
};

// The root in which the run's folder was made, and the folder itself (root + "/vl_ttt_" + n).
const std::string& TEMPMAIN();
const std::string& TEMPDIR();

std::string FILE_TEMPDIR();
// A name in the run's folder that no file has yet: "/a" + a number + ext, where ext is kept
// only when FILE_TEMPEXTENSION keeps it.
std::string FILE_TEMPFILE(std::string_view ext);
// Every file name made from game data goes through here: the path of NAME in FOLDER when
// NAME is one plain component (not empty, not ".", without "/", "\\", ".." or NUL), so
// that the file stays inside FOLDER; otherwise, or without a folder, "" (no file opens).
std::string FILE_INFOLDER(std::string_view folder, std::string_view name);
// FILE_REPLACE for callers that need only to know whether the file was replaced.
bool FILE_WRITEATOMIC(const std::string& path, std::string_view bytes, const TFileWriteStep& step = {});
// EXT when it is a dot and 1 to TEMPFILE_EXTENSION_MAX_CHARS letters or digits, else "".
std::string FILE_TEMPEXTENSION(std::string_view ext);
// The file name in the bundle's resources folder (beside the executable's folder).
std::string FILE_GETEMBEDDEDRESOURCE(std::string_view name);
// That resources folder, ending in a slash.
std::string FILE_BUNDLERESOURCES();
// The name of the bundle that holds the program, its folder's name without ".app"; "" when
// the program stands in no bundle.
std::string FILE_BUNDLENAME();
// The game icon in a bundle's resources folder: a PNG the editor writes when it builds the
// bundle and the runner's window shows.
inline constexpr const char* FILE_BUNDLEICON = "Quon70.png";
// The environment variable by which the editor names the folder for the screenshot key's
// pictures when the game it runs has no folder of its own that lasts.
inline constexpr const char* FILE_SCREENSHOTFOLDER = "VELMORA_SCREENSHOTS";
// Offers to remove the temporary folders earlier runs left behind.
void FILE_REMOVETEMPDIRS();
// Starts a program with one argument in a working folder (empty: the current one) and,
// with wait, waits for it to end. False when it could not be started, with errno saying
// why (EAGAIN: the system makes no more processes now; ENOENT: no such program). A program waited
// for leaves its exit status in EXITSTATUS, when given (-1 when a signal ended it). The
// program gets our environment with the "NAME=value" entries of ENVIRONMENT set in it.
bool FILE_SHELLEXECUTE(std::string_view program, std::string_view argument, std::string_view workingDir, bool wait,
                       int* exitStatus = nullptr, const std::vector<std::string>& environment = {});
// Lets the user edit text in the external program editor and returns the edited text.
std::string FILE_EDITEXTERNAL(std::string_view text, std::string_view editor);
// Removes subDir with its contents; files are deleted only when subDir begins with mainDir.
void DESTROYDIR(std::string_view mainDir, std::string_view subDir);

// The argument vector FILE_SHELLEXECUTE starts: "open" opens a file or address with
// xdg-open, or runs a bundle's executable for a ".app" path; other programs run as given.
std::vector<std::string> shellExecuteCommand(std::string_view program, std::string_view argument);

}  // namespace common
