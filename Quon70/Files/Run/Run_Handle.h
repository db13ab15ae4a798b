// Run_Handle.h: the event phases of a step: step, time-line, alarm and other events
// (Run_Handle_Others), keyboard and mouse (Run_Handle_Interaction) and collisions
// (Run_Handle_Collision). Each walks only the objects that have the event.
#pragma once
#include <cstdint>

namespace quon {

// The mouse in room coordinates in this step and in the one before.
inline std::int32_t MOUSEX = 0, MOUSEY = 0;
inline std::int32_t MOUSEXPREVIOUS = 0, MOUSEYPREVIOUS = 0;

// Collisions test only the instances whose boxes can meet (on by default); off, every
// instance of one object is tested against every instance of the other.
inline bool COLLISION_BROADPHASE = true;

void HANDLESTEP(std::int32_t number);
void HANDLETIMELINE();
void HANDLEALARM();
void HANDLEOTHER();
void HANDLEKEYBOARD();
void HANDLEJOYSTICK();
void HANDLEMOUSE();
void HANDLECOLLISION();

// Calls f(instance) for every instance, not marked, of every object with event
// (type, number); the counts are taken before each walk.
template <class F>
void WALK_EVENT(std::int32_t type, std::int32_t number, F&& f);

}  // namespace quon

#include "Global/Run_Global.h"
#include "Object/Object_Lists.h"
#include "Room/Room_Class.h"

namespace quon {

template <class F>
void WALK_EVENT(std::int32_t type, std::int32_t number, F&& f)
{
    CRoom* room = RUN_ROOM;
    if (!room || type < 0 || type >= common::EV_TYPE_COUNT || number < 0 || number > OBJL_MAXITEM) return;
    const auto& objects = OBJ_HAS_EVENT[type][number];
    const std::int32_t objectCount = OBJ_NUMB_EVENT[type][number];
    for (std::int32_t k = 0; k < objectCount && k < static_cast<std::int32_t>(objects.size()); ++k) {
        const std::int32_t o = objects[k];
        const std::int32_t count = room->OBJ_NUMBER(o);
        for (std::int32_t i = 0; i < count; ++i) {
            CInstance* inst = room->OBJ_INSTANCE(o, i);
            if (inst && !inst->MARKED()) f(*inst);
        }
    }
}

}  // namespace quon
