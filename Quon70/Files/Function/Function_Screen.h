// Function_Screen.h: the built-ins that draw and present the room on demand or switch the
// main loop's own drawing.
#pragma once

namespace quon {

// Puts the screen built-ins' handlers behind their names. They reach the main loop and the
// room drawing, which sit above the script engine, so the game's build binds them after
// the engine has registered the rest.
void SCREEN_FUNCTIONS_BIND();

}  // namespace quon
