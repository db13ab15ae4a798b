// Graphics_TransitionBind.cpp: calling a script for a frame of a transition; it sits with
// the script engine so that the built-in transition_define can bind kinds.
#include "Run/Graphics_TransitionBind.h"

#include <array>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Function.h"
#include "Code/Face/Code_Main.h"
#include "Extension/Extension_Main.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Transition.h"
#include "Instance/Instance_Class.h"
#include "SDL/SDL_Logger.h"
#include "Script/Script_Main.h"

namespace quon {

namespace {

constexpr std::int32_t kFirstScriptId = 100000;
constexpr std::int32_t kFirstExtensionId = 500000;

}  // namespace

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
    if (id >= kFirstExtensionId)
        ok = EXTENSION_FUNCTION_PERFORM(id - kFirstExtensionId, &temporary, &temporary, 5, args.data(), result);
    else if (id >= kFirstScriptId)
        ok = SCRIPT_PERFORM(id - kFirstScriptId, &temporary, &temporary, 5, args.data(), result);
    if (!ok)
        common::LOGERROR("ERROR in transition function " + TRANS_NAME(kind) + "\r" + CODE_ERROR_STRING,
                         "TransFunctionPerform");
}

}  // namespace quon
