// Tests of the mixer's table: in a program linked with the mixer it holds the linked
// library's own calls, and a library that is missing or is not the mixer gives no table
// and a reason that names it and the package to install.
#include "Sound/Sound_Mixer.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

TEST(SoundMixer, ALinkedProgramsTableHoldsTheLinkedCalls)
{
    ASSERT_NE(MIXER_IFOPEN(), nullptr);
    const RMixer* mixer = MIXER();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(MIXER_IFOPEN(), mixer);
    EXPECT_EQ(mixer->Mix_OpenAudio, &Mix_OpenAudio);
    EXPECT_EQ(mixer->Mix_PlayChannelTimed, &Mix_PlayChannelTimed);
    EXPECT_EQ(mixer->SDL_InitSubSystem, &SDL_InitSubSystem);
    EXPECT_EQ(MIXER_ERROR(), "");
}

TEST(SoundMixer, AMissingOrWrongLibraryGivesNoTableAndSaysWhatToInstall)
{
    const struct {
        const char* library;
        const char* says;
    } cases[] = {
        {"libvelmora-no-such-mixer.so.0", "could not be loaded"},
        // A library that is there but is not the mixer.
        {"libz.so.1", "lacks SDL_WasInit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        RMixer table;
        std::string error;
        EXPECT_FALSE(MIXER_LOAD(c.library, table, error));
        EXPECT_NE(error.find(c.library), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("libsdl-mixer1.2"), std::string::npos) << error;
        EXPECT_EQ(table.Mix_OpenAudio, nullptr);
    }
}

TEST(SoundMixer, TheInstalledLibraryFillsEveryCall)
{
    RMixer table;
    std::string error;
    ASSERT_TRUE(MIXER_LOAD(MIXER_LIBRARY, table, error)) << error;
#define SOUND_MIXER_FILLED(name) EXPECT_NE(table.name, nullptr) << #name;
    SOUND_MIXER_CALLS(SOUND_MIXER_FILLED)
#undef SOUND_MIXER_FILLED
}

}  // namespace
