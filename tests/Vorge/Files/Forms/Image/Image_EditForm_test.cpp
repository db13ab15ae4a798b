// Image_EditForm_test.cpp: the image editor's rules without widgets: opening, zoom and
// grid, undo, closing questions, the whole-image commands (ImageEdit), and the drawing
// tools with their previews and the selection (DrawTool). Lines, shapes and texts go to a
// recorder; the pixel tools are checked by their pixels.
#include "Forms/Image/Image_EditForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "support/ImagePainterRecorder.h"
#include "Forms/Image/Image_GradientDialog.h"
#include "support/EditorImages.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::CPainterRecorder;
using testing_support::colourAt;
using testing_support::coloursOf;
using testing_support::imageOf;
using testing_support::RPainted;
using TWhat = testing_support::RPainted::TWhat;

namespace {

// The lowest byte is red and the third byte is blue.
constexpr TGraphicsColor kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

// A chance from a seeded generator, as the spray's tests need a spread of points.
class CSeededSystem final : public CPlainEditorSystem {
public:
    // Gives 0 to n - 1, and 0 when n is not positive, which also keeps the remainder from dividing
    // by zero.
    int random(int n) override { return n > 0 ? int(generator() % unsigned(n)) : 0; }
    // The fixed seed gives the same points on every run, so the limits on the pixel count cannot
    // fail by chance.
    std::mt19937 generator{12345};
};

// Drives CImageEditor directly: open and openImage load a picture, and down, drag and up stand for
// the mouse in image pixels at zoom 1. What the editor sends to the painter is only recorded and
// never reaches the bitmap, so tests look at the recorder for lines, shapes and texts and at
// image() for pixels the editor sets itself.
class ImageEditorTest : public testing::Test {
protected:
    // A w x h image of one colour, opened and shown.
    void open(int w, int h, TGraphicsColor fill = kWhite)
    {
        TBitmap24 image = BITMAP24_CREATECOLOR(w, h, fill);
        // A failed assertion in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(editor.OPEN(*image, true, false, true));
        editor.SHOWN();
    }
    void openImage(const CBitmap& image)
    {
        ASSERT_TRUE(editor.OPEN(image, true, false, true));
        editor.SHOWN();
    }
    void down(int x, int y, TMouseButton b = TMouseButton::Left, bool shift = false)
    {
        RShiftState s;
        s.shift = shift;
        editor.DRAW_DOWN(b, s, x, y);
    }
    // DRAW_MOVE has no button argument, so the held button goes into the shift state; without it
    // the move would count as an idle one.
    void drag(int x, int y, TMouseButton b = TMouseButton::Left, bool shift = false)
    {
        RShiftState s;
        s.shift = shift;
        (b == TMouseButton::Right ? s.right : s.left) = true;
        editor.DRAW_MOVE(s, x, y);
    }
    void up(int x, int y, TMouseButton b = TMouseButton::Left) { editor.DRAW_UP(b, {}, x, y); }
    // Fetches the bitmap anew on each call, which matters after commands such as NEWIMAGE that
    // change the size of the picture.
    const CBitmap& image() { return *editor.THEBITMAP; }
    // The texts of all dialogs since the calls were last cleared, in the order they appeared.
    std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (const auto& c : dialogs->calls) out.push_back(c.text);
        return out;
    }

    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
    // Declared before the editor that is built on it, so the recorder is constructed first and
    // destroyed last.
    CPainterRecorder painter;
    CImageEditor editor{painter};
};

using ImageEdit = ImageEditorTest;
using DrawTool = ImageEditorTest;

TEST_F(ImageEdit, OnlyTwentyFourBitImagesOpen)
{
    const CBitmap deep(4, 4, 32);
    EXPECT_FALSE(editor.OPEN(deep, true, false, true));
    // Comparing the whole list also proves that the message appears exactly once.
    EXPECT_EQ(messages(), std::vector<std::string>{"Internal error: Image is not 24-bit."});
    const CBitmap plain(4, 4, 24);
    EXPECT_TRUE(editor.OPEN(plain, true, false, true));
    EXPECT_FALSE(editor.ISCHANGED);
}

