// TimeLine_Main.cpp: the time-line registry, its section and the running of a moment.
#include "TimeLine/TimeLine_Main.h"

#include "Event/Event_Main.h"
#include "Event/Event_Name.h"

namespace quon {

TRegistry<CTimeLine>& TIMELINES()
{
    static TRegistry<CTimeLine> registry(common::TIMELINE_SECTION_VERSION, "__newtimeline");
    return registry;
}

bool TIMELINE_LOAD(common::CStream& in)
{
    return TIMELINES().LOAD(in, [](CTimeLine& t, common::CStream& stream) { return t.LOADFROMSTREAM(stream); });
}

bool TIMELINE_PREPARE() { return COMPILE_EACH(TIMELINES()); }

void PERFORM_EVENT_TIMELINE(CInstance* self, CInstance* other, std::int32_t t, std::int32_t m)
{
    // No moment starts while a room change or another request is pending.
    if (NEW_ROOM != -1) return;
    const CTimeLine* timeLine = TIMELINE_DATA(t);
    CEvent* event = timeLine ? timeLine->GETEVENT(m) : nullptr;
    if (!event) return;
    PERFORM_EVENT_ACTIONS(self, other, *event, t, common::EV_TIMELINE, timeLine->GETSTEP(m));
}

}  // namespace quon
