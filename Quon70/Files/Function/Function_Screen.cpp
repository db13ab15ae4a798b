// Function_Screen.cpp: automatic drawing on or off, and drawing the room now.
#include "Function/Function_Screen.h"

#include "Code/Code_Function.h"
#include "Function/Function_Main.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Run/Run_DrawRoom.h"
#include "Run/Run_Main.h"

namespace quon {

namespace {

// Lets scripts set the shared DRAW_AUTOMATIC flag or draw the room at once, through two handlers
// that SCREEN_FUNCTIONS_BIND attaches to their names.
RValue F_SETAUTOMATICDRAW(CInstance*, CInstance*, std::int32_t, RValue* a)
{
    DRAW_AUTOMATIC = ARG_YES(a[0].VAL);
    return RValue();
}

RValue F_SCREENREDRAW(CInstance*, CInstance*, std::int32_t, RValue*)
{
    DRAW_ROOM();
    // Finishes the frame just drawn and starts the next, so the script carries on with a frame
    // already started.
    GR_D3D_FINISH_FRAME();
    GR_D3D_START_FRAME();
    return RValue();
}

}  // namespace

void SCREEN_FUNCTIONS_BIND()
{
    FUNCTION_BIND("set_automatic_draw", F_SETAUTOMATICDRAW);
    FUNCTION_BIND("screen_redraw", F_SCREENREDRAW);
}

}  // namespace quon
