// Room_Draw.cpp: layers, instances and tiles on a canvas.
#include "Room/Room_Draw.h"

#include "Resource/Resource_Kinds.h"

namespace vorge {

namespace {

// The sides of the box right and bottom included, as the editor tests what to redraw.
bool touches(const common::TRect& r, std::int64_t left, std::int64_t top, std::int64_t w, std::int64_t h)
{
    // Both sides count as touching, so a 16 wide box at left 84 still touches an area whose left
    // is 100, since 84 + 16 >= 100. The 64-bit parameters keep the sums from overflowing at
    // extreme room coordinates.
    return left + w >= r.left && left <= r.right && top + h >= r.top && top <= r.bottom;
}

}  // namespace

void ROOM_DRAWLAYERS(const CRoom& room, CBitmap& canvas, std::int32_t x, std::int32_t y, bool foreground)
{
    for (const RBackground& b : room.R_BACKGROUND) {
        if (b.FOREGROUND != foreground || !b.VISIBLE) continue;
        const CBackground* back = BACKGROUND_DATA(b.INDEX);
        // An empty background must be passed over before the scales below divide by its width and
        // height.
        if (back == nullptr || back->W < 1 || back->H < 1) continue;
        // Stretching scales one copy to the room's size: a 320 wide background in a 640 wide room
        // gets a scale of 2.0.
        const double xscale = b.STRETCH ? double(room.R_WIDTH) / back->W : 1.0;
        const double yscale = b.STRETCH ? double(room.R_HEIGHT) / back->H : 1.0;
        back->DRAWTILED(canvas, b.X - x, b.Y - y, b.HTILED, b.VTILED, xscale, yscale);
    }
}

void ROOM_DRAWOBJECTS(CRoom& room, CBitmap& canvas, std::int32_t x, std::int32_t y, const RRoomDrawOptions& options)
{
    // The merge below walks each list once from the front, so both must already run from highest
    // depth to lowest. This reordering is why the room is not const.
    room.SORTINSTANCES(0);
    room.SORTTILES(0, 0);
    auto drawInstance = [&](const CObject& object, const RInstance& r) {
        if (!options.objects) return;
        if (const CSprite* sprite = SPRITE_DATA(object.O_SPRITEINDEX)) {
            // The sprite's box starts at the position less its origin, and it is tested in room
            // coordinates, before x and y are taken off for the canvas.
            if (!options.limited || touches(options.area, std::int64_t(r.X) - sprite->XORIG,
                                            std::int64_t(r.Y) - sprite->YORIG, sprite->W, sprite->H))
                sprite->DRAW(canvas, r.X - x, r.Y - y);
        } else if (options.placeholder != nullptr) {
            if (!options.limited || touches(options.area, r.X, r.Y, 16, 16))
                BITMAP24_DRAW(canvas, r.X - x, r.Y - y, *options.placeholder, true);
        }
    };
    auto drawTile = [&](const RTile& t) {
        if (!options.tiles && !(options.onlyLayer && t.DEPTH == options.layerDepth)) return;
        if (options.limited && !touches(options.area, t.X, t.Y, t.W, t.H)) return;
        if (const CBackground* back = BACKGROUND_DATA(t.INDEX))
            back->DRAWPART(canvas, t.X - x, t.Y - y, common::TRect{t.XO, t.YO, t.XO + t.W, t.YO + t.H});
    };
    // Instances and tiles merged by depth; at equal depth the tile comes first. Instances
    // of deleted objects are passed over.
    const std::int32_t instances = room.R_NUMB, tiles = room.R_TNUMB;
    std::int32_t i = 0, t = 0;
    while (i < instances || t < tiles) {
        const CObject* object = i < instances ? OBJECT_DATA(room.R_INSTANCE[std::size_t(i)].INDEX) : nullptr;
        if (i < instances && object == nullptr) {
            ++i;
            continue;
        }
        // A null object here can only mean that the instances have run out, so the remaining tiles
        // follow. Otherwise an object at depth 10 waits for a tile at depth 10 and covers it,
        // while an object at depth 20 is drawn before that tile.
        if (t < tiles && (object == nullptr || object->O_DEPTH <= room.R_TILE[std::size_t(t)].DEPTH)) {
            drawTile(room.R_TILE[std::size_t(t++)]);
        } else {
            drawInstance(*object, room.R_INSTANCE[std::size_t(i)]);
            ++i;
        }
    }
}

}  // namespace vorge
