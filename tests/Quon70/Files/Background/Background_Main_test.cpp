// The backgrounds' registry: the section, backgrounds added and replaced from files, copies.
#include "Background/Background_Main.h"

#include <gtest/gtest.h>

#include "GameWriter/GameWriter.h"
#include "support/PictureFixtures.h"
#include "support/ScratchFolder.h"

namespace {

using namespace quon;
using gamewriter::RSlot;

// Loads a small registry section and then adds, replaces, duplicates and assigns backgrounds by
// index. backgroundBytes() makes a 4 by 3 record without an image, and loadBackgrounds() wraps
// such records in a section and loads it. The registry is global, so each step of the test depends
// on the indexes the earlier ones left.
gamewriter::Bytes backgroundBytes(std::int32_t version = 543)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(4);
    s.WRITEINTEGER(3);
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(false);
    return s.bytes();
}

bool loadBackgrounds(const std::vector<std::optional<RSlot>>& slots)
{
    common::CStream s(gamewriter::RegistrySection(400, slots));
    return BACKGROUND_LOAD(s);
}

class BackgroundRegistryTest : public ::testing::Test {
protected:
    // The registry outlives the fixture, so it is reset for whichever test runs next.
    void TearDown() override { BACKGROUND_INIT(); }
    testing_support::CScratchFolder folder;
};

}  // namespace

TEST_F(BackgroundRegistryTest, SectionFilesAndCopies)
{
    // The empty second slot still takes index 1 and counts towards the number, so the first added
    // background gets index 2.
    ASSERT_TRUE(loadBackgrounds({RSlot{"back", backgroundBytes()}, std::nullopt}));
    EXPECT_EQ(BACKGROUND_DATA(0)->I_W, 4);
    EXPECT_FALSE(BACKGROUND_DATA(0)->I_BITMAP.has_value());
    const std::string png = testing_support::fileWith(
        folder / "b.png", testing_support::makeQtPicture("png", 2, 1, {0xFFFFFFFF, 0x40102030}));
    // A failed add uses up no index: the number stays 2.
    EXPECT_EQ(BACKGROUND_ADD(folder / "none.png", true, false, false), -1);
    EXPECT_EQ(BACKGROUND_NUMBER(), 2);
    EXPECT_EQ(BACKGROUND_ADD(png, true, false, false), 2);
    EXPECT_EQ(BACKGROUND_NAME(2), "__newbackground2");
    EXPECT_EQ(BACKGROUND_DATA(2)->I_BITMAP->PIXEL(0, 0) >> 24, 0u);
    EXPECT_EQ(BACKGROUND_ADD_ALPHA(png, true), 3);
    // ADD_ALPHA keeps the file's own alpha of 0x40.
    EXPECT_EQ(BACKGROUND_DATA(3)->I_BITMAP->PIXEL(1, 0), 0x40102030u);
    EXPECT_FALSE(BACKGROUND_REPLACE(0, folder / "none.png", false, false, false));
    EXPECT_EQ(BACKGROUND_DATA(0)->I_W, 4);
    // Only indexes 0 to 3 exist here, so 5 is refused.
    EXPECT_FALSE(BACKGROUND_REPLACE(5, png, false, false, false));
    // An empty slot can be replaced; it gains a background but its name stays empty.
    EXPECT_TRUE(BACKGROUND_REPLACE_ALPHA(1, png, false));
    EXPECT_EQ(BACKGROUND_NAME(1), "");
    EXPECT_EQ(BACKGROUND_DUPLICATE(3), 4);
    EXPECT_EQ(BACKGROUND_DATA(4)->I_BITMAP->WORDS(), BACKGROUND_DATA(3)->I_BITMAP->WORDS());
    EXPECT_EQ(BACKGROUND_DUPLICATE(9), -1);
    EXPECT_TRUE(BACKGROUND_ASSIGN(0, 3));
    EXPECT_EQ(BACKGROUND_DATA(0)->I_W, 2);
    EXPECT_EQ(BACKGROUND_ADDEMPTY(), 5);
    EXPECT_EQ(BACKGROUND_DATA(5)->I_W, 0);
    // One record of a wrong version fails the whole section.
    EXPECT_FALSE(loadBackgrounds({RSlot{"bad", backgroundBytes(542)}}));
}
