// Image_Dialogs_Qt_test.cpp: the resize, gradient, hue and value dialogs driven while they
// are open: their fields in step, what OK keeps and Cancel puts back, and their captions.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "Forms/Image/Image_GradientDialog_Qt.h"
#include "Forms/Image/Image_HueDialog_Qt.h"
#include "Forms/Image/Image_ResizeDialog_Qt.h"
#include "Forms/Image/Image_ValueDialog_Qt.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::whenOpen;

namespace {

using ResizeDialog = testing_support::CQtAppTest;
using GradientDialog = testing_support::CQtAppTest;
using HueDialog = testing_support::CQtAppTest;
using ValueDialog = testing_support::CQtAppTest;

// Opens the real Qt dialogs and works their widgets from a callback given to whenOpen, which must
// be registered before EXECUTE because that returns only once the dialog is closed. The callback
// finds fields by object name or by their position among the children, changes them, and accepts
// or rejects. The test then reads the result from the dialog object. The helper collects the spin
// boxes' values in child order, so adding or moving a field in a dialog shifts the positions used
// here.
std::vector<int> spinValues(QWidget* w)
{
    std::vector<int> out;
    for (QSpinBox* box : w->findChildren<QSpinBox*>()) out.push_back(box->value());
    return out;
}

TEST_F(ResizeDialog, HalfTheWidthWithTheAspectKept)
{
    TResizeDialog dialog;
    dialog.SETIMAGEWIDTH(40);
    dialog.SETIMAGEHEIGHT(20);
    whenOpen([](QWidget* open) {
        EXPECT_TRUE(open->findChild<QAbstractButton*>("Corner5")->isChecked());
        EXPECT_TRUE(open->findChild<QAbstractButton*>("Quality2")->isChecked());
        EXPECT_TRUE(open->findChild<QCheckBox*>()->isChecked());
        // The fields in order: width percent, width pixels, height percent, height pixels.
        EXPECT_EQ(spinValues(open), (std::vector<int>{100, 40, 100, 20}));
        // Half of 40 is 20, and with the aspect box checked the height follows: 50 percent of 20
        // is 10.
        open->findChildren<QSpinBox*>()[0]->setValue(50);
        EXPECT_EQ(spinValues(open), (std::vector<int>{50, 20, 50, 10}));
        qobject_cast<QDialog*>(open)->accept();
    });
    ASSERT_TRUE(dialog.EXECUTE());
    EXPECT_EQ(dialog.GETIMAGEWIDTH(), 20);
    EXPECT_EQ(dialog.GETIMAGEHEIGHT(), 10);

    // Cancel keeps the size, anchor and quality of before.
    whenOpen([](QWidget* open) {
        open->findChild<QAbstractButton*>("Corner3")->click();
        open->findChild<QAbstractButton*>("Quality5")->click();
        // Index 3 is the height in pixels. The change is dropped with the reject, so the height
        // stays at the 10 accepted before.
        open->findChildren<QSpinBox*>()[3]->setValue(30);
        qobject_cast<QDialog*>(open)->reject();
    });
    EXPECT_FALSE(dialog.EXECUTE());
    EXPECT_EQ(dialog.GETIMAGEHEIGHT(), 10);
    EXPECT_EQ(dialog.GETCORNER(), 5);
    EXPECT_EQ(dialog.GETQUALITY(), 2);
    // The one dialog is kept between uses.
    EXPECT_EQ(&RESIZEDIALOG(), &RESIZEDIALOG());
}

TEST_F(GradientDialog, CancelPutsTheColoursAndKindBack)
{
    testing_support::CScopedEditorDialogs editorDialogs;
    // Answers for the two colour buttons, taken in the order they are clicked.
    editorDialogs->choices = {0x0000FF, 0x00FF00};
    TGradientDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Gradient Fill");
    whenOpen([](QWidget* open) {
        const QList<QToolButton*> buttons = open->findChildren<QToolButton*>();
        // The colour buttons are told from the kind buttons by their tool tip.
        for (QToolButton* b : buttons)
            if (b->toolTip().startsWith("Click here")) b->click();
        // Picks another kind, so that the cancel has a kind to put back as well as two colours.
        buttons[4]->click();
        qobject_cast<QDialog*>(open)->reject();
    });
    EXPECT_FALSE(dialog.EXECUTE());
    EXPECT_EQ(dialog.values.COLOR1, 0xFFFFFF);
    EXPECT_EQ(dialog.values.COLOR2, 0);
    EXPECT_EQ(dialog.values.KIND, 0);
    whenOpen([](QWidget* open) {
        // The kind buttons come first among the tool buttons, so the one at index 2 gives kind 2.
        open->findChildren<QToolButton*>()[2]->click();
        qobject_cast<QDialog*>(open)->accept();
    });
    EXPECT_TRUE(dialog.EXECUTE());
    EXPECT_EQ(dialog.values.KIND, 2);
}

TEST_F(HueDialog, CaptionsByModeAndCancelRestoresTheHue)
{
    THueDialog dialog;
    dialog.SETHUE(300);
    // The hue is held within 0 to 255, so 300 ends at the top of the slider and -4 below at its
    // bottom.
    EXPECT_EQ(dialog.findChildren<QSlider*>()[0]->value(), 255);
    dialog.SETHUE(-4);
    EXPECT_EQ(dialog.findChildren<QSlider*>()[0]->value(), 0);
    const std::pair<int, QString> modes[] = {{0, "Set the Hue"}, {1, "Shift the Hue"}, {2, "Set the Hue Partially"}};
    for (const auto& [mode, caption] : modes) {
        // The caption is captured under a new name binding because C++17 does not let a lambda
        // capture a structured binding directly.
        whenOpen([caption = caption](QWidget* open) {
            EXPECT_EQ(open->windowTitle(), caption);
            qobject_cast<QDialog*>(open)->accept();
        });
        EXPECT_TRUE(dialog.EXECUTE(mode));
    }
    TBitmap24 image = BITMAP24_CREATECOLOR(300, 100, 0x0000FF);
    // Only a raw pointer is handed over; image keeps the bitmap and lives until the end of the
    // test, past the dialog's use of it.
    dialog.SETTESTBITMAP(image.get());
    whenOpen([](QWidget* open) {
        const QList<QSlider*> bars = open->findChildren<QSlider*>();
        bars[0]->setValue(90);
        bars[1]->setValue(30);
        bool previewed = false;
        // The preview is recognised by its width of 128. Labels without a picture have a pixmap of
        // width 0.
        for (QLabel* label : open->findChildren<QLabel*>())
            previewed = previewed || label->pixmap().width() == 128;
        EXPECT_TRUE(previewed);
        qobject_cast<QDialog*>(open)->reject();
    });
    EXPECT_FALSE(dialog.EXECUTE(2));
    // Back to the 0 that SETHUE(-4) left, not to the 90 of the slider.
    EXPECT_EQ(dialog.GETHUE(), 0);
    // Cancel does not touch the old hue, so the second slider's 30 stays.
    EXPECT_EQ(dialog.GETOLDHUE(), 30);
}

TEST_F(ValueDialog, OpensAtTheMiddleEveryTime)
{
    TValueDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Change the Value and Saturation");
    // The second round matters: 12 was accepted in the first, and the slider must still open at
    // 127.
    for (int round = 0; round < 2; ++round) {
        whenOpen([](QWidget* open) {
            const QList<QSlider*> bars = open->findChildren<QSlider*>();
            EXPECT_EQ(bars[0]->value(), 127);
            EXPECT_EQ(bars[1]->value(), 127);
            bars[0]->setValue(12);
            qobject_cast<QDialog*>(open)->accept();
        });
        EXPECT_TRUE(dialog.EXECUTE());
        // The accepted value can be read until the next opening sets it back to the middle.
        EXPECT_EQ(dialog.GETVALUE(), 12);
    }
    dialog.SETSATURATION(400);
    // Saturation is limited to 255 in the same way as the hue.
    EXPECT_EQ(dialog.GETSATURATION(), 255);
}

}  // namespace
