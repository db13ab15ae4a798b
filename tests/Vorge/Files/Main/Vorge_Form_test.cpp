// Vorge_Form_test.cpp: the main window's rules without widgets: title, questions, file-type
// keys, the first show's choice, drops, menu states and the commands with their dialogs.
#include "Main/Vorge_Form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "DataFile/DataFile_Main.h"
#include "Forms/Help/Help_Form.h"
#include "Forms/Option/Option_Form.h"
#include "Forms/Sprite/Sprite_Form.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Support/Support_Change.h"
#include "Support/Support_Settings.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorShell.h"
#include "support/EditorTree.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

using namespace vorge;
using common::TDialogButton;
namespace fs = std::filesystem;

namespace {

// Runs the main window's functions against recorded dialogs instead of widgets. A test queues what
// the user would do in boxes (answers, paths) or editor (texts, choices), calls a command, then
// reads back the recorded calls along with GAMEFILENAME, PREF_RECENTFILES and the resource trees.
// All of that state is global, so SetUp must give it known values before each test.
class MainForm : public testing_support::CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        RESOURCE_INIT();
        GAMEFILENAME.clear();
        WANTTOLOADFILE.clear();
        // With this false, FORMDROPFILES only stores a dropped project in WANTTOLOADFILE instead
        // of opening it, so tests start as if the first show were over.
        VELMORALAUNCHED = true;
        // recentCaption gives an empty text for each slot while this is off.
        PREF_SHOWRECENT = true;
        PREF_LOADLAST = false;
        PREF_BACKUP = false;
        PREF_RECENTFILES = {};
    }
    void TearDown() override
    {
        // Empties the game before the base fixture takes its own part down, the reverse of the
        // order in SetUp.
        RESOURCE_INIT();
        CEmptyTree::TearDown();
    }

    // The open game saved as NAME in the scratch folder; the game stays as it was.
    std::string project(const std::string& name)
    {
        // Uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a value and
        // so cannot stand in a function that returns a string.
        const std::string path = folder / name;
        const std::string kept = GAMEFILENAME;
        EXPECT_TRUE(RESOURCE_SAVE(path));
        // Only the name is put back. The save has also cleared the changed mark, so a test that
        // needs a changed game must edit it after this call.
        GAMEFILENAME = kept;
        return path;
    }
    // Built from boxes->calls, so clearing calls also restarts this list and messages()[0] is then
    // the first text said after the clearing.
    std::vector<std::string> messages() { return boxes->messageTexts(); }

    testing_support::CKeptShell kept;
    // Must stand before config, whose initializer takes this folder's path. Members are built in
    // declaration order and destroyed in reverse, so the variable stops pointing here before the
    // folder goes.
    testing_support::CScratchFolder folder;
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", folder.path()};
};

TEST_F(MainForm, TheTitleNamesTheModeTheFileAndUnsavedChanges)
{
    PREF_ADVANCED = false;
    // An empty GAMEFILENAME reads as "<new game>"; the star comes after the name once the game has
    // changed.
    EXPECT_EQ(MAINFORM_CAPTION(), "Velmora for Mac OS X (Simple Mode): <new game>");
    RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    EXPECT_EQ(MAINFORM_CAPTION(), "Velmora for Mac OS X (Simple Mode): <new game>*");
    const std::string file = project("Space.vlk");
    // Loading sets GAMEFILENAME to the full path and clears the star, while the title shows the
    // file name without its folder.
    ASSERT_TRUE(RESOURCE_LOAD(file));
    PREF_ADVANCED = true;
    EXPECT_EQ(MAINFORM_CAPTION(), "Velmora for Mac OS X: Space.vlk");
}

