// Room_FormParts.h: what the room editor's units share: its colours, its guards on numbers from
// the room, and the placers that put instances and tiles down, move and delete them with the mouse.
#pragma once
#include <algorithm>
#include <cstdint>

#include "Forms/Room/Room_Form.h"
#include "Support/Support_Various.h"

namespace vorge::roomparts {

inline constexpr TGraphicsColor kWhite = 0xFFFFFF;
inline constexpr TGraphicsColor kBlack = 0;
// While the dragged instance or tile stays out of the way of a deletion under it.
inline constexpr std::int32_t kAside = -10000000;

// Snaps below 1 count as 1: a room from anywhere must not divide by zero.
inline std::int32_t atLeastOne(std::int32_t v)
{
    return v < 1 ? 1 : v;
}

inline std::int32_t clampToInt(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Instances and the tiles of the current layer are placed, moved and deleted by the same
// rules; each placer says how its kind is found, added and removed.
class CInstancePlacer {
public:
    using TItem = RInstance;
    explicit CInstancePlacer(CRoomEditor& e) : e(e), room(*e.THEROOM) {}
    CRoomEditor& e;
    CRoom& room;
    std::int32_t& current() { return e.CURRENTINSTID; }
    bool underlying() const { return e.DELETE_UNDERLYING_OBJ; }
    bool canAdd() const { return OBJECT_EXISTS(e.CURRENTOBJECT); }
    static bool idLeft() { return ROOM_IDSLEFT(1, 0); }
    std::int32_t top(std::int32_t x, std::int32_t y) const { return room.TOPINSTANCEAT(x, y); }
    std::int32_t find(std::int32_t id) const { return room.FIND(id); }
    RInstance& item(std::int32_t i) { return room.R_INSTANCE[std::size_t(i)]; }
    common::TRect rect(std::int32_t i) const { return e.INSTANCERECT(i); }
    void erase(std::int32_t i) { room.DELETE(i); }
    std::int32_t add(std::int32_t x, std::int32_t y) { return room.ADD(x, y, e.CURRENTOBJECT); }
    static constexpr TRoomMouseResult menu = TRoomMouseResult::ObjectMenu;
    static constexpr const char* positionCaption = "Change the position of the instance";
    static constexpr const char* noIdLeft = "The game has used up its instance ids: no instance can be added.";
};

class CTilePlacer {
public:
    using TItem = RTile;
    explicit CTilePlacer(CRoomEditor& e) : e(e), room(*e.THEROOM) {}
    CRoomEditor& e;
    CRoom& room;
    std::int32_t& current() { return e.CURRENTTILEID; }
    bool underlying() const { return e.DELETE_UNDERLYING_TILES; }
    bool canAdd() const { return BACKGROUND_EXISTS(e.CURRENTTILESET); }
    static bool idLeft() { return ROOM_IDSLEFT(0, 1); }
    std::int32_t top(std::int32_t x, std::int32_t y) const { return room.TOPTILEAT(x, y, e.TILELAYERDEPTH); }
    std::int32_t find(std::int32_t id) const { return room.FINDTILE(id); }
    RTile& item(std::int32_t i) { return room.R_TILE[std::size_t(i)]; }
    common::TRect rect(std::int32_t i) const { return e.TILERECT(i); }
    void erase(std::int32_t i) { room.DELETETILE(i); }
    std::int32_t add(std::int32_t x, std::int32_t y)
    {
        RTile tile;
        tile.X = x;
        tile.Y = y;
        tile.INDEX = e.CURRENTTILESET;
        tile.XO = e.TILEXO;
        tile.YO = e.TILEYO;
        tile.W = e.TILEW;
        tile.H = e.TILEH;
        tile.DEPTH = e.TILELAYERDEPTH;
        tile.LOCKED = false;
        return room.ADDTILE(tile);
    }
    static constexpr TRoomMouseResult menu = TRoomMouseResult::TileMenu;
    static constexpr const char* positionCaption = "Change the position of the tile";
    static constexpr const char* noIdLeft = "The game has used up its tile ids: no tile can be added.";
};

// Deletes the topmost at the point, with ALL until none is left or the topmost is locked;
// the area they covered.
template <class P> common::TRect deleteAt(P& p, std::int32_t x, std::int32_t y, bool all)
{
    common::TRect changed = ROOM_NORECT;
    for (;;) {
        const std::int32_t i = p.top(x, y);
        if (i < 0 || p.item(i).LOCKED) break;
        changed = MERGERECT(changed, p.rect(i));
        p.erase(i);
        p.e.CHANGE();
        if (!all) break;
    }
    return changed;
}

template <class P> std::int32_t addAt(P& p, std::int32_t x, std::int32_t y)
{
    const std::int32_t i = p.add(x, y);
    p.current() = p.item(i).ID;
    return i;
}

template <class P>
TRoomMouseResult placeDown(P p, TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    CRoomEditor& e = p.e;
    if (button == TRoomButton::Left) {
        if ((mods & ROOM_CMD) != 0) {
            const std::int32_t i = p.top(x, y);
            if (i < 0) return TRoomMouseResult::Nothing;
            e.UNDO_SAVE();
            const auto& r = p.item(i);
            e.DRAGXPOS = r.X - x;
            e.DRAGYPOS = r.Y - y;
            p.current() = r.LOCKED ? -1 : r.ID;
            return TRoomMouseResult::Nothing;
        }
        if (!p.canAdd()) return TRoomMouseResult::Nothing;
        // A full id range refuses the new one as a full list would, before anything changes.
        if (!P::idLeft()) {
            common::SHOWMESSAGE(P::noIdLeft, common::TDialogKind::Error);
            return TRoomMouseResult::Nothing;
        }
        e.UNDO_SAVE();
        if ((mods & ROOM_ALT) == 0) e.SNAPPOSITION(x, y);
        common::TRect changed = ROOM_NORECT;
        if (p.underlying() && (mods & ROOM_SHIFT) != 0) changed = deleteAt(p, x, y, true);
        const std::int32_t i = addAt(p, x, y);
        e.DRAGXPOS = e.DRAGYPOS = 0;
        e.DRAWROOMPART(MERGERECT(changed, p.rect(i)));
        e.CHANGE();
        return TRoomMouseResult::Nothing;
    }
    if (button != TRoomButton::Right) return TRoomMouseResult::Nothing;
    e.SELECTX = x;
    e.SELECTY = y;
    if ((mods & ROOM_CMD) != 0) return p.top(x, y) >= 0 ? P::menu : TRoomMouseResult::Nothing;
    e.UNDO_SAVE();
    e.DRAWROOMPART(deleteAt(p, x, y, (mods & ROOM_SHIFT) != 0));
    return TRoomMouseResult::Nothing;
}

template <class P> void placeMove(P p, TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    CRoomEditor& e = p.e;
    if (button == TRoomButton::Right) {
        if ((mods & ROOM_CMD) != 0) return;
        e.SELECTX = x;
        e.SELECTY = y;
        e.DRAWROOMPART(deleteAt(p, x, y, (mods & ROOM_SHIFT) != 0));
        return;
    }
    if (button != TRoomButton::Left) return;
    const bool painting = (mods & ROOM_SHIFT) != 0 && (mods & ROOM_CMD) == 0 && p.canAdd();
    if (!painting) {
        // Dragging what was just added or grabbed.
        const std::int32_t i = p.find(p.current());
        if (i < 0) return;
        if ((mods & ROOM_ALT) != 0) {
            x = clampToInt(std::int64_t(x) + e.DRAGXPOS);
            y = clampToInt(std::int64_t(y) + e.DRAGYPOS);
        } else {
            e.SNAPPOSITION(x, y);
        }
        auto& r = p.item(i);
        if (r.X == x && r.Y == y) return;
        const common::TRect old = p.rect(i);
        r.X = x;
        r.Y = y;
        e.DRAWROOMPART(MERGERECT(old, p.rect(i)));
        e.CHANGE();
        return;
    }
    // Painting: one on each point, never a second on the one just added.
    if ((mods & ROOM_ALT) == 0) e.SNAPPOSITION(x, y);
    const std::int32_t top = p.top(x, y);
    if (top >= 0 && p.item(top).ID == p.current()) return;
    // The press said so when the ids ran out; painting on adds nothing more.
    if (!P::idLeft()) return;
    common::TRect changed = ROOM_NORECT;
    if (p.underlying()) changed = deleteAt(p, x, y, true);
    const std::int32_t i = addAt(p, x, y);
    e.DRAWROOMPART(MERGERECT(changed, p.rect(i)));
    e.CHANGE();
}

template <class P> void placeUp(P p, TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    if (button != TRoomButton::Left) return;
    CRoomEditor& e = p.e;
    const std::int32_t i = p.find(p.current());
    if (p.underlying() && i >= 0) {
        // What lies under the release point goes; the dragged one stays out of the way.
        const typename P::TItem kept = p.item(i);
        p.item(i).X = kAside;
        if ((mods & ROOM_ALT) == 0) e.SNAPPOSITION(x, y);
        const common::TRect changed = deleteAt(p, x, y, true);
        const std::int32_t j = p.find(kept.ID);
        if (j >= 0) {
            p.item(j) = kept;
            e.DRAWROOMPART(MERGERECT(changed, p.rect(j)));
        }
    }
    p.current() = -1;
}

// The popup commands both kinds have; false for another command.
template <class P> bool placedCommand(P p, TRoomMenuCommand command)
{
    CRoomEditor& e = p.e;
    if (command == TRoomMenuCommand::DeleteAll || command == TRoomMenuCommand::Delete) {
        e.DRAWROOMPART(deleteAt(p, e.SELECTX, e.SELECTY, command == TRoomMenuCommand::DeleteAll));
        return true;
    }
    if (command != TRoomMenuCommand::ChangePosition && command != TRoomMenuCommand::SnapToGrid &&
        command != TRoomMenuCommand::Locked)
        return false;
    const std::int32_t i = p.top(e.SELECTX, e.SELECTY);
    if (i < 0) return true;
    auto& r = p.item(i);
    if (command == TRoomMenuCommand::Locked) {
        r.LOCKED = !r.LOCKED;
        e.CHANGE();
        return true;
    }
    if (r.LOCKED) return true;
    const common::TRect old = p.rect(i);
    std::int32_t nx = r.X, ny = r.Y;
    if (command == TRoomMenuCommand::SnapToGrid)
        e.SNAPPOSITION(nx, ny);
    else if (!QUERY2VALUES(P::positionCaption, "X:", nx, "Y:", ny))
        return true;
    r.X = nx;
    r.Y = ny;
    e.DRAWROOMPART(MERGERECT(old, p.rect(i)));
    e.CHANGE();
    return true;
}

}  // namespace vorge::roomparts
