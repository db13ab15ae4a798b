// Object_Class.h: CObject, the definition instances are made from: sprite, mask,
// solidity, visibility, depth, persistence, parent and its events by type and number.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Event/Event_Class.h"
#include "Event/Event_Name.h"
#include "Object/Object_Record.h"

namespace quon {

// The highest event number an object may hold.
inline constexpr std::int32_t OBJECT_MAX_EVENT_NUMBER = common::OBJECT_RECORD_MAX_EVENT_NUMBER;

// One event of a type, by its number.
struct RNumberedEvent {
    std::int32_t number;
    std::unique_ptr<CEvent> event;
};

class CObject {
public:
    CObject() { CLEAR(); }

    // The defaults (those of a new record), and no events.
    void CLEAR();
    // The event at (type, number), created empty when missing; null for a type outside
    // 0..10 or a negative number.
    CEvent* CREATEEVENT(std::int32_t type, std::int32_t number);
    // Reads the record; false where the record's reader refuses it.
    bool LOADFROMSTREAM(common::CStream& in);
    // The record's settings and events; an event number given twice keeps the later one.
    void fromRecord(common::RObjectRecord&& record);
    // Compiles every event, naming it in the error context; false at the first failure.
    bool COMPILE();
    // The object's own event when it holds an action; null otherwise.
    CEvent* GETEVENTDIRECT(std::int32_t type, std::int32_t number) const;
    bool HASEVENTDIRECT(std::int32_t type) const;
    // Every walk up the parent chain stops at a parent that names no existing object, and
    // after as many steps as there are objects, so a chain that loops cannot hang.
    // Through the parent chain, with the collision retry for ancestors of the other object.
    CEvent* GETEVENTRECURSIVE(std::int32_t type, std::int32_t number) const;
    bool HASEVENTRECURSIVE(std::int32_t type) const;
    // GETEVENTRECURSIVE, also giving the object where the event was found (SELF, this
    // object's own index, when it is its own).
    CEvent* FINDEVENT(std::int32_t self, std::int32_t type, std::int32_t number, std::int32_t& defining) const;
    // Whether one of its own events is running.
    bool RUNNING() const;
    // True when INDEX is this object's parent, grandparent and so on.
    bool ISDECENDENTOF(std::int32_t index) const;

    std::int32_t O_SPRITEINDEX = -1;
    bool O_SOLID = false;
    bool O_VISIBLE = true;
    std::int32_t O_DEPTH = 0;
    bool O_PERSISTENT = false;
    std::int32_t O_PARENT = -1;
    std::int32_t O_MASK = -1;
    // Per type, the events that exist, in ascending number; a number without an entry is
    // an event without actions.
    std::array<std::vector<RNumberedEvent>, common::EV_TYPE_COUNT> O_EVENTS;
};

}  // namespace quon
