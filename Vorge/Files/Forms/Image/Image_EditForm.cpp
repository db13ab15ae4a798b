// Image_EditForm.cpp: the image editor's image, view, tools and commands.
#include "Forms/Image/Image_EditForm.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "Forms/Image/Image_GradientDialog.h"
#include "Support/Support_Bitmap24Colour.h"
#include "Support/Support_Bitmap24Geometry.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Various.h"

namespace vorge {

namespace {

constexpr TGraphicsColor kWhite = 0xFFFFFF;
// The grid shows from this zoom on.
constexpr int kGridZoom = 4;
// The text's anchor lies this far above the click, so the click falls inside the letters.
constexpr int kTextRaise = 7;

using common::COLOR_COLORTORGB;

int sign(int v) { return (v > 0) - (v < 0); }

RImageRect spanned(int x1, int y1, int x2, int y2, int margin)
{
    return {std::min(x1, x2) - margin, std::min(y1, y2) - margin, std::max(x1, x2) + 1 + margin,
            std::max(y1, y2) + 1 + margin};
}

RImageRect clipped(RImageRect r, int w, int h)
{
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, w);
    r.bottom = std::min(r.bottom, h);
    return r;
}

RImageRect joined(const RImageRect& a, const RImageRect& b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The lines of a text: "#" starts a new one, a "#" at the very end adds none.
std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t cut = text.find('#');
        lines.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    return lines;
}

// Fills the pixels of the start pixel's colour joined to it through any of the eight
// neighbours. Every pixel is coloured when it enters the work list, so it enters once and
// the list never holds more than the image's pixels.
void floodFill(CBitmap& image, int x, int y, TRGB brush)
{
    const TRGB target = BITMAP24_PIXEL(image, x, y);
    if (target == brush) return;
    const int w = image.width(), h = image.height();
    const int step = image.bytesPerPixel();
    auto at = [&](int px, int py) { return image.row(py) + std::size_t(px) * step; };
    auto matches = [&](const std::uint8_t* p) { return p[0] == target.B && p[1] == target.G && p[2] == target.R; };
    auto paint = [&](std::uint8_t* p) {
        p[0] = brush.B;
        p[1] = brush.G;
        p[2] = brush.R;
    };
    std::vector<std::int32_t> work;
    paint(at(x, y));
    work.push_back(y * w + x);
    while (!work.empty()) {
        const std::int32_t here = work.back();
        work.pop_back();
        const int cx = here % w, cy = here / w;
        for (int ny = std::max(cy - 1, 0); ny <= std::min(cy + 1, h - 1); ++ny)
            for (int nx = std::max(cx - 1, 0); nx <= std::min(cx + 1, w - 1); ++nx) {
                std::uint8_t* p = at(nx, ny);
                if (!matches(p)) continue;
                paint(p);
                work.push_back(ny * w + nx);
            }
    }
}

bool hasBmpExtension(std::string_view path)
{
    if (path.size() < 4) return false;
    std::string ext(path.substr(path.size() - 4));
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".bmp";
}

}  // namespace

RGridLines IMAGE_GRIDLINES(int width, int height, int scale, bool showGrid)
{
    RGridLines lines;
    if (!showGrid || scale < kGridZoom) return lines;
    for (int i = 0; i <= width; ++i) lines.xs.push_back(i * scale);
    for (int i = 0; i <= height; ++i) lines.ys.push_back(i * scale);
    return lines;
}

RImagePoint IMAGE_CONSTRAINLINE(int xstart, int ystart, int x, int y, bool square)
{
    const int dx = x - xstart, dy = y - ystart;
    if (std::abs(dx) < std::abs(dy))
        x = xstart + sign(dx) * std::abs(dy);
    else
        y = ystart + sign(dy) * std::abs(dx);
    if (square) return {x, y};
    if (std::abs(x - xstart) / 2 > std::abs(dx)) x = xstart;
    if (std::abs(y - ystart) / 2 > std::abs(dy)) y = ystart;
    return {x, y};
}

std::optional<std::string> IMAGE_HELPTEXT(std::int32_t mode)
{
    switch (mode) {
    case MODE_NOTHING: return std::string();
    case MODE_PAINT: return "Paint using the mouse button. Hold <Ctrl> to pick a color.";
    case MODE_GETCOLOR: return "Pick the left or right color with the mouse buttons.";
    case MODE_FILL: return "Fill using the left or right mouse button.";
    case MODE_LINE: return "Draw a line. Hold <Shift> for diagonal lines.";
    case MODE_RECTANGLE: return "Draw a rectangle. Hold <Shift> for squares.";
    case MODE_ELLIPSE: return "Draw an ellipse. Hold <Shift> for circles.";
    case MODE_ROUNDRECT: return "Draw a rounded rectangle. Hold <Shift> for squares.";
    case MODE_SPRAY: return "Spray paint by holding the mouse button.";
    case MODE_TEXT: return "Draw a text. Indicate the position with the mouse.";
    case MODE_SELECT: return "Select a region with the mouse.";
    case MODE_MOVES: return "Move to a new position. <Shift> = copy. Right mouse is transparent.";
    case MODE_MOVET: return "Move text to a new position. Right mouse is change text.";
    default: return std::nullopt;
    }
}

std::int32_t IMAGE_CURSOR(std::int32_t mode)
{
    switch (mode) {
    case MODE_GETCOLOR: return CURS_PICK;
    case MODE_FILL: return CURS_FILL;
    case MODE_LINE: return CURS_LINE;
    case MODE_RECTANGLE: return CURS_RECT;
    case MODE_ELLIPSE: return CURS_CIRC;
    case MODE_ROUNDRECT: return CURS_RRECT;
    case MODE_SPRAY: return CURS_SPRAY;
    case MODE_TEXT: return CURS_TEXT;
    case MODE_SELECT: return CURS_SELECT;
    case MODE_MOVES:
    case MODE_MOVET: return CURS_MOVE;
    default: return CURS_PAINT;
    }
}

