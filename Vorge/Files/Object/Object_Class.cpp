// Object_Class.cpp: objects: events by type and number, inheritance, clean-up, record.
#include "Object/Object_Class.h"

#include "Resource/Resource_Kinds.h"

namespace vorge {

namespace {

// Keeps one object's settings and its events, looked up by type and then by number. Loading
// empties the object before filling it from a stream; saving first drops references to resources
// that no longer exist, then builds a record from the events with actions. Direct lookups look at
// this object alone, while recursive ones climb the parent numbers through the shared object list.
// Because a parent chain may loop, the object count bounds every climb.
bool validType(std::int32_t type) { return type >= 0 && type < common::EV_TYPE_COUNT; }

// The object named by a parent field, or none.
CObject* parentOf(std::int32_t parent) { return parent >= 0 ? OBJECT_DATA(parent) : nullptr; }

}  // namespace

// Destroys the held events, so pointers that GETEVENTDIRECT gave out for this object are dead
// afterwards.
void CObject::CLEAR()
{
    O_SPRITEINDEX = -1;
    O_SOLID = false;
    O_VISIBLE = true;
    O_DEPTH = 0;
    O_PERSISTENT = false;
    O_PARENT = OBJECT_NO_PARENT;
    O_MASK = -1;
    for (auto& events : O_EVENTS) events.clear();
}

void CObject::ASSIGN(const CObject& source)
{
    // Without this test, CLEAR would empty the very events about to be copied.
    if (&source == this) return;
    CLEAR();
    O_SPRITEINDEX = source.O_SPRITEINDEX;
    O_SOLID = source.O_SOLID;
    O_VISIBLE = source.O_VISIBLE;
    O_DEPTH = source.O_DEPTH;
    O_PERSISTENT = source.O_PERSISTENT;
    O_PARENT = source.O_PARENT;
    O_MASK = source.O_MASK;
    for (std::size_t t = 0; t < O_EVENTS.size(); ++t) {
        for (const auto& [number, event] : source.O_EVENTS[t]) {
            // Each object owns its events through unique pointers, so the copy needs new ones and
            // later edits to either object leave the other alone.
            auto copy = std::make_unique<CEvent>();
            copy->ASSIGN(*event);
            O_EVENTS[t].emplace(number, std::move(copy));
        }
    }
}

void CObject::CLEANUP()
{
    if (!SPRITE_EXISTS(O_SPRITEINDEX)) O_SPRITEINDEX = -1;
    if (!SPRITE_EXISTS(O_MASK)) O_MASK = -1;
    if (!OBJECT_EXISTS(O_PARENT)) O_PARENT = OBJECT_NO_PARENT;
    auto& collisions = O_EVENTS[common::EV_COLLISION];
    // The entry itself stays in the map; only its content goes.
    for (auto it = collisions.rbegin(); it != collisions.rend(); ++it)
        if (!OBJECT_EXISTS(it->first)) it->second->CLEAR();
}

bool CObject::LOADFROMSTREAM(common::CStream& in)
{
    // A load that returns false leaves the object with whatever was read up to then, not with its
    // former content.
    CLEAR();
    if (in.READINTEGER() != OBJECT_VERSION) return false;
    O_SPRITEINDEX = in.READINTEGER();
    O_SOLID = in.READBOOLEAN();
    O_VISIBLE = in.READBOOLEAN();
    O_DEPTH = in.READINTEGER();
    O_PERSISTENT = in.READBOOLEAN();
    O_PARENT = in.READINTEGER();
    O_MASK = in.READINTEGER();
    const std::int32_t lastType = in.READINTEGER();
    // There are eleven types, and a huge number would grow an array to match.
    if (lastType >= common::EV_TYPE_COUNT) return false;
    // A negative last type reads no events. Within a type, each event follows its number and a
    // negative number ends the list: 4, event, 0, event, -1 fills events 4 and 0.
    for (std::int32_t t = 0; t <= lastType; ++t) {
        for (;;) {
            const std::int32_t number = in.READINTEGER();
            if (in.failed()) return false;
            if (number < 0) break;
            if (number > OBJECT_MAX_EVENT_NUMBER) return false;
            // The pointer cannot be null here, as type and number have passed the range checks. A
            // repeated number loads into the same event again.
            if (!GETEVENTDIRECT(t, number)->LOADFROMSTREAM(in)) return false;
        }
    }
    return !in.failed();
}

bool CObject::SAVETOSTREAM(common::CStream& out)
{
    common::writeGameRecord(out, gameRecord());
    return true;
}

common::RObjectRecord CObject::gameRecord()
{
    // Saving therefore changes the object itself, which is why this method is not const.
    CLEANUP();
    common::RObjectRecord record{.sprite = O_SPRITEINDEX,
                                 .solid = O_SOLID,
                                 .visible = O_VISIBLE,
                                 .depth = O_DEPTH,
                                 .persistent = O_PERSISTENT,
                                 .parent = O_PARENT,
                                 .mask = O_MASK,
                                 .events = {}};
    for (std::size_t t = 0; t < O_EVENTS.size(); ++t)
        for (auto it = O_EVENTS[t].rbegin(); it != O_EVENTS[t].rend(); ++it)
            if (it->second->E_NUMBER() > 0) record.events[t].emplace_back(it->first, it->second->gameRecord());
    return record;
}

bool CObject::EVENTEXISTSDIRECT(std::int32_t type, std::int32_t number) const
{
    if (!validType(type) || number < 0) return false;
    const auto& events = O_EVENTS[std::size_t(type)];
    const auto found = events.find(number);
    return found != events.end() && found->second->E_NUMBER() > 0;
}

CEvent* CObject::GETEVENTDIRECT(std::int32_t type, std::int32_t number)
{
    if (!validType(type) || number < 0) return nullptr;
    // Indexing inserts a null pointer for a new number; it must be filled at once, since the loops
    // over events dereference without testing.
    std::unique_ptr<CEvent>& event = O_EVENTS[std::size_t(type)][number];
    if (!event) event = std::make_unique<CEvent>();
    return event.get();
}

bool CObject::HASEVENTDIRECT(std::int32_t type) const
{
    if (!validType(type)) return false;
    for (const auto& [number, event] : O_EVENTS[std::size_t(type)])
        if (event->E_NUMBER() > 0) return true;
    return false;
}

std::size_t CObject::heldEvents(std::int32_t type) const
{
    return validType(type) ? O_EVENTS[std::size_t(type)].size() : 0;
}

bool CObject::HASEVENTRECURSIVE(std::int32_t type) const
{
    const CObject* object = this;
    for (std::int32_t steps = 0; object != nullptr && steps <= OBJECT_NUMBER(); ++steps) {
        if (object->HASEVENTDIRECT(type)) return true;
        object = parentOf(object->O_PARENT);
    }
    return false;
}

// Climbs while the event found is empty, so an object's own filled event overrides its parent's.
// Looking makes empty events in the objects visited. When none is filled, the result belongs to
// the last object reached, not necessarily to this one.
CEvent* CObject::GETEVENTRECURSIVE(std::int32_t type, std::int32_t number)
{
    CEvent* event = GETEVENTDIRECT(type, number);
    CObject* object = parentOf(O_PARENT);
    for (std::int32_t steps = 0; event != nullptr && event->E_NUMBER() == 0 && object != nullptr &&
                                 steps < OBJECT_NUMBER();
         ++steps) {
        event = object->GETEVENTDIRECT(type, number);
        object = parentOf(object->O_PARENT);
    }
    return event;
}

// True when the chain never ends, even if the loop lies among the ancestors and leaves this object
// out. With 3 objects, a sound chain has at most 3 parents, so the fourth step at the latest finds
// none.
bool CObject::CHECKPARENTLOOP() const
{
    std::int32_t p = O_PARENT;
    for (std::int32_t i = 0; i <= OBJECT_NUMBER(); ++i) {
        const CObject* parent = parentOf(p);
        if (parent == nullptr) return false;
        p = parent->O_PARENT;
    }
    return true;
}

void CObject::ADJUST(const RMergeOffsets& offsets)
{
    if (O_SPRITEINDEX >= 0) O_SPRITEINDEX = mergedIndex(O_SPRITEINDEX, offsets.SPRITEINC, offsets.SPRITECOUNT);
    if (O_MASK >= 0) O_MASK = mergedIndex(O_MASK, offsets.SPRITEINC, offsets.SPRITECOUNT);
    if (O_PARENT != OBJECT_NO_PARENT)
        O_PARENT = mergedIndex(O_PARENT, offsets.OBJECTINC, offsets.OBJECTCOUNT, OBJECT_NO_PARENT);
    // The collision with object j of the merged project becomes the one with j + OBJECTINC.
    // Numbers from the object count up stay; those the shift pushes past the last object
    // are dropped, and the numbers below OBJECTINC are left empty.
    const std::int32_t objects = offsets.OBJECTCOUNT;
    const std::int32_t shift = offsets.OBJECTINC;
    if (shift > 0 && shift < objects) {
        auto& collisions = O_EVENTS[common::EV_COLLISION];
        // A second map keeps a shifted event from landing on one not yet moved. With 15 objects
        // and a shift of 10, number 3 becomes 13, 5 is dropped and 20 stays.
        std::map<std::int32_t, std::unique_ptr<CEvent>> moved;
        for (auto& [number, event] : collisions) {
            if (number >= objects)
                moved.emplace(number, std::move(event));
            else if (number < objects - shift)
                moved.emplace(number + shift, std::move(event));
        }
        collisions = std::move(moved);
    }
    for (auto& events : O_EVENTS)
        for (auto& [number, event] : events)
            if (event->E_NUMBER() > 0) event->ADJUST(offsets);
}

}  // namespace vorge
