// The drawing, display, window, surface and transition built-ins called from script code,
// over the recording graphics device.
#include "Function/Function_Game.h"
#include "Function/Function_Graphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../Event/Event_TestTools.h"
#include "../Graphics/Graphics_Recorder.h"
#include "Background/Background_Main.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Transition.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "IO/IO_Main.h"
#include "Names/Names_Builtin.h"
#include "Path/Path_Main.h"
#include "Run/Run_Main.h"
#include "Sprite/Sprite_Main.h"
#include "support/CommaLocale.h"
#include "support/Kept.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace quon {
namespace {

class GraphicsFunctions : public test::EventTest {
protected:
    void SetUp() override
    {
        test::EventTest::SetUp();
        test::freshGraphics();
        auto fake = std::make_unique<test::CFakeVideo>();
        // Ownership passes on in the next line, so the pointer is taken first. The fake must be in
        // place before the graphics start, because the device the tests read comes from it. The
        // pointer is valid until TearDown replaces the video.
        video = fake.get();
        GRAPHICS_SET_VIDEO(std::move(fake));
        ASSERT_TRUE(GRAPHICS_INIT_SDL());
    }
    // The built-ins work on global state, so whatever a test may have changed is put back here:
    // resources, text, drawing, window, transitions, views and input. The fake video goes after
    // these resets and before the base class cleans up.
    void TearDown() override
    {
        SPRITE_INIT();
        BACKGROUND_INIT();
        PATH_INIT();
        GR_TEXT_SET_FONT(-1);
        GR_TEXT_SET_HALIGN(0);
        GR_TEXT_SET_VALIGN(0);
        GR_DRAW_INIT();
        GR_D3D_DEFAULTS();
        GR_SURFACE_INIT();
        GR_WINDOW_DEFAULTS();
        GR_TRANSITION_INIT();
        GR_VIEW_UNDEFINE_ALL();
        IO_INIT();
        GRAPHICS_SET_VIDEO(nullptr);
        test::EventTest::TearDown();
    }
    std::string value(const std::string& expression) { return run("return " + expression); }
    std::string reported() const { return log.lastReported(); }
    testing_support::LogCapture log;
    test::CFakeVideo* video = nullptr;
};

struct Case {
    const char* program;
    const char* expression;
    const char* expected;
};

// Flags count as true from 0.5 up, so 0.5 reads back as 1. The position case packs both numbers
// into one: 200 * 1000 + 30 = 200030.
TEST_F(GraphicsFunctions, WindowSettersAndGettersRoundTrip)
{
    const Case cases[] = {
        {"window_set_showborder(0)", "window_get_showborder()", "ok:0"},
        {"window_set_showborder(0.5)", "window_get_showborder()", "ok:1"},
        {"window_set_sizeable(0)", "window_get_sizeable()", "ok:0"},
        {"window_set_showicons(0)", "window_get_showicons()", "ok:0"},
        {"window_set_caption('Level 2')", "window_get_caption()", "ok:'Level 2'"},
        {"window_set_color(255)", "window_get_color()", "ok:255"},
        {"window_set_region_size(320, 240, 0)", "window_get_region_width()", "ok:320"},
        {"window_set_region_size(320, 240, 0)", "window_get_region_height()", "ok:240"},
        {"window_set_region_scale(-1, 0)", "window_get_region_scale()", "ok:-1"},
        // Without a window system to ask, the window stands where it was last placed.
        {"window_set_rectangle(10, 20, 300, 200)", "window_get_x()", "ok:10"},
        {"window_set_rectangle(10, 20, 300, 200)", "window_get_y()", "ok:20"},
        {"window_set_position(200, 30)", "window_get_x() * 1000 + window_get_y()", "ok:200030"},
        {"window_set_rectangle(10, 20, 300, 200)", "window_get_width()", "ok:300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ASSERT_EQ(run(c.program), "ok:0");
        EXPECT_EQ(value(c.expression), c.expected);
    }
}

// The getter answers with the option as 0 or 1 and not with the cursor number that was set: after
// -1 it gives 0, after cursor 0 it gives 1.
TEST_F(GraphicsFunctions, CursorNoneHidesTheCursorOption)
{
    run("window_set_cursor(-1)");
    EXPECT_FALSE(OPTION_SHOWCURSOR);
    EXPECT_EQ(value("window_get_cursor()"), "ok:0");
    run("window_set_cursor(0)");
    EXPECT_TRUE(OPTION_SHOWCURSOR);
    EXPECT_EQ(value("window_get_cursor()"), "ok:1");
}

TEST_F(GraphicsFunctions, ViewMouseGoesThroughTheView)
{
    // Room area (100, 50, 320, 240) shown at half size at the region's top left.
    GR_WINDOW_VIEW_DEFINE(3, 0, 0, 160, 120, 100, 50, 320, 240, 0);
    // Setting goes from room to window: (164 - 100) / 2 = 32 and (90 - 50) / 2 = 20. The next call
    // gives (300 - 100) / 2 = 100 and (250 - 50) / 2 = 100. The last one names a window place and
    // is passed on unchanged.
    run("window_view_mouse_set(3, 164, 90)");
    run("window_views_mouse_set(300, 250)");
    run("window_mouse_set(7, 8)");
    const std::vector<std::pair<int, int>> warps = {{32, 20}, {100, 100}, {7, 8}};
    EXPECT_EQ(video->warps, warps);
    // Reading goes the other way, from window to room: 100 + 32 * 2 = 164 and 50 + 20 * 2 = 90.
    MOUSEMOVEEVENT(32, 20);
    EXPECT_EQ(value("window_mouse_get_x()"), "ok:32");
    EXPECT_EQ(value("window_view_mouse_get_x(3)"), "ok:164");
    EXPECT_EQ(value("window_views_mouse_get_y()"), "ok:90");
}

// The cases share surface 0 and run in order, so freeing it comes last. Queries about an id that
// does not exist, such as the target 1, answer with 0 or -1 and leave the log empty.
TEST_F(GraphicsFunctions, SurfacesThroughTheirIds)
{
    EXPECT_EQ(value("surface_create(32, 16)"), "ok:0");
    EXPECT_EQ(value("surface_create(0, 16)"), "ok:-1");
    const Case cases[] = {
        {"", "surface_exists(0)", "ok:1"},
        {"", "surface_get_width(0)", "ok:32"},
        {"", "surface_get_height(0)", "ok:16"},
        {"", "surface_get_width(-1)", "ok:-1"},
        {"", "surface_set_target(1)", "ok:0"},
        {"", "surface_set_target(0)", "ok:1"},
        {"", "surface_reset_target()", "ok:1"},
        {"surface_free(0)", "surface_exists(0)", "ok:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        run(c.program);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    EXPECT_EQ(reported(), "");
}

TEST_F(GraphicsFunctions, MissingSurfacesAreReportedAndNothingDrawn)
{
    // One real surface exists, so in surface_copy(0, 0, 0, 5) only the source is missing. The last
    // check uses it too, to get past the surface check to the empty file name.
    const std::int32_t a = GR_SURFACE_CREATE(8, 8);
    ASSERT_EQ(a, 0);
    const char* programs[] = {"draw_surface(4, 0, 0)",
                              "draw_surface_stretched(-1, 0, 0, 8, 8)",
                              "surface_getpixel(2, 0, 0)",
                              "surface_save(3, 'x.bmp')",
                              "surface_copy(0, 0, 0, 5)",
                              "surface_copy_part(5, 0, 0, 0, 0, 0, 1, 1)"};
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        log.clear();
        EXPECT_EQ(run(program), "ok:0");
        EXPECT_EQ(reported(), "Trying to use non-existing surface.");
        EXPECT_EQ(log.entries().size(), 1u);
    }
    log.clear();
    run("surface_save(0, '')");
    EXPECT_EQ(reported(), "Trying to save surface to empty image file name.");
}

// The result of transition_define tells whether the name is a script: the built-in sin and an
// unknown name give 0. It does not tell whether the kind was kept, since 1000000 gives 1 and still
// does not exist afterwards. Kind 21 exists without being defined and 22 does not, so their
// difference is 1.
TEST_F(GraphicsFunctions, TransitionKindsBindOnlyScriptsByName)
{
    script("scr_wipe", "return argument4");
    ASSERT_TRUE(prepare());
    const Case cases[] = {
        {"", "transition_define(30, 'scr_wipe')", "ok:1"},
        {"", "transition_exists(30)", "ok:1"},
        {"", "transition_define(31, 'sin')", "ok:0"},
        {"", "transition_define(32, 'no_such_thing')", "ok:0"},
        {"", "transition_exists(31) + transition_exists(32)", "ok:0"},
        {"", "transition_define(1000000, 'scr_wipe')", "ok:1"},
        {"", "transition_exists(1000000)", "ok:0"},
        {"", "transition_exists(21) - transition_exists(22)", "ok:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    EXPECT_EQ(TRANS_NAME(30), "scr_wipe");
}

// What the device drew, as text: kind, texture and each vertex's place, texture place and
// colour.
std::string drawnBy(test::CRecordingDevice& device, const std::function<void()>& draw)
{
    // The first flush sends off what was still waiting, so that it is not counted as part of this
    // drawing. The second brings the new batch to the device before the record is read.
    GR_CONTEXT().flush();
    device.draws.clear();
    draw();
    GR_CONTEXT().flush();
    std::ostringstream out;
    for (const test::RRecordedDraw& d : device.draws) {
        out << d.mode << "/" << d.texture << ":";
        for (const RDeviceVertex& v : d.vertices)
            out << " " << v.x << "," << v.y << "@" << v.u << "," << v.v << "#" << std::hex << v.rgba << std::dec;
        out << "\n";
    }
    return out.str();
}

// Sub-images of W x H, each its own texture.
void putSprite(std::int32_t index, std::int32_t images, std::int32_t w, std::int32_t h, std::int32_t xorig,
               std::int32_t yorig)
{
    // The image count must agree with the bitmaps pushed below. The textures are made on the
    // current device, so this is called from within a test, after SetUp has started the graphics.
    auto sprite = std::make_unique<CSprite>();
    sprite->I_W = w, sprite->I_H = h, sprite->I_XORIG = xorig, sprite->I_YORIG = yorig;
    sprite->I_NUMB = images;
    for (std::int32_t i = 0; i < images; ++i) sprite->I_BITMAPS.emplace_back(w, h);
    sprite->INITTEXTURE();
    SPRITES().put(index, "spr", std::move(sprite));
}

void putBackground(std::int32_t index, std::int32_t w, std::int32_t h)
{
    auto background = std::make_unique<CBackground>();
    background->I_W = w, background->I_H = h;
    background->I_BITMAP = common::CBitmap32(w, h);
    background->INITTEXTURE();
    BACKGROUNDS().put(index, "back", std::move(background));
}

// As in the game functions' test, the names must stand together in the table, here from
// display_get_width to surface_copy_part. The count is asserted before the loop, so a misplaced
// first or last name stops the test instead of walking a wrong range.
TEST_F(GraphicsFunctions, EveryDrawingNameHasItsHandler)
{
    const std::int32_t first = FUNCTION_FIND_BUILTIN("display_get_width");
    const std::int32_t last = FUNCTION_FIND_BUILTIN("surface_copy_part");
    ASSERT_GE(first, 0);
    ASSERT_EQ(last - first + 1, 206);
    for (std::int32_t id = first; id <= last; ++id)
        EXPECT_EQ(THE_FUNCTIONS[id].F_ROUTINE, BUILTIN_ROUTINE(GRAPHICS_FUNCTIONS(), THE_FUNCTIONS[id].F_NAME))
            << THE_FUNCTIONS[id].F_NAME;
    EXPECT_EQ(BUILTIN_ROUTINE(GRAPHICS_FUNCTIONS(), "make_color"), BUILTIN_ROUTINE(GRAPHICS_FUNCTIONS(), "make_color_rgb"));
}

// Both sizes round with halves to even, 800.5 to 800 and 600.5 to 600.
TEST_F(GraphicsFunctions, DisplaySizeRoundsAndResetsTheRenderState)
{
    ASSERT_EQ(GR_SURFACE_CREATE(4, 4), 0);
    EXPECT_EQ(value("display_set_size(800.5, 600.5)"), "ok:1");
    ASSERT_FALSE(video->modes.empty());
    EXPECT_EQ(video->modes.back(), "800x600x0");
    // The reset frees the surfaces of the old render state.
    EXPECT_EQ(value("surface_exists(0)"), "ok:0");
    // Asking for the size already in use sets no new mode, yet it still answers 1 and still resets
    // the render state, so the new surface is gone as well.
    const std::size_t modes = video->modes.size();
    ASSERT_EQ(GR_SURFACE_CREATE(4, 4), 0);
    EXPECT_EQ(value("display_set_size(800, 600)"), "ok:1");
    EXPECT_EQ(video->modes.size(), modes);
    EXPECT_EQ(value("surface_exists(0)"), "ok:0");
    EXPECT_EQ(value("display_test_all(1, 2, 3, 4)"), "ok:1");
    // With both of these depths made to fail, the request has nothing left to succeed with and
    // answers 0.
    video->failingDepths = {16, 0};
    EXPECT_EQ(value("display_set_colordepth(16)"), "ok:0");
}

TEST_F(GraphicsFunctions, ScreenSettings)
{
    // The automatic drawing flag is global and not among the things TearDown resets, so it is kept
    // and put back here.
    const testing_support::Kept<bool> automatic(DRAW_AUTOMATIC);
    const Case cases[] = {
        {"", "window_get_color()", "ok:0"},
        {"set_automatic_draw(0.4)", "0", "ok:0"},
        {"draw_set_color(c_red) draw_set_alpha(0.25)", "draw_get_color() + draw_get_alpha()", "ok:255.25"},
        {"draw_set_blend_mode_ext(2, 2)", "0", "ok:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ASSERT_EQ(run(c.program), "ok:0");
        EXPECT_EQ(value(c.expression), c.expected);
    }
    EXPECT_FALSE(DRAW_AUTOMATIC);
    // Additive without alpha.
    EXPECT_EQ(GR_D3D_SETTINGS().SET_SBLEND, 1);
    EXPECT_EQ(GR_D3D_SETTINGS().SET_DBLEND, 1);
    run("set_automatic_draw(0.5)");
    EXPECT_TRUE(DRAW_AUTOMATIC);
}

// The width and height a bitmap file gives in its header.
std::string bitmapSize(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    // The first 26 bytes are enough: the letters BM, then the width at byte 18 and the height at
    // byte 22, each four bytes with the lowest first. A file that is absent, too short or of
    // another kind gives "none".
    char header[26] = {};
    if (!in.read(header, sizeof header) || header[0] != 'B' || header[1] != 'M') return "none";
    auto at = [&](int i) {
        return std::int32_t(std::uint8_t(header[i]) | std::uint8_t(header[i + 1]) << 8 |
                            std::uint8_t(header[i + 2]) << 16 | std::uint8_t(header[i + 3]) << 24);
    };
    // A bitmap may give its height as a negative number when its rows run from the top down, hence
    // the absolute value.
    return std::to_string(at(18)) + "x" + std::to_string(std::abs(at(22)));
}

TEST_F(GraphicsFunctions, ScreenSavesWriteBitmapsWhereAllowed)
{
    // The programs use relative file names, so the test works inside a folder of its own.
    const testing_support::CInFolder here;
    const testing_support::Kept<bool> secure(SECURE_MODE);
    // Since sub exists, the saves into it fail because of secure mode alone. The folder nowhere is
    // not made, and a save into it fails without a message.
    std::filesystem::create_directory("sub");
    struct Save {
        const char* program;
        bool secure;
        const char* file;
        const char* size;
        const char* message;
    };
    // The name shot.png still gets bitmap data, as bitmapSize finds its header. The part from
    // (630, 470) is cut to what is left of the 640 x 480 screen, 10 x 10, although 3000000000 is
    // beyond a signed 32-bit number. A part starting at column 700 has nothing in it and makes no
    // file.
    const Save saves[] = {
        {"screen_save('shot.png')", false, "shot.png", "640x480", ""},
        {"screen_save('')", false, "", "none", "Trying to save screen to empty image file name."},
        {"screen_save_part('', 0, 0, 4, 4)", false, "", "none", "Trying to save screen to empty image file name."},
        {"screen_save('nowhere/x.bmp')", false, "nowhere/x.bmp", "none", ""},
        {"screen_save('sub/in.bmp')", true, "sub/in.bmp", "none", "In secure mode you cannot write file sub/in.bmp"},
        {"screen_save_part('sub\\p.bmp', 0, 0, 4, 4)", true, "sub\\p.bmp", "none",
         "In secure mode you cannot write file sub\\p.bmp"},
        {"screen_save_part('part.bmp', 630, 470, 3000000000, 3000000000)", false, "part.bmp", "10x10", ""},
        {"screen_save_part('outside.bmp', 700, 0, 5, 5)", false, "outside.bmp", "none", ""},
        {"surface_save(surface_create(8, 4), 'sub/s.bmp')", true, "sub/s.bmp", "none",
         "In secure mode you cannot write file sub/s.bmp"},
    };
    for (const Save& c : saves) {
        SCOPED_TRACE(c.program);
        log.clear();
        SECURE_MODE = c.secure;
        EXPECT_EQ(run(c.program), "ok:0");
        SECURE_MODE = false;
        EXPECT_EQ(bitmapSize(c.file), c.size);
        EXPECT_EQ(reported(), c.message);
    }
}

// A colour is red + green * 256 + blue * 65536, so 255 + 128 * 256 = 33023. Parts are rounded but
// not limited: 300 stays 300, and 0.5, 1.5, 2.5 become 0, 2, 2, which is 512 + 131072 = 131584.
// Pure green has hue 85, a third of 255, and 85 + 255 + 255 = 595.
TEST_F(GraphicsFunctions, ColoursAreSplitAndMadeWithoutClamping)
{
    const Case cases[] = {
        {"", "make_color(255, 128, 0)", "ok:33023"},
        {"", "make_color_rgb(300, 0, 0)", "ok:300"},
        {"", "make_color(0.5, 1.5, 2.5)", "ok:131584"},
        {"", "color_get_green(33023)", "ok:128"},
        {"", "color_get_red(-1)", "ok:-1"},
        {"", "color_get_blue(16711680)", "ok:255"},
        {"", "merge_color(0, 255, 0.5)", "ok:128"},
        {"", "make_color_hsv(0, 255, 255)", "ok:255"},
        {"", "color_get_hue(65280) + color_get_saturation(65280) + color_get_value(65280)", "ok:595"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(value(c.expression), c.expected);
    }
}

// Each program must leave the same record as the direct call beside it, which shows the order,
// rounding and defaults of the arguments. An outline of 0.5 is true and 0.4 false, and round
// corners are 10 x 10. The health bar takes no middle colour from the script: halfway between red
// 0x0000FF and lime 0x00FF00 it gets 0x008080.
TEST_F(GraphicsFunctions, ShapesPassTheirArgumentsOn)
{
    test::CRecordingDevice& d = *video->lastDevice;
    struct Shape {
        const char* program;
        std::function<void()> direct;
    };
    const Shape shapes[] = {
        {"draw_rectangle(1, 2, 30, 40, 0.5)", [] { GR_DRAW_RECTANGLE(1, 2, 30, 40, true); }},
        {"draw_rectangle(1, 2, 30, 40, 0.4)", [] { GR_DRAW_RECTANGLE(1, 2, 30, 40, false); }},
        {"draw_roundrect(0, 0, 15, 15, 0)", [] { GR_DRAW_ROUNDRECT(0, 0, 15, 15, 10, 10, false); }},
        {"draw_roundrect(0, 0, 6, 6, 1)", [] { GR_DRAW_ROUNDRECT(0, 0, 6, 6, 10, 10, true); }},
        {"draw_roundrect_color(0, 0, 20, 20, c_red, c_blue, 0)",
         [] { GR_DRAW_ROUNDRECT_EXT(0, 0, 20, 20, 10, 10, 255, 0xFF0000, false); }},
        {"draw_healthbar(0, 0, 100, 10, 50, c_black, c_red, c_lime, 0, 1, 1)",
         [] { GR_DRAW_HEALTHBAR(0, 0, 100, 10, 50, 0, 255, 0x8080, 0xFF00, 0, true, true); }},
        {"draw_circle_color(50, 50, 10, c_white, c_black, 0)",
         [] { GR_DRAW_CIRCLE_EXT(50, 50, 10, 0xFFFFFF, 0, false); }},
        {"draw_button(0, 0, 20, 20, 1)", [] { GR_DRAW_BUTTON(0, 0, 20, 20, true); }},
        {"draw_triangle_color(0, 0, 9, 0, 0, 9, 1, 2, 3, 0)",
         [] { GR_DRAW_TRIANGLE_EXT(0, 0, 9, 0, 0, 9, 1, 2, 3, false); }},
    };
    for (const Shape& c : shapes) {
        SCOPED_TRACE(c.program);
        const std::string expected = drawnBy(d, c.direct);
        // Without this, a shape that draws nothing either way would pass as equal.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(drawnBy(d, [&] { run(c.program); }), expected);
    }
    // A kind that is no primitive draws nothing.
    EXPECT_EQ(drawnBy(d, [&] { run("draw_primitive_begin(7) draw_vertex(0, 0) draw_vertex(9, 9) draw_vertex(0, 9) "
                                   "draw_primitive_end()"); }),
              "");
    // The same three points with a real kind do draw, so the empty result above is due to the kind
    // 7.
    EXPECT_NE(drawnBy(d, [&] { run("draw_primitive_begin(pr_trianglelist) draw_vertex(0, 0) draw_vertex(9, 9) "
                                   "draw_vertex(0, 9) draw_primitive_end()"); }),
              "");
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(drawnBy(d, [&] { run("draw_path(3, 0, 0, 1)"); }), "");
    EXPECT_EQ(reported(), "Trying to drawn non-existing path.");
}

// With five images, 2.5 rounds to 2 and 3.5 to 4, -1 takes the instance's 2.7 down to 2, and 7
// wraps to 7 - 5 = 2. Each image has its own texture, so the record tells them apart.
TEST_F(GraphicsFunctions, SpritesDrawTheRoundedSubImage)
{
    test::CRecordingDevice& d = *video->lastDevice;
    putSprite(0, 5, 8, 8, 4, 4);
    const CSprite& s = *SPRITE_DATA(0);
    self->I_IMAGEINDEX = 2.7;
    struct Pick {
        const char* program;
        std::int32_t image;
    };
    const Pick picks[] = {{"draw_sprite(0, 2.5, 10, 10)", 2},
                          {"draw_sprite(0, 3.5, 10, 10)", 4},
                          {"draw_sprite(0, -1, 10, 10)", 2},
                          {"draw_sprite(0, 7, 10, 10)", 2}};
    for (const Pick& c : picks) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(drawnBy(d, [&] { run(c.program); }), drawnBy(d, [&] { s.DRAWSIMPLE(c.image, 10, 10); }));
    }
    EXPECT_EQ(drawnBy(d, [&] { run("draw_sprite_ext(0, 1, 5, 6, 2, 3, 45, c_red, 0.5)"); }),
              drawnBy(d, [&] { s.DRAW(1, 5, 6, 2, 3, 45, 255, 0.5); }));
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(drawnBy(d, [&] { run("draw_sprite(4, 0, 0, 0)"); }), "");
    EXPECT_EQ(reported(), "Trying to draw non-existing sprite.");
}

TEST_F(GraphicsFunctions, BackgroundsTileTheRunningRoom)
{
    test::CRecordingDevice& d = *video->lastDevice;
    putBackground(0, 100, 100);
    CRoom room;
    room.R_WIDTH = 640, room.R_HEIGHT = 480;
    // Declared after the room, so the old pointer is back in place before the room is destroyed.
    const testing_support::Kept<CRoom*> running(RUN_ROOM);
    RUN_ROOM = &room;
    const CBackground& b = *BACKGROUND_DATA(0);
    // The script gives just the place; the scale of 1, tiling both ways, the room's 640 x 480
    // area, white and full alpha are filled in by the built-in.
    EXPECT_EQ(drawnBy(d, [&] { run("draw_background_tiled(0, 10, 20)"); }),
              drawnBy(d, [&] { b.DRAWTILED(10, 20, 1, 1, true, true, 0, 0, 640, 480, 0xFFFFFF, 1); }));
    EXPECT_EQ(drawnBy(d, [&] { run("draw_background_stretched(0, 1, 2, 30, 40)"); }),
              drawnBy(d, [&] { b.DRAWSTRETCHED(1, 2, 30, 40, 0xFFFFFF, 1); }));
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(drawnBy(d, [&] { run("draw_background(99, 0, 0)"); }), "");
    EXPECT_EQ(reported(), "Trying to draw non-existing background.");
}

// Whole numbers are drawn without decimals and others with two, so 1/3 becomes 0.33. The long
// 123456789.257 comes out as 123456789.30. Adding 0.5 to 100000000000000000000 is lost in a
// double, so that one is whole again. Text such as '5.5' is drawn unchanged.
TEST_F(GraphicsFunctions, NumbersAreDrawnAsPlayersReadThem)
{
    test::CRecordingDevice& d = *video->lastDevice;
    // The default font's glyphs go to this test's device.
    GR_TEXT_SET_FONT(-1);
    ASSERT_TRUE(DEFFONT());
    DEFFONT()->INITTEXTURE();
    struct Text {
        const char* argument;
        const char* drawn;
    };
    const Text texts[] = {{"12", "12"},         {"2.5", "2.50"},   {"1/3", "0.33"},
                          {"-3", "-3"},         {"123456789.257", "123456789.30"},
                          {"100000000000000000000 + 0.5", "100000000000000000000"}, {"'5.5'", "5.5"}};
    // Run in both locales because the decimal sign must stay a point even where the locale writes
    // a comma.
    testing_support::inBothLocales([&] {
        for (const Text& c : texts) {
            SCOPED_TRACE(c.argument);
            const std::string expected = drawnBy(d, [&] { GR_TEXT_DRAW(0, 0, c.drawn, -1, -1); });
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(drawnBy(d, [&] { run(std::string("draw_text(0, 0, ") + c.argument + ")"); }), expected);
        }
    });
    // A number given to string_width is not turned into text: 12 measures the same as the empty
    // string, whose width is 1. An alignment of 5 is out of range and leaves 0, as checked after
    // the loop.
    const Case cases[] = {
        {"", "string_width('')", "ok:1"},
        {"", "string_width(12) = string_width('')", "ok:1"},
        {"draw_set_halign(5)", "0", "ok:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        run(c.program);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    EXPECT_EQ(HALIGN, 0);
}

TEST_F(GraphicsFunctions, GetPixelReadsTheDrawingOnlyWhileTheRoomIsDrawn)
{
    test::CRecordingDevice& d = *video->lastDevice;
    // The bytes are red, green, blue and alpha, so this pixel is opaque red, 255 as a colour.
    // Green alone, set later, is 255 * 256 = 65280.
    d.backPixel[0] = 255, d.backPixel[3] = 255;
    {
        // The room counts as being drawn for as long as this object lives, so the braces around it
        // mark where reads go to the back buffer.
        const CFrameDrawing drawing;
        EXPECT_EQ(value("draw_getpixel(3, 4)"), "ok:255");
    }
    GR_D3D_FINISH_FRAME();
    GR_D3D_START_FRAME();
    // After the swap the back buffer holds something else; a step reads what was shown.
    d.backPixel[0] = 0, d.backPixel[1] = 255;
    EXPECT_EQ(value("draw_getpixel(3, 4)"), "ok:255");
    {
        const CFrameDrawing drawing;
        EXPECT_EQ(value("draw_getpixel(3, 4)"), "ok:65280");
    }
    // A place outside the screen reads as 0.
    EXPECT_EQ(value("draw_getpixel(-5, 4)"), "ok:0");
}

}  // namespace
}  // namespace quon
