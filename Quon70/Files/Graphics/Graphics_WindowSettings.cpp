// Graphics_WindowSettings.cpp: window settings; changes re-apply the screen through the
// mode change of Graphics_SDL.
#include "Graphics/Graphics_WindowSettings.h"

#include <cmath>

#include "Graphics/Graphics_SDL.h"

namespace quon {

namespace {

RWindowSettings window;

std::uint32_t flagsOf(const RWindowSettings& s)
{
    std::uint32_t flags = G_VIDEO_FLAGS & ~std::uint32_t(SDL_FULLSCREEN | SDL_NOFRAME | SDL_RESIZABLE);
    if (s.WIND_FULLSCREEN) flags |= SDL_FULLSCREEN;
    if (!s.WIND_SHOWBORDER) flags |= SDL_NOFRAME;
    if (s.WIND_SIZEABLE) flags |= SDL_RESIZABLE;
    return flags;
}

// Sets the screen to the stored size with flags made from the settings. A change of
// flags alone needs a new mode too, so the current size is given up first.
bool reapply()
{
    const std::uint32_t flags = flagsOf(window);
    if (flags != G_VIDEO_FLAGS) {
        G_VIDEO_FLAGS = flags;
        if (G_SCREEN) return GRAPHICS_SET_SCREEN_SDL(window.WIND_WIDTH, window.WIND_HEIGHT, 32, true);
    }
    return GRAPHICS_SET_SCREEN_SDL(window.WIND_WIDTH, window.WIND_HEIGHT, 32);
}

}  // namespace

const RWindowSettings& GR_WINDOW_SETTINGS() { return window; }

void GR_WINDOW_DEFAULTS() { window = RWindowSettings{}; }

bool GR_WINDOW_INIT() { return reapply(); }

void GR_WINDOW_DEFAULT()
{
    std::int32_t w = window.WIND_REGIONWIDTH, h = window.WIND_REGIONHEIGHT;
    if (window.WIND_REGIONSCALE > 0) {
        w = static_cast<std::int32_t>(std::nearbyint(w * window.WIND_REGIONSCALE));
        h = static_cast<std::int32_t>(std::nearbyint(h * window.WIND_REGIONSCALE));
    }
    window.WIND_WIDTH = w;
    window.WIND_HEIGHT = h;
    window.WIND_X = (G_RESOLUTION_WIDTH - w) / 2;
    window.WIND_Y = (G_RESOLUTION_HEIGHT - h) / 2;
    reapply();
}

// The system gives no window handle; its one caller does not use it.
std::uint32_t GR_WINDOW_GET_HANDLE() { return 0; }

std::int32_t GR_WINDOW_GET_X() { return G_SCREEN ? G_SCREEN->clip_rect.x : 0; }

std::int32_t GR_WINDOW_GET_Y() { return G_SCREEN ? G_SCREEN->clip_rect.y : 0; }

std::int32_t GR_WINDOW_GET_WIDTH() { return G_SCREEN ? G_SCREEN->w : 0; }

std::int32_t GR_WINDOW_GET_HEIGHT() { return G_SCREEN ? G_SCREEN->h : 0; }

void GR_WINDOW_SET_SIZE(std::int32_t w, std::int32_t h)
{
    if (window.WIND_REGIONSCALE > 0) {
        w = std::max<std::int32_t>(w, std::int32_t(std::nearbyint(window.WIND_REGIONWIDTH * window.WIND_REGIONSCALE)));
        h = std::max<std::int32_t>(h, std::int32_t(std::nearbyint(window.WIND_REGIONHEIGHT * window.WIND_REGIONSCALE)));
    }
    window.WIND_WIDTH = w;
    window.WIND_HEIGHT = h;
    reapply();
}

void GR_WINDOW_SET_SHOWBORDER(bool on)
{
    window.WIND_SHOWBORDER = on;
    reapply();
}

bool GR_WINDOW_GET_SHOWBORDER() { return window.WIND_SHOWBORDER; }

void GR_WINDOW_SET_SHOWICONS(bool on)
{
    window.WIND_SHOWICONS = on;
    reapply();
}

bool GR_WINDOW_GET_SHOWICONS() { return window.WIND_SHOWICONS; }

void GR_WINDOW_SET_SIZEABLE(bool on)
{
    window.WIND_SIZEABLE = on;
    reapply();
}

bool GR_WINDOW_GET_SIZEABLE() { return window.WIND_SIZEABLE; }

void GR_WINDOW_SET_FULLSCREEN(bool on)
{
    if (on == window.WIND_FULLSCREEN) return;
    window.WIND_FULLSCREEN = on;
    reapply();
}

bool GR_WINDOW_GET_FULLSCREEN() { return window.WIND_FULLSCREEN; }

void GR_WINDOW_SET_REGION_SIZE(std::int32_t w, std::int32_t h, bool force)
{
    if (w >= 1) window.WIND_REGIONWIDTH = w;
    if (h >= 1) window.WIND_REGIONHEIGHT = h;
    const double scale = window.WIND_REGIONSCALE;
    if (!(scale > 0)) return;
    const auto ww = static_cast<std::int32_t>(std::nearbyint(window.WIND_REGIONWIDTH * scale));
    const auto wh = static_cast<std::int32_t>(std::nearbyint(window.WIND_REGIONHEIGHT * scale));
    if (force || GR_WINDOW_GET_WIDTH() < ww || GR_WINDOW_GET_HEIGHT() < wh) {
        window.WIND_WIDTH = ww;
        window.WIND_HEIGHT = wh;
        reapply();
    }
}

std::int32_t GR_WINDOW_GET_REGION_WIDTH() { return window.WIND_REGIONWIDTH; }

std::int32_t GR_WINDOW_GET_REGION_HEIGHT() { return window.WIND_REGIONHEIGHT; }

void GR_WINDOW_SET_REGION_SCALE(double scale, bool) { window.WIND_REGIONSCALE = scale; }

double GR_WINDOW_GET_REGION_SCALE() { return window.WIND_REGIONSCALE; }

void GR_WINDOW_SET_COLOR(common::TGraphicsColor colour) { window.G_WINDOWCOLOUR = colour; }

common::TGraphicsColor GR_WINDOW_GET_COLOR() { return window.G_WINDOWCOLOUR; }

void GR_WINDOW_SET_CAPTION(const std::string& caption)
{
    if (CVideoSystem* video = GRAPHICS_VIDEO()) video->setCaption(caption);
}

std::string GR_WINDOW_GET_CAPTION()
{
    CVideoSystem* video = GRAPHICS_VIDEO();
    return video ? video->caption() : std::string();
}

void GR_WINDOW_SET_CURSOR(std::int32_t cursor)
{
    if (CVideoSystem* video = GRAPHICS_VIDEO()) video->showCursor(cursor == -1 ? SDL_DISABLE : SDL_ENABLE);
}

std::int32_t GR_WINDOW_GET_CURSOR()
{
    CVideoSystem* video = GRAPHICS_VIDEO();
    return video && video->showCursor(SDL_QUERY) == SDL_ENABLE ? 1 : 0;
}

}  // namespace quon
