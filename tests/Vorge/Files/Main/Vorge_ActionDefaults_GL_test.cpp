// Vorge_ActionDefaults_GL_test.cpp: standard actions dropped from the palette and confirmed
// as their dialogs offer them, in games built as the editor builds them and played by the
// real runner: what their defaults show on the screen, in the window's caption and in the
// game's state, for every standard action; and the health bar in each colour its menus
// offer.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Action/Action_Colours.h"
#include "Event/Event_Class.h"
#include "Forms/Action/Action_Form.h"
#include "Forms/Action/Action_Main.h"
#include "Library/Library_Main.h"
#include "Main/Resource_Main.h"
#include "Main/Vorge_StandAlone.h"
#include "Object/Object_Class.h"
#include "Path/Path_Class.h"
#include "Quon70/Quon70_Player.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Room/Room_Class.h"
#include "Script/Script_Class.h"
#include "Sound/Sound_Class.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Bitmap24.h"
#include "TimeLine/TimeLine_Class.h"
#include "support/EditorActions.h"
#include "support/EditorTree.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"
#include "support/SoundFiles.h"
#include "support/TestRun.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

// What a user gives an action's dialog, by the argument's row: a text typed, a menu's item,
// a resource by its name; the other rows are left as offered.
using TGiven = std::vector<std::pair<int, std::string>>;

// The index of the resource of tree kind KIND named NAME, or -2.
std::int32_t resourceNamed(std::int32_t kind, const std::string& name)
{
    for (std::int32_t i = 0; i < resourceNumber(kind); ++i)
        if (resourceExists(kind, i) && resourceName(kind, i) == name) return i;
    return -2;
}

// The definition of the palette's action named NAME, with its library's id.
const CActionDefinition* definitionNamed(const std::string& name, std::int32_t& library)
{
    for (std::int32_t i = 0; i < LIBRARY_COUNT(); ++i)
        for (const auto& d : LIBRARY_FIND(i)->S_ACTIONS)
            if (d->S_KIND != ACT_SEPARATOR && d->S_NAME == name) {
                library = LIBRARY_FIND(i)->S_ID;
                return d.get();
            }
    return nullptr;
}

// The action of the palette named NAME dropped at the end of EVENT and confirmed in the
// editor it opens: the argument dialog with GIVEN filled in and the rest as offered, the
// motion dialog as offered, the code window with GIVEN's text, or no dialog at all. The
// argument dialog's rules must take the values as they stand.
void drop(CEvent& event, const std::string& name, const TGiven& given = {})
{
    SCOPED_TRACE(name);
    std::int32_t library = -1;
    const CActionDefinition* definition = definitionNamed(name, library);
    ASSERT_NE(definition, nullptr);
    CAction& action = *event.ADD(library, definition->S_ID);
    switch (ACTION_EDITORKIND(action)) {
    case TActionEditor::Nothing:
    case TActionEditor::Motion:
        ASSERT_TRUE(given.empty()) << "its dialog has no rows";
        return;
    case TActionEditor::Code:
        ASSERT_EQ(given.size(), 1u);
        action.SETVALUE(0, given[0].second);
        return;
    case TActionEditor::Normal: break;
    default: FAIL() << "no editor to confirm";
    }
    CActionForm dialog;
    dialog.SETWHO(action.ACT_WHO, definition->S_APPLYTO);
    dialog.SHOWVALUES(action, *definition);
    for (const auto& [i, value] : given) {
        RValueRow& row = dialog.rows[std::size_t(i)];
        ASSERT_TRUE(row.visible) << i;
        if (row.VAL_KIND == 0) {
            row.text = value;
        } else if (row.VAL_KIND == 4) {
            const auto item = std::find(row.VAL_MENUITEMS.begin(), row.VAL_MENUITEMS.end(), value);
            ASSERT_NE(item, row.VAL_MENUITEMS.end()) << value;
            row.VAL_VAL = std::int32_t(item - row.VAL_MENUITEMS.begin());
        } else {
            ASSERT_GE(ACTION_TREEKIND(row.VAL_KIND), 0) << "row " << i << " is picked, not given";
            row.VAL_VAL = resourceNamed(ACTION_TREEKIND(row.VAL_KIND), value);
            ASSERT_GE(row.VAL_VAL, 0) << value;
        }
    }
    ASSERT_EQ(dialog.REFUSAL(*definition), "");
    action.ACT_WHO = dialog.GETWHO();
    dialog.GETVALUES(action, *definition);
}

using ActionDefaults = testing_support::CStandardGameRun;

// A new resource of tree kind KIND under ROOT, named NAME: its index.
std::int32_t added(RTreeNode* root, std::int32_t kind, const std::string& name)
{
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(root, RTYPE_ITEM, kind), name);
    return resourceNamed(kind, name);
}

constexpr std::uint32_t kRoomColour = 0xFFFFFF;
// Where each text is drawn and the band of rows it is looked for in.
constexpr int kLeft = 8, kWidth = 160, kBand = 24;

// The rows from TOP of the picture's band, as they read.
std::vector<std::uint32_t> band(const common::CBitmap& picture, int top)
{
    std::vector<std::uint32_t> out;
    for (int y = top; y < top + kBand; ++y)
        for (int x = kLeft; x < kLeft + kWidth; ++x) out.push_back(picture.rgbAt(x, y));
    return out;
}

// Some text on the room's colour, which fills most of the band.
bool hasText(const std::vector<std::uint32_t>& pixels)
{
    int inked = 0;
    for (std::uint32_t p : pixels) inked += p != kRoomColour;
    return inked > 20 && 2 * inked < int(pixels.size());
}

