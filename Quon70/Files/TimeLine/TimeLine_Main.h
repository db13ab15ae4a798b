// TimeLine_Main.h: the registry of the game's time lines, its section reader, the
// compilation of their actions before play, and the running of a moment.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Resource/Resource_Registry.h"
#include "TimeLine/TimeLine_Class.h"

namespace quon {

class CInstance;

TRegistry<CTimeLine>& TIMELINES();

inline void TIMELINE_INIT() { TIMELINES().INIT(); }
inline std::int32_t TIMELINE_NUMBER() { return TIMELINES().NUMBER(); }
inline bool TIMELINE_EXISTS(std::int32_t index) { return TIMELINES().EXISTS(index); }
inline std::string TIMELINE_NAME(std::int32_t index) { return TIMELINES().NAME(index); }
inline std::int32_t TIMELINE_FIND(std::string_view name) { return TIMELINES().FIND(name); }
inline CTimeLine* TIMELINE_DATA(std::int32_t index) { return TIMELINES().DATA(index); }
// A new empty time line named "__newtimeline" and its index.
inline std::int32_t TIMELINE_ADD() { return TIMELINES().ADDEMPTY(); }
// A time line deleted from one of its own moments lasts until that moment returns.
inline bool TIMELINE_DELETE(std::int32_t index)
{
    return TIMELINES().DELETE_WHEN_IDLE(index, [](const CTimeLine& t) { return t.RUNNING(); });
}

bool TIMELINE_LOAD(common::CStream& in);
// Compiles every time line in slot order, naming it in the error context; false at the
// first failure.
bool TIMELINE_PREPARE();

// Moment M of time line T.
void PERFORM_EVENT_TIMELINE(CInstance* self, CInstance* other, std::int32_t t, std::int32_t m);

}  // namespace quon
