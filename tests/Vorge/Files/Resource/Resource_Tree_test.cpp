// Resource_Tree_test.cpp: the resource tree's entries by mode, its operations, record 700
// in both flavours with its older and damaged forms, merging, drops and resource menus.
#include "Resource/Resource_Tree.h"

#include <gtest/gtest.h>

#include "Resource/Resource_Icon.h"
#include "Resource/Resource_Kinds.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/EditorTree.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::CScopedDialogs;
using testing_support::CScopedEditorDialogs;

namespace {

// A hand-made tree entry in the order a record stores it. In these tests type 1 is a root, 2 a
// group and 3 an item or one of the single entries; kind tells the resource family, and index the
// resource's id within it.
struct RStoredNode {
    std::int32_t type, kind, index;
    std::string caption;
    std::vector<RStoredNode> children;
};

// Writes a node before its children, depth first. The child count stands directly before the
// children and nothing marks their end, so a wrong count puts a reader out of step for everything
// that follows.
void writeStored(common::CStream& s, const RStoredNode& n)
{
    s.WRITEINTEGER(n.type);
    s.WRITEINTEGER(n.kind);
    s.WRITEINTEGER(n.index);
    s.WRITESTRING(n.caption);
    s.WRITEINTEGER(static_cast<std::int32_t>(n.children.size()));
    for (const RStoredNode& c : n.children) writeStored(s, c);
}

// The twelve entries of a new game.
std::vector<RStoredNode> newGameEntries()
{
    // The order is part of the format, and tests pick entries by position: 0 is Sprites, 3 Paths,
    // 5 Fonts, 8 Rooms and the last one Extension Packages. Nine roots of type 1 come first, then
    // three single entries of type 3, and the kinds are not in ascending order.
    return {{1, 2, 0, "Sprites", {}},     {1, 3, 0, "Sounds", {}},
            {1, 6, 0, "Backgrounds", {}}, {1, 8, 0, "Paths", {}},
            {1, 7, 0, "Scripts", {}},     {1, 9, 0, "Fonts", {}},
            {1, 12, 0, "Time Lines", {}}, {1, 1, 0, "Objects", {}},
            {1, 4, 0, "Rooms", {}},       {3, 10, 0, "Game Information", {}},
            {3, 11, 0, "Global Game Settings", {}}, {3, 13, 0, "Extension Packages", {}}};
}

// Builds a full project record without the tree's own writer, so a mistake shared by writer and
// reader still shows. The room ids carry a count but the top entries do not: the version alone
// tells a reader how many to expect.
common::CStream record(std::int32_t version, const std::vector<std::int32_t>& rooms, const std::vector<RStoredNode>& entries)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(static_cast<std::int32_t>(rooms.size()));
    for (std::int32_t r : rooms) s.WRITEINTEGER(r);
    for (const RStoredNode& e : entries) writeStored(s, e);
    // Writing leaves the position at the end; the loaders read from where the stream stands.
    s.setPosition(0);
    return s;
}

// Visits the node itself first, then everything below it, roots and groups included, so the
// callback has to filter. The callable is handed down as one object, which lets it keep state over
// the whole walk. The node must not be null.
template <class F> void eachItem(const RTreeNode* node, F&& f)
{
    f(node);
    for (const auto& child : node->children) eachItem(child.get(), f);
}

// Takes one level only: children of the nodes are not listed, so nested groups need a call of
// their own.
std::vector<std::string> captions(const std::vector<std::unique_ptr<RTreeNode>>& nodes)
{
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(n->caption);
    return out;
}

// Fixture on an empty tree; the scripted dialogs reached through editor and boxes answer for the
// user and record what was asked.
class Tree : public testing_support::CEmptyTree {
protected:
    // Takes the kind from the node it is given, so the item always fits its place; the node must
    // not be null. A root or group receives the item inside, an item gets the new one above it.
    RTreeNode* addItem(RTreeNode* at) { return RESOURCETREE_ADD(at, RTYPE_ITEM, at->data.RKIND); }
};

// The expected bytes are 700, a room count of 0 and the twelve entries. Neither setting up the
// tree nor saving it counts as a change.
TEST_F(Tree, ANewGameStoresItsTwelveEntries)
{
    common::CStream out;
    ASSERT_TRUE(RESOURCETREE_SAVE(out, false));
    EXPECT_EQ(out.bytes(), record(700, {}, newGameEntries()).bytes());
    EXPECT_FALSE(RESOURCETREE_CHANGED);
}

