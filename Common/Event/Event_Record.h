// Event_Record.h: an event (the actions of an object's event or of a time-line moment)
// as game files hold it, with its reader and writer.
#pragma once
#include <cstdint>
#include <vector>

#include "Action/Action_Record.h"
#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t EVENT_RECORD_VERSION = 400;
// The smallest event record: version and an action count of 0.
inline constexpr std::int64_t EVENT_RECORD_MIN_BYTES = 8;

struct REventRecord {
    std::vector<RActionRecord> actions;

    bool operator==(const REventRecord&) const = default;
};

// False for another version, damaged data or an action record that is refused.
bool readGameRecord(CStream& in, REventRecord& out);
void writeGameRecord(CStream& out, const REventRecord& event);

}  // namespace common
