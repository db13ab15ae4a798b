// Tests of the audio wrapper: effects on their own channels, the one music stream, the
// owning lists and the manager, on the dummy audio device.
#include "Sound/Sound_Audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/ScratchFolder.h"
#include "support/SoundFiles.h"

using namespace common;
using testing_support::makeWav;

namespace {

// The defaults give 2205 frames at 22050 Hz, which is 0.1 s of sound. That is short, so tests that
// look at a playing sound mostly loop it.
CStream wavStream(int value = 8000, int rate = 22050, int channels = 2, int bits = 16, int frames = 2205)
{
    return CStream(makeWav(rate, channels, bits, frames, value));
}

class AudioTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The final 0 keeps a driver that is already set in the environment. The variable has to
        // be set before the manager opens the device, as SDL looks at it then.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        manager = std::make_unique<TSDLAudioManager>(22050, 0x8010, 2, 1024);
        // The mixer marks a pause with the tick count, which is still 0 in SDL's first
        // millisecond: a pause then would not count.
        SDL_Delay(2);
    }
    void TearDown() override
    {
        // The manager goes first, since its chunks and music belong to the mixer it opened.
        // Quitting the subsystem afterwards lets the next test open the device anew.
        manager.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // The list owns the effect, and the reference holds until its entry is removed or replaced.
    // ADD answers -1 on a name clash, which an unnamed entry cannot cause, so the index can be
    // used unchecked.
    TSDLSoundEffect& addEffect(const CStream& bytes)
    {
        const std::int32_t i = manager->FSOUNDEFFECTMANAGER.ADD(std::make_unique<TSDLSoundEffect>(bytes));
        return *manager->FSOUNDEFFECTMANAGER.GETITEM(i);
    }
    TSDLMusic& addMusic(const CStream& bytes)
    {
        const std::int32_t i = manager->FMUSICMANAGER.ADD(std::make_unique<TSDLMusic>(bytes));
        return *manager->FMUSICMANAGER.GETITEM(i);
    }

    std::unique_ptr<TSDLAudioManager> manager;
};

}  // namespace

TEST_F(AudioTest, EffectPlaysPausesAndStops)
{
    TSDLSoundEffect& e = addEffect(wavStream());
    ASSERT_NE(e.chunk(), nullptr);
    EXPECT_FALSE(e.GETPLAYING());
    // A loop count of -1 repeats without end, so the 0.1 s sound cannot run out before the checks
    // below.
    e.PLAY(-1);
    EXPECT_TRUE(e.GETPLAYING());
    EXPECT_TRUE(e.playing());
    e.PAUSE();
    EXPECT_TRUE(e.GETPAUSED());
    e.RESUME();
    EXPECT_FALSE(e.GETPAUSED());
    e.STOP();
    EXPECT_FALSE(e.GETPLAYING());
    // paused() is true after STOP although RESUME had ended the pause, so a true answer does not
    // show that PAUSE was called.
    EXPECT_TRUE(e.paused());
    e.PLAY(-1);
    // One second is long enough for both checks to fall within the fade.
    e.FADEOUT(1000);
    EXPECT_EQ(e.GETFADING(), MIX_FADING_OUT);
    EXPECT_EQ(e.fading(), MIX_FADING_OUT);
    e.STOP();
    // FADEIN starts the stopped effect by itself, with no PLAY before it.
    e.FADEIN(50, -1);
    EXPECT_EQ(e.GETFADING(), MIX_FADING_IN);
    EXPECT_TRUE(e.GETPLAYING());
}

