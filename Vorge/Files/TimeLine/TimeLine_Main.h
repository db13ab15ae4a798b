// TimeLine_Main.h: what the time-line list does beyond the family's operations:
// renumbering the merged time lines.
#pragma once
#include "Action/Action_Class.h"

namespace vorge {

// Every time line from the first merged one (TIMELINEINC) on.
void TIMELINE_ADJUST(const RMergeOffsets& offsets);

}  // namespace vorge
