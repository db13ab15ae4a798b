// Games played end to end through the built runner program: each game drives itself
// (the keys it "presses" through keyboard_lastkey take screenshots, save, load and quit)
// or gets real input through the display, and reports what it saw as screen pixels.
#include <X11/keysym.h>
#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Demo_Project.h"
#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Bitmap.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_Settings.h"
#include "support/FileText.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"
#include "support/SoundFiles.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;
using gamewriter::Bytes;

constexpr std::int32_t kRoomWidth = 64, kRoomHeight = 48;
// Background colours as games write them (0xBBGGRR).
constexpr std::int32_t kRoomColour = 0x603010, kOtherColour = 0x1080c0;
constexpr std::uint32_t kBlockColour = 0xff40e040;
// The first screenshot's name in the game's folder.
constexpr const char* kFirstScreenshot = "screenshot100.bmp";

// 0xBBGGRR as a picture reads it: 0xRRGGBB.
std::uint32_t rgbOf(std::int32_t bgr)
{
    return static_cast<std::uint32_t>((bgr & 0xff) << 16 | (bgr & 0xff00) | (bgr >> 16 & 0xff));
}

// A game of one room in kRoomColour. Object 0 controls the game: CREATE runs once, STEP
// every step; the other objects are placed where given.
struct RScene {
    std::string create, step;
    std::vector<Bytes> sprites;
    std::vector<rec::RObject> others;
    struct RPlace {
        std::int32_t x, y, object;
    };
    std::vector<RPlace> placed;
};

gamewriter::RGame sceneGame(const RScene& scene)
{
    gamewriter::RGame game;
    game.gameId = 4242;
    game.sections[gamewriter::SEC_SPRITES] = gamewriter::RegistrySection(400, rec::slots("sprite", scene.sprites));
    rec::RObject controller;
    controller.events = {{0, 0, scene.create}, {3, 0, scene.step}};
    std::vector<Bytes> objects = {rec::object(controller)};
    for (const rec::RObject& o : scene.others) objects.push_back(rec::object(o));
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", objects));
    rec::RRoom room{.caption = "", .width = kRoomWidth, .height = kRoomHeight, .speed = 60, .color = kRoomColour};
    std::int32_t id = 100001;
    room.instances.push_back({0, 0, 0, id++});
    for (const RScene::RPlace& p : scene.placed) room.instances.push_back({p.x, p.y, p.object, id++});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, id);
    return game;
}

// Step code that takes one screenshot, of the frame drawn after the step it runs in,
// and ends the game a step later; t counts the steps.
const std::string kShootThenQuit = "t += 1; if (t == 1) keyboard_lastkey = 113; if (t == 2) keyboard_lastkey = 27;";

using testing_support::readPicture;

class RunnerGame : public ::testing::Test {
protected:
    fs::path write(const gamewriter::RGame& game, const std::string& name = "game.v70")
    {
        const fs::path file = fs::path(scratch.path()) / name;
        EXPECT_TRUE(gamewriter::WriteGameFile(game, file.string()));
        return file;
    }
    // Plays FILE in the scratch folder with no input to its end: the exit status.
    int play(const fs::path& file)
    {
        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        if (!runner.started()) return -1;
        const int status = runner.finish();
        output = runner.output();
        return status;
    }
    common::CBitmap screenshot() const { return readPicture(fs::path(scratch.path()) / kFirstScreenshot); }

    testing_support::CScratchFolder scratch;
    std::string output;
};

// The demo as the editor builds it: its own bundle's runner plays the game in the bundle.
TEST_F(RunnerGame, DemoPlaysFromTheTitleIntoTheLevelUntilEscape)
{
    ASSERT_EQ(demo::writeDemo(VELMORA_EDITOR_FOLDER, scratch.path()), "");
    const std::string program = demo::bundlePath(scratch.path()) + "/Contents/MacOS/Quon70";
    testing_support::CProgramPlay runner(program, scratch.path(), {});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle(demo::kTitleCaption)) << runner.output();
    runner.key(XK_Return, true);
    runner.key(XK_Return, false);
    ASSERT_TRUE(runner.waitForTitle(demo::kLevelCaption)) << runner.output();
    runner.key(XK_F2, true);
    runner.key(XK_F2, false);
    // The special keys go by the last key pressed: Escape waits until the picture is saved.
    ASSERT_TRUE(runner.waitForFile(kFirstScreenshot)) << runner.output();
    runner.key(XK_Escape, true);
    runner.key(XK_Escape, false);
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    EXPECT_NE(runner.output().find("Ready to load the actual game data!"), std::string::npos) << runner.output();
    EXPECT_EQ(runner.output().find("Error"), std::string::npos) << runner.output();
    EXPECT_EQ(runner.output().find("ERROR"), std::string::npos) << runner.output();

    // The level's first frame: the view at the room's left end, the panel over it.
    const common::CBitmap picture = screenshot();
    ASSERT_EQ(picture.width(), demo::kWindowWidth) << runner.output();
    EXPECT_EQ(picture.rgbAt(500, demo::kGroundTop + demo::kGrassBandTop), demo::kGrassColour) << "the ground";
    EXPECT_EQ(picture.rgbAt(demo::kPanelRight - 6, demo::kPanelBottom - 6), demo::kPanelColour) << "the panel";
    int text = 0;
    for (int y = demo::kPanelTop + 4; y < demo::kPanelBottom - 4; ++y)
        for (int x = demo::kPanelLeft + 4; x < demo::kPanelLeft + 100; ++x)
            text += picture.rgbAt(x, y) == demo::kPanelTextColour;
    EXPECT_GT(text, 40) << "the score and lives in the panel's font";
}

// A 16 x 16 block at (24, 16) in the room.
RScene blockScene(const std::string& create, const std::string& step)
{
    RScene scene{.create = create, .step = step};
    scene.sprites = {rec::solidSprite(16, 16, kBlockColour)};
    scene.others = {rec::RObject{.sprite = 0}};
    scene.placed = {{24, 16, 1}};
    return scene;
}

void expectBlockScene(const common::CBitmap& picture)
{
    ASSERT_EQ(picture.width(), kRoomWidth);
    ASSERT_EQ(picture.height(), kRoomHeight);
    struct Case {
        int x, y;
        std::uint32_t rgb;
    };
    const std::uint32_t room = rgbOf(kRoomColour), block = kBlockColour & 0xffffff;
    const Case cases[] = {
        {0, 0, room}, {63, 47, room}, {23, 16, room}, {24, 15, room}, {24, 16, block},
        {39, 31, block}, {40, 31, room}, {39, 32, room},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(picture.rgbAt(c.x, c.y), c.rgb);
    }
}

