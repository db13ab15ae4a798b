// Debug_Beside_Window.cpp: the game window's place and frame, asked of X through SDL.
#include "Debug/Debug_Beside_Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace quon {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The frame a window manager says it put around WINDOW; none where it says nothing.
RFrameMargins frameOf(Display* display, Window window)
{
    RFrameMargins frame;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4) {
        // Format 32 items come as longs.
        const long* margins = reinterpret_cast<const long*>(data);
        frame = {int(margins[0]), int(margins[1]), int(margins[2]), int(margins[3])};
    }
    if (data) XFree(data);
    return frame;
}
#endif

}  // namespace

bool DEBUG_GAMEWINDOWRECT(RScreenRect& rect, RFrameMargins& frame)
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
    if (known) frame = frameOf(display, info.info.x11.wmwindow);
    info.info.x11.unlock_func();
    if (!known) return false;
    rect = {x, y, attributes.width, attributes.height};
    return true;
#else
    (void)rect, (void)frame;
    return false;
#endif
}

}  // namespace quon