TEST_F(Tree, SimpleModeHidesEntriesButStoresThemAll)
{
    // The fixture has built its tree already, so the preference is set first and the tree then set
    // up again.
    PREF_ADVANCED = false;
    RESOURCETREE_INIT();
    EXPECT_EQ(captions(THETREE.top), (std::vector<std::string>{"Sprites", "Sounds", "Backgrounds", "Objects", "Rooms",
                                                               "Game Information", "Global Game Settings"}));
    // Seven shown and five hidden entries make up the twelve.
    EXPECT_EQ(captions(HIDDENTREE.top), (std::vector<std::string>{"Paths", "Scripts", "Fonts", "Time Lines",
                                                                  "Extension Packages"}));
    EXPECT_FALSE(RESOURCETREE_SHOWN(SCRIPTROOT));
    common::CStream out;
    RESOURCETREE_SAVE(out, false);
    // The saved order does not depend on the mode: Paths and Scripts go back between Backgrounds
    // and Fonts, so the hidden entries cannot simply be written after the shown ones.
    EXPECT_EQ(out.bytes(), record(700, {}, newGameEntries()).bytes());
    // Hidden entries still give their menus.
    RESOURCETREE_ADD(SCRIPTROOT, RTYPE_ITEM, KIND_SCRIPT);
    // The empty caption adds no line for "none", which leaves the one script.
    EXPECT_EQ(RESOURCETREE_MENUITEMS(KIND_SCRIPT, "").size(), 1u);
}

// The game flavour holds the version, the room count and the ids only, without captions, groups or
// other kinds.
TEST_F(Tree, TheGameFlavourListsRoomsInPreOrder)
{
    RTreeNode* r0 = addItem(ROOMROOT);
    RTreeNode* group = RESOURCETREE_ADDGROUP(ROOMROOT, "levels");
    addItem(group);
    RTreeNode* inner = RESOURCETREE_ADDGROUP(group, "inner");
    addItem(inner);
    addItem(ROOMROOT);
    // Above the first room, so the order is not the order of ids.
    addItem(r0);
    common::CStream out;
    ASSERT_TRUE(RESOURCETREE_SAVE(out, true));
    common::CStream want;
    // Ids follow the order of creation: 0 at the root, 1 in "levels", 2 in "inner", 3 at the root,
    // and 4 placed above 0. Walking the tree from the top gives 4, 0, 1, 2, 3, after the version
    // 700 and the count 5.
    for (std::int32_t v : {700, 5, 4, 0, 1, 2, 3}) want.WRITEINTEGER(v);
    EXPECT_EQ(out.bytes(), want.bytes());
}

// Adding at a root appends, while adding at an item inserts above it. The caption comes from the
// new id and not from the position, hence sprite2 between sprite0 and sprite1.
TEST_F(Tree, AddPlacesInsideOrAbove)
{
    RTreeNode* first = addItem(SPRITEROOT);
    RTreeNode* second = addItem(SPRITEROOT);
    EXPECT_EQ(captions(SPRITEROOT->children), (std::vector<std::string>{"sprite0", "sprite1"}));
    // The two adds before have set the flag, so it is cleared to see what the third one does.
    RESOURCETREE_CHANGED = false;
    RTreeNode* third = addItem(second);
    EXPECT_EQ(captions(SPRITEROOT->children), (std::vector<std::string>{"sprite0", "sprite2", "sprite1"}));
    EXPECT_EQ(THETREE.selected, third);
    EXPECT_TRUE(RESOURCETREE_CHANGED);
    EXPECT_EQ(RESOURCETREE_TYPE(third), 3);
    EXPECT_EQ(RESOURCETREE_KIND(third), 2);
    EXPECT_EQ(RESOURCETREE_INDEX(third), 2);
    // Null is a valid argument here and gives -1, which is neither an id nor a type.
    EXPECT_EQ(RESOURCETREE_INDEX(nullptr), -1);
    EXPECT_EQ(RESOURCETREE_TYPE(nullptr), -1);
    (void)first;
}

TEST_F(Tree, GroupsAreNamedByTheUser)
{
    // Answers are used up in order: the first prompt gets a name, the second is cancelled.
    editor->texts = {std::string("enemies"), std::nullopt};
    RTreeNode* group = RESOURCETREE_ADD(OBJECTROOT, RTYPE_GROUP, KIND_OBJECT);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->caption, "enemies");
    EXPECT_EQ(RESOURCETREE_TYPE(group), 2);
    ASSERT_EQ(editor->calls.size(), 1u);
    EXPECT_EQ(editor->calls[0].caption, "Creating a group");
    EXPECT_EQ(editor->calls[0].text, "Provide a name for the group:");
    EXPECT_EQ(editor->calls[0].buttons, std::vector<std::string>{"group"});
    RESOURCETREE_CHANGED = false;
    // A cancelled prompt must leave no trace: null comes back, no group is added and the tree does
    // not count as changed.
    EXPECT_EQ(RESOURCETREE_ADD(OBJECTROOT, RTYPE_GROUP, KIND_OBJECT), nullptr);
    EXPECT_FALSE(RESOURCETREE_CHANGED);
    EXPECT_EQ(OBJECTROOT->children.size(), 1u);
}

