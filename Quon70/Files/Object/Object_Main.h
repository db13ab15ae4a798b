// Object_Main.h: the registry of the game's objects, its section reader and the
// compilation of every object's actions before play.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Object/Object_Class.h"
#include "Resource/Resource_Registry.h"

namespace quon {


TRegistry<CObject>& OBJECTS();

inline void OBJECT_INIT() { OBJECTS().INIT(); }
inline std::int32_t OBJECT_NUMBER() { return OBJECTS().NUMBER(); }
inline bool OBJECT_EXISTS(std::int32_t index) { return OBJECTS().EXISTS(index); }
inline std::string OBJECT_NAME(std::int32_t index) { return OBJECTS().NAME(index); }
inline std::int32_t OBJECT_FIND(std::string_view name) { return OBJECTS().FIND(name); }
inline CObject* OBJECT_DATA(std::int32_t index) { return OBJECTS().DATA(index); }
// A new empty object named "__newobject" and its index.
inline std::int32_t OBJECT_ADD() { return OBJECTS().ADDEMPTY(); }
// An object deleted from one of its own events lasts until that event returns.
inline bool OBJECT_DELETE(std::int32_t index)
{
    return OBJECTS().DELETE_WHEN_IDLE(index, [](const CObject& o) { return o.RUNNING(); });
}

// Reads the object section; a record that fails is logged with the object's name and
// fails the section.
bool OBJECT_LOAD(common::CStream& in);
// Compiles every object in slot order, naming it in the error context; false at the
// first failure.
bool OBJECT_PREPARE();

}  // namespace quon
