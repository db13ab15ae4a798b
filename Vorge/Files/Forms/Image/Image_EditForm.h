// Image_EditForm.h: the image editor's rules without its widgets: the image being edited
// with its one-step undo, the zoomed view with its grid, the drawing tools and their mouse
// rules, the selection, and the whole-image commands. The window (Image_EditForm_Qt) feeds
// it mouse positions in image pixels and shows its view, cursor and help text.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Support_Bitmap24.h"

namespace vorge {

// The tools; the tool buttons carry them. 16 and 17 only name the cursor and help text
// while a selection or a text is moved.
inline constexpr std::int32_t MODE_NOTHING = 0;
inline constexpr std::int32_t MODE_PAINT = 1;
inline constexpr std::int32_t MODE_GETCOLOR = 2;
inline constexpr std::int32_t MODE_FILL = 3;
inline constexpr std::int32_t MODE_LINE = 4;
inline constexpr std::int32_t MODE_RECTANGLE = 5;
inline constexpr std::int32_t MODE_ELLIPSE = 7;
inline constexpr std::int32_t MODE_ROUNDRECT = 9;
inline constexpr std::int32_t MODE_SPRAY = 11;
inline constexpr std::int32_t MODE_TEXT = 12;
inline constexpr std::int32_t MODE_SELECT = 15;
inline constexpr std::int32_t MODE_MOVES = 16;
inline constexpr std::int32_t MODE_MOVET = 17;

// The cursors of the view.
inline constexpr std::int32_t CURS_PAINT = 5;
inline constexpr std::int32_t CURS_TEXT = 6;
inline constexpr std::int32_t CURS_SELECT = 7;
inline constexpr std::int32_t CURS_PICK = 8;
inline constexpr std::int32_t CURS_SPRAY = 9;
inline constexpr std::int32_t CURS_RECT = 10;
inline constexpr std::int32_t CURS_RRECT = 11;
inline constexpr std::int32_t CURS_CIRC = 12;
inline constexpr std::int32_t CURS_LINE = 13;
inline constexpr std::int32_t CURS_FILL = 14;
inline constexpr std::int32_t CURS_MOVE = 15;

// The states of the selection.
inline constexpr std::int32_t SEL_NOTHING = 0;
inline constexpr std::int32_t SEL_CREATING = 1;
inline constexpr std::int32_t SEL_CREATED = 2;
inline constexpr std::int32_t SEL_PLACING = 3;

inline constexpr std::int32_t IMAGE_MAXZOOM = 16;
// The zoomed view holds at most this many pixels (a 16384 x 16384 picture at zoom 1, a
// 1024 x 1024 one at zoom 16); a larger view is not made and the old one stays.
inline constexpr std::int64_t IMAGE_VIEWMAXPIXELS = std::int64_t(1) << 28;

// A rectangle of pixels: right and bottom are the first column and row past it.
struct RImageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const RImageRect&) const = default;
};

// The rectangle spanned by two points, grown by MARGIN pixels on every side.
inline RImageRect spannedRect(int x1, int y1, int x2, int y2, int margin)
{
    return {std::min(x1, x2) - margin, std::min(y1, y2) - margin, std::max(x1, x2) + 1 + margin,
            std::max(y1, y2) + 1 + margin};
}

struct RTextExtent {
    int width = 0;
    int height = 0;
};

// Lines, shapes and texts, drawn on an image by the toolkit's painter without smoothing.
// The window gives the toolkit's; tests give a recorder.
class IImagePainter {
public:
    virtual ~IImagePainter() = default;
    // A line from (x1, y1) to (x2, y2) with a pen WIDTH pixels wide (round ends).
    virtual void line(CBitmap& image, int x1, int y1, int x2, int y2, TGraphicsColor col, int width) = 0;
    // A rectangle (MODE_RECTANGLE), ellipse (MODE_ELLIPSE) or rounded rectangle with corner
    // radii of 8 (MODE_ROUNDRECT) inside BOX: its outline PEN pixels wide in PENCOLOR, its
    // inside filled with FILL or left as it is for none. An empty box draws nothing.
    virtual void shape(CBitmap& image, std::int32_t kind, const RImageRect& box, int pen, TGraphicsColor penColor,
                       std::optional<TGraphicsColor> fill) = 0;
    // One line of text in FONT (the comma text of FONTTOSTRING; "" for the toolkit's font
    // with characters 11 pixels high): its size, and drawn with its top-left at (x, y).
    virtual RTextExtent textExtent(std::string_view font, std::string_view text) = 0;
    virtual void text(CBitmap& image, std::string_view font, int x, int y, std::string_view text,
                      TGraphicsColor col) = 0;
};

enum class TMouseButton { Left, Right, Middle };
// The keys and buttons held while the mouse moves or a button goes down or up.
struct RShiftState {
    bool shift = false;
    bool ctrl = false;
    bool left = false;
    bool right = false;
    bool middle = false;
};

// The grid lines of a view: x of the vertical ones, y of the horizontal ones. Drawn at zoom
// 4 and above with the grid on: one at every pixel boundary, the far edges included.
struct RGridLines {
    std::vector<int> xs;
    std::vector<int> ys;
};
RGridLines IMAGE_GRIDLINES(int width, int height, int scale, bool showGrid);