int IMAGE_OPTIONPANEL(std::int32_t mode)
{
    switch (mode) {
    case MODE_PAINT:
    case MODE_LINE: return 1;
    case MODE_RECTANGLE:
    case MODE_ELLIPSE:
    case MODE_ROUNDRECT: return 2;
    case MODE_SPRAY: return 3;
    default: return 0;
    }
}

RRotateValues IMAGE_ROTATEVALUES(std::int32_t angle, std::int32_t quality)
{
    return {std::min(angle, 360), std::clamp(quality, 1, 9)};
}

std::optional<std::int32_t> IMAGE_AMOUNT256(std::int32_t amount)
{
    if (amount < 0) return std::nullopt;
    return std::min(amount, 256);
}

std::optional<std::int32_t> IMAGE_BLURAMOUNT(std::int32_t amount)
{
    if (amount < 1) return std::nullopt;
    return std::min(amount, 9);
}

CImageEditor::CImageEditor(IImagePainter& painter) : painter(painter) {}

// ---- The session ----

bool CImageEditor::OPEN(const CBitmap& bitmap, bool allowResize, bool transparent, bool resetZoom)
{
    if (bitmap.bitsPerPixel() != 24) {
        common::SHOWMESSAGE("Internal error: Image is not 24-bit.", common::TDialogKind::Error);
        return false;
    }
    // Every tool reads the bottom-left pixel: an image without pixels opens as one pixel.
    THEBITMAP = bitmap.empty() ? BITMAP24_CREATE(1, 1) : std::make_unique<CBitmap>(bitmap);
    ISTRANSPARENT = transparent;
    ISRESIZABLE = allowResize;
    ISCHANGED = false;
    SAVECHANGES = false;
    if (resetZoom) SCALEFACTOR = 1;
    NEXTACTION = 0;
    return true;
}

void CImageEditor::SHOWN()
{
    DRAW_START(DRAWMODE);
    if (!MAKEIMAGE()) {
        // Too large at this zoom: fall back to the plain size.
        SCALEFACTOR = 1;
        MAKEIMAGE();
    }
    DRAWIMAGE();
}

bool CImageEditor::CLOSEQUERY()
{
    DRAW_END();
    if (ISCHANGED && !SAVECHANGES) {
        const common::TDialogButton answer =
            common::SHOWMESSAGE("Save the changes to the image?", common::TDialogKind::Warning,
                                common::DB_YES | common::DB_NO | common::DB_CANCEL);
        if (answer == common::TDialogButton::Cancel) return false;
        if (answer == common::TDialogButton::Yes) SAVECHANGES = true;
    }
    return true;
}

void CImageEditor::CLOSED()
{
    SAVEIMG.reset();
    UNDOIMG.reset();
    THESELECTION.reset();
    // A view at a high zoom is large; the next session makes its own.
    THECANVAS = CBitmap();
    dirty = {};
}

bool CImageEditor::GOTONEXT(std::int32_t direction)
{
    DRAW_END();
    if (ISCHANGED) {
        const common::TDialogButton answer =
            common::SHOWMESSAGE("Save the changes to the image?", common::TDialogKind::Warning,
                                common::DB_YES | common::DB_NO | common::DB_CANCEL);
        if (answer == common::TDialogButton::Cancel) return false;
        SAVECHANGES = answer == common::TDialogButton::Yes;
        ISCHANGED = false;
    }
    NEXTACTION = direction;
    return true;
}

void CImageEditor::CLOSESAVING()
{
    SAVECHANGES = true;
    NEXTACTION = 0;
}

// ---- Undo, scratch copy and view ----

void CImageEditor::SAVEUNDO()
{
    // Same size: the copy reuses the undo image's memory.
    if (UNDOIMG)
        *UNDOIMG = *THEBITMAP;
    else
        UNDOIMG = std::make_unique<CBitmap>(*THEBITMAP);
}

void CImageEditor::RESTOREUNDO()
{
    if (!UNDOIMG) return;
    std::swap(THEBITMAP, UNDOIMG);
    MAKEIMAGE();
    DRAWIMAGE();
}

void CImageEditor::SAVEIMAGE()
{
    if (SAVEIMG)
        *SAVEIMG = *THEBITMAP;
    else
        SAVEIMG = std::make_unique<CBitmap>(*THEBITMAP);
}

void CImageEditor::RESTOREIMAGEPART(int x1, int y1, int x2, int y2, int margin)
{
    if (!SAVEIMG) return;
    const RImageRect r = spanned(x1, y1, x2, y2, margin);
    BITMAP24_DRAWPART(*THEBITMAP, r.left, r.top, *SAVEIMG, {r.left, r.top, r.right, r.bottom}, false);
    DRAWIMAGEPART(x1, y1, x2, y2, margin);
}

bool CImageEditor::MAKEIMAGE()
{
    const std::int64_t w = std::int64_t(THEBITMAP->width()) * SCALEFACTOR;
    const std::int64_t h = std::int64_t(THEBITMAP->height()) * SCALEFACTOR;
    if (w * h > IMAGE_VIEWMAXPIXELS) return false;
    try {
        CBitmap made(int(w), int(h), 24);
        THECANVAS = std::move(made);
    } catch (const std::bad_alloc&) {
        return false;
    }
    markDirty({0, 0, THECANVAS.width(), THECANVAS.height()});
    return true;
}

void CImageEditor::markDirty(const RImageRect& viewRect)
{
    dirty = joined(dirty, clipped(viewRect, THECANVAS.width(), THECANVAS.height()));
}

