// Run_SaveGame.cpp: writing the running game to a saved-game file and reading one back.
#include "Run/Run_SaveGame.h"

#include <filesystem>

#include "Code/Face/Code_Error.h"
#include "Global/Run_Global.h"
#include "Room/Room_Class.h"
#include "Room/Room_Record.h"
#include "Run/Run_DrawRoom.h"
#include "Run/Run_World.h"
#include "Support/Support_FileWrite.h"
#include "Support/Support_Stream.h"
#include "Variable/Variable_Main.h"

namespace quon {

namespace {

constexpr std::int32_t kGlobalsVersion = 700;
constexpr std::int32_t kRoomRecordVersion = 540;

// The globals record into new structures: the variable store and the declaration flags.
// Another version is skipped after its version field and leaves the globals as they are.
bool readGlobals(common::CStream& in, RSavedGame& out)
{
    if (in.READINTEGER() != kGlobalsVersion) return !in.failed();
    if (!out.globals.LOADFROMSTREAM(in)) return false;
    const std::int32_t n = in.READINTEGER();
    // One 4-byte flag each.
    if (n < 0 || n > in.remaining() / 4) return false;
    out.globalDeclarations.resize(static_cast<std::size_t>(n));
    for (char& flag : out.globalDeclarations) flag = in.READBOOLEAN() ? 1 : 0;
    out.hasGlobals = true;
    return !in.failed();
}

// One room entry's record. A record of another version gives an empty room and reading
// goes on after its version field.
bool readRoom(common::CStream& in, std::unique_ptr<CRoom>& room)
{
    room = std::make_unique<CRoom>();
    const std::int64_t start = in.position();
    if (in.READINTEGER() != kRoomRecordVersion) return !in.failed();
    in.setPosition(start);
    return room->LOADGAMEFROMSTREAM(in);
}

}  // namespace

void SAVEGAME_WRITE(common::CStream& out, const std::vector<std::unique_ptr<CRoom>>& rooms)
{
    out.WRITEINTEGER(SAVEGAME_VERSION);
    out.WRITEINTEGER(GAME_ID);
    out.WRITEINTEGER(CURRENT_ROOM);
    out.WRITEINTEGER(TRANSITION_KIND);
    out.WRITEINTEGER(SCORE);
    out.WRITEINTEGER(LIVES);
    out.WRITEREAL(HEALTH);
    out.WRITEINTEGER(CURSOR_SPRITE);
    out.WRITEINTEGER(CURSOR_SUBIMAGE);
    out.WRITEBOOLEAN(DRAW_AUTOMATIC);
    VARIABLE_GLOBAL_SAVETOSTREAM(out);
    out.WRITEINTEGER(static_cast<std::int32_t>(rooms.size()));
    for (const auto& room : rooms) {
        out.WRITEBOOLEAN(room != nullptr);
        if (room) room->SAVEGAMETOSTREAM(out);
    }
    out.WRITEINTEGER(ROOM_MAXID);
    out.WRITEINTEGER(ROOM_MAXTILEID);
}

TSaveRead SAVEGAME_READ(common::CStream& in, RSavedGame& out)
{
    // A file too short for its version or game is damaged rather than another one's.
    if (in.READINTEGER() != SAVEGAME_VERSION) return in.failed() ? TSaveRead::Damaged : TSaveRead::OtherVersion;
    if (in.READINTEGER() != GAME_ID) return in.failed() ? TSaveRead::Damaged : TSaveRead::OtherGame;
    out.currentRoom = in.READINTEGER();
    out.transition = in.READINTEGER();
    out.score = in.READINTEGER();
    out.lives = in.READINTEGER();
    out.health = in.READREAL();
    out.cursorSprite = in.READINTEGER();
    out.cursorSubimage = in.READINTEGER();
    out.drawAutomatic = in.READBOOLEAN();
    if (!readGlobals(in, out)) return TSaveRead::Damaged;
    const std::int32_t n = in.READINTEGER();
    // Each entry is at least its 4-byte present flag.
    if (n < 0 || n > in.remaining() / 4) return TSaveRead::Damaged;
    out.rooms.resize(static_cast<std::size_t>(n));
    for (auto& room : out.rooms)
        if (in.READBOOLEAN() && !readRoom(in, room)) return TSaveRead::Damaged;
    common::RRoomIds ids;
    if (!common::readRoomIds(in, ids)) return TSaveRead::Damaged;
    out.maxId = ids.instance;
    out.maxTileId = ids.tile;
    // The game must go on in a room.
    if (out.currentRoom < 0 || out.currentRoom >= static_cast<std::int32_t>(out.rooms.size()) ||
        !out.rooms[static_cast<std::size_t>(out.currentRoom)])
        return TSaveRead::Damaged;
    return TSaveRead::Ok;
}

void SAVEGAME_APPLY(RSavedGame& game, std::vector<std::unique_ptr<CRoom>>& rooms)
{
    CURRENT_ROOM = game.currentRoom;
    TRANSITION_KIND = game.transition;
    SCORE = game.score;
    LIVES = game.lives;
    HEALTH = game.health;
    CURSOR_SPRITE = game.cursorSprite;
    CURSOR_SUBIMAGE = game.cursorSubimage;
    DRAW_AUTOMATIC = game.drawAutomatic;
    if (game.hasGlobals) {
        VARIABLE_GLOBAL.ASSIGN(game.globals);
        GLOBDECL = std::move(game.globalDeclarations);
    }
    rooms = std::move(game.rooms);
    RUN_ROOM = rooms[static_cast<std::size_t>(CURRENT_ROOM)].get();
    RUN_WORLD = RUN_ROOM;
    ROOM_MAXID = game.maxId;
    ROOM_MAXTILEID = game.maxTileId;
}

void COMMAND_SAVEGAME(const std::string& filename)
{
    if (SECURE_MODE_REFUSES(filename)) {
        ERROR_SHOW_ACTION("In secure mode you cannot save game to file " + filename, false);
        return;
    }
    common::CStream out;
    SAVEGAME_WRITE(out, RUN_ROOM_LIST);
    // The earlier save under this name stays whole until the new one is complete.
    if (const common::RFileWrite written = out.writeToFile(filename); !written)
        ERROR_SHOW_ACTION(common::FILE_WRITEFAILURE("Failed to save game to file " + filename, written), false);
}

void COMMAND_LOADGAME(const std::string& filename)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filename, ec)) return;
    common::CStream in;
    RSavedGame game;
    TSaveRead result = TSaveRead::Damaged;
    if (in.loadFromFile(filename)) result = SAVEGAME_READ(in, game);
    // Nothing changes unless the whole file was read.
    switch (result) {
    case TSaveRead::OtherVersion: ERROR_SHOW_ACTION("Cannot load game saved with other version.", false); return;
    case TSaveRead::OtherGame: ERROR_SHOW_ACTION("This is a save file for a different game!", false); return;
    case TSaveRead::Damaged: ERROR_SHOW_ACTION("Failed to load game from file " + filename, false); return;
    case TSaveRead::Ok: break;
    }
    SAVEGAME_APPLY(game, RUN_ROOM_LIST);
    DRAW_ROOM_SETSIZE();
}

}  // namespace quon
