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

namespace testing_support {

struct RRunnerImage {
    int w = 0, h = 0;
    std::vector<std::uint32_t> words;  // 0xAARRGGBB, rows from the top
};

struct RRunnerSprite {
    std::string name;
    std::int32_t w = 0, h = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool transp = false, smooth = false, preload = false;
    std::int32_t mode = 0;
    bool precise = false;
    std::int32_t xorig = 0, yorig = 0;
    std::vector<RRunnerImage> images;
};

struct RRunnerBackground {
    std::string name;
    std::int32_t w = 0, h = 0;
    bool transp = false, smooth = false, preload = false;
    std::optional<RRunnerImage> image;
};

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

struct RRunnerFont {
    std::string name, face;
    std::int32_t size = 0;
    bool bold = false, italic = false;
    std::int32_t first = 0, last = 0;
    std::vector<std::int32_t> glyphs;  // x, y, w, h, shift, offset of codes 0..255
    std::int32_t bw = 0, bh = 0;
    std::vector<std::uint8_t> sheet;
};

struct RRunnerScript {
    std::string name, text;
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

struct RRunnerHelp {
    bool mimic = false;
    std::string caption;
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool border = false, sizeable = false, onTop = false, modal = false;
    std::vector<std::uint8_t> text;
};

struct RRunnerOptions {
    std::vector<std::int32_t> fields;  // the 22 settings in record order, Booleans as 0/1
    bool showProgress = false;
    bool hasBack = false, hasFront = false, hasLoad = false;
    std::vector<std::int32_t> after;  // load transparent, alpha, scale progress, 4 error flags
    std::vector<std::string> constants;  // name, value, name, value, ...
};

// One entry per slot, none for a hole; false where the runner refuses the section. The
// runner's registries are left empty afterwards.
bool readRunnerSprites(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerSprite>>& out);
bool readRunnerBackgrounds(const std::vector<std::uint8_t>& section,
                           std::vector<std::optional<RRunnerBackground>>& out);
bool readRunnerSounds(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerSound>>& out);
bool readRunnerPaths(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerPath>>& out);
bool readRunnerFonts(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerFont>>& out);
bool readRunnerScripts(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerScript>>& out);
// The included-files section; false where the runner refuses it (or it raises).
bool readRunnerDataFiles(const std::vector<std::uint8_t>& section, std::vector<RRunnerDataFile>& out);
// The game information record; its text is the file the runner writes for its viewer.
bool readRunnerHelp(const std::vector<std::uint8_t>& record, RRunnerHelp& out);
// The options block; the runner's options are reset afterwards. True only when the
// reader took the block and no byte was left over.
bool readRunnerOptions(const std::vector<std::uint8_t>& block, RRunnerOptions& out);

struct RRunnerAction {
    std::int32_t libId = 0, id = 0, kind = 0, exeType = 0, argumentCount = 0, who = 0;
    bool relative = false, isNot = false;
    std::string code;
    std::vector<std::int32_t> argumentKinds;
    std::vector<std::string> arguments;
    bool operator==(const RRunnerAction&) const = default;
};

struct RRunnerEvent {
    std::int32_t number = 0;  // the step of a time-line moment
    std::vector<RRunnerAction> actions;
    bool operator==(const RRunnerEvent&) const = default;
};

struct RRunnerObject {
    std::string name;
    std::int32_t sprite = 0;
    bool solid = false, visible = false;
    std::int32_t depth = 0;
    bool persistent = false;
    std::int32_t parent = 0, mask = 0;
    // Per type, the events with actions in ascending number.
    std::array<std::vector<RRunnerEvent>, 11> events;
};

struct RRunnerTimeLine {
    std::string name;
    std::vector<RRunnerEvent> moments;
};

struct RRunnerRoom {
    std::string name, caption, code;
    std::int32_t width = 0, height = 0, speed = 0, colour = 0;
    bool persistent = false, showColour = false, enableViews = false;
    // Per layer: visible, foreground, index, x, y, htiled, vtiled, hspeed, vspeed.
    std::vector<std::vector<std::int32_t>> layers;
    // Per view: visible and the twelve numbers and followed object in record order.
    std::vector<std::vector<std::int32_t>> views;
    // Per instance: x, y, object, id; and its creation code.
    std::vector<std::vector<std::int32_t>> instances;
    std::vector<std::string> instanceCodes;
    // Per tile: the nine numbers in record order.
    std::vector<std::vector<std::int32_t>> tiles;
};

bool readRunnerObjects(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerObject>>& out);
bool readRunnerTimeLines(const std::vector<std::uint8_t>& section,
                         std::vector<std::optional<RRunnerTimeLine>>& out);
// Also the two id counters behind the slots.
bool readRunnerRooms(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerRoom>>& out,
                     std::int32_t& maxId, std::int32_t& maxTileId);

// How many slots of each kind the runner holds after loading a whole game data file.
struct RRunnerGameCounts {
    std::int32_t sounds = 0, sprites = 0, backgrounds = 0, paths = 0, scripts = 0, fonts = 0, timeLines = 0,
                 objects = 0, rooms = 0;
    bool operator==(const RRunnerGameCounts&) const = default;
};

// The game file through the runner's own loader, as the program reads it; false where the
// runner refuses it. The runner's registries are left empty afterwards.
bool loadRunnerGame(const std::vector<std::uint8_t>& gameFile, RRunnerGameCounts& out);

}  // namespace testing_support
