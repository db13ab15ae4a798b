// Support_Color.h: colour values as byte records, hue-saturation-value conversions and
// colour merging. Pure functions shared by the runner and the editor.
#pragma once
#include <cstdint>

namespace common {

// A colour value 0x00BBGGRR: red in the low byte, blue in bits 16-23.
using TGraphicsColor = std::int32_t;

struct TRGB {
    std::uint8_t B = 0;
    std::uint8_t G = 0;
    std::uint8_t R = 0;
    bool operator==(const TRGB&) const = default;
};

// Channel records for code that reads other pixel layouts: bytes in the order named.
struct TBGR {
    std::uint8_t B = 0;
    std::uint8_t G = 0;
    std::uint8_t R = 0;
    bool operator==(const TBGR&) const = default;
};
struct TBGRA {
    std::uint8_t B = 0;
    std::uint8_t G = 0;
    std::uint8_t R = 0;
    std::uint8_t A = 0;
    bool operator==(const TBGRA&) const = default;
};
struct TABGR {
    std::uint8_t A = 0;
    std::uint8_t B = 0;
    std::uint8_t G = 0;
    std::uint8_t R = 0;
    bool operator==(const TABGR&) const = default;
};

// Hue 0..255 stands for 0..360 degrees.
struct THSV {
    std::uint8_t H = 0;
    std::uint8_t S = 0;
    std::uint8_t V = 0;
    bool operator==(const THSV&) const = default;
};

TRGB COLOR_RGB(std::int32_t r, std::int32_t g, std::int32_t b);
THSV COLOR_HSV(std::int32_t h, std::int32_t s, std::int32_t v);
TRGB COLOR_COLORTORGB(TGraphicsColor c);
TGraphicsColor COLOR_RGBTOCOLOR(TRGB rgb);
THSV COLOR_RGBTOHSV(TRGB rgb);
TRGB COLOR_HSVTORGB(THSV hsv);
THSV COLOR_COLORTOHSV(TGraphicsColor c);
TGraphicsColor COLOR_HSVTOCOLOR(THSV hsv);
// Amount 0 gives the first colour, 1 the second; amounts outside 0..1 are not clamped.
TRGB COLOR_MERGERGB(TRGB a, TRGB b, double v);
TGraphicsColor COLOR_MERGE(TGraphicsColor c1, TGraphicsColor c2, double v);

// The colour the display keeps for a requested one. Images and the display both hold
// 24 bits a pixel, so every colour comes back as it went in.
TGraphicsColor COLOR_DD(TGraphicsColor c);

// Round to nearest with halves to even, kept to the low 8 bits as the colour code does.
std::uint8_t COLOR_ROUNDBYTE(double v);

}  // namespace common
