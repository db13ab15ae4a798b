// Image_EditForm_Qt_test.cpp: the image editor's window, driven while it is open: what it
// hands back, its questions, which commands it shows, its shortcuts, the clipboard, the
// mouse on the view with the toolkit's painter, and the external editor.
#include "Forms/Image/Image_EditForm_Qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "Support/Support_File.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorImages.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::coloursOf;
using testing_support::imageOf;
using testing_support::whenOpen;

namespace {

// The lowest byte of a colour holds red, so 0x0000FF is red here, not blue; black and white read
// the same in either byte order.
constexpr TGraphicsColor kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF;

// The tests share this pattern: whenOpen queues a callback, IMAGE_EDIT then runs the window, and
// the callback drives it and must end by closing it. Results are checked after IMAGE_EDIT returns.
// The helpers are static and fetch the one window through IMGEDITFORM(), so callbacks can use them
// without capturing the fixture.
class ImageWindowTest : public testing_support::CQtAppTest {
protected:
    // Compares the whole caption, including the ampersand that marks the mnemonic, so "Clear"
    // would not find "C&lear". An unknown caption gives null, and most callers use the result
    // unchecked.
    static QAction* action(const QString& caption)
    {
        for (QAction* a : IMGEDITFORM().findChildren<QAction*>())
            if (a->text() == caption) return a;
        return nullptr;
    }
    // Tool buttons are looked up by tooltip, which must match exactly; no match gives null.
    static QToolButton* button(const QString& hint)
    {
        for (QToolButton* b : IMGEDITFORM().findChildren<QToolButton*>())
            if (b->toolTip() == hint) return b;
        return nullptr;
    }
    // A click on the view at image pixel (x, y), with the button held between.
    static void press(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        TImgEditForm& form = IMGEDITFORM();
        const int s = form.rules().SCALEFACTOR;
        // The point is the middle of the zoomed pixel: at zoom 2, pixel 5 covers view columns 10
        // and 11 and the event lands on 11. At zoom 1 the offset s / 2 is 0, so view and image
        // positions agree.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x * s + s / 2, y * s + s / 2), QPointF(), b, b, Qt::NoModifier);
        form.viewPress(&e);
    }
    static void moveHeld(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        TImgEditForm& form = IMGEDITFORM();
        const int s = form.rules().SCALEFACTOR;
        // Qt reports no causing button for a move; what is held travels in the buttons argument,
        // which is where a drag has to be read from.
        QMouseEvent e(QEvent::MouseMove, QPointF(x * s + s / 2, y * s + s / 2), QPointF(), Qt::NoButton, b, Qt::NoModifier);
        form.viewMove(&e);
    }
    static void release(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        TImgEditForm& form = IMGEDITFORM();
        const int s = form.rules().SCALEFACTOR;
        // On a release the button is the cause but no longer among those held, so the two
        // arguments are the reverse of those in moveHeld.
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x * s + s / 2, y * s + s / 2), QPointF(), b, Qt::NoButton,
                      Qt::NoModifier);
        form.viewRelease(&e);
    }

    // Googletest builds a new fixture for each test, so both scripts are set up before the test
    // body and taken down after it.
    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
};

using ImageEdit = ImageWindowTest;
using DrawTool = ImageWindowTest;

TEST_F(ImageEdit, ClosingWithSavingHandsThePaintingBack)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(8, 8, kWhite);
    whenOpen([](QWidget* open) {
        ASSERT_EQ(open, &IMGEDITFORM());
        EXPECT_EQ(open->windowTitle(), "Image Editor");
        // The colours carry over from the last use of the window.
        IMGEDITFORM().rules().SETLEFTCOLOR(kBlack);
        IMGEDITFORM().rules().DRAW_START(MODE_PAINT);
        press(3, 4);
        release(3, 4);
        action("&Close saving changes")->trigger();
    });
    // Starts at a value other than 0, so the later check proves that IMAGE_EDIT writes the result
    // even when no neighbouring image was asked for.
    std::int32_t next = 5;
    EXPECT_TRUE(IMAGE_EDIT(*image, true, false, true, false, false, next));
    EXPECT_EQ(next, 0);
    EXPECT_EQ(colourAt(*image, 3, 4), kBlack);
    // The neighbour stays white, which shows that a press and release on one spot paints one pixel
    // and that the position is not shifted.
    EXPECT_EQ(colourAt(*image, 4, 4), kWhite);
    EXPECT_TRUE(dialogs->calls.empty());
}

