// Background_Form_test.cpp: the background window's rules without widgets: the tile
// grid drawn in exclusive-or, editing a background with and without an image, loading,
// handlers that store only what differs, and the question on closing.
#include "Forms/Background/Background_Form.h"

#include <gtest/gtest.h>

#include "support/EditorImages.h"
#include "support/EditorShell.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::Kept;

namespace {

// Exercises the logic behind the background window with no widgets, calling CBackgroundProperties
// as the form's handlers would. A test adds a background to emptied lists and opens the rules
// object on its id. The setters write straight into the background and return whether anything
// changed, while PICTURE and tilesShown work out their answer from the current data at each call.
// Closing then decides whether those changes stay. File and message dialogs are scripted, so an
// answer or a path has to be set before the call that needs it.
class BackgroundForm : public testing_support::CEmptyResourceLists {
protected:
    std::int32_t addBackground(int w, int h, TGraphicsColor fill)
    {
        // A width of 0 gives a background with no image, the case in which editing has to supply
        // one.
        const std::int32_t id = BACKGROUND_ADD();
        if (w > 0) {
            TBitmap24 image = BITMAP24_CREATECOLOR(w, h, fill);
            BACKGROUND_DATA(id)->ASSIGNBITMAP(image.get());
        }
        // Both flags are set last, so that a test starts from known values whatever adding and
        // assigning the image left there.
        BACKGROUND_DATA(id)->TRANSP = false;
        BACKGROUNDS.CHANGED = false;
        return id;
    }

    testing_support::CScopedDialogs dialogs;
    testing_support::CScopedEditorDialogs editorDialogs;
    Kept<bool> advanced{PREF_ADVANCED};
    Kept<std::string> folder{PREF_BACKGROUNDDIR};
};

TEST_F(BackgroundForm, TileSetsShowTheirGridInExclusiveOr)
{
    const std::int32_t id = addBackground(40, 30, 0);
    CBackground& background = *BACKGROUND_DATA(id);
    CBackgroundProperties window(id);
    // Not a tile set yet, so the picture is the plain black image.
    EXPECT_EQ(colourAt(*window.PICTURE(), 1, 1), 0u);

    EXPECT_TRUE(window.TILESET(true));
    // The field is chosen by a pointer to member, so one setter serves all the tile values.
    EXPECT_TRUE(window.TILEVALUE(&CBackground::I_TILEWIDTH, 10));
    EXPECT_TRUE(window.TILEVALUE(&CBackground::I_TILEHEIGHT, 8));
    EXPECT_TRUE(window.TILEVALUE(&CBackground::I_TILEXOFF, 1));
    EXPECT_TRUE(window.TILEVALUE(&CBackground::I_TILEHSEP, 2));
    // The same value again stores nothing and reports false.
    EXPECT_FALSE(window.TILEVALUE(&CBackground::I_TILEHSEP, 2));
    // Columns step by width 10 + separation 2 from offset 1; rows step by 8. The first tile thus
    // spans x 1 to 10, and the second in both directions ends at (22, 15).
    TBitmap24 picture = window.PICTURE();
    // Tiles start at x 1, 13, 25 and y 0, 8, 16; each outline is 10 x 8.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 0}, {10, 0}, {13, 8}, {22, 15}, {25, 16}})
        EXPECT_EQ(colourAt(*picture, x, y), 0xFFFFFFu) << x << "," << y;
    // These points lie before the offset (x 0), in the separation (x 11 and 12) and inside a tile
    // (5, 4).
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {11, 0}, {12, 4}, {5, 4}})
        EXPECT_EQ(colourAt(*picture, x, y), 0u) << x << "," << y;

    // Tiles of 2 pixels or less draw no grid.
    background.I_TILEWIDTH = 2;
    // This pixel was the white corner of the first tile a moment ago. The width was written
    // directly to the background, and the next PICTURE follows it.
    EXPECT_EQ(colourAt(*window.PICTURE(), 1, 0), 0u);
}

TEST_F(BackgroundForm, TheTilePropertiesShowInAdvancedModeForATileSet)
{
    const std::int32_t id = addBackground(8, 8, 0);
    CBackgroundProperties window(id);
    PREF_ADVANCED = true;
    EXPECT_FALSE(window.tilesShown());
    window.TILESET(true);
    EXPECT_TRUE(window.tilesShown());
    // No call tells the window of the change; tilesShown reads the preference each time, so both
    // conditions must hold at that moment.
    PREF_ADVANCED = false;
    EXPECT_FALSE(window.tilesShown());
}

