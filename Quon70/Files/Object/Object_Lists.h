// Object_Lists.h: for each event type and number, the objects that react to it
// (directly or through a parent), and the pairs of objects with collision events;
// the event phases walk these instead of asking every instance every step.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "Event/Event_Name.h"

namespace quon {

inline constexpr std::int32_t OBJL_MAXITEM = 255;

struct TCOLPAIR {
    std::int32_t OBJ1;  // the object with the collision event, directly or through a parent
    std::int32_t OBJ2;  // the other object
};

using TEventObjectLists = std::array<std::array<std::vector<std::int32_t>, OBJL_MAXITEM + 1>, common::EV_TYPE_COUNT>;
using TEventObjectCounts = std::array<std::array<std::int32_t, OBJL_MAXITEM + 1>, common::EV_TYPE_COUNT>;

// The objects of each (type, number) in ascending index; only the first OBJ_NUMB_EVENT
// entries count.
inline TEventObjectLists OBJ_HAS_EVENT;
inline TEventObjectCounts OBJ_NUMB_EVENT{};
// For each object index, whether the object or an ancestor has an animation end event:
// an instance whose image passed its last one looks here instead of searching its
// object's events, the commonest answer being no.
inline std::vector<std::uint8_t> OBJ_ANIMATION_END;
inline bool OBJECT_HAS_ANIMATION_END(std::int32_t object)
{
    return object >= 0 && static_cast<std::size_t>(object) < OBJ_ANIMATION_END.size() &&
           OBJ_ANIMATION_END[static_cast<std::size_t>(object)] != 0;
}
// Sorted by OBJ1, then OBJ2; only the first OBJ_COL_NUMB entries count.
inline std::vector<TCOLPAIR> OBJ_COL_PAIRS;
inline std::int32_t OBJ_COL_NUMB = 0;

// Rebuilds every list from the current objects: at game start and after any change of
// parents or events.
void CREATE_OBJECT_LISTS();

}  // namespace quon
