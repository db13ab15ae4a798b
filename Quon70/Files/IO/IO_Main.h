// IO_Main.h: the input state that events and scripts query: keys and mouse buttons held,
// pressed and released since the last step, the last key and button, the wheel and the
// game's key map. Window events are fed in by the main loop's event drain.
#pragma once
#include <cstdint>
#include <string>

namespace quon {

// SDL 1.2 key codes run from 0 to 321; the table turns them into virtual-key codes.
inline constexpr std::int32_t SDLK_TO_VK_COUNT = 322;
std::int32_t SDLK_TO_VK(std::int32_t sdlKey);

// Window notifications (SDL key code and modifier state; SDL button number).
void KEYDOWNEVENT(std::int32_t sdlKey, std::uint32_t modifiers);
void KEYUPEVENT(std::int32_t sdlKey);
void MOUSEBUTTONDOWN(std::int32_t sdlButton);
void MOUSEBUTTONUP(std::int32_t sdlButton);
// SDL buttons 4 (up) and 5 (down), on their press and release alike.
void MOUSEWHEELEVENT(std::int32_t sdlButton);
// The mouse position in the window, kept for the conversion into the room.
void MOUSEMOVEEVENT(std::int32_t x, std::int32_t y);
std::int32_t IO_MOUSE_WINDOW_X();
std::int32_t IO_MOUSE_WINDOW_Y();

void IO_INIT();
void IO_CLEAR();
void IO_START_STEP();

bool IO_KEY_DOWN(std::int32_t k);
bool IO_KEY_PRESSED(std::int32_t k);
bool IO_KEY_RELEASED(std::int32_t k);
void IO_KEY_CLEAR(std::int32_t k);
void IO_KEY_CLEAR_ALL();
std::int32_t IO_KEY_LAST_GET();
void IO_KEY_LAST_SET(std::int32_t k);
std::int32_t IO_KEY_CURRENT_GET();
void IO_KEY_CURRENT_SET(std::int32_t k);
char IO_CHAR_LAST_GET();
void IO_CHAR_LAST_SET(char c);
const std::string& IO_STRING_GET();
void IO_STRING_SET(const std::string& s);
void IO_STRING_CLEAR();

bool IO_BUTTON_DOWN(std::int32_t b);
bool IO_BUTTON_PRESSED(std::int32_t b);
bool IO_BUTTON_RELEASED(std::int32_t b);
void IO_BUTTON_CLEAR(std::int32_t b);
void IO_BUTTON_CLEAR_ALL();
std::int32_t IO_BUTTON_LAST_GET();
// Accepts 0 (none) so that a wait for the mouse can clear it, and 1..3.
void IO_BUTTON_LAST_SET(std::int32_t b);
std::int32_t IO_BUTTON_CURRENT_GET();
void IO_BUTTON_CURRENT_SET(std::int32_t b);
bool IO_WHEEL_UP();
bool IO_WHEEL_DOWN();

std::int32_t IO_KEYMAP_GET(std::int32_t k);
void IO_KEYMAP_SET(std::int32_t k, std::int32_t v);
void IO_KEYMAP_CLEAR();

}  // namespace quon
