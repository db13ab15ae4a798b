// Velmora_test.cpp: the editor program itself, run under the test display with real keys:
// it opens a project named on its command line, runs the game in the runner with F5 and
// saves with Ctrl+S, keeping the old file as its backup; it opens the demo and plays it;
// Create Executable after a test run builds the game's bundle and replaces it when chosen
// again; Help > Contents opens the manual; its settings dialog and game information window,
// opened from the menu, are saved; and Find Resource opens the windows of an object, a
// sprite, a background, a script, a room and a path, whose edits saving keeps, and the
// sprite's and background's windows open their editors; its file dialogs show over the main
// window and take a typed path; an object's actions show their pictures, and the motion
// dialog its directions; the audio library is loaded by the first sound played, not at start;
// a save without memory for its work is said and the game still kept; a command whose box
// finds no memory is said in the log and the editor goes on; an abort keeps a changed game;
// preferences the config folder refuses are said once; what killed writes left beside a
// project goes when it is opened or saved; and a save killed at any of its renames keeps
// every earlier version, which the next open puts back under its name.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Background/Background_Class.h"
#include "Demo_Project.h"
#include "Help/Help_Main.h"
#include "Library/Library_Main.h"
#include "Option/Option_Main.h"
#include "Quon70/Quon70_Player.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Main/Vorge_Recovery.h"
#include "Resource/Resource_Tree.h"
#include "Room/Room_Class.h"
#include "SDL/SDL_Logger.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Pictures.h"
#include "Support/Support_Settings.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/ChildRun.h"
#include "support/EditorActions.h"
#include "support/EditorImages.h"
#include "support/EditorTree.h"
#include "support/ChildRun.h"
#include "support/FileText.h"
#include "support/MemoryLimit.h"
#include "support/OtherUser.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"
#include "support/SoundFiles.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

// The editor as a user starts it: its own window on the test display, a store of its own.
class EditorProgram : public testing_support::CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        fs::create_directories(config);
        // The temporary folder of every program here, this test's own scratch folders too.
        fs::create_directories(games / "tmp");
        common::CSettingsStore store;
        store.openKey(PREF_CURRENTKEY, true);
        store.writeBoolean("Advanced", true);
        store.writeBoolean("HideWait", true);
        // Old temporary folders of this machine would ask about their removal.
        store.writeBoolean("RemoveTemp", false);
    }
    void TearDown() override
    {
        RESOURCE_INIT();
        CEmptyTree::TearDown();
    }

    // A game whose first room asks for a room that does not exist, then ends; saved as NAME.
    std::string writeProject(const std::string& name)
    {
        RESOURCE_INIT();
        testing_support::addMissingRoomGame();
        const std::string path = games / name;
        EXPECT_TRUE(RESOURCE_SAVE(path));
        return path;
    }
    // A game of one script, NAME with TEXT, saved as FILE; empty when it could not be saved.
    std::string scriptProject(const std::string& name, const std::string& text, const std::string& file)
    {
        RESOURCE_INIT();
        RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SCRIPTROOT, RTYPE_ITEM, KIND_SCRIPT), name);
        SCRIPT_DATA(0)->S_TEXT = text;
        const std::string path = games / file;
        return RESOURCE_SAVE(path) ? path : std::string();
    }

    testing_support::CScratchFolder games;
    const std::string config = games / "config";
    testing_support::CScopedEnv store{"VELMORA_CONFIG_DIR", config};
    // The program draws on the test display; its boxes are logged and answered by default.
    testing_support::CScopedEnv platform{"QT_QPA_PLATFORM", "xcb"};
    testing_support::CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};
    testing_support::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    // The editor's run folder, which holds its test runs' bundles while it runs.
    testing_support::CScopedEnv temp{"TMPDIR", games / "tmp"};

    // The bundle of a test run of the running editor, named NAME (as "Rooms.app").
    fs::path testBundle(const std::string& name)
    {
        std::error_code error;
        for (const auto& run : fs::directory_iterator(games / "tmp", error))
            if (fs::exists(run.path() / name)) return run.path() / name;
        return {};
    }
};

// The editor as a user who made its window as large as the test display, so that an object
// window opened in it shows its action list whole; the standard libraries are loaded here
// too, for the actions a test puts into its game.
class LargeEditorProgram : public EditorProgram {
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        common::CSettingsStore store;
        store.openKey(PREF_CURRENTKEY, true);
        for (const auto& [name, value] : {std::pair{"FormLeft", 0}, {"FormTop", 0}, {"FormWidth", 1024}, {"FormHeight", 768}})
            store.writeInteger(name, value);
        editor.system().folder = VELMORA_EDITOR_FOLDER;
        LIBRARY_INIT_STANDARD();
    }
    void TearDown() override
    {
        LIBRARY_CLEAR();
        EditorProgram::TearDown();
    }
};

void chord(testing_support::CProgramPlay& program, unsigned long modifier, unsigned long key)
{
    if (modifier) program.key(modifier, true);
    program.key(key, true);
    program.key(key, false);
    if (modifier) program.key(modifier, false);
}

// Finds a resource by typing NAME (lower-case letters) into Find Resource; its window opens
// over the main window, titled MAINTITLE, which the keys go back to.
void findResource(testing_support::CProgramPlay& program, const std::string& name, const std::string& mainTitle)
{
    program.key(XK_Control_L, true);
    chord(program, XK_Alt_L, XK_f);
    program.key(XK_Control_L, false);
    ASSERT_TRUE(program.waitForTitle("Finding a Resource")) << program.output();
    for (char letter : name) chord(program, 0, XK_a + (letter - 'a'));
    chord(program, 0, XK_Return);
    ASSERT_TRUE(program.waitForMapping(false)) << program.output();
    ASSERT_TRUE(program.returnTo(mainTitle)) << program.output();
}

// A new script (Ctrl+Alt+C): the game has changes now, which the main window's TITLE, with
// the mark of changes, shows; false when it does not come.
bool addScript(testing_support::CProgramPlay& editor, const std::string& title)
{
    editor.key(XK_Control_L, true);
    chord(editor, XK_Alt_L, XK_c);
    editor.key(XK_Control_L, false);
    return editor.waitForTitle(title);
}

// Opens PROJECT (saved in the games folder) in the editor with real dialogs, so that nothing
// else may ask anything, and finds RESOURCE there. DRIVE then works the window that opened,
// with the main window's title to come back to; Ctrl+S saves and the editor ends.
void editFound(const fs::path& project, const std::string& resource,
               const std::function<void(testing_support::CProgramPlay&, const std::string&)>& drive)
{
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, project.parent_path(), {project.string()});
    ASSERT_TRUE(editor.started());
    const std::string title = "Velmora for Mac OS X: " + project.filename().string();
    ASSERT_TRUE(editor.waitForTitle(title)) << editor.output();
    findResource(editor, resource, title);
    if (testing::Test::HasFatalFailure()) return;
    drive(editor, title);
    if (testing::Test::HasFatalFailure()) return;
    chord(editor, XK_Control_L, XK_s);
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
}

// A picture to find on the screen: its colours (0xRRGGBB) by rows, -1 where it is clear and
// anything may show through.
struct RPattern {
    int width = 0;
    int height = 0;
    std::vector<std::int64_t> pixels;
};

RPattern patternOf(const CImageList::RMasked& picture)
{
    RPattern p{CImageList::SIZE, CImageList::SIZE, {}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(picture.mask[std::size_t(y * p.width + x)] ? -1 : std::int64_t(picture.image.rgbAt(x, y)));
    return p;
}

RPattern patternOf(const RPictureData& picture)
{
    RPattern p{picture.width, picture.height, {}};
    for (int i = 0; i < p.width * p.height; ++i)
        p.pixels.push_back(picture.argb[i] >> 24 == 0 ? -1 : std::int64_t(picture.argb[i] & 0xFFFFFF));
    return p;
}

struct RPlace {
    int x = 0;
    int y = 0;
};

// Where SCREEN shows PATTERN first, its top-left corner.
std::optional<RPlace> findIn(const CBitmap& screen, const RPattern& pattern)
{
    std::size_t first = 0;
    while (first < pattern.pixels.size() && pattern.pixels[first] < 0) ++first;
    if (first == pattern.pixels.size()) return std::nullopt;
    const int firstX = int(first) % pattern.width, firstY = int(first) / pattern.width;
    for (int y = 0; y + pattern.height <= screen.height(); ++y)
        for (int x = 0; x + pattern.width <= screen.width(); ++x) {
            if (screen.rgbAt(x + firstX, y + firstY) != pattern.pixels[first]) continue;
            bool all = true;
            for (std::size_t i = first + 1; i < pattern.pixels.size() && all; ++i)
                all = pattern.pixels[i] < 0 ||
                      screen.rgbAt(x + int(i) % pattern.width, y + int(i) / pattern.width) == pattern.pixels[i];
            if (all) return RPlace{x, y};
        }
    return std::nullopt;
}

// The screen over a window shows it when it holds the window's drawing, light panels with
// dark text and pictures, rather than a black area its picture never reached.
void expectDrawn(const common::CBitmap& screen)
{
    ASSERT_FALSE(screen.empty()) << "the window did not draw all of itself";
    std::set<std::uint32_t> colours;
    int black = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const std::uint32_t colour = screen.rgbAt(x, y);
            colours.insert(colour);
            if (colour == 0) ++black;
        }
    EXPECT_LT(black, screen.width() * screen.height() / 20);
    EXPECT_GT(colours.size(), 16u);
}

// The file dialog titled TITLE, opened over the main window, shows on the screen and takes
// PATH typed into its file name field and Return; the main window's title then names the
// file.
void chooseInFileDialog(testing_support::CProgramPlay& editor, const std::string& title, const fs::path& path)
{
    ASSERT_TRUE(editor.waitForTitle(title)) << editor.output();
    expectDrawn(editor.screenOfWindow());
    editor.type(path.string());
    chord(editor, 0, XK_Return);
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: " + path.filename().string())) << editor.output();
}

// The window found takes the keys in its name field: End, then 2.
void appendTwoToTheName(testing_support::CProgramPlay& editor, const std::string&)
{
    for (unsigned long k : {XK_End, XK_2}) chord(editor, 0, k);
}

// A script window found by name has the focus in its name field; the text lies two fields
// back.
void toScriptText(testing_support::CProgramPlay& editor)
{
    chord(editor, XK_Shift_L, XK_Tab);
    chord(editor, XK_Shift_L, XK_Tab);
}

