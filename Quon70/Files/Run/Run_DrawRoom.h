// Run_DrawRoom.h: drawing one frame of the running room through its views, and the
// window caption with score, lives and health.
#pragma once
#include <cstdint>
#include <string>

namespace quon {

void DRAW_ROOM();
void DRAW_ROOM_SETSIZE();
void UPDATEVIEWS();
void DRAWTHEROOM(double left, double top, double right, double bottom);
// The caption the room shows: its own, then score, lives and health when shown.
std::string ROOM_CAPTION();

}  // namespace quon
