// Graphics_WindowSettings.h: the window settings, the drawing region and its scale, the
// views the room drawer defines each frame, and every conversion of a position between
// the window, the region and the room, with the mouse getters and warps built on them.
#pragma once
#include <cstdint>
#include <string>

#include "Support/Support_Color.h"

namespace quon {

struct RWindowSettings {
    bool WIND_BORDER = true;
    bool WIND_BORDERICONS = true;
    bool WIND_FULLSCREEN = false;
    bool WIND_SIZEABLE = true;
    std::int32_t WIND_X = 100;
    std::int32_t WIND_Y = 100;
    std::int32_t WIND_WIDTH = 640;
    std::int32_t WIND_HEIGHT = 480;
    std::int32_t WIND_REGIONWIDTH = 640;
    std::int32_t WIND_REGIONHEIGHT = 480;
    double WIND_REGIONSCALE = 1;
    bool WIND_BUSYCHANGING = false;
    common::TGraphicsColor G_WINDOWCOLOUR = 0;
    bool WIND_STAYONTOP = false;
    // The size full screen stands for, the region placed in it and the whole scaled onto
    // the desktop; 0 x 0 is the desktop itself. The desktop's own mode never changes.
    std::int32_t WIND_SCREENWIDTH = 0;
    std::int32_t WIND_SCREENHEIGHT = 0;
};

// Where the region shows in the window, in window pixels from the top left.
struct RRegionPlace {
    double x = 0, y = 0, w = 0, h = 0;
    bool operator==(const RRegionPlace&) const = default;
};

// The region of RW x RH at SCALE (> 0 fixed, < 0 the largest that keeps the aspect ratio,
// 0 stretched) in a window of WW x WH, centred; with a screen size SW x SH the region is
// placed in a screen of that size, and the screen shown in the window as large as it fits.
RRegionPlace GR_REGION_PLACE(std::int32_t ww, std::int32_t wh, std::int32_t rw, std::int32_t rh, double scale,
                             std::int32_t sw = 0, std::int32_t sh = 0);
// The same for the current window and settings, for a region of RW x RH drawn into it.
RRegionPlace GR_WINDOW_REGION_PLACE(std::int32_t rw, std::int32_t rh);
// The size of the screen full screen stands for; 0 x 0 for the desktop's.
void GR_WINDOW_SET_SCREEN_SIZE(std::int32_t w, std::int32_t h);

// What the window starts with, applied through one mode change.
struct RWindowStart {
    bool fullscreen = false, border = true, borderIcons = true, sizeable = true, stayOnTop = false;
    double regionScale = 1;
    common::TGraphicsColor colour = 0;
};
bool GR_WINDOW_START(const RWindowStart& start);
// The player gave the window a new size.
void GR_WINDOW_RESIZED(std::int32_t w, std::int32_t h);

// One view as the conversions see it: the room area shown and where it is shown in the
// region, turned by WORLDANGLE degrees.
struct RVIEW {
    bool DEF = false;
    double WORLDX = 0, WORLDY = 0, WORLDW = 0, WORLDH = 0;
    double PORTX = 0, PORTY = 0, PORTW = 0, PORTH = 0;
    double WORLDANGLE = 0;
};

inline constexpr std::int32_t WINDOW_VIEW_COUNT = 32;

const RWindowSettings& GR_WINDOW_SETTINGS();
// Puts every window setting back to its initial value and undefines every view.
void GR_WINDOW_DEFAULTS();

// Applies the stored size and flags once; the form argument of the system is not used.
bool GR_WINDOW_INIT();
void GR_WINDOW_SET_FULLSCREEN(bool on);
bool GR_WINDOW_GET_FULLSCREEN();
void GR_WINDOW_SET_SHOWBORDER(bool on);
bool GR_WINDOW_GET_SHOWBORDER();
void GR_WINDOW_SET_SHOWICONS(bool on);
bool GR_WINDOW_GET_SHOWICONS();
void GR_WINDOW_SET_SIZEABLE(bool on);
bool GR_WINDOW_GET_SIZEABLE();
void GR_WINDOW_SET_VISIBLE(bool on);
bool GR_WINDOW_GET_VISIBLE();
void GR_WINDOW_SET_STAYONTOP(bool on);
bool GR_WINDOW_GET_STAYONTOP();
std::uint32_t GR_WINDOW_GET_HANDLE();
void GR_WINDOW_SET_CAPTION(const std::string& caption);
std::string GR_WINDOW_GET_CAPTION();
void GR_WINDOW_SET_CURSOR(std::int32_t cursor);
std::int32_t GR_WINDOW_GET_CURSOR();
void GR_WINDOW_SET_COLOR(common::TGraphicsColor colour);
common::TGraphicsColor GR_WINDOW_GET_COLOR();
void GR_WINDOW_SET_POSITION(std::int32_t x, std::int32_t y);
void GR_WINDOW_SET_SIZE(std::int32_t w, std::int32_t h);
void GR_WINDOW_SET_RECTANGLE(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
void GR_WINDOW_CENTER();
void GR_WINDOW_DEFAULT();
// Where the drawing area's top left stands on the screen, as the window system says; the
// place last asked for where none can tell. GR_WINDOW_SET_POSITION places it there.
std::int32_t GR_WINDOW_GET_X();
std::int32_t GR_WINDOW_GET_Y();
std::int32_t GR_WINDOW_GET_WIDTH();
std::int32_t GR_WINDOW_GET_HEIGHT();

void GR_WINDOW_SET_REGION_SIZE(std::int32_t w, std::int32_t h, bool adapt);
std::int32_t GR_WINDOW_GET_REGION_WIDTH();
std::int32_t GR_WINDOW_GET_REGION_HEIGHT();
void GR_WINDOW_SET_REGION_SCALE(double scale, bool adapt);
double GR_WINDOW_GET_REGION_SCALE();

// Ids outside 0..31 are ignored.
void GR_WINDOW_VIEW_DEFINE(std::int32_t id, double portX, double portY, double portW, double portH, double worldX,
                           double worldY, double worldW, double worldH, double angle);
void GR_WINDOW_VIEW_UNDEFINE(std::int32_t id);
void GR_VIEW_UNDEFINE_ALL();
const RVIEW& GR_WINDOW_VIEW(std::int32_t id);
std::int32_t GR_WINDOW_VIEWS_COUNT();

// Window pixel to region pixel.
void GR_WINDOW_REGION_CONVERT(std::int32_t x, std::int32_t y, std::int32_t& rx, std::int32_t& ry);
// Window pixel to room position through one view, or the region position when the view
// cannot convert.
void GR_WINDOW_VIEW_CONVERT(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t& rx, std::int32_t& ry);
// Window pixel to room position through the view under it.
void GR_WINDOW_VIEWS_CONVERT(std::int32_t x, std::int32_t y, std::int32_t& rx, std::int32_t& ry);
// Room position to region pixel through one view.
void GR_WINDOW_VIEW_CONVERT_WORLD(std::int32_t id, double x, double y, std::int32_t& px, std::int32_t& py);

std::int32_t GR_WINDOW_MOUSE_GET_X();
std::int32_t GR_WINDOW_MOUSE_GET_Y();
std::int32_t GR_WINDOW_VIEW_MOUSE_GET_X(std::int32_t id);
std::int32_t GR_WINDOW_VIEW_MOUSE_GET_Y(std::int32_t id);
std::int32_t GR_WINDOW_VIEWS_MOUSE_GET_X();
std::int32_t GR_WINDOW_VIEWS_MOUSE_GET_Y();
void GR_WINDOW_MOUSE_SET(std::int32_t x, std::int32_t y);
void GR_WINDOW_REGION_MOUSE_SET(std::int32_t x, std::int32_t y);
void GR_WINDOW_VIEW_MOUSE_SET(std::int32_t id, double x, double y);
void GR_WINDOW_VIEWS_MOUSE_SET(double x, double y);

}  // namespace quon