TEST_F(EditorProgram, F5RunsTheGameAndCtrlSSavesKeepingTheOldFile)
{
    const std::string project = writeProject("Rooms.vlk");
    const std::string original = testing_support::readFileText(project);
    ASSERT_FALSE(original.empty());

    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << editor.output();

    // The editor hides while the game runs and comes back when it ends. The game's bundle
    // stands in the editor's run folder, not beside the project.
    chord(editor, 0, XK_F5);
    ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
    ASSERT_TRUE(editor.waitForMapping(true)) << editor.output();
    const std::string log = testing_support::readFileText(common::LOG_PATH("Rooms"));
    EXPECT_NE(log.find("Unexisting room number: 99"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(games / "Rooms.app"));

    chord(editor, XK_Control_L, XK_s);
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
    EXPECT_EQ(testing_support::readFileText(games / "Rooms.vb1"), original);
    EXPECT_TRUE(RESOURCE_LOAD(project));
    EXPECT_TRUE(OBJECT_EXISTS(0));
    // Nothing asked the user anything.
    EXPECT_EQ(editor.output().find("MessageBox"), std::string::npos) << editor.output();
}

// F6 runs the game with the debug window beside it; closing the game's window ends both and
// brings the editor back.
TEST_F(EditorProgram, F6RunsTheGameWithItsDebugWindow)
{
    RESOURCE_INIT();
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "rm_watched");
    ROOM_DATA(0)->R_CAPTION = "watched";
    ROOM_DATA(0)->ADD(16, 16, 0);
    const std::string project = games / "Watched.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));
    RESOURCE_INIT();

    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Watched.vlk")) << editor.output();
    const unsigned long mainWindow = editor.window();
    chord(editor, 0, XK_F6);
    ASSERT_TRUE(editor.waitForTitle("Debug")) << editor.output();
    ASSERT_TRUE(editor.waitForTitle("watched")) << editor.output();
    editor.close();
    editor.useWindow(mainWindow);
    ASSERT_TRUE(editor.waitForMapping(true)) << editor.output();
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
}

// Three test runs of one game play one bundle under the game's name, replaced each time,
// and leave one log in the state folder, the game's.
TEST_F(EditorProgram, TestRunsOfOneGameShareOneBundleAndOneLog)
{
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "state"};
    const std::string project = writeProject("Rooms.vlk");
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << editor.output();
    const auto namesIn = [](const fs::path& folder) {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename());
        return names;
    };
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        chord(editor, 0, XK_F5);
        ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
        ASSERT_TRUE(editor.waitForMapping(true)) << editor.output();
        const fs::path bundle = testBundle("Rooms.app");
        ASSERT_FALSE(bundle.empty());
        EXPECT_EQ(namesIn(bundle.parent_path()), std::set<std::string>{"Rooms.app"});
        // A test run plays where the editor is: the libraries a game carries are links here.
        EXPECT_TRUE(fs::is_directory(bundle / "Contents/Frameworks"));
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(bundle / "Contents/Frameworks", error))
            if (!entry.is_directory()) {
                EXPECT_TRUE(entry.is_symlink()) << entry.path();
            }
    }
    const fs::path log = common::LOG_PATH("Rooms");
    ASSERT_FALSE(log.empty());
    std::set<std::string> logs;
    for (const std::string& name : namesIn(log.parent_path()))
        if (fs::path(name).extension() == ".log") logs.insert(name);
    EXPECT_EQ(logs, std::set<std::string>{"Rooms.log"});
    EXPECT_NE(testing_support::readFileText(log).find("Unexisting room number: 99"), std::string::npos);
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
}

// At the first start the editor asks for its mode; Return answers as the question advises a
// beginner, and the editor opens in simple mode.
TEST_F(EditorProgram, ReturnAtTheFirstStartsQuestionChoosesSimpleMode)
{
    {
        common::CSettingsStore settings;
        ASSERT_TRUE(settings.openKey(PREF_CURRENTKEY, true));
        settings.deleteValue("Advanced");
    }
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {});
    ASSERT_TRUE(editor.started());
    // The question comes before any window of the editor.
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac")) << editor.output();
    chord(editor, 0, XK_Return);
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X (Simple Mode): <new game>")) << editor.output();
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
}

// The demo as a new user meets it: the editor opens its project without a word, and F5
// builds its game in the editor's run folder and starts the game's runner, which plays it.
TEST_F(EditorProgram, OpensTheDemoAndF5BuildsItsGameWhoseRunnerStarts)
{
    const std::string made = games / "made";
    ASSERT_EQ(demo::writeDemo(VELMORA_EDITOR_FOLDER, made), "");
    const std::string project = games / "Demo.vlk";
    fs::copy_file(demo::projectPath(made), project);

    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Demo.vlk")) << editor.output();
    const unsigned long mainWindow = editor.window();

    chord(editor, 0, XK_F5);
    ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
    ASSERT_TRUE(editor.waitForTitle(demo::kTitleCaption)) << editor.output();
    const fs::path bundle = testBundle("Demo.app");
    EXPECT_TRUE(fs::is_regular_file(bundle / "Contents/Resources/Demo.v70"));
    chord(editor, 0, XK_Escape);
    editor.useWindow(mainWindow);
    ASSERT_TRUE(editor.waitForMapping(true)) << editor.output();
    const std::string log = testing_support::readFileText(common::LOG_PATH("Demo"));
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();

    EXPECT_NE(log.find("Ready to load the actual game data!"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    // Neither the editor nor the game it ran showed a box.
    EXPECT_EQ(editor.output().find("MessageBox"), std::string::npos) << editor.output();
}

// After a test run, Create Executable builds the game's own bundle beside the project and
// says when it is done; chosen again, that bundle is the one replaced: never a bundle inside
// a bundle.
TEST_F(EditorProgram, CreateExecutableAfterATestRunBuildsTheGamesBundleAndReplacesItWhenChosenAgain)
{
    const std::string project = writeProject("Space.vlk");
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    // The editor's boxes are the user's to answer; the game's fatal error box ends its run.
    const testing_support::CScopedEnv answer{"VELMORA_ERROR_ANSWER", std::optional<std::string>("End the game")};
    // The desktop has a program that opens folders, so that the box is the one with its button.
    testing_support::CScratchFolder bin;
    fs::create_symlink("/bin/true", bin / "xdg-open");
    const char* searched = std::getenv("PATH");
    const testing_support::CScopedEnv path{"PATH", bin.path() + ":" + (searched ? searched : "")};
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    const std::string title = "Velmora for Mac OS X: Space.vlk";
    ASSERT_TRUE(editor.waitForTitle(title)) << editor.output();
    chord(editor, 0, XK_F5);
    ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
    ASSERT_TRUE(editor.waitForMapping(true)) << editor.output();

    const auto createExecutable = [&](bool replace) {
        chord(editor, XK_Alt_L, XK_f);
        chord(editor, 0, XK_c);
        ASSERT_TRUE(editor.waitForTitle("File name for stand alone game")) << editor.output();
        // The dialog offers Space.app beside the project; Return takes it.
        chord(editor, 0, XK_Return);
        if (replace) {
            ASSERT_TRUE(editor.waitForTitle("Replace")) << editor.output();
            chord(editor, 0, XK_y);
        }
        ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
        // The box that says the game is made shows once the bundle is complete; Return is its OK.
        ASSERT_TRUE(editor.waitForTitle("Create Executable")) << editor.output();
        chord(editor, 0, XK_Return);
        ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
        ASSERT_TRUE(editor.returnTo(title)) << editor.output();
    };
    createExecutable(false);
    if (HasFatalFailure()) return;
    std::ofstream(games / "Space.app/Contents/Resources/mine.txt") << "left by the user";
    createExecutable(true);
    if (HasFatalFailure()) return;
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();

    EXPECT_TRUE(fs::is_regular_file(games / "Space.app/Contents/Resources/Space.v70"));
    EXPECT_TRUE(fs::is_regular_file(games / "Space.app/Space.desktop"));
    EXPECT_FALSE(fs::exists(games / "Space.app/Space.app"));
    EXPECT_FALSE(fs::exists(games / "Space.app/Contents/Resources/mine.txt"));
}

// Help > Contents opens the manual's first page in the editor's help window.
TEST_F(EditorProgram, HelpContentsOpensTheManualsFirstPage)
{
    const std::string project = writeProject("Helped.vlk");
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Helped.vlk")) << editor.output();
    editor.key(XK_Control_L, true);
    chord(editor, XK_Shift_L, XK_h);
    editor.key(XK_Control_L, false);
    ASSERT_TRUE(editor.waitForTitle("Velmora Help: Contents")) << editor.output();
    editor.returnTo("Velmora for Mac OS X: Helped.vlk");
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
}

// The file dialogs show over the main window, where a user works them, and take a typed
// path: Open loads the project named there, Save As writes the game there.
TEST_F(EditorProgram, TheOpenAndSaveAsDialogsShowAndTakeATypedPath)
{
    const std::string first = writeProject("First.vlk");
    const std::string second = writeProject("Second.vlk");
    const fs::path third = games / "Third.vlk";
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {first});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: First.vlk")) << editor.output();

    chord(editor, XK_Control_L, XK_o);
    chooseInFileDialog(editor, "Load a game", second);
    if (HasFatalFailure()) return;

    editor.key(XK_Control_L, true);
    chord(editor, XK_Shift_L, XK_s);
    editor.key(XK_Control_L, false);
    chooseInFileDialog(editor, "Save the game", third);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(editor.waitForFile(third.filename().string())) << editor.output();

    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
    RESOURCE_INIT();
    EXPECT_TRUE(RESOURCE_LOAD(third));
    EXPECT_TRUE(OBJECT_EXISTS(0));
}

// A sprite found by name opens its window, whose name field takes the keys; saving while
// the window is open writes the edit and keeps the sprite's images and settings.
TEST_F(EditorProgram, FindResourceOpensAnObjectAndSavingKeepsItsUnknownActionWhileItsWindowIsOpen)
{
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT), "ghost");
    // An action of a library this editor does not have keeps everything it was saved with.
    CAction& unknown = *OBJECT_DATA(0)->GETEVENTDIRECT(3, 0)->ADD(0, 0);
    unknown.ACT_LIBID = 77;
    unknown.ACT_ID = 5;
    unknown.ACT_KIND = 0;
    unknown.ACT_EXETYPE = 1;
    unknown.ACT_FUNCTIONNAME = "action_haunt";
    unknown.ACT_ARGUMENTCOUNT = 2;
    unknown.ACT_ARGTYPE[0] = 0;
    unknown.ACT_ARGTYPE[1] = 1;
    unknown.ACT_ARGSTRING[0] = "12";
    unknown.ACT_ARGSTRING[1] = "boo";
    testing_support::addCodeAction(*OBJECT_DATA(0)->GETEVENTDIRECT(0, 0), "x = 1;");
    const std::string project = games / "Objects.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));
    const std::string original = testing_support::readFileText(project);
    common::CStream before;
    ASSERT_TRUE(OBJECT_DATA(0)->SAVETOSTREAM(before));

    editFound(project, "ghost", appendTwoToTheName);
    if (HasFatalFailure()) return;

    EXPECT_EQ(testing_support::readFileText(games / "Objects.vb1"), original);
    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(OBJECT_NAME(0), "ghost2");
    common::CStream after;
    ASSERT_TRUE(OBJECT_DATA(0)->SAVETOSTREAM(after));
    EXPECT_EQ(after.bytes(), before.bytes());
}


TEST_F(EditorProgram, FindResourceOpensASpriteAndSavingKeepsItWhileItsWindowIsOpen)
{
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE), "ball");
    CSprite& made = *SPRITE_DATA(0);
    for (TGraphicsColor c : {0x0000FFu, 0x00FF00u}) made.ADDBITMAP(BITMAP24_CREATECOLOR(12, 10, c).get());
    made.XORIG = 6;
    made.YORIG = 5;
    const std::string project = games / "Sprites.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));
    const std::string original = testing_support::readFileText(project);
    common::CStream before;
    ASSERT_TRUE(made.SAVETOSTREAM(before, false));

    editFound(project, "ball", appendTwoToTheName);
    if (HasFatalFailure()) return;

    EXPECT_EQ(testing_support::readFileText(games / "Sprites.vb1"), original);
    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(SPRITE_NAME(0), "ball2");
    common::CStream after;
    ASSERT_TRUE(SPRITE_DATA(0)->SAVETOSTREAM(after, false));
    EXPECT_EQ(after.bytes(), before.bytes());
}