RImageRect CImageEditor::TAKEDIRTY()
{
    const RImageRect taken = dirty;
    dirty = {};
    return taken;
}

// Each image row of the part is widened once into the first of its view rows, which the
// other rows of the pixel then copy.
void CImageEditor::zoomInto(const RImageRect& part)
{
    const int s = SCALEFACTOR;
    const CBitmap& image = *THEBITMAP;
    const RImageRect r =
        clipped(part, std::min(image.width(), THECANVAS.width() / s), std::min(image.height(), THECANVAS.height() / s));
    if (r.empty()) return;
    const std::size_t bytes = std::size_t(r.right - r.left) * s * 3;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint8_t* in = image.row(y) + std::size_t(r.left) * 3;
        std::uint8_t* first = THECANVAS.row(y * s) + std::size_t(r.left) * s * 3;
        if (s == 1) {
            std::memcpy(first, in, bytes);
            continue;
        }
        std::uint8_t* out = first;
        for (int x = r.left; x < r.right; ++x, in += 3)
            for (int k = 0; k < s; ++k, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        for (int k = 1; k < s; ++k) std::memcpy(THECANVAS.row(y * s + k) + std::size_t(r.left) * s * 3, first, bytes);
    }
    markDirty({r.left * s, r.top * s, r.right * s, r.bottom * s});
}

// The grid lines inside the part: its columns' left edges and its rows' top edges. A
// crossing is XORed twice and so keeps the picture's pixel, as with the whole view.
void CImageEditor::drawGrid(const RImageRect& part)
{
    const int s = SCALEFACTOR;
    if (!SHOWGRID || s < kGridZoom) return;
    const RImageRect r = clipped(part, THEBITMAP->width(), THEBITMAP->height());
    if (r.empty()) return;
    for (int i = r.left; i < r.right; ++i) BITMAP24_XORLINE(THECANVAS, i * s, r.top * s, i * s, r.bottom * s, kWhite);
    for (int j = r.top; j < r.bottom; ++j) BITMAP24_XORLINE(THECANVAS, r.left * s, j * s, r.right * s, j * s, kWhite);
}

void CImageEditor::DRAWIMAGE()
{
    const RImageRect whole{0, 0, THEBITMAP->width(), THEBITMAP->height()};
    zoomInto(whole);
    const RGridLines grid = IMAGE_GRIDLINES(THEBITMAP->width(), THEBITMAP->height(), SCALEFACTOR, SHOWGRID);
    for (int x : grid.xs) BITMAP24_XORLINE(THECANVAS, x, 0, x, THECANVAS.height(), kWhite);
    for (int y : grid.ys) BITMAP24_XORLINE(THECANVAS, 0, y, THECANVAS.width(), y, kWhite);
    markDirty({0, 0, THECANVAS.width(), THECANVAS.height()});
}

void CImageEditor::DRAWIMAGEPART(int x1, int y1, int x2, int y2, int margin)
{
    const RImageRect part = spanned(x1, y1, x2, y2, margin);
    zoomInto(part);
    drawGrid(part);
}

void CImageEditor::DRAWSELECTBOUNDARY(int x1, int y1, int x2, int y2)
{
    BITMAP24_XORRECT(*THEBITMAP, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), kWhite, true);
    DRAWIMAGEPART(x1, y1, x2, y2);
}

void CImageEditor::ASSIGNTHEBITMAP(TBitmap24 bitmap, bool rebuild)
{
    if (!bitmap) return;
    THEBITMAP = std::move(bitmap);
    if (rebuild) MAKEIMAGE();
    DRAWIMAGE();
    ISCHANGED = true;
}

void CImageEditor::SETLEFTCOLOR(TGraphicsColor col)
{
    LEFTCOLOR = col;
    if (CURRENTMODE == MODE_TEXT) TEXT_UPDATE();
}

void CImageEditor::SETRIGHTCOLOR(TGraphicsColor col)
{
    RIGHTCOLOR = col;
    if (CURRENTMODE == MODE_TEXT) TEXT_UPDATE();
}

// ---- Tool dispatch ----

TGraphicsColor CImageEditor::colourOf(TMouseButton button) const
{
    return button == TMouseButton::Right ? RIGHTCOLOR : LEFTCOLOR;
}

bool CImageEditor::inside(int x, int y) const
{
    return x >= 0 && y >= 0 && x < THEBITMAP->width() && y < THEBITMAP->height();
}

void CImageEditor::CURSOR_SET(std::int32_t mode)
{
    CURSOR = IMAGE_CURSOR(mode);
    SETHELPSTATUS(mode);
}

void CImageEditor::SETHELPSTATUS(std::int32_t mode)
{
    if (std::optional<std::string> text = IMAGE_HELPTEXT(mode)) HELPSTATUS = std::move(*text);
}

void CImageEditor::DRAW_START(std::int32_t mode)
{
    DRAWMODE = mode;
    if (mode == MODE_TEXT) THETEXT.clear();
    if (mode == MODE_SELECT) {
        THESELECTION.reset();
        SELMODE = SEL_NOTHING;
    }
    CURRENTMODE = MODE_NOTHING;
    CURSOR_SET(mode);
}

void CImageEditor::DRAW_END()
{
    if (CURRENTMODE == MODE_TEXT) TEXT_END();
    if (CURRENTMODE == MODE_SELECT) SELECT_END();
    CURRENTMODE = MODE_NOTHING;
}

