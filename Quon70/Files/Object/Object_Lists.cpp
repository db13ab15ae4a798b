// Object_Lists.cpp: building the per-event object lists and the collision pairs.
#include "Object/Object_Lists.h"

#include <algorithm>

#include "Object/Object_Main.h"

namespace quon {
namespace {

// The highest event number with a list, per type; -1 for collisions, which use pairs.
constexpr std::int32_t kListedNumbers[common::EV_TYPE_COUNT] = {0, 0, 12, 16, -1, 128, 128, 128, 0, 128, 128};

// Asks with GETEVENTRECURSIVE, so an object that only inherits the event is listed too. With a
// MAXNUMBER of -1, as for collisions, the loop does not run and the counts are just zeroed.
void createList(std::int32_t type, std::int32_t maxNumber)
{
    auto& lists = OBJ_HAS_EVENT[static_cast<std::size_t>(type)];
    auto& counts = OBJ_NUMB_EVENT[static_cast<std::size_t>(type)];
    counts.fill(0);
    for (std::int32_t n = 0; n <= maxNumber; ++n) {
        // Cleared, not freed: the lists keep their room for the next rebuild.
        std::vector<std::int32_t>& list = lists[static_cast<std::size_t>(n)];
        list.clear();
        for (std::int32_t i = 0; i < OBJECT_NUMBER(); ++i) {
            const CObject* object = OBJECT_DATA(i);
            if (object && object->GETEVENTRECURSIVE(type, n)) list.push_back(i);
        }
        counts[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(list.size());
    }
}

void createAnimationEnd()
{
    // One flag per object slot, all reset to 0 before the reacting objects are marked.
    OBJ_ANIMATION_END.assign(static_cast<std::size_t>(std::max(OBJECT_NUMBER(), 0)), 0);
    const auto type = static_cast<std::size_t>(common::EV_OTHER);
    const auto number = static_cast<std::size_t>(common::EV_ANIMATION_END);
    const std::vector<std::int32_t>& reacting = OBJ_HAS_EVENT[type][number];
    for (std::int32_t k = 0; k < OBJ_NUMB_EVENT[type][number]; ++k)
        OBJ_ANIMATION_END[static_cast<std::size_t>(reacting[static_cast<std::size_t>(k)])] = 1;
}

// Tests each object against each index, so the work grows with the square of the object count.
// Pairs are one-way: (2, 5) says that 2 reacts to 5, and (5, 2) is there only if 5 reacts as well.
void createColPairs()
{
    OBJ_COL_PAIRS.clear();
    const std::int32_t number = OBJECT_NUMBER();
    for (std::int32_t i = 0; i < number; ++i) {
        const CObject* object = OBJECT_DATA(i);
        if (!object) continue;
        for (std::int32_t j = 0; j < number; ++j)
            if (object->GETEVENTRECURSIVE(common::EV_COLLISION, j)) OBJ_COL_PAIRS.push_back({i, j});
    }
    OBJ_COL_NUMB = static_cast<std::int32_t>(OBJ_COL_PAIRS.size());
}

}  // namespace

void CREATE_OBJECT_LISTS()
{
    // The lists must be built first, because createAnimationEnd reads the finished list of
    // animation end events.
    for (std::int32_t type = 0; type < common::EV_TYPE_COUNT; ++type) createList(type, kListedNumbers[type]);
    createAnimationEnd();
    createColPairs();
}

}  // namespace quon