TEST_F(RunnerGame, ScreenshotKeyWritesTheFrame)
{
    ASSERT_EQ(play(write(sceneGame(blockScene("t = 0", kShootThenQuit)))), 0) << output;
    expectBlockScene(screenshot());
    // One press, one picture.
    EXPECT_FALSE(fs::exists(fs::path(scratch.path()) / "screenshot101.bmp"));
}

TEST_F(RunnerGame, RealScreenshotKeyThenCloseButton)
{
    const fs::path file = write(sceneGame(blockScene("", "room_caption = \"ready\"")));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
    runner.key(XK_F2, true);
    runner.key(XK_F2, false);
    // Even when both arrive before the same step, the step takes the picture first.
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    expectBlockScene(screenshot());
}

TEST_F(RunnerGame, QuickLoadBringsBackTheQuickSave)
{
    // transition_steps is no part of a saved game, so it counts on across the load.
    RScene scene{.create = "transition_steps = 1"};
    scene.step = "transition_steps += 1;"
                 "if (transition_steps == 2) keyboard_lastkey = 116;"
                 "if (transition_steps == 3) { background_color = " + std::to_string(kOtherColour) +
                 "; with (1) x = 40; keyboard_lastkey = 117; }"
                 "if (transition_steps == 4) keyboard_lastkey = 113;"
                 "if (transition_steps == 5) keyboard_lastkey = 27;";
    scene.sprites = {rec::solidSprite(16, 16, kBlockColour)};
    scene.others = {rec::RObject{.sprite = 0}};
    scene.placed = {{8, 16, 1}};
    ASSERT_EQ(play(write(sceneGame(scene))), 0) << output;

    EXPECT_TRUE(fs::exists(fs::path(scratch.path()) / "_save4242.sav"));
    const common::CBitmap picture = screenshot();
    ASSERT_EQ(picture.width(), kRoomWidth) << output;
    EXPECT_EQ(picture.rgbAt(2, 2), rgbOf(kRoomColour));
    EXPECT_EQ(picture.rgbAt(8, 16), kBlockColour & 0xffffff);
    EXPECT_EQ(picture.rgbAt(44, 20), rgbOf(kRoomColour));
}

// Data structures in a game: they belong to the run, so a quick load neither brings back
// the list as it was saved nor loses what was added after; the results make up the title.
TEST_F(RunnerGame, DataStructuresOutliveALoadAndShowInTheTitle)
{
    RScene scene{.create = "transition_steps = 1; ds_list_add(ds_list_create(), 'a');"};
    scene.step =
        "transition_steps += 1;"
        "if (transition_steps == 2) keyboard_lastkey = 116;"
        "if (transition_steps == 3) { ds_list_add(0, 'b'); keyboard_lastkey = 117; }"
        "if (transition_steps == 4) {"
        " var m, g, p, s; m = ds_map_create(); ds_map_add(m, 'k', 5); g = ds_grid_create(3, 3);"
        " ds_grid_add_disk(g, 1, 1, 1, 2); p = ds_priority_create(); ds_priority_add(p, 'low', 1);"
        " ds_priority_add(p, 'high', 9); s = ds_stack_create(); ds_stack_push(s, 1);"
        " room_caption = 'DS:' + ds_list_find_value(0, 0) + ds_list_find_value(0, 1) + ',' + string(ds_list_size(0))"
        " + ',' + string(ds_map_find_value(m, 'k')) + ',' + string(ds_grid_get_sum(g, 0, 0, 2, 2)) + ','"
        " + ds_priority_find_max(p) + ',' + ds_stack_write(s) + '|'; }";
    const fs::path file = write(sceneGame(scene));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle("DS:ab,2,5,10,high,650000000100000000000000000000000000F03F00000000|"))
        << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    EXPECT_TRUE(fs::exists(fs::path(scratch.path()) / "_save4242.sav"));
    for (const char* reporter : {"IN : Code_Report_Error", "IN : Error_Show", "IN : CAction.Compile"})
        EXPECT_EQ(runner.output().find(reporter), std::string::npos) << runner.output();
}

// Registry slots with the given names; an empty name leaves the slot empty.
std::vector<std::optional<gamewriter::RSlot>> named(const std::vector<std::string>& names, const Bytes& record)
{
    std::vector<std::optional<gamewriter::RSlot>> out;
    for (const std::string& n : names) {
        if (n.empty())
            out.push_back(std::nullopt);
        else
            out.push_back(gamewriter::RSlot{n, record});
    }
    return out;
}

Bytes backgroundRecord()
{
    common::CStream s;
    for (std::int32_t v : {543, 16, 16}) s.WRITEINTEGER(v);
    for (int k = 0; k < 4; ++k) s.WRITEBOOLEAN(false);  // transparent, smooth, preload, has an image
    return s.bytes();
}

Bytes pathRecord()
{
    common::CStream s;
    s.WRITEINTEGER(530);
    s.WRITEINTEGER(0);  // straight, open, precision 4
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(4);
    s.WRITEINTEGER(2);
    for (double v : {0.0, 0.0, 100.0, 32.0, 0.0, 100.0}) s.WRITEREAL(v);
    return s.bytes();
}

// A font record whose glyph sheet is one blank byte.
Bytes fontRecord()
{
    common::CStream s;
    s.WRITEINTEGER(540);
    s.WRITESTRING("DejaVu Sans");
    s.WRITEINTEGER(12);
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(false);
    s.WRITEINTEGER(32);
    s.WRITEINTEGER(127);
    for (int k = 0; k < 256 * 6; ++k) s.WRITEINTEGER(0);
    s.WRITEINTEGER(1);
    s.WRITEINTEGER(1);
    common::CStream sheet;
    const std::uint8_t blank = 0;
    sheet.write(&blank, 1);
    s.WRITESTREAMC(sheet);
    return s.bytes();
}

// Step code that shows VALUE as the background colour in the screenshot.
std::string showValue(const std::string& value)
{
    return "t += 1; if (t == 1) { background_color = " + value + "; keyboard_lastkey = 113; }"
           "if (t == 2) keyboard_lastkey = 27;";
}

