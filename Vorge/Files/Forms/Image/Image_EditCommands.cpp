// Image_EditCommands.cpp: the image editor's commands on the whole image: view, edit, file,
// transform and colour commands.
#include "Forms/Image/Image_EditForm.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

#include "Forms/Image/Image_GradientDialog.h"
#include "Support/Support_Bitmap24Colour.h"
#include "Support/Support_Bitmap24Geometry.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Various.h"

namespace vorge {

namespace {

// Carries out the commands that act on the whole image. Most hand an operation to transform, which
// takes the undo copy, runs the operation on the current image and puts the result in its place.
// Moving pixels, clearing and filling with a gradient write into the image itself, so they take
// the undo copy, redraw and set ISCHANGED on their own. Commands that ask for values do so before
// the undo copy is taken, so a cancelled question leaves the earlier undo image in place. Zoom and
// grid commands change only the view.
bool hasBmpExtension(std::string_view path)
{
    if (path.size() < 4) return false;
    std::string ext(path.substr(path.size() - 4));
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".bmp";
}

}  // namespace

// ---- View commands ----

void CImageEditor::ZOOMIN()
{
    // MAKEIMAGE leaves the old view alone when it fails, so putting the old factor back makes zoom
    // and view agree again before DRAWIMAGE uses both.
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
    // The view must get its new size before DRAWIMAGE widens the pixels into it.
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

// Shifts the image with wrap-around: what leaves at one edge comes back at the opposite one. The
// fresh undo copy is the source, since reading from THEBITMAP would pick up rows already
// overwritten.
void CImageEditor::MOVEPIXELS(int dx, int dy)
{
    DRAW_END();
    SAVEUNDO();
    const int w = THEBITMAP->width(), h = THEBITMAP->height();
    for (int y = 0; y < h; ++y) {
        // The second modulo makes negative remainders positive. With h 10 and dy 3, row 1 gives
        // -2, then 8, so it takes row 8 of the copy.
        const std::uint8_t* in = UNDOIMG->row(((y - dy) % h + h) % h);
        std::uint8_t* out = THEBITMAP->row(y);
        // Pixel x takes the undo copy's pixel x - dx, round the row.
        const int from = ((-dx) % w + w) % w;
        // The row is copied in two pieces. With w 10 and dx 3, from is 7: pixels 7 to 9 land at 0
        // to 2, then pixels 0 to 6 land at 3 to 9.
        std::memcpy(out, in + std::size_t(from) * 3, std::size_t(w - from) * 3);
        std::memcpy(out + std::size_t(w - from) * 3, in, std::size_t(from) * 3);
    }
    DRAWIMAGE();
    ISCHANGED = true;
}

// The operation finishes on the old image before the result replaces it, so it may read its
// argument throughout. A null result leaves the image and ISCHANGED as they were. Pass rebuild as
// true when the result can differ in size, so that the view is made anew.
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
    // The present size is offered as the starting value; a width or height of zero or less ends
    // the command without a message.
    if (!QUERY2VALUES("Create a new image", "Width:", w, "Height:", h)) return;
    if (w <= 0 || h <= 0) return;
    transform([&](const CBitmap*) { return BITMAP24_CREATECOLOR(w, h, LEFTCOLOR); }, true);
}

// Writes a copy only: ISCHANGED stays set, so closing the editor still asks about the changes.
void CImageEditor::SAVEAS()
{
    DRAW_END();
    common::RFileDialog options{"Saving the image", "", "", BITMAP24_BMPFILTER, ".bmp"};
    std::string path = common::DIALOGS().saveFile(options);
    if (path.empty()) return;
    // The test ignores case: "a.BMP" stays as it is, while "a.png" becomes "a.png.bmp".
    if (!hasBmpExtension(path)) path += ".bmp";
    const std::vector<std::uint8_t> bytes = THEBITMAP->saveBMP();
    // The view only points into bytes, which must therefore live until the write is done.
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const common::RFileWrite written = common::FILE_REPLACE(path, data); !written)
        common::SHOWMESSAGE(common::FILE_WRITEFAILURE("Failed to save the image file", written), common::TDialogKind::Error);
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
    // An image that may not be resized has this passed on to the operation; the view is rebuilt
    // either way.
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
    // Out-of-range answers are limited rather than refused: an angle of 400 becomes 360 and a
    // quality of 12 becomes 9.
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
    // The fill destroys the pixels in place, so the undo copy has to be taken first.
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
            // Saturation works on the result of the value change, and both together make one undo
            // step. If the first step gives null, null is passed on and the image stays.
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
    // A negative amount ends the command, and one above 256 counts as 256.
    const std::optional<std::int32_t> taken = IMAGE_AMOUNT256(amount);
    if (!taken) return;
    // The colour question starts from the left colour; giving no colour ends the command before
    // anything has changed.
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
    // Yes and No both draw the outline and differ only in the last argument; Cancel alone stops
    // the command.
    transform([&](const CBitmap* image) { return BITMAP24_OUTLINE(image, LEFTCOLOR, inside, answer == common::TDialogButton::Yes); }, false);
}

}  // namespace vorge