void CImageEditor::DRAW_DOWN(TMouseButton button, const RShiftState& shift, int x, int y)
{
    if (CURRENTMODE == MODE_NOTHING) {
        CURRENTMODE = DRAWMODE;
        XSTART = x;
        YSTART = y;
    }
    switch (CURRENTMODE) {
    case MODE_PAINT:
        PAINTCOL = colourOf(button);
        SAVEUNDO();
        DRAWLINE(x, y, x, y, PAINTCOL, LINEWIDTH);
        PXL = x;
        PYL = y;
        ISCHANGED = true;
        break;
    case MODE_GETCOLOR:
        if (!inside(x, y)) break;
        if (button == TMouseButton::Right)
            SETRIGHTCOLOR(common::COLOR_RGBTOCOLOR(BITMAP24_PIXEL(*THEBITMAP, x, y)));
        else
            SETLEFTCOLOR(common::COLOR_RGBTOCOLOR(BITMAP24_PIXEL(*THEBITMAP, x, y)));
        break;
    case MODE_FILL: FILL(button, x, y); break;
    case MODE_LINE:
        SAVEIMAGE();
        LINECOL = colourOf(button);
        SAVEUNDO();
        DRAWLINE(x, y, x, y, LINECOL, LINEWIDTH);
        LXL = x;
        LYL = y;
        ISCHANGED = true;
        break;
    case MODE_RECTANGLE:
    case MODE_ELLIPSE:
    case MODE_ROUNDRECT:
        SAVEIMAGE();
        SHAPECOL1 = button == TMouseButton::Right ? RIGHTCOLOR : LEFTCOLOR;
        SHAPECOL2 = button == TMouseButton::Right ? LEFTCOLOR : RIGHTCOLOR;
        SAVEUNDO();
        SHAPE_DRAW(x, y, x, y, CURRENTMODE, SHAPECOL1, SHAPECOL2);
        SXL = x;
        SYL = y;
        ISCHANGED = true;
        break;
    case MODE_SPRAY:
        SPRAYCOL = colourOf(button);
        SAVEUNDO();
        SPRAY_DRAW(x, y, SPRAYCOL);
        SPXL = x;
        SPYL = y;
        break;
    case MODE_TEXT: TEXT_DOWN(button, x, y); break;
    case MODE_SELECT: SELECT_DOWN(button, shift, x, y); break;
    default: break;
    }
}

void CImageEditor::DRAW_MOVE(const RShiftState& shift, int x, int y)
{
    const bool held = shift.left || shift.right;
    const bool lasting = CURRENTMODE == MODE_TEXT || CURRENTMODE == MODE_SELECT;
    if (shift.ctrl && (CURRENTMODE == MODE_NOTHING || CURRENTMODE == MODE_GETCOLOR)) {
        CURRENTMODE = MODE_GETCOLOR;
        CURSOR_SET(MODE_GETCOLOR);
        if (!held) return;
    } else {
        if (!lasting) CURSOR_SET(DRAWMODE);
        if (!held && !lasting) {
            CURRENTMODE = MODE_NOTHING;
            return;
        }
    }
    switch (CURRENTMODE) {
    case MODE_PAINT:
        DRAWLINE(PXL, PYL, x, y, PAINTCOL, LINEWIDTH);
        PXL = x;
        PYL = y;
        ISCHANGED = true;
        break;
    case MODE_GETCOLOR:
        if (!inside(x, y)) break;
        if (shift.right)
            SETRIGHTCOLOR(common::COLOR_RGBTOCOLOR(BITMAP24_PIXEL(*THEBITMAP, x, y)));
        else
            SETLEFTCOLOR(common::COLOR_RGBTOCOLOR(BITMAP24_PIXEL(*THEBITMAP, x, y)));
        break;
    case MODE_LINE: {
        const RImagePoint end = shift.shift ? IMAGE_CONSTRAINLINE(XSTART, YSTART, x, y, false) : RImagePoint{x, y};
        RESTOREIMAGEPART(XSTART, YSTART, LXL, LYL, LINEWIDTH / 2 + 1);
        DRAWLINE(XSTART, YSTART, end.x, end.y, LINECOL, LINEWIDTH);
        LXL = end.x;
        LYL = end.y;
        break;
    }
    case MODE_RECTANGLE:
    case MODE_ELLIPSE:
    case MODE_ROUNDRECT: {
        const RImagePoint corner = shift.shift ? IMAGE_CONSTRAINLINE(XSTART, YSTART, x, y, true) : RImagePoint{x, y};
        RESTOREIMAGEPART(XSTART, YSTART, SXL, SYL, LINEWIDTH / 2 + 1);
        SHAPE_DRAW(XSTART, YSTART, corner.x, corner.y, CURRENTMODE, SHAPECOL1, SHAPECOL2);
        SXL = corner.x;
        SYL = corner.y;
        break;
    }
    case MODE_SPRAY:
        SPXL = x;
        SPYL = y;
        break;
    case MODE_TEXT: TEXT_MOVE(shift, x, y); break;
    case MODE_SELECT: SELECT_MOVE(shift, x, y); break;
    default: break;
    }
}

void CImageEditor::DRAW_UP(TMouseButton button, const RShiftState& shift, int x, int y)
{
    textDragging = false;
    if (CURRENTMODE == MODE_TEXT) return;
    if (CURRENTMODE == MODE_SELECT) {
        SELECT_UP(x, y);
        return;
    }
    CURRENTMODE = MODE_NOTHING;
}

void CImageEditor::DRAW_TIMER()
{
    if (CURRENTMODE == MODE_SPRAY) SPRAY_DRAW(SPXL, SPYL, SPRAYCOL);
}

// ---- Pixel tools ----

// A wide pen reaches half its width past the line, and the view and the previews must
// cover all of it.
void CImageEditor::DRAWLINE(int x1, int y1, int x2, int y2, TGraphicsColor col, int width)
{
    painter.line(*THEBITMAP, x1, y1, x2, y2, col, width);
    if (inside(x2, y2)) BITMAP24_SETPIXEL(*THEBITMAP, x2, y2, COLOR_COLORTORGB(col));
    DRAWIMAGEPART(x1, y1, x2, y2, width / 2 + 1);
}

