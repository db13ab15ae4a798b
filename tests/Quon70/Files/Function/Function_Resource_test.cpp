// The resource built-ins called from script code: queries, creators, copies, saves and
// deletes of every kind, over the recording graphics device.
#include "Function/Function_Resource.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "../Event/Event_TestTools.h"
#include "../Graphics/Graphics_Recorder.h"
#include "Background/Background_Main.h"
#include "Font/Font_Main.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "support/Kept.h"
#include "support/PictureFixtures.h"
#include "support/ScratchFolder.h"

namespace quon {
namespace {

namespace fs = std::filesystem;
using testing_support::Kept;

// Drives the resource built-ins through script text and checks three things: the returned value,
// the last reported message and, where needed, the registry data behind them. Most tests are
// tables of rows for play, which share state, so a row may depend on what earlier rows created or
// deleted. SetUp empties the registries, which is why the tests can name resources by fixed
// indexes from 0. Tests about events and timelines start the actions directly with
// PERFORM_EVENT_OBJECT or PERFORM_EVENT_TIMELINE and read the order of execution from test::notes.
class ResourceFunctions : public test::EventTest {
protected:
    void SetUp() override
    {
        test::EventTest::SetUp();
        test::freshGraphics();
        // The fake video has to be in place before GRAPHICS_INIT_SDL, so that the initialisation
        // works on it and not on a real display.
        GRAPHICS_SET_VIDEO(std::make_unique<test::CFakeVideo>());
        ASSERT_TRUE(GRAPHICS_INIT_SDL());
        clearRegistries();
        // A 4 x 2 picture: red on the left half, blue on the right.
        picture = testing_support::fileWith(
            folder / "strip.png",
            testing_support::makeQtPicture("png", 4, 2,
                                           {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000,
                                            0xFF0000FF, 0xFF0000FF}));
    }
    void TearDown() override
    {
        // Resources are dropped while the fake video is still installed; the surfaces follow, then
        // the video, and the base fixture goes last.
        clearRegistries();
        GR_SURFACE_INIT();
        GRAPHICS_SET_VIDEO(nullptr);
        test::EventTest::TearDown();
    }
    // Covers six kinds. Objects, timelines and scripts are not reset here, so a test that needs
    // fresh object indexes midway calls OBJECT_INIT itself.
    static void clearRegistries()
    {
        SPRITE_INIT();
        BACKGROUND_INIT();
        FONT_INIT();
        SOUND_INIT();
        PATH_INIT();
        ROOM_INIT();
    }
    // The answer keeps its "ok:" prefix; callers that need the bare number cut it off with
    // substr(3).
    std::string value(const std::string& expression) { return run("return " + expression); }

    // Each row runs a program, then checks an expression and the last message ("" for
    // none).
    struct Case {
        std::string program, expression, expected, message;
    };
    // The log is cleared before the program and read after the expression, so the expected message
    // may come from either. Calls whose return value matters therefore stand in the expression,
    // with an empty program. The expression is evaluated once per row, so one that creates or
    // deletes something does so a single time.
    void play(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.program + " / " + c.expression);
            log.clear();
            run(c.program);
            EXPECT_EQ(value(c.expression), c.expected);
            EXPECT_EQ(reported(), c.message);
        }
    }
    std::string reported() const { return log.lastReported(); }
    // A string argument naming a file of the scratch folder.
    std::string quoted(const std::string& name) const { return "'" + folder / name + "'"; }

    testing_support::LogCapture log;
    testing_support::CScratchFolder folder;
    std::string picture;
    // Adding tiles and instances draws on these two id counters, and the secure mode test sets
    // SECURE_MODE without setting it back itself, so all three are held for the length of a test.
    Kept<std::int32_t> tileIds{ROOM_MAXTILEID};
    Kept<std::int32_t> instanceIds{ROOM_MAXID};
    Kept<bool> secure{SECURE_MODE};
};

// The preprocessor splits braced rows at their commas; __VA_ARGS__ puts them together again, and
// the outer braces turn them into the initializer list that play takes.
#define PLAY(...) play({__VA_ARGS__})

TEST_F(ResourceFunctions, EveryNameOfTheUnitHasItsHandler)
{
    // The unit's names stand in one unbroken run of the function table, so its two ends are enough
    // to walk all 167. A name inserted between them changes the count and is checked for a handler
    // as well.
    const std::int32_t first = FUNCTION_FIND_BUILTIN("sprite_name"), last = FUNCTION_FIND_BUILTIN("room_tile_clear");
    ASSERT_GE(first, 0);
    EXPECT_EQ(last - first + 1, 167);
    for (std::int32_t id = first; id <= last; ++id) {
        EXPECT_NE(BUILTIN_ROUTINE(RESOURCE_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME), nullptr) << THE_FUNCTIONS[id].F_NAME;
        EXPECT_EQ(THE_FUNCTIONS[id].F_ROUTINE, BUILTIN_ROUTINE(RESOURCE_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME))
            << THE_FUNCTIONS[id].F_NAME;
    }
    // For these nine kinds the short name and the _get_ name must share one routine, not merely
    // behave alike.
    for (const char* kind : {"sprite", "background", "font", "sound", "script", "path", "timeline", "object", "room"})
        EXPECT_EQ(BUILTIN_ROUTINE(RESOURCE_FUNCTIONS(), std::string(kind) + "_name"), BUILTIN_ROUTINE(RESOURCE_FUNCTIONS(), std::string(kind) + "_get_name"));
}

