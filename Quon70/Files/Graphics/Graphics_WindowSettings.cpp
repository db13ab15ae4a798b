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

// Only the size reaches the screen; the other settings are stored and reported.
void adapt()
{
    window.WIND_BUSYCHANGING = true;
    GRAPHICS_SET_SCREEN_SDL(window.WIND_WIDTH, window.WIND_HEIGHT, 32);
    window.WIND_BUSYCHANGING = false;
}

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

// The region's factor in the window for a non-zero scale; 0 when there is none.
double regionFactor()
{
    const double s = window.WIND_REGIONSCALE;
    if (s > 0) return s;
    const double w = GR_WINDOW_GET_WIDTH(), h = GR_WINDOW_GET_HEIGHT();
    return std::min(w / window.WIND_REGIONWIDTH, h / window.WIND_REGIONHEIGHT);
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

bool GR_WINDOW_INIT()
{
    window.WIND_BUSYCHANGING = true;
    const bool ok = GRAPHICS_SET_SCREEN_SDL(window.WIND_WIDTH, window.WIND_HEIGHT, 32);
    window.WIND_BUSYCHANGING = false;
    return ok;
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

// The window cannot be hidden or kept on top through SDL; the settings are not kept.
void GR_WINDOW_SET_VISIBLE(bool) {}
bool GR_WINDOW_GET_VISIBLE() { return false; }
void GR_WINDOW_SET_STAYONTOP(bool) {}
bool GR_WINDOW_GET_STAYONTOP() { return false; }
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

std::int32_t GR_WINDOW_GET_X() { return G_SCREEN ? G_SCREEN->clip_rect.x : 0; }

std::int32_t GR_WINDOW_GET_Y() { return G_SCREEN ? G_SCREEN->clip_rect.y : 0; }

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
    const double mx = x - GR_WINDOW_GET_X(), my = y - GR_WINDOW_GET_Y();
    const std::int32_t w = GR_WINDOW_GET_WIDTH(), h = GR_WINDOW_GET_HEIGHT();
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
    const double s = regionFactor();
    if (s == 0) return;
    const std::int32_t xo = (w - roundInt(rw * s)) / 2, yo = (h - roundInt(rh * s)) / 2;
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
    const std::int32_t w = GR_WINDOW_GET_WIDTH(), h = GR_WINDOW_GET_HEIGHT();
    const std::int32_t rw = window.WIND_REGIONWIDTH, rh = window.WIND_REGIONHEIGHT;
    if (window.WIND_REGIONSCALE == 0) {
        warp(roundInt(double(x) * w / rw), roundInt(double(y) * h / rh));
        return;
    }
    const double s = regionFactor();
    warp(GR_WINDOW_GET_X() + (w / 2 - roundInt(rw * s) / 2) + roundInt(x * s),
         GR_WINDOW_GET_Y() + (h / 2 - roundInt(rh * s) / 2) + roundInt(y * s));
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