// The title reads the game's one changed state: every kind of edit, from the lists, the
// tree, the windows' rules and the single settings, marks it; folding the tree, a window
// closing and a library reload do not; a save clears it.
TEST_F(MainForm, EveryEditMarksTheTitleAndWhatOnlyShowsDoesNot)
{
    PREF_ADVANCED = true;
    // Added before the first save, so its id stays valid for the rows that rename it, edit it and
    // close its window.
    const std::int32_t sprite = SPRITE_ADD();
    GAMEFILENAME = project("Marks.vlk");
    struct Row {
        const char* what;
        std::function<void()> edit;
        bool marks;
    };
    // The rows run one after another on the same game, so their edits pile up. What counts is that
    // an edit happened, not that the result differs: adding and deleting a sprite, or applying the
    // settings just as they were filled in, marks the game too. The last row only announces a
    // library change and reloads nothing itself.
    const Row rows[] = {
        {"a sound added", [] { SOUND_ADD(); }, true},
        {"a sprite renamed", [&] { SPRITE_SETNAME(sprite, "spr_ball"); }, true},
        {"a sprite deleted and added", [&] { SPRITE_DELETE(SPRITE_ADD()); }, true},
        {"a group in the tree", [] { RESOURCETREE_ADDGROUP(SOUNDROOT, "effects"); }, true},
        {"a sprite window's edit", [&] { EXPECT_TRUE(CSpriteProperties(sprite).SMOOTH(true)); }, true},
        {"the information's window options",
         [] {
             // Reads all the options, changes one field and writes them back whole, so the other
             // options keep their values.
             RHelpOptions options = HELPOPTIONS_GET();
             options.caption = "About";
             HELPOPTIONS_SET(options);
         },
         true},
        {"an included file", [] { DATAFILE_ADD(); }, true},
        {"the settings applied", [] { OPTIONFORM_APPLY(OPTIONFORM_FILL()); }, true},
        {"the tree expanded", [] { RESOURCETREE_EXPAND(); }, false},
        {"the tree collapsed", [] { RESOURCETREE_COLLAPSE(); }, false},
        {"a window closed", [&] { SPRITE_PROPERTIES_CLOSED(sprite); }, false},
        {"the libraries reloaded", [] { CHANGES().TELL(0, -1, TChange::Libraries); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears the mark the row before may have left; without it the rows that expect no mark
        // would fail after one that sets it. ASSERT stops the test here, since no later row could
        // be judged without a clean start.
        ASSERT_TRUE(RESOURCE_SAVE(GAMEFILENAME));
        ASSERT_EQ(MAINFORM_CAPTION(), "Velmora for Mac OS X: Marks.vlk");
        row.edit();
        // The state and the title are checked separately, so a title that stopped following
        // RESOURCE_CHANGED would show.
        EXPECT_EQ(RESOURCE_CHANGED(), row.marks);
        EXPECT_EQ(MAINFORM_CAPTION(), row.marks ? "Velmora for Mac OS X: Marks.vlk*" : "Velmora for Mac OS X: Marks.vlk");
    }
    // Opening the file again leaves nothing to save, though the load told every part anew.
    ASSERT_TRUE(RESOURCE_LOAD(GAMEFILENAME));
    EXPECT_FALSE(RESOURCE_CHANGED());
}

TEST_F(MainForm, TheChangedQuestionGoesOnOnlyWhenNothingIsLost)
{
    EXPECT_TRUE(CHECKCHANGED());
    // An unchanged game goes on without a question.
    EXPECT_TRUE(boxes->calls.empty());
    RESOURCETREE_ADD(SOUNDROOT, RTYPE_ITEM, KIND_SOUND);
    struct Row {
        TDialogButton answer;
        std::string saveAs;  // the path the save dialog gives; "" cancels it
        bool goesOn;
    };
    // The order matters. The first three rows leave the game changed, so the question comes again
    // each time; the last one really saves, and any row after it would get no question at all.
    const Row rows[] = {
        {TDialogButton::Cancel, "", false},
        {TDialogButton::No, "", true},
        {TDialogButton::Yes, "", false},  // the save was cancelled: nothing may be lost
        {TDialogButton::Yes, folder / "Kept", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        boxes->calls.clear();
        boxes->answers = {row.answer};
        // With no path queued the save dialog counts as cancelled, which is how the third row gets
        // its refusal after Yes.
        if (!row.saveAs.empty()) boxes->paths = {row.saveAs};
        EXPECT_EQ(CHECKCHANGED(), row.goesOn);
        ASSERT_FALSE(boxes->calls.empty());
        // Looks at the first call only, because Yes can lead to more dialogs after the question.
        EXPECT_EQ(boxes->calls[0].text, "Game has been changed. Save Changes?");
    }
    // The name chosen without an extension got the project's.
    EXPECT_EQ(GAMEFILENAME, folder / "Kept.vlk");
    EXPECT_TRUE(fs::exists(folder / "Kept.vlk"));
    EXPECT_FALSE(RESOURCE_CHANGED());
}

TEST_F(MainForm, ProjectFilesOpenWithTheEditor)
{
    ASSOCIATEFILE("/Apps/Velmora.app/Contents/MacOS/Velmora");
    // Opened after ASSOCIATEFILE has written, so the values are read back through the store and
    // not from anything the function returns.
    common::CSettingsStore store(common::TSettingsRoot::ClassesRoot);
    struct Row {
        const char* key;
        const char* value;
    };
    const Row rows[] = {
        {"\\.vl6", "vl6file"},
        {"\\vl6file", "Velmora File"},
        {"\\.vlk", "vlkfile"},
        {"\\vlkfile", "Velmora File"},
        {"\\vlkfile\\Shell\\open\\command", "\"/Apps/Velmora.app/Contents/MacOS/Velmora\" %1"},
        {"\\vl6file\\Shell\\open\\command", "\"/Apps/Velmora.app/Contents/MacOS/Velmora\" %1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(store.openKey(row.key, false));
        std::string value;
        EXPECT_TRUE(store.readString("", value));
        EXPECT_EQ(value, row.value);
        // One store serves all rows, so each key is closed before the next is opened.
        store.closeKey();
    }
}

TEST_F(MainForm, ANarrowScreenAsksAndNoEnds)
{
    EXPECT_TRUE(MAINFORM_SCREENCHECK());
    EXPECT_TRUE(boxes->calls.empty());
    // Below the 800 the message asks for, so each check from here on asks. The two answers are
    // used in order: Yes lets the program start and No ends it.
    editor.system().width = 640;
    boxes->answers = {TDialogButton::Yes, TDialogButton::No};
    EXPECT_TRUE(MAINFORM_SCREENCHECK());
    EXPECT_FALSE(MAINFORM_SCREENCHECK());
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0],
              "Velmora requires a screen resolution of at least 800x600. Running it on a lower resolution can cause "
              "serious problems. Do you still want to continue?");
    EXPECT_EQ(boxes->calls[0].buttons, common::DB_YES | common::DB_NO);
}

TEST_F(MainForm, TheFirstShowOpensTheFirstProjectThatExists)
{
    const std::string argument = project("Argument.vlk");
    const std::string dropped = project("Dropped.vlk");
    const std::string recent = project("Recent.vlk");
    const std::string missing = folder / "Missing.vlk";
    // Set for all rows, so that only loadLast decides whether the recent file may be chosen.
    PREF_RECENTFILES[0] = recent;
    struct Row {
        std::vector<std::string> arguments;
        std::string dropped;
        bool loadLast;
        std::string want;
    };
    // Each row takes away the best remaining choice: an existing argument wins over the dropped
    // file, the dropped file over the recent one, and the recent one counts only with loadLast on.
    // A missing dropped file gives an empty result just as a missing argument does.
    const Row rows[] = {
        {{argument}, dropped, true, argument},
        {{missing}, dropped, true, dropped},
        {{missing}, "", true, recent},
        {{missing}, "", false, ""},
        {{}, missing, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.want);
        // Both globals are set anew in each row, so no row depends on what the one before left.
        WANTTOLOADFILE = row.dropped;
        PREF_LOADLAST = row.loadLast;
        EXPECT_EQ(MAINFORM_PROJECTTOOPEN(row.arguments), row.want);
    }
    // A missing argument with "LoadLast" on is said, and the first recent file opens.
    WANTTOLOADFILE.clear();
    PREF_LOADLAST = true;
    PREF_RECENTFILES = {};
    PREF_RECENTFILES[0] = recent;
    // Without the progress window the load still holds the main window, and lets it go.
    PREF_SHOWPROGRESS = false;
    // Goes through the whole opening, not just the choice: the missing argument is reported, then
    // the choice falls to the recent file and that file is loaded.
    MAINFORM_OPENFIRSTGAME({missing});
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), "Cannot find the file.\n" + missing);
    // The caption is set even though the window stays hidden. A progress of -1 and a busy depth of
    // 0 then show that the load ended what it began; a depth left above 0 would keep the main
    // window held.
    EXPECT_EQ(editor->progressCaption, "Loading Game Data ...");
    EXPECT_FALSE(editor->progressWindow);
    EXPECT_EQ(editor->progress, -1);
    EXPECT_EQ(editor->busyDepth, 0);
    EXPECT_EQ(GAMEFILENAME, recent);
    EXPECT_EQ(PREF_RECENTFILES[0], recent);
    EXPECT_FALSE(RESOURCE_CHANGED());
    // The message about the missing argument is expected, but a load that failed would say
    // "Error", so no text may contain that word.
    for (const std::string& text : messages()) EXPECT_EQ(text.find("Error"), std::string::npos) << text;
}

