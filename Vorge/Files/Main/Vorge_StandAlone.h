// Vorge_StandAlone.h: the game data file the runner plays (its outer part and its
// scrambled, compressed body), the runner bundles of test runs and stand-alone games that
// carry it, and the test run itself.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Main/Resource_Main.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr std::int32_t GAMEDATA_MAGIC = 1234321;
inline constexpr std::int32_t GAMEDATA_VERSION = 700;
inline constexpr const char* GAMEDATA_PACKEDNAME = "D3DX8.dll";
inline constexpr const char* GAMEDATA_PACKEDFILE = "dxdata";

// What a build draws at random, given from outside so that a build can be repeated.
struct RGameFrame {
    std::int32_t seed = 0;
    std::vector<std::int32_t> before, after;  // filler around the seed
    std::int32_t reserved = 0;
    std::vector<std::int32_t> trailing;       // filler after the room order; read by nobody
};

// A frame drawn through the editor's chance, as every build takes one.
RGameFrame STANDALONE_DRAWFRAME();
// Appends the body as one compressed block: FRAME's filler and seed, the reserved value,
// SECTIONS (the identity, every section and the room order, as SAVEIT writes them) and
// the trailing filler, scrambled from one byte past the filler after the seed.
void STANDALONE_FRAMEBODY(common::CStream& out, const RGameFrame& frame, const common::CStream& sections);
// The two halves of STANDALONE_FRAMEBODY: the body scrambled, then stored as its block.
common::CStream scrambledGameBody(const RGameFrame& frame, const common::CStream& sections);
void storeGameBody(common::CStream& out, common::CStream& body);
// The body around its sections, for a writer that puts them in place: the part before
// them, giving the offset the scrambling starts from, then the part after them and the
// scrambling. ORIGIN is where the body begins in the stream, for a body written inside
// the game data file itself.
std::int64_t startGameBody(common::CStream& body, const RGameFrame& frame);
void finishGameBody(common::CStream& body, const RGameFrame& frame, std::int64_t start, std::int64_t origin = 0);
// Magic, version and debug flag: what comes before the settings.
void STANDALONE_FRAMEHEAD(common::CStream& out, bool debug);

// The identity and every section in the game flavour, then the room order.
bool SAVEIT(common::CStream& stream, std::int32_t gameId, const TGameGuid& guid);
bool PACKGAME(common::CStream& stream);
// PACKGAME with a frame given: the same bytes STANDALONE_FRAMEBODY makes of SAVEIT's.
bool packGame(common::CStream& stream, const RGameFrame& frame);
bool PACKFILE(common::CStream& stream, const std::string& path, bool raw, const std::string& name);

// Result codes of SAVESTANDALONE.
enum : std::int32_t {
    STANDALONE_OK = 0,
    STANDALONE_NORUNNER = 1,
    STANDALONE_NOPACKED = 2,
    STANDALONE_NOBODY = 3,
    STANDALONE_NOFILE = 5,
};

// Where the bundle's game data file goes.
std::string STANDALONE_GAMEFILE(const std::string& bundle);
// The name of the start program, desktop entry ("<name>.desktop") and icon ("<name>.png")
// at the bundle's top: the game's name, the bundle's own name without ".app".
std::string STANDALONE_STARTNAME(const std::string& bundle);

std::int32_t SAVESTANDALONE(const std::string& bundle, const std::string& workingFolder, bool debug);
bool STANDALONESAVEFILE(const std::string& bundle, const std::string& workingFolder, bool debug);
// The save dialog of Create Executable: a bundle named after the project, beside it; an
// existing bundle is chosen as the one to replace.
common::RFileDialog STANDALONE_DIALOG(const std::string& projectFile);
// Builds at TARGET; something already there stands aside meanwhile and is removed once the
// new bundle is complete, or put back when the build failed.
bool STANDALONE_BUILDREPLACING(const std::string& target, bool debug);
// The save dialog's filter of a stand-alone game.
inline constexpr const char* STANDALONE_FILTER = "Executables (*.app)";
// Asks where to put the bundle, then builds it without debugging.
void STANDALONE_CREATE_NORMAL(const std::string& projectFile);
// Builds a test bundle in the run's temporary folder, named after the project (or "game"),
// or under a fresh name when one is there already. Its path, or "" when the build failed.
std::string STANDALONE_CREATE_TEST(const std::string& projectFile, bool debug);
// Whether any room exists: a game needs one to run.
bool STANDALONE_HASROOM();
// What the front does around a test run it waits for: HIDE puts the editor's windows out
// of the way once the bundle is built, SHOW brings the main window back after the game,
// also when it failed to start. Without them nothing is hidden.
struct RTestRunWindows {
    void (*hide)() = nullptr;
    void (*show)() = nullptr;
};
void STANDALONE_SETTESTRUNWINDOWS(const RTestRunWindows& windows);
RTestRunWindows STANDALONE_TESTRUNWINDOWS();

// The messages of the error entries of a runner's log, one after the other, each on its
// own line(s); "" when the log holds none.
std::string STANDALONE_LOGERRORS(std::string_view log);
// What the editor says after a test run that ended with a failure STATUS: the errors of
// the runner's LOG, or the status itself when the log names none.
std::string STANDALONE_RUNFAILURE(int status, std::string_view log);

// Builds a test bundle of the open game and starts it; with "HideWait" on it hides the
// editor's windows and waits for the game to end, and shows the runner's errors when the
// game ended with a failure. False when the game did not start.
bool RUNGAME(bool debug);

}  // namespace vorge