TEST_F(AudioTest, EffectsOverlapOnChannelsOfTheirOwn)
{
    // More effects than the mixer's eight channels: the count grows.
    std::vector<TSDLSoundEffect*> effects;
    const CStream bytes = wavStream();
    for (int i = 0; i < 10; ++i) effects.push_back(&addEffect(bytes));
    // With -1 the mixer only reports its number of channels and changes nothing.
    EXPECT_GE(Mix_AllocateChannels(-1), 10);
    for (int i = 0; i < 10; ++i) {
        // The manager is new, so channels are handed out from 0 upwards in the order of adding.
        EXPECT_EQ(effects[i]->channel(), i);
        effects[i]->PLAY(-1);
    }
    for (TSDLSoundEffect* e : effects) EXPECT_TRUE(e->GETPLAYING());
    effects[3]->STOP();
    EXPECT_FALSE(effects[3]->GETPLAYING());
    EXPECT_TRUE(effects[2]->GETPLAYING());
    EXPECT_TRUE(effects[4]->GETPLAYING());

    // A freed entry's channel goes to the next effect, the others keep theirs.
    manager->FSOUNDEFFECTMANAGER.SETITEM(5, nullptr);
    // From here on effects[5] points at a freed object and must not be used.
    EXPECT_TRUE(effects[6]->GETPLAYING());
    TSDLSoundEffect& next = addEffect(bytes);
    EXPECT_EQ(next.channel(), 5);
}

TEST_F(AudioTest, AnEffectWithoutAChunkLeavesOtherEffectsAlone)
{
    TSDLSoundEffect& real = addEffect(wavStream());
    // As the first effect, this one holds channel 0, the same number that an effect without a
    // channel carries. Any call that acted on that number unchecked would be heard here.
    real.PLAY(-1);
    // Freed by a name clash before it got a channel: its channel number is still 0.
    manager->FSOUNDEFFECTMANAGER.ADD(std::make_unique<TSDLSoundEffect>(wavStream()), "x");
    EXPECT_EQ(manager->FSOUNDEFFECTMANAGER.ADD(std::make_unique<TSDLSoundEffect>(wavStream()), "x"), -1);
    EXPECT_TRUE(real.GETPLAYING());

    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        {'R', 'I', 'F', 'F'},
        std::vector<std::uint8_t>(100, 0xAB),
    };
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        // The effect is not added to a list, so it gets no channel, and its bytes give no chunk.
        // Each call below has to notice that and leave the mixer alone.
        TSDLSoundEffect e{CStream(bytes)};
        EXPECT_EQ(e.chunk(), nullptr);
        e.PLAY(0);
        e.SETVOLUME(10);
        EXPECT_EQ(e.GETVOLUME(), 0);
        EXPECT_FALSE(e.GETPLAYING());
        e.STOP();
        e.PAUSE();
        e.FADEOUT(10);
        EXPECT_TRUE(real.GETPLAYING());
        // Shows that the PAUSE above did not reach the real effect's channel.
        EXPECT_FALSE(Mix_Paused(real.channel()));
    }
}

TEST_F(AudioTest, EffectsAtOtherRatesAndFormatsAreConverted)
{
    struct Case {
        int rate, channels, bits;
    };
    // 0.1 s of sound in each: 2205 frames of 4 bytes once converted to the mixer's format.
    const Case cases[] = {{22050, 2, 16}, {44100, 2, 16}, {11025, 1, 8}, {44100, 1, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.channels << " " << c.bits);
        TSDLSoundEffect e{CStream(makeWav(c.rate, c.channels, c.bits, c.rate / 10))};
        ASSERT_NE(e.chunk(), nullptr);
        // 2205 frames of 4 bytes are 8820 bytes. At 11025 Hz the tenth of a second is cut to 1102
        // frames, which double to 2204, or 8816 bytes; the tolerance of 16 bytes is four frames.
        EXPECT_NEAR(static_cast<double>(e.chunk()->alen), 2205.0 * 4, 16.0);
    }
}

