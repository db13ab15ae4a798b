// Resource_Main.cpp: the project file: its framing around the sections, which each unit
// reads and writes itself, in one fixed order, and the safe replacement of the file.
#include "Main/Resource_Main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "DataFile/DataFile_Main.h"
#include "Extension/Extension_Main.h"
#include "Help/Help_Main.h"
#include "Library/Library_Main.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Room/Room_Main.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_Aside.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"
#include "Support/Support_FileWrite.h"
#include "Support/Support_Various.h"
#include "TimeLine/TimeLine_Main.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

std::string GAMEFILENAME;

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kFirstWithFonts = 540;
constexpr std::int32_t kFirstWithOldValue = 600;
constexpr std::int32_t kFirstWithPackages = 620;

// A project that cannot be loaded, merged or saved is said in a box, and on standard error
// and in the editor's log, where it stays once the box is closed.
void show(const std::string& text)
{
    common::LOGERROR(text, "Project");
    common::SHOWMESSAGE(text, common::TDialogKind::Error);
}

int chance(int n) { return EDITORSYSTEM().random(n); }

void progress(int percent) { EDITORDIALOGS().progressSet(percent); }

// What tells one version of a file from another: a program that writes it anew gives it
// another inode, size or modification time.
struct RFileIdentity {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    bool operator==(const RFileIdentity&) const = default;
};

