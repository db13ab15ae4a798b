// Run_Global.h: the run-wide state that loading, start-up and the game share.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quon {

// The game was built for a debug run (read from the game file header).
extern bool DEBUGMODE;
// The game's number and identifier from the game body (save names, high-score keys).
extern std::int32_t GAME_ID;
extern std::array<std::uint8_t, 16> GAME_GUID;
// Secure mode refuses exports with folder parts and extension calls; false until it is computed.
extern bool SECURE_MODE;
// Whether secure mode refuses to write FILENAME: it allows only names without a folder part.
bool SECURE_MODE_REFUSES(std::string_view filename);
// The command line after the program's name, as the game was started with it.
inline std::vector<std::string> PROGRAM_ARGUMENTS;

// The world of the running game.
class CRoom;
// The index of the room being played and its running copy (none before the first room).
inline std::int32_t CURRENT_ROOM = 0;
inline CRoom* RUN_ROOM = nullptr;
// The transition used for the next room change.
inline std::int32_t TRANSITION_KIND = 0;
inline std::int32_t SCORE = 0;
inline std::int32_t LIVES = -1;
inline double HEALTH = 100;
inline bool SCORE_SHOWCAPTION = true;
inline bool SCORE_SHOWCAPTIONSET = false;
inline bool LIVES_SHOWCAPTION = false;
inline bool HEALTH_SHOWCAPTION = false;
inline std::string SCORE_CAPTION = "Score: ";
inline std::string LIVES_CAPTION = "Lives: ";
inline std::string HEALTH_CAPTION = "Health: ";
// The sprite drawn as mouse cursor, -1 for none.
inline std::int32_t CURSOR_SPRITE = -1;
// The view being drawn; 0 outside drawing.
inline std::int32_t CURRENT_VIEW = 0;
// The frame rate the main loop measured.
inline std::int32_t FPS = 0;

}  // namespace quon
