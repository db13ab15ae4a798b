// Graphics_SDL_Window.cpp: the SDL 1.2 video subsystem behind CVideoSystem.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif
#include <SDL_opengl.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "Graphics/Graphics_OpenGLDevice.h"
#include "Support/Support_File.h"
#include "Support/Support_Signal.h"

namespace quon {

namespace {

// How often a wait for events without a connection to wait on looks for them.
constexpr std::chrono::milliseconds kEventLook(10);

#if defined(SDL_VIDEO_DRIVER_X11)
// The first X error met while a CXErrorWatch stands.
struct RXError {
    bool met = false;
    Display* display = nullptr;
    XErrorEvent event{};
};
RXError firstXError;

// While one stands, an X error is noted, and the request that met it returns, where the X
// library's own handler would end the program. Xlib keeps one handler for the process.
class CXErrorWatch {
public:
    CXErrorWatch() : previous(XSetErrorHandler(note)) { firstXError = {}; }
    ~CXErrorWatch() { XSetErrorHandler(previous); }
    CXErrorWatch(const CXErrorWatch&) = delete;
    CXErrorWatch& operator=(const CXErrorWatch&) = delete;

    bool failed() const { return firstXError.met; }
    // The first error in the X library's words, with the request that met it
    // ("BadAlloc (insufficient resources for operation) in X_GLXCreateContext").
    std::string text() const
    {
        if (!firstXError.met) return {};
        Display* display = firstXError.display;
        const XErrorEvent& error = firstXError.event;
        char words[256] = {};
        XGetErrorText(display, error.error_code, words, sizeof words);
        // A core request is known by its number; an extension's by the extension's name and
        // its minor number, as the X library's own report names it.
        std::string key = std::to_string(error.request_code);
        if (error.request_code >= 128) {
            key.clear();
            int count = 0;
            char** names = XListExtensions(display, &count);
            for (int i = 0; names && i < count && key.empty(); ++i) {
                int opcode = 0, firstEvent = 0, firstError = 0;
                if (XQueryExtension(display, names[i], &opcode, &firstEvent, &firstError) &&
                    opcode == error.request_code)
                    key = std::string(names[i]) + "." + std::to_string(error.minor_code);
            }
            if (names) XFreeExtensionList(names);
        }
        char request[256] = {};
        if (!key.empty()) XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", request, sizeof request);
        return request[0] ? std::string(words) + " in " + request : std::string(words);
    }

private:
    static int note(Display* display, XErrorEvent* event)
    {
        if (!firstXError.met) firstXError = {true, display, *event};
        return 0;
    }
    XErrorHandler previous;
};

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
    bool ok = false;
    XImage* image = nullptr;
    {
        const CXErrorWatch watch;
        image = XGetImage(display, info.info.x11.window, x, windowHeight - y - h, unsigned(w), unsigned(h), AllPlanes,
                          ZPixmap);
        XSync(display, False);
        ok = !watch.failed();
    }
    info.info.x11.unlock_func();
    if (!image) return false;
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

// The hints of the old Motif window manager that desktops still read for the caption's
// buttons: which functions the frame offers and what it draws.
constexpr long kMotifFunctions = 1, kMotifDecorations = 2;
constexpr long kFunctionResize = 2, kFunctionMove = 4;
constexpr long kDecorBorder = 2, kDecorResizeHandle = 4, kDecorTitle = 8;

// The window's states with STATE added or taken away, as the window manager reads them
// when it maps the window; a window manager that manages it already hears it as a request.
void setNetState(Display* display, Window window, Atom state, bool on)
{
    const Atom property = XInternAtom(display, "_NET_WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> states;
    if (XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (items[i] != state) states.push_back(items[i]);
    }
    if (data) XFree(data);
    if (on) states.push_back(state);
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = property;
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;
    e.xclient.data.l[1] = long(state);
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void applyWindowHints(const RWindowHints& hints)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const SDL_Surface* screen = SDL_GetVideoSurface();
    if (!screen || SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.wmwindow;
    info.info.x11.lock_func();
    // A window without a frame has SDL's Motif hints, which leave nothing to take away.
    if (!(screen->flags & SDL_NOFRAME)) {
        const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
        if (hints.captionButtons) {
            XDeleteProperty(display, window, motif);
        } else {
            // Moved (and resized where allowed), never closed, minimised or maximised from
            // the frame: a title without buttons.
            const long resize = hints.resizable ? 1 : 0;
            long motifHints[5] = {kMotifFunctions | kMotifDecorations, kFunctionMove | resize * kFunctionResize,
                                  kDecorBorder | kDecorTitle | resize * kDecorResizeHandle, 0, 0};
            XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(motifHints), 5);
        }
    }
    setNetState(display, window, XInternAtom(display, "_NET_WM_STATE_ABOVE", False), hints.stayOnTop);
    XFlush(display);
    info.info.x11.unlock_func();
}

// The drawing area's top left on the screen: SDL draws into a child of its top-level window.
bool drawingAreaPlace(Display* display, Window area, int& x, int& y)
{
    Window child = 0;
    return XTranslateCoordinates(display, area, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

bool windowPlaceOnScreen(int& x, int& y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetVideoSurface() || SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return false;
    info.info.x11.lock_func();
    const bool known = drawingAreaPlace(info.info.x11.display, info.info.x11.window, x, y);
    info.info.x11.unlock_func();
    return known;
}

// The descriptor of the window system's connection, which turns readable when it sends an
// event; -1 without one.
int windowConnection()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetVideoSurface() || SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

// How long a move waits for a window manager to place the window.
constexpr std::chrono::milliseconds kMoveAnswer(250);

void moveWindowOnScreen(int x, int y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetVideoSurface() || SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window top = info.info.x11.wmwindow, area = info.info.x11.window;
    info.info.x11.lock_func();
    int ax = 0, ay = 0, tx = 0, ty = 0;
    if (drawingAreaPlace(display, area, ax, ay) && drawingAreaPlace(display, top, tx, ty) && (ax != x || ay != y)) {
        // Static gravity has a window manager put the window itself where asked, not its
        // frame, so that the place read back is the place set.
        if (XSizeHints* hints = XAllocSizeHints()) {
            long supplied = 0;
            XGetWMNormalHints(display, top, hints, &supplied);
            hints->flags |= PWinGravity | USPosition;
            hints->win_gravity = StaticGravity;
            hints->x = x - (ax - tx);
            hints->y = y - (ay - ty);
            XSetWMNormalHints(display, top, hints);
            XFree(hints);
        }
        XMoveWindow(display, top, x - (ax - tx), y - (ay - ty));
        XSync(display, False);
        // Without a window manager the server has moved it already; a window manager answers
        // the request in its own time, its moves arriving on the connection.
        using namespace std::chrono;
        const auto until = steady_clock::now() + kMoveAnswer;
        while (drawingAreaPlace(display, area, ax, ay) && (ax != x || ay != y)) {
            const auto left = duration_cast<milliseconds>(until - steady_clock::now());
            if (left.count() <= 0) break;
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, int(left.count()));
        }
    }
    info.info.x11.unlock_func();
}

// Why no X display can be reached; "" when one can.
std::string displayRefusal()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return "DISPLAY names no X display";
    Display* display = XOpenDisplay(name);
    if (!display) return "the X display " + std::string(name) + " cannot be opened";
    XCloseDisplay(display);
    return {};
}

// Lets the errors of the requests made so far reach the X error handler.
void syncDisplays()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
    info.info.x11.lock_func();
    XSync(info.info.x11.display, False);
    if (info.info.x11.gfxdisplay && info.info.x11.gfxdisplay != info.info.x11.display)
        XSync(info.info.x11.gfxdisplay, False);
    info.info.x11.unlock_func();
}
#endif

// Whether the OpenGL context the last mode set made is current and answers.
bool contextUsable()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!glXGetCurrentContext()) return false;
#endif
    return glGetString(GL_VERSION) != nullptr;
}