TEST_F(ImageEdit, ClosingAChangedImageAsks)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(4, 4, kWhite);
    struct Case {
        common::TDialogButton answer;
        bool handedBack;
    };
    // The order matters because both rounds edit the same image: No runs first and must leave it
    // white, and only then does Yes turn it red.
    for (const Case& c : {Case{common::TDialogButton::No, false}, Case{common::TDialogButton::Yes, true}}) {
        dialogs->calls.clear();
        // Answers are taken in order: the first close gets Cancel, the second gets the answer of
        // this case. That also explains the two recorded questions below.
        dialogs->answers = {common::TDialogButton::Cancel, c.answer};
        whenOpen([](QWidget* open) {
            action("C&lear")->trigger();
            // Clear fills with the left colour, so the second Clear decides the final picture:
            // red, whatever colour the first one used.
            IMGEDITFORM().rules().SETLEFTCOLOR(kRed);
            action("C&lear")->trigger();
            // Cancel keeps the window open; the second close is answered.
            open->close();
            EXPECT_TRUE(open->isVisible());
            open->close();
        });
        std::int32_t next = 0;
        EXPECT_EQ(IMAGE_EDIT(*image, true, false, true, false, false, next), c.handedBack);
        ASSERT_EQ(dialogs->calls.size(), 2u);
        EXPECT_EQ(dialogs->calls[0].text, "Save the changes to the image?");
        EXPECT_EQ(colourAt(*image, 0, 0), c.handedBack ? kRed : kWhite);
    }
}

// The two runs differ in the first and last flags. The first run hides resizing, stretching and
// new images as well as the neighbour commands, while Scale stays; the second run brings them
// back.
TEST_F(ImageEdit, CommandsShownFollowTheCaller)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(4, 4, kWhite);
    whenOpen([](QWidget* open) {
        EXPECT_FALSE(action("Resize &Canvas...")->isVisible());
        EXPECT_FALSE(action("Str&etch...")->isVisible());
        EXPECT_FALSE(action("&New...")->isVisible());
        EXPECT_TRUE(action("&Scale...")->isVisible());
        EXPECT_FALSE(action("&Previous Image")->isVisible());
        EXPECT_FALSE(action("N&ext Image")->isVisible());
        // At zoom 1 only zooming in is offered; at 16 only zooming out.
        EXPECT_TRUE(button("Zoom out")->isHidden());
        // Fifteen clicks take the zoom from 1 to 16, so the view of a 4 pixel wide image becomes 4
        // * 16 = 64 wide.
        for (int i = 1; i < 16; ++i) button("Zoom in")->click();
        EXPECT_TRUE(button("Zoom in")->isHidden());
        EXPECT_FALSE(button("Zoom out")->isHidden());
        EXPECT_EQ(IMGEDITFORM().rules().view().width(), 64);
        open->close();
    });
    std::int32_t next = 0;
    // Nothing was changed, so the close asks no question and the call reports false.
    EXPECT_FALSE(IMAGE_EDIT(*image, false, false, true, false, false, next));

    // With a next image: the four controls show, previous disabled; next asks once.
    dialogs->answers = {common::TDialogButton::Yes};
    whenOpen([](QWidget*) {
        EXPECT_TRUE(action("&Previous Image")->isVisible());
        EXPECT_FALSE(action("&Previous Image")->isEnabled());
        EXPECT_TRUE(action("N&ext Image")->isEnabled());
        EXPECT_TRUE(action("Resize &Canvas...")->isVisible());
        // Inverting turns the white image black and marks it as changed, so moving to the next
        // image has something to ask about. The trigger also closes the window, which is why this
        // callback never calls close().
        action("In&vert")->trigger();
        action("N&ext Image")->trigger();
    });
    EXPECT_TRUE(IMAGE_EDIT(*image, true, false, true, false, true, next));
    EXPECT_EQ(next, 1);
    EXPECT_EQ(colourAt(*image, 0, 0), kBlack);
    // The calls were not cleared between the runs, so this single question covers both of them,
    // including the close that follows the move to the next image.
    EXPECT_EQ(dialogs->calls.size(), 1u);
}

