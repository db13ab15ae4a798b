// Object_Main.cpp: the object registry and its section.
#include "Object/Object_Main.h"

#include "SDL/SDL_Logger.h"

namespace quon {

// Holds the one object registry, built on the first call, and fills it from the object section or
// compiles its objects through the registry's shared helpers.
TRegistry<CObject>& OBJECTS()
{
    static TRegistry<CObject> registry(common::OBJECT_SECTION_VERSION, "__newobject");
    return registry;
}

bool OBJECT_LOAD(common::CStream& in)
{
    TRegistry<CObject>& r = OBJECTS();
    return r.LOAD(in, [&r](CObject& object, common::CStream& stream) {
        if (object.LOADFROMSTREAM(stream)) return true;
        // The callback receives only the object, so its slot is found by address to name it in the
        // log.
        for (std::int32_t i = 0; i < r.NUMBER(); ++i)
            if (r.ITEMS[i].get() == &object) common::LOGERROR("UNABLE to Load : " + r.NAME(i), "Object_Load");
        return false;
    });
}

bool OBJECT_PREPARE() { return COMPILE_EACH(OBJECTS()); }

}  // namespace quon
