// GameRecords.h: records of sprites, objects with code events, and rooms as the game file
// holds them, beside the file writer: what the runner's tests and the benchmarks build from.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GameWriter/GameWriter.h"
#include "Support/Support_Stream.h"

namespace quon::records {

using Bytes = std::vector<std::uint8_t>;

// A sprite of IMAGES w x h images filled with one colour (0xAARRGGBB, opaque), origin at
// the top left, its box the whole image.
Bytes solidSprite(std::int32_t w, std::int32_t h, std::uint32_t argb, std::int32_t images = 1);
// The same with one image for each colour, in order.
Bytes coloursSprite(std::int32_t w, std::int32_t h, const std::vector<std::uint32_t>& argbs);

// An event of one code action.
Bytes codeEvent(const std::string& code);

struct RObject {
    std::int32_t sprite = -1;
    bool solid = false, visible = true;
    std::int32_t depth = 0;
    bool persistent = false;
    std::int32_t parent = -100, mask = -1;
    // (type, number, code); one event per (type, number)
    std::vector<std::tuple<std::int32_t, std::int32_t, std::string>> events;
    // (type, number, codes): events of several code actions, one after the other in the
    // event's list; none of them the (type, number) of an event above
    std::vector<std::tuple<std::int32_t, std::int32_t, std::vector<std::string>>> lists = {};
};

Bytes object(const RObject& o);

struct RPlaced {
    std::int32_t x, y, object, id;
    // The instance's creation code.
    std::string code = "";
};

struct RRoom {
    std::string caption;
    std::int32_t width = 640, height = 480, speed = 30;
    std::int32_t color = 0;
    std::string code;
    std::vector<RPlaced> instances;
};

Bytes room(const RRoom& r);

// Registry slots named name0, name1, ... for the records.
std::vector<std::optional<gamewriter::RSlot>> slots(const std::string& name, const std::vector<Bytes>& items);

// The rooms section with the id counters after it.
Bytes roomSection(const std::vector<Bytes>& rooms, std::int32_t lastId);

}  // namespace quon::records