void CImageEditor::SHAPE_DRAW(int x1, int y1, int x2, int y2, std::int32_t kind, TGraphicsColor col1,
                              TGraphicsColor col2)
{
    std::optional<TGraphicsColor> fill;
    if (SHAPESTYLE == 1) fill = col2;
    if (SHAPESTYLE == 2) fill = col1;
    const RImageRect box = spanned(x1, y1, x2, y2, 0);
    painter.shape(*THEBITMAP, kind, box, LINEWIDTH, col1, fill);
    DRAWIMAGEPART(x1, y1, x2, y2, LINEWIDTH / 2 + 1);
}

void CImageEditor::SPRAY_DRAW(int x, int y, TGraphicsColor col)
{
    const int s = SPRAYSIZE;
    const int x1 = x - s / 2, y1 = y - s / 2;
    const double radius = s / 2.0;
    const TRGB rgb = COLOR_COLORTORGB(col);
    IEditorSystem& system = EDITORSYSTEM();
    for (int i = 0; i < s * s / 12; ++i) {
        const int xx = x1 + system.random(s), yy = y1 + system.random(s);
        const double dx = xx - x, dy = yy - y;
        if (dx * dx + dy * dy <= radius * radius && inside(xx, yy)) BITMAP24_SETPIXEL(*THEBITMAP, xx, yy, rgb);
    }
    DRAWIMAGEPART(x1, y1, x + s / 2, y + s / 2, 0);
    ISCHANGED = true;
}

void CImageEditor::FILL(TMouseButton button, int x, int y)
{
    SAVEUNDO();
    if (inside(x, y)) floodFill(*THEBITMAP, x, y, COLOR_COLORTORGB(colourOf(button)));
    DRAWIMAGE();
    ISCHANGED = true;
}

// ---- Text ----

RImageRect CImageEditor::TEXT_GETBOX(std::string_view text, int x, int y)
{
    int width = 0, height = 0;
    for (std::string_view line : textLines(text)) {
        const RTextExtent e = painter.textExtent(TEXTFONT, line);
        width = std::max(width, e.width);
        height += e.height;
    }
    if (height == 0) return {x, y, x, y};
    int left = x;
    if (TEXTALIGN == 1) left = x - width / 2;
    if (TEXTALIGN == 2) left = x - width;
    return {left, y, left + width, y + height};
}

void CImageEditor::TEXT_DRAW(std::string_view text, int x, int y)
{
    const TGraphicsColor col = TEXTLEFTCOL ? LEFTCOLOR : RIGHTCOLOR;
    for (std::string_view line : textLines(text)) {
        const RImageRect box = TEXT_GETBOX(line, x, y);
        painter.text(*THEBITMAP, TEXTFONT, box.left, y, line, col);
        y += painter.textExtent(TEXTFONT, line).height;
    }
}

// Draws the text in progress with its dotted boundary; textRemove takes both away.
void CImageEditor::textShow()
{
    textBox = TEXT_GETBOX(THETEXT, XTEXT, YTEXT);
    TEXT_DRAW(THETEXT, XTEXT, YTEXT);
    DRAWSELECTBOUNDARY(textBox.left, textBox.top, textBox.right, textBox.bottom);
}

void CImageEditor::textRemove()
{
    RESTOREIMAGEPART(textBox.left, textBox.top, textBox.right, textBox.bottom);
}

bool CImageEditor::insideText(int x, int y)
{
    if (THETEXT.empty()) return false;
    return x >= textBox.left && x < textBox.right && y >= textBox.top && y < textBox.bottom;
}

void CImageEditor::TEXT_DOWN(TMouseButton button, int x, int y)
{
    if (!insideText(x, y)) {
        TEXT_END();
        const std::optional<std::string> text =
            EDITORDIALOGS().input("Drawing a Text", "The Text (use # for newline):", lastText);
        if (!text) return;
        lastText = *text;
        TEXTLEFTCOL = button == TMouseButton::Left;
        SAVEIMAGE();
        XTEXT = x;
        YTEXT = y - kTextRaise;
        THETEXT = *text;
        if (THETEXT.empty()) return;
        SAVEUNDO();
        textShow();
        ISCHANGED = true;
        return;
    }
    if (button == TMouseButton::Right) {
        const std::optional<std::string> text =
            EDITORDIALOGS().input("Drawing a Text", "The Text (use # for newline):", THETEXT);
        if (!text) return;
        lastText = *text;
        textRemove();
        THETEXT = *text;
        if (!THETEXT.empty()) textShow();
        ISCHANGED = true;
        return;
    }
    XOFFTEXT = XTEXT - x;
    YOFFTEXT = YTEXT - y;
    textDragging = true;
}

void CImageEditor::TEXT_MOVE(const RShiftState& shift, int x, int y)
{
    if (THETEXT.empty()) {
        CURSOR_SET(MODE_TEXT);
        return;
    }
    CURSOR_SET(insideText(x, y) ? MODE_MOVET : MODE_TEXT);
    // Only a drag that began inside the text moves it.
    if (!shift.left || !textDragging) return;
    textRemove();
    XTEXT = x + XOFFTEXT;
    YTEXT = y + YOFFTEXT;
    textShow();
}

void CImageEditor::TEXT_UPDATE()
{
    if (THETEXT.empty()) return;
    textRemove();
    textShow();
}

void CImageEditor::TEXT_END()
{
    if (THETEXT.empty()) return;
    textRemove();
    TEXT_DRAW(THETEXT, XTEXT, YTEXT);
    DRAWIMAGEPART(textBox.left, textBox.top, textBox.right, textBox.bottom);
    THETEXT.clear();
}

