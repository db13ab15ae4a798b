// TimeLine_Record.h: a time line as game files hold it (its moments, each a step and the
// event that runs at it), with its reader and writer. Project files hold the same bytes.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "Event/Event_Record.h"
#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t TIMELINE_SECTION_VERSION = 500;
inline constexpr std::int32_t TIMELINE_RECORD_VERSION = 500;

struct RTimeLineRecord {
    // In file order: step, event.
    std::vector<std::pair<std::int32_t, REventRecord>> moments;

    bool operator==(const RTimeLineRecord&) const = default;
};

// False for another version, damaged data or a moment whose event is refused.
bool readGameRecord(CStream& in, RTimeLineRecord& out);
void writeGameRecord(CStream& out, const RTimeLineRecord& timeLine);

}  // namespace common
