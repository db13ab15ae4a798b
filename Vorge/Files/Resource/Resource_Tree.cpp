// Resource_Tree.cpp: the resource tree's entries, operations, record and menus.
#include "Resource/Resource_Tree.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "Resource/Resource_Icon.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_Dialog.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

// Keeps the editor's resources as a forest of owning nodes, split between a visible and a hidden
// tree, and keeps it in step with the resource lists. INIT or LOAD builds the twelve entries and
// points the root globals at them, so one of the two has to run before operations that use those
// globals. Edits build a loose node, attach it through insertInto, which sets the parent link,
// then flag the change and tell listeners. LOAD and MERGE read a whole record into loose nodes
// before they touch the trees, then run repairItems to match items with existing resources.
RResourceTree THETREE;
RResourceTree HIDDENTREE;
// Raised by edits and merges, lowered by INIT and LOAD; expanding or collapsing leaves it alone.
bool RESOURCETREE_CHANGED = false;
// Borrowed pointers: the nodes belong to whichever tree holds them, so INIT and LOAD repoint all
// twelve when they replace the trees. Until then they are null.
RTreeNode *SPRITEROOT, *SOUNDROOT, *BACKGROUNDROOT, *PATHROOT, *SCRIPTROOT, *FONTROOT, *TIMELINEROOT, *OBJECTROOT,
    *ROOMROOT, *HELPNODE, *OPTIONSNODE, *EXTENSIONSNODE;
// Holds the last result of RESOURCETREE_SHOWPOPUPMENU; the special variant does not touch it.
std::int32_t THEITEM = MENU_NOCHOICE;

namespace {

// Editors by kind, for the entries without a list. A later registration for a kind replaces the
// earlier one, and rebuilding the trees leaves the map alone.
std::map<std::int32_t, TSingleEditor> singleEditors;

}  // namespace

// Counts parent links upwards: an item in a group under Sprites has the group and the root above
// it, which gives 2.
int RTreeNode::level() const
{
    int n = 0;
    for (const RTreeNode* p = parent; p; p = p->parent) ++n;
    return n;
}