void CImageEditor::SETTEXTALIGN(std::int32_t align)
{
    TEXTALIGN = align;
    if (CURRENTMODE == MODE_TEXT) TEXT_UPDATE();
}

void CImageEditor::SETTEXTFONT(const std::string& font)
{
    TEXTFONT = font;
    if (CURRENTMODE == MODE_TEXT) TEXT_UPDATE();
}

// ---- Selection ----

bool CImageEditor::insideSelection(int x, int y) const
{
    return SELX1 <= x && x <= SELX2 && SELY1 <= y && y <= SELY2;
}

// The floating pixels at their place; after a right-button drag without the image's
// transparent colour as it was when the drag began.
void CImageEditor::selectionDraw()
{
    if (!THESELECTION) return;
    const TRGB key = COLOR_COLORTORGB(selectionKey);
    const CBitmap& sel = *THESELECTION;
    for (int y = std::max(0, -SELY1); y < sel.height() && SELY1 + y < THEBITMAP->height(); ++y)
        for (int x = std::max(0, -SELX1); x < sel.width() && SELX1 + x < THEBITMAP->width(); ++x) {
            const TRGB p = BITMAP24_PIXEL(sel, x, y);
            if (selectionTransparent && p == key) continue;
            BITMAP24_SETPIXEL(*THEBITMAP, SELX1 + x, SELY1 + y, p);
        }
    DRAWIMAGEPART(SELX1, SELY1, SELX2, SELY2);
}

void CImageEditor::selectionRemove()
{
    RESTOREIMAGEPART(SELX1, SELY1, SELX2, SELY2);
}

void CImageEditor::selectionStart(int x, int y)
{
    SELX1 = SELX2 = x;
    SELY1 = SELY2 = y;
    SELMODE = SEL_CREATING;
    selectionTransparent = false;
    SAVEIMAGE();
    SAVEUNDO();
}

void CImageEditor::selectionPlace(int x, int y)
{
    selectionRemove();
    SELX1 = x + SELXOFF;
    SELY1 = y + SELYOFF;
    SELX2 = SELX1 + SELW;
    SELY2 = SELY1 + SELH;
    selectionDraw();
}

void CImageEditor::SELECT_DOWN(TMouseButton button, const RShiftState& shift, int x, int y)
{
    if (SELMODE == SEL_NOTHING) {
        selectionStart(x, y);
        return;
    }
    if (SELMODE != SEL_CREATED) return;
    if (!insideSelection(x, y)) {
        selectionRemove();
        selectionDraw();
        THESELECTION.reset();
        ISCHANGED = true;
        selectionStart(x, y);
        return;
    }
    if (shift.shift) {
        // A copy stays behind: it becomes part of the image under the selection.
        selectionRemove();
        selectionDraw();
        SAVEIMAGE();
        SAVEUNDO();
    }
    selectionTransparent = button == TMouseButton::Right;
    selectionKey = BITMAP24_TRANSPARENTCOLOR(THEBITMAP.get());
    selectionRemove();
    selectionDraw();
    SELXOFF = SELX1 - x;
    SELYOFF = SELY1 - y;
    SELMODE = SEL_PLACING;
}

void CImageEditor::SELECT_MOVE(const RShiftState& shift, int x, int y)
{
    const bool held = shift.left || shift.right;
    switch (SELMODE) {
    case SEL_CREATING:
        CURSOR_SET(MODE_SELECT);
        if (!held) return;
        RESTOREIMAGEPART(SELX1, SELY1, SELX2, SELY2);
        SELX2 = x;
        SELY2 = y;
        DRAWSELECTBOUNDARY(SELX1, SELY1, SELX2, SELY2);
        break;
    case SEL_CREATED: CURSOR_SET(insideSelection(x, y) ? MODE_MOVES : MODE_SELECT); break;
    case SEL_PLACING:
        if (held) selectionPlace(x, y);
        break;
    default: CURSOR_SET(MODE_SELECT); break;
    }
}

void CImageEditor::SELECT_UP(int x, int y)
{
    if (SELMODE == SEL_PLACING) {
        selectionPlace(x, y);
        DRAWSELECTBOUNDARY(SELX1, SELY1, SELX2, SELY2);
        SELMODE = SEL_CREATED;
        return;
    }
    if (SELMODE != SEL_CREATING) return;
    RESTOREIMAGEPART(SELX1, SELY1, SELX2, SELY2);
    const int x1 = SELX1, y1 = SELY1;
    SELX1 = std::max(0, std::min(x1, x));
    SELY1 = std::max(0, std::min(y1, y));
    SELX2 = std::min(THEBITMAP->width(), std::max(x1, x));
    SELY2 = std::min(THEBITMAP->height(), std::max(y1, y));
    SELW = SELX2 - SELX1;
    SELH = SELY2 - SELY1;
    if (SELW <= 0 || SELH <= 0) {
        SELMODE = SEL_NOTHING;
        return;
    }
    THESELECTION = BITMAP24_CREATE(SELW, SELH);
    BITMAP24_DRAWPART(*THESELECTION, 0, 0, *THEBITMAP, {SELX1, SELY1, SELX2, SELY2}, false);
    BITMAP24_FILLRECT(*THEBITMAP, SELX1, SELY1, SELX2, SELY2, LEFTCOLOR);
    SAVEIMAGE();
    selectionTransparent = false;
    selectionDraw();
    DRAWSELECTBOUNDARY(SELX1, SELY1, SELX2, SELY2);
    SELMODE = SEL_CREATED;
}