TEST_F(AudioTest, VolumeAndPanningReachTheMixer)
{
    TSDLSoundEffect& e = addEffect(wavStream(10000));
    e.SETVOLUME(64);
    EXPECT_EQ(e.GETVOLUME(), 64);
    // The mixer's function takes a chunk it may change, hence the cast, but a volume of -1 only
    // asks for the present one.
    EXPECT_EQ(Mix_VolumeChunk(const_cast<Mix_Chunk*>(e.chunk()), -1), 64);
    // Back to the mixer's full volume, so that the peaks measured below depend on the panning
    // alone.
    e.SETVOLUME(128);

    struct Case {
        std::uint8_t level;
        bool leftLoud, rightLoud;
    };
    // The level is the left side's share of 255 and the right side gets the rest: 0 is right only,
    // 255 is left only, 128 leaves 127 for the right.
    const Case cases[] = {{0, false, true}, {255, true, false}, {128, true, true}};
    testing_support::MixCapture capture;
    e.PLAY(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.level));
        e.SETPANNING(c.level);
        EXPECT_EQ(e.panning(), c.level);
        ASSERT_TRUE(capture.listen());
        EXPECT_EQ(capture.leftPeak() > 1000, c.leftLoud);
        EXPECT_EQ(capture.rightPeak() > 1000, c.rightLoud);
    }
    // Left 128 of 255 and right 127 of 255 of the sample.
    EXPECT_NEAR(capture.leftPeak(), 10000 * 128 / 255, 60);
    // The last case's level of 128 is still set, so the expected peaks are 5019 on the left and
    // 4980 on the right.
    EXPECT_NEAR(capture.rightPeak(), 10000 * 127 / 255, 60);

    TSDLMusic& m = addMusic(wavStream());
    m.SETVOLUME(64);
    EXPECT_EQ(m.GETVOLUME(), 64);
    // Music has one volume for the whole mixer, so it can be read without naming the object.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
}

