// Graphics_SDL.h: the runner's one window with its OpenGL context: opening it, the
// initial GL state, video mode changes with texture rebuild, SDL surfaces made from
// bitmaps and pixel words, presenting a frame and reading pixels back.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Graphics/Graphics_Device.h"
#include "Support/Support_Bitmap.h"

namespace quon {

// What the window asks of the window manager beyond SDL's own flags.
struct RWindowHints {
    bool captionButtons = true;
    bool resizable = false;
    bool stayOnTop = false;
    bool operator==(const RWindowHints&) const = default;
};

// The window side of SDL. The front supplies the real one; tests a fake.
class CVideoSystem {
public:
    virtual ~CVideoSystem() = default;
    virtual bool initVideo() = 0;
    virtual const SDL_VideoInfo* videoInfo() = 0;
    virtual void setAttribute(SDL_GLattr attribute, int value) = 0;
    virtual void setCaption(const std::string& title) = 0;
    virtual std::string caption() = 0;
    // The window's icon, a 32-bit picture with its alpha; set before the first mode set.
    // Without a window system to show it, nothing happens.
    virtual void setIcon(const common::CBitmap& picture) {}
    virtual SDL_Surface* setVideoMode(int w, int h, int bpp, std::uint32_t flags) = 0;
    virtual std::string error() = 0;
    virtual void enableKeyRepeat(int delay, int interval) = 0;
    virtual void swapBuffers() = 0;
    // Reads a rectangle of the window as it is shown, in GL window coordinates, as RGBA
    // rows bottom first; false when the window system cannot tell.
    virtual bool readShown(int x, int y, int w, int h, std::uint8_t* rgba) = 0;
    // The graphics device of the context made by the last successful mode set.
    virtual std::unique_ptr<CGraphicsDevice> makeDevice() = 0;
    virtual int showCursor(int toggle) = 0;
    virtual void mouseState(int& x, int& y) = 0;
    virtual void warpMouse(int x, int y) = 0;
    // The window's event queue, for the modal boxes that read it themselves.
    virtual bool pollEvent(SDL_Event& event) = 0;
    // The next event of the window, waited for asleep for at most MILLISECONDS; a signal
    // caught (Support_Signal) ends the wait at once. False when none came. A window system
    // that cannot wait answers at once, as pollEvent does.
    virtual bool waitEvent(SDL_Event& event, int milliseconds) { return pollEvent(event); }
    // Puts an event back for the main loop (a close request a wait must not swallow).
    virtual void pushEvent(const SDL_Event& event) = 0;
    // Whether key events carry the typed character.
    virtual void enableUnicode(bool on) = 0;
    // Puts the hints on the window made by the last mode set; without a window manager to
    // read them they only stand on the window.
    virtual void setWindowHints(const RWindowHints& hints) {}
    // Moves the window made by the last mode set so that its drawing area's top left stands
    // at (X, Y) on the screen; a window manager places the window itself there, not its frame.
    // Returns once the window stands there, or after a moment when the window manager puts
    // it elsewhere. Without a window system nothing moves.
    virtual void moveWindow(int x, int y) {}
    // Where the drawing area's top left stands on the screen; false when no window system
    // can tell.
    virtual bool windowPlace(int& x, int& y) { return false; }
};

// Key events carry the typed character only while one lives (a modal display takes text),
// on every way out.
class CUnicodeOn {
public:
    explicit CUnicodeOn(CVideoSystem& video) : video(video) { video.enableUnicode(true); }
    ~CUnicodeOn() { video.enableUnicode(false); }
    CUnicodeOn(const CUnicodeOn&) = delete;
    CUnicodeOn& operator=(const CUnicodeOn&) = delete;

private:
    CVideoSystem& video;
};

// Installs the video system (the front's, or a test's); none means no window.
void GRAPHICS_SET_VIDEO(std::unique_ptr<CVideoSystem> video);
CVideoSystem* GRAPHICS_VIDEO();
// Changes whenever the GL context is replaced or lost. Owners of textures outside the
// resource kinds compare it with the one their textures were made in and remake them.
std::uint32_t GRAPHICS_CONTEXT_GENERATION();

extern SDL_Surface* G_SCREEN;
extern const SDL_VideoInfo* G_VIDEOINFO;
extern std::int32_t G_RESOLUTION_WIDTH, G_RESOLUTION_HEIGHT;
extern std::uint32_t G_VIDEO_FLAGS;
extern bool G_SUPPORTS_GL_ARB_TEXTURE_RECTANGLE;
extern bool G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT;

bool GRAPHICS_INIT_SDL();
void GRAPHICS_INIT_GL();
// force sets the mode even at the current size (the window flags changed).
bool GRAPHICS_SET_SCREEN_SDL(int width, int height, int depth, bool force = false);
// The hints every window of a later mode set gets too; put on the current window now.
void GRAPHICS_SET_WINDOW_HINTS(const RWindowHints& hints);
// Whether buffer swaps wait for the display's refresh; takes effect at the next mode set.
void GRAPHICS_SET_SWAP_CONTROL(bool sync);

struct RSurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using TSurfacePtr = std::unique_ptr<SDL_Surface, RSurfaceFree>;

TSurfacePtr GRAPHICS_CREATESDLSURFACEFROMBITMAP(const common::CBitmap& bitmap);
// A surface whose bytes run red, green, blue, alpha per pixel, made from pixel words
// 0xAARRGGBB; the words stay the caller's.
TSurfacePtr GRAPHICS_CREATESDLSURFACEFROMWORDARRAY(const std::uint32_t* words, int width, int height,
                                                   bool transparent);

void GRAPHICS_FLIP_SDL();
// A rectangle in GL window coordinates (y from the bottom) as a 24-bit bitmap with
// rows from the top. While a frame is being drawn it reads what is drawn so far;
// otherwise the last presented picture.
std::unique_ptr<common::CBitmap> GRAPHICS_SCREENSHOT_SDL(int x, int y, int w, int h);
// RGBA rows as GL reads them, bottom row first, as a 24-bit bitmap with rows from the top.
std::unique_ptr<common::CBitmap> GRAPHICS_BITMAP_FROM_GL_ROWS(const std::uint8_t* rgba, int w, int h);

// Hook between transition frames; does nothing.
void GR_WAITFORBLANK();

}  // namespace quon
