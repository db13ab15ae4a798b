// Graphics_SDL_Window.cpp: the SDL 1.2 video subsystem behind CVideoSystem.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <bit>
#include <cstdlib>
#include <vector>

#include "Graphics/Graphics_OpenGLDevice.h"
#include "Support/Support_File.h"

namespace quon {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool xRequestFailed = false;
int noteXError(Display*, XErrorEvent*)
{
    xRequestFailed = true;
    return 0;
}

// One colour channel of a pixel value as 8 bits, whatever the visual's depth.
std::uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (!mask) return 0;
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long top = mask >> std::countr_zero(mask);
    return std::uint8_t(value * 255 / top);
}

// The window's pixels as the X server holds them: what the last swap put there.
bool readWindow(int x, int y, int w, int h, int windowHeight, std::uint8_t* rgba)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return false;
    // The connection GL presents through, so the reply follows the last swap.
    Display* display = info.info.x11.gfxdisplay;
    info.info.x11.lock_func();
    // A rectangle the server thinks lies outside the window (a resize not yet done) is
    // an error of the request, reported here instead of ending the program.
    XSync(display, False);
    xRequestFailed = false;
    const XErrorHandler previous = XSetErrorHandler(noteXError);
    XImage* image =
        XGetImage(display, info.info.x11.window, x, windowHeight - y - h, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    info.info.x11.unlock_func();
    if (!image) return false;
    const bool ok = !xRequestFailed;
    if (ok)
        for (int row = 0; row < h; ++row) {
            // X rows run from the top, GL rows from the bottom.
            std::uint8_t* out = rgba + std::size_t(h - 1 - row) * w * 4;
            for (int col = 0; col < w; ++col) {
                const unsigned long p = XGetPixel(image, col, row);
                out[4 * col + 0] = channel(p, image->red_mask);
                out[4 * col + 1] = channel(p, image->green_mask);
                out[4 * col + 2] = channel(p, image->blue_mask);
                out[4 * col + 3] = 255;
            }
        }
    XDestroyImage(image);
    return ok;
}
// The icon as desktops read it now; SDL 1.2 only sets the icon pixmap of the old hints.
void setDesktopIcon(const common::CBitmap& picture)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
    // Its width, its height, then its pixels as 0xAARRGGBB, each in a long as Xlib wants
    // 32-bit items.
    std::vector<unsigned long> words;
    words.reserve(2 + std::size_t(picture.width()) * std::size_t(picture.height()));
    words.push_back(unsigned(picture.width()));
    words.push_back(unsigned(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) words.push_back(picture.argbAt(x, y));
    Display* display = info.info.x11.display;
    info.info.x11.lock_func();
    XChangeProperty(display, info.info.x11.wmwindow, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(words.data()), int(words.size()));
    XFlush(display);
    info.info.x11.unlock_func();
}
#endif

class CSDLVideoSystem final : public CVideoSystem {
public:
    ~CSDLVideoSystem() override
    {
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool initVideo() override
    {
        // Task bars tell games apart, and find each game's desktop entry, by the window's
        // class: the name of the game's bundle, as its entry's StartupWMClass says.
        const std::string bundle = common::FILE_BUNDLENAME();
        if (!bundle.empty()) setenv("SDL_VIDEO_X11_WMCLASS", bundle.c_str(), 0);
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        return started;
    }
    const SDL_VideoInfo* videoInfo() override { return SDL_GetVideoInfo(); }
    void setAttribute(SDL_GLattr attribute, int value) override { SDL_GL_SetAttribute(attribute, value); }
    void setCaption(const std::string& title) override { SDL_WM_SetCaption(title.c_str(), nullptr); }
    void setIcon(const common::CBitmap& picture) override
    {
        if (picture.empty() || picture.bitsPerPixel() != 32) return;
        // The rows are B, G, R, A bytes: little-endian words 0xAARRGGBB.
        SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(const_cast<std::uint8_t*>(picture.bytes().data()),
                                                     picture.width(), picture.height(), 32, picture.width() * 4,
                                                     0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u);
        if (!icon) return;
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
        desktopIcon = picture;
    }
    std::string caption() override
    {
        char* title = nullptr;
        char* icon = nullptr;
        SDL_WM_GetCaption(&title, &icon);
        return title ? title : "";
    }
    SDL_Surface* setVideoMode(int w, int h, int bpp, std::uint32_t flags) override
    {
        SDL_Surface* screen = SDL_SetVideoMode(w, h, bpp, flags);
#if defined(SDL_VIDEO_DRIVER_X11)
        // A mode with another visual makes the window anew, which keeps only the old hints.
        if (screen && !desktopIcon.empty()) setDesktopIcon(desktopIcon);
#endif
        return screen;
    }
    std::string error() override { return SDL_GetError(); }
    void enableKeyRepeat(int delay, int interval) override { SDL_EnableKeyRepeat(delay, interval); }
    void swapBuffers() override { SDL_GL_SwapBuffers(); }
    bool readShown(int x, int y, int w, int h, std::uint8_t* rgba) override
    {
#if defined(SDL_VIDEO_DRIVER_X11)
        const SDL_Surface* screen = SDL_GetVideoSurface();
        return screen && readWindow(x, y, w, h, screen->h, rgba);
#else
        (void)x, (void)y, (void)w, (void)h, (void)rgba;
        return false;
#endif
    }
    std::unique_ptr<CGraphicsDevice> makeDevice() override { return GRAPHICS_MAKE_GL_DEVICE(); }
    int showCursor(int toggle) override { return SDL_ShowCursor(toggle); }
    void mouseState(int& x, int& y) override
    {
        SDL_PumpEvents();
        SDL_GetMouseState(&x, &y);
    }
    void warpMouse(int x, int y) override { SDL_WarpMouse(Uint16(x), Uint16(y)); }
    bool pollEvent(SDL_Event& event) override { return SDL_PollEvent(&event) != 0; }
    void pushEvent(const SDL_Event& event) override
    {
        SDL_Event copy = event;
        SDL_PushEvent(&copy);
    }
    void enableUnicode(bool on) override { SDL_EnableUNICODE(on ? 1 : 0); }

private:
    bool started = false;
    common::CBitmap desktopIcon;
};

}  // namespace

std::unique_ptr<CVideoSystem> GRAPHICS_MAKE_SDL_VIDEO() { return std::make_unique<CSDLVideoSystem>(); }

}  // namespace quon
