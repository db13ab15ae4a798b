// Sprite_Form_test.cpp: the sprite window's rules without widgets: handlers that store
// only what differs, the origin and box, stepping through the sub-images, the picture
// with its exclusive-or cross and box, loading, and the question on closing.
#include "Forms/Sprite/Sprite_Form.h"

#include <gtest/gtest.h>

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

constexpr TGraphicsColor kRed = 0x0000FF, kBlue = 0xFF0000;

class SpriteForm : public testing_support::CEmptyResourceLists {
protected:
    // A sprite of COUNT w x h sub-images of one colour each, in slot 0.
    std::int32_t addSprite(int w, int h, int count, TGraphicsColor fill = kRed)
    {
        const std::int32_t id = SPRITE_ADD();
        CSprite& sprite = *SPRITE_DATA(id);
        sprite.TRANSP = false;
        for (int i = 0; i < count; ++i) {
            TBitmap24 image = BITMAP24_CREATECOLOR(w, h, fill + TGraphicsColor(i));
            sprite.ADDBITMAP(image.get());
        }
        SPRITES.CHANGED = false;
        return id;
    }

    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
    Kept<bool> advanced{PREF_ADVANCED};
    Kept<bool> origin{PREF_SPRITEORIGIN};
    Kept<std::string> folder{PREF_SPRITEDIR};
};

TEST_F(SpriteForm, CenterHalvesTheSizeAndEditsCountOnlyWhenTheyDiffer)
{
    const std::int32_t id = addSprite(33, 20, 1);
    CSpriteProperties window(id);
    EXPECT_FALSE(window.ORIGINX(0));
    EXPECT_FALSE(window.NAMECHANGED(SPRITE_NAME(id)));
    EXPECT_FALSE(window.TRANSPARENT(false));
    EXPECT_FALSE(window.ISCHANGED());
    window.CENTER();
    EXPECT_EQ(window.THESPRITE->XORIG, 16);
    EXPECT_EQ(window.THESPRITE->YORIG, 10);
    EXPECT_TRUE(window.ISCHANGED());
    EXPECT_TRUE(SPRITES.CHANGED);
}

TEST_F(SpriteForm, SteppingShowsPreviousAndNextOnlyWhereTheyLead)
{
    PREF_ADVANCED = false;
    const std::int32_t id = addSprite(4, 4, 2);
    CSpriteProperties window(id);
    EXPECT_TRUE(window.steppingShown());
    EXPECT_FALSE(window.previousShown());
    EXPECT_TRUE(window.nextShown());
    window.NEXT();
    EXPECT_EQ(window.IMGNUMB, 1);
    EXPECT_TRUE(window.previousShown());
    EXPECT_FALSE(window.nextShown());
    window.NEXT();
    EXPECT_EQ(window.IMGNUMB, 1);
    EXPECT_EQ(colourAt(*window.PICTURE(), 0, 0), kRed + 1);

    // Without sub-images there is nothing to step through or show.
    CSpriteProperties empty(addSprite(4, 4, 0));
    EXPECT_FALSE(empty.steppingShown());
    EXPECT_FALSE(empty.previousShown());
    EXPECT_FALSE(empty.nextShown());
    EXPECT_EQ(empty.PICTURE(), nullptr);
}