TEST_F(ResourceFunctions, SpritesFromFilesAndTheirProperties)
{
    // The 4 x 2 strip is cut into 2 images, each 2 x 2, hence the 22 for width and height below.
    // The last two arguments are the offset, read back as 34.
    ASSERT_EQ(value("sprite_add(" + quoted("strip.png") + ", 2, 1, 1, 0.5, 1, 3, 4)"), "ok:0");
    PLAY({"", "sprite_get_number(0)", "ok:2", ""},
         {"", "sprite_get_width(0) * 10 + sprite_get_height(0)", "ok:22", ""},
         {"", "sprite_get_smooth(0)", "ok:0", ""},
         {"", "sprite_get_xoffset(0) * 10 + sprite_get_yoffset(0)", "ok:34", ""},
         {"", "sprite_name(0)", "ok:'__newsprite0'", ""},
         {"sprite_set_offset(0, 1.5, -2.5)", "sprite_get_xoffset(0) * 10 + sprite_get_yoffset(0)", "ok:18", ""},
         {"sprite_set_bbox(0, 0, 0, 1, 1)", "sprite_get_bbox_right(0)", "ok:1", ""},
         {"sprite_set_bbox_mode(0, 2); sprite_set_bbox(0, 0, 0, 0, 1)", "sprite_get_bbox_right(0)", "ok:0", ""},
         {"sprite_set_precise(0, 0.4)", "sprite_get_precise(0)", "ok:0", ""},
         {"", "sprite_add('" + std::string("missing.png") + "', 1, 0, 0, 0, 0, 0, 0)", "ok:-1", ""},
         {"", "sprite_exists(1)", "ok:0", ""},
         {"", "sprite_replace(7, 'x.png', 1, 0, 0, 0, 0, 0, 0)", "ok:0", "Trying to replace non-existing sprite."},
         {"", "sprite_replace(0, " + quoted("strip.png") + ", 2, 0.5, 1, 0.5, 0, 3, 4)", "ok:1", ""},
         {"", "sprite_get_smooth(0) * 10 + sprite_get_precise(0)", "ok:1", ""},
         {"", "sprite_duplicate(0)", "ok:1", ""},
         {"", "sprite_name(1)", "ok:'__newsprite1'", ""},
         {"sprite_merge(1, 1)", "sprite_get_number(1)", "ok:4", ""},
         {"sprite_merge(9, 1)", "sprite_get_number(1)", "ok:4", "Trying to merge to non-existing sprite."},
         {"sprite_merge(1, 9)", "sprite_get_number(1)", "ok:4", "Trying to merge from non-existing sprite."},
         {"", "sprite_delete(1)", "ok:1", ""},
         {"", "sprite_get_width(1)", "ok:-1", ""},
         {"", "sprite_get_name(1)", "ok:'<undefined>'", ""},
         {"", "sprite_delete(1)", "ok:0", "Trying to delete non-existing sprite."},
         {"", "sprite_duplicate(1)", "ok:0", "Trying to duplicate non-existing sprite."},
         {"sprite_assign(1, 0)", "sprite_get_number(1)", "ok:2", ""},
         {"sprite_assign(5, 0)", "sprite_exists(5)", "ok:0", "Error assigning a sprite."},
         {"sprite_assign(0, 5)", "sprite_get_number(0)", "ok:2", "Error assigning a sprite."});
}

TEST_F(ResourceFunctions, DamagedAndMissingPictureFilesAddNothing)
{
    // The file opens like a PNG and then breaks off, so it gets past a look at its first bytes and
    // has to fail in the decoding.
    testing_support::fileWith(folder / "bad.png", {0x89, 'P', 'N', 'G', 0, 1, 2});
    for (const std::string& call : {"sprite_add(" + quoted("bad.png") + ", 1, 0, 0, 0, 0, 0, 0)",
                                   "sprite_add(" + quoted("strip.png") + ", 100000000, 0, 0, 0, 0, 0, 0)",
                                   "sprite_add_alpha(" + quoted("nothing") + ", 1, 0, 0, 0, 0)",
                                   "background_add(" + quoted("bad.png") + ", 0, 0, 0)",
                                   "background_add_alpha(" + quoted("nothing") + ", 0)",
                                   "sound_add(" + quoted("nothing.wav") + ", 0, 0)"}) {
        SCOPED_TRACE(call);
        EXPECT_EQ(value(call), "ok:-1");
    }
    // A return of -1 could still leave an empty entry behind, so the registry sizes are checked
    // too.
    EXPECT_EQ(SPRITE_NUMBER(), 0);
    EXPECT_EQ(BACKGROUND_NUMBER(), 0);
    EXPECT_EQ(SOUND_NUMBER(), 0);
    EXPECT_EQ(reported(), "");
}

