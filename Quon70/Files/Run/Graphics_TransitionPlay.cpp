// Graphics_TransitionPlay.cpp: a transition's life: the old room is drawn into one
// surface, the new room's first frame into a second, and the finish plays the frames.
#include "Run/Graphics_TransitionPlay.h"

#include "Event/Event_Main.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Transition.h"
#include "Run/Graphics_TransitionBind.h"
#include "Run/Run_DrawRoom.h"

namespace quon {

bool GR_TRANSITION_START(std::int32_t kind)
{
    TRANS_KIND = kind;
    if (!GR_TRANSITION_EXISTS(kind)) return true;
    std::int32_t w = 0, h = 0;
    GR_D3D_GET_REGION(w, h);
    SURF1 = GR_SURFACE_CREATE(w, h);
    if (SURF1 < 0) {
        TRANS_KIND = -1;
        return true;
    }
    GR_SURFACE_SET_TARGET(SURF1);
    // The old room is drawn as it stands, without the pending change.
    const std::int32_t pending = NEW_ROOM;
    NEW_ROOM = -1;
    DRAW_ROOM();
    NEW_ROOM = pending;
    SURF2 = GR_SURFACE_CREATE(w, h);
    if (SURF2 < 0) {
        TRANS_KIND = -1;
        GR_SURFACE_RESET_TARGET();
        GR_SURFACE_FREE(SURF1);
        SURF1 = -1;
        return true;
    }
    GR_SURFACE_SET_TARGET(SURF2);
    return true;
}

bool GR_TRANSITION_FINISH()
{
    if (!GR_TRANSITION_EXISTS(TRANS_KIND)) return GR_D3D_FINISH_FRAME();
    GR_SURFACE_RESET_TARGET();
    const std::int32_t steps = GR_TRANSITION_GETSTEPS();
    for (std::int32_t i = 0; i <= steps; ++i) {
        GR_D3D_START_FRAME();
        const double frac = double(i) / steps;
        if (TRANSFUNCTIONEXISTS(TRANS_KIND))
            TRANSFUNCTIONPERFORM(TRANS_KIND, frac);
        else
            TRANSBUILTINPERFORM(TRANS_KIND, frac);
        GR_WAITFORBLANK();
        GR_D3D_FINISH_FRAME();
    }
    if (SURF1 >= 0) GR_SURFACE_FREE(SURF1);
    if (SURF2 >= 0) GR_SURFACE_FREE(SURF2);
    SURF1 = SURF2 = -1;
    return false;
}

}  // namespace quon
