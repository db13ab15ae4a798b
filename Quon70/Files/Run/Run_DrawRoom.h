// Run_DrawRoom.h: drawing one frame of the running room through its views, and the
// window caption with score, lives and health.
#pragma once
#include <cstdint>
#include <string>

namespace quon {

// The view being drawn; 0 outside drawing.
inline std::int32_t CURRENT_VIEW = 0;

void DRAW_ROOM();
void DRAW_ROOM_SETSIZE();
void UPDATEVIEWS();
void DRAWTHEROOM(double left, double top, double right, double bottom);
// The caption the room shows: its own, then score, lives and health when shown.
std::string ROOM_CAPTION();

}  // namespace quon
