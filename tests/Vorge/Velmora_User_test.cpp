// Velmora_User_test.cpp: the editor as a user works it. The real program runs under the
// test display; the test sees its windows as assistive technology does (their controls,
// captions and places on the screen) and works them with the mouse and the keyboard through
// the X test extension: clicks, drags, keys and file dialogs typed into. Create Executable
// is also stopped at a chosen file it opens, on a small disk of the test's own: killed
// there, looked at meanwhile, or short of room.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <set>

#include "Background/Background_Class.h"
#include "Demo_Project.h"
#include "Help/Help_Main.h"
#include "Object/Object_Class.h"
#include "Option/Option_Main.h"
#include "Path/Path_Class.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Main/Vorge_StandAlone.h"
#include "Resource/Resource_Tree.h"
#include "Room/Room_Class.h"
#include "Script/Script_Class.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Bitmap24.h"
#include "Support/Support_Settings.h"
#include "TimeLine/TimeLine_Class.h"
#include "Vorge/Velmora_Access.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorActions.h"
#include "support/EditorTree.h"
#include "support/FileText.h"
#include "support/PictureFixtures.h"
#include "support/PrivateDisk.h"
#include "support/ScratchFolder.h"
#include "support/SoundFiles.h"

namespace fs = std::filesystem;
using namespace vorge;
using testing_support::CProgramPlay;
using testing_support::CScreenReader;
using testing_support::RControl;

namespace {

// The user at the editor: the program, what the screen shows of it, and the user's hands.
class CEditorUser {
public:
    CEditorUser(const fs::path& folder, const std::vector<std::string>& arguments)
        : program(VELMORA_PROGRAM, folder, arguments), screen(program)
    {
    }

    // The control with that role and caption in the window whose caption starts with
    // WINDOW, once it shows.
    RControl see(std::string_view window, std::string_view role, std::string_view name)
    {
        // After the first thing missing the user's road is lost: the rest says nothing new.
        if (testing::Test::HasFailure()) return {};
        const std::optional<RControl> control = screen.waitFor(window, role, name);
        if (!control) {
            ADD_FAILURE() << "no " << role << " '" << name << "' in '" << window << "'; showing:\n"
                          << screen.describe() << program.output();
            return {};
        }
        return *control;
    }
    void click(std::string_view window, std::string_view role, std::string_view name, int button = 1)
    {
        const RControl control = see(window, role, name);
        if (control.width == 0) return;
        // The screen reader sees a window as soon as the program shows it; the display may
        // map it a moment later, and a click before that lands on what lies below.
        const std::optional<RControl> top = topLevelOf(control);
        if (!top || !program.waitForTopLevelAt(control.centreX(), control.centreY(), top->x, top->y, top->width,
                                               top->height)) {
            ADD_FAILURE() << role << " '" << name << "' in '" << window << "' is not on the display; showing:\n"
                          << screen.describe();
            return;
        }
        program.clickOnScreen(control.centreX(), control.centreY(), button);
    }
    // The top-level window that holds CONTROL as the screen reader places it: the smallest
    // around it, as dialogs and popups lie over the main window.
    std::optional<RControl> topLevelOf(const RControl& control)
    {
        std::optional<RControl> top;
        for (const RControl& c : screen.topWindows())
            if (control.inside(c) && (!top || c.width * c.height < top->width * top->height)) top = c;
        return top;
    }
    // A file dialog that opened takes PATH in its file name field, and Return.
    void chooseFile(const std::string& path)
    {
        const RControl field = see("", "text", "File name:");
        if (field.width == 0) return;
        program.clickOnScreen(field.centreX(), field.centreY());
        program.type(path);
        chord(0, XK_Return);
        screen.waitUntil([&] { return !screen.find("", "text", "File name:"); });
    }
    // Types TEXT into the field of that caption, replacing what it held.
    void typeInto(std::string_view window, std::string_view role, std::string_view name, std::string_view text)
    {
        const RControl field = see(window, role, name);
        if (field.width == 0) return;
        program.clickOnScreen(field.centreX(), field.centreY());
        chord(XK_Control_L, XK_a);
        program.type(text);
    }
    // Drags the first control from its centre onto the second, as a hand does: pressed,
    // moved a little to start the drag, moved onto the target, released.
    void drag(std::string_view window, std::string_view role, std::string_view name, std::string_view targetRole,
              std::string_view targetName)
    {
        const RControl from = see(window, role, name);
        const RControl to = see(window, targetRole, targetName);
        if (from.width == 0 || to.width == 0) return;
        program.pointAt(from.centreX(), from.centreY());
        program.button(1, true);
        for (int step = 1; step <= 4; ++step) program.pointAt(from.centreX() + 4 * step, from.centreY() + 4 * step);
        program.pointAt(to.centreX(), to.centreY());
        program.pointAt(to.centreX() + 1, to.centreY() + 1);
        program.button(1, false);
    }
    void chord(unsigned long modifier, unsigned long key)
    {
        if (modifier) program.key(modifier, true);
        program.key(key, true);
        program.key(key, false);
        if (modifier) program.key(modifier, false);
    }
    void chord(unsigned long first, unsigned long second, unsigned long key)
    {
        program.key(first, true);
        chord(second, key);
        program.key(first, false);
    }
    // Edit > Find Resource with the keys: the window of the resource NAME opens.
    void findResource(const std::string& name)
    {
        ASSERT_TRUE(program.returnTo(kMainTitle)) << program.output();
        chord(XK_Control_L, XK_Alt_L, XK_f);
        ASSERT_TRUE(program.waitForTitle("Finding a Resource")) << program.output();
        program.type(name);
        chord(0, XK_Return);
        ASSERT_TRUE(program.waitForMapping(false)) << program.output();
        ASSERT_TRUE(program.returnTo(kMainTitle)) << program.output();
    }

    // Waits for the program to end, answering the accessibility bus meanwhile as a screen
    // reader does, so that nothing the program asks of the bus on its way out waits on this
    // process; its exit status, as CProgramPlay::finish gives it.
    int finish()
    {
        screen.waitUntil([] { return false; });
        return program.finish();
    }

    static constexpr std::string_view kMainTitle = "Velmora for Mac OS X";
    CProgramPlay program;
    CScreenReader screen;
};

class EditorUser : public testing_support::CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        ASSERT_TRUE(testing_support::startAccessBus());
        fs::create_directories(games / "config");
    }
    // The preferences of a user who has answered the first question (advanced mode, or
    // the simple mode it advises).
    void answeredTheFirstQuestion(bool advanced = true)
    {
        common::CSettingsStore store;
        store.openKey(PREF_CURRENTKEY, true);
        store.writeBoolean("Advanced", advanced);
        store.writeBoolean("RemoveTemp", false);
    }
    // The main window the user last left at the whole screen (1024 x 768).
    void mainWindowOfTheScreensSize()
    {
        common::CSettingsStore store;
        store.openKey(PREF_CURRENTKEY, true);
        store.writeInteger("FormLeft", 0);
        store.writeInteger("FormTop", 0);
        store.writeInteger("FormWidth", 1024);
        store.writeInteger("FormHeight", 768);
    }

    testing_support::CScratchFolder games;
    testing_support::CScopedEnv store{"VELMORA_CONFIG_DIR", games / "config"};
    testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    testing_support::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
};

// A project with one resource of every kind, named after its kind.
std::string writeEveryKind(const std::string& path)
{
    RESOURCE_INIT();
    auto add = [](std::int32_t kind, RTreeNode* root, const std::string& name) {
        RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(root, RTYPE_ITEM, kind), name);
    };
    add(KIND_SPRITE, SPRITEROOT, "spr_ball");
    SPRITE_DATA(0)->ADDBITMAP(BITMAP24_CREATECOLOR(16, 16, 0x0000FF).get());
    add(KIND_SOUND, SOUNDROOT, "snd_beep");
    add(KIND_BACKGROUND, BACKGROUNDROOT, "bck_sky");
    BACKGROUND_DATA(0)->ASSIGNBITMAP(BITMAP24_CREATECOLOR(32, 32, 0x00FF00).get());
    add(KIND_PATH, PATHROOT, "pth_track");
    PATH_DATA(0)->ADDPOINT(32, 32, 100);
    PATH_DATA(0)->ADDPOINT(200, 100, 100);
    add(KIND_SCRIPT, SCRIPTROOT, "scr_go");
    SCRIPT_DATA(0)->S_TEXT = "x = 1;";
    add(KIND_FONT, FONTROOT, "fnt_main");
    add(KIND_TIMELINE, TIMELINEROOT, "tml_wave");
    CTimeLine& wave = *TIMELINE_DATA(0);
    testing_support::addCodeAction(*wave.GETEVENT(wave.ADD(30)), "y = 0;");
    add(KIND_OBJECT, OBJECTROOT, "obj_ball");
    CObject& ball = *OBJECT_DATA(0);
    testing_support::addCodeAction(*ball.GETEVENTDIRECT(common::EV_CREATE, 0), "speed = 2;");
    // Event names and action texts of the lengths a game has: a collision, a key press,
    // an outside event and a motion with all its values.
    CAction& move = *ball.GETEVENTDIRECT(common::EV_CREATE, 0)->ADD(1, 101);
    move.ACT_ARGSTRING[0] = "000101000";
    move.ACT_ARGSTRING[1] = "1.5";
    testing_support::addCodeAction(*ball.GETEVENTDIRECT(common::EV_COLLISION, 0), "hspeed = -hspeed;");
    testing_support::addCodeAction(*ball.GETEVENTDIRECT(common::EV_KEYPRESS, 38), "vspeed = -4;");
    testing_support::addCodeAction(*ball.GETEVENTDIRECT(common::EV_OTHER, 0), "x = 0;");
    add(KIND_ROOM, ROOMROOT, "rm_one");
    ROOM_DATA(0)->ADD(32, 32, 0);
    EXPECT_TRUE(RESOURCE_SAVE(path));
    RESOURCE_INIT();
    return path;
}


// What a window leaves for its work, checked once its controls are: the window and the
// main window's area on the screen, and whether the main window has the screen's size.
struct RWorkPlace {
    RControl window;
    RControl area;
    bool large = false;
};

// One window of the editor: how a user opens it, the controls it shows (each role and
// caption), and how the user closes it again.
struct RWindowRow {
    std::string caption;
    std::function<void(CEditorUser&)> open;
    std::vector<std::pair<std::string, std::string>> controls;
    std::function<void(CEditorUser&)> close;
    // Inner windows lie inside the main window's area; dialogs of their own on the screen.
    bool inner = true;
    // The window holds the action palette.
    bool palette = false;
    // What the window leaves for its work.
    std::function<void(CEditorUser&, const RWorkPlace&)> work = {};
};