// Roots exist from the set-up only. Asking for one shows an internal error, and neither a single
// entry nor null can serve as the place for a new item.
TEST_F(Tree, RootsCannotBeAdded)
{
    EXPECT_EQ(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ROOT, KIND_SPRITE), nullptr);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text, "Internal Error: Cannot add root resources.");
    EXPECT_EQ(RESOURCETREE_ADD(HELPNODE, RTYPE_ITEM, KIND_HELP), nullptr);
    EXPECT_EQ(RESOURCETREE_ADD(nullptr, RTYPE_ITEM, KIND_SPRITE), nullptr);
}

// The copy takes the next free id and stands directly after its original. Sounds 0 and 1 are in
// the group and 2 is at the root, so the first copy is sound3 and the second sound4.
TEST_F(Tree, DuplicateGoesRightBelowTheItem)
{
    RTreeNode* group = RESOURCETREE_ADDGROUP(SOUNDROOT, "g");
    RTreeNode* first = addItem(group);
    RTreeNode* last = addItem(group);
    addItem(SOUNDROOT);
    // The original is the last child here, the case in which there is no next sibling to insert
    // before.
    RTreeNode* copyOfLast = RESOURCETREE_DUPLICATE(last);
    EXPECT_EQ(captions(group->children), (std::vector<std::string>{"sound0", "sound1", "sound3"}));
    EXPECT_EQ(group->children.back().get(), copyOfLast);
    EXPECT_EQ(THETREE.selected, copyOfLast);
    RESOURCETREE_DUPLICATE(first);
    EXPECT_EQ(captions(group->children), (std::vector<std::string>{"sound0", "sound4", "sound1", "sound3"}));
    // Only items can be duplicated; a group, a root and a single entry each give null.
    EXPECT_EQ(RESOURCETREE_DUPLICATE(group), nullptr);
    EXPECT_EQ(RESOURCETREE_DUPLICATE(SOUNDROOT), nullptr);
    EXPECT_EQ(RESOURCETREE_DUPLICATE(OPTIONSNODE), nullptr);
}

// Backgrounds 0, 1 and 2 lie in the outer group, the last two a level deeper, and 3 lies beside
// it. Deleting the group must reach all depths and remove the resources as well as their nodes.
TEST_F(Tree, DeletingAGroupDeletesEveryResourceBelowIt)
{
    RTreeNode* group = RESOURCETREE_ADDGROUP(BACKGROUNDROOT, "outer");
    addItem(group);
    RTreeNode* inner = RESOURCETREE_ADDGROUP(group, "inner");
    addItem(inner);
    addItem(inner);
    addItem(BACKGROUNDROOT);
    RESOURCETREE_DELETE(group);
    EXPECT_EQ(captions(BACKGROUNDROOT->children), std::vector<std::string>{"background3"});
    for (std::int32_t id : {0, 1, 2}) EXPECT_FALSE(BACKGROUND_EXISTS(id));
    EXPECT_TRUE(BACKGROUND_EXISTS(3));
    // A root and a single entry are not deletable: the call leaves both in place, along with
    // background3.
    RESOURCETREE_DELETE(BACKGROUNDROOT);
    RESOURCETREE_DELETE(HELPNODE);
    EXPECT_EQ(HELPNODE->caption, "Game Information");
    EXPECT_EQ(BACKGROUNDROOT->children.size(), 1u);
}

TEST_F(Tree, RenamingChangesTheResourceOnlyWhenTheTextDiffers)
{
    RTreeNode* item = addItem(PATHROOT);
    RESOURCETREE_CHANGED = false;
    // The same text again is no change. An editor field that is left without typing therefore does
    // not mark the tree as changed.
    RESOURCETREE_CHANGENAME(item, "path0");
    EXPECT_FALSE(RESOURCETREE_CHANGED);
    RESOURCETREE_CHANGENAME(item, "walk");
    EXPECT_TRUE(RESOURCETREE_CHANGED);
    // Read from the path list and not from the node, to show that the new name reached the
    // resource.
    EXPECT_EQ(PATH_NAME(0), "walk");
    RTreeNode* group = RESOURCETREE_ADDGROUP(PATHROOT, "g");
    // A group has no resource behind it, so its caption is all there is to rename.
    RESOURCETREE_CHANGENAME(group, "h");
    EXPECT_EQ(group->caption, "h");
    // Null must be accepted without a crash; there is nothing to compare afterwards.
    RESOURCETREE_CHANGENAME(nullptr, "x");
}