TEST_F(AudioTest, MusicDoesNotStartOverPlayingMusic)
{
    // The two pieces differ in loudness, so the captured peak tells which one is sounding.
    TSDLMusic& first = addMusic(wavStream(4000));
    TSDLMusic& second = addMusic(wavStream(16000));
    ASSERT_NE(first.music(), nullptr);
    ASSERT_NE(second.music(), nullptr);
    testing_support::MixCapture capture;

    first.PLAY(-1);
    EXPECT_TRUE(first.GETPLAYING());
    second.PLAY(-1);
    ASSERT_TRUE(capture.listen());
    // The peak is still that of the first piece: the second PLAY was passed over, without an error
    // and without replacing the stream.
    EXPECT_NEAR(capture.leftPeak(), 4000, 100);

    first.STOP();
    EXPECT_FALSE(first.GETPLAYING());
    // The earlier call was not queued, so the second piece has to be played again once the first
    // has stopped.
    second.PLAY(-1);
    EXPECT_TRUE(second.GETPLAYING());
    ASSERT_TRUE(capture.listen());
    EXPECT_NEAR(capture.leftPeak(), 16000, 100);

    second.PAUSE();
    EXPECT_TRUE(second.GETPAUSED());
    second.RESUME();
    EXPECT_FALSE(second.GETPAUSED());

    // Making or freeing another music leaves the playing one alone.
    TSDLMusic& third = addMusic(wavStream());
    manager->FMUSICMANAGER.REMOVE(&third);
    manager->FMUSICMANAGER.REMOVE(&first);
    EXPECT_TRUE(second.GETPLAYING());
    manager->FMUSICMANAGER.REMOVE(&second);
    // Removing the piece that is playing frees it and ends the music.
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(AudioTest, MusicFromBytesTheMixerCannotReadPlaysNothing)
{
    TSDLMusic& m = addMusic(CStream(std::vector<std::uint8_t>(64, 0x11)));
    EXPECT_EQ(m.music(), nullptr);
    m.PLAY(0);
    m.FADEIN(10, 0);
    EXPECT_FALSE(m.GETPLAYING());
    // The constructor that takes a file name behaves like the one that takes bytes: a failure
    // leaves an object without music instead of raising.
    TSDLMusic fromMissingFile("/nonexistent/velmora.ogg");
    EXPECT_EQ(fromMissingFile.music(), nullptr);
}

TEST_F(AudioTest, ListsOwnTheirObjectsAndKeepNamesUnique)
{
    TSDLMusicManager& list = manager->FMUSICMANAGER;
    const CStream bytes = wavStream();
    EXPECT_EQ(list.ADD(std::make_unique<TSDLMusic>(bytes)), 0);
    // Unnamed entries do not clash with each other; only a name that is not empty has to be
    // unique.
    EXPECT_EQ(list.ADD(std::make_unique<TSDLMusic>(bytes)), 1);
    EXPECT_EQ(list.ADD(std::make_unique<TSDLMusic>(bytes), "a"), 2);
    EXPECT_EQ(list.ADD(std::make_unique<TSDLMusic>(bytes), "a"), -1);
    EXPECT_EQ(list.ADD(std::make_unique<TSDLMusic>(bytes), "b"), 3);
    // Five objects were offered, but the second "a" was refused and took no place.
    EXPECT_EQ(list.COUNT(), 4);

    TSDLMusic* b = list.GETITEM(3);
    // Removing by name answers the index the entry had. The entries behind it move down, so "b"
    // goes from 3 to 2.
    EXPECT_EQ(list.REMOVE(std::string("a")), 2);
    EXPECT_EQ(list.INDEXOF(b), 2);
    EXPECT_EQ(list.REMOVE(std::string("a")), -1);
    // An empty name finds nothing, even though the list holds unnamed entries.
    EXPECT_EQ(list.REMOVE(std::string("")), -1);
    EXPECT_EQ(list.ADD(std::make_unique<TSDLMusic>(bytes), "a"), 3);

    // EXTRACT hands the object to the caller instead of freeing it, so the pointer b stays valid
    // while the list no longer knows it.
    std::unique_ptr<TSDLMusic> taken = list.EXTRACT(std::string("b"));
    EXPECT_EQ(taken.get(), b);
    EXPECT_EQ(list.INDEXOFNAME("b"), -1);
    EXPECT_EQ(list.EXTRACT(b), nullptr);
    EXPECT_EQ(list.REMOVE(b), -1);

    // Putting an object into a slot passes its ownership back to the list.
    list.SETITEM(0, std::move(taken));
    EXPECT_EQ(list.GETITEM(0), b);
    EXPECT_THROW(list.GETITEM(7), std::out_of_range);
    EXPECT_THROW(list.GETITEM(-1), std::out_of_range);
    EXPECT_THROW(list.SETITEM(7, nullptr), std::out_of_range);
}

TEST_F(AudioTest, ManagerSetsVolumeAndStopsEverything)
{
    const CStream bytes = wavStream();
    TSDLSoundEffect& e1 = addEffect(bytes);
    TSDLSoundEffect& e2 = addEffect(bytes);
    // An empty slot is allowed in the list; SETVOLUME and STOP have to step over it.
    manager->FSOUNDEFFECTMANAGER.ADD(nullptr);
    TSDLMusic& m = addMusic(bytes);
    e1.PLAY(-1);
    e2.PLAY(-1);
    m.PLAY(-1);
    manager->SETVOLUME(30);
    EXPECT_EQ(e1.GETVOLUME(), 30);
    EXPECT_EQ(e2.GETVOLUME(), 30);
    EXPECT_EQ(Mix_VolumeMusic(-1), 30);
    manager->STOP();
    EXPECT_FALSE(e1.GETPLAYING());
    EXPECT_FALSE(e2.GETPLAYING());
    EXPECT_FALSE(m.GETPLAYING());
}

TEST(AudioManager, AnUnusableDeviceRaisesWithTheMixerError)
{
    // Audio left open by an earlier test would keep its driver, so it is closed before the
    // unusable one is named.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    testing_support::CScopedEnv noDevice("SDL_AUDIODRIVER", "velmora_no_such_driver");
    try {
        TSDLAudioManager m(22050, 0x8010, 2, 1024);
        FAIL() << "opened";
    } catch (const ESDLAudioException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Mix_OpenAudio : ", 0), 0u) << e.what();
        // The prefix is 16 characters long, so a longer text means that the mixer's own message
        // follows it.
        EXPECT_GT(std::string(e.what()).size(), 16u);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
