// Demo_Project.cpp: the demo put together with the editor's model, resource by resource,
// then saved and built on the editor's own road.
#include "Demo_Project.h"

#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "Demo_Pictures.h"
#include "Demo_Sounds.h"
#include "Event/Event_Name.h"
#include "Help/Help_Main.h"
#include "Library/Library_Main.h"
#include "Option/Option_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Vorge/Vorge_Preferences.h"
#include "Main/Vorge_StandAlone.h"

namespace demo {

namespace {

namespace fs = std::filesystem;
using namespace vorge;

// The game's identity and its last change, fixed so that every build gives the same bytes.
constexpr std::int32_t kGameId = 561001;
constexpr TGameGuid kGameGuid = {0x56, 0x4D, 0x44, 0x65, 0x6D, 0x6F, 0x67, 0x41,
                                 0x8A, 0x31, 0x47, 0x61, 0x6D, 0x65, 0x30, 0x31};
// The whole part counts days from 30 December 1899 and the fraction is the time of day, so .5 is
// noon.
constexpr double kLastChanged = 45658.5;  // noon on the first of January 2025

// --- the machine ---

// A chance that repeats, the same numbers in the same order from every new machine, and a
// clock that stands still.
class CFixedMachine final : public IEditorSystem {
public:
    explicit CFixedMachine(std::string folder) : folder(std::move(folder)) {}
    int screenWidth() override { return 1024; }
    int screenHeight() override { return 768; }
    // Gives a number from 0 to n - 1. For n below 1 it gives 0 and leaves the state as it was,
    // which also keeps the remainder below from dividing by zero.
    int random(int n) override
    {
        if (n < 1) return 0;
        // The arithmetic is unsigned, so the product wraps at 64 bits by rule and gives the same
        // sequence on any platform.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat in short cycles, so the lowest 33 are dropped.
        // The 31 bits left stay below 2^31 and the cast to int cannot overflow.
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    }
    std::string programFolder() override { return folder; }
    // The game is always last changed at the same moment.
    double now() override { return kLastChanged; }

private:
    std::string folder;
    // The starting state of each new machine. writeDemo makes a fresh machine for each stage, so
    // the numbers drawn while making the project do not shift those drawn while saving or
    // building.
    std::uint64_t state = 0x56454C4D4F5241ull;
};

// The message boxes the editor shows while the demo is made and built: kept, so that a
// failure can say what the editor said.
class CKeptMessages final : public common::IDialogs {
public:
    // Answers at once with the default button of the set asked for, so nobody has to be at the
    // screen. Texts are joined with a line break between them and none before the first.
    common::TDialogButton messageBox(std::string_view text, common::TDialogKind, common::TDialogButtons buttons) override
    {
        if (!kept.empty()) kept += "\n";
        kept += text;
        return common::DIALOG_DEFAULTBUTTON(buttons);
    }
    std::string openFile(const common::RFileDialog&) override { return {}; }
    std::string saveFile(const common::RFileDialog&) override { return {}; }
    std::string kept;
};

// --- the colours of the drawing actions and the rooms, as the editor keeps them ---

constexpr std::int32_t bgr(std::uint32_t rgb)
{
    // Swaps the red and blue bytes and leaves green in place: 0xFFD24A becomes 0x4AD2FF. Anything
    // above the low 24 bits is dropped, so the result is never negative. Applied twice it gives
    // the first value back.
    return static_cast<std::int32_t>((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
}
// Actions take their arguments as text, so the swapped colour is written in decimal: 0xFFD24A
// gives "4903679".
std::string colourArgument(std::uint32_t rgb) { return std::to_string(bgr(rgb)); }

// These colours are written red first, as 0xRRGGBB. They have to pass through bgr or
// colourArgument before they go into a room or an action.
constexpr std::uint32_t kSkyColour = 0x87C8F0;
constexpr std::uint32_t kNightColour = 0x141C3C;
constexpr std::uint32_t kGold = 0xFFD24A, kShadow = 0x0A0E20, kPale = 0xB8D0FF, kPanelEdge = 0xFFD24A;

// --- the actions of the standard libraries the demo uses ---

struct RActionId {
    // The number of a library and of an action in it, the pair that CEvent::ADD is called with.
    std::int32_t library, action;
};
// Each pair must name an action in the loaded standard libraries, because add() writes to the
// action it gets back straight away.
constexpr RActionId kMove{1, 101}, kSetHspeed{1, 103}, kSetVspeed{1, 104}, kSetGravity{1, 105}, kMoveTo{1, 108},
    kMoveStart{1, 109}, kWrap{1, 112}, kReverseX{1, 113}, kMoveContact{1, 115}, kStartPath{1, 117};
constexpr RActionId kKill{2, 101}, kCreate{2, 102}, kSpriteSet{2, 107}, kPlaySound{2, 110}, kGoToRoom{2, 113},
    kNextRoom{2, 116}, kSetTimeLine{2, 121}, kSetTimeLinePosition{2, 122};
constexpr RActionId kBlockStart{3, 101}, kBlockEnd{3, 102}, kElse{3, 103}, kSetVariable{3, 106}, kCode{3, 107},
    kIfEmpty{3, 108}, kIfCollision{3, 109}, kIfNumber{3, 111}, kRunScript{3, 117}, kIfVariable{3, 119};
constexpr RActionId kSetScore{4, 101}, kDrawScore{4, 103}, kSetLives{4, 106}, kIfLives{4, 107}, kDrawLives{4, 108},
    kSetCaption{4, 113};
constexpr RActionId kSystemCreate{5, 101}, kTypeCreate{5, 104}, kTypeColour{5, 105}, kTypeLife{5, 106},
    kTypeSpeed{5, 107}, kEmitterCreate{5, 110}, kEmitterStream{5, 113}, kSystemDestroy{5, 102};
constexpr RActionId kDrawText{6, 103}, kDrawRectangle{6, 105}, kDrawColour{6, 112}, kDrawFont{6, 113};

// Applies to, besides an object's index.
constexpr std::int32_t kSelf = -1, kOther = -2;
// The menu choices of the arguments that take one.
constexpr const char* kSolidOnly = "0";
// Choices are given by their place in the menu, as text. These two serve the tests on a number of
// instances, on a variable and on the lives.
constexpr const char* kSmaller = "1";
constexpr const char* kLarger = "2";
constexpr const char* kFilled = "0";
constexpr const char* kOutline = "1";
constexpr const char* kLeft = "0";
constexpr const char* kCentre = "1";

// Keys and their numbers.
constexpr std::int32_t kNoKey = 0, kEnter = 13, kArrowLeft = 37, kArrowUp = 38, kArrowRight = 39;

// Appends one action to an event and fills it in. The calls for an event stand in the order its
// actions run, which matters because a test or an else governs just the next action, or the next
// block. Arguments left out stay as ADD set them.
CAction& add(CEvent& event, RActionId id, std::initializer_list<std::string> arguments = {}, std::int32_t who = kSelf,
             bool relative = false)
{
    CAction& action = *event.ADD(id.library, id.action);
    std::size_t i = 0;
    // Arguments go in by position, so the list has to follow the order of the action's own fields
    // and must not be longer than ACT_ARGSTRING.
    for (const std::string& argument : arguments) action.ACT_ARGSTRING[i++] = argument;
    // Who the action applies to: kSelf, kOther or the index of an object.
    action.ACT_WHO = who;
    action.ACT_RELATIVE = relative;
    return action;
}

// Resource indexes and numbers go into actions as text, which is why this appears in so many
// argument lists.
std::string str(std::int32_t value) { return std::to_string(value); }

// --- resources ---

RTreeNode* group(RTreeNode* root, std::string_view name) { return RESOURCETREE_ADDGROUP(root, name); }

// Makes a named item under a group and returns its index. That index is what the _DATA functions
// look the resource up by, and what actions, objects and rooms store to refer to it.
std::int32_t addItem(RTreeNode* parent, std::int32_t kind, std::string_view name)
{
    RTreeNode* node = RESOURCETREE_ADD(parent, RTYPE_ITEM, kind);
    RESOURCETREE_CHANGENAME(node, name);
    return RESOURCETREE_INDEX(node);
}

// A sprite whose collisions use the box given (left, top, right, bottom, inclusive); the
// colour of its bottom left pixel is transparent unless it is OPAQUE.
std::int32_t addSprite(RTreeNode* parent, std::string_view name, const TFrames& frames, common::TRect box,
                       bool opaque = false)
{
    // The box holds for all the frames, so an animation does not change what the sprite touches.
    // As its edges are inclusive, {6, 2, 25, 31} is 20 pixels wide and 30 high.
    const std::int32_t id = addItem(parent, KIND_SPRITE, name);
    CSprite& sprite = *SPRITE_DATA(id);
    for (const common::CBitmap& frame : frames) sprite.ADDBITMAP(&frame);
    sprite.SETTRANSPARENT(!opaque);
    sprite.BBOXMODE = BBOX_MANUAL;
    sprite.BBOX = box;
    sprite.COLCHECK = false;
    sprite.I_PRELOAD = true;
    // Comes after the pictures and the transparency are set, since the icon is drawn from them.
    SPRITE_ICON_CHANGED(id);
    return id;
}

std::int32_t addBackground(RTreeNode* parent, std::string_view name, const common::CBitmap& image, bool transparent,
                           bool tileSet = false)
{
    // The parameter tileSet hides the function of the same name in this body. The tile size is
    // filled in for each background, but just the flag marks one as a tile set.
    const std::int32_t id = addItem(parent, KIND_BACKGROUND, name);
    CBackground& background = *BACKGROUND_DATA(id);
    background.ASSIGNBITMAP(&image);
    background.TRANSP = transparent;
    background.I_PRELOAD = true;
    background.I_ISTILESET = tileSet;
    background.I_TILEWIDTH = kTileSize;
    background.I_TILEHEIGHT = kTileSize;
    BACKGROUND_ICON_CHANGED(id);
    return id;
}

std::int32_t addSound(RTreeNode* parent, std::string_view name, const TWave& bytes)
{
    const std::int32_t id = addItem(parent, KIND_SOUND, name);
    CSound& sound = *SOUND_DATA(id);
    sound.S_KIND = common::SND_KIND_NORMAL;
    sound.S_EXTENSION = ".wav";
    // The name a sound file would have had: "snd_coin" gives "snd_coin.wav".
    sound.S_ORIGNAME = std::string(name) + ".wav";
    sound.S_PRELOAD = true;
    sound.S_SOUND = std::make_unique<common::CStream>(bytes);
    return id;
}

std::int32_t addFont(RTreeNode* parent, std::string_view name, std::int32_t size)
{
    const std::int32_t id = addItem(parent, KIND_FONT, name);
    CFont& font = *FONT_DATA(id);
    font.S_NAME = "DejaVu Sans";
    font.S_SIZE = size;
    font.S_BOLD = true;
    // The font covers the characters 32 to 127, so text drawn with it has to keep to plain ASCII.
    font.S_FIRST = 32;
    font.S_LAST = 127;
    return id;
}

std::int32_t addObject(RTreeNode* parent, std::string_view name, std::int32_t sprite, std::int32_t depth)
{
    // A sprite of -1 means the object has none. A lower depth lies nearer the viewer: the panel at
    // -10000 covers the level, while the tiles at 1000 lie behind the objects.
    const std::int32_t id = addItem(parent, KIND_OBJECT, name);
    CObject& object = *OBJECT_DATA(id);
    object.O_SPRITEINDEX = sprite;
    object.O_DEPTH = depth;
    return id;
}

CEvent& on(std::int32_t object, std::int32_t type, std::int32_t number = 0)
{
    // What the number means depends on the type of event: a key's code for the keyboard, the index
    // of the other object for a collision, a sub-event for EV_OTHER. Types without one use 0.
    return *OBJECT_DATA(object)->GETEVENTDIRECT(type, number);
}

void addTiles(CRoom& room, std::int32_t tileSet, TTile tile, std::int32_t column, std::int32_t lastColumn,
              std::int32_t y)
{
    // Where the tile's picture lies in the set. It is the same for the whole run, so it is looked
    // up once.
    const RTileCell cell = tileCell(tile);
    // Both ends are included, and a last column before the first places nothing. Columns count
    // tiles while y is in pixels: with tiles of 32, columns 13 to 16 start at x = 416, 448, 480
    // and 512.
    for (std::int32_t c = column; c <= lastColumn; ++c)
        room.ADDTILE(RTile{.X = c * kTileSize, .Y = y, .INDEX = tileSet, .XO = cell.x, .YO = cell.y, .W = kTileSize,
                           .H = kTileSize, .DEPTH = 1000});
}

// --- the level's layout, in tile columns ---

constexpr std::int32_t kColumns = kLevelWidth / kTileSize;
// Pits in the ground, each two columns wide, by their first column.
constexpr std::int32_t kPits[] = {30, 55};
struct RPlatform {
    // The first and last column, both included, and the top edge in pixels. A platform needs at
    // least two columns, as its ends have pictures of their own.
    std::int32_t first, last, y;
};
// The first platform is placed by constants shared through the header and is three columns wide.
// {29, 32} and {54, 57} span the pits at 30 and 55 with one column of ground on either side.
constexpr RPlatform kPlatforms[] = {
    {kPlatformX / kTileSize, kPlatformX / kTileSize + 2, kPlatformY},
    {13, 16, 256}, {19, 21, 320}, {24, 26, 224}, {29, 32, 320}, {36, 39, 288},
    {42, 44, 192}, {48, 51, 320}, {54, 57, 256}, {61, 63, 320}, {66, 68, 224}, {71, 73, 320},
};
// Coins in rows on the ground, by first and last column.
constexpr std::pair<std::int32_t, std::int32_t> kGroundCoins[] = {{23, 25}, {34, 36}, {46, 48}, {59, 61}, {69, 72}};
// Left edges in pixels, not columns. With tiles of 32 the pits cover x = 960 to 1023 and 1760 to
// 1823, so 1300 and 1500 lie between them and 2250 beyond the second. A slime must not start over
// a pit.
constexpr std::int32_t kSlimes[] = {1300, 1500, 2250};
// Also in pixels: one cave stands between the pits and one after the second, so the slimes they
// send out stay on those two stretches.
constexpr std::int32_t kCaves[] = {1184, 2080};
// Where each bat starts, in pixels. The points of kSwoop are offsets from there: for the bat at
// (1400, 150) they lie between x = 1352 and 1688 and y = 150 and 262.
constexpr std::pair<std::int32_t, std::int32_t> kBats[] = {{1400, 150}, {2300, 140}};
constexpr std::int32_t kGoalColumn = 76;
// The bats' loop, from where each bat starts.
constexpr std::pair<std::int32_t, std::int32_t> kSwoop[] = {{0, 0},    {96, 56}, {192, 0}, {288, 56},
                                                           {192, 112}, {96, 56}, {0, 112}, {-48, 56}};

// True for a pit's first column and the one after it: for the pit at 30 that is 30 and 31, not 32.
// Columns outside the level give false, so the ground loop can ask about the neighbours of its
// first and last column without a special case.
bool inPit(std::int32_t column)
{
    for (std::int32_t pit : kPits)
        if (column == pit || column == pit + 1) return true;
    return false;
}

// --- the game information ---

constexpr const char* kInformation =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red30\\green42\\blue74;\\red168\\green40\\blue40;}"
    "\\pard\\qc\\f0\\fs36\\cf1\\b Velmora Demo\\b0\\par "
    "\\pard\\fs20\\cf0\\par "
    "Run through the meadow, gather the coins and reach the flag at its far end. Jump on the slimes and bats "
    "to chase them off: touching one any other way, or falling into a pit, costs a life. New slimes keep coming "
    "out of the caves.\\par\\par "
    "\\cf2\\b Keys\\b0\\cf0\\par "
    "Left and Right arrows\\tab run\\par "
    "Up arrow\\tab jump\\par "
    "Enter\\tab start a game; back to the title from the high scores\\par "
    "F1\\tab this information\\par "
    "F2\\tab save a screenshot\\par "
    "F4\\tab window or full screen\\par "
    "F5 and F6\\tab save and load the game\\par "
    "Escape\\tab quit\\par}";

// --- the shared script ---

constexpr const char* kBurstScript =
    "// scr_burst(x, y, colour): sparks flying apart where something happened.\n"
    "// The system and its sparks are made once and serve the whole game.\n"
    "if (!variable_global_exists(\"burst_system\"))\n"
    "{\n"
    "    global.burst_system = part_system_create();\n"
    "    part_system_depth(global.burst_system, 5);\n"
    "    global.burst_type = part_type_create();\n"
    "    part_type_shape(global.burst_type, pt_shape_spark);\n"
    "    part_type_size(global.burst_type, 0.15, 0.4, -0.01, 0);\n"
    "    part_type_speed(global.burst_type, 1.5, 4.5, -0.12, 0);\n"
    "    part_type_direction(global.burst_type, 0, 360, 0, 0);\n"
    "    part_type_alpha2(global.burst_type, 1, 0);\n"
    "    part_type_life(global.burst_type, 14, 26);\n"
    "}\n"
    "part_type_color2(global.burst_type, argument2, c_white);\n"
    "part_particles_create(global.burst_system, argument0, argument1, global.burst_type, 24);\n";

}  // namespace

// Puts a fixed machine in place of the editor's current system and holds on to the one it
// replaced. The swap lasts as long as this object, so callers give it a block of its own.
CDemoMachine::CDemoMachine(const std::string& programFolder)
    : previous(EDITORSYSTEM_SET(std::make_unique<CFixedMachine>(programFolder)))
{
}

// Hands the earlier system back, also when the block is left by an exception.
CDemoMachine::~CDemoMachine() { EDITORSYSTEM_SET(std::move(previous)); }

// Returns an empty string when the libraries and the runner are both in place, otherwise a
// sentence naming the first that is not. It changes nothing, so it can be called before any work
// starts.
std::string missingPart(const std::string& programFolder)
{
    std::error_code error;
    const fs::path lib = fs::path(programFolder) / "lib";
    bool hasLibraries = false;
    // The forms that take an error code do not throw. A folder that is not there leaves the loop
    // without a pass, and so counts as having no libraries.
    for (fs::directory_iterator it(lib, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".lib") hasLibraries = true;
    if (!hasLibraries) return "No action libraries in " + lib.string() + ": the editor's \"lib\" folder is missing.";
    // Three levels up leads out of the editor's own bundle: from /build/Editor.app/Contents/MacOS
    // it gives /build/Quon70.app.
    const fs::path runner = fs::path(programFolder) / "../../../Quon70.app";
    // Looks for the program inside the bundle, so an empty folder with the right name does not
    // pass.
    if (!fs::is_regular_file(runner / "Contents/MacOS/Quon70", error))
        return "No runner bundle at " + runner.lexically_normal().string() + ".";
    return {};
}

// Builds the whole game in the editor's model. Resources refer to each other by index, so each has
// to exist before it is named: pictures, sounds, the path and the script first, then all objects
// and empty rooms, then the events, and the rooms' contents at the end. The caller must have a
// CDemoMachine in place, or the result may differ from run to run.
void makeProject()
{
    // The libraries have to be loaded before the first action is added, as a new action is filled
    // in from them.
    LIBRARY_INIT_STANDARD();
    RESOURCE_INIT();
    // Set after RESOURCE_INIT, which starts a new game, so that the fixed identity is the one that
    // gets saved.
    GAME_ID = kGameId;
    GAME_GUID = kGameGuid;

    // Sprites.
    RTreeNode* heroes = group(SPRITEROOT, "Player");
    // The box lies evenly in the 32 pixels, with 6 free on each side, so it also fits the mirrored
    // pictures. Turning round therefore cannot push the player into a wall.
    const std::int32_t sprRight = addSprite(heroes, "spr_player_right", playerFrames(false), {6, 2, 25, 31});
    const std::int32_t sprLeft = addSprite(heroes, "spr_player_left", playerFrames(true), {6, 2, 25, 31});
    RTreeNode* foes = group(SPRITEROOT, "Enemies");
    // The box starts at row 14 and reaches the last row, so the empty space above the slime
    // touches nothing.
    const std::int32_t sprSlime = addSprite(foes, "spr_slime", slimeFrames(), {3, 14, 28, 31});
    const std::int32_t sprBat = addSprite(foes, "spr_bat", batFrames(), {4, 8, 27, 22});
    RTreeNode* things = group(SPRITEROOT, "Things");
    const std::int32_t sprCoin = addSprite(things, "spr_coin", coinFrames(), {1, 1, 14, 14});
    const std::int32_t sprFlag = addSprite(things, "spr_flag", flagFrames(), {2, 16, 27, 63});
    const std::int32_t sprCave = addSprite(things, "spr_cave", {cavePicture()}, {0, 0, 31, 31});
    // Opaque, because the colour of the tile's bottom left pixel would otherwise be cut out of the
    // stone. The box fills the whole cell, so blocks side by side leave no gap.
    const std::int32_t sprBlock = addSprite(things, "spr_block", {tilePicture(TILE_STONE)}, {0, 0, 31, 31}, true);
    // The box is 8 pixels wide in the middle of a picture of 16, so a slime turns a little after
    // it reaches the picture's edge.
    const std::int32_t sprMarker = addSprite(things, "spr_marker", {markerPicture()}, {4, 0, 11, 31});

    // Sounds.
    RTreeNode* effects = group(SOUNDROOT, "Effects");
    const std::int32_t sndCoin = addSound(effects, "snd_coin", coinSound());
    const std::int32_t sndJump = addSound(effects, "snd_jump", jumpSound());
    const std::int32_t sndHit = addSound(effects, "snd_hit", hitSound());
    const std::int32_t sndStomp = addSound(effects, "snd_stomp", stompSound());
    const std::int32_t sndWin = addSound(effects, "snd_win", winSound());

    // Backgrounds.
    RTreeNode* scenery = group(BACKGROUNDROOT, "Scenery");
    const std::int32_t bgNight = addBackground(scenery, "bg_night", nightPicture(), false);
    const std::int32_t bgClouds = addBackground(scenery, "bg_clouds", cloudPicture(), true);
    const std::int32_t bgHills = addBackground(scenery, "bg_hills", hillsPicture(), true);
    RTreeNode* tiles = group(BACKGROUNDROOT, "Tiles");
    const std::int32_t bgTiles = addBackground(tiles, "bg_tiles", tileSet(), true, true);

    // A path for the bats: a wide loop, back where it began.
    const std::int32_t pthSwoop = addItem(group(PATHROOT, "Enemies"), KIND_PATH, "pth_swoop");
    CPath& swoop = *PATH_DATA(pthSwoop);
    swoop.SETKIND(common::P_CURVED);
    // Being closed, the path joins its last point to its first, so kSwoop does not repeat the
    // start at its end.
    swoop.SETCLOSED(true);
    for (const auto& [x, y] : kSwoop) swoop.ADDPOINT(x, y, 100);

    // The script the events share.
    const std::int32_t scrBurst = addItem(group(SCRIPTROOT, "Effects"), KIND_SCRIPT, "scr_burst");
    SCRIPT_DATA(scrBurst)->S_TEXT = kBurstScript;

    // Fonts: a large one for titles, a small one for what is shown while playing.
    RTreeNode* lettering = group(FONTROOT, "Lettering");
    const std::int32_t fntTitle = addFont(lettering, "fnt_title", 32);
    const std::int32_t fntPanel = addFont(lettering, "fnt_panel", 13);

    // Objects, in their groups; the events come after, as they name each other.
    RTreeNode* titleGroup = group(OBJECTROOT, "Title");
    const std::int32_t objTitle = addObject(titleGroup, "obj_title", -1, 0);
    const std::int32_t objRunner = addObject(titleGroup, "obj_runner", sprRight, -5);
    RTreeNode* levelGroup = group(OBJECTROOT, "Level");
    const std::int32_t objPlayer = addObject(levelGroup, "obj_player", sprRight, -10);
    const std::int32_t objBlock = addObject(levelGroup, "obj_block", sprBlock, 0);
    // A block is what the player stands on and slimes turn at, but it is not drawn. Its look comes
    // from tiles laid at the same places, so tiles and blocks have to be placed together.
    OBJECT_DATA(objBlock)->O_SOLID = true;
    OBJECT_DATA(objBlock)->O_VISIBLE = false;
    const std::int32_t objMarker = addObject(levelGroup, "obj_marker", sprMarker, 0);
    OBJECT_DATA(objMarker)->O_VISIBLE = false;
    const std::int32_t objCoin = addObject(levelGroup, "obj_coin", sprCoin, 10);
    const std::int32_t objFlag = addObject(levelGroup, "obj_flag", sprFlag, 20);
    const std::int32_t objSpawner = addObject(levelGroup, "obj_cave", sprCave, 50);
    const std::int32_t objPanel = addObject(levelGroup, "obj_panel", -1, -10000);
    RTreeNode* enemyGroup = group(OBJECTROOT, "Enemies");
    // A parent for the enemies, with no sprite and no place in any room. Slimes and bats take over
    // its events, and counting its instances counts theirs too.
    const std::int32_t objEnemy = addObject(enemyGroup, "obj_enemy", -1, 0);
    const std::int32_t objSlime = addObject(enemyGroup, "obj_slime", sprSlime, 0);
    OBJECT_DATA(objSlime)->O_PARENT = objEnemy;
    const std::int32_t objBat = addObject(enemyGroup, "obj_bat", sprBat, -5);
    OBJECT_DATA(objBat)->O_PARENT = objEnemy;
    const std::int32_t objScores = addObject(group(OBJECTROOT, "High scores"), "obj_scores", -1, 0);

    // Rooms, in the order they are played.
    RTreeNode* roomGroup = group(ROOMROOT, "Game");
    // The order matters: the title goes on with "next room", which has to be the level. The rooms
    // stay empty until later, but their indexes are needed by the events.
    const std::int32_t rmTitle = addItem(roomGroup, KIND_ROOM, "rm_title");
    const std::int32_t rmLevel = addItem(roomGroup, KIND_ROOM, "rm_level");
    const std::int32_t rmScores = addItem(roomGroup, KIND_ROOM, "rm_scores");

    // A time line that sends a slime out of a cave now and then, while there are few enemies.
    const std::int32_t tlWaves = addItem(group(TIMELINEROOT, "Level"), KIND_TIMELINE, "tl_waves");
    CTimeLine& waves = *TIMELINE_DATA(tlWaves);
    // Both caves run this time line, each for itself. The level starts with three slimes and two
    // bats; if none is lost, step 150 makes them 7, and at step 330 the first cave makes the
    // eighth and the second cave's test fails.
    for (const std::int32_t step : {150, 330}) {
        CEvent& moment = *waves.GETEVENT(waves.ADD(step));
        add(moment, kIfNumber, {str(objEnemy), "8", kSmaller});
        // Relative to the cave that runs the time line, so the slime appears right where the cave
        // stands.
        add(moment, kCreate, {str(objSlime), "0", "0"}, kSelf, true);
    }
    // Sends the time line back to its start, so the waves repeat about every 420 steps.
    add(*waves.GETEVENT(waves.ADD(420)), kSetTimeLinePosition, {"0"});

    const std::string burstAt = str(scrBurst);

    // The title: its lettering, sparkles and the key that starts a game.
    {
        CEvent& create = on(objTitle, common::EV_CREATE);
        add(create, kSetCaption, {"0", "", "0", "", "0", ""});
        // The particle system comes first, then the type, then the emitter, then its stream, as
        // each works on what was made before it. The 0 that leads the later actions picks the same
        // type or emitter.
        add(create, kSystemCreate, {"-20"});
        add(create, kTypeCreate, {"0", "4", "-1", "0.15", "0.45", "-0.004"});
        add(create, kTypeColour, {"0", "1", colourArgument(kGold), colourArgument(0xFFFFFF), "1", "0"});
        add(create, kTypeLife, {"0", "30", "60"});
        add(create, kTypeSpeed, {"0", "0.3", "1.2", "0", "360", "0.01"});
        // The region runs from x = 120 to 520 and y = 70 to 170, so its middle, 320, is also the
        // middle of the lettering.
        add(create, kEmitterCreate, {"0", "0", "120", "520", "70", "170"});
        add(create, kEmitterStream, {"0", "0", "1"});
        CEvent& draw = on(objTitle, common::EV_DRAW);
        add(draw, kDrawFont, {str(fntTitle), kCentre});
        add(draw, kDrawColour, {colourArgument(kShadow)});
        // The shadow is the same text 3 pixels further right and down. It has to be drawn before
        // the gold one, which then lies over it.
        add(draw, kDrawText, {kTitleCaption, "323", "98"});
        add(draw, kDrawColour, {colourArgument(kGold)});
        add(draw, kDrawText, {kTitleCaption, "320", "95"});
        add(draw, kDrawFont, {str(fntPanel), kCentre});
        add(draw, kDrawColour, {colourArgument(0xFFFFFF)});
        add(draw, kDrawText, {"Press Enter to play", "320", "200"});
        add(draw, kDrawColour, {colourArgument(kPale)});
        add(draw, kDrawText, {"Arrow keys: run and jump     F1: help     Escape: quit", "320", "230"});
        CEvent& enter = on(objTitle, common::EV_KEYPRESS, kEnter);
        add(enter, kPlaySound, {str(sndCoin), "0"});
        // The sparkles belong to the title; their system would outlive the room.
        add(enter, kSystemDestroy);
        // Score and lives are reset here, not on the way back to the title, so the high score room
        // can still read how the last game ended.
        add(enter, kSetScore, {"0"});
        add(enter, kSetLives, {"3"});
        add(enter, kNextRoom, {"0"});
    }
    // The runner crossing the title screen again and again.
    {
        CEvent& create = on(objRunner, common::EV_CREATE);
        // At 0.35 pictures a step, each picture of the run stays for about three steps.
        add(create, kSpriteSet, {str(sprRight), "0", "0.35"});
        add(create, kSetHspeed, {"3"});
        add(on(objRunner, common::EV_STEP), kWrap, {"0"});
    }
    // The player: runs on the arrow keys, jumps from solid ground, falls, lands.
    {
        CEvent& create = on(objPlayer, common::EV_CREATE);
        add(create, kSpriteSet, {str(sprRight), "0", "0"});
        CEvent& step = on(objPlayer, common::EV_STEP);
        // Tests the place one pixel below the player. If it is free, gravity pulls down; if not,
        // gravity is switched off, so a standing player does not gather speed. This also starts
        // the fall when the player runs off an edge.
        add(step, kIfEmpty, {"0", "1", kSolidOnly}, kSelf, true);
        add(step, kSetGravity, {"270", "0.8"});
        add(step, kElse);
        add(step, kSetGravity, {"270", "0"});
        // Caps the fall at 12 pixels a step. That is less than the height of a block, so the
        // player cannot drop through one between two steps, and it matches the 12 pixels searched
        // for contact on landing.
        add(step, kIfVariable, {"vspeed", "12", kLarger});
        add(step, kSetVspeed, {"12"});
        // Left and right differ just in the key, the sprite, the sign of the step and the
        // direction in degrees, so one body makes both events.
        for (const auto& [key, sprite, dx, direction] :
             {std::tuple{kArrowLeft, sprLeft, "-" + str(kPlayerStep), "180"},
              std::tuple{kArrowRight, sprRight, str(kPlayerStep), "0"}}) {
            CEvent& held = on(objPlayer, common::EV_KEYBOARD, key);
            // The event runs at each step while the key is down. A picture number of -1 keeps the
            // animation where it is; 0 would start it over each time and the legs would not move.
            add(held, kSpriteSet, {str(sprite), "-1", "0.35"});
            add(held, kIfEmpty, {dx, "0", kSolidOnly}, kSelf, true);
            add(held, kMoveTo, {dx, "0"}, kSelf, true);
            add(held, kElse);
            // When a whole step does not fit, the player moves up to the wall instead. With a step
            // of 4 and a wall 2 pixels away, the test fails and this covers the 2, so no gap
            // stays.
            add(held, kMoveContact, {direction, str(kPlayerStep), kSolidOnly});
        }
        // Runs while no key is held: stops the animation on its first picture, so the player
        // stands still.
        CEvent& still = on(objPlayer, common::EV_KEYBOARD, kNoKey);
        add(still, kSetVariable, {"image_speed", "0"});
        add(still, kSetVariable, {"image_index", "0"});
        CEvent& jump = on(objPlayer, common::EV_KEYPRESS, kArrowUp);
        // Asks for something solid one pixel below, so a second press in the air does nothing.
        add(jump, kIfCollision, {"0", "1", kSolidOnly}, kSelf, true);
        add(jump, kBlockStart);
        // With a gravity of 0.8 a step, a start of 13 upwards carries the player roughly 100
        // pixels, about three tiles. Changing either number changes which platforms can be
        // reached.
        add(jump, kSetVspeed, {"-13"});
        add(jump, kPlaySound, {str(sndJump), "0"});
        add(jump, kBlockEnd);
        // Landing on a block, or bumping a head against one.
        CEvent& blocked = on(objPlayer, common::EV_COLLISION, objBlock);
        // A positive vspeed means falling, so contact is sought downwards, otherwise upwards.
        add(blocked, kIfVariable, {"vspeed", "0", kLarger});
        add(blocked, kMoveContact, {"270", "12", kSolidOnly});
        add(blocked, kElse);
        add(blocked, kMoveContact, {"90", "12", kSolidOnly});
        // The else governs just the one action before this, so the speed is cleared after a
        // landing and after a bumped head alike.
        add(blocked, kSetVspeed, {"0"});
        // Fallen into a pit: a life lost, and back to the start.
        CEvent& fallen = on(objPlayer, common::EV_OTHER, common::EV_OUTSIDE);
        // The event also comes when the player leaves by another side, such as jumping out over
        // the top. The room is as high as the window, so just a y below its lower edge counts as a
        // fall.
        add(fallen, kIfVariable, {"y", str(kWindowHeight), kLarger});
        add(fallen, kBlockStart);
        add(fallen, kPlaySound, {str(sndHit), "0"});
        add(fallen, kSetLives, {"-1"}, kSelf, true);
        add(fallen, kMoveStart);
        // Without this the player would arrive at the start still carrying the speed of the fall.
        add(fallen, kSetVspeed, {"0"});
        add(fallen, kBlockEnd);
    }
    // Coins turn, and a touch gathers them.
    {
        // Eight pictures at 0.3 a step make one turn in about 27 steps.
        add(on(objCoin, common::EV_CREATE), kSpriteSet, {str(sprCoin), "0", "0.3"});
        CEvent& taken = on(objCoin, common::EV_COLLISION, objPlayer);
        add(taken, kPlaySound, {str(sndCoin), "0"});
        add(taken, kSetScore, {"10"}, kSelf, true);
        // Half of the coin's 16 pixels puts the sparks at its middle. The script reads three
        // arguments; the two zeros fill the places left. It runs before the coin is removed, while
        // x and y are still the coin's.
        add(taken, kRunScript, {burstAt, "x + 8", "y + 8", "c_yellow", "0", "0"});
        add(taken, kKill);
    }
    // The flag ends the level, with a bonus for every life left.
    {
        add(on(objFlag, common::EV_CREATE), kSpriteSet, {str(sprFlag), "0", "0.1"});
        CEvent& reached = on(objFlag, common::EV_COLLISION, objPlayer);
        add(reached, kPlaySound, {str(sndWin), "0"});
        // The text is worked out by the game when the flag is touched, and added to the score:
        // with all three lives left it is 300.
        add(reached, kSetScore, {"lives * 100"}, kSelf, true);
        add(reached, kGoToRoom, {str(rmScores), "0"});
    }
    // A cave sends out slimes on its time line.
    add(on(objSpawner, common::EV_CREATE), kSetTimeLine, {str(tlWaves), "0"});
    // The panel of score and lives, in the corner of the view, and the end of the game.
    {
        add(on(objPanel, common::EV_CREATE), kSetCaption, {"0", "", "0", "", "0", ""});
        CEvent& draw = on(objPanel, common::EV_DRAW);
        // These build expressions for the game to work out at each drawing, not positions fixed
        // now: viewX(12) gives "view_xview[0] + 12". That is how the panel keeps its corner while
        // the view scrolls.
        const auto viewX = [](std::int32_t dx) { return "view_xview[0] + " + str(dx); };
        const auto viewY = [](std::int32_t dy) { return "view_yview[0] + " + str(dy); };
        add(draw, kDrawColour, {colourArgument(kPanelColour)});
        add(draw, kDrawRectangle, {viewX(kPanelLeft), viewY(kPanelTop), viewX(kPanelRight), viewY(kPanelBottom), kFilled});
        add(draw, kDrawColour, {colourArgument(kPanelEdge)});
        // The edge comes after the filling of the same size, which would otherwise cover it.
        add(draw, kDrawRectangle, {viewX(kPanelLeft), viewY(kPanelTop), viewX(kPanelRight), viewY(kPanelBottom), kOutline});
        add(draw, kDrawFont, {str(fntPanel), kLeft});
        add(draw, kDrawColour, {colourArgument(kPanelTextColour)});
        add(draw, kDrawScore, {viewX(kPanelLeft + 12), viewY(kPanelTop + 6), "Score: "});
        add(draw, kDrawLives, {viewX(kPanelLeft + 12), viewY(kPanelTop + 28), "Lives: "});
        add(on(objPanel, common::EV_OTHER, common::EV_NO_MORE_LIVES), kGoToRoom, {str(rmScores), "0"});
    }
    // Every enemy: jumped on from above it flies off; met any other way it costs a life.
    {
        CEvent& met = on(objEnemy, common::EV_COLLISION, objPlayer);
        // In this event "other" is the player. Falling counts as jumping on the enemy; a player
        // who runs into it or rises against it has a vspeed of 0 or less and loses a life.
        add(met, kIfVariable, {"other.vspeed", "0", kLarger});
        add(met, kBlockStart);
        add(met, kPlaySound, {str(sndStomp), "0"});
        add(met, kSetScore, {"50"}, kSelf, true);
        // Applied to the player, who bounces off at 8 upwards, less than the 13 of a jump.
        add(met, kSetVspeed, {"-8"}, kOther);
        add(met, kRunScript, {burstAt, "x + 16", "y + 12", "c_orange", "0", "0"});
        add(met, kBlockEnd);
        add(met, kElse);
        add(met, kBlockStart);
        add(met, kPlaySound, {str(sndHit), "0"});
        add(met, kSetLives, {"-1"}, kSelf, true);
        add(met, kRunScript, {burstAt, "x + 16", "y + 12", "c_red", "0", "0"});
        add(met, kBlockEnd);
        // Stands after both blocks, so the enemy goes either way. If it stayed after a hit, the
        // next step's touch would cost another life.
        add(met, kKill);
        // Enemies that leave the room are removed, so they no longer count towards the limit of
        // eight that holds the caves back.
        add(on(objEnemy, common::EV_OTHER, common::EV_OUTSIDE), kKill);
    }
    // Slimes creep left or right and turn at the markers and the walls.
    {
        CEvent& create = on(objSlime, common::EV_CREATE);
        add(create, kSpriteSet, {str(sprSlime), "0", "0.15"});
        // Nine switches in rows of three, one for each direction with standing still in the
        // middle. The fourth and sixth are on, for left and right, and the game picks one of them
        // by chance.
        add(create, kMove, {"000101000", "1.5"});
        // Slimes have no gravity and would walk on over a pit, so the markers at its edges are
        // what keeps them on the ground.
        add(on(objSlime, common::EV_COLLISION, objMarker), kReverseX);
        add(on(objSlime, common::EV_COLLISION, objBlock), kReverseX);
    }
    // Bats fly their loop for ever.
    {
        CEvent& create = on(objBat, common::EV_CREATE);
        add(create, kSpriteSet, {str(sprBat), "0", "0.25"});
        add(create, kStartPath, {str(pthSwoop), "2", "1", "0"});
    }
    // The high scores: this game's score enters the table, which is drawn with the font.
    {
        // Belongs to the create event, which runs once when the room opens. In the draw event the
        // score would be entered again at each drawing.
        add(on(objScores, common::EV_CREATE), kCode, {"highscore_add(\"You\", score);"});
        CEvent& draw = on(objScores, common::EV_DRAW);
        add(draw, kDrawFont, {str(fntTitle), kCentre});
        add(draw, kDrawColour, {colourArgument(kGold)});
        // Lives left mean the flag was reached; none mean the room was entered through the panel's
        // "no more lives" event. Each branch is a single action, so no blocks are needed.
        add(draw, kIfLives, {"0", kLarger});
        add(draw, kDrawText, {"Well done!", "320", "40"});
        add(draw, kElse);
        add(draw, kDrawText, {"Game Over", "320", "40"});
        add(draw, kDrawFont, {str(fntPanel), kCentre});
        add(draw, kDrawColour, {colourArgument(0xFFFFFF)});
        add(draw, kDrawScore, {"320", "100", "Your score: "});
        add(draw, kDrawColour, {colourArgument(kPanelColour)});
        add(draw, kDrawRectangle, {"180", "140", "460", "394", kFilled});
        add(draw, kDrawColour, {colourArgument(kPanelEdge)});
        add(draw, kDrawRectangle, {"180", "140", "460", "394", kOutline});
        add(draw, kDrawFont, {str(fntPanel), kLeft});
        add(draw, kDrawColour, {colourArgument(kPale)});
        // Keeps inside the frame drawn above, 20 pixels in from either side and 12 from the top.
        // It uses the font and colour set just before.
        add(draw, kCode, {"draw_highscore(200, 152, 440, 392);"});
        add(draw, kDrawFont, {str(fntPanel), kCentre});
        add(draw, kDrawColour, {colourArgument(0xFFFFFF)});
        add(draw, kDrawText, {"Press Enter", "320", "420"});
        add(on(objScores, common::EV_KEYPRESS, kEnter), kGoToRoom, {str(rmTitle), "0"});
    }

    // The title room: the night sky, a strip of ground, coins and the runner.
    {
        CRoom& room = *ROOM_DATA(rmTitle);
        room.R_CAPTION = kTitleCaption;
        room.R_SPEED = kRoomSpeed;
        room.R_COLOR = bgr(kNightColour);
        room.SETBACKGROUND(0, RBackground{.VISIBLE = true, .INDEX = bgNight});
        // The last column is the count less one, as both ends are included: a window of 640 with
        // tiles of 32 gives columns 0 to 19. No blocks are laid here, since the runner has no
        // gravity.
        addTiles(room, bgTiles, TILE_GRASS, 0, kWindowWidth / kTileSize - 1, kGroundTop);
        addTiles(room, bgTiles, TILE_EARTH, 0, kWindowWidth / kTileSize - 1, kGroundTop + kTileSize);
        room.ADD(0, 0, objTitle);
        room.ADD(0, kGroundTop - kTileSize, objRunner);
        // Coins at x = 232, 272, 312, 352 and 392. Being 16 wide, the middle one is centred on
        // 320, under the lettering.
        for (std::int32_t i = 0; i < 5; ++i) room.ADD(232 + i * 40, 300, objCoin);
    }
    // The level.
    {
        CRoom& room = *ROOM_DATA(rmLevel);
        room.R_CAPTION = kLevelCaption;
        room.R_SPEED = kRoomSpeed;
        room.R_WIDTH = kLevelWidth;
        room.R_HEIGHT = kWindowHeight;
        room.R_COLOR = bgr(kSkyColour);
        // One row of clouds, repeated sideways but not downwards, drifting left by a pixel a step.
        room.SETBACKGROUND(0, RBackground{.VISIBLE = true, .INDEX = bgClouds, .Y = 30, .VTILED = false, .HSPEED = -1});
        // The hills' clear last row goes under the grass.
        room.SETBACKGROUND(1, RBackground{.VISIBLE = true, .INDEX = bgHills, .Y = kGroundTop + 2 - 63, .VTILED = false});
        // The view and its port have the same size, so nothing is scaled. The room is as high as
        // the view, which leaves it just sideways to scroll as it follows the player.
        room.R_ENABLEVIEWS = true;
        room.SETVIEW(0, RView{.VISIBLE = true, .WVIEW = kWindowWidth, .HVIEW = kWindowHeight, .WPORT = kWindowWidth,
                              .HPORT = kWindowHeight, .HBORDER = kViewBorder, .VBORDER = kWindowHeight / 2,
                              .INDEX = objPlayer});
        // The ground, its pits, and a wall of stone at each end.
        for (std::int32_t c = 0; c < kColumns; ++c) {
            // A pit column gets no tile and no block, and that gap is all a pit is.
            if (inPit(c)) continue;
            // Picks the edge pictures: for the pit at 30, column 29 gets the right end and column
            // 32 the left. There is one picture for one bare side, so two pits must not be a
            // single column apart.
            const bool pitAfter = inPit(c + 1), pitBefore = inPit(c - 1);
            addTiles(room, bgTiles, pitAfter ? TILE_GRASS_RIGHT : pitBefore ? TILE_GRASS_LEFT : TILE_GRASS, c, c,
                     kGroundTop);
            addTiles(room, bgTiles, pitAfter ? TILE_EARTH_RIGHT : pitBefore ? TILE_EARTH_LEFT : TILE_EARTH, c, c,
                     kGroundTop + kTileSize);
            // One row of blocks, at the level of the grass, carries everything. The earth below is
            // just a picture.
            room.ADD(c * kTileSize, kGroundTop, objBlock);
        }
        for (const std::int32_t c : {0, kColumns - 1})
            for (std::int32_t y = 0; y < kGroundTop; y += kTileSize) {
                addTiles(room, bgTiles, TILE_STONE, c, c, y);
                room.ADD(c * kTileSize, y, objBlock);
            }
        for (const RPlatform& p : kPlatforms) {
            addTiles(room, bgTiles, TILE_STONE_LEFT, p.first, p.first, p.y);
            // Covers the columns between the two ends: for {19, 21} just column 20. With two
            // columns the range is empty and nothing is placed.
            addTiles(room, bgTiles, TILE_STONE, p.first + 1, p.last - 1, p.y);
            addTiles(room, bgTiles, TILE_STONE_RIGHT, p.last, p.last, p.y);
            for (std::int32_t c = p.first; c <= p.last; ++c) {
                room.ADD(c * kTileSize, p.y, objBlock);
                // Eight pixels in centres a coin of 16 on a tile of 32. At 40 above the platform
                // it hangs 24 pixels clear of it.
                room.ADD(c * kTileSize + 8, p.y - 40, objCoin);
            }
        }
        for (const auto& [first, last] : kGroundCoins)
            for (std::int32_t c = first; c <= last; ++c) room.ADD(c * kTileSize + 8, kGroundTop - 24, objCoin);
        // Markers on both sides of each pit and before the walls keep the slimes on the ground.
        for (std::int32_t pit : kPits) {
            // The left marker ends where the pit begins and the right one starts on the first
            // ground after it: for the pit at 30, x = 944 and 1024. The walls need no markers, as
            // slimes turn at blocks too.
            room.ADD(pit * kTileSize - 16, kGroundTop - kTileSize, objMarker);
            room.ADD((pit + 2) * kTileSize, kGroundTop - kTileSize, objMarker);
        }
        for (std::int32_t x : kCaves) room.ADD(x, kGroundTop - kTileSize, objSpawner);
        for (std::int32_t x : kSlimes) room.ADD(x, kGroundTop - kTileSize, objSlime);
        for (const auto& [x, y] : kBats) room.ADD(x, y, objBat);
        // The flag is 64 high, so this sets its foot on the ground.
        room.ADD(kGoalColumn * kTileSize, kGroundTop - 64, objFlag);
        room.ADD(kPlayerX, kPlayerY, objPlayer);
        // The place does not matter, as the panel draws itself relative to the view.
        room.ADD(0, 0, objPanel);
    }
    // The high scores.
    {
        CRoom& room = *ROOM_DATA(rmScores);
        room.R_CAPTION = kScoresCaption;
        room.R_SPEED = kRoomSpeed;
        room.R_COLOR = bgr(kNightColour);
        room.SETBACKGROUND(0, RBackground{.VISIBLE = true, .INDEX = bgNight});
        room.ADD(0, 0, objScores);
    }

    // The game information and settings.
    HELP_SETTINGS.caption = "Velmora Demo";
    HELP_SETTINGS.color = bgr(0xFFF8E0);
    HELP_SETTINGS.text = kInformation;
    OPTION_SETTINGS.author = "Velmora";
    OPTION_SETTINGS.version = "1.0";
    OPTION_SETTINGS.information = "A short platform game: run, jump, gather coins and reach the flag.";
    OPTION_SETTINGS.lastChanged = kLastChanged;
}

std::string projectPath(const std::string& folder) { return (fs::path(folder) / "Demo.vlk").string(); }
std::string bundlePath(const std::string& folder) { return (fs::path(folder) / "Demo.app").string(); }
// The game file lies inside the bundle; STANDALONE_GAMEFILE knows where, so the path is not
// spelled out here.
std::string gamePath(const std::string& folder) { return STANDALONE_GAMEFILE(bundlePath(folder)); }

// Makes the project, saves it, loads it again and builds the bundle from what was loaded. It
// returns an empty string on success. Once a stage fails the later ones are skipped, but the
// editor's settings are still put back at the end. Each stage runs under a fixed machine of its
// own.
std::string writeDemo(const std::string& programFolder, const std::string& folder)
{
    // Checked before anything shared is changed, so this early return has nothing to put back.
    const std::string missing = missingPart(programFolder);
    if (!missing.empty()) return missing;
    auto messages = std::make_unique<CKeptMessages>();
    CKeptMessages& shown = *messages;
    std::unique_ptr<common::IDialogs> keptDialogs = common::DIALOGS_SET(std::move(messages));
    const bool keptBackup = PREF_BACKUP;
    // Read before makeProject loads the standard libraries, as afterwards there would be no
    // telling whether they were there already.
    const bool hadLibraries = LIBRARY_COUNT() > 0;
    // The project is an output of the build: no backups of earlier ones.
    PREF_BACKUP = false;
    std::string failure;
    {
        const CDemoMachine machine(programFolder);
        makeProject();
    }
    std::error_code error;
    fs::create_directories(folder, error);
    bool saved = false;
    {
        const CDemoMachine machine(programFolder);
        saved = RESOURCE_SAVE(projectPath(folder));
    }
    if (!saved) failure = "Cannot save " + projectPath(folder) + ".";
    if (failure.empty()) {
        const CDemoMachine machine(programFolder);
        // Loading the saved file puts the project through the file once, so the bundle is built
        // from what the file holds, and a project that cannot be read back is noticed here.
        if (!RESOURCE_LOAD(projectPath(folder))) failure = "Cannot load " + projectPath(folder) + " again.";
    }
    if (failure.empty()) {
        // A bundle is built over what is there; an earlier one would leave its files behind.
        fs::remove_all(bundlePath(folder), error);
        const CDemoMachine machine(programFolder);
        if (SAVESTANDALONE(bundlePath(folder), folder, false) != STANDALONE_OK)
            failure = "Cannot build " + bundlePath(folder) + ".";
    }
    if (failure.empty()) {
        // A game file left in the runner's own bundle came along with the copy; only the
        // demo's may stay, as the runner plays the first it finds.
        const fs::path resources = fs::path(gamePath(folder)).parent_path();
        for (fs::directory_iterator it(resources, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".v70" && it->path() != fs::path(gamePath(folder))) fs::remove(it->path(), error);
    }
    // The editor is left with a new game, and its library table as it was: actions made
    // later in this process fill in from whatever libraries are loaded.
    {
        const CDemoMachine machine(programFolder);
        RESOURCE_INIT();
    }
    GAMEFILENAME.clear();
    // Clears the table just when it was empty at the start; libraries a caller had loaded are left
    // in place.
    if (!hadLibraries) LIBRARY_CLEAR();
    PREF_BACKUP = keptBackup;
    common::DIALOGS_SET(std::move(keptDialogs));
    if (!failure.empty() && !shown.kept.empty()) failure += "\n" + shown.kept;
    return failure;
}

}  // namespace demo