TEST_F(Tree, Icons)
{
    RTreeNode* script = addItem(SCRIPTROOT);
    RTreeNode* group = RESOURCETREE_ADDGROUP(SCRIPTROOT, "g");
    // A group's icon depends on its state, 1 when collapsed and 2 when expanded, while items and
    // single entries have a fixed one for their kind.
    RESOURCETREE_COLLAPSE();
    EXPECT_EQ(RESOURCETREE_IMAGEINDEX(group), 1);
    RESOURCETREE_EXPAND();
    EXPECT_EQ(RESOURCETREE_IMAGEINDEX(group), 2);
    EXPECT_EQ(RESOURCETREE_IMAGEINDEX(script), 11);
    EXPECT_EQ(RESOURCETREE_IMAGEINDEX(HELPNODE), 12);
    EXPECT_EQ(RESOURCETREE_IMAGEINDEX(OPTIONSNODE), 13);
    EXPECT_EQ(RESOURCETREE_IMAGEINDEX(EXTENSIONSNODE), 20);
    EXPECT_EQ(RESOURCETREE_IMAGEINDEX(nullptr), -1);
    // A new game starts with the built-in icons only.
    addItem(SPRITEROOT);
    // Setting up the tree resets the icons but not the sprite list. Sprite 0 is still there, so
    // the next id is 1, yet its icon starts over at 21, the index sprite 0 has in
    // AResourceMenuFollowsTheTree.
    RESOURCETREE_INIT();
    EXPECT_EQ(RESOURCE_ICON_COUNT(), RESOURCE_ICON_BUILTIN);
    EXPECT_EQ(SPRITE_ADD(), 1);
    EXPECT_EQ(SPRITE_IMAGEINDEX(1), 21);
}

TEST_F(Tree, PropertiesOfAnUnknownKindAreAnInternalError)
{
    RTreeNode* item = addItem(FONTROOT);
    // No call makes a node of a kind without an editor, so the kind is overwritten in the node's
    // own data.
    item->data.RKIND = 5;
    RESOURCETREE_PROPERTIES(item);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text, "Internal error: Cannot change properties of font0");
    // Neither the single entry nor the root raises an error, so the count stays at the one box
    // from before.
    RESOURCETREE_PROPERTIES(HELPNODE);
    RESOURCETREE_PROPERTIES(FONTROOT);
    EXPECT_EQ(boxes->calls.size(), 1u);
}

// The single entries open the editors their windows registered, each its own.
std::vector<std::int32_t> openedEditors;

TEST_F(Tree, TheSingleEntriesOpenTheirRegisteredEditors)
{
    // The vector lives outside the fixture and would otherwise keep entries when the test is
    // repeated in one process.
    openedEditors.clear();
    // The callbacks capture nothing, which is why they record into a variable at namespace scope.
    RESOURCETREE_SETEDITOR(KIND_HELP, [] { openedEditors.push_back(KIND_HELP); });
    RESOURCETREE_SETEDITOR(KIND_OPTIONS, [] { openedEditors.push_back(KIND_OPTIONS); });
    // No editor is registered here for the extension packages. Opening that entry adds nothing to
    // the list and shows no error box.
    for (RTreeNode* node : {HELPNODE, OPTIONSNODE, EXTENSIONSNODE}) RESOURCETREE_PROPERTIES(node);
    EXPECT_EQ(openedEditors, (std::vector<std::int32_t>{KIND_HELP, KIND_OPTIONS}));
    EXPECT_TRUE(boxes->calls.empty());
    // Takes the registrations back, so that no later test pushes into the vector through them.
    RESOURCETREE_SETEDITOR(KIND_HELP, nullptr);
    RESOURCETREE_SETEDITOR(KIND_OPTIONS, nullptr);
}

// Counts the changes the model tells, as the tree's view hears them.
struct RCountingView {
    // Declared before the listener on purpose: members are built in order and destroyed in
    // reverse, so the counter exists for as long as a notice can arrive.
    int count = 0;
    // The callback holds this, so a view must stay where it was made and must not be copied or
    // moved.
    CChangeNotice::CListening listening = CHANGES().LISTEN([this](const RChange&) { ++count; });
};

TEST_F(Tree, NameChangesAndClosedWindowsRepaintTheView)
{
    RCountingView view;
    const std::int32_t id = SPRITE_ADD();
    // Taken after the sprite was added, since adding may send notices of its own.
    const int before = view.count;
    SPRITE_SETNAME(id, "hero");
    EXPECT_EQ(view.count, before + 1);
    SPRITES.PROPERTIES_CLOSED(id);
    EXPECT_EQ(view.count, before + 2);
    RESOURCETREE_ADD(SOUNDROOT, RTYPE_ITEM, KIND_SOUND);
    // Only a lower bound: an add may tell of more than one change, such as the new resource and
    // the new selection.
    EXPECT_GT(view.count, before + 2);
}

// Saves, sets up the tree again and loads. The set-up empties the tree but keeps the rooms and the
// object, so the loader finds a resource for each stored item.
TEST_F(Tree, ARecordComesBackAsSaved)
{
    RTreeNode* group = RESOURCETREE_ADDGROUP(ROOMROOT, "world");
    addItem(group);
    addItem(ROOMROOT);
    addItem(OBJECTROOT);
    RESOURCETREE_CHANGENAME(OPTIONSNODE, "Settings");
    common::CStream out;
    RESOURCETREE_SAVE(out, false);
    RESOURCETREE_INIT();
    out.setPosition(0);
    ASSERT_TRUE(RESOURCETREE_LOAD(out));
    // Loading goes through the same nodes as editing but must end with an unchanged tree.
    EXPECT_FALSE(RESOURCETREE_CHANGED);
    EXPECT_EQ(captions(ROOMROOT->children), (std::vector<std::string>{"world", "room1"}));
    EXPECT_EQ(captions(ROOMROOT->children[0]->children), std::vector<std::string>{"room0"});
    // The record stores no parent links; the loader has to rebuild them, and moving nodes relies
    // on them.
    EXPECT_EQ(ROOMROOT->children[0]->children[0]->parent, ROOMROOT->children[0].get());
    // The new caption given to the settings entry does not last: after the load it has its
    // standard one.
    EXPECT_EQ(OPTIONSNODE->caption, "Global Game Settings");
    EXPECT_EQ(OBJECTROOT->children.size(), 1u);
}

