// Debug_Beside_Window.h: where the game's window stands on the screen, for the debug window
// to stand beside it.
#pragma once

namespace quon {

struct RScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The game window's drawing area on the screen; false where the window system does not
// tell (no window yet, or not X).
bool DEBUG_GAMEWINDOWRECT(RScreenRect& rect);

}  // namespace quon
