// Animation_Strip_test.cpp: cutting a strip: where the cells lie, sizes and counts per
// row below 1, the outlined picture, the drag, the cut and a file that cannot be read.
#include "Forms/Animation/Animation_Strip.h"

#include <gtest/gtest.h>

#include "support/EditorImages.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::colourAt;

namespace {

// Cuts cells out of a strip picture and checks the result without a window. The settings drive it
// all: in order they hold the cell count, cells per row, width, height, offset in whole cells (x,
// y), offset in pixels (x, y) and separation (x, y). From them CELLORIGIN places a cell, CUT
// copies the cells out of THEBITMAP and DRAWIT outlines them on a copy. The mouse calls write the
// offsets back into the same settings, and a move counts only between a press and MOUSEUP.
TEST(StripDialog, CellsStartAfterSeparationsAndOffsets)
{
    CStripCutter cutter;
    // Three cells a row: the columns step by 16 + 2, giving x 1, 19 and 37, and the second row
    // starts at 1 + 16 + 4 = 21.
    cutter.settings = {6, 3, 16, 16, 0, 0, 1, 1, 2, 4};
    std::vector<RCellOrigin> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(cutter.CELLORIGIN(i));
    EXPECT_EQ(cells, (std::vector<RCellOrigin>{{1, 1}, {19, 1}, {37, 1}, {1, 21}, {19, 21}, {37, 21}}));

    // Cell offsets count whole cells without the separations.
    cutter.settings = {1, 1, 16, 16, 2, 1, 0, 0, 4, 4};
    EXPECT_EQ(cutter.CELLORIGIN(0), (RCellOrigin{32, 16}));

    // Sizes and counts per row of 0 count as 1.
    cutter.settings = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(cutter.CELLORIGIN(2), (RCellOrigin{0, 2}));
}

TEST(StripDialog, CutsTheCellsInOrder)
{
    CStripCutter cutter;
    cutter.THEBITMAP = testing_support::imageOf(4, 1, {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF});
    // Cells of one pixel make cell i the pixel at x = i, so a wrong order shows as a wrong colour.
    cutter.settings = {4, 4, 1, 1, 0, 0, 0, 0, 0, 0};
    std::unique_ptr<TAnimation> cut = cutter.CUT();
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->I_COUNT, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(colourAt(*cut->GETBITMAP(i), 0, 0), colourAt(*cutter.THEBITMAP, i, 0));

    // Past the picture a cell holds the background; no cell asked for gives nothing.
    cutter.settings = {1, 1, 2, 1, 0, 0, 3, 0, 0, 0};
    // The cell is two wide and starts at x 3, the last column, so only its first pixel comes from
    // the picture.
    cut = cutter.CUT();
    EXPECT_EQ(colourAt(*cut->GETBITMAP(0), 0, 0), 0x00FFFFu);
    EXPECT_EQ(colourAt(*cut->GETBITMAP(0), 1, 0), BITMAP24_BACKGROUND);
    cutter.settings.IMGNUMB = 0;
    EXPECT_EQ(cutter.CUT(), nullptr);
    cutter.settings = {2, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    // With 0 per row the second cell lies at y 1, below the one-row picture, and is still counted.
    EXPECT_EQ(cutter.CUT()->I_COUNT, 2);
}

TEST(StripDialog, ThePictureOutlinesEveryCellInExclusiveOr)
{
    CStripCutter cutter;
    EXPECT_EQ(cutter.DRAWIT(), nullptr);
    cutter.THEBITMAP = BITMAP24_CREATECOLOR(20, 10, 0);
    cutter.settings = {2, 2, 5, 5, 0, 0, 1, 1, 3, 0};
    // White in exclusive-or over black gives white. The cells cover x 1 to 5 and 9 to 13, so x 7
    // falls in the separation and (3, 3) inside the first outline.
    const TBitmap24 shown = cutter.DRAWIT();
    EXPECT_EQ(colourAt(*shown, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(colourAt(*shown, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(colourAt(*shown, 3, 3), 0u);
    EXPECT_EQ(colourAt(*shown, 9, 1), 0xFFFFFFu);
    EXPECT_EQ(colourAt(*shown, 7, 1), 0u);
    // The outlines must stay off the source, or CUT would copy them into the cells.
    EXPECT_EQ(colourAt(*cutter.THEBITMAP, 1, 1), 0u);
}

TEST(StripDialog, DraggingPlacesTheFirstCell)
{
    CStripCutter cutter;
    cutter.settings.XCELLOFF = 3;
    cutter.settings.YCELLOFF = 2;
    EXPECT_FALSE(cutter.MOUSEMOVE(5, 5));
    EXPECT_TRUE(cutter.MOUSEDOWN(true, 7, 9));
    // The offsets in whole cells go to 0 on a press; left at 3 and 2 they would push the first
    // cell away from the pointer.
    EXPECT_EQ(cutter.settings.XCELLOFF, 0);
    EXPECT_EQ(cutter.settings.YCELLOFF, 0);
    EXPECT_EQ(cutter.settings.XOFF, 7);
    EXPECT_EQ(cutter.settings.YOFF, 9);
    EXPECT_TRUE(cutter.MOUSEMOVE(11, 12));
    EXPECT_EQ(cutter.settings.XOFF, 11);
    cutter.MOUSEUP();
    EXPECT_FALSE(cutter.MOUSEMOVE(1, 1));
    EXPECT_FALSE(cutter.MOUSEDOWN(false, 2, 2));
    EXPECT_EQ(cutter.settings.XOFF, 11);
}

TEST(StripDialog, AFileThatCannotBeReadSaysSo)
{
    testing_support::CScopedDialogs dialogs;
    testing_support::CScratchFolder scratch;
    CStripCutter cutter;
    EXPECT_FALSE(cutter.LOAD(scratch / "missing.png"));
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{"Could not load the file."}));
}

}  // namespace
