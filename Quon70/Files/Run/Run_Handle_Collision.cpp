// Run_Handle_Collision.cpp: collision events between the instances of each pair of objects.
// The broad phase searches the second object's boxes in the order the room keeps for them
// (CBoxOrder), so each instance of the first object tests only the boxes that can reach
// it, however large the room; events still run in list order. After an event only the
// boxes it changed are moved in the order. The pair the other way round (b meeting a after
// a meeting b) turns the first pair's answers round while nothing has changed since.
#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "Event/Event_Main.h"
#include "Instance/Instance_Class.h"
#include "Run/Run_Handle.h"

namespace quon {

namespace {

// How many instances ahead the walk fetches those it will read, and those they meet: a
// fetch from memory takes as long as passing over a score of instances that meet none.
constexpr std::int32_t kFetchAhead = 24;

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
    if (!b || a->MARKED() || !a->COLLISION_INSTANCE(*b, true)) return false;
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

// The boxes of objects' lists that the walk's pairs read (an order's take, or its search
// ahead for the askers), with the room's lists version and the box watch's count when
// read: while neither moved, the boxes stand, and a later pair of the same walk uses them
// rather than reading every instance again (with pairs both ways, as a meets b and b
// meets a, that halves what the walk reads). Held for one walk: the box watch counts
// only while a pair runs, and nothing runs between two pairs.
class CKnownBoxes {
public:
    std::span<const common::TRect> of(const CRoom& room, std::int32_t object) const
    {
        for (const RKnown& k : known) {
            if (k.object != object || k.version != room.listsVersion() || k.changes != INSTANCE_BOX_WATCH.changes)
                continue;
            const CBoxOrder* order = room.keptBoxesOf(k.order);
            if (!order) return {};
            return k.asked ? order->askedBoxes() : order->takenBoxes();
        }
        return {};
    }
    // Right after the order of object ORDER took (ASKED false) or searched ahead for
    // (ASKED true) the list of OBJECT: what that order held before is gone.
    void note(const CRoom& room, std::int32_t object, std::int32_t order, bool asked)
    {
        std::erase_if(known, [&](const RKnown& k) {
            return k.object == object || (k.order == order && k.asked == asked);
        });
        known.push_back({object, order, asked, room.listsVersion(), INSTANCE_BOX_WATCH.changes});
    }

private:
    struct RKnown {
        std::int32_t object, order;
        bool asked;
        std::uint64_t version, changes;
    };
    std::vector<RKnown> known;
};

// The answers the walk's searches ahead left in the orders: the order of object ORDER
// holds, for the boxes of ASKERS' list, those of its boxes that reach each, as of the
// room's lists version and the box watch's count then. While neither moved, the pair the
// other way round (ASKERS' object meeting ORDER's) turns them round rather than taking its
// order and searching again. Held for one walk, as the known boxes.
class CKnownAnswers {
public:
    bool hold(const CRoom& room, std::int32_t askers, std::int32_t order) const
    {
        return std::any_of(answers.begin(), answers.end(), [&](const RAnswers& a) {
            return a.askers == askers && a.order == order && a.version == room.listsVersion() &&
                   a.changes == INSTANCE_BOX_WATCH.changes;
        });
    }
    // Right after the order of object ORDER searched ahead for, or turned answers to, the
    // list of ASKERS; HOLDS false when the search failed and left none.
    void note(const CRoom& room, std::int32_t askers, std::int32_t order, bool holds)
    {
        std::erase_if(answers, [&](const RAnswers& a) { return a.order == order; });
        if (holds) answers.push_back({askers, order, room.listsVersion(), INSTANCE_BOX_WATCH.changes});
    }

private:
    struct RAnswers {
        std::int32_t askers, order;
        std::uint64_t version, changes;
    };
    std::vector<RAnswers> answers;
};

// After events: the boxes they changed moved to their places; all of them taken again
// when the room's lists changed.
void refreshBoxes(CRoom& room, CBoxOrder& boxes, std::int32_t object)
{
    std::vector<CInstance*>& changed = INSTANCE_BOX_WATCH.changed;
    if (!boxes.takenAt(room.listsVersion())) {
        room.boxesOf(object);
        changed.clear();
        return;
    }
    for (const CInstance* inst : changed) boxes.moveBox(*inst);
    changed.clear();
}

// Collisions of a with the object's instances from position first on, one by one.
void collideFrom(const CRoom& room, CInstance* a, std::int32_t object, std::int32_t first, std::int32_t count)
{
    for (std::int32_t j = first; j < count; ++j) collide(a, room.OBJ_INSTANCE(object, j));
}

// Fetches ahead the lines of an instance a collision reads or writes: the box, the flags,
// and the direction and speed that a change of speed in an event writes.
void fetchAhead(const CInstance* inst)
{
    if (!inst) return;
    __builtin_prefetch(&inst->I_BBOX);
    __builtin_prefetch(&inst->I_MASKINDEX);
    __builtin_prefetch(&inst->I_DIRECTION);
}

void pairWithSweep(CRoom& room, const TCOLPAIR pair, CKnownBoxes& known, CKnownAnswers& answers)
{
    const CWatchBoxes watch;
    const std::int32_t countA = room.OBJ_NUMBER(pair.OBJ1);
    // With the pair the other way round's answers standing, they are turned round and the
    // second object's order is not taken (until an event changes something).
    const bool turned = pair.OBJ1 != pair.OBJ2 && answers.hold(room, pair.OBJ2, pair.OBJ1);
    CBoxOrder& boxes = turned ? room.heldBoxesOf(pair.OBJ2) : room.boxesOf(pair.OBJ2, known.of(room, pair.OBJ2));
    bool searchedAhead = true;
    if (turned) {
        boxes.turnAnswers(*room.keptBoxesOf(pair.OBJ1));
    } else {
        known.note(room, pair.OBJ2, pair.OBJ2, false);
        // Every box of the first object is searched for at once, in an order of places;
        // the answers hold until an event changes a box or a list.
        searchedAhead = boxes.searchAhead(room.instancesOf(pair.OBJ1), boxes.size(), known.of(room, pair.OBJ1));
        known.note(room, pair.OBJ1, pair.OBJ2, true);
    }
    answers.note(room, pair.OBJ1, pair.OBJ2, searchedAhead);
    // The room's lists version the answers, or the order's take, stand at.
    std::uint64_t held = room.listsVersion();
    for (std::int32_t i = 0; i < countA; ++i) {
        // Most instances reach no box: those are passed over without reading them, and
        // the next ones that reach one are fetched ahead, with the instances they reach.
        if (searchedAhead) {
            if (i + kFetchAhead < countA && !boxes.found(i + kFetchAhead).empty()) {
                fetchAhead(room.OBJ_INSTANCE(pair.OBJ1, i + kFetchAhead));
                for (const std::int32_t j : boxes.found(i + kFetchAhead)) fetchAhead(room.OBJ_INSTANCE(pair.OBJ2, j));
            }
            if (boxes.found(i).empty()) continue;
        }
        CInstance* a = room.OBJ_INSTANCE(pair.OBJ1, i);
        if (!a || a->MARKED() || !a->collisionSprite()) continue;
        // Instances made by this walk's events wait for the next step.
        const std::int32_t countB = room.OBJ_NUMBER(pair.OBJ2);
        std::span<const std::int32_t> hits = searchedAhead ? boxes.found(i) : boxes.reaching(a->I_BBOX, countB);
        for (std::size_t k = 0; k < hits.size();) {
            const std::int32_t j = hits[k++];
            if (!collide(a, room.OBJ_INSTANCE(pair.OBJ2, j))) continue;
            if (INSTANCE_BOX_WATCH.changed.empty() && room.listsVersion() == held) continue;
            // The events moved something: mend the boxes (an order that turned answers
            // stands at no version, and is taken) and go on past j.
            searchedAhead = false;
            refreshBoxes(room, boxes, pair.OBJ2);
            held = room.listsVersion();
            hits = boxes.reaching(a->I_BBOX, countB);
            k = static_cast<std::size_t>(std::upper_bound(hits.begin(), hits.end(), j) - hits.begin());
        }
    }
}

}  // namespace

void HANDLECOLLISION()
{
    CRoom* room = RUN_ROOM;
    if (!room) return;
    const std::int32_t pairs = OBJ_COL_NUMB;
    CKnownBoxes known;
    CKnownAnswers answers;
    for (std::int32_t p = 0; p < pairs && p < static_cast<std::int32_t>(OBJ_COL_PAIRS.size()); ++p) {
        const TCOLPAIR pair = OBJ_COL_PAIRS[p];
        if (COLLISION_BROADPHASE) {
            pairWithSweep(*room, pair, known, answers);
            continue;
        }
        const std::int32_t countA = room->OBJ_NUMBER(pair.OBJ1);
        for (std::int32_t i = 0; i < countA; ++i) {
            CInstance* a = room->OBJ_INSTANCE(pair.OBJ1, i);
            if (a && !a->MARKED()) collideFrom(*room, a, pair.OBJ2, 0, room->OBJ_NUMBER(pair.OBJ2));
        }
    }
}

}  // namespace quon
