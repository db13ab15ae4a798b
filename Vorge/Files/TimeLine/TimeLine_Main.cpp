// TimeLine_Main.cpp: renumbering the merged time lines.
#include "TimeLine/TimeLine_Main.h"

#include "Resource/Resource_Kinds.h"

namespace vorge {

void TIMELINE_ADJUST(const RMergeOffsets& offsets)
{
    for (std::int32_t i = offsets.TIMELINEINC; i < TIMELINE_NUMBER(); ++i)
        if (CTimeLine* timeLine = TIMELINE_DATA(i)) timeLine->ADJUST(offsets);
}

}  // namespace vorge