// The sprite window's Edit Sprite button opens the sprite editor; a frame added there and
// closed with saving becomes the sprite's, which the project then saves.
TEST_F(EditorProgram, TheSpriteWindowOpensTheSpriteEditorWhoseFramesTheSpriteTakes)
{
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE), "ball");
    SPRITE_DATA(0)->ADDBITMAP(BITMAP24_CREATECOLOR(12, 10, 0x0000FF).get());
    const std::string project = games / "Frames.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));

    editFound(project, "ball", [](testing_support::CProgramPlay& editor, const std::string& title) {
        // From the name field past Load Sprite to Edit Sprite.
        for (unsigned long k : {XK_Tab, XK_Tab, XK_space}) chord(editor, 0, k);
        ASSERT_TRUE(editor.waitForTitle("Sprite Editor")) << editor.output();
        chord(editor, XK_Shift_L, XK_a);
        // The File menu's last item closes the editor saving the frames.
        chord(editor, XK_Alt_L, XK_f);
        for (unsigned long k : {XK_Up, XK_Return}) chord(editor, 0, k);
        ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
        ASSERT_TRUE(editor.returnTo(title)) << editor.output();
    });
    if (HasFatalFailure()) return;

    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(SPRITE_DATA(0)->NUMB, 2);
}

// A background found by name opens its window the same way: its name field takes the keys
// and saving writes the edit, keeping the image and the tile settings.
TEST_F(EditorProgram, FindResourceOpensABackgroundWhoseNameFieldTakesTheKeys)
{
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(BACKGROUNDROOT, RTYPE_ITEM, KIND_BACKGROUND), "sky");
    CBackground& made = *BACKGROUND_DATA(0);
    made.ASSIGNBITMAP(BITMAP24_CREATECOLOR(16, 8, 0x00FF00).get());
    made.I_ISTILESET = true;
    made.I_TILEWIDTH = 4;
    const std::string project = games / "Backgrounds.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));
    common::CStream before;
    ASSERT_TRUE(made.SAVETOSTREAM(before, false));

    editFound(project, "sky", appendTwoToTheName);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(BACKGROUND_NAME(0), "sky2");
    common::CStream after;
    ASSERT_TRUE(BACKGROUND_DATA(0)->SAVETOSTREAM(after, false));
    EXPECT_EQ(after.bytes(), before.bytes());
}

// The global game settings changed and OK'd, and the game information typed into, both
// reached by their menu keys, are in the project that Ctrl+S writes.
TEST_F(EditorProgram, SettingsAndGameInformationFromTheMenuAreSaved)
{
    RESOURCE_INIT();
    ASSERT_FALSE(OPTION_SETTINGS.freeze);
    const std::string project = games / "Settings.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));

    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    const std::string title = "Velmora for Mac OS X: Settings.vlk";
    ASSERT_TRUE(editor.waitForTitle(title)) << editor.output();
    editor.key(XK_Control_L, true);
    chord(editor, XK_Alt_L, XK_g);
    editor.key(XK_Control_L, false);
    ASSERT_TRUE(editor.waitForTitle("Global Game Settings")) << editor.output();
    // The focus starts in the tabs: back past the two buttons to the first tab's last box,
    // "Freeze the game when the form loses focus", checked with the space bar; then OK as
    // the default button.
    editor.key(XK_Shift_L, true);
    for (int n = 0; n < 3; ++n) chord(editor, 0, XK_Tab);
    editor.key(XK_Shift_L, false);
    chord(editor, 0, XK_space);
    chord(editor, 0, XK_Return);
    ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
    ASSERT_TRUE(editor.returnTo(title)) << editor.output();

    // The information window opens in the main window with the keys in its text.
    editor.key(XK_Control_L, true);
    chord(editor, XK_Alt_L, XK_i);
    editor.key(XK_Control_L, false);
    for (unsigned long k : {XK_x, XK_y, XK_z}) chord(editor, 0, k);
    chord(editor, XK_Control_L, XK_s);
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();

    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_TRUE(OPTION_SETTINGS.freeze);
    EXPECT_NE(HELP_SETTINGS.text.find("xyz"), std::string::npos) << HELP_SETTINGS.text;
    EXPECT_EQ(editor.output().find("MessageBox"), std::string::npos) << editor.output();
}

// A background's Edit button opens the image editor; a command there and closing with the
// changes kept hand the edited picture to the background, which the project then saves.
TEST_F(EditorProgram, TheBackgroundWindowEditsItsPictureInTheImageEditor)
{
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(BACKGROUNDROOT, RTYPE_ITEM, KIND_BACKGROUND), "sky");
    BACKGROUND_DATA(0)->ASSIGNBITMAP(BITMAP24_CREATECOLOR(12, 10, 0x0000FF).get());
    const std::string project = games / "Sky.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));

    editFound(project, "sky", [](testing_support::CProgramPlay& editor, const std::string& title) {
        // From the name field to Edit Background, past Load Background.
        for (unsigned long k : {XK_Tab, XK_Tab, XK_space}) chord(editor, 0, k);
        ASSERT_TRUE(editor.waitForTitle("Image Editor")) << editor.output();
        // Invert, then File > Close saving changes.
        editor.key(XK_Control_L, true);
        chord(editor, XK_Shift_L, XK_v);
        editor.key(XK_Control_L, false);
        chord(editor, XK_Alt_L, XK_f);
        chord(editor, 0, XK_c);
        ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
        ASSERT_TRUE(editor.returnTo(title)) << editor.output();
    });
    if (HasFatalFailure()) return;

    ASSERT_TRUE(RESOURCE_LOAD(project));
    const CBitmap& picture = *BACKGROUND_DATA(0)->BITMAP;
    EXPECT_EQ(picture.width(), 12);
    EXPECT_EQ(picture.height(), 10);
    EXPECT_EQ(testing_support::coloursOf(picture), std::vector<TGraphicsColor>(120, 0xFFFF00));
}

// A script found by name opens its window; the keys typed into its text reach the script,
// and saving while the window is open writes them.
TEST_F(EditorProgram, FindResourceOpensAScriptWhoseTypedTextSavingKeeps)
{
    const std::string project = scriptProject("move", "x = 1", "Scripts.vlk");
    ASSERT_FALSE(project.empty());

    editFound(project, "move", [](testing_support::CProgramPlay& editor, const std::string& title) {
        toScriptText(editor);
        chord(editor, XK_Control_L, XK_End);
        for (unsigned long k : {XK_2, XK_semicolon}) chord(editor, 0, k);
    });
    if (HasFatalFailure()) return;

    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(SCRIPT_NAME(0), "move");
    EXPECT_EQ(SCRIPT_DATA(0)->S_TEXT, "x = 12;");
}

// The function help of a fresh editor: the first word typed into a script shows the help
// lines of the functions it begins, read from the file beside the program now, and Ctrl+P
// puts the first one's name in the word's place.
TEST_F(EditorProgram, AScriptsFirstTypedWordShowsTheFunctionHelpWhoseNameCtrlPPuts)
{
    const std::string project = scriptProject("step", "x = 1;", "Help.vlk");
    ASSERT_FALSE(project.empty());

    editFound(project, "step", [](testing_support::CProgramPlay& editor, const std::string&) {
        toScriptText(editor);
        chord(editor, XK_Control_L, XK_End);
        chord(editor, 0, XK_Return);
        // motion_add and motion_set begin with it; motion_add comes first.
        for (unsigned long k : {XK_m, XK_o, XK_t}) chord(editor, 0, k);
        chord(editor, XK_Control_L, XK_p);
    });
    if (HasFatalFailure()) return;

    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(SCRIPT_DATA(0)->S_TEXT, "x = 1;\nmotion_add");
}

// Brackets typed into a script are kept as typed: the text control lights the pair up
// but adds and takes away nothing, and a new line takes the indent of the line before.
TEST_F(EditorProgram, FindResourceOpensAScriptWhoseTypedBracketsSavingKeeps)
{
    const std::string project = scriptProject("jump", "  x = 1;", "Brackets.vlk");
    ASSERT_FALSE(project.empty());

    editFound(project, "jump", [](testing_support::CProgramPlay& editor, const std::string&) {
        toScriptText(editor);
        chord(editor, XK_Control_L, XK_End);
        chord(editor, 0, XK_Return);
        struct RKey {
            unsigned long modifier, key;
        };
        // if (x) {y = a[1];}
        const RKey keys[] = {{0, XK_i}, {0, XK_f}, {0, XK_space}, {XK_Shift_L, XK_9}, {0, XK_x},
                             {XK_Shift_L, XK_0}, {0, XK_space}, {XK_Shift_L, XK_bracketleft}, {0, XK_y},
                             {0, XK_space}, {0, XK_equal}, {0, XK_space}, {0, XK_a}, {0, XK_bracketleft},
                             {0, XK_1}, {0, XK_bracketright}, {0, XK_semicolon}, {XK_Shift_L, XK_bracketright}};
        for (const RKey& k : keys) chord(editor, k.modifier, k.key);
    });
    if (HasFatalFailure()) return;

    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(SCRIPT_DATA(0)->S_TEXT, "  x = 1;\n  if (x) {y = a[1];}");
}

// The boxes of the patches of the selection's colour, left to right.
struct RBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    int middleX() const { return (left + right) / 2; }
    int middleY() const { return (top + bottom) / 2; }
};
std::vector<RBox> selectionBoxes(const common::CBitmap& picture)
{
    // The highlight of the editor's palette, behind the selected text.
    constexpr std::uint32_t kSelection = 0x308CC6;
    const int width = picture.width(), height = picture.height();
    std::vector<bool> seen(std::size_t(width) * std::size_t(height), false);
    std::vector<RBox> patches;
    std::vector<std::pair<int, int>> todo;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (seen[std::size_t(y) * width + x] || picture.rgbAt(x, y) != kSelection) continue;
            RBox patch;
            todo.assign(1, {x, y});
            seen[std::size_t(y) * width + x] = true;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                patch.left = std::min(patch.left, px);
                patch.right = std::max(patch.right, px);
                patch.top = std::min(patch.top, py);
                patch.bottom = std::max(patch.bottom, py);
                for (const auto& [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const std::size_t at = std::size_t(ny) * width + nx;
                    if (seen[at] || picture.rgbAt(nx, ny) != kSelection) continue;
                    seen[at] = true;
                    todo.push_back({nx, ny});
                }
            }
            // Left out: the small patches the selection's colour shows inside the letters.
            if (patch.right - patch.left >= 10 && patch.bottom - patch.top >= 10) patches.push_back(patch);
        }
    std::sort(patches.begin(), patches.end(), [](const RBox& a, const RBox& b) { return a.left < b.left; });
    return patches;
}

// The selection of a script window's text: the rightmost patch right of the resource tree,
// which fills less than the left third of the main window and may show its chosen item in
// the same colour; empty when none shows.
RBox textSelection(const common::CBitmap& picture)
{
    const std::vector<RBox> patches = selectionBoxes(picture);
    if (patches.empty() || patches.back().left < picture.width() / 3) return {};
    return patches.back();
}

