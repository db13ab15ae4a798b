// Object_Main.cpp: renumbering the merged objects.
#include "Object/Object_Main.h"

#include "Resource/Resource_Kinds.h"

namespace vorge {

void OBJECT_ADJUST(const RMergeOffsets& offsets)
{
    for (std::int32_t i = offsets.OBJECTINC; i < OBJECT_NUMBER(); ++i)
        if (CObject* object = OBJECT_DATA(i)) object->ADJUST(offsets);
}

}  // namespace vorge
