// Instance_Links.cpp: the links of the running game, wired to the real registries and
// the event dispatch; tests swap in small worlds of their own.
#include "Instance/Instance_Links.h"

#include "Background/Background_Main.h"
#include "Event/Event_Main.h"
#include "Object/Object_Main.h"
#include "Path/Path_Main.h"
#include "Sprite/Sprite_Main.h"

namespace quon {

namespace {

// When the object does not exist, out keeps what the caller had in it; only the return value tells
// the two cases apart.
bool objectOf(std::int32_t index, RObjectLink& out)
{
    const CObject* o = OBJECT_DATA(index);
    if (!o) return false;
    out.sprite = o->O_SPRITEINDEX;
    out.mask = o->O_MASK;
    out.depth = o->O_DEPTH;
    out.parent = o->O_PARENT;
    out.solid = o->O_SOLID;
    out.visible = o->O_VISIBLE;
    out.persistent = o->O_PERSISTENT;
    return true;
}

double pathLength(std::int32_t index)
{
    const common::CPath* p = PATH_DATA(index);
    // A missing path has length 0, which callers of the link read as no path.
    return p ? p->I_LENGTH() : 0;
}

void pathPoint(std::int32_t index, double t, double& x, double& y, double& speed)
{
    // For a missing path x, y and speed stay untouched, so the caller must give them values
    // beforehand.
    if (const common::CPath* p = PATH_DATA(index)) p->GETPOSITION(t, x, y, speed);
}

RWorldLinks gameLinks()
{
    RWorldLinks l;
    // The lambdas capture nothing, so they convert to the plain function pointers the links hold.
    l.SPRITE = [](std::int32_t i) -> const CSprite* { return SPRITE_DATA(i); };
    l.BACKGROUND = [](std::int32_t i) -> const CBackground* { return BACKGROUND_DATA(i); };
    l.OBJECT = objectOf;
    l.OBJECT_NUMBER = OBJECT_NUMBER;
    l.PATH_LENGTH = pathLength;
    l.PATH_POINT = pathPoint;
    l.PERFORM_EVENT_ALL = PERFORM_EVENT_ALL;
    return l;
}

}  // namespace

RWorldLinks& WORLD_LINKS()
{
    // Built on the first call and handed out by reference, so a link replaced by one caller is
    // replaced for all later ones.
    static RWorldLinks links = gameLinks();
    return links;
}

}  // namespace quon
