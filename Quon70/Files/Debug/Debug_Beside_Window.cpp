// Debug_Beside_Window.cpp: the game window's place, asked of X through SDL.
#include "Debug/Debug_Beside_Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace quon {

bool DEBUG_GAMEWINDOWRECT(RScreenRect& rect)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    info.info.x11.lock_func();
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;
    const bool known = XGetWindowAttributes(display, info.info.x11.wmwindow, &attributes) != 0 &&
                       XTranslateCoordinates(display, info.info.x11.wmwindow, attributes.root, 0, 0, &x, &y, &child);
    info.info.x11.unlock_func();
    if (!known) return false;
    rect = {x, y, attributes.width, attributes.height};
    return true;
#else
    (void)rect;
    return false;
#endif
}

}  // namespace quon
