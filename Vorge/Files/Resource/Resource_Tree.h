// Resource_Tree.h: the model of the resource tree: twelve fixed entries, the user's groups
// and an item per resource, in a visible tree and an invisible one for the entries the
// current mode hides; its operations, its stored record, the placement of dropped nodes
// and the resource menus built from it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Support_Change.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr std::int32_t RESOURCETREE_VERSION = 700;

// Node status.
enum : std::int32_t { RTYPE_ROOT = 1, RTYPE_GROUP = 2, RTYPE_ITEM = 3 };

struct CResource {
    std::int32_t RTYPE = 0;
    std::int32_t RKIND = 0;
    std::int32_t INDEX = 0;
};

struct RTreeNode {
    std::string caption;
    CResource data;
    bool expanded = false;
    std::int32_t icon = -1;
    RTreeNode* parent = nullptr;
    std::vector<std::unique_ptr<RTreeNode>> children;
    // 0 for an entry at the top.
    int level() const;
};

struct RResourceTree {
    std::vector<std::unique_ptr<RTreeNode>> top;
    RTreeNode* selected = nullptr;
};

extern RResourceTree THETREE;
extern RResourceTree HIDDENTREE;
extern bool RESOURCETREE_CHANGED;
extern RTreeNode *SPRITEROOT, *SOUNDROOT, *BACKGROUNDROOT, *PATHROOT, *SCRIPTROOT, *FONTROOT, *TIMELINEROOT,
    *OBJECTROOT, *ROOMROOT, *HELPNODE, *OPTIONSNODE, *EXTENSIONSNODE;

void RESOURCETREE_INIT();
RTreeNode* RESOURCETREE_ADD(RTreeNode* node, std::int32_t status, std::int32_t kind);
RTreeNode* RESOURCETREE_ADDGROUP(RTreeNode* node, std::string_view name);
RTreeNode* RESOURCETREE_DUPLICATE(RTreeNode* node);
void RESOURCETREE_DELETE(RTreeNode* node);
void RESOURCETREE_PROPERTIES(RTreeNode* node);
void RESOURCETREE_CHANGENAME(RTreeNode* node, std::string_view name);
std::int32_t RESOURCETREE_IMAGEINDEX(const RTreeNode* node);
std::int32_t RESOURCETREE_TYPE(const RTreeNode* node);
std::int32_t RESOURCETREE_KIND(const RTreeNode* node);
std::int32_t RESOURCETREE_INDEX(const RTreeNode* node);
void RESOURCETREE_EXPAND();
void RESOURCETREE_COLLAPSE();

// The editors of the three kinds without a list (game information, global game settings,
// extension packages); their windows register them. Without one their entry opens nothing.
using TSingleEditor = void (*)();
void RESOURCETREE_SETEDITOR(std::int32_t kind, TSingleEditor editor);
// The entry at the top of the tree a node lies in.
RTreeNode* RESOURCETREE_ROOTOF(RTreeNode* node);
// Whether the node lies in the visible tree.
bool RESOURCETREE_SHOWN(const RTreeNode* node);

bool RESOURCETREE_SAVE(common::CStream& out, bool forGame);
// False on damaged data, leaving the tree as it was. Items of resources that do not exist
// are dropped, and a resource without an item gets one at the end of its entry.
bool RESOURCETREE_LOAD(common::CStream& in);
bool RESOURCETREE_MERGE(std::string_view name, common::CStream& in, std::int32_t soundInc, std::int32_t spriteInc,
                        std::int32_t backgroundInc, std::int32_t pathInc, std::int32_t scriptInc,
                        std::int32_t objectInc, std::int32_t roomInc, std::int32_t fontInc, std::int32_t timeLineInc);

// Where a dragged node goes when dropped on a target.
enum class TDropPlace {
    FirstChild,     // of a root
    LastChild,      // of a group
    BeforeTarget,   // the mouse is above the middle of an item's row
    AfterTarget,    // otherwise: before the item's next sibling, or last of its parent
};
TDropPlace RESOURCETREE_DROPPLACE(std::int32_t targetStatus, int rowTop, int rowBottom, int mouseY);
// Whether the target takes the dragged node: another node of the same kind, and a
// dragged node that is not at the top.
bool RESOURCETREE_CANDROP(const RTreeNode* dragged, const RTreeNode* target);
// Moves the node (nothing when the target lies inside it) and marks the tree changed.
void RESOURCETREE_DROP(RTreeNode* dragged, RTreeNode* target, TDropPlace place);

// The menu of the resources of a kind in tree order: EXTRA first when given (tag -1),
// groups as submenus (tag -1), items with their INDEX as tag.
std::vector<RMenuItem> RESOURCETREE_MENUITEMS(std::int32_t kind, std::string_view extra);
extern std::int32_t THEITEM;
// Shows the menu and gives the chosen INDEX, -1 for the extra item, MENU_NOCHOICE otherwise.
std::int32_t RESOURCETREE_SHOWPOPUPMENU(std::int32_t kind, std::string_view extra);
// The chosen tag goes to CLICK instead; the result is always MENU_NOCHOICE.
std::int32_t RESOURCETREE_SHOWPOPUPMENUSPECIAL(std::int32_t kind, std::string_view extra,
                                               const std::function<void(std::int32_t tag)>& CLICK);

}  // namespace vorge
