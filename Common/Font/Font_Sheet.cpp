// Font_Sheet.cpp: FreeType faces, the fontconfig lookup and the glyph sheet builder.
#include "Font/Font_Sheet.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace common {

// Finds installed fonts through fontconfig, opens them with FreeType at a pixel size and draws a
// range of characters into one glyph sheet. A name is resolved to a file, the file becomes a
// CGlyphFace, and GLYPH_RENDERSHEET measures each character, has GLYPH_LAYOUT place the cells,
// then draws into them. Measuring and drawing load glyphs with the same hinting flags, so that
// widths and ink agree. The handles struct owns the library and the face together and releases the
// face first, because closing the library destroys its faces as well.
struct CGlyphFace::RHandles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~RHandles()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Monochrome with the face's hinting: every pixel is ink or background.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO;

// The installed fonts, loaded on the first lookup and released at exit (fontconfig's own
// default configuration would never be released).
FcConfig* fontConfig()
{
    struct RRelease {
        void operator()(FcConfig* c) const { FcConfigDestroy(c); }
    };
    // Loaded once per process: if loading fails, the null result stays and later lookups find no
    // fonts.
    static const std::unique_ptr<FcConfig, RRelease> config(FcInitLoadConfigAndFonts());
    return config.get();
}

void clearRange(std::int32_t first, std::int32_t last, RGlyphSheet& sheet)
{
    for (std::int32_t c = std::max(first, 0); c <= std::min(last, 255); ++c)
        sheet.X[c] = sheet.Y[c] = sheet.W[c] = sheet.H[c] = sheet.SHIFT[c] = sheet.OFFSET[c] = 0;
    sheet.BW = sheet.BH = 0;
    sheet.BYTES.clear();
}

}  // namespace

CGlyphFace::CGlyphFace(std::unique_ptr<RHandles> handles) : ft(std::move(handles)) {}
// Defined here because the unique_ptr can delete RHandles only where that type is complete.
CGlyphFace::~CGlyphFace() = default;

std::unique_ptr<CGlyphFace> CGlyphFace::OPENFILE(const std::string& path, std::int32_t size)
{
    // Owns the handles from the start, so each early return below releases whatever was opened by
    // then.
    auto h = std::make_unique<RHandles>();
    if (FT_Init_FreeType(&h->library) != 0) return nullptr;
    if (FT_New_Face(h->library, path.c_str(), 0, &h->face) != 0) return nullptr;
    FT_Select_Charmap(h->face, FT_ENCODING_UNICODE);
    // 72 dots per inch: a point is a pixel. Sizes below 1 become 1.
    const FT_F26Dot6 height = FT_F26Dot6(std::max<std::int32_t>(size, 1)) * 64;
    // The height is in 1/64 points: size 12 gives 768, which at 72 dots per inch is 12 pixels. A
    // width of 0 means the same as the height.
    if (FT_Set_Char_Size(h->face, 0, height, 72, 72) != 0) return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<CGlyphFace>(new CGlyphFace(std::move(h)));
}

std::unique_ptr<CGlyphFace> CGlyphFace::OPENNAME(const std::string& name, std::int32_t size, bool bold, bool italic)
{
    const std::string file = FONT_FINDFILE(name, bold, italic);
    return file.empty() ? nullptr : OPENFILE(file, size);
}

std::int32_t CGlyphFace::TEXTHEIGHT() const
{
    const FT_Size_Metrics& m = ft->face->size->metrics;
    // The descender is negative below the baseline, so subtracting adds it. Adding 32 before the
    // shift rounds 1/64 pixels: 704 + 192 + 32 = 928 gives 14.
    return static_cast<std::int32_t>((m.ascender - m.descender + 32) >> 6);
}

std::int32_t CGlyphFace::TEXTWIDTH(std::uint8_t ch) const
{
    // A character that cannot be loaded gets width 0, and DRAWCHAR leaves its cell blank.
    if (FT_Load_Char(ft->face, ch, kLoadFlags) != 0) return 0;
    return static_cast<std::int32_t>((ft->face->glyph->advance.x + 32) >> 6);
}

void CGlyphFace::DRAWCHAR(std::uint8_t ch, std::int32_t x, std::int32_t y, std::uint8_t* mask, std::int32_t w,
                          std::int32_t h) const
{
    if (FT_Load_Char(ft->face, ch, kLoadFlags | FT_LOAD_RENDER) != 0) return;
    const FT_GlyphSlot g = ft->face->glyph;
    const FT_Bitmap& b = g->bitmap;
    // Also leaves here for a glyph without ink, such as a space, which has no bitmap to read.
    if (b.pixel_mode != FT_PIXEL_MODE_MONO || b.pitch <= 0 || !b.buffer) return;
    // The cell's top is the line's top; the baseline lies the ascender below it.
    const std::int64_t left = std::int64_t(x) + g->bitmap_left;
    const std::int64_t top = std::int64_t(y) + ((ft->face->size->metrics.ascender + 32) >> 6) - g->bitmap_top;
    for (unsigned row = 0; row < b.rows; ++row) {
        const std::int64_t py = top + row;
        if (py < 0 || py >= h) continue;
        const unsigned char* bits = b.buffer + std::size_t(row) * unsigned(b.pitch);
        for (unsigned col = 0; col < b.width; ++col) {
            const std::int64_t px = left + col;
            if (px < 0 || px >= w) continue;
            // Eight pixels to a byte, leftmost in the high bit: column 10 is byte 1, mask 0x20.
            // Background pixels are not written, so the caller must clear the mask first.
            if (bits[col >> 3] & (0x80 >> (col & 7))) mask[py * w + px] = 1;
        }
    }
}