// Whether two colours differ as the letters of a caption differ from what lies behind them.
bool inked(std::uint32_t a, std::uint32_t b)
{
    int difference = 0;
    for (const int shift : {0, 8, 16}) difference += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return difference > 96;
}

// The place of CONTROL in the picture of the top-level window at (LEFT, TOP) of the screen.
RControl inPicture(const RControl& control, int left, int top)
{
    RControl placed = control;
    placed.x -= left;
    placed.y -= top;
    return placed;
}

// The rightmost column of [LEFT, RIGHT) of PICTURE with a letter's pixel in rows [TOP,
// BOTTOM), the colour behind the letters taken in each row at column BACK; LEFT - 1 when
// there is none.
int lastInk(const common::CBitmap& picture, int left, int right, int top, int bottom, int back)
{
    left = std::max(left, 0);
    right = std::min(right, picture.width());
    top = std::max(top, 0);
    bottom = std::min(bottom, picture.height());
    for (int x = right - 1; x >= left; --x)
        for (int y = top; y < bottom; ++y)
            if (inked(picture.rgbAt(x, y), picture.rgbAt(std::clamp(back, 0, picture.width() - 1), y))) return x;
    return left - 1;
}

// Whether a tab's caption ends in the dots of a shortened caption: the last letters' pixels
// lie in a band no higher than a dot, where any letter's are higher.
bool shortened(const common::CBitmap& picture, const RControl& tab)
{
    const int left = tab.x + 4, right = tab.x + tab.width - 4, top = tab.y + 2, bottom = tab.y + tab.height - 2;
    const int last = lastInk(picture, left, right, top, bottom, right);
    if (last < left) return false;
    int high = bottom, low = top - 1;
    for (int x = std::max(left, last - 7); x <= last; ++x)
        for (int y = top; y < bottom; ++y)
            if (inked(picture.rgbAt(x, y), picture.rgbAt(right, y))) {
                high = std::min(high, y);
                low = std::max(low, y);
            }
    return low - high + 1 <= 3;
}

// Reads the picture of the top-level window TOP (the main window, or a dialog of its own)
// once it shows what SHOWN wants, SHOWN given the picture and the window's place on the
// screen; the focus stays where it is. False when it never does.
bool pictureShows(CEditorUser& user, std::string_view top,
                  const std::function<bool(const common::CBitmap&, int, int)>& shown)
{
    const std::vector<RControl> window = user.screen.controls(top);
    if (window.empty() || !user.program.lookAt(top)) return false;
    const bool seen = user.program.waitForPicture(
        [&](const common::CBitmap& picture) { return !picture.empty() && shown(picture, window[0].x, window[0].y); });
    EXPECT_TRUE(user.program.lookAt(CEditorUser::kMainTitle));
    return seen;
}

// Every horizontal tab of the window CAPTION (inside the top-level window TOP) shows its
// caption whole.
void checkTabsWhole(CEditorUser& user, std::string_view top, const std::string& caption)
{
    std::vector<RControl> tabs;
    for (const RControl& c : user.screen.controls(caption))
        if (c.role == "page tab" && c.width > c.height) tabs.push_back(c);
    EXPECT_FALSE(tabs.empty());
    std::string cut;
    const bool whole = pictureShows(user, top, [&](const common::CBitmap& picture, int left, int topEdge) {
        cut.clear();
        for (const RControl& tab : tabs)
            if (shortened(picture, inPicture(tab, left, topEdge))) cut += " '" + tab.name + "'";
        return cut.empty();
    });
    EXPECT_TRUE(whole) << "shortened tab captions:" << cut;
}

// Every line of the list CAPTION in WINDOW shows its text whole: its last letter stands
// clear of the list's visible right edge, where a cut text runs into it.
void checkLinesWhole(CEditorUser& user, const std::string& window, const std::string& list)
{
    const RControl box = user.see(window, "list", list);
    int right = box.x + box.width - 2;
    std::vector<RControl> lines;
    for (const RControl& c : user.screen.below(window, "list", list, false)) {
        if (c.role == "scroll bar" && c.height > c.width) right = std::min(right, c.x);
        if (c.role == "list item") lines.push_back(c);
    }
    EXPECT_FALSE(lines.empty()) << list;
    std::string cut;
    const bool whole = pictureShows(user, CEditorUser::kMainTitle, [&](const common::CBitmap& picture, int left, int top) {
        cut.clear();
        for (const RControl& line : lines) {
            const RControl at = inPicture(line, left, top);
            const int edge = std::min(at.x + at.width, right - left);
            const int last = lastInk(picture, at.x, edge, at.y + 2, at.y + at.height - 2, edge - 1);
            if (last > edge - 6) cut += " '" + line.name + "'";
        }
        return cut.empty();
    });
    EXPECT_TRUE(whole) << list << " cut:" << cut;
}

// The room editor shows a 640 x 480 room over most of its width: at least 400 pixels of it
// with the main window at the screen's size (the room window not maximised), at least 250
// at the default size, and at least 250 pixels of its height.
void checkRoomShown(CEditorUser& user, bool large)
{
    const RControl room = user.see("Room Properties", "filler", "Room");
    EXPECT_GE(room.width, large ? 400 : 250);
    EXPECT_GE(room.height, 250);
    std::cout << "room shown: " << room.width << " x " << room.height << "\n";
}

auto findIt(std::string name)
{
    return [name](CEditorUser& user) { user.findResource(name); };
}
auto clickIt(std::string window, std::string role, std::string name)
{
    return [=](CEditorUser& user) { user.click(window, role, name); };
}
template <typename First, typename Second>
auto then(First first, Second second)
{
    return [=](CEditorUser& user) {
        first(user);
        if (!testing::Test::HasFatalFailure()) second(user);
    };
}
// Keys of the main window's menus: the main window has the keyboard again first, as a window
// manager gives it back when a dialog closes.
auto keys(unsigned long first, unsigned long second, unsigned long key)
{
    return [=](CEditorUser& user) {
        ASSERT_TRUE(user.program.returnTo(CEditorUser::kMainTitle)) << user.program.output();
        user.chord(first, second, key);
    };
}