TEST_F(RunnerGame, ResourceNamesGiveTheirIndexes)
{
    // Four bits each: 0xBBGGRR = rm_x, path_x snd_x, bg_x spr_x.
    RScene scene{.create = "t = 0", .step = showValue("spr_x + bg_x * 16 + snd_x * 256 + path_x * 4096 + rm_x * 65536")};
    gamewriter::RGame game = sceneGame(scene);
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, named({"spr_a", "spr_x"}, rec::solidSprite(16, 16, kBlockColour)));
    game.sections[gamewriter::SEC_BACKGROUNDS] =
        gamewriter::RegistrySection(400, named({"bg_a", "", "bg_x"}, backgroundRecord()));
    game.sections[gamewriter::SEC_SOUNDS] =
        gamewriter::RegistrySection(400, named({"snd_a", "snd_b", "snd_c", "snd_x"}, gamewriter::SoundRecord({})));
    game.sections[gamewriter::SEC_PATHS] = gamewriter::RegistrySection(420, named({"path_a", "path_x"}, pathRecord()));
    // The game plays in its first room; rm_x is a second one.
    rec::RRoom first{.caption = "", .width = kRoomWidth, .height = kRoomHeight, .speed = 60, .color = kRoomColour};
    first.instances.push_back({0, 0, 0, 100001});
    const rec::RRoom second{.caption = "", .width = kRoomWidth, .height = kRoomHeight};
    common::CStream ids;
    ids.WRITEINTEGER(100002);
    ids.WRITEINTEGER(10000000);
    game.sections[gamewriter::SEC_ROOMS] = gamewriter::RegistrySection(
        420, {gamewriter::RSlot{"rm_main", rec::room(first)}, gamewriter::RSlot{"rm_x", rec::room(second)}}, ids.bytes());
    game.sections[gamewriter::SEC_ROOMORDER] = gamewriter::RoomOrderSection({0, 1});
    ASSERT_EQ(play(write(game)), 0) << output;

    const common::CBitmap picture = screenshot();
    ASSERT_FALSE(picture.empty()) << output;
    const std::uint32_t rgb = picture.rgbAt(0, 0);
    EXPECT_EQ(rgb >> 16 & 0xf, 1u) << "spr_x";
    EXPECT_EQ(rgb >> 20 & 0xf, 2u) << "bg_x";
    EXPECT_EQ(rgb >> 8 & 0xf, 3u) << "snd_x";
    EXPECT_EQ(rgb >> 12 & 0xf, 1u) << "path_x";
    EXPECT_EQ(rgb & 0xff, 1u) << "rm_x";
}

TEST_F(RunnerGame, GameWithAFontLoadsAndNamesIt)
{
    RScene scene{.create = "t = 0", .step = showValue("font_x * 16 + 1")};
    gamewriter::RGame game = sceneGame(scene);
    game.sections[gamewriter::SEC_FONTS] = gamewriter::RegistrySection(540, named({"font_a", "font_x"}, fontRecord()));
    ASSERT_EQ(play(write(game)), 0) << output;

    EXPECT_EQ(output.find("Error"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR in"), std::string::npos) << output;
    const common::CBitmap picture = screenshot();
    ASSERT_FALSE(picture.empty()) << output;
    EXPECT_EQ(picture.rgbAt(0, 0), rgbOf(0x000011));
}

// The game waits for a held key, keeps the key and the pointer position it saw, waits
// for the release and then shows them as the background colour 0xBBGGRR = y, x, key.
const std::string kInputReport =
    "if (t == 0) { room_caption = \"ready\"; t = 1; exit; }"
    "if (t == 1) { if (keyboard_key != 0) { k = keyboard_key; mx = mouse_x; my = mouse_y;"
    " room_caption = \"seen\"; t = 2; } exit; }"
    "if (t == 2) { if (keyboard_key == 0) { background_color = k + mx * 256 + my * 65536;"
    " keyboard_lastkey = 113; t = 3; } exit; }"
    "keyboard_lastkey = 27;";

TEST_F(RunnerGame, HeldKeyAndPointerReachTheGame)
{
    struct Case {
        unsigned long keysym;
        int key, x, y;
    };
    const Case cases[] = {{XK_a, 65, 10, 20}, {XK_Left, 37, 50, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        testing_support::CScratchFolder folder;
        RScene scene{.create = "t = 0; k = 0; mx = 0; my = 0", .step = kInputReport};
        const fs::path file = fs::path(folder.path()) / "game.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(sceneGame(scene), file.string()));
        testing_support::CProgramPlay runner(QUON70_PROGRAM, folder.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
        runner.movePointer(c.x, c.y);
        runner.key(c.keysym, true);
        EXPECT_TRUE(runner.waitForTitle("seen")) << runner.output();
        runner.key(c.keysym, false);
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        const common::CBitmap picture = readPicture(fs::path(folder.path()) / kFirstScreenshot);
        ASSERT_FALSE(picture.empty()) << runner.output();
        EXPECT_EQ(picture.rgbAt(0, 0), rgbOf(c.key + c.x * 256 + c.y * 65536));
    }
}

// Closes the window; the game must end well, with no script or built-in error on the way.
void closeWithoutScriptErrors(testing_support::CProgramPlay& runner)
{
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    for (const char* reporter : {"IN : Code_Report_Error", "IN : Error_Show", "IN : CAction.Compile"})
        EXPECT_EQ(runner.output().find(reporter), std::string::npos) << runner.output();
}

// Built-in functions at work in a game: the seeded generator, strings, powers, code run
// from a string (whose arguments do not leak into the caller's), variables by name. The
// results make up the window title.
TEST_F(RunnerGame, BuiltinFunctionsShowTheirResultsInTheTitle)
{
    RScene scene;
    scene.create =
        "random_set_seed(7); a = floor(random(1) * 4294967296);"
        "variable_local_set(\"q\", 5);"
        "room_caption = string_upper(string_copy(\"velmora\", 1, 3)) + \",\" + string(a) + \",\""
        " + string_repeat(\"ab\", 2) + \",\" + string(power(2, 10)) + \",\""
        " + string(execute_string(\"return argument0 * argument1\", 6, 7)) + \",\" + string(argument0)"
        " + \",\" + string(variable_local_get(\"q\")) + \"|\";";
    const fs::path file = write(sceneGame(scene));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle("VEL,327741615,abab,1024,42,0,5|")) << runner.output();
    closeWithoutScriptErrors(runner);
}

// Scripts on the interpreter's quick paths (counting loops over local arrays, compound
// assignments to instance and global numbers, conditions on arguments, recursive script
// calls) and collisions whose events move the instances; the results make up the title.
TEST_F(RunnerGame, QuickScriptPathsAndCollisionsShowTheirResultsInTheTitle)
{
    RScene scene;
    scene.create =
        "var a, g, i, j, s; s = 0;"
        "for (i = 0; i < 100; i += 1) a[i] = i * 2;"
        "for (i = 0; i < 100; i += 1) s += a[i];"
        "for (i = 0; i < 10; i += 1) for (j = 0; j < 10; j += 1) g[i, j] = i + j;"
        "for (i = 0; i < 10; i += 1) for (j = 0; j < 10; j += 1) s += g[i, j];"
        "t = 0; hp = 0; global.n = 0; global.hits = 0;"
        "for (i = 0; i < 50; i += 1) { hp += 2; global.n += 1 }"
        "if (hp > 50) s += (hp * 3 + 7) mod 11 - (56 div 7) / 2;"
        "result = string(s) + \",\" + string(hp) + \",\" + string(global.n) + \",\" + string(fib(15));";
    scene.step = "t += 1; if (t == 3) room_caption = result + \",\" + string(global.hits) + \"|\";";
    scene.sprites = {rec::solidSprite(16, 16, kBlockColour)};
    // The mover meets the block in each step until its event has pushed it clear.
    scene.others = {rec::RObject{.sprite = 0, .events = {{4, 2, "global.hits += 1; x += 6"}}}, rec::RObject{.sprite = 0}};
    scene.placed = {{0, 0, 1}, {10, 4, 2}};
    gamewriter::RGame game = sceneGame(scene);
    game.sections[gamewriter::SEC_SCRIPTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"fib", gamewriter::ScriptRecord(
                                           "if (argument0 < 2) return argument0; return fib(argument0 - 1) + fib(argument0 - 2);")}});
    const fs::path file = write(game);
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle("10806,100,50,610,2|")) << runner.output();
    closeWithoutScriptErrors(runner);
}