TEST_F(MainForm, ADroppedSoundIsNamedAfterItsFile)
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // drop. Its bytes are no sound at all, yet the resource is still made and named.
    std::ofstream(folder / "explosion.wav") << "not really a sound";
    FORMDROPFILES({folder / "explosion.wav"});
    ASSERT_TRUE(SOUND_EXISTS(0));
    // The default name with its id, then an underscore and the file's name without the extension.
    EXPECT_EQ(SOUND_NAME(0), "sound0_explosion");
    ASSERT_EQ(SOUNDROOT->children.size(), 1u);
    EXPECT_EQ(SOUNDROOT->children[0]->caption, "sound0_explosion");
}

TEST_F(MainForm, ImagesDroppedTogetherAskOnce)
{
    // None of these files is written to disk: the question, the count and the names come from the
    // paths alone. The capital letters in "b.BMP" check that the extension's case does not matter.
    const std::vector<std::string> images = {folder / "a.png", folder / "b.BMP", folder / "c.jpg"};
    struct Row {
        // No value stands for a dialog left without pressing a button, which must create nothing,
        // like Cancel.
        std::optional<std::int32_t> pressed;  // from 0: Sprite, Background, Cancel
        std::size_t sprites, backgrounds;
    };
    const Row rows[] = {{2, 0, 0}, {std::nullopt, 0, 0}, {0, 3, 0}, {1, 0, 3}};
    for (const Row& row : rows) {
        // Gives 30 for three sprites and 3 for three backgrounds; the two rows that create nothing
        // both show 0.
        SCOPED_TRACE(row.sprites * 10 + row.backgrounds);
        // Empties the game between rows; otherwise the three sprites of the third row would still
        // be there when the fourth expects none.
        reset();
        editor->calls.clear();
        editor->choices = {row.pressed};
        FORMDROPFILES(images);
        // Three images, one question: the answer holds for the whole drop.
        ASSERT_EQ(editor->calls.size(), 1u);
        EXPECT_EQ(editor->calls[0].caption, "What resource to create?");
        EXPECT_EQ(editor->calls[0].text, "Please indicate the type of resource you want to create.");
        EXPECT_EQ(editor->calls[0].buttons, (std::vector<std::string>{"Sprite", "Background", "Cancel"}));
        EXPECT_EQ(SPRITEROOT->children.size(), row.sprites);
        EXPECT_EQ(BACKGROUNDROOT->children.size(), row.backgrounds);
    }
    // Reads what the last row left. The second image got id 1, hence "background1_b".
    EXPECT_EQ(BACKGROUNDROOT->children[1]->caption, "background1_b");
}

