// Object_Main.h: what the object list does beyond the family's operations: renumbering
// the merged objects.
#pragma once
#include "Action/Action_Class.h"

namespace vorge {

// Every object from the first merged one (OBJECTINC) on.
void OBJECT_ADJUST(const RMergeOffsets& offsets);

}  // namespace vorge