std::vector<std::pair<std::string, std::string>> buttons(std::initializer_list<const char*> names)
{
    std::vector<std::pair<std::string, std::string>> list;
    for (const char* n : names) list.emplace_back("push button", n);
    return list;
}
std::vector<std::pair<std::string, std::string>> operator+(std::vector<std::pair<std::string, std::string>> a,
                                                        const std::vector<std::pair<std::string, std::string>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<std::pair<std::string, std::string>> of(const char* role, std::initializer_list<const char*> names)
{
    std::vector<std::pair<std::string, std::string>> list;
    for (const char* n : names) list.emplace_back(role, n);
    return list;
}

// The pages of the action palette, one per library of the standard ones.
const std::vector<std::string> kPalettePages = {"control", "draw", "extra", "main", "move", "score"};

std::vector<RWindowRow> everyWindow()
{
    const std::string main(CEditorUser::kMainTitle);
    return {
        {"Sprite Properties", findIt("spr_ball"),
         buttons({"Load Sprite", "Edit Sprite", "OK", "Center"}) +
             of("check box", {"Transparent", "Precise collision checking", "Smooth edges", "Preload texture"}) +
             of("radio button", {"Automatic", "Full image", "Manual"}) + of("spin button", {"X", "Y"}),
         clickIt("Sprite Properties", "push button", "OK")},
        {"Sound Properties", findIt("snd_beep"),
         buttons({"Load Sound", "Save Sound", "Edit Sound", "OK"}) +
             of("radio button", {"Normal sound", "Background music", "3D sound", "Use multimedia player"}) +
             of("check box", {"Chorus", "Echo", "Gargle", "Flanger", "Reverb", "Preload"}) +
             of("slider", {"Volume:", "Pan:"}),
         clickIt("Sound Properties", "push button", "OK")},
        {"Background Properties", findIt("bck_sky"),
         buttons({"Load Background", "Edit Background", "OK"}) +
             of("check box", {"Transparent", "Smooth edges", "Preload texture", "Use as tile set"}),
         clickIt("Background Properties", "push button", "OK")},
        {"Path Properties", findIt("pth_track"),
         buttons({"Add", "Insert", "Delete", "OK", "Close the form, saving the changes", "Undo the last changes in the path",
                  "Clear the path", "Reverse the path", "Shift the path", "Mirror the path horizontally",
                  "Flip the path vertically", "Rotate the path", "Scale the path"}) +
             of("radio button", {"Straight lines", "Smooth curve"}) + of("check box", {"Closed"}) +
             of("spin button", {"X:", "Y:", "sp:", "Precision:"}),
         clickIt("Path Properties", "push button", "OK")},
        {"Script Properties", findIt("scr_go"),
         buttons({"OK, Save changes", "Print the script", "Search for a particular string",
                  "Replace a string with another string", "Go to a given line", "Check the script for syntax errors"}),
         clickIt("Script Properties", "push button", "OK, Save changes")},
        {"Font Properties", findIt("fnt_main"),
         buttons({"Normal", "All", "Digits", "Letters", "OK"}) + of("check box", {"Bold", "Italic"}) +
             of("spin button", {"Size:"}),
         clickIt("Font Properties", "push button", "OK")},
        {"Time Line Properties", findIt("tml_wave"),
         buttons({"Add", "Change", "Delete", "Duplicate", "Shift", "Merge", "Clear", "OK"}) +
             of("list", {"Moments", "Actions"}),
         clickIt("Time Line Properties", "push button", "OK"), true, true,
         // Where the area has room, the window opens at 741 x 383 with its panel of the name
         // and the buttons 200 pixels wide.
         [](CEditorUser& user, const RWorkPlace& place) {
             // At the default size the actions get the width that shows the picture and 25
             // characters of a text.
             if (!place.large) {
                 EXPECT_GE(user.see("Time Line Properties", "list", "Actions").width, 190);
             }
             if (!place.large) return;
             EXPECT_GE(place.window.width, 741);
             EXPECT_GE(place.window.height, 383);
             EXPECT_GE(user.see("Time Line Properties", "push button", "Add").width, 190);
         }},
        {"Object Properties", findIt("obj_ball"),
         buttons({"New", "Show Information", "OK", "Add Event", "Delete", "Change"}) +
             of("check box", {"Visible", "Solid", "Persistent"}) + of("spin button", {"Depth:"}) +
             of("list", {"Events", "Actions"}),
         clickIt("Object Properties", "push button", "OK"), true, true,
         // In a main window of the screen's size every event's name and every action's text
         // shows whole.
         [](CEditorUser& user, const RWorkPlace& place) {
             // At the default size the actions get the width that shows the picture and 25
             // characters of a text.
             if (!place.large) {
                 EXPECT_GE(user.see("Object Properties", "list", "Actions").width, 190);
             }
             if (!place.large) return;
             checkLinesWhole(user, "Object Properties", "Events");
             checkLinesWhole(user, "Object Properties", "Actions");
         }},
        {"Event Selector", then(findIt("obj_ball"), clickIt("Object Properties", "push button", "Add Event")),
         buttons({"Create", "Destroy", "Alarm", "Step", "Collision", "Keyboard", "Mouse", "Other", "Draw", "Key Press",
                  "Key Release", "Cancel"}),
         then(clickIt("Event Selector", "push button", "Cancel"), clickIt("Object Properties", "push button", "OK")),
         false},
        {"Room Properties", findIt("rm_one"),
         buttons({"Close the form, saving the changes", "Undo the last change in the room",
                  "Clear all instances from the room", "Shift all instances by a given amount"}) +
             of("page tab", {"objects", "settings", "tiles", "backgrounds", "views"}),
         clickIt("Room Properties", "push button", "Close the form, saving the changes"), true, false,
         [](CEditorUser& user, const RWorkPlace& place) {
             checkRoomShown(user, place.large);
             checkTabsWhole(user, CEditorUser::kMainTitle, "Room Properties");
             // The room is the work: the window opens at the area's size.
             EXPECT_GE(place.window.width, place.area.width - 16);
             EXPECT_GE(place.window.height, place.area.height - 16);
         }},
        {"Game Information", keys(XK_Control_L, XK_Alt_L, XK_i),
         buttons({"Close saving changes", "Options", "Print"}),
         clickIt("Game Information", "push button", "Close saving changes")},
        {"Information about: obj_ball", then(findIt("obj_ball"), clickIt("Object Properties", "push button", "Show Information")),
         buttons({"Close the form", "Save the object information to a file", "Print the object information"}),
         then(clickIt("Information about", "push button", "Close the form"), clickIt("Object Properties", "push button", "OK")),
         true, false,
         // It opens at 476 x 547, or as large as the area where that is smaller.
         [](CEditorUser&, const RWorkPlace& place) {
             EXPECT_GE(place.window.width, std::min(476, place.area.width - 16));
             EXPECT_GE(place.window.height, std::min(547, place.area.height - 16));
         }},
        {"All Built-In Variables", then(clickIt(main, "menu item", "Scripts"), clickIt(main, "menu item", "Show Built-in Variables")),
         buttons({"Close the form", "Save the information to a file", "Print the information", "Refresh the Information"}),
         clickIt("All Built-In Variables", "push button", "Close the form")},
        {"Global Game Settings", keys(XK_Control_L, XK_Alt_L, XK_g),
         buttons({"OK", "Cancel"}) +
             of("page tab", {"Graphics", "Resolution", "Other", "Loading", "Constants", "Include", "Errors", "Info"}),
         clickIt("Global Game Settings", "push button", "Cancel"), false, false,
         [](CEditorUser& user, const RWorkPlace&) { checkTabsWhole(user, "Global Game Settings", "Global Game Settings"); }},
        {"Preferences", then(clickIt(main, "menu item", "Velmora"), clickIt(main, "menu item", "Preferences...")),
         buttons({"OK", "Cancel"}) +
             of("page tab", {"General", "Forms", "Scripts and Code", "Colors", "Image Editor", "Sound Editor"}),
         clickIt("Preferences", "push button", "Cancel"), false, false,
         [](CEditorUser& user, const RWorkPlace&) { checkTabsWhole(user, "Preferences", "Preferences"); }},
        {"Extension Packages", keys(XK_Control_L, XK_Alt_L, XK_e), buttons({"Install", "OK"}),
         clickIt("Extension Packages", "push button", "OK"), false},
        {"Sprite Editor", then(findIt("spr_ball"), clickIt("Sprite Properties", "push button", "Edit Sprite")),
         buttons({"Close saving changes", "New", "Add from File", "Save as Gif", "Undo", "Cut", "Copy", "Edit"}),
         then(clickIt("Sprite Editor", "push button", "Close saving changes"), clickIt("Sprite Properties", "push button", "OK")),
         false},
        {"Image Editor", then(findIt("bck_sky"), clickIt("Background Properties", "push button", "Edit Background")),
         buttons({"OK", "New", "Copy"}) + of("check box", {"Paint", "Pick", "Fill", "Line", "Rectangle", "Ellipse",
                                                          "Rounded", "Spray", "Text", "Select"}),
         then(clickIt("Image Editor", "push button", "OK"), clickIt("Background Properties", "push button", "OK")), false},
    };
}

// A control the user can work: showing, at least 12 x 12 pixels, inside its window, and the
// one a click at its centre reaches (for a list, the list or one of its lines).
void checkWorkable(CEditorUser& user, const std::string& caption, const RControl& window, const RControl& control)
{
    EXPECT_GE(control.width, 12);
    EXPECT_GE(control.height, 12);
    EXPECT_TRUE(control.inside(window)) << control.x << "," << control.y << " " << control.width << "x" << control.height;
    const std::optional<RControl> reached = user.screen.at(caption, control.centreX(), control.centreY());
    const bool itsLine = reached && control.role == "list" && reached->role == "list item" && reached->inside(control);
    EXPECT_TRUE(reached && (itsLine || (reached->role == control.role && reached->name == control.name)))
        << "a click reaches " << (reached ? reached->role + " '" + reached->name + "'" : "nothing");
}

// Each page of the action palette, chosen by its tab, shows every button of its grid whole,
// scrolled to where the page is too tall for the window.
void checkPalette(CEditorUser& user, const std::string& caption, const RControl& window)
{
    for (const std::string& page : kPalettePages) {
        SCOPED_TRACE("palette page " + page);
        user.click(caption, "page tab", page);
        const RControl shown = user.see(caption, "filler", page);
        std::set<std::string> buttons, seen;
        std::optional<RControl> scroll;
        for (const RControl& c : user.screen.below(caption, "filler", page, true))
            if (c.role == "filler" && !c.name.empty()) buttons.insert(c.name);
        for (const RControl& c : user.screen.below(caption, "filler", page, false))
            if (c.role == "scroll bar" && c.height > c.width) scroll = c;
        std::vector<double> places = {0};
        if (scroll) {
            if (const auto range = user.screen.range(caption, *scroll)) places = {range->first, range->second};
        }
        for (const double place : places) {
            if (scroll) {
                ASSERT_TRUE(user.screen.setValue(caption, *scroll, place));
            }
            for (const RControl& c : user.screen.below(caption, "filler", page, false)) {
                if (c.role != "filler" || c.name.empty() || seen.contains(c.name)) continue;
                const RControl area{"", "", shown.x, shown.y, shown.width - (scroll ? scroll->width : 0), shown.height};
                if (!c.inside(area)) continue;
                SCOPED_TRACE("button '" + c.name + "'");
                seen.insert(c.name);
                checkWorkable(user, caption, window, c);
            }
        }
        EXPECT_FALSE(buttons.empty());
        EXPECT_EQ(seen, buttons);
    }
}

// Every window at the main window's size: inside the main window's area, every control
// showing, at least 12 x 12 pixels, inside its window, and the one a click at its centre
// reaches. The action palettes show every page and every button of a page, and each window
// leaves its work the room it needs. LARGE: the main window has the screen's size.
void checkEveryWindow(CEditorUser& user, bool large)
{
    const std::string main(CEditorUser::kMainTitle);
    const std::optional<RControl> area = user.screen.waitFor(main, "layered pane", "");
    ASSERT_TRUE(area) << user.screen.describe(main);
    for (const RWindowRow& row : everyWindow()) {
        SCOPED_TRACE(row.caption);
        row.open(user);
        if (testing::Test::HasFatalFailure()) return;
        const RControl window = user.see(row.caption, row.inner ? "frame" : "dialog", row.caption);
        EXPECT_TRUE(window.inside(row.inner ? *area : RControl{"", "", 0, 0, 1024, 768}))
            << window.x << "," << window.y << " " << window.width << "x" << window.height;
        std::vector<std::pair<std::string, std::string>> wanted = row.controls;
        const std::vector<RControl> shown = user.screen.controls(row.caption);
        for (const auto& [role, name] : wanted) {
            SCOPED_TRACE(role + " '" + name + "'");
            const auto it = std::find_if(shown.begin(), shown.end(),
                                         [&](const RControl& c) { return c.role == role && c.name == name; });
            if (it == shown.end()) {
                ADD_FAILURE() << "not showing";
                continue;
            }
            checkWorkable(user, row.caption, window, *it);
        }
        if (row.palette) checkPalette(user, row.caption, window);
        if (row.work) row.work(user, {window, *area, large});
        row.close(user);
        EXPECT_TRUE(user.screen.waitUntil([&] { return user.screen.controls(row.caption).empty(); }))
            << "still open; showing:\n" << user.screen.describe();
    }
}

// The captions of the controls NAMED (role and name) in the window WINDOW show whole: none
// ends in the dots of a shortened caption or runs into its control's right edge.
void checkCaptionsWhole(CEditorUser& user, const std::string& window,
                        const std::vector<std::pair<std::string, std::string>>& named)
{
    std::vector<RControl> controls;
    for (const auto& [role, name] : named) controls.push_back(user.see(window, role, name));
    if (testing::Test::HasFailure()) return;
    std::string cut;
    const bool whole = pictureShows(user, CEditorUser::kMainTitle, [&](const common::CBitmap& picture, int left, int top) {
        cut.clear();
        for (const RControl& control : controls) {
            const RControl at = inPicture(control, left, top);
            const int right = at.x + at.width;
            const int last = lastInk(picture, at.x + 2, right - 1, at.y + 2, at.y + at.height - 2, right - 2);
            if (last < at.x + 2 || last > right - 5 || shortened(picture, at)) cut += " '" + control.name + "'";
        }
        return cut.empty();
    });
    EXPECT_TRUE(whole) << "cut:" << cut;
}

// No two of the controls NAMED (role and name) in the window WINDOW overlap.
void checkApart(CEditorUser& user, const std::string& window, const std::vector<std::pair<std::string, std::string>>& named)
{
    std::vector<RControl> controls;
    for (const auto& [role, name] : named) controls.push_back(user.see(window, role, name));
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const RControl &a = controls[i], &b = controls[j];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "'" << a.name << "' overlaps '" << b.name << "'";
        }
}

