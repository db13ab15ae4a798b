// Function_Game.cpp: the game built-ins that bind and ask for room transition kinds.
#include "Function/Function_Game.h"

#include "Function/Function_Main.h"
#include "Graphics/Graphics_Transition.h"
#include "Graphics/Graphics_TransitionBind.h"

namespace quon {

namespace {

#define GAME_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, \
                  [[maybe_unused]] std::int32_t n, [[maybe_unused]] RValue* a

RValue F_TRANSITIONDEFINE(GAME_ARGS)
{
    return RESULT_YESNO(GR_TRANSITION_DEFINE(ARG_INT(a[0].VAL), a[1].STR.str()));
}
RValue F_TRANSITIONEXISTS(GAME_ARGS) { return RESULT_YESNO(GR_TRANSITION_EXISTS(ARG_INT(a[0].VAL))); }

}  // namespace

TROUTINE GAME_ROUTINE(std::string_view name)
{
    if (name == "transition_define") return F_TRANSITIONDEFINE;
    if (name == "transition_exists") return F_TRANSITIONEXISTS;
    return nullptr;
}

}  // namespace quon
