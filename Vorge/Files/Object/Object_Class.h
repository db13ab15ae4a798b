// Object_Class.h: CObject, the template of a game's instances: sprite, flags, depth,
// parent and mask, and per event type the events indexed by number; inheritance through
// the parent, clean-up of references to deleted resources, the record and merge
// renumbering.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "Event/Event_Class.h"
#include "Event/Event_Name.h"
#include "Object/Object_Record.h"

namespace vorge {

inline constexpr std::int32_t OBJECT_VERSION = common::OBJECT_RECORD_VERSION;
// Event numbers a record may hold: alarms, keys, mouse and other events, and collisions
// with one of this many objects.
inline constexpr std::int32_t OBJECT_MAX_EVENT_NUMBER = 99999;

class CObject {
public:
    CObject() { CLEAR(); }
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    std::int32_t O_SPRITEINDEX = -1;
    bool O_SOLID = false;
    bool O_VISIBLE = true;
    std::int32_t O_DEPTH = 0;
    bool O_PERSISTENT = false;
    std::int32_t O_PARENT = OBJECT_NO_PARENT;
    std::int32_t O_MASK = -1;
    // Seen through the operations below, every number of a type has an event, the ones
    // never filled being empty; only those made or read are held, so a record naming a
    // high number costs one event, not one per number below it.
    std::array<std::map<std::int32_t, std::unique_ptr<CEvent>>, common::EV_TYPE_COUNT> O_EVENTS;

    void CLEAR();
    void ASSIGN(const CObject& source);
    void CLEANUP();
    // False for another version, a last type above 10, an event number above
    // OBJECT_MAX_EVENT_NUMBER or an event record that fails.
    bool LOADFROMSTREAM(common::CStream& in);
    bool SAVETOSTREAM(common::CStream& out);
    // Project and game data hold the same bytes.
    bool SAVETOSTREAM(common::CStream& out, bool) { return SAVETOSTREAM(out); }
    // After the clean-up: the events that hold actions, by type, highest number first.
    common::RObjectRecord gameRecord();
    // Never makes events.
    bool EVENTEXISTSDIRECT(std::int32_t type, std::int32_t number) const;
    // Made empty when missing; none for a type outside 0..10 or a negative number.
    CEvent* GETEVENTDIRECT(std::int32_t type, std::int32_t number);
    bool HASEVENTDIRECT(std::int32_t type) const;
    // The events of the type held in memory, empty ones made by looking included.
    std::size_t heldEvents(std::int32_t type) const;
    // Through the parents; a loop read from a file ends after as many steps as there are
    // objects.
    bool HASEVENTRECURSIVE(std::int32_t type) const;
    CEvent* GETEVENTRECURSIVE(std::int32_t type, std::int32_t number);
    bool CHECKPARENTLOOP() const;
    void ADJUST(const RMergeOffsets& offsets);
};

}  // namespace vorge
