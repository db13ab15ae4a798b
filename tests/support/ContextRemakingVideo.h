// ContextRemakingVideo.h: SDL's video system as on platforms where every mode set makes
// a new OpenGL context (SDL 1.2 under X11 keeps the old one when it can resize the
// window). Front test programs only.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "Graphics/Graphics_SDL.h"

namespace testing_support {

class CContextRemakingVideo final : public quon::CVideoSystem {
public:
    explicit CContextRemakingVideo(std::unique_ptr<quon::CVideoSystem> real) : real(std::move(real)) {}

    // A mode without OpenGL in between makes SDL close the window with its context.
    SDL_Surface* setVideoMode(int w, int h, int bpp, std::uint32_t flags) override
    {
        if (SDL_GetVideoSurface() && !real->setVideoMode(w, h, bpp, flags & ~std::uint32_t(SDL_OPENGL)))
            return nullptr;
        return real->setVideoMode(w, h, bpp, flags);
    }

    bool initVideo() override { return real->initVideo(); }
    const SDL_VideoInfo* videoInfo() override { return real->videoInfo(); }
    void setAttribute(SDL_GLattr attribute, int value) override { real->setAttribute(attribute, value); }
    void setCaption(const std::string& title) override { real->setCaption(title); }
    std::string caption() override { return real->caption(); }
    std::string error() override { return real->error(); }
    void enableKeyRepeat(int delay, int interval) override { real->enableKeyRepeat(delay, interval); }
    void swapBuffers() override { real->swapBuffers(); }
    bool readShown(int x, int y, int w, int h, std::uint8_t* rgba) override { return real->readShown(x, y, w, h, rgba); }
    std::unique_ptr<quon::CGraphicsDevice> makeDevice() override { return real->makeDevice(); }
    int showCursor(int toggle) override { return real->showCursor(toggle); }
    void mouseState(int& x, int& y) override { real->mouseState(x, y); }
    void warpMouse(int x, int y) override { real->warpMouse(x, y); }
    bool pollEvent(SDL_Event& event) override { return real->pollEvent(event); }
    void pushEvent(const SDL_Event& event) override { real->pushEvent(event); }
    void enableUnicode(bool on) override { real->enableUnicode(on); }

private:
    std::unique_ptr<quon::CVideoSystem> real;
};

}  // namespace testing_support
