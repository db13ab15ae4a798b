// RunnerReadback.cpp: runs the runner's section and record readers and copies what they
// read into plain fields.
#include "support/RunnerReadback.h"

#include <filesystem>
#include <optional>

#include "Background/Background_Main.h"
#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Main.h"
#include "DataNew/DataNew_Main.h"
#include "Extension/Extension_Class.h"
#include "Font/Font_Main.h"
#include "Help/Help_Main.h"
#include "Main/Main_Game.h"
#include "Main/Main_Load.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_File.h"
#include "Support/Support_Stream.h"
#include "TimeLine/TimeLine_Main.h"

namespace testing_support {

namespace {

// Both callers test that the file name is non-empty before calling, so an item without a stored
// file keeps an empty byte vector. The load's result is dropped here, so this helper reports no
// failure of its own.
std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    common::CStream bytes;
    bytes.loadFromFile(path);
    return bytes.bytes();
}

}  // namespace

// Parses one extension record through CExtensionPackage, then flattens the package into out: one
// entry per included file, in S_INCLUDES order, with its functions, constants and unpacked bytes.
// out is cleared first, so a record that fails to load leaves it empty.
bool readRunnerExtension(const std::vector<std::uint8_t>& record, RRunnerExtension& out)
{
    out = {};
    // The runner unpacks into the run's temporary folder; a test without one gets its own.
    std::optional<common::CTempFolderScope> temp;
    // The scope is created only when no temporary folder is set, so an enclosing run keeps its
    // own. Being declared before the package, it also outlives it.
    if (common::TEMPDIR().empty()) temp.emplace();
    common::CStream in(record);
    quon::CExtensionPackage p;
    if (!p.LOADFROMEXESTREAM(in)) return false;
    out.name = p.S_NAME;
    out.folder = p.S_FOLDER;
    for (const auto& file : p.S_INCLUDES) {
        RRunnerExtensionFile f{file->S_FILENAME, file->S_KIND, file->S_INIT, file->S_FINAL, {}, {}, {}, {}};
        for (const auto& fn : file->S_FUNCTIONS) {
            // The whole S_ARGTYPE range is copied, not just the first S_ARGCOUNT entries.
            f.functions.push_back({fn->S_NAME, fn->S_EXTNAME, fn->S_KIND, fn->S_ID, fn->S_ARGCOUNT, fn->S_RETURNTYPE,
                                   std::vector<std::int32_t>(fn->S_ARGTYPE.begin(), fn->S_ARGTYPE.end())});
            // A file has one script field while the script hangs on each function, so the first
            // non-empty one wins and later ones are ignored.
            if (f.script.empty()) f.script = fn->S_SCRIPT;
        }
        for (const auto& c : file->S_CONSTANTS) f.constants.emplace_back(c->S_NAME, c->S_VALUE);
        const std::string path = common::FILE_INFOLDER(p.FOLDER(), file->S_FILENAME);
        common::CStream bytes;
        // unpacked stays empty when the path is empty, the file is missing or the read fails; none
        // of these makes the function return false.
        if (!path.empty() && std::filesystem::exists(path) && bytes.loadFromFile(path)) f.unpacked = bytes.bytes();
        out.files.push_back(std::move(f));
    }
    // Removal has to wait until the loop has read the unpacked files. The error_code overload
    // reports a filesystem error through ec instead of throwing, so a failed cleanup doesn't
    // change the result.
    std::error_code ec;
    std::filesystem::remove_all(p.FOLDER(), ec);
    return true;
}

