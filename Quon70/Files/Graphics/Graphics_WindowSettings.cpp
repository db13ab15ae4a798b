// Graphics_WindowSettings.cpp: window settings applied through the mode change of
// Graphics_SDL, and the window, region and room conversions through the views.
#include "Graphics/Graphics_WindowSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "Graphics/Graphics_SDL.h"
#include "IO/IO_Main.h"

namespace quon {

namespace {

RWindowSettings window;
std::array<RVIEW, WINDOW_VIEW_COUNT> views;
std::int32_t viewsCount = 0;

// Halves to even, as the processor rounds; values past the 32-bit range saturate so a
// wild view never turns into undefined arithmetic.
std::int32_t roundInt(double v)
{
    if (!(v == v)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::nearbyint(std::clamp(v, lo, hi)));
}

// The SDL flags the settings decide; the others stay as the start made them.
constexpr std::uint32_t kShapeFlags = SDL_FULLSCREEN | SDL_NOFRAME | SDL_RESIZABLE;

std::uint32_t shapeFlags()
{
    if (window.WIND_FULLSCREEN) return SDL_FULLSCREEN;
    return (window.WIND_BORDER ? 0u : std::uint32_t(SDL_NOFRAME)) | (window.WIND_SIZEABLE ? SDL_RESIZABLE : 0u);
}

// The window as the settings say: full screen covers the desktop at its own mode, else
// the stored size; the flags and the window manager's hints follow the settings. The mode
// is set again only when the size or the flags changed, or when FORCE asks.
bool adapt(bool force = false)
{
    window.WIND_BUSYCHANGING = true;
    const std::uint32_t flags = (G_VIDEO_FLAGS & ~kShapeFlags) | shapeFlags();
    const bool reshaped = flags != G_VIDEO_FLAGS;
    G_VIDEO_FLAGS = flags;
    GRAPHICS_SET_WINDOW_HINTS(RWindowHints{.captionButtons = window.WIND_BORDERICONS,
                                           .resizable = window.WIND_SIZEABLE && !window.WIND_FULLSCREEN,
                                           .stayOnTop = window.WIND_STAYONTOP});
    const bool ok = window.WIND_FULLSCREEN
                        ? GRAPHICS_SET_SCREEN_SDL(G_RESOLUTION_WIDTH, G_RESOLUTION_HEIGHT, 32, reshaped || force)
                        : GRAPHICS_SET_SCREEN_SDL(window.WIND_WIDTH, window.WIND_HEIGHT, 32, reshaped || force);
    window.WIND_BUSYCHANGING = false;
    return ok;
}

// The stored place, for a window that is not full screen: where its drawing area stands.
void place()
{
    if (window.WIND_FULLSCREEN) return;
    if (CVideoSystem* video = GRAPHICS_VIDEO()) video->moveWindow(window.WIND_X, window.WIND_Y);
}

// The origin of the screen surface's clip rectangle, which positions in the window count from.
std::int32_t clipX() { return G_SCREEN ? G_SCREEN->clip_rect.x : 0; }
std::int32_t clipY() { return G_SCREEN ? G_SCREEN->clip_rect.y : 0; }

void storeSize(std::int32_t w, std::int32_t h)
{
    const double s = window.WIND_REGIONSCALE;
    if (s > 0) {
        w = std::max(w, roundInt(window.WIND_REGIONWIDTH * s));
        h = std::max(h, roundInt(window.WIND_REGIONHEIGHT * s));
    }
    window.WIND_WIDTH = w;
    window.WIND_HEIGHT = h;
}

// After the region or its scale changed: a scaled region gets a window that holds it.
void fitWindowToRegion(bool adaptToRegion)
{
    const double s = window.WIND_REGIONSCALE;
    if (!(s > 0)) return;
    const std::int32_t ww = roundInt(window.WIND_REGIONWIDTH * s), hh = roundInt(window.WIND_REGIONHEIGHT * s);
    if (adaptToRegion) {
        GR_WINDOW_SET_SIZE(ww, hh);
        return;
    }
    const std::int32_t cw = GR_WINDOW_GET_WIDTH(), ch = GR_WINDOW_GET_HEIGHT();
    if (ww > cw || hh > ch) GR_WINDOW_SET_SIZE(std::max(ww, cw), std::max(hh, ch));
}

// The window as the conversions see it: a full-screen window standing for a screen of
// another size is that screen, shown at OFFSET and FACTOR in the window.
struct RLogicalWindow {
    double w = 0, h = 0;
    double x = 0, y = 0, factor = 1;
};

RLogicalWindow logicalWindow()
{
    RLogicalWindow l{double(GR_WINDOW_GET_WIDTH()), double(GR_WINDOW_GET_HEIGHT())};
    if (!window.WIND_FULLSCREEN || window.WIND_SCREENWIDTH <= 0 || window.WIND_SCREENHEIGHT <= 0 || l.w <= 0 ||
        l.h <= 0)
        return l;
    const double sw = window.WIND_SCREENWIDTH, sh = window.WIND_SCREENHEIGHT;
    l.factor = std::min(l.w / sw, l.h / sh);
    l.x = (l.w - sw * l.factor) / 2;
    l.y = (l.h - sh * l.factor) / 2;
    l.w = sw;
    l.h = sh;
    return l;
}

// The region's factor in the window for a non-zero scale; 0 when there is none.
double regionFactor(const RLogicalWindow& l)
{
    const double s = window.WIND_REGIONSCALE;
    if (s > 0) return s;
    return std::min(l.w / window.WIND_REGIONWIDTH, l.h / window.WIND_REGIONHEIGHT);
}

bool converts(std::int32_t id)
{
    if (id < 0 || id >= WINDOW_VIEW_COUNT) return false;
    const RVIEW& v = views[id];
    return v.DEF && v.PORTW != 0 && v.PORTH != 0;
}

bool convertsWorld(std::int32_t id)
{
    if (id < 0 || id >= WINDOW_VIEW_COUNT) return false;
    const RVIEW& v = views[id];
    return v.DEF && v.WORLDW != 0 && v.WORLDH != 0;
}

// Region position to room position through a view that converts.
void regionToRoom(const RVIEW& v, std::int32_t x, std::int32_t y, std::int32_t& rx, std::int32_t& ry)
{
    const double dx = (x - v.PORTX) * v.WORLDW / v.PORTW, dy = (y - v.PORTY) * v.WORLDH / v.PORTH;
    if (std::abs(v.WORLDANGLE) < 0.01) {
        rx = roundInt(dx + v.WORLDX);
        ry = roundInt(dy + v.WORLDY);
        return;
    }
    const double a = -v.WORLDANGLE * std::numbers::pi / 180;
    const double ex = dx - v.WORLDW / 2, ey = dy - v.WORLDH / 2;
    rx = roundInt(v.WORLDX + v.WORLDW / 2 + std::cos(a) * ex + std::sin(a) * ey);
    ry = roundInt(v.WORLDY + v.WORLDH / 2 - std::sin(a) * ex + std::cos(a) * ey);
}

// Room position to region position through a view whose world size is not 0, unrounded.
void roomToRegion(const RVIEW& v, double x, double y, double& px, double& py)
{
    const double dx = (x - v.WORLDX) * v.PORTW / v.WORLDW, dy = (y - v.WORLDY) * v.PORTH / v.WORLDH;
    if (std::abs(v.WORLDANGLE) < 0.01) {
        px = dx + v.PORTX;
        py = dy + v.PORTY;
        return;
    }
    const double a = v.WORLDANGLE * std::numbers::pi / 180;
    const double ex = dx - v.PORTW / 2, ey = dy - v.PORTH / 2;
    px = v.PORTX + v.PORTW / 2 + std::cos(a) * ex + std::sin(a) * ey;
    py = v.PORTY + v.PORTH / 2 - std::sin(a) * ex + std::cos(a) * ey;
}

void warp(std::int32_t x, std::int32_t y)
{
    // SDL takes unsigned 16-bit coordinates.
    if (CVideoSystem* video = GRAPHICS_VIDEO())
        video->warpMouse(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

}  // namespace

const RWindowSettings& GR_WINDOW_SETTINGS() { return window; }

void GR_WINDOW_DEFAULTS()
{
    window = RWindowSettings{};
    GR_VIEW_UNDEFINE_ALL();
}

bool GR_WINDOW_INIT() { return adapt(); }

bool GR_WINDOW_START(const RWindowStart& start)
{
    window.WIND_FULLSCREEN = start.fullscreen;
    window.WIND_BORDER = start.border;
    window.WIND_BORDERICONS = start.borderIcons;
    window.WIND_SIZEABLE = start.sizeable;
    window.WIND_STAYONTOP = start.stayOnTop;
    window.WIND_REGIONSCALE = start.regionScale;
    window.G_WINDOWCOLOUR = start.colour;
    // The window keeps its size until the first room sizes it at the scale.
    // The swap interval and the flags reach the window only through a mode set.
    return adapt(true);
}

void GR_WINDOW_RESIZED(std::int32_t w, std::int32_t h)
{
    // SDL reports every size the window server confirms, also the passing ones of the
    // game's own size changes: only a window the player may resize takes them.
    if (!window.WIND_SIZEABLE || window.WIND_FULLSCREEN || window.WIND_BUSYCHANGING || w < 1 || h < 1) return;
    GR_WINDOW_SET_SIZE(w, h);
}

RRegionPlace GR_REGION_PLACE(std::int32_t ww, std::int32_t wh, std::int32_t rw, std::int32_t rh, double scale,
                             std::int32_t sw, std::int32_t sh)
{
    if (ww <= 0 || wh <= 0 || rw <= 0 || rh <= 0) return {};
    double lw = ww, lh = wh, lx = 0, ly = 0, f = 1;
    if (sw > 0 && sh > 0) {
        f = std::min(lw / sw, lh / sh);
        lx = (lw - sw * f) / 2;
        ly = (lh - sh * f) / 2;
        lw = sw;
        lh = sh;
    }
    double w = lw, h = lh;
    if (scale != 0) {
        const double s = scale > 0 ? scale : std::min(lw / rw, lh / rh);
        w = roundInt(rw * s);
        h = roundInt(rh * s);
    }
    // Whole pixels of the screen, as the conversions place the region.
    const double x = std::trunc((lw - w) / 2), y = std::trunc((lh - h) / 2);
    return {lx + x * f, ly + y * f, w * f, h * f};
}

RRegionPlace GR_WINDOW_REGION_PLACE(std::int32_t rw, std::int32_t rh)
{
    const bool screen = window.WIND_FULLSCREEN;
    return GR_REGION_PLACE(GR_WINDOW_GET_WIDTH(), GR_WINDOW_GET_HEIGHT(), rw, rh, window.WIND_REGIONSCALE,
                           screen ? window.WIND_SCREENWIDTH : 0,
                           screen ? window.WIND_SCREENHEIGHT : 0);
}

void GR_WINDOW_SET_SCREEN_SIZE(std::int32_t w, std::int32_t h)
{
    window.WIND_SCREENWIDTH = std::max(w, 0);
    window.WIND_SCREENHEIGHT = std::max(h, 0);
}

void GR_WINDOW_SET_FULLSCREEN(bool on)
{
    if (on == window.WIND_FULLSCREEN) return;
    window.WIND_FULLSCREEN = on;
    adapt();
}

bool GR_WINDOW_GET_FULLSCREEN() { return window.WIND_FULLSCREEN; }

void GR_WINDOW_SET_SHOWBORDER(bool on)
{
    window.WIND_BORDER = on;
    adapt();
}

bool GR_WINDOW_GET_SHOWBORDER() { return window.WIND_BORDER; }

void GR_WINDOW_SET_SHOWICONS(bool on)
{
    window.WIND_BORDERICONS = on;
    adapt();
}

bool GR_WINDOW_GET_SHOWICONS() { return window.WIND_BORDERICONS; }

void GR_WINDOW_SET_SIZEABLE(bool on)
{
    window.WIND_SIZEABLE = on;
    adapt();
}

bool GR_WINDOW_GET_SIZEABLE() { return window.WIND_SIZEABLE; }

// The window cannot be hidden through SDL; the setting is not kept.
void GR_WINDOW_SET_VISIBLE(bool) {}
bool GR_WINDOW_GET_VISIBLE() { return false; }

void GR_WINDOW_SET_STAYONTOP(bool on)
{
    window.WIND_STAYONTOP = on;
    adapt();
}

bool GR_WINDOW_GET_STAYONTOP() { return window.WIND_STAYONTOP; }
std::uint32_t GR_WINDOW_GET_HANDLE() { return 0; }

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

void GR_WINDOW_SET_COLOR(common::TGraphicsColor colour) { window.G_WINDOWCOLOUR = colour; }

common::TGraphicsColor GR_WINDOW_GET_COLOR() { return window.G_WINDOWCOLOUR; }

void GR_WINDOW_SET_POSITION(std::int32_t x, std::int32_t y)
{
    window.WIND_X = x;
    window.WIND_Y = y;
    adapt();
    place();
}

void GR_WINDOW_SET_SIZE(std::int32_t w, std::int32_t h)
{
    storeSize(w, h);
    adapt();
}

void GR_WINDOW_SET_RECTANGLE(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    window.WIND_X = x;
    window.WIND_Y = y;
    storeSize(w, h);
    adapt();
    place();
}

void GR_WINDOW_CENTER()
{
    GR_WINDOW_SET_POSITION((G_RESOLUTION_WIDTH - GR_WINDOW_GET_WIDTH()) / 2,
                           (G_RESOLUTION_HEIGHT - GR_WINDOW_GET_HEIGHT()) / 2);
}

void GR_WINDOW_DEFAULT()
{
    std::int32_t w = window.WIND_REGIONWIDTH, h = window.WIND_REGIONHEIGHT;
    if (window.WIND_REGIONSCALE > 0) {
        w = roundInt(w * window.WIND_REGIONSCALE);
        h = roundInt(h * window.WIND_REGIONSCALE);
    }
    GR_WINDOW_SET_RECTANGLE((G_RESOLUTION_WIDTH - w) / 2, (G_RESOLUTION_HEIGHT - h) / 2, w, h);
}

// The window system's word when it has one, else the place asked for.
std::int32_t GR_WINDOW_GET_X()
{
    int x = 0, y = 0;
    CVideoSystem* video = GRAPHICS_VIDEO();
    return video && video->windowPlace(x, y) ? x : window.WIND_X;
}

std::int32_t GR_WINDOW_GET_Y()
{
    int x = 0, y = 0;
    CVideoSystem* video = GRAPHICS_VIDEO();
    return video && video->windowPlace(x, y) ? y : window.WIND_Y;
}

std::int32_t GR_WINDOW_GET_WIDTH() { return G_SCREEN ? G_SCREEN->w : 0; }

std::int32_t GR_WINDOW_GET_HEIGHT() { return G_SCREEN ? G_SCREEN->h : 0; }

void GR_WINDOW_SET_REGION_SIZE(std::int32_t w, std::int32_t h, bool adaptToRegion)
{
    if (w >= 1) window.WIND_REGIONWIDTH = w;
    if (h >= 1) window.WIND_REGIONHEIGHT = h;
    fitWindowToRegion(adaptToRegion);
}

std::int32_t GR_WINDOW_GET_REGION_WIDTH() { return window.WIND_REGIONWIDTH; }

std::int32_t GR_WINDOW_GET_REGION_HEIGHT() { return window.WIND_REGIONHEIGHT; }

void GR_WINDOW_SET_REGION_SCALE(double scale, bool adaptToRegion)
{
    window.WIND_REGIONSCALE = scale;
    fitWindowToRegion(adaptToRegion);
}

double GR_WINDOW_GET_REGION_SCALE() { return window.WIND_REGIONSCALE; }

void GR_WINDOW_VIEW_DEFINE(std::int32_t id, double portX, double portY, double portW, double portH, double worldX,
                           double worldY, double worldW, double worldH, double angle)
{
    if (id < 0 || id >= WINDOW_VIEW_COUNT) return;
    if (!views[id].DEF) ++viewsCount;
    views[id] = RVIEW{true, worldX, worldY, worldW, worldH, portX, portY, portW, portH, angle};
}

void GR_WINDOW_VIEW_UNDEFINE(std::int32_t id)
{
    if (id < 0 || id >= WINDOW_VIEW_COUNT) return;
    if (views[id].DEF) --viewsCount;
    views[id].DEF = false;
}

void GR_VIEW_UNDEFINE_ALL()
{
    views.fill(RVIEW{});
    viewsCount = 0;
}

const RVIEW& GR_WINDOW_VIEW(std::int32_t id)
{
    static const RVIEW none;
    return id < 0 || id >= WINDOW_VIEW_COUNT ? none : views[id];
}

std::int32_t GR_WINDOW_VIEWS_COUNT() { return viewsCount; }

void GR_WINDOW_REGION_CONVERT(std::int32_t x, std::int32_t y, std::int32_t& rx, std::int32_t& ry)
{
    const RLogicalWindow l = logicalWindow();
    const double mx = (x - clipX() - l.x) / l.factor, my = (y - clipY() - l.y) / l.factor;
    const double w = l.w, h = l.h;
    const std::int32_t rw = window.WIND_REGIONWIDTH, rh = window.WIND_REGIONHEIGHT;
    // Without a window there is nothing to place or stretch the region in.
    if (w <= 0 || h <= 0) {
        rx = roundInt(mx);
        ry = roundInt(my);
        return;
    }
    rx = ry = 0;
    if (window.WIND_REGIONSCALE == 0) {
        rx = roundInt(double(rw) * mx / w);
        ry = roundInt(double(rh) * my / h);
        return;
    }
    const double s = regionFactor(l);
    if (s == 0) return;
    const std::int32_t xo = (roundInt(w) - roundInt(rw * s)) / 2, yo = (roundInt(h) - roundInt(rh * s)) / 2;
    rx = roundInt((mx - xo) / s);
    ry = roundInt((my - yo) / s);
}

void GR_WINDOW_VIEW_CONVERT(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t& rx, std::int32_t& ry)
{
    GR_WINDOW_REGION_CONVERT(x, y, rx, ry);
    if (converts(id)) regionToRoom(views[id], rx, ry, rx, ry);
}

void GR_WINDOW_VIEWS_CONVERT(std::int32_t x, std::int32_t y, std::int32_t& rx, std::int32_t& ry)
{
    GR_WINDOW_REGION_CONVERT(x, y, rx, ry);
    if (viewsCount == 0) return;
    for (std::int32_t id = WINDOW_VIEW_COUNT - 1; id >= 0; --id) {
        const RVIEW& v = views[id];
        if (!v.DEF) continue;
        GR_WINDOW_VIEW_CONVERT(id, x, y, rx, ry);
        if (v.WORLDX <= rx && rx < v.WORLDX + v.WORLDW && v.WORLDY <= ry && ry < v.WORLDY + v.WORLDH) return;
    }
    // Outside every view: the lowest-numbered one, the last tried, gives the answer.
}

void GR_WINDOW_VIEW_CONVERT_WORLD(std::int32_t id, double x, double y, std::int32_t& px, std::int32_t& py)
{
    px = roundInt(x);
    py = roundInt(y);
    if (!convertsWorld(id)) return;
    double fx, fy;
    roomToRegion(views[id], x, y, fx, fy);
    px = roundInt(fx);
    py = roundInt(fy);
}

std::int32_t GR_WINDOW_MOUSE_GET_X() { return IO_MOUSE_WINDOW_X(); }

std::int32_t GR_WINDOW_MOUSE_GET_Y() { return IO_MOUSE_WINDOW_Y(); }

std::int32_t GR_WINDOW_VIEW_MOUSE_GET_X(std::int32_t id)
{
    std::int32_t rx, ry;
    GR_WINDOW_VIEW_CONVERT(id, IO_MOUSE_WINDOW_X(), IO_MOUSE_WINDOW_Y(), rx, ry);
    return rx;
}

std::int32_t GR_WINDOW_VIEW_MOUSE_GET_Y(std::int32_t id)
{
    std::int32_t rx, ry;
    GR_WINDOW_VIEW_CONVERT(id, IO_MOUSE_WINDOW_X(), IO_MOUSE_WINDOW_Y(), rx, ry);
    return ry;
}

std::int32_t GR_WINDOW_VIEWS_MOUSE_GET_X()
{
    std::int32_t rx, ry;
    GR_WINDOW_VIEWS_CONVERT(IO_MOUSE_WINDOW_X(), IO_MOUSE_WINDOW_Y(), rx, ry);
    return rx;
}

std::int32_t GR_WINDOW_VIEWS_MOUSE_GET_Y()
{
    std::int32_t rx, ry;
    GR_WINDOW_VIEWS_CONVERT(IO_MOUSE_WINDOW_X(), IO_MOUSE_WINDOW_Y(), rx, ry);
    return ry;
}

void GR_WINDOW_MOUSE_SET(std::int32_t x, std::int32_t y) { warp(x, y); }

void GR_WINDOW_REGION_MOUSE_SET(std::int32_t x, std::int32_t y)
{
    const RLogicalWindow l = logicalWindow();
    const std::int32_t w = roundInt(l.w), h = roundInt(l.h);
    const std::int32_t rw = window.WIND_REGIONWIDTH, rh = window.WIND_REGIONHEIGHT;
    auto toWindow = [&](double lx, double ly) { warp(roundInt(l.x + lx * l.factor), roundInt(l.y + ly * l.factor)); };
    if (window.WIND_REGIONSCALE == 0) {
        toWindow(roundInt(double(x) * w / rw), roundInt(double(y) * h / rh));
        return;
    }
    const double s = regionFactor(l);
    toWindow(clipX() + (w / 2 - roundInt(rw * s) / 2) + roundInt(x * s),
             clipY() + (h / 2 - roundInt(rh * s) / 2) + roundInt(y * s));
}

void GR_WINDOW_VIEW_MOUSE_SET(std::int32_t id, double x, double y)
{
    if (!convertsWorld(id)) return;
    double fx, fy;
    roomToRegion(views[id], x, y, fx, fy);
    GR_WINDOW_REGION_MOUSE_SET(roundInt(fx), roundInt(fy));
}

void GR_WINDOW_VIEWS_MOUSE_SET(double x, double y)
{
    for (std::int32_t id = 0; id < WINDOW_VIEW_COUNT; ++id)
        if (views[id].DEF) {
            GR_WINDOW_VIEW_MOUSE_SET(id, x, y);
            return;
        }
    GR_WINDOW_REGION_MOUSE_SET(roundInt(x), roundInt(y));
}

}  // namespace quon
