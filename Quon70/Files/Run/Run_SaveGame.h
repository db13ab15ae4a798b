// Run_SaveGame.h: saved games. The whole running game (run-wide values, globals, the kept
// rooms) goes to one file; a file is read completely into new structures before anything
// changes, so a refused file leaves the game as it was.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Variable/Variable_List.h"

namespace common {
class CStream;
}

namespace quon {

class CRoom;

inline constexpr std::int32_t SAVEGAME_VERSION = 540;

// A saved game read into new structures, not yet in effect.
struct RSavedGame {
    std::int32_t currentRoom = 0, transition = 0, score = 0, lives = 0;
    double health = 0;
    std::int32_t cursorSprite = -1, cursorSubimage = 0;
    bool drawAutomatic = true;
    bool hasGlobals = false;  // false when the globals record was of another version
    CVariableList globals;
    std::vector<char> globalDeclarations;
    std::vector<std::unique_ptr<CRoom>> rooms;
    std::int32_t maxId = 0, maxTileId = 0;
};

enum class TSaveRead { Ok, OtherVersion, OtherGame, Damaged };

// The whole file for the running game, in memory.
void SAVEGAME_WRITE(common::CStream& out, const std::vector<std::unique_ptr<CRoom>>& rooms);
// Reads a whole file. Counts are bounded by the bytes left and the current room's entry
// must be present; anything else is Damaged.
TSaveRead SAVEGAME_READ(common::CStream& in, RSavedGame& out);
// Puts a read game in effect: run-wide values, globals, rooms, RUN_ROOM and the id counters.
void SAVEGAME_APPLY(RSavedGame& game, std::vector<std::unique_ptr<CRoom>>& rooms);

// Save and load the running game with the rooms kept in RUN_ROOM_LIST.
void COMMAND_SAVEGAME(const std::string& filename);
void COMMAND_LOADGAME(const std::string& filename);

}  // namespace quon
