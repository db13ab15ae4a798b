// Object_Class.cpp: the object record, its events and the parent chain.
#include "Object/Object_Class.h"

#include <algorithm>
#include <string>

#include "Code/Face/Code_Error.h"
#include "Object/Object_Main.h"

namespace quon {
namespace {

// The parent of OBJ when it names an existing object, else -1.
std::int32_t parentOf(const CObject& obj) { return obj.O_PARENT >= 0 && OBJECT_EXISTS(obj.O_PARENT) ? obj.O_PARENT : -1; }

// Walks from OBJ (index O) up its chain to the first object that has (type, number)
// directly.
CEvent* walkChain(const CObject* obj, std::int32_t o, std::int32_t type, std::int32_t number, std::int32_t& defining)
{
    // A chain without a loop visits at most one object per slot, so this bound cuts no valid chain
    // short. DEFINING is written only on a hit; after a miss the caller still has its own value.
    const std::int32_t limit = OBJECT_NUMBER();
    for (std::int32_t steps = 0; obj && steps <= limit; ++steps) {
        if (CEvent* e = obj->GETEVENTDIRECT(type, number)) {
            defining = o;
            return e;
        }
        // When no usable parent is left, o becomes -1 and the walk relies on OBJECT_DATA giving
        // null for it, which ends the loop.
        o = parentOf(*obj);
        obj = OBJECT_DATA(o);
    }
    return nullptr;
}

// Binary search, so the list must stay in ascending number. The result is the first entry not
// below NUMBER, which may be another event or the end: with 2, 5 and 9 stored, 6 gives the entry
// of 9 and 10 gives the end. Callers must test both.
auto findNumber(const std::vector<RNumberedEvent>& list, std::int32_t number)
{
    return std::lower_bound(list.begin(), list.end(), number,
                            [](const RNumberedEvent& e, std::int32_t n) { return e.number < n; });
}

}  // namespace

// The exact number is tried through the whole parent chain before the collision retry starts. In
// the retry a nearer ancestor of the other object outranks a nearer owner of the event: if object
// 7 has parent 6 and grandparent 5, an inherited event for 6 beats this object's own event for 5.
CEvent* CObject::FINDEVENT(std::int32_t self, std::int32_t type, std::int32_t number, std::int32_t& defining) const
{
    defining = self;
    if (CEvent* e = walkChain(this, self, type, number, defining)) return e;
    if (type != common::EV_COLLISION || !OBJECT_EXISTS(number)) return nullptr;
    // A collision event with an object also answers collisions with its descendants;
    // the nearest ancestor of the other object wins.
    const std::int32_t limit = OBJECT_NUMBER();
    std::int32_t a = parentOf(*OBJECT_DATA(number));
    for (std::int32_t steps = 0; a >= 0 && steps <= limit; ++steps, a = parentOf(*OBJECT_DATA(a)))
        if (CEvent* e = walkChain(this, self, type, a, defining)) return e;
    defining = self;
    return nullptr;
}

void CObject::CLEAR() { fromRecord(common::RObjectRecord{}); }

CEvent* CObject::CREATEEVENT(std::int32_t type, std::int32_t number)
{
    // The type is checked before it indexes O_EVENTS, which has one list per type.
    if (type < 0 || type >= common::EV_TYPE_COUNT || number < 0) return nullptr;
    auto& list = O_EVENTS[static_cast<std::size_t>(type)];
    auto it = findNumber(list, number);
    // Inserting at the search position keeps the list sorted for findNumber. Insertion may move
    // the entries, but the events live on the heap, so pointers handed out earlier stay valid.
    if (it == list.end() || it->number != number) it = list.insert(it, {number, std::make_unique<CEvent>()});
    return it->event.get();
}

bool CObject::LOADFROMSTREAM(common::CStream& in)
{
    // Clearing first means a refused record leaves the defaults here, and the local record keeps
    // half-read values out of the object.
    CLEAR();
    common::RObjectRecord record;
    if (!common::readGameRecord(in, record)) return false;
    fromRecord(std::move(record));
    return true;
}

void CObject::fromRecord(common::RObjectRecord&& record)
{
    O_SPRITEINDEX = record.sprite;
    O_SOLID = record.solid;
    O_VISIBLE = record.visible;
    O_DEPTH = record.depth;
    O_PERSISTENT = record.persistent;
    O_PARENT = record.parent;
    O_MASK = record.mask;
    // Old events go first, or numbers that the new record lacks would survive. The record's
    // numbers must not be negative, since the result of CREATEEVENT is used unchecked below.
    for (auto& list : O_EVENTS) list.clear();
    for (std::int32_t type = 0; type < common::EV_TYPE_COUNT; ++type)
        for (auto& [number, event] : record.events[static_cast<std::size_t>(type)])
            CREATEEVENT(type, number)->fromRecord(std::move(event));
}

bool CObject::COMPILE()
{
    RErrorContext& context = ERROR_CONTEXT();
    for (std::int32_t type = 0; type < common::EV_TYPE_COUNT; ++type) {
        for (const RNumberedEvent& e : O_EVENTS[static_cast<std::size_t>(type)]) {
            // Set before compiling, so an error raised inside names this event; after a failure
            // the context still points at it.
            context.CURRENT_EVENT_TYPE = type;
            context.CURRENT_EVENT_NUMBER = e.number;
            if (!e.event->COMPILE()) return false;
        }
    }
    return true;
}

CEvent* CObject::GETEVENTDIRECT(std::int32_t type, std::int32_t number) const
{
    if (type < 0 || type >= common::EV_TYPE_COUNT || number < 0) return nullptr;
    const auto& list = O_EVENTS[static_cast<std::size_t>(type)];
    const auto it = findNumber(list, number);
    // An event without actions counts as absent, so an empty event in a child does not hide the
    // one its parent holds.
    if (it == list.end() || it->number != number || it->event->E_NUMBER() == 0) return nullptr;
    return it->event.get();
}

bool CObject::HASEVENTDIRECT(std::int32_t type) const
{
    if (type < 0 || type >= common::EV_TYPE_COUNT) return false;
    for (const RNumberedEvent& e : O_EVENTS[static_cast<std::size_t>(type)])
        if (e.event->E_NUMBER() > 0) return true;
    return false;
}

CEvent* CObject::GETEVENTRECURSIVE(std::int32_t type, std::int32_t number) const
{
    // The caller has no use for the defining object, so a placeholder index is enough.
    std::int32_t defining = -1;
    return FINDEVENT(-1, type, number, defining);
}

bool CObject::HASEVENTRECURSIVE(std::int32_t type) const
{
    if (HASEVENTDIRECT(type)) return true;
    std::int32_t o = parentOf(*this);
    if (o < 0) return false;
    const std::int32_t limit = OBJECT_NUMBER();
    for (std::int32_t steps = 0; o >= 0 && steps <= limit; ++steps, o = parentOf(*OBJECT_DATA(o)))
        if (OBJECT_DATA(o)->HASEVENTDIRECT(type)) return true;
    return false;
}

bool CObject::RUNNING() const
{
    // OBJECT_DELETE asks this to decide whether the object may go at once or must wait for its
    // event.
    for (const auto& list : O_EVENTS)
        for (const RNumberedEvent& e : list)
            if (e.event->RUNNING()) return true;
    return false;
}

bool CObject::ISDECENDENTOF(std::int32_t index) const
{
    // The object itself is not tested first, so it counts as its own descendant only where the
    // chain loops back to it.
    const std::int32_t limit = OBJECT_NUMBER();
    std::int32_t o = parentOf(*this);
    for (std::int32_t steps = 0; o >= 0 && steps <= limit; ++steps, o = parentOf(*OBJECT_DATA(o)))
        if (o == index) return true;
    return false;
}

}  // namespace quon