TEST_F(ResourceFunctions, GrabsGiveAnIndexEvenOutsideTheWindow)
{
    // An area wholly outside the window still uses up an index, but its sprite holds 0 images. The
    // huge area starts inside the window and yields one image.
    PLAY({"", "sprite_create_from_screen(-5000, -5000, 10, 10, 0, 0, 0, 0, 0, 0)", "ok:0", ""},
         {"", "sprite_get_number(0)", "ok:0", ""},
         {"", "sprite_create_from_screen(0, 0, 2000000000, 2000000000, 0, 0, 0, 0, 0, 0)", "ok:1", ""},
         {"", "sprite_get_number(1)", "ok:1", ""},
         {"", "sprite_create_from_surface(3, 0, 0, 8, 8, 0, 0, 0, 0, 0, 0)", "ok:2", ""},
         {"sprite_add_from_screen(0, 0, 0, 4, 4)", "sprite_get_width(0)", "ok:4", ""},
         {"sprite_add_from_screen(9, 0, 0, 4, 4)", "sprite_exists(9)", "ok:0", "Trying to add to non-existing sprite."},
         {"sprite_add_from_surface(9, 0, 0, 0, 4, 4)", "sprite_exists(9)", "ok:0",
          "Trying to add to non-existing sprite."},
         {"repeat (5) sprite_create_from_screen(0, 0, 1, 1, 0, 0, 0, 0, 0, 0)", "sprite_get_name(7)",
          "ok:'__newsprite7'", ""},
         {"", "background_create_from_screen(-10, -10, 5, 5, 0, 0, 0)", "ok:0", ""},
         {"", "background_get_width(0)", "ok:0", ""});
}

TEST_F(ResourceFunctions, ColourAndGradientBackgroundsOfEverySize)
{
    // Width times ten plus height puts both sizes into one number: 6 x 3 reads 63 and 5 x 4 reads
    // 54.
    PLAY({"", "background_create_color(6, 3, 255, 0)", "ok:0", ""},
         {"", "background_get_width(0) * 10 + background_get_height(0)", "ok:63", ""},
         {"", "background_create_gradient(5, 4, 0, 255, 7, 0.5)", "ok:1", ""},
         {"", "background_get_width(1) * 10 + background_get_height(1)", "ok:54", ""},
         {"", "background_get_preload(1)", "ok:0", ""},
         {"", "background_name(1)", "ok:'__newbackground1'", ""},
         // Sizes no image may have give a background without one.
         {"", "background_create_color(1000000, 1000000, 0, 0)", "ok:2", ""},
         {"", "background_get_width(2)", "ok:0", ""},
         {"", "background_create_gradient(-4, 5, 0, 255, 0, 0)", "ok:3", ""},
         {"", "background_get_height(3)", "ok:0", ""},
         {"", "background_replace(9, 'x', 0, 0, 0)", "ok:0", "Trying to replace non-existing background."},
         {"", "background_replace_alpha(9, 'x', 0)", "ok:0", "Trying to replace non-existing background."},
         {"", "background_duplicate(0)", "ok:4", ""},
         {"", "background_duplicate(9)", "ok:0", "Trying to duplicate non-existing background."},
         {"background_assign(9, 0)", "background_exists(9)", "ok:0", "Error assigning a background."},
         {"", "background_delete(4)", "ok:1", ""},
         {"background_assign(4, 0)", "background_get_width(4)", "ok:6", ""},
         {"", "background_delete(44)", "ok:0", "Trying to delete non-existing background."});
    // The colours 0 and 255 differ, so a painted gradient would show in at least one pair of
    // opposite corners.
    const common::CBitmap32& gradient = *BACKGROUND_DATA(1)->I_BITMAP;
    EXPECT_EQ(gradient.PIXEL(0, 0), gradient.PIXEL(4, 3)) << "kind 7 leaves the image unpainted";
}

TEST_F(ResourceFunctions, SavedSpritesAreUncompressedTwentyFourBitBitmaps)
{
    ASSERT_EQ(value("sprite_add(" + quoted("strip.png") + ", 2, 0, 0, 0, 0, 0, 0)"), "ok:0");
    // Image 1 is the blue half of the strip. The .png ending does not choose the format, as the
    // header checks below show a bitmap.
    PLAY({"sprite_save(0, 1, " + quoted("a.png") + ")", "0", "ok:0", ""},
         {"sprite_save(0, 99, " + quoted("b.bmp") + ")", "0", "ok:0", ""},
         {"sprite_save(0, 0, '')", "0", "ok:0", "Trying to save sprite bitmap to empty image file name."},
         {"sprite_save(4, 0, 'c.bmp')", "0", "ok:0", "Trying to save non-existing sprite bitmap."},
         {"background_save(4, 'c.bmp')", "0", "ok:0", "Trying to save non-existing background bitmap."});
    EXPECT_FALSE(fs::exists(folder / "b.bmp"));
    std::ifstream in(folder / "a.png", std::ios::binary);
    // A bitmap of this form has 14 bytes of file header and 40 of info header, so the pixels start
    // at byte 54. Bits per pixel are at byte 28 and the compression kind at byte 30.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[28], 24) << "bits per pixel";
    EXPECT_EQ(bytes[30], 0) << "no compression";
    // The second image is blue: B, G, R in the file.
    EXPECT_EQ(bytes[54], 0xFF);
    // Byte 56 is the red part of the first pixel. Bitmap rows are stored bottom up, which does not
    // matter here because the whole image is one colour.
    EXPECT_EQ(bytes[56], 0x00);
}

