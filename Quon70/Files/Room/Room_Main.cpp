// Room_Main.cpp: room registry, room order and room requests.
#include "Room/Room_Main.h"

#include <algorithm>
#include <string>

#include "Code/Face/Code_Error.h"
#include "Event/Event_Main.h"
#include "Global/Run_Global.h"
#include "Room/Room_Record.h"
#include "Support/Support_Stream.h"

namespace quon {

namespace {

// Keeps the one room registry, fills it and the room order from a stream, and turns requests to
// change room into a pending value. The previous and next requests test the ends of ROOMLIST, look
// up the neighbour and finish in COMMAND_GOTOROOM, which stores the room and its transition. No
// room is switched here: NEW_ROOM is only set, so a later request replaces an earlier one.
void copyRoom(CRoom& to, const CRoom& from) { to.ASSIGN(&from); }
}  // namespace

TRegistry<CRoom>& ROOMS()
{
    static TRegistry<CRoom> registry(common::ROOM_SECTION_VERSION, "__newroom");
    return registry;
}

void ROOM_INIT() { ROOMS().INIT(); }

bool ROOM_LOAD(common::CStream& in)
{
    if (!ROOMS().LOAD(in, [](CRoom& room, common::CStream& s) { return room.LOADFROMSTREAM(s); })) return false;
    common::RRoomIds ids;
    // Read into a local, so a failed read leaves ROOM_MAXID and ROOM_MAXTILEID as they were.
    if (!common::readRoomIds(in, ids)) return false;
    ROOM_MAXID = ids.instance;
    ROOM_MAXTILEID = ids.tile;
    return true;
}

std::int32_t ROOM_ADD() { return ROOMS().ADDEMPTY(); }

std::int32_t ROOM_DUPLICATE(std::int32_t index) { return ROOMS().DUPLICATE(index, copyRoom); }

bool ROOM_ASSIGN(std::int32_t index, std::int32_t source) { return ROOMS().ASSIGN(index, source, copyRoom); }

bool ROOM_LOADORDER(common::CStream& in)
{
    if (common::readRoomOrderSection(in, ROOMLIST)) return true;
    ROOMLIST.clear();
    return false;
}

std::int32_t ROOM_FRAMERATE()
{
    // A new room's speed before the first room.
    constexpr std::int32_t kNewRoomSpeed = 30;
    return std::max<std::int32_t>(RUN_ROOM ? RUN_ROOM->R_SPEED : kNewRoomSpeed, 1);
}

std::int32_t ROOM_FIRST() { return ROOMLIST.empty() ? -1 : ROOMLIST.front(); }
std::int32_t ROOM_LAST() { return ROOMLIST.empty() ? -1 : ROOMLIST.back(); }

std::int32_t ROOM_PREVIOUS(std::int32_t current)
{
    // Starts at 1 because the first entry has no predecessor. The earliest match wins: in the
    // order 1, 2, 3, 2, 4 the room before 2 is 1.
    for (std::int32_t i = 1; i < ROOMNUMB(); ++i)
        if (ROOMLIST[i] == current) return ROOMLIST[i - 1];
    return -1;
}

std::int32_t ROOM_NEXT(std::int32_t current)
{
    // Searches from the back, so the last match wins: in 1, 2, 3, 2, 4 the room after 2 is 4. An
    // empty order starts at -2 and skips the loop.
    for (std::int32_t i = ROOMNUMB() - 2; i >= 0; --i)
        if (ROOMLIST[i] == current) return ROOMLIST[i + 1];
    return -1;
}

void COMMAND_GOTOROOM(std::int32_t room, std::int32_t trans)
{
    NEW_ROOM = room;
    TRANSITION_KIND = trans;
    // The missing index must not stay pending, so the error value replaces it.
    if (!ROOM_EXISTS(room)) {
        ERROR_SHOW_ACTION("Unexisting room number: " + std::to_string(room), true);
        NEW_ROOM = NEW_ROOM_ERROR;
    }
}

void COMMAND_PREVIOUSROOM(std::int32_t trans)
{
    if (ROOM_FIRST() == CURRENT_ROOM) {
        ERROR_SHOW_ACTION("Moving to previous room before the first room.", true);
        NEW_ROOM = NEW_ROOM_ERROR;
        return;
    }
    COMMAND_GOTOROOM(ROOM_PREVIOUS(CURRENT_ROOM), trans);
}

void COMMAND_NEXTROOM(std::int32_t trans)
{
    if (ROOM_LAST() == CURRENT_ROOM) {
        ERROR_SHOW_ACTION("Moving to next room after the last room.", true);
        NEW_ROOM = NEW_ROOM_ERROR;
        return;
    }
    COMMAND_GOTOROOM(ROOM_NEXT(CURRENT_ROOM), trans);
}

void COMMAND_CURRENTROOM(std::int32_t trans) { COMMAND_GOTOROOM(CURRENT_ROOM, trans); }

void COMMAND_ENDGAME() { NEW_ROOM = NEW_ROOM_END; }

void COMMAND_RESTARTGAME() { NEW_ROOM = NEW_ROOM_RESTART; }

}  // namespace quon
