// Event_Record.cpp: the event record of game files.
#include "Event/Event_Record.h"

namespace common {

bool readGameRecord(CStream& in, REventRecord& out)
{
    out = {};
    if (in.READINTEGER() != EVENT_RECORD_VERSION) return false;
    // The least size of an action goes to readCount along with the stream, and the result sizes
    // the vector before any action is read.
    const std::int32_t count = in.readCount(ACTION_RECORD_MIN_BYTES);
    out.actions.resize(static_cast<std::size_t>(count));
    // Stops at the first refused action; the vector keeps its full size, with the remaining
    // actions at their defaults.
    for (RActionRecord& action : out.actions)
        if (!readGameRecord(in, action)) return false;
    return !in.failed();
}

void writeGameRecord(CStream& out, const REventRecord& event)
{
    out.WRITEINTEGER(EVENT_RECORD_VERSION);
    out.WRITEINTEGER(static_cast<std::int32_t>(event.actions.size()));
    for (const RActionRecord& action : event.actions) writeGameRecord(out, action);
}

}  // namespace common
