// Debug_Beside_Window.h: where the game's window stands on the screen, for the debug window
// to stand beside it.
#pragma once
#include "Debug/Debug_Form.h"

namespace quon {

// What a window manager puts around a window's drawing area: its frame's borders and title.
struct RFrameMargins {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The game window's drawing area on the screen and the frame around it (none without a
// window manager); false where the window system does not tell (no window yet, or not X).
bool DEBUG_GAMEWINDOWRECT(RScreenRect& rect, RFrameMargins& frame);

}  // namespace quon