// Where VELMORA_SHOTS names a folder, PICTURE is kept there as NAME.
void keepShot(const common::CBitmap& picture, const std::string& name)
{
    if (const char* shots = std::getenv("VELMORA_SHOTS")) {
        const std::vector<std::uint8_t> bmp = picture.saveBMP();
        std::ofstream(fs::path(shots) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    }
}

// Draw score and Draw life as dropped, with only their places given, draw their captions
// before the numbers: the same pixels as the texts "Score: 0" and "Lives: 3" drawn by Draw
// text. Set life and Set caption as dropped give three lives and the score in the caption.
TEST_F(ActionDefaults, ScoreAndLivesAreShownWithTheirCaptions)
{
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT), "obj_panel");
    CObject& panel = *OBJECT_DATA(OBJECT_FIND("obj_panel"));
    CEvent& create = *panel.GETEVENTDIRECT(common::EV_CREATE, 0);
    drop(create, "Set life");
    drop(create, "Set caption");
    CEvent& draw = *panel.GETEVENTDIRECT(common::EV_DRAW, 0);
    const std::string left = std::to_string(kLeft);
    drop(draw, "Draw score", {{0, left}, {1, "8"}});
    drop(draw, "Draw life", {{0, left}, {1, "40"}});
    drop(draw, "Draw text", {{0, "Score: 0"}, {1, left}, {2, "72"}});
    drop(draw, "Draw text", {{0, "Lives: 3"}, {1, left}, {2, "104"}});
    if (HasFatalFailure()) return;
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "rm_panel");
    CRoom& room = *ROOM_DATA(ROOM_FIND("rm_panel"));
    room.R_CAPTION = "Defaults";
    room.R_COLOR = std::int32_t(kRoomColour);
    room.ADD(320, 240, OBJECT_FIND("obj_panel"));

    const std::string bundle = games + "/Defaults.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    testing_support::CProgramPlay game(bundle + "/Contents/MacOS/Quon70", games, {});
    ASSERT_TRUE(game.started());
    // The caption shows the score, 0 as it is, after the room's own caption.
    ASSERT_TRUE(game.waitForTitle("Defaults Score: 0")) << game.output();
    common::CBitmap shown;
    const bool drawn = game.waitForPicture([&](const common::CBitmap& p) {
        shown = p;
        return p.width() >= kLeft + kWidth && p.height() >= 104 + kBand && hasText(band(p, 72)) &&
               hasText(band(p, 104));
    });
    ASSERT_TRUE(drawn) << game.output();
    keepShot(shown, "action-defaults.bmp");
    EXPECT_TRUE(band(shown, 8) == band(shown, 72)) << "Draw score does not draw \"Score: 0\"";
    EXPECT_TRUE(band(shown, 40) == band(shown, 104)) << "Draw life does not draw \"Lives: 3\"";
    game.close();
    EXPECT_EQ(game.finish(), 0) << game.output();
}

// A colour value (0x00BBGGRR) as the screen shows it (0x00RRGGBB).
std::uint32_t onScreen(common::TGraphicsColor colour)
{
    const auto c = std::uint32_t(colour);
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// Draw health with each entry of its back colour menu and of its bar colour menu, chosen by
// the entry's name in the dialog, at half health: the runner draws the bar's half in the
// colour the bar's entry names (its middle colour for the two blends: yellow, grey) and the
// other half in the colour the back's entry names, the room's own for none. Two actions
// saved with colours picked before the menus draw the nearest entries' colours.
TEST_F(ActionDefaults, HealthBarsDrawEachChosenMenuEntry)
{
    const std::int32_t object = added(OBJECTROOT, KIND_OBJECT, "obj_bars");
    CObject& bars = *OBJECT_DATA(object);
    drop(*bars.GETEVENTDIRECT(common::EV_CREATE, 0), "Set health", {{0, "50"}});
    CEvent& draw = *bars.GETEVENTDIRECT(common::EV_DRAW, 0);
    std::int32_t library = -1;
    const CActionDefinition& health = *definitionNamed("Draw health", library);
    const std::vector<std::string> backs = ACTION_MENUITEMS(health.GETARGUMENTMENU(4), ACTIONFORM_MENUITEMS);
    const std::vector<std::string> fills = ACTION_MENUITEMS(health.GETARGUMENTMENU(5), ACTIONFORM_MENUITEMS);
    ASSERT_EQ(backs.size(), 17u);
    ASSERT_EQ(fills.size(), 18u);
    // Each bar 40 wide and 9 high, a row of 12 pixels for each: the backs in the left
    // column over a bar of the first entry, the bars in the next column over no back.
    struct RBar {
        int left, top;
        std::uint32_t fill, back;
        std::string what;
    };
    std::vector<RBar> expected;
    const std::uint32_t room = onScreen(CRoom().R_COLOR);
    const auto colourOf = [&](const std::string& name) {
        if (name == "none") return room;
        if (name == "green to red") return onScreen(0x00FFFF);
        if (name == "white to black") return onScreen(0x808080);
        const common::RNamedColour* named = common::ACTION_NAMEDCOLOUR(name);
        EXPECT_NE(named, nullptr) << name;
        return named ? onScreen(named->value) : 0u;
    };
    const auto place = [&](int left, int top, const std::string& back, const std::string& fill) {
        const std::string x1 = std::to_string(left), y1 = std::to_string(top);
        drop(draw, "Draw health",
             {{0, x1}, {1, y1}, {2, std::to_string(left + 40)}, {3, std::to_string(top + 9)}, {4, back}, {5, fill}});
        expected.push_back({left, top, colourOf(fill), colourOf(back), "back " + back + ", bar " + fill});
    };
    for (std::size_t k = 0; k < backs.size(); ++k) place(8, 8 + 12 * int(k), backs[k], fills[0]);
    for (std::size_t k = 0; k < fills.size(); ++k) place(64, 8 + 12 * int(k), backs[0], fills[k]);
    // Saved with a red back and a blue bar from the colour pickers.
    common::RActionRecord saved = CAction(library, health.S_ID).gameRecord();
    saved.argumentKinds[4] = saved.argumentKinds[5] = 13;
    saved.arguments = {"120", "8", "160", "17", std::to_string(0x0000F0), std::to_string(0xF00000), "0", "0"};
    common::CStream record;
    common::writeGameRecord(record, saved);
    record.setPosition(0);
    ASSERT_TRUE(draw.ADD(library, health.S_ID)->LOADFROMSTREAM(record));
    expected.push_back({120, 8, colourOf("blue"), colourOf("red"), "picked red back, blue bar"});
    if (HasFatalFailure()) return;
    const std::int32_t rm = added(ROOMROOT, KIND_ROOM, "rm_bars");
    ROOM_DATA(rm)->R_CAPTION = "Bars";
    ROOM_DATA(rm)->R_WIDTH = 200;
    ROOM_DATA(rm)->R_HEIGHT = 240;
    ROOM_DATA(rm)->ADD(0, 0, object);

    const std::string bundle = games + "/Bars.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    testing_support::CProgramPlay game(bundle + "/Contents/MacOS/Quon70", games, {});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForTitle("Bars")) << game.output();
    const auto drawnAsExpected = [&](const common::CBitmap& p) {
        if (p.width() < 200 || p.height() < 240) return false;
        for (const RBar& b : expected)
            if (p.rgbAt(b.left + 10, b.top + 5) != b.fill || p.rgbAt(b.left + 30, b.top + 5) != b.back) return false;
        return true;
    };
    common::CBitmap shown;
    const bool drawn = game.waitForPicture([&](const common::CBitmap& p) {
        shown = p;
        return drawnAsExpected(p);
    });
    keepShot(shown, "health-bars.bmp");
    if (!drawn)
        for (const RBar& b : expected) {
            SCOPED_TRACE(b.what);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.rgbAt(b.left + 10, b.top + 5), b.fill);
            EXPECT_EQ(shown.rgbAt(b.left + 30, b.top + 5), b.back);
        }
    EXPECT_TRUE(drawn) << game.output();
    game.close();
    EXPECT_EQ(game.finish(), 0) << game.output();
}