TEST_F(Tree, OlderRecordsGetTheEntriesTheyLack)
{
    struct Row {
        std::int32_t version;
        bool storesFonts, storesExtensions;
    };
    // Both sides of each border: the fonts entry is stored in the rows from 540 on, the extension
    // packages only in 700.
    const Row rows[] = {{500, false, false}, {530, false, false}, {540, true, false}, {600, true, false}, {700, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        std::vector<RStoredNode> entries = newGameEntries();
        // Before 540 the sixth place holds a root of kind 5. It must be read with its children to
        // stay in step, and is then replaced by an empty fonts entry of kind 9.
        entries[5] = row.storesFonts ? RStoredNode{1, 9, 0, "Stored Fonts", {}}
                                     : RStoredNode{1, 5, 0, "Old", {{3, 5, 0, "old item", {}}}};
        // Works because the extension packages come last; a record without them simply ends one
        // entry earlier.
        if (!row.storesExtensions) entries.pop_back();
        else entries.back().caption = "Stored Packages";
        common::CStream in = record(row.version, {}, entries);
        ASSERT_TRUE(RESOURCETREE_LOAD(in));
        // Nothing left over shows that the replaced entry was read in full and that no missing one
        // was asked for.
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(FONTROOT->caption, row.storesFonts ? "Stored Fonts" : "Fonts");
        EXPECT_EQ(RESOURCETREE_KIND(FONTROOT), 9);
        EXPECT_TRUE(FONTROOT->children.empty());
        EXPECT_EQ(EXTENSIONSNODE->caption, row.storesExtensions ? "Stored Packages" : "Extension Packages");
        EXPECT_EQ(RESOURCETREE_TYPE(EXTENSIONSNODE), 3);
        EXPECT_EQ(RESOURCETREE_KIND(EXTENSIONSNODE), 13);
    }
}

// The existing sprites decide, not the record: stored items without a sprite go, a second mention
// goes, and a sprite nobody mentions is added at the end of its root.
TEST_F(Tree, ItemsAndResourcesAreMatchedOnLoad)
{
    SPRITE_ADD();
    SPRITE_ADD();
    SPRITE_ADD();
    // Deleting leaves a hole and does not renumber, so ids 0 and 2 remain.
    SPRITE_DELETE(1);
    std::vector<RStoredNode> entries = newGameEntries();
    // Sprite 1 is a hole, 7 does not exist, 0 is listed twice and 2 not at all.
    entries[0].children = {{3, 2, 0, "sprite0", {}},
                           {2, 2, 0, "g", {{3, 2, 1, "gone", {}}, {3, 2, 7, "never", {}}, {3, 2, 0, "again", {}}}}};
    common::CStream in = record(700, {}, entries);
    ASSERT_TRUE(RESOURCETREE_LOAD(in));
    EXPECT_EQ(captions(SPRITEROOT->children), (std::vector<std::string>{"sprite0", "g", "sprite2"}));
    // The three items in the group are all dropped: the sprite is gone, never existed, or was
    // placed before. The group itself stays even when empty.
    EXPECT_TRUE(SPRITEROOT->children[1]->children.empty());
    EXPECT_EQ(RESOURCETREE_INDEX(SPRITEROOT->children[2].get()), 2);
}

TEST_F(Tree, DamagedRecordsFailAndChangeNothing)
{
    // Gives the tree something to lose, so that a failed load which resets it would show up.
    addItem(SPRITEROOT);
    // Called on the spot so the result can be const. Each turn wraps the chain so far in one more
    // group, which gives 200 groups around one leaf; a reader that recurses needs a limit on
    // depth.
    const auto deep = [] {
        RStoredNode n{3, 2, 0, "leaf", {}};
        for (int i = 0; i < 200; ++i) n = RStoredNode{2, 2, 0, "g", {n}};
        return n;
    }();
    std::vector<RStoredNode> deepEntries = newGameEntries();
    deepEntries[0].children = {deep};

    struct Row {
        const char* what;
        common::CStream in;
    };
    common::CStream truncated = record(700, {}, newGameEntries());
    // Half the length ends somewhere within the entries, after a valid head.
    truncated.setSize(truncated.size() / 2);
    common::CStream negativeRooms;
    negativeRooms.WRITEINTEGER(700);
    negativeRooms.WRITEINTEGER(-1);
    negativeRooms.setPosition(0);
    common::CStream hugeChildren;
    for (std::int32_t v : {700, 0, 1, 2, 0}) hugeChildren.WRITEINTEGER(v);
    hugeChildren.WRITESTRING("Sprites");
    // 2147483647 children with no bytes behind them. The count must not be trusted for an
    // allocation.
    hugeChildren.WRITEINTEGER(0x7FFFFFFF);
    hugeChildren.setPosition(0);
    common::CStream negativeChildren;
    for (std::int32_t v : {700, 0, 1, 2, 0}) negativeChildren.WRITEINTEGER(v);
    negativeChildren.WRITESTRING("Sprites");
    negativeChildren.WRITEINTEGER(-3);
    negativeChildren.setPosition(0);
    common::CStream hugeRooms;
    hugeRooms.WRITEINTEGER(700);
    // 1073741824 room ids would take 4 GiB at four bytes each, and none follow.
    hugeRooms.WRITEINTEGER(1 << 30);
    hugeRooms.setPosition(0);

    // The versions 701 and 499 lie just outside the accepted range of 500 to 700. The rows are not
    // const because reading moves the streams.
    Row rows[] = {
        {"too new", record(701, {}, newGameEntries())},
        {"too old", record(499, {}, newGameEntries())},
        {"truncated", std::move(truncated)},
        {"negative room count", std::move(negativeRooms)},
        {"huge room count", std::move(hugeRooms)},
        {"huge child count", std::move(hugeChildren)},
        {"negative child count", std::move(negativeChildren)},
        {"nested too deep", record(700, {}, deepEntries)},
        {"empty", common::CStream()},
    };
    common::CStream before;
    RESOURCETREE_SAVE(before, false);
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::int64_t start = row.in.position();
        EXPECT_FALSE(RESOURCETREE_LOAD(row.in));
        // The failed load has moved the position, so the merge gets the same bytes from the start.
        row.in.setPosition(start);
        EXPECT_FALSE(RESOURCETREE_MERGE("m.vlk", row.in, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        common::CStream after;
        RESOURCETREE_SAVE(after, false);
        // Comparing the saved bytes shows a half-applied record too, wherever in the tree it was
        // left.
        EXPECT_EQ(after.bytes(), before.bytes());
    }
}

TEST_F(Tree, AMergeAddsGroupsNamedAfterTheFile)
{
    addItem(SPRITEROOT);
    addItem(ROOMROOT);
    // What the lists hold after merging two sprites and one room.
    SPRITE_ADD();
    SPRITE_ADD();
    ROOM_ADD();
    // The merged resources are in the lists already, but the tree knows nothing of them yet:
    // sprites 1 and 2 and room 1 came after sprite 0 and room 0.
    std::vector<RStoredNode> entries = newGameEntries();
    entries[0].children = {{3, 2, 0, "a", {}}, {2, 2, 0, "sub", {{3, 2, 1, "b", {}}}}};
    entries[8].children = {{3, 4, 0, "level", {}}};
    // A stored item whose resource did not come with the merge is dropped, so that group
    // would be empty and goes too.
    entries[3].children = {{3, 8, 0, "lost", {}}};
    common::CStream in = record(600, {0}, entries);
    RESOURCETREE_CHANGED = false;
    // The numbers are added to the stored indices, kind by kind: the second belongs to sprites and
    // the seventh to rooms. Stored sprites 0 and 1 thus become 1 and 2, and stored room 0 becomes
    // 1.
    ASSERT_TRUE(RESOURCETREE_MERGE("Other.vlk", in, 0, 1, 0, 0, 0, 0, 1, 0, 0));
    EXPECT_TRUE(RESOURCETREE_CHANGED);
    EXPECT_EQ(captions(SPRITEROOT->children), (std::vector<std::string>{"sprite0", "Other.vlk"}));
    RTreeNode* merged = SPRITEROOT->children[1].get();
    EXPECT_EQ(RESOURCETREE_TYPE(merged), 2);
    EXPECT_EQ(RESOURCETREE_INDEX(merged->children[0].get()), 1);
    // Groups of the merged file keep their nesting inside the new group.
    EXPECT_EQ(RESOURCETREE_INDEX(merged->children[1]->children[0].get()), 2);
    EXPECT_EQ(captions(ROOMROOT->children), (std::vector<std::string>{"room0", "Other.vlk"}));
    EXPECT_EQ(RESOURCETREE_INDEX(ROOMROOT->children[1]->children[0].get()), 1);
    for (RTreeNode* root : {SOUNDROOT, BACKGROUNDROOT, PATHROOT, SCRIPTROOT, FONTROOT, TIMELINEROOT, OBJECTROOT})
        EXPECT_TRUE(root->children.empty()) << root->caption;
    // Merges take version 540 on.
    common::CStream old = record(530, {}, newGameEntries());
    // A plain load still accepts 530, so the two readers have different lower limits.
    EXPECT_FALSE(RESOURCETREE_MERGE("x", old, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

// Needs no tree: the place follows from the target's type, its top and bottom edge and the mouse
// alone.
TEST(TreeDrop, WhereADroppedNodeGoes)
{
    struct Row {
        std::int32_t status;
        int top, bottom, mouse;
        TDropPlace place;
    };
    // Roots and groups ignore the mouse. For an item from 20 to 39 the middle is 59 / 2 = 29: 28
    // is still before it, 29 already after.
    const Row rows[] = {
        {RTYPE_ROOT, 0, 19, 2, TDropPlace::FirstChild},   {RTYPE_ROOT, 0, 19, 18, TDropPlace::FirstChild},
        {RTYPE_GROUP, 0, 19, 2, TDropPlace::LastChild},   {RTYPE_GROUP, 0, 19, 18, TDropPlace::LastChild},
        {RTYPE_ITEM, 20, 39, 20, TDropPlace::BeforeTarget}, {RTYPE_ITEM, 20, 39, 28, TDropPlace::BeforeTarget},
        {RTYPE_ITEM, 20, 39, 29, TDropPlace::AfterTarget},  {RTYPE_ITEM, 20, 39, 39, TDropPlace::AfterTarget},
        // The middle is rounded toward zero: (-3 + 0) / 2 is -1.
        {RTYPE_ITEM, -3, 0, -2, TDropPlace::BeforeTarget},  {RTYPE_ITEM, -3, 0, -1, TDropPlace::AfterTarget},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.status) + " " + std::to_string(row.mouse));
        EXPECT_EQ(RESOURCETREE_DROPPLACE(row.status, row.top, row.bottom, row.mouse), row.place);
    }
}

TEST_F(Tree, DropsMoveNodesOfOneKind)
{
    RTreeNode* a = addItem(ROOMROOT);
    RTreeNode* b = addItem(ROOMROOT);
    RTreeNode* c = addItem(ROOMROOT);
    RTreeNode* group = RESOURCETREE_ADDGROUP(ROOMROOT, "g");
    RTreeNode* sprite = addItem(SPRITEROOT);
    // The node to move comes first, the target second. Another kind, the node itself and a root as
    // the moved node are refused.
    EXPECT_FALSE(RESOURCETREE_CANDROP(a, sprite));
    EXPECT_FALSE(RESOURCETREE_CANDROP(a, a));
    EXPECT_FALSE(RESOURCETREE_CANDROP(ROOMROOT, a));
    EXPECT_TRUE(RESOURCETREE_CANDROP(a, b));

    // The middle of 0 to 19 is 9, so 15 means after the target and room0 goes behind room1.
    RESOURCETREE_DROP(a, b, RESOURCETREE_DROPPLACE(RTYPE_ITEM, 0, 19, 15));
    EXPECT_EQ(captions(ROOMROOT->children), (std::vector<std::string>{"room1", "room0", "room2", "g"}));
    RESOURCETREE_DROP(c, ROOMROOT, TDropPlace::FirstChild);
    EXPECT_EQ(captions(ROOMROOT->children), (std::vector<std::string>{"room2", "room1", "room0", "g"}));
    RESOURCETREE_DROP(c, group, TDropPlace::LastChild);
    // The target sits in a group, so room1 leaves the root and becomes its neighbour there.
    RESOURCETREE_DROP(b, c, TDropPlace::AfterTarget);
    EXPECT_EQ(captions(group->children), (std::vector<std::string>{"room2", "room1"}));
    // Into itself nothing moves, yet the drop was accepted.
    RESOURCETREE_CHANGED = false;
    RESOURCETREE_DROP(group, b, TDropPlace::BeforeTarget);
    EXPECT_TRUE(RESOURCETREE_CHANGED);
    EXPECT_EQ(captions(ROOMROOT->children), (std::vector<std::string>{"room0", "g"}));
    // A drop that is not allowed is refused by the move itself as well, even when the caller has
    // not asked first.
    RESOURCETREE_DROP(a, sprite, TDropPlace::BeforeTarget);
    EXPECT_EQ(b->parent, group);
    EXPECT_EQ(captions(SPRITEROOT->children), std::vector<std::string>{"sprite0"});
}

TEST_F(Tree, AResourceMenuFollowsTheTree)
{
    RTreeNode* s0 = addItem(SPRITEROOT);
    RTreeNode* group = RESOURCETREE_ADDGROUP(SPRITEROOT, "group");
    addItem(group);
    addItem(SPRITEROOT);
    RESOURCETREE_ADDGROUP(SPRITEROOT, "empty");
    // In the tree the group now has icon 2. The menu still shows 1, so it does not follow the
    // expanded state.
    RESOURCETREE_EXPAND();
    (void)s0;
    const std::vector<RMenuItem> items = RESOURCETREE_MENUITEMS(KIND_SPRITE, "<no sprite>");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].caption, "<no sprite>");
    EXPECT_EQ(items[0].tag, -1);
    EXPECT_EQ(items[0].icon, -1);
    EXPECT_EQ(items[1].caption, "sprite0");
    EXPECT_EQ(items[1].tag, 0);
    EXPECT_EQ(items[1].icon, 21);
    EXPECT_EQ(items[2].caption, "group");
    // A group has the same tag as the "none" line, so only the clickable flag keeps it from being
    // taken for a choice.
    EXPECT_EQ(items[2].tag, -1);
    EXPECT_EQ(items[2].icon, 1);
    EXPECT_FALSE(items[2].clickable);
    ASSERT_EQ(items[2].children.size(), 1u);
    EXPECT_EQ(items[2].children[0].tag, 1);
    EXPECT_EQ(items[3].caption, "sprite2");
    EXPECT_EQ(items[4].caption, "empty");
    // An empty group is kept in the menu, with nothing below it.
    EXPECT_TRUE(items[4].children.empty());
    // A kind without resources leaves just the "none" line.
    EXPECT_EQ(RESOURCETREE_MENUITEMS(KIND_HELP, "none").size(), 1u);
    EXPECT_TRUE(RESOURCETREE_MENUITEMS(KIND_SPRITE, "").size() == 4u);
}

TEST_F(Tree, ShowingAMenuGivesTheChoice)
{
    addItem(OBJECTROOT);
    // One answer for each of the four menus below; the empty one stands for a menu closed without
    // a choice.
    editor->choices = {0, -1, std::nullopt, 0};
    EXPECT_EQ(RESOURCETREE_SHOWPOPUPMENU(KIND_OBJECT, "<self>"), 0);
    EXPECT_EQ(RESOURCETREE_SHOWPOPUPMENU(KIND_OBJECT, "<self>"), -1);
    // Closing the menu gives -100, which differs from the -1 of the "none" line, so callers can
    // tell "no resource" from "no answer".
    EXPECT_EQ(RESOURCETREE_SHOWPOPUPMENU(KIND_OBJECT, "<self>"), -100);
    EXPECT_EQ(THEITEM, -100);
    std::vector<std::int32_t> clicked;
    // This form hands the choice to the callback and returns -100 itself, even though an entry was
    // chosen.
    EXPECT_EQ(RESOURCETREE_SHOWPOPUPMENUSPECIAL(KIND_OBJECT, "", [&](std::int32_t tag) { clicked.push_back(tag); }), -100);
    EXPECT_EQ(clicked, std::vector<std::int32_t>{0});
    ASSERT_EQ(editor->menus.size(), 4u);
    EXPECT_EQ(editor->menus[3].size(), 1u);
}

}  // namespace