TEST_F(ImageEdit, ZoomStopsAtOneAndSixteen)
{
    open(3, 2);
    editor.ZOOMOUT();
    EXPECT_EQ(editor.SCALEFACTOR, 1);
    // Fifteen steps go from 1 to the limit of 16, and the 3 x 2 image then needs a 48 x 32 view.
    for (int i = 0; i < 15; ++i) editor.ZOOMIN();
    EXPECT_EQ(editor.SCALEFACTOR, 16);
    EXPECT_EQ(editor.view().width(), 48);
    EXPECT_EQ(editor.view().height(), 32);
    editor.ZOOMIN();
    EXPECT_EQ(editor.SCALEFACTOR, 16);
    // One message for each refused step: the ZOOMOUT at 1 and the sixteenth ZOOMIN. The fifteen
    // steps between them say nothing.
    EXPECT_EQ(messages(), (std::vector<std::string>{"Cannot zoom out any further.", "Cannot zoom in any further."}));
    // Every view pixel shows its image pixel.
    BITMAP24_SETPIXEL(*editor.THEBITMAP, 2, 1, common::COLOR_COLORTORGB(kRed));
    editor.DRAWIMAGE();
    // At zoom 16 image pixel (2, 1) covers view columns 32 to 47 and rows 16 to 31. So (47, 31) is
    // its last pixel, and (31, 31) already belongs to its white neighbour on the left.
    EXPECT_EQ(colourAt(editor.view(), 47, 31), kRed);
    EXPECT_EQ(colourAt(editor.view(), 31, 31), kWhite);
}

TEST_F(ImageEdit, AViewTooLargeIsNotMadeAndTheOldOneStays)
{
    // 1025 x 16 is one pixel too wide at zoom 16; a zoom carried over from the last image
    // that does not fit gives way to zoom 1.
    TBitmap24 picture = BITMAP24_CREATECOLOR(1025, 1025, kRed);
    // Set before OPEN to act as the zoom left over from an earlier image; 1025 * 16 = 16400 is too
    // large, so opening falls back to 1.
    editor.SCALEFACTOR = 16;
    ASSERT_TRUE(editor.OPEN(*picture, true, false, false));
    editor.SHOWN();
    EXPECT_EQ(editor.SCALEFACTOR, 1);
    EXPECT_EQ(editor.view().width(), 1025);
    editor.SCALEFACTOR = 16;
    // Asked directly, MAKEIMAGE reports false instead of choosing another zoom, and the view made
    // at zoom 1 can still be used.
    EXPECT_FALSE(editor.MAKEIMAGE());
    EXPECT_EQ(editor.view().width(), 1025);
}

TEST_F(ImageEdit, GridLinesAtZoomFourAndAbove)
{
    RGridLines four = IMAGE_GRIDLINES(10, 10, 4, true);
    // Ten pixels have eleven borders, at 0, 4, 8 and so on up to 40.
    EXPECT_EQ(four.xs.size(), 11u);
    EXPECT_EQ(four.ys.size(), 11u);
    EXPECT_EQ(four.xs.back(), 40);
    EXPECT_TRUE(IMAGE_GRIDLINES(10, 10, 3, true).xs.empty());
    EXPECT_TRUE(IMAGE_GRIDLINES(10, 10, 4, false).ys.empty());

    open(10, 10, kBlack);
    // Three steps from zoom 1 reach zoom 4, the lowest at which the grid shows.
    for (int i = 0; i < 3; ++i) editor.ZOOMIN();
    editor.SETGRID(true);
    EXPECT_EQ(colourAt(editor.view(), 2, 2), kBlack);
    // Grid lines invert what is under them, so on a black image they come out white. Column 4 is
    // the border between image pixels 0 and 1, and row 36 below is 9 * 4.
    EXPECT_EQ(colourAt(editor.view(), 4, 1), kWhite);   // a vertical line
    EXPECT_EQ(colourAt(editor.view(), 1, 36), kWhite);  // a horizontal line
    EXPECT_EQ(colourAt(editor.view(), 4, 4), kBlack);   // crossings are XORed twice
    // A part redraw draws the same grid as the whole one.
    const std::vector<TGraphicsColor> whole = coloursOf(editor.view());
    // Inverting lines that are already there would erase them, so a part redraw has to restore the
    // image pixels before it draws its grid lines again. Comparing the whole view catches a line
    // drawn twice or left out.
    editor.DRAWIMAGEPART(3, 3, 6, 5);
    EXPECT_EQ(coloursOf(editor.view()), whole);
    // At zoom 3 the grid is not drawn.
    editor.ZOOMOUT();
    EXPECT_EQ(colourAt(editor.view(), 3, 1), kBlack);
}

TEST_F(ImageEdit, UndoSwapsSoASecondUndoRedoes)
{
    open(4, 4);
    // No tool was started, so this relies on a new editor painting with a black left colour.
    down(1, 1);
    up(1, 1);
    EXPECT_EQ(colourAt(image(), 1, 1), kBlack);
    editor.UNDO();
    EXPECT_EQ(colourAt(image(), 1, 1), kWhite);
    editor.UNDO();
    EXPECT_EQ(colourAt(image(), 1, 1), kBlack);
    EXPECT_EQ(colourAt(editor.view(), 1, 1), kBlack);
}

