// Vorge_StandAlone.h: the game data file the runner plays (its outer part and its
// scrambled, compressed body), the runner bundles of test runs and stand-alone games that
// carry it, and the test run itself.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Game/Game_Frame.h"
#include "Main/Resource_Main.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr const char* GAMEDATA_PACKEDNAME = "D3DX8.dll";
inline constexpr const char* GAMEDATA_PACKEDFILE = "dxdata";

// The filler and seed around the body's sections, drawn through the editor's chance, as
// every build takes them.
common::RBodyFrame STANDALONE_DRAWFRAME();

// The identity and every section in the game flavour, then the room order.
bool SAVEIT(common::CStream& stream, std::int32_t gameId, const TGameGuid& guid);
bool PACKGAME(common::CStream& stream);
// PACKGAME with a frame given: the same bytes common::writeGameBody makes of SAVEIT's.
bool packGame(common::CStream& stream, const common::RBodyFrame& frame);
// The game data file with HEAD and the body PACKGAME makes, written to OUT as it is made,
// about PIECE bytes at a time, so that the file is never held whole. False when a section
// could not be written; OUT tells whether the file took every byte. OUT is not committed.
bool WRITEGAMEFILE(common::CFileReplace& out, const common::RGameHead& head, std::int64_t piece = FILE_PIECEBYTES);
// The same with the frame given, as packGame.
bool writeGameFile(common::CFileReplace& out, const common::RGameFrame& frame, std::int64_t piece = FILE_PIECEBYTES);

// Result codes of SAVESTANDALONE.
enum : std::int32_t {
    STANDALONE_OK = 0,
    STANDALONE_NORUNNER = 1,
    STANDALONE_NOPACKED = 2,
    STANDALONE_NOBODY = 3,
    // The folder chosen for the bundle cannot be made or written; the message says why.
    STANDALONE_NOTARGET = 4,
    STANDALONE_NOFILE = 5,
    // Too little memory to build the game; the box said so.
    STANDALONE_NOMEMORY = 6,
};

// Where the bundle's game data file goes.
std::string STANDALONE_GAMEFILE(const std::string& bundle);
// The name of the start program, desktop entry ("<name>.desktop") and icon ("<name>.png")
// at the bundle's top: the game's name, the bundle's own name without ".app".
std::string STANDALONE_STARTNAME(const std::string& bundle);

// Builds the bundle; its folder is made when missing, as long as the folder that would hold
// it is there. The bundle is made under a hidden name beside it and takes its place, and
// that of anything there before, only once complete: a build that fails, or is killed at
// any point, leaves what stood under the name as it was. The work runs aside of the
// window's thread (RUNASIDE); the progress goes from 0 to 100 meanwhile.
// The libraries the runner needs beyond the system's base go along as copies, or, for a
// test run that plays where the editor is, as the runner's own links to the system's copies.
enum class TLibraries { Carried, Linked };
std::int32_t SAVESTANDALONE(const std::string& bundle, const std::string& workingFolder, bool debug,
                            TLibraries libraries = TLibraries::Carried);
bool STANDALONESAVEFILE(const std::string& bundle, const std::string& workingFolder, bool debug,
                        TLibraries libraries = TLibraries::Carried);

// The hidden names beside TARGET under which the build of process PID makes the new bundle
// and sets the earlier one aside: ".<name>.new<pid>" and ".<name>.old<pid>".
std::string newBundleName(const std::string& target, long pid);
std::string oldBundleName(const std::string& target, long pid);
// Exchanges the entries at A and B, both there, in one step: 0, or the system's error
// (EINVAL where the file system cannot).
int exchangePaths(const std::string& a, const std::string& b);
using TPathExchange = std::function<int(const std::string& a, const std::string& b)>;
// Puts the complete bundle at STAGING in TARGET's place, and removes what stood there: by
// one EXCHANGE where the file system offers it, else by setting the earlier one aside
// under oldBundleName for the moment the new one moves in. 0, or the system's error, TARGET
// then holding what it held.
int placeBundle(const std::string& staging, const std::string& target, const TPathExchange& exchange = exchangePaths);
// Whether BUNDLE holds a complete game: its game data file and its start program.
bool bundleComplete(const std::string& bundle);
// Clears what builds of processes that have ended left in FOLDER when they were killed: an
// earlier bundle set aside goes back under its name when that holds none or a half bundle,
// and every other new or old bundle under a hidden name goes.
void removeBuildLeftovers(const std::string& folder);
// Clears the leftovers of the builds of ended processes in every folder the record of build
// folders names for them, a build killed in a folder other than the project's among them,
// and then drops their entries; the entries of builds still going on stay. Run at the start.
void STANDALONE_CLEARKILLEDBUILDS();
// The save dialog of Create Executable: a bundle named after the project, beside it; an
// existing bundle is chosen as the one to replace.
common::RFileDialog STANDALONE_DIALOG(const std::string& projectFile);
// Builds at TARGET (the game working in WORKINGFOLDER, or beside its bundle), in place of
// anything there: STANDALONESAVEFILE.
bool STANDALONE_BUILDREPLACING(const std::string& target, bool debug, const std::string& workingFolder = "",
                               TLibraries libraries = TLibraries::Carried);
