// Room_Record.cpp: the room record of game files, the ids after the rooms and their order.
#include "Room/Room_Record.h"

namespace common {

namespace {

// Position, object, id and an empty code.
constexpr std::int64_t kMinInstanceBytes = 4 * 4 + 4;
// Position, background, source rectangle, depth and id.
constexpr std::int64_t kTileBytes = 9 * 4;

// Nothing in the file marks the single fields, so these reads must keep the order and kinds of
// writeLayer. A field added to only one of the two shifts everything read after it.
void readLayer(CStream& in, RRoomLayer& l)
{
    l.visible = in.READBOOLEAN();
    l.foreground = in.READBOOLEAN();
    l.background = in.READINTEGER();
    l.x = in.READINTEGER();
    l.y = in.READINTEGER();
    l.hTiled = in.READBOOLEAN();
    l.vTiled = in.READBOOLEAN();
    l.hSpeed = in.READINTEGER();
    l.vSpeed = in.READINTEGER();
    l.stretch = in.READBOOLEAN();
}

void writeLayer(CStream& out, const RRoomLayer& l)
{
    out.WRITEBOOLEAN(l.visible);
    out.WRITEBOOLEAN(l.foreground);
    out.WRITEINTEGER(l.background);
    out.WRITEINTEGER(l.x);
    out.WRITEINTEGER(l.y);
    out.WRITEBOOLEAN(l.hTiled);
    out.WRITEBOOLEAN(l.vTiled);
    out.WRITEINTEGER(l.hSpeed);
    out.WRITEINTEGER(l.vSpeed);
    out.WRITEBOOLEAN(l.stretch);
}

// The view's numbers in their file order.
template <class View>
auto viewNumbers(View& v)
{
    // Pointers rather than values let one list serve both directions: the reader stores through
    // them, and a const view gives pointers the writer can only read. The visible flag is left out
    // because it is stored as a boolean, ahead of these thirteen integers.
    return std::array{&v.xView, &v.yView,   &v.wView,   &v.hView,  &v.xPort,  &v.yPort, &v.wPort,
                      &v.hPort, &v.hBorder, &v.vBorder, &v.hSpeed, &v.vSpeed, &v.object};
}

// The nine integers here are what kTileBytes counts as 9 * 4 = 36 bytes, so a number added to the
// list has to be added there too.
template <class Tile>
auto tileNumbers(Tile& t)
{
    return std::array{&t.x, &t.y, &t.background, &t.xSource, &t.ySource, &t.width, &t.height, &t.depth, &t.id};
}

}  // namespace

bool readGameRecord(CStream& in, RRoomRecord& out)
{
    // Starting from defaults keeps nothing of an earlier record. After a false return the record
    // may be partly filled, so callers should use it only on true.
    out = {};
    if (in.READINTEGER() != ROOM_RECORD_VERSION) return false;
    out.caption = in.READSTRING();
    out.width = in.READINTEGER();
    out.height = in.READINTEGER();
    out.speed = in.READINTEGER();
    out.persistent = in.READBOOLEAN();
    out.colour = in.READINTEGER();
    out.showColour = in.READBOOLEAN();
    out.code = in.READSTRING();
    // The layers live in a fixed array, so a different count can't be taken in. Going on would
    // read the surplus or missing layers as the fields that follow.
    if (in.READINTEGER() != ROOM_RECORD_LAYERS || in.failed()) return false;
    for (RRoomLayer& l : out.layers) readLayer(in, l);
    out.enableViews = in.READBOOLEAN();
    if (in.READINTEGER() != ROOM_RECORD_VIEWS || in.failed()) return false;
    for (RRoomView& v : out.views) {
        v.visible = in.READBOOLEAN();
        for (std::int32_t* f : viewNumbers(v)) *f = in.READINTEGER();
    }
    // An instance takes at least 20 bytes, 16 for its four integers and 4 for an empty code. A
    // longer code only adds to that, so the figure stays a lower bound.
    out.instances.resize(static_cast<std::size_t>(in.readCount(kMinInstanceBytes)));
    for (RRoomInstance& i : out.instances) {
        i.x = in.READINTEGER();
        i.y = in.READINTEGER();
        i.object = in.READINTEGER();
        i.id = in.READINTEGER();
        i.code = in.READSTRING();
    }
    out.tiles.resize(static_cast<std::size_t>(in.readCount(kTileBytes)));
    for (RRoomTile& t : out.tiles)
        for (std::int32_t* f : tileNumbers(t)) *f = in.READINTEGER();
    // The loops above don't test each read; this one check covers the instances and tiles
    // together.
    return !in.failed();
}

void writeGameRecord(CStream& out, const RRoomRecord& room)
{
    out.WRITEINTEGER(ROOM_RECORD_VERSION);
    out.WRITESTRING(room.caption);
    out.WRITEINTEGER(room.width);
    out.WRITEINTEGER(room.height);
    out.WRITEINTEGER(room.speed);
    out.WRITEBOOLEAN(room.persistent);
    out.WRITEINTEGER(room.colour);
    out.WRITEBOOLEAN(room.showColour);
    out.WRITESTRING(room.code);
    out.WRITEINTEGER(ROOM_RECORD_LAYERS);
    for (const RRoomLayer& l : room.layers) writeLayer(out, l);
    out.WRITEBOOLEAN(room.enableViews);
    out.WRITEINTEGER(ROOM_RECORD_VIEWS);
    for (const RRoomView& v : room.views) {
        out.WRITEBOOLEAN(v.visible);
        for (const std::int32_t* f : viewNumbers(v)) out.WRITEINTEGER(*f);
    }
    out.WRITEINTEGER(static_cast<std::int32_t>(room.instances.size()));
    for (const RRoomInstance& i : room.instances) {
        // The braces fix the file order x, y, object, id, which the reader follows field by field.
        for (const std::int32_t f : {i.x, i.y, i.object, i.id}) out.WRITEINTEGER(f);
        out.WRITESTRING(i.code);
    }
    out.WRITEINTEGER(static_cast<std::int32_t>(room.tiles.size()));
    for (const RRoomTile& t : room.tiles)
        for (const std::int32_t* f : tileNumbers(t)) out.WRITEINTEGER(*f);
}

bool readRoomIds(CStream& in, RRoomIds& out)
{
    const std::int32_t instance = in.READINTEGER();
    const std::int32_t tile = in.READINTEGER();
    if (in.failed()) return false;
    // A default RRoomIds holds the lowest values accepted, so an instance id of 100000 passes and
    // 99999 is refused. On either failure the caller's ids stay unchanged.
    const RRoomIds first;
    if (instance < first.instance || tile < first.tile) return false;
    out = {.instance = instance, .tile = tile};
    return true;
}

void writeRoomIds(CStream& out, const RRoomIds& ids)
{
    out.WRITEINTEGER(ids.instance);
    out.WRITEINTEGER(ids.tile);
}

bool readRoomOrderSection(CStream& in, std::vector<std::int32_t>& rooms)
{
    rooms.clear();
    if (in.READINTEGER() != ROOMORDER_SECTION_VERSION) return false;
    rooms.resize(static_cast<std::size_t>(in.readCount(4)));
    for (std::int32_t& room : rooms) room = in.READINTEGER();
    // The ids are not compared with the rooms that exist; that is left to the caller.
    return !in.failed() && !rooms.empty();
}

// Needs at least one room: an empty list is written as a count of 0, which readRoomOrderSection
// refuses.
void writeRoomOrderSection(CStream& out, const std::vector<std::int32_t>& rooms)
{
    out.WRITEINTEGER(ROOMORDER_SECTION_VERSION);
    out.WRITEINTEGER(static_cast<std::int32_t>(rooms.size()));
    for (const std::int32_t room : rooms) out.WRITEINTEGER(room);
}

}  // namespace common
