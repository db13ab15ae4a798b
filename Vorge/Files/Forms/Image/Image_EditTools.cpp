// Image_EditTools.cpp: the image editor's drawing tools and their mouse rules: pen, line,
// shapes, spray, fill, text and the selection.
#include "Forms/Image/Image_EditForm.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "Support/Support_EditorDialog.h"

namespace vorge {

namespace {

// The text's anchor lies this far above the click, so the click falls inside the letters.
constexpr int kTextRaise = 7;

using common::COLOR_COLORTORGB;

// The lines of a text: "#" starts a new one, a "#" at the very end adds none.
std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t cut = text.find('#');
        // With no "#" left, the cut is npos and the piece is the whole rest. "a##b" gives "a", ""
        // and "b"; "a#" gives only "a", because the loop stops once the rest is empty. The pieces
        // are views into the caller's text, which must outlive them.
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
    // Filling with the colour already there must stop here: painted pixels would still match the
    // target and enter the work list again without end.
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
    // A pixel is packed into one number. In an image 10 wide, (3, 2) becomes 23, and the loop gets
    // it back as 23 % 10 = 3 and 23 / 10 = 2.
    work.push_back(y * w + x);
    while (!work.empty()) {
        const std::int32_t here = work.back();
        work.pop_back();
        const int cx = here % w, cy = here / w;
        // The ranges are cut at the image's edges. The centre pixel is visited too, but it is
        // already painted and no longer matches.
        for (int ny = std::max(cy - 1, 0); ny <= std::min(cy + 1, h - 1); ++ny)
            for (int nx = std::max(cx - 1, 0); nx <= std::min(cx + 1, w - 1); ++nx) {
                std::uint8_t* p = at(nx, ny);
                if (!matches(p)) continue;
                paint(p);
                work.push_back(ny * w + nx);
            }
    }
}

}  // namespace

// ---- Tool dispatch ----

TGraphicsColor CImageEditor::colourOf(TMouseButton button) const
{
    // Any button other than the right one draws with the left colour.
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
    // A mode without a help text leaves the previous one standing.
    if (std::optional<std::string> text = IMAGE_HELPTEXT(mode)) HELPSTATUS = std::move(*text);
}

// Sets the chosen tool, DRAWMODE, and leaves no gesture in progress, CURRENTMODE. An open text or
// selection is not drawn into the image here, and DRAW_END can't finish it afterwards, so call
// DRAW_END first, as PASTE and SELECTALL do.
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
    // Text and selection stay open after the button is released, so they are finished here;
    // DRAW_UP ends the other tools.
    if (CURRENTMODE == MODE_TEXT) TEXT_END();
    if (CURRENTMODE == MODE_SELECT) SELECT_END();
    CURRENTMODE = MODE_NOTHING;
}

