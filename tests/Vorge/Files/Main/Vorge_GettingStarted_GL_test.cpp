// Vorge_GettingStarted_GL_test.cpp: the manual's "Getting started" page followed step by
// step: its pictures, objects, events and actions (each action's values given through the
// rules of its dialog, as the page names them), its room and its title room, made with the
// editor's model; the game built as the editor builds it and played by the real runner with
// the keys a player presses, checked for what the page promises.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Event/Event_Class.h"
#include "Event/Event_Name.h"
#include "Forms/Action/Action_Form.h"
#include "Library/Library_Main.h"
#include "Main/Resource_Main.h"
#include "Main/Vorge_StandAlone.h"
#include "Object/Object_Class.h"
#include "Quon70/Quon70_Player.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Room/Room_Class.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Bitmap24.h"
#include "support/EditorTree.h"
#include "support/ScratchFolder.h"
#include "support/TestRun.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

// The pictures' colours as the screen shows them (0xRRGGBB).
constexpr std::uint32_t kRunner = 0xE02020, kCoin = 0xF0D020, kBlock = 0x707070, kMortar = 0x404040;
constexpr std::uint32_t kAround = 0xFF00FF, kSky = 0x60A0E0, kWhite = 0xFFFFFF;
constexpr int kGroundTop = 448, kStartX = 64, kStartY = 416;

TRGB rgb(std::uint32_t c)
{
    return TRGB{std::uint8_t(c & 0xFF), std::uint8_t((c >> 8) & 0xFF), std::uint8_t(c >> 16)};
}

// A picture of W x H pixels of the colour AROUND with a rectangle of the colour INSIDE.
TBitmap24 picture(int w, int h, std::uint32_t around, std::uint32_t inside, int left, int top, int right, int bottom)
{
    TBitmap24 made = BITMAP24_CREATE(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            BITMAP24_SETPIXEL(*made, x, y, rgb(x >= left && x <= right && y >= top && y <= bottom ? inside : around));
    return made;
}

std::int32_t addSprite(const std::string& name, const CBitmap& image, bool transparent)
{
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE), name);
    const std::int32_t id = SPRITE_FIND(name);
    SPRITE_DATA(id)->ADDBITMAP(&image);
    SPRITE_DATA(id)->SETTRANSPARENT(transparent);
    return id;
}

std::int32_t addObject(const std::string& name, std::int32_t sprite)
{
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT), name);
    const std::int32_t id = OBJECT_FIND(name);
    OBJECT_DATA(id)->O_SPRITEINDEX = sprite;
    return id;
}

// How an action's dialog is filled in: its values in order (a menu's by its item's text),
// Relative ticked, Applies to Other chosen.
struct RFilled {
    std::vector<std::string> values;
    bool relative = false;
    bool other = false;
};

// The action of the palette named NAME dropped at the end of EVENT, its dialog filled in as
// FILLED says.
void drop(CEvent& event, const std::string& name, const RFilled& filled = {})
{
    SCOPED_TRACE(name);
    const CActionDefinition* definition = nullptr;
    std::int32_t library = -1;
    for (std::int32_t i = 0; i < LIBRARY_COUNT() && !definition; ++i)
        for (const auto& d : LIBRARY_FIND(i)->S_ACTIONS)
            if (d->S_NAME == name) {
                definition = d.get();
                library = LIBRARY_FIND(i)->S_ID;
                break;
            }
    ASSERT_NE(definition, nullptr);
    CAction& action = *event.ADD(library, definition->S_ID);
    if (ACTION_EDITORKIND(action) == TActionEditor::Nothing) {
        EXPECT_TRUE(filled.values.empty() && !filled.relative && !filled.other) << "no dialog opens";
        return;
    }
    ASSERT_EQ(ACTION_EDITORKIND(action), TActionEditor::Normal);
    CActionForm dialog;
    dialog.SETWHO(action.ACT_WHO, definition->S_APPLYTO);
    dialog.SHOWVALUES(action, *definition);
    for (std::size_t i = 0; i < filled.values.size(); ++i) {
        RValueRow& row = dialog.rows[i];
        ASSERT_TRUE(row.visible);
        if (row.VAL_KIND == 0) {
            row.text = filled.values[i];
            continue;
        }
        const auto item = std::find(row.VAL_MENUITEMS.begin(), row.VAL_MENUITEMS.end(), filled.values[i]);
        ASSERT_NE(item, row.VAL_MENUITEMS.end()) << filled.values[i];
        row.VAL_VAL = std::int32_t(item - row.VAL_MENUITEMS.begin());
    }
    if (filled.other) {
        ASSERT_TRUE(dialog.whoShown) << "the dialog offers no Applies to";
        dialog.whoChoice = CActionForm::TWho::Other;
    }
    action.ACT_WHO = dialog.GETWHO();
    dialog.GETVALUES(action, *definition);
    if (filled.relative) {
        ASSERT_TRUE(definition->S_RELATIVE) << "the dialog offers no Relative";
        action.ACT_RELATIVE = true;
    }
}

