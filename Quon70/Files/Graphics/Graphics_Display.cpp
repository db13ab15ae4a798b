// Graphics_Display.cpp: display queries over the video information recorded at start.
#include "Graphics/Graphics_Display.h"

#include "Graphics/Graphics_SDL.h"

namespace quon {

std::int32_t GR_DISPLAY_GET_WIDTH() { return G_RESOLUTION_WIDTH; }

std::int32_t GR_DISPLAY_GET_HEIGHT() { return G_RESOLUTION_HEIGHT; }

std::int32_t GR_DISPLAY_GET_COLORDEPTH()
{
    // Answers 0 while the video information or its pixel format is still null, so neither pointer
    // is followed too early.
    return G_VIDEOINFO && G_VIDEOINFO->vfmt ? G_VIDEOINFO->vfmt->BitsPerPixel : 0;
}

std::int32_t GR_DISPLAY_GET_FREQUENCY() { return 0; }

bool GR_DISPLAY_TEST_ALL(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return true; }

// The frequency is dropped and the rest goes on unchanged. The zeros that the three setters below
// fill in therefore reach GRAPHICS_SET_SCREEN_SDL as plain zeros: a new size of 800 by 600 arrives
// there as (800, 600, 0).
bool GR_DISPLAY_SET_ALL(std::int32_t w, std::int32_t h, std::int32_t, std::int32_t coldepth)
{
    return GRAPHICS_SET_SCREEN_SDL(w, h, coldepth);
}

bool GR_DISPLAY_SET_SIZE(std::int32_t w, std::int32_t h) { return GR_DISPLAY_SET_ALL(w, h, 0, 0); }

bool GR_DISPLAY_SET_FREQUENCY(std::int32_t freq) { return GR_DISPLAY_SET_ALL(0, 0, freq, 0); }

bool GR_DISPLAY_SET_COLORDEPTH(std::int32_t coldepth) { return GR_DISPLAY_SET_ALL(0, 0, 0, coldepth); }

void GR_DISPLAY_RESET() {}

std::int32_t GR_DISPLAY_MOUSE_GET_X()
{
    // Both start at 0, which is the answer when there is no video system to ask.
    int x = 0, y = 0;
    if (CVideoSystem* video = GRAPHICS_VIDEO()) video->mouseState(x, y);
    return x;
}

std::int32_t GR_DISPLAY_MOUSE_GET_Y()
{
    int x = 0, y = 0;
    if (CVideoSystem* video = GRAPHICS_VIDEO()) video->mouseState(x, y);
    return y;
}

void GR_DISPLAY_MOUSE_SET(std::int32_t x, std::int32_t y)
{
    // Without a video system the request is dropped.
    if (CVideoSystem* video = GRAPHICS_VIDEO()) video->warpMouse(x, y);
}

}  // namespace quon