TEST_F(MainForm, AProjectAndASoundDroppedTogetherOpenInOrder)
{
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    // The saved game holds an object and no room. The game open at the drop, made next, holds a
    // room and no object, so the checks can tell which one is open afterwards.
    const std::string game = project("Game.vlk");
    RESOURCE_INIT();
    RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    std::ofstream(folder / "boom.MP3") << "x";
    boxes->answers = {TDialogButton::No};
    // The project must open before the sound is added, or the load would replace the game the
    // sound went into. The text file and the empty path are passed over without a message.
    FORMDROPFILES({game, folder / "boom.MP3", folder / "notes.txt", ""});
    EXPECT_EQ(messages(), std::vector<std::string>{"Game has been changed. Save Changes?"});
    EXPECT_EQ(GAMEFILENAME, game);
    EXPECT_TRUE(OBJECT_EXISTS(0));
    EXPECT_FALSE(ROOM_EXISTS(0));
    EXPECT_EQ(SOUND_NAME(0), "sound0_boom");
    EXPECT_EQ(PREF_RECENTFILES[0], game);

    // Before the first show a dropped project is only remembered.
    VELMORALAUNCHED = false;
    FORMDROPFILES({folder / "Later.vlk"});
    EXPECT_EQ(WANTTOLOADFILE, folder / "Later.vlk");
    EXPECT_EQ(GAMEFILENAME, game);
    // An empty drop has nothing to check afterwards; the test only needs to get through it.
    FORMDROPFILES({});
}

TEST_F(MainForm, TheRecentItemsShowTheirNumberAndName)
{
    // Slot 1 stays empty on purpose. The number shown is the slot plus one, so slot 2 reads "&3"
    // and does not close up to 2. The ampersand marks the menu's shortcut key.
    PREF_RECENTFILES[0] = "/games/First.vlk";
    PREF_RECENTFILES[2] = "/games/Third.vl6";
    EXPECT_EQ(recentCaption(0), "&1 First.vlk");
    EXPECT_EQ(recentCaption(1), "");
    EXPECT_EQ(recentCaption(2), "&3 Third.vl6");
    PREF_SHOWRECENT = false;
    EXPECT_EQ(recentCaption(0), "");

    // A recent file that has gone is reported by its name and leaves the list.
    PREF_SHOWRECENT = true;
    openRecent(0);
    EXPECT_EQ(messages(), std::vector<std::string>{"Cannot find the file.\n/games/First.vlk"});
    // Taking out slot 0 moves the later entries up by one, so the third file goes from slot 2 to
    // slot 1 and the gap moves with it.
    EXPECT_EQ(PREF_RECENTFILES[1], "/games/Third.vl6");
}

