// TimeLine_Main.cpp: the time-line registry and its section.
#include "TimeLine/TimeLine_Main.h"

#include "Code/Code_Error.h"

namespace quon {

TRegistry<CTimeLine>& TIMELINES()
{
    static TRegistry<CTimeLine> registry(TIMELINE_VERSION, "__newtimeline");
    return registry;
}

bool TIMELINE_LOAD(common::CStream& in)
{
    return TIMELINES().LOAD(in, [](CTimeLine& t, common::CStream& stream) { return t.LOADFROMSTREAM(stream); });
}

bool TIMELINE_PREPARE()
{
    for (std::int32_t i = 0; i < TIMELINE_NUMBER(); ++i) {
        CTimeLine* t = TIMELINE_DATA(i);
        if (!t) continue;
        ERROR_CONTEXT().CURRENT_OBJECT = i;
        if (!t->COMPILE()) return false;
    }
    return true;
}

}  // namespace quon
