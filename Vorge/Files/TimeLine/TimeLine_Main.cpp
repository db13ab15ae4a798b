// TimeLine_Main.cpp: renumbering the merged time lines; the open editors' palettes.
#include "TimeLine/TimeLine_Main.h"

#include "Resource/Resource_Kinds.h"

namespace vorge {

void TIMELINE_ADJUST(const RMergeOffsets& offsets)
{
    for (std::int32_t i = offsets.TIMELINEINC; i < TIMELINE_NUMBER(); ++i)
        if (CTimeLine* timeLine = TIMELINE_DATA(i)) timeLine->ADJUST(offsets);
}

void TIMELINE_ADAPT_ACTION_PANEL()
{
    for (std::int32_t i = 0; i < TIMELINE_NUMBER(); ++i)
        if (IResourceForm* form = TIMELINES.FORM(i)) form->RECREATEACTIONPANEL();
}

}  // namespace vorge