// --- every standard action, as offered, in one game ---

// A step of a row's list of actions: an action of the palette, dropped and confirmed with
// what GIVEN fills in, or a code action of the table's own that prepares or looks.
struct RStep {
    std::string action;
    TGiven given;
    std::string code;
};
RStep act(std::string name, TGiven given = {}) { return {std::move(name), std::move(given), ""}; }
RStep code(std::string text) { return {"", {}, std::move(text)}; }

// Where a row's instance looks at the effect of its action.
enum class TLook {
    Now,         // right after it, in the same event
    Later,       // LATER steps after the instance is made, in its alarm
    Drawn,       // in its draw event, which runs the steps: at the first frame
    DrawnLater,  // in its draw event, LATER steps after the instance is made
    Controller,  // the controller, LATER steps after it made the instance (which may be gone)
    ByTheTest,   // the test, in the caption, the runner's end or the controller's own log
};

// One standard action: what it is checked to do, the step of the game at which it runs,
// the list of actions around it, and what the game writes down when it looks.
struct RRow {
    // The palette's name of the action, and the effect the row checks, in words.
    std::string action;
    std::string effect;
    // The controller's step that makes the row's instance.
    int step;
    std::vector<RStep> steps;
    // The expression the game writes down when the row looks, and what it must write.
    std::string observe;
    std::string expected;
    TLook look = TLook::Now;
    int later = 0;
    // Code run once the row has looked.
    std::string after = {};
    // The row's instance has the 16 x 16 picture, to meet walls with.
    bool picture = false;
    // The row's object has this parent.
    std::string parent = {};
};

// A question row: the answer is 1 when the action after the question runs.
std::vector<RStep> asking(const std::string& question, const std::string& before = "", TGiven given = {})
{
    return {code("answer = 0;" + before), act(question, std::move(given)), code("answer = 1")};
}
// The row of an action alone, after BEFORE.
std::vector<RStep> alone(const std::string& action, const std::string& before = "", TGiven given = {})
{
    std::vector<RStep> steps;
    if (!before.empty()) steps.push_back(code(before));
    steps.push_back(act(action, std::move(given)));
    return steps;
}

// The steps of the game: the rows that act and draw at once, then those that wait for the
// player, then the particles, then the effect, then the rooms, saving, loading, restarting
// and ending.
constexpr int kAtOnce = 1, kAsking = 3, kParticles = 4, kEffect = kParticles + 186, kRooms = kEffect + 4;
// Rows made by the controller not at a step but after loading, and after the restart.
constexpr int kAfterLoading = -1, kAfterRestart = -2;
// The room's colour as draw_getpixel gives it: the editor's default, silver.
const std::string kSilver = "12632256";