// A line's end point with Shift held: horizontal, vertical or at 45 degrees, the diagonal
// unless the shorter side is less than half the longer. SQUARE gives the diagonal only,
// as shapes take it.
struct RImagePoint {
    int x = 0;
    int y = 0;
    bool operator==(const RImagePoint&) const = default;
};
RImagePoint IMAGE_CONSTRAINLINE(int xstart, int ystart, int x, int y, bool square);

// The help text of a tool in the status bar; none where the text stays as it is.
std::optional<std::string> IMAGE_HELPTEXT(std::int32_t mode);
// The cursor of a tool.
std::int32_t IMAGE_CURSOR(std::int32_t mode);
// The option panel a tool shows: 0 none, 1 line width, 2 shape style, 3 spray size.
int IMAGE_OPTIONPANEL(std::int32_t mode);

// Prompt answers as the commands take them.
struct RRotateValues {
    std::int32_t angle;
    std::int32_t quality;
};
// Quality held to 1..9; an angle above 360 is 360.
RRotateValues IMAGE_ROTATEVALUES(std::int32_t angle, std::int32_t quality);
// Fade and screen door amounts: none (nothing happens) below 0, at most 256.
std::optional<std::int32_t> IMAGE_AMOUNT256(std::int32_t amount);
// Blur: none below 1, at most 9.
std::optional<std::int32_t> IMAGE_BLURAMOUNT(std::int32_t amount);

class CImageEditor {
public:
    explicit CImageEditor(IImagePainter& painter);

    // Takes a copy of the caller's image for a new session of the window; an image of
    // another depth than 24 bits is refused with a message.
    bool OPEN(const CBitmap& bitmap, bool allowResize, bool transparent, bool resetZoom);
    // The window is shown: the chosen tool starts and the view is made and drawn.
    void SHOWN();
    // Asked before the window closes: false keeps it open.
    bool CLOSEQUERY();
    // The window has closed: the scratch, undo and view images go.
    void CLOSED();
    // Previous (-1) or next (1) image: true when the window is to close.
    bool GOTONEXT(std::int32_t direction);
    // "&Close saving changes".
    void CLOSESAVING();

    // The one undo image and the scratch copy the previews are taken back from.
    void SAVEUNDO();
    void RESTOREUNDO();
    void SAVEIMAGE();
    // The rectangle spanned by two points, grown by MARGIN pixels on every side, copied
    // back from the scratch copy, then redrawn.
    void RESTOREIMAGEPART(int x1, int y1, int x2, int y2, int margin = 1);
    // A view of the image's size times the zoom; false (the old view stays) when it would
    // be larger than IMAGE_VIEWMAXPIXELS or memory runs out.
    bool MAKEIMAGE();
    void DRAWIMAGE();
    // Redraws the rectangle spanned by two points, grown by MARGIN pixels on every side.
    void DRAWIMAGEPART(int x1, int y1, int x2, int y2, int margin = 1);
    void DRAWSELECTBOUNDARY(int x1, int y1, int x2, int y2);
    // Takes a new image (none is ignored), redraws, rebuilding the view when asked.
    void ASSIGNTHEBITMAP(TBitmap24 bitmap, bool rebuild);
    void SETLEFTCOLOR(TGraphicsColor col);
    void SETRIGHTCOLOR(TGraphicsColor col);

    // The tools.
    void DRAW_START(std::int32_t mode);
    void DRAW_END();
    void DRAW_DOWN(TMouseButton button, const RShiftState& shift, int x, int y);
    void DRAW_MOVE(const RShiftState& shift, int x, int y);
    void DRAW_UP(TMouseButton button, const RShiftState& shift, int x, int y);
    void DRAW_TIMER();
    void CURSOR_SET(std::int32_t mode);
    void SETHELPSTATUS(std::int32_t mode);
    void SETTEXTALIGN(std::int32_t align);
    void SETTEXTFONT(const std::string& font);

    // The view.
    void ZOOMIN();
    void ZOOMOUT();
    void SETGRID(bool on);

    // Edit commands.
    void UNDO();
    // The clipboard's picture as a floating selection; none does nothing.
    void PASTE(TBitmap24 picture);
    void SELECTALL();
    // The selection, or the whole image when there is none.
    TBitmap24 COPY() const;
    // Every pixel one step along (dx, dy), the row or column pushed out coming in again
    // on the other side.
    void MOVEPIXELS(int dx, int dy);
    void CHANGECOLOR();

    // File commands.
    void NEWIMAGE();
    void SAVEAS();

    // Transform commands; the ones taking values get them from the resize dialog.
    void MIRROR();
    void FLIP();
    void SHIFT();
    void ROTATE90(bool clockwise);
    void ROTATE180();
    void ROTATE();
    void RESIZECANVAS(std::int32_t w, std::int32_t h, std::int32_t anchor);
    void STRETCH(std::int32_t w, std::int32_t h, std::int32_t quality);
    void SCALE(std::int32_t w, std::int32_t h, std::int32_t quality, std::int32_t anchor);

