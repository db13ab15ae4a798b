// Room_Main.h: what the room list does beyond the family's operations: renumbering the
// merged rooms.
#pragma once
#include <cstdint>

namespace vorge {

// Whether the game has ids left for the instances and tiles of every room from FIRSTROOM on.
bool ROOM_IDSLEFTFROM(std::int32_t firstRoom);
// Every room from FIRSTROOM, the first merged one, on.
void ROOM_ADJUST(std::int32_t backgroundOffset, std::int32_t objectOffset, std::int32_t firstRoom);

}  // namespace vorge