TEST_F(MainForm, AnOldFileAsksBeforeItLoads)
{
    const std::string old = folder / "Old.vld";
    // The content is never loaded, since the answer is No; the extension alone brings the
    // question.
    std::ofstream(old) << "old bytes";
    RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    const std::string current = project("Current.vlk");
    GAMEFILENAME = current;
    boxes->answers = {TDialogButton::No};
    boxes->paths = {old};
    PREF_GAMEDIR = folder.path();
    // Saved, so no question about changes comes first.
    RESOURCE_LOAD(current);
    openGame();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              "You are loading a game created with an older version of Velmora.This file can be loaded but due to "
              "changes in the program it might  not work correctly. Do you still want to load it?");
    EXPECT_EQ(GAMEFILENAME, current);
    // The sprite still being there shows that refusing did not empty the open game first.
    EXPECT_TRUE(SPRITE_EXISTS(0));
    ASSERT_EQ(boxes->fileDialogs.size(), 1u);
    EXPECT_EQ(boxes->fileDialogs[0].title, "Load a game");
    EXPECT_EQ(boxes->fileDialogs[0].folder, folder.path());
}

TEST_F(MainForm, SavingAnOlderFileSavesItAsAProject)
{
    // No such file exists on disk: the old extension in the name is enough to make saveGame ask
    // for a new place.
    GAMEFILENAME = folder / "Older.vl6";
    boxes->paths = {folder / "Older.vlk"};
    EXPECT_TRUE(saveGame());
    ASSERT_EQ(boxes->fileDialogs.size(), 1u);
    EXPECT_EQ(boxes->fileDialogs[0].title, "Save the game");
    // The dialog proposes the same name with the project's extension in place of the old one.
    EXPECT_EQ(boxes->fileDialogs[0].fileName, "Older.vlk");
    EXPECT_EQ(boxes->fileDialogs[0].defaultExtension, ".vlk");
    EXPECT_EQ(GAMEFILENAME, folder / "Older.vlk");
    EXPECT_EQ(PREF_RECENTFILES[0], folder / "Older.vlk");
    // The folder of the saved file is remembered for later dialogs.
    EXPECT_EQ(PREF_GAMEDIR, folder.path());
    // A project saves where it is, without a dialog.
    EXPECT_TRUE(saveGame());
    EXPECT_EQ(boxes->fileDialogs.size(), 1u);
}

// Which lists opened which resource.
std::vector<std::string> opened;
template <class Kind> std::unique_ptr<IResourceForm> recordOpen(std::int32_t id);

TEST_F(MainForm, FindOpensTheFirstListWithTheName)
{
    opened.clear();
    // Records the id and returns no form, so finding a resource opens no window.
    OBJECTS.setFormMaker([](std::int32_t id) {
        opened.push_back("object " + std::to_string(id));
        return std::unique_ptr<IResourceForm>();
    });
    SPRITES.setFormMaker([](std::int32_t id) {
        opened.push_back("sprite " + std::to_string(id));
        return std::unique_ptr<IResourceForm>();
    });
    // Makes sprite 0 "ball" and sprite 1 "wall"; object 0 is then named "wall" too, so that name
    // is in two lists.
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE), "ball");
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE), "wall");
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT), "wall");
    // One text for each call of findResource: "wall" opens object 0 and not sprite 1, "ball" opens
    // sprite 0, "self" is in no list and is reported, and the missing text is a cancelled prompt
    // that does nothing.
    editor->texts = {std::string("wall"), std::string("ball"), std::string("self"), std::nullopt};
    for (int i = 0; i < 4; ++i) findResource();
    EXPECT_EQ(opened, (std::vector<std::string>{"object 0", "sprite 0"}));
    EXPECT_EQ(messages(), std::vector<std::string>{"Cannot find resource self"});
    EXPECT_EQ(editor->calls[0].caption, "Finding a Resource");
    EXPECT_EQ(editor->calls[0].text, "Resource name:");
    // OBJECTS and SPRITES outlive the test, so the recorders must be taken out or later tests
    // would go on calling them.
    OBJECTS.setFormMaker(nullptr);
    SPRITES.setFormMaker(nullptr);
}

