// Vorge_GettingStarted_GL_test.cpp: the manual's "Getting started" page followed step by
// step: its pictures, objects, events and actions (each found where the page says, on simple
// mode's palette, and its values given through the rules of its dialog, as the page names
// them, the captions of the score and the lives left as offered), its room with its walls
// and its title room, made with the editor's model; the game built as the editor builds it
// and played by the real runner with the keys a player presses, checked for what the page
// promises.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Event/Event_Class.h"
#include "Event/Event_Name.h"
#include "Forms/Action/Action_Form.h"
#include "Forms/Action/Action_Main.h"
#include "Library/Library_Library.h"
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
#include "support/FileText.h"
#include "support/ScratchFolder.h"
#include "support/TestRun.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

// The pictures' colours as the screen shows them (0xRRGGBB).
constexpr std::uint32_t kRunner = 0xE02020, kCoin = 0xF0D020, kBlock = 0x707070, kMortar = 0x404040;
constexpr std::uint32_t kAround = 0xFF00FF, kSky = 0x60A0E0, kWhite = 0xFFFFFF;
constexpr int kGroundTop = 448, kStartX = 64, kStartY = 416;
// The walls' blocks at the room's left and right edges.
constexpr int kLeftWall = 0, kRightWall = 608;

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

// The page as the build put it beside the editor, every run of blanks one space.
const std::string& thePage()
{
    static const std::string page = std::regex_replace(
        testing_support::readFileText(std::string(VORGE_MANUAL) + "/start.html"), std::regex("\\s+"), " ");
    return page;
}

// Whether the page shows the action by its picture and its name, with the palette's tab it
// is on named after them, and the palette of simple mode offers it on that tab.
void namedWithItsTabAndPicture(const CActionLibrary& library, const CActionDefinition& action)
{
    const std::string& page = thePage();
    const std::string shown = "<img src=\"pictures/" + library.S_CAPTION + "-" + std::to_string(action.S_ID) +
                              ".png\" width=\"24\" height=\"24\" alt=\"\"> <b>" + action.S_NAME + "</b>";
    const std::size_t at = page.find(shown);
    ASSERT_NE(at, std::string::npos) << "the page does not show " << shown;
    EXPECT_NE(page.substr(at + shown.size(), 200).find("<em>" + library.S_CAPTION + "</em>"), std::string::npos)
        << "the page does not name the tab";
    bool offered = false;
    for (const RPalettePage& tab : LIBRARY_PALETTE(false))
        for (const RPaletteItem& item : tab.items)
            offered = offered || (tab.caption == library.S_CAPTION && item.kind == RPaletteItem::TKind::Button &&
                                  item.libraryId == library.S_ID && item.actionId == action.S_ID);
    EXPECT_TRUE(offered) << "simple mode's palette does not offer it";
}