void CImageEditor::DRAW_DOWN(TMouseButton button, const RShiftState& shift, int x, int y)
{
    // The chosen tool is taken over only when nothing is in progress. A click during an open text
    // or selection therefore goes on with it, and the colour picking that DRAW_MOVE switched on
    // for Ctrl wins over the chosen tool.
    if (CURRENTMODE == MODE_NOTHING) {
        CURRENTMODE = DRAWMODE;
        XSTART = x;
        YSTART = y;
    }
    switch (CURRENTMODE) {
    case MODE_PAINT:
        PAINTCOL = colourOf(button);
        // Called once, before the first dot; the moves that follow don't call it again, so the
        // stroke is undone as a whole.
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
        // The image is saved before the first dot because DRAW_MOVE takes each preview away by
        // restoring from it.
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
        // The right button swaps the roles: the outline gets the right colour and the second
        // colour is the left one.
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
        // DRAW_TIMER sprays at this point, so the spray goes on while the mouse rests.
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
    // Ctrl turns an idle tool into the colour picker even before a button is pressed. A stroke
    // already under way keeps its tool. The first move without Ctrl and without a button goes
    // through the other branch and back to MODE_NOTHING.
    if (shift.ctrl && (CURRENTMODE == MODE_NOTHING || CURRENTMODE == MODE_GETCOLOR)) {
        CURRENTMODE = MODE_GETCOLOR;
        CURSOR_SET(MODE_GETCOLOR);
        if (!held) return;
    } else {
        if (!lasting) CURSOR_SET(DRAWMODE);
        // A move with no button held ends a stroke even if its release never arrived. Text and
        // selection are exempt, since they need such moves to change the cursor.
        if (!held && !lasting) {
            CURRENTMODE = MODE_NOTHING;
            return;
        }
    }
    switch (CURRENTMODE) {
    case MODE_PAINT:
        // Joining the last point to the new one leaves no gaps when the mouse moves fast.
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
        // The old preview goes before the new one is drawn, so LXL and LYL must still hold its
        // end. The margin covers the pen's width: a width of 5 gives 5 / 2 + 1 = 3 pixels.
        RESTOREIMAGEPART(XSTART, YSTART, LXL, LYL, LINEWIDTH / 2 + 1);
        DRAWLINE(XSTART, YSTART, end.x, end.y, LINECOL, LINEWIDTH);
        // The constrained end is kept, not the mouse position, because that is where the preview
        // to be removed lies.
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
    // Cleared ahead of the early return: the text stays open after the release, but later moves
    // must not drag it.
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
    // The end pixel is set directly, so a click, where both ends are the same, colours at least
    // that pixel when it lies in the image.
    if (inside(x2, y2)) BITMAP24_SETPIXEL(*THEBITMAP, x2, y2, COLOR_COLORTORGB(col));
    DRAWIMAGEPART(x1, y1, x2, y2, width / 2 + 1);
}

void CImageEditor::SHAPE_DRAW(int x1, int y1, int x2, int y2, std::int32_t kind, TGraphicsColor col1,
                              TGraphicsColor col2)
{
    // Style 1 fills with the second colour, style 2 with the outline's colour; any other style
    // leaves only the outline.
    std::optional<TGraphicsColor> fill;
    if (SHAPESTYLE == 1) fill = col2;
    if (SHAPESTYLE == 2) fill = col1;
    const RImageRect box = spannedRect(x1, y1, x2, y2, 0);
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
    // The number of tries grows with the area: size 10 gives 100 / 12 = 8, and sizes below 4 give
    // none. Tries that fall outside the circle or the image are lost, not repeated.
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
    // A start outside the image has no pixel to take the target colour from.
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
    // A text without lines gets an empty box at its anchor.
    if (height == 0) return {x, y, x, y};
    int left = x;
    // The anchor is the left edge, the middle or the right edge of the text. With x = 200 and a
    // width of 100, the box starts at 200, at 150 for alignment 1 and at 100 for alignment 2.
    if (TEXTALIGN == 1) left = x - width / 2;
    if (TEXTALIGN == 2) left = x - width;
    return {left, y, left + width, y + height};
}

void CImageEditor::TEXT_DRAW(std::string_view text, int x, int y)
{
    const TGraphicsColor col = TEXTLEFTCOL ? LEFTCOLOR : RIGHTCOLOR;
    for (std::string_view line : textLines(text)) {
        // Each line is measured alone, so it is aligned by its own width and not by that of the
        // widest line.
        const RImageRect box = TEXT_GETBOX(line, x, y);
        painter.text(*THEBITMAP, TEXTFONT, box.left, y, line, col);
        y += painter.textExtent(TEXTFONT, line).height;
    }
}

// Draws the text in progress with its dotted boundary; textRemove takes both away.
void CImageEditor::textShow()
{
    // The box is kept because textRemove and insideText must work on what is on screen, even after
    // the text, font or place has changed.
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
    // The box outlives a finished text, so without this test a click on its old place would count
    // as a hit.
    if (THETEXT.empty()) return false;
    return x >= textBox.left && x < textBox.right && y >= textBox.top && y < textBox.bottom;
}

void CImageEditor::TEXT_DOWN(TMouseButton button, int x, int y)
{
    if (!insideText(x, y)) {
        // The open text is drawn for good before the dialog appears, so cancelling the new text
        // doesn't lose it.
        TEXT_END();
        const std::optional<std::string> text =
            EDITORDIALOGS().input("Drawing a Text", "The Text (use # for newline):", lastText);
        if (!text) return;
        lastText = *text;
        TEXTLEFTCOL = button == TMouseButton::Left;
        // Saved after the earlier text was finished and before the new one is drawn: removing the
        // new text then brings back the image with the earlier one intact.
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
    // A right click inside the text edits it. Nothing is saved again, since the saved image is
    // still the one without this text. Emptying the text takes it away, and the next click starts
    // a new one.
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
    // The offset keeps the grabbed spot under the mouse. With the anchor at (50, 40) and a press
    // at (60, 45) it is (-10, -5), so moving to (80, 65) puts the anchor at (70, 60).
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
    // The stored box still has the size from before the font or alignment changed, so the old text
    // must be removed before textShow measures anew.
    textRemove();
    textShow();
}

void CImageEditor::TEXT_END()
{
    if (THETEXT.empty()) return;
    // This takes away the dotted boundary along with the letters; then the letters alone are drawn
    // again.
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
    // The loops start and stop where the selection meets the image's edges: with SELX1 at -5 the
    // first column drawn is 5.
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
    // Brings back the image as last saved. SAVEIMAGE must therefore run while the floating pixels
    // are not in the image, unless they are meant to stay there.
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
    // Removal uses the old corners, so it comes before they change.
    selectionRemove();
    SELX1 = x + SELXOFF;
    SELY1 = y + SELYOFF;
    SELX2 = SELX1 + SELW;
    SELY2 = SELY1 + SELH;
    selectionDraw();
}

void CImageEditor::SELECT_DOWN(TMouseButton button, const RShiftState& shift, int x, int y)
{
    // A press starts a selection (SEL_CREATING) and its release makes it float (SEL_CREATED). A
    // press inside then drags it (SEL_PLACING) until the release returns it to SEL_CREATED.
    // Presses in the middle of either drag are ignored.
    if (SELMODE == SEL_NOTHING) {
        selectionStart(x, y);
        return;
    }
    if (SELMODE != SEL_CREATED) return;
    if (!insideSelection(x, y)) {
        // Removing and drawing again strips the dotted boundary but leaves the pixels. This comes
        // before selectionStart so that the image saved there includes them.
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
        // Once saved with the copy in it, the image keeps that copy when the selection is next
        // removed.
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
        // The corners may be in any order while the mouse is dragged; SELECT_UP sorts them.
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
    // The dotted boundary has to go before the pixels are copied, or it would become part of the
    // selection.
    RESTOREIMAGEPART(SELX1, SELY1, SELX2, SELY2);
    const int x1 = SELX1, y1 = SELY1;
    // The corners are sorted and cut to the image. A drag from (30, 20) to (-5, 50) gives 0 to 30
    // across and 20 to 50 down, 30 by 30 pixels.
    SELX1 = std::max(0, std::min(x1, x));
    SELY1 = std::max(0, std::min(y1, y));
    SELX2 = std::min(THEBITMAP->width(), std::max(x1, x));
    SELY2 = std::min(THEBITMAP->height(), std::max(y1, y));
    SELW = SELX2 - SELX1;
    SELH = SELY2 - SELY1;
    // A click without a drag, or a drag wholly outside the image, selects nothing.
    if (SELW <= 0 || SELH <= 0) {
        SELMODE = SEL_NOTHING;
        return;
    }
    THESELECTION = BITMAP24_CREATE(SELW, SELH);
    BITMAP24_DRAWPART(*THESELECTION, 0, 0, *THEBITMAP, {SELX1, SELY1, SELX2, SELY2}, false);
    // The order matters: the pixels are copied out, their place is filled with the left colour,
    // and that image is saved. Moving the selection then uncovers the fill and not the old pixels.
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
        // An unfinished selection only loses its boundary, while floating pixels are drawn into
        // the image for good.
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
    // Set as if the mouse had begun the selection, so the next press goes to the floating picture
    // and DRAW_END finishes it.
    CURRENTMODE = MODE_SELECT;
    THESELECTION = std::move(picture);
    SELX1 = SELY1 = 0;
    SELW = THESELECTION->width();
    SELH = THESELECTION->height();
    SELX2 = SELW;
    SELY2 = SELH;
    // Saved before the picture is drawn, so it floats over the image, which shows again when the
    // picture is moved.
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
    // The whole image is copied before the fill wipes it; from then on the picture exists only as
    // the floating selection and what is drawn from it.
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
    // With a floating selection only its pixels are copied, otherwise the whole image. The caller
    // gets a copy of its own either way.
    if (THESELECTION && (SELMODE == SEL_CREATED || SELMODE == SEL_PLACING))
        return std::make_unique<CBitmap>(*THESELECTION);
    return std::make_unique<CBitmap>(*THEBITMAP);
}

}  // namespace vorge