// A new object's window, opened by OPEN: its sprite box (and in advanced mode its parent and
// mask boxes) says whole what it says, its buttons whole and apart, and so again once a
// sprite is chosen from the box's menu; OK closes it.
void checkNewObject(CEditorUser& user, const std::function<void(CEditorUser&)>& open, bool advanced)
{
    const std::string caption = "Object Properties";
    open(user);
    const RControl window = user.see(caption, "frame", caption);
    // Each box is named by what it says, shortened as it shows.
    std::vector<std::pair<std::string, std::string>> boxes = {{"push button", "<no sprite>"}};
    if (advanced)
        boxes = boxes + std::vector<std::pair<std::string, std::string>>{{"push button", "<no parent>"},
                                                                        {"push button", "<same as sprite>"}};
    const auto buttonsNow = [](bool withEdit) {
        std::vector<std::pair<std::string, std::string>> list = {
            {"push button", "New"}, {"push button", "OK"}, {"push button", "Add Event"},
            {"push button", "Delete"}, {"push button", "Change"}};
        if (withEdit) list.emplace_back("push button", "Edit");
        return list;
    };
    for (const auto& [role, name] : boxes + buttonsNow(false)) {
        SCOPED_TRACE(role + " '" + name + "'");
        checkWorkable(user, caption, window, user.see(caption, role, name));
    }
    checkCaptionsWhole(user, caption, boxes + buttonsNow(false));
    checkApart(user, caption, boxes + buttonsNow(false));
    // The sprite chosen: its name and Edit whole too.
    user.click(caption, "push button", "<no sprite>");
    user.click("", "menu item", "spr_ball");
    boxes[0] = {"push button", "spr_ball"};
    for (const auto& [role, name] : boxes + buttonsNow(true)) {
        SCOPED_TRACE(role + " '" + name + "'");
        checkWorkable(user, caption, window, user.see(caption, role, name));
    }
    checkCaptionsWhole(user, caption, boxes + buttonsNow(true));
    checkApart(user, caption, boxes + buttonsNow(true));
    user.click(caption, "push button", "OK");
    EXPECT_TRUE(user.screen.waitUntil([&] { return user.screen.controls(caption).empty(); }))
        << "still open; showing:\n" << user.screen.describe();
}

// And a new object's window, made by Create Object in advanced mode and by Ctrl+Alt+O in
// simple mode, lays out whole as a reopened one does.
TEST_F(EditorUser, EveryWindowIsWholeAtTheDefaultSize)
{
    answeredTheFirstQuestion();
    const std::string project = writeEveryKind(games / "Every.vlk");
    {
        CEditorUser user(games.path(), {project});
        ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Every.vlk")) << user.program.output();
        checkEveryWindow(user, false);
        SCOPED_TRACE("a new object, advanced mode");
        checkNewObject(user, clickIt(std::string(CEditorUser::kMainTitle), "push button", "Create an object"), true);
        user.chord(XK_Control_L, XK_q);
        user.click("", "push button", "No");
        EXPECT_EQ(user.finish(), 0) << user.program.output();
    }
    SCOPED_TRACE("a new object, simple mode");
    answeredTheFirstQuestion(false);
    CEditorUser user(games.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X (Simple Mode): Every.vlk")) << user.program.output();
    checkNewObject(user, keys(XK_Control_L, XK_Alt_L, XK_o), false);
    user.chord(XK_Control_L, XK_q);
    user.click("", "push button", "No");
    EXPECT_EQ(user.finish(), 0) << user.program.output();
}

// And a new object's window, as at the default size.
TEST_F(EditorUser, EveryWindowIsWholeInAMainWindowOfTheScreensSize)
{
    answeredTheFirstQuestion();
    mainWindowOfTheScreensSize();
    const std::string project = writeEveryKind(games / "Every.vlk");
    CEditorUser user(games.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Every.vlk")) << user.program.output();
    checkEveryWindow(user, true);
    SCOPED_TRACE("a new object");
    checkNewObject(user, clickIt(std::string(CEditorUser::kMainTitle), "push button", "Create an object"), true);
}

// In simple mode too the room editor leaves a new room (640 x 480) most of its width, at the
// default size and in a main window of the screen's size, with its three tabs whole.
TEST_F(EditorUser, ANewRoomGetsTheRoomInSimpleMode)
{
    answeredTheFirstQuestion(false);
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "1024 x 768" : "780 x 560");
        if (large) mainWindowOfTheScreensSize();
        CEditorUser user(games.path(), {});
        ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X (Simple Mode): <new game>")) << user.program.output();
        user.click(CEditorUser::kMainTitle, "push button", "Create a room");
        checkRoomShown(user, large);
        checkTabsWhole(user, CEditorUser::kMainTitle, "Room Properties");
        // The settings tab shows every field of simple mode.
        user.click("Room Properties", "page tab", "settings");
        const RControl window = user.see("Room Properties", "frame", "Room Properties");
        for (const auto& [role, name] : of("text", {"Name:", "Caption for the room :"}) +
                                            of("spin button", {"Width:", "Height:", "Speed:"})) {
            SCOPED_TRACE(role + " '" + name + "'");
            checkWorkable(user, "Room Properties", window, user.see("Room Properties", role, name));
        }
        user.click("Room Properties", "page tab", "objects");
        user.click("Room Properties", "push button", "Close the form, saving the changes");
        ASSERT_TRUE(user.program.returnTo(CEditorUser::kMainTitle));
        user.chord(XK_Control_L, XK_q);
        user.click("", "push button", "No");
        EXPECT_EQ(user.finish(), 0) << user.program.output();
    }
}

// A game made from nothing, as a new user makes it: a sprite named by typing as its window
// opens (the name it was given selected) and loaded from a PNG through Load Sprite's file
// dialog; an object with that sprite whose create event starts it moving right (a palette
// button dragged onto the actions, its argument dialog filled in) and whose step event stops
// it at x 96 and says so in the caption ("Execute code", clicked in with the right button); a sound loaded through Load Sound's dialog; a room with the
// object placed by a click. F5 plays the game as made; Escape brings the editor back;
// Ctrl+S saves through its dialog and Ctrl+Q quits; started again, the editor opens the
// project, whose game plays the same.
TEST_F(EditorUser, AGameFromNothing)
{
    // Red, but for the corner pixel whose colour the sprite takes as its transparent one.
    std::vector<std::uint32_t> red(256, 0xFFFF0000);
    red[15 * 16] = 0xFF000000;
    const std::string picture =
        testing_support::fileWith(games / "ball.png", testing_support::makeQtPicture("png", 16, 16, red));
    const std::string sound = games / "beep.wav";
    ASSERT_TRUE(testing_support::writeFile(sound, testing_support::makeWav(22050, 1, 16, 2205)));
    const std::string project = games / "Made.vlk";
    const std::string main(CEditorUser::kMainTitle);
    {
        CEditorUser user(games.path(), {});
        ASSERT_TRUE(user.program.started());
        // The first question: simple or advanced mode; this user takes advanced.
        user.click("Velmora", "push button", "Yes");
        ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: <new game>")) << user.program.output();
        const unsigned long mainWindow = user.program.window();

        // The sprite, named as it opens (what is typed first replaces the name it was given),
        // from the picture file.
        user.click(main, "push button", "Create a sprite");
        user.see("Sprite Properties", "push button", "Load Sprite");
        user.program.type("spr_ball");
        user.click("Sprite Properties", "push button", "Load Sprite");
        user.chooseFile(picture);
        user.see("Sprite Properties", "label", "Width: 16");
        user.click("Sprite Properties", "push button", "OK");

        // The object.
        user.click(main, "push button", "Create an object");
        user.click("Object Properties", "push button", " Sprite ");
        user.click("", "menu item", "spr_ball");
        user.see("Object Properties", "push button", "spr_ball");
        // Create: start moving right at speed 2, dragged from the palette; the dialog offers
        // right.
        user.click("Object Properties", "push button", "Add Event");
        user.click("Event Selector", "push button", "Create");
        user.see("Object Properties", "list item", "Create");
        user.click("Object Properties", "page tab", "move");
        user.drag("Object Properties", "filler", "Move", "list", "Actions");
        user.see("Move", "check box", "right");
        user.typeInto("Move", "text", "Speed:", "2");
        user.click("Move", "push button", "OK");
        // Step: stop at 96 and say so.
        user.click("Object Properties", "push button", "Add Event");
        user.click("Event Selector", "push button", "Step");
        user.click("", "menu item", "Step");
        user.see("Object Properties", "list item", " Step");
        user.click("Object Properties", "page tab", "control");
        user.click("Object Properties", "filler", "Execute code", 3);
        user.see("Execute code", "dialog", "Execute code");
        user.program.type("if (x >= 96) { speed = 0; window_set_caption(\"arrived \" + string(x)); }");
        user.click("Execute code", "push button", "OK, Save changes");
        user.click("Object Properties", "push button", "OK");

        // The sound.
        user.click(main, "push button", "Create a sound");
        user.click("Sound Properties", "push button", "Load Sound");
        user.chooseFile(sound);
        user.click("Sound Properties", "push button", "OK");

        // The room, with the object placed at (32, 32) by a click on the grid of 16.
        user.click(main, "push button", "Create a room");
        const RControl room = user.see("Room Properties", "filler", "Room");
        user.program.clickOnScreen(room.x + 40, room.y + 40);
        user.click("Room Properties", "push button", "Close the form, saving the changes");

        // F5: the game plays as made, and Escape brings the editor back.
        ASSERT_FALSE(HasFailure());
        user.chord(0, XK_F5);
        ASSERT_TRUE(user.program.waitForTitle("arrived 96")) << user.program.output();
        // The sprite stands at x 96, where the move ended; the room shows left of it.
        EXPECT_TRUE(user.program.waitForPicture([](const common::CBitmap& shown) {
            return !shown.empty() && shown.rgbAt(104, 40) == 0xFF0000u && shown.rgbAt(80, 40) != 0xFF0000u;
        }));
        user.chord(0, XK_Escape);
        user.program.useWindow(mainWindow);
        ASSERT_TRUE(user.program.waitForMapping(true)) << user.program.output();
        ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();

        // Ctrl+S asks where to save the new game; Ctrl+Q ends the editor.
        user.chord(XK_Control_L, XK_s);
        user.chooseFile(project);
        ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Made.vlk")) << user.program.output();
        user.chord(XK_Control_L, XK_q);
        EXPECT_EQ(user.finish(), 0) << user.program.output();
    }

    // Started again with the project, the editor plays the same game.
    {
        CEditorUser user(games.path(), {project});
        ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Made.vlk")) << user.program.output();
        const unsigned long mainWindow = user.program.window();
        user.chord(0, XK_F5);
        ASSERT_TRUE(user.program.waitForTitle("arrived 96")) << user.program.output();
        user.chord(0, XK_Escape);
        user.program.useWindow(mainWindow);
        ASSERT_TRUE(user.program.waitForMapping(true)) << user.program.output();
        user.chord(XK_Control_L, XK_q);
        EXPECT_EQ(user.finish(), 0) << user.program.output();
    }
    ASSERT_TRUE(RESOURCE_LOAD(project));
    ASSERT_TRUE(SPRITE_EXISTS(0));
    EXPECT_EQ(SPRITE_NAME(0), "spr_ball");
    EXPECT_EQ(SPRITE_DATA(0)->W, 16);
    ASSERT_TRUE(SOUND_EXISTS(0));
    ASSERT_TRUE(OBJECT_EXISTS(0));
    EXPECT_EQ(OBJECT_DATA(0)->O_SPRITEINDEX, 0);
    ASSERT_TRUE(ROOM_EXISTS(0));
    ASSERT_EQ(ROOM_DATA(0)->R_NUMB, 1);
    EXPECT_EQ(ROOM_DATA(0)->R_INSTANCE[0].X, 32);
    EXPECT_EQ(ROOM_DATA(0)->R_INSTANCE[0].Y, 32);
}

