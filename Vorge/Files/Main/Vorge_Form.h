// Vorge_Form.h: the rules of the main window without its widgets: the title, the question
// before changes are lost, the file-type keys, what the first show opens, files dropped on
// the window, the table of menu commands with the state of the resource commands, and the
// commands themselves.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Resource/Resource_Tree.h"

namespace vorge {

// A project dropped on the program before its main window was first shown.
extern std::string WANTTOLOADFILE;
// True until the main window's first show has run.
extern bool FIRSTSHOW;
// False until the main window has been shown once.
extern bool VELMORALAUNCHED;

// "Velmora for Mac OS X", " (Simple Mode)" in simple mode, ": ", the project's file name
// or "<new game>", and "*" while the game has unsaved changes.
std::string MAINFORM_CAPTION();

// The question before changes are lost: true lets the caller go on. Yes saves first and
// goes on only when the game was saved.
bool CHECKCHANGED();

// The file-type keys under the classes root: ".vl6" and ".vlk" opened by PROGRAM.
void ASSOCIATEFILE(std::string_view program);

// The screen check of every show: true when the screen is wide enough or the user goes on
// all the same; false ends the program.
bool MAINFORM_SCREENCHECK();
// The project the first show opens: the first argument, a dropped project, or the first
// recent file with "LoadLast" on, whichever exists first; "" for none.
std::string MAINFORM_PROJECTTOOPEN(const std::vector<std::string>& arguments);
// The first show's game: the standard libraries read, an empty game started, what builds
// killed part-way left cleared, and the chosen project loaded and added to the recent files
// when it loads.
void MAINFORM_OPENFIRSTGAME(const std::vector<std::string>& arguments);

// Files dropped on the window, handled in order: sounds, images, scripts and projects.
void FORMDROPFILES(const std::vector<std::string>& files);

// The filters of the project and script file dialogs. Game data files are the runner's:
// the project reader cannot take them.
inline constexpr const char* MAINFORM_OPENFILTER =
    "Velmora files (*.vl6 *.vlk);;Old Velmora files (*.vld);;"
    "Backup Files (*.vb1 *.vb2 *.vb3 *.vb4 *.vb5 *.vb6 *.vb7 *.vb8 *.vb9)";
inline constexpr const char* MAINFORM_SAVEFILTER = "Velmora files (*.vlk)";
inline constexpr const char* MAINFORM_MERGEFILTER = "Velmora files (*.vl6 *.vlk)";
inline constexpr const char* MAINFORM_SCRIPTFILTER = "Script Files (*.vll)";

// The menu commands, in the order of the menus.
enum class TCommand {
    New, Open, Recent, Save, SaveAs, CreateExecutable, Publish, Merge, AdvancedMode, Preferences, Exit,
    Create, Duplicate, CreateGroup, Delete, Rename, Properties, FindResource, ExpandTree, CollapseTree,
    ObjectInformation,
    CreateSprite, CreateSound, CreateBackground, CreatePath, CreateScript, CreateFont, CreateTimeLine,
    CreateObject, CreateRoom, GameInformation, GlobalSettings, ExtensionPackages,
    ImportScripts, ExportScripts, ShowVariables, ShowFunctions, ShowExtensionFunctions, ShowConstants,
    ShowResourceNames, SearchInScripts, CheckResourceNames, CheckAllScripts,
    Run, RunDebug,
    Contents, PackageHelp, OnlineHelp, Book, Website, Forums, About,
    ExportPopup, SortByName,
};

// One item of a menu: its menu's caption, its own, its shortcut in the toolkit's text
// ("Ctrl" stands for the command key), whether a separator stands above it, and its command.
struct RMenuEntry {
    const char* menu;
    const char* caption;
    const char* shortcut;
    bool separatorBefore;
    TCommand command;
};
// The main menu, menu by menu in their order ("Window" holds no fixed items).
const std::vector<RMenuEntry>& MAINFORM_MENU();
// The resource tree's popup menu.
const std::vector<RMenuEntry>& MAINFORM_POPUP();
// The items that simple mode hides, and the kind each create command makes.
bool commandAdvancedOnly(TCommand command);
// Whether the menus show the command at all: those that would open a web page the system
// has none of are not shown.
bool commandOffered(TCommand command);
std::int32_t commandKind(TCommand command);

// The state of the resource commands for the selected node (none: status and kind -1).
// With nothing selected the captions keep what they were.
struct RResourceCommands {
    std::string createCaption = "&Create";
    std::string groupCaption = "Create &Group";
    std::string exportCaption = "Export...";
    bool create = false, group = false, duplicate = false, remove = false, rename = false, properties = false,
         sort = false, exportShown = false;
};
void resourceCommandState(const RTreeNode* selected, RResourceCommands& state);
// The Scripts menu's export caption for the selected node.
std::string scriptsExportCaption(const RTreeNode* selected);
// The caption of recent-file item I ("&1 " + the file name), or "" when it is not shown.
std::string recentCaption(int entry);

// The commands. Each asks what it must and shows its own messages.
void newGame();
void openGame();
void openRecent(int entry);
// True when the game was saved.
bool saveGame();
bool saveGameAs();
void createExecutable();
void mergeGame();
// True when the mode changed (an empty game is then open).
bool switchMode();
// A new resource of the node's kind inside a root or group or above an item, or of KIND
// at the end of its root; its properties open. The new node, or none.
RTreeNode* createResource(RTreeNode* selected);
RTreeNode* createResourceOfKind(std::int32_t kind);
void duplicateResource(RTreeNode* selected);
void createGroup(RTreeNode* selected);
void deleteResource(RTreeNode* selected);
void resourceProperties(RTreeNode* selected);
void sortByName(RTreeNode* selected);
void findResource();
void IMPORTSCRIPTS1CLICK();
void EXPORTSCRIPTS1CLICK(const RTreeNode* selected);
// The text to search all scripts for, or none when the box was cancelled.
std::optional<std::string> searchInScriptsText();

}  // namespace vorge
