// Font_Form_test.cpp: the font window's rules without widgets: the character range whose
// ends never cross, the presets, the stand-in for a font the system does not list, and the
// question on closing.
#include "Forms/Font/Font_Form.h"

#include <gtest/gtest.h>

#include "support/EditorImages.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;

namespace {

// Tests CFontProperties without a window, on fonts added to emptied resource lists. The setters
// write straight into the font and return whether anything changed, and such a change also raises
// ISCHANGED and FONTS.CHANGED. The family list is passed in by each test, so results do not depend
// on the fonts installed. CLOSEQUERY ends the edit and decides whether the font keeps the changes
// or gets its earlier state back.
class FontForm : public testing_support::CEmptyResourceLists {
protected:
    std::int32_t addFont(std::int32_t first, std::int32_t last)
    {
        const std::int32_t id = FONT_ADD();
        FONT_SETNAME(id, "title");
        FONT_DATA(id)->S_FIRST = first;
        FONT_DATA(id)->S_LAST = last;
        // Cleared last, so that a flag seen later comes from the window and not from this setup.
        FONTS.CHANGED = false;
        return id;
    }
    testing_support::CScopedDialogs dialogs;
};

TEST_F(FontForm, RangeEndsNeverCrossAndPresetsSetFirstThenLast)
{
    // Selects which setter a case calls; value is then either the new end of the range or a
    // preset's index.
    enum TEnd { First, Last, Preset };
    const struct {
        std::int32_t first, last;
        TEnd end;
        std::int32_t value;  // a preset's index
        std::int32_t wantFirst, wantLast;
        bool changed;
    } cases[] = {
        {48, 57, Preset, int(TFontRange::Letters), 65, 122, true},
        {65, 122, Preset, int(TFontRange::Digits), 48, 57, true},
        {10, 20, Preset, int(TFontRange::All), 0, 255, true},
        {32, 127, Preset, int(TFontRange::Normal), 32, 127, false},
        {32, 127, First, 200, 200, 200, true},
        {32, 127, Last, 20, 20, 20, true},
        {32, 127, First, 100, 100, 127, true},
        {32, 127, First, 32, 32, 127, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " " << int(c.end) << " " << c.value);
        const std::int32_t id = addFont(c.first, c.last);
        CFontProperties window(id, {"DejaVu Sans"});
        // For example, a first of 200 on 32..127 drags the last along to 200..200, and a last of
        // 20 drags the first down to 20..20. A first of 100 stays below 127 and leaves the last
        // alone.
        const bool changed = c.end == First  ? window.FIRSTVALUE(c.value)
                             : c.end == Last ? window.LASTVALUE(c.value)
                                             : window.PRESET(TFontRange(c.value));
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(FONT_DATA(id)->S_FIRST, c.wantFirst);
        EXPECT_EQ(FONT_DATA(id)->S_LAST, c.wantLast);
        // Normal on 32..127 and a first of 32 set what is already there, so neither the window nor
        // the font list may count as changed.
        EXPECT_EQ(window.ISCHANGED(), c.changed);
        EXPECT_EQ(FONTS.CHANGED, c.changed);
    }
}

TEST_F(FontForm, AFontTheSystemDoesNotListShowsArialOrTheFirstFamily)
{
    // Tried in order: the font's own name if listed, then Arial, then the first family, and empty
    // text when there are no families.
    const struct {
        const char* name;
        std::vector<std::string> families;
        const char* shown;
    } cases[] = {
        {"Serif X", {"Arial", "Bree", "Serif X"}, "Serif X"},
        {"Gone", {"Arial", "Bree"}, "Arial"},
        {"Gone", {"Bree", "Cale"}, "Bree"},
        {"Gone", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FONT_SHOWNNAME(c.name, c.families), c.shown);
    }
    const std::int32_t id = addFont(32, 127);
    FONT_DATA(id)->S_NAME = "Gone";
    CFontProperties window(id, {"Bree", "Cale"});
    EXPECT_EQ(window.SHOWNNAME(), "Bree");
    // The substitute is for display; the stored name stays until a family is picked.
    EXPECT_EQ(FONT_DATA(id)->S_NAME, "Gone");
    EXPECT_FALSE(window.ISCHANGED());
    // Picking a family stores it; picking the same again changes nothing.
    EXPECT_TRUE(window.FONTNAME("Cale"));
    EXPECT_FALSE(window.FONTNAME("Cale"));
    EXPECT_EQ(FONT_DATA(id)->S_NAME, "Cale");
}

TEST_F(FontForm, ClosingAsksByNameAndNoPutsTheFontBack)
{
    const std::int32_t id = addFont(32, 127);
    {
        CFontProperties window(id, {});
        EXPECT_TRUE(window.NAMECHANGED("heading"));
        EXPECT_TRUE(window.SIZE(20));
        EXPECT_TRUE(window.BOLD(true));
        EXPECT_TRUE(window.ITALIC(true));
        // Setting the value it already has reports no change.
        EXPECT_FALSE(window.ITALIC(true));
        // OK asks nothing.
        EXPECT_TRUE(window.CLOSEQUERY(true));
        EXPECT_TRUE(dialogs->messageTexts().empty());
        // Cancel refuses the close and leaves the edits in place; No, on the second try, allows it
        // and restores the font.
        dialogs->answers = {common::TDialogButton::Cancel, common::TDialogButton::No};
        EXPECT_FALSE(window.CLOSEQUERY(false));
        EXPECT_EQ(FONT_NAME(id), "heading");
        EXPECT_TRUE(window.CLOSEQUERY(false));
    }
    // Both questions use the edited name, because the old one returns only after the second is
    // answered.
    EXPECT_EQ(dialogs->messageTexts(),
              (std::vector<std::string>{"Save the changes to heading?", "Save the changes to heading?"}));
    const CFont& font = *FONT_DATA(id);
    EXPECT_EQ(FONT_NAME(id), "title");
    // 12 is the size the font had before the window was made, as addFont leaves the size alone.
    EXPECT_EQ(font.S_SIZE, 12);
    EXPECT_FALSE(font.S_BOLD);
    EXPECT_FALSE(font.S_ITALIC);
}

}  // namespace