// A game writes and reads its files, settings file and settings, and starts a program,
// once with the editor's preferences asking for secure mode and once without.
TEST_F(RunnerGame, FilesSettingsAndProgramsUnderSecureMode)
{
    RScene scene;
    scene.create =
        "f = file_bin_open(\"b.bin\", 1); file_bin_write_byte(f, 65); file_bin_close(f);"
        "t = file_text_open_write(\"t.txt\"); file_text_write_real(t, 2.5); file_text_close(t);"
        "t = file_text_open_read(\"t.txt\"); r = file_text_read_real(t); file_text_close(t);"
        "ini_open(\"g.ini\"); ini_write_real(\"S\", \"k\", r); registry_write_string(\"n\", \"v\");"
        "x = file_text_open_write(\"sub/x.txt\"); execute_program(\"./prog\", \"a $(b) 'c'\", 1);"
        "room_caption = string(secure_mode) + \",\" + ini_read_string(\"s\", \"K\", \"\") + \",\""
        " + registry_read_string(\"n\") + \",\" + string(x) + \",\" + string(parameter_count()) + \"|\";";
    const fs::path file = write(sceneGame(scene));
    std::ofstream(fs::path(scratch.path()) / "prog") << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > out\n";
    fs::permissions(fs::path(scratch.path()) / "prog", fs::perms::owner_all);
    fs::create_directory(fs::path(scratch.path()) / "sub");
    struct Case {
        bool secure;
        const char* title;
        const char* program;  // what the program wrote
    };
    const Case cases[] = {{true, "1,2.5,v,-1,1|", ""}, {false, "0,2.5,v,1,1|", "1|a $(b) 'c'"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secure);
        testing_support::CScratchFolder config;
        testing_support::CScopedEnv store("VELMORA_CONFIG_DIR", config.path());
        if (c.secure) {
            common::CSettingsStore preferences;
            ASSERT_TRUE(preferences.openKey("\\Software\\Velmora\\Version 7\\Preferences", true));
            preferences.writeBoolean("Warning", true);
            preferences.writeBoolean("VorgeRunning", true);
        }
        fs::remove(fs::path(scratch.path()) / "out");
        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        EXPECT_TRUE(runner.waitForTitle(c.title)) << runner.output();
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        EXPECT_EQ(testing_support::readFileText(fs::path(scratch.path()) / "b.bin"), "A");
        EXPECT_EQ(testing_support::readFileText(fs::path(scratch.path()) / "t.txt"), " 2.5000");
        EXPECT_EQ(testing_support::readFileText(fs::path(scratch.path()) / "g.ini"), "[S]\nk=2.5\n");
        EXPECT_EQ(testing_support::readFileText(fs::path(scratch.path()) / "out"), c.program);
        const bool refused = runner.output().find("In secure mode you cannot write file sub/x.txt") != std::string::npos;
        EXPECT_EQ(refused, c.secure) << runner.output();
        common::CSettingsStore settings;
        std::string value;
        EXPECT_TRUE(settings.openKey("\\Software\\Velmora\\4242", false) && settings.readString("n", value));
        EXPECT_EQ(value, "v");
    }
}

TEST_F(RunnerGame, GameThatCannotLoadExitsWithOne)
{
    // A game that ends normally exits with 0: see the demo.
    RScene scene{.create = "", .step = ""};
    const Bytes whole = gamewriter::GameFile(sceneGame(scene));
    gamewriter::RGame damaged = sceneGame(scene);
    damaged.sections[gamewriter::SEC_SPRITES] = gamewriter::RegistrySection(400, named({"spr_a"}, {1, 2, 3}));
    struct Case {
        const char* name;
        Bytes bytes;  // none: no file
    };
    const Case cases[] = {
        {"missing.v70", {}},
        {"text.v70", {'n', 'o', 't', ' ', 'a', ' ', 'g', 'a', 'm', 'e'}},
        {"cut.v70", Bytes(whole.begin(), whole.end() - 20)},
        {"damaged.v70", gamewriter::GameFile(damaged)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = fs::path(scratch.path()) / c.name;
        if (!c.bytes.empty())
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_EQ(play(file), 1) << output;
    }
}

}  // namespace

// A game that counts, finds and creates instances, asks for the room order, moves on to
// its second room and ends itself there.
TEST_F(RunnerGame, GameChangesRoomAndEndsItself)
{
    RScene scene = blockScene(
        "t = 0; if (room == 0) {"
        " n = instance_create(40, 30, 1);"
        " global.r = string(instance_number(1)) + ',' + string(collision_point(30, 20, 1, 0, 1) > 0) + ','"
        "  + string(instance_exists(n)) + ',' + string(room_next(0)) + ',' + string(room_previous(0));"
        "} else room_caption = global.r + ',' + string(room) + ',' + string(instance_number(1)) + '|';",
        "t += 1; if (room == 0 && t == 2) room_goto_next(); if (room == 1 && t == 20) game_end();");
    gamewriter::RGame game = sceneGame(scene);
    rec::RRoom second{.caption = "", .width = kRoomWidth, .height = kRoomHeight, .speed = 60, .color = kOtherColour};
    second.instances.push_back({0, 0, 0, 100010});
    rec::RRoom first{.caption = "", .width = kRoomWidth, .height = kRoomHeight, .speed = 60, .color = kRoomColour};
    first.instances = {{0, 0, 0, 100001}, {24, 16, 1, 100002}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(first), rec::room(second)}, 100010);
    game.sections[gamewriter::SEC_ROOMORDER] = gamewriter::RoomOrderSection({0, 1});
    const fs::path file = write(game);
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle("2,1,1,1,-1,1,0|")) << runner.output();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    for (const char* reporter : {"IN : Code_Report_Error", "IN : Error_Show"})
        EXPECT_EQ(runner.output().find(reporter), std::string::npos) << runner.output();
}

