// Support_Rect.h: TRect, a rectangle of integer pixels with inclusive right and bottom
// edges where bounding boxes use it.
#pragma once
#include <cstdint>

namespace common {

struct TRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const TRect&) const = default;
};

}  // namespace common