// The editing preferences of Scripts and Code, set in the Preferences window, act in the
// script window opened next: with an indent amount of 2, no automatic indentation, smart
// tabs, undo not grouped and one step of undo, a new line starts at the margin, Tab goes
// to the indent of the line above and then to the next multiple of 2, and two undos take
// back one typed letter.
TEST_F(EditorUser, TheCodeEditorPreferencesActInTheScriptWindow)
{
    answeredTheFirstQuestion();
    const std::string project = writeEveryKind(games / "Every.vlk");
    const std::string main(CEditorUser::kMainTitle);
    CEditorUser user(games.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Every.vlk")) << user.program.output();
    user.click(main, "menu item", "Velmora");
    user.click(main, "menu item", "Preferences...");
    user.click("Preferences", "page tab", "Scripts and Code");
    user.typeInto("Preferences", "spin button", "Number of undo:", "1");
    user.typeInto("Preferences", "spin button", "Indent amount:", "2");
    user.click("Preferences", "check box", "Group undo operations");
    user.click("Preferences", "check box", "Automatic indentation");
    user.click("Preferences", "check box", "Smart tabs");
    user.click("Preferences", "push button", "OK");
    EXPECT_TRUE(user.screen.waitUntil([&] { return !user.screen.find("Preferences", "dialog", "Preferences"); }))
        << user.screen.describe();
    ASSERT_FALSE(HasFailure());

    user.findResource("scr_go");
    const RControl text = user.see("Script Properties", "text", "");
    user.program.clickOnScreen(text.centreX(), text.centreY());
    user.chord(XK_Control_L, XK_a);
    user.program.type("  x = 1;");
    user.chord(0, XK_Return);
    user.chord(0, XK_Tab);
    user.program.type("yz");
    user.chord(XK_Control_L, XK_z);
    user.chord(XK_Control_L, XK_z);
    user.chord(0, XK_Tab);
    user.program.type("w");
    user.click("Script Properties", "push button", "OK, Save changes");
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.chord(XK_Control_L, XK_s);
    user.chord(XK_Control_L, XK_q);
    EXPECT_EQ(user.finish(), 0) << user.program.output();

    ASSERT_TRUE(RESOURCE_LOAD(project));
    ASSERT_TRUE(SCRIPT_EXISTS(0));
    EXPECT_EQ(SCRIPT_DATA(0)->S_TEXT, "  x = 1;\n  y w");
}

// The spin button a user finds right of the label CAPTION in WINDOW, on its row.
std::optional<RControl> fieldBeside(CEditorUser& user, std::string_view window, std::string_view caption)
{
    const std::optional<RControl> label = user.screen.find(window, "label", caption);
    if (!label) return std::nullopt;
    std::optional<RControl> field;
    for (const RControl& c : user.screen.controls(window))
        if (c.role == "spin button" && c.x >= label->x + label->width && std::abs(c.centreY() - label->centreY()) <= 4 &&
            (!field || c.x < field->x))
            field = c;
    return field;
}

// Every value of a view, for comparing.
std::vector<std::int32_t> valuesOf(const RView& view)
{
    return {view.VISIBLE, view.XVIEW, view.YVIEW,   view.WVIEW,   view.HVIEW,  view.XPORT, view.YPORT,
            view.WPORT,   view.HPORT, view.HBORDER, view.VBORDER, view.HSPEED, view.VSPEED, view.INDEX};
}

// The wheel turned over the room window's views page to scroll it, with the pointer over
// Hbor: the page scrolls Hbor away under the pointer, and Hbor keeps its 32. Clicked into,
// Hbor takes the wheel, and the page stays. Saved, the views hold that one change and no
// other.
TEST_F(EditorUser, TheWheelScrollsTheViewsPageOverHborAndChangesItOnlyOnceClickedInto)
{
    answeredTheFirstQuestion();
    const std::string project = writeEveryKind(games / "Every.vlk");
    ASSERT_TRUE(RESOURCE_LOAD(project));
    std::vector<std::vector<std::int32_t>> views;
    for (std::int32_t i = 0; i < ROOM_VIEWS; ++i) {
        RView view;
        ROOM_DATA(0)->GETVIEW(i, view);
        views.push_back(valuesOf(view));
    }
    ASSERT_EQ(views[0][9], 32);
    views[0][9] = 33;
    RESOURCE_INIT();

    const std::string window = "Room Properties";
    CEditorUser user(games.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Every.vlk")) << user.program.output();
    user.findResource("rm_one");
    user.click(window, "page tab", "views");
    // The page's bar: the page stands left of the room, whose bar is the other upright one.
    std::optional<RControl> bar, hbor;
    ASSERT_TRUE(user.screen.waitUntil([&] {
        bar.reset();
        for (const RControl& c : user.screen.controls(window))
            if (c.role == "scroll bar" && c.height > c.width && (!bar || c.x < bar->x)) bar = c;
        hbor = fieldBeside(user, window, "Hbor:");
        return bar && hbor;
    })) << user.screen.describe(window);
    const auto range = user.screen.range(window, *bar);
    ASSERT_TRUE(range);
    const auto scrolled = [&] { return user.screen.valueNow(window, *bar); };
    const auto hborNow = [&] {
        hbor = fieldBeside(user, window, "Hbor:");
        return hbor ? user.screen.valueNow(window, *hbor) : std::nullopt;
    };
    // The page scrolled to a notch short of its end, with Hbor whole on it.
    const double near = std::max(range->first, range->second - 20);
    ASSERT_LT(near, range->second);
    ASSERT_TRUE(user.screen.setValue(window, *bar, near));
    ASSERT_TRUE(user.screen.waitUntil([&] { return scrolled() == near && hborNow(); }));
    ASSERT_GE(hbor->y, bar->y);
    ASSERT_LE(hbor->y + hbor->height, bar->y + bar->height);
    ASSERT_EQ(hborNow(), 32.0);

    // A notch down with the pointer over Hbor: the page scrolls to its end, or Hbor changes.
    const RControl before = *hbor;
    user.program.pointAt(before.centreX(), before.centreY());
    user.program.button(5, true);
    user.program.button(5, false);
    std::optional<double> value;
    EXPECT_TRUE(user.screen.waitUntil([&] { return (value = hborNow()) && (*value != 32.0 || scrolled() != near); }))
        << user.screen.describe(window);
    EXPECT_EQ(value, 32.0);
    EXPECT_EQ(scrolled(), range->second);

    // Clicked into, Hbor goes up by one with a notch up, and the page stays.
    ASSERT_TRUE(hborNow());
    user.program.clickOnScreen(hbor->centreX(), hbor->centreY());
    user.program.button(4, true);
    user.program.button(4, false);
    EXPECT_TRUE(user.screen.waitUntil([&] { return (value = hborNow()) && *value != 32.0; }))
        << user.screen.describe(window);
    EXPECT_EQ(value, 33.0);
    EXPECT_EQ(scrolled(), range->second);

    user.click(window, "push button", "Close the form, saving the changes");
    ASSERT_TRUE(user.program.returnTo(CEditorUser::kMainTitle)) << user.program.output();
    user.chord(XK_Control_L, XK_s);
    user.chord(XK_Control_L, XK_q);
    EXPECT_EQ(user.finish(), 0) << user.program.output();
    ASSERT_TRUE(RESOURCE_LOAD(project));
    for (std::int32_t i = 0; i < ROOM_VIEWS; ++i) {
        RView view;
        ROOM_DATA(0)->GETVIEW(i, view);
        EXPECT_EQ(valuesOf(view), views[std::size_t(i)]) << "view " << i;
    }
}

// The road that once wiped the game information: with the main window at the screen's size,
// the demo's sprite, object (maximised), script and room opened by Find Resource and closed
// with their OK buttons; F5 and Escape in the game. The information the editor then shows,
// closed saving its changes and saved with the game, is the demo's own.
TEST_F(EditorUser, ATestRunAfterAMaximisedWindowKeepsTheGameInformation)
{
    answeredTheFirstQuestion();
    mainWindowOfTheScreensSize();
    const std::string made = games / "made";
    ASSERT_EQ(demo::writeDemo(VELMORA_EDITOR_FOLDER, made), "");
    const std::string project = games / "Demo.vlk";
    fs::copy_file(demo::projectPath(made), project);
    ASSERT_TRUE(RESOURCE_LOAD(project));
    const std::string information = HELP_SETTINGS.text;
    ASSERT_FALSE(information.empty());
    RESOURCE_INIT();

    const std::string main(CEditorUser::kMainTitle);
    CEditorUser user(games.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Demo.vlk")) << user.program.output();
    const unsigned long mainWindow = user.program.window();
    user.findResource("spr_player_right");
    user.click("Sprite Properties", "push button", "OK");
    user.findResource("obj_player");
    // Maximised with a double click on its title bar, the top of its frame.
    const RControl object = user.see("Object Properties", "frame", "Object Properties");
    user.program.clickOnScreen(object.x + object.width / 2, object.y + 8, 1);
    user.program.clickOnScreen(object.x + object.width / 2, object.y + 8, 1);
    EXPECT_TRUE(user.screen.waitUntil([&] {
        const auto shown = user.screen.find("Object Properties", "frame", "Object Properties");
        return shown && shown->width > object.width;
    }));
    user.click("Object Properties", "push button", "OK");
    user.findResource("scr_burst");
    user.click("Script Properties", "push button", "OK, Save changes");
    user.findResource("rm_level");
    user.click("Room Properties", "push button", "Close the form, saving the changes");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();

    user.chord(0, XK_F5);
    ASSERT_TRUE(user.program.waitForMapping(false)) << user.program.output();
    ASSERT_TRUE(user.program.waitForTitle(demo::kTitleCaption)) << user.program.output();
    user.chord(0, XK_Escape);
    user.program.useWindow(mainWindow);
    ASSERT_TRUE(user.program.waitForMapping(true)) << user.program.output();

    // The information window stayed hidden all along (it showed itself, maximised, when the
    // room's window closed after the maximised object's); opened by the toolbar and closed
    // saving its changes, it writes back the game's own text.
    EXPECT_FALSE(user.screen.find("", "frame", "Game Information")) << user.screen.describe();
    user.click(main, "push button", "Change the game information");
    user.click("Game Information", "push button", "Close saving changes");
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.chord(XK_Control_L, XK_s);
    user.chord(XK_Control_L, XK_q);
    EXPECT_EQ(user.finish(), 0) << user.program.output();

    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(HELP_SETTINGS.text, information);
}

// The message box that says TEXT shows; its OK closes it.
void closeTheBoxThatSays(CEditorUser& user, const std::string& text)
{
    const auto says = [&](const RControl& c) { return c.role == "label" && c.name == text; };
    EXPECT_TRUE(user.screen.waitUntil([&] {
        const std::vector<RControl> shown = user.screen.controls("");
        return std::any_of(shown.begin(), shown.end(), says);
    })) << user.screen.describe() << user.program.output();
    user.click("", "push button", "OK");
    EXPECT_TRUE(user.screen.waitUntil([&] {
        const std::vector<RControl> shown = user.screen.controls("");
        return std::none_of(shown.begin(), shown.end(), says);
    })) << user.screen.describe();
}

// F5 on a game whose code does not compile: the runner stops, and the editor, back again,
// shows the runner's error text: what failed to compile first, with the action, event and
// object it is in, then the line of code on a line of its own, the position and the error, and none of the compiler's notes of its own
// steps.
TEST_F(EditorUser, ATestRunThatCannotCompileSaysWhy)
{
    answeredTheFirstQuestion();
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT), "obj_broken");
    testing_support::addCodeAction(*OBJECT_DATA(0)->GETEVENTDIRECT(0, 0), "x = ;");
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "rm_one");
    ROOM_DATA(0)->ADD(32, 32, 0);
    const std::string project = games / "Broken.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));
    RESOURCE_INIT();

    const std::string main(CEditorUser::kMainTitle);
    CEditorUser user(games.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Broken.vlk")) << user.program.output();
    user.chord(0, XK_F5);
    closeTheBoxThatSays(user, "COMPILATION ERROR in code action.\naction number 1\nof Create Event\n"
                              "for object obj_broken\nError in code at line 1:\n   x = ;\n\n"
                              "at position 5: Unexpected symbol in expression.\n"
                              "Failed to compile the actions in the objects.");
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.chord(XK_Control_L, XK_q);
    EXPECT_TRUE(user.screen.waitUntil([&] { return user.screen.topWindows().empty(); })) << user.screen.describe();
    EXPECT_EQ(user.finish(), 0) << user.program.output();
}

// Ctrl+Q with a change unsaved asks about it: Cancel keeps the editor and the change, Yes
// saves the game and ends the editor.
TEST_F(EditorUser, CtrlQAsksAboutChangesCancelKeepsThemAndYesSavesThem)
{
    answeredTheFirstQuestion();
    const std::string project = writeEveryKind(games / "Every.vlk");
    const std::string main(CEditorUser::kMainTitle);
    CEditorUser user(games.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Every.vlk")) << user.program.output();
    user.click(main, "push button", "Create a sprite");
    user.click("Sprite Properties", "push button", "OK");
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Every.vlk*")) << user.program.output();

    user.chord(XK_Control_L, XK_q);
    user.see("", "label", "Game has been changed. Save Changes?");
    user.click("", "push button", "Cancel");
    user.screen.waitUntil([&] { return !user.screen.find("", "label", "Game has been changed. Save Changes?"); });
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.see(main, "push button", "Create a sprite");

    user.chord(XK_Control_L, XK_q);
    user.click("", "push button", "Yes");
    EXPECT_EQ(user.finish(), 0) << user.program.output();
    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_TRUE(SPRITE_EXISTS(1));
}

// An object in the next slot named NAME whose create event (or event of type EVENT, number
// 0) holds a code action of each text.
void objectWithCode(const std::string& name, const std::vector<std::string>& codes, std::int32_t event = 0)
{
    RTreeNode* node = RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_CHANGENAME(node, name);
    for (const std::string& code : codes)
        testing_support::addCodeAction(*OBJECT_DATA(RESOURCETREE_INDEX(node))->GETEVENTDIRECT(event, 0), code);
}

// A project of the objects' code and one room with an instance of the first object, saved at
// PATH.
void saveWithARoom(const std::string& path)
{
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "rm_one");
    ROOM_DATA(0)->ADD(32, 32, 0);
    ASSERT_TRUE(RESOURCE_SAVE(path));
    RESOURCE_INIT();
}

// F5 on a game with two objects of code actions, the second object's second action holding
// an error on its second line (as the code window hands code over, lines ending in line
// feeds): the box names the object, the event and the action, and shows the line and the
// position as the code window does.
TEST_F(EditorUser, ACodeErrorIsNamedByItsActionAndShownAtItsLine)
{
    answeredTheFirstQuestion();
    RESOURCE_INIT();
    objectWithCode("obj_a", {"x = 1;", "y = 2;"});
    objectWithCode("obj_b", {"speed = 0;", "hspeed = 1;\nif (x > ) { y = 1"});
    saveWithARoom(games / "Places.vlk");
    if (HasFatalFailure()) return;

    CEditorUser user(games.path(), {games / "Places.vlk"});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Places.vlk")) << user.program.output();
    user.chord(0, XK_F5);
    closeTheBoxThatSays(user, "COMPILATION ERROR in code action.\naction number 2\nof Create Event\nfor object obj_b\n"
                              "Error in code at line 2:\n   if (x > ) { y = 1\n\n"
                              "at position 9: Unexpected symbol in expression.\n"
                              "Failed to compile the actions in the objects.");
    ASSERT_TRUE(user.program.returnTo(CEditorUser::kMainTitle)) << user.program.output();
    user.chord(XK_Control_L, XK_q);
    EXPECT_EQ(user.finish(), 0) << user.program.output();
}

// F5 on a game whose step meets the same error in each of its first 25 steps, and ends in its
// 30th (its errors shown in no box, so that the game goes on): the editor, back again, lists
// the error once in "Errors of the Run" with the times it came; Open opens its code at the
// line.
TEST_F(EditorUser, ErrorsOfTheRunListAnErrorOfEveryStepOnceWithItsCount)
{
    answeredTheFirstQuestion();
    RESOURCE_INIT();
    objectWithCode("obj_steps", {"t = 0;"});
    // The standard library's Execute code, whose window Open opens.
    CAction& step = *OBJECT_DATA(0)->GETEVENTDIRECT(3, 0)->ADD(3, 107);
    step.ACT_ARGSTRING[0] = "t += 1;\nif (t <= 25) zz = nosuch + 1;\nif (t == 30) game_end();";
    step.ACT_WHO = -1;
    OPTION_SETTINGS.displayErrors = false;
    saveWithARoom(games / "Steps.vlk");
    if (HasFatalFailure()) return;

    const std::string errors = "Errors of the Run";
    const std::string place = "obj_steps, Step Event, action 1, line 2";
    CEditorUser user(games.path(), {games / "Steps.vlk"});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Steps.vlk")) << user.program.output();
    user.chord(0, XK_F5);
    user.see(errors, "table cell", place);
    user.see(errors, "table cell", "at position 19: Unknown variable nosuch");
    user.see(errors, "table cell", "25");
    const std::vector<RControl> shown = user.screen.controls(errors);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [&](const RControl& c) { return c.name == place; }), 1)
        << user.screen.describe(errors);

    user.click(errors, "table cell", place);
    user.click(errors, "push button", "Open");
    // The code window stands at line 2 of 3.
    EXPECT_TRUE(user.screen.waitUntil([&] {
        const std::vector<RControl> code = user.screen.controls("Execute code");
        return std::any_of(code.begin(), code.end(),
                           [](const RControl& c) { return c.role == "label" && c.name.starts_with("   2/3:"); });
    })) << user.screen.describe();
    user.click("Execute code", "push button", "OK, Save changes");
    user.click("Object Properties", "push button", "OK");
    user.click(errors, "push button", "Close");
    ASSERT_TRUE(user.program.returnTo(CEditorUser::kMainTitle)) << user.program.output();
    user.chord(XK_Control_L, XK_q);
    EXPECT_EQ(user.finish(), 0) << user.program.output();
}

