// Room_Draw.h: drawing a room's layers, instances and tiles on a canvas: what the whole
// room picture and the room editor's image share. The editor adds what to show, the tiles
// of one layer, an area to keep to and a picture for instances without a sprite.
#pragma once
#include <cstdint>

#include "Room/Room_Class.h"

namespace vorge {

struct RRoomDrawOptions {
    bool objects = true;
    bool tiles = true;
    // With tiles off, the tiles of this depth still show when onlyLayer is set.
    bool onlyLayer = false;
    std::int32_t layerDepth = 0;
    // Only what touches AREA (room coordinates) when LIMITED.
    bool limited = false;
    common::TRect area;
    // Drawn at the position of an instance whose object has no sprite; none draws nothing.
    const CBitmap* placeholder = nullptr;
};

// The visible layers of one kind (background or foreground) in slot order, the room shifted
// by (-x, -y).
void ROOM_DRAWLAYERS(const CRoom& room, CBitmap& canvas, std::int32_t x, std::int32_t y, bool foreground);
// Sorts the instances by object depth and the tiles by depth (both stable), then draws
// them merged: a tile before an instance whose object depth is at most the tile's.
void ROOM_DRAWOBJECTS(CRoom& room, CBitmap& canvas, std::int32_t x, std::int32_t y, const RRoomDrawOptions& options);

}  // namespace vorge
