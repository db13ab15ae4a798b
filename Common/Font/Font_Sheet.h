// Font_Sheet.h: system fonts rendered once into a glyph sheet of one coverage byte per
// pixel. Shared so that the editor and the runner build byte-identical sheets: FreeType in
// monochrome mode, one point is one pixel, faces found by name and style with fontconfig.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace common {

// A sheet beyond either limit is not made: the font gets no glyphs.
inline constexpr std::int32_t GLYPH_SHEET_MAX_SIDE = 16384;
inline constexpr std::int64_t GLYPH_SHEET_MAX_BYTES = std::int64_t(64) << 20;
// The layout starts at this width and doubles it until the sheet is no taller than wide.
inline constexpr std::int32_t GLYPH_SHEET_START_WIDTH = 128;

using TGlyphTable = std::array<std::int32_t, 256>;

// The glyph tables and the sheet of characters FIRST..LAST; entries outside the range
// are left as they were.
struct RGlyphSheet {
    TGlyphTable X{}, Y{}, W{}, H{}, SHIFT{}, OFFSET{};
    std::int32_t BW = 0, BH = 0;
    std::vector<std::uint8_t> BYTES;
};

// A font face opened at a size; byte codes 0..255 are the Unicode code points of the
// same value.
class CGlyphFace {
public:
    ~CGlyphFace();
    CGlyphFace(const CGlyphFace&) = delete;
    CGlyphFace& operator=(const CGlyphFace&) = delete;

    // None when the file is not a font FreeType reads or the size cannot be set.
    static std::unique_ptr<CGlyphFace> OPENFILE(const std::string& path, std::int32_t size);
    // The face fontconfig matches for the name and style (its substitute for an unknown
    // name); none when no font is installed at all.
    static std::unique_ptr<CGlyphFace> OPENNAME(const std::string& name, std::int32_t size, bool bold,
                                                bool italic);

    // The height of a line of text: ascender minus descender at this size.
    std::int32_t TEXTHEIGHT() const;
    // The advance of a character, rounded to whole pixels.
    std::int32_t TEXTWIDTH(std::uint8_t ch) const;
    // Marks with 1 the ink pixels of CH drawn with its cell's top-left corner at (X, Y)
    // into a W x H mask; pixels outside the mask are dropped.
    void DRAWCHAR(std::uint8_t ch, std::int32_t x, std::int32_t y, std::uint8_t* mask, std::int32_t w,
                  std::int32_t h) const;

private:
    struct RHandles;
    explicit CGlyphFace(std::unique_ptr<RHandles> handles);
    std::unique_ptr<RHandles> ft;
};

// The file fontconfig picks for a name and style; "" when none.
std::string FONT_FINDFILE(const std::string& name, bool bold, bool italic);
// The family names of the installed fonts, sorted, each once.
std::vector<std::string> FONT_FAMILIES();

// Places characters FIRST..LAST of height H and the given text widths on the sheet: rows
// left to right with one empty column between glyphs, the width doubling from 128 until
// the sheet is no taller than wide. Fills X, Y, W, H, SHIFT, OFFSET, BW and BH (not the
// bytes). An italic glyph is widened by H div 2 + 1. False, with the sheet left empty,
// when the sheet would exceed the limits above.
bool GLYPH_LAYOUT(std::int32_t first, std::int32_t last, std::int32_t h, const TGlyphTable& widths, bool italic,
                  RGlyphSheet& sheet);

// A sheet byte from the two drawing passes: the grey of the pass drawn white on black and
// the grey of the pass drawn black on white. 255 where both show ink, 0 where neither.
inline std::uint8_t GLYPH_COVERAGE(std::uint8_t whiteOnBlack, std::uint8_t blackOnWhite)
{
    return static_cast<std::uint8_t>((whiteOnBlack + 255 - blackOnWhite) >> 1);
}

// Lays out and draws characters FIRST..LAST of FACE into SHEET. False, with no glyphs
// (sheet empty, entries of the range 0), when there is no face or the sheet is too large.
bool GLYPH_RENDERSHEET(const CGlyphFace* face, std::int32_t first, std::int32_t last, bool italic,
                       RGlyphSheet& sheet);

}  // namespace common
