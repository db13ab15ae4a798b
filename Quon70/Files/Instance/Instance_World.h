// Instance_World.h: what the script engine asks of the running room. The room of the
// running game implements it; tests use a small fake.
#pragma once
#include <cstdint>
#include <span>

#include "Instance/Instance_Class.h"

namespace quon {

class IWorld {
public:
    virtual ~IWorld() = default;
    // The active instances (destroyed ones still count until removed), in room order.
    virtual std::int32_t instanceCount() const = 0;
    virtual CInstance* instanceAt(std::int32_t position) const = 0;
    // The instances of an object and of every object descending from it.
    virtual std::int32_t objectCount(std::int32_t object) const = 0;
    virtual CInstance* objectInstance(std::int32_t object, std::int32_t position) const = 0;
    // The same instances as one span, or none where the world keeps them otherwise. It
    // stays valid, holding the same instances, while listsVersion() gives what it gave
    // when the span was taken.
    virtual std::span<CInstance* const> objectInstances(std::int32_t) const { return {}; }
    // Counts the changes of the per-object lists.
    std::uint64_t listsVersion() const { return listChanges; }
    // The active instance of this id that is not destroyed, or none; where a destroyed
    // instance and its successor share the id (an instance changed into another object),
    // the successor. This walk of the active list is the plain form; a room keeps an index.
    virtual CInstance* findById(std::int32_t id) const
    {
        const std::int32_t count = instanceCount();
        for (std::int32_t p = 0; p < count; ++p) {
            CInstance* inst = instanceAt(p);
            if (inst && inst->I_ID == id && !inst->MARKED()) return inst;
        }
        return nullptr;
    }

protected:
    std::uint64_t listChanges = 0;
};

// The running room; none before the first room starts (accesses through it then find
// no instance).
inline IWorld* RUN_WORLD = nullptr;

}  // namespace quon