std::vector<RRow> standardRows()
{
    const std::string xy = "string(round(x)) + ',' + string(round(y))";
    const std::string speeds = "string(round(hspeed)) + ',' + string(round(vspeed))";
    const std::string clearWalls = "with (obj_wall) instance_destroy()";
    const std::string text = "scr_inked(0, 0, 30, 14) > 10";
    return {
        // The move library.
        {"Move", "starts moving right at speed 4", kAtOnce, alone("Move"), speeds, "4,0"},
        {"Set motion", "stops a moving instance: speed 0", kAtOnce, alone("Set motion", "hspeed = 3"), "speed", "0"},
        {"Set hspeed", "stops the horizontal motion", kAtOnce, alone("Set hspeed", "hspeed = 3"), "hspeed", "0"},
        {"Set vspeed", "stops the vertical motion", kAtOnce, alone("Set vspeed", "vspeed = 3"), "vspeed", "0"},
        {"Set gravity", "gravity 0.5 downwards", kAtOnce, alone("Set gravity"),
         "string(gravity) + ',' + string(gravity_direction)", "0.50,270"},
        {"Set friction", "no more friction", kAtOnce, alone("Set friction", "friction = 1"), "friction", "0"},
        {"Move point", "heads for (0, 0) at speed 4", kAtOnce, alone("Move point", "x = 100; y = 0; speed = 0"), speeds,
         "-4,0"},
        {"Move to", "stands at (0, 0)", kAtOnce, alone("Move to", "x = 50; y = 60"), xy, "0,0"},
        {"Move start", "is back where it started", kAtOnce, alone("Move start", "x = 10; y = 20"),
         "string(x - xstart) + ',' + string(y - ystart)", "0,0"},
        {"Move random", "stands somewhere in the room", kAtOnce,
         alone("Move random", "random_set_seed(3); x = -50; y = -50"),
         "x >= 0 && y >= 0 && x < room_width && y < room_height", "1"},
        {"Snap", "(21, 37) snaps to (16, 32) on a grid of 16", kAtOnce, alone("Snap", "x = 21; y = 37"), xy, "16,32"},
        {"Wrap", "leaving on the left, comes back on the right", kAtOnce, alone("Wrap", "x = -10; hspeed = -1"),
         "x == room_width - 10", "1"},
        {"Reverse xdir", "moves the other way", kAtOnce, alone("Reverse xdir", "hspeed = 3"), "hspeed", "-3"},
        {"Reverse ydir", "moves the other way", kAtOnce, alone("Reverse ydir", "vspeed = 3"), "vspeed", "-3"},
        {"Move contact", "moves right up to a solid 40 pixels off", kAtOnce,
         alone("Move contact", "instance_create(x + 40, y, obj_wall)"), "x - xstart", "24", TLook::Now, 0, clearWalls,
         true},
        {"Bounce", "bounces off a solid it runs into", kAtOnce,
         alone("Bounce", "instance_create(x + 16, y, obj_wall); hspeed = 4"), "hspeed", "-4", TLook::Now, 0, clearWalls,
         true},
        {"Path", "follows pth_line at speed 4", kAtOnce, alone("Path", "", {{0, "pth_line"}}),
         "string(path_index == pth_line) + ',' + string(path_speed)", "1,4"},
        {"Path end", "leaves its path", kAtOnce, alone("Path end", "path_start(pth_line, 4, 0, 0)"), "path_index",
         "-1"},
        {"Path position", "goes back to the path's start", kAtOnce,
         alone("Path position", "path_start(pth_line, 4, 0, 0); path_position = 0.5"), "path_position", "0"},
        {"Path speed", "stops on its path", kAtOnce, alone("Path speed", "path_start(pth_line, 4, 0, 0)"), "path_speed",
         "0"},
        {"Linear step", "steps 4 pixels towards (0, 0)", kAtOnce, alone("Linear step", "x = 100; y = 0"), xy, "96,0"},
        {"Potential step", "heading for (0, 0), steps 4 pixels towards it", kAtOnce,
         alone("Potential step", "x = 100; y = 0; direction = 180"), xy, "96,0"},

        // The main library.
        {"Kill object", "the instance is gone", kAtOnce, alone("Kill object"), "instance_exists(id)", "0"},
        {"Create object", "one more obj_made", kAtOnce,
         alone("Create object", "n = instance_number(obj_made)", {{0, "obj_made"}}), "instance_number(obj_made) - n",
         "1"},
        {"Create object motion", "one more obj_made, moving at speed 4", kAtOnce,
         alone("Create object motion", "n = instance_number(obj_made)", {{0, "obj_made"}}),
         "instance_find(obj_made, n).speed", "4"},
        {"Create object random", "one more obj_made, the one object given", kAtOnce,
         alone("Create object random", "n = instance_number(obj_made)", {{0, "obj_made"}}),
         "instance_number(obj_made) - n", "1"},
        {"Change object", "the instance becomes an obj_made", kAtOnce,
         alone("Change object", "n = instance_number(obj_made)", {{0, "obj_made"}}), "instance_number(obj_made) - n",
         "1"},
        {"Kill position", "the instance at (0, 0) is gone", kAtOnce,
         alone("Kill position", "instance_create(0, 0, obj_spot)"), "instance_number(obj_spot)", "0"},
        {"Sprite set", "shows spr_box, animated", kAtOnce, alone("Sprite set", "", {{0, "spr_box"}}),
         "string(sprite_index == spr_box) + ',' + string(image_speed)", "1,1"},
        {"Sprite transform", "back to its own size and angle", kAtOnce,
         alone("Sprite transform", "image_xscale = 2; image_angle = 30"),
         "string(image_xscale) + ',' + string(image_angle)", "1,0"},
        {"Sprite color", "its own colours again, opaque", kAtOnce,
         alone("Sprite color", "image_blend = c_red; image_alpha = 0.5"),
         "string(image_blend) + ',' + string(image_alpha)", "16777215,1"},
        {"Sound", "snd_beep plays", kAtOnce, alone("Sound", "", {{0, "snd_beep"}}), "sound_isplaying(snd_beep)", "1"},
        {"End sound", "snd_beep stops", kAtOnce, alone("End sound", "sound_play(snd_beep)", {{0, "snd_beep"}}),
         "sound_isplaying(snd_beep)", "0"},
        {"If sound", "yes while snd_beep plays", kAtOnce, asking("If sound", "sound_play(snd_beep)", {{0, "snd_beep"}}),
         "answer", "1"},
        {"Another room", "the game goes to rm_second", kRooms + 2, alone("Another room", "", {{0, "rm_second"}}),
         "room == rm_second", "1", TLook::Controller, 1},
        {"Current room", "rm_second starts again: its instance is made a third time", kRooms + 3, alone("Current room"),
         "global.visits", "3", TLook::Controller, 1},
        {"Previous room", "the game goes back to rm_first", kRooms + 1, alone("Previous room"), "room == rm_first", "1",
         TLook::Controller, 1},
        {"Next room", "the game goes on to rm_second", kRooms, alone("Next room"), "room == rm_second", "1",
         TLook::Controller, 1},
        // Before the room changes its step asked for: the actions of an event stop at once.
        {"If previous room", "yes in the second room", kRooms + 4, asking("If previous room"), "answer", "1"},
        {"If next room", "yes in the first room", kRooms - 1, asking("If next room"), "answer", "1"},
        {"Set alarm", "alarm 0 counts down 30 steps", kAtOnce, alone("Set alarm"), "alarm[0]", "30"},
        {"Sleep", "the game stands still for a second", kAtOnce, alone("Sleep", "started = current_time"),
         "current_time - started >= 1000", "1"},
        {"Set timeline", "tl_mark runs: its moment 0 marks the instance", kAtOnce,
         alone("Set timeline", "timed = 0", {{0, "tl_mark"}}),
         "string(timeline_index == tl_mark) + ',' + string(timed)", "1,1", TLook::Later, 2},
        {"Set timeline position", "back to the start of the time line", kAtOnce,
         alone("Set timeline position", "timeline_index = tl_mark; timeline_position = 5"), "timeline_position", "0"},
        {"Message", "shows its box, which waits for the player", kAsking, alone("Message", "scr_mark('message')"), "1",
         "1"},
        {"End game", "the runner ends, as a game that ends well does", kAfterRestart, alone("End game"), "", "",
         TLook::ByTheTest},
        {"Restart game", "the game starts again: the controller is made anew and finds the marker", kAfterLoading,
         alone("Restart game", "file_text_close(file_text_open_write('restarting.txt'))"), "", "1", TLook::ByTheTest},
        {"Save game", "writes game.sav", kRooms + 4, alone("Save game", "global.loadmark = 'saved'"),
         "file_exists('game.sav')", "1", TLook::Controller, 1},
        {"Load game", "the game is as it was saved", kRooms + 5,
         alone("Load game", "global.loadmark = 'changed'; file_text_close(file_text_open_write('loading.txt'))"), "",
         "saved", TLook::ByTheTest},
        {"Replace sprite", "spr_spare is read from face.bmp", kAtOnce,
         alone("Replace sprite", "", {{0, "spr_spare"}, {1, "face.bmp"}}), "sprite_get_width(spr_spare)", "24"},
        {"Replace sound", "snd_spare is read from tone.wav and plays", kAtOnce,
         {act("Replace sound", {{0, "snd_spare"}, {1, "tone.wav"}}), code("sound_play(snd_spare)")},
         "sound_isplaying(snd_spare)", "1"},
        {"Replace background", "bg_spare is read from face.bmp", kAtOnce,
         alone("Replace background", "", {{0, "bg_spare"}, {1, "face.bmp"}}), "background_get_width(bg_spare)", "24"},

        // The control library.
        {"Start of a block", "a question's no skips the whole block", kAtOnce,
         {code("a = 0"), act("If mouse"), act("Start of a block"), code("a += 1"), code("a += 1"),
          act("End of a block")},
         "a", "0"},
        {"End of a block", "what follows the block runs", kAtOnce,
         {code("a = 0"), act("If mouse"), act("Start of a block"), code("a += 1"), act("End of a block"),
          code("a += 10")},
         "a", "10"},
        {"Else", "runs what follows it when the answer is no", kAtOnce,
         {code("a = 0"), act("If mouse"), code("a = 1"), act("Else"), code("a = 2")}, "a", "2"},
        {"Exit this event", "the actions after it do not run", kAtOnce,
         {code("global.exited = 1"), act("Exit this event"), code("global.exited = 2")}, "global.exited", "1",
         TLook::Controller, 1},
        {"Repeat", "the next action runs twice", kAtOnce, {code("a = 0"), act("Repeat"), code("a += 1")}, "a", "2"},
        {"Set a variable", "sets the variable it names to 0", kAtOnce, alone("Set a variable", "v = 5", {{0, "v"}}),
         "v", "0"},
        {"Execute code", "runs the code typed in its window", kAtOnce,
         alone("Execute code", "global.ran = 0", {{0, "global.ran = 1"}}), "global.ran", "1"},
        {"If empty", "yes where no solid stands", kAtOnce, asking("If empty"), "answer", "1", TLook::Now, 0, "", true},
        {"If collision", "yes where a solid stands", kAtOnce,
         asking("If collision", "instance_create(0, 0, obj_wall)"), "answer", "1", TLook::Now, 0, clearWalls, true},
        {"If", "yes: its expression is true", kAtOnce, asking("If"), "answer", "1"},
        {"If number", "yes when no obj_made is left", kAtOnce,
         asking("If number", "with (obj_made) instance_destroy()", {{0, "obj_made"}}), "answer", "1"},
        {"If object", "yes where the instance would meet an obj_spot", kAtOnce,
         asking("If object", "instance_create(0, 0, obj_spot)", {{0, "obj_spot"}}), "answer", "1", TLook::Now, 0,
         "with (obj_spot) instance_destroy()", true},
        {"If question", "asks and waits: Return says yes", kAsking, asking("If question", "scr_mark('question')"),
         "answer", "1"},
        {"If dice", "lands on one about once in six throws", kAtOnce,
         {code("n = 0; random_set_seed(7)"), act("Repeat", {{0, "600"}}), act("Start of a block"), act("If dice"),
          code("n += 1"), act("End of a block")},
         "n > 50 && n < 150", "1"},
        {"If mouse", "no while no button is held", kAtOnce, asking("If mouse"), "answer", "0"},
        {"If aligned", "yes on the grid of 16", kAtOnce, asking("If aligned", "x = 32; y = 48"), "answer", "1"},
        {"Execute script", "runs scr_script with its arguments", kAtOnce,
         alone("Execute script", "global.scripted = -1", {{0, "scr_script"}}), "global.scripted", "1"},
        {"Inherited", "runs the parent's create event", kAtOnce, alone("Inherited", "global.inherited = 0"),
         "global.inherited", "1", TLook::Now, 0, "", false, "obj_parent"},
        {"If variable", "yes: 0 is equal to 0", kAtOnce, asking("If variable"), "answer", "1"},
        {"Draw variable", "draws 0", kAtOnce, alone("Draw variable"), "scr_inked(0, 0, 12, 14) > 5", "1", TLook::Drawn},

        // The score library.
        {"Set score", "the score is 0", kAtOnce, alone("Set score", "score = 5"), "score", "0"},
        {"If score", "yes when the score is 0", kAtOnce, asking("If score", "score = 0"), "answer", "1"},
        {"Draw score", "draws \"Score: 0\"", kAtOnce, alone("Draw score", "score = 0"), "scr_inked(0, 0, 60, 14) > 10",
         "1", TLook::Drawn},
        {"Highscore show", "shows the table, which takes the name for a score that enters it", kAsking,
         alone("Highscore show", "score = 50; highscore_clear(); scr_mark('highscore')"),
         "highscore_name(1) + ':' + string(highscore_value(1))", "ab:50"},
        {"Highscore clear", "the table is empty", kAtOnce, alone("Highscore clear", "highscore_add('x', 100)"),
         "highscore_value(1)", "0"},
        {"Set life", "three lives", kAtOnce, alone("Set life", "lives = 1"), "lives", "3"},
        {"If life", "yes when no life is left", kAtOnce, asking("If life", "lives = 0"), "answer", "1"},
        {"Draw life", "draws \"Lives: 3\"", kAtOnce, alone("Draw life", "lives = 3"), "scr_inked(0, 0, 60, 14) > 10",
         "1", TLook::Drawn},
        {"Draw life images", "draws spr_box once a life", kAtOnce,
         alone("Draw life images", "lives = 2", {{2, "spr_box"}}),
         "draw_getpixel(8, 8) == 16711680 && draw_getpixel(24, 8) == 16711680 && draw_getpixel(40, 8) == " + kSilver,
         "1", TLook::Drawn},
        {"Set health", "full health", kAtOnce, alone("Set health", "health = 5"), "health", "100"},
        {"If health", "yes when no health is left", kAtOnce, asking("If health", "health = 0"), "answer", "1"},
        {"Draw health", "draws a full bar, lime, from (0, 0) to (100, 10)", kAtOnce,
         alone("Draw health", "health = 100"),
         "draw_getpixel(50, 5)", "65280", TLook::Drawn},
        {"Set caption", "the caption shows the score after the room's caption", kAtOnce, alone("Set caption"), "", "",
         TLook::ByTheTest},

        // The extra library: one particle system, its type 0 and emitter 0, one after
        // another.
        {"Partsyst create", "a particle system", kParticles, alone("Partsyst create"), "part_system_exists(0)", "1"},
        {"Parttype create", "particle type 0", kParticles, alone("Parttype create"), "part_type_exists(0)", "1"},
        {"Partemit create", "particles made by emitter 0 stand in (0, 0) to (100, 100)", kParticles,
         {act("Partemit create"),
          code("random_set_seed(1); part_type_speed(0, 0, 0, 0, 0); part_emitter_burst(0, 0, 0, 10000)")},
         "scr_grid(0, 0, 100, 100) > 20 && scr_grid(120, 0, 220, 100) == 0", "1", TLook::DrawnLater, 1,
         "part_particles_clear(0)"},
        {"Partemit burst", "20 particles", kParticles + 3, alone("Partemit burst"), "part_particles_count(0)", "20",
         TLook::Now, 0, "part_particles_clear(0)"},
        {"Parttype color", "its particles show red to yellow on the room's silver", kParticles + 4,
         {act("Parttype color"), code("random_set_seed(1); part_emitter_burst(0, 0, 0, 10000)")},
         "scr_reddish(0, 0, 100, 100) > 60", "1",
         TLook::DrawnLater, 1, "part_particles_clear(0)"},
        {"Parttype life", "its particles are gone within 60 steps", kParticles + 7,
         {act("Parttype life"), code("part_emitter_burst(0, 0, 0, 20)")}, "part_particles_count(0)", "0",
         TLook::Later, 65},
        {"Parttype speed", "its particles made at one point spread out, none stays", kParticles + 73,
         {act("Parttype speed"), code("random_set_seed(1); part_particles_create(0, 200, 200, 0, 3000)")},
         "draw_getpixel(200, 200) == " + kSilver + " && scr_ring(200, 200, 15) >= 6", "1", TLook::DrawnLater, 5,
         "part_particles_clear(0)"},
        {"Parttype gravity", "a particle that stood still falls 10 to 30 pixels in 20 steps", kParticles + 80,
         {code("part_type_speed(0, 0, 0, 0, 0)"), act("Parttype gravity"),
          code("part_particles_create(0, 300, 100, 0, 1)")},
         "draw_getpixel(300, 100) == " + kSilver + " && scr_inked(300, 110, 300, 130) > 0", "1", TLook::DrawnLater, 20,
         "part_particles_clear(0)"},
        {"Parttype secondary", "each particle of type 0 that dies leaves one of type 1", kParticles + 102,
         {act("Parttype create", {{0, "1"}}), act("Parttype secondary"),
          code("part_particles_clear(0); part_emitter_burst(0, 0, 0, 20)")},
         "part_particles_count(0)", "20", TLook::Later, 65, "part_particles_clear(0)"},
        {"Partemit stream", "about one particle each step", kParticles + 170,
         {act("Partemit stream"), code("part_particles_clear(0)")},
         "part_particles_count(0) >= 5 && part_particles_count(0) <= 15", "1", TLook::Later, 10},
        {"Partemit destroy", "emitter 0 is gone", kParticles + 182, alone("Partemit destroy"),
         "part_emitter_exists(0, 0)", "0"},
        {"Partsyst clear", "no particles are left", kParticles + 182,
         alone("Partsyst clear", "part_particles_create(0, 50, 50, 0, 5)"), "part_particles_count(0)", "0"},
        {"Partsyst destroy", "the particle system is gone", kParticles + 182, alone("Partsyst destroy"),
         "part_system_exists(0)", "0"},
        {"Set cursor", "the pointer shows over the game", kAtOnce, alone("Set cursor", "window_set_cursor(-1)"),
         "window_get_cursor()", "1"},

        // The draw library.
        {"Draw sprite", "draws spr_box at (0, 0)", kAtOnce, alone("Draw sprite", "", {{0, "spr_box"}}),
         "draw_getpixel(8, 8)", "16711680", TLook::Drawn},
        {"Draw background", "draws bg_tile at (0, 0)", kAtOnce, alone("Draw background", "", {{0, "bg_tile"}}),
         "draw_getpixel(8, 8)", "40960", TLook::Drawn},
        {"Draw text", "draws \"Text\"", kAtOnce, alone("Draw text"), text, "1", TLook::Drawn},
        {"Draw text transformed", "draws \"Text\"", kAtOnce, alone("Draw text transformed"), text, "1", TLook::Drawn},
        {"Draw rectangle", "a black square to (32, 32)", kAtOnce, alone("Draw rectangle"), "draw_getpixel(16, 16)", "0",
         TLook::Drawn},
        {"Draw gradient hor", "black on the left to white on the right", kAtOnce, alone("Draw gradient hor"),
         "color_get_red(draw_getpixel(2, 16)) < 40 && color_get_red(draw_getpixel(29, 16)) > 215", "1", TLook::Drawn},
        {"Draw gradient vert", "black at the top to white at the bottom", kAtOnce, alone("Draw gradient vert"),
         "color_get_red(draw_getpixel(16, 2)) < 40 && color_get_red(draw_getpixel(16, 29)) > 215", "1", TLook::Drawn},
        {"Draw ellipse", "a black disc in the square to (32, 32)", kAtOnce, alone("Draw ellipse"),
         "string(draw_getpixel(16, 16)) + ',' + string(draw_getpixel(1, 1))", "0," + kSilver, TLook::Drawn},
        {"Draw ellipse gradient", "black in the middle to white at the edge", kAtOnce, alone("Draw ellipse gradient"),
         "color_get_red(draw_getpixel(16, 16)) < 40 && color_get_red(draw_getpixel(16, 2)) > 180", "1", TLook::Drawn},
        {"Draw line", "a black line from (0, 0) to (32, 32)", kAtOnce, alone("Draw line"), "draw_getpixel(16, 16)", "0",
         TLook::Drawn},
        {"Draw arrow", "a black arrow from (0, 0) to (32, 32)", kAtOnce, alone("Draw arrow"), "draw_getpixel(16, 16)",
         "0", TLook::Drawn},
        {"Color", "draws in black", kAtOnce, alone("Color", "draw_set_color(c_red)"), "draw_get_color()", "0",
         TLook::Drawn},
        {"Font", "the default font, aligned left", kAtOnce,
         {code("draw_set_halign(fa_right)"), act("Font"), code("draw_text(100, 0, 'Text')")},
         "scr_inked(101, 0, 130, 14) > 10", "1", TLook::Drawn},
        {"Fullscreen", "the window fills the screen, or no longer does", kAtOnce,
         alone("Fullscreen", "was = window_get_fullscreen()"), "window_get_fullscreen() != was", "1", TLook::Now, 0,
         "window_set_fullscreen(was)"},
        {"Snapshot", "writes snapshot.bmp", kAtOnce, alone("Snapshot"), "file_exists('snapshot.bmp')", "1"},
        {"Effect", "an explosion shows in the room's corner", kEffect, alone("Effect"), "scr_inked(0, 0, 16, 16) > 0",
         "1", TLook::DrawnLater, 2},
    };
}