namespace {

using TNodePtr = std::unique_ptr<RTreeNode>;

// One row of the fixed table that drives building, saving, loading, merging and repairing, so
// these agree on order and kinds.
struct REntry {
    const char* caption;
    std::int32_t status;
    std::int32_t kind;
    // Address of the root global, not its value, so that INIT and LOAD can repoint it through the
    // table.
    RTreeNode** global;
    bool advancedOnly;
};

// The entries in the order shown and stored.
const std::array<REntry, 12> kEntries = {{
    {"Sprites", RTYPE_ROOT, KIND_SPRITE, &SPRITEROOT, false},
    {"Sounds", RTYPE_ROOT, KIND_SOUND, &SOUNDROOT, false},
    {"Backgrounds", RTYPE_ROOT, KIND_BACKGROUND, &BACKGROUNDROOT, false},
    {"Paths", RTYPE_ROOT, KIND_PATH, &PATHROOT, true},
    {"Scripts", RTYPE_ROOT, KIND_SCRIPT, &SCRIPTROOT, true},
    {"Fonts", RTYPE_ROOT, KIND_FONT, &FONTROOT, true},
    {"Time Lines", RTYPE_ROOT, KIND_TIMELINE, &TIMELINEROOT, true},
    {"Objects", RTYPE_ROOT, KIND_OBJECT, &OBJECTROOT, false},
    {"Rooms", RTYPE_ROOT, KIND_ROOM, &ROOMROOT, false},
    {"Game Information", RTYPE_ITEM, KIND_HELP, &HELPNODE, false},
    {"Global Game Settings", RTYPE_ITEM, KIND_OPTIONS, &OPTIONSNODE, false},
    {"Extension Packages", RTYPE_ITEM, KIND_EXTENSIONS, &EXTENSIONSNODE, true},
}};
// Positions in kEntries counted from 0; they have to move along when the order of the table
// changes.
constexpr std::size_t kFontsEntry = 5, kOptionsEntry = 10, kExtensionsEntry = 11;
// The entries a merge brings: all with a list, in stored order.
constexpr std::size_t kMergedEntries = 9;

// The merge limit equals the first version with fonts, so a merged record has all nine listed
// entries. LOAD reaches further back and has to fill the gaps itself.
constexpr std::int32_t kOldestLoaded = 500, kOldestMerged = 540, kFirstWithFonts = 540, kFirstWithExtensions = 700;
// Type, kind, index, caption length and child count: the least a stored node takes.
constexpr std::int64_t kMinNodeBytes = 20;
// Deeper groups than this are damaged data; the reader recurses once per level.
constexpr int kMaxDepth = 100;

// The node comes out loose: no parent, collapsed, icon -1, and owned by the caller until a list
// takes it.
TNodePtr makeNode(std::string_view caption, std::int32_t status, std::int32_t kind, std::int32_t index)
{
    auto node = std::make_unique<RTreeNode>();
    node->caption = std::string(caption);
    node->data = {status, kind, index};
    return node;
}

// Reads the preference at the moment of the call. An advanced entry goes to the hidden tree rather
// than being left out, so its global still points at a live node that SAVE can write.
RResourceTree& treeFor(const REntry& entry)
{
    return entry.advancedOnly && !PREF_ADVANCED ? HIDDENTREE : THETREE;
}

// The list that holds NODE: its parent's children or the top of one of the trees.
std::vector<TNodePtr>* siblingsOf(const RTreeNode* node)
{
    // A node without a parent can be an entry of either tree, so both top lists are searched; null
    // means it is in neither.
    if (node->parent) return &node->parent->children;
    for (RResourceTree* tree : {&THETREE, &HIDDENTREE})
        for (const TNodePtr& n : tree->top)
            if (n.get() == node) return &tree->top;
    return nullptr;
}

// Gives the size of the list when the node is not in it, which is no valid index.
std::size_t positionOf(const std::vector<TNodePtr>& list, const RTreeNode* node)
{
    return static_cast<std::size_t>(
        std::find_if(list.begin(), list.end(), [&](const TNodePtr& n) { return n.get() == node; }) - list.begin());
}

// Hands ownership to the caller; dropping the result destroys the node and its subtree, which is
// how DELETE and MERGE remove nodes. The node has to be in one of the trees, as the list is used
// without a null test. Its parent pointer stays stale until insertInto sets it anew.
TNodePtr detach(RTreeNode* node)
{
    std::vector<TNodePtr>* list = siblingsOf(node);
    const std::size_t at = positionOf(*list, node);
    // Moved out before the erase, which would otherwise destroy the node.
    TNodePtr owned = std::move((*list)[at]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(at));
    return owned;
}

// AT runs from 0 to the number of children, the latter meaning append. The parent has to exist;
// entries at the top go into a tree's list directly.
RTreeNode* insertInto(RTreeNode* parent, std::size_t at, TNodePtr node)
{
    node->parent = parent;
    // Taken before the move empties NODE. It stays valid when the list grows, because the list
    // holds pointers and not the nodes themselves.
    RTreeNode* raw = node.get();
    parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
    return raw;
}

RTreeNode* appendTo(RTreeNode* parent, TNodePtr node)
{
    return insertInto(parent, parent->children.size(), std::move(node));
}

// The sibling must have a parent; place and DROP test for that before they come here.
RTreeNode* insertBefore(RTreeNode* sibling, TNodePtr node)
{
    return insertInto(sibling->parent, positionOf(sibling->parent->children, sibling), std::move(node));
}

// Inside a root or group as the last child, else just above the item. An item at the top
// has no parent to share, so nothing goes beside it.
RTreeNode* place(RTreeNode* target, TNodePtr node)
{
    if (target->data.RTYPE == RTYPE_ROOT || target->data.RTYPE == RTYPE_GROUP) return appendTo(target, std::move(node));
    // Returning here destroys the loose node, so a caller that has already made a resource for it
    // must rule this case out beforehand, as ADD does.
    if (!target->parent) return nullptr;
    return insertBefore(target, std::move(node));
}

// Opens the ancestors but not the node itself. A node in the hidden tree does not become the
// selection, since there is no row to show it on.
void reveal(RTreeNode* node)
{
    for (RTreeNode* p = node->parent; p; p = p->parent) p->expanded = true;
    if (RESOURCETREE_SHOWN(node)) THETREE.selected = node;
    RESOURCETREE_CHANGED = true;
    CHANGES().TELL(0, -1, TChange::Contents);
}

// Walks up from the selection, so it is cleared both when GONE is selected and when something
// below it is. It has to run while the nodes still exist, before they are erased or detached.
void forgetSelection(const RTreeNode* gone)
{
    for (RTreeNode* s = THETREE.selected; s; s = s->parent)
        if (s == gone) {
            THETREE.selected = nullptr;
            return;
        }
}

// Visits a node before its children, in stored order. F must not add or remove children, because
// the loop is walking the list they are in.
template <class F> void eachNode(RTreeNode* node, F&& f)
{
    f(node);
    for (const TNodePtr& child : node->children) eachNode(child.get(), f);
}

// A node counts as inside itself.
bool isInside(const RTreeNode* node, const RTreeNode* ancestor)
{
    for (const RTreeNode* p = node; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

// Puts the child count ahead of the children, so that readNode can rebuild the nesting without end
// marks. The order of the fields has to match readNode.
void writeNode(common::CStream& out, const RTreeNode& node)
{
    out.WRITEINTEGER(node.data.RTYPE);
    out.WRITEINTEGER(node.data.RKIND);
    out.WRITEINTEGER(node.data.INDEX);
    out.WRITESTRING(node.caption);
    out.WRITEINTEGER(static_cast<std::int32_t>(node.children.size()));
    for (const TNodePtr& child : node.children) writeNode(out, *child);
}

// Reads a node and what lies below it; damaged data, a tree nested too deep among it,
// fails the stream.
TNodePtr readNode(common::CStream& in, int depth)
{
    // The entry itself has depth 0, so 100 levels below it are accepted. Failing the stream also
    // stops the child loop further down, which ends the recursion.
    if (depth > kMaxDepth) in.fail();
    auto node = std::make_unique<RTreeNode>();
    node->data.RTYPE = in.READINTEGER();
    node->data.RKIND = in.READINTEGER();
    node->data.INDEX = in.READINTEGER();
    node->caption = in.READSTRING();
    const std::int32_t children = in.readCount(kMinNodeBytes);
    for (std::int32_t i = 0; i < children && !in.failed(); ++i) {
        TNodePtr child = readNode(in, depth + 1);
        // Set by hand because this bypasses insertInto. The address of the node holds when its
        // owner is later moved into another list.
        child->parent = node.get();
        node->children.push_back(std::move(child));
    }
    return node;
}

// Only moves the stream past the room numbers, as the stored tree gives the order again. The
// version in front of them has to be read already.
void skipRoomOrder(common::CStream& in)
{
    const std::int32_t rooms = in.readCount(4);
    for (std::int32_t i = 0; i < rooms; ++i) in.READINTEGER();
}

// Every resource gets exactly one item: items of resources that are missing, or that
// already have an item, go; resources without one get one at the end of their entry.
void repairItems()
{
    // Kind and index of the items met so far. Of two items for one resource, the first in stored
    // order stays.
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    // The lambda takes itself as a parameter, since it has no name to recurse by.
    const auto prune = [&](auto& self, RTreeNode* node) -> void {
        auto& kids = node->children;
        for (auto it = kids.begin(); it != kids.end();) {
            const CResource& d = (*it)->data;
            // Groups and the entries without a list pass untested, as they stand for no listed
            // resource. The existence test comes first, so SEEN gathers live resources alone.
            if (d.RTYPE == RTYPE_ITEM && resourceHasList(d.RKIND) &&
                (!resourceExists(d.RKIND, d.INDEX) || !seen.insert({d.RKIND, d.INDEX}).second)) {
                // Must precede the erase, or the selection would point at a destroyed node.
                forgetSelection(it->get());
                it = kids.erase(it);
                continue;
            }
            self(self, it->get());
            ++it;
        }
    };
    // Pruning ends for all entries before any item is added, so that SEEN is complete and no
    // resource gets a second item.
    for (const REntry& entry : kEntries) prune(prune, *entry.global);
    for (const REntry& entry : kEntries) {
        if (entry.status != RTYPE_ROOT) continue;
        // Ids can have gaps, hence the existence test. With resources 0 and 2 alive and an item
        // for 0 alone, an item for 2 is appended.
        for (std::int32_t id = 0; id < resourceNumber(entry.kind); ++id)
            if (resourceExists(entry.kind, id) && !seen.count({entry.kind, id}))
                appendTo(*entry.global, makeNode(resourceName(entry.kind, id), RTYPE_ITEM, entry.kind, id));
    }
}

void menuItems(const RTreeNode& parent, std::vector<RMenuItem>& out)
{
    for (const TNodePtr& child : parent.children) {
        RMenuItem item;
        item.caption = child->caption;
        const std::int32_t icon = RESOURCETREE_IMAGEINDEX(child.get());
        // The folder icon follows the expanded state in the tree, which means nothing in a menu,
        // so it is shown closed.
        item.icon = icon == ICON_FOLDEROPEN ? ICON_FOLDERCLOSED : icon;
        if (child->data.RTYPE == RTYPE_GROUP) {
            // As a group cannot be clicked, a chosen -1 can stand for the extra item without
            // confusion.
            item.tag = -1;
            item.clickable = false;
            menuItems(*child, item.children);
        } else {
            item.tag = child->data.INDEX;
        }
        out.push_back(std::move(item));
    }
}

// Gives null for the kinds without a list, and the menu then holds the extra item at most.
RTreeNode* rootOfKind(std::int32_t kind)
{
    for (const REntry& entry : kEntries)
        if (entry.status == RTYPE_ROOT && entry.kind == kind) return *entry.global;
    return nullptr;
}

}  // namespace

// Replacing the trees destroys the old nodes and clears the selection, so node pointers kept from
// before are dead after this call.
void RESOURCETREE_INIT()
{
    THETREE = {};
    HIDDENTREE = {};
    RESOURCE_ICON_INIT();
    for (const REntry& entry : kEntries) {
        TNodePtr node = makeNode(entry.caption, entry.status, entry.kind, 0);
        *entry.global = node.get();
        treeFor(entry).top.push_back(std::move(node));
    }
    RESOURCETREE_CHANGED = false;
    CHANGES().TELL(0, -1, TChange::Contents);
}

// Gives null when nothing was added: no target, root status, a cancelled name dialog, a kind
// without a list, or a target that takes no neighbour. An item also creates its resource, whose
// name becomes the caption.
RTreeNode* RESOURCETREE_ADD(RTreeNode* node, std::int32_t status, std::int32_t kind)
{
    if (!node) return nullptr;
    if (status == RTYPE_ROOT) {
        common::SHOWMESSAGE("Internal Error: Cannot add root resources.", common::TDialogKind::Error);
        return nullptr;
    }
    TNodePtr made;
    if (status == RTYPE_GROUP) {
        const std::optional<std::string> name =
            EDITORDIALOGS().input("Creating a group", "Provide a name for the group:", "group");
        if (!name) return nullptr;
        made = makeNode(*name, RTYPE_GROUP, kind, 0);
    } else if (status == RTYPE_ITEM && resourceHasList(kind)) {
        // Tested before resourceAdd, because place would refuse this target afterwards and leave a
        // new resource without an item.
        if (!node->parent && node->data.RTYPE == RTYPE_ITEM) return nullptr;
        const std::int32_t id = resourceAdd(kind);
        made = makeNode(resourceName(kind, id), RTYPE_ITEM, kind, id);
    } else {
        return nullptr;
    }
    RTreeNode* placed = place(node, std::move(made));
    if (placed) reveal(placed);
    return placed;
}

// The group takes the kind of its target, which CANDROP later compares.
RTreeNode* RESOURCETREE_ADDGROUP(RTreeNode* node, std::string_view name)
{
    if (!node) return nullptr;
    RTreeNode* placed = place(node, makeNode(name, RTYPE_GROUP, node->data.RKIND, 0));
    if (placed) reveal(placed);
    return placed;
}

// Copies the resource and puts its item right behind the original: duplicating B in [A, B, C]
// gives [A, B, copy, C]. Roots, groups and the entries without a list give null.
RTreeNode* RESOURCETREE_DUPLICATE(RTreeNode* node)
{
    if (!node || node->data.RTYPE != RTYPE_ITEM || !resourceHasList(node->data.RKIND) || !node->parent) return nullptr;
    const std::int32_t kind = node->data.RKIND;
    const std::int32_t id = resourceDuplicate(kind, node->data.INDEX);
    RTreeNode* parent = node->parent;
    RTreeNode* placed =
        insertInto(parent, positionOf(parent->children, node) + 1, makeNode(resourceName(kind, id), RTYPE_ITEM, kind, id));
    reveal(placed);
    return placed;
}

// Deletes the resources together with their items, children before their group; entries at the top
// stay. Pointers to NODE or to nodes below it are dead afterwards.
void RESOURCETREE_DELETE(RTreeNode* node)
{
    if (!node || node->data.RTYPE == RTYPE_ROOT || !node->parent) return;
    if (node->data.RTYPE == RTYPE_GROUP) {
        // Deleting a child takes it out of this list, so the next one moves to the front and
        // iterating over the list would break. Counting from the starting size bounds the loop.
        for (std::size_t n = node->children.size(); n > 0; --n) RESOURCETREE_DELETE(node->children.front().get());
    } else if (node->data.RTYPE == RTYPE_ITEM && resourceHasList(node->data.RKIND)) {
        resourceDelete(node->data.RKIND, node->data.INDEX);
    }
    forgetSelection(node);
    detach(node);
    RESOURCETREE_CHANGED = true;
    CHANGES().TELL(0, -1, TChange::Contents);
}

void RESOURCETREE_PROPERTIES(RTreeNode* node)
{
    if (!node || node->data.RTYPE != RTYPE_ITEM) return;
    const std::int32_t kind = node->data.RKIND;
    if (resourceHasList(kind)) {
        resourceEditProperties(kind, node->data.INDEX);
    } else if (kind == KIND_HELP || kind == KIND_OPTIONS || kind == KIND_EXTENSIONS) {
        const auto editor = singleEditors.find(kind);
        if (editor != singleEditors.end() && editor->second) editor->second();
    } else {
        common::SHOWMESSAGE("Internal error: Cannot change properties of " + node->caption, common::TDialogKind::Error);
    }
}

// An unchanged name returns early and flags nothing. For a listed item the resource is renamed
// too; for other nodes the caption is all that changes.
void RESOURCETREE_CHANGENAME(RTreeNode* node, std::string_view name)
{
    if (!node || node->caption == name) return;
    node->caption = std::string(name);
    RESOURCETREE_CHANGED = true;
    if (node->data.RTYPE == RTYPE_ITEM && resourceHasList(node->data.RKIND))
        resourceSetName(node->data.RKIND, node->data.INDEX, name);
    CHANGES().TELL(0, -1, TChange::Contents);
}

// Gives -1 for a null node and for a status or kind without an icon.
std::int32_t RESOURCETREE_IMAGEINDEX(const RTreeNode* node)
{
    if (!node) return -1;
    const CResource& d = node->data;
    if (d.RTYPE == RTYPE_ROOT || d.RTYPE == RTYPE_GROUP) return node->expanded ? ICON_FOLDEROPEN : ICON_FOLDERCLOSED;
    if (d.RTYPE != RTYPE_ITEM) return -1;
    if (resourceHasList(d.RKIND)) return resourceImageIndex(d.RKIND, d.INDEX);
    switch (d.RKIND) {
    case KIND_HELP: return ICON_HELP;
    case KIND_OPTIONS: return ICON_OPTIONS;
    case KIND_EXTENSIONS: return ICON_EXTENSIONS;
    default: return -1;
    }
}

std::int32_t RESOURCETREE_TYPE(const RTreeNode* node)
{
    return node ? node->data.RTYPE : -1;
}

std::int32_t RESOURCETREE_KIND(const RTreeNode* node)
{
    return node ? node->data.RKIND : -1;
}

std::int32_t RESOURCETREE_INDEX(const RTreeNode* node)
{
    return node ? node->data.INDEX : -1;
}

// Reaches groups at every depth of the visible tree, while hidden entries keep their state. As
// this concerns display alone, listeners get Shown and the changed flag stays as it is.
void RESOURCETREE_EXPAND()
{
    for (const TNodePtr& top : THETREE.top) eachNode(top.get(), [](RTreeNode* n) { n->expanded = true; });
    CHANGES().TELL(0, -1, TChange::Shown);
}

void RESOURCETREE_COLLAPSE()
{
    for (const TNodePtr& top : THETREE.top) eachNode(top.get(), [](RTreeNode* n) { n->expanded = false; });
    CHANGES().TELL(0, -1, TChange::Shown);
}

void RESOURCETREE_SETEDITOR(std::int32_t kind, TSingleEditor editor)
{
    singleEditors[kind] = editor;
}

RTreeNode* RESOURCETREE_ROOTOF(RTreeNode* node)
{
    while (node && node->parent) node = node->parent;
    return node;
}

bool RESOURCETREE_SHOWN(const RTreeNode* node)
{
    while (node && node->parent) node = node->parent;
    for (const TNodePtr& top : THETREE.top)
        if (top.get() == node) return true;
    return false;
}

// A game needs just the room order and stops there; a project adds the twelve entries through
// their globals, so hidden ones are written too and the order is the same in either mode.
bool RESOURCETREE_SAVE(common::CStream& out, bool forGame)
{
    // The project's record begins as the game's room order section does.
    static_assert(RESOURCETREE_VERSION == common::ROOMORDER_SECTION_VERSION);
    std::vector<std::int32_t> rooms;
    // Goes depth first, so rooms in groups count where they stand: room 4, a group with 2 and 7,
    // then room 1 give 4, 2, 7, 1.
    for (const TNodePtr& child : ROOMROOT->children)
        eachNode(child.get(), [&](RTreeNode* n) {
            if (n->data.RTYPE == RTYPE_ITEM) rooms.push_back(n->data.INDEX);
        });
    common::writeRoomOrderSection(out, rooms);
    if (forGame) return true;
    for (const REntry& entry : kEntries) writeNode(out, **entry.global);
    return true;
}

bool RESOURCETREE_LOAD(common::CStream& in)
{
    // Everything is read into loose nodes, so a failure can return before the trees are touched. A
    // slot left empty marks an entry the record lacks.
    std::array<TNodePtr, kEntries.size()> read;
    const std::int32_t version = in.READINTEGER();
    if (version < kOldestLoaded || version > RESOURCETREE_VERSION) return false;
    skipRoomOrder(in);
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        // Extension Packages stands last, so stopping is enough: a version 600 record fills slots
        // 0 to 10.
        if (i == kExtensionsEntry && version < kFirstWithExtensions) break;
        // Older records hold a node of a kind no longer used where Fonts stands.
        if (i == kFontsEntry && version < kFirstWithFonts) readNode(in, 0);
        else read[i] = readNode(in, 0);
    }
    if (in.failed()) return false;
    THETREE = {};
    HIDDENTREE = {};
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const REntry& entry = kEntries[i];
        // Fills the gaps with fresh entries: a version 530 record gets new ones for Fonts and
        // Extension Packages.
        TNodePtr node = read[i] ? std::move(read[i]) : makeNode(entry.caption, entry.status, entry.kind, 0);
        if (i == kOptionsEntry) node->caption = entry.caption;
        eachNode(node.get(), [](RTreeNode* n) { n->icon = -1; });
        *entry.global = node.get();
        treeFor(entry).top.push_back(std::move(node));
    }
    // Needs the globals set above and the resources loaded beforehand, since items of resources
    // not yet in the lists would be dropped.
    repairItems();
    RESOURCETREE_CHANGED = false;
    CHANGES().TELL(0, -1, TChange::Contents);
    return true;
}

