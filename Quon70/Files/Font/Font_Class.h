// Font_Class.h: CFont, the runner's font resource: a system font rendered once into a
// glyph sheet (one coverage byte per pixel, one texture) or a sprite font drawn with a
// sprite's sub-images; it measures and draws single lines of text.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Font/Font_Sheet.h"
#include "Support/Support_Color.h"

namespace common {
class CStream;
struct RFontRecord;
}  // namespace common

namespace quon {

class CFont {
public:
    CFont() = default;
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    std::string S_NAME;
    std::int32_t S_SIZE = 12;
    bool S_BOLD = false;
    bool S_ITALIC = false;
    std::int32_t S_FIRST = 32;
    std::int32_t S_LAST = 128;
    std::int32_t S_SPR = -1;
    common::TGlyphTable S_X{}, S_Y{}, S_W{}, S_H{}, S_SHIFT{}, S_OFFSET{};
    std::int32_t S_BW = 0;
    std::int32_t S_BH = 0;
    std::vector<std::uint8_t> S_BYTES;
    std::int32_t S_TEX = -1;

    // The cleared state; the glyph tables and the sheet size keep their values.
    void CLEAR();
    // A system font with its sheet rendered and its texture made.
    void CREATEFONT(const std::string& name, std::int32_t size, bool bold, bool italic, std::int32_t first,
                    std::int32_t last);
    // A font on sprite IND; a missing sprite leaves the font cleared.
    void CREATEFROMSPRITE(std::int32_t ind, std::int32_t first, bool prop, std::int32_t sep);
    // Reads a font record; false where the record's reader refuses it.
    bool LOADFROMSTREAM(common::CStream& str);
    // Takes the record's settings, glyphs and sheet; the texture is made later.
    void fromRecord(common::RFontRecord&& record);
    // The face of the name, size and style (fontconfig's substitute for an unknown name).
    std::unique_ptr<common::CGlyphFace> GETFONT() const;

    void INITTEXTURE();
    void FREETEXTURE();
    // Gives the GL texture up for a mode change; INITTEXTURE makes it again under the same id.
    void releaseTexture();

    std::int32_t GETSHIFT(std::uint8_t ch) const;
    std::int32_t TEXTWIDTH(std::string_view str) const;
    std::int32_t TEXTHEIGHT(std::string_view str) const;

    // (X, Y) is where the pen starts; angles in degrees; corner colours top-left,
    // top-right, bottom-right, bottom-left of the whole line.
    void DRAW_STRING(double x, double y, std::string_view str, common::TGraphicsColor col, double alpha) const;
    void DRAW_STRING_TRANSFORMED(double x, double y, std::string_view str, double xscale, double yscale,
                                 double angle, common::TGraphicsColor col, double alpha) const;
    void DRAW_STRING_COLOR(double x, double y, std::string_view str, common::TGraphicsColor c1,
                           common::TGraphicsColor c2, common::TGraphicsColor c3, common::TGraphicsColor c4,
                           double alpha) const;
    void DRAW_STRING_TRANSFORMED_COLOR(double x, double y, std::string_view str, double xscale, double yscale,
                                       double angle, common::TGraphicsColor c1, common::TGraphicsColor c2,
                                       common::TGraphicsColor c3, common::TGraphicsColor c4, double alpha) const;

    // True when CH has a glyph: within S_FIRST .. S_LAST.
    bool HASCHAR(std::uint8_t ch) const { return ch >= S_FIRST && ch <= S_LAST; }

private:
    struct RCorners;
    void drawLine(double x, double y, std::string_view str, double xscale, double yscale, double angle,
                  common::TGraphicsColor col, const RCorners* corners, double alpha) const;
};

}  // namespace quon