// The standard actions the table cannot watch in a game played with no one at it, and why.
const std::map<std::string, std::string>& unwatched()
{
    static const std::map<std::string, std::string> reasons = {
        {"Show info", "its window needs a desktop: without one the runner hands the page to the desktop's viewer"},
        {"Show video", "plays no video by design: it only clears the keys and buttons held"},
        {"Webpage", "opens the desktop's browser"},
        {"Cd play", "no CD drive in a test run"},
        {"Cd stop", "no CD drive in a test run"},
        {"Cd pause", "no CD drive in a test run"},
        {"Cd resume", "no CD drive in a test run"},
        {"Cd present", "no CD drive in a test run"},
        {"Cd playing", "no CD drive in a test run"},
    };
    return reasons;
}

// The table's scripts: the log each row writes to, the markers the test waits on, and the
// looks at the screen, each pixel read back from what the frame has drawn so far.
const std::pair<const char*, const char*> kScripts[] = {
    {"scr_log",
     "var f; f = file_text_open_append('rows.txt');"
     "file_text_write_string(f, argument0 + '=' + string(argument1)); file_text_writeln(f); file_text_close(f);"},
    {"scr_mark", "file_text_close(file_text_open_write(argument0 + '.txt'))"},
    // The script Execute script runs.
    {"scr_script", "global.scripted = argument0 + argument1 + argument2 + argument3 + argument4 + 1"},
    // The pixels not of the room's colour in a box.
    {"scr_inked",
     "var n, i, j; n = 0; for (i = argument0; i <= argument2; i += 1) for (j = argument1; j <= argument3; j += 1)"
     " if (draw_getpixel(i, j) != 12632256) n += 1; return n;"},
    // The same on a grid of 10 pixels.
    {"scr_grid",
     "var n, i, j; n = 0; for (i = argument0; i <= argument2; i += 10) for (j = argument1; j <= argument3; j += 10)"
     " if (draw_getpixel(i, j) != 12632256) n += 1; return n;"},
    // The points of the same grid that show red to yellow, over the room's colour or not.
    {"scr_reddish",
     "var n, i, j, c; n = 0; for (i = argument0; i <= argument2; i += 10) for (j = argument1; j <= argument3; j += 10)"
     " { c = draw_getpixel(i, j); if (color_get_red(c) >= 200 && color_get_blue(c) <= color_get_red(c) - 100) n += 1; }"
     " return n;"},
    // The points of a circle of eight not of the room's colour.
    {"scr_ring",
     "var n, k; n = 0; for (k = 0; k < 8; k += 1) if (draw_getpixel(argument0 + lengthdir_x(argument2, k * 45),"
     " argument1 + lengthdir_y(argument2, k * 45)) != 12632256) n += 1; return n;"},
};