// Brings the listed entries of another project in as groups called NAME under the roots of their
// kinds. The increments shift the stored indexes: with a spriteInc of 12, the item of sprite 3
// points at 15. The merged resources must be in the lists already, or repairItems drops their
// items.
bool RESOURCETREE_MERGE(std::string_view name, common::CStream& in, std::int32_t soundInc, std::int32_t spriteInc,
                        std::int32_t backgroundInc, std::int32_t pathInc, std::int32_t scriptInc,
                        std::int32_t objectInc, std::int32_t roomInc, std::int32_t fontInc, std::int32_t timeLineInc)
{
    const std::map<std::int32_t, std::int32_t> increments = {
        {KIND_SOUND, soundInc},   {KIND_SPRITE, spriteInc}, {KIND_BACKGROUND, backgroundInc},
        {KIND_PATH, pathInc},     {KIND_SCRIPT, scriptInc}, {KIND_OBJECT, objectInc},
        {KIND_ROOM, roomInc},     {KIND_FONT, fontInc},     {KIND_TIMELINE, timeLineInc}};
    std::array<TNodePtr, kMergedEntries> read;
    const std::int32_t version = in.READINTEGER();
    if (version < kOldestMerged || version > RESOURCETREE_VERSION) return false;
    skipRoomOrder(in);
    for (TNodePtr& node : read) node = readNode(in, 0);
    if (in.failed()) return false;
    std::vector<RTreeNode*> groups;
    for (std::size_t i = 0; i < kMergedEntries; ++i) {
        TNodePtr& group = read[i];
        eachNode(group.get(), [&](RTreeNode* n) {
            const auto inc = increments.find(n->data.RKIND);
            if (inc != increments.end()) n->data.INDEX += inc->second;
            // DELETE refuses a node of root status, so a former root has to become a group for the
            // user to be able to remove it.
            if (n->data.RTYPE == RTYPE_ROOT) n->data.RTYPE = RTYPE_GROUP;
            n->icon = -1;
        });
        group->caption = std::string(name);
        if (!group->children.empty()) groups.push_back(appendTo(*kEntries[i].global, std::move(group)));
    }
    // The new groups stand last in their entries, so if two items there claim one resource, the
    // project's own is met first and stays.
    repairItems();
    // A group whose items were all dropped would stand empty where the user never made one.
    for (RTreeNode* group : groups)
        if (group->children.empty()) detach(group);
    RESOURCETREE_CHANGED = true;
    CHANGES().TELL(0, -1, TChange::Contents);
    return true;
}