TEST_F(MainForm, TheResourceCommandsFollowTheSelection)
{
    RTreeNode* room = RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    RTreeNode* group = RESOURCETREE_ADDGROUP(SCRIPTROOT, "tools");
    RTreeNode* script = RESOURCETREE_ADD(group, RTYPE_ITEM, KIND_SCRIPT);
    struct Row {
        RTreeNode* node;
        const char* create;
        const char* group;
        // In the order of the vectors compared below: create, group, duplicate, remove, rename,
        // properties, sort.
        bool c, g, d, r, n, p, s;
        const char* exported;  // the popup's export caption; "" when hidden
        const char* scriptsExport;
    };
    // A root or group takes new items inside it and reads "Create"; an item gets them beside it
    // and reads "Insert". A node without a kind leaves "Insert " with its trailing space. Outside
    // the scripts the popup hides its export entry, while the Scripts menu falls back to exporting
    // all.
    const Row rows[] = {
        {ROOMROOT, "Create Room", "Create Group", true, true, false, false, false, false, true, "",
         "&Export All Scripts..."},
        {room, "Insert Room", "Insert Group", true, true, true, true, true, true, false, "", "&Export All Scripts..."},
        {OPTIONSNODE, "Insert ", "Insert Group", false, false, false, false, false, true, false, "",
         "&Export All Scripts..."},
        {SCRIPTROOT, "Create Script", "Create Group", true, true, false, false, false, false, true,
         "Export All Scripts...", "&Export All Scripts..."},
        {group, "Create Script", "Create Group", true, true, false, true, true, false, true,
         "Export Group of Scripts...", "&Export Group of Scripts..."},
        {script, "Insert Script", "Insert Group", true, true, true, true, true, true, false,
         "Export Selected Script...", "&Export Selected Script..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.node->caption);
        // A fresh state for each row, because resourceCommandState can leave captions as they
        // were, and a text from the row before could pass for this one's.
        RResourceCommands state;
        resourceCommandState(row.node, state);
        EXPECT_EQ(state.createCaption, row.create);
        EXPECT_EQ(state.groupCaption, row.group);
        EXPECT_EQ((std::vector<bool>{state.create, state.group, state.duplicate, state.remove, state.rename,
                                     state.properties, state.sort}),
                  (std::vector<bool>{row.c, row.g, row.d, row.r, row.n, row.p, row.s}));
        EXPECT_EQ(state.exportShown, row.exported[0] != '\0');
        // A hidden entry's caption is not compared, as nobody sees it.
        if (state.exportShown) { EXPECT_EQ(state.exportCaption, row.exported); }
        EXPECT_EQ(scriptsExportCaption(row.node), row.scriptsExport);
    }
    // With nothing selected the captions stay.
    RResourceCommands state;
    resourceCommandState(room, state);
    resourceCommandState(nullptr, state);
    EXPECT_EQ(state.createCaption, "Insert Room");
}

TEST_F(MainForm, CreateAndDeleteAskWhatTheyMust)
{
    RTreeNode* room = createResourceOfKind(KIND_ROOM);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->parent, ROOMROOT);
    // With an item selected the new room goes in above it, so the second room stands first in the
    // tree although its id is 1.
    RTreeNode* above = createResource(room);
    EXPECT_EQ(ROOMROOT->children[0].get(), above);
    RTreeNode* group = RESOURCETREE_ADDGROUP(ROOMROOT, "levels");
    // No keeps the group, the first Yes deletes it and the second deletes room0. Nothing is left
    // for the root and the options node, which must be refused without asking.
    boxes->answers = {TDialogButton::No, TDialogButton::Yes, TDialogButton::Yes};
    deleteResource(group);
    // The tree owns its nodes, so after this Yes the group pointer must not be used again.
    deleteResource(group);
    deleteResource(room);
    deleteResource(ROOMROOT);
    deleteResource(OPTIONSNODE);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "You are about to delete group levels with all items it contains. This will be permanent. Continue?",
                  "You are about to delete group levels with all items it contains. This will be permanent. Continue?",
                  "You are about to delete room0. This will be permanent. Continue?"}));
    EXPECT_EQ(ROOMROOT->children.size(), 1u);
    EXPECT_FALSE(ROOM_EXISTS(0));
    // Deleting room 0 does not renumber the others: room 1 keeps its id.
    EXPECT_TRUE(ROOM_EXISTS(1));
}

TEST_F(MainForm, TheModeSwitchClosesTheGameAfterItsQuestion)
{
    PREF_ADVANCED = true;
    // A new, unchanged game switches without a question.
    EXPECT_TRUE(switchMode());
    EXPECT_FALSE(PREF_ADVANCED);
    EXPECT_TRUE(boxes->calls.empty());

    const std::string file = project("Saved.vlk");
    // An unchanged game that has a file does bring a question, unlike the new one above, but only
    // with OK and Cancel since there is nothing to save.
    ASSERT_TRUE(RESOURCE_LOAD(file));
    boxes->answers = {TDialogButton::Cancel, TDialogButton::OK};
    EXPECT_FALSE(switchMode());
    EXPECT_EQ(GAMEFILENAME, file);
    EXPECT_TRUE(switchMode());
    EXPECT_TRUE(PREF_ADVANCED);
    // OK closes the game as well as changing the mode, so the name is empty again.
    EXPECT_TRUE(GAMEFILENAME.empty());
    EXPECT_EQ(messages()[0], "The game will be closed before changing the mode.");
    EXPECT_EQ(boxes->calls[0].buttons, common::DB_OK | common::DB_CANCEL);

    // Yes whose save is cancelled keeps the game and the mode.
    RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    boxes->calls.clear();
    // Only the answer is queued and no path, so the save dialog that follows Yes is cancelled.
    boxes->answers = {TDialogButton::Yes};
    EXPECT_FALSE(switchMode());
    EXPECT_TRUE(PREF_ADVANCED);
    EXPECT_TRUE(SPRITE_EXISTS(0));
    EXPECT_EQ(messages()[0], "The game will be closed before changing the mode. Do you want to save the changes?");
}