// A selection dragged with the mouse moves: the first word of a script, selected with the
// keys, dragged to the start of the next line. (The window opens with the script's name
// selected, which lets its selection go as the keys leave the name.)
TEST_F(EditorProgram, FindResourceOpensAScriptWhoseSelectionADragMoves)
{
    const std::string project = scriptProject("move", "one two\nlast", "Drag.vlk");
    ASSERT_FALSE(project.empty());

    editFound(project, "move", [](testing_support::CProgramPlay& editor, const std::string&) {
        const auto noSelection = [](const common::CBitmap& picture) { return textSelection(picture).empty(); };
        ASSERT_TRUE(editor.waitForPicture([&](const common::CBitmap& picture) { return !noSelection(picture); }))
            << editor.output();
        toScriptText(editor);
        ASSERT_TRUE(editor.waitForPicture(noSelection)) << editor.output();
        chord(editor, XK_Control_L, XK_Home);
        editor.key(XK_Control_L, true);
        chord(editor, XK_Shift_L, XK_Right);
        editor.key(XK_Control_L, false);
        RBox word;
        ASSERT_TRUE(editor.waitForPicture([&word](const common::CBitmap& picture) {
            word = textSelection(picture);
            return !word.empty();
        })) << editor.output();
        // Pressed on the word, moved past the drag distance, let go at the next line's start.
        const int lineHeight = word.bottom - word.top + 1;
        editor.movePointer(word.middleX(), word.middleY());
        editor.button(1, true);
        editor.movePointer(word.middleX() + 8, word.middleY() + lineHeight / 2);
        editor.movePointer(word.left + 1, word.middleY() + lineHeight);
        editor.button(1, false);
        // The dropped text shows selected where it went.
        ASSERT_TRUE(editor.waitForPicture([&word](const common::CBitmap& picture) {
            const RBox dropped = textSelection(picture);
            return !dropped.empty() && dropped.top > word.bottom;
        })) << editor.output();
    });
    if (HasFatalFailure()) return;

    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(SCRIPT_DATA(0)->S_TEXT, "two\none last");
}

// A large room without snaps found by name opens in the room editor; the first layer's
// speed edited there is saved with the editor still open.
TEST_F(EditorProgram, FindResourceOpensALargeRoomWithoutSnapsAndSavesWhileItsEditorIsOpen)
{
    RESOURCE_INIT();
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "hall");
    CRoom& made = *ROOM_DATA(0);
    made.R_WIDTH = 4000;
    made.R_HEIGHT = 3000;
    made.R_HSNAP = made.R_VSNAP = 0;
    made.ADD(3900, 2900, 0);
    const std::string project = games / "Halls.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));

    editFound(project, "hall", [](testing_support::CProgramPlay& editor, const std::string& title) {
        // The room editor's backgrounds tab, and the first layer's horizontal speed.
        chord(editor, XK_Alt_L, XK_b);
        chord(editor, XK_Alt_L, XK_p);
        chord(editor, 0, XK_7);
    });
    if (HasFatalFailure()) return;

    ASSERT_TRUE(RESOURCE_LOAD(project));
    const CRoom& saved = *ROOM_DATA(0);
    EXPECT_EQ(saved.R_BACKGROUND[0].HSPEED, 7);
    EXPECT_EQ(saved.R_WIDTH, 4000);
    EXPECT_EQ(saved.R_HEIGHT, 3000);
    ASSERT_EQ(saved.R_NUMB, 1);
    EXPECT_EQ(saved.R_INSTANCE[0].X, 3900);
}

// The editor starts without the audio library, which only a sound played needs: the
// library is in the editor's process only once the sound window's Play button was pressed.
TEST_F(EditorProgram, TheFirstSoundPlayedLoadsTheAudioLibrary)
{
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SOUNDROOT, RTYPE_ITEM, KIND_SOUND), "beep");
    const std::string wave = games / "beep.wav";
    ASSERT_TRUE(testing_support::writeFile(wave, testing_support::makeWav(22050, 1, 16, 22050)));
    ASSERT_TRUE(SOUND_DATA(0)->LOADFROMFILE(wave));
    const std::string project = games / "Sounds.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));

    const auto mapped = [](pid_t pid) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        const std::string text{std::istreambuf_iterator<char>(maps), {}};
        return text.find("libSDL_mixer") != std::string::npos;
    };
    editFound(project, "beep", [&](testing_support::CProgramPlay& editor, const std::string&) {
        EXPECT_FALSE(mapped(editor.processId()));
        // From the name field past Load Sound to Play; the save after it is done once the
        // press before it was.
        for (unsigned long k : {XK_End, XK_2, XK_Tab, XK_Tab, XK_space}) chord(editor, 0, k);
        chord(editor, XK_Control_L, XK_s);
        ASSERT_TRUE(editor.waitForFile("Sounds.vlk")) << editor.output();
        EXPECT_TRUE(mapped(editor.processId()));
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(SOUND_NAME(0), "beep2");
}

// The path editor opened with Find Resource takes the keys in its name field; saving while
// it is open writes the new name and keeps the path's points and settings.
TEST_F(EditorProgram, FindResourceOpensAPathAndSavingKeepsItWhileItsWindowIsOpen)
{
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(PATHROOT, RTYPE_ITEM, KIND_PATH), "track");
    CPath& made = *PATH_DATA(0);
    made.ADDPOINT(32, 48, 100);
    made.ADDPOINT(400, 300, 50);
    made.SETKIND(1);
    made.I_HSNAP = 8;
    const std::string project = games / "Paths.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));
    common::CStream before;
    ASSERT_TRUE(made.SAVETOSTREAM(before, false));

    editFound(project, "track", appendTwoToTheName);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(PATH_NAME(0), "track2");
    common::CStream after;
    ASSERT_TRUE(PATH_DATA(0)->SAVETOSTREAM(after, false));
    EXPECT_EQ(after.bytes(), before.bytes());
}

// An object's actions show their pictures in its window; the Move action opens the motion
// dialog, whose buttons show their directions and, in white on blue, the pressed ones (here
// left and right). A click presses up as well, which OK and saving keep.
TEST_F(LargeEditorProgram, ActionsShowTheirPicturesAndTheMotionDialogItsPressedDirections)
{
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT), "slime");
    CAction& move = *OBJECT_DATA(0)->GETEVENTDIRECT(0, 0)->ADD(1, 101);
    move.ACT_ARGSTRING[0] = "000101000";
    move.ACT_ARGSTRING[1] = "2";
    const CActionDefinition* definition = move.GETDEFINITION();
    ASSERT_NE(definition, nullptr);
    const RPattern movePicture = patternOf(definition->S_IMAGELIST->ITEM(definition->S_IMAGEINDEX));
    const std::string project = games / "Slime.vlk";
    ASSERT_TRUE(RESOURCE_SAVE(project));

    editFound(project, "slime", [&](testing_support::CProgramPlay& editor, const std::string& title) {
        std::optional<RPlace> listed;
        ASSERT_TRUE(editor.waitForPicture([&](const CBitmap& shown) { return (listed = findIn(shown, movePicture)).has_value(); }))
            << editor.output();
        editor.click(listed->x + 12, listed->y + 12, 2);
        ASSERT_TRUE(editor.waitForTitle("Move")) << editor.output();

        // By keypad digit: 7 8 9 above 4 5 6 above 1 2 3.
        std::array<std::optional<RPlace>, 9> buttons;
        const auto showsDirections = [&](const std::string& pressed) {
            return [&buttons, pressed](const CBitmap& shown) {
                for (std::size_t k = 0; k < 9; ++k) {
                    const RPictureData& picture = pressed[k] == '1' ? PICTURES_MOTIONPRESSED[k] : PICTURES_MOTION[k];
                    if (!(buttons[k] = findIn(shown, patternOf(picture)))) return false;
                }
                return true;
            };
        };
        ASSERT_TRUE(editor.waitForPicture(showsDirections("000101000"))) << editor.output();
        for (std::size_t k : {0, 3}) {
            EXPECT_LT(buttons[k]->x, buttons[k + 1]->x);
            EXPECT_LT(buttons[k + 1]->x, buttons[k + 2]->x);
            EXPECT_GT(buttons[k]->y, buttons[k + 3]->y);
        }
        editor.click(buttons[7]->x + 10, buttons[7]->y + 10);
        ASSERT_TRUE(editor.waitForPicture(showsDirections("000101010"))) << editor.output();
        chord(editor, 0, XK_Return);
        ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
        ASSERT_TRUE(editor.returnTo(title)) << editor.output();
    });
    if (HasFatalFailure()) return;

    ASSERT_TRUE(RESOURCE_LOAD(project));
    const CAction& saved = *OBJECT_DATA(0)->GETEVENTDIRECT(0, 0)->GETACTION(0);
    EXPECT_EQ(saved.ACT_ARGSTRING[0], "000101010");
    EXPECT_EQ(saved.ACT_ARGSTRING[1], "2");
}

}  // namespace