// CLOSEQUERY tells whether the window may close, and SAVECHANGES whether the result is to be
// handed back. Only Yes sets both; Cancel sets neither.
TEST_F(ImageEdit, ClosingAsksOnlyAboutChanges)
{
    struct Case {
        const char* name;
        bool change;
        common::TDialogButton answer;
        bool closes, saves;
        std::size_t questions;
    };
    const Case cases[] = {
        {"unchanged", false, common::TDialogButton::Yes, true, false, 0},
        {"yes", true, common::TDialogButton::Yes, true, true, 1},
        {"no", true, common::TDialogButton::No, true, false, 1},
        {"cancel", true, common::TDialogButton::Cancel, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->calls.clear();
        // Reopening in every round resets the flags, so the saving chosen in the "yes" round does
        // not leak into the "no" round after it.
        open(4, 4);
        if (c.change) editor.CLEAR();
        dialogs->answers = {c.answer};
        EXPECT_EQ(editor.CLOSEQUERY(), c.closes);
        EXPECT_EQ(editor.SAVECHANGES, c.saves);
        EXPECT_EQ(dialogs->calls.size(), c.questions);
        // Keeps the unchanged case, which has no recorded call, from indexing an empty list.
        if (c.questions) {
            EXPECT_EQ(dialogs->calls[0].text, "Save the changes to the image?");
        }
    }
    // Closing with saving never asks; previous and next ask once and not again on close.
    open(4, 4);
    editor.CLEAR();
    dialogs->calls.clear();
    editor.CLOSESAVING();
    EXPECT_TRUE(editor.CLOSEQUERY());
    EXPECT_TRUE(dialogs->calls.empty());
    EXPECT_TRUE(editor.SAVECHANGES);
    // Closing with saving after no change saves nothing, so that the image's owner stays
    // unchanged.
    open(4, 4);
    editor.CLOSESAVING();
    EXPECT_TRUE(editor.CLOSEQUERY());
    EXPECT_FALSE(editor.SAVECHANGES);
    EXPECT_TRUE(dialogs->calls.empty());
    open(4, 4);
    editor.CLEAR();
    // GOTONEXT uses up this single answer and the decision is remembered: the CLOSEQUERY below
    // returns true without asking again, and saving stays off.
    dialogs->answers = {common::TDialogButton::No};
    EXPECT_TRUE(editor.GOTONEXT(-1));
    EXPECT_EQ(editor.NEXTACTION, -1);
    EXPECT_TRUE(editor.CLOSEQUERY());
    EXPECT_FALSE(editor.SAVECHANGES);
    EXPECT_EQ(dialogs->calls.size(), 1u);
}

TEST_F(ImageEdit, PixelMovesWrapRound)
{
    // Three colours that differ only in their lowest bits, so even a small loss of colour during
    // the move would show.
    constexpr TGraphicsColor A = 0x000001, B = 0x000002, C = 0x000003;
    struct Case {
        const char* name;
        int dx, dy;
        int w, h;
        std::vector<TGraphicsColor> before, after;
    };
    const Case cases[] = {
        {"left", -1, 0, 3, 1, {A, B, C}, {B, C, A}},
        {"right", 1, 0, 3, 1, {A, B, C}, {C, A, B}},
        {"up", 0, -1, 1, 3, {A, B, C}, {B, C, A}},
        {"down", 0, 1, 1, 2, {A, B}, {B, A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openImage(*imageOf(c.w, c.h, c.before));
        editor.MOVEPIXELS(c.dx, c.dy);
        EXPECT_EQ(coloursOf(image()), c.after);
        EXPECT_TRUE(editor.ISCHANGED);
        editor.UNDO();
        EXPECT_EQ(coloursOf(image()), c.before);
    }
}

TEST_F(ImageEdit, PromptAnswersAreHeldToTheirRanges)
{
    // Two kinds of answer show up here: values too large are cut to the limit, while an amount
    // that makes no sense gives no value and cancels the command. Zero depends on the command: it
    // is a valid amount of 256, is raised to 1 as a rotation quality, and cancels a blur.
    EXPECT_EQ(IMAGE_ROTATEVALUES(400, 12).angle, 360);
    EXPECT_EQ(IMAGE_ROTATEVALUES(400, 12).quality, 9);
    EXPECT_EQ(IMAGE_ROTATEVALUES(30, 0).quality, 1);
    EXPECT_EQ(IMAGE_AMOUNT256(300), 256);
    EXPECT_EQ(IMAGE_AMOUNT256(-1), std::nullopt);
    EXPECT_EQ(IMAGE_AMOUNT256(0), 0);
    EXPECT_EQ(IMAGE_BLURAMOUNT(0), std::nullopt);
    EXPECT_EQ(IMAGE_BLURAMOUNT(12), 9);

    // A turn of 400 degrees is a whole turn: the image keeps its size and pixels.
    TBitmap24 picture = imageOf(3, 2, {kRed, kBlue, kWhite, kBlack, kRed, kBlue});
    openImage(*picture);
    editorDialogs->numbers = {std::vector<std::int32_t>{400, 12}};
    editor.ROTATE();
    ASSERT_EQ(editorDialogs->calls.size(), 1u);
    EXPECT_EQ(editorDialogs->calls[0].caption, "Rotate the image");
    EXPECT_EQ(coloursOf(image()), coloursOf(*picture));
    // Blur 0 does nothing.
    editor.ISCHANGED = false;
    editorDialogs->numbers = {std::vector<std::int32_t>{0}};
    editor.BLUR();
    EXPECT_FALSE(editor.ISCHANGED);
}

TEST_F(ImageEdit, NewImagesNeedBothSides)
{
    open(4, 4);
    editor.LEFTCOLOR = kRed;
    // One pair of numbers for each NEWIMAGE: 0 x 5 is refused because of its zero width, and 5 x 3
    // is accepted.
    editorDialogs->numbers = {std::vector<std::int32_t>{0, 5}, std::vector<std::int32_t>{5, 3}};
    editor.NEWIMAGE();
    EXPECT_EQ(image().width(), 4);
    EXPECT_FALSE(editor.ISCHANGED);
    editor.NEWIMAGE();
    EXPECT_EQ(image().width(), 5);
    EXPECT_EQ(image().height(), 3);
    // The last pixel of the 5 x 3 image is red, so the new image is filled with the left colour up
    // to its far corner.
    EXPECT_EQ(colourAt(image(), 4, 2), kRed);
    EXPECT_EQ(editor.view().width(), 5);
}

TEST_F(ImageEdit, OutlineAsksWhetherToRemoveTheImage)
{
    TBitmap24 picture = imageOf(3, 3, {kWhite, kWhite, kWhite, kWhite, kRed, kWhite, kWhite, kWhite, kWhite});
    openImage(*picture);
    editor.LEFTCOLOR = kBlue;
    // The first OUTLINE gets Cancel and must leave every pixel alone; the second gets No.
    dialogs->answers = {common::TDialogButton::Cancel, common::TDialogButton::No};
    editor.OUTLINE(false);
    EXPECT_EQ(coloursOf(image()), coloursOf(*picture));
    EXPECT_EQ(messages().at(0), "Remove the current image?");
    // No keeps the picture and adds the outline around it.
    editor.OUTLINE(false);
    EXPECT_EQ(colourAt(image(), 1, 1), kRed);
    // Pixel (0, 1) is the left neighbour of the red centre. It was background and now takes the
    // left colour, blue, as part of the outline.
    EXPECT_EQ(colourAt(image(), 0, 1), kBlue);
}

TEST_F(ImageEdit, GradientKindsDrawTheirShapes)
{
    // Kind 2 draws rectangles inside each other, each one pixel further in: 0,0,10,4, then
    // 1,1,9,3, then 2,2,8,2. Half the shorter side, 4 / 2 = 2, plus one gives three steps, with
    // fractions 0, 0.5 and 1.
    const std::vector<RGradientStep> rings = IMAGE_GRADIENTSTEPS(2, 10, 4);
    ASSERT_EQ(rings.size(), 3u);
    const double fs[] = {0, 0.5, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rings[i].shape, MODE_RECTANGLE);
        EXPECT_EQ(rings[i].place, (RImageRect{i, i, 10 - i, 4 - i}));
        EXPECT_DOUBLE_EQ(rings[i].f, fs[i]);
    }
    // Kind 0 takes one step for each of the 10 columns, so step 5 has the fraction 5 / 10 = 0.5.
    EXPECT_EQ(IMAGE_GRADIENTSTEPS(0, 10, 4).size(), 10u);
    EXPECT_DOUBLE_EQ(IMAGE_GRADIENTSTEPS(0, 10, 4)[5].f, 0.5);
    EXPECT_EQ(IMAGE_GRADIENTSTEPS(5, 10, 4).size(), 6u);
    // A side of one pixel: one step in the first colour.
    const std::vector<RGradientStep> thin = IMAGE_GRADIENTSTEPS(4, 1, 4);
    ASSERT_EQ(thin.size(), 2u);
    // The comparison also fails for a NaN, which dividing zero by a zero length would give.
    EXPECT_EQ(thin[0].f, 0.0);

    open(10, 4);
    editor.GRADIENTFILL(kWhite, kBlack, 2);
    const std::vector<RPainted> shapes = painter.of(TWhat::Shape);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].col, kWhite);
    // The middle ring has the fraction 0.5, so its colour is the even mix of the two ends.
    EXPECT_EQ(shapes[1].col, common::COLOR_MERGE(kWhite, kBlack, 0.5));
    EXPECT_EQ(shapes[2].fill, kBlack);
    EXPECT_TRUE(editor.ISCHANGED);
}

