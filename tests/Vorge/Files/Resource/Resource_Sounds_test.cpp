// Resource_Sounds_test.cpp: the sound list over the shared sound: icons by kind, its
// section both ways and the runner's reading of it.
#include <gtest/gtest.h>

#include "Resource/Resource_Kinds.h"
#include "support/EditorImages.h"
#include "support/RunnerReadback.h"
#include "support/ScratchFolder.h"
#include "support/SoundFiles.h"

using namespace vorge;

namespace {

using Sounds = testing_support::CEmptyResourceLists;

}  // namespace

TEST_F(Sounds, IconsFollowTheKind)
{
    struct Case { std::int32_t kind, icon; };
    // Kinds 0 to 3 map to icons 14 to 17. Numbers on either side, here 4 and -1, fall back to icon
    // 4 instead of indexing past the known ones.
    for (const Case c : {Case{0, 14}, Case{1, 15}, Case{2, 16}, Case{3, 17}, Case{4, 4}, Case{-1, 4}}) {
        SCOPED_TRACE(c.kind);
        const std::int32_t id = SOUND_ADD();
        SOUND_DATA(id)->S_KIND = c.kind;
        EXPECT_EQ(SOUND_IMAGEINDEX(id), c.icon);
    }
    EXPECT_EQ(SOUND_IMAGEINDEX(-1), 0);
    // An id without a sound gives 0, not the fallback icon 4. Deleting the first sound leaves the
    // others at their ids, so "sound1" is still number 1.
    SOUND_DELETE(0);
    EXPECT_EQ(SOUND_IMAGEINDEX(0), 0);
    EXPECT_EQ(SOUND_NAME(1), "sound1");
}

TEST_F(Sounds, TheSectionRoundTripsAndTheRunnerReadsIt)
{
    const std::int32_t id = SOUND_ADD();
    CSound* sound = SOUND_DATA(id);
    sound->S_KIND = 1;
    sound->S_EXTENSION = ".mid";
    sound->S_ORIGNAME = "tune.mid";
    sound->S_VOLUME = 0.5;
    sound->S_PAN = -0.5;
    // The sound owns its bytes, and the duplicate needs its own copy of them. The runner finds the
    // same three bytes in the second sound, which shows that the copy was complete.
    sound->S_SOUND = std::make_unique<common::CStream>(std::vector<std::uint8_t>{1, 2, 3});
    const std::int32_t copy = SOUND_DUPLICATE(id);
    EXPECT_EQ(SOUND_DATA(copy)->S_ORIGNAME, "tune.mid");
    EXPECT_EQ(SOUND_IMAGEINDEX(copy), 15);

    common::CStream game;
    ASSERT_TRUE(SOUND_SAVE(game, true));
    std::vector<std::optional<testing_support::RRunnerSound>> read;
    ASSERT_TRUE(testing_support::readRunnerSounds(game.bytes(), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->kind, 1);
    EXPECT_EQ(read[0]->volume, 0.5);
    EXPECT_EQ(read[1]->bytes, (std::vector<std::uint8_t>{1, 2, 3}));

    // The game section is also read back by the editor's own loader, which needs the rewind
    // because saving left the position at the end.
    game.setPosition(0);
    ASSERT_TRUE(SOUND_LOAD(game));
    EXPECT_EQ(SOUND_DATA(1)->S_PAN, -0.5);
    common::CStream refused;
    refused.WRITEINTEGER(420);
    refused.setPosition(0);
    EXPECT_FALSE(SOUND_LOAD(refused));
}

TEST_F(Sounds, ALoadedFileGivesTheKindOfItsExtension)
{
    testing_support::CScratchFolder folder;
    struct Case { const char* file; std::vector<std::uint8_t> bytes; std::int32_t icon; };
    // The extension alone decides the kind, in any case of letters: ".MID" counts as MIDI, and a
    // text file named ".wav" still loads as a wave. The bytes are kept exactly as they are in the
    // file.
    const Case cases[] = {
        {"beep.wav", testing_support::makeWav(22050, 1, 16, 64), 14},
        {"tune.MID", {'M', 'T', 'h', 'd'}, 15},
        {"noise.ogg", {1, 2, 3}, 17},
        {"not_a_sound.wav", {'t', 'e', 'x', 't'}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(testing_support::writeFile(folder / c.file, c.bytes));
        const std::int32_t id = SOUND_ADD();
        ASSERT_TRUE(SOUND_DATA(id)->LOADFROMFILE(folder / c.file));
        EXPECT_EQ(SOUND_IMAGEINDEX(id), c.icon);
        EXPECT_EQ(SOUND_DATA(id)->S_SOUND->bytes(), c.bytes);
    }
    const std::int32_t id = SOUND_ADD();
    // A missing file makes the load fail, and the new sound still shows the icon for other kinds.
    EXPECT_FALSE(SOUND_DATA(id)->LOADFROMFILE(folder / "missing.wav"));
    EXPECT_EQ(SOUND_IMAGEINDEX(id), ICON_SOUNDOTHER);
}
