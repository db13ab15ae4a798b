// Event_Name.h: the event catalogue both programs share: event types, the numbers
// within them, and the readable names used in error messages and the editor's lists.
#pragma once
#include <cstdint>
#include <string>

namespace common {

// Event types; a time-line moment runs as its own type and is never stored in an object.
inline constexpr std::int32_t EV_CREATE = 0;
inline constexpr std::int32_t EV_DESTROY = 1;
inline constexpr std::int32_t EV_ALARM = 2;
inline constexpr std::int32_t EV_STEP = 3;
inline constexpr std::int32_t EV_COLLISION = 4;
inline constexpr std::int32_t EV_KEYBOARD = 5;
inline constexpr std::int32_t EV_MOUSE = 6;
inline constexpr std::int32_t EV_OTHER = 7;
inline constexpr std::int32_t EV_DRAW = 8;
inline constexpr std::int32_t EV_KEYPRESS = 9;
inline constexpr std::int32_t EV_KEYRELEASE = 10;
inline constexpr std::int32_t EV_TYPE_COUNT = 11;
inline constexpr std::int32_t EV_TIMELINE = 100000;

// Step event numbers.
inline constexpr std::int32_t EV_STEP_NORMAL = 0;
inline constexpr std::int32_t EV_STEP_BEGIN = 1;
inline constexpr std::int32_t EV_STEP_END = 2;

// Other event numbers.
inline constexpr std::int32_t EV_OUTSIDE = 0;
inline constexpr std::int32_t EV_BOUNDARY = 1;
inline constexpr std::int32_t EV_GAME_START = 2;
inline constexpr std::int32_t EV_GAME_END = 3;
inline constexpr std::int32_t EV_ROOM_START = 4;
inline constexpr std::int32_t EV_ROOM_END = 5;
inline constexpr std::int32_t EV_NO_MORE_LIVES = 6;
inline constexpr std::int32_t EV_ANIMATION_END = 7;
inline constexpr std::int32_t EV_END_OF_PATH = 8;
inline constexpr std::int32_t EV_NO_MORE_HEALTH = 9;
inline constexpr std::int32_t EV_USER0 = 10;            // user defined 0 .. 15: 10 .. 25
inline constexpr std::int32_t EV_CLOSE_BUTTON = 30;
inline constexpr std::int32_t EV_OUTSIDE_VIEW0 = 40;    // views 0 .. 7: 40 .. 47
inline constexpr std::int32_t EV_BOUNDARY_VIEW0 = 50;   // views 0 .. 7: 50 .. 57

// Mouse event numbers (the ones the runner raises; joysticks are named only).
inline constexpr std::int32_t EV_LEFT_BUTTON = 0;
inline constexpr std::int32_t EV_NO_BUTTON = 3;
inline constexpr std::int32_t EV_LEFT_PRESS = 4;
inline constexpr std::int32_t EV_LEFT_RELEASE = 7;
inline constexpr std::int32_t EV_MOUSE_ENTER = 10;
inline constexpr std::int32_t EV_MOUSE_LEAVE = 11;
inline constexpr std::int32_t EV_GLOBAL_LEFT_BUTTON = 50;
inline constexpr std::int32_t EV_GLOBAL_LEFT_PRESS = 53;
inline constexpr std::int32_t EV_GLOBAL_LEFT_RELEASE = 56;
inline constexpr std::int32_t EV_MOUSE_WHEEL_UP = 60;
inline constexpr std::int32_t EV_MOUSE_WHEEL_DOWN = 61;

// Key codes with a meaning of their own in key events.
inline constexpr std::int32_t EV_NO_KEY = 0;
inline constexpr std::int32_t EV_ANY_KEY = 1;

// The name of an object by index, from the calling program's own object list.
using TObjectNameFunction = std::string (*)(std::int32_t index);

// "", "Begin", "End", or "<unknown>".
std::string STEPTOSTR(std::int32_t number);
std::string KEYTOSTR(std::int32_t key);
std::string MOUSETOSTR(std::int32_t number);
std::string OTHERTOSTR(std::int32_t number);
// The full name of an event; a collision names the other object through OBJECTNAME.
std::string GET_EVENT_NAME(std::int32_t type, std::int32_t number, TObjectNameFunction objectName);
// The short name the editor's event list shows; a collision is the other object's name.
std::string GET_EVENT_NAME_SHORT(std::int32_t type, std::int32_t number, TObjectNameFunction objectName);

}  // namespace common
