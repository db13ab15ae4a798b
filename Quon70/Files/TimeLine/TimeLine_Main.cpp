// TimeLine_Main.cpp: the time-line registry and its section.
#include "TimeLine/TimeLine_Main.h"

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

}  // namespace quon
