// Graphics_WindowSettings.h: the window settings (size, position, full screen, border, region
// and its scale, window colour, caption, cursor) and their application to the screen.
#pragma once
#include <cstdint>
#include <string>

#include "Support/Support_Color.h"

namespace quon {

struct RWindowSettings {
    std::int32_t WIND_X = 0;
    std::int32_t WIND_Y = 0;
    std::int32_t WIND_WIDTH = 640;
    std::int32_t WIND_HEIGHT = 480;
    bool WIND_FULLSCREEN = false;
    bool WIND_SHOWBORDER = true;
    bool WIND_SHOWICONS = true;
    bool WIND_SIZEABLE = true;
    std::int32_t WIND_REGIONWIDTH = 640;
    std::int32_t WIND_REGIONHEIGHT = 480;
    double WIND_REGIONSCALE = 1;
    common::TGraphicsColor G_WINDOWCOLOUR = 0;
};

const RWindowSettings& GR_WINDOW_SETTINGS();
// Puts every window setting back to its initial value.
void GR_WINDOW_DEFAULTS();

// The form argument of the system is not used; the screen gets the stored size.
bool GR_WINDOW_INIT();
void GR_WINDOW_DEFAULT();
std::uint32_t GR_WINDOW_GET_HANDLE();
std::int32_t GR_WINDOW_GET_X();
std::int32_t GR_WINDOW_GET_Y();
std::int32_t GR_WINDOW_GET_WIDTH();
std::int32_t GR_WINDOW_GET_HEIGHT();
void GR_WINDOW_SET_SIZE(std::int32_t w, std::int32_t h);
void GR_WINDOW_SET_SHOWBORDER(bool on);
bool GR_WINDOW_GET_SHOWBORDER();
void GR_WINDOW_SET_SHOWICONS(bool on);
bool GR_WINDOW_GET_SHOWICONS();
void GR_WINDOW_SET_SIZEABLE(bool on);
bool GR_WINDOW_GET_SIZEABLE();
void GR_WINDOW_SET_FULLSCREEN(bool on);
bool GR_WINDOW_GET_FULLSCREEN();
void GR_WINDOW_SET_REGION_SIZE(std::int32_t w, std::int32_t h, bool force);
std::int32_t GR_WINDOW_GET_REGION_WIDTH();
std::int32_t GR_WINDOW_GET_REGION_HEIGHT();
void GR_WINDOW_SET_REGION_SCALE(double scale, bool adapt);
double GR_WINDOW_GET_REGION_SCALE();
void GR_WINDOW_SET_COLOR(common::TGraphicsColor colour);
common::TGraphicsColor GR_WINDOW_GET_COLOR();
void GR_WINDOW_SET_CAPTION(const std::string& caption);
std::string GR_WINDOW_GET_CAPTION();
void GR_WINDOW_SET_CURSOR(std::int32_t cursor);
std::int32_t GR_WINDOW_GET_CURSOR();

}  // namespace quon
