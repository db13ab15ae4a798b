// Action_Colours.h: the sixteen colours the health bar action's menus name, in the order
// the menus list them: the runner draws them, the editor shows their names and finds the
// nearest of them for a colour.
#pragma once
#include <array>
#include <string_view>

#include "Support/Support_Color.h"

namespace common {

struct RNamedColour {
    std::string_view name;
    // 0x00BBGGRR, as games keep colours.
    TGraphicsColor value;
};

inline constexpr std::array<RNamedColour, 16> ACTION_NAMEDCOLOURS = {{
    {"black", 0x000000},  {"grey", 0x808080},   {"silver", 0xC0C0C0}, {"white", 0xFFFFFF},
    {"maroon", 0x000080}, {"green", 0x008000},  {"olive", 0x008080},  {"navy", 0x800000},
    {"purple", 0x800080}, {"teal", 0x808000},   {"red", 0x0000FF},    {"lime", 0x00FF00},
    {"yellow", 0x00FFFF}, {"blue", 0xFF0000},   {"fuchsia", 0xFF00FF}, {"aqua", 0xFFFF00},
}};

// The named colour of NAME, or none.
const RNamedColour* ACTION_NAMEDCOLOUR(std::string_view name);

// How far apart two colours look: the sum of the squared differences of their red, green
// and blue.
std::int32_t ACTION_COLOURDISTANCE(TGraphicsColor a, TGraphicsColor b);

}  // namespace common