// For a row from 20 to 40 the middle is 30: a mouse at 29 drops before the item, one at 30 after
// it.
TDropPlace RESOURCETREE_DROPPLACE(std::int32_t targetStatus, int rowTop, int rowBottom, int mouseY)
{
    if (targetStatus == RTYPE_ROOT) return TDropPlace::FirstChild;
    if (targetStatus == RTYPE_GROUP) return TDropPlace::LastChild;
    return (rowTop + rowBottom) / 2 > mouseY ? TDropPlace::BeforeTarget : TDropPlace::AfterTarget;
}

// Comparing kinds keeps a resource below the root of its own kind, which menus and the room order
// rely on.
bool RESOURCETREE_CANDROP(const RTreeNode* dragged, const RTreeNode* target)
{
    return dragged && target && dragged != target && dragged->parent && RESOURCETREE_SHOWN(dragged) &&
           RESOURCETREE_SHOWN(target) && dragged->data.RKIND == target->data.RKIND;
}

void RESOURCETREE_DROP(RTreeNode* dragged, RTreeNode* target, TDropPlace place)
{
    if (!RESOURCETREE_CANDROP(dragged, target)) return;
    RESOURCETREE_CHANGED = true;
    // Hanging a node below itself would cut the whole branch off from its root.
    if (isInside(target, dragged)) return;
    // An item at the top shares no parent with anything, so nothing goes beside it.
    if ((place == TDropPlace::BeforeTarget || place == TDropPlace::AfterTarget) && !target->parent) return;
    // Detached before the position is sought, so that the index fits the shortened list: dropping
    // A behind C in [A, B, C] finds C at 1 and inserts at 2, giving [B, C, A].
    TNodePtr moving = detach(dragged);
    switch (place) {
    case TDropPlace::FirstChild: insertInto(target, 0, std::move(moving)); break;
    case TDropPlace::LastChild: appendTo(target, std::move(moving)); break;
    case TDropPlace::BeforeTarget: insertBefore(target, std::move(moving)); break;
    case TDropPlace::AfterTarget:
        insertInto(target->parent, positionOf(target->parent->children, target) + 1, std::move(moving));
        break;
    }
    CHANGES().TELL(0, -1, TChange::Contents);
}

