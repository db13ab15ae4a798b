// TimeLine_Main.h: what the time-line list does beyond the family's operations:
// renumbering the merged time lines, and new palettes in the open editors after the
// libraries reloaded.
#pragma once
#include "Action/Action_Class.h"

namespace vorge {

// Every time line from the first merged one (TIMELINEINC) on.
void TIMELINE_ADJUST(const RMergeOffsets& offsets);
// Every open time-line editor builds its action palette anew.
void TIMELINE_ADAPT_ACTION_PANEL();

}  // namespace vorge