TEST_F(ResourceFunctions, SecureModeRefusesImageWrites)
{
    ASSERT_EQ(value("background_create_color(2, 2, 0, 0)"), "ok:0");
    ASSERT_EQ(value("sprite_add(" + quoted("strip.png") + ", 1, 0, 0, 0, 0, 0, 0)"), "ok:0");
    // Switched on after the background and sprite exist, so that both saves have something to
    // write and reach the check of the file name.
    SECURE_MODE = true;
    const std::string target = folder / "sub/x.bmp";
    // With the folder in place, a missing file can be put down to the refusal and not to a path
    // that could not be opened.
    fs::create_directory(folder / "sub");
    PLAY({("sprite_save(0, 0, '" + target + "')").c_str(), "0", "ok:0",
          ("In secure mode you cannot write file " + target).c_str()},
         {("background_save(0, '" + target + "')").c_str(), "0", "ok:0",
          ("In secure mode you cannot write file " + target).c_str()});
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ResourceFunctions, FontsFromSpritesAndTheirMessages)
{
    ASSERT_EQ(value("sprite_add(" + quoted("strip.png") + ", 2, 0, 0, 0, 0, 0, 0)"), "ok:0");
    // The 0 returned here is a failure and not an index, as the next row proves; the first font
    // really made gets 0 as well.
    PLAY({"", "font_add_sprite(5, 32, 0, 0)", "ok:0", "Trying to create font from non-existing sprite."},
         {"", "font_exists(0)", "ok:0", ""},
         {"", "font_add_sprite(0, 65, 1, 2)", "ok:0", ""},
         {"", "font_get_first(0)", "ok:65", ""},
         {"", "font_name(0)", "ok:'__newfont0'", ""},
         {"", "font_get_fontname(3)", "ok:''", ""},
         {"", "font_get_size(3)", "ok:-1", ""},
         {"", "font_replace_sprite(3, 0, 32, 0, 0)", "ok:0", "Trying to replace non-existing font."},
         {"", "font_replace_sprite(0, 3, 32, 0, 0)", "ok:0", "Trying to replace font from non-existing sprite."},
         {"", "font_replace(3, 'Sans', 10, 0, 0, 32, 127)", "ok:0", "Trying to replace non-existing font."},
         {"", "font_delete(0)", "ok:1", ""},
         {"", "font_delete(0)", "ok:0", "Trying to delete non-existing font."});
}

TEST_F(ResourceFunctions, MissingSoundsAreQuiet)
{
    // Discarding and restoring a missing sound does nothing and reports nothing, while replacing
    // or deleting one returns 0 with a message.
    PLAY({"sound_discard(3); sound_restore(3)", "sound_get_kind(3)", "ok:-1", ""},
         {"", "sound_get_name(3)", "ok:'<undefined>'", ""},
         {"", "sound_replace(3, 'x.wav', 0, 0)", "ok:0", "Trying to replace non-existing sound."},
         {"", "sound_delete(3)", "ok:0", "Trying to delete non-existing sound."});
}

TEST_F(ResourceFunctions, PathsEditedInPlace)
{
    PLAY({"", "path_add()", "ok:0", ""},
         {"path_add_point(0, 10, 20, 50); path_add_point(0, 40, 20, 100)", "path_get_number(0)", "ok:2", ""},
         {"", "path_get_point_speed(0, path_get_number(0))", "ok:1", ""},
         {"", "path_get_point_x(0, 2) + path_get_point_y(0, -1)", "ok:0", ""},
         {"", "path_get_point_x(0, 1)", "ok:40", ""},
         {"path_set_closed(0, 0)", "path_get_length(0)", "ok:30", ""},
         {"", "path_get_x(0, 0.5)", "ok:25", ""},
         {"path_shift(0, 5, 0)", "path_get_point_x(0, 0)", "ok:15", ""},
         {"path_reverse(0)", "path_get_point_x(0, 0)", "ok:45", ""},
         {"path_insert_point(0, 1, 0, 0, 100)", "path_get_point_x(0, 1)", "ok:0", ""},
         {"path_delete_point(0, 1)", "path_get_number(0)", "ok:2", ""},
         {"", "path_duplicate(0)", "ok:1", ""},
         {"path_append(1, 1)", "path_get_number(1)", "ok:4", ""},
         {"path_append(7, 1)", "0", "ok:0", "Appending to non-existing path."},
         {"path_append(1, 7)", "0", "ok:0", "Appending a non-existing path."},
         {"", "path_get_length(7)", "ok:-1", ""},
         {"path_add_point(7, 1, 1, 1)", "path_exists(7)", "ok:0", ""},
         {"path_assign(7, 0)", "0", "ok:0", "Error assigning a path."},
         {"path_clear_points(1)", "path_get_number(1)", "ok:0", ""},
         {"", "path_delete(1)", "ok:1", ""},
         {"", "path_duplicate(1)", "ok:0", "Trying to duplicate non-existing path."},
         {"", "path_delete(1)", "ok:0", "Trying to delete non-existing path."});
}

