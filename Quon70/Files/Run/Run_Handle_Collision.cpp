// Run_Handle_Collision.cpp: collision events between the instances of each pair of objects.
// The broad phase sorts the second object's boxes into bands by their top edge and within a
// band by their left edge, so each instance of the first object tests only the boxes that
// can reach it, however large the room; events still run in list order. After an event
// only the boxes it changed are moved in the sorted order.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "Event/Event_Main.h"
#include "Instance/Instance_Class.h"
#include "Run/Run_Handle.h"

namespace quon {

namespace {

struct RBox {
    std::int64_t key;  // band, then left edge: the sort order
    common::TRect box;
    std::int32_t index;  // in the object's instance list
};

// Reused from step to step, so its memory is kept.
struct RSweep {
    std::vector<CInstance*> instances;
    std::vector<RBox> byLeft;
    std::vector<std::int32_t> hits;
    // At least the widest and the tallest box: larger bounds only make the search start
    // earlier.
    std::int32_t widest = 0, tallest = 0;
    // Fixed for a walk: a box moved by an event keeps to the same bands.
    std::int64_t bandHeight = 64;
    // Made when the first event of a walk changes a box: where each instance's entry is
    // in byLeft, and the instances by address with their list positions.
    bool indexed = false;
    std::vector<std::int32_t> entryOf;
    std::vector<std::pair<const CInstance*, std::int32_t>> byAddress;
};
RSweep sweep;

// Watches boxes for the time of one walk.
class CWatchBoxes {
public:
    CWatchBoxes()
    {
        INSTANCE_BOX_WATCH.on = true;
        INSTANCE_BOX_WATCH.changed.clear();
    }
    ~CWatchBoxes()
    {
        INSTANCE_BOX_WATCH.on = false;
        INSTANCE_BOX_WATCH.changed.clear();
    }
    CWatchBoxes(const CWatchBoxes&) = delete;
    CWatchBoxes& operator=(const CWatchBoxes&) = delete;
};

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
std::int64_t bandOf(std::int64_t y)
{
    const std::int64_t h = sweep.bandHeight;
    return y >= 0 ? y / h : -((-y + h - 1) / h);
}

std::int64_t keyOf(std::int64_t band, std::int64_t left)
{
    return band * (std::int64_t{1} << 32) + (left - INT32_MIN);
}

void setBox(RBox& entry, const common::TRect& box)
{
    entry.box = box;
    entry.key = keyOf(bandOf(box.top), box.left);
    sweep.widest = std::max(sweep.widest, box.right - box.left);
    sweep.tallest = std::max(sweep.tallest, box.bottom - box.top);
}

void takeBoxes(const CRoom& room, std::int32_t object)
{
    const std::int32_t count = room.OBJ_NUMBER(object);
    sweep.instances.resize(static_cast<std::size_t>(count));
    sweep.byLeft.resize(static_cast<std::size_t>(count));
    sweep.widest = sweep.tallest = 0;
    auto boxOf = [](const CInstance* inst) {
        return inst ? inst->I_BBOX : common::TRect{FAR_BOX, FAR_BOX, FAR_BOX, FAR_BOX};
    };
    for (std::int32_t j = 0; j < count; ++j) {
        CInstance* inst = room.OBJ_INSTANCE(object, j);
        sweep.instances[j] = inst;
        sweep.tallest = std::max(sweep.tallest, boxOf(inst).bottom - boxOf(inst).top);
    }
    // Bands a few boxes high: a search then looks at two or three of them.
    sweep.bandHeight = std::max<std::int64_t>(64, 2 * (std::int64_t{sweep.tallest} + 1));
    for (std::int32_t j = 0; j < count; ++j) {
        sweep.byLeft[j].index = j;
        setBox(sweep.byLeft[j], boxOf(sweep.instances[j]));
    }
    std::sort(sweep.byLeft.begin(), sweep.byLeft.end(), [](const RBox& x, const RBox& y) { return x.key < y.key; });
    sweep.indexed = false;
}

void indexBoxes()
{
    const std::size_t count = sweep.instances.size();
    sweep.entryOf.resize(count);
    for (std::size_t k = 0; k < count; ++k) sweep.entryOf[sweep.byLeft[k].index] = static_cast<std::int32_t>(k);
    sweep.byAddress.clear();
    for (std::size_t j = 0; j < count; ++j)
        if (sweep.instances[j]) sweep.byAddress.emplace_back(sweep.instances[j], static_cast<std::int32_t>(j));
    std::sort(sweep.byAddress.begin(), sweep.byAddress.end());
    sweep.indexed = true;
}

// Takes the instance's box again and moves its entry to its place in the order.
void moveBox(const CInstance& inst)
{
    const auto found = std::lower_bound(sweep.byAddress.begin(), sweep.byAddress.end(),
                                        std::pair<const CInstance*, std::int32_t>{&inst, INT32_MIN});
    if (found == sweep.byAddress.end() || found->first != &inst) return;
    std::size_t at = static_cast<std::size_t>(sweep.entryOf[found->second]);
    RBox moving = sweep.byLeft[at];
    setBox(moving, inst.I_BBOX);
    auto place = [](std::size_t k, const RBox& b) {
        sweep.byLeft[k] = b;
        sweep.entryOf[b.index] = static_cast<std::int32_t>(k);
    };
    for (; at > 0 && sweep.byLeft[at - 1].key > moving.key; --at) place(at, sweep.byLeft[at - 1]);
    for (; at + 1 < sweep.byLeft.size() && sweep.byLeft[at + 1].key < moving.key; ++at)
        place(at, sweep.byLeft[at + 1]);
    place(at, moving);
}

// After events: the boxes they changed moved to their places; all of them taken again
// when the object's list changed length.
void refreshBoxes(const CRoom& room, std::int32_t object)
{
    std::vector<CInstance*>& changed = INSTANCE_BOX_WATCH.changed;
    if (room.OBJ_NUMBER(object) != static_cast<std::int32_t>(sweep.instances.size())) {
        takeBoxes(room, object);
        changed.clear();
        return;
    }
    if (changed.empty()) return;
    if (!sweep.indexed) indexBoxes();
    for (const CInstance* inst : changed) moveBox(*inst);
    changed.clear();
}

// Collisions of a with the object's instances from position first on, one by one.
void collideFrom(const CRoom& room, CInstance* a, std::int32_t object, std::int32_t first, std::int32_t count)
{
    for (std::int32_t j = first; j < count; ++j) collide(a, room.OBJ_INSTANCE(object, j));
}

// The positions below count of the instances whose boxes overlap a's box, in list order.
void reaching(const CInstance& a, std::int32_t count)
{
    sweep.hits.clear();
    if (sweep.byLeft.empty()) return;
    const common::TRect& box = a.I_BBOX;
    const std::int64_t from = std::max<std::int64_t>(std::int64_t{box.left} - sweep.widest, INT32_MIN);
    // Only bands that hold boxes, so that a very tall box does not walk empty ones.
    const std::int64_t lastBand = std::min(bandOf(box.bottom), bandOf(sweep.byLeft.back().box.top));
    std::int64_t band = std::max(bandOf(std::int64_t{box.top} - sweep.tallest), bandOf(sweep.byLeft.front().box.top));
    for (; band <= lastBand; ++band) {
        const std::int64_t end = keyOf(band, box.right);
        auto it = std::lower_bound(sweep.byLeft.begin(), sweep.byLeft.end(), keyOf(band, from),
                                   [](const RBox& x, std::int64_t v) { return x.key < v; });
        for (; it != sweep.byLeft.end() && it->key <= end; ++it) {
            const common::TRect& b = it->box;
            if (b.right >= box.left && b.bottom >= box.top && b.top <= box.bottom && it->index < count)
                sweep.hits.push_back(it->index);
        }
    }
    std::sort(sweep.hits.begin(), sweep.hits.end());
}

void pairWithSweep(const CRoom& room, const TCOLPAIR pair)
{
    const CWatchBoxes watch;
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
            // The events may have moved anything: mend the boxes and go on past j.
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
