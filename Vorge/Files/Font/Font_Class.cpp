// Font_Class.cpp: the font records and the glyph sheet of a game build.
#include "Font/Font_Class.h"

#include <algorithm>

#include "Support/Support_Dialog.h"

namespace vorge {

namespace {

// Holds a font's settings and turns them either into a versioned project record or into a game
// record with rendered glyphs. For a game, SAVETOSTREAM calls gameRecord, which has CREATEFONT
// render the character range into the sheet members and then moves the pixels into the record. The
// project record holds the settings alone, so the sheet is made anew for each game build.
constexpr std::int32_t kVersion = 540;

}  // namespace

// Resets the settings only; the sheet and glyph tables stay until CREATEFONT renews them.
void CFont::CLEAR()
{
    S_NAME = "Arial";
    S_SIZE = 12;
    S_BOLD = false;
    S_ITALIC = false;
    S_FIRST = 32;
    S_LAST = 127;
}

void CFont::ASSIGN(const CFont& other)
{
    CLEAR();
    S_NAME = other.S_NAME;
    S_SIZE = other.S_SIZE;
    S_BOLD = other.S_BOLD;
    S_ITALIC = other.S_ITALIC;
    S_FIRST = other.S_FIRST;
    S_LAST = other.S_LAST;
}

std::unique_ptr<common::CGlyphFace> CFont::GETFONT() const
{
    return common::CGlyphFace::OPENNAME(S_NAME, S_SIZE, S_BOLD, S_ITALIC);
}

bool CFont::CREATEFONT()
{
    const std::int32_t first = std::max(S_FIRST, 0);
    const std::int32_t last = std::min(S_LAST, 255);
    S_BYTES.clear();
    S_BW = S_BH = 0;
    // An empty range counts as success and leaves an empty sheet.
    if (first > last) return true;
    const auto tooLarge = [this] {
        common::SHOWMESSAGE("Font " + S_NAME + " of size " + std::to_string(S_SIZE) + " is too large to build.",
                            common::TDialogKind::Error);
        return false;
    };
    if (S_SIZE > FONT_SIZE_MAX) return tooLarge();
    // The runner builds its sheets with these very calls, so both agree byte for byte.
    common::RGlyphSheet sheet;
    // The tables are lent to the sheet and copied back below, even when rendering fails.
    sheet.X = S_X, sheet.Y = S_Y, sheet.W = S_W, sheet.H = S_H, sheet.SHIFT = S_SHIFT, sheet.OFFSET = S_OFFSET;
    const std::unique_ptr<common::CGlyphFace> face = GETFONT();
    const bool built = common::GLYPH_RENDERSHEET(face.get(), first, last, S_ITALIC, sheet);
    S_X = sheet.X, S_Y = sheet.Y, S_W = sheet.W, S_H = sheet.H, S_SHIFT = sheet.SHIFT, S_OFFSET = sheet.OFFSET;
    // Without any installed font the game gets a font without glyphs, as the runner makes one.
    if (!built && face) return tooLarge();
    S_BW = sheet.BW;
    S_BH = sheet.BH;
    S_BYTES = std::move(sheet.BYTES);
    return true;
}

bool CFont::LOADFROMSTREAM(common::CStream& str)
{
    CLEAR();
    if (str.READINTEGER() != kVersion) return false;
    // Read into locals first, so a damaged record leaves the defaults of CLEAR and not a mix of
    // both.
    std::string name = str.READSTRING();
    const std::int32_t size = str.READINTEGER();
    const bool bold = str.READBOOLEAN();
    const bool italic = str.READBOOLEAN();
    const std::int32_t first = str.READINTEGER();
    const std::int32_t last = str.READINTEGER();
    if (str.failed()) return false;
    S_NAME = std::move(name);
    S_SIZE = size;
    S_BOLD = bold;
    S_ITALIC = italic;
    S_FIRST = first;
    S_LAST = last;
    return true;
}

bool CFont::SAVETOSTREAM(common::CStream& str, bool forGame)
{
    if (forGame) {
        common::RFontRecord record;
        // The font is built before anything is written, so a failed build adds nothing to the
        // stream.
        if (!gameRecord(record)) return false;
        common::writeGameRecord(str, record);
        return true;
    }
    str.WRITEINTEGER(kVersion);
    str.WRITESTRING(S_NAME);
    str.WRITEINTEGER(S_SIZE);
    str.WRITEBOOLEAN(S_BOLD);
    str.WRITEBOOLEAN(S_ITALIC);
    str.WRITEINTEGER(S_FIRST);
    str.WRITEINTEGER(S_LAST);
    return true;
}

bool CFont::gameRecord(common::RFontRecord& out)
{
    if (!CREATEFONT()) return false;
    // The runner indexes its tables with the range, so the game gets it within 0..255.
    std::int32_t first = std::max(S_FIRST, 0), last = std::min(S_LAST, 255);
    // An empty range is passed on as last = first - 1, which makes its length zero. A range of 300
    // to 400 is first clamped to 300 and 255, then becomes 255 and 254.
    if (first > last) {
        first = std::min(first, 255);
        last = first - 1;
    }
    out = common::RFontRecord{.name = S_NAME,
                              .size = S_SIZE,
                              .bold = S_BOLD,
                              .italic = S_ITALIC,
                              .first = first,
                              .last = last,
                              .x = S_X,
                              .y = S_Y,
                              .w = S_W,
                              .h = S_H,
                              .shift = S_SHIFT,
                              .offset = S_OFFSET,
                              .sheetWidth = S_BW,
                              .sheetHeight = S_BH,
                              .sheet = std::move(S_BYTES)};
    // A moved-from container has no guaranteed content, so it is emptied explicitly.
    S_BYTES.clear();
    return true;
}

}  // namespace vorge
