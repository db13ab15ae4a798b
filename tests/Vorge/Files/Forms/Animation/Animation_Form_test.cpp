// Animation_Form_test.cpp: the sprite editor's rules without widgets: opening and
// finishing on a sprite, the status texts, undo by swapping, the File, Edit, Transform,
// Images and Animation menus with their questions and limits, placement, and the preview.
#include "Forms/Animation/Animation_Form.h"

#include <gtest/gtest.h>

#include "Sprite/Sprite_Class.h"
#include "support/EditorImages.h"
#include "support/EditorShell.h"
#include "support/PictureFixtures.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::Kept;

namespace {

// Frames told apart by their colour.
constexpr TGraphicsColor A = 0x0000FF, B = 0x00FF00, C = 0xFF0000, D = 0x00FFFF;

class SpriteEdit : public testing::Test {
protected:
    // The editor opened and shown on frames of w x h, one per colour.
    void open(const std::vector<TGraphicsColor>& colours, int w = 4, int h = 4)
    {
        for (TGraphicsColor c : colours) {
            TBitmap24 image = BITMAP24_CREATECOLOR(w, h, c);
            sprite.ADDBITMAP(image.get());
        }
        sprite.SETTRANSPARENT(false);
        editor.OPEN(sprite);
        editor.SHOWN();
    }
    std::vector<TGraphicsColor> frames() const
    {
        std::vector<TGraphicsColor> out;
        for (std::int32_t i = 0; i < editor.frameCount(); ++i)
            out.push_back(colourAt(*editor.THEANIMATION->GETBITMAP(i), 0, 0));
        return out;
    }
    void answerValues(std::vector<std::int32_t> values) { editorDialogs->numbers.push_back(std::move(values)); }

    CSprite sprite;
    CSpriteEditor editor;
    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
    Kept<std::string> spriteFolder{PREF_SPRITEDIR};
    Kept<std::string> stripFolder{PREF_STRIPDIR};
};

TEST_F(SpriteEdit, OpensWithOneEmptyFrameForASpriteWithoutImages)
{
    sprite.W = 6;
    sprite.H = 5;
    editor.OPEN(sprite);
    editor.SHOWN();
    EXPECT_EQ(editor.frameCount(), 1);
    EXPECT_EQ(editor.IMAGEINDEX, 0);
    EXPECT_EQ(editor.STATUS(), (std::array<std::string, 3>{" Frames: 1", " Size: 6 x 5", " Transparent"}));
}

TEST_F(SpriteEdit, StatusCountsFramesAndSaysTheTransparency)
{
    open({A, B, C}, 7, 3);
    EXPECT_EQ(editor.STATUS(), (std::array<std::string, 3>{" Frames: 3", " Size: 7 x 3", " Not transp."}));
}

TEST_F(SpriteEdit, DeletingTheOnlyFrameAndSavingLeavesNoSubImages)
{
    open({A});
    editor.DELETEFRAME();
    EXPECT_EQ(editor.frameCount(), 0);
    EXPECT_EQ(editor.IMAGEINDEX, -1);
    editor.SAVECHANGES = true;
    EXPECT_TRUE(editor.FINISH(sprite));
    EXPECT_EQ(sprite.NUMB, 0);
    EXPECT_EQ(editor.THEANIMATION, nullptr);
}

TEST_F(SpriteEdit, ClosingAsksAboutChangesAndOnlyYesSaves)
{
    struct RCase {
        common::TDialogButton answer;
        bool closes, saves;
    };
    for (const RCase& c : {RCase{common::TDialogButton::Yes, true, true}, RCase{common::TDialogButton::No, true, false},
                           RCase{common::TDialogButton::Cancel, false, false}}) {
        CSprite kept;
        TBitmap24 image = BITMAP24_CREATECOLOR(4, 4, A);
        kept.ADDBITMAP(image.get());
        editor.OPEN(kept);
        editor.SHOWN();
        EXPECT_TRUE(editor.CLOSEQUERY());  // nothing changed: no question
        editor.ADDEMPTY();
        dialogs->answers = {c.answer};
        EXPECT_EQ(editor.CLOSEQUERY(), c.closes);
        EXPECT_EQ(dialogs->messageTexts().back(), "Save the changes to the sprite?");
        EXPECT_EQ(editor.FINISH(kept), c.saves);
        EXPECT_EQ(kept.NUMB, c.saves ? 2 : 1);
    }
}

TEST_F(SpriteEdit, UndoSwapsSoASecondUndoRedoes)
{
    open({A, B, C});
    editor.SELECT(1);
    editor.DELETEFRAME();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A, C}));
    editor.UNDO();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A, B, C}));
    editor.UNDO();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A, C}));
    editor.UNDO();
    editor.UNDO();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A, C}));
    // Generators hand over the old frames themselves.
    editor.REVERSE();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{C, A}));
    editor.UNDO();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A, C}));
}