// The objects the rows act on, with their pictures, and the controller's code that makes the
// rows' instances at their steps, looks where the controller looks, and goes through
// loading, restarting and ending.
void makeTableGame(const std::vector<RRow>& rows, const std::string& folder)
{
    // A blue square, a green tile and a beep; spares left empty for the replace actions,
    // whose files the test writes beside the game.
    const std::int32_t box = added(SPRITEROOT, KIND_SPRITE, "spr_box");
    SPRITE_DATA(box)->ADDBITMAP(BITMAP24_CREATECOLOR(16, 16, 0xFF0000).get());
    SPRITE_DATA(box)->SETTRANSPARENT(false);
    added(SPRITEROOT, KIND_SPRITE, "spr_spare");
    BACKGROUND_DATA(added(BACKGROUNDROOT, KIND_BACKGROUND, "bg_tile"))
        ->ASSIGNBITMAP(BITMAP24_CREATECOLOR(16, 16, 0x00A000).get());
    added(BACKGROUNDROOT, KIND_BACKGROUND, "bg_spare");
    const std::string beep = folder + "/beep.wav";
    ASSERT_TRUE(testing_support::writeFile(beep, testing_support::makeWav(22050, 1, 16, 44100)));
    ASSERT_TRUE(SOUND_DATA(added(SOUNDROOT, KIND_SOUND, "snd_beep"))->LOADFROMFILE(beep));
    added(SOUNDROOT, KIND_SOUND, "snd_spare");
    ASSERT_TRUE(testing_support::writeFile(folder + "/tone.wav", testing_support::makeWav(22050, 1, 16, 44100)));
    const std::vector<std::uint8_t> face = BITMAP24_CREATECOLOR(24, 20, 0xFF0000)->saveBMP();
    ASSERT_TRUE(testing_support::writeFile(folder + "/face.bmp", face));
    CPath& line = *PATH_DATA(added(PATHROOT, KIND_PATH, "pth_line"));
    line.ADDPOINT(64, 64, 100);
    line.ADDPOINT(400, 64, 100);
    for (const auto& [name, text] : kScripts) SCRIPT_DATA(added(SCRIPTROOT, KIND_SCRIPT, name))->S_TEXT = text;
    CTimeLine& marks = *TIMELINE_DATA(added(TIMELINEROOT, KIND_TIMELINE, "tl_mark"));
    testing_support::addCodeAction(*marks.GETEVENT(marks.ADD(0)), "timed = 1");

    const std::int32_t first = added(ROOMROOT, KIND_ROOM, "rm_first");
    const std::int32_t second = added(ROOMROOT, KIND_ROOM, "rm_second");
    for (const std::int32_t rm : {first, second}) {
        ROOM_DATA(rm)->R_CAPTION = "Table";
        ROOM_DATA(rm)->R_SPEED = 240;
    }
    added(OBJECTROOT, KIND_OBJECT, "obj_made");
    const std::int32_t wall = added(OBJECTROOT, KIND_OBJECT, "obj_wall");
    OBJECT_DATA(wall)->O_SPRITEINDEX = box;
    OBJECT_DATA(wall)->O_SOLID = true;
    OBJECT_DATA(added(OBJECTROOT, KIND_OBJECT, "obj_spot"))->O_SPRITEINDEX = box;
    testing_support::addCodeAction(
        *OBJECT_DATA(added(OBJECTROOT, KIND_OBJECT, "obj_parent"))->GETEVENTDIRECT(common::EV_CREATE, 0),
        "global.inherited = 1");
    const std::int32_t visit = added(OBJECTROOT, KIND_OBJECT, "obj_visit");
    testing_support::addCodeAction(*OBJECT_DATA(visit)->GETEVENTDIRECT(common::EV_CREATE, 0), "global.visits += 1");

    // Each row's object: its list of actions in its create or draw event, and its look.
    std::string made, looked, afterLoading, afterRestart;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RRow& row = rows[r];
        SCOPED_TRACE(row.action);
        const std::string name = "row_" + std::to_string(r);
        const std::int32_t id = added(OBJECTROOT, KIND_OBJECT, name);
        CObject& object = *OBJECT_DATA(id);
        // Drawn over the particles and the effects.
        object.O_DEPTH = -1000;
        if (row.picture) object.O_SPRITEINDEX = box;
        if (!row.parent.empty()) object.O_PARENT = OBJECT_FIND(row.parent);
        const bool drawn = row.look == TLook::Drawn;
        CEvent& steps = *object.GETEVENTDIRECT(drawn ? common::EV_DRAW : common::EV_CREATE, 0);
        if (drawn)
            testing_support::addCodeAction(steps, "draw_set_color(c_black); draw_set_alpha(1);"
                                                  "draw_set_halign(fa_left); draw_set_valign(fa_top);"
                                                  "draw_clear(" + kSilver + ")");
        for (const RStep& step : row.steps) {
            if (step.action.empty())
                testing_support::addCodeAction(steps, step.code);
            else
                drop(steps, step.action, step.given);
            if (::testing::Test::HasFatalFailure()) return;
        }
        // Once it has looked the row's instance goes, so that nothing of it stands in
        // what later rows look at.
        const std::string log =
            "scr_log('" + row.action + "', " + row.observe + "); " + row.after + "; instance_destroy();";
        const std::string later = std::to_string(row.later);
        switch (row.look) {
        case TLook::Now: testing_support::addCodeAction(steps, log); break;
        case TLook::Drawn: testing_support::addCodeAction(steps, log); break;
        case TLook::Later:
            testing_support::addCodeAction(steps, "alarm[11] = " + later);
            testing_support::addCodeAction(*object.GETEVENTDIRECT(common::EV_ALARM, 11), log);
            break;
        case TLook::DrawnLater:
            testing_support::addCodeAction(steps, "look = 0; alarm[11] = " + later);
            testing_support::addCodeAction(*object.GETEVENTDIRECT(common::EV_ALARM, 11), "look = 1");
            testing_support::addCodeAction(*object.GETEVENTDIRECT(common::EV_DRAW, 0),
                                           "if (look) { look = 0; " + log + " }");
            break;
        case TLook::Controller:
            looked += "if (t == " + std::to_string(row.step + row.later) + ") scr_log('" + row.action + "', " +
                      row.observe + ");\n";
            break;
        case TLook::ByTheTest: break;
        }
        const std::string make = "instance_create(64, 64, " + name + ");\n";
        if (row.step == kAfterLoading)
            afterLoading += make;
        else if (row.step == kAfterRestart)
            afterRestart += make;
        else
            made += "if (t == " + std::to_string(row.step) + ") " + make;
    }

    // The controller stays from room to room; the one the first room makes again on coming
    // back goes at once. A game loaded or restarted goes on from the markers it left.
    const std::int32_t control = added(OBJECTROOT, KIND_OBJECT, "obj_control");
    OBJECT_DATA(control)->O_PERSISTENT = true;
    testing_support::addCodeAction(*OBJECT_DATA(control)->GETEVENTDIRECT(common::EV_CREATE, 0),
                                   "if (instance_number(obj_control) > 1) { instance_destroy(); exit; }\n"
                                   "t = 0; global.visits = 0; finale = file_exists('restarting.txt');\n"
                                   "if (finale) { file_delete('restarting.txt'); scr_log('Restart game', 1); }");
    testing_support::addCodeAction(*OBJECT_DATA(control)->GETEVENTDIRECT(common::EV_STEP, common::EV_STEP_NORMAL),
                                   "t += 1;\n"
                                   "if (finale) { if (t == 2) { " + afterRestart + " } exit; }\n"
                                   "if (file_exists('loading.txt')) { file_delete('loading.txt');"
                                   " scr_log('Load game', global.loadmark); " + afterLoading + " exit; }\n" +
                                       looked + made);

    ROOM_DATA(first)->ADD(0, 0, control);
    ROOM_DATA(second)->ADD(0, 0, visit);
}

