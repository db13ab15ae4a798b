// Graphics_Text.cpp: text blocks in the current font.
#include "Font/Graphics_Text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>

#include "Font/Font_Class.h"
#include "Font/Font_Main.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Draw.h"

namespace quon {

// Lays out blocks of text, measures them and draws them line by line. Each measuring or drawing
// call goes through blockLines, which settles THEFONT by way of SETFONT and yields the lines as
// views; the rest of the call then works on that font and those views. The settings FONTID, HALIGN
// and VALIGN persist between calls and are changed by the setters, while THEFONT is reassigned at
// the start of each operation. Plain and transformed drawing have separate helpers, each serving
// both the one-colour and the four-corner variants.
std::int32_t FONTID = -1;
// Borrowed, not owned: it points at what FONT_DATA returned or at the default font. It is null
// until the first SETFONT, so wrapLine and separation, which dereference it, must run after that
// call.
CFont* THEFONT = nullptr;
std::int32_t HALIGN = 0;
std::int32_t VALIGN = 0;

namespace {

std::unique_ptr<CFont>& defaultFont()
{
    // The render context must outlive the default font, whose texture it frees at exit.
    GR_CONTEXT();
    // Built on the first call, after the statement above has run. Static objects are destroyed in
    // the reverse order of their construction, so these two statements must not change places.
    static std::unique_ptr<CFont> font;
    return font;
}

// Saturates instead of wrapping: a block height of 3000000000 comes out as 2147483647.
std::int32_t clampToInt32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The end of the word starting at I: just past the first blank or hyphen, or the end.
std::size_t wordEnd(std::string_view raw, std::size_t i)
{
    // The blank or hyphen stays with the word before it: in "ab cd" the word from 0 ends at 3, so
    // it includes the blank and the next one starts at "c".
    const std::size_t k = raw.find_first_of(" -", i);
    return k == std::string_view::npos ? raw.size() : k + 1;
}

// Greedy wrapping: each round of the outer loop makes one line from as many whole words as fit.
// The lines keep their trailing blank or hyphen, which counts in their width. An empty RAW adds no
// line.
void wrapLine(std::string_view raw, std::int32_t width, std::vector<std::string_view>& lines)
{
    std::size_t i = 0;
    while (i < raw.size()) {
        const std::size_t start = i;
        i = wordEnd(raw, i);
        // The first word is taken whatever its width, so a word wider than WIDTH gets a line of
        // its own and the loop still moves on. The sum is kept in 64 bits so that adding widths
        // cannot overflow.
        std::int64_t current = THEFONT->TEXTWIDTH(raw.substr(start, i - start));
        while (current < width && i < raw.size()) {
            const std::size_t next = wordEnd(raw, i);
            const std::int64_t w = THEFONT->TEXTWIDTH(raw.substr(i, next - i));
            // An exact fit is allowed. With a width of 100 and words of 40, 35 and 30, the first
            // two make 75, the third would make 105, and so it opens the next line.
            if (current + w > width) break;
            current += w;
            i = next;
        }
        lines.push_back(raw.substr(start, i - start));
    }
}

// The lines of TEXT in THEFONT (set here). A text with nothing to convert, break or wrap
// is its own one line: the span then points at TEXT itself. Any other is split into
// LINES, which point into BUFFER.
std::span<const std::string_view> blockLines(const std::string_view& text, std::int32_t width, std::string& buffer,
                                             std::vector<std::string_view>& lines)
{
    const auto plain = [](char c) { return c != '#' && c != '\r' && c != '\n'; };
    // Empty text must take the other path: splitting gives no lines for it, while the shortcut
    // would give one empty line. A backslash needs no test of its own, since it matters only
    // before a "#", which already rules the shortcut out.
    if (width < 0 && !text.empty() && std::ranges::all_of(text, plain)) {
        SETFONT();
        // The span points at the caller's string_view object, which is why TEXT is taken by
        // reference; that object must live as long as the span is used.
        return {&text, 1};
    }
    SPLIT_TEXTBLOCK(text, width, buffer, lines);
    return lines;
}

// The automatic separation: the height of "W" plus 1.
std::int32_t separation(std::int32_t sep)
{
    // A separation of 0 is kept as given and puts the lines on top of each other. For a "W" 16
    // high the automatic value is 17.
    return sep < 0 ? clampToInt32(std::int64_t(THEFONT->TEXTHEIGHT("W")) + 1) : sep;
}

// The helpers take this by pointer: null selects the one-colour drawing calls, and the single
// colour is ignored otherwise.
struct RCorners {
    common::TGraphicsColor c1, c2, c3, c4;
};

void drawBlock(double x, double y, std::string_view text, std::int32_t sep, std::int32_t width,
               common::TGraphicsColor col, const RCorners* corners, double alpha)
{
    // These two hold what the span in LINES may point into, so they must stay alive and unchanged
    // until the loop is done.
    std::string buffer;
    std::vector<std::string_view> split;
    const std::span<const std::string_view> lines = blockLines(text, width, buffer, split);
    sep = separation(sep);
    const std::int64_t block = std::int64_t(lines.size()) * sep;
    // Vertical alignment moves the whole block once, in whole pixels: 3 lines at a separation of
    // 17 make 51, and the middle setting raises the block by 25.
    if (VALIGN == 1) y -= static_cast<double>(block / 2);
    if (VALIGN == 2) y -= static_cast<double>(block);
    for (const std::string_view line : lines) {
        std::int64_t offset = 0;
        if (HALIGN == 1) offset = -(std::int64_t(THEFONT->TEXTWIDTH(line)) / 2);
        if (HALIGN == 2) offset = -std::int64_t(THEFONT->TEXTWIDTH(line));
        if (corners)
            THEFONT->DRAW_STRING_COLOR(x + offset, y, line, corners->c1, corners->c2, corners->c3, corners->c4,
                                       alpha);
        else
            THEFONT->DRAW_STRING(x + offset, y, line, col, alpha);
        y += sep;
    }
}

void drawBlockTransformed(double x, double y, std::string_view text, std::int32_t sep, std::int32_t width,
                          double xscale, double yscale, double angle, common::TGraphicsColor col,
                          const RCorners* corners, double alpha)
{
    const double a = angle * std::numbers::pi / 180;
    const double s = std::sin(a), c = std::cos(a);
    std::string buffer;
    std::vector<std::string_view> split;
    const std::span<const std::string_view> lines = blockLines(text, width, buffer, split);
    sep = separation(sep);
    // With y growing downwards, text at this angle runs along (c, -s) and the next line lies along
    // (s, c). At 0 degrees the step is straight down; at 90 degrees the text runs upwards and the
    // next line lies to the right.
    const double stepX = yscale * s * sep, stepY = yscale * c * sep;
    const double count = static_cast<double>(lines.size());
    // The shift follows the turned line step and each component is rounded by itself, halves to
    // even in the default rounding mode. Three unscaled lines at separation 17 and angle 0 give
    // 25.5, so y drops by 26, where drawBlock uses 25.
    if (VALIGN == 1) {
        x -= std::nearbyint(count * stepX / 2);
        y -= std::nearbyint(count * stepY / 2);
    } else if (VALIGN == 2) {
        x -= std::nearbyint(count * stepX);
        y -= std::nearbyint(count * stepY);
    }
    for (const std::string_view line : lines) {
        double o = 0;
        if (HALIGN == 1) o = -std::nearbyint(THEFONT->TEXTWIDTH(line) * xscale / 2);
        if (HALIGN == 2) o = -std::nearbyint(THEFONT->TEXTWIDTH(line) * xscale);
        if (corners)
            THEFONT->DRAW_STRING_TRANSFORMED_COLOR(x + o * c, y - o * s, line, xscale, yscale, angle, corners->c1,
                                                   corners->c2, corners->c3, corners->c4, alpha);
        else
            THEFONT->DRAW_STRING_TRANSFORMED(x + o * c, y - o * s, line, xscale, yscale, angle, col, alpha);
        x += stepX;
        y += stepY;
    }
}

}  // namespace

CFont* DEFFONT() { return defaultFont().get(); }

void MAKEDEFAULTFONT()
{
    std::unique_ptr<CFont>& font = defaultFont();
    // A second call changes nothing, so a pointer handed out by DEFFONT stays good.
    if (font) return;
    font = std::make_unique<CFont>();
    font->CREATEFONT("Arial", 12, false, false, 32, 127);
}

void SETFONT()
{
    // An id without font data falls through to the default font, but FONTID is left alone, so the
    // id is tried again at the next operation.
    if (CFont* f = FONT_DATA(FONTID)) {
        THEFONT = f;
        return;
    }
    MAKEDEFAULTFONT();
    THEFONT = DEFFONT();
}

// Only records the choice; THEFONT changes at the next SETFONT. An unknown id selects the default
// font and makes it at once.
void GR_TEXT_SET_FONT(std::int32_t id)
{
    if (FONT_EXISTS(id)) {
        FONTID = id;
        return;
    }
    FONTID = -1;
    MAKEDEFAULTFONT();
}

// A value out of range falls back to 0 and is not clamped to the nearest: 3 gives left, not right.
void GR_TEXT_SET_HALIGN(std::int32_t value) { HALIGN = value >= 0 && value <= 2 ? value : 0; }
void GR_TEXT_SET_VALIGN(std::int32_t value) { VALIGN = value >= 0 && value <= 2 ? value : 0; }

void SPLIT_TEXTBLOCK(std::string_view text, std::int32_t width, std::string& buffer,
                     std::vector<std::string_view>& lines)
{
    lines.clear();
    SETFONT();
    buffer.clear();
    // Conversion never lengthens the text, so one reservation is enough. The views are taken only
    // after the buffer is complete, and the caller must not change it while using them.
    buffer.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The escape is tested before the plain "#", and both its characters are consumed here.
        // The text a\#b#c therefore becomes the two lines "a#b" and "c".
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            buffer += '#';
            ++i;
        } else {
            buffer += text[i] == '#' ? '\r' : text[i];
        }
    }
    const std::string_view all(buffer);
    std::size_t pos = 0;
    // Without wrapping, "a##b" gives "a", an empty line and "b". A break at the very end adds no
    // empty line after it, because the loop stops once pos reaches the end.
    while (pos < all.size()) {
        std::size_t end = all.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view raw = all.substr(pos, end - pos);
        if (width < 0)
            lines.push_back(raw);
        else
            wrapLine(raw, width, lines);
        pos = end + 1;
    }
}

