// Run_Global.h: the run-wide state that loading, start-up and the game share.
#pragma once
#include <array>
#include <cstdint>

namespace quon {

// The game was built for a debug run (read from the game file header).
extern bool DEBUGMODE;
// The game's number and identifier from the game body (save names, high-score keys).
extern std::int32_t GAME_ID;
extern std::array<std::uint8_t, 16> GAME_GUID;
// Secure mode refuses exports with folder parts and extension calls; false until it is computed.
extern bool SECURE_MODE;

}  // namespace quon
