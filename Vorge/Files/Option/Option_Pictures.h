// Option_Pictures.h: the game settings' built-in pictures, drawn when the editor is built:
// BMP files of the loading image and the progress bar, and the game icon's icon file.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vorge {

extern const std::uint8_t OPTION_LOADIMAGE_BMP[];
extern const std::size_t OPTION_LOADIMAGE_BMP_SIZE;
extern const std::uint8_t OPTION_BACKIMAGE_BMP[];
extern const std::size_t OPTION_BACKIMAGE_BMP_SIZE;
extern const std::uint8_t OPTION_FRONTIMAGE_BMP[];
extern const std::size_t OPTION_FRONTIMAGE_BMP_SIZE;
// The same bytes as the bundle's "OptionIcon.ico".
extern const std::uint8_t OPTION_ICON_ICO[];
extern const std::size_t OPTION_ICON_ICO_SIZE;

}  // namespace vorge