namespace {

// The editor's own options are answered on standard output without a window, before any
// display is asked for; a wrong one, once the toolkit took out its own, on standard error.
TEST_F(EditorProgram, TheCommandLineIsAnsweredWithoutAWindow)
{
    {
        const testing_support::CScopedEnv noDisplay{"DISPLAY", std::nullopt};
        const testing_support::RProgramRun help = testing_support::runProgram(VELMORA_PROGRAM, {"--help"}, games.path());
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.starts_with("Usage: velmora [OPTION]... [PROJECT]\n")) << help.out;
        EXPECT_NE(help.out.find("      --version  show the version and exit\n"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
        const testing_support::RProgramRun version =
            testing_support::runProgram(VELMORA_PROGRAM, {"--version"}, games.path());
        EXPECT_EQ(version.status, 0);
        EXPECT_TRUE(std::regex_match(version.out, std::regex("Velmora [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
    }
    const testing_support::RProgramRun wrong = testing_support::runProgram(VELMORA_PROGRAM, {"--verbose"}, games.path());
    EXPECT_EQ(wrong.status, 2);
    // The toolkit may have said something of its own first.
    EXPECT_TRUE(wrong.err.ends_with("velmora: unknown option '--verbose'\nTry 'velmora --help' for more information.\n"))
        << wrong.err;
    EXPECT_EQ(wrong.out, "");
    // An option nobody knows needs no display to be answered, on any platform.
    for (const char* platform : {"xcb", "offscreen"}) {
        SCOPED_TRACE(platform);
        const testing_support::CScopedEnv noDisplay{"DISPLAY", std::nullopt};
        const testing_support::CScopedEnv qpa{"QT_QPA_PLATFORM", platform};
        const testing_support::RProgramRun bogus = testing_support::runProgram(VELMORA_PROGRAM, {"--bogus"}, games.path());
        EXPECT_EQ(bogus.status, 2);
        EXPECT_EQ(bogus.err, "velmora: unknown option '--bogus'\nTry 'velmora --help' for more information.\n");
        EXPECT_EQ(bogus.out, "");
    }
}

// A project that cannot be read is said in a box, and on standard error and in the
// editor's log as well, where it stays once the box is gone.
TEST_F(EditorProgram, ALoadFailureGoesToStandardErrorAndTheLog)
{
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "state"};
    const std::string missing = games / "Missing.vlk";
    const std::string damaged = games / "Damaged.vlk";
    std::ofstream(damaged) << "not a project";
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {missing, "Cannot find the file."},
        {damaged, "Error Loading " + damaged + " : File seems to be corrupted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {c.file});
        ASSERT_TRUE(editor.started());
        ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: <new game>")) << editor.output();
        editor.close();
        EXPECT_EQ(editor.finish(), 0) << editor.output();
        EXPECT_NE(editor.output().find("*** ERROR *** : @ "), std::string::npos) << editor.output();
        const std::size_t said = editor.output().find("MSG : " + c.message);
        ASSERT_NE(said, std::string::npos) << editor.output();
        EXPECT_NE(editor.output().find(c.file), std::string::npos) << editor.output();
        EXPECT_NE(editor.output().find(" IN : Project", said), std::string::npos) << editor.output();
        const std::string log = testing_support::readFileText(games / "state/velmora/Velmora.log");
        const std::size_t logged = log.find("MSG : " + c.message);
        ASSERT_NE(logged, std::string::npos) << log;
        EXPECT_NE(log.find(" IN : Project", logged), std::string::npos) << log;
    }
}

// SIGHUP ignored when the editor starts (nohup) stays ignored: the editor goes on after it
// and is closed as ever.
TEST_F(EditorProgram, SIGHUPIgnoredAtTheStartLeavesTheEditorGoingOn)
{
    struct RIgnored {
        RIgnored() { before = std::signal(SIGHUP, SIG_IGN); }
        ~RIgnored() { std::signal(SIGHUP, before); }
        sighandler_t before;
    };
    std::optional<testing_support::CProgramPlay> editor;
    {
        const RIgnored ignored;
        editor.emplace(VELMORA_PROGRAM, games.path(), std::vector<std::string>{});
    }
    ASSERT_TRUE(editor->started());
    ASSERT_TRUE(editor->waitForTitle("Velmora for Mac OS X: <new game>")) << editor->output();
    ::kill(editor->processId(), SIGHUP);
    editor->close();
    EXPECT_EQ(editor->finish(), 0) << editor->output();
}

// A signal that finds the state folder unable to take the unsaved game keeps it beside its
// project, leaves the project as it was, and says where on standard error.
TEST_F(EditorProgram, ASignalKeepsTheGameBesideItsProjectWhenTheStateFolderCannotTakeIt)
{
    std::ofstream(games / "plain") << "x";
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "plain"};
    const std::string project = writeProject("Rooms.vlk");
    const std::string original = testing_support::readFileText(project);
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << editor.output();
    ASSERT_TRUE(addScript(editor, "Velmora for Mac OS X: Rooms.vlk*")) << editor.output();
    ::kill(editor.processId(), SIGTERM);
    EXPECT_EQ(editor.finish(), 143) << editor.output();
    const std::string kept = games / "Rooms (recovered).vlk";
    EXPECT_NE(editor.output().find("velmora: the game had unsaved changes and was kept as " + kept + "\n"),
              std::string::npos)
        << editor.output();
    EXPECT_EQ(testing_support::readFileText(project), original);
    ASSERT_TRUE(RESOURCE_LOAD(kept));
    EXPECT_TRUE(SCRIPT_EXISTS(0));
    EXPECT_TRUE(OBJECT_EXISTS(0));
}

// A signal ends the editor as closing it does, without its questions: the preferences are
// saved, the mark for the runner cleared and the temporary folder removed. A game with
// unsaved changes is kept in the state folder, its project left as it was, and the next
// start names the copy.
TEST_F(EditorProgram, ASignalEndsTheEditorAsClosingDoesAndKeepsAnUnsavedGame)
{
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "state"};
    const std::string project = writeProject("Rooms.vlk");
    const std::string original = testing_support::readFileText(project);
    const std::string kept = games / "state/velmora/recovered/Rooms.vlk";
    struct Case {
        int signal;
        bool change;
        int status;
    };
    for (const Case& c : {Case{SIGINT, false, 130}, Case{SIGTERM, true, 143}}) {
        SCOPED_TRACE(c.signal);
        {
            common::CSettingsStore settings;
            ASSERT_TRUE(settings.openKey(PREF_CURRENTKEY, true));
            settings.deleteValue("FormWidth");
        }
        testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
        ASSERT_TRUE(editor.started());
        ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << editor.output();
        ASSERT_TRUE(testing_support::holdsRunFolder(games / "tmp"));
        if (c.change) {
            ASSERT_TRUE(addScript(editor, "Velmora for Mac OS X: Rooms.vlk*")) << editor.output();
        }
        ::kill(editor.processId(), c.signal);
        EXPECT_EQ(editor.finish(), c.status) << editor.output();
        EXPECT_FALSE(testing_support::holdsRunFolder(games / "tmp")) << "the editor's temporary folder stayed";
        common::CSettingsStore settings;
        ASSERT_TRUE(settings.openKey(PREF_CURRENTKEY, false));
        bool running = true;
        EXPECT_TRUE(settings.readBoolean("VorgeRunning", running) && !running);
        EXPECT_TRUE(settings.valueExists("FormWidth")) << "the preferences were not saved";
        EXPECT_EQ(fs::exists(kept), c.change);
        // Nothing asked the user anything, and the project is as it was.
        EXPECT_EQ(editor.output().find("MessageBox"), std::string::npos) << editor.output();
        EXPECT_EQ(testing_support::readFileText(project), original);
        EXPECT_FALSE(fs::exists(games / "Rooms.vb1"));
    }
    // The copy holds the game with its change.
    ASSERT_TRUE(RESOURCE_LOAD(kept));
    EXPECT_TRUE(SCRIPT_EXISTS(0));
    EXPECT_TRUE(OBJECT_EXISTS(0));

    // The next start names it, once.
    for (const bool named : {true, false}) {
        testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {});
        ASSERT_TRUE(editor.started());
        ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: <new game>")) << editor.output();
        editor.close();
        EXPECT_EQ(editor.finish(), 0) << editor.output();
        EXPECT_EQ(editor.output().find("The game was kept as:\n" + kept) != std::string::npos, named) << editor.output();
    }
}

// A signal while a box of the editor's start shows ends the editor as at any other time: the
// mode question of a first start, which comes before any window, and the load error of a
// damaged project named on the command line, which comes as the main window opens.
TEST_F(EditorProgram, ASignalWhileABoxOfTheStartShowsEndsTheEditor)
{
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "state"};
    const std::string damaged = games / "Damaged.vlk";
    std::ofstream(damaged) << "not a project";
    struct Case {
        const char* what;
        bool firstStart;
        std::vector<std::string> arguments;
        // What the editor shows or says as its box comes.
        std::function<bool(testing_support::CProgramPlay&)> boxShown;
    };
    const Case cases[] = {
        {"the mode question", true, {},
         [](testing_support::CProgramPlay& editor) { return editor.waitForTitle("Velmora for Mac"); }},
        {"a load error", false, {damaged},
         [&](testing_support::CProgramPlay& editor) {
             return editor.waitForOutput("MSG : Error Loading: This is not a Velmora file.");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.firstStart) {
            common::CSettingsStore settings;
            ASSERT_TRUE(settings.openKey(PREF_CURRENTKEY, true));
            settings.deleteValue("Advanced");
        }
        const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
        testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), c.arguments);
        ASSERT_TRUE(editor.started());
        ASSERT_TRUE(c.boxShown(editor)) << editor.output();
        ::kill(editor.processId(), SIGTERM);
        EXPECT_EQ(editor.finish(), 143) << editor.output();
        EXPECT_FALSE(testing_support::holdsRunFolder(games / "tmp")) << "the editor's temporary folder stayed";
        common::CSettingsStore settings;
        ASSERT_TRUE(settings.openKey(PREF_CURRENTKEY, false));
        bool running = true;
        EXPECT_TRUE(settings.readBoolean("VorgeRunning", running) && !running);
        EXPECT_TRUE(fs::exists(damaged));
    }
}

// Damaged preferences keep every line that reads well: the start that finds them says so
// once, naming the damaged file it kept aside, and the next start says nothing.
TEST_F(EditorProgram, DamagedPreferencesKeepTheirGoodLinesAndAreSaidOnce)
{
    const std::string file = config + "/" + common::SETTINGS_FILENAME(common::TSettingsRoot::CurrentUser);
    std::ofstream(file, std::ios::app) << "I FormWidth=\x07\xfe\nS GameDir=/games/mine\n";
    const std::string said = "The preferences were damaged. The settings that could be read were kept; the damaged "
                             "file was kept as:\n" + file + ".bad";
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {});
        ASSERT_TRUE(editor.started());
        // Advanced mode and no question about old temporary folders: the lines before the
        // damaged one were read.
        ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: <new game>")) << editor.output();
        editor.close();
        EXPECT_EQ(editor.finish(), 0) << editor.output();
        EXPECT_EQ(editor.output().find(said) != std::string::npos, first) << editor.output();
    }
    common::CSettingsStore settings;
    ASSERT_TRUE(settings.openKey(PREF_CURRENTKEY, false));
    std::string folder;
    EXPECT_TRUE(settings.readString("GameDir", folder));
    EXPECT_EQ(folder, "/games/mine");
    bool removeTemp = true;
    EXPECT_TRUE(settings.readBoolean("RemoveTemp", removeTemp) && !removeTemp);
    EXPECT_TRUE(testing_support::readFileText(file + ".bad").ends_with("I FormWidth=\x07\xfe\nS GameDir=/games/mine\n"));
}

// A project of two backgrounds of 8000 x 8000 pixels of one colour, the first a tile set, and
// a room "hall" of their size that shows both: each background takes 192 MB once read, its
// file a few hundred KB. Saved as FILE in the games folder.
std::string largeBackgroundsProject(const fs::path& file)
{
    RESOURCE_INIT();
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    for (const char* name : {"sky", "hills"}) {
        RTreeNode* node = RESOURCETREE_ADD(BACKGROUNDROOT, RTYPE_ITEM, KIND_BACKGROUND);
        RESOURCETREE_CHANGENAME(node, name);
        CBackground& made = *BACKGROUND_DATA(RESOURCETREE_INDEX(node));
        made.ASSIGNBITMAP(BITMAP24_CREATECOLOR(8000, 8000, std::string_view(name) == "sky" ? 0xFF8040 : 0x208020).get());
        made.I_ISTILESET = std::string_view(name) == "sky";
    }
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "hall");
    CRoom& room = *ROOM_DATA(0);
    room.R_WIDTH = room.R_HEIGHT = 8000;
    for (int layer = 0; layer < 2; ++layer) {
        room.R_BACKGROUND[layer].VISIBLE = true;
        room.R_BACKGROUND[layer].INDEX = layer;
    }
    room.ADD(100, 100, 0);
    return RESOURCE_SAVE(file) ? file.string() : std::string();
}

// The saved bytes of the rooms and backgrounds of the open game.
std::vector<std::uint8_t> roomsAndBackgrounds()
{
    common::CStream bytes;
    for (std::int32_t i = 0; i < 2; ++i) EXPECT_TRUE(BACKGROUND_DATA(i)->SAVETOSTREAM(bytes, false));
    EXPECT_TRUE(ROOM_DATA(0)->SAVETOSTREAM(bytes, false));
    return bytes.bytes();
}

constexpr std::string_view kNotEnoughMemory =
    "There is not enough memory for this command. It was stopped; the game is still open.";