namespace {

// The runner's own options are answered on standard output without a window, a wrong one
// on standard error; the game's errors go to standard error too, and to the game's log in
// the user's state folder.
TEST_F(RunnerGame, TheCommandLineIsAnsweredWithoutAWindowAndErrorsGoToStandardError)
{
    const testing_support::CScopedEnv noDisplay{"DISPLAY", std::nullopt};
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", scratch / "state"};
    const auto run = [&](const std::vector<std::string>& arguments) {
        return testing_support::runProgram(QUON70_PROGRAM, arguments, scratch.path());
    };
    const testing_support::RProgramRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: quon70 [OPTION]... [GAME.v70 [ARGUMENT]...]\n")) << help.out;
    EXPECT_NE(help.out.find("  -h, --help     show this help and exit\n"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(run({"-h"}).out, help.out);
    const testing_support::RProgramRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("Quon70 [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
    const testing_support::RProgramRun wrong = run({"--fullscreen", "game.v70"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "quon70: unknown option '--fullscreen'\nTry 'quon70 --help' for more information.\n");

    const std::string missing = scratch / "missing.v70";
    const testing_support::RProgramRun failed = run({missing});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("*** ERROR *** : @ "), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("MSG : Unable to load Game File : " + missing + " IN : LoadGame"), std::string::npos)
        << failed.err;
    EXPECT_EQ(failed.out.find("ERROR"), std::string::npos) << failed.out;
    const std::string log = testing_support::readFileText(scratch / "state/velmora/missing.log");
    EXPECT_NE(log.find("Unable to load Game File : " + missing), std::string::npos) << log;
}

// SIGINT, SIGTERM and SIGHUP end a game as it ends itself: its game end event runs, the
// files it took out of itself go with its temporary folder, and the exit status says which
// signal it was.
TEST_F(RunnerGame, SignalsEndTheGameAsItEndsWithTheSignalsStatus)
{
    struct Case {
        int signal;
        int status;
    };
    const Case cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        testing_support::CScratchFolder folder;
        std::filesystem::create_directories(folder / "tmp");
        const testing_support::CScopedEnv temp{"TMPDIR", folder / "tmp"};
        RScene scene{.create = "room_caption = \"ready\""};
        scene.others = {rec::RObject{.events = {{7, 3, "f = file_text_open_write(\"ended.txt\"); file_text_close(f);"}}}};
        scene.placed = {{0, 0, 1}};
        gamewriter::RGame game = sceneGame(scene);
        game.sections[gamewriter::SEC_DATAFILES] =
            gamewriter::CountedList(620, {gamewriter::DataFileRecord({.fileName = "level.txt", .data = {'L'}})});
        const fs::path file = fs::path(folder.path()) / "game.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(game, file.string()));
        testing_support::CProgramPlay runner(QUON70_PROGRAM, folder.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
        ASSERT_TRUE(fs::exists(folder / "level.txt"));
        ::kill(runner.processId(), c.signal);
        EXPECT_EQ(runner.finish(), c.status) << runner.output();
        EXPECT_TRUE(fs::exists(folder / "ended.txt"));
        EXPECT_FALSE(fs::exists(folder / "level.txt"));
        EXPECT_FALSE(testing_support::holdsRunFolder(folder / "tmp")) << "the run's temporary folder stayed";
    }
}

// Ignores a signal while it lives, as nohup does for SIGHUP and a shell for SIGINT in a
// background job: what a program started meanwhile inherits.
struct RIgnoredSignal {
    explicit RIgnoredSignal(int signal) : signal(signal) { before = std::signal(signal, SIG_IGN); }
    ~RIgnoredSignal() { std::signal(signal, before); }
    RIgnoredSignal(const RIgnoredSignal&) = delete;
    RIgnoredSignal& operator=(const RIgnoredSignal&) = delete;
    int signal;
    sighandler_t before;
};

// A signal ignored when the runner starts stays ignored: the game goes on after it and ends
// as it ends itself.
TEST_F(RunnerGame, ASignalIgnoredAtTheStartLeavesTheGameGoingOn)
{
    for (const int signal : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        testing_support::CScratchFolder folder;
        RScene scene{.create = "room_caption = \"ready\"",
                     .step = "if (file_exists(\"go\")) room_caption = \"went on\""};
        const fs::path file = fs::path(folder.path()) / "game.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(sceneGame(scene), file.string()));
        std::optional<testing_support::CProgramPlay> runner;
        {
            const RIgnoredSignal ignored(signal);
            runner.emplace(QUON70_PROGRAM, folder.path(), std::vector<std::string>{file.string()});
        }
        ASSERT_TRUE(runner->started());
        ASSERT_TRUE(runner->waitForTitle("ready")) << runner->output();
        ::kill(runner->processId(), signal);
        std::ofstream(folder / "go").close();
        EXPECT_TRUE(runner->waitForTitle("went on")) << runner->output();
        runner->close();
        EXPECT_EQ(runner->finish(), 0) << runner->output();
    }
}

// Where the loader finds what each of FILES needs (its own listing, through ldd), with
// LIBRARYPATH searched first: the paths, "not found" for what it finds nowhere.
std::vector<std::string> loaderListing(const std::vector<fs::path>& files, const std::string& libraryPath,
                                       const std::string& folder)
{
    const testing_support::CScopedEnv path{"LD_LIBRARY_PATH", libraryPath};
    std::vector<std::string> found;
    for (const fs::path& file : files) {
        const testing_support::RProgramRun run = testing_support::runProgram("/usr/bin/ldd", {file.string()}, folder);
        EXPECT_EQ(run.status, 0) << file << run.err;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t arrow = line.find(" => ");
            if (arrow == std::string::npos) continue;
            const std::size_t end = line.find(" (", arrow);
            found.push_back(line.substr(arrow + 4, end == std::string::npos ? std::string::npos : end - arrow - 4));
        }
    }
    return found;
}

// What a run loaded, from the loader's own record of it (LD_DEBUG=files): each object's
// path, and who asked for each by the name it was asked for.
struct RLoaded {
    std::vector<std::string> paths;
    std::map<std::string, std::string> askedBy;
};

RLoaded loaderRecord(const fs::path& folder, const std::string& prefix)
{
    RLoaded loaded;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.path().filename().string().starts_with(prefix)) continue;
        std::istringstream lines(testing_support::readFileText(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            if (const std::size_t at = line.find("calling init: "); at != std::string::npos)
                loaded.paths.push_back(fs::path(line.substr(at + 14)).lexically_normal().string());
            const std::size_t file = line.find("file=");
            if (file == std::string::npos) continue;
            for (const char* asking : {"needed by ", "dynamically loaded by "}) {
                const std::size_t by = line.find(asking, file);
                if (by == std::string::npos) continue;
                const std::string name = line.substr(file + 5, line.find(" [", file) - file - 5);
                const std::size_t from = by + std::string(asking).size();
                loaded.askedBy.emplace(name, line.substr(from, line.find(" [", from) - from));
            }
        }
    }
    return loaded;
}

// Whether the library at PATH belongs to the base every desktop has: by its name, or as
// what a library of the base asked for.
bool inBase(const std::string& path, const std::vector<std::regex>& base, const RLoaded& loaded, int depth = 0)
{
    const std::string name = fs::path(path).filename().string();
    for (const std::regex& pattern : base)
        if (std::regex_search(name, pattern)) return true;
    auto asker = loaded.askedBy.find(path);
    if (asker == loaded.askedBy.end()) asker = loaded.askedBy.find(name);
    return asker != loaded.askedBy.end() && depth < 20 && inBase(asker->second, base, loaded, depth + 1);
}

// The base every Linux desktop has, as patterns of file names the build wrote.
std::vector<std::regex> baseLibraries()
{
    std::vector<std::regex> base;
    std::istringstream patterns(testing_support::readFileText(VELMORA_BUNDLE_BASE));
    for (std::string pattern; std::getline(patterns, pattern);) base.emplace_back(pattern);
    return base;
}

// A game that plays a sound and writes to played.txt whether it played and the library path
// it would give a program it starts.
gamewriter::RGame soundGame()
{
    const std::string create =
        "sound_play(snd); f = file_text_open_write('played.txt');"
        "file_text_write_string(f, string(sound_isplaying(snd)) + '|' + environment_get_variable('LD_LIBRARY_PATH'));"
        "file_text_close(f); game_end();";
    gamewriter::RGame game = testing_support::controllerGame(4345, create, "");
    game.sections[gamewriter::SEC_SOUNDS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"snd", gamewriter::SoundRecord({.data = testing_support::makeWav(22050, 2, 16, 22050)})}});
    return game;
}

