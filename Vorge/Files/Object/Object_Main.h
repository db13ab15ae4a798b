// Object_Main.h: what the object list does beyond the family's operations: renumbering
// the merged objects, and new palettes in the open editors after the libraries reloaded.
#pragma once
#include "Action/Action_Class.h"

namespace vorge {

// Every object from the first merged one (OBJECTINC) on.
void OBJECT_ADJUST(const RMergeOffsets& offsets);
// Every open object editor builds its action palette anew.
void OBJECT_ADAPT_ACTION_PANEL();

}  // namespace vorge