namespace {

// Damaged bytes of every kind: each reader returns, true or false, and never reads or
// allocates past what it was given.
TEST_F(Tree, ReadersSurviveDamagedBytes)
{
    RTreeNode* group = RESOURCETREE_ADDGROUP(ROOMROOT, "g");
    addItem(group);
    addItem(SPRITEROOT);
    common::CStream tree;
    RESOURCETREE_SAVE(tree, false);
    common::CStream list;
    SPRITE_SAVE(list, false);
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same damage on every
    // run and a failure can be repeated.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 400; ++round) {
        // Both recordings go to all four readers, so each also meets bytes of the wrong section.
        for (const common::CStream* original : {&tree, &list}) {
            std::vector<std::uint8_t> bytes = original->bytes();
            const int flips = 1 + static_cast<int>(next() % 4);
            for (int i = 0; i < flips; ++i) bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next() >> 16);
            // About every third input is cut as well, to any shorter length down to zero.
            if (next() % 3 == 0) bytes.resize(next() % bytes.size());
            common::CStream in(bytes);
            // The result is ignored, as damaged bytes may still form a valid record. Nothing is
            // reset between rounds either, so every reader starts from what the last ones left.
            RESOURCETREE_LOAD(in);
            in.setPosition(0);
            RESOURCETREE_MERGE("f", in, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            in.setPosition(0);
            std::int32_t offset = 0;
            SPRITE_MERGE(in, offset);
            in.setPosition(0);
            // A round ends with the sprite list, so the tree has to follow changes that do not
            // come through its own loader.
            SPRITE_LOAD(in);
        }
    }
    // Whatever was read, every resource has its one item.
    for (std::int32_t id = 0; id < SPRITE_NUMBER(); ++id)
        if (SPRITE_EXISTS(id)) {
            int items = 0;
            // An item may stand in either tree, depending on the mode, so both are counted
            // together.
            for (const RResourceTree* t : {&THETREE, &HIDDENTREE})
                for (const auto& top : t->top)
                    eachItem(top.get(), [&](const RTreeNode* n) {
                        // Adds 1 for a match and 0 otherwise. The type alone would not do, since
                        // the single entries are of type 3 too.
                        items += n->data.RTYPE == 3 && n->data.RKIND == KIND_SPRITE && n->data.INDEX == id;
                    });
            EXPECT_EQ(items, 1) << id;
        }
}

}  // namespace
