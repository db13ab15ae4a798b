// Font_Record.h: a font as game files hold it, glyph sheet included, with its reader and
// writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Font/Font_Sheet.h"
#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t FONT_SECTION_VERSION = 540;
inline constexpr std::int32_t FONT_RECORD_VERSION = 540;

struct RFontRecord {
    std::string name;
    std::int32_t size = 12;
    bool bold = false, italic = false;
    // The first code is within 0..255: it indexes the glyph tables.
    std::int32_t first = 32, last = 128;
    TGlyphTable x{}, y{}, w{}, h{}, shift{}, offset{};
    std::int32_t sheetWidth = 0, sheetHeight = 0;
    // One coverage byte per pixel of the sheet.
    std::vector<std::uint8_t> sheet;

    bool operator==(const RFontRecord&) const = default;
};

// False for another version, damaged data, a first code outside 0..255, or a sheet of a
// negative size, past the image limit or with fewer bytes than its size.
bool readGameRecord(CStream& in, RFontRecord& out);
void writeGameRecord(CStream& out, const RFontRecord& font);

}  // namespace common