std::vector<std::string> FONT_FAMILIES()
{
    std::vector<std::string> names;
    FcConfig* config = fontConfig();
    if (!config) return names;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = (pattern && wanted) ? FcFontList(config, pattern, wanted) : nullptr;
    if (fonts)
        for (int i = 0; i < fonts->nfont; ++i) {
            // A font may give its family in several languages; the first is its own.
            FcChar8* family = nullptr;
            // The string belongs to the font set, so it is copied before the set is destroyed.
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
                names.emplace_back(reinterpret_cast<const char*>(family));
        }
    if (fonts) FcFontSetDestroy(fonts);
    if (wanted) FcObjectSetDestroy(wanted);
    if (pattern) FcPatternDestroy(pattern);
    std::sort(names.begin(), names.end());
    // unique drops only neighbouring duplicates and so relies on the sort; a family appears once
    // for each of its styles.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string FONT_FINDFILE(const std::string& name, bool bold, bool italic)
{
    FcConfig* config = fontConfig();
    FcPattern* pattern = config ? FcPatternCreate() : nullptr;
    if (!pattern) return "";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before FcFontMatch: the first applies the configured rules, the
    // second fills in what the pattern still lacks.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    // The path points into the match, so this must follow the copy into the string.
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

bool GLYPH_LAYOUT(std::int32_t first, std::int32_t last, std::int32_t h, const TGlyphTable& widths, bool italic,
                  RGlyphSheet& sheet)
{
    first = std::max(first, 0);
    last = std::min(last, 255);
    // At height 14 an italic cell is 14 / 2 + 1 = 8 pixels wider.
    const std::int64_t extra = italic ? std::int64_t(h / 2) + 1 : 0;
    std::int64_t bw = GLYPH_SHEET_START_WIDTH;
    std::int64_t bh = 0;
    // With 96 characters 8 wide and 20 high, a width of 128 takes 14 to a row and needs 7 rows,
    // 140 high. That is taller than wide, so 256 is tried: 28 to a row, 4 rows, a sheet of 256 x
    // 80.
    for (;;) {
        std::int64_t x = 0, y = 0;
        for (std::int32_t c = first; c <= last; ++c) {
            const std::int64_t w = widths[c] + extra;
            // The last column stays free: at x = 100 in a 128 sheet a width of 27 fits and 28
            // wraps. The test on x keeps a wide first glyph from leaving an empty row above it.
            if (x > 0 && x + w >= bw) {
                x = 0;
                y += h;
            }
            // Only the last layout is kept; its values fit an int32 by the limits below.
            sheet.X[c] = static_cast<std::int32_t>(std::min<std::int64_t>(x, INT32_MAX));
            sheet.Y[c] = static_cast<std::int32_t>(std::min<std::int64_t>(y, INT32_MAX));
            sheet.W[c] = sheet.SHIFT[c] = static_cast<std::int32_t>(std::clamp<std::int64_t>(w, INT32_MIN, INT32_MAX));
            sheet.OFFSET[c] = 0;
            sheet.H[c] = h;
            x += w + 1;
        }
        // Counts the row still open, so an empty range also gives a sheet one row high.
        bh = y + h;
        if (bh <= bw) break;
        bw *= 2;
        if (bw > GLYPH_SHEET_MAX_SIDE) break;
    }
    // The byte limit is stricter than the side limit for large squares: 8192 x 8192 is exactly 64
    // MiB and passes, 16384 x 16384 does not.
    if (bw > GLYPH_SHEET_MAX_SIDE || bh > GLYPH_SHEET_MAX_SIDE || bh < 0 || bw * bh > GLYPH_SHEET_MAX_BYTES) {
        // The loop has already filled the tables for the refused layout, so they are zeroed again.
        clearRange(first, last, sheet);
        return false;
    }
    sheet.BW = static_cast<std::int32_t>(bw);
    sheet.BH = static_cast<std::int32_t>(bh);
    return true;
}

bool GLYPH_RENDERSHEET(const CGlyphFace* face, std::int32_t first, std::int32_t last, bool italic,
                       RGlyphSheet& sheet)
{
    if (!face) {
        clearRange(first, last, sheet);
        return false;
    }
    first = std::max(first, 0);
    last = std::min(last, 255);
    const std::int32_t h = face->TEXTHEIGHT();
    TGlyphTable widths{};
    // The clamp above keeps c within the tables and lets it fit the byte cast.
    for (std::int32_t c = first; c <= last; ++c) widths[c] = face->TEXTWIDTH(static_cast<std::uint8_t>(c));
    if (!GLYPH_LAYOUT(first, last, h, widths, italic, sheet)) return false;

    // Monochrome ink is the same in both passes; the sheet keeps the two-pass rule so a
    // pixel is 255 only where both passes show ink.
    const std::size_t n = std::size_t(sheet.BW) * std::size_t(sheet.BH);
    std::vector<std::uint8_t> ink(n, 0);
    for (std::int32_t c = first; c <= last; ++c)
        face->DRAWCHAR(static_cast<std::uint8_t>(c), sheet.X[c], sheet.Y[c], ink.data(), sheet.BW, sheet.BH);
    sheet.BYTES.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t whiteOnBlack = ink[i] ? 255 : 0;
        const std::uint8_t blackOnWhite = ink[i] ? 0 : 255;
        // Ink gives (255 + 255 - 0) >> 1 = 255, background (0 + 255 - 255) >> 1 = 0.
        sheet.BYTES[i] = GLYPH_COVERAGE(whiteOnBlack, blackOnWhite);
    }
    return true;
}

}  // namespace common