TEST_F(MainForm, ScriptsImportedAndExportedThroughTheirDialogs)
{
    const std::string source = folder / "in.vll";
    // Each "#define" line begins a new script and names it, so this one file holds two. Binary
    // mode keeps the line ends as written.
    std::ofstream(source, std::ios::binary) << "#define first\nreturn 1;\n#define second\nreturn 2;\n";
    PREF_SCRIPTDIR = folder.path();
    // Used in order by the import, the export of all scripts and the export of one. "out" has no
    // extension, and the file is later read as out.vll.
    boxes->paths = {source, folder / "out", folder / "one.vll"};
    IMPORTSCRIPTS1CLICK();
    ASSERT_EQ(SCRIPT_FIND("second"), 1);
    // No node means all scripts.
    EXPORTSCRIPTS1CLICK(nullptr);
    ASSERT_EQ(boxes->fileDialogs.size(), 2u);
    EXPECT_EQ(boxes->fileDialogs[0].filter, "Script Files (*.vll)");
    EXPECT_EQ(boxes->fileDialogs[0].folder, folder.path());
    // The export proposes the imported file.
    EXPECT_EQ(boxes->fileDialogs[1].fileName, "in.vll");
    const std::string all = testing_support::readFileText(folder / "out.vll");
    EXPECT_NE(all.find("#define first"), std::string::npos);
    EXPECT_NE(all.find("#define second"), std::string::npos);

    RTreeNode* second = nullptr;
    // A lambda cannot name itself in its own initializer, so it is handed itself as an argument.
    // The return type must be written out, since the recursive call comes before it could be
    // deduced.
    const auto find = [&](auto& self, RTreeNode* node) -> void {
        if (node->caption == "second") second = node;
        for (const auto& child : node->children) self(self, child.get());
    };
    find(find, SCRIPTROOT);
    ASSERT_NE(second, nullptr);
    // Passing the script's own node limits the export to that script, so the first one must be
    // missing from the file.
    EXPORTSCRIPTS1CLICK(second);
    const std::string one = testing_support::readFileText(folder / "one.vll");
    EXPECT_EQ(one.find("#define first"), std::string::npos);
    EXPECT_NE(one.find("#define second"), std::string::npos);
    EXPECT_EQ(PREF_SCRIPTDIR, folder.path());
}

TEST_F(MainForm, AFailedMergeSaysSo)
{
    boxes->paths = {folder / "nothing.vlk"};
    mergeGame();
    EXPECT_EQ(messages().back(), "Error merging game. File might have become corrupted.");
    ASSERT_EQ(boxes->fileDialogs.size(), 1u);
    EXPECT_EQ(boxes->fileDialogs[0].title, "Merge a game");
    EXPECT_EQ(boxes->fileDialogs[0].filter, "Velmora files (*.vl6 *.vlk)");
}

