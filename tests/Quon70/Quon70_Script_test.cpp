// Games played end to end through the built runner program: scripts whose loops, sums,
// calls and operators take the interpreter's quickest paths report their results in the
// window title, and so do numbers written as text under a player's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "support/CommaLocale.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

// One controller whose Create event runs the scripts and names the room after the
// results: sums of local array elements and locals, user variables of the instance and
// the globals, div and mod of negative numbers, recursive calls to a script without
// locals and a call to one with locals, and two calls joined by an operator.
gamewriter::RGame scriptGame()
{
    gamewriter::RGame game;
    game.gameId = 4244;
    rec::RObject controller;
    controller.events = {
        {0, 0,
         "var a, i, s, t, n, d; s = 0;"
         "for (i = 0; i < 20; i += 1) a[i] = i - 5;"
         "for (i = 0; i < 20; i += 1) s += a[i];"
         "s -= a[3];"
         "t = 0; i = 0; while (i < 10) { t += i; i += 1 }"
         "hp = 3; global.k = 4;"
         "n = -13; d = (n * 3 + 7) mod 11 - (n div 7) / 2;"
         "room_caption = 'S,' + string(s) + ',' + string(t) + ',' + string(hp * global.k - hp) + ','"
         " + string(d) + ',' + string(scr_pow2(10)) + ',' + string(scr_sq(2, 3)) + ','"
         " + (string(1) + string(2)) + '|'"}};
    game.sections[gamewriter::SEC_OBJECTS] =
        gamewriter::RegistrySection(400, rec::slots("object", {rec::object(controller)}));
    game.sections[gamewriter::SEC_SCRIPTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"scr_pow2", gamewriter::ScriptRecord(
                                                "if (argument0 <= 0) return 1; return scr_pow2(argument0 - 1) * 2")},
              gamewriter::RSlot{"scr_sq", gamewriter::ScriptRecord("var k; k = argument0 + argument1; return k * k")}});
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 60};
    room.instances = {{0, 0, 0, 100001}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
    return game;
}

TEST(RunnerScript, QuickPathsShowTheirResultsInTheTitle)
{
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(scriptGame(), file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle("S,92,45,9,-9.50,1024,25,12|")) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    for (const char* reporter : {"IN : Code_Report_Error", "IN : Error_Show"})
        EXPECT_EQ(runner.output().find(reporter), std::string::npos) << runner.output();
}

// The player's language writes a decimal comma. Numbers keep their point as text, in a
// text file and in a settings file, also once the clipboard has started the widget
// toolkit, which sets the C library's locale from the environment.
TEST(RunnerScript, NumbersKeepTheirPointInAPlayersLanguage)
{
    {
        testing_support::CCommaLocale comma;
        ASSERT_TRUE(comma.active) << testing_support::CCommaLocale::kName << " is missing; tools/test.sh makes it";
    }
    testing_support::CScopedEnv language("LC_ALL", std::string(testing_support::CCommaLocale::kName));
    const std::string create =
        "a = string(2.5); clipboard_set_text('x'); b = string(2.5);"
        "f = file_text_open_write('n.txt'); file_text_write_real(f, 1.5); file_text_close(f);"
        "f = file_text_open_read('n.txt'); r = file_text_read_real(f); file_text_close(f);"
        "ini_open('n.ini'); ini_write_real('s', 'k', 0.25); ini_close();"
        "ini_open('n.ini'); i = ini_read_real('s', 'k', 0); ini_close();"
        "room_caption = 'N,' + a + ',' + b + ',' + string_format(r, 0, 3) + ',' + string(i) + '|'";
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(testing_support::controllerGame(4346, create, ""), file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle("N,2.50,2.50,1.500,0.25|")) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    EXPECT_EQ(testing_support::readFileText(fs::path(scratch.path()) / "n.txt"), " 1.5000");
    EXPECT_EQ(testing_support::readFileText(fs::path(scratch.path()) / "n.ini"), "[s]\nk=0.25\n");
}

}  // namespace