// The demo's bundle carries the libraries its runner, its mixer and its plugins need beyond
// the base every Linux desktop has. The loader finds each inside the bundle or in that base
// with the search path the start program gives: for the runner and for each plugin (its
// listing), and for everything a game played through the start program loads (its record
// of the run, where the GL driver's own libraries count as the base's).
TEST_F(RunnerGame, TheDemosBundleCarriesWhatItNeedsBeyondTheBase)
{
    ASSERT_EQ(demo::writeDemo(VELMORA_EDITOR_FOLDER, scratch.path()), "");
    const fs::path bundle = demo::bundlePath(scratch.path());
    const fs::path frameworks = bundle / "Contents/Frameworks";
    const std::vector<std::regex> base = baseLibraries();
    std::vector<fs::path> carried;
    std::set<std::string> carriedNames;
    for (const auto& entry : fs::recursive_directory_iterator(frameworks)) {
        if (entry.is_directory()) continue;
        EXPECT_TRUE(entry.is_regular_file() && !entry.is_symlink()) << entry.path();
        carried.push_back(entry.path());
        carriedNames.insert(entry.path().filename().string());
    }
    for (const char* needed : {"libSDL-1.2.so.0", "libSDL_mixer-1.2.so.0", "libQt6Core.so.6", "libQt6Widgets.so.6",
                               "libgif.so.7", "libjpeg.so.62", "platforms/libqxcb.so", "imageformats/libqico.so"})
        EXPECT_TRUE(fs::is_regular_file(frameworks / needed)) << needed;
    const RLoaded none;
    const auto check = [&](const std::vector<std::string>& found, const RLoaded& loaded, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(found.empty());
        for (const std::string& path : found) {
            const std::string normal = fs::path(path).lexically_normal().string();
            if (normal.starts_with(frameworks.string() + "/")) continue;
            EXPECT_TRUE(inBase(normal, base, loaded)) << normal;
            EXPECT_FALSE(carriedNames.contains(fs::path(normal).filename().string())) << normal;
        }
    };
    check(loaderListing({bundle / "Contents/MacOS/Quon70"}, frameworks.string(), scratch.path()), none, "the runner");
    check(loaderListing(carried, frameworks.string(), scratch.path()), none, "what the bundle carries");

    const fs::path game = write(soundGame());
    {
        const testing_support::CScopedEnv debug{"LD_DEBUG", "files"};
        const testing_support::CScopedEnv record{"LD_DEBUG_OUTPUT", scratch / "loaded"};
        const testing_support::CScopedEnv path{"LD_LIBRARY_PATH", scratch / "elsewhere"};
        const testing_support::RProgramRun run =
            testing_support::runProgram((bundle / "Demo").string(), {game.string()}, scratch.path());
        ASSERT_EQ(run.status, 0) << run.err;
        // The game played its sound; a program it starts would get the library path as it was.
        EXPECT_EQ(testing_support::readFileText(scratch / "played.txt"), "1|" + (scratch / "elsewhere")) << run.err;
    }
    const RLoaded loaded = loaderRecord(scratch.path(), "loaded.");
    for (const char* name : {"libSDL_mixer-1.2.so.0", "libpulsecommon-16.1.so"})
        EXPECT_NE(std::find(loaded.paths.begin(), loaded.paths.end(), (frameworks / name).string()), loaded.paths.end())
            << name;
    check(loaded.paths, loaded, "a game played");
}

// Runs PROGRAM with ARGUMENTS in FOLDER in a mount namespace of its own where each of HIDDEN
// is covered by an empty file: the loader stops at one it meets. Status 125: the machine
// allows no such namespace.
testing_support::RProgramRun runHiding(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& hidden, const std::string& folder)
{
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = folder + "/stdout.txt", err = folder + "/stderr.txt";
    const uid_t user = getuid();
    const gid_t group = getgid();
    const std::string uidMap = "0 " + std::to_string(user) + " 1", gidMap = "0 " + std::to_string(group) + " 1";
    const pid_t child = fork();
    if (child == 0) {
        // Only calls of the system from here on: the mounts hide libraries the C++ runtime
        // may still want.
        const auto write = [](const char* file, const std::string& text) {
            const int fd = open(file, O_WRONLY);
            const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0) close(fd);
            return written;
        };
        if (unshare(CLONE_NEWNS) != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !write("/proc/self/setgroups", "deny") ||
                !write("/proc/self/uid_map", uidMap) || !write("/proc/self/gid_map", gidMap))
                _exit(125);
        }
        // Nothing mounted here reaches the system's own view.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(125);
        for (const std::string& file : hidden)
            if (mount("/dev/null", file.c_str(), nullptr, MS_BIND, nullptr) != 0) _exit(125);
        const int in = open("/dev/null", O_RDONLY), o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                  e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0 || chdir(folder.c_str()) != 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(126);
        execv(program.c_str(), argv.data());
        _exit(126);
    }
    testing_support::RProgramRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = testing_support::readFileText(out);
    run.err = testing_support::readFileText(err);
    return run;
}

