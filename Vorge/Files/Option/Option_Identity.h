// Option_Identity.h: the game's identity: its number, which the game settings show and
// change, and its GUID, which a new number renews; both are kept in project and game files.
#pragma once
#include <array>
#include <cstdint>

namespace vorge {

using TGameGuid = std::array<std::uint8_t, 16>;

extern std::int32_t GAME_ID;
extern TGameGuid GAME_GUID;

// A fresh GUID (random, of the variant and version random GUIDs carry).
TGameGuid RESOURCE_NEWGUID();

}  // namespace vorge
