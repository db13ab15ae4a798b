// Object_Record.h: an object as game files hold it (its settings and, per event type, its
// events by number), with its reader and writer. Project files hold the same bytes.
#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "Event/Event_Name.h"
#include "Event/Event_Record.h"
#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t OBJECT_SECTION_VERSION = 400;
inline constexpr std::int32_t OBJECT_RECORD_VERSION = 430;
// An older record: event types 0 .. 8 and no last type.
inline constexpr std::int32_t OBJECT_RECORD_VERSION_OLD = 400;
// The highest event number a game's record may hold.
inline constexpr std::int32_t OBJECT_RECORD_MAX_EVENT_NUMBER = 65535;

struct RObjectRecord {
    std::int32_t sprite = -1;
    bool solid = false, visible = true;
    std::int32_t depth = 0;
    bool persistent = false;
    std::int32_t parent = -1, mask = -1;
    // Per type, its events in file order with their numbers; a later one of the same
    // number stands for the earlier.
    std::array<std::vector<std::pair<std::int32_t, REventRecord>>, EV_TYPE_COUNT> events;

    bool operator==(const RObjectRecord&) const = default;
};

// Versions 430 and 400. False for another version (logged), damaged data, a last type
// above 10, an event number above the largest, or an event record that is refused.
bool readGameRecord(CStream& in, RObjectRecord& out);
// Version 430 with every type.
void writeGameRecord(CStream& out, const RObjectRecord& object);

}  // namespace common
