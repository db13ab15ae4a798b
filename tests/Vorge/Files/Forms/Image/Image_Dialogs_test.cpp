// Image_Dialogs_test.cpp: the resize, gradient, hue and value dialogs' values and
// previews without widgets.
#include <gtest/gtest.h>

#include "Forms/Image/Image_GradientDialog.h"
#include "Forms/Image/Image_HueDialog.h"
#include "Forms/Image/Image_ResizeDialog.h"
#include "Forms/Image/Image_ValueDialog.h"
#include "Support/Support_Bitmap24Colour.h"
#include "support/EditorImages.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::coloursOf;

namespace {

// Tests the rules of the four image dialogs on their widget-free classes, with no Qt window
// involved. A dialog's use runs from begin, which notes or resets the values, through changes to
// its fields, to end, where true keeps them and false puts back what that dialog restores. The hue
// and value dialogs also draw a preview from a test bitmap, and its pixels are compared with
// expected colours. Colours have red in the lowest byte, as these two constants show.
constexpr TGraphicsColor kRed = 0x0000FF, kGreen = 0x00FF00;

TEST(ResizeDialog, SizesFollowTheFieldsAndCancelKeepsTheOldValues)
{
    CResizeDialog dialog;
    EXPECT_EQ(dialog.GETCORNER(), 5);
    EXPECT_EQ(dialog.GETQUALITY(), 2);
    dialog.SETIMAGEWIDTH(40);
    dialog.SETIMAGEHEIGHT(20);
    dialog.begin();
    dialog.widthPercentChanged(50);
    // The fields are width percent, width pixels, height percent and height pixels. 50 percent of
    // 40 by 20 gives 20 by 10.
    EXPECT_EQ(dialog.FILLINDATA(), (RResizeFields{50, 20, 50, 10}));
    // The new corner is only a pending choice; GETCORNER gives it after end(true).
    dialog.NEWCORNER = 3;
    dialog.end(true);
    EXPECT_EQ(dialog.GETIMAGEWIDTH(), 20);
    EXPECT_EQ(dialog.GETIMAGEHEIGHT(), 10);
    EXPECT_EQ(dialog.GETCORNER(), 3);

    // Without the aspect kept, a height in pixels changes the height's scale alone.
    dialog.SETIMAGEWIDTH(40);
    dialog.SETIMAGEHEIGHT(20);
    dialog.begin();
    dialog.keepAspectChanged(false);
    dialog.heightPixelsChanged(30);
    // 30 pixels from a height of 20 is a scale of 1.5, shown as 150 percent, while the width stays
    // at 100.
    EXPECT_DOUBLE_EQ(dialog.YSCALE, 1.5);
    EXPECT_EQ(dialog.FILLINDATA(), (RResizeFields{100, 40, 150, 30}));
    dialog.NEWQUALITY = 5;
    dialog.end(false);
    EXPECT_EQ(dialog.GETIMAGEHEIGHT(), 20);
    EXPECT_EQ(dialog.GETQUALITY(), 2);
    // Still the corner accepted in the first use, since a cancel goes back to the last accepted
    // values and not to the defaults.
    EXPECT_EQ(dialog.GETCORNER(), 3);
    // Keeping the aspect again gives the height the width's scale; sides are at least 1.
    dialog.begin();
    dialog.widthPixelsChanged(10);
    dialog.keepAspectChanged(true);
    // 10 of 40 pixels is 25 percent. Turning the aspect on gives the height the same scale, so 20
    // becomes 5.
    EXPECT_EQ(dialog.FILLINDATA(), (RResizeFields{25, 10, 25, 5}));
    dialog.SETIMAGEWIDTH(0);
    EXPECT_EQ(dialog.GETIMAGEWIDTH(), 1);
}

TEST(GradientDialog, CancelPutsTheValuesBack)
{
    CGradientDialog dialog;
    EXPECT_EQ(dialog.COLOR1, 0xFFFFFF);
    EXPECT_EQ(dialog.COLOR2, 0);
    dialog.begin();
    dialog.COLOR1 = kRed;
    dialog.COLOR2 = kGreen;
    dialog.KIND = 4;
    dialog.end(false);
    EXPECT_EQ(dialog.COLOR1, 0xFFFFFF);
    // The cancel restores the values from before begin, so the kind 4 chosen in between is gone.
    EXPECT_EQ(dialog.KIND, 0);
    dialog.begin();
    dialog.KIND = 3;
    dialog.end(true);
    EXPECT_EQ(dialog.KIND, 3);
}

TEST(HueDialog, PreviewSourceKeepsTheAspectOnTheTransparentColour)
{
    // Red with a green bottom-left pixel: green is the transparent colour.
    TBitmap24 wide = BITMAP24_CREATECOLOR(300, 100, kRed);
    // The pixel is set as an RGB value, so the colour has to be converted first. Row 99 is the
    // bottom one, as rows count from the top.
    BITMAP24_SETPIXEL(*wide, 0, 99, common::COLOR_COLORTORGB(kGreen));
    TBitmap24 source = IMAGE_PREVIEWSOURCE(wide.get());
    ASSERT_NE(source, nullptr);
    // The width is cut to 128 but the height of 100 stays. Scaled by 128/300 the picture needs
    // about 43 rows, 0 to 42, and the transparent colour fills the rest.
    EXPECT_EQ(source->width(), 128);
    EXPECT_EQ(source->height(), 100);
    EXPECT_EQ(colourAt(*source, 127, 42), kRed);
    EXPECT_EQ(colourAt(*source, 127, 43), kGreen);
    // Small images are shown whole.
    TBitmap24 small = BITMAP24_CREATECOLOR(5, 7, kRed);
    // 5 by 7 is below the limit, so the pixels come back unscaled and without a border.
    EXPECT_EQ(coloursOf(*IMAGE_PREVIEWSOURCE(small.get())), coloursOf(*small));
    EXPECT_EQ(IMAGE_PREVIEWSOURCE(nullptr), nullptr);
}

TEST(HueDialog, HuesAreClampedAndCancelRestoresOnlyTheHue)
{
    CHueDialog dialog;
    dialog.SETHUE(300);
    EXPECT_EQ(dialog.GETHUE(), 255);
    dialog.SETHUE(-4);
    EXPECT_EQ(dialog.GETHUE(), 0);
    const std::pair<int, const char*> captions[] = {{0, "Set the Hue"}, {1, "Shift the Hue"}, {2, "Set the Hue Partially"}};
    for (const auto& [mode, caption] : captions) {
        dialog.begin(mode);
        EXPECT_EQ(dialog.caption(), caption);
        // Only the shifting mode adds to the hue. It therefore has its own label and shows no
        // swatch, and the panels for the old hue appear in mode 2 alone.
        EXPECT_EQ(dialog.newLabel(), mode == 1 ? "Add:" : "New:");
        EXPECT_EQ(dialog.swatchShown(), mode != 1);
        EXPECT_EQ(dialog.oldPanelsShown(), mode == 2);
        dialog.end(true);
    }
    dialog.SETHUE(40);
    dialog.begin(2);
    dialog.SETHUE(90);
    dialog.SETOLDHUE(12);
    dialog.end(false);
    EXPECT_EQ(dialog.GETHUE(), 40);
    // The old hue is not part of what a cancel restores, so the 12 set after begin remains.
    EXPECT_EQ(dialog.GETOLDHUE(), 12);
    EXPECT_EQ(CHueDialog::swatch(0), kRed);
}

TEST(HueDialog, PreviewShowsTheOperationOnGrey)
{
    CHueDialog dialog;
    // Without a test bitmap there is nothing to draw, and the result is null.
    EXPECT_EQ(dialog.DRAWPREVIEW(), nullptr);
    TBitmap24 image = BITMAP24_CREATECOLOR(4, 2, kRed);
    dialog.SETTESTBITMAP(image.get());
    dialog.begin(0);
    dialog.SETHUE(85);
    TBitmap24 preview = dialog.DRAWPREVIEW();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width(), 128);
    // The picture covers only 4 by 2 pixels at the top left, so 5, 5 lies outside it and shows the
    // grey ground.
    EXPECT_EQ(colourAt(*preview, 5, 5), IMAGE_PREVIEWGREY);
    // In mode 0 the preview must match the real operation, so the same hue of 85 is applied to the
    // image and one pixel compared.
    EXPECT_EQ(colourAt(*preview, 1, 1), colourAt(*BITMAP24_SETHUE(image.get(), 85, false), 1, 1));
}

TEST(ValueDialog, OpensInTheMiddleEveryTime)
{
    CValueDialog dialog;
    dialog.SETVALUE(300);
    dialog.SETSATURATION(-2);
    EXPECT_EQ(dialog.GETVALUE(), 255);
    EXPECT_EQ(dialog.GETSATURATION(), 0);
    // Resets both values to the middle whatever was set before, here the clamped 255 and 0.
    dialog.begin();
    EXPECT_EQ(dialog.GETVALUE(), 127);
    EXPECT_EQ(dialog.GETSATURATION(), 127);
    EXPECT_EQ(dialog.DRAWPREVIEW(), nullptr);
    TBitmap24 image = BITMAP24_CREATECOLOR(3, 3, 0x336699);
    dialog.SETTESTBITMAP(image.get());
    dialog.SETVALUE(0);
    // Value 0 makes the picture black. Pixel 2, 2 is the last one of the 3 by 3 image, and 3, 3 is
    // the first on the grey beyond it.
    EXPECT_EQ(colourAt(*dialog.DRAWPREVIEW(), 2, 2), 0);
    EXPECT_EQ(colourAt(*dialog.DRAWPREVIEW(), 3, 3), IMAGE_PREVIEWGREY);
}

}  // namespace