// The code window checks what is typed once the typing pauses: the first error's place and
// message show in its status line without the check button, and the next change takes them
// away, here for good as the code is then right. Its help button opens the manual over it,
// and the manual answers the keys while the code window waits: a link followed with Tab and
// Return. The script window has the same button. (The manual is closed before the screen is
// read again: its index of every name makes reading the screen slow.)
TEST_F(EditorUser, TheCodeWindowChecksWhileTypingAndTheManualAnswersOverIt)
{
    answeredTheFirstQuestion();
    const std::string project = writeEveryKind(games / "Every.vlk");
    const std::string main(CEditorUser::kMainTitle);
    CEditorUser user(games.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Every.vlk")) << user.program.output();
    user.findResource("obj_ball");
    user.see("Object Properties", "list item", "Create");
    user.click("Object Properties", "page tab", "control");
    user.click("Object Properties", "filler", "Execute code", 3);
    user.see("Execute code", "dialog", "Execute code");
    user.program.type("x = ;");
    const std::string error = " ERROR at line 1 pos 5: Unexpected symbol in expression.";
    user.see("Execute code", "label", error);
    user.chord(0, XK_Left);
    user.program.type("1");
    EXPECT_TRUE(user.screen.waitUntil([&] { return !user.screen.find("Execute code", "label", error); }))
        << user.screen.describe("Execute code");

    // With the caret on no name, the button opens the manual's contents.
    user.chord(0, XK_End);
    user.click("Execute code", "push button", "Show the help file");
    ASSERT_TRUE(user.program.waitForTitle("Velmora Help: Contents")) << user.program.output();
    user.chord(0, XK_Tab);
    user.chord(0, XK_Return);
    ASSERT_TRUE(user.program.waitForTitle("Velmora Help: Getting started")) << user.program.output();
    // Escape closes the help window.
    user.chord(0, XK_Escape);
    ASSERT_TRUE(user.screen.waitUntil([&] { return user.screen.controls("Velmora Help").empty(); }));
    ASSERT_TRUE(user.program.returnTo("Execute code")) << user.program.output();
    user.click("Execute code", "push button", "OK, Save changes");
    user.see("Object Properties", "list item", "Execute a piece of code");
    user.click("Object Properties", "push button", "OK");

    // The caret stands on the script's first name, whose entry the button shows.
    user.findResource("scr_go");
    user.click("Script Properties", "push button", "Show the help file");
    ASSERT_TRUE(user.program.waitForTitle("Velmora Help: Function reference")) << user.program.output();
    user.program.close();
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.chord(XK_Control_L, XK_q);
    user.click("", "push button", "No");
    EXPECT_EQ(user.finish(), 0) << user.program.output();
}

// Create Executable into a folder that is not there yet makes the folder and builds the game
// in it, and says so naming the game's bundle, with a button that opens it in the desktop's
// program for folders; into a folder whose own folder is missing too, the box says what is
// wrong with the place, naming it (and none of the editor's own folders), and nothing is made.
TEST_F(EditorUser, CreateExecutableMakesANewFolderOrSaysWhatIsWrongWithThePlace)
{
    answeredTheFirstQuestion();
    const std::string project = writeEveryKind(games / "Every.vlk");
    const std::string main(CEditorUser::kMainTitle);
    // The desktop's program that opens folders notes what it was given.
    testing_support::CScratchFolder bin;
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << games / "opened.txt" << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* searched = std::getenv("PATH");
    const testing_support::CScopedEnv path{"PATH", bin.path() + ":" + (searched ? searched : "")};
    CEditorUser user(games.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Every.vlk")) << user.program.output();
    const auto createExecutable = [&](const std::string& bundle) {
        ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
        user.click(main, "menu item", "File");
        user.click(main, "menu item", "Create Executable...");
        // The dialog offers Every.app beside the project; the path typed replaces it.
        user.typeInto("", "text", "File name:", bundle);
        user.chord(0, XK_Return);
        user.screen.waitUntil([&] { return !user.screen.find("", "text", "File name:"); });
    };
    createExecutable(games / "No/Such/Every.app");
    closeTheBoxThatSays(user, "Error Creating Stand-Alone: The game's folder cannot be made, as the folder that would "
                              "hold it does not exist.\n" + games / "No/Such");
    EXPECT_FALSE(fs::exists(games / "No"));

    createExecutable(games / "New/Every.app");
    user.see("", "label", std::string(STANDALONE_CREATED) + "\n" + games / "New/Every.app");
    user.click("", "push button", "Open Folder");
    ASSERT_TRUE(user.program.waitForFile("opened.txt")) << user.program.output();
    EXPECT_EQ(testing_support::readFileText(games / "opened.txt"), games / "New/Every.app\n");
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.chord(XK_Control_L, XK_q);
    EXPECT_EQ(user.finish(), 0) << user.program.output();
    EXPECT_TRUE(fs::is_regular_file(games / "New/Every.app/Contents/Resources/Every.v70"));
    EXPECT_TRUE(fs::is_regular_file(games / "New/Every.app/Every.desktop"));
}

// After a test run the main window takes the keyboard back by itself: with the pointer away
// from it, so that only the focus brings it keys, Ctrl+Alt+F opens Find Resource.
TEST_F(EditorUser, TheMainWindowHasTheKeyboardAgainAfterATestRun)
{
    answeredTheFirstQuestion();
    RESOURCE_INIT();
    // The game's caption is set anew each step.
    objectWithCode("obj_title", {"window_set_caption(\"playing\");"}, 3);
    saveWithARoom(games / "Keys.vlk");
    if (HasFatalFailure()) return;

    const std::string main(CEditorUser::kMainTitle);
    CEditorUser user(games.path(), {games / "Keys.vlk"});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Keys.vlk")) << user.program.output();
    const unsigned long mainWindow = user.program.window();
    const RControl frame = user.see(main, "frame", "Velmora for Mac OS X: Keys.vlk");
    ASSERT_TRUE(frame.x + frame.width < 1020 || frame.y + frame.height < 764)
        << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
    user.chord(0, XK_F5);
    ASSERT_TRUE(user.program.waitForTitle("playing")) << user.program.output();
    user.chord(0, XK_Escape);
    user.program.pointAt(1022, 766);
    user.program.useWindow(mainWindow);
    ASSERT_TRUE(user.program.waitForOwnFocus()) << user.program.output();
    user.chord(XK_Control_L, XK_Alt_L, XK_f);
    ASSERT_TRUE(user.program.waitForTitle("Finding a Resource")) << user.program.output();
    user.chord(0, XK_Escape);
    ASSERT_TRUE(user.program.waitForMapping(false)) << user.program.output();
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.chord(XK_Control_L, XK_q);
    EXPECT_EQ(user.finish(), 0) << user.program.output();
}

// File > Create Executable: the dialog offers a bundle named after the project beside it,
// Return takes it, and where one stands there already the question whether to replace it is
// answered Yes. BEFOREBUILD is called just before the key that starts the build.
void createExecutable(CEditorUser& user, bool replacing, const std::function<void()>& beforeBuild = {})
{
    const std::string main(CEditorUser::kMainTitle);
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.click(main, "menu item", "File");
    user.click(main, "menu item", "Create Executable...");
    ASSERT_TRUE(user.program.waitForTitle("File name for stand alone game")) << user.program.output();
    if (replacing) {
        user.chord(0, XK_Return);
        ASSERT_TRUE(user.program.waitForTitle("Replace")) << user.program.output();
    }
    if (beforeBuild) beforeBuild();
    user.chord(0, replacing ? XK_y : XK_Return);
}

// What a user finds of a game bundle: the files it holds, and its game file.
struct RGameBundle {
    std::set<std::string> files;
    std::string game;
    bool operator==(const RGameBundle&) const = default;
};

RGameBundle bundleAt(const fs::path& bundle)
{
    RGameBundle found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(bundle, error), end; !error && it != end; it.increment(error))
        found.files.insert(it->path().lexically_relative(bundle).string());
    found.game = testing_support::readFileText(bundle / "Contents/Resources" / bundle.filename().replace_extension(".v70"));
    return found;
}

// A bundle a user can play: its game file, the runner, and what the desktop starts it by.
bool playable(const fs::path& bundle)
{
    const RGameBundle found = bundleAt(bundle);
    const std::string name = bundle.stem().string();
    return !found.game.empty() && found.files.contains("Contents/MacOS/Quon70") && found.files.contains(name) &&
           found.files.contains(name + ".desktop");
}

// The names beside the bundle NAME under which builds make a new one or set one aside.
std::set<std::string> hiddenBeside(const fs::path& folder, const std::string& name)
{
    std::set<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("." + name + ".")) hidden.insert(entry.path().filename());
    return hidden;
}