TEST_F(SpriteEdit, EditCommandsMoveInsertAndClear)
{
    open({A, B, C, D});
    editor.SELECT(2);
    editor.MOVELEFT();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A, C, B, D}));
    EXPECT_EQ(editor.IMAGEINDEX, 1);
    editor.MOVERIGHT();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A, B, C, D}));
    EXPECT_EQ(editor.IMAGEINDEX, 2);
    editor.CLEARFRAME();
    EXPECT_EQ(frames()[2], 0x008040u);
    editor.SELECT(-1);
    editor.INSERTEMPTY();
    EXPECT_EQ(editor.IMAGEINDEX, 0);
    EXPECT_EQ(editor.frameCount(), 5);
    editor.ADDEMPTY();
    EXPECT_EQ(editor.IMAGEINDEX, 5);
    EXPECT_TRUE(editor.ISCHANGED);
}

TEST_F(SpriteEdit, ACopiedFramePastedComesBackEqual)
{
    open({A, B});
    editor.SELECT(1);
    TBitmap24 copied = editor.COPY();
    ASSERT_NE(copied, nullptr);
    BITMAP24_SETPIXEL(*editor.THEANIMATION->GETBITMAP(1), 2, 2, common::COLOR_COLORTORGB(D));
    copied = editor.CUT();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A}));
    editor.SELECT(0);
    editor.PASTE(*copied);
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{B, A}));
    EXPECT_EQ(editor.IMAGEINDEX, 1);
    EXPECT_EQ(testing_support::coloursOf(*editor.THEANIMATION->GETBITMAP(0)), testing_support::coloursOf(*copied));
}

TEST_F(SpriteEdit, PlacementAnswersDecideTheSizes)
{
    struct RCase {
        std::int32_t place;
        bool pasted;
        int w, h;
    };
    // The frames are 4 x 4; the picture 8 x 2.
    for (const RCase& c : {RCase{PLACE_REFUSED, false, 4, 4}, RCase{0, true, 4, 4}, RCase{2, true, 4, 4},
                           RCase{4, true, 8, 2}, RCase{7, true, 8, 4}}) {
        CSprite one;
        TBitmap24 image = BITMAP24_CREATECOLOR(4, 4, A);
        one.ADDBITMAP(image.get());
        editor.OPEN(one);
        editor.SHOWN();
        int asked = 0;
        editor.dialogs.placement = [&] {
            ++asked;
            return c.place;
        };
        editor.PASTE(*BITMAP24_CREATECOLOR(8, 2, B));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(editor.frameCount(), c.pasted ? 2 : 1) << c.place;
        EXPECT_EQ(editor.THEANIMATION->I_WIDTH, c.w) << c.place;
        EXPECT_EQ(editor.THEANIMATION->I_HEIGHT, c.h) << c.place;
        EXPECT_EQ(editor.ISCHANGED, c.pasted);
    }
}

TEST_F(SpriteEdit, AddFromFileAsksThePlacementOncePerBatch)
{
    testing_support::CScratchFolder scratch;
    const auto picture = [&](const char* name, std::uint32_t argb) {
        return testing_support::fileWith(scratch / name,
                                         testing_support::makeQtPicture("png", 6, 2, std::vector<std::uint32_t>(12, argb)));
    };
    const std::string one = picture("one.png", 0xFFFF0000), two = picture("two.png", 0xFF0000FF);
    open({A, B});
    int asked = 0;
    editor.dialogs.placement = [&] {
        ++asked;
        return 4;  // new size, centred
    };
    dialogs->fileLists = {{one, two}};
    editor.ADDFROMFILE();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor.frameCount(), 4);
    EXPECT_EQ(editor.THEANIMATION->I_WIDTH, 6);
    EXPECT_EQ(editor.THEANIMATION->I_HEIGHT, 2);
    EXPECT_EQ(PREF_SPRITEDIR, scratch.path());
    editor.UNDO();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A, B}));

    // A file that cannot be added ends the batch with the command's message.
    dialogs->fileLists = {{scratch / "missing.png", one}};
    editor.ADDFROMFILE();
    EXPECT_EQ(dialogs->messageTexts().back(), "Did not load the particular file.");

    // Create from File replaces the frames by the first file's and adds the rest.
    dialogs->fileLists = {{one, two}};
    editor.CREATEFROMFILE();
    EXPECT_EQ(editor.frameCount(), 2);
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{0x0000FF, 0xFF0000}));
    EXPECT_FALSE(editor.THEANIMATION->I_TRANSPARENT);
}

TEST_F(SpriteEdit, SaveAsGifOnlySaysItIsNotThere)
{
    open({A});
    editor.SAVEASGIF();
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{"Not Implemented in the Mac OS X version yet"}));
    EXPECT_TRUE(dialogs->fileDialogs.empty());
}

TEST_F(SpriteEdit, CyclingTurnsTheFramesRound)
{
    open({A, B, C, D});
    editor.CYCLELEFT();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{B, C, D, A}));
    editor.UNDO();
    editor.CYCLERIGHT();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{D, A, B, C}));
}

