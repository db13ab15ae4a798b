// Run_Handle_Others.cpp: step, time-line, alarm and other events.
#include <exception>
#include <string>

#include "Event/Event_Main.h"
#include "Instance/Instance_Class.h"
#include "Run/Run_Handle.h"
#include "SDL/SDL_Logger.h"
#include "TimeLine/TimeLine_Main.h"

namespace quon {

// Raises the step, time-line, alarm and area events for the room's instances. Most handlers go
// through WALK_EVENT and decide in the callback whether the event is due, while time lines walk
// the room's own list because one advance can run several moments. HANDLEOTHER builds rectangles
// from the room and its visible views and has raiseWhere test instances against them.
void HANDLESTEP(std::int32_t number)
{
    WALK_EVENT(common::EV_STEP, number, [number](CInstance& inst) {
        try {
            PERFORM_EVENT(&inst, &inst, common::EV_STEP, number);
        } catch (const std::exception& e) {
            // Caught inside the callback, so one instance's failure does not stop the walk for the
            // others.
            common::LOGERROR(std::string(e.what()) + ", Event Kind : " + std::to_string(number), "HandleStep");
        }
    });
}

void HANDLETIMELINE()
{
    CRoom* room = RUN_ROOM;
    // A game that holds no time line has none for an instance to follow: no walk.
    if (!room || TIMELINE_NUMBER() == 0) return;
    // Read once, so positions added to the list by a moment's code are not visited in this step.
    const std::int32_t count = room->R_NUMB();
    for (std::int32_t i = 0; i < count; ++i) {
        CInstance* inst = room->GETINSTANCE(i);
        if (!inst || inst->MARKED() || inst->I_TIMELINEINDEX < 0) continue;
        // Kept in a local, so the loop below stays on this line even if a moment gives the
        // instance another one.
        const std::int32_t t = inst->I_TIMELINEINDEX;
        const CTimeLine* line = TIMELINE_DATA(t);
        if (!line) continue;
        const std::int32_t first = line->FINDLARGER(inst->I_TIMELINEPOSITION);
        // Advanced before the moments run, so their code sees the new position and can overwrite
        // it. With answers 2 before and 4 after, moments 2 and 3 run; at speed 0 both answers
        // agree and none does.
        inst->I_TIMELINEPOSITION += inst->I_TIMELINESPEED;
        const std::int32_t last = line->FINDLARGER(inst->I_TIMELINEPOSITION);
        for (std::int32_t m = first; m < last; ++m) PERFORM_EVENT_TIMELINE(inst, inst, t, m);
    }
}

void HANDLEALARM()
{
    for (std::int32_t a = 0; a < 12; ++a) {
        WALK_EVENT(common::EV_ALARM, a, [a](CInstance& inst) {
            // A timer of 1 drops to 0 and fires; the next step takes it to -1, where it rests. One
            // set to 0 passes to -1 without firing.
            if (inst.I_TIMER[a] < 0) return;
            --inst.I_TIMER[a];
            if (inst.I_TIMER[a] == 0) PERFORM_EVENT(&inst, &inst, common::EV_ALARM, a);
        });
    }
}

namespace {

// Whether the instance lies wholly outside, or crosses the edge of, a rectangle; without
// a shape its position decides both.
struct RArea {
    double left, top, right, bottom;
};

bool hasShape(const CInstance& inst) { return inst.collisionSprite() != nullptr; }

bool outside(const CInstance& inst, const RArea& a)
{
    if (!hasShape(inst)) return inst.I_X < a.left || inst.I_X > a.right || inst.I_Y < a.top || inst.I_Y > a.bottom;
    const auto& b = inst.I_BBOX;
    // Strict comparisons: with a right edge of 640, a box whose left is 640 still counts as inside
    // and 641 is outside.
    return b.right < a.left || b.left > a.right || b.bottom < a.top || b.top > a.bottom;
}

bool crossing(const CInstance& inst, const RArea& a)
{
    if (!hasShape(inst)) return outside(inst, a);
    const auto& b = inst.I_BBOX;
    // Also true for a box wholly outside, so such an instance gets the boundary event as well as
    // the outside one.
    return b.left < a.left || b.right > a.right || b.top < a.top || b.bottom > a.bottom;
}

void raiseWhere(std::int32_t number, const RArea& area, bool (*test)(const CInstance&, const RArea&))
{
    WALK_EVENT(common::EV_OTHER, number, [&](CInstance& inst) {
        if (test(inst, area)) PERFORM_EVENT(&inst, &inst, common::EV_OTHER, number);
    });
}

}  // namespace

void HANDLEOTHER()
{
    CRoom* room = RUN_ROOM;
    if (!room) return;
    const RArea whole{0, 0, static_cast<double>(room->R_WIDTH), static_cast<double>(room->R_HEIGHT)};
    raiseWhere(common::EV_OUTSIDE, whole, outside);
    raiseWhere(common::EV_BOUNDARY, whole, crossing);
    if (!room->R_ENABLEVIEWS) return;
    // Every view's outside event first, then every view's boundary event.
    for (std::int32_t first : {common::EV_OUTSIDE_VIEW0, common::EV_BOUNDARY_VIEW0}) {
        for (std::int32_t v = 0; v < ROOM_VIEWS; ++v) {
            const CView& view = room->R_VIEW[v];
            if (!view.VISIBLE) continue;
            // Copied for each view and pass: an event that moves the view leaves the current
            // walk's rectangle alone, but a later pass sees the move.
            const RArea a{static_cast<double>(view.XVIEW), static_cast<double>(view.YVIEW),
                          static_cast<double>(view.XVIEW + view.WVIEW), static_cast<double>(view.YVIEW + view.HVIEW)};
            raiseWhere(first + v, a, first == common::EV_OUTSIDE_VIEW0 ? outside : crossing);
        }
    }
}

}  // namespace quon