// Create Executable killed at any step of its build over an earlier game leaves that game
// whole under its name, or the new one once it stands there; a first build killed leaves
// nothing under the name. What the killed build left goes at the editor's next start or at
// the next Create Executable, and at the next start also where the build went into a folder
// other than the project's. The build is stopped at the very file it opens, on a disk of
// the test's own.
TEST_F(EditorUser, CreateExecutableKilledAtAnyStepLeavesAWholeGameAndWhatItLeftGoesLater)
{
    answeredTheFirstQuestion();
    // Room for the project, a bundle with the runner's libraries, a second one being made
    // and a third a killed build left.
    testing_support::CPrivateDisk disk(games / "disk", std::int64_t(640) << 20);
    if (!disk.mounted() || !testing_support::COpenGate(disk.path()).ready())
        GTEST_SKIP() << "no file system of the test's own here, or no watch of its openings";
    const fs::path folder = disk.path();
    const std::string project = writeEveryKind(disk / "Big.vlk");
    const fs::path bundle = folder / "Big.app";
    const std::string title = "Velmora for Mac OS X: Big.vlk";
    // The editor started on the project, and then, with nothing more than that, ended.
    const auto startAndQuit = [&](const std::function<void(CEditorUser&)>& work) {
        CEditorUser user(folder, {project});
        ASSERT_TRUE(user.program.waitForTitle(title)) << user.program.output();
        work(user);
        if (HasFatalFailure()) return;
        // The main window takes the keys once the file dialog has closed: keys given it
        // while the dialog still stands go to the dialog.
        ASSERT_TRUE(user.screen.waitUntil([&] { return !user.screen.find("", "text", "File name:"); }))
            << user.screen.describe();
        // The keys wait for a build to end.
        ASSERT_TRUE(user.program.returnTo(CEditorUser::kMainTitle)) << user.program.output();
        user.chord(XK_Control_L, XK_q);
        EXPECT_EQ(user.finish(), 0) << user.program.output();
    };
    const auto build = [&](CEditorUser& user) {
        createExecutable(user, fs::exists(bundle));
        if (testing::Test::HasFatalFailure()) return;
        closeTheBoxThatSays(user, std::string(STANDALONE_CREATED) + "\n" + bundle.string());
    };
    // First a build into a folder other than the project's, killed during the copy: what it
    // left there goes at the next start too, which opens nothing in that folder.
    const fs::path elsewhere = folder / "Elsewhere";
    fs::create_directories(elsewhere);
    std::string killed;
    {
        CEditorUser user(folder, {project});
        ASSERT_TRUE(user.program.waitForTitle(title)) << user.program.output();
        killed = std::to_string(user.program.processId());
        const std::string made = (elsewhere / (".Far.app.new" + killed)).string();
        ASSERT_TRUE(user.program.returnTo(CEditorUser::kMainTitle)) << user.program.output();
        user.click(CEditorUser::kMainTitle, "menu item", "File");
        user.click(CEditorUser::kMainTitle, "menu item", "Create Executable...");
        user.typeInto("", "text", "File name:", (elsewhere / "Far.app").string());
        testing_support::COpenGate gate(folder);
        user.chord(0, XK_Return);
        const std::string held = gate.holdAt(user.program.processId(), [&](const std::string& opened) {
            return opened.starts_with(made + "/Contents/Frameworks/");
        });
        ASSERT_FALSE(held.empty()) << user.program.output();
        ::kill(user.program.processId(), SIGKILL);
        gate.open();
        EXPECT_EQ(user.program.finish(), -1);
    }
    EXPECT_EQ(hiddenBeside(elsewhere, "Far.app"), std::set<std::string>{".Far.app.new" + killed});
    startAndQuit(build);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(playable(bundle));
    EXPECT_TRUE(fs::is_empty(elsewhere));

    using TOpened = std::function<bool(const std::string& opened, const std::string& made, const std::string& aside,
                                       const std::string& pid)>;
    struct Row {
        const char* what;
        bool earlier;         // a game stands under the name before
        TOpened killedAt;     // the opening the editor is killed in
        bool placed;          // the new game stands under the name once killed
        bool clearedByBuild;  // what it left goes at the next Create Executable, else at the next start
    };
    const TOpened copying = [](const std::string& opened, const std::string& made, const std::string&,
                               const std::string&) { return opened.starts_with(made + "/Contents/Frameworks/"); };
    const Row rows[] = {
        {"during the copy of the runner's files", true, copying, false, false},
        {"as the game file is begun",
         true,
         [](const std::string& opened, const std::string& made, const std::string&, const std::string& pid) {
             return opened == made + "/Contents/Resources/Big.v70.tmp" + pid;
         },
         false, true},
        {"after the game file, at the desktop entry",
         true,
         [](const std::string& opened, const std::string& made, const std::string&, const std::string& pid) {
             return opened == made + "/Big.desktop.tmp" + pid;
         },
         false, false},
        {"with the new game in place, the earlier one on its way out",
         true,
         [](const std::string& opened, const std::string&, const std::string& aside, const std::string&) {
             return opened == aside;
         },
         true, true},
        {"a first build, during the copy of the runner's files", false, copying, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.earlier) fs::remove_all(bundle);
        const RGameBundle before = bundleAt(bundle);
        std::string pid;
        {
            CEditorUser user(folder, {project});
            ASSERT_TRUE(user.program.waitForTitle(title)) << user.program.output();
            pid = std::to_string(user.program.processId());
            const std::string made = (folder / (".Big.app.new" + pid)).string();
            const std::string aside = (folder / (".Big.app.old" + pid)).string();
            std::optional<testing_support::COpenGate> gate;
            createExecutable(user, row.earlier, [&] { gate.emplace(folder); });
            if (HasFatalFailure()) return;
            const std::string held = gate->holdAt(user.program.processId(), [&](const std::string& opened) {
                return row.killedAt(opened, made, aside, pid);
            });
            ASSERT_FALSE(held.empty()) << user.program.output();
            ::kill(user.program.processId(), SIGKILL);
            gate->open();
            EXPECT_EQ(user.program.finish(), -1);
        }
        const RGameBundle after = bundleAt(bundle);
        if (row.placed) {
            EXPECT_TRUE(playable(bundle));
            EXPECT_EQ(after.files, before.files);
            EXPECT_EQ(hiddenBeside(folder, "Big.app"), std::set<std::string>{".Big.app.old" + pid});
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(hiddenBeside(folder, "Big.app"), std::set<std::string>{".Big.app.new" + pid});
        }
        if (row.clearedByBuild) {
            startAndQuit(build);
            EXPECT_TRUE(playable(bundle));
        } else {
            startAndQuit([](CEditorUser&) {});
            EXPECT_EQ(bundleAt(bundle), after);
        }
        EXPECT_EQ(hiddenBeside(folder, "Big.app"), std::set<std::string>{});
    }

}

