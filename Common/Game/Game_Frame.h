// Game_Frame.h: the frame of the game data file (.v70) that the editor writes and the
// runner plays: the plain head (magic, version, debug flag, settings, a packed file), then
// the body block, whose filler and seed come before its scrambled sections; and the one
// order of those sections. Both programs read and write the frame only through here.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Option/Option_Record.h"
#include "Support/Support_Stream.h"

namespace common {

class CFileReplace;

inline constexpr std::int32_t GAME_MAGIC = 1234321;
inline constexpr std::int32_t GAME_VERSION = 700;

// The body's sections, counted in file order.
enum TGameSection {
    SECTION_EXTENSIONS,
    SECTION_SOUNDS,
    SECTION_SPRITES,
    SECTION_BACKGROUNDS,
    SECTION_PATHS,
    SECTION_SCRIPTS,
    SECTION_FONTS,
    SECTION_TIMELINES,
    SECTION_OBJECTS,
    SECTION_ROOMS,
    SECTION_DATAFILES,
    SECTION_HELP,
    SECTION_INITCODE,
    SECTION_ROOMORDER,
    SECTION_COUNT
};

struct RGameSectionShown {
    // The runner's loading screen while it reads the section.
    int loadProgress;
    const char* caption;
    // The editor's progress bar as it starts writing the section; -1 leaves it as it is.
    int saveProgress;
};

// What each section shows while it is read or written, indexed by TGameSection: the runner
// and the editor walk the sections in this order.
inline constexpr std::array<RGameSectionShown, SECTION_COUNT> GAME_SECTION_ORDER = {{
    {0, "Loading extension packages", 1},
    {5, "Loading sounds", 5},
    {10, "Loading sprites", 20},
    {23, "Loading backgrounds", 50},
    {30, "Loading paths", 60},
    {32, "Loading scripts", 65},
    {34, "Loading fonts", 70},
    {36, "Loading time lines", 75},
    {38, "Loading objects", 80},
    {40, "Loading rooms", 85},
    {43, "Loading included files", 95},
    {45, "Loading help", -1},
    {47, "Loading library init code", 100},
    {49, "Loading room order", -1},
}};

// The plain part before the body.
struct RGameHead {
    bool debug = false;
    ROptionRecord options;
    // A file that travels along with the game and that no game uses: its name, and its
    // compressed block whole as it stands in the file (its length, then its bytes).
    std::string packedName;
    std::vector<std::uint8_t> packedBlock = {0, 0, 0, 0};

    bool operator==(const RGameHead&) const = default;
};

// What the writer draws at random around the body's sections, given from outside so
// that a build can be repeated.
struct RBodyFrame {
    std::int32_t seed = 0;
    std::vector<std::int32_t> before, after;  // filler around the seed
    std::int32_t reserved = 0;
    std::vector<std::int32_t> trailing;       // filler after the sections; read by nobody

    bool operator==(const RBodyFrame&) const = default;
};

struct RGameFrame {
    RGameHead head;
    RBodyFrame body;

    bool operator==(const RGameFrame&) const = default;
};

// What a reader keeps of the parts no game uses, the packed file and the filler: a player
// steps over them, whatever their size; a check of a written frame keeps them.
enum class TFrameUnused { Skip, Keep };

// How reading the head ended: each failure has its own message in the runner.
enum class TGameHeadRead { Read, Damaged, NotAGame, OtherVersion, OtherOptions };

// The head up to the settings: magic, version, debug flag and the settings record. The
// packed file follows. A short read is damage even where a later check would fail too.
TGameHeadRead readGameHead(CStream& in, RGameHead& out);
// The packed file's name and block; false on damaged data.
bool readPackedFile(CStream& in, RGameHead& out, TFrameUnused unused = TFrameUnused::Skip);
// The body block that follows the packed file, read as it inflates, so that it is never
// held whole next to what is read from it; only the load's inflate budget bounds it. The
// stream fails (giving an empty body) when the block does not inflate.
std::unique_ptr<CStream> openGameBody(CStream& in);
// The start of the inflated body: the filler around the seed, the reserved value, with
// the scrambling of everything after the reserved value's first byte undone. BODY is left
// at the game id. The trailing filler is never read. False on damaged data; a negative
// filler count is read as none, as players always have.
bool readBodyStart(CStream& body, RBodyFrame& out, TFrameUnused unused = TFrameUnused::Skip);
// All of the above in order. BODY is the inflated body, left at the game id.
bool readGameFrame(CStream& in, RGameFrame& out, std::unique_ptr<CStream>& body,
                   TFrameUnused unused = TFrameUnused::Keep);

// The head whole, the packed file included: the body block follows it.
void writeGameHead(CStream& out, const RGameHead& head);
// The body's start at the position of BODY: the filler counts, the filler around the seed
// and the reserved value. The sections (the game id, the guid and every section in
// order) are written after it, then endGameBody ends it.
void beginGameBody(CStream& body, const RBodyFrame& frame);
// Ends a body begun at ORIGIN of the stream: the trailing filler, then the scrambling of
// everything after the reserved value's first byte, counted from ORIGIN. The body is not
// a block yet.
void endGameBody(CStream& body, const RBodyFrame& frame, std::int64_t origin = 0);
// The body around SECTIONS, scrambled, written at the position of OUT as its block.
void writeGameBody(CStream& out, const RBodyFrame& frame, const CStream& sections);
// The whole file around SECTIONS.
void writeGameFrame(CStream& out, const RGameFrame& frame, const CStream& sections);
// The same file written to OUT as it is made, a piece of about PIECE bytes at a time, so
// that it is never held whole: WRITESECTIONS writes the sections into the stream it is
// given, with the stream's spill() between its records. False, leaving the file unfinished,
// when WRITESECTIONS fails; OUT tells whether the file took every byte. OUT is not
// committed.
bool writeGameFile(CFileReplace& out, const RGameFrame& frame, const std::function<bool(CStream&)>& writeSections,
                   std::int64_t piece);

}  // namespace common
