// Code_Constant.h: the built-in constant names the script checker knows, and the two
// notions of a constant name in the edited game.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vorge {

// The number of built-in constants (CONST_NUMB).
std::int32_t CODE_CONSTANT_NUMBER();
// Built-in constant name i; "" out of range.
std::string CODE_CONSTANT_NAME(std::int32_t i);
// What the checker takes for a constant: the name of an existing object, sprite, sound,
// background, path, font, time line, script or room, a built-in constant, or a constant of
// an extension package the game uses. The game's user constants do not count.
bool CODE_CONSTANT_FIND(std::string_view name);
// What the name-conflict list takes for a constant: a built-in constant, one of the game's
// user constants or a used package's constant. Resource names do not count.
bool CODE_CONSTANT_FIND_SIMPLE(std::string_view name);

}  // namespace vorge