// The window is never opened here: its actions and menus exist as soon as IMGEDITFORM() returns
// it.
TEST_F(ImageEdit, MenusCarryTheirShortcuts)
{
    const std::pair<const char*, const char*> items[] = {
        {"&Save As...", "Ctrl+S"},      {"&Undo", "Ctrl+Z"},           {"&Copy", "Ctrl+C"},
        {"&Paste", "Ctrl+V"},           {"Select &All", "Ctrl+A"},     {"Move &Left", "Ctrl+L"},
        {"&Rotate...", "Ctrl+Alt+R"},   {"&Scale...", "Ctrl+Alt+S"},   {"&Gradient Fill...", "Ctrl+Shift+G"},
        {"Bou&ndary...", "Ctrl+Shift+N"}, {"&New...", "Ctrl+N"},
    };
    for (const auto& [caption, keys] : items) {
        QAction* a = action(caption);
        // Must stop the test, not just record a failure, since the next line dereferences the
        // action.
        ASSERT_NE(a, nullptr) << caption;
        EXPECT_EQ(a->shortcut(), QKeySequence(keys)) << caption;
    }
    QStringList menus;
    for (QAction* a : IMGEDITFORM().findChild<QMenuBar*>()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "Te&xt", "&Transform", "&Image"}));
}

TEST_F(ImageEdit, UndoAndEscapeAct)
{
    TBitmap24 image = imageOf(2, 1, {kWhite, kRed});
    whenOpen([](QWidget* open) {
        CImageEditor& rules = IMGEDITFORM().rules();
        action("In&vert")->trigger();
        action("&Undo")->trigger();
        // Read from the working bitmap, because the caller's image is only written once the window
        // closes with saving.
        EXPECT_EQ(colourAt(*rules.THEBITMAP, 0, 0), kWhite);
        // Escape finishes a selection in progress and leaves the window open.
        action("Select &All")->trigger();
        EXPECT_EQ(rules.SELMODE, SEL_CREATED);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its effect can be checked on the next line.
        QApplication::sendEvent(open, &escape);
        EXPECT_EQ(rules.SELMODE, SEL_NOTHING);
        EXPECT_TRUE(open->isVisible());
        action("&Close saving changes")->trigger();
    });
    std::int32_t next = 0;
    // The pixels end as they began, yet the result is true: edits that cancel out still count as a
    // change.
    EXPECT_TRUE(IMAGE_EDIT(*image, true, false, true, false, false, next));
    EXPECT_EQ(coloursOf(*image), (std::vector<TGraphicsColor>{kWhite, kRed}));
}

// The image has the rows red, white, black and black, red, white. Selecting from (1, 0) to (3, 2)
// takes columns 1 and 2 of both rows, so the expected copy is white, black, red, white.
TEST_F(ImageEdit, ASelectionCopiedAndPastedComesBackEqual)
{
    TBitmap24 image = imageOf(3, 2, {kRed, kWhite, kBlack, kBlack, kRed, kWhite});
    whenOpen([](QWidget*) {
        CImageEditor& rules = IMGEDITFORM().rules();
        rules.DRAW_START(MODE_SELECT);
        press(1, 0);
        // The far corner is exclusive, so reaching the last column and row of a 3 x 2 image means
        // dragging to (3, 2), one past both.
        moveHeld(3, 2);
        release(3, 2);
        ASSERT_EQ(rules.SELMODE, SEL_CREATED);
        action("&Copy")->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        EXPECT_EQ(copied.size(), QSize(2, 2));
        EXPECT_EQ(copied.pixelColor(1, 0), QColor(0, 0, 0));
        action("&Paste")->trigger();
        // A null selection has to end the callback here, as the next check dereferences it.
        ASSERT_NE(rules.THESELECTION, nullptr);
        EXPECT_EQ(coloursOf(*rules.THESELECTION), (std::vector<TGraphicsColor>{kWhite, kBlack, kRed, kWhite}));
        // A paste lands at the left edge, not at column 1 where the selection was copied from.
        EXPECT_EQ(rules.SELX1, 0);
        // Settles the saving first, so that the close right after it asks no question.
        IMGEDITFORM().rules().CLOSESAVING();
        IMGEDITFORM().close();
    });
    std::int32_t next = 0;
    IMAGE_EDIT(*image, true, false, true, false, false, next);
}