void CImageEditor::SELECT_END()
{
    if (SELMODE != SEL_NOTHING) {
        selectionRemove();
        if (SELMODE != SEL_CREATING) {
            selectionDraw();
            ISCHANGED = true;
        }
    }
    THESELECTION.reset();
    SELMODE = SEL_NOTHING;
}

void CImageEditor::PASTE(TBitmap24 picture)
{
    if (!picture) return;
    DRAW_END();
    DRAW_START(MODE_SELECT);
    CURRENTMODE = MODE_SELECT;
    THESELECTION = std::move(picture);
    SELX1 = SELY1 = 0;
    SELW = THESELECTION->width();
    SELH = THESELECTION->height();
    SELX2 = SELW;
    SELY2 = SELH;
    SAVEIMAGE();
    selectionTransparent = false;
    selectionDraw();
    DRAWSELECTBOUNDARY(SELX1, SELY1, SELX2, SELY2);
    SELMODE = SEL_CREATED;
    ISCHANGED = true;
}

void CImageEditor::SELECTALL()
{
    DRAW_END();
    DRAW_START(MODE_SELECT);
    CURRENTMODE = MODE_SELECT;
    SELX1 = SELY1 = 0;
    SELW = SELX2 = THEBITMAP->width();
    SELH = SELY2 = THEBITMAP->height();
    THESELECTION = std::make_unique<CBitmap>(*THEBITMAP);
    BITMAP24_FILLRECT(*THEBITMAP, 0, 0, SELW, SELH, LEFTCOLOR);
    SAVEIMAGE();
    selectionTransparent = false;
    selectionDraw();
    DRAWSELECTBOUNDARY(SELX1, SELY1, SELX2, SELY2);
    SELMODE = SEL_CREATED;
}

TBitmap24 CImageEditor::COPY() const
{
    if (THESELECTION && (SELMODE == SEL_CREATED || SELMODE == SEL_PLACING))
        return std::make_unique<CBitmap>(*THESELECTION);
    return std::make_unique<CBitmap>(*THEBITMAP);
}

// ---- View commands ----

void CImageEditor::ZOOMIN()
{
    const std::int32_t old = SCALEFACTOR;
    if (++SCALEFACTOR > IMAGE_MAXZOOM) {
        SCALEFACTOR = IMAGE_MAXZOOM;
        common::SHOWMESSAGE("Cannot zoom in any further.");
    }
    // A view too large to make keeps the zoom it had.
    if (!MAKEIMAGE()) SCALEFACTOR = old;
    DRAWIMAGE();
}

void CImageEditor::ZOOMOUT()
{
    if (--SCALEFACTOR < 1) {
        SCALEFACTOR = 1;
        common::SHOWMESSAGE("Cannot zoom out any further.");
    }
    MAKEIMAGE();
    DRAWIMAGE();
}

void CImageEditor::SETGRID(bool on)
{
    SHOWGRID = on;
    DRAWIMAGE();
}

// ---- Edit and file commands ----

void CImageEditor::UNDO()
{
    DRAW_END();
    RESTOREUNDO();
}

void CImageEditor::MOVEPIXELS(int dx, int dy)
{
    DRAW_END();
    SAVEUNDO();
    const int w = THEBITMAP->width(), h = THEBITMAP->height();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = UNDOIMG->row(((y - dy) % h + h) % h);
        std::uint8_t* out = THEBITMAP->row(y);
        // Pixel x takes the undo copy's pixel x - dx, round the row.
        const int from = ((-dx) % w + w) % w;
        std::memcpy(out, in + std::size_t(from) * 3, std::size_t(w - from) * 3);
        std::memcpy(out + std::size_t(w - from) * 3, in, std::size_t(from) * 3);
    }
    DRAWIMAGE();
    ISCHANGED = true;
}

void CImageEditor::transform(const std::function<TBitmap24(const CBitmap*)>& operation, bool rebuild)
{
    DRAW_END();
    CBusyCursor busy;
    SAVEUNDO();
    ASSIGNTHEBITMAP(operation(THEBITMAP.get()), rebuild);
}

void CImageEditor::CHANGECOLOR()
{
    transform([&](const CBitmap* image) { return BITMAP24_CHANGECOLOR(image, LEFTCOLOR, RIGHTCOLOR); }, false);
}

void CImageEditor::NEWIMAGE()
{
    DRAW_END();
    std::int32_t w = THEBITMAP->width(), h = THEBITMAP->height();
    if (!QUERY2VALUES("Create a new image", "Width:", w, "Height:", h)) return;
    if (w <= 0 || h <= 0) return;
    transform([&](const CBitmap*) { return BITMAP24_CREATECOLOR(w, h, LEFTCOLOR); }, true);
}

void CImageEditor::SAVEAS()
{
    DRAW_END();
    common::RFileDialog options{"Saving the image", "", "", BITMAP24_BMPFILTER, ".bmp"};
    std::string path = common::DIALOGS().saveFile(options);
    if (path.empty()) return;
    if (!hasBmpExtension(path)) path += ".bmp";
    const std::vector<std::uint8_t> bytes = THEBITMAP->saveBMP();
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!common::FILE_WRITEATOMIC(path, data))
        common::SHOWMESSAGE("Failed to save the image file.", common::TDialogKind::Error);
}

// ---- Transform commands ----

void CImageEditor::MIRROR()
{
    transform([&](const CBitmap* image) { return BITMAP24_MIRROR(image); }, false);
}

void CImageEditor::FLIP()
{
    transform([&](const CBitmap* image) { return BITMAP24_FLIP(image); }, false);
}

void CImageEditor::SHIFT()
{
    DRAW_END();
    std::int32_t x = 0, y = 0;
    if (!QUERY2VALUES("Shift the images", "horizontal:", x, "vertical:", y)) return;
    transform([&](const CBitmap* image) { return BITMAP24_SHIFT(image, x, y); }, false);
}