// Loads the section into the runner's global sound table, copies it out, then calls SOUND_INIT
// whether or not the load worked. A failed load skips the loop and leaves out empty.
bool readRunnerSounds(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerSound>>& out)
{
    out.clear();
    // The runner writes the sounds' bytes into the run's folder; a test without one gets one.
    std::optional<common::CTempFolderScope> folder;
    if (common::FILE_TEMPDIR().empty()) folder.emplace();
    common::CStream in(section);
    const bool ok = quon::SOUND_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::SOUND_NUMBER(); ++i) {
        const common::CSound* s = quon::SOUND_DATA(i);
        if (s == nullptr) {
            // An empty slot still takes a place, so positions in out match the runner's indices:
            // with three slots and the middle one null, out has three entries and out[1] holds no
            // value.
            out.emplace_back();
            continue;
        }
        RRunnerSound r{quon::SOUND_NAME(i), s->S_KIND, s->S_EXTENSION, s->S_ORIGNAME, s->S_VOLUME, s->S_PAN,
                       s->S_PRELOAD, {}};
        // The bytes are in a file under the run's folder, so they must be read before this
        // function returns and a folder scope made here ends.
        if (!s->S_FNAME.empty()) r.bytes = fileBytes(s->S_FNAME);
        out.emplace_back(std::move(r));
    }
    quon::SOUND_INIT();
    return ok;
}

bool readRunnerPaths(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerPath>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::PATH_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::PATH_NUMBER(); ++i) {
        const common::CPath* p = quon::PATH_DATA(i);
        if (p == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerPath r{quon::PATH_NAME(i), p->I_KIND(), p->I_CLOSED(), p->I_PRECISION(), {}};
        // Points are flattened to three numbers each: (1, 2, 100) and (3, 4, 50) become 1, 2, 100,
        // 3, 4, 50, so point k starts at index 3k.
        for (const common::RWayPoint& w : p->POINTS()) r.points.insert(r.points.end(), {w.X, w.Y, w.SPEED});
        out.emplace_back(std::move(r));
    }
    // The loop's pointers come from the runner's global table, so this call stays after their last
    // use.
    quon::PATH_INIT();
    return ok;
}

// Unlike sounds and paths, out has no optional entries: each index up to DATAFILE_NUMBER yields
// one record. Its bytes stay empty when heldFile gives no name.
bool readRunnerDataFiles(const std::vector<std::uint8_t>& section, std::vector<RRunnerDataFile>& out)
{
    out.clear();
    // The runner holds the files' bytes in the run's folder; a test without one gets one.
    std::optional<common::CTempFolderScope> folder;
    if (common::FILE_TEMPDIR().empty()) folder.emplace();
    common::CStream in(section);
    bool ok = quon::DATAFILE_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::DATAFILE_NUMBER(); ++i) {
        const quon::CDataFile* d = quon::DATAFILE_DATA(i);
        RRunnerDataFile r{d->S_FILENAME, d->S_ORIGNAME, d->S_EXISTS, d->S_SIZE, d->S_STORE, {}, d->S_EXPORTACTION,
                          d->S_EXPORTDIR, d->S_OVERWRITE, d->S_FREEDATA, d->S_REMOVEEND};
        if (!d->heldFile().empty()) r.bytes = fileBytes(d->heldFile());
        out.push_back(std::move(r));
    }
    quon::DATAFILE_INIT();
    return ok;
}

bool readRunnerHelp(const std::vector<std::uint8_t>& record, RRunnerHelp& out)
{
    // The runner writes the text into the run's folder; a test without one gets one.
    std::optional<common::CTempFolderScope> folder;
    if (common::FILE_TEMPDIR().empty()) folder.emplace();
    common::CStream in(record);
    // The record must be consumed exactly; bytes left over count as failure even if HELP_LOAD
    // succeeded.
    bool ok = quon::HELP_LOAD(in) && in.remaining() == 0;
    if (ok) {
        // out is untouched until the record has parsed. The settings are copied first and the text
        // is filled in from its file, so if only the text load fails, out already holds the
        // settings though the result is false.
        out = quon::HELP_SETTINGS;
        common::CStream text;
        ok = text.loadFromFile(quon::HELP_FILE());
        out.text = std::string(text.chars());
    }
    quon::HELP_INIT();
    return ok;
}

