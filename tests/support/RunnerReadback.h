// RunnerReadback.h: the runner's own readers of game sections and records, for the
// editor's tests: section bytes in, plain fields out. The runner's headers stay in
// the library behind it, apart from the editor's classes of the same names.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "Help/Help_Record.h"

namespace testing_support {

struct RRunnerExtensionFunction {
    std::string name, extName;
    std::int32_t kind = 0, id = 0, argCount = 0, returnType = 0;
    std::vector<std::int32_t> argTypes;
};

struct RRunnerExtensionFile {
    std::string fileName;
    std::int32_t kind = 0;
    std::string init, final;
    std::vector<RRunnerExtensionFunction> functions;
    std::vector<std::pair<std::string, std::string>> constants;  // name, value
    // What the runner unpacked for the file: the bytes it wrote to the package's folder, or
    // for a script file the text it gave its first function.
    std::optional<std::vector<std::uint8_t>> unpacked;
    std::string script;
};

struct RRunnerExtension {
    std::string name, folder;
    std::vector<RRunnerExtensionFile> files;
};

// One extension package record as the runner reads it from game data, with its data
// block unpacked (in a temporary folder of the run's, removed afterwards); false where
// the runner refuses it.
bool readRunnerExtension(const std::vector<std::uint8_t>& record, RRunnerExtension& out);
struct RRunnerSound {
    std::string name;
    std::int32_t kind = 0;
    std::string extension, origName;
    double volume = 0, pan = 0;
    bool preload = false;
    std::vector<std::uint8_t> bytes;
};

struct RRunnerPath {
    std::string name;
    std::int32_t kind = 0;
    bool closed = false;
    std::int32_t precision = 0;
    std::vector<double> points;  // x, y, speed of each point
};

struct RRunnerDataFile {
    std::string fileName, origName;
    bool exists = false;
    std::int32_t size = 0;
    bool store = false;
    std::vector<std::uint8_t> bytes;
    std::int32_t exportAction = 0;
    std::string exportDir;
    bool overwrite = false, freeData = false, removeEnd = false;
};

// The runner's settings of the game information, with the text it wrote to its file.
using RRunnerHelp = common::RHelpRecord;

struct RRunnerOptions {
    std::vector<std::int32_t> fields;  // the 22 settings in record order, Booleans as 0/1
    bool showProgress = false;
    bool hasBack = false, hasFront = false, hasLoad = false;
    std::vector<std::int32_t> after;  // load transparent, alpha, scale progress, 4 error flags
    std::vector<std::string> constants;  // name, value, name, value, ...
};

// One entry per slot, none for a hole; false where the runner refuses the section. The
// runner's registries are left empty afterwards.
bool readRunnerSounds(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerSound>>& out);
bool readRunnerPaths(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerPath>>& out);
// The included-files section; false where the runner refuses it (or it raises).
bool readRunnerDataFiles(const std::vector<std::uint8_t>& section, std::vector<RRunnerDataFile>& out);
// The game information record; its text is the file the runner writes for its viewer.
bool readRunnerHelp(const std::vector<std::uint8_t>& record, RRunnerHelp& out);
// The options block; the runner's options are reset afterwards. True only when the
// reader took the block and no byte was left over.
bool readRunnerOptions(const std::vector<std::uint8_t>& block, RRunnerOptions& out);


// How many slots of each kind the runner holds after loading a whole game data file.
struct RRunnerGameCounts {
    std::int32_t sounds = 0, sprites = 0, backgrounds = 0, paths = 0, scripts = 0, fonts = 0, timeLines = 0,
                 objects = 0, rooms = 0;
    bool operator==(const RRunnerGameCounts&) const = default;
};

// The game file through the runner's own loader, as the program reads it; false where the
// runner refuses it. The runner's registries are left empty afterwards.
bool loadRunnerGame(const std::vector<std::uint8_t>& gameFile, RRunnerGameCounts& out);

// Each program text through the runner's own compiler, in a game with its built-ins and
// nothing else: "" for a text it takes, else its error text.
std::vector<std::string> runnerCompileErrors(const std::vector<std::string>& programs);

}  // namespace testing_support