// The box around the pixels of COLOUR in PICTURE; none when there is none.
struct RBox {
    int left = 0, top = 0, right = -1, bottom = -1;
};
std::optional<RBox> boxOf(const common::CBitmap& picture, std::uint32_t colour)
{
    std::optional<RBox> box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.rgbAt(x, y) != colour) continue;
            if (!box) box = RBox{x, y, x, y};
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    return box;
}

class GettingStarted : public testing_support::CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        RESOURCE_INIT();
        editor.system().folder = root / "Velmora.app/Contents/MacOS/";
        fs::create_directories(root / "Velmora.app/Contents/MacOS");
        testing_support::layRunnerBeside(root.path(), root / "Velmora.app/Contents/MacOS/");
        fs::copy(VORGE_STANDARD_LIBRARIES, root / "Velmora.app/Contents/MacOS/lib");
        LIBRARY_INIT_STANDARD();
        fs::create_directories(games);
    }
    void TearDown() override
    {
        LIBRARY_CLEAR();
        RESOURCE_INIT();
        CEmptyTree::TearDown();
    }

    testing_support::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    testing_support::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};
    // The high-score table is kept where the test's settings go, fresh for each run, so
    // that the score enters it and its name is asked.
    testing_support::CScratchFolder root;
    testing_support::CScopedEnv state{"XDG_STATE_HOME", root / "state"};
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", root / "config"};
    const std::string games = root / "Games";
};

// The game the page makes, in the order the page makes it.
void makeThePagesGame()
{
    // 1. The pictures: the runner and the coin on a plain colour, Transparent left on; the
    // block filled to its edges, Transparent off.
    const std::int32_t sprRunner = addSprite("spr_runner", *picture(24, 32, kAround, kRunner, 4, 0, 19, 31), true);
    TBitmap24 block = picture(32, 32, kBlock, kBlock, 0, 0, 31, 31);
    for (int x = 0; x < 32; ++x) BITMAP24_SETPIXEL(*block, x, 15, rgb(kMortar));
    const std::int32_t sprBlock = addSprite("spr_block", *block, false);
    const std::int32_t sprCoin = addSprite("spr_coin", *picture(16, 16, kAround, kCoin, 4, 4, 11, 11), true);

    // 2. The things in the game.
    const std::int32_t objBlock = addObject("obj_block", sprBlock);
    OBJECT_DATA(objBlock)->O_SOLID = true;
    const std::int32_t objCoin = addObject("obj_coin", sprCoin);
    const std::int32_t objRunner = addObject("obj_runner", sprRunner);
    CObject& runner = *OBJECT_DATA(objRunner);
    CEvent& step = *runner.GETEVENTDIRECT(common::EV_STEP, 0);
    drop(step, "If empty", {{"0", "1"}, true});
    drop(step, "Set gravity", {{"270", "0.5"}});
    drop(step, "Else");
    drop(step, "Set gravity", {{"270", "0"}});
    for (const auto& [key, dx] : {std::pair{37, "-4"}, std::pair{39, "4"}}) {
        CEvent& keyboard = *runner.GETEVENTDIRECT(common::EV_KEYBOARD, key);
        drop(keyboard, "If empty", {{dx, "0"}, true});
        drop(keyboard, "Move to", {{dx, "0"}, true});
    }
    CEvent& up = *runner.GETEVENTDIRECT(common::EV_KEYPRESS, 38);
    drop(up, "If collision", {{"0", "1"}, true});
    drop(up, "Set vspeed", {{"-10"}});
    CEvent& landing = *runner.GETEVENTDIRECT(common::EV_COLLISION, objBlock);
    drop(landing, "Move contact", {{"direction", "0", "solid"}});
    drop(landing, "Set vspeed", {{"0"}});
    CEvent& coin = *runner.GETEVENTDIRECT(common::EV_COLLISION, objCoin);
    drop(coin, "Set score", {{"10"}, true});
    drop(coin, "Kill object", {{}, false, true});
    CEvent& outside = *runner.GETEVENTDIRECT(common::EV_OTHER, 0);
    drop(outside, "Set life", {{"-1"}, true});
    drop(outside, "Move start");
    CEvent& noLives = *runner.GETEVENTDIRECT(common::EV_OTHER, 6);
    drop(noLives, "Highscore show");
    drop(noLives, "Restart game");
    const std::int32_t objControl = addObject("obj_control", -1);
    drop(*OBJECT_DATA(objControl)->GETEVENTDIRECT(common::EV_CREATE, 0), "Set life", {{"3"}});
    CEvent& draw = *OBJECT_DATA(objControl)->GETEVENTDIRECT(common::EV_DRAW, 0);
    drop(draw, "Draw score", {{"8", "8"}});
    drop(draw, "Draw life", {{"8", "24"}});

    // 5. The title room first, whose object goes to the next room on any key.
    const std::int32_t objTitle = addObject("obj_title", -1);
    drop(*OBJECT_DATA(objTitle)->GETEVENTDIRECT(common::EV_KEYPRESS, 1), "Next room");
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "rm_title");
    CRoom& title = *ROOM_DATA(ROOM_FIND("rm_title"));
    title.R_CAPTION = "Getting Started - Title";
    title.ADD(0, 0, objTitle);

    // 3. The room: a row of ground along the bottom with a pit two blocks wide, a coin in
    // the runner's way, the runner on the ground at the left, the control anywhere.
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "rm_level");
    CRoom& level = *ROOM_DATA(ROOM_FIND("rm_level"));
    level.R_CAPTION = "Getting Started";
    level.R_COLOR = std::int32_t(std::uint32_t(rgb(kSky).B) << 16 | std::uint32_t(rgb(kSky).G) << 8 | rgb(kSky).R);
    for (int x = 0; x < 640; x += 32)
        if (x != 224 && x != 256) level.ADD(x, kGroundTop, objBlock);
    level.ADD(160, kGroundTop - 24, objCoin);
    level.ADD(kStartX, kStartY, objRunner);
    level.ADD(600, 16, objControl);
}

