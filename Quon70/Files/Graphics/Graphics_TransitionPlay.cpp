// Graphics_TransitionPlay.cpp: a transition's life: the old room is drawn into one
// surface, the new room's first frame into a second, and the finish plays the frames.
#include "Graphics/Graphics_TransitionPlay.h"

#include <array>

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Event/Event_Main.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Transition.h"
#include "Instance/Instance_Class.h"
#include "Run/Run_DrawRoom.h"
#include "SDL/SDL_Logger.h"
#include "Script/Script_Main.h"

namespace quon {

namespace {

constexpr std::int32_t kFirstScriptId = 100000;
constexpr std::int32_t kFirstExtensionId = 500000;

}  // namespace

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

bool GR_TRANSITION_DEFINE(std::int32_t kind, const std::string& name)
{
    std::int32_t id = -1;
    // Only scripts and extension functions can draw a frame; a built-in's name binds nothing.
    if (!CODE_FUNCTION_FIND(name, id) || id < kFirstScriptId) return false;
    TRANSFUNCTIONADD(kind, name, id);
    return true;
}

void TRANSFUNCTIONPERFORM(std::int32_t kind, double frac)
{
    std::int32_t w = 0, h = 0;
    GR_D3D_GET_REGION(w, h);
    if (!TRANSFUNCTIONEXISTS(kind)) {
        common::LOGERROR("Transition Function does not exist.", "TransFunctionPerform");
        return;
    }
    // Drawn as the built-in kinds are: region pixel (0, 0) at the top left.
    GR_D3D_SET_VIEW_AREA(0, 0, w, h, 0);
    CInstance temporary;
    temporary.CREATE(0, 0, 0, 0);
    std::array<RValue, MAX_ARGUMENTS> args;
    args[0] = RValue::real(SURF1);
    args[1] = RValue::real(SURF2);
    args[2] = RValue::real(w);
    args[3] = RValue::real(h);
    args[4] = RValue::real(frac);
    RValue result;
    const std::int32_t id = TRANS_FUNCTION(kind);
    bool ok = true;
    // Extension functions cannot be called yet, so none is ever found to be bound.
    if (id >= kFirstScriptId && id < kFirstExtensionId)
        ok = SCRIPT_PERFORM(id - kFirstScriptId, &temporary, &temporary, 5, args.data(), result);
    if (!ok)
        common::LOGERROR("ERROR in transition function " + TRANS_NAME(kind) + "\r" + CODE_ERROR_STRING,
                         "TransFunctionPerform");
}

}  // namespace quon
