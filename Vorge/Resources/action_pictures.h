// action_pictures.h: the pictures of the standard actions, drawn when the editor is built:
// each shows what its action does, so that a user finds an action on the palette by sight.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace pictures {

// The 24 x 24 picture of action ID of the standard library written as LIBRARY.lib, as a
// 24-bit BMP file whose clear pixels, the bottom-left one among them, are magenta; empty
// when the action has no picture of its own.
std::vector<std::uint8_t> ACTION_PICTOGRAM(std::string_view library, std::int32_t id);

}  // namespace pictures