// IMAGE_EDIT hands the picture to the program named in the preferences when the internal editor is
// switched off. Small shell scripts stand in for that program: one replaces the file it is given,
// the other deletes it.
TEST_F(ImageEdit, AnExternalEditorRewritesOrLosesTheFile)
{
    testing_support::CScratchFolder folder;
    common::CTempFolderScope temp;
    // The edited picture the first "editor" puts in place of the file it is given.
    TBitmap24 edited = BITMAP24_CREATECOLOR(5, 3, kRed);
    const std::vector<std::uint8_t> bytes = edited->saveBMP();
    std::ofstream(folder / "edited.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                std::streamsize(bytes.size()));
    // Names a shell would split: the program must be started as it is named.
    const std::string rewriter = folder / "edit me; touch injected";
    const std::string remover = folder / "remove $(touch injected)";
    // The script receives the image file as its first argument and copies the 5 x 3 red picture
    // over it.
    std::ofstream(rewriter) << "#!/bin/sh\ncp \"" << (folder / "edited.bmp") << "\" \"$1\"\n";
    std::ofstream(remover) << "#!/bin/sh\nrm \"$1\"\n";
    for (const std::string& p : {rewriter, remover})
        std::filesystem::permissions(p, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);

    // The preferences are globals shared with other tests, so their values are kept here and put
    // back at the end.
    const bool internal = PREF_IMAGEEDITORINTERNAL;
    const std::string program = PREF_IMAGEEDITOR;
    PREF_IMAGEEDITORINTERNAL = false;
    PREF_IMAGEEDITOR = rewriter;
    TBitmap24 image = BITMAP24_CREATECOLOR(2, 2, kWhite);
    std::int32_t next = 0;
    EXPECT_TRUE(IMAGE_EDIT(*image, true, false, true, false, false, next));
    // With resizing allowed the 2 x 2 image takes on the size of the picture that came back, 5 x
    // 3.
    EXPECT_EQ(image->width(), 5);
    EXPECT_EQ(colourAt(*image, 4, 2), kRed);
    // Without resizing the picture is drawn over the image, which keeps its size.
    image = BITMAP24_CREATECOLOR(2, 4, kWhite);
    EXPECT_TRUE(IMAGE_EDIT_EXTERNAL(*image, false, false));
    EXPECT_EQ(image->width(), 2);
    // The 5 x 3 picture covers rows 0 to 2 of the 2 x 4 image; row 3 lies below it and stays
    // white.
    EXPECT_EQ(colourAt(*image, 1, 2), kRed);
    EXPECT_EQ(colourAt(*image, 1, 3), kWhite);

    PREF_IMAGEEDITOR = remover;
    image = BITMAP24_CREATECOLOR(2, 2, kWhite);
    // With the file gone there is nothing to read back: the call reports false, tells the user,
    // and leaves the image as it was.
    EXPECT_FALSE(IMAGE_EDIT(*image, true, false, true, false, false, next));
    EXPECT_EQ(coloursOf(*image), std::vector<TGraphicsColor>(4, kWhite));
    ASSERT_FALSE(dialogs->calls.empty());
    EXPECT_EQ(dialogs->calls.back().text, "Failed to read back the image file.");
    EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
    PREF_IMAGEEDITORINTERNAL = internal;
    PREF_IMAGEEDITOR = program;
}

TEST_F(DrawTool, ShapesAndLinesLandOnTheirPixels)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(10, 10, kWhite);
    whenOpen([](QWidget*) {
        CImageEditor& rules = IMGEDITFORM().rules();
        // Zoom 2 makes the view and the image differ in scale, so a missing conversion in the
        // mouse handling would put the shapes on the wrong pixels.
        button("Zoom in")->click();
        rules.SHAPESTYLE = 0;
        rules.SETLEFTCOLOR(kBlack);
        button("Draw a rectangle")->click();
        EXPECT_EQ(rules.DRAWMODE, MODE_RECTANGLE);
        press(5, 5);
        // The stop at (4, 4) draws a smaller preview first. It has to be gone in the end: (4, 4)
        // lies inside the final outline and is expected to be white.
        moveHeld(4, 4);
        moveHeld(2, 2);
        release(2, 2);
        button("Draw a line")->click();
        press(1, 8);
        moveHeld(7, 8);
        release(7, 8);
        action("&Close saving changes")->trigger();
    });
    std::int32_t next = 0;
    ASSERT_TRUE(IMAGE_EDIT(*image, true, false, true, false, false, next));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            // The outline includes both the pressed and the released pixel, so its sides lie at 2
            // and 5. Style 0 leaves the inside white.
            const bool edge = x >= 2 && x <= 5 && y >= 2 && y <= 5 && (x == 2 || x == 5 || y == 2 || y == 5);
            EXPECT_EQ(colourAt(*image, x, y), edge ? kBlack : kWhite) << x << "," << y;
        }
    // The line includes both ends, pixels 1 to 7 of row 8, which is why the loop above stops at
    // row 7.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(colourAt(*image, x, 8), x >= 1 && x <= 7 ? kBlack : kWhite) << x;
}

}  // namespace