// The save dialog's filter of a stand-alone game.
inline constexpr const char* STANDALONE_FILTER = "Executables (*.app)";
// Asks where to put the bundle, then builds it without debugging and says it is done.
void STANDALONE_CREATE_NORMAL(const std::string& projectFile);
// What Create Executable says once the game stands at BUNDLE: that it is created, with the
// bundle's full path, and, where the desktop has a program to open folders (xdg-open),
// a button that opens the bundle's folder with it.
inline constexpr const char* STANDALONE_CREATED = "The stand-alone game has been created.";
void STANDALONE_SAYCREATED(const std::string& bundle);
// Builds a test bundle in the run's temporary folder, named after the project (or "game"),
// in place of the game's earlier test bundle: every run of a game has the game's name, its
// window's and its log's. Its path, or "" when the build failed.
std::string STANDALONE_CREATE_TEST(const std::string& projectFile, bool debug);
// Whether any room exists: a game needs one to run.
bool STANDALONE_HASROOM();
// An error the game met while it ran, as the runner's log names it: the whole text with
// its lines broken by "\n", and its place where the text names one.
struct RRunError {
    std::string text;
    std::string object;    // the object whose event ran, "" for a time line
    std::string event;     // that event's name, as "Step Event"
    std::string timeLine;  // the time line whose moment ran, "" for an object
    std::int32_t step = -1;    // the time line's step
    std::int32_t action = 0;   // the action, from 1; 0 where none is named
    std::int32_t line = 0;     // the line of the action's code, from 1; 0 where none is named
    std::string message;   // the last line of the text: what went wrong
    std::int32_t count = 1;    // how many times the game met it
};
// The errors the runner reported while the game ran (the entries of its error reporter),
// each once in the order first met with the times it came: an error of a step event comes
// again in every step, and a list of the same line over and over would hide the others.
std::vector<RRunError> STANDALONE_RUNERRORS(std::string_view log);
// The place of an error in the editor's words: "obj_ball, Step Event, action 1, line 3", or
// "tl_intro, step 20, action 1"; "" where the error names none.
std::string STANDALONE_ERRORPLACE(const RRunError& error);

// What the front does around a test run it waits for: HIDE puts the editor's windows out
// of the way once the bundle is built, SHOW brings the main window back after the game,
// also when it failed to start, and ERRORS shows the errors the game met while it ran,
// however it ended. Without them nothing is hidden and the errors are not shown.
struct RTestRunWindows {
    void (*hide)() = nullptr;
    void (*show)() = nullptr;
    void (*errors)(const std::vector<RRunError>& errors) = nullptr;
};
void STANDALONE_SETTESTRUNWINDOWS(const RTestRunWindows& windows);
RTestRunWindows STANDALONE_TESTRUNWINDOWS();

// The messages of the error entries of a runner's log, one after the other, each on its
// own line(s), a carriage return within one breaking its line too; the compiler's notes of
// the step that failed are left out, and the headline of a compile error ("COMPILATION
// ERROR in ...") comes before the compiler's detail the runner wrote ahead of it. "" when
// the log holds none.
std::string STANDALONE_LOGERRORS(std::string_view log);
// What the editor says after a test run that ended with a failure STATUS: the errors of
// the runner's LOG, or the status itself when the log names none.
std::string STANDALONE_RUNFAILURE(int status, std::string_view log);
// What the editor says when the system would not start the test run's BUNDLE: ERROR is its
// reason (EAGAIN when it makes no more processes now).
std::string STANDALONE_NOTSTARTED(std::string_view bundle, int error);

// Builds a test bundle of the open game and starts it; with "HideWait" on it hides the
// editor's windows and waits for the game to end, and shows the runner's errors when the
// game ended with a failure. False when the game did not start.
bool RUNGAME(bool debug);

}  // namespace vorge