// A command that runs out of memory (the room window of large backgrounds, opened on a
// machine whose memory is used up) is stopped and said, and the editor and its game stay as
// they were: the game is then saved whole, the change made before with it.
TEST_F(EditorProgram, ARoomWindowThatRunsOutOfMemoryIsSaidAndTheGameIsStillSavedWhole)
{
    if (!testing_support::kAddressSpaceLimits) GTEST_SKIP() << "the sanitizers' address space cannot be limited";
    const std::string project = largeBackgroundsProject(games / "Halls.vlk");
    ASSERT_FALSE(project.empty());
    const std::vector<std::uint8_t> before = roomsAndBackgrounds();
    RESOURCE_INIT();
    // Real dialogs: Find Resource, and the box.
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Halls.vlk")) << editor.output();
    const std::string title = "Velmora for Mac OS X: Halls.vlk*";
    ASSERT_TRUE(addScript(editor, title)) << editor.output();
    // Less than one background more.
    ASSERT_TRUE(testing_support::limitAddressSpace(editor.processId(), std::int64_t(64) << 20));
    findResource(editor, "hall", title);
    if (HasFatalFailure()) return;
    // The box, also said on standard error; Return closes it.
    ASSERT_TRUE(editor.waitForOutput("MSG : " + std::string(kNotEnoughMemory))) << editor.output();
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac")) << editor.output();
    chord(editor, 0, XK_Return);
    ASSERT_TRUE(editor.returnTo(title)) << editor.output();
    chord(editor, XK_Control_L, XK_s);
    ASSERT_TRUE(editor.waitForFile("Halls.vlk")) << editor.output();
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();

    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_TRUE(SCRIPT_EXISTS(0));
    EXPECT_EQ(roomsAndBackgrounds(), before);
}

// A good project that does not fit in the memory left is said to need more memory, not to
// be damaged; the editor goes on with a new game and the project stays as it was.
TEST_F(EditorProgram, AProjectThatDoesNotFitInMemoryIsNotCalledDamaged)
{
    if (!testing_support::kAddressSpaceLimits) GTEST_SKIP() << "the sanitizers' address space cannot be limited";
    const std::string project = largeBackgroundsProject(games / "Halls.vlk");
    ASSERT_FALSE(project.empty());
    RESOURCE_INIT();
    const std::string original = testing_support::readFileText(project);
    // One malloc arena: each further thread's arena reserves 64 MB of address space, and
    // how many threads have allocated by the time it is measured varies from run to run.
    const testing_support::CScopedEnv arenas{"MALLOC_ARENA_MAX", "1"};
    // What the editor holds once started, which the limit leaves 256 MB above: less than the
    // project's two backgrounds take.
    std::int64_t held = 0;
    {
        testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {});
        ASSERT_TRUE(editor.started());
        ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: <new game>")) << editor.output();
        held = testing_support::addressSpaceOf(editor.processId());
        editor.close();
        EXPECT_EQ(editor.finish(), 0) << editor.output();
    }
    ASSERT_GT(held, 0);
    const std::string limit = "ulimit -v " + std::to_string((held + (std::int64_t(256) << 20)) / 1024) + "; ";
    testing_support::CProgramPlay editor("/bin/sh", games.path(),
                                        {"-c", limit + "exec \"$0\" \"$1\"", VELMORA_PROGRAM, project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: <new game>")) << editor.output();
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
    EXPECT_NE(editor.output().find("MSG : Error Loading " + project + " : Not enough memory to load the game."),
              std::string::npos)
        << editor.output();
    EXPECT_EQ(editor.output().find("corrupted"), std::string::npos) << editor.output();
    EXPECT_EQ(testing_support::readFileText(project), original);
}

// The editor's window shows its icon where desktops read it now, and names the editor's
// desktop entry for them.
TEST_F(EditorProgram, TheWindowCarriesTheEditorsIconAndDesktopEntry)
{
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: <new game>")) << editor.output();
    const CBitmap icon = editor.desktopIcon();
    ASSERT_FALSE(icon.empty()) << "no _NET_WM_ICON";
    EXPECT_EQ(icon.width(), icon.height());
    // Clear at the corners, opaque inside: the editor's own tile, not a blank picture.
    EXPECT_EQ(icon.argbAt(0, 0) >> 24, 0u);
    EXPECT_EQ(icon.argbAt(icon.width() / 2, icon.height() / 4) >> 24, 0xFFu);
    EXPECT_TRUE(editor.windowText("WM_CLASS").starts_with(std::string("Velmora", 8))) << editor.windowText("WM_CLASS");
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
}

}  // namespace

namespace {

// The names in FOLDER, sorted.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A game of one script of SIZE letters no packing makes much smaller, saved as NAME.
std::string largeProject(const fs::path& path, std::size_t size)
{
    RESOURCE_INIT();
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SCRIPTROOT, RTYPE_ITEM, KIND_SCRIPT), "big");
    std::string text;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        text += char('a' + (state >> 16) % 26);
    }
    SCRIPT_DATA(0)->S_TEXT = text;
    EXPECT_TRUE(RESOURCE_SAVE(path.string()));
    return path.string();
}

}  // namespace

