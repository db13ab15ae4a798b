// Graphics_WindowViews.h: the views the room drawer records with the window, so that the
// mouse position in the window can be turned into a position in the room.
#pragma once
#include <cstdint>

namespace quon {

inline constexpr std::int32_t WINDOW_VIEW_COUNT = 32;

// Records view index (0..31; others are ignored): its port in window pixels and the room
// rectangle shown in it, turned by angle degrees. Draws nothing.
void GR_WINDOW_VIEW_DEFINE(std::int32_t index, double portX, double portY, double portW, double portH,
                           double worldX, double worldY, double worldW, double worldH, double angle);
void GR_WINDOW_VIEW_UNDEFINE(std::int32_t index);
// The mouse in room coordinates: through the recorded views, the highest index first,
// taking the first whose room rectangle holds the point; without views through the region.
std::int32_t GR_WINDOW_VIEWS_MOUSE_GET_X();
std::int32_t GR_WINDOW_VIEWS_MOUSE_GET_Y();

}  // namespace quon
