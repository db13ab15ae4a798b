// Room_Record.h: a room as game files hold it (its settings, eight background layers,
// eight views, the instances placed in it and its tiles), with its reader and writer, and
// the rooms section's id counters and the room order.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t ROOM_SECTION_VERSION = 420;
inline constexpr std::int32_t ROOM_RECORD_VERSION = 541;
inline constexpr std::int32_t ROOM_RECORD_LAYERS = 8;
inline constexpr std::int32_t ROOM_RECORD_VIEWS = 8;
inline constexpr std::int32_t ROOMORDER_SECTION_VERSION = 700;

struct RRoomLayer {
    bool visible = false, foreground = false;
    std::int32_t background = -1;
    std::int32_t x = 0, y = 0;
    bool hTiled = true, vTiled = true;
    std::int32_t hSpeed = 0, vSpeed = 0;
    // Stretched over the room.
    bool stretch = false;

    bool operator==(const RRoomLayer&) const = default;
};

struct RRoomView {
    bool visible = false;
    std::int32_t xView = 0, yView = 0, wView = 640, hView = 480;
    std::int32_t xPort = 0, yPort = 0, wPort = 640, hPort = 480;
    std::int32_t hBorder = 32, vBorder = 32;
    std::int32_t hSpeed = -1, vSpeed = -1;
    // The object followed, or -1.
    std::int32_t object = -1;

    bool operator==(const RRoomView&) const = default;
};

struct RRoomInstance {
    std::int32_t x = 0, y = 0, object = -1, id = 0;
    std::string code;

    bool operator==(const RRoomInstance&) const = default;
};

struct RRoomTile {
    std::int32_t x = 0, y = 0, background = -1;
    std::int32_t xSource = 0, ySource = 0, width = 0, height = 0;
    std::int32_t depth = 0, id = 0;

    bool operator==(const RRoomTile&) const = default;
};

struct RRoomRecord {
    std::string caption;
    std::int32_t width = 640, height = 480, speed = 30;
    bool persistent = false;
    std::int32_t colour = 0xC0C0C0;
    bool showColour = true;
    std::string code;
    std::array<RRoomLayer, ROOM_RECORD_LAYERS> layers;
    bool enableViews = false;
    std::array<RRoomView, ROOM_RECORD_VIEWS> views;
    std::vector<RRoomInstance> instances;
    std::vector<RRoomTile> tiles;

    bool operator==(const RRoomRecord&) const = default;
};

// False for another version, damaged data, or a layer or view count other than 8.
bool readGameRecord(CStream& in, RRoomRecord& out);
void writeGameRecord(CStream& out, const RRoomRecord& room);

// What follows the rooms section's slots: the largest instance and tile ids handed out.
struct RRoomIds {
    std::int32_t instance = 100000, tile = 10000000;

    bool operator==(const RRoomIds&) const = default;
};
// False for damaged data: ids below the first ones would name objects or other
// instances' numbers.
bool readRoomIds(CStream& in, RRoomIds& out);
void writeRoomIds(CStream& out, const RRoomIds& ids);

// The rooms in the order the game plays them. False for another version, damaged data or
// no room at all.
bool readRoomOrderSection(CStream& in, std::vector<std::int32_t>& rooms);
void writeRoomOrderSection(CStream& out, const std::vector<std::int32_t>& rooms);

}  // namespace common
