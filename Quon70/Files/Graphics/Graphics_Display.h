// Graphics_Display.h: questions about the display (size, colour depth, refresh), video
// mode changes and the mouse in display coordinates.
#pragma once
#include <cstdint>

namespace quon {

std::int32_t GR_DISPLAY_GET_WIDTH();
std::int32_t GR_DISPLAY_GET_HEIGHT();
std::int32_t GR_DISPLAY_GET_COLORDEPTH();
// SDL 1.2 does not report the refresh rate, so this answers 0.
std::int32_t GR_DISPLAY_GET_FREQUENCY();
bool GR_DISPLAY_TEST_ALL(std::int32_t w, std::int32_t h, std::int32_t freq, std::int32_t coldepth);
bool GR_DISPLAY_SET_ALL(std::int32_t w, std::int32_t h, std::int32_t freq, std::int32_t coldepth);
bool GR_DISPLAY_SET_SIZE(std::int32_t w, std::int32_t h);
bool GR_DISPLAY_SET_FREQUENCY(std::int32_t freq);
bool GR_DISPLAY_SET_COLORDEPTH(std::int32_t coldepth);
void GR_DISPLAY_RESET();
std::int32_t GR_DISPLAY_MOUSE_GET_X();
std::int32_t GR_DISPLAY_MOUSE_GET_Y();
void GR_DISPLAY_MOUSE_SET(std::int32_t x, std::int32_t y);

}  // namespace quon