std::vector<RMenuItem> RESOURCETREE_MENUITEMS(std::int32_t kind, std::string_view extra)
{
    std::vector<RMenuItem> items;
    if (!extra.empty()) items.push_back({std::string(extra), -1, -1, true, {}});
    if (const RTreeNode* root = rootOfKind(kind)) menuItems(*root, items);
    return items;
}

std::int32_t RESOURCETREE_SHOWPOPUPMENU(std::int32_t kind, std::string_view extra)
{
    // Reset first, so no earlier choice can be read while the menu is open.
    THEITEM = MENU_NOCHOICE;
    THEITEM = EDITORDIALOGS().popupMenu(RESOURCETREE_MENUITEMS(kind, extra));
    return THEITEM;
}

std::int32_t RESOURCETREE_SHOWPOPUPMENUSPECIAL(std::int32_t kind, std::string_view extra,
                                               const std::function<void(std::int32_t tag)>& CLICK)
{
    const std::int32_t chosen = EDITORDIALOGS().popupMenu(RESOURCETREE_MENUITEMS(kind, extra));
    // The extra item's -1 does reach CLICK; closing the menu without a choice does not.
    if (chosen != MENU_NOCHOICE && CLICK) CLICK(chosen);
    return MENU_NOCHOICE;
}

}  // namespace vorge
