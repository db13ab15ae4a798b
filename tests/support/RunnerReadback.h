// RunnerReadback.h: the runner's own readers of sprite and background game sections, for
// the editor's tests: section bytes in, plain fields out. The runner's headers stay in
// the library behind it, apart from the editor's classes of the same names.
#pragma once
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

// One entry per slot, none for a hole; false where the runner refuses the section. The
// runner's registries are left empty afterwards.
bool readRunnerSprites(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerSprite>>& out);
bool readRunnerBackgrounds(const std::vector<std::uint8_t>& section,
                           std::vector<std::optional<RRunnerBackground>>& out);

}  // namespace testing_support