TEST_F(SpriteForm, ThePictureCrossesTheOriginAndOutlinesTheBoxInExclusiveOr)
{
    const std::int32_t id = addSprite(80, 80, 1, 0);
    CSprite& sprite = *SPRITE_DATA(id);
    sprite.XORIG = 40;
    sprite.YORIG = 40;
    sprite.BBOXMODE = BBOX_MANUAL;
    sprite.BBOX = {5, 6, 20, 30};  // left, top, right, bottom
    CSpriteProperties window(id);

    PREF_ADVANCED = true;
    PREF_SPRITEORIGIN = false;
    EXPECT_EQ(colourAt(*window.PICTURE(), 40, 40), 0u);
    PREF_SPRITEORIGIN = true;
    const TBitmap24 picture = window.PICTURE();
    EXPECT_EQ(colourAt(*picture, 8, 40), 0xFFFFFFu);   // the cross reaches 32 each way
    EXPECT_EQ(colourAt(*picture, 7, 40), 0u);
    EXPECT_EQ(colourAt(*picture, 40, 71), 0xFFFFFFu);  // a pen line leaves its end out
    EXPECT_EQ(colourAt(*picture, 40, 72), 0u);
    EXPECT_EQ(colourAt(*picture, 5, 6), 0xFFFFFFu);    // the box's corners, both inside it
    EXPECT_EQ(colourAt(*picture, 20, 30), 0xFFFFFFu);
    EXPECT_EQ(colourAt(*picture, 21, 30), 0u);
    EXPECT_EQ(colourAt(*picture, 12, 12), 0u);
    // Where the cross and the box meet, exclusive-or turns the pixel back.
    sprite.XORIG = 10;
    sprite.YORIG = 40;
    EXPECT_EQ(colourAt(*window.PICTURE(), 10, 30), 0u);
    EXPECT_EQ(colourAt(*window.PICTURE(), 10, 31), 0xFFFFFFu);

    PREF_ADVANCED = false;
    EXPECT_EQ(colourAt(*window.PICTURE(), 5, 6), 0u);
}

// The picture shows what the game draws: a transparent sprite's colour of its bottom-left
// pixel lets the checker through, everything else stays; without transparency all of it
// shows.
TEST_F(SpriteForm, ThePictureOfATransparentSpriteShowsTheCheckerThroughItsTransparentColour)
{
    // A block whose bottom-left pixel is its own colour, with a line of mortar across.
    const std::int32_t id = addSprite(20, 20, 1, kRed);
    CSprite& sprite = *SPRITE_DATA(id);
    TBitmap24 block = BITMAP24_CREATECOLOR(20, 20, kRed);
    for (int x = 0; x < 20; ++x) BITMAP24_SETPIXEL(*block, x, 5, TRGB{0xFF, 0, 0});
    sprite.CLEARIMAGES();
    sprite.ADDBITMAP(block.get());
    CSpriteProperties window(id);
    PREF_ADVANCED = false;

    EXPECT_EQ(colourAt(*window.PICTURE(), 0, 19), kRed);
    ASSERT_TRUE(window.TRANSPARENT(true));
    const TBitmap24 picture = window.PICTURE();
    EXPECT_EQ(colourAt(*picture, 0, 0), SPRITE_CHECKERLIGHT);
    EXPECT_EQ(colourAt(*picture, SPRITE_CHECKERSIDE, 0), SPRITE_CHECKERDARK);
    EXPECT_EQ(colourAt(*picture, SPRITE_CHECKERSIDE, SPRITE_CHECKERSIDE), SPRITE_CHECKERLIGHT);
    EXPECT_EQ(colourAt(*picture, 3, 5), kBlue);
    ASSERT_TRUE(window.TRANSPARENT(false));
    EXPECT_EQ(colourAt(*window.PICTURE(), 0, 0), kRed);
}

TEST_F(SpriteForm, ThePictureMovesTheOriginOnlyWhenItShowsIt)
{
    const std::int32_t id = addSprite(40, 40, 1);
    CSpriteProperties window(id);
    PREF_ADVANCED = true;
    PREF_SPRITEORIGIN = false;
    EXPECT_FALSE(window.PICTUREMOUSE(7, 9));
    PREF_SPRITEORIGIN = true;
    EXPECT_TRUE(window.PICTUREMOUSE(7, 9));
    EXPECT_FALSE(window.PICTUREMOUSE(7, 9));
    EXPECT_EQ(window.THESPRITE->XORIG, 7);
    EXPECT_EQ(window.THESPRITE->YORIG, 9);
}

