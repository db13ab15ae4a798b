// The texture, surface and tile built-ins called from script code, over the recording
// graphics device and a running room of their own.
#include "Function/Function_Graphics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../Event/Event_TestTools.h"
#include "../Graphics/Graphics_Recorder.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "Room/Room_Class.h"
#include "support/Kept.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/WorldFixtures.h"

namespace quon {
namespace {

namespace fs = std::filesystem;

class SurfaceAndTileFunctions : public test::EventTest {
protected:
    void SetUp() override
    {
        test::EventTest::SetUp();
        test::freshGraphics();
        background = world.addBackground(32, 32);
        RUN_ROOM = &room;
        // Tile ids count up from here, so the first tile of each test is 10000001, the number
        // written into the scripts.
        ROOM_MAXTILEID = 10000000;
    }
    void TearDown() override
    {
        // Clears the surfaces, so that the first surface_create of the next test gives 0 again.
        GR_SURFACE_INIT();
        test::EventTest::TearDown();
    }
    std::string value(const std::string& expression) { return run("return " + expression); }
    std::string reported() const { return log.lastReported(); }
    // A tile of background 0 at (x, y), w x h, at depth; its id.
    std::int32_t tile(double x, double y, std::int32_t w, std::int32_t h, double depth)
    {
        RTile t;
        t.INDEX = background;
        t.X = x;
        t.Y = y;
        t.W = w;
        t.H = h;
        t.DEPTH = depth;
        RTile added;
        // The id is given when the room stores the tile, so it is read from the stored copy and
        // not from t.
        EXPECT_TRUE(room.GETTILE(room.ADDTILE(t), added));
        return added.ID;
    }

