// GameRecords.cpp: the records of GameRecords.h, built as the game records both programs
// share and written by their one writer, as the editor writes them for its games.
#include "GameRecords.h"

#include <algorithm>
#include <functional>

#include "Object/Object_Record.h"
#include "Room/Room_Record.h"
#include "Sprite/Sprite_Record.h"

namespace quon::records {

namespace {

// Writes one filled record as the game file holds it, and the builders below end here after
// setting their fields. The type of the record picks the writeGameRecord overload, so there is one
// path for sprites, events, objects and rooms. The bytes are the bare record: slots gives them a
// name, and a RegistrySection adds the version, the slot count and the flag before each slot.
template <class Record>
Bytes bytesOf(const Record& record)
{
    common::CStream s;
    common::writeGameRecord(s, record);
    return s.bytes();
}

// The standard code action as the editor makes it where its library is not loaded.
common::RActionRecord codeAction(const std::string& code)
{
    // Eight argument kinds and eight argument strings are written though argumentCount is 1; the
    // seven unused ones stay 0 and empty. The parentheses matter for the kinds: braces would make
    // a list of the two numbers 8 and 0.
    common::RActionRecord a{.libraryId = 1,
                            .actionId = 101,
                            .kind = 7,
                            .executeKind = 2,
                            .argumentCount = 1,
                            .argumentKinds = std::vector<std::int32_t>(8, 0),
                            .appliesTo = -1,
                            .arguments = std::vector<std::string>(8)};
    a.argumentKinds[0] = 1;
    a.arguments[0] = code;
    return a;
}

}  // namespace

Bytes solidSprite(std::int32_t w, std::int32_t h, std::uint32_t argb, std::int32_t images)
{
    // Must be zero or more, since the cast turns a negative count into a huge size. A count of 3
    // gives three equal images, 0 a sprite without images.
    return coloursSprite(w, h, std::vector(static_cast<std::size_t>(images), argb));
}

Bytes coloursSprite(std::int32_t w, std::int32_t h, const std::vector<std::uint32_t>& argbs)
{
    std::vector<common::CBitmap32> images;
    for (std::uint32_t argb : argbs) {
        common::CBitmap32 image(w, h);
        // The alpha given is dropped and full alpha put in: 0x00102030 and 0xff102030 both fill
        // with 0xff102030.
        std::fill(image.WORDS().begin(), image.WORDS().end(), 0xFF000000u | (argb & 0xFFFFFFu));
        images.push_back(std::move(image));
    }
    // The box edges are inclusive, hence the minus one: a 3 x 2 sprite gets right 2 and bottom 1.
    // Box mode 2 is the editor's BBOX_MANUAL.
    return bytesOf(common::RSpriteRecord{.width = w,
                                         .height = h,
                                         .box = {.left = 0, .top = 0, .right = w - 1, .bottom = h - 1},
                                         .transparent = false,
                                         .smooth = false,
                                         .preload = true,
                                         .boxMode = 2,
                                         .precise = false,
                                         .xOrigin = 0,
                                         .yOrigin = 0,
                                         .images = std::move(images)});
}

// The event alone, without type or number; in an object those stand beside the event, not in it.
Bytes codeEvent(const std::string& code) { return bytesOf(common::REventRecord{.actions = {codeAction(code)}}); }

Bytes object(const RObject& o)
{
    common::RObjectRecord made{.sprite = o.sprite,
                               .solid = o.solid,
                               .visible = o.visible,
                               .depth = o.depth,
                               .persistent = o.persistent,
                               .parent = o.parent,
                               .mask = o.mask,
                               .events = {}};
    // The type picks the list and the number is stored with the event. A type outside the table,
    // negative ones included, makes at() throw std::out_of_range.
    for (const auto& [type, number, code] : o.events)
        made.events.at(static_cast<std::size_t>(type))
            .emplace_back(number, common::REventRecord{.actions = {codeAction(code)}});
    // Here the codes share one event, as actions in the order given, where the loop above makes an
    // event for each code.
    for (const auto& [type, number, codes] : o.lists) {
        common::REventRecord list;
        for (const std::string& code : codes) list.actions.push_back(codeAction(code));
        made.events.at(static_cast<std::size_t>(type)).emplace_back(number, std::move(list));
    }
    // Each type's events highest number first, as the editor keeps them.
    for (auto& events : made.events)
        std::stable_sort(events.begin(), events.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
    return bytesOf(made);
}

Bytes room(const RRoom& r)
{
    common::RRoomRecord made{.caption = r.caption,
                             .width = r.width,
                             .height = r.height,
                             .speed = r.speed,
                             .colour = r.color,
                             .code = r.code};
    // Ids go out just as given. The caller also passes the matching lastId to roomSection, which
    // does not look into the records.
    for (const RPlaced& p : r.instances)
        made.instances.push_back({.x = p.x, .y = p.y, .object = p.object, .id = p.id, .code = p.code});
    return bytesOf(made);
}

std::vector<std::optional<gamewriter::RSlot>> slots(const std::string& name, const std::vector<Bytes>& items)
{
    // Each slot is filled, so a record's place in the list is its index in the section: two rooms
    // become room0 and room1.
    std::vector<std::optional<gamewriter::RSlot>> out;
    for (std::size_t i = 0; i < items.size(); ++i) out.push_back(gamewriter::RSlot{name + std::to_string(i), items[i]});
    return out;
}

Bytes roomSection(const std::vector<Bytes>& rooms, std::int32_t lastId)
{
    // The counters go in as the section's tail, which RegistrySection appends right after the last
    // slot. Only the instance counter is the caller's; the tile counter keeps the default of
    // RRoomIds.
    common::CStream tail;
    common::writeRoomIds(tail, {.instance = lastId, .tile = common::RRoomIds{}.tile});
    return gamewriter::RegistrySection(common::ROOM_SECTION_VERSION, slots("room", rooms), tail.bytes());
}

}  // namespace quon::records