std::optional<RFileIdentity> identityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return RFileIdentity{path, st.st_dev, st.st_ino, st.st_size,
                         std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The project file as the editor last read or wrote it.
std::optional<RFileIdentity> KNOWNFILE;

// The game's packages may bring other libraries: the open editors' palettes follow them.
void reloadExtensionLibraries()
{
    LIBRARY_INIT_EXTENSION();
    CHANGES().TELL(0, -1, TChange::Libraries);
}

// The filler counts come from the file: a count its bytes cannot hold is damaged data.
void skipFiller(common::CStream& stream, std::int32_t count)
{
    if (count < 0 || count > stream.remaining() / 4) stream.fail();
    if (!stream.failed()) stream.setPosition(stream.position() + std::int64_t(count) * 4);
}

// Magic, version and, for the newest version, filler and seed with the unscrambling that
// follows them; the version, or 0 after a refusal (shown with the texts given).
struct RRefusals {
    const char* magic;
    std::int32_t oldest;
    const char* tooOld;
    const char* tooNew;
};
constexpr RRefusals kLoadRefusals{"Error Loading: This is not a Velmora file.", PROJECT_OLDEST,
                                  "Error Loading: Cannot load game file created before version 5.0.",
                                  "Error Loading: File was created with a newer version of Velmora. Please get the "
                                  "new version from the web site."};
constexpr RRefusals kMergeRefusals{"This is not a Velmora file.", PROJECT_OLDEST_MERGED,
                                   "Cannot merge a game file created before version 6.0.",
                                   "File was created with a newer version of Velmora. Please get the new version "
                                   "from the web site."};

// Damaged data gives 0 too, with the stream failed and nothing shown.
std::int32_t readFraming(common::CStream& stream, const RRefusals& refusals)
{
    const std::int32_t magic = stream.READINTEGER();
    if (stream.failed()) return 0;
    if (magic != PROJECT_MAGIC) {
        show(refusals.magic);
        return 0;
    }
    const std::int32_t version = stream.READINTEGER();
    if (stream.failed()) return 0;
    if (version < refusals.oldest || version > PROJECT_VERSION) {
        show(version < refusals.oldest ? refusals.tooOld : refusals.tooNew);
        return 0;
    }
    if (version == PROJECT_VERSION) {
        const std::int32_t before = stream.READINTEGER();
        const std::int32_t after = stream.READINTEGER();
        skipFiller(stream, before);
        const std::int32_t seed = stream.READINTEGER();
        skipFiller(stream, after);
        stream.DECRYPT2(seed, stream.position() + 1, 0);
    }
    if (version < kFirstWithOldValue) stream.READINTEGER();
    return stream.failed() ? 0 : version;
}

// The changed flags each area keeps for its own windows (a properties window asks before
// putting its copy back only when its list changed); the game's own changed state is the
// change notice's, which these follow.
const auto kChangedFlags = std::to_array<bool*>({&OPTION_CHANGED, &SOUNDS.CHANGED, &SPRITES.CHANGED,
                                                 &BACKGROUNDS.CHANGED, &PATHS.CHANGED, &SCRIPTS.CHANGED,
                                                 &FONTS.CHANGED, &TIMELINES.CHANGED, &OBJECTS.CHANGED, &ROOMS.CHANGED,
                                                 &DATAFILE_CHANGED, &EXTENSION_CHANGED, &HELP_CHANGED,
                                                 &RESOURCETREE_CHANGED});

// The changed flags and the game's changed state as they were, to put back after a merge
// that was undone.
struct RChangedFlags {
    std::vector<bool> kept;
    bool changed = CHANGES().CHANGED;
    RChangedFlags()
    {
        for (const bool* flag : kChangedFlags) kept.push_back(*flag);
    }
    void restore() const
    {
        for (std::size_t i = 0; i < kChangedFlags.size(); ++i) *kChangedFlags[i] = kept[i];
        if (!changed) CHANGES().CLEAN();
    }
    static void clearAll()
    {
        for (bool* flag : kChangedFlags) *flag = false;
        CHANGES().CLEAN();
    }
};

std::string withExtension(const std::string& fileName, const std::string& extension)
{
    return fs::path(fileName).replace_extension(extension).string();
}

// A save keeps the project it replaces under a hidden second name beside it until the new
// project has taken its name, then moves it into the first backup name: ".<file>.backup"
// and the saving process's number. Neither the cleaner of killed writes nor that of killed
// builds takes such a name for theirs.
constexpr std::string_view kAsideMark = ".backup";

std::string asideName(const std::string& fileName, long pid)
{
    const fs::path at(fileName);
    return (at.parent_path() / ("." + at.filename().string() + std::string(kAsideMark) + std::to_string(pid))).string();
}

// The process that named NAME, when it is an aside name of the project called FILE; else -1.
long asideOf(std::string_view name, const std::string& file)
{
    const std::string head = "." + file + std::string(kAsideMark);
    if (!name.starts_with(head)) return -1;
    const std::string_view digits = name.substr(head.size());
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return -1;
    return std::strtol(std::string(digits).c_str(), nullptr, 10);
}

// The index of the backup name the project itself has (saved as "x.vb2"), else 0.
std::int32_t ownBackupIndex(const std::string& fileName)
{
    const std::string extension = fs::path(fileName).extension().string();
    if (!extension.starts_with(".vb") || extension.size() < 4 || extension.size() > 7 || extension[3] == '0' ||
        extension.find_first_not_of("0123456789", 3) != std::string::npos)
        return 0;
    return std::stoi(extension.substr(3));
}

// The Nth backup name of FILENAME, the newest the first: ".vb" + N, the project's own name
// left out.
std::string backupName(const std::string& fileName, std::int32_t n)
{
    const std::int32_t own = ownBackupIndex(fileName);
    return withExtension(fileName, ".vb" + std::to_string(own != 0 && n >= own ? n + 1 : n));
}

// Makes the renames in the folder holding PATH last across a crash.
void syncFolderOf(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Moves the version kept under ASIDE into the first backup name, each backup one name
// further, by renames alone; the system's error number of a rename that failed, ASIDE then
// still holding what it held, else 0. The move starts at the first name missing, or at the
// COUNTth when all of them are there, whose backup is the one that goes; a gap past COUNT
// with a backup beyond it is closed as well, so that no other backup goes whatever the
// count was before. Each step is one rename: a move stopped anywhere leaves one name
// missing and the version still under ASIDE, and the same move made again goes on from
// there.
int moveIntoBackups(const std::string& fileName, const std::string& aside, std::int32_t count)
{
    std::error_code error;
    const auto there = [&](std::int32_t n) { return fs::exists(fs::symlink_status(backupName(fileName, n), error)); };
    std::int32_t from = 1;
    while (there(from)) ++from;
    if (from > count && !there(from + 1)) from = count;
    for (std::int32_t n = from; n > 1; --n)
        if (::rename(backupName(fileName, n - 1).c_str(), backupName(fileName, n).c_str()) != 0) return errno;
    if (::rename(aside.c_str(), backupName(fileName, 1).c_str()) != 0) return errno;
    syncFolderOf(aside);
    return 0;
}

// Whether the files at A and B hold the same bytes: one file under two names, or a copy.
bool sameBytes(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    if (first.st_dev == second.st_dev && first.st_ino == second.st_ino) return true;
    if (!S_ISREG(first.st_mode) || !S_ISREG(second.st_mode) || first.st_size != second.st_size) return false;
    std::ifstream in1(a, std::ios::binary), in2(b, std::ios::binary);
    std::vector<char> buffer1(1 << 16), buffer2(1 << 16);
    while (in1 && in2) {
        in1.read(buffer1.data(), std::streamsize(buffer1.size()));
        in2.read(buffer2.data(), std::streamsize(buffer2.size()));
        if (in1.gcount() != in2.gcount() ||
            !std::equal(buffer1.begin(), buffer1.begin() + in1.gcount(), buffer2.begin()))
            return false;
    }
    return in1.eof() && in2.eof();
}

// The number of backups a save keeps; one even for a count below 1.
std::int32_t backupCount() { return std::max(PREF_MAXBACKUP, 1); }

// Puts back what saves of FILENAME that were stopped (killed) left under aside names, those
// of this process included, whose saves are over: a version the save had not replaced yet
// goes, as the project still holds it; one it had replaced goes among the backups, as the
// save would have put it, the oldest first. An aside of a process still running is its
// save going on. Names at which earlier versions of the editor staged backups, each a
// second name of one, go too.
void putBackAsides(const std::string& fileName)
{
    const fs::path at(fileName);
    const fs::path folder = at.parent_path().empty() ? fs::path(".") : at.parent_path();
    const std::string file = at.filename().string();
    const std::string staged = at.stem().string() + ".vb";
    std::vector<std::pair<std::int64_t, std::string>> asides;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (const long pid = asideOf(name, file); pid >= 0) {
            struct stat st {};
            if (common::FILE_PROCESSENDED(pid) && ::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
                asides.emplace_back(std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, it->path());
        } else if (name.starts_with(staged) && name.ends_with(".tmp") && name.size() > staged.size() + 4 &&
                   name.find_first_not_of("0123456789", staged.size()) == name.size() - 4) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
    std::sort(asides.begin(), asides.end());
    for (const auto& [modified, aside] : asides) {
        if (sameBytes(aside, fileName)) {
            std::error_code ignored;
            fs::remove(aside, ignored);
            continue;
        }
        if (const int failed = moveIntoBackups(fileName, aside, backupCount()); failed == 0)
            common::LOGSTATUS(messageWithFile("An earlier version of the game, left aside by a save that was "
                                              "stopped, was put back as its newest backup.",
                                              fileName),
                              "Project");
        else
            common::LOGWARNING(messageWithFile("An earlier version of the game, left aside by a save that was "
                                               "stopped, could not be put back among its backups (" +
                                                   std::generic_category().message(failed) + "). It is kept as:",
                                               aside),
                               "Project");
    }
}

// Gives the project FILENAME its aside name ASIDE for the save that replaces it: a second
// name of the same file, or where the file system has none, a copy with its mode. The
// system's error number when neither could be made (the name taken by a version that could
// not be put back: "File exists"), else 0.
int keepAside(const std::string& fileName, const std::string& aside)
{
    if (::linkat(AT_FDCWD, fileName.c_str(), AT_FDCWD, aside.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    struct stat st {};
    if (errno == EEXIST || ::lstat(aside.c_str(), &st) == 0) return EEXIST;
    if (::stat(fileName.c_str(), &st) != 0) return errno;
    common::RWriteOptions options;
    options.newFileMode = st.st_mode & 07777;
    if (const common::RFileWrite copied = common::FILE_COPYREPLACE(fileName, aside, options); !copied)
        return copied.error;
    // The process's mask took bits off the new file.
    ::chmod(aside.c_str(), st.st_mode & 07777);
    return 0;
}

}  // namespace

void RESOURCE_INIT()
{
    GAME_ID = chance(1000000);
    GAME_GUID = RESOURCE_NEWGUID();
    OBJECT_INIT();
    SOUND_INIT();
    SPRITE_INIT();
    ROOM_INIT();
    BACKGROUND_INIT();
    PATH_INIT();
    SCRIPT_INIT();
    FONT_INIT();
    TIMELINE_INIT();
    DATAFILE_INIT();
    EXTENSION_INIT();
    HELP_INIT();
    OPTION_INIT();
    RESOURCETREE_INIT();
    reloadExtensionLibraries();
    // A new game has nothing to save.
    CHANGES().CLEAN();
}

bool LOADIT(common::CStream& stream)
{
    const std::int32_t version = readFraming(stream, kLoadRefusals);
    if (version == 0) return false;
    GAME_ID = stream.READINTEGER();
    if (stream.read(GAME_GUID.data(), 16) != 16) stream.fail();
    if (stream.failed()) return false;

    if (!OPTION_LOAD(stream)) return false;
    progress(5);
    if (!SOUND_LOAD(stream)) return false;
    progress(20);
    if (!SPRITE_LOAD(stream)) return false;
    progress(50);
    if (!BACKGROUND_LOAD(stream)) return false;
    progress(60);
    if (!PATH_LOAD(stream)) return false;
    progress(65);
    if (!SCRIPT_LOAD(stream)) return false;
    progress(70);
    if (!(version >= kFirstWithFonts ? FONT_LOAD(stream) : DATAFILE_SKIP(stream))) return false;
    progress(75);
    if (!TIMELINE_LOAD(stream)) return false;
    progress(80);
    if (!OBJECT_LOAD(stream)) return false;
    progress(85);
    if (!ROOM_LOAD(stream)) return false;
    progress(95);
    if (version >= kFirstWithPackages && !(DATAFILE_LOAD(stream) && EXTENSION_LOAD(stream))) return false;
    if (!HELP_LOAD(stream)) return false;
    progress(100);
    if (!LIBRARY_LOAD_INITCODE(stream)) return false;
    return RESOURCETREE_LOAD(stream) && !stream.failed();
}

bool MERGEIT(const std::string& fileName, common::CStream& stream)
{
    const std::int32_t version = readFraming(stream, kMergeRefusals);
    if (version == 0) return false;
    // The open game keeps its identity.
    stream.READINTEGER();
    TGameGuid ignored;
    if (stream.read(ignored.data(), 16) != 16) stream.fail();
    if (stream.failed()) return false;

    std::int32_t soundInc = 0, spriteInc = 0, backgroundInc = 0, pathInc = 0, scriptInc = 0, fontInc = 0,
                 timeLineInc = 0, objectInc = 0, roomInc = 0;
    if (!OPTION_MERGE(stream)) return false;
    progress(5);
    if (!SOUND_MERGE(stream, soundInc)) return false;
    progress(20);
    if (!SPRITE_MERGE(stream, spriteInc)) return false;
    progress(50);
    if (!BACKGROUND_MERGE(stream, backgroundInc)) return false;
    progress(60);
    if (!PATH_MERGE(stream, pathInc)) return false;
    progress(65);
    if (!SCRIPT_MERGE(stream, scriptInc)) return false;
    progress(70);
    if (!FONT_MERGE(stream, fontInc)) return false;
    progress(75);
    if (!TIMELINE_MERGE(stream, timeLineInc)) return false;
    progress(80);
    if (!OBJECT_MERGE(stream, objectInc)) return false;
    progress(85);
    if (!ROOM_MERGE(stream, roomInc)) return false;
    progress(95);
    if (version >= kFirstWithPackages && !(DATAFILE_MERGE(stream) && EXTENSION_MERGE(stream))) return false;
    if (!HELP_SKIP(stream)) return false;
    progress(100);
    if (!LIBRARY_LOAD_INITCODE(stream)) return false;

    const std::string name = fs::path(fileName).stem().string();
    if (!RESOURCETREE_MERGE(name, stream, soundInc, spriteInc, backgroundInc, pathInc, scriptInc, objectInc, roomInc,
                            fontInc, timeLineInc))
        return false;
    // Merged instances and tiles take fresh ids; a game whose ids would run out refuses the
    // merge, as a full list would, and the caller puts the open game back.
    if (!ROOM_IDSLEFTFROM(roomInc)) {
        show("Cannot merge: the game has too few instance or tile ids left for the merged rooms.");
        return false;
    }
    // The merged resources still name each other by the indices of their own file.
    const RMergeOffsets offsets{.SOUNDINC = soundInc,
                                .SPRITEINC = spriteInc,
                                .BACKGROUNDINC = backgroundInc,
                                .PATHINC = pathInc,
                                .SCRIPTINC = scriptInc,
                                .OBJECTINC = objectInc,
                                .ROOMINC = roomInc,
                                .FONTINC = fontInc,
                                .TIMELINEINC = timeLineInc,
                                .SOUNDCOUNT = SOUND_NUMBER(),
                                .SPRITECOUNT = SPRITE_NUMBER(),
                                .BACKGROUNDCOUNT = BACKGROUND_NUMBER(),
                                .PATHCOUNT = PATH_NUMBER(),
                                .SCRIPTCOUNT = SCRIPT_NUMBER(),
                                .OBJECTCOUNT = OBJECT_NUMBER(),
                                .ROOMCOUNT = ROOM_NUMBER(),
                                .FONTCOUNT = FONT_NUMBER(),
                                .TIMELINECOUNT = TIMELINE_NUMBER()};
    OBJECT_ADJUST(offsets);
    TIMELINE_ADJUST(offsets);
    ROOM_ADJUST(backgroundInc, objectInc, roomInc);
    return true;
}

namespace {

// The project's head up to its sections; gives the seed of their scrambling.
std::int32_t writeProjectHead(common::CStream& stream)
{
    stream.WRITEINTEGER(PROJECT_MAGIC);
    stream.WRITEINTEGER(PROJECT_VERSION);
    const std::int32_t before = chance(FILLER_SPREAD) + FILLER_BASE1;
    const std::int32_t after = chance(FILLER_SPREAD) + FILLER_BASE2;
    stream.WRITEINTEGER(before);
    stream.WRITEINTEGER(after);
    for (std::int32_t i = 0; i < before; ++i) stream.WRITEINTEGER(chance(FILLER_SPREAD));
    const std::int32_t seed = chance(SEED_SPREAD);
    stream.WRITEINTEGER(seed);
    for (std::int32_t i = 0; i < after; ++i) stream.WRITEINTEGER(chance(FILLER_SPREAD));
    return seed;
}

// The sections, from the game's id on; a file written as it is made goes out between them.
bool writeProjectSections(common::CStream& stream)
{
    stream.WRITEINTEGER(GAME_ID);
    stream.write(GAME_GUID.data(), 16);
    const auto spilled = [&stream](int percent) {
        stream.spill();
        progress(percent);
    };
    return [&stream, &spilled] {
        if (!OPTION_SAVE(stream, false)) return false;
        spilled(5);
        if (!SOUND_SAVE(stream, false)) return false;
        spilled(20);
        if (!SPRITE_SAVE(stream, false)) return false;
        spilled(50);
        if (!BACKGROUND_SAVE(stream, false)) return false;
        spilled(60);
        if (!PATH_SAVE(stream, false)) return false;
        spilled(65);
        if (!SCRIPT_SAVE(stream, false)) return false;
        spilled(70);
        if (!FONT_SAVE(stream, false)) return false;
        spilled(75);
        if (!TIMELINE_SAVE(stream, false)) return false;
        spilled(80);
        if (!OBJECT_SAVE(stream, false)) return false;
        spilled(85);
        if (!ROOM_SAVE(stream, false)) return false;
        spilled(95);
        if (!DATAFILE_SAVE(stream, false) || !EXTENSION_SAVE(stream, false) || !HELP_SAVE(stream, false))
            return false;
        spilled(100);
        return LIBRARY_SAVE_INITCODE(stream, false) && RESOURCETREE_SAVE(stream, false);
    }();
}

}  // namespace

bool SAVEIT(common::CStream& stream)
{
    const std::int32_t seed = writeProjectHead(stream);
    const std::int64_t start = stream.position();
    if (!writeProjectSections(stream)) return false;
    stream.ENCRYPT2(seed, start + 1, 0);
    return true;
}

bool SAVEPROJECT(common::CFileReplace& out, std::int64_t piece, common::CStream* through)
{
    common::CStream own;
    common::CStream& stream = through ? *through : own;
    stream.clear();
    // A stream given from outside outlives OUT, which its sink writes to.
    struct RDropSink {
        common::CStream& stream;
        ~RDropSink() { stream.spillTo({}, 1); }
    } const dropSink{stream};
    const std::int32_t seed = writeProjectHead(stream);
    // As SAVEIT scrambles: everything after the game id's first byte.
    stream.spillTo(common::SCRAMBLINGSINK(seed, stream.position() + 1,
                                          [&out](std::uint8_t* bytes, std::size_t n) {
                                              out.write({reinterpret_cast<const char*>(bytes), n});
                                          }),
                   piece);
    if (!writeProjectSections(stream)) return false;
    stream.spillAll();
    return true;
}

bool RESOURCE_LOAD(const std::string& fileName)
{
    // A file that cannot be read leaves the open game as it was, under its own name.
    std::error_code error;
    if (!fs::exists(fileName, error)) {
        show("Error Loading " + fileName + " : File does not exist.");
        return false;
    }
    // What a killed save left aside goes back first; then what killed writes left beside the
    // project (its own, its backups') goes as it opens.
    putBackAsides(fileName);
    common::FILE_REMOVESTALEWRITESIN(fs::path(fileName).parent_path().string());
    const std::string notEnoughMemory = "Error Loading " + fileName + " : Not enough memory to load the game.";
    // Taken before the reading, so that a change made while it reads counts as one.
    const std::optional<RFileIdentity> identity = identityOf(fileName);
    common::CStream stream;
    try {
        if (!stream.loadFromFile(fileName)) {
            show("Error Loading " + fileName + " : Failed to load the file.");
            return false;
        }
    } catch (const std::bad_alloc&) {
        show(notEnoughMemory);
        return false;
    }
    stream.setPosition(0);
    stream.readOnce();
    bool loaded = false;
    // A good file that does not fit in memory is not to be taken for a damaged one.
    bool outOfMemory = false;
    {
        const CProgressScope shown("Loading Game Data ...", PREF_SHOWPROGRESS);
        RESOURCE_INIT();
        try {
            loaded = LOADIT(stream);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        } catch (const std::exception& e) {
            show(messageWithFile(std::string("Error : ") + e.what(), fileName));
        }
        if (stream.failed() && !outOfMemory)
            show(messageWithFile(std::string("Error : ") + stream.failure(), fileName));
    }
    if (loaded) {
        GAMEFILENAME = fileName;
        KNOWNFILE = identity;
    } else {
        // What was read so far goes first, so that the box has memory to show in.
        if (outOfMemory) RESOURCE_INIT();
        show(outOfMemory ? notEnoughMemory : "Error Loading " + fileName + " : File seems to be corrupted.");
        RESOURCE_INIT();
        // Else a later Save would overwrite the file that was refused.
        GAMEFILENAME.clear();
    }
    reloadExtensionLibraries();
    // What the load told made the game as it is in the file, or new.
    CHANGES().CLEAN();
    return loaded;
}

bool RESOURCE_MERGE(const std::string& fileName)
{
    std::error_code error;
    if (!fs::exists(fileName, error)) {
        show("Error Merging: File does not exist.");
        return false;
    }
    common::CStream stream;
    if (!stream.loadFromFile(fileName)) {
        show("Error Loading: Failed to load the file.");
        return false;
    }
    stream.setPosition(0);

    // A merge that fails part-way is undone from this copy of the open game.
    common::CStream snapshot;
    const RChangedFlags flags;
    const std::string keptName = GAMEFILENAME;
    bool merged = false;
    const CProgressScope shown("Merging Game Data ...", PREF_SHOWPROGRESS);
    try {
        if (SAVEIT(snapshot)) merged = MERGEIT(fileName, stream);
    } catch (const std::exception&) {
        // A damaged file: the copy below puts the open game back, and the merge says no more.
        merged = false;
    }
    if (!merged && snapshot.size() > 0) {
        snapshot.setPosition(0);
        try {
            RESOURCE_INIT();
            LOADIT(snapshot);
        } catch (const std::exception& e) {
            show(std::string("Error : ") + e.what());
        }
        flags.restore();
        GAMEFILENAME = keptName;
    }
    reloadExtensionLibraries();
    return merged;
}

namespace {

// A project its owner made read-only (no write bit, or none for us), which a save replaces
// only when the user says so.
bool isReadOnly(const std::string& fileName)
{
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & 0222) == 0 || ::access(fileName.c_str(), W_OK) != 0;
}

// The open game's project written to OUT; false when a section could not be written. A
// lack of memory is not a section's fault: it goes on to the caller, who says so.
bool buildProject(common::CFileReplace& out, common::CStream* through = nullptr)
{
    try {
        return SAVEPROJECT(out, FILE_PIECEBYTES, through);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool RESOURCE_CHANGEDONDISK(const std::string& fileName)
{
    if (!KNOWNFILE || KNOWNFILE->path != fileName) return false;
    // A file that is gone has nothing the save would overwrite.
    const std::optional<RFileIdentity> now = identityOf(fileName);
    return now && *now != *KNOWNFILE;
}

bool RESOURCE_SAVE(const std::string& fileName, const std::function<TChangedOnDisk()>& changedOnDisk)
{
    enum class TSaved { Done, NotBuilt, NotWritten };
    // Asked on the window's thread, before the writing goes aside.
    common::RWriteOptions options;
    if (isReadOnly(fileName)) {
        if (common::SHOWMESSAGE(messageWithFile("The file is read-only. Replace it anyway?", fileName),
                                common::TDialogKind::Confirmation, common::DB_YES | common::DB_NO,
                                common::TDialogButton::No) != common::TDialogButton::Yes)
            return false;
        options.readOnly = common::TReadOnly::Replace;
    }
    TSaved result = TSaved::NotBuilt;
    common::RFileWrite written;
    std::unique_ptr<common::CFileReplace> out;
    // Said in the box when the save finds no memory to run in; the file, its backups and
    // the game stay as they were, and its changes wait for a later save.
    constexpr std::string_view command = "save the game";
    {
        const CProgressScope shown("Saving Game Data ...", PREF_SHOWPROGRESS);
        // Off the window's thread: the windows go on repainting, and edits wait until the
        // game is written.
        if (!RUNASIDE(command, [&fileName, &result, &written, &options, &out] {
                out = std::make_unique<common::CFileReplace>(fileName, options);
                if (!buildProject(*out)) return;
                written = out->complete();
                result = TSaved::NotWritten;
            }))
            return false;
    }
    if (result == TSaved::NotBuilt) {
        show("Error Saving: Internal error. The game has not been saved!");
        return false;
    }
    const auto notWritten = [&written] {
        show("Error Saving: Cannot create the file (" + written.cause() +
             "). The game has not been saved!Try saving your work under a different name.");
        return false;
    };
    if (!written) return notWritten();
    // Asked once the new project is ready, so that a change made while it was made counts
    // too; any answer but Overwrite drops it, the file untouched.
    if (changedOnDisk && RESOURCE_CHANGEDONDISK(fileName) && changedOnDisk() != TChangedOnDisk::Overwrite)
        return false;
    {
        const CProgressScope shown("Saving Game Data ...", PREF_SHOWPROGRESS);
        if (!RUNASIDE(command, [&fileName, &result, &written, &out] {
                // The new project is whole on the disk. The old one keeps a second name until
                // the new one has taken its name, and only then do the backups move up: a
                // save that fails or is killed at any step leaves the project, old or new,
                // and every backup under some name, which the next open or save puts back.
                putBackAsides(fileName);
                std::error_code error;
                const std::string aside = asideName(fileName, ::getpid());
                int failed = 0;
                const bool keeping = PREF_BACKUP && fs::is_regular_file(fileName, error) &&
                                     (failed = keepAside(fileName, aside)) == 0;
                written = out->commit();
                if (written) result = TSaved::Done;
                if (keeping && !written) fs::remove(aside, error);
                else if (keeping) failed = moveIntoBackups(fileName, aside, backupCount());
                if (failed != 0 && written)
                    common::LOGWARNING(messageWithFile("The earlier version of the game could not be kept as its "
                                                       "newest backup (" + std::generic_category().message(failed) +
                                                           ").",
                                                       keeping ? aside : fileName),
                                       "Project");
            }))
            return false;
    }
    if (result != TSaved::Done) return notWritten();
    KNOWNFILE = identityOf(fileName);
    RChangedFlags::clearAll();
    return true;
}

bool RESOURCE_SAVECOPY(const std::string& fileName, common::CStream* through)
{
    try {
        common::CFileReplace out(fileName);
        return buildProject(out, through) && out.commit();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RESOURCE_CHANGED()
{
    return CHANGES().CHANGED;
}

}  // namespace vorge