std::int32_t GR_TEXT_WIDTH(std::string_view text, std::int32_t sep, std::int32_t width)
{
    std::string buffer;
    std::vector<std::string_view> split;
    const std::span<const std::string_view> lines = blockLines(text, width, buffer, split);
    // The width is at least 1, even for empty text. SEP plays no part in it.
    std::int32_t widest = 1;
    for (const std::string_view line : lines) widest = std::max(widest, THEFONT->TEXTWIDTH(line));
    return widest;
}

std::int32_t GR_TEXT_HEIGHT(std::string_view text, std::int32_t sep, std::int32_t width)
{
    std::string buffer;
    std::vector<std::string_view> split;
    const std::span<const std::string_view> lines = blockLines(text, width, buffer, split);
    if (lines.empty()) return 1;
    sep = separation(sep);
    // The last line counts with its own height and each line before it with one separation: a "W"
    // of 16, three lines and a separation of 20 give 17 + 2 * 20 = 57.
    return clampToInt32(std::int64_t(THEFONT->TEXTHEIGHT("W")) + 1 + (std::int64_t(lines.size()) - 1) * sep);
}

void GR_TEXT_DRAW(double x, double y, std::string_view text, std::int32_t sep, std::int32_t width)
{
    drawBlock(x, y, text, sep, width, GR_DRAW_GET_COLOR(), nullptr, GR_DRAW_GET_ALPHA());
}