// What the runner says when its window cannot be made: WHAT failed, for CAUSE when known.
std::string windowFailure(const std::string& what, const std::string& cause)
{
    return "Cannot create the game's window: " + what + (cause.empty() ? std::string() : " (" + cause + ")");
}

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
        // Only the X11 driver makes OpenGL windows; without a display the others would take
        // the terminal for a text screen and then make no window all the same.
        setenv("SDL_VIDEODRIVER", "x11", 0);
        failure.clear();
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
#if defined(SDL_VIDEO_DRIVER_X11)
        if (!started) {
            const std::string refusal = displayRefusal();
            failure = refusal.empty() ? windowFailure(SDL_GetError(), "") : windowFailure(refusal, SDL_GetError());
        }
#endif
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
        failure.clear();
        SDL_Surface* screen = nullptr;
        std::string cause;
#if defined(SDL_VIDEO_DRIVER_X11)
        {
            // A GL context the driver cannot make (no memory for it) is an X error, with
            // which the X library's own handler would end the program.
            const CXErrorWatch watch;
            screen = SDL_SetVideoMode(w, h, bpp, flags);
            syncDisplays();
            cause = watch.text();
        }
#else
        screen = SDL_SetVideoMode(w, h, bpp, flags);
#endif
        if (!screen) {
            failure = windowFailure(SDL_GetError(), cause);
            return nullptr;
        }
        // A context made in name only fails at its first use, inside the driver.
        if ((flags & SDL_OPENGL) && !contextUsable()) {
            failure = windowFailure("its OpenGL context cannot be used", cause);
            return nullptr;
        }