TEST_F(BackgroundForm, EditingWithoutAnImageStartsOnAWhiteSquare)
{
    const std::int32_t id = addBackground(0, 0, 0);
    CBackgroundProperties window(id);
    int seenWidth = 0, seenHeight = 0;
    TGraphicsColor seen = 0;
    bool resize = false;
    // Stands in for the image editor: it notes what it is given, and its false means the edit was
    // not accepted.
    const auto decline = [&](CBitmap& image, bool allowResize, bool) {
        seenWidth = image.width();
        seenHeight = image.height();
        // The last pixel of a 64 x 64 image, so the white is seen to reach the far corner.
        seen = colourAt(image, 63, 63);
        resize = allowResize;
        return false;
    };
    EXPECT_FALSE(window.EDITBACKGROUND(decline));
    EXPECT_EQ(seenWidth, 64);
    EXPECT_EQ(seenHeight, 64);
    EXPECT_EQ(seen, 0xFFFFFFu);
    EXPECT_TRUE(resize);
    EXPECT_FALSE(window.ISCHANGED());
    // The white square was only a working image; a declined edit leaves the background with none.
    EXPECT_EQ(BACKGROUND_DATA(id)->W, 0);

    const auto paint = [](CBitmap& image, bool, bool) {
        // The editor may hand back an image of another size, and the background takes its width
        // from the result. Colours have red in the low byte, so 0x0000FF is red.
        image = *BITMAP24_CREATECOLOR(20, 10, 0x0000FF);
        return true;
    };
    EXPECT_TRUE(window.EDITBACKGROUND(paint));
    EXPECT_EQ(BACKGROUND_DATA(id)->W, 20);
    EXPECT_EQ(colourAt(*window.PICTURE(), 19, 9), 0x0000FFu);
    EXPECT_TRUE(window.ISCHANGED());
}

TEST_F(BackgroundForm, AFailedLoadKeepsTheImageAndSaysSo)
{
    testing_support::CScratchFolder scratch;
    const std::int32_t id = addBackground(6, 6, 0x00FF00);
    CBackgroundProperties window(id);
    dialogs->paths = {""};
    // An empty path means that no file was chosen: the call returns false and shows no message.
    EXPECT_FALSE(window.LOADBACKGROUND());
    dialogs->paths = {scratch / "missing.png"};
    // True says that a file was chosen, not that it loaded; the failure is told only by the
    // message.
    EXPECT_TRUE(window.LOADBACKGROUND());
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{"Failed to load the file."}));
    EXPECT_EQ(BACKGROUND_DATA(id)->W, 6);
    EXPECT_EQ(colourAt(*window.PICTURE(), 0, 0), 0x00FF00u);
    // The folder is remembered even though the file in it could not be read.
    EXPECT_EQ(PREF_BACKGROUNDDIR, scratch.path());
}

TEST_F(BackgroundForm, ClosingAfterChangesAsksAndNoRestores)
{
    const std::int32_t id = addBackground(6, 6, 0x00FF00);
    BACKGROUND_SETNAME(id, "sky");
    // Naming the background came after addBackground cleared the flag, so it is cleared again.
    BACKGROUNDS.CHANGED = false;
    {
        CBackgroundProperties window(id);
        // Smoothing is already off, so nothing is stored and the handler reports no change.
        EXPECT_FALSE(window.SMOOTH(false));
        EXPECT_TRUE(window.SMOOTH(true));
        EXPECT_TRUE(window.NAMECHANGED("sea"));
        dialogs->answers = {common::TDialogButton::No};
        // True lets the window close. The question names the background sea, its name at that
        // moment, and No then brings back sky along with the old smoothing.
        EXPECT_TRUE(window.CLOSEQUERY(false));
    }
    EXPECT_EQ(dialogs->messageTexts(), (std::vector<std::string>{"Save the changes to background sea?"}));
    EXPECT_EQ(BACKGROUND_NAME(id), "sky");
    EXPECT_FALSE(BACKGROUND_DATA(id)->I_SMOOTH);
}

}  // namespace
