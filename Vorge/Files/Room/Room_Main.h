// Room_Main.h: what the room list does beyond the family's operations: renumbering the
// merged rooms.
#pragma once
#include <cstdint>

namespace vorge {

// Every room from FIRSTROOM, the first merged one, on.
void ROOM_ADJUST(std::int32_t backgroundOffset, std::int32_t objectOffset, std::int32_t firstRoom);

}  // namespace vorge