// Ctrl+S where the project cannot be replaced as it stands: the project and its backups
// stay byte for byte, no temporary file is left, and the box says why.
TEST_F(EditorProgram, CtrlSThatCannotReplaceTheProjectKeepsItAndItsBackupsAndSaysWhy)
{
    struct Row {
        const char* what;
        // The file size limit, in the 512-byte blocks the shell counts; 0 for none.
        int limitBlocks;
        bool changedOnDisk;
        const char* told;
    };
    const Row rows[] = {
        {"full disk", 100, false, "Error Saving: Cannot create the file (File too large). The game has not been saved!"},
        {"changed on disk, the question closed", 0, true,
         "The file has been changed on disk since it was loaded or last saved"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path folder = games / row.what;
        fs::create_directories(folder);
        const std::string project = largeProject(folder / "Big.vlk", 200000);
        for (const char* backup : {"Big.vb1", "Big.vb2", "Big.vb3"}) std::ofstream(folder / backup) << backup;
        const std::vector<std::string> before = namesIn(folder);
        testing_support::CProgramPlay editor("/bin/sh", folder,
                                             {"-c",
                                              (row.limitBlocks ? "ulimit -f " + std::to_string(row.limitBlocks) + "; "
                                                               : std::string()) +
                                                  "trap '' XFSZ; exec \"$0\" \"$1\"",
                                              VELMORA_PROGRAM, project});
        ASSERT_TRUE(editor.started());
        ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Big.vlk")) << editor.output();
        if (row.changedOnDisk) std::ofstream(project, std::ios::app) << "another program's bytes";
        const std::string kept = testing_support::readFileText(project);
        chord(editor, XK_Control_L, XK_s);
        editor.close();
        EXPECT_EQ(editor.finish(), 0) << editor.output();
        EXPECT_NE(editor.output().find(row.told), std::string::npos) << editor.output();
        EXPECT_EQ(testing_support::readFileText(project), kept);
        for (const char* backup : {"Big.vb1", "Big.vb2", "Big.vb3"})
            EXPECT_EQ(testing_support::readFileText(folder / backup), backup);
        EXPECT_EQ(namesIn(folder), before);
    }
}

// A project another program wrote after the editor loaded it: Ctrl+S asks, and Yes
// overwrites it (the other version kept as the first backup), No saves the game under
// another name chosen in the save dialog, Escape saves nothing.
TEST_F(EditorProgram, CtrlSOnAProjectChangedOnDiskAsksAndDoesWhatTheAnswerSays)
{
    enum class TAnswer { Overwrite, SaveAs, Cancel };
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    const std::string other = "another program's version";
    bool looked = false;
    for (const TAnswer answer : {TAnswer::Overwrite, TAnswer::SaveAs, TAnswer::Cancel}) {
        SCOPED_TRACE(int(answer));
        const fs::path folder = games / ("answer" + std::to_string(int(answer)));
        fs::create_directories(folder);
        RESOURCE_INIT();
        testing_support::addMissingRoomGame();
        const std::string project = (folder / "Rooms.vlk").string();
        ASSERT_TRUE(RESOURCE_SAVE(project));
        testing_support::CProgramPlay editor(VELMORA_PROGRAM, folder, {project});
        ASSERT_TRUE(editor.started());
        const std::string title = "Velmora for Mac OS X: Rooms.vlk";
        ASSERT_TRUE(editor.waitForTitle(title)) << editor.output();
        std::ofstream(project, std::ios::trunc) << other;
        chord(editor, XK_Control_L, XK_s);
        ASSERT_TRUE(editor.waitForTitle("Velmora for Mac")) << editor.output();
        if (!looked) {
            // The box as the user sees it.
            expectDrawn(editor.screenOfWindow());
            looked = true;
        }
        if (answer == TAnswer::SaveAs) {
            chord(editor, 0, XK_n);
            chooseInFileDialog(editor, "Save the game", folder / "Copy.vlk");
            if (HasFatalFailure()) return;
        } else {
            chord(editor, 0, answer == TAnswer::Overwrite ? XK_y : XK_Escape);
            ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
            ASSERT_TRUE(editor.returnTo(title)) << editor.output();
        }
        editor.close();
        EXPECT_EQ(editor.finish(), 0) << editor.output();
        switch (answer) {
        case TAnswer::Overwrite:
            EXPECT_EQ(testing_support::readFileText(folder / "Rooms.vb1"), other);
            EXPECT_TRUE(RESOURCE_LOAD(project));
            EXPECT_TRUE(OBJECT_EXISTS(0));
            break;
        case TAnswer::SaveAs:
            EXPECT_EQ(testing_support::readFileText(project), other);
            EXPECT_TRUE(RESOURCE_LOAD((folder / "Copy.vlk").string()));
            EXPECT_TRUE(OBJECT_EXISTS(0));
            break;
        case TAnswer::Cancel:
            EXPECT_EQ(testing_support::readFileText(project), other);
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Rooms.vlk"});
            break;
        }
    }
}

// A second editor opening a project the first has open says so, naming the first's process,
// and opens it all the same; a mark left by an editor that has ended counts for nothing and
// goes, and an editor ended by a signal takes its own mark with it.
TEST_F(EditorProgram, ASecondEditorOnAnOpenProjectIsToldAndAnEndedEditorsMarkIsIgnored)
{
    // A state folder of its own: editors other tests killed left marks of their projects.
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "state"};
    const std::string project = writeProject("Rooms.vlk");
    const fs::path marks = fs::path(common::STATE_FOLDER()) / "open";
    fs::create_directories(marks);
    const std::string told = "This game is open in another Velmora too (process ";
    // The mark of an editor whose process number a later process has taken: its start
    // time is not this process's.
    const std::string key = [&] {
        testing_support::CProgramPlay first(VELMORA_PROGRAM, games.path(), {project});
        EXPECT_TRUE(first.started());
        EXPECT_TRUE(first.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << first.output();
        const std::vector<std::string> names = namesIn(marks);
        EXPECT_EQ(names.size(), 1u);
        first.close();
        EXPECT_EQ(first.finish(), 0) << first.output();
        EXPECT_EQ(namesIn(marks), std::vector<std::string>{});
        return names.empty() ? std::string() : names[0].substr(0, names[0].find('.'));
    }();
    const std::string stale = key + "." + std::to_string(::getpid());
    std::ofstream(marks / stale) << ::getpid() << " 1\n" << fs::canonical(project).string() << "\n";

    testing_support::CProgramPlay first(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << first.output();
    EXPECT_EQ(first.output().find(told), std::string::npos) << first.output();
    EXPECT_EQ(namesIn(marks), std::vector<std::string>{key + "." + std::to_string(first.processId())});

    testing_support::CProgramPlay second(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << second.output();
    second.close();
    EXPECT_EQ(second.finish(), 0) << second.output();
    EXPECT_NE(second.output().find(told + std::to_string(first.processId()) + ")"), std::string::npos)
        << second.output();

    ::kill(first.processId(), SIGTERM);
    EXPECT_EQ(first.finish(), 143) << first.output();
    EXPECT_EQ(namesIn(marks), std::vector<std::string>{});
}

namespace {

// Faults the system holds only for others than root (a limit on threads, permission bits):
// run as root, the tests start the editor as nobody. The build may lie where nobody reaches
// it (a clone in root's home), so nobody runs copies of the editor's bundle and of the
// runner's beside it, which test runs copy, made in the test's FOLDER and given to nobody
// with everything in it. How a shell command starts the editor so: the words before the
// program, and the program; REFUSAL says why it cannot be, for the test to skip at once.
struct ROwnUser {
    std::string words;
    std::string program;
    std::string refusal;
};
ROwnUser asOwnUser(const fs::path& folder)
{
    if (!testing_support::OTHERUSER_NEEDED()) return {"", VELMORA_PROGRAM, ""};
    const fs::path editor = testing_support::bundleOf(VELMORA_PROGRAM);
    const fs::path programs = folder / "programs";
    const fs::path program = programs / fs::path(VELMORA_PROGRAM).lexically_relative(editor.parent_path());
    std::string why = testing_support::copyBundle(editor, programs);
    if (why.empty()) why = testing_support::copyBundle(editor.parent_path() / "Quon70.app", programs);
    if (why.empty()) why = testing_support::OTHERUSER_GIVE(folder);
    // The program, and its folder with what the editor reads beside itself (the action
    // libraries, the manual). A start through setpriv would still find the program, whose
    // path it resolves before it lets go of root's rights, and the editor would then wait
    // without its window.
    if (why.empty()) why = testing_support::OTHERUSER_REFUSES(program.parent_path(), R_OK | X_OK);
    if (why.empty()) why = testing_support::OTHERUSER_REFUSES(program, X_OK);
    return {testing_support::kOtherUserWords, program.string(), why};
}

// Sets the soft limit RESOURCE of the running process PID to VALUE, or back to its hard
// limit without one.
bool limitProcess(pid_t pid, __rlimit_resource resource, std::optional<rlim_t> value)
{
    rlimit now{};
    if (::prlimit(pid, resource, nullptr, &now) != 0) return false;
    const rlimit limited{value.value_or(now.rlim_max), now.rlim_max};
    return ::prlimit(pid, resource, &limited, nullptr) == 0;
}

// Runs CHANGE (of the editor's limits) as the editor's user, in a child: only its own user
// may change a process's limits where root lacks the right to change anyone's.
bool asEditorsUser(const std::function<bool()>& change)
{
    const testing_support::RChildRun run = testing_support::RUNINCHILD(
        [] {
            if (testing_support::OTHERUSER_NEEDED() && !testing_support::OTHERUSER_BECOME()) ::_exit(99);
        },
        [&](std::string&) { return change() ? 0 : 1; });
    return run.status == 0;
}

// The scripts the open game holds.
int scriptCount()
{
    int count = 0;
    for (std::int32_t i = 0; i < SCRIPT_NUMBER(); ++i) count += SCRIPT_EXISTS(i);
    return count;
}

}  // namespace

// A save that finds no memory for its work aside is said in a box naming the save and the
// cause, never an abort: the system refuses a thread for it (the process may have no more,
// or no room is left for a stack), or it runs out of memory part-way. The editor goes on
// with its game as it was: closed, it
// ends with 0 and the project as it was; ended by a signal under the same fault, it keeps
// the game with its change; with memory again, Ctrl+S saves it. Nothing is left beside the
// project.
TEST_F(EditorProgram, ASaveWithoutMemoryForItsWorkIsSaidAndTheGameIsStillKept)
{
    enum class TFault { Threads, Stack, Work };
    enum class TEnd { Closed, Signal, SavedLater };
    struct Row {
        const char* what;
        TFault fault;
        TEnd end;
    };
    const Row rows[] = {
        {"no thread allowed, closed", TFault::Threads, TEnd::Closed},
        {"no thread allowed, a signal", TFault::Threads, TEnd::Signal},
        {"no room for a stack, closed", TFault::Stack, TEnd::Closed},
        {"no room for a stack, a signal", TFault::Stack, TEnd::Signal},
        {"no room for a stack, saved later", TFault::Stack, TEnd::SavedLater},
        {"out of memory in the save, a signal", TFault::Work, TEnd::Signal},
    };
    const std::string noThread = "MSG : Could not start a thread to save the game (Resource temporarily unavailable). "
                                 "It was stopped; the game is still open.";
    const std::string noMemory = "MSG : Not enough memory to save the game. It was stopped; the game is still open.";
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "state"};
    const testing_support::CScopedEnv data{"XDG_DATA_HOME", games / "data"};
    const testing_support::CScopedEnv home{"HOME", games / "home"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.fault != TFault::Threads && !testing_support::kAddressSpaceLimits) continue;
        const std::string& said = row.fault == TFault::Work ? noMemory : noThread;
        const fs::path folder = games / row.what;
        fs::create_directories(folder);
        // The save of a large script needs more room than the fault leaves; the thread for
        // it is made.
        const std::string project = row.fault == TFault::Work ? largeProject(folder / "Rooms.vlk", 24u << 20)
                                                              : writeProject(row.what + std::string("/Rooms.vlk"));
        const int scripts = scriptCount();
        const std::string original = testing_support::readFileText(project);
        const ROwnUser user = asOwnUser(games.path());
        if (!user.refusal.empty()) GTEST_SKIP() << user.refusal;
        testing_support::CProgramPlay editor("/bin/sh", folder,
                                             {"-c", "exec " + user.words + "\"$0\" \"$1\"", user.program, project});
        ASSERT_TRUE(editor.started());
        ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << editor.output();
        const std::string title = "Velmora for Mac OS X: Rooms.vlk*";
        ASSERT_TRUE(addScript(editor, title)) << editor.output();
        ASSERT_TRUE(editor.returnTo(title)) << editor.output();
        const pid_t pid = editor.processId();
        switch (row.fault) {
        case TFault::Threads: ASSERT_TRUE(asEditorsUser([pid] { return limitProcess(pid, RLIMIT_NPROC, 0); })); break;
        // Less than a thread's stack, then a little more than one.
        case TFault::Stack:
            ASSERT_TRUE(asEditorsUser([pid] { return testing_support::limitAddressSpace(pid, std::int64_t(4) << 20); }));
            break;
        case TFault::Work:
            ASSERT_TRUE(asEditorsUser([pid] { return testing_support::limitAddressSpace(pid, std::int64_t(16) << 20); }));
            break;
        }
        chord(editor, XK_Control_L, XK_s);
        // The box, also said on standard error; Return closes it.
        ASSERT_TRUE(editor.waitForOutput(said)) << editor.output();
        ASSERT_TRUE(editor.waitForTitle("Velmora for Mac")) << editor.output();
        chord(editor, 0, XK_Return);
        ASSERT_TRUE(editor.returnTo(title)) << editor.output();
        switch (row.end) {
        case TEnd::Closed:
            // The question about the changes, answered No.
            editor.close();
            ASSERT_TRUE(editor.waitForTitle("Velmora for Mac")) << editor.output();
            chord(editor, 0, XK_n);
            EXPECT_EQ(editor.finish(), 0) << editor.output();
            break;
        case TEnd::Signal:
            ::kill(editor.processId(), SIGTERM);
            EXPECT_EQ(editor.finish(), 143) << editor.output();
            break;
        case TEnd::SavedLater:
            ASSERT_TRUE(asEditorsUser([pid] { return limitProcess(pid, RLIMIT_AS, std::nullopt); }));
            chord(editor, XK_Control_L, XK_s);
            ASSERT_TRUE(editor.waitForFile("Rooms.vlk")) << editor.output();
            editor.close();
            EXPECT_EQ(editor.finish(), 0) << editor.output();
            break;
        }
        EXPECT_EQ(editor.output().find("terminate"), std::string::npos) << editor.output();
        EXPECT_EQ(editor.output().find("Internal error"), std::string::npos) << editor.output();
        // Said once: the save was not tried again behind the user's back.
        EXPECT_EQ(editor.output().find(said), editor.output().rfind(said)) << editor.output();
        if (row.end == TEnd::SavedLater) {
            EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"Rooms.vb1", "Rooms.vlk"}));
            ASSERT_TRUE(RESOURCE_LOAD(project));
            EXPECT_EQ(scriptCount(), scripts + 1);
            continue;
        }
        EXPECT_EQ(testing_support::readFileText(project), original);
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Rooms.vlk"});
        if (row.end != TEnd::Signal) continue;
        const std::string head = "velmora: the game had unsaved changes and was kept as ";
        const std::size_t at = editor.output().find(head);
        ASSERT_NE(at, std::string::npos) << editor.output();
        const std::string kept = editor.output().substr(at + head.size(), editor.output().find('\n', at) - at - head.size());
        ASSERT_TRUE(RESOURCE_LOAD(kept)) << kept;
        EXPECT_EQ(scriptCount(), scripts + 1);
        EXPECT_TRUE(kept.starts_with(games / "state/velmora/recovered/")) << kept;
        // The next start would name it in a box.
        common::CSettingsStore settings;
        ASSERT_TRUE(settings.openKey(PREF_CURRENTKEY, false));
        settings.deleteValue(RECOVERY_NOTE);
    }
}

// A command that runs out of memory where the box that would say so cannot be built either
// (the toolkit's box, loaded here to fail under the limit, throws as its allocations would):
// the save's words and the command's are said on standard error and in the log, and the
// editor goes on with its game as it was; with memory again, Ctrl+S saves it.
TEST_F(EditorProgram, ACommandWhoseBoxFindsNoMemoryIsSaidInTheLogAndTheEditorGoesOn)
{
    if (!testing_support::kAddressSpaceLimits) GTEST_SKIP() << "the sanitizers' address space cannot be limited";
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "state"};
    const testing_support::CScopedEnv boxes{"LD_PRELOAD", VELMORA_BOX_WITHOUT_MEMORY};
    fs::create_directories(games / "short");
    // The save of a large script needs more room than the limit leaves.
    const std::string project = largeProject(games / "short/Rooms.vlk", 24u << 20);
    const int scripts = scriptCount();
    const std::string original = testing_support::readFileText(project);
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games / "short", {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << editor.output();
    const std::string title = "Velmora for Mac OS X: Rooms.vlk*";
    ASSERT_TRUE(addScript(editor, title)) << editor.output();
    ASSERT_TRUE(editor.returnTo(title)) << editor.output();
    ASSERT_TRUE(testing_support::limitAddressSpace(editor.processId(), std::int64_t(16) << 20));
    chord(editor, XK_Control_L, XK_s);
    // The save's box could not be built, which the command's catch says in turn.
    const std::string lines[] = {"MSG : Not enough memory to save the game. It was stopped; the game is still open.",
                                 "MSG : " + std::string(kNotEnoughMemory),
                                 "MSG : There was not enough memory to show this in a box."};
    ASSERT_TRUE(editor.waitForOutput(lines[2])) << editor.output();
    // Nothing waits for an answer: the main window takes the keys again.
    ASSERT_TRUE(editor.returnTo(title)) << editor.output();
    EXPECT_EQ(testing_support::readFileText(project), original);
    ASSERT_TRUE(testing_support::liftAddressSpaceLimit(editor.processId()));
    chord(editor, XK_Control_L, XK_s);
    ASSERT_TRUE(editor.waitForFile("Rooms.vlk")) << editor.output();
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
    const std::string log = testing_support::readFileText(games / "state/velmora/Velmora.log");
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_NE(editor.output().find(line), std::string::npos) << editor.output();
        EXPECT_EQ(editor.output().find(line), editor.output().rfind(line)) << editor.output();
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
    EXPECT_EQ(editor.output().find("terminate"), std::string::npos) << editor.output();
    ASSERT_TRUE(RESOURCE_LOAD(project));
    EXPECT_EQ(scriptCount(), scripts + 1);
}

