// Object_Main.cpp: renumbering the merged objects; the open editors' palettes.
#include "Object/Object_Main.h"

#include "Resource/Resource_Kinds.h"

namespace vorge {

void OBJECT_ADJUST(const RMergeOffsets& offsets)
{
    for (std::int32_t i = offsets.OBJECTINC; i < OBJECT_NUMBER(); ++i)
        if (CObject* object = OBJECT_DATA(i)) object->ADJUST(offsets);
}

void OBJECT_ADAPT_ACTION_PANEL()
{
    for (std::int32_t i = 0; i < OBJECT_NUMBER(); ++i)
        if (IResourceForm* form = OBJECTS.FORM(i)) form->RECREATEACTIONPANEL();
}

}  // namespace vorge
