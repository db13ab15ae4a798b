// Image_EditForm.cpp: the image editor's session, its undo and scratch copies, and the zoomed
// view with its grid; the tools are in Image_EditTools.cpp, the commands in Image_EditCommands.cpp.
#include "Forms/Image/Image_EditForm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Support/Support_Dialog.h"

namespace vorge {

namespace {

// Keeps an editing session: the image, its undo and scratch copies, and the zoomed view made from
// it. OPEN copies the caller's bitmap and SHOWN builds the first view; after that, changed image
// pixels are widened into THECANVAS and the touched area gathers in dirty until TAKEDIRTY hands it
// over. When the image size or the zoom changes, MAKEIMAGE has to run before DRAWIMAGE, because
// the view's size depends on both. SAVECHANGES and NEXTACTION hold the outcome of the session. The
// free functions work out grid lines, constrained end points, value limits and what goes with each
// tool mode.
constexpr TGraphicsColor kWhite = 0xFFFFFF;
// The grid shows from this zoom on.
constexpr int kGridZoom = 4;

int sign(int v) { return (v > 0) - (v < 0); }

// A rectangle wholly outside comes out inside out: left 12 and right 15 in a width of 10 give
// right 10, below left. Callers therefore check empty() before using the result.
RImageRect clipped(RImageRect r, int w, int h)
{
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, w);
    r.bottom = std::min(r.bottom, h);
    return r;
}

// Gives the smallest rectangle around both. Empty ones are passed over, since an empty one at 0,0
// joined with 5,5 to 8,8 would stretch the result to the corner.
RImageRect joined(const RImageRect& a, const RImageRect& b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

RGridLines IMAGE_GRIDLINES(int width, int height, int scale, bool showGrid)
{
    RGridLines lines;
    if (!showGrid || scale < kGridZoom) return lines;
    // There is one line more than there are columns: width 3 at scale 4 gives 0, 4, 8 and 12, the
    // last just past the view's columns 0 to 11.
    for (int i = 0; i <= width; ++i) lines.xs.push_back(i * scale);
    for (int i = 0; i <= height; ++i) lines.ys.push_back(i * scale);
    return lines;
}

// Lengthens the shorter distance to match the longer one, which gives a square or a diagonal. From
// 0,0 a pointer at 10,3 becomes 10,10 when square is set.
RImagePoint IMAGE_CONSTRAINLINE(int xstart, int ystart, int x, int y, bool square)
{
    const int dx = x - xstart, dy = y - ystart;
    if (std::abs(dx) < std::abs(dy))
        x = xstart + sign(dx) * std::abs(dy);
    else
        y = ystart + sign(dy) * std::abs(dx);
    if (square) return {x, y};
    // Lines may also snap flat or upright, judged by the pointer's original distances. From 0,0
    // the point 10,3 goes back to 10,0 because 5 is more than 3, while 10,7 stays the diagonal
    // 10,10.
    if (std::abs(x - xstart) / 2 > std::abs(dx)) x = xstart;
    if (std::abs(y - ystart) / 2 > std::abs(dy)) y = ystart;
    return {x, y};
}

// An empty text is a real answer, for MODE_NOTHING; no value means that the mode is not known
// here.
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

// No value means the command should not run. Zero is accepted, -1 is not, and 300 becomes 256.
std::optional<std::int32_t> IMAGE_AMOUNT256(std::int32_t amount)
{
    if (amount < 0) return std::nullopt;
    return std::min(amount, 256);
}

// Here zero already means no blur and gives no value; 12 becomes 9.
std::optional<std::int32_t> IMAGE_BLURAMOUNT(std::int32_t amount)
{
    if (amount < 1) return std::nullopt;
    return std::min(amount, 9);
}

CImageEditor::CImageEditor(IImagePainter& painter) : painter(painter) {}

// ---- The session ----

bool CImageEditor::OPEN(const CBitmap& bitmap, bool allowResize, bool transparent, bool resetZoom)
{
    // The check comes before any member is touched, so a refused bitmap leaves the present session
    // as it was.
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
    // Without resetZoom the new image is shown at the zoom of the one before.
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

// False means stay open, and only Cancel gives it. After CLOSESAVING no question comes, because
// SAVECHANGES then equals ISCHANGED. No lets the window close with SAVECHANGES still false.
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

// Frees what only the open editor needs. THEBITMAP, SAVECHANGES and NEXTACTION are left for the
// caller to read.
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
        // The question has been answered here. Were ISCHANGED left set after No, CLOSEQUERY would
        // ask it a second time.
        ISCHANGED = false;
    }
    NEXTACTION = direction;
    return true;
}

void CImageEditor::CLOSESAVING()
{
    // Nothing changed is nothing saved: the caller's image, and its game, stay as they were.
    SAVECHANGES = ISCHANGED;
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
    // Swapping instead of copying keeps the replaced image as the new undo image, so calling this
    // twice in a row returns to the start.
    std::swap(THEBITMAP, UNDOIMG);
    // The undo image can have another size, for instance after a stretch, so the view is made anew
    // before it is drawn.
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

// Puts the area between two corners, widened by the margin, back from the scratch copy and redraws
// the same area of the view. Without a scratch copy nothing happens.
void CImageEditor::RESTOREIMAGEPART(int x1, int y1, int x2, int y2, int margin)
{
    if (!SAVEIMG) return;
    const RImageRect r = spannedRect(x1, y1, x2, y2, margin);
    BITMAP24_DRAWPART(*THEBITMAP, r.left, r.top, *SAVEIMG, {r.left, r.top, r.right, r.bottom}, false);
    DRAWIMAGEPART(x1, y1, x2, y2, margin);
}

bool CImageEditor::MAKEIMAGE()
{
    // The size is worked out in 64 bits, since a view of 50000 by 50000 has 2,500,000,000 pixels,
    // more than a 32-bit int holds. The limit check also comes before the casts back to int.
    const std::int64_t w = std::int64_t(THEBITMAP->width()) * SCALEFACTOR;
    const std::int64_t h = std::int64_t(THEBITMAP->height()) * SCALEFACTOR;
    if (w * h > IMAGE_VIEWMAXPIXELS) return false;
    try {
        // The new view is made aside and moved in only once it exists, so running out of memory
        // leaves the old one usable. It holds no picture until DRAWIMAGE fills it.
        CBitmap made(int(w), int(h), 24);
        THECANVAS = std::move(made);
    } catch (const std::bad_alloc&) {
        return false;
    }
    markDirty({0, 0, THECANVAS.width(), THECANVAS.height()});
    return true;
}

// One rectangle covers all changes, so two small marks far apart also take in everything between
// them.
void CImageEditor::markDirty(const RImageRect& viewRect)
{
    dirty = joined(dirty, clipped(viewRect, THECANVAS.width(), THECANVAS.height()));
}

// Reading the area also clears it: a second call with no drawing in between returns an empty
// rectangle.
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
    // The limit is the smaller of the image and the whole zoomed pixels the view has room for, so
    // a view not matching the image is never written past its end. A view 100 wide at zoom 4 takes
    // 25 columns.
    const RImageRect r =
        clipped(part, std::min(image.width(), THECANVAS.width() / s), std::min(image.height(), THECANVAS.height() / s));
    if (r.empty()) return;
    // Three bytes make a pixel: 10 image pixels at zoom 4 fill 120 bytes of a view row.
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
    // The line at the part's right edge belongs to the next column. Columns 2 to 4 at zoom 4 get
    // lines at 8, 12 and 16, while the one at 20 was not repainted and must not be XORed again.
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
    const RImageRect part = spannedRect(x1, y1, x2, y2, margin);
    // The picture has to be repainted before the grid: XORing over lines still in the view would
    // erase them.
    zoomInto(part);
    drawGrid(part);
}

void CImageEditor::DRAWSELECTBOUNDARY(int x1, int y1, int x2, int y2)
{
    // The boundary goes into the image itself, not just the view, so it is part of the pixels
    // until it is taken off again.
    BITMAP24_XORRECT(*THEBITMAP, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), kWhite, true);
    DRAWIMAGEPART(x1, y1, x2, y2);
}

// Takes over the bitmap; null changes nothing. A result of another size needs rebuild, or it would
// be drawn into a view made for the old size.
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
    // In text mode a new colour is passed on at once through TEXT_UPDATE; in other modes it is
    // only stored.
    if (CURRENTMODE == MODE_TEXT) TEXT_UPDATE();
}

void CImageEditor::SETRIGHTCOLOR(TGraphicsColor col)
{
    RIGHTCOLOR = col;
    if (CURRENTMODE == MODE_TEXT) TEXT_UPDATE();
}

}  // namespace vorge