// The lines "action=value" the game wrote, by action; an action written twice is kept as
// "twice".
std::map<std::string, std::string> readLog(const std::string& file)
{
    std::map<std::string, std::string> log;
    std::istringstream lines(testing_support::readFileText(file));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find('=');
        if (at == std::string::npos) continue;
        const auto [it, fresh] = log.emplace(line.substr(0, at), line.substr(at + 1));
        if (!fresh) it->second = "twice";
    }
    return log;
}

void tap(testing_support::CProgramPlay& game, unsigned long keysym)
{
    game.key(keysym, true);
    game.key(keysym, false);
}

// Every standard action, dropped from the palette and confirmed as its dialog offers it
// (given only what no library can offer: the game's resource it acts on, the name of a
// variable, a file to read, its code), does what it says in a game the real runner plays:
// one row for each with the effect it shows in the game's state, on the screen, in a file,
// in the sound played or in the caption, at one runner start. The few a game played with
// no one at it cannot show are named with the reason. The boxes that wait for the player
// are answered with the keys a player presses.
TEST_F(ActionDefaults, EveryStandardActionDoesWhatItSaysAsOffered)
{
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", root / "config"};
    const std::vector<RRow> rows = standardRows();
    // Every action of the palette has its row or its reason, once.
    std::set<std::string> covered;
    for (const RRow& row : rows) EXPECT_TRUE(covered.insert(row.action).second) << row.action << " twice";
    for (const auto& [action, reason] : unwatched()) EXPECT_TRUE(covered.insert(action).second) << action << " twice";
    std::size_t actions = 0;
    for (std::int32_t l = 0; l < LIBRARY_COUNT(); ++l)
        for (const auto& d : LIBRARY_FIND(l)->S_ACTIONS) {
            if (d->S_KIND == ACT_SEPARATOR) continue;
            ++actions;
            EXPECT_TRUE(covered.count(d->S_NAME)) << d->S_NAME << " has no row";
        }
    EXPECT_EQ(covered.size(), actions);
    // A variable action is not taken as offered: it needs the variable's name.
    {
        std::int32_t library = -1;
        const CActionDefinition& variable = *definitionNamed("Set a variable", library);
        CActionForm dialog;
        dialog.SHOWVALUES(CAction(library, variable.S_ID), variable);
        EXPECT_NE(dialog.REFUSAL(variable), "");
    }

    makeTableGame(rows, games);
    if (HasFatalFailure()) return;
    const std::string bundle = games + "/Table.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    testing_support::CProgramPlay game(bundle + "/Contents/MacOS/Quon70", games, {});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForTitle("Table")) << game.output();
    // Set caption: the score after the room's caption, 0 as it is.
    EXPECT_TRUE(game.waitForTitle("Table Score: ")) << game.output();
    // The message's box stands in the middle of the window, where the room showed before.
    ASSERT_TRUE(game.waitForFile("message.txt")) << game.output();
    EXPECT_TRUE(game.waitForPicture([](const common::CBitmap& p) {
        return !p.empty() && p.rgbAt(p.width() / 2, p.height() / 2) != 0xC0C0C0;
    })) << game.output();
    tap(game, XK_Return);
    ASSERT_TRUE(game.waitForFile("question.txt")) << game.output();
    tap(game, XK_Return);
    ASSERT_TRUE(game.waitForFile("highscore.txt")) << game.output();
    // The name, then the footer's key to close. (The same key twice at once would read as
    // one held down.)
    for (const unsigned long k : {XK_a, XK_b, XK_Return, XK_Escape}) tap(game, k);
    // Loaded, restarted and ended by the actions themselves.
    EXPECT_EQ(game.finish(), 0) << game.output();
    for (const char* said : {"Error_Show", "Code_Report_Error", "COMPILATION ERROR"})
        EXPECT_EQ(game.output().find(said), std::string::npos) << game.output();

    const std::map<std::string, std::string> log = readLog(games + "/rows.txt");
    for (const RRow& row : rows) {
        SCOPED_TRACE(row.action + ": " + row.effect);
        // The caption and the runner's end are looked at above.
        if (row.expected.empty()) continue;
        const auto found = log.find(row.action);
        ASSERT_NE(found, log.end()) << "not written; the game wrote:\n"
                                    << testing_support::readFileText(games + "/rows.txt");
        EXPECT_EQ(found->second, row.expected);
    }
}

}  // namespace
