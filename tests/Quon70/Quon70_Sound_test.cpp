// Sound, CD, external libraries and included files in a game played through the runner
// program: a package's library bound at start, library functions defined by the game
// itself, a looping sound and a file the game reads where it was extracted; the results
// make up the window title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Stream.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"
#include "support/SoundFiles.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;
using gamewriter::Bytes;

Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One room with one controller object whose creation runs CREATE; the test library
// travels as a package whose file counts its initialisation in ext_bumps.
gamewriter::RGame soundGame(const std::string& create)
{
    gamewriter::RGame game;
    game.gameId = 4343;
    gamewriter::RExtFunction add{.name = "lib_add", .extName = "ext_add", .kind = 12, .id = 0, .argCount = 2};
    gamewriter::RExtFunction bump{.name = "ext_bump", .kind = 12, .id = 1};
    gamewriter::RExtFunction bumps{.name = "ext_bumps", .kind = 12, .id = 2};
    game.sections[gamewriter::SEC_EXTENSIONS] = gamewriter::CountedList(
        700, {gamewriter::ExtensionPackageRecord(
                 {.name = "Lib",
                  .folder = "temp3",
                  .files = {{.fileName = "lib.so", .kind = 1, .init = "ext_bump", .functions = {add, bump, bumps},
                             .bytes = fileBytes(VELMORA_EXTERNAL_LIBRARY)}}})});
    // Ten seconds of sound: still playing when the title is made.
    game.sections[gamewriter::SEC_SOUNDS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"snd", gamewriter::SoundRecord({.data = testing_support::makeWav(22050, 2, 16, 220500)})}});
    // Both the sound and the file wait in the run's folder between loading and playing.
    game.sections[gamewriter::SEC_DATAFILES] = gamewriter::CountedList(
        620, {gamewriter::DataFileRecord({.fileName = "inc.txt", .data = {'k', 'e', 'p', 't'}, .exportAction = 1})});
    rec::RObject controller;
    controller.events = {{0, 0, create}};
    testing_support::placeOneObject(game, controller, {.caption = "", .width = 64, .height = 48, .speed = 60, .color = 0});
    return game;
}

TEST(RunnerSoundGame, LibrariesSoundAndCDShowInTheTitle)
{
    testing_support::CScratchFolder scratch;
    const std::string lib = VELMORA_EXTERNAL_LIBRARY;
    const std::string create =
        "add = external_define('" + lib + "', 'ext_add', dll_cdecl, ty_real, 2, ty_real, ty_real);"
        "greet = external_define1('" + lib + "', 'ext_greet', ty_string, ty_string);"
        "sound_loop(snd); sound_volume(snd, 0.5);"
        "room_caption = string(external_call(add, 1.5, 2)) + ',' + external_call(greet, 'x') + ','"
        " + string(lib_add(2, 3)) + ',' + string(ext_bumps()) + ',' + string(sound_isplaying(snd)) + ','"
        " + string(cd_present()) + MCI_command('eject') + ',';"
        "f = file_text_open_read(temp_directory + '/inc.txt'); room_caption += file_text_read_string(f) + '|';"
        "file_text_close(f);";
    const fs::path file = fs::path(scratch.path()) / "sound.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(soundGame(create), file.string()));

    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle("3.50,hi x,5,1,1,0,kept|")) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    for (const char* reporter : {"IN : Code_Report_Error", "IN : Error_Show"})
        EXPECT_EQ(runner.output().find(reporter), std::string::npos) << runner.output();
}