// Create Executable works aside of the window's thread: while the copy of the runner's files
// waits on the disk, the main window repaints and its status line says how far the build
// has come; when the game file is begun, the copy's part is done. Let go, the build ends
// with the game whole.
TEST_F(EditorUser, CreateExecutableLeavesTheWindowRepaintingAndSaysHowFarItHasCome)
{
    answeredTheFirstQuestion();
    // No progress window over the main window: its status line alone says how far it is.
    {
        common::CSettingsStore store;
        store.openKey(PREF_CURRENTKEY, true);
        store.writeBoolean("ShowProgress", false);
    }
    testing_support::CPrivateDisk disk(games / "disk", std::int64_t(256) << 20);
    if (!disk.mounted() || !testing_support::COpenGate(disk.path()).ready())
        GTEST_SKIP() << "no file system of the test's own here, or no watch of its openings";
    const fs::path folder = disk.path();
    const std::string project = writeEveryKind(disk / "Shown.vlk");
    const std::string main(CEditorUser::kMainTitle);
    CEditorUser user(folder, {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Shown.vlk")) << user.program.output();
    std::optional<testing_support::COpenGate> gate;
    createExecutable(user, false, [&] { gate.emplace(folder); });
    if (HasFatalFailure()) return;
    const std::string pid = std::to_string(user.program.processId());
    const std::string made = (folder / (".Shown.app.new" + pid)).string();
    // The percentage the main window's status line shows, once it shows one for which
    // WANTED holds.
    const auto progressShown = [&](const std::function<bool(int)>& wanted) {
        const std::regex shown(R"(Saving Executable\.\.\. ([0-9]+)%)");
        std::string line;
        const bool seen = user.screen.waitUntil([&] {
            for (const RControl& c : user.screen.controls(main))
                if (c.role == "status bar") line = user.screen.captionNow(main, c);
            std::smatch percent;
            return std::regex_match(line, percent, shown) && wanted(std::stoi(percent[1]));
        });
        EXPECT_TRUE(seen) << line << "\n" << user.screen.describe(main) << user.program.output();
    };
    ASSERT_FALSE(gate->holdAt(user.program.processId(), [&](const std::string& opened) {
                         return opened.starts_with(made + "/Contents/Frameworks/");
                     }).empty())
        << user.program.output();
    ASSERT_TRUE(user.program.lookAt(main)) << user.program.output();
    EXPECT_FALSE(user.program.screenOfWindow().empty());
    progressShown([](int percent) { return percent < 40; });
    gate->release();
    ASSERT_FALSE(gate->holdAt(user.program.processId(), [&](const std::string& opened) {
                         return opened == made + "/Contents/Resources/Shown.v70.tmp" + pid;
                     }).empty())
        << user.program.output();
    progressShown([](int percent) { return percent == 40; });
    gate->open();
    closeTheBoxThatSays(user, std::string(STANDALONE_CREATED) + "\n" + (folder / "Shown.app").string());
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.chord(XK_Control_L, XK_q);
    EXPECT_EQ(user.finish(), 0) << user.program.output();
    EXPECT_TRUE(playable(folder / "Shown.app"));
}

// Create Executable onto a disk that fills during the copy of the runner's files says so in
// the system's words and leaves nothing under the game's name or beside it.
TEST_F(EditorUser, CreateExecutableOntoAFullDiskSaysNoSpaceIsLeft)
{
    answeredTheFirstQuestion();
    // Less than the runner's libraries take.
    testing_support::CPrivateDisk disk(games / "disk", std::int64_t(24) << 20);
    if (!disk.mounted()) GTEST_SKIP() << "no file system of the test's own here";
    const std::string project = writeEveryKind(disk / "Full.vlk");
    const std::string main(CEditorUser::kMainTitle);
    CEditorUser user(disk.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Full.vlk")) << user.program.output();
    createExecutable(user, false);
    if (HasFatalFailure()) return;
    const std::string told = "Error Creating Stand-Alone: Cannot copy the runner's file into the game (No space left on "
                             "device).\n";
    const auto says = [&](const RControl& c) { return c.role == "label" && c.name.starts_with(told); };
    EXPECT_TRUE(user.screen.waitUntil([&] {
        const std::vector<RControl> shown = user.screen.controls("");
        return std::any_of(shown.begin(), shown.end(), says);
    })) << user.screen.describe() << user.program.output();
    user.click("", "push button", "OK");
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.chord(XK_Control_L, XK_q);
    EXPECT_EQ(user.finish(), 0) << user.program.output();
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk.path())) names.insert(entry.path().filename());
    EXPECT_EQ(names, std::set<std::string>{"Full.vlk"});
}

}  // namespace

// The help window as a programmer uses it: Help > Contents with its keys, the name typed into
// Find goes to its entry letter by letter; in a script's window F1 on a name opens that name's
// entry. Where VELMORA_SHOTS names a folder, the picture of the help window having found the
// name is kept there.
TEST_F(EditorUser, TheHelpWindowFindsANameAsItIsTypedAndF1OpensTheEntryOfTheNameAtTheCaret)
{
    answeredTheFirstQuestion();
    const std::string project = writeEveryKind(games / "Every.vlk");
    const std::string main(CEditorUser::kMainTitle);
    CEditorUser user(games.path(), {project});
    ASSERT_TRUE(user.program.waitForTitle("Velmora for Mac OS X: Every.vlk")) << user.program.output();
    user.chord(XK_Control_L, XK_Shift_L, XK_h);
    ASSERT_TRUE(user.program.waitForTitle("Velmora Help: Contents")) << user.program.output();
    user.typeInto("Velmora Help", "text", "Find:", "instance_cre");
    ASSERT_TRUE(user.program.waitForTitle("Velmora Help: Function reference")) << user.program.output();
    // The index shows the name found with its group, and the Find field lies in the window.
    // (The index holds every name: reading the window through the accessibility bus takes
    // seconds, so it is read once.)
    const std::vector<RControl> shown = user.screen.controls("Velmora Help");
    const auto showing = [&](std::string_view role, std::string_view name) {
        return std::find_if(shown.begin(), shown.end(),
                            [&](const RControl& c) { return c.role == role && c.name == name; });
    };
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].name, "Velmora Help: Function reference");
    EXPECT_NE(showing("table cell", "instance_create"), shown.end());
    EXPECT_NE(showing("table cell", "Game"), shown.end());
    ASSERT_NE(showing("text", "Find:"), shown.end());
    EXPECT_TRUE(showing("text", "Find:")->inside(shown[0]));
    if (const char* shots = std::getenv("VELMORA_SHOTS"); shots && user.program.lookAt("Velmora Help")) {
        const common::CBitmap picture = user.program.picture();
        const std::vector<std::uint8_t> bmp = picture.saveBMP();
        std::ofstream(fs::path(shots) / "help-window-find.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    }

    // Closed with Ctrl+W from its Find field, the help window opens again at F1 in the
    // script's window with the caret after "y", typed at the end of the text, at the
    // variable's entry.
    ASSERT_TRUE(user.program.returnTo("Velmora Help")) << user.program.output();
    user.chord(XK_Control_L, XK_w);
    ASSERT_TRUE(user.screen.waitUntil([&] { return user.screen.controls("Velmora Help").empty(); }));
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.findResource("scr_go");
    user.click("Script Properties", "text", "");
    user.program.type(" y");
    // The status bar shows the caret after the typed "y" before F1 goes.
    user.see("Script Properties", "label", "   1/1:   9");
    user.chord(0, XK_F1);
    // The word at the caret takes the window to the reference; without one it would open at
    // the contents.
    ASSERT_TRUE(user.program.waitForTitle("Velmora Help: Function reference")) << user.program.output();
    ASSERT_TRUE(user.program.returnTo(main)) << user.program.output();
    user.chord(XK_Control_L, XK_q);
    user.click("", "push button", "No");
    EXPECT_EQ(user.finish(), 0) << user.program.output();
}