TEST_F(ImageEdit, SaveAsWritesABitmapOrKeepsTheOldFile)
{
    testing_support::CScratchFolder folder;
    open(3, 2, kRed);
    // The path has no extension; the file read back below shows that ".bmp" is added.
    dialogs->paths = {folder / "picture"};
    editor.SAVEAS();
    CBitmap back;
    std::ifstream in(folder / "picture.bmp", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    ASSERT_TRUE(back.loadBMP(bytes.data(), bytes.size(), error)) << error;
    // Loading the written file again gives the same pixels, which checks the whole path and not
    // just that a file exists.
    EXPECT_EQ(coloursOf(back), coloursOf(image()));

    // The temporary file cannot be made: the old file stays and the user is told why.
    const std::string old = folder / "old.bmp";
    std::ofstream(old) << "old";
    // A directory already holds the name the save uses for its temporary file, the target plus
    // ".tmp" and the process id, so that file cannot be opened for writing. This works only while
    // the test spells the name just as the saving code does.
    std::filesystem::create_directory(old + ".tmp" + std::to_string(::getpid()));
    dialogs->calls.clear();
    dialogs->paths = {old};
    editor.SAVEAS();
    EXPECT_EQ(messages().back(), "Failed to save the image file: Is a directory");
    std::ifstream kept(old);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "old");
}