// A project that is not there, chosen in Open (typed without its extension) or dropped
// on the window, is named in the message; the open game stays, with its name and title.
TEST_F(MainForm, AMissingProjectLeavesTheOpenGameAndItsName)
{
    RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    const std::string open = project("Open.vlk");
    ASSERT_TRUE(RESOURCE_LOAD(open));
    const std::string title = MAINFORM_CAPTION();
    // The file is never created. Both ways must name this same full path, though Open is given
    // "Gone" and has to add the extension itself.
    const std::string missing = folder / "Gone.vlk";
    struct Row {
        const char* way;
        std::function<void()> load;
    };
    const Row rows[] = {
        {"open", [&] {
             boxes->paths = {folder / "Gone"};
             openGame();
         }},
        {"drop", [&] { FORMDROPFILES({missing}); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        boxes->calls.clear();
        row.load();
        EXPECT_EQ(messages(), std::vector<std::string>{"Error Loading " + missing + " : File does not exist."});
        EXPECT_EQ(GAMEFILENAME, open);
        EXPECT_EQ(MAINFORM_CAPTION(), title);
        EXPECT_TRUE(SPRITE_EXISTS(0));
        // The direct RESOURCE_LOAD above adds nothing to the recent files, so an entry here could
        // only have come from the failed load.
        EXPECT_EQ(PREF_RECENTFILES[0], "");
    }
}

// Open and Merge offer the files the project reader takes: projects, old projects and
// backups, never the runner's game data files, which would only end in an empty game.
TEST_F(MainForm, OpenAndMergeOfferProjectFilesOnly)
{
    // With no paths queued both dialogs are cancelled; only the filters they were opened with
    // matter.
    openGame();
    mergeGame();
    ASSERT_EQ(boxes->fileDialogs.size(), 2u);
    EXPECT_EQ(boxes->fileDialogs[0].filter,
              "Velmora files (*.vl6 *.vlk);;Old Velmora files (*.vld);;Backup Files (*.vb1 *.vb2 *.vb3 *.vb4 *.vb5 "
              "*.vb6 *.vb7 *.vb8 *.vb9)");
    EXPECT_EQ(boxes->fileDialogs[1].filter, "Velmora files (*.vl6 *.vlk)");
}

// A Save As that cannot write its file leaves the game under its old name, where Ctrl+S
// still saves it, and adds nothing to the recent files.
TEST_F(MainForm, AFailedSaveAsKeepsTheNameAndTheRecentList)
{
    RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    const std::string old = folder / "Old.vlk";
    GAMEFILENAME = old;
    PREF_RECENTFILES[0] = old;
    // The folder "gone" does not exist, so the file cannot be created.
    const std::string unwritable = folder / "gone/Space.vlk";
    boxes->paths = {unwritable};
    // Must exist before the save so that it catches what the save logs.
    testing_support::LogCapture log;
    EXPECT_FALSE(saveGameAs());
    const std::string said = "Error Saving: Cannot create the file (No such file or directory). The game has not been "
                             "saved!Try saving your work under a different name.";
    EXPECT_EQ(messages(), std::vector<std::string>{said});
    // Said on standard error and in the editor's log too.
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Project: " + said});
    EXPECT_EQ(GAMEFILENAME, old);
    EXPECT_EQ(PREF_RECENTFILES[0], old);
    EXPECT_EQ(PREF_RECENTFILES[1], "");
    EXPECT_TRUE(RESOURCE_CHANGED());

    // Saves to the old name without a dialog: the count stays at the one that Save As opened.
    EXPECT_TRUE(saveGame());
    EXPECT_EQ(boxes->fileDialogs.size(), 1u);
    EXPECT_TRUE(fs::exists(old));
    EXPECT_FALSE(RESOURCE_CHANGED());
}

// A script file that cannot be read, dropped or imported, and one that cannot be written,
// are said with their names; nothing is added.
TEST_F(MainForm, ScriptFilesThatCannotBeReadOrWrittenAreSaid)
{
    const std::string missing = folder / "missing.vll";
    const std::string unwritable = folder / "gone/out.vll";
    // Only the import and the export open a dialog. The drop between them brings its own path, so
    // the second entry is still there for the export.
    boxes->paths = {missing, unwritable};
    IMPORTSCRIPTS1CLICK();
    FORMDROPFILES({missing});
    EXPORTSCRIPTS1CLICK(nullptr);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Cannot read the file.\n" + missing,
                                                    "Cannot read the file.\n" + missing,
                                                    "Cannot write the file.\n" + unwritable}));
    EXPECT_EQ(SCRIPT_NUMBER(), 0);
    EXPECT_FALSE(fs::exists(unwritable));
}

TEST_F(MainForm, AnExecutableNeedsARoom)
{
    createExecutable();
    EXPECT_EQ(messages(), std::vector<std::string>{"A game must have at least one room to run."});
    // The check for a room comes before the dialog, so the user is never asked for a place to put
    // a game that cannot run.
    EXPECT_TRUE(boxes->fileDialogs.empty());
}

TEST_F(MainForm, TheMenuTableHoldsEveryCommandOnce)
{
    std::set<TCommand> seen;
    // insert reports false in second when the command is already in the set, so a command listed
    // twice fails with its caption.
    for (const RMenuEntry& entry : MAINFORM_MENU()) EXPECT_TRUE(seen.insert(entry.command).second) << entry.caption;
    // Relies on About being the last value of TCommand, with the values counting up from 0 without
    // gaps: its number plus one is then how many commands there are. A command added after About
    // would not be counted.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(TCommand::About) + 1);
    // The popup may hold two commands of its own; its other entries must also be in the main menu.
    for (const RMenuEntry& entry : MAINFORM_POPUP())
        EXPECT_TRUE(entry.command == TCommand::ExportPopup || entry.command == TCommand::SortByName ||
                    seen.count(entry.command))
            << entry.caption;
}

}  // namespace