// With the system's copies of the libraries the bundle carries hidden (in a mount namespace
// of its own, where the machine allows one), the demo's start program still plays a game
// with a sound to its end. With one of the bundle's libraries missing too, the start
// program says why the game cannot start.
TEST_F(RunnerGame, TheDemosBundlePlaysWithTheSystemsCopiesHidden)
{
    ASSERT_EQ(demo::writeDemo(VELMORA_EDITOR_FOLDER, scratch.path()), "");
    const fs::path bundle = demo::bundlePath(scratch.path());
    // The system's copies are what the links of the runner's bundle, as built, lead to.
    const fs::path links = fs::path(QUON70_PROGRAM).parent_path().parent_path() / "Frameworks";
    std::vector<std::string> hidden;
    for (const auto& entry : fs::recursive_directory_iterator(links))
        if (entry.is_symlink()) hidden.push_back(fs::canonical(entry.path()).string());
    ASSERT_NE(std::find(hidden.begin(), hidden.end(), fs::canonical("/usr/lib/x86_64-linux-gnu/libSDL-1.2.so.0").string()),
              hidden.end());
    if (runHiding("/bin/true", {}, {}, scratch.path()).status == 125) GTEST_SKIP() << "no private mount namespace here";
    const fs::path game = write(soundGame());
    // No program on the search path: the start program needs none, and with no way to show
    // it on screen, the message goes to standard error alone.
    testing_support::CScratchFolder bin;
    const testing_support::CScopedEnv tools{"PATH", bin.path()};
    const testing_support::CScopedEnv path{"LD_LIBRARY_PATH", std::nullopt};
    const testing_support::RProgramRun run = runHiding((bundle / "Demo").string(), {game.string()}, hidden, scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing_support::readFileText(scratch / "played.txt"), "1|") << run.err;
    EXPECT_EQ(run.err.find("The game plays without sound."), std::string::npos) << run.err;

    fs::remove(bundle / "Contents/Frameworks/libSDL-1.2.so.0");
    const testing_support::RProgramRun stuck = runHiding((bundle / "Demo").string(), {game.string()}, hidden, scratch.path());
    EXPECT_EQ(stuck.status, 127);
    // The loader's own words, which name the library.
    const std::string why =
        "The game cannot start. " + (bundle / "Contents/MacOS/Quon70").string() + ": error while loading shared libraries: ";
    EXPECT_TRUE(stuck.err.starts_with(why)) << stuck.err;
    EXPECT_NE(stuck.err.find("libSDL-1.2.so.0", why.size()), std::string::npos) << stuck.err;
    EXPECT_EQ(stuck.err.find('\n'), stuck.err.size() - 1) << stuck.err;
}

// Starts the desktop entry ENTRY as file managers start one, through GLib's launcher of
// entry files, which tells the entry its own place (%k), and waits until what it started
// has ended: false when it could not be started or did not end.
bool launchAsFileManagers(const std::string& entry, std::string& output)
{
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    if (!info) {
        output = "Unable to load application information";
        return false;
    }
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
    GError* error = nullptr;
    const gboolean launched = g_desktop_app_info_launch_uris_as_manager_with_fds(
        info, nullptr, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr, -1, pipe[1], pipe[1], &error);
    ::close(pipe[1]);
    g_object_unref(info);
    if (!launched) {
        output = error ? error->message : "not launched";
        if (error) g_error_free(error);
        ::close(pipe[0]);
        return false;
    }
    return testing_support::readUntilAllEnd(pipe[0], output);
}

// The demo's bundle handed out: a copy of it, with the original moved away, plays from its
// desktop entry. A launcher that tells the entry its own place, as file managers do, plays
// the copy at once; that first start sets the copy's entry right, its icon too, and GLib's
// launcher command, which tells the entry nothing of its place, plays the copy from then on.
TEST_F(RunnerGame, ACopiedGamePlaysFromItsDesktopEntryWithTheOriginalMovedAway)
{
    ASSERT_EQ(demo::writeDemo(VELMORA_EDITOR_FOLDER, scratch.path()), "");
    const fs::path bundle = demo::bundlePath(scratch.path());
    // The bundle's game notes that it played, and ends.
    const fs::path played = fs::path(scratch.path()) / "played.txt";
    const fs::path game = write(testing_support::controllerGame(
        4346, "f = file_text_open_write('" + played.string() + "'); file_text_write_string(f, 'played'); file_text_close(f); game_end();",
        ""));
    fs::copy_file(game, bundle / "Contents/Resources/Demo.v70", fs::copy_options::overwrite_existing);
    const fs::path copy = fs::path(scratch.path()) / "Handed out/Demo.app";
    fs::create_directories(copy.parent_path());
    // Its files are linked, not copied: the copy's start replaces its entry whole, never in place.
    fs::copy(bundle, copy,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::create_hard_links);
    fs::create_directories(fs::path(scratch.path()) / "Moved");
    fs::rename(bundle, fs::path(scratch.path()) / "Moved/Demo.app");
    const std::string entry = (copy / "Demo.desktop").string();

    std::string output;
    ASSERT_TRUE(launchAsFileManagers(entry, output)) << output;
    EXPECT_EQ(testing_support::readFileText(played), "played") << output;
    EXPECT_NE(testing_support::readFileText(entry).find("\nIcon=" + (copy / "Demo.png").string() + "\n"),
              std::string::npos)
        << testing_support::readFileText(entry);

    fs::remove(played);
    output.clear();
    EXPECT_EQ(testing_support::runUntilAllEnd({"gio", "launch", entry}, scratch.path(), output), 0) << output;
    EXPECT_EQ(testing_support::readFileText(played), "played") << output;
}

