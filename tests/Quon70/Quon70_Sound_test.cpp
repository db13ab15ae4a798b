// Sound, CD, external libraries and included files in a game played through the runner
// program: a package's library bound at start, library functions defined by the game
// itself, a looping sound and a file the game reads where it was extracted; the results
// make up the window title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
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
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(controller)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 60, .color = 0};
    room.instances.push_back({0, 0, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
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

}  // namespace