bool readRunnerOptions(const std::vector<std::uint8_t>& block, RRunnerOptions& out)
{
    using namespace quon;
    common::CStream in(block);
    bool ok = OPTION_LOAD(in) && in.remaining() == 0;
    if (ok) {
        out = RRunnerOptions{};
        // Values are identified by position alone, from OPTION_FULLSCREEN at index 0 to
        // OPTION_FREEZE at 21, so a reordering here shifts what readers of out.fields see.
        out.fields = {OPTION_FULLSCREEN, OPTION_INTERPOLATE, OPTION_NOBORDER, OPTION_SHOWCURSOR, OPTION_SCALE,
                      OPTION_SIZEABLE, OPTION_STAYONTOP, OPTION_WINDOWCOLOR, OPTION_CHANGERESOLUTION,
                      OPTION_COLORDEPTH, OPTION_RESOLUTION, OPTION_FREQUENCY, OPTION_NOBUTTONS, OPTION_SYNC,
                      OPTION_SCREENKEY, OPTION_HELPKEY, OPTION_QUITKEY, OPTION_SAVEKEY, OPTION_SCREENSHOTKEY,
                      OPTION_CLOSEESC, OPTION_PRIORITY, OPTION_FREEZE};
        out.showProgress = OPTION_SHOWPROGRESS;
        // Only the presence of each image is recorded, not its pixels. These are globals, so they
        // are read before OPTION_INIT below.
        out.hasBack = OPTION_BACKIMAGE != nullptr;
        out.hasFront = OPTION_FRONTIMAGE != nullptr;
        out.hasLoad = OPTION_LOADIMAGE != nullptr;
        out.after = {OPTION_LOADTRANSPARENT, OPTION_LOADALPHA,  OPTION_SCALEPROGRESS,
                     OPTION_DISPLAYERRORS,   OPTION_WRITEERRORS, OPTION_ABORTERRORS, OPTION_VARIABLEERRORS};
        for (std::int32_t i = 0; i < OPTION_CONST_NUMB; ++i) {
            // Names and values alternate in one list: constant i has its name at 2i and its value
            // at 2i + 1, so two constants give four entries.
            out.constants.push_back(OPTION_CONST_NAME[std::size_t(i)]);
            out.constants.push_back(OPTION_CONST_VAL[std::size_t(i)]);
        }
    }
    OPTION_INIT();
    return ok;
}

bool loadRunnerGame(const std::vector<std::uint8_t>& gameFile, RRunnerGameCounts& out)
{
    // Nothing below names this object, but its lifetime spans both the load and the reading of the
    // counts.
    quon::CGame game;
    common::CStream in{std::vector<std::uint8_t>(gameFile)};
    if (!quon::LOADGAMESTREAM(in)) return false;
    // The order must match the fields of RRunnerGameCounts. The sound and path numbers are slot
    // counts, so they include empty slots. On a failed load out keeps its earlier contents.
    out = RRunnerGameCounts{quon::SOUND_NUMBER(),  quon::SPRITE_NUMBER(),   quon::BACKGROUND_NUMBER(),
                            quon::PATH_NUMBER(),   quon::SCRIPT_NUMBER(),   quon::FONT_NUMBER(),
                            quon::TIMELINE_NUMBER(), quon::OBJECT_NUMBER(), quon::ROOM_NUMBER()};
    return true;
}

// Returns one string per program at the same index, empty when it compiled: if only the second of
// three fails, the result is an empty string, the message, and an empty string.
std::vector<std::string> runnerCompileErrors(const std::vector<std::string>& programs)
{
    quon::CGame game;
    std::vector<std::string> errors;
    errors.reserve(programs.size());
    for (const std::string& text : programs) {
        // The error flag is global, so it is cleared before each program to keep one failure from
        // carrying into the next, and once more after the loop for whatever runs later.
        quon::G_CODE_ERROR_OCCURED = false;
        quon::CCode code(text, false);
        // The message is also global and is copied right away, before another program is compiled.
        errors.push_back(code.COMPILE() ? std::string() : quon::CODE_ERROR_STRING);
    }
    quon::G_CODE_ERROR_OCCURED = false;
    return errors;
}

}  // namespace testing_support
