// Font_Class.cpp: fonts: the record, system and sprite fonts, measuring and drawing a line.
#include "Font/Font_Class.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Font/Font_Record.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Texture.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Limits.h"
#include "Support/Support_Stream.h"

namespace quon {
namespace {

// Advances and offsets are worked out in 64 bits and saturate here: a sum of 3000000000 becomes
// 2147483647 instead of wrapping to a negative width.
std::int32_t clampToInt32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Blended in pairs by drawLine: c1 to c2 along the top edge of the line, c4 to c3 along the
// bottom.
struct CFont::RCorners {
    common::TGraphicsColor c1, c2, c3, c4;
};

CFont::~CFont() { FREETEXTURE(); }

void CFont::CLEAR()
{
    // Must come before anything else sets up the font, since it is what resets S_TEX to -1.
    FREETEXTURE();
    S_NAME.clear();
    S_SIZE = 12;
    S_BOLD = S_ITALIC = false;
    S_FIRST = 32;
    S_LAST = 128;
    S_SPR = -1;
    S_BYTES.clear();
}

void CFont::CREATEFONT(const std::string& name, std::int32_t size, bool bold, bool italic, std::int32_t first,
                       std::int32_t last)
{
    CLEAR();
    S_NAME = name;
    S_SIZE = size;
    S_BOLD = bold;
    S_ITALIC = italic;
    S_FIRST = std::max(0, first);
    S_LAST = std::min(255, last);
    // A range with no character (a first code above 255 among them) has no sheet.
    if (S_FIRST > S_LAST) {
        // CLEAR keeps the old sheet size, so it is zeroed here to agree with the emptied S_BYTES.
        S_BW = S_BH = 0;
    } else {
        common::RGlyphSheet sheet;
        // The tables go in with their present values and come back whole, so an entry the renderer
        // leaves alone keeps what it had.
        sheet.X = S_X, sheet.Y = S_Y, sheet.W = S_W, sheet.H = S_H, sheet.SHIFT = S_SHIFT, sheet.OFFSET = S_OFFSET;
        common::GLYPH_RENDERSHEET(GETFONT().get(), S_FIRST, S_LAST, S_ITALIC, sheet);
        S_X = sheet.X, S_Y = sheet.Y, S_W = sheet.W, S_H = sheet.H, S_SHIFT = sheet.SHIFT, S_OFFSET = sheet.OFFSET;
        S_BW = sheet.BW;
        S_BH = sheet.BH;
        S_BYTES = std::move(sheet.BYTES);
    }
    INITTEXTURE();
}

void CFont::CREATEFROMSPRITE(std::int32_t ind, std::int32_t first, bool prop, std::int32_t sep)
{
    CLEAR();
    const CSprite* spr = SPRITE_DATA(ind);
    if (!spr) return;
    // The sprite is kept by index, not by pointer; drawLine looks it up again at each call, so a
    // sprite deleted later is noticed there.
    S_SPR = ind;
    S_FIRST = std::clamp(first, 0, 255);
    // One code per sub-image: first 32 with 10 images gives 32 to 41. First 250 with 10 images
    // stops at 255, leaving the last four images unused. A sprite without images gives S_LAST
    // below S_FIRST, so HASCHAR holds for no code.
    S_LAST = std::min(255, S_FIRST + spr->I_NUMB - 1);
    for (std::int32_t c = S_FIRST; c <= S_LAST; ++c) {
        const TRect r = prop ? spr->GETBOUNDINGBOXIMG(c - S_FIRST) : TRect{0, 0, spr->I_W, spr->I_H};
        S_H[c] = spr->I_H;
        // With PROP, a box from left 3 to right 10 and SEP 2 advances the pen by 9, and the offset
        // of -3 pulls the image back so that its box starts at the pen. Without PROP the full
        // sprite width counts and the offset is 0.
        S_SHIFT[c] = clampToInt32(std::int64_t(r.right) - r.left + sep);
        S_OFFSET[c] = clampToInt32(-std::int64_t(r.left));
    }
}

bool CFont::LOADFROMSTREAM(common::CStream& str)
{
    // Clearing before the read means a refused record leaves a cleared font, not the previous one.
    CLEAR();
    common::RFontRecord record;
    if (!common::readGameRecord(str, record)) return false;
    fromRecord(std::move(record));
    return true;
}

void CFont::fromRecord(common::RFontRecord&& record)
{
    CLEAR();
    S_NAME = std::move(record.name);
    S_SIZE = record.size;
    S_BOLD = record.bold;
    S_ITALIC = record.italic;
    S_FIRST = record.first;
    S_LAST = record.last;
    S_X = record.x, S_Y = record.y, S_W = record.w, S_H = record.h, S_SHIFT = record.shift;
    S_OFFSET = record.offset;
    S_BW = record.sheetWidth;
    S_BH = record.sheetHeight;
    S_BYTES = std::move(record.sheet);
}

std::unique_ptr<common::CGlyphFace> CFont::GETFONT() const
{
    return common::CGlyphFace::OPENNAME(S_NAME, S_SIZE, S_BOLD, S_ITALIC);
}

void CFont::INITTEXTURE()
{
    // The upload below gets a bare pointer and the two sizes, so the byte count has to match them
    // exactly: a 256 by 128 sheet needs 32768 bytes. Negative sizes count as 0. Sprite fonts and
    // fonts without a name get no sheet texture.
    const bool drawable = S_SPR < 0 && !S_NAME.empty() &&
                          S_BYTES.size() == std::size_t(std::max(S_BW, 0)) * std::size_t(std::max(S_BH, 0));
    // An id kept through a mode change gets its glyphs back: games store the ids.
    S_TEX = GR_TEXTURE_RENEWABLE(S_TEX, drawable);
    if (!drawable || !GR_CONTEXT().hasDevice()) return;
    S_TEX = GR_TEXTURE_CREATE_BYTES(S_BW, S_BH, S_BYTES.data(), S_TEX);
}

void CFont::FREETEXTURE()
{
    // Without a device only the id is forgotten.
    if (S_TEX >= 0 && GR_CONTEXT().hasDevice()) GR_TEXTURE_FREE(S_TEX);
    S_TEX = -1;
}

// Unlike FREETEXTURE this leaves S_TEX as it is, because INITTEXTURE hands that id back when it
// makes the texture again.
void CFont::releaseTexture()
{
    if (GR_CONTEXT().hasDevice()) GR_TEXTURE_RELEASE(S_TEX);
}

std::int32_t CFont::GETSHIFT(std::uint8_t ch) const
{
    // A code without a glyph advances like the space, or like the first character where the font
    // has no space: in a font of the codes 48 to 57, an 'A' is as wide as the '0'.
    if (HASCHAR(ch)) return S_SHIFT[ch];
    if (HASCHAR(32)) return S_SHIFT[32];
    // An empty font made with a first code above 255 has no glyph to fall back on.
    return S_FIRST >= 0 && S_FIRST <= 255 ? S_SHIFT[S_FIRST] : 0;
}

std::int32_t CFont::TEXTWIDTH(std::string_view str) const
{
    std::int64_t w = 0;
    // Each byte is one character code. The cast keeps codes above 127 from turning negative where
    // char is signed.
    for (const char c : str) w += GETSHIFT(static_cast<std::uint8_t>(c));
    return clampToInt32(w);
}

std::int32_t CFont::TEXTHEIGHT(std::string_view) const
{
    // The first character's height stands for the whole font, whatever the text is.
    return S_FIRST >= 0 && S_FIRST <= 255 ? S_H[S_FIRST] : 0;
}

void CFont::drawLine(double x, double y, std::string_view str, double xscale, double yscale, double angle,
                     common::TGraphicsColor col, const RCorners* corners, double alpha) const
{
    const CSprite* spr = nullptr;
    if (S_SPR >= 0) {
        spr = SPRITE_DATA(S_SPR);
        if (!spr) return;
    } else if (S_TEX < 0) {
        return;
    }
    // Sprites take the angle in degrees, the texture calls in radians, so both forms are kept.
    const double a = angle * std::numbers::pi / 180;
    const double cs = std::cos(a), sn = std::sin(a);
    // The gradient runs over the unscaled width; a line whose advances add up to 0 takes
    // the left colours.
    const double tw = corners ? TEXTWIDTH(str) : 0;
    double done = 0;
    for (const char ch : str) {
        const auto c = static_cast<std::uint8_t>(ch);
        const std::int32_t shift = GETSHIFT(c);
        if (HASCHAR(c)) {
            // The offset runs along the turned baseline, so it scales with XSCALE in both
            // coordinates; YSCALE does not move the pen.
            const double gx = x + S_OFFSET[c] * cs * xscale;
            const double gy = y - S_OFFSET[c] * sn * xscale;
            if (!corners) {
                if (spr)
                    spr->DRAW(c - S_FIRST, gx, gy, xscale, yscale, angle, col, alpha);
                else
                    GR_TEXTURE_DRAW_PART(S_TEX, S_X[c], S_Y[c], S_W[c], S_H[c], gx, gy, xscale, yscale, a, col,
                                         alpha);
            } else {
                // The glyph's left and right edges as fractions of the line. With advances 10 and
                // 30 the second glyph spans 0.25 to 1, starting at the fraction where the first
                // one ended, so the gradient has no step between them.
                const double f1 = tw != 0 ? done / tw : 0;
                const double f2 = tw != 0 ? (done + shift) / tw : 0;
                const auto tl = common::COLOR_MERGE(corners->c1, corners->c2, f1);
                const auto tr = common::COLOR_MERGE(corners->c1, corners->c2, f2);
                const auto br = common::COLOR_MERGE(corners->c4, corners->c3, f2);
                const auto bl = common::COLOR_MERGE(corners->c4, corners->c3, f1);
                if (spr)
                    spr->DRAWGENERAL(c - S_FIRST, 0, 0, spr->I_W, spr->I_H, gx, gy, xscale, yscale, angle, tl, tr,
                                     br, bl, alpha);
                else
                    GR_TEXTURE_DRAW_PART_COLOR(S_TEX, S_X[c], S_Y[c], S_W[c], S_H[c], gx, gy, xscale, yscale, a, tl,
                                               tr, br, bl, alpha);
            }
        }
        // The pen moves for codes without a glyph too, which keeps the drawn line in step with
        // TEXTWIDTH. Y is subtracted because it grows downwards: at 90 degrees an advance of 10
        // moves the pen up by 10.
        x += shift * cs * xscale;
        y -= shift * sn * xscale;
        done += shift;
    }
}

void CFont::DRAW_STRING(double x, double y, std::string_view str, common::TGraphicsColor col, double alpha) const
{
    // Sprite fonts have no sheet to run over, so they take the general path.
    if (S_SPR >= 0) {
        drawLine(x, y, str, 1, 1, 0, col, nullptr, alpha);
        return;
    }
    // A sheet font's line as it stands, the most common text: its glyphs go out as one run
    // of the sheet, to the places drawLine gives them at scale 1 and angle 0.
    CTexturePartRun run(S_TEX, col, alpha);
    if (!run.ready()) return;
    for (const char ch : str) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (HASCHAR(c)) run.draw(S_X[c], S_Y[c], S_W[c], S_H[c], x + S_OFFSET[c], y);
        x += GETSHIFT(c);
    }
}

void CFont::DRAW_STRING_TRANSFORMED(double x, double y, std::string_view str, double xscale, double yscale,
                                    double angle, common::TGraphicsColor col, double alpha) const
{
    drawLine(x, y, str, xscale, yscale, angle, col, nullptr, alpha);
}

void CFont::DRAW_STRING_COLOR(double x, double y, std::string_view str, common::TGraphicsColor c1,
                              common::TGraphicsColor c2, common::TGraphicsColor c3, common::TGraphicsColor c4,
                              double alpha) const
{
    const RCorners corners{c1, c2, c3, c4};
    // The single colour 0 is never used, since drawLine reads the corners whenever they are given.
    drawLine(x, y, str, 1, 1, 0, 0, &corners, alpha);
}

void CFont::DRAW_STRING_TRANSFORMED_COLOR(double x, double y, std::string_view str, double xscale, double yscale,
                                          double angle, common::TGraphicsColor c1, common::TGraphicsColor c2,
                                          common::TGraphicsColor c3, common::TGraphicsColor c4, double alpha) const
{
    const RCorners corners{c1, c2, c3, c4};
    drawLine(x, y, str, xscale, yscale, angle, 0, &corners, alpha);
}

}  // namespace quon
