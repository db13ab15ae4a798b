// Action_Colours.cpp: finding the health bar's colours by name and comparing colours.
#include "Action/Action_Colours.h"

namespace common {

const RNamedColour* ACTION_NAMEDCOLOUR(std::string_view name)
{
    for (const RNamedColour& c : ACTION_NAMEDCOLOURS)
        if (c.name == name) return &c;
    return nullptr;
}

std::int32_t ACTION_COLOURDISTANCE(TGraphicsColor a, TGraphicsColor b)
{
    std::int32_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::int32_t d = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

}  // namespace common