TEST_F(SpriteEdit, ParameterLimitsOfTheTransforms)
{
    EXPECT_EQ(ANIMATION_ROTATEQUALITY(0), 1);
    EXPECT_EQ(ANIMATION_ROTATEQUALITY(12), 9);
    EXPECT_EQ(ANIMATION_ROTATEQUALITY(5), 5);

    // A frame with a sharp edge shows whether and how far it was blurred.
    TBitmap24 edge = BITMAP24_CREATECOLOR(12, 12, 0);
    BITMAP24_FILLRECT(*edge, 6, 0, 12, 12, 0xFFFFFF);
    sprite.ADDBITMAP(edge.get());
    sprite.SETTRANSPARENT(false);
    editor.OPEN(sprite);
    editor.SHOWN();
    answerValues({0});
    editor.BLUR();
    EXPECT_FALSE(editor.ISCHANGED);
    answerValues({20});
    editor.BLUR();
    TAnimation expected(12, 12);
    expected.SETTRANSPARENT(false);
    expected.ADD(edge.get());
    expected.BLUR(9);
    EXPECT_EQ(testing_support::coloursOf(*editor.THEANIMATION->GETBITMAP(0)),
              testing_support::coloursOf(*expected.GETBITMAP(0)));
    EXPECT_EQ(editorDialogs->calls.back().caption, "Blurring the Images");
}

TEST_F(SpriteEdit, CropKeepsTheBorderAroundWhatIsVisible)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(30, 20, 0xFFFFFF);
    BITMAP24_FILLRECT(*image, 5, 7, 15, 13, 0x0000FF);
    sprite.ADDBITMAP(image.get());
    sprite.SETTRANSPARENT(true);
    editor.OPEN(sprite);
    editor.SHOWN();
    answerValues({2});
    editor.CROP();
    EXPECT_EQ(editor.THEANIMATION->I_WIDTH, 14);
    EXPECT_EQ(editor.THEANIMATION->I_HEIGHT, 10);
}

TEST_F(SpriteEdit, AnimationMenuCountsAndTheirMinimum)
{
    open({A, B, C});
    answerValues({5});
    editor.SETLENGTH();
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A, B, C, A, B}));
    EXPECT_EQ(editorDialogs->calls.back().caption, "Animation Length");

    // Below the minimum, or cancelled: nothing.
    answerValues({1});
    editor.DISAPPEAR();
    answerValues({0});
    editor.SETLENGTH();
    editor.STRETCHSEQUENCE();  // cancelled
    EXPECT_EQ(editor.frameCount(), 5);

    editor.ADDREVERSE();
    EXPECT_EQ(editor.frameCount(), 10);
    answerValues({6, 0, 0});
    editor.TRANSLATESEQUENCE();
    EXPECT_EQ(editor.frameCount(), 6);
    answerValues({4, 360});
    editor.ROTATESEQUENCE(true);
    EXPECT_EQ(editor.frameCount(), 4);
    EXPECT_EQ(editorDialogs->calls.back().buttons, (std::vector<std::string>{"Number of frames:", "Degrees (0-360):"}));
}

TEST_F(SpriteEdit, GeneratedFramesKeepTheTransparency)
{
    open({A, B});
    editor.THEANIMATION->SETTRANSPARENT(true);
    editor.CREATEANIMATION(1, 4);
    EXPECT_EQ(frames(), (std::vector<TGraphicsColor>{A, A, B, B}));
    EXPECT_TRUE(editor.THEANIMATION->I_TRANSPARENT);
    EXPECT_TRUE(editor.ISCHANGED);
}

TEST_F(SpriteEdit, ThePreviewTakesTheFramesInTurnAtTheSpeedsInterval)
{
    EXPECT_EQ(ANIMATION_PREVIEWINTERVAL(50), 20);
    EXPECT_EQ(ANIMATION_PREVIEWINTERVAL(0), 0);
    EXPECT_EQ(ANIMATION_PREVIEWINTERVAL(-3), 0);
    open({A, B});
    std::vector<TGraphicsColor> shown;
    for (int i = 0; i < 3; ++i) shown.push_back(colourAt(*editor.PREVIEWFRAME(), 0, 0));
    EXPECT_EQ(shown, (std::vector<TGraphicsColor>{A, B, A}));
    // A transparent frame lets the preview's colour through.
    editor.THEANIMATION->SETTRANSPARENT(true);
    editor.PREVIEWCOLOR = 0x123456;
    editor.PREVIEWINDEX = 0;
    EXPECT_EQ(colourAt(*editor.PREVIEWFRAME(), 0, 0), 0x123456u);
}

TEST_F(SpriteEdit, AStripThatCannotBeWrittenSaysSo)
{
    testing_support::CScratchFolder scratch;
    open({A, B});
    dialogs->paths = {scratch / "none/strip"};
    editor.SAVEASSTRIP();
    EXPECT_EQ(dialogs->messageTexts().size(), 1u);
    dialogs->paths = {scratch / "strip"};
    editor.SAVEASSTRIP();
    EXPECT_TRUE(std::filesystem::exists(scratch / "strip.bmp"));
    EXPECT_EQ(PREF_STRIPDIR, scratch.path());
    EXPECT_EQ(dialogs->messageTexts().size(), 1u);
}

}  // namespace