void GR_TEXT_DRAW_TRANSFORMED(double x, double y, std::string_view text, std::int32_t sep, std::int32_t width,
                              double xscale, double yscale, double angle)
{
    drawBlockTransformed(x, y, text, sep, width, xscale, yscale, angle, GR_DRAW_GET_COLOR(), nullptr,
                         GR_DRAW_GET_ALPHA());
}

void GR_TEXT_DRAW_COLOR(double x, double y, std::string_view text, std::int32_t sep, std::int32_t width,
                        common::TGraphicsColor c1, common::TGraphicsColor c2, common::TGraphicsColor c3,
                        common::TGraphicsColor c4, double alpha)
{
    const RCorners corners{c1, c2, c3, c4};
    // The 0 only fills the colour parameter, which is not read when corners are given.
    drawBlock(x, y, text, sep, width, 0, &corners, alpha);
}

void GR_TEXT_DRAW_TRANSFORMED_COLOR(double x, double y, std::string_view text, std::int32_t sep,
                                    std::int32_t width, double xscale, double yscale, double angle,
                                    common::TGraphicsColor c1, common::TGraphicsColor c2, common::TGraphicsColor c3,
                                    common::TGraphicsColor c4, double alpha)
{
    const RCorners corners{c1, c2, c3, c4};
    drawBlockTransformed(x, y, text, sep, width, xscale, yscale, angle, 0, &corners, alpha);
}

}  // namespace quon
