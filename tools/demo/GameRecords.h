// GameRecords.h: records of sprites, objects with code events, and rooms as the game file
// holds them, beside the file writer: what the demo game and the benchmarks build from.
#pragma once
#include <cstdint>
#include <optional>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "GameWriter/GameWriter.h"
#include "Support/Support_Stream.h"

namespace quon::records {

using Bytes = std::vector<std::uint8_t>;

inline Bytes take(const common::CStream& s) { return s.bytes(); }

// A sprite of one w x h image filled with one colour (0xAARRGGBB), origin at the top left,
// its box the whole image.
inline Bytes solidSprite(std::int32_t w, std::int32_t h, std::uint32_t argb)
{
    common::CStream s;
    s.WRITEINTEGER(542);
    s.WRITEINTEGER(w);
    s.WRITEINTEGER(h);
    s.WRITEINTEGER(0);      // box left, right, bottom, top
    s.WRITEINTEGER(w - 1);
    s.WRITEINTEGER(h - 1);
    s.WRITEINTEGER(0);
    s.WRITEBOOLEAN(false);  // transparent, smooth, preload
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(2);      // box mode: manual
    s.WRITEBOOLEAN(false);  // precise
    s.WRITEINTEGER(0);      // origin
    s.WRITEINTEGER(0);
    s.WRITEINTEGER(1);      // one image
    s.WRITEINTEGER(540);
    s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(w);
    s.WRITEINTEGER(h);
    common::CStream pixels;
    for (std::int32_t i = 0; i < w * h; ++i) {
        const std::uint8_t b[4] = {std::uint8_t(argb), std::uint8_t(argb >> 8), std::uint8_t(argb >> 16),
                                   std::uint8_t(argb >> 24)};
        pixels.write(b, 4);
    }
    s.WRITESTREAMC(pixels);
    return take(s);
}

// An event of one code action.
inline Bytes codeEvent(const std::string& code)
{
    common::CStream s;
    s.WRITEINTEGER(400);  // event version, one action
    s.WRITEINTEGER(1);
    s.WRITEINTEGER(440);  // action version, library, action id
    s.WRITEINTEGER(1);
    s.WRITEINTEGER(101);
    s.WRITEINTEGER(7);    // kind: code
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(2);    // executes code
    s.WRITESTRING("");
    s.WRITESTRING("");
    s.WRITEINTEGER(1);    // one argument of eight kinds
    s.WRITEINTEGER(8);
    for (int k = 0; k < 8; ++k) s.WRITEINTEGER(k == 0 ? 1 : 0);
    s.WRITEINTEGER(-1);   // applies to self
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(8);
    for (int k = 0; k < 8; ++k) s.WRITESTRING(k == 0 ? code : "");
    s.WRITEBOOLEAN(false);
    return take(s);
}

struct RObject {
    std::int32_t sprite = -1;
    bool solid = false, visible = true;
    std::int32_t depth = 0;
    bool persistent = false;
    std::int32_t parent = -100, mask = -1;
    // (type, number, code)
    std::vector<std::tuple<std::int32_t, std::int32_t, std::string>> events;
};

inline Bytes object(const RObject& o)
{
    common::CStream s;
    s.WRITEINTEGER(430);
    s.WRITEINTEGER(o.sprite);
    s.WRITEBOOLEAN(o.solid);
    s.WRITEBOOLEAN(o.visible);
    s.WRITEINTEGER(o.depth);
    s.WRITEBOOLEAN(o.persistent);
    s.WRITEINTEGER(o.parent);
    s.WRITEINTEGER(o.mask);
    s.WRITEINTEGER(10);
    for (std::int32_t t = 0; t <= 10; ++t) {
        for (const auto& [type, number, code] : o.events) {
            if (type != t) continue;
            s.WRITEINTEGER(number);
            const Bytes e = codeEvent(code);
            s.write(e.data(), static_cast<std::int64_t>(e.size()));
        }
        s.WRITEINTEGER(-1);
    }
    return take(s);
}

struct RPlaced {
    std::int32_t x, y, object, id;
};

struct RRoom {
    std::string caption;
    std::int32_t width = 640, height = 480, speed = 30;
    std::int32_t color = 0;
    std::string code;
    std::vector<RPlaced> instances;
};

inline Bytes room(const RRoom& r)
{
    common::CStream s;
    s.WRITEINTEGER(541);
    s.WRITESTRING(r.caption);
    s.WRITEINTEGER(r.width);
    s.WRITEINTEGER(r.height);
    s.WRITEINTEGER(r.speed);
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(r.color);
    s.WRITEBOOLEAN(true);
    s.WRITESTRING(r.code);
    s.WRITEINTEGER(8);
    for (int l = 0; l < 8; ++l) {
        s.WRITEBOOLEAN(false);
        s.WRITEBOOLEAN(false);
        s.WRITEINTEGER(-1);
        for (int k = 0; k < 2; ++k) s.WRITEINTEGER(0);
        s.WRITEBOOLEAN(true);
        s.WRITEBOOLEAN(true);
        for (int k = 0; k < 2; ++k) s.WRITEINTEGER(0);
        s.WRITEBOOLEAN(false);
    }
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(8);
    for (int v = 0; v < 8; ++v) {
        s.WRITEBOOLEAN(false);
        for (std::int32_t f : {0, 0, 640, 480, 0, 0, 640, 480, 32, 32, -1, -1, -1}) s.WRITEINTEGER(f);
    }
    s.WRITEINTEGER(static_cast<std::int32_t>(r.instances.size()));
    for (const RPlaced& p : r.instances) {
        s.WRITEINTEGER(p.x);
        s.WRITEINTEGER(p.y);
        s.WRITEINTEGER(p.object);
        s.WRITEINTEGER(p.id);
        s.WRITESTRING("");
    }
    s.WRITEINTEGER(0);
    return take(s);
}

// Registry slots named name0, name1, ... for the records.
inline std::vector<std::optional<gamewriter::RSlot>> slots(const std::string& name, const std::vector<Bytes>& items)
{
    std::vector<std::optional<gamewriter::RSlot>> out;
    for (std::size_t i = 0; i < items.size(); ++i) out.push_back(gamewriter::RSlot{name + std::to_string(i), items[i]});
    return out;
}

// The rooms section with the id counters after it.
inline Bytes roomSection(const std::vector<Bytes>& rooms, std::int32_t lastId)
{
    common::CStream tail;
    tail.WRITEINTEGER(lastId);
    tail.WRITEINTEGER(10000000);
    return gamewriter::RegistrySection(420, slots("room", rooms), tail.bytes());
}

}  // namespace quon::records