TEST_F(DrawTool, HelpTextsAndCursorsFollowTheTool)
{
    EXPECT_EQ(IMAGE_HELPTEXT(MODE_PAINT), "Paint using the mouse button. Hold <Ctrl> to pick a color.");
    EXPECT_EQ(IMAGE_HELPTEXT(MODE_MOVES), "Move to a new position. <Shift> = copy. Right mouse is transparent.");
    // No value means that the number is not a tool at all, unlike MODE_NOTHING, which is known and
    // has an empty text.
    EXPECT_EQ(IMAGE_HELPTEXT(6), std::nullopt);
    EXPECT_EQ(IMAGE_HELPTEXT(18), std::nullopt);
    EXPECT_EQ(IMAGE_HELPTEXT(MODE_NOTHING), "");
    const std::pair<int, int> cursors[] = {{1, CURS_PAINT}, {2, CURS_PICK}, {3, CURS_FILL}, {4, CURS_LINE},
                                           {5, CURS_RECT},  {7, CURS_CIRC}, {9, CURS_RRECT}, {11, CURS_SPRAY},
                                           {12, CURS_TEXT}, {15, CURS_SELECT}, {16, CURS_MOVE}, {17, CURS_MOVE},
                                           {6, CURS_PAINT}};
    for (const auto& [mode, cursor] : cursors) EXPECT_EQ(IMAGE_CURSOR(mode), cursor) << mode;

    open(4, 4);
    editor.DRAW_START(MODE_FILL);
    EXPECT_EQ(editor.cursor(), CURS_FILL);
    EXPECT_EQ(editor.helpStatus(), "Fill using the left or right mouse button.");
    // Ctrl while idle picks, until it is let go and the mouse moves.
    RShiftState ctrl;
    ctrl.ctrl = true;
    editor.DRAW_MOVE(ctrl, 1, 1);
    EXPECT_EQ(editor.CURRENTMODE, MODE_GETCOLOR);
    EXPECT_EQ(editor.cursor(), CURS_PICK);
    // The empty state stands for Ctrl released. Only CURRENTMODE had changed to picking, so the
    // cursor can return to the fill tool that was started.
    editor.DRAW_MOVE({}, 1, 1);
    EXPECT_EQ(editor.CURRENTMODE, MODE_NOTHING);
    EXPECT_EQ(editor.cursor(), CURS_FILL);
}

