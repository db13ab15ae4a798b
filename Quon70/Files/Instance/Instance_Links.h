// Instance_Links.h: what instances and rooms look up in the game's other registries
// (sprites, backgrounds, paths, objects) and the event dispatch they ask to run. The
// links go to the game's registries; tests put small worlds of their own in their place,
// and an empty link answers "none".
#pragma once
#include <cstdint>

namespace quon {

class CSprite;
class CBackground;

// The parts of an object that instances copy and the per-object lists follow.
struct RObjectLink {
    std::int32_t sprite = -1;
    std::int32_t mask = -1;
    std::int32_t depth = 0;
    std::int32_t parent = -1;
    bool solid = false;
    bool visible = true;
    bool persistent = false;
};

struct RWorldLinks {
    const CSprite* (*SPRITE)(std::int32_t index) = nullptr;
    const CBackground* (*BACKGROUND)(std::int32_t index) = nullptr;
    // False when the object does not exist.
    bool (*OBJECT)(std::int32_t index, RObjectLink& out) = nullptr;
    // Slots of the object registry (existing or not).
    std::int32_t (*OBJECT_NUMBER)() = nullptr;
    // Length of a path; 0 or less when it does not exist.
    double (*PATH_LENGTH)(std::int32_t path) = nullptr;
    // The path's own point and speed factor (percent) at relative position t.
    void (*PATH_POINT)(std::int32_t path, double t, double& x, double& y, double& speed) = nullptr;
    // Runs an event for every active instance of the running room.
    void (*PERFORM_EVENT_ALL)(std::int32_t type, std::int32_t number) = nullptr;
};

RWorldLinks& WORLD_LINKS();

inline const CSprite* LINK_SPRITE(std::int32_t index)
{
    auto f = WORLD_LINKS().SPRITE;
    return f && index >= 0 ? f(index) : nullptr;
}
inline const CBackground* LINK_BACKGROUND(std::int32_t index)
{
    auto f = WORLD_LINKS().BACKGROUND;
    return f && index >= 0 ? f(index) : nullptr;
}
inline bool LINK_OBJECT(std::int32_t index, RObjectLink& out)
{
    auto f = WORLD_LINKS().OBJECT;
    return f && index >= 0 && f(index, out);
}
inline std::int32_t LINK_OBJECT_NUMBER()
{
    auto f = WORLD_LINKS().OBJECT_NUMBER;
    return f ? f() : 0;
}

}  // namespace quon
