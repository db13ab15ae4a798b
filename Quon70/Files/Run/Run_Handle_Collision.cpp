// Run_Handle_Collision.cpp: collision events between the instances of each pair of objects.
#include "Event/Event_Main.h"
#include "Instance/Instance_Class.h"
#include "Run/Run_Handle.h"

namespace quon {

namespace {

void moveBack(CInstance& i)
{
    i.SETPOSITION(i.I_XPREVIOUS, i.I_YPREVIOUS);
    i.SET_PATHPOSITION(i.I_PATHPOSITIONPREVIOUS);
}

}  // namespace

void HANDLECOLLISION()
{
    CRoom* room = RUN_ROOM;
    if (!room) return;
    const std::int32_t pairs = OBJ_COL_NUMB;
    for (std::int32_t p = 0; p < pairs && p < static_cast<std::int32_t>(OBJ_COL_PAIRS.size()); ++p) {
        const TCOLPAIR pair = OBJ_COL_PAIRS[p];
        const std::int32_t countA = room->OBJ_NUMBER(pair.OBJ1);
        for (std::int32_t i = 0; i < countA; ++i) {
            CInstance* a = room->OBJ_INSTANCE(pair.OBJ1, i);
            if (!a || a->I_MARKED) continue;
            const std::int32_t countB = room->OBJ_NUMBER(pair.OBJ2);
            for (std::int32_t j = 0; j < countB; ++j) {
                CInstance* b = room->OBJ_INSTANCE(pair.OBJ2, j);
                if (!b || a->I_MARKED || !a->COLLISION_INSTANCE(*b, true)) continue;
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
            }
        }
    }
}

}  // namespace quon
