// Event_Main.h: the action interpreter (blocks, questions, else, repeat, exit, applies-to)
// and event dispatch: finding the action list of an event through the parent chain and
// running it in the name of a self and an other instance.
#pragma once
#include <cstdint>

#include "Event/Event_Class.h"

namespace quon {

class CInstance;

// The pending request of the main loop: -1 none, a room index, -100 end, -200 restart,
// -300 load, -400 stop. While one is pending no event starts and running ones end.
inline std::int32_t NEW_ROOM = -1;

// Each routine runs from action I of EVENT and gives the index of the next action to
// run, or ACTION_STOP when the event ends (also whenever a request is pending).
std::int32_t HANDLEACTION(CInstance* self, CInstance* other, const CEvent& event, std::int32_t i);
std::int32_t HANDLEBLOCK(CInstance* self, CInstance* other, const CEvent& event, std::int32_t i);
std::int32_t HANDLEREPEAT(CInstance* self, CInstance* other, const CEvent& event, std::int32_t i);
std::int32_t HANDLECONDITION(CInstance* self, CInstance* other, const CEvent& event, std::int32_t i);
std::int32_t HANDLENORMALACTION(CInstance* self, CInstance* other, const CEvent& event, std::int32_t i);
inline std::int32_t SKIPACTION(const CEvent& event, std::int32_t i) { return event.SKIPACTION(i); }

// The event of object O or its nearest ancestor, with the collision retry; DEFINING is the
// object that has it. Null for a bad index or when no object in the chain has it.
CEvent* FIND_EVENT(std::int32_t o, std::int32_t type, std::int32_t number, std::int32_t& defining);
// Runs EVENT's actions for SELF and OTHER with the running-event globals set to OWNER (the
// object or time line the actions belong to), TYPE and NUMBER, and put back afterwards.
void PERFORM_EVENT_ACTIONS(CInstance* self, CInstance* other, CEvent& event, std::int32_t owner, std::int32_t type,
                           std::int32_t number);
// Runs the event found for object O with the running-event globals set to the defining
// object, type and number, and put back afterwards.
void PERFORM_EVENT_OBJECT(CInstance* self, CInstance* other, std::int32_t o, std::int32_t type, std::int32_t number);
// The event of SELF's own object.
void PERFORM_EVENT(CInstance* self, CInstance* other, std::int32_t type, std::int32_t number);
// The event for every instance of the running room, each as self and other.
void PERFORM_EVENT_ALL(std::int32_t type, std::int32_t number);
// Runs the parent's version of the running event (the object defining it climbs one
// level per call).
void EVENT_INHERITED(CInstance* self, CInstance* other);


}  // namespace quon
