// Event_Main.cpp: the action interpreter and event dispatch.
#include "Event/Event_Main.h"

#include <cmath>
#include <new>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Exec.h"
#include "Event/Event_Action.h"
#include "Event/Event_Name.h"
#include "Instance/Instance_Class.h"
#include "Instance/Instance_World.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Main.h"

namespace quon {
namespace {

// A room request, or an error that ends the game: the event's remaining actions wait.
bool pending() { return NEW_ROOM != -1 || ERROR_GAME_ENDING; }

CAction& actionAt(const CEvent& event, std::int32_t i) { return *event.E_ACTIONS[static_cast<std::size_t>(i)]; }

// The instances an action applied to object WHO runs for: those of the object and its
// descendants, counted first, destroyed ones skipped. F gives false to end the walk.
template <class F>
void forObjectInstances(std::int32_t who, F&& f)
{
    IWorld* world = RUN_WORLD;
    if (!world) return;
    const std::int32_t count = world->objectCount(who);
    for (std::int32_t p = 0; p < count; ++p) {
        CInstance* inst = world->objectInstance(who, p);
        if (!inst || inst->MARKED()) continue;
        if (!f(inst)) return;
    }
}

// Runs an event's actions from the first; the running-event globals are the caller's.
// Changes the actions asked for to their own event land when it returns; events decide
// which objects the lists hold, so those are made again then.
// An action that runs out of memory ends the game with a fatal error naming it: the event
// (and every event it runs in) stops, and the game ends after the step.
void runActions(CInstance* self, CInstance* other, CEvent& event)
{
    event.BEGINRUN();
    try {
        for (std::int32_t i = 0; i < event.E_NUMBER();) i = HANDLEACTION(self, other, event, i);
    } catch (const std::bad_alloc&) {
        ERROR_SHOW_ACTION(OUT_OF_MEMORY, true);
    }
    if (event.ENDRUN()) CREATE_OBJECT_LISTS();
}

// Saves the running-event globals, sets them, and puts them back when it goes.
class CRunningEvent {
public:
    CRunningEvent(std::int32_t object, std::int32_t type, std::int32_t number)
        : context(ERROR_CONTEXT()),
          saved{context.CURRENT_OBJECT, context.CURRENT_EVENT_TYPE, context.CURRENT_EVENT_NUMBER}
    {
        context.CURRENT_OBJECT = object;
        context.CURRENT_EVENT_TYPE = type;
        context.CURRENT_EVENT_NUMBER = number;
    }
    ~CRunningEvent()
    {
        context.CURRENT_OBJECT = saved[0];
        context.CURRENT_EVENT_TYPE = saved[1];
        context.CURRENT_EVENT_NUMBER = saved[2];
    }
    CRunningEvent(const CRunningEvent&) = delete;
    CRunningEvent& operator=(const CRunningEvent&) = delete;

private:
    RErrorContext& context;
    std::int32_t saved[3];
};

// A plain action at I, already known to be in the list with no room change pending: the
// index of the next action, or ACTION_STOP.
[[gnu::always_inline]] inline std::int32_t performNormal(CInstance* self, CInstance* other, CAction& a, std::int32_t i)
{
    ERROR_CONTEXT().CURRENT_ACTION_INDEX = i;
    if (a.ACT_KIND == ACTION_EXIT) return ACTION_STOP;
    const std::int32_t who = a.ACT_USEAPPLYTO ? a.ACT_WHO : DESIGNATOR_SELF;
    if (who == DESIGNATOR_SELF) {
        PERFORM_ACTION_NORMAL(self, other, a);
    } else if (who == DESIGNATOR_OTHER) {
        PERFORM_ACTION_NORMAL(other, self, a);
    } else if (who >= 0 && who < OBJECT_NUMBER()) {
        forObjectInstances(who, [&](CInstance* inst) {
            PERFORM_ACTION_NORMAL(inst, other, a);
            return !pending();
        });
    }
    return pending() ? ACTION_STOP : i + 1;
}

}  // namespace

std::int32_t HANDLEACTION(CInstance* self, CInstance* other, const CEvent& event, std::int32_t i)
{
    if (i < 0 || i >= event.E_NUMBER() || pending()) return ACTION_STOP;
    CAction& a = actionAt(event, i);
    std::int32_t next;
    if (a.ACT_KIND == ACTION_BEGIN || a.ACT_KIND == ACTION_REPEAT || a.ACT_ISQUESTION) {
        // Blocks and questions nest by calling back here; a list nested deeper than the
        // stack allows ends the event.
        if (!CODE_STACK_FITS(1)) {
            ERROR_CONTEXT().CURRENT_ACTION_INDEX = i;
            ERROR_SHOW_ACTION(RECURSION_TOO_DEEP, false);
            return ACTION_STOP;
        }
        if (a.ACT_KIND == ACTION_BEGIN) next = HANDLEBLOCK(self, other, event, i);
        else if (a.ACT_KIND == ACTION_REPEAT) next = HANDLEREPEAT(self, other, event, i);
        else next = HANDLECONDITION(self, other, event, i);
    } else {
        next = performNormal(self, other, a, i);
    }
    return pending() ? ACTION_STOP : next;
}

std::int32_t HANDLEBLOCK(CInstance* self, CInstance* other, const CEvent& event, std::int32_t i)
{
    std::int32_t j = i + 1;
    while (j < event.E_NUMBER() && actionAt(event, j).ACT_KIND != ACTION_END) {
        j = HANDLEACTION(self, other, event, j);
        if (j == ACTION_STOP || pending()) return ACTION_STOP;
    }
    return j + 1;
}

std::int32_t HANDLENORMALACTION(CInstance* self, CInstance* other, const CEvent& event, std::int32_t i)
{
    if (i < 0 || i >= event.E_NUMBER() || pending()) return ACTION_STOP;
    return performNormal(self, other, actionAt(event, i), i);
}

std::int32_t HANDLECONDITION(CInstance* self, CInstance* other, const CEvent& event, std::int32_t i)
{
    if (i < 0 || i >= event.E_NUMBER() || pending()) return ACTION_STOP;
    ERROR_CONTEXT().CURRENT_ACTION_INDEX = i;
    CAction& a = actionAt(event, i);
    const std::int32_t who = a.ACT_USEAPPLYTO ? a.ACT_WHO : DESIGNATOR_SELF;
    bool answer = true;
    if (who == DESIGNATOR_SELF) {
        answer = PERFORM_ACTION_QUESTION(self, other, a);
    } else if (who == DESIGNATOR_OTHER) {
        answer = PERFORM_ACTION_QUESTION(other, self, a);
    } else if (who >= 0 && who < OBJECT_NUMBER()) {
        // Every instance must answer yes; the first no ends the walk.
        forObjectInstances(who, [&](CInstance* inst) {
            answer = PERFORM_ACTION_QUESTION(inst, other, a);
            return answer && !pending();
        });
    }
    if (pending()) return ACTION_STOP;
    std::int32_t next = answer ? HANDLEACTION(self, other, event, i + 1) : SKIPACTION(event, i + 1);
    if (next < event.E_NUMBER() && actionAt(event, next).ACT_KIND == ACTION_ELSE)
        next = answer ? SKIPACTION(event, next + 1) : HANDLEACTION(self, other, event, next + 1);
    return pending() ? ACTION_STOP : next;
}

std::int32_t HANDLEREPEAT(CInstance* self, CInstance* other, const CEvent& event, std::int32_t i)
{
    if (i < 0 || i >= event.E_NUMBER() || pending()) return ACTION_STOP;
    ERROR_CONTEXT().CURRENT_ACTION_INDEX = i;
    CAction& a = actionAt(event, i);
    RValue value = a.ACT_ARGVALUE[0];
    if (CCode* code = a.ACT_ARGCODE[0].get()) CODE_EXECUTE(self, other, *code, value);
    if (pending()) return ACTION_STOP;
    // Rounded halves to even (the default rounding mode); a NaN repeats nothing.
    const double count = std::nearbyint(value.VAL);
    if (!(count >= 1)) return SKIPACTION(event, i + 1);
    for (double k = 0; k < count; ++k) {
        const std::int32_t r = HANDLEACTION(self, other, event, i + 1);
        if (r == ACTION_STOP || pending()) return ACTION_STOP;
    }
    return SKIPACTION(event, i + 1);
}

CEvent* FIND_EVENT(std::int32_t o, std::int32_t type, std::int32_t number, std::int32_t& defining)
{
    defining = o;
    const CObject* object = OBJECT_DATA(o);
    return object ? object->FINDEVENT(o, type, number, defining) : nullptr;
}

void PERFORM_EVENT_ACTIONS(CInstance* self, CInstance* other, CEvent& event, std::int32_t owner, std::int32_t type,
                           std::int32_t number)
{
    CRunningEvent running(owner, type, number);
    runActions(self, other, event);
}

void PERFORM_EVENT_OBJECT(CInstance* self, CInstance* other, std::int32_t o, std::int32_t type, std::int32_t number)
{
    if (pending()) return;
    std::int32_t defining = o;
    CEvent* event = FIND_EVENT(o, type, number, defining);
    if (!event) return;
    PERFORM_EVENT_ACTIONS(self, other, *event, defining, type, number);
}

void PERFORM_EVENT(CInstance* self, CInstance* other, std::int32_t type, std::int32_t number)
{
    if (!self || pending()) return;
    PERFORM_EVENT_OBJECT(self, other, self->I_OBJECTINDEX, type, number);
}

void PERFORM_EVENT_ALL(std::int32_t type, std::int32_t number)
{
    IWorld* world = RUN_WORLD;
    if (!world || pending()) return;
    const std::int32_t count = world->instanceCount();
    for (std::int32_t p = 0; p < count; ++p) {
        CInstance* inst = world->instanceAt(p);
        if (!inst || inst->MARKED()) continue;
        PERFORM_EVENT_OBJECT(inst, inst, inst->I_OBJECTINDEX, type, number);
    }
}

void EVENT_INHERITED(CInstance* self, CInstance* other)
{
    const RErrorContext& context = ERROR_CONTEXT();
    const CObject* object = OBJECT_DATA(context.CURRENT_OBJECT);
    if (!object || !OBJECT_EXISTS(object->O_PARENT)) return;
    PERFORM_EVENT_OBJECT(self, other, object->O_PARENT, context.CURRENT_EVENT_TYPE, context.CURRENT_EVENT_NUMBER);
}

}  // namespace quon