    // Image commands; the ones taking values get them from the gradient, hue and value
    // dialogs.
    void CLEAR();
    void GRADIENTFILL(TGraphicsColor col1, TGraphicsColor col2, std::int32_t kind);
    void BLACKWHITE();
    void COLORIZE(std::int32_t hue);
    void COLORIZEPARTIAL(std::int32_t from, std::int32_t till, std::int32_t hue);
    void SHIFTHUE(std::int32_t hue);
    void INTENSITY(std::int32_t value, std::int32_t saturation);
    void INVERT();
    void FADE();
    void TRANSPARENCY();
    void BLUR();
    void OUTLINE(bool inside);

    // What the window shows: the part of the view changed since it last asked (view
    // pixels), the cursor and the help text.
    RImageRect TAKEDIRTY();
    const CBitmap& view() const { return THECANVAS; }
    std::int32_t cursor() const { return CURSOR; }
    const std::string& helpStatus() const { return HELPSTATUS; }

    // The editor's state.
    TBitmap24 THEBITMAP;
    CBitmap THECANVAS;  // the zoomed view
    std::int32_t SCALEFACTOR = 1;
    TBitmap24 UNDOIMG;
    TBitmap24 SAVEIMG;
    std::int32_t DRAWMODE = MODE_PAINT;
    std::int32_t CURRENTMODE = MODE_NOTHING;
    bool ISTRANSPARENT = false;
    bool ISRESIZABLE = false;
    bool ISCHANGED = false;
    bool SAVECHANGES = false;
    std::int32_t NEXTACTION = 0;
    bool SHOWGRID = false;
    int XSTART = 0, YSTART = 0;
    TGraphicsColor LEFTCOLOR = 0;
    TGraphicsColor RIGHTCOLOR = 0xFFFFFF;

    // The tools' state.
    std::int32_t LINEWIDTH = 1;
    std::int32_t SHAPESTYLE = 0;
    std::int32_t SPRAYSIZE = 12;
    TGraphicsColor PAINTCOL = 0;
    int PXL = 0, PYL = 0;
    TGraphicsColor LINECOL = 0;
    int LXL = 0, LYL = 0;
    TGraphicsColor SHAPECOL1 = 0, SHAPECOL2 = 0;
    int SXL = 0, SYL = 0;
    TGraphicsColor SPRAYCOL = 0;
    int SPXL = 0, SPYL = 0;
    std::string THETEXT;
    int XTEXT = 0, YTEXT = 0;
    int XOFFTEXT = 0, YOFFTEXT = 0;
    std::int32_t TEXTALIGN = 0;
    bool TEXTLEFTCOL = true;
    std::string TEXTFONT;
    TBitmap24 THESELECTION;
    int SELX1 = 0, SELY1 = 0, SELX2 = 0, SELY2 = 0;
    int SELW = 0, SELH = 0;
    int SELXOFF = 0, SELYOFF = 0;
    std::int32_t SELMODE = SEL_NOTHING;

private:
    TGraphicsColor colourOf(TMouseButton button) const;
    bool inside(int x, int y) const;
    void markDirty(const RImageRect& viewRect);
    void zoomInto(const RImageRect& part);
    void drawGrid(const RImageRect& part);
    void DRAWLINE(int x1, int y1, int x2, int y2, TGraphicsColor col, int width);
    void SHAPE_DRAW(int x1, int y1, int x2, int y2, std::int32_t kind, TGraphicsColor col1, TGraphicsColor col2);
    void SPRAY_DRAW(int x, int y, TGraphicsColor col);
    void FILL(TMouseButton button, int x, int y);
    void TEXT_DOWN(TMouseButton button, int x, int y);
    void TEXT_MOVE(const RShiftState& shift, int x, int y);
    void TEXT_UPDATE();
    void TEXT_END();
    RImageRect TEXT_GETBOX(std::string_view text, int x, int y);
    void TEXT_DRAW(std::string_view text, int x, int y);
    void textShow();
    void textRemove();
    bool insideText(int x, int y);
    void SELECT_DOWN(TMouseButton button, const RShiftState& shift, int x, int y);
    void SELECT_MOVE(const RShiftState& shift, int x, int y);
    void SELECT_UP(int x, int y);
    void SELECT_END();
    bool insideSelection(int x, int y) const;
    void selectionDraw();
    void selectionRemove();
    void selectionPlace(int x, int y);
    void selectionStart(int x, int y);
    // A whole-image command: any tool action ends, the undo copy is taken and the image is
    // replaced by the operation's result (none changes nothing).
    void transform(const std::function<TBitmap24(const CBitmap*)>& operation, bool rebuild);

    IImagePainter& painter;
    std::int32_t CURSOR = CURS_PAINT;
    std::string HELPSTATUS;
    RImageRect dirty;
    // The last text asked for, offered again by the text box.
    std::string lastText;
    // The box the text in progress was drawn in, and whether it is being dragged.
    RImageRect textBox;
    bool textDragging = false;
    // The floating selection was last drawn leaving the transparent colour out.
    bool selectionTransparent = false;
    TGraphicsColor selectionKey = 0;
};

}  // namespace vorge