// Where nothing can sound (no audio device, or no mixer library: a test names a library in
// its place), a game with sounds plays to its end as a game without them: every sound
// function answers as for a sound that plays nothing, sounds still load, saved games still
// save, and the game's log and standard error say once why and what would give sound.
TEST(RunnerSoundGame, AGameThatCannotSoundPlaysSilentlyToItsEnd)
{
    struct Case {
        const char* variable;  // none: the test's own (dummy) device
        const char* value;
        const char* results;
        const char* why;  // none: the game sounds, and says nothing of it
    };
    const Case cases[] = {
        {nullptr, nullptr, "1,1,1,0,1|", nullptr},
        {"SDL_AUDIODRIVER", "velmora_no_such_driver", "0,0,1,0,1|",
         "The audio device could not be opened (Mix_OpenAudio : No available audio device). "},
        {"VELMORA_MIXER_LIBRARY", "libvelmora-no-such-mixer.so.0", "0,0,1,0,1|",
         "The audio library libvelmora-no-such-mixer.so.0 could not be loaded ("},
        {"VELMORA_MIXER_LIBRARY", "libz.so.1", "0,0,1,0,1|", "The audio library libz.so.1 lacks SDL_WasInit"},
    };
    const std::string create =
        "sound_play(snd); sound_loop(snd); sound_volume(snd, 0.5); sound_pan(snd, -1); sound_global_volume(0.8);"
        "added = sound_add('beep.wav', 0, true); sound_play(added);"
        "game_save('silent.sav');"
        "f = file_text_open_write('sounds.txt');"
        "file_text_write_string(f, string(sound_isplaying(snd)) + ',' + string(sound_isplaying(added)) + ','"
        " + string(sound_exists(added)) + ',' + string(sound_get_kind(snd)) + ',' + string(file_exists('silent.sav'))"
        " + '|');"
        "file_text_close(f); sound_stop_all(); game_end();";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "a device");
        testing_support::CScratchFolder scratch;
        const testing_support::CScopedEnv state{"XDG_STATE_HOME", scratch / "state"};
        const testing_support::CScopedEnv silence{c.variable ? c.variable : "VELMORA_UNUSED",
                                                  c.value ? std::optional<std::string>(c.value) : std::nullopt};
        ASSERT_TRUE(common::CStream(testing_support::makeWav(22050, 1, 16, 2205)).saveToFile(scratch / "beep.wav"));
        gamewriter::RGame game = testing_support::controllerGame(4344, create, "");
        game.sections[gamewriter::SEC_SOUNDS] = gamewriter::RegistrySection(
            400, {gamewriter::RSlot{"snd", gamewriter::SoundRecord({.data = testing_support::makeWav(22050, 2, 16, 22050)})}});
        const fs::path file = fs::path(scratch.path()) / "silent.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(game, file.string()));

        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        EXPECT_EQ(testing_support::readFileText(scratch / "sounds.txt"), c.results) << runner.output();
        const std::string log = testing_support::readFileText(scratch / "state/velmora/silent.log");
        const std::string said = "=== WARNING === : @ ";
        const std::size_t first = runner.output().find("The game plays without sound. ");
        if (!c.why) {
            EXPECT_EQ(first, std::string::npos) << runner.output();
            EXPECT_EQ(log.find("sound"), std::string::npos) << log;
            continue;
        }
        // Once, as a warning at the preparation of the game, on standard error and in its log.
        ASSERT_NE(first, std::string::npos) << runner.output();
        EXPECT_EQ(runner.output().find("The game plays without sound. ", first + 1), std::string::npos) << runner.output();
        EXPECT_NE(runner.output().find(std::string("The game plays without sound. ") + c.why), std::string::npos)
            << runner.output();
        const std::size_t logged = log.find("MSG : The game plays without sound. " + std::string(c.why));
        ASSERT_NE(logged, std::string::npos) << log;
        const std::size_t newline = log.rfind('\n', logged);
        EXPECT_EQ(log.compare(newline == std::string::npos ? 0 : newline + 1, said.size(), said), 0) << log;
        EXPECT_NE(log.find(" IN : PrepareGame", logged), std::string::npos) << log;
        EXPECT_EQ(log.find("without sound", log.find('\n', logged)), std::string::npos) << log;
        // The sound is no error of the game's.
        EXPECT_EQ(log.find("IN : TSDLAudioManager.Create"), std::string::npos) << log;
        EXPECT_EQ(log.find("IN : DoTheWork"), std::string::npos) << log;
        // What would give sound.
        EXPECT_NE(log.find(c.variable == std::string("SDL_AUDIODRIVER") ? "sound server" : "libsdl-mixer1.2", logged),
                  std::string::npos)
            << log;
    }
}

}  // namespace
