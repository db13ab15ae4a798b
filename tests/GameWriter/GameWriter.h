// GameWriter.h: writes game data files from small descriptions, through the editor's own
// writers and the shared frame, byte for byte as the runner reads them: header, options
// block, scrambled body and its sections. Used by the runner's tests and by the demo generator.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Game/Game_Frame.h"

namespace common {
class CBitmap;
}

namespace gamewriter {

using Bytes = std::vector<std::uint8_t>;

// The global game options with their defaults (the settings every game holds, and the
// record's version and progress bar); images are written only when given.
struct ROptions : common::RGameOptions {
    std::int32_t version = 702;
    bool showProgress = true;
    const common::CBitmap* backImage = nullptr;
    const common::CBitmap* frontImage = nullptr;
    const common::CBitmap* loadImage = nullptr;
    // Pictures not given are the editor's built-in ones, as in every game it builds;
    // otherwise they are left out, which only hand-made files do.
    bool builtInPictures = false;
};
Bytes OptionsBlock(const ROptions& options);

// Registry sections: version, slot count, then per slot an exists flag, name and record.
struct RSlot {
    std::string name;
    Bytes record;
};
Bytes RegistrySection(std::int32_t version, const std::vector<std::optional<RSlot>>& slots, const Bytes& tail = {});
// Counted lists: version, count, then the records.
Bytes CountedList(std::int32_t version, const std::vector<Bytes>& records);

// A compressed block as stored (its length, then zlib data) that inflates to HEAD and
// then ZEROS zero bytes. Built without deflating anything, so that a block of gigabytes
// takes a moment and a few megabytes: what hostile files are made of.
Bytes PackedBlock(const Bytes& head, std::int64_t zeros);

struct RSound {
    std::int32_t version = 600;
    std::int32_t kind = 0;
    std::string extension = ".wav";
    std::string origName = "a.wav";
    std::optional<Bytes> data;
    Bytes packed;  // when given, the stored block written as it is instead of data
    std::int32_t effects = 0;
    double volume = 1.0, pan = 0.0;
    bool preload = true;
};
Bytes SoundRecord(const RSound& sound);

// A script: its text as one string, scrambled with the script seed, in a compressed block.
Bytes ScriptRecord(const std::string& text, std::int32_t version = 400);

struct RDataFile {
    std::int32_t version = 620;
    std::string fileName;
    std::string origName;
    bool exists = true;
    std::int32_t size = 0;
    bool store = true;
    Bytes data;  // written only when exists and store
    Bytes packed;  // when given, the stored block written as it is instead of data
    std::int32_t exportAction = 2;
    std::string exportDir;
    bool overwrite = false, freeData = true, removeEnd = true;
};
Bytes DataFileRecord(const RDataFile& file);

struct RExtFunction {
    std::int32_t version = 700;
    std::string name, extName;
    std::int32_t kind = 11;
    std::int32_t id = 0;
    std::int32_t argCount = 0;
    std::array<std::int32_t, 17> argTypes{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    std::int32_t returnType = 2;
};
struct RExtConstant {
    std::int32_t version = 700;
    std::string name, value;
};
struct RExtFile {
    std::int32_t version = 700;
    std::string fileName;
    std::int32_t kind = 4;
    std::string init, final;
    std::vector<RExtFunction> functions;
    std::vector<RExtConstant> constants;
    Bytes bytes;  // the file's contents, in the data block unless an action library (kind 3)
};
struct RExtPackage {
    std::int32_t version = 700;
    std::string name;
    std::string folder = "temp1";
    std::vector<RExtFile> files;
    std::int32_t seed = 4321;
};
Bytes ExtensionPackageRecord(const RExtPackage& package);

struct RHelp {
    std::int32_t version = 600;
    std::int32_t color = 0xffffff;
    bool mimic = false;
    std::string caption = "Game Information";
    std::int32_t left = -1, top = -1, width = 600, height = 400;
    bool border = true, sizeable = true, onTop = false, modal = true;
    Bytes text;
    Bytes packedText;  // when given, the stored block written as it is instead of text
};
Bytes HelpRecord(const RHelp& help);

Bytes InitCodeSection(const std::vector<std::string>& codes, std::int32_t version = 500);
Bytes RoomOrderSection(const std::vector<std::int32_t>& rooms, std::int32_t version = 700);

// The sections in file order, as the game file counts them.
enum TSection {
    SEC_EXTENSIONS = common::SECTION_EXTENSIONS,
    SEC_SOUNDS = common::SECTION_SOUNDS,
    SEC_SPRITES = common::SECTION_SPRITES,
    SEC_BACKGROUNDS = common::SECTION_BACKGROUNDS,
    SEC_PATHS = common::SECTION_PATHS,
    SEC_SCRIPTS = common::SECTION_SCRIPTS,
    SEC_FONTS = common::SECTION_FONTS,
    SEC_TIMELINES = common::SECTION_TIMELINES,
    SEC_OBJECTS = common::SECTION_OBJECTS,
    SEC_ROOMS = common::SECTION_ROOMS,
    SEC_DATAFILES = common::SECTION_DATAFILES,
    SEC_HELP = common::SECTION_HELP,
    SEC_INITCODE = common::SECTION_INITCODE,
    SEC_ROOMORDER = common::SECTION_ROOMORDER,
    SEC_COUNT = common::SECTION_COUNT
};
// Every section empty but valid: no packages, no resources, one room in the order.
std::array<Bytes, SEC_COUNT> DefaultSections();

struct RGame {
    std::int32_t magic = common::GAME_MAGIC;
    std::int32_t version = common::GAME_VERSION;
    bool debug = false;
    Bytes options = OptionsBlock({});
    std::string packedName;
    Bytes packedFile;
    std::vector<std::int32_t> preFiller, postFiller;
    std::int32_t seed = 1234;
    std::optional<std::int32_t> storedSeed;  // a seed other than the one scrambled with
    std::int32_t reserved = 0;
    std::int32_t gameId = 0;
    std::array<std::uint8_t, 16> guid{};
    std::array<Bytes, SEC_COUNT> sections = DefaultSections();
    Bytes bodyTrailer;  // filler after the room order (scrambled with the body)
    // Zero bytes after the body's trailer, inside its compressed block: the body is then
    // packed rather than stored, so that one of gigabytes costs the writer nothing.
    std::int64_t bodyZeros = 0;
    Bytes fileTrailer;  // bytes after the body block
};
// The inflated, scrambled body, as the runner finds it after inflating.
Bytes GameBody(const RGame& game);
// The whole file.
Bytes GameFile(const RGame& game);
// Writes the whole file; false when it cannot be written.
bool WriteGameFile(const RGame& game, const std::string& path);

// Files made to cost a reader as much as its limits let them, for the hostile tables and
// bench/hostile_inputs. Each is built in a moment, however much it inflates or decodes to.
// A game with the options' pictures and constants, filler, and an extension package, a
// sound, an included file, information and initialisation code: a seed for fuzzing.
RGame GameOfEverySection();
// A game of COUNT sounds (or included files) of BYTES zero bytes each.
RGame GameOfSounds(int count, std::int64_t bytes);
RGame GameOfIncludedFiles(int count, std::int64_t bytes);
// The text of a 3D model that claims COUNT entries, then BLANKS spaces and no entry.
std::string ModelTextClaiming(std::int64_t count, std::int64_t blanks);
// A progressive greyscale JPEG of W x H pixels in SCANS scans that carry no data.
Bytes JpegOfEmptyScans(int width, int height, int scans);
// A GIF whose SW x SH screen holds one frame of FW x FH pixels of its first colour, at
// the deepest compression its codes allow.
Bytes GifOfOneFrame(int sw, int sh, int fw, int fh);
// A GIF of FRAMES such frames side by side from the left, followed by zero bytes up to
// SIZE, which no reader reads: a small file of small frames on a large screen.
Bytes GifOfFrames(int sw, int sh, int frames, int fw, int fh, std::size_t size);

}  // namespace gamewriter