// The dialog of ACTION filled in as FILLED says and confirmed; ROWS, when given, name the
// rows the values go to, else the values fill the rows in order.
void fillIn(CAction& action, const RFilled& filled, const std::vector<std::string>& rows = {})
{
    const CActionDefinition* definition = action.GETDEFINITION();
    ASSERT_NE(definition, nullptr);
    if (ACTION_EDITORKIND(action) == TActionEditor::Nothing) {
        EXPECT_TRUE(filled.values.empty() && !filled.relative && !filled.other) << "no dialog opens";
        return;
    }
    ASSERT_EQ(ACTION_EDITORKIND(action), TActionEditor::Normal);
    CActionForm dialog;
    dialog.SETWHO(action.ACT_WHO, definition->S_APPLYTO);
    dialog.SHOWVALUES(action, *definition);
    for (std::size_t i = 0; i < filled.values.size(); ++i) {
        std::size_t at = i;
        if (!rows.empty()) {
            const auto named = std::find_if(dialog.rows.begin(), dialog.rows.end(), [&](const RValueRow& row) {
                return row.visible && row.name == rows[i];
            });
            ASSERT_NE(named, dialog.rows.end()) << "no row " << rows[i];
            at = std::size_t(named - dialog.rows.begin());
        }
        RValueRow& row = dialog.rows[at];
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
                namedWithItsTabAndPicture(*LIBRARY_FIND(i), *d);
                break;
            }
    ASSERT_NE(definition, nullptr);
    fillIn(*event.ADD(library, definition->S_ID), filled);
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

// The first and last column of the ink of a line of text in rows [TOP, BOTTOM) of PICTURE,
// right of the left wall and left of the window's middle, where the sky shows behind it.
std::pair<int, int> inkOf(const common::CBitmap& picture, int top, int bottom)
{
    int left = picture.width(), right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 32; x < 320; ++x)
            if (picture.rgbAt(x, y) != kSky) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

class GettingStarted : public testing_support::CStandardGameRun {
protected:
    // The high-score table is kept where the test's settings go, fresh for each run, so
    // that the score enters it and its name is asked.
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", root / "config"};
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
        // The list reads it as the page says it does.
        if (key == 37) {
            const std::string line = ACTION_LISTTEXT(*keyboard.GETACTION(1));
            EXPECT_EQ(line, "Jump relative to (-4, 0)");
            EXPECT_NE(thePage().find("reads \"" + line + "\""), std::string::npos);
        }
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
    drop(draw, "Draw score", {{"40", "8"}});
    drop(draw, "Draw life", {{"40", "24"}});
    // Their captions are left as the dialog offers them, and the game shows what the page says.
    for (const auto& [action, caption, shown] :
         {std::tuple{0, "Score: ", "Score: 0"}, std::tuple{1, "Lives: ", "Lives: 3"}}) {
        EXPECT_EQ(draw.GETACTION(action)->ACT_ARGSTRING[2], caption);
        EXPECT_NE(thePage().find(std::string("\"") + shown + "\""), std::string::npos) << shown;
    }

    // 5. The title room first, whose object goes to the next room on any key.
    const std::int32_t objTitle = addObject("obj_title", -1);
    drop(*OBJECT_DATA(objTitle)->GETEVENTDIRECT(common::EV_KEYPRESS, 1), "Next room");
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "rm_title");
    CRoom& title = *ROOM_DATA(ROOM_FIND("rm_title"));
    title.R_CAPTION = "Getting Started - Title";
    title.ADD(0, 0, objTitle);

    // 3. The room: a row of ground along the bottom with a pit two blocks wide, a wall up
    // each side from the ground to the top, a coin in the runner's way, the runner on the
    // ground near the left wall, the control anywhere.
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "rm_level");
    CRoom& level = *ROOM_DATA(ROOM_FIND("rm_level"));
    level.R_CAPTION = "Getting Started";
    level.R_COLOR = std::int32_t(std::uint32_t(rgb(kSky).B) << 16 | std::uint32_t(rgb(kSky).G) << 8 | rgb(kSky).R);
    for (int x = 0; x < 640; x += 32)
        if (x != 224 && x != 256) level.ADD(x, kGroundTop, objBlock);
    for (int y = 0; y < kGroundTop; y += 32) {
        level.ADD(kLeftWall, y, objBlock);
        level.ADD(kRightWall, y, objBlock);
    }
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
    // The ground and both walls, up to the top of the room.
    ASSERT_TRUE(game.waitForPicture([](const common::CBitmap& shown) {
        const std::optional<RBox> mortar = boxOf(shown, kMortar);
        return mortar && mortar->top == 15 && mortar->left == 0 && mortar->right == 639 &&
               shown.rgbAt(100, kGroundTop + 15) == kMortar && shown.rgbAt(kRightWall, 15) == kMortar;
    }));

    // The score and the lives are drawn at the top left, clear of the wall, each line after
    // its caption: a bare number's digit is a few pixels wide, "Lives: 3" some forty.
    const auto inkAcross = [](const common::CBitmap& shown, int top, int bottom) {
        const auto [left, right] = inkOf(shown, top, bottom);
        return right - left + 1;
    };
    EXPECT_TRUE(game.waitForPicture([&](const common::CBitmap& shown) {
        return inkAcross(shown, 8, 24) > 30 && inkAcross(shown, 24, 40) > 30;
    }));

    // Walking left it comes to the wall at the room's left edge and stays against it, frame
    // after frame: a runner that walked out of the room would lose a life and start again.
    game.key(XK_Left, true);
    int against = 0;
    EXPECT_TRUE(game.waitForPicture([&](const common::CBitmap& shown) {
        const std::optional<RBox> box = boxOf(shown, kRunner);
        against = box && standing(*box) && box->left == kLeftWall + 32 ? against + 1 : 0;
        return against >= 10;
    })) << game.output();
    game.key(XK_Left, false);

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

