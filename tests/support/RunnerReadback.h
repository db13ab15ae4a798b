// RunnerReadback.h: the runner's own readers of sprite, background, object, time-line and
// room game sections, for the editor's tests: section bytes in, plain fields out. The runner's headers stay in
// the library behind it, apart from the editor's classes of the same names.
#pragma once
#include <array>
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

}  // namespace testing_support