// Every kind made and deleted at run time keeps the indexes of deleted resources: they
// stay missing and nameless, the next one made takes a fresh index, and the ones kept
// keep their names.
TEST_F(ResourceFunctions, DeletedResourcesKeepTheirIndexesAndLoseTheirNames)
{
    struct Kind {
        std::string name, make;
    };
    const Kind kinds[] = {{"path", "path_add()"},
                          {"timeline", "timeline_add()"},
                          {"object", "object_add()"},
                          {"background", "background_create_color(2, 2, 255, 0)"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> made;
        // Indexes are kept as text without the "ok:" so they can be pasted straight into the next
        // calls.
        for (int i = 0; i < 4; ++i) made.push_back(value(k.make).substr(3));
        // Deleting the two in the middle leaves a gap with a survivor on each side, which shows
        // whether the remaining entries move.
        for (int i : {1, 2}) EXPECT_EQ(value(k.name + "_delete(" + made[i] + ")"), "ok:1");
        const std::string next = value(k.make).substr(3);
        // Starting from empty, the four made are 0 to 3, so the next must be 4 and not the freed
        // 1.
        EXPECT_EQ(std::stoi(next), std::stoi(made[3]) + 1);
        for (int i : {1, 2}) {
            EXPECT_EQ(value(k.name + "_exists(" + made[i] + ")"), "ok:0");
            EXPECT_EQ(value(k.name + "_get_name(" + made[i] + ")"), "ok:'<undefined>'");
            EXPECT_EQ(value(k.name + "_delete(" + made[i] + ")"), "ok:0");
        }
        for (const std::string& kept : {made[0], made[3], next}) {
            EXPECT_EQ(value(k.name + "_exists(" + kept + ")"), "ok:1");
            // The default name contains the index, so a resource that had moved to another place
            // would show up here.
            EXPECT_EQ(value(k.name + "_get_name(" + kept + ")"), "ok:'__new" + k.name + kept + "'");
        }
    }
}

TEST_F(ResourceFunctions, ScriptExecuteHandsOverFifteenArguments)
{
    // The factors keep the three values apart. Slot 0 of the array is the script index, so
    // argument0 is 1 and argument14 is 15, which gives 1 + 15 * 100 = 1501. A sixteenth argument,
    // had it been passed on, would add 16 * 10000.
    script("count", "return argument0 + argument14 * 100 + argument15 * 10000");
    script("fails", "return undefined_thing");
    ASSERT_TRUE(prepare());
    // Script code cannot pass that many: the call comes as the engine makes it.
    RValue args[21];
    for (int i = 0; i < 21; ++i) args[i] = RValue::real(i);
    EXPECT_EQ(BUILTIN_ROUTINE(RESOURCE_FUNCTIONS(), "script_execute")(self, other, 21, args).VAL, 1501);
    EXPECT_EQ(ARGUMENT_HIGH, 0) << "the caller's slots come back";
    PLAY({"", "script_execute(9, 1)", "ok:0", "Trying to execute non-existing script."},
         {"", "script_get_text(0)", "ok:'return argument0 + argument14 * 100 + argument15 * 10000'", ""},
         {"", "script_get_text(9)", "ok:''", ""},
         {"", "script_name(1)", "ok:'fails'", ""});
    // An error of the script is this call's, and the calling code goes on.
    log.clear();
    // Script 1 reads a variable that was never set. The 7 shows that the caller reached its return
    // in spite of the reported error.
    EXPECT_EQ(run("x = script_execute(1); return 7"), "ok:7");
    EXPECT_NE(reported(), "");
}

TEST_F(ResourceFunctions, ScriptsExecutingThemselvesStopAtTheDepthLimit)
{
    // The counter goes up before the nested call, so it records how many levels were entered, even
    // though the deepest call fails.
    script("deep", "global.depth += 1; script_execute(0); return 1");
    ASSERT_TRUE(prepare());
    EXPECT_EQ(run("global.depth = 0; x = script_execute(0); return 2"), "ok:2");
    EXPECT_NE(reported(), "");
    const std::string depth = value("global.depth");
    // The exact limit is left open; the test asks for more than ten levels and for an orderly end.
    EXPECT_GT(std::stoi(depth.substr(3)), 10) << depth;
}

TEST_F(ResourceFunctions, TimeLineMomentsCollectTheirActions)
{
    // Both actions are added at step 5, so they must share one moment, S_COUNT 1 with two actions,
    // and run in the order they were added.
    PLAY({"", "timeline_add()", "ok:0", ""},
         {"timeline_moment_add(0, 5, 'test_note(\"a\")'); timeline_moment_add(0, 5, 'test_note(\"b\")')",
          "timeline_name(0)", "ok:'__newtimeline0'", ""},
         {"timeline_moment_clear(0, 6); timeline_moment_add(9, 1, '')", "timeline_exists(9)", "ok:0", ""},
         {"", "timeline_delete(9)", "ok:0", "Trying to delete non-existing timeline."});
    const CTimeLine& t = *TIMELINE_DATA(0);
    ASSERT_EQ(t.S_COUNT, 1);
    ASSERT_EQ(t.GETEVENT(0)->E_NUMBER(), 2);
    EXPECT_EQ(runEvent(*t.GETEVENT(0)), "ab");
    run("timeline_moment_clear(0, 5)");
    EXPECT_EQ(t.S_COUNT, 0);
}

TEST_F(ResourceFunctions, AMomentClearedFromItsOwnActionsEmptiesAfterItReturns)
{
    ASSERT_EQ(value("timeline_add()"), "ok:0");
    // The first action clears the very moment it runs in. The second is still due, so the action
    // list must not be freed under the running loop.
    run("timeline_moment_add(0, 2, 'test_note(\"a\"); timeline_moment_clear(0, 2)');"
        "timeline_moment_add(0, 2, 'test_note(\"b\")')");
    test::notes().clear();
    // The last argument is the moment's place in the timeline, 0, and not its step, which is 2.
    PERFORM_EVENT_TIMELINE(self, other, 0, 0);
    EXPECT_EQ(test::notes(), "ab");
    const CTimeLine& t = *TIMELINE_DATA(0);
    // Cleared while running, the moment loses its actions but keeps its entry; cleared again when
    // nothing runs, the entry goes too.
    ASSERT_EQ(t.S_COUNT, 1);
    EXPECT_EQ(t.GETEVENT(0)->E_NUMBER(), 0);
    run("timeline_moment_clear(0, 2)");
    EXPECT_EQ(t.S_COUNT, 0);
}

TEST_F(ResourceFunctions, ParentsNeverFormACycle)
{
    // b is made with a as its parent, so giving a the parent b would close a ring of two, and a as
    // its own parent a ring of one. Both are refused and a keeps -1.
    const std::int32_t a = object("a", -1), b = object("b", a);
    const std::string A = std::to_string(a), B = std::to_string(b);
    PLAY({("object_set_parent(" + A + ", " + A + ")").c_str(), ("object_get_parent(" + A + ")").c_str(), "ok:-1",
          "Creating a cycle in the parent relation."},
         {("object_set_parent(" + A + ", " + B + ")").c_str(), ("object_get_parent(" + A + ")").c_str(), "ok:-1",
          "Creating a cycle in the parent relation."},
         {("object_set_parent(" + A + ", 99)").c_str(), ("object_get_parent(" + A + ")").c_str(), "ok:-1",
          "Setting a non-existing parent."},
         {"", ("object_is_ancestor(" + B + ", " + A + ")").c_str(), "ok:1", ""},
         {"", ("object_is_ancestor(" + B + ", " + B + ")").c_str(), "ok:0", ""},
         {"", ("object_is_ancestor(99, " + A + ")").c_str(), "ok:-1", ""},
         {("object_set_parent(" + B + ", -5)").c_str(), ("object_get_parent(" + B + ")").c_str(), "ok:-1", ""},
         {("object_set_parent(" + B + ", 0.4)").c_str(), ("object_get_parent(" + B + ")").c_str(), "ok:0", ""});
}

TEST_F(ResourceFunctions, AncestorWalksStopAtALoopAndADeletedParent)
{
    const std::int32_t a = object("a", -1), b = object("b", a);
    // Written straight into the data, because object_set_parent refuses a ring. The walk up the
    // parents has to end by itself.
    OBJECT_DATA(a)->O_PARENT = b;  // a loop only damaged data can make
    EXPECT_EQ(value("object_is_ancestor(" + std::to_string(a) + ", 0)"), "ok:0");
    OBJECT_DATA(a)->O_PARENT = -1;
    // c reaches a only through b. Once b is deleted the chain breaks there, and the walk must stop
    // at the gap without reading the deleted object.
    const std::int32_t c = object("c", b);
    run("object_delete(" + std::to_string(b) + ")");
    EXPECT_EQ(value("object_is_ancestor(" + std::to_string(c) + ", " + std::to_string(a) + ")"), "ok:0");
}

TEST_F(ResourceFunctions, ObjectPropertiesAndEvents)
{
    // Indexes 0, 1 and 2 add up to 3, so one expression confirms all three.
    ASSERT_EQ(value("object_add() + object_add() + object_add()"), "ok:3");
    PLAY(
{"", "object_name(2)", "ok:'__newobject2'", ""},
         {"object_set_sprite(2, 40); object_set_mask(2, 41)", "object_get_sprite(2) + object_get_mask(2)", "ok:81",
          ""},
         {"object_set_depth(2, -2.5); object_set_solid(2, 0.5)", "object_get_depth(2) + object_get_solid(2)", "ok:-1",
          ""},
         {"object_set_visible(2, 0); object_set_persistent(2, 1)",
          "object_get_visible(2) * 10 + object_get_persistent(2)", "ok:1", ""},
         {"", "object_get_depth(9)", "ok:-1", ""},
         {"", "object_delete(9)", "ok:0", "Trying to delete non-existing object."},
         {"object_event_add(2, 3, 0, 'test_note(1)'); object_event_add(2, 3, 0, 'test_note(2)')", "0", "ok:0", ""});
    const CEvent* step = OBJECT_DATA(2)->GETEVENTDIRECT(3, 0);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(runEvent(*step), "12");
    EXPECT_EQ(OBJ_NUMB_EVENT[3][0], 1) << "the event lists know the new event";
    run("object_event_clear(2, 3, 0)");
    EXPECT_EQ(OBJECT_DATA(2)->GETEVENTDIRECT(3, 0), nullptr);
    EXPECT_EQ(OBJ_NUMB_EVENT[3][0], 0);
}

TEST_F(ResourceFunctions, AnEventChangedFromItsOwnActionsChangesAfterItReturns)
{
    // The actions must name their own object before it exists. OBJECT_NUMBER() is read before the
    // call to object, so it gives the index the new object will get.
    const std::int32_t o = object("o", -1, {{3, 0, "code:test_note('x');object_event_clear(" +
                                                       std::to_string(OBJECT_NUMBER()) +
                                                       ",3,0);object_event_add(" + std::to_string(OBJECT_NUMBER()) +
                                                       ",3,0,'test_note(1)') code:test_note('y')"}});
    CREATE_OBJECT_LISTS();
    test::notes().clear();
    PERFORM_EVENT_OBJECT(self, other, o, 3, 0);
    EXPECT_EQ(test::notes(), "xy") << "the running actions stay until the event returns";
    test::notes().clear();
    // The second run finds the replacement: the old two actions are gone and the single new one
    // writes 1.
    PERFORM_EVENT_OBJECT(self, other, o, 3, 0);
    EXPECT_EQ(test::notes(), "1");
}

TEST_F(ResourceFunctions, ObjectsAndTimeLinesDeletedFromTheirOwnActionsFinishThem)
{
    const std::string o = std::to_string(OBJECT_NUMBER());
    // The object goes in the first action and the second still writes y. The checks need both: the
    // actions finish, and the object is gone afterwards.
    object("o", -1, {{3, 0, "code:test_note('x');object_delete(" + o + ") code:test_note('y')"}});
    CREATE_OBJECT_LISTS();
    test::notes().clear();
    PERFORM_EVENT_OBJECT(self, other, std::stoi(o), 3, 0);
    EXPECT_EQ(test::notes(), "xy");
    EXPECT_EQ(value("object_exists(" + o + ")"), "ok:0");

    ASSERT_EQ(value("timeline_add()"), "ok:0");
    // The same rule for a timeline, which deletes itself from the first of two actions in one
    // moment.
    run("timeline_moment_add(0, 1, 'test_note(\"a\"); timeline_delete(0)');"
        "timeline_moment_add(0, 1, 'test_note(\"b\")')");
    test::notes().clear();
    PERFORM_EVENT_TIMELINE(self, other, 0, 0);
    EXPECT_EQ(test::notes(), "ab");
    EXPECT_EQ(value("timeline_exists(0)"), "ok:0");
}

// Objects 0, 1 and 2 form a chain (2's parent is 1, 1's is 0); the step event runs for
// an instance of 2, through the chain or by event_inherited, and deletes objects on its
// way. Every action still runs, and the objects are gone once it returned.
TEST_F(ResourceFunctions, ObjectsDeletedWhileAnEventRunsThroughTheirChainFinishIt)
{
    struct Case {
        const char* what;
        const char* child;
        const char* parent;
        const char* grandparent;
        std::vector<std::int32_t> deleted;
        const char* notes;
    };
    // The inherited event is called inside the first action, so the notes of the parents fall
    // between 1 and 2. In the last case the child writes 1, the grandparent g and h, the parent p
    // and the child 2, which gives 1ghp2.
    const char* inherit = "code:test_note('1');test_inherited() code:test_note('2')";
    const Case cases[] = {
        {"the parent, from its event run for the child", "",
         "code:test_note('a');object_delete(1) code:test_note('b')", "", {1}, "ab"},
        {"the child, from its parent's event run for it", "",
         "code:test_note('a');object_delete(2) code:test_note('b')", "", {2}, "ab"},
        {"the child, from its parent's event run by event_inherited", inherit,
         "code:object_delete(2);test_note('a') code:test_note('b')", "", {2}, "1ab2"},
        {"the parent, from its own event run by event_inherited", inherit,
         "code:object_delete(1);test_note('a') code:test_note('b')", "", {1}, "1ab2"},
        {"the parent, from the grandparent's event its own event inherits", "",
         "code:test_inherited() code:test_note('p')", "code:object_delete(1);test_note('g') code:test_note('h')",
         {1}, "ghp"},
        {"all three, from the grandparent's event two levels up", inherit,
         "code:test_inherited() code:test_note('p')",
         "code:object_delete(0);object_delete(1);object_delete(2);test_note('g') code:test_note('h')", {0, 1, 2},
         "1ghp2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases delete by the fixed numbers 0, 1 and 2, so each one needs an empty registry
        // and the creation order grandparent, parent, child.
        OBJECT_INIT();
        const auto step = [](const char* list) {
            // An empty text gives an object without any step event, which is not the same as one
            // with no actions: the event is then looked for further up the chain.
            return *list ? std::vector<std::tuple<std::int32_t, std::int32_t, std::string>>{{3, 0, list}}
                         : std::vector<std::tuple<std::int32_t, std::int32_t, std::string>>{};
        };
        object("g", -1, step(c.grandparent));
        object("p", 0, step(c.parent));
        const std::int32_t child = object("c", 1, step(c.child));
        CREATE_OBJECT_LISTS();
        test::notes().clear();
        PERFORM_EVENT_OBJECT(self, other, child, 3, 0);
        EXPECT_EQ(test::notes(), c.notes);
        for (std::int32_t o : c.deleted) EXPECT_FALSE(OBJECT_EXISTS(o)) << o;
        // The next deletion frees what the run kept alive.
        EXPECT_FALSE(OBJECT_DELETE(9));
    }
}

TEST_F(ResourceFunctions, RoomDefinitions)
{
    run("background_create_color(8, 8, 0, 0)");
    PLAY({"", "room_add()", "ok:0", ""},
         {"", "room_name(0)", "ok:'__newroom0'", ""},
         {"room_set_background(0, 8, 1, 1, 0, 5, 5, 0, 0, 0, 0, 1)", "0", "ok:0", ""},
         {"room_set_background(0, 2, 1, 0, 0, 5.5, 6, 0, 1, 0.5, 0, 0.25)", "0", "ok:0", ""},
         {"room_set_view(0, 7, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3.6)", "0", "ok:0", ""},
         {"room_set_caption(0, 'c'); room_set_width(0, 99.5)", "0", "ok:0", ""},
         {"", "room_tile_add(0, 5, 0, 0, 4, 4, 0, 0, 0)", "ok:-1", "Background does not exist."},
         {"", "room_tile_add_ext(0, 5, 0, 0, 4, 4, 0, 0, 0, 1, 1, 1)", "ok:0", "Background does not exist."},
         {"", "room_tile_add(7, 0, 0, 0, 4, 4, 0, 0, 0)", "ok:-1", ""},
         {"", "room_instance_add(7, 0, 0, 0)", "ok:-1", ""},
         {"", "room_duplicate(7)", "ok:0", "Trying to duplicate non-existing room."},
         {"room_assign(7, 0)", "room_exists(7)", "ok:0", "Error assigning a room."});
    // The reference is used to the end of the test, so the tiles and instances added below are
    // seen through it.
    const CRoom& r = *ROOM_DATA(0);
    EXPECT_FALSE(r.R_BACKGROUND[0].VISIBLE);
    EXPECT_TRUE(r.R_BACKGROUND[2].VISIBLE);
    EXPECT_EQ(r.R_BACKGROUND[2].X, 5.5);
    EXPECT_TRUE(r.R_BACKGROUND[2].VTILED);
    EXPECT_FALSE(r.R_BACKGROUND[2].HTILED);
    EXPECT_EQ(r.R_BACKGROUND[2].HSPEED, 0.5);
    EXPECT_EQ(r.R_BACKGROUND[2].ALPHA, 0.25);
    EXPECT_EQ(r.R_VIEW[7].WVIEW, 3);
    EXPECT_EQ(r.R_VIEW[7].VSPEED, 12);
    EXPECT_EQ(r.R_VIEW[7].INDEX, 4);
    // The width was given as 99.5 and is rounded to even, here upwards.
    EXPECT_EQ(r.R_WIDTH, 100);
    EXPECT_EQ(r.R_CAPTION, "c");

    const std::int32_t before = ROOM_MAXTILEID;
    // Tiles are known by ids that go on from ROOM_MAXTILEID and not by their place in the room, so
    // the tests ask for rising numbers and no fixed value.
    const double first = std::stod(value("room_tile_add(0, 0, 0, 0, 4, 4, 1, 2, 3)").substr(3));
    const double second = std::stod(value("room_tile_add_ext(0, 0, 0, 0, 4, 4, 1, 2, 3, 2, 2, 0.5)").substr(3));
    EXPECT_GT(first, before);
    EXPECT_GT(second, first);
    ASSERT_EQ(r.R_TNUMB(), 2);
    EXPECT_EQ(r.R_TILE[1].XSCALE, 2);
    EXPECT_EQ(r.R_TILE[1].ALPHA, 0.5);
    const double id = std::stod(value("room_instance_add(0, 5, 6, 77)").substr(3));
    // Instance ids lie above 100000, which keeps them apart from small numbers such as object
    // indexes.
    EXPECT_GT(id, 100000);
    ASSERT_EQ(r.R_NUMB(), 1);
    EXPECT_EQ(r.R_INSTANCE[0]->I_OBJECTINDEX, 77) << "the object is checked where the room starts";
    run("room_instance_clear(0); room_tile_clear(0)");
    // Neither count can be negative, so a sum of 0 means that both lists are empty.
    EXPECT_EQ(r.R_NUMB() + r.R_TNUMB(), 0);
}

}  // namespace
}  // namespace quon
