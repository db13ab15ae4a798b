// Font_Record.cpp: the font record of game files.
#include "Font/Font_Record.h"

#include "Support/Support_Limits.h"

namespace common {

// Reads a font record and writes one back field for field, with the six glyph tables and the
// compressed sheet. A refused record can leave the output partly filled.
bool readGameRecord(CStream& in, RFontRecord& out)
{
    out = {};
    if (in.READINTEGER() != FONT_RECORD_VERSION) return false;
    out.name = in.READSTRING();
    out.size = in.READINTEGER();
    out.bold = in.READBOOLEAN();
    out.italic = in.READBOOLEAN();
    out.first = in.READINTEGER();
    out.last = in.READINTEGER();
    if (in.failed() || out.first < 0 || out.first > 255) return false;
    // The tables are interleaved, all six values of code 0, then those of code 1, so the two loops
    // cannot be swapped.
    for (std::size_t c = 0; c < 256; ++c)
        for (TGlyphTable* table : {&out.x, &out.y, &out.w, &out.h, &out.shift, &out.offset})
            (*table)[c] = in.READINTEGER();
    out.sheetWidth = in.READINTEGER();
    out.sheetHeight = in.READINTEGER();
    // Widened before multiplying, as 65536 * 65536 overflows 32 bits. Two negative sides give a
    // positive product, hence the separate sign checks.
    const std::int64_t bytes = std::int64_t(out.sheetWidth) * out.sheetHeight;
    if (in.failed() || out.sheetWidth < 0 || out.sheetHeight < 0 || bytes > IMAGE_MAX_BYTES) return false;
    const std::unique_ptr<CStream> sheet = in.READSTREAMC(bytes);
    if (in.failed() || bytes > sheet->size()) return false;
    // Bytes past width times height are dropped.
    out.sheet.assign(sheet->data(), sheet->data() + bytes);
    return true;
}

void writeGameRecord(CStream& out, const RFontRecord& font)
{
    out.WRITEINTEGER(FONT_RECORD_VERSION);
    out.WRITESTRING(font.name);
    out.WRITEINTEGER(font.size);
    out.WRITEBOOLEAN(font.bold);
    out.WRITEBOOLEAN(font.italic);
    out.WRITEINTEGER(font.first);
    out.WRITEINTEGER(font.last);
    for (std::size_t c = 0; c < 256; ++c)
        for (const TGlyphTable* table : {&font.x, &font.y, &font.w, &font.h, &font.shift, &font.offset})
            out.WRITEINTEGER((*table)[c]);
    out.WRITEINTEGER(font.sheetWidth);
    out.WRITEINTEGER(font.sheetHeight);
    CStream sheet(font.sheet);
    out.WRITESTREAMC(sheet);
}

}  // namespace common
