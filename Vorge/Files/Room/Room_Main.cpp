// Room_Main.cpp: renumbering the merged rooms.
#include "Room/Room_Main.h"

#include "Resource/Resource_Kinds.h"

namespace vorge {

void ROOM_ADJUST(std::int32_t backgroundOffset, std::int32_t objectOffset, std::int32_t firstRoom)
{
    for (std::int32_t i = firstRoom < 0 ? 0 : firstRoom; i < ROOM_NUMBER(); ++i)
        if (CRoom* room = ROOM_DATA(i)) room->ADJUST(backgroundOffset, objectOffset, firstRoom);
}

}  // namespace vorge