void CImageEditor::ROTATE90(bool clockwise)
{
    transform([&](const CBitmap* image) { return BITMAP24_ROTATE90(image, clockwise, ISRESIZABLE); }, true);
}

void CImageEditor::ROTATE180()
{
    transform([&](const CBitmap* image) { return BITMAP24_ROTATE180(image); }, false);
}

void CImageEditor::ROTATE()
{
    DRAW_END();
    std::int32_t angle = 45, quality = 3;
    if (!QUERY2VALUES("Rotate the image", "Angle in degrees (0-360):", angle, "Quality (1-9):", quality)) return;
    const RRotateValues v = IMAGE_ROTATEVALUES(angle, quality);
    transform([&](const CBitmap* image) { return BITMAP24_ROTATE(image, v.angle, v.quality, ISTRANSPARENT); }, true);
}

void CImageEditor::RESIZECANVAS(std::int32_t w, std::int32_t h, std::int32_t anchor)
{
    transform([&](const CBitmap* image) { return BITMAP24_RESIZE(image, w, h, anchor); }, true);
}

void CImageEditor::STRETCH(std::int32_t w, std::int32_t h, std::int32_t quality)
{
    transform([&](const CBitmap* image) { return BITMAP24_STRETCH(image, w, h, quality, ISTRANSPARENT); }, true);
}

void CImageEditor::SCALE(std::int32_t w, std::int32_t h, std::int32_t quality, std::int32_t anchor)
{
    transform([&](const CBitmap* image) { return BITMAP24_SCALESIZE(image, w, h, quality, anchor, false, ISTRANSPARENT); }, false);
}

// ---- Image commands ----

void CImageEditor::CLEAR()
{
    DRAW_END();
    SAVEUNDO();
    BITMAP24_FILLRECT(*THEBITMAP, 0, 0, THEBITMAP->width(), THEBITMAP->height(), LEFTCOLOR);
    DRAWIMAGE();
    ISCHANGED = true;
}

void CImageEditor::GRADIENTFILL(TGraphicsColor col1, TGraphicsColor col2, std::int32_t kind)
{
    DRAW_END();
    CBusyCursor busy;
    SAVEUNDO();
    IMAGE_DRAWGRADIENT(painter, *THEBITMAP, col1, col2, kind);
    DRAWIMAGE();
    ISCHANGED = true;
}

void CImageEditor::BLACKWHITE()
{
    transform([&](const CBitmap* image) { return BITMAP24_BW(image, ISTRANSPARENT); }, false);
}

void CImageEditor::COLORIZE(std::int32_t hue)
{
    transform([&](const CBitmap* image) { return BITMAP24_SETHUE(image, hue, ISTRANSPARENT); }, false);
}

void CImageEditor::COLORIZEPARTIAL(std::int32_t from, std::int32_t till, std::int32_t hue)
{
    transform([&](const CBitmap* image) { return BITMAP24_SETHUEPARTIAL(image, from, till, hue, ISTRANSPARENT); }, false);
}

void CImageEditor::SHIFTHUE(std::int32_t hue)
{
    transform([&](const CBitmap* image) { return BITMAP24_SHIFTHUE(image, hue, ISTRANSPARENT); }, false);
}

void CImageEditor::INTENSITY(std::int32_t value, std::int32_t saturation)
{
    transform(
        [&](const CBitmap* image) {
            const TBitmap24 valued = BITMAP24_CHANGEVALUE(image, value, ISTRANSPARENT);
            return valued ? BITMAP24_CHANGESATURATION(valued.get(), saturation, ISTRANSPARENT) : nullptr;
        },
        false);
}

void CImageEditor::INVERT()
{
    transform([&](const CBitmap* image) { return BITMAP24_INVERT(image); }, false);
}

void CImageEditor::FADE()
{
    DRAW_END();
    std::int32_t amount = 128;
    if (!QUERY1VALUE("Fade to a color", "Amount (0-256):", amount)) return;
    const std::optional<std::int32_t> taken = IMAGE_AMOUNT256(amount);
    if (!taken) return;
    const std::optional<std::int32_t> col = EDITORDIALOGS().colour(LEFTCOLOR);
    if (!col) return;
    transform([&](const CBitmap* image) { return BITMAP24_FADE(image, *col, *taken, ISTRANSPARENT); }, false);
}

void CImageEditor::TRANSPARENCY()
{
    DRAW_END();
    std::int32_t amount = 128;
    if (!QUERY1VALUE("Screen door transparency", "Transparency (0-256):", amount)) return;
    const std::optional<std::int32_t> taken = IMAGE_AMOUNT256(amount);
    if (!taken) return;
    transform([&](const CBitmap* image) { return BITMAP24_TRANSPARENCY(image, *taken); }, false);
}

void CImageEditor::BLUR()
{
    DRAW_END();
    std::int32_t amount = 3;
    if (!QUERY1VALUE("Blurring the Image", "Amount of blur (1-9):", amount)) return;
    const std::optional<std::int32_t> taken = IMAGE_BLURAMOUNT(amount);
    if (!taken) return;
    transform([&](const CBitmap* image) { return BITMAP24_BLUR(image, *taken, ISTRANSPARENT); }, false);
}

void CImageEditor::OUTLINE(bool inside)
{
    DRAW_END();
    const common::TDialogButton answer =
        common::SHOWMESSAGE("Remove the current image?", common::TDialogKind::Confirmation,
                            common::DB_YES | common::DB_NO | common::DB_CANCEL);
    if (answer == common::TDialogButton::Cancel) return;
    transform([&](const CBitmap* image) { return BITMAP24_OUTLINE(image, LEFTCOLOR, inside, answer == common::TDialogButton::Yes); }, false);
}

}  // namespace vorge