TEST_F(SpriteForm, BoxModesComputeTheBoxAndManualKeepsItAsTheStart)
{
    const std::int32_t id = addSprite(10, 10, 1);
    CSprite& sprite = *SPRITE_DATA(id);
    sprite.BBOXMODE = BBOX_MANUAL;
    sprite.BBOX = {1, 2, 3, 4};
    CSpriteProperties window(id);
    EXPECT_TRUE(window.BBOXMODE(BBOX_FULL));
    EXPECT_EQ(sprite.BBOX.left, 0);
    EXPECT_EQ(sprite.BBOX.right, 9);
    EXPECT_EQ(sprite.BBOX.bottom, 9);
    EXPECT_TRUE(window.BBOXMODE(BBOX_MANUAL));
    EXPECT_EQ(sprite.BBOX.right, 9);
    EXPECT_TRUE(window.BBOXEDGE(TBoxEdge::Right, 5));
    EXPECT_FALSE(window.BBOXEDGE(TBoxEdge::Right, 5));
    EXPECT_EQ(sprite.BBOX.right, 5);
    EXPECT_EQ(sprite.BBOX.left, 0);
}

TEST_F(SpriteForm, LoadingTakesThePictureOrSaysItFailed)
{
    testing_support::CScratchFolder scratch;
    const std::string good = testing_support::fileWith(
        scratch / "ship.png", testing_support::makeQtPicture("png", 3, 2, std::vector<std::uint32_t>(6, 0xFF00FF00)));
    const std::int32_t id = addSprite(4, 4, 2);
    CSpriteProperties window(id);
    window.NEXT();

    dialogs->paths = {""};
    EXPECT_FALSE(window.LOADSPRITE());
    EXPECT_FALSE(window.ISCHANGED());

    dialogs->paths = {scratch / "missing.png"};
    EXPECT_FALSE(window.LOADSPRITE());
    EXPECT_EQ(dialogs->messageTexts().back(), "Failed to load the file.");
    EXPECT_EQ(PREF_SPRITEDIR, scratch.path());

    dialogs->paths = {good};
    EXPECT_TRUE(window.LOADSPRITE());
    EXPECT_EQ(window.THESPRITE->NUMB, 1);
    EXPECT_EQ(window.THESPRITE->W, 3);
    EXPECT_EQ(window.IMGNUMB, 0);
    // The dialog starts in the folder kept when it exists.
    EXPECT_EQ(dialogs->fileDialogs.back().folder, scratch.path());
}

TEST_F(SpriteForm, ClosingAfterChangesAsksWithTheCurrentNameAndNoRestores)
{
    const std::int32_t id = addSprite(4, 4, 2);
    SPRITE_SETNAME(id, "ship");
    SPRITES.CHANGED = false;
    {
        CSpriteProperties window(id);
        EXPECT_TRUE(window.CLOSEQUERY(false));  // nothing changed: no question
        EXPECT_TRUE(window.NAMECHANGED("boat"));
        window.CENTER();
        EXPECT_TRUE(window.TRANSPARENT(true));
        window.THESPRITE->CLEARIMAGES();
        EXPECT_TRUE(window.CLOSEQUERY(true));  // OK asks nothing
        dialogs->answers = {common::TDialogButton::Cancel, common::TDialogButton::No};
        EXPECT_FALSE(window.CLOSEQUERY(false));
        EXPECT_TRUE(window.CLOSEQUERY(false));
    }
    EXPECT_EQ(dialogs->messageTexts(),
              (std::vector<std::string>{"Save the changes to sprite boat?", "Save the changes to sprite boat?"}));
    const CSprite& sprite = *SPRITE_DATA(id);
    EXPECT_EQ(SPRITE_NAME(id), "ship");
    EXPECT_EQ(sprite.NUMB, 2);
    EXPECT_EQ(sprite.XORIG, 0);
    EXPECT_FALSE(sprite.TRANSP);

    // A save meanwhile clears the list's flag: closing no longer asks.
    CSpriteProperties again(id);
    again.CENTER();
    SPRITES.CHANGED = false;
    EXPECT_TRUE(again.CLOSEQUERY(false));
}

}  // namespace
