// Font_Class.h: CFont, the editor's font resource: a system font, size, style and
// character range; its project record, and the game record with the glyph sheet the
// runner draws from, rendered the way the runner renders it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Font/Font_Record.h"
#include "Font/Font_Sheet.h"
#include "Support/Support_Stream.h"

namespace vorge {

// Sizes above this are not rendered: a damaged project must not ask for a huge face.
inline constexpr std::int32_t FONT_SIZE_MAX = 1000;

class CFont {
public:
    CFont() { CLEAR(); }

    std::string S_NAME;
    std::int32_t S_SIZE = 12;
    bool S_BOLD = false;
    bool S_ITALIC = false;
    std::int32_t S_FIRST = 32;
    std::int32_t S_LAST = 127;
    // Filled by a game build for its range; other entries keep what an earlier build left.
    common::TGlyphTable S_X{}, S_Y{}, S_W{}, S_H{}, S_SHIFT{}, S_OFFSET{};
    std::int32_t S_BW = 0;
    std::int32_t S_BH = 0;
    // Only while a game record is made.
    std::vector<std::uint8_t> S_BYTES;

    // The settings of a new font; the glyph tables stay.
    void CLEAR();
    void ASSIGN(const CFont& other);
    void SETFIRST(std::int32_t value) { S_FIRST = value < 0 ? 0 : value; }
    void SETLAST(std::int32_t value) { S_LAST = value > 255 ? 255 : value; }
    // The face the settings name, or fontconfig's substitute; none without any font.
    std::unique_ptr<common::CGlyphFace> GETFONT() const;
    // Builds the glyph tables and sheet of the range's codes within 0..255. False, with a
    // message, when the size or the sheet is beyond its bound.
    bool CREATEFONT();
    // Version 540 only; the range as written. False for another version or damaged data.
    bool LOADFROMSTREAM(common::CStream& str);
    // The settings; for the game also the glyphs, the sheet being built for it and
    // released afterwards. False only when the sheet cannot be built.
    bool SAVETOSTREAM(common::CStream& str, bool forGame);
    // The game record: the glyph sheet built for it, the range within 0..255. False, with
    // a message, when the sheet cannot be built.
    bool gameRecord(common::RFontRecord& out);
};

}  // namespace vorge
