// Room_Main.cpp: renumbering the merged rooms.
#include "Room/Room_Main.h"

#include "Resource/Resource_Kinds.h"

namespace vorge {

bool ROOM_IDSLEFTFROM(std::int32_t firstRoom)
{
    // Totals are summed in 64 bits over the rooms that exist, then checked at once, so the answer
    // covers all of them together.
    std::int64_t instances = 0, tiles = 0;
    for (std::int32_t i = firstRoom < 0 ? 0 : firstRoom; i < ROOM_NUMBER(); ++i)
        if (const CRoom* room = ROOM_DATA(i)) {
            instances += room->R_NUMB;
            tiles += room->R_TNUMB;
        }
    return ROOM_IDSLEFT(instances, tiles);
}

void ROOM_ADJUST(std::int32_t backgroundOffset, std::int32_t objectOffset, std::int32_t firstRoom)
{
    // Empty room slots are skipped. FIRSTROOM also goes to each room as its room offset.
    for (std::int32_t i = firstRoom < 0 ? 0 : firstRoom; i < ROOM_NUMBER(); ++i)
        if (CRoom* room = ROOM_DATA(i)) room->ADJUST(backgroundOffset, objectOffset, firstRoom);
}

}  // namespace vorge
