// Sound and CD built-ins called from script code: what reaches the mixer, and the
// commands the CD built-ins send.
#include "Function/Function_Sound.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Quon70/Files/Code/Exec_TestTools.h"
#include "Sound/Sound_Class.h"
#include "Sound/Sound_Main.h"
#include "Support/Support_CD.h"
#include "support/SoundFiles.h"

namespace quon {
namespace {

using common::G_AUDIOMANAGER;

// Puts three loaded sounds at indexes 0 to 2 behind the script runner and reads the results back
// from the mixer objects, so a test compares what a script asked for with what the mixer holds.
// The base fixture is set up first and torn down last.
class SoundFunctions : public test::ExecTest {
protected:
    void SetUp() override
    {
        test::ExecTest::SetUp();
        ASSERT_TRUE(common::SOUND_START());
        // Ten seconds: long enough to still play when asked.
        for (std::int32_t i = 0; i < 3; ++i) {
            auto s = std::make_unique<common::CSound>();
            s->S_KIND = common::SND_KIND_NORMAL;
            s->S_SOUND = std::make_unique<common::CStream>(testing_support::makeWav(22050, 2, 16, 220500));
            s->PREPARE();
            SOUNDS().put(i, "snd" + std::to_string(i), std::move(s));
        }
    }
    void TearDown() override
    {
        SOUND_INIT();
        common::SOUND_END();
        // A sender installed by a test may refer to that test's locals, which are gone by the time
        // this runs, so it is dropped here.
        CD_SET_SENDER(nullptr);
        test::ExecTest::TearDown();
    }
    // Follows the sound's S_SOUNDID to its item in the mixer. Nothing is checked for null, so the
    // index must name an existing sound.
    std::int32_t volume(std::int32_t index)
    {
        return G_AUDIOMANAGER->FSOUNDEFFECTMANAGER.GETITEM(SOUND_DATA(index)->S_SOUNDID)->GETVOLUME();
    }
    std::string value(const std::string& expression) { return run("return " + expression); }
};

TEST_F(SoundFunctions, VolumesReachTheMixer)
{
    struct Case {
        const char* code;
        std::int32_t sound0, sound1;
    };
    // The rows run in order on the same sounds, so each expectation includes what earlier rows
    // left. Levels are fractions of 128: 0.5 gives 64, 0.3 gives 38.4 and is cut to 38, and 2 is
    // held at 128. The global volume replaces the single ones instead of scaling them, or sound 0
    // would go from 64 to 19. The fade to 0 reads as 0 at once, and indexes -1 and 7 change
    // nothing.
    const Case cases[] = {
        {"sound_volume(0, 0.5)", 64, 128},
        {"sound_volume(1, 2)", 64, 128},
        {"sound_global_volume(0.3)", 38, 38},
        {"sound_volume(1, 0.25)", 38, 32},
        {"sound_fade(0, 0, 5000)", 0, 32},
        {"sound_volume(-1, 0.5); sound_volume(7, 0.5)", 0, 32},
        {"sound_effect_echo(0, 1, 2, 3, 4, 5); sound_3d_set_sound_cone(0, 1, 2, 3, 4, 5, 6)", 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(run(c.code), "ok:0");
        EXPECT_EQ(volume(0), c.sound0);
        EXPECT_EQ(volume(1), c.sound1);
    }
}

TEST_F(SoundFunctions, PlayLoopStopAndAsk)
{
    // The fractional index 2.5 reaches sound 2, as the next line shows.
    EXPECT_EQ(value("sound_play(2.5)"), "ok:0");
    EXPECT_EQ(value("sound_isplaying(2)"), "ok:1");
    EXPECT_EQ(value("sound_isplaying(0)"), "ok:0");
    EXPECT_EQ(value("sound_loop(0)"), "ok:0");
    EXPECT_EQ(value("sound_isplaying(0)"), "ok:1");
    run("sound_stop(2)");
    EXPECT_EQ(value("sound_isplaying(2)"), "ok:0");
    EXPECT_EQ(value("sound_isplaying(0)"), "ok:1");
    run("sound_stop_all()");
    EXPECT_EQ(value("sound_isplaying(0)"), "ok:0");

    // A missing sound does nothing and is not an error.
    for (const char* code : {"sound_play(-1)", "sound_loop(3)", "sound_stop(-1)", "sound_pan(9, 1)"})
        EXPECT_EQ(run(code), "ok:0") << code;
    EXPECT_EQ(value("sound_isplaying(-1)"), "ok:0");
    SOUND_DELETE(1);
    EXPECT_EQ(value("sound_isplaying(1) + sound_play(1)"), "ok:0");
}

TEST_F(SoundFunctions, PanReachesTheMixerUnchanged)
{
    const auto panning = [](std::int32_t index) {
        return G_AUDIOMANAGER->FSOUNDEFFECTMANAGER.GETITEM(SOUND_DATA(index)->S_SOUNDID)->panning();
    };
    run("sound_pan(0, -1); sound_pan(1, 1)");
    EXPECT_EQ(panning(0), common::soundPanLevel(-1));
    EXPECT_EQ(panning(1), common::soundPanLevel(1));
}

// A drive that holds a disc of 12 tracks and records what it is sent.
class CDiscDrive final : public ICDSender {
public:
    // Keeps a reference, so the vector must outlive the drive.
    explicit CDiscDrive(std::vector<std::string>& sent) : sent(sent) {}
    std::string send(const std::string& command) override
    {
        sent.push_back(command);
        // Three queries get an answer; other commands are recorded and get an empty reply.
        if (command == "status cdaudio media present") return "true";
        if (command == "status cdaudio number of tracks") return "12";
        if (command == "status cdaudio position") return "03:02:15:40";
        return {};
    }

private:
    std::vector<std::string>& sent;
};

TEST_F(SoundFunctions, CDBuiltInsDriveTheSender)
{
    std::vector<std::string> sent;
    CD_SET_SENDER(std::make_unique<CDiscDrive>(sent));
    EXPECT_EQ(value("cd_number()"), "ok:12");
    EXPECT_EQ(value("cd_present()"), "ok:1");
    EXPECT_EQ(value("cd_track()"), "ok:3");
    // The position 03:02:15:40 is track 3 at 2 minutes 15 seconds, so 135 seconds or 135000 ms;
    // the last field adds nothing.
    EXPECT_EQ(value("cd_track_position()"), "ok:135000");
    sent.clear();
    run("cd_play(0.5, 99)");
    // The start 0.5 is sent as track 1, and the end 99, past the 12 tracks, adds no end to the
    // command.
    EXPECT_EQ(sent.back(), "play cdaudio from 1");
    sent.clear();
    EXPECT_EQ(value("MCI_command('close cdaudio')"), "ok:''");
    // The raw command returns an empty string without reaching the sender.
    EXPECT_TRUE(sent.empty());

    // This platform's sender: no disc, and no error.
    CD_SET_SENDER(nullptr);
    for (const char* e : {"cd_present()", "cd_number()", "cd_playing()", "cd_paused()", "cd_length()",
                          "cd_track_length(1)", "cd_position()", "cd_init()", "cd_open_door()"})
        EXPECT_EQ(value(e), "ok:0") << e;
}

}  // namespace
}  // namespace quon
