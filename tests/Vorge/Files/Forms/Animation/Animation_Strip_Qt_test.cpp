// Animation_Strip_Qt_test.cpp: the strip dialog offscreen: a strip cut on OK, the cell
// size fixed by adding to a sprite and kept for the next strip, the drag, Cancel, and a
// file that cannot be read.
#include "Forms/Animation/Animation_Strip_Qt.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QSpinBox>

#include "support/EditorImages.h"
#include "support/PictureFixtures.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::colourAt;

namespace {

class StripDialog : public testing_support::CQtAppTest {
protected:
    // A 96 x 24 strip of four 24 x 24 squares in red, green, blue and white.
    std::string strip()
    {
        std::vector<std::uint32_t> argb(96 * 24);
        const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        for (int i = 0; i < 96 * 24; ++i) argb[std::size_t(i)] = colours[(i % 96) / 24];
        return testing_support::fileWith(scratch / "strip.png", testing_support::makeQtPicture("png", 96, 24, argb));
    }
    testing_support::CScratchFolder scratch;
    testing_support::CScopedDialogs dialogs;
};

TEST_F(StripDialog, AddingFixesTheCellSizeWhichTheNextStripKeeps)
{
    TStripForm& form = STRIPFORM();
    form.rules().settings = {};
    testing_support::whenOpen([&form](QWidget* open) {
        EXPECT_EQ(open, &form);
        EXPECT_EQ(form.windowTitle(), "Loading a strip image");
        EXPECT_EQ(form.field(STRIP_WIDTHFIELD)->value(), 24);
        EXPECT_FALSE(form.field(STRIP_WIDTHFIELD)->isEnabled());
        form.field(0)->setValue(4);
        form.field(1)->setValue(4);
        static_cast<QDialog*>(open)->accept();
    });
    const std::unique_ptr<TAnimation> added = ADDANIMATIONFROMSTRIP(strip(), 24, 24);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->I_COUNT, 4);
    EXPECT_EQ(added->I_WIDTH, 24);
    EXPECT_EQ(colourAt(*added->GETBITMAP(1), 10, 10), 0x00FF00u);
    EXPECT_EQ(colourAt(*added->GETBITMAP(2), 10, 10), 0xFF0000u);

    testing_support::whenOpen([&form](QWidget* open) {
        EXPECT_EQ(form.field(STRIP_HEIGHTFIELD)->value(), 24);
        EXPECT_TRUE(form.field(STRIP_HEIGHTFIELD)->isEnabled());
        // A drag places the first cell's corner.
        form.pictureDown(true, 24, 0);
        form.pictureUp();
        EXPECT_EQ(form.field(6)->value(), 24);
        form.field(0)->setValue(1);
        static_cast<QDialog*>(open)->accept();
    });
    const std::unique_ptr<TAnimation> created = CREATEANIMATIONFROMSTRIP(strip());
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->I_COUNT, 1);
    EXPECT_EQ(colourAt(*created->GETBITMAP(0), 0, 0), 0x00FF00u);
}

TEST_F(StripDialog, CancelAndUnreadableFilesGiveNothing)
{
    testing_support::whenOpen([](QWidget* open) { static_cast<QDialog*>(open)->reject(); });
    EXPECT_EQ(CREATEANIMATIONFROMSTRIP(strip()), nullptr);
    EXPECT_EQ(CREATEANIMATIONFROMSTRIP(scratch / "missing.png"), nullptr);
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{"Could not load the file."}));
}

}  // namespace
