// Graphics_Support.h: draw colour words 0xAARRGGBB, made from colour values 0x00BBGGRR
// and an alpha from 0 to 1, and back. Pure functions called per vertex.
#pragma once
#include <cstdint>

#include "Support/Support_Color.h"

namespace common {

// Alpha byte: round(a * 255) with halves to even, after a * 255 is held to 0..255.
std::uint8_t GR_ALPHA_BYTE(double alpha);
std::uint32_t GR_COLOR_TO_D3DCOLOR(TGraphicsColor col, double alpha);
std::uint32_t GR_D3DCOLOR_CHANGE_ALPHA(std::uint32_t word, double alpha);
TGraphicsColor GR_D3DCOLOR_TO_COLOR(std::uint32_t word);
void GR_D3DCOLOR_TO_RGBA(std::uint32_t word, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a);
TGraphicsColor GR_COLOR_MERGE(TGraphicsColor c1, TGraphicsColor c2, double v);

}  // namespace common
