// Font_Form_Qt_test.cpp: the font window offscreen: the system's families, a font the
// system lacks, the range buttons, the preview drawn with the game's glyphs, and closing.
#include "Forms/Font/Font_Form_Qt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "Resource/Resource_Kinds.h"
#include "support/QtDialogTest.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;

namespace {

// Opens the font window on a freshly added font and checks that widget changes reach FONT_DATA at
// once and that the preview follows. The font lives in the global font list and is found by its
// id, while the fixture owns the window. Each open adds another font and makes it the current id.
// Closing by the window's close asks first and can put the font back; OK keeps it.
class FontForm : public testing_support::CQtAppTest {
protected:
    void SetUp() override { RESOURCELISTS_INIT(); }
    void TearDown() override
    {
        // The window goes before the lists are emptied, because it works on a font held in them.
        form.reset();
        RESOURCELISTS_INIT();
    }
    TFontForm& open(const std::string& family)
    {
        id = FONT_ADD();
        FONT_SETNAME(id, "title");
        FONT_DATA(id)->S_NAME = family;
        // Adding and naming the font count as changes themselves, so the flag is cleared before
        // the window opens.
        FONTS.CHANGED = false;
        form = std::make_unique<TFontForm>(id);
        return *form;
    }
    // Rows of the preview holding ink.
    static int inkRows(const QLabel& panel)
    {
        const QImage picture = panel.pixmap().toImage();
        int rows = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (QColor(picture.pixel(x, y)) == QColor(Qt::black)) {
                    ++rows;
                    // One black pixel is enough; without the break a row would be counted once per
                    // pixel.
                    break;
                }
        return rows;
    }
    testing_support::CScopedDialogs dialogs;
    std::unique_ptr<TFontForm> form;
    std::int32_t id = -1;
};

TEST_F(FontForm, TheListHoldsTheSystemFamiliesAndAMissingFontChangesNothing)
{
    TFontForm& f = open("No Such Face 42");
    const std::vector<std::string> families = common::FONT_FAMILIES();
    ASSERT_EQ(f.FONTLIST->count(), int(families.size()));
    EXPECT_EQ(f.windowTitle(), "Font Properties");
    const bool hasArial = std::find(families.begin(), families.end(), "Arial") != families.end();
    EXPECT_EQ(f.FONTLIST->currentText().toStdString(), hasArial ? "Arial" : families.front());
    // The window shows a substitute, but the font keeps the name it was given, so merely opening
    // it on a system without the font loses nothing.
    EXPECT_EQ(FONT_DATA(id)->S_NAME, "No Such Face 42");
    EXPECT_FALSE(f.rules().ISCHANGED());
    EXPECT_FALSE(FONTS.CHANGED);
    // Choosing a family stores it.
    f.FONTLIST->setCurrentIndex(f.FONTLIST->findText("DejaVu Sans Mono"));
    EXPECT_EQ(FONT_DATA(id)->S_NAME, "DejaVu Sans Mono");
    EXPECT_TRUE(FONTS.CHANGED);
}

TEST_F(FontForm, LettersOnTheDigitsRangeEndsOnTheLetters)
{
    TFontForm& f = open("DejaVu Sans");
    f.DIGITSBTN->click();
    EXPECT_EQ(f.FIRSTVALUE->value(), 48);
    EXPECT_EQ(f.LASTVALUE->value(), 57);
    // Coming from 48..57, the new first of 65 passes the old last and pushes it to 65; setting the
    // last then gives 122. Both spin boxes and the font must end on the same pair.
    f.LETTERSBTN->click();
    EXPECT_EQ(f.FIRSTVALUE->value(), 65);
    EXPECT_EQ(f.LASTVALUE->value(), 122);
    EXPECT_EQ(FONT_DATA(id)->S_FIRST, 65);
    EXPECT_EQ(FONT_DATA(id)->S_LAST, 122);
    // The first end pushes the last before it.
    f.FIRSTVALUE->setValue(200);
    EXPECT_EQ(f.LASTVALUE->value(), 200);
    EXPECT_EQ(FONT_DATA(id)->S_LAST, 200);
}

TEST_F(FontForm, ThePreviewIsDrawnWithTheGlyphsAndFollowsTheSize)
{
    TFontForm& f = open("DejaVu Sans");
    const int small = inkRows(*f.EXAMPLEPANEL);
    EXPECT_GT(small, 5);
    f.SIZEVALUE->setValue(30);
    EXPECT_EQ(FONT_DATA(id)->S_SIZE, 30);
    // Comparing two sizes avoids fixed pixel counts, which depend on how the system draws the
    // font.
    EXPECT_GT(inkRows(*f.EXAMPLEPANEL), small + 10);
}

TEST_F(FontForm, NoAfterARenameRestoresTheNameAndOkAsksNothing)
{
    TFontForm& f = open("DejaVu Sans");
    f.NAMEEDIT->setText("heading");
    f.BOLDCHECK->click();
    // The new name is in force while typing, before any question, so No has to undo it.
    EXPECT_EQ(FONT_NAME(id), "heading");
    dialogs->answers = {common::TDialogButton::No};
    f.close();
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{"Save the changes to heading?"}));
    EXPECT_EQ(FONT_NAME(id), "title");
    EXPECT_FALSE(FONT_DATA(id)->S_BOLD);

    // The first window is destroyed and its recorded question cleared, so that the check after OK
    // sees only what the second window asked.
    form.reset();
    dialogs->calls.clear();
    TFontForm& g = open("DejaVu Sans");
    g.ITALICCHECK->click();
    g.OKBTN->click();
    EXPECT_TRUE(dialogs->messageTexts().empty());
    EXPECT_TRUE(FONT_DATA(id)->S_ITALIC);
}

}  // namespace
