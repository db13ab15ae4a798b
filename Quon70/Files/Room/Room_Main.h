// Room_Main.h: the room registry with its id counters, the room order and its lookups,
// and the requests that change or leave the room (carried out by the main loop).
#pragma once
#include <cstdint>
#include <vector>

#include "Resource/Resource_Registry.h"
#include "Room/Room_Class.h"

namespace common {
class CStream;
}

namespace quon {

TRegistry<CRoom>& ROOMS();
// The room order: room indices in visiting order.
inline std::vector<std::int32_t> ROOMLIST;

void ROOM_INIT();
// The rooms section, then the largest instance and tile ids.
bool ROOM_LOAD(common::CStream& in);
inline std::int32_t ROOM_NUMBER() { return ROOMS().NUMBER(); }
inline bool ROOM_EXISTS(std::int32_t index) { return ROOMS().EXISTS(index); }
inline std::string ROOM_NAME(std::int32_t index) { return ROOMS().NAME(index); }
inline std::int32_t ROOM_FIND(std::string_view name) { return ROOMS().FIND(name); }
inline CRoom* ROOM_DATA(std::int32_t index) { return ROOMS().DATA(index); }
std::int32_t ROOM_ADD();
std::int32_t ROOM_DUPLICATE(std::int32_t index);
bool ROOM_ASSIGN(std::int32_t index, std::int32_t source);

// The room order section; a count of 0 or less fails.
bool ROOM_LOADORDER(common::CStream& in);
inline std::int32_t ROOMNUMB() { return static_cast<std::int32_t>(ROOMLIST.size()); }
// First and last entries; -1 while the order is empty.
std::int32_t ROOM_FIRST();
std::int32_t ROOM_LAST();
std::int32_t ROOM_PREVIOUS(std::int32_t current);
std::int32_t ROOM_NEXT(std::int32_t current);

// The frames a second the game plays at: the speed of the room being played, at least 1
// (a new room's before the first). The windows the game waits in are drawn at it too.
std::int32_t ROOM_FRAMERATE();

// Requests for the end of the frame, beside a room index (-1 is none).
inline constexpr std::int32_t NEW_ROOM_END = -100;
inline constexpr std::int32_t NEW_ROOM_RESTART = -200;
inline constexpr std::int32_t NEW_ROOM_ERROR = -400;

// Room requests: they record NEW_ROOM (and the transition) for the end of the frame.
void COMMAND_GOTOROOM(std::int32_t room, std::int32_t trans);
void COMMAND_PREVIOUSROOM(std::int32_t trans);
void COMMAND_NEXTROOM(std::int32_t trans);
void COMMAND_CURRENTROOM(std::int32_t trans);
void COMMAND_ENDGAME();
void COMMAND_RESTARTGAME();

}  // namespace quon
