// Instance_World.h: what the script engine asks of the running room. The room of the
// running game implements it; tests use a small fake.
#pragma once
#include <cstdint>

namespace quon {

class CInstance;

class IWorld {
public:
    virtual ~IWorld() = default;
    // The active instances (destroyed ones still count until removed), in room order.
    virtual std::int32_t instanceCount() const = 0;
    virtual CInstance* instanceAt(std::int32_t position) const = 0;
    // The instances of an object and of every object descending from it.
    virtual std::int32_t objectCount(std::int32_t object) const = 0;
    virtual CInstance* objectInstance(std::int32_t object, std::int32_t position) const = 0;
};

// The running room; none before the first room starts (accesses through it then find
// no instance).
inline IWorld* RUN_WORLD = nullptr;

}  // namespace quon

