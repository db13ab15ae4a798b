// Object_Record.cpp: the object record of game files.
#include "Object/Object_Record.h"

#include <string>

#include "SDL/SDL_Logger.h"

namespace common {

// Reads and writes one object record as a fixed order of settings followed by one event list per
// event type. The reader checks the version first, because it decides whether a last type is
// stored or event types end at EV_DRAW, and then hands each event body to the event record's own
// reader. The writer uses the current layout alone and mirrors the reader field for field, so a
// change of order in one must be made in the other.
bool readGameRecord(CStream& in, RObjectRecord& out)
{
    out = {};
    const std::int32_t version = in.READINTEGER();
    if (in.failed()) return false;
    if (version != OBJECT_RECORD_VERSION_OLD && version != OBJECT_RECORD_VERSION) {
        LOGERROR("INVALID Version No. : " + std::to_string(version), "CObject.LoadFromStream");
        return false;
    }
    out.sprite = in.READINTEGER();
    out.solid = in.READBOOLEAN();
    out.visible = in.READBOOLEAN();
    out.depth = in.READINTEGER();
    out.persistent = in.READBOOLEAN();
    out.parent = in.READINTEGER();
    out.mask = in.READINTEGER();
    const std::int32_t lastType = version == OBJECT_RECORD_VERSION ? in.READINTEGER() : EV_DRAW;
    // Checked before the loop because the last type bounds the index into the fixed events array.
    if (in.failed() || lastType >= EV_TYPE_COUNT) return false;
    for (std::int32_t type = 0; type <= lastType; ++type) {
        auto& events = out.events[static_cast<std::size_t>(type)];
        // Each type's list ends with a negative number.
        for (std::int32_t number = in.READINTEGER(); number >= 0 && !in.failed(); number = in.READINTEGER()) {
            if (number > OBJECT_RECORD_MAX_EVENT_NUMBER) return false;
            REventRecord event;
            if (!readGameRecord(in, event)) return false;
            // A repeated number is kept as a further entry, so order and duplicates survive being
            // written again.
            events.emplace_back(number, std::move(event));
        }
    }
    return !in.failed();
}

void writeGameRecord(CStream& out, const RObjectRecord& object)
{
    out.WRITEINTEGER(OBJECT_RECORD_VERSION);
    out.WRITEINTEGER(object.sprite);
    out.WRITEBOOLEAN(object.solid);
    out.WRITEBOOLEAN(object.visible);
    out.WRITEINTEGER(object.depth);
    out.WRITEBOOLEAN(object.persistent);
    out.WRITEINTEGER(object.parent);
    out.WRITEINTEGER(object.mask);
    out.WRITEINTEGER(EV_TYPE_COUNT - 1);
    for (const auto& events : object.events) {
        for (const auto& [number, event] : events) {
            out.WRITEINTEGER(number);
            writeGameRecord(out, event);
        }
        // Written for a type without events too; the reader would otherwise take the next type's
        // numbers as this one's.
        out.WRITEINTEGER(-1);
    }
}

}  // namespace common
