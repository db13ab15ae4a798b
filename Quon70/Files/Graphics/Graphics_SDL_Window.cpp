// Graphics_SDL_Window.cpp: the SDL 1.2 video subsystem behind CVideoSystem.
#include <SDL.h>

#include "Graphics/Graphics_OpenGLDevice.h"

namespace quon {

namespace {

class CSDLVideoSystem final : public CVideoSystem {
public:
    ~CSDLVideoSystem() override
    {
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool initVideo() override
    {
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        return started;
    }
    const SDL_VideoInfo* videoInfo() override { return SDL_GetVideoInfo(); }
    void setAttribute(SDL_GLattr attribute, int value) override { SDL_GL_SetAttribute(attribute, value); }
    void setCaption(const std::string& title) override { SDL_WM_SetCaption(title.c_str(), nullptr); }
    std::string caption() override
    {
        char* title = nullptr;
        char* icon = nullptr;
        SDL_WM_GetCaption(&title, &icon);
        return title ? title : "";
    }
    SDL_Surface* setVideoMode(int w, int h, int bpp, std::uint32_t flags) override
    {
        return SDL_SetVideoMode(w, h, bpp, flags);
    }
    std::string error() override { return SDL_GetError(); }
    void enableKeyRepeat(int delay, int interval) override { SDL_EnableKeyRepeat(delay, interval); }
    void swapBuffers() override { SDL_GL_SwapBuffers(); }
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
};

}  // namespace

std::unique_ptr<CVideoSystem> GRAPHICS_MAKE_SDL_VIDEO() { return std::make_unique<CSDLVideoSystem>(); }

}  // namespace quon
