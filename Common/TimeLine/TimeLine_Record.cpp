// TimeLine_Record.cpp: the time-line record of game files.
#include "TimeLine/TimeLine_Record.h"

namespace common {

bool readGameRecord(CStream& in, RTimeLineRecord& out)
{
    out = {};
    if (in.READINTEGER() != TIMELINE_RECORD_VERSION) return false;
    // Each moment takes at least its step and the smallest event record.
    const std::int32_t count = in.readCount(4 + EVENT_RECORD_MIN_BYTES);
    out.moments.resize(static_cast<std::size_t>(count));
    for (auto& [step, event] : out.moments) {
        step = in.READINTEGER();
        if (!readGameRecord(in, event)) return false;
    }
    return !in.failed();
}

void writeGameRecord(CStream& out, const RTimeLineRecord& timeLine)
{
    out.WRITEINTEGER(TIMELINE_RECORD_VERSION);
    out.WRITEINTEGER(static_cast<std::int32_t>(timeLine.moments.size()));
    for (const auto& [step, event] : timeLine.moments) {
        out.WRITEINTEGER(step);
        writeGameRecord(out, event);
    }
}

}  // namespace common