// An editor that aborts (here a SIGABRT sent to it) keeps a changed game as a signal's end
// does, says where on standard error, and ends by SIGABRT.
TEST_F(EditorProgram, AnAbortKeepsTheChangedGameAndSaysWhere)
{
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "state"};
    const std::string project = writeProject("Rooms.vlk");
    const int scripts = scriptCount();
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, games.path(), {project});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << editor.output();
    ASSERT_TRUE(addScript(editor, "Velmora for Mac OS X: Rooms.vlk*")) << editor.output();
    ::kill(editor.processId(), SIGABRT);
    EXPECT_EQ(editor.finish(), -1) << editor.output();
    EXPECT_NE(editor.output().find("[ended by signal " + std::to_string(SIGABRT) + "]"), std::string::npos)
        << editor.output();
    const std::string kept = games / "state/velmora/recovered/Rooms.vlk";
    EXPECT_NE(editor.output().find("velmora: the game had unsaved changes and was kept as " + kept + "\n"),
              std::string::npos)
        << editor.output();
    ASSERT_TRUE(RESOURCE_LOAD(kept));
    EXPECT_EQ(scriptCount(), scripts + 1);
}

// Preferences the config folder will not take (read-only, or full) are said once, in a box
// at the start naming the folder and the system's reason; the preferences dialog's OK still
// closes it, and neither it nor closing the editor says more.
TEST_F(EditorProgram, PreferencesTheConfigFolderRefusesAreSaidOnce)
{
    struct Row {
        const char* what;
        // The shell's words before the program.
        std::string limit;
        bool readOnly;
        const char* cause;
    };
    // The row as another user last: where no folder can be given to one, the test skips it.
    const Row rows[] = {
        {"full", "ulimit -f 0; trap '' XFSZ; ", false, "File too large"},
        {"read-only", "", true, "Permission denied"},
    };
    const testing_support::CScopedEnv interactive{"VELMORA_NONINTERACTIVE", std::nullopt};
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "state"};
    const testing_support::CScopedEnv data{"XDG_DATA_HOME", games / "data"};
    const testing_support::CScopedEnv home{"HOME", games / "home"};
    const std::string main = "Velmora for Mac OS X: <new game>";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ROwnUser user = row.readOnly ? asOwnUser(games.path()) : ROwnUser{"", VELMORA_PROGRAM, ""};
        if (!user.refusal.empty()) GTEST_SKIP() << user.refusal;
        if (row.readOnly) fs::permissions(config, fs::perms(0555));
        testing_support::CProgramPlay editor(
            "/bin/sh", games.path(), {"-c", row.limit + "exec " + user.words + "\"$0\"", user.program});
        ASSERT_TRUE(editor.started());
        const std::string said =
            "MSG : " + messageWithFile(std::string("The preferences could not be saved (") + row.cause +
                                           "); changes to them will be lost when Velmora ends. Their folder:",
                                       config);
        ASSERT_TRUE(editor.waitForOutput(said)) << editor.output();
        ASSERT_TRUE(editor.waitForTitle("Velmora for Mac")) << editor.output();
        chord(editor, 0, XK_Return);
        ASSERT_TRUE(editor.waitForTitle(main)) << editor.output();
        ASSERT_TRUE(editor.returnTo(main)) << editor.output();
        // Velmora > Preferences (the menu left of File), and OK (Return).
        chord(editor, XK_Alt_L, XK_f);
        chord(editor, 0, XK_Left);
        chord(editor, 0, XK_p);
        ASSERT_TRUE(editor.waitForTitle("Preferences")) << editor.output();
        chord(editor, 0, XK_Return);
        ASSERT_TRUE(editor.waitForMapping(false)) << editor.output();
        ASSERT_TRUE(editor.returnTo(main)) << editor.output();
        editor.close();
        EXPECT_EQ(editor.finish(), 0) << editor.output();
        EXPECT_EQ(editor.output().find(said), editor.output().rfind(said)) << editor.output();
        fs::permissions(config, fs::perms(0700));
    }
}

// What killed writes left beside a project (the temporary files of ended processes, of the
// project, its backups or any other file there) goes when the editor opens the project, and
// what a kill left after that goes when it saves it; the temporary file of a process still
// running stays.
TEST_F(EditorProgram, OpeningAndSavingAProjectRemovesWhatKilledWritesLeftBesideIt)
{
    const std::string ended = std::to_string(testing_support::ENDEDPROCESS());
    const std::string running = "Rooms.vlk.tmp" + std::to_string(::getpid());
    fs::create_directories(games / "stale");
    const std::string project = writeProject("stale/Rooms.vlk");
    const fs::path folder = games / "stale";
    for (const std::string& left : {"Rooms.vlk.tmp" + ended, "Rooms.vb1.tmp" + ended, "notes.txt.tmp" + ended, running})
        std::ofstream(folder / left) << "left";
    testing_support::CProgramPlay editor(VELMORA_PROGRAM, folder, {project});
    ASSERT_TRUE(editor.started());
    const std::string title = "Velmora for Mac OS X: Rooms.vlk";
    ASSERT_TRUE(editor.waitForTitle(title)) << editor.output();
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"Rooms.vlk", running}));

    std::ofstream(folder / ("Rooms.vb2.tmp" + ended)) << "left";
    chord(editor, XK_Control_L, XK_s);
    // The save's last step: the project it replaced becomes the backup.
    ASSERT_TRUE(editor.waitForFile("Rooms.vb1")) << editor.output();
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"Rooms.vb1", "Rooms.vlk", running}));
    editor.close();
    EXPECT_EQ(editor.finish(), 0) << editor.output();
}

// A save killed at each of its renames and links in turn, with one backup and with three:
// after each kill the project, old or new and whole, and every earlier backup's bytes stand
// under some name beside it, and the next open puts each back under its name. A save
// completed then leaves the project and its backups alone, the version it replaced the
// newest backup and only the oldest gone.
TEST_F(EditorProgram, ASaveKilledAtEachRenameKeepsEveryEarlierVersion)
{
    struct Row {
        const char* what;
        int backups;
        // The renames and links a save makes in the project's folder.
        int steps;
    };
    const Row rows[] = {{"one backup", 1, 3}, {"three backups", 3, 5}};
    const testing_support::CScopedEnv state{"XDG_STATE_HOME", games / "state"};
    const testing_support::CScopedEnv data{"XDG_DATA_HOME", games / "data"};
    const std::string armed = games / "armed";
    const testing_support::CScopedEnv preload{"LD_PRELOAD", VELMORA_KILL_AT_RENAME};
    const testing_support::CScopedEnv arming{"VELMORA_KILL_ARMED", armed};
    // The files of a folder by name, each told by its version: the number of its bytes
    // among all met so far.
    using TFolder = std::map<std::string, int>;
    std::vector<std::string> versions;
    const auto versionsIn = [&versions](const fs::path& folder) {
        TFolder told;
        for (const auto& [name, bytes] : testing_support::filesIn(folder)) {
            const auto at = std::find(versions.begin(), versions.end(), bytes);
            told[name] = int(at - versions.begin());
            if (at == versions.end()) versions.push_back(bytes);
        }
        return told;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path folder = games / row.what;
        fs::create_directories(folder);
        const testing_support::CScopedEnv mark{"VELMORA_KILL_MARK", folder.string() + "/"};
        {
            common::CSettingsStore store;
            store.openKey(PREF_CURRENTKEY, true);
            store.writeInteger("MaxBackup", row.backups);
        }
        const std::string project = writeProject(row.what + std::string("/Rooms.vlk"));
        const auto backup = [](int n) { return "Rooms.vb" + std::to_string(n); };
        for (int n = 1; n <= row.backups; ++n) std::ofstream(folder / backup(n)) << "backup " << n;
        // What the folder holds once every save so far is put right.
        TFolder expected = versionsIn(folder);
        for (int kill = 1; kill <= row.steps + 1; ++kill) {
            SCOPED_TRACE("killed before step " + std::to_string(kill));
            const testing_support::CScopedEnv at{"VELMORA_KILL_AT", std::to_string(kill)};
            testing_support::CProgramPlay editor(VELMORA_PROGRAM, folder, {project});
            ASSERT_TRUE(editor.started());
            ASSERT_TRUE(editor.waitForTitle("Velmora for Mac OS X: Rooms.vlk")) << editor.output();
            EXPECT_EQ(versionsIn(folder), expected);
            ASSERT_TRUE(addScript(editor, "Velmora for Mac OS X: Rooms.vlk*")) << editor.output();
            ASSERT_TRUE(editor.returnTo("Velmora for Mac OS X: Rooms.vlk*")) << editor.output();
            std::ofstream(armed).flush();
            chord(editor, XK_Control_L, XK_s);
            // Past the last step the save completes.
            if (kill > row.steps) editor.close();
            const int status = editor.finish();
            fs::remove(armed);
            if (kill > row.steps) {
                EXPECT_EQ(status, 0) << editor.output();
            } else {
                EXPECT_NE(editor.output().find("killed before"), std::string::npos) << editor.output();
                EXPECT_NE(editor.output().find("[ended by signal 9]"), std::string::npos) << editor.output();
            }
            const TFolder left = versionsIn(folder);
            const int now = left.contains("Rooms.vlk") ? left.at("Rooms.vlk") : -1;
            const bool replaced = now != expected.at("Rooms.vlk");
            for (const auto& [name, version] : expected) {
                // Only the oldest backup may go, and only once the new project has its name.
                if (replaced && name == backup(row.backups)) continue;
                EXPECT_TRUE(std::any_of(left.begin(), left.end(), [&](const auto& file) { return file.second == version; }))
                    << name << " is lost";
            }
            if (!replaced) continue;
            // A new project stands whole under its name; the one it replaced is to be the
            // newest backup, each backup one further.
            const fs::path copy = games / "saved.vlk";
            fs::copy_file(project, copy, fs::copy_options::overwrite_existing);
            EXPECT_TRUE(RESOURCE_LOAD(copy)) << "the project is not whole";
            TFolder next{{"Rooms.vlk", now}};
            for (const auto& [name, version] : expected) {
                const int n = name == "Rooms.vlk" ? 0 : std::stoi(name.substr(name.rfind(".vb") + 3));
                if (n < row.backups) next[backup(n + 1)] = version;
            }
            expected = next;
        }
        // The completed save.
        EXPECT_EQ(versionsIn(folder), expected);
        EXPECT_EQ(expected.size(), std::size_t(row.backups) + 1);
    }
}