TEST_F(GettingStarted, ThePagesGamePlaysAsThePagePromises)
{
    makeThePagesGame();
    if (HasFatalFailure()) return;
    // 4. Saved as a project, opened again, built as F5 builds it.
    const std::string project = games + "/Runner.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));
    ASSERT_TRUE(RESOURCE_LOAD(project));
    const std::string bundle = games + "/Runner.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);

    testing_support::CProgramPlay game(bundle + "/Contents/MacOS/Quon70", games, {});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForTitle("Getting Started - Title")) << game.output();
    game.key(XK_Return, true);
    game.key(XK_Return, false);
    ASSERT_TRUE(game.waitForTitle("Getting Started")) << game.output();

    // The runner stands on the ground, drawn whole without its plain colour around it; the
    // block is drawn whole.
    const auto runnerAt = [&](const std::function<bool(const RBox&)>& wanted) {
        return game.waitForPicture([&](const common::CBitmap& shown) {
            const std::optional<RBox> box = boxOf(shown, kRunner);
            return box && wanted(*box) && !boxOf(shown, kAround);
        });
    };
    const auto standing = [](const RBox& b) { return b.bottom == kGroundTop - 1; };
    ASSERT_TRUE(runnerAt([&](const RBox& b) { return standing(b) && b.left == kStartX + 4; })) << game.output();
    ASSERT_TRUE(game.waitForPicture([](const common::CBitmap& shown) {
        const std::optional<RBox> mortar = boxOf(shown, kMortar);
        return mortar && mortar->top == kGroundTop + 15 && mortar->left == 0;
    }));

    // It jumps from the ground and lands again.
    game.key(XK_Up, true);
    game.key(XK_Up, false);
    EXPECT_TRUE(runnerAt([&](const RBox& b) { return b.bottom < kGroundTop - 60; }));
    EXPECT_TRUE(runnerAt(standing));

    // It walks right; the coin in its way goes and the score rises by the coin's 10.
    game.key(XK_Right, true);
    EXPECT_TRUE(runnerAt([&](const RBox& b) { return standing(b) && b.left > kStartX + 40; }));
    EXPECT_TRUE(game.waitForTitle("Getting Started Score: 10")) << game.output();
    EXPECT_TRUE(game.waitForPicture([](const common::CBitmap& shown) { return !boxOf(shown, kCoin); }));
    // Where VELMORA_SHOTS names a folder, the game as it plays is kept there as a picture.
    if (const char* shots = std::getenv("VELMORA_SHOTS")) {
        const std::vector<std::uint8_t> bmp = game.picture().saveBMP();
        std::ofstream(fs::path(shots) / "getting-started-playing.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    }

    // Walking on, it falls into the pit, loses a life and starts again where it began;
    // with the third life gone the high-score table shows (its caption in white).
    for (int life = 1; life <= 2; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        EXPECT_TRUE(runnerAt([&](const RBox& b) { return b.top > kGroundTop; }));
        EXPECT_TRUE(runnerAt([&](const RBox& b) { return b.left < kStartX + 20; }));
    }
    EXPECT_TRUE(game.waitForPicture([](const common::CBitmap& shown) { return boxOf(shown, kWhite).has_value(); }));
    game.key(XK_Right, false);
    // The score entered the table: Return ends its (empty) name, the next closes the table.
    // Shift between the two, which types nothing, keeps the window library from taking the
    // second press, at the very moment of the first release, for the key held down.
    for (const unsigned long key : {XK_Return, XK_Shift_L, XK_Return}) {
        game.key(key, true);
        game.key(key, false);
    }
    // Restart game goes back to the title room.
    EXPECT_TRUE(game.waitForTitle("Getting Started - Title")) << game.output();
    game.close();
    EXPECT_EQ(game.finish(), 0) << game.output();
}

}  // namespace
