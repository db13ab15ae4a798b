// Run_Handle_Collision.cpp: collision events between the instances of each pair of objects.
// The broad phase sorts the second object's boxes by their left edge, so each instance of
// the first object tests only the boxes that can reach it; events still run in list order.
#include <algorithm>
#include <vector>

#include "Event/Event_Main.h"
#include "Instance/Instance_Class.h"
#include "Run/Run_Handle.h"

namespace quon {

namespace {

struct RBox {
    std::int32_t left, right;
    std::int32_t index;  // in the object's instance list
};

// Reused from step to step, so its memory is kept.
struct RSweep {
    std::vector<CInstance*> instances;
    std::vector<RBox> byLeft;
    std::vector<std::int32_t> hits;
    std::int32_t widest = 0;
};
RSweep sweep;

void moveBack(CInstance& i)
{
    i.SETPOSITION(i.I_XPREVIOUS, i.I_YPREVIOUS);
    i.SET_PATHPOSITION(i.I_PATHPOSITIONPREVIOUS);
}

// The collision of a with b: solid move-back, both events, the solid retry. True when
// they met (events may then have moved, made or changed instances).
bool collide(CInstance* a, CInstance* b)
{
    if (!b || a->I_MARKED || !a->COLLISION_INSTANCE(*b, true)) return false;
    if (a->I_SOLID || b->I_SOLID) {
        moveBack(*a);
        moveBack(*b);
    }
    PERFORM_EVENT(a, b, common::EV_COLLISION, b->I_OBJECTINDEX);
    PERFORM_EVENT(b, a, common::EV_COLLISION, a->I_OBJECTINDEX);
    if (a->I_SOLID || b->I_SOLID) {
        for (CInstance* c : {a, b}) {
            c->ADAPT_PATH();
            c->SETPOSITION(c->I_X + c->I_HSPEED, c->I_Y + c->I_VSPEED);
        }
        if (a->COLLISION_INSTANCE(*b, true)) {
            moveBack(*a);
            moveBack(*b);
        }
    }
    return true;
}

// The instances of the object and their boxes by left edge (all of them, so that a refresh
// after events finds every instance in place).
void takeBoxes(const CRoom& room, std::int32_t object)
{
    const std::int32_t count = room.OBJ_NUMBER(object);
    sweep.instances.resize(static_cast<std::size_t>(count));
    sweep.byLeft.resize(static_cast<std::size_t>(count));
    sweep.widest = 0;
    for (std::int32_t j = 0; j < count; ++j) {
        CInstance* inst = room.OBJ_INSTANCE(object, j);
        sweep.instances[j] = inst;
        const common::TRect box = inst ? inst->I_BBOX : common::TRect{FAR_BOX, FAR_BOX, FAR_BOX, FAR_BOX};
        sweep.byLeft[j] = {box.left, box.right, j};
        sweep.widest = std::max(sweep.widest, box.right - box.left);
    }
    std::sort(sweep.byLeft.begin(), sweep.byLeft.end(), [](const RBox& x, const RBox& y) { return x.left < y.left; });
}

// After events: the boxes read again where they lie, and the nearly sorted order mended.
void refreshBoxes(const CRoom& room, std::int32_t object)
{
    if (room.OBJ_NUMBER(object) != static_cast<std::int32_t>(sweep.instances.size())) {
        takeBoxes(room, object);
        return;
    }
    sweep.widest = 0;
    for (RBox& b : sweep.byLeft) {
        const CInstance* inst = sweep.instances[b.index];
        const common::TRect box = inst ? inst->I_BBOX : common::TRect{FAR_BOX, FAR_BOX, FAR_BOX, FAR_BOX};
        b.left = box.left;
        b.right = box.right;
        sweep.widest = std::max(sweep.widest, box.right - box.left);
    }
    for (std::size_t k = 1; k < sweep.byLeft.size(); ++k) {
        const RBox moving = sweep.byLeft[k];
        std::size_t at = k;
        for (; at > 0 && sweep.byLeft[at - 1].left > moving.left; --at) sweep.byLeft[at] = sweep.byLeft[at - 1];
        sweep.byLeft[at] = moving;
    }
}

// Collisions of a with the object's instances from position first on, one by one.
void collideFrom(const CRoom& room, CInstance* a, std::int32_t object, std::int32_t first, std::int32_t count)
{
    for (std::int32_t j = first; j < count; ++j) collide(a, room.OBJ_INSTANCE(object, j));
}

// The positions below count of the instances whose boxes reach a's box sideways, in list
// order.
void reaching(const CInstance& a, std::int32_t count)
{
    sweep.hits.clear();
    const common::TRect& box = a.I_BBOX;
    const std::int64_t from = std::int64_t{box.left} - sweep.widest;
    auto it = std::lower_bound(sweep.byLeft.begin(), sweep.byLeft.end(), from,
                               [](const RBox& x, std::int64_t v) { return x.left < v; });
    for (; it != sweep.byLeft.end() && it->left <= box.right; ++it)
        if (it->right >= box.left && it->index < count) sweep.hits.push_back(it->index);
    std::sort(sweep.hits.begin(), sweep.hits.end());
}

void pairWithSweep(const CRoom& room, const TCOLPAIR pair)
{
    takeBoxes(room, pair.OBJ2);
    const std::int32_t countA = room.OBJ_NUMBER(pair.OBJ1);
    for (std::int32_t i = 0; i < countA; ++i) {
        CInstance* a = room.OBJ_INSTANCE(pair.OBJ1, i);
        if (!a || a->I_MARKED || !a->collisionSprite()) continue;
        // Instances made by this walk's events wait for the next step.
        const auto countB = static_cast<std::int32_t>(sweep.instances.size());
        reaching(*a, countB);
        for (std::size_t k = 0; k < sweep.hits.size();) {
            const std::int32_t j = sweep.hits[k++];
            if (!collide(a, sweep.instances[j])) continue;
            // The events may have moved anything: take the boxes again and go on past j.
            refreshBoxes(room, pair.OBJ2);
            reaching(*a, countB);
            k = static_cast<std::size_t>(std::upper_bound(sweep.hits.begin(), sweep.hits.end(), j) - sweep.hits.begin());
        }
    }
}

}  // namespace

void HANDLECOLLISION()
{
    CRoom* room = RUN_ROOM;
    if (!room) return;
    const std::int32_t pairs = OBJ_COL_NUMB;
    for (std::int32_t p = 0; p < pairs && p < static_cast<std::int32_t>(OBJ_COL_PAIRS.size()); ++p) {
        const TCOLPAIR pair = OBJ_COL_PAIRS[p];
        if (COLLISION_BROADPHASE) {
            pairWithSweep(*room, pair);
            continue;
        }
        const std::int32_t countA = room->OBJ_NUMBER(pair.OBJ1);
        for (std::int32_t i = 0; i < countA; ++i) {
            CInstance* a = room->OBJ_INSTANCE(pair.OBJ1, i);
            if (a && !a->I_MARKED) collideFrom(*room, a, pair.OBJ2, 0, room->OBJ_NUMBER(pair.OBJ2));
        }
    }
}

}  // namespace quon