// The page's last part, in advanced mode: the room made twice as wide, the right wall moved
// to its new edge, view 0 following the runner with a border of half the window, and the
// score and the lives drawn at the view's place. The window stays the size of the view, the
// view follows the runner to the room's far end, and the score and the lives show at the
// window's top left in every picture on the way. (The ground is laid whole here, so that the
// runner walks there by itself.)
TEST_F(GettingStarted, ThePagesLastPartsViewFollowsTheRunnerAlongAWiderRoom)
{
    makeThePagesGame();
    if (HasFatalFailure()) return;
    CRoom& level = *ROOM_DATA(ROOM_FIND("rm_level"));
    const std::int32_t objBlock = OBJECT_FIND("obj_block");
    constexpr int kWidth = 1280, kFarWall = kWidth - 32;
    level.R_WIDTH = kWidth;
    for (std::int32_t i = 0; i < level.R_NUMB; ++i) {
        RInstance placed;
        level.GETINSTANCE(i, placed);
        if (placed.X == kRightWall && placed.Y < kGroundTop) {
            placed.X = kFarWall;
            level.SETINSTANCE(i, placed);
        }
    }
    for (int x : {224, 256}) level.ADD(x, kGroundTop, objBlock);
    for (int x = kRightWall + 32; x < kWidth; x += 32) level.ADD(x, kGroundTop, objBlock);
    level.R_ENABLEVIEWS = true;
    RView view;
    level.GETVIEW(0, view);
    EXPECT_EQ(view.WVIEW, 640);
    EXPECT_EQ(view.HVIEW, 480);
    EXPECT_EQ(view.WPORT, 640);
    EXPECT_EQ(view.HPORT, 480);
    view.VISIBLE = true;
    view.INDEX = OBJECT_FIND("obj_runner");
    view.HBORDER = 320;
    level.SETVIEW(0, view);
    // The control's Draw event: each action found by the line it reads, its x and y rows
    // typed into as the page says.
    CEvent& draw = *OBJECT_DATA(OBJECT_FIND("obj_control"))->GETEVENTDIRECT(common::EV_DRAW, 0);
    for (const auto& [action, line, x, y] : {std::tuple{0, "Draw the score", "view_xview[0] + 40", "view_yview[0] + 8"},
                                            std::tuple{1, "Draw the lives", "view_xview[0] + 40", "view_yview[0] + 24"}}) {
        SCOPED_TRACE(line);
        CAction& drawn = *draw.GETACTION(action);
        EXPECT_EQ(ACTION_LISTTEXT(drawn), line);
        const std::string said = std::string("reads \"") + line + "\"; type <code>" + x +
                                 "</code> in its x row and <code>" + y + "</code> in its y row.";
        EXPECT_NE(thePage().find(said), std::string::npos) << said;
        fillIn(drawn, {{x, y}}, {"x", "y"});
    }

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
    // The score and the lives, each a caption and a number wide, where they first showed.
    std::optional<std::pair<int, int>> lefts;
    const auto captionsShow = [&](const common::CBitmap& shown) {
        const auto [scoreLeft, scoreRight] = inkOf(shown, 8, 24);
        const auto [livesLeft, livesRight] = inkOf(shown, 24, 40);
        if (scoreRight - scoreLeft <= 30 || livesRight - livesLeft <= 30) return false;
        if (!lefts) lefts = std::pair{scoreLeft, livesLeft};
        return std::pair{scoreLeft, livesLeft} == *lefts;
    };
    ASSERT_TRUE(game.waitForPicture([&](const common::CBitmap& shown) {
        return boxOf(shown, kRunner) && shown.rgbAt(kLeftWall, 15) == kMortar && captionsShow(shown);
    })) << game.output();
    game.key(XK_Right, true);
    // Every picture on the way shows the captions where they were; the view passes from the
    // left wall through the middle of the room, where neither wall shows, to the far wall.
    // At the far end the view shows the moved wall at the window's right edge, the left wall
    // out of sight, and the runner standing against the far wall.
    int pictures = 0, hidden = 0, between = 0;
    EXPECT_TRUE(game.waitForPicture([&](const common::CBitmap& shown) {
        ++pictures;
        if (!captionsShow(shown)) ++hidden;
        const bool leftWall = shown.rgbAt(kLeftWall, 15) == kMortar, farWall = shown.rgbAt(kRightWall, 15) == kMortar;
        if (!leftWall && !farWall) ++between;
        const std::optional<RBox> runner = boxOf(shown, kRunner);
        return shown.width() == 640 && shown.height() == 480 && farWall && !leftWall && runner &&
               runner->right == kRightWall - 1 && runner->bottom == kGroundTop - 1;
    })) << game.output();
    EXPECT_EQ(hidden, 0) << "of " << pictures << " pictures";
    EXPECT_GT(between, 0);
    game.key(XK_Right, false);
    game.close();
    EXPECT_EQ(game.finish(), 0) << game.output();
}

}  // namespace