// A signal while the runner asks for a game in its file dialog ends the dialog and the
// runner, which cleans up as after a game.
TEST_F(RunnerGame, ASignalEndsTheFileDialogAndTheRunner)
{
    // A bundle of the runner without a game, so that it asks for one.
    const fs::path built = fs::path(QUON70_PROGRAM).parent_path().parent_path();
    const fs::path bundle = fs::path(scratch.path()) / "Empty.app";
    fs::create_directories(bundle / "Contents/MacOS");
    fs::create_directories(bundle / "Contents/Resources");
    for (const auto& entry : fs::directory_iterator(built / "Resources"))
        if (entry.path().extension() != ".v70") fs::copy(entry.path(), bundle / "Contents/Resources" / entry.path().filename());
    fs::copy_file(QUON70_PROGRAM, bundle / "Contents/MacOS/Quon70");
    fs::create_directories(scratch / "tmp");
    const testing_support::CScopedEnv temp{"TMPDIR", scratch / "tmp"};
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    const testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    testing_support::CProgramPlay runner((bundle / "Contents/MacOS/Quon70").string(), scratch.path(), {});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("Open")) << runner.output();
    ::kill(runner.processId(), SIGTERM);
    EXPECT_EQ(runner.finish(), 143) << runner.output();
    EXPECT_FALSE(testing_support::holdsRunFolder(scratch / "tmp")) << "the run's temporary folder stayed";
    EXPECT_EQ(runner.output().find("Game File does not exist"), std::string::npos) << runner.output();
}

// The game information, in a game that shows its caption and counts its steps in its title.
gamewriter::RGame informedGame(const gamewriter::RHelp& help)
{
    RScene scene{.create = "room_caption = \"ready\""};
    gamewriter::RGame game = sceneGame(scene);
    game.sections[gamewriter::SEC_HELP] = gamewriter::HelpRecord(help);
    return game;
}

gamewriter::Bytes textOf(std::string_view text) { return {text.begin(), text.end()}; }

// F1 shows the game information in the runner's own window, in the place, size and colour
// the game gives it, with its caption; the game waits, and goes on once it is closed.
TEST_F(RunnerGame, F1ShowsTheGameInformationInTheRunnersWindow)
{
    constexpr std::int32_t kInformationColour = 0x30C0E0;  // 0xBBGGRR
    const fs::path file = write(informedGame(
        {.color = kInformationColour, .caption = "How to play", .left = 40, .top = 30, .width = 320, .height = 200,
         .text = textOf("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\f0\\fs40 Jump with the arrow keys.\\par}")}));
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    const testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
    runner.key(XK_F1, true);
    runner.key(XK_F1, false);
    ASSERT_TRUE(runner.waitForTitle("How to play")) << runner.output();
    const std::uint32_t colour = rgbOf(kInformationColour);
    int text = 0;
    const bool shown = runner.waitForPicture([&](const common::CBitmap& picture) {
        if (picture.width() != 320 || picture.height() != 200 || picture.rgbAt(2, 2) != colour ||
            picture.rgbAt(317, 197) != colour)
            return false;
        text = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 320; ++x) text += picture.rgbAt(x, y) != colour;
        return text > 100;
    });
    EXPECT_TRUE(shown) << "a 320 x 200 window in the game's colour with the text on it; " << text << " text pixels";
    runner.key(XK_Escape, true);
    runner.key(XK_Escape, false);
    ASSERT_TRUE(runner.returnTo("ready")) << runner.output();
    // The Escape that closed the window did not end the game.
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    EXPECT_EQ(runner.output().find("Help_Show"), std::string::npos) << runner.output();
}

// A game opened with the runner's own bundle (as the desktop opens a .v70 file with the
// installed runner) carries that bundle's icon and its name as class, which the runner's
// desktop entry names; the F1 window carries the same and stands over the game's window.
TEST_F(RunnerGame, TheRunnersWindowsCarryItsClassAndIconAndF1StandsOverTheGame)
{
    const fs::path file = write(informedGame({.caption = "How to play", .width = 200, .height = 120,
                                              .text = textOf("{\\rtf1\\ansi\\pard Jump.\\par}")}));
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    const testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
    const std::string runnerClass = std::string("Quon70") + '\0' + "Quon70" + '\0';
    EXPECT_EQ(runner.windowText("WM_CLASS"), runnerClass);
    const common::CBitmap icon = runner.desktopIcon();
    EXPECT_EQ(icon.width(), 128);
    EXPECT_EQ(icon.height(), 128);
    const unsigned long game = runner.window();

    runner.key(XK_F1, true);
    runner.key(XK_F1, false);
    ASSERT_TRUE(runner.waitForTitle("How to play")) << runner.output();
    EXPECT_NE(runner.window(), game);
    EXPECT_EQ(runner.windowText("WM_CLASS"), runnerClass);
    EXPECT_FALSE(runner.desktopIcon().empty());
    EXPECT_EQ(runner.transientFor(), game);
    runner.key(XK_Escape, true);
    runner.key(XK_Escape, false);
    ASSERT_TRUE(runner.returnTo("ready")) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
}

// Where no window can show it, the desktop's viewer gets the game information as a page;
// where none can either, the player is told in the game, which goes on after.
TEST_F(RunnerGame, F1WithoutAWindowOpensThePageOrTellsThePlayer)
{
    const fs::path file = write(informedGame(
        {.caption = "Keys", .text = textOf("{\\rtf1\\ansi\\pard Fire with space.\\par}")}));
    testing_support::CScratchFolder bin;
    const testing_support::CScopedEnv path{"PATH", bin.path() + ":" + std::string(std::getenv("PATH"))};
    struct Case {
        int status;
        bool told;
    };
    for (const Case& c : {Case{0, false}, Case{4, true}}) {
        SCOPED_TRACE(c.status);
        // The viewer keeps the page it was given in the game's folder.
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\ncp \"$1\" '" << (scratch / "page.part") << "' && mv '"
                                        << (scratch / "page.part") << "' '" << (scratch / "page.html")
                                        << "'\nexit " << c.status << "\n";
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        fs::remove(scratch / "page.html");
        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        ASSERT_TRUE(runner.waitForTitle("ready")) << runner.output();
        const auto roomShown = [](bool shown) {
            return [shown](const common::CBitmap& picture) {
                return !picture.empty() && (picture.rgbAt(picture.width() / 2, picture.height() / 2) ==
                                            rgbOf(kRoomColour)) == shown;
            };
        };
        ASSERT_TRUE(runner.waitForPicture(roomShown(true))) << runner.output();
        runner.key(XK_F1, true);
        runner.key(XK_F1, false);
        ASSERT_TRUE(runner.waitForFile("page.html")) << runner.output();
        const std::string page = testing_support::readFileText(scratch / "page.html");
        EXPECT_NE(page.find("<title>Keys</title>"), std::string::npos) << page;
        EXPECT_NE(page.find("Fire with space."), std::string::npos) << page;
        if (c.told) {
            // The game's own message box stands over the room, and Return closes it.
            EXPECT_TRUE(runner.waitForPicture(roomShown(false))) << runner.output();
            runner.key(XK_Return, true);
            runner.key(XK_Return, false);
            EXPECT_TRUE(runner.waitForPicture(roomShown(true))) << runner.output();
        }
        runner.close();
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        EXPECT_EQ(runner.output().find("Failed to open Help.html") != std::string::npos, c.told) << runner.output();
    }
}

}  // namespace
