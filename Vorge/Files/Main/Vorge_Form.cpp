// Vorge_Form.cpp: the main window's title, questions, file-type keys, first show, drops,
// menu table and commands.
#include "Main/Vorge_Form.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "Extension/Extension_Main.h"
#include "Library/Library_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Main/Script_Main.h"
#include "Main/Vorge_ProjectLock.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_Desktop.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_Settings.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"
#include "Main/Vorge_StandAlone.h"

namespace vorge {

// Holds a project dropped before the editor is up: FORMDROPFILES sets it while VELMORALAUNCHED is
// false, and MAINFORM_PROJECTTOOPEN picks it up at the start. It holds one name, so of several
// projects dropped that early the last one wins.
std::string WANTTOLOADFILE;
bool FIRSTSHOW = true;
// While false, FORMDROPFILES only notes a dropped project in WANTTOLOADFILE; once true, it loads
// the project at once, after CHECKCHANGED.
bool VELMORALAUNCHED = false;

namespace {

namespace fs = std::filesystem;
using common::TDialogButton;
using common::TDialogKind;

constexpr const char* kVldQuestion =
    "You are loading a game created with an older version of Velmora.This file can be loaded but due to changes in "
    "the program it might  not work correctly. Do you still want to load it?";
// The meanings given here for Yes, No and Cancel must stay in step with askChangedOnDisk, which
// turns those buttons into Overwrite, SaveAs and Cancel.
constexpr const char* kChangedOnDiskQuestion =
    "The file has been changed on disk since it was loaded or last saved, by another program or another editor. "
    "Overwrite it?\n\nYes overwrites it, No saves the game under another name, Cancel does not save.";
constexpr const char* kOpenElsewhereNote =
    "It opens here too; a save in either editor asks before it overwrites what the other saved.";
constexpr const char* kScreenQuestion =
    "Velmora requires a screen resolution of at least 800x600. Running it on a lower resolution can cause serious "
    "problems. Do you still want to continue?";

// Where the merge dialog starts once it has started somewhere, and the name the export
// dialog proposes after an import: the dialogs keep both for the run.
std::string mergeFolder;
// Set by IMPORTSCRIPTS1CLICK as soon as a file is chosen, so even an import that fails leaves its
// name here. EXPORTSCRIPTS1CLICK reads it but does not change it.
std::string exportProposal;

// Gives the extension with its dot, in lower case, so callers can compare with plain literals:
// "/g/Maze.VLK" gives ".vlk", and a name without an extension gives "".
std::string lowerExtension(const std::string& file)
{
    std::string ext = fs::path(file).extension().string();
    // The character goes in as unsigned because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// True for anything that exists under the name, a folder too. The error_code overload keeps a file
// system failure from throwing; it then counts as not there.
bool fileExists(const std::string& file)
{
    std::error_code error;
    return !file.empty() && fs::exists(file, error);
}

bool folderExists(const std::string& folder)
{
    std::error_code error;
    return !folder.empty() && fs::is_directory(folder, error);
}

std::string folderOf(const std::string& file) { return fs::path(file).parent_path().string(); }

// A name chosen without an extension means one with the dialog's default extension.
std::string withDefaultExtension(std::string file, const std::string& extension)
{
    // "maze" becomes "maze.vlk" with extension ".vlk", while "maze.old" stays as it is. An empty
    // name stays empty, since callers read that as a cancelled dialog.
    if (!file.empty() && fs::path(file).extension().empty()) file += extension;
    return file;
}

// A remembered folder may have been removed since; the dialog then gets an empty folder instead of
// a name that leads nowhere.
std::string startFolder(const std::string& preferred) { return folderExists(preferred) ? preferred : std::string(); }

// These kinds have no list of resources in the tree, so resourceCommandState, createGroup,
// deleteResource and sortByName all refuse them through this one test. A new kind of that sort has
// to be added here.
bool kindWithoutList(std::int32_t kind)
{
    return kind == KIND_HELP || kind == KIND_OPTIONS || kind == KIND_EXTENSIONS;
}

// The word goes into the "Create ..." and "Insert ..." captions of resourceCommandState. A kind
// not listed gives an empty word, not a null pointer, so the text can be joined without a test.
const char* kindWord(std::int32_t kind)
{
    switch (kind) {
    case KIND_OBJECT: return "Object";
    case KIND_SPRITE: return "Sprite";
    case KIND_SOUND: return "Sound";
    case KIND_ROOM: return "Room";
    case KIND_BACKGROUND: return "Background";
    case KIND_SCRIPT: return "Script";
    case KIND_PATH: return "Path";
    case KIND_FONT: return "Font";
    case KIND_TIMELINE: return "Time Line";
    default: return "";
    }
}

// Searches the roots by the kind stored in their data. Roots that are still null are passed over,
// and the result is null when none matches, which createResource accepts.
RTreeNode* rootOfKind(std::int32_t kind)
{
    for (RTreeNode* root : {OBJECTROOT, SPRITEROOT, SOUNDROOT, ROOMROOT, BACKGROUNDROOT, SCRIPTROOT, PATHROOT,
                            FONTROOT, TIMELINEROOT})
        if (root && root->data.RKIND == kind) return root;
    return nullptr;
}

// The scripts of a text file added to the game; a file that cannot be read is said.
void importScripts(const std::string& file)
{
    if (!SCRIPT_IMPORT(file)) common::SHOWMESSAGE(messageWithFile("Cannot read the file.", file), TDialogKind::Error);
}

// Loads FILE as the open game and marks it open in this editor. A game another running
// editor has open is said, and opened here all the same: the question before a save
// overwrites a file changed on disk keeps either editor from losing the other's work.
bool loadAndMark(const std::string& file)
{
    // Asked before this editor puts its own mark on the file, and kept, because the warning about
    // the other process is shown only after the load has succeeded.
    const std::optional<long> other = PROJECTLOCK_OTHER(file);
    // Marked before the loading, so that an editor started meanwhile knows of it.
    PROJECTLOCK_TAKE(file);
    bool loaded = false;
    {
        // The inner block ends the busy cursor's life before any of the messages below can open.
        const CBusyCursor busy;
        loaded = RESOURCE_LOAD(file);
    }
    // The mark was moved to FILE before the load. When the load fails, it is taken again for
    // whatever GAMEFILENAME names now, so that FILE does not stay marked as open here.
    if (!loaded) PROJECTLOCK_TAKE(GAMEFILENAME);
    // A Create Executable killed part-way beside the project left its work under hidden
    // names, and perhaps the earlier game set aside: the game goes back, the rest goes.
    if (loaded) {
        // The name is made absolute first because a bare "maze.vlk" has an empty parent path. With
        // the error_code, a failure here does not throw.
        std::error_code error;
        removeBuildLeftovers(fs::absolute(file, error).parent_path().string());
    }
    if (loaded && other)
        common::SHOWMESSAGE(messageWithFile("This game is open in another Velmora too (process " +
                                                std::to_string(*other) + "). " + kOpenElsewhereNote,
                                            file),
                            TDialogKind::Warning);
    return loaded;
}

// The load stands left of the ||, so it runs in either case. ADDALWAYS only decides whether a file
// that failed to load still goes into the recent files: openRecent passes true, while the start
// and dropped files pass false.
void loadProject(const std::string& file, bool addAlways)
{
    if (loadAndMark(file) || addAlways) PREFERENCES_ADDRECENTFILE(file);
}

// A new resource of KIND at NODE, loaded from FILE and named after it; its window opens.
void addFromFile(RTreeNode* root, std::int32_t kind, const std::string& file)
{
    // The resource is made before its file is read, since the loaders work on the data found under
    // the new node's index.
    RTreeNode* node = RESOURCETREE_ADD(root, RTYPE_ITEM, kind);
    if (!node) return;
    const std::int32_t id = RESOURCETREE_INDEX(node);
    // A file that does not load leaves the new resource empty, under its new name all the same.
    switch (kind) {
    case KIND_SOUND:
        if (CSound* sound = SOUND_DATA(id)) sound->LOADFROMFILE(file);
        break;
    case KIND_SPRITE:
        if (CSprite* sprite = SPRITE_DATA(id)) sprite->LOADFROMFILE(file);
        // Told even if the load failed, so that the tree's icon follows whatever the sprite now
        // holds. Sounds have no such call.
        SPRITE_ICON_CHANGED(id);
        break;
    case KIND_BACKGROUND:
        if (CBackground* background = BACKGROUND_DATA(id)) background->LOADFROMFILE(file);
        BACKGROUND_ICON_CHANGED(id);
        break;
    default: break;
    }
    // The name given at creation is kept as a prefix: a resource called "sprite3" loaded from
    // "/art/ball.png" becomes "sprite3_ball". The properties window opens last, after both the
    // load and the renaming.
    RESOURCETREE_CHANGENAME(node, resourceName(kind, id) + "_" + fs::path(file).stem().string());
    RESOURCETREE_PROPERTIES(node);
}

// Expects what lowerExtension returns, with the dot and in lower case; ".PNG" would not match.
bool isImage(const std::string& ext)
{
    static const char* const images[] = {".gif", ".bmp", ".png", ".psp", ".pcd", ".pic", ".pcx",
                                         ".ico", ".emf", ".wmf", ".tif", ".tiff", ".jpg", ".jpeg"};
    return std::any_of(std::begin(images), std::end(images), [&](const char* e) { return ext == e; });
}

void writeDefault(common::CSettingsStore& store, const std::string& key, const std::string& value)
{
    if (store.openKey(key, true)) store.writeString("", value);
    store.closeKey();
}

}  // namespace

// Built afresh on each call from the mode, the file name and the changed state, so the window has
// to ask again when one of them changes. An edited, unnamed game in simple mode gives "Velmora for
// Mac OS X (Simple Mode): <new game>*".
std::string MAINFORM_CAPTION()
{
    std::string caption = "Velmora for Mac OS X";
    if (!PREF_ADVANCED) caption += " (Simple Mode)";
    caption += ": ";
    caption += GAMEFILENAME.empty() ? std::string("<new game>") : fs::path(GAMEFILENAME).filename().string();
    if (RESOURCE_CHANGED()) caption += "*";
    return caption;
}

// Tells whether the caller may drop the open game. False means it must stop and leave everything
// as it is.
bool CHECKCHANGED()
{
    if (!RESOURCE_CHANGED()) return true;
    switch (common::SHOWMESSAGE("Game has been changed. Save Changes?", TDialogKind::Confirmation,
                                common::DB_YES | common::DB_NO | common::DB_CANCEL)) {
    // The result of the save is the answer: a failed save, or a Save As dialog that was cancelled,
    // returns false, so the unsaved work is not thrown away.
    case TDialogButton::Yes: return saveGame();
    case TDialogButton::No: return true;
    default: return false;
    }
}

// Writes three keys for each extension. For "vl6" these are "\.vl6", which names "vl6file", then
// "\vl6file" with the description, and "\vl6file\Shell\open\command" with the command line.
void ASSOCIATEFILE(std::string_view program)
{
    common::CSettingsStore store(common::TSettingsRoot::ClassesRoot);
    // The quotes keep a program path that contains spaces together as one word of the command.
    const std::string command = "\"" + std::string(program) + "\" %1";
    for (const char* kind : {"vl6", "vlk"}) {
        const std::string name = std::string(kind) + "file";
        writeDefault(store, std::string("\\.") + kind, name);
        writeDefault(store, "\\" + name, "Velmora File");
        writeDefault(store, "\\" + name + "\\Shell\\open\\command", command);
    }
    // The desktop opens projects with this editor too, unless an installed one does. Its
    // bundle holds the type's description and the editor's icon.
    const fs::path resources = (fs::path(program).parent_path() / "../Resources").lexically_normal();
    // The resources folder is found from the program's own place: a program at
    // "/x/Contents/MacOS/Velmora" gives "/x/Contents/Resources", once the ".." has been worked out
    // of the path.
    DESKTOP_REGISTEREDITOR(std::string(program), (resources / "velmora.xml").string(),
                           (resources / "Velmora.png").string());
}

// True means the start may go on. A screen 800 wide passes without a question; at 799 the user is
// asked, and any answer but Yes gives false.
bool MAINFORM_SCREENCHECK()
{
    if (EDITORSYSTEM().screenWidth() >= 800) return true;
    return common::SHOWMESSAGE(kScreenQuestion, TDialogKind::Warning, common::DB_YES | common::DB_NO) ==
           TDialogButton::Yes;
}

// Picks the first candidate that exists: the first argument, then a project dropped before the
// start, then, if the preference asks for it, the first recent file. An empty result means
// starting with a new game. Arguments after the first are not looked at.
std::string MAINFORM_PROJECTTOOPEN(const std::vector<std::string>& arguments)
{
    // Whole, so that the game's test runs and stand-alone games go beside it.
    if (!arguments.empty() && fileExists(arguments[0])) return absolutePath(arguments[0]);
    if (fileExists(WANTTOLOADFILE)) return WANTTOLOADFILE;
    if (PREF_LOADLAST && fileExists(PREF_RECENTFILES[0])) return PREF_RECENTFILES[0];
    return {};
}

void MAINFORM_OPENFIRSTGAME(const std::vector<std::string>& arguments)
{
    // The library and an empty game have to be set up before a project is loaded, because loading
    // is the last step here and may not happen at all. With no project to open, this empty game is
    // what the user gets.
    LIBRARY_INIT_STANDARD();
    RESOURCE_INIT();
    // Builds killed part-way left their work in folders that no project opened here may lie in.
    STANDALONE_CLEARKILLEDBUILDS();
    // A project the user named that is not there is said, on standard error and in the log
    // too; the start goes on as without it.
    if (!arguments.empty() && !arguments[0].empty() && !fileExists(arguments[0])) {
        const std::string text = messageWithFile("Cannot find the file.", absolutePath(arguments[0]));
        common::LOGERROR(text, "Project");
        common::SHOWMESSAGE(text);
    }
    const std::string project = MAINFORM_PROJECTTOOPEN(arguments);
    // No CHECKCHANGED is needed, because the game was only just initialised above. A project that
    // fails to load does not enter the recent files.
    if (!project.empty()) loadProject(project, false);
}

// Handles the files in the order given, sorting them by extension, and passes over the extensions
// it does not know. Sounds and images become new resources, script files are imported, and
// projects are opened or kept for the start.
void FORMDROPFILES(const std::vector<std::string>& files)
{
    // Shared by all files of one drop, so the question comes up once, at the first image, and its
    // answer holds for the rest. 1 makes sprites and 2 makes backgrounds; any other answer that is
    // not negative skips the images without asking again.
    std::int32_t choice = -1;
    for (const std::string& file : files) {
        const std::string ext = lowerExtension(file);
        if (ext == ".wav" || ext == ".mid" || ext == ".mp3") {
            addFromFile(SOUNDROOT, KIND_SOUND, file);
        } else if (isImage(ext)) {
            if (choice < 0)
                choice = SHOWBUTTONDIALOG("What resource to create?",
                                          "Please indicate the type of resource you want to create.", 3, "Sprite",
                                          "Background", "Cancel");
            if (choice == 1) addFromFile(SPRITEROOT, KIND_SPRITE, file);
            if (choice == 2) addFromFile(BACKGROUNDROOT, KIND_BACKGROUND, file);
        } else if (ext == ".vll") {
            importScripts(file);
        } else if (ext == ".vl6" || ext == ".vlk") {
            // Before the launch is done the name is only stored. Afterwards each project in the
            // drop replaces the one before it, and CHECKCHANGED is asked before each.
            if (!VELMORALAUNCHED) {
                WANTTOLOADFILE = file;
            } else if (CHECKCHANGED()) {
                loadProject(file, false);
            }
        }
    }
}

// The table is built on the first call and lives for the rest of the run, so the reference can be
// kept. It also holds Publish, Book and Forums, which commandOffered refuses, and commands that
// commandAdvancedOnly limits to one mode; whoever builds the menu from it has to apply both tests.
const std::vector<RMenuEntry>& MAINFORM_MENU()
{
    using C = TCommand;
    static const std::vector<RMenuEntry> menu = {
        {"&File", "&New", "Ctrl+N", false, C::New},
        {"&File", "&Open...", "Ctrl+O", false, C::Open},
        {"&File", "Open &Recent", "", false, C::Recent},
        {"&File", "&Save", "Ctrl+S", true, C::Save},
        {"&File", "Save &As...", "Ctrl+Shift+S", false, C::SaveAs},
        {"&File", "&Create Executable...", "", true, C::CreateExecutable},
        {"&File", "P&ublish your Game...", "", false, C::Publish},
        {"&File", "&Merge Game...", "", true, C::Merge},
        {"&File", "Ad&vanced Mode", "", true, C::AdvancedMode},
        {"&File", "&Preferences...", "", false, C::Preferences},
        {"&File", "E&xit", "Alt+F4", false, C::Exit},
        {"&Edit", "&Create", "", false, C::Create},
        {"&Edit", "D&uplicate", "Alt+Ins", false, C::Duplicate},
        {"&Edit", "Create &Group", "Shift+Ins", true, C::CreateGroup},
        {"&Edit", "&Delete", "Shift+Del", true, C::Delete},
        {"&Edit", "&Rename", "F2", true, C::Rename},
        {"&Edit", "&Properties...", "Alt+Return", true, C::Properties},
        {"&Edit", "&Find Resource...", "Ctrl+Alt+F", true, C::FindResource},
        {"&Edit", "&Expand Resource Tree", "", false, C::ExpandTree},
        {"&Edit", "C&ollapse Resource Tree", "", false, C::CollapseTree},
        {"&Edit", "Show Object &Information", "", true, C::ObjectInformation},
        {"&Resources", "Create &Sprite", "Ctrl+Alt+S", false, C::CreateSprite},
        {"&Resources", "Create So&und", "Ctrl+Alt+U", false, C::CreateSound},
        {"&Resources", "Create &Background", "Ctrl+Alt+B", false, C::CreateBackground},
        {"&Resources", "Create &Path", "Ctrl+Alt+P", false, C::CreatePath},
        {"&Resources", "Create S&cript", "Ctrl+Alt+C", false, C::CreateScript},
        {"&Resources", "Create &Font", "Ctrl+Alt+D", false, C::CreateFont},
        {"&Resources", "Create &Time Line", "Ctrl+Alt+T", false, C::CreateTimeLine},
        {"&Resources", "Create &Object", "Ctrl+Alt+O", false, C::CreateObject},
        {"&Resources", "Create &Room", "Ctrl+Alt+R", false, C::CreateRoom},
        {"&Resources", "Change Game &Information", "Ctrl+Alt+I", true, C::GameInformation},
        {"&Resources", "Change &Global Game Settings", "Ctrl+Alt+G", false, C::GlobalSettings},
        {"&Resources", "Select &Extension Packages", "Ctrl+Alt+E", false, C::ExtensionPackages},
        {"&Scripts", "&Import Scripts...", "", false, C::ImportScripts},
        {"&Scripts", "&Export Scripts...", "", false, C::ExportScripts},
        {"&Scripts", "Show Built-in &Variables", "", true, C::ShowVariables},
        {"&Scripts", "Show Built-in &Functions", "", false, C::ShowFunctions},
        {"&Scripts", "Show E&xtension Functions", "", false, C::ShowExtensionFunctions},
        {"&Scripts", "Show &Constants", "", false, C::ShowConstants},
        {"&Scripts", "&Show Resource Names", "", true, C::ShowResourceNames},
        {"&Scripts", "Searc&h in Scripts...", "", false, C::SearchInScripts},
        {"&Scripts", "Check &Resource Names", "", true, C::CheckResourceNames},
        {"&Scripts", "Check &All Scripts", "", false, C::CheckAllScripts},
        {"R&un", "&Run normally", "F5", false, C::Run},
        {"R&un", "Run in &Debug mode", "F6", false, C::RunDebug},
        {"&Help", "&Contents", "Ctrl+Shift+H", false, C::Contents},
        {"&Help", "&Extension Packages", "", false, C::PackageHelp},
        {"&Help", "&Online Help...", "", false, C::OnlineHelp},
        {"&Help", "&Book...", "", false, C::Book},
        {"&Help", "&Website...", "", true, C::Website},
        {"&Help", "&Forums...", "", false, C::Forums},
        {"&Help", "&About Velmora...", "", true, C::About},
    };
    return menu;
}

// The first text is empty because these entries belong to no menu of the bar. Entries shared with
// the Edit menu repeat its captions and shortcuts, so a change to one table has to be made in the
// other too. ExportPopup and SortByName appear only here.
const std::vector<RMenuEntry>& MAINFORM_POPUP()
{
    using C = TCommand;
    static const std::vector<RMenuEntry> popup = {
        {"", "&Create", "", false, C::Create},
        {"", "D&uplicate", "Alt+Ins", false, C::Duplicate},
        {"", "Export...", "", true, C::ExportPopup},
        {"", "Create &Group", "Shift+Ins", true, C::CreateGroup},
        {"", "Sort by Name", "", true, C::SortByName},
        {"", "&Delete", "Shift+Del", true, C::Delete},
        {"", "&Rename", "F2", true, C::Rename},
        {"", "&Properties...", "Alt+Return", true, C::Properties},
    };
    return popup;
}

bool commandOffered(TCommand command)
{
    // No page stands behind these on this system.
    return command != TCommand::Publish && command != TCommand::Book && command != TCommand::Forums;
}

// Commands not named here count as available in simple mode, so a new command meant for advanced
// mode alone must be added to the list. Making sprites, sounds, backgrounds, objects and rooms
// stays open to both modes.
bool commandAdvancedOnly(TCommand command)
{
    switch (command) {
    case TCommand::Publish:
    case TCommand::Merge:
    case TCommand::ObjectInformation:
    case TCommand::CreateGroup:
    case TCommand::FindResource:
    case TCommand::ExpandTree:
    case TCommand::CollapseTree:
    case TCommand::SortByName:
    case TCommand::CreatePath:
    case TCommand::CreateScript:
    case TCommand::CreateFont:
    case TCommand::CreateTimeLine:
    case TCommand::ExtensionPackages: return true;
    default: return false;
    }
}

// Maps a "Create ..." command to the kind that createResourceOfKind takes; -1 marks a command that
// creates no resource of a fixed kind.
std::int32_t commandKind(TCommand command)
{
    switch (command) {
    case TCommand::CreateSprite: return KIND_SPRITE;
    case TCommand::CreateSound: return KIND_SOUND;
    case TCommand::CreateBackground: return KIND_BACKGROUND;
    case TCommand::CreatePath: return KIND_PATH;
    case TCommand::CreateScript: return KIND_SCRIPT;
    case TCommand::CreateFont: return KIND_FONT;
    case TCommand::CreateTimeLine: return KIND_TIMELINE;
    case TCommand::CreateObject: return KIND_OBJECT;
    case TCommand::CreateRoom: return KIND_ROOM;
    default: return -1;
    }
}

// Works out which resource commands apply to the selection, and their captions. A sprite item can
// be duplicated but not sorted, and offers "Insert Sprite"; a group of sprites can be sorted but
// not duplicated, and offers "Create Sprite".
void resourceCommandState(const RTreeNode* selected, RResourceCommands& state)
{
    const std::int32_t t = RESOURCETREE_TYPE(selected);
    const std::int32_t k = RESOURCETREE_KIND(selected);
    const bool listed = !kindWithoutList(k);
    const bool folder = t == RTYPE_ROOT || t == RTYPE_GROUP;
    state.create = listed;
    state.group = listed;
    state.duplicate = !folder && listed;
    // A root can be neither deleted nor renamed: it stands for its whole kind, and rootOfKind
    // looks new resources' places up through it.
    state.remove = t != RTYPE_ROOT && listed;
    state.rename = t != RTYPE_ROOT && listed;
    // The one flag that does not depend on LISTED, so an item of a kind without a list still
    // offers its properties.
    state.properties = t == RTYPE_ITEM;
    state.sort = folder && listed;
    state.exportShown = k == KIND_SCRIPT;
    // The caption is left as the caller had it when the export entry is not shown.
    if (state.exportShown)
        state.exportCaption = t == RTYPE_ROOT    ? "Export All Scripts..."
                              : t == RTYPE_GROUP ? "Export Group of Scripts..."
                                                 : "Export Selected Script...";
    // Without a selection the flags above are still set, but both captions keep the text they came
    // in with.
    if (!selected) return;
    state.createCaption = std::string(folder ? "Create " : "Insert ") + kindWord(k);
    state.groupCaption = folder ? "Create Group" : "Insert Group";
}

// Unlike the popup's export entry, this one is there for any selection, so it falls back to all
// scripts when something other than a script or a group of scripts is selected.
// EXPORTSCRIPTS1CLICK makes the same choice, and the two have to agree.
std::string scriptsExportCaption(const RTreeNode* selected)
{
    if (RESOURCETREE_KIND(selected) == KIND_SCRIPT) {
        if (RESOURCETREE_TYPE(selected) == RTYPE_ITEM) return "&Export Selected Script...";
        if (RESOURCETREE_TYPE(selected) == RTYPE_GROUP) return "&Export Group of Scripts...";
    }
    return "&Export All Scripts...";
}

// Entries count from 0 but are shown from 1: entry 0 holding "/g/maze.vlk" gives "&1 maze.vlk". An
// empty result means there is no entry to show.
std::string recentCaption(int entry)
{
    // The range is tested first because the last test reads the array at ENTRY.
    if (entry < 0 || entry >= PREF_RECENTCOUNT || !PREF_SHOWRECENT || PREF_RECENTFILES[entry].empty()) return {};
    return "&" + std::to_string(entry + 1) + " " + fs::path(PREF_RECENTFILES[entry]).filename().string();
}

void newGame()
{
    if (!CHECKCHANGED()) return;
    // Clearing the name makes the next save go through saveGameAs, so the new game cannot
    // overwrite the file of the one just closed. The project mark is moved off that file as well.
    GAMEFILENAME.clear();
    PROJECTLOCK_TAKE("");
    RESOURCE_INIT();
}

void openGame()
{
    // Asked before the file dialog opens, so that a Cancel here ends the command without the user
    // having picked a file for nothing.
    if (!CHECKCHANGED()) return;
    common::RFileDialog options;
    options.title = "Load a game";
    options.folder = startFolder(PREF_GAMEDIR);
    options.filter = MAINFORM_OPENFILTER;
    options.defaultExtension = ".vlk";
    const std::string file = withDefaultExtension(common::DIALOGS().openFile(options), ".vlk");
    if (file.empty()) return;
    const std::string ext = lowerExtension(file);
    if (ext == ".vld" && !common::SHOWQUESTION(kVldQuestion)) return;
    // Remembered before the load, so the next dialog starts in this folder even when the file
    // turns out not to load.
    PREF_GAMEDIR = folderOf(file);
    // Only .vl6 and .vlk files enter the recent files; a .vld opens after its question but is not
    // listed.
    if (loadAndMark(file) && (ext == ".vl6" || ext == ".vlk")) PREFERENCES_ADDRECENTFILE(file);
}

void openRecent(int entry)
{
    if (entry < 0 || entry >= PREF_RECENTCOUNT) return;
    // A copy, not a reference, because the recent list is changed below while the name is still
    // needed.
    const std::string file = PREF_RECENTFILES[entry];
    // A missing file is dealt with before CHECKCHANGED, so the user is not asked to save a game
    // that would stay open anyway. The dead entry is taken off the list.
    if (!fileExists(file)) {
        const std::string text = messageWithFile("Cannot find the file.", file);
        common::LOGERROR(text, "Project");
        common::SHOWMESSAGE(text);
        PREFERENCES_DELETERECENTFILE(entry);
        return;
    }
    if (!CHECKCHANGED()) return;
    loadProject(file, true);
}

namespace {

// Another program, or another editor, wrote the project since this one read or saved it:
// Yes overwrites it, No saves the game under another name, Cancel saves nothing.
TChangedOnDisk askChangedOnDisk()
{
    // Any answer other than Yes or No, such as closing the dialog, counts as Cancel, so nothing is
    // written without a clear choice.
    switch (common::SHOWMESSAGE(messageWithFile(kChangedOnDiskQuestion, GAMEFILENAME), TDialogKind::Warning,
                                common::DB_YES | common::DB_NO | common::DB_CANCEL, common::TDialogButton::Cancel)) {
    case common::TDialogButton::Yes: return TChangedOnDisk::Overwrite;
    case common::TDialogButton::No: return TChangedOnDisk::SaveAs;
    default: return TChangedOnDisk::Cancel;
    }
}

}  // namespace

bool saveGame()
{
    // Only a .vlk is saved in place. A new game, or one loaded from a .vl6 or .vld, goes through
    // Save As, which proposes a .vlk name and leaves the old file alone.
    if (GAMEFILENAME.empty() || lowerExtension(GAMEFILENAME) != ".vlk") return saveGameAs();
    // Starts as Overwrite so that a save that fails without the question ever being asked is not
    // mistaken for a wish to save under another name.
    TChangedOnDisk answer = TChangedOnDisk::Overwrite;
    bool saved = false;
    {
        const CBusyCursor busy;
        // The callback both returns the answer to RESOURCE_SAVE and keeps it in ANSWER, which is
        // the only way to tell afterwards why nothing was saved.
        saved = RESOURCE_SAVE(GAMEFILENAME, [&answer] { return answer = askChangedOnDisk(); });
    }
    // Save As opens only if the user chose No in the question. After Cancel or a failed write the
    // result is false, and the busy cursor is gone before the dialog appears.
    return !saved && answer == TChangedOnDisk::SaveAs ? saveGameAs() : saved;
}

// True only when the file was written; a cancelled dialog and a failed write both give false,
// which CHECKCHANGED and switchMode take as a reason to stop.
bool saveGameAs()
{
    common::RFileDialog options;
    options.title = "Save the game";
    options.filter = MAINFORM_SAVEFILTER;
    options.defaultExtension = ".vlk";
    if (GAMEFILENAME.empty()) {
        options.folder = startFolder(PREF_GAMEDIR);
    } else {
        // The game's own name with the project extension, in the game's own folder.
        const fs::path proposed = fs::path(GAMEFILENAME).replace_extension(".vlk");
        // A game loaded from "/g/maze.vl6" is offered as "maze.vlk" in "/g", not in the folder
        // last used for opening.
        options.folder = proposed.parent_path().string();
        options.fileName = proposed.filename().string();
    }
    const std::string file = withDefaultExtension(common::DIALOGS().saveFile(options), ".vlk");
    if (file.empty()) return false;
    PREF_GAMEDIR = folderOf(file);
    bool saved = false;
    {
        const CBusyCursor busy;
        saved = RESOURCE_SAVE(file);
    }
    // A file that could not be written is neither the game's name, which the next save
    // would fail on again, nor a file to open later.
    if (!saved) return false;
    // Name, project mark and recent list change together, and only after the write, so that all
    // three speak of a file that holds this game.
    GAMEFILENAME = file;
    PROJECTLOCK_TAKE(file);
    PREFERENCES_ADDRECENTFILE(file);
    return true;
}

void createExecutable()
{
    if (!STANDALONE_HASROOM()) {
        common::SHOWMESSAGE("A game must have at least one room to run.");
        return;
    }
    STANDALONE_CREATE_NORMAL(GAMEFILENAME);
}

void mergeGame()
{
    // Filled once, from the folder of the last game opened or saved, and then kept: neither a
    // later change of that folder nor the file picked below alters it. If that folder does not
    // exist, it stays empty and is tried again next time.
    if (mergeFolder.empty()) mergeFolder = startFolder(PREF_GAMEDIR);
    common::RFileDialog options;
    options.title = "Merge a game";
    options.folder = mergeFolder;
    options.filter = MAINFORM_MERGEFILTER;
    options.defaultExtension = ".vlk";
    const std::string file = withDefaultExtension(common::DIALOGS().openFile(options), ".vlk");
    if (file.empty()) return;
    bool merged = false;
    {
        const CBusyCursor busy;
        // The open game keeps its name, its project mark and its place in the recent files; the
        // merged file gets none of these.
        merged = RESOURCE_MERGE(file);
    }
    if (!merged) common::SHOWMESSAGE("Error merging game. File might have become corrupted.", TDialogKind::Error);
}

// Changing the mode closes the game. An edited game brings up the question about saving, an
// unedited one with a file only an OK or Cancel, and an unedited new game is closed without a
// word. False means the mode and the game are as they were.
bool switchMode()
{
    if (RESOURCE_CHANGED()) {
        const TDialogButton answer = common::SHOWMESSAGE(
            "The game will be closed before changing the mode. Do you want to save the changes?",
            TDialogKind::Confirmation, common::DB_YES | common::DB_NO | common::DB_CANCEL);
        if (answer == TDialogButton::Cancel) return false;
        // A save that fails or is cancelled stops the switch here, before anything has been reset.
        if (answer == TDialogButton::Yes && !saveGame()) return false;
    } else if (!GAMEFILENAME.empty()) {
        if (common::SHOWMESSAGE("The game will be closed before changing the mode.", TDialogKind::Confirmation,
                                common::DB_OK | common::DB_CANCEL) != TDialogButton::OK)
            return false;
    }
    // The mode is turned over before RESOURCE_INIT, so the empty game is set up under the new
    // mode.
    PREF_ADVANCED = !PREF_ADVANCED;
    GAMEFILENAME.clear();
    PROJECTLOCK_TAKE("");
    RESOURCE_INIT();
    return true;
}

// Takes its kind from the selected node, so the new item is always of the same kind as the place
// it is added to. A null selection gives null, which also covers a kind without a root in
// createResourceOfKind.
RTreeNode* createResource(RTreeNode* selected)
{
    if (!selected) return nullptr;
    RTreeNode* node = RESOURCETREE_ADD(selected, RTYPE_ITEM, RESOURCETREE_KIND(selected));
    if (node) RESOURCETREE_PROPERTIES(node);
    return node;
}

RTreeNode* createResourceOfKind(std::int32_t kind)
{
    return createResource(rootOfKind(kind));
}

// The properties window opens for the copy, not for the original, and not at all when no copy was
// made.
void duplicateResource(RTreeNode* selected)
{
    if (RTreeNode* node = RESOURCETREE_DUPLICATE(selected)) RESOURCETREE_PROPERTIES(node);
}

void createGroup(RTreeNode* selected)
{
    if (!selected || kindWithoutList(RESOURCETREE_KIND(selected))) return;
    RESOURCETREE_ADD(selected, RTYPE_GROUP, RESOURCETREE_KIND(selected));
}

void deleteResource(RTreeNode* selected)
{
    const std::int32_t t = RESOURCETREE_TYPE(selected);
    // Roots are turned away here as well as in resourceCommandState, so a shortcut cannot delete a
    // whole kind.
    if (t != RTYPE_GROUP && t != RTYPE_ITEM) return;
    if (kindWithoutList(RESOURCETREE_KIND(selected))) return;
    const std::string question =
        t == RTYPE_GROUP
            ? "You are about to delete group " + selected->caption + " with all items it contains. This will be "
                                                                     "permanent. Continue?"
            : "You are about to delete " + selected->caption + ". This will be permanent. Continue?";
    if (common::SHOWQUESTION(question)) RESOURCETREE_DELETE(selected);
}

void resourceProperties(RTreeNode* selected)
{
    RESOURCETREE_PROPERTIES(selected);
}

// Sorts only the direct children of the selected root or group, groups and items together; what
// lies inside a child group keeps its order.
void sortByName(RTreeNode* selected)
{
    const std::int32_t t = RESOURCETREE_TYPE(selected);
    if ((t != RTYPE_ROOT && t != RTYPE_GROUP) || kindWithoutList(RESOURCETREE_KIND(selected))) return;
    const auto lower = [](const std::string& s) {
        std::string out = s;
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    };
    // The sort ignores case and is stable, so names that differ only in case keep their order:
    // "Ball", "apple", "ball" becomes "apple", "Ball", "ball".
    std::stable_sort(selected->children.begin(), selected->children.end(),
                     [&](const auto& a, const auto& b) { return lower(a->caption) < lower(b->caption); });
    // The children were reordered directly, not through a function of the tree, so the changed
    // flag and the notice to listeners have to be given here.
    RESOURCETREE_CHANGED = true;
    CHANGES().TELL(0, -1, TChange::Contents);
}

void findResource()
{
    const std::optional<std::string> name = EDITORDIALOGS().input("Finding a Resource", "Resource name:", "");
    if (!name) return;
    // Names of self and other give negative numbers: only a resource of the list counts.
    const auto open = [&](auto& list) {
        // Generic because each list has its own type. The sign is tested before EXISTS, so a
        // negative number never reaches the list.
        const std::int32_t id = list.FIND(*name);
        if (id < 0 || !list.EXISTS(id)) return false;
        list.EDITPROPERTIES(id);
        return true;
    };
    // The first list that knows the name ends the search: if an object and a sprite share a name,
    // only the object's window opens.
    if (open(OBJECTS) || open(ROOMS) || open(SPRITES) || open(SOUNDS) || open(BACKGROUNDS) || open(PATHS) ||
        open(FONTS) || open(TIMELINES) || open(SCRIPTS))
        return;
    common::SHOWMESSAGE("Cannot find resource " + *name);
}

void IMPORTSCRIPTS1CLICK()
{
    common::RFileDialog options;
    options.folder = startFolder(PREF_SCRIPTDIR);
    options.filter = MAINFORM_SCRIPTFILTER;
    options.defaultExtension = ".vll";
    const std::string file = withDefaultExtension(common::DIALOGS().openFile(options), ".vll");
    if (file.empty()) return;
    // Folder and export proposal are both noted before the import, so they hold even when the file
    // cannot be read.
    PREF_SCRIPTDIR = folderOf(file);
    exportProposal = file;
    importScripts(file);
}

void EXPORTSCRIPTS1CLICK(const RTreeNode* selected)
{
    common::RFileDialog options;
    options.filter = MAINFORM_SCRIPTFILTER;
    options.defaultExtension = ".vll";
    // After an import, the export offers the same file name in the same folder, which makes it
    // easy to write changed scripts back. Without one, only the script folder is proposed.
    if (exportProposal.empty()) {
        options.folder = startFolder(PREF_SCRIPTDIR);
    } else {
        options.folder = folderOf(exportProposal);
        options.fileName = fs::path(exportProposal).filename().string();
    }
    const std::string file = withDefaultExtension(common::DIALOGS().saveFile(options), ".vll");
    if (file.empty()) return;
    PREF_SCRIPTDIR = folderOf(file);
    // With a script, a group of scripts or the scripts' root selected, the export starts from that
    // node; with any other selection it takes all scripts.
    const bool written =
        RESOURCETREE_KIND(selected) == KIND_SCRIPT ? SCRIPT_EXPORT_GROUP(file, selected) : SCRIPT_EXPORT(file);
    if (!written) common::SHOWMESSAGE(messageWithFile("Cannot write the file.", file), TDialogKind::Error);
}

// Only asks for the text; the search itself is left to the caller. An empty optional means there
// is nothing to search for because the question was dismissed.
std::optional<std::string> searchInScriptsText()
{
    return EDITORDIALOGS().input("Search in All Scripts", "Search String:", "");
}

}  // namespace vorge