#if defined(SDL_VIDEO_DRIVER_X11)
        // A mode with another visual makes the window anew, which keeps only the old hints.
        if (!desktopIcon.empty()) setDesktopIcon(desktopIcon);
#endif
        return screen;
    }
    // Why the window could not be made, in the runner's words where it has some.
    std::string error() override { return failure.empty() ? std::string(SDL_GetError()) : failure; }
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
    bool waitEvent(SDL_Event& event, int milliseconds) override
    {
        using namespace std::chrono;
        const auto until = steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            // Taking the events reads all the window system has sent: whatever comes later
            // wakes the wait below.
            if (SDL_PollEvent(&event) != 0) return true;
            const auto left = duration_cast<std::chrono::milliseconds>(until - steady_clock::now()).count();
            if (left <= 0 || common::SIGNAL_CAUGHT()) return false;
            int connection = -1;
#if defined(SDL_VIDEO_DRIVER_X11)
            connection = windowConnection();
#endif
            if (connection < 0) {
                // No connection to wait on: SDL's own events are looked for now and then.
                SDL_Delay(static_cast<Uint32>(std::min<long long>(left, kEventLook.count())));
                continue;
            }
            std::array<pollfd, 2> awake{{{connection, POLLIN, 0}, {common::SIGNAL_DESCRIPTOR(), POLLIN, 0}}};
            // Without the signals' descriptor (-1) poll passes over it.
            poll(awake.data(), awake.size(), static_cast<int>(left));
        }
    }
    void pushEvent(const SDL_Event& event) override
    {
        SDL_Event copy = event;
        SDL_PushEvent(&copy);
    }
    void enableUnicode(bool on) override { SDL_EnableUNICODE(on ? 1 : 0); }
    void setWindowHints(const RWindowHints& hints) override
    {
#if defined(SDL_VIDEO_DRIVER_X11)
        applyWindowHints(hints);
#else
        (void)hints;
#endif
    }
    void moveWindow(int x, int y) override
    {
#if defined(SDL_VIDEO_DRIVER_X11)
        moveWindowOnScreen(x, y);
#else
        (void)x, (void)y;
#endif
    }
    bool windowPlace(int& x, int& y) override
    {
#if defined(SDL_VIDEO_DRIVER_X11)
        return windowPlaceOnScreen(x, y);
#else
        (void)x, (void)y;
        return false;
#endif
    }

private:
    bool started = false;
    common::CBitmap desktopIcon;
    // Why the last start or mode set failed; "" when it did not, or SDL's words say it.
    std::string failure;
};

}  // namespace

std::unique_ptr<CVideoSystem> GRAPHICS_MAKE_SDL_VIDEO() { return std::make_unique<CSDLVideoSystem>(); }

}  // namespace quon
