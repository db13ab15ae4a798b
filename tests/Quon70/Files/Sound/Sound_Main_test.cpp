// The sounds' registry: holes, names, find, add, replace and delete.
#include <gtest/gtest.h>

#include "GameWriter/GameWriter.h"
#include "Sound/Sound_Main.h"
#include "support/ScratchFolder.h"
#include "support/SoundFiles.h"

namespace {

using namespace quon;
using gamewriter::RSlot;

// Loads sections made by the GameWriter helpers into the sound registry and checks its lookups and
// run-time changes. Slots keep their index for good: deleting leaves a hole, adding appends at the
// end and replacing may fill a hole again. The registry is shared by all tests through free
// functions, so the fixture empties it after each one. The version is a parameter so that a test
// can ask for a refusal.
bool loadSounds(const std::vector<std::optional<RSlot>>& slots, std::int32_t version = 400)
{
    common::CStream s(gamewriter::RegistrySection(version, slots));
    return SOUND_LOAD(s);
}

// The sound data is just the bytes 1 and 2, which loading accepts.
RSlot sound(const char* name) { return RSlot{name, gamewriter::SoundRecord({.data = gamewriter::Bytes{1, 2}})}; }

class SoundRegistryTest : public ::testing::Test {
protected:
    // Without this the sounds of one test would still be registered in the next.
    void TearDown() override { SOUND_INIT(); }
    testing_support::CScratchFolder folder;
};

TEST_F(SoundRegistryTest, SectionWithAHole)
{
    ASSERT_TRUE(loadSounds({sound("a"), std::nullopt, sound("c")}));
    EXPECT_EQ(SOUND_NUMBER(), 3);
    EXPECT_FALSE(SOUND_EXISTS(1));
    EXPECT_EQ(SOUND_NAME(1), "<undefined>");
    EXPECT_EQ(SOUND_DATA(1), nullptr);
    EXPECT_TRUE(SOUND_EXISTS(2));
    EXPECT_EQ(SOUND_NAME(2), "c");
    // The first index below and the first above the range answer like a hole.
    for (std::int32_t bad : {-1, 3})
        EXPECT_TRUE(!SOUND_EXISTS(bad) && SOUND_NAME(bad) == "<undefined>" && !SOUND_DATA(bad));
}

TEST_F(SoundRegistryTest, FindTakesTheLowerExactName)
{
    ASSERT_TRUE(loadSounds({sound("x"), sound("dup"), sound("dup")}));
    EXPECT_EQ(SOUND_FIND("dup"), 1);
    EXPECT_EQ(SOUND_FIND("DUP"), -1);
    EXPECT_EQ(SOUND_FIND("du"), -1);
    EXPECT_TRUE(SOUND_DELETE(0));
    // The slot is already a hole, so a second delete reports failure.
    EXPECT_FALSE(SOUND_DELETE(0));
    EXPECT_EQ(SOUND_FIND("x"), -1);
    // The count is that of slots, holes included.
    EXPECT_EQ(SOUND_NUMBER(), 3);
}

TEST_F(SoundRegistryTest, AddReplaceAndDeleteKeepIndices)
{
    const std::string wav = folder / "s.wav";
    ASSERT_TRUE(testing_support::writeFile(wav, testing_support::makeWav(22050, 1, 16, 10)));
    ASSERT_TRUE(loadSounds({sound("a"), sound("b"), sound("c")}));
    ASSERT_TRUE(SOUND_DELETE(0));
    // The hole at 0 is not reused; the new sound goes to index 3, which also ends its name.
    EXPECT_EQ(SOUND_ADD(wav, 0, false), 3);
    EXPECT_EQ(SOUND_NAME(3), "__newsound3");
    EXPECT_FALSE(SOUND_EXISTS(0));
    EXPECT_EQ(SOUND_ADD(folder / "none.wav", 0, false), -1);
    // The failed add took no slot: three loaded and one added make 4.
    EXPECT_EQ(SOUND_NUMBER(), 4);

    EXPECT_TRUE(SOUND_REPLACE(0, wav, 1, false));
    EXPECT_TRUE(SOUND_EXISTS(0));
    // Replacing does not invent a name, so the refilled hole has an empty one.
    EXPECT_EQ(SOUND_NAME(0), "");
    EXPECT_EQ(SOUND_DATA(0)->S_KIND, 1);
    // With 4 slots the last index is 3; replacing does not extend the registry.
    EXPECT_FALSE(SOUND_REPLACE(4, wav, 0, false));
    EXPECT_FALSE(SOUND_REPLACE(-1, wav, 0, false));
    EXPECT_TRUE(SOUND_PREPARE());

    SOUND_INIT();
    EXPECT_EQ(SOUND_NUMBER(), 0);
}

TEST_F(SoundRegistryTest, RejectedAndDamagedSections)
{
    EXPECT_FALSE(loadSounds({}, 401));
    // A failing record ends the load; the slots before it stay filled.
    ASSERT_FALSE(loadSounds({sound("a"), RSlot{"bad", gamewriter::SoundRecord({.version = 500})}, sound("c")}));
    EXPECT_TRUE(SOUND_EXISTS(0));
    EXPECT_FALSE(SOUND_EXISTS(2));
    common::CStream huge;
    huge.WRITEINTEGER(400);
    // No slot data follows, so the load must end when the bytes run out.
    huge.WRITEINTEGER(1 << 30);
    huge.setPosition(0);
    EXPECT_FALSE(SOUND_LOAD(huge));
    EXPECT_TRUE(huge.failed());
}

}  // namespace