    testing_support::TestWorld world;
    testing_support::LogCapture log;
    CRoom room;
    std::int32_t background = -1;
};

// The program runs first, then the expression is evaluated and compared. Two tables use the fields
// differently: the missing textures keep the message in expected, and the missing tiles keep the
// text before and after the id in program and expression.
struct Case {
    std::string program, expression, expected;
};

TEST_F(SurfaceAndTileFunctions, TextureIdsOfSpritesAndBackgrounds)
{
    const std::int32_t sprite = world.addSprite(4, 4, 0, 0, {0, 0, 3, 3}, 4);
    // Four different ids show which sub-image was picked: 2.5 rounds to 2 and gives 42, 3.5 rounds
    // to 4, wraps around the four images to 0 and gives 40, and -1 takes the instance's 2.7 down
    // to 2.
    SPRITE_DATA(sprite)->I_TEX = {40, 41, 42, 43};
    BACKGROUND_DATA(background)->I_TEX = 50;
    self->I_IMAGEINDEX = 2.7;
    const Case cases[] = {
        // Sub-images round halves to even; a negative one is the instance's, floored.
        {"", "sprite_get_texture(0, 2.5)", "ok:42"},
        {"", "sprite_get_texture(0, 3.5)", "ok:40"},
        {"", "sprite_get_texture(0, -1)", "ok:42"},
        {"", "background_get_texture(0)", "ok:50"},
        // The image always fills its texture.
        {"", "texture_get_width(12345) + texture_get_height(-3)", "ok:2"},
        {"", "texture_exists(77)", "ok:0"},
        {"texture_set_repeat(0.5)", "texture_exists(-1)", "ok:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        run(c.program);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    // The 0.5 from the last case counts as true.
    EXPECT_TRUE(GR_D3D_GET_TEXTURE_REPEAT());
    run("texture_set_repeat(0)");
    EXPECT_FALSE(GR_D3D_GET_TEXTURE_REPEAT());
    EXPECT_EQ(reported(), "");

    const Case missing[] = {
        {"", "sprite_get_texture(9, 0)", "Trying to get texture from non-existing sprite."},
        {"", "background_get_texture(9)", "Trying to get texture from non-existing background."},
    };
    for (const Case& c : missing) {
        SCOPED_TRACE(c.expression);
        // Cleared for each case, so that a message left by the case before cannot pass for this
        // one.
        log.clear();
        EXPECT_EQ(value(c.expression), "ok:0");
        EXPECT_EQ(reported(), c.expected);
    }
}

TEST_F(SurfaceAndTileFunctions, SurfaceIdsAnswerSilentlyWhileDrawsReport)
{
    EXPECT_EQ(value("surface_get_width(-1)"), "ok:-1");
    EXPECT_EQ(value("surface_get_texture(-1)"), "ok:-1");
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(run("draw_surface(-1, 0, 0)"), "ok:0");
    EXPECT_EQ(reported(), "Trying to use non-existing surface.");

    // A missing source is reported once and the destination keeps its picture.
    ASSERT_EQ(value("surface_create(8, 8)"), "ok:0");
    log.clear();
    // The cast holds because the fixture sets up the recording device for every test.
    test::CRecordingDevice& device = static_cast<test::CRecordingDevice&>(GR_CONTEXT().device());
    device.draws.clear();
    EXPECT_EQ(run("surface_copy(0, 0, 0, 1)"), "ok:0");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(reported(), "Trying to use non-existing surface.");
    // Drawing is batched, so without this flush an empty record would not prove that nothing was
    // drawn.
    GR_CONTEXT().flush();
    EXPECT_TRUE(device.draws.empty());
}

// The folder sub exists, so a refusal cannot come from a missing folder, and both kinds of slash
// are tried. The surface is made while it is still allowed to matter only that saving is refused:
// each of the two calls adds one message, and no file appears.
TEST_F(SurfaceAndTileFunctions, SecureModeKeepsSurfaceSavesInTheGameFolder)
{
    testing_support::Kept<bool> secure(SECURE_MODE);
    testing_support::CScratchFolder scratch;
    fs::create_directories(fs::path(scratch.path()) / "sub");
    ASSERT_EQ(value("surface_create(4, 4)"), "ok:0");
    SECURE_MODE = true;
    for (const char* name : {"sub/a.bmp", "sub\\a.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = (fs::path(scratch.path()) / name).string();
        log.clear();
        for (const std::string& call : {"surface_save(0, '" + path + "')", "surface_save_part(0, '" + path + "', 0, 0, 2, 2)"})
            EXPECT_EQ(run(call), "ok:0");
        EXPECT_EQ(reported(), "In secure mode you cannot write file " + path);
        EXPECT_EQ(log.entries().size(), 2u);
        EXPECT_FALSE(fs::exists(path));
    }
}

// The cases share one tile and run in order, so the first widths and depths are read before the
// setters change them. Region values are rounded with halves to even: 0.5, 1.5, 2.5, 3.5 become 0,
// 2, 2, 4. The blend 255.5 becomes 256 by the same rule, while positions keep their fractions,
// 1.25 + 2.5 = 3.75. A visible value of 0.4 counts as false.
TEST_F(SurfaceAndTileFunctions, TileGettersAndSettersByTheirIds)
{
    const std::int32_t id = tile(10, 20, 16, 8, 1000);
    ASSERT_EQ(id, 10000001);
    const std::vector<Case> cases = {
        {"", "tile_get_x(10000001) + tile_get_y(10000001)", "ok:30"},
        {"", "tile_get_width(10000001)", "ok:16"},
        {"", "tile_get_depth(10000001)", "ok:1000"},
        {"", "tile_get_visible(10000001)", "ok:1"},
        {"", "tile_get_blend(10000001)", "ok:16777215"},
        {"", "tile_get_background(10000001)", "ok:0"},
        {"tile_set_region(10000001, 0.5, 1.5, 2.5, 3.5)",
         "string(tile_get_left(10000001)) + string(tile_get_top(10000001)) + string(tile_get_width(10000001))"
         " + string(tile_get_height(10000001))",
         "ok:'0224'"},
        {"tile_set_position(10000001, 1.25, 2.5)", "tile_get_x(10000001) + tile_get_y(10000001)", "ok:3.75"},
        {"tile_set_scale(10000001, 2, 3)", "tile_get_xscale(10000001) * tile_get_yscale(10000001)", "ok:6"},
        {"tile_set_blend(10000001, 255.5)", "tile_get_blend(10000001)", "ok:256"},
        {"tile_set_alpha(10000001, 0.25)", "tile_get_alpha(10000001)", "ok:0.25"},
        {"tile_set_visible(10000001, 0.4)", "tile_get_visible(10000001)", "ok:0"},
        {"tile_set_depth(10000001, -5)", "tile_get_depth(10000001)", "ok:-5"},
        {"tile_set_background(10000001, 0)", "tile_exists(10000001) + tile_exists(10000002)", "ok:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        run(c.program);
        EXPECT_EQ(value(c.expression), c.expected);
    }
    EXPECT_EQ(reported(), "");
}

TEST_F(SurfaceAndTileFunctions, MissingTilesAndBackgroundsAreReported)
{
    const std::int32_t id = tile(0, 0, 8, 8, 0);
    // Deleting a real tile gives an id that was once valid. The getters then answer 0, except for
    // the background, where 0 would name a real one and -1 is used.
    run("tile_delete(" + std::to_string(id) + ")");
    const std::string gone = std::to_string(id);
    const Case cases[] = {
        {"tile_get_x(", ")", "ok:0"},
        {"tile_get_alpha(", ")", "ok:0"},
        {"tile_get_background(", ")", "ok:-1"},
        {"tile_set_alpha(", ", 1)", "ok:0"},
        {"tile_delete(", ")", "ok:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        log.clear();
        // The parts are joined around the id, as in "tile_set_alpha(" + id + ", 1)".
        EXPECT_EQ(value(c.program + gone + c.expression), c.expected);
        EXPECT_EQ(reported(), "Tile does not exist.");
    }
    const std::int32_t kept = tile(0, 0, 8, 8, 0);
    const std::string keptId = std::to_string(kept);
    log.clear();
    EXPECT_EQ(value("tile_add(4, 0, 0, 8, 8, 0, 0, 0)"), "ok:-1");
    EXPECT_EQ(reported(), "Background does not exist.");
    log.clear();
    // The refused change leaves the tile with its old background 0.
    run("tile_set_background(" + keptId + ", 4)");
    EXPECT_EQ(reported(), "Background does not exist.");
    EXPECT_EQ(value("tile_get_background(" + keptId + ")"), "ok:0");
    // Asking never reports.
    log.clear();
    // The sum is 0 for the tile that is gone and -1 for each of the two searches that find
    // nothing.
    EXPECT_EQ(value("tile_exists(" + gone + ") + tile_find(500, 500, 0) + tile_layer_find(3, 0, 0)"), "ok:-2");
    EXPECT_EQ(reported(), "");
}

// The id of a deleted tile is not used again: after 10000002 is deleted, the next tile is
// 10000003. A new tile has scale 1, alpha 1 and is visible, which adds up to 3.
TEST_F(SurfaceAndTileFunctions, AddedTilesGetGrowingIdsAndAreFoundInArrayOrder)
{
    EXPECT_EQ(value("tile_add(0, 0, 0, 16, 16, 4, 4, 10)"), "ok:10000001");
    EXPECT_EQ(value("tile_add(0, 0, 0, 16, 16, 8, 8, 20)"), "ok:10000002");
    run("tile_delete(10000002)");
    EXPECT_EQ(value("tile_add(0, 0, 0, 16, 16, 8, 8, 20.5)"), "ok:10000003");
    EXPECT_EQ(value("tile_get_xscale(10000003) + tile_get_alpha(10000003) + tile_get_visible(10000003)"), "ok:3");
    // Both cover (10, 10); the one earlier in the array wins.
    EXPECT_EQ(value("tile_find(10, 10, 0)"), "ok:10000001");
    EXPECT_EQ(value("tile_find(10, 10, 1)"), "ok:-1");
    EXPECT_EQ(value("tile_layer_find(20.5, 10, 10)"), "ok:10000003");
}

// The first tile's value is multiplied by 10, so one number shows both: 10 means only the tile at
// 1000.5 is visible and 1 means only the one at 1000. Depths are compared with their fraction, so
// neither layer call touches the other tile.
TEST_F(SurfaceAndTileFunctions, LayersAreTheTilesAtExactlyOneDepth)
{
    const std::int32_t half = tile(0, 0, 8, 8, 1000.5), whole = tile(0, 0, 8, 8, 1000);
    const std::string h = std::to_string(half), w = std::to_string(whole);
    run("tile_layer_hide(1000)");
    EXPECT_EQ(value("tile_get_visible(" + h + ") * 10 + tile_get_visible(" + w + ")"), "ok:10");
    run("tile_layer_show(1000); tile_layer_hide(1000.5)");
    EXPECT_EQ(value("tile_get_visible(" + h + ") * 10 + tile_get_visible(" + w + ")"), "ok:1");
    // Only the tile at 1000.5 moves, to x = 3, so the sum is 3 * 10 + 0.
    run("tile_layer_shift(1000.5, 3, 4)");
    EXPECT_EQ(value("tile_get_x(" + h + ") * 10 + tile_get_x(" + w + ")"), "ok:30");
    run("tile_layer_depth(1000, 7)");
    EXPECT_EQ(value("tile_get_depth(" + w + ")"), "ok:7");
    // The point (2, 2) lies in the tile now at depth 7. The other tile has another depth and
    // starts at (3, 4), so it stays.
    run("tile_layer_delete_at(7, 2, 2)");
    EXPECT_EQ(value("tile_exists(" + h + ") * 10 + tile_exists(" + w + ")"), "ok:10");
    run("tile_layer_delete(1000.5)");
    EXPECT_EQ(value("tile_exists(" + h + ")"), "ok:0");
    EXPECT_EQ(reported(), "");
}

}  // namespace
}  // namespace quon
