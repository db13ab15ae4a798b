// Font_Class_test.cpp: the font settings, their record, and the game record with its
// glyph sheet as the runner builds and reads it.
#include "Font/Font_Class.h"

#include <gtest/gtest.h>

#include <random>

#include "Resource/Resource_Kinds.h"
#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/SectionRecords.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::integersOf;

namespace {

using Fonts = testing_support::CEmptyResourceLists;

// The game section of the fonts as the runner reads it; one font expected.
testing_support::RNamedRecord<common::RFontRecord> readBack()
{
    // Checks here are EXPECT rather than ASSERT because a fatal check can only return from a void
    // function, and this one returns a record.
    common::CStream game;
    EXPECT_TRUE(FONT_SAVE(game, true));
    std::vector<std::optional<testing_support::RNamedRecord<common::RFontRecord>>> read;
    EXPECT_TRUE(testing_support::readSectionRecords(game.bytes(), common::FONT_SECTION_VERSION, read));
    EXPECT_EQ(read.size(), 1u);
    // An empty list or an empty slot gives a default record, so a failed build shows up as failed
    // expectations in the caller instead of a dereference of nothing.
    return read.empty() || !read[0] ? testing_support::RNamedRecord<common::RFontRecord>{} : *read[0];
}

}  // namespace

TEST_F(Fonts, ANewFontInItsProjectSection)
{
    FONT_ADD();
    common::CStream s;
    ASSERT_TRUE(FONT_SAVE(s, false));
    // Reading starts where writing stopped, so the stream has to be rewound first.
    s.setPosition(0);
    EXPECT_EQ(s.READINTEGER(), 540);
    EXPECT_EQ(s.READINTEGER(), 1);
    EXPECT_TRUE(s.READBOOLEAN());
    EXPECT_EQ(s.READSTRING(), "font0");
    EXPECT_EQ(s.READINTEGER(), 540);
    EXPECT_EQ(s.READSTRING(), "Arial");
    // The last two values are the first and last character code, the same 32 and 127 that the game
    // record carries.
    for (const std::int32_t v : {12, 0, 0, 32, 127}) EXPECT_EQ(s.READINTEGER(), v);
    EXPECT_EQ(s.remaining(), 0);
    EXPECT_EQ(FONT_IMAGEINDEX(0), ICON_FONT);
    // Saving the project never builds a sheet.
    EXPECT_EQ(FONT_DATA(0)->S_BW, 0);
}

TEST(Font, TheRangeSettersClampOneSideEach)
{
    CFont font;
    font.SETFIRST(-5);
    font.SETLAST(300);
    EXPECT_EQ(font.S_FIRST, 0);
    EXPECT_EQ(font.S_LAST, 255);
    // Neither setter looks at the other's value: 200 and 100 both stay, so a reversed range can be
    // stored and the build has to cope with it.
    font.SETFIRST(200);
    font.SETLAST(100);
    EXPECT_EQ(font.S_FIRST, 200);
    EXPECT_EQ(font.S_LAST, 100);
}

TEST(Font, RecordsKeepTheRangeAsWrittenAndRefuseOthers)
{
    CFont font;
    font.S_NAME = "Mono";
    // The fields are set directly, since SETFIRST and SETLAST would clamp -5 to 0 and 300 to 255
    // before anything was written.
    font.S_FIRST = -5;
    font.S_LAST = 300;
    font.S_ITALIC = true;
    common::CStream s;
    font.SAVETOSTREAM(s, false);
    s.setPosition(0);
    CFont read;
    ASSERT_TRUE(read.LOADFROMSTREAM(s));
    EXPECT_EQ(read.S_FIRST, -5);
    EXPECT_EQ(read.S_LAST, 300);
    EXPECT_TRUE(read.S_ITALIC);
    EXPECT_EQ(read.S_NAME, "Mono");

    common::CStream old;
    old.WRITEINTEGER(400);
    old.setPosition(0);
    EXPECT_FALSE(read.LOADFROMSTREAM(old));
    // A refused record still resets the font: the name is the default again, not the "Mono" loaded
    // just before.
    EXPECT_EQ(read.S_NAME, "Arial");

    // The fixed seed makes a failing round repeatable. The result of each load is ignored, as
    // damaged bytes may be accepted or refused; the load only has to return.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        common::CStream in(testing_support::mutated(s.bytes(), random, round));
        CFont f;
        f.LOADFROMSTREAM(in);
    }
}

TEST_F(Fonts, TheGameSheetIsTheRunnersOwn)
{
    const std::int32_t id = FONT_ADD();
    const auto [name, read] = readBack();
    EXPECT_EQ(name, "font0");
    EXPECT_EQ(read.name, "Arial");
    EXPECT_EQ(read.first, 32);
    EXPECT_EQ(read.last, 127);
    // The printable ASCII of a 12-point face packs into the first width tried.
    EXPECT_EQ(read.sheetWidth, common::GLYPH_SHEET_START_WIDTH);
    // The build leaves the pixels in the written record only; the editor's font holds no sheet
    // bytes afterwards.
    EXPECT_EQ(FONT_DATA(id)->S_BYTES.size(), 0u);

    // The expected sheet is rendered on the spot from the same face, size and range, so the
    // comparison doesn't depend on stored pixels.
    common::RGlyphSheet sheet;
    const auto face = common::CGlyphFace::OPENNAME("Arial", 12, false, false);
    ASSERT_TRUE(common::GLYPH_RENDERSHEET(face.get(), 32, 127, false, sheet));
    EXPECT_EQ(read.sheetHeight, sheet.BH);
    EXPECT_EQ(read.sheet, sheet.BYTES);
    EXPECT_EQ(read.w['W'], sheet.W['W']);
}

TEST_F(Fonts, RangesOutsideTheCodesAndUnknownNamesStillBuild)
{
    // A range with no usable codes comes out with its last code one below its first: 300..400
    // becomes 255..254 and 100..50 becomes 100..99, while -5..300 is cut to 0..255.
    struct Case { const char* name; std::int32_t first, last, gameFirst, gameLast; };
    const Case cases[] = {
        {"No Such Font Anywhere", -5, 300, 0, 255},
        {"Arial", 300, 400, 255, 254},
        {"Arial", 100, 50, 100, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Each round has to start without fonts, because readBack expects exactly one.
        FONT_INIT();
        CFont* font = FONT_DATA(FONT_ADD());
        font->S_NAME = c.name;
        font->S_FIRST = c.first;
        font->S_LAST = c.last;
        const common::RFontRecord read = readBack().record;
        EXPECT_EQ(read.first, c.gameFirst);
        EXPECT_EQ(read.last, c.gameLast);
        // The sheet holds one byte per pixel, and this must hold for the empty ranges too.
        EXPECT_EQ(read.sheet.size(), std::size_t(read.sheetWidth) * std::size_t(read.sheetHeight));
        // The range as stored stays for the project.
        EXPECT_EQ(font->S_FIRST, c.first);
    }
}

TEST_F(Fonts, AFontTooLargeFailsTheBuildWithAMessage)
{
    testing_support::CScopedDialogs dialogs;
    CFont* font = FONT_DATA(FONT_ADD());
    font->S_SIZE = 100000;
    common::CStream game;
    EXPECT_FALSE(FONT_SAVE(game, true));
    ASSERT_EQ(dialogs->calls.size(), 1u);
    // The message gives the face name, Arial, not the resource name.
    EXPECT_EQ(dialogs->calls[0].text, "Font Arial of size 100000 is too large to build.");
    common::CStream project;
    // The same font still saves to the project, where no sheet is built.
    EXPECT_TRUE(FONT_SAVE(project, false));
}