TEST_F(DrawTool, AClickPaintsOnePixelAndAStrokeDrawsLines)
{
    open(8, 8);
    editor.RIGHTCOLOR = kRed;
    down(3, 4, TMouseButton::Right);
    const std::vector<TGraphicsColor> painted = coloursOf(image());
    // Counting over the whole image proves that nothing but the clicked pixel changed.
    EXPECT_EQ(std::count(painted.begin(), painted.end(), kRed), 1);
    EXPECT_EQ(colourAt(image(), 3, 4), kRed);
    EXPECT_EQ(colourAt(editor.view(), 3, 4), kRed);
    drag(6, 4, TMouseButton::Right);
    up(6, 4, TMouseButton::Right);
    const std::vector<RPainted> lines = painter.of(TWhat::Line);
    ASSERT_EQ(lines.size(), 2u);
    // A stroke continues from the last point, here the pressed pixel (3, 4), to the mouse at (6,
    // 4), in the colour of the held button.
    EXPECT_EQ(lines[1].place, (RImageRect{3, 4, 6, 4}));
    EXPECT_EQ(lines[1].col, kRed);
    EXPECT_EQ(editor.CURRENTMODE, MODE_NOTHING);
}

TEST_F(DrawTool, ShiftSnapsLinesAndSquaresShapes)
{
    struct Case {
        int x, y;
        RImagePoint line, square;
    };
    const Case cases[] = {
        {30, 14, {30, 10}, {30, 30}},
        {30, 22, {30, 30}, {30, 30}},
        {12, 30, {10, 30}, {30, 30}},
        {4, 16, {4, 16}, {4, 16}},
        {10, 10, {10, 10}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(IMAGE_CONSTRAINLINE(10, 10, c.x, c.y, false), c.line);
        EXPECT_EQ(IMAGE_CONSTRAINLINE(10, 10, c.x, c.y, true), c.square);
    }
    open(40, 40);
    editor.DRAW_START(MODE_LINE);
    down(10, 10);
    drag(30, 14, TMouseButton::Left, true);
    EXPECT_EQ(painter.calls.back().place, (RImageRect{10, 10, 30, 10}));
    drag(30, 22, TMouseButton::Left, true);
    EXPECT_EQ(painter.calls.back().place, (RImageRect{10, 10, 30, 30}));
    // The end pixel is set; the preview before it was taken away.
    EXPECT_EQ(colourAt(image(), 30, 30), kBlack);
    // The first drag had put its end pixel at (30, 10); white here means the second drag restored
    // the image before drawing.
    EXPECT_EQ(colourAt(image(), 30, 10), kWhite);
}

TEST_F(DrawTool, ShapesCoverBothCornersWithTheirStyle)
{
    open(10, 10);
    editor.LEFTCOLOR = kRed;
    editor.RIGHTCOLOR = kBlue;
    struct Case {
        std::int32_t mode, style;
        TMouseButton button;
        TGraphicsColor pen;
        std::optional<TGraphicsColor> fill;
    };
    const Case cases[] = {
        {MODE_RECTANGLE, 0, TMouseButton::Left, kRed, std::nullopt},
        {MODE_ELLIPSE, 1, TMouseButton::Left, kRed, kBlue},
        {MODE_ROUNDRECT, 1, TMouseButton::Right, kBlue, kRed},
        {MODE_RECTANGLE, 2, TMouseButton::Left, kRed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        editor.SHAPESTYLE = c.style;
        editor.DRAW_START(c.mode);
        down(5, 5, c.button);
        drag(2, 2, c.button);
        up(2, 2, c.button);
        const RPainted& shape = painter.calls.back();
        EXPECT_EQ(shape.kind, c.mode);
        // Dragging from (5, 5) up to (2, 2) gives 2,2,6,6: the corners are put in order and the
        // far one is moved by one, since the right and bottom edges are exclusive.
        EXPECT_EQ(shape.place, (RImageRect{2, 2, 6, 6}));
        EXPECT_EQ(shape.col, c.pen);
        EXPECT_EQ(shape.fill, c.fill);
    }
}

TEST_F(DrawTool, FillCrossesADiagonalLine)
{
    // A black line from the top-left corner to the bottom-right splits a white image.
    TBitmap24 picture = BITMAP24_CREATECOLOR(5, 5, kWhite);
    for (int i = 0; i < 5; ++i) BITMAP24_SETPIXEL(*picture, i, i, common::COLOR_COLORTORGB(kBlack));
    openImage(*picture);
    editor.DRAW_START(MODE_FILL);
    editor.LEFTCOLOR = kRed;
    // The fill starts above the line, yet the pixels below it are expected to be red too. It
    // therefore has to step between diagonal neighbours, passing between two black pixels that
    // touch only at a corner.
    down(4, 0);
    up(4, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(colourAt(image(), x, y), x == y ? kBlack : kRed) << x << "," << y;
    EXPECT_EQ(colourAt(editor.view(), 0, 4), kRed);
    // Filling with the colour already there changes nothing but still takes an undo copy.
    const std::vector<TGraphicsColor> filled = coloursOf(image());
    down(4, 0);
    up(4, 0);
    EXPECT_EQ(coloursOf(image()), filled);
    // After the first fill the undo copy still held the white image, so finding the filled picture
    // here proves that a new copy was taken.
    EXPECT_EQ(coloursOf(*editor.UNDOIMG), filled);
    // A fill outside the image does nothing.
    down(-3, 9);
    EXPECT_EQ(coloursOf(image()), filled);
}

TEST_F(DrawTool, SprayStaysInItsCircle)
{
    // The seeded system replaces the current one for all code in the process, so the previous one
    // is kept and put back at the end.
    auto previous = EDITORSYSTEM_SET(std::make_unique<CSeededSystem>());
    open(100, 100);
    editor.DRAW_START(MODE_SPRAY);
    editor.SPRAYSIZE = 36;
    down(50, 50);
    int set = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            if (colourAt(image(), x, y) != kBlack) continue;
            ++set;
            // The size 36 is a diameter, so a sprayed pixel may lie at most 18 from the centre;
            // comparing squares avoids a root.
            EXPECT_LE((x - 50) * (x - 50) + (y - 50) * (y - 50), 18 * 18) << x << "," << y;
        }
    EXPECT_GT(set, 50);
    // The limit is 3 * 36 = 108. Points that hit the same pixel count once, so the number found
    // can be lower.
    EXPECT_LE(set, 108);
    // The timer sprays while the button is held, and stops when it goes up.
    editor.DRAW_TIMER();
    const std::vector<TGraphicsColor> after = coloursOf(image());
    EXPECT_GT(std::count(after.begin(), after.end(), kBlack), set);
    up(50, 50);
    editor.DRAW_TIMER();
    EXPECT_EQ(coloursOf(image()), after);
    EDITORSYSTEM_SET(std::move(previous));
}

TEST_F(DrawTool, PickSetsTheColourOfTheButton)
{
    openImage(*imageOf(2, 1, {kRed, kBlue}));
    editor.DRAW_START(MODE_GETCOLOR);
    down(0, 0, TMouseButton::Left);
    up(0, 0);
    // Each button sets its own colour: the left press on pixel 0 picked red, and this right press
    // on pixel 1 picks blue.
    down(1, 0, TMouseButton::Right);
    up(1, 0, TMouseButton::Right);
    EXPECT_EQ(editor.LEFTCOLOR, kRed);
    EXPECT_EQ(editor.RIGHTCOLOR, kBlue);
}

TEST_F(DrawTool, TextLinesAreAlignedEachAndFixedByEscape)
{
    open(60, 40);
    editor.DRAW_START(MODE_TEXT);
    editor.SETTEXTALIGN(1);
    // The # splits the answer into two lines, which reach the painter as two separate texts.
    editorDialogs->texts = {std::string("AB#C")};
    down(30, 17);
    up(30, 17);
    ASSERT_EQ(editorDialogs->calls.size(), 1u);
    EXPECT_EQ(editorDialogs->calls[0].caption, "Drawing a Text");
    EXPECT_EQ(editorDialogs->calls[0].text, "The Text (use # for newline):");
    std::vector<RPainted> texts = painter.of(TWhat::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "AB");
    // Alignment 1 centres each line by itself on the clicked column 30. The recorder's text is 6
    // wide per character, so "AB" starts half of 12 to the left and "C" half of 6.
    EXPECT_EQ(texts[0].place.left, 30 - 6);
    EXPECT_EQ(texts[0].place.top, 10);
    EXPECT_EQ(texts[1].text, "C");
    EXPECT_EQ(texts[1].place.left, 30 - 3);
    // The second line starts 11 below the first, at 10 + 11 = 21.
    EXPECT_EQ(texts[1].place.top, 21);
    // The dotted boundary is drawn round the box while the text is placed.
    EXPECT_EQ(colourAt(image(), 24, 10), kBlack);
    EXPECT_EQ(editor.CURRENTMODE, MODE_TEXT);
    // Escape fixes the text: the boundary goes, the text is drawn once more.
    editor.DRAW_END();
    EXPECT_EQ(colourAt(image(), 24, 10), kWhite);
    // Two lines were drawn while the text was being placed and two more when it was fixed, which
    // makes four.
    EXPECT_EQ(painter.of(TWhat::Text).size(), 4u);
    EXPECT_TRUE(editor.THETEXT.empty());
    // A cancelled text box changes nothing.
    down(5, 5);
    EXPECT_EQ(painter.of(TWhat::Text).size(), 4u);
}

TEST_F(DrawTool, SelectionsLiftMoveAndComeDown)
{
    // Columns of red, blue and white over two rows; the bottom-left pixel is red.
    TBitmap24 picture = imageOf(6, 2, {kRed, kBlue, kWhite, kWhite, kWhite, kWhite,
                                       kRed, kBlue, kWhite, kWhite, kWhite, kWhite});
    openImage(*picture);
    // The left colour fills the place a selection is lifted from, so the moved columns should
    // leave black behind.
    editor.LEFTCOLOR = kBlack;
    editor.DRAW_START(MODE_SELECT);
    down(0, 0);
    drag(2, 2);
    up(2, 2);
    EXPECT_EQ(editor.SELMODE, SEL_CREATED);
    // From (0, 0) to (2, 2) with an exclusive far corner gives a width and height of 2.
    EXPECT_EQ(editor.SELW, 2);
    EXPECT_EQ(editor.SELH, 2);
    // Copied, the selection is its two columns; pasted back it comes back equal.
    TBitmap24 copied = editor.COPY();
    EXPECT_EQ(coloursOf(*copied), (std::vector<TGraphicsColor>{kRed, kBlue, kRed, kBlue}));

    // Dragged with the right button, its pixels of the transparent colour (red) stay clear.
    down(1, 1, TMouseButton::Right);
    drag(4, 1, TMouseButton::Right);
    up(4, 1, TMouseButton::Right);
    editor.DRAW_END();
    EXPECT_EQ(coloursOf(image()), (std::vector<TGraphicsColor>{kBlack, kBlack, kWhite, kWhite, kBlue, kWhite,
                                                               kBlack, kBlack, kWhite, kWhite, kBlue, kWhite}));
    EXPECT_TRUE(editor.ISCHANGED);

    // With Shift a copy stays behind.
    openImage(*picture);
    editor.DRAW_START(MODE_SELECT);
    down(0, 0);
    drag(1, 2);
    up(1, 2);
    // The selection is now the red column 0 alone. With Shift it stays in place as well as
    // arriving in column 3, so both (0, 0) and (3, 1) are red afterwards.
    down(0, 0, TMouseButton::Left, true);
    drag(3, 0);
    up(3, 0);
    editor.DRAW_END();
    EXPECT_EQ(colourAt(image(), 0, 0), kRed);
    EXPECT_EQ(colourAt(image(), 3, 1), kRed);

    // A drag of no width selects nothing.
    editor.DRAW_START(MODE_SELECT);
    down(2, 0);
    drag(2, 2);
    up(2, 2);
    EXPECT_EQ(editor.SELMODE, SEL_NOTHING);
    // Still white, so the outline drawn during the drag was taken away again.
    EXPECT_EQ(colourAt(image(), 2, 0), kWhite);
}

TEST_F(DrawTool, PasteAndSelectAllFloatTheirPixels)
{
    open(4, 3);
    editor.LEFTCOLOR = kBlue;
    // Pasting switches to the select tool and floats the picture at the top-left corner; the image
    // takes its pixels when DRAW_END puts it down.
    editor.PASTE(imageOf(2, 1, {kRed, kBlack}));
    EXPECT_EQ(editor.DRAWMODE, MODE_SELECT);
    EXPECT_EQ(editor.SELMODE, SEL_CREATED);
    EXPECT_EQ(coloursOf(*editor.COPY()), (std::vector<TGraphicsColor>{kRed, kBlack}));
    editor.DRAW_END();
    EXPECT_EQ(colourAt(image(), 0, 0), kRed);
    EXPECT_EQ(colourAt(image(), 1, 0), kBlack);
    // A picture larger than the image shows only its part inside.
    editor.PASTE(BITMAP24_CREATECOLOR(9, 9, kRed));
    editor.DRAW_END();
    // Of the 9 x 9 picture only 4 x 3 = 12 pixels fall inside the image, which keeps its size.
    EXPECT_EQ(coloursOf(image()), std::vector<TGraphicsColor>(12, kRed));
    // Select All lifts the whole image and fills under it with the left colour.
    editor.SELECTALL();
    // SAVEIMG holds what lies under the floating selection, here all blue, while the lifted red
    // pixels are in the selection itself.
    EXPECT_EQ(coloursOf(*editor.SAVEIMG), std::vector<TGraphicsColor>(12, kBlue));
    EXPECT_EQ(coloursOf(*editor.COPY()), std::vector<TGraphicsColor>(12, kRed));
    // Nothing to paste does nothing.
    editor.PASTE(nullptr);
    // The selection made by Select All is still there, so a paste without a picture does not
    // disturb it.
    EXPECT_EQ(editor.SELMODE, SEL_CREATED);
}

}  // namespace
