// RunnerReadback.h: the runner's own readers of sprite and background game sections, for
// the editor's tests: section bytes in, plain fields out. The runner's headers stay in
// the library behind it, apart from the editor's classes of the same names.
#pragma once
#include <cstdint>
#include <optional>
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

// One entry per slot, none for a hole; false where the runner refuses the section. The
// runner's registries are left empty afterwards.
bool readRunnerSprites(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerSprite>>& out);
bool readRunnerBackgrounds(const std::vector<std::uint8_t>& section,
                           std::vector<std::optional<RRunnerBackground>>& out);

}  // namespace testing_support
