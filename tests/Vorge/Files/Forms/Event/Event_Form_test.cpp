// Event_Form_test.cpp: the event selector's buttons, menus and choices.
#include "Forms/Event/Event_Form.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Resource/Resource_Kinds.h"
#include "support/EditorTree.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;

namespace {

// The tags of every clickable item of a menu and its submenus, and their captions.
void collect(const std::vector<RMenuItem>& items, std::map<std::int32_t, std::string>& out)
{
    for (const RMenuItem& item : items) {
        // emplace refuses a tag that is already present, so two items sharing an event number fail
        // here with the caption of the second.
        if (item.clickable) { EXPECT_TRUE(out.emplace(item.tag, item.caption).second) << item.caption; }
        // Children are visited whether or not their parent is clickable, so items under a plain
        // submenu heading are counted too.
        collect(item.children, out);
    }
}

std::map<std::int32_t, std::string> tagsOf(std::int32_t type)
{
    std::map<std::int32_t, std::string> out;
    collect(EVENTFORM_MENU(type), out);
    return out;
}

// The resource lists are global, so they are emptied before and after each test. The choice object
// lives for a whole test and carries its type and kind from one click to the next.
class EventSelector : public testing::Test {
protected:
    void SetUp() override { RESOURCELISTS_INIT(); }
    void TearDown() override { RESOURCELISTS_INIT(); }
    testing_support::CScopedEditorDialogs editor;
    CEventChoice choice;
};

TEST_F(EventSelector, ButtonsInTwoColumns)
{
    // Sets drop duplicates, so eleven entries in each prove that no two buttons share a place or
    // an event type.
    std::set<std::pair<int, int>> places;
    std::set<std::int32_t> types;
    for (const REventButton& b : EVENTFORM_BUTTONS) {
        places.insert({b.row, b.column});
        types.insert(b.type);
    }
    EXPECT_EQ(places.size(), 11u);
    EXPECT_EQ(types.size(), 11u);
    EXPECT_EQ(std::string(EVENTFORM_BUTTONS[10].caption), "Key Release");
    EXPECT_EQ(EVENTFORM_BUTTONS[10].row, 4);
    EXPECT_EQ(EVENTFORM_BUTTONS[10].column, 1);
}

TEST_F(EventSelector, MenusHoldTheNumbersOfTheirType)
{
    // Types without a menu give an empty one; for collision, type 4, that holds here because there
    // are no objects to list.
    EXPECT_TRUE(EVENTFORM_MENU(0).empty());
    EXPECT_TRUE(EVENTFORM_MENU(4).empty());
    EXPECT_TRUE(EVENTFORM_MENU(8).empty());
    const auto alarms = tagsOf(2);
    EXPECT_EQ(alarms.size(), 12u);
    EXPECT_EQ(alarms.at(11), "Alarm 11");
    EXPECT_EQ(tagsOf(3), (std::map<std::int32_t, std::string>{{0, "Step"}, {1, "Begin Step"}, {2, "End Step"}}));
    const auto keys = tagsOf(5);
    // The sum is 82 keys, written group by group. Since collect rejects repeated tags, a key
    // offered in two groups would fail before this count.
    EXPECT_EQ(keys.size(), 9u + 15 + 10 + 26 + 12 + 8 + 2);
    EXPECT_EQ(keys.at(107), "Keypad +");
    EXPECT_EQ(keys.at(65), "A");
    EXPECT_EQ(keys.at(123), "F12");
    // Comparing whole maps checks captions as well as tags: key press and key release must offer
    // exactly what the keyboard event does.
    EXPECT_EQ(tagsOf(9), keys);
    EXPECT_EQ(tagsOf(10), keys);
    const auto mouse = tagsOf(6);
    EXPECT_EQ(mouse.size(), 12u + 2 + 9 + 24);
    EXPECT_EQ(mouse.at(58), "Global middle released");
    EXPECT_EQ(mouse.at(43), "Button 8");
    const auto other = tagsOf(7);
    EXPECT_EQ(other.size(), 11u + 16 + 16);
    EXPECT_EQ(other.at(57), "Boundary view 7");
    EXPECT_EQ(other.at(25), "User 15");
}

TEST_F(EventSelector, ButtonsAndMenusChooseEvents)
{
    // menuAnswer is what the scripted menu returns, with empty meaning dismissed; kind is what
    // THEKIND must hold afterwards, even when nothing was chosen.
    struct Case {
        std::int32_t type;
        std::optional<std::int32_t> menuAnswer;
        bool chosen;
        std::int32_t kind;
    };
    const Case cases[] = {
        {8, {}, true, 0},    {0, {}, true, 0},      {10, 107, true, 107}, {6, 58, true, 58},
        {2, {}, false, 0},   {3, 2, true, 2},       {7, 30, true, 30},    {5, -1, false, -1},
    };
    // One choice object serves all the cases in order. The dismissed alarm menu comes right after
    // kind 58 and must give 0, so a click may not leave the previous kind behind. An answer of -1
    // is stored as the kind but does not count as a choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        editor->choices = {c.menuAnswer};
        EXPECT_EQ(choice.EVENTBTNCLICK(c.type), c.chosen);
        EXPECT_EQ(choice.THETYPE, c.type);
        EXPECT_EQ(choice.THEKIND, c.kind);
    }
}

class EventSelectorTree : public testing_support::CEmptyTree {
protected:
    CEventChoice choice;
};

TEST_F(EventSelectorTree, CollisionTakesTheObjectsIndex)
{
    RTreeNode* first = RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    // The newest object goes first in the tree: the third item is object 1.
    RESOURCETREE_ADD(first, RTYPE_ITEM, KIND_OBJECT);
    // Two answers for two clicks: object 1 is picked first, then the second menu is dismissed and
    // the click must report no choice.
    editor->choices = {1, std::nullopt};
    EXPECT_TRUE(choice.EVENTBTNCLICK(4));
    EXPECT_EQ(choice.THETYPE, 4);
    EXPECT_EQ(choice.THEKIND, 1);
    ASSERT_EQ(editor->menus.size(), 1u);
    // The objects in tree order, without a heading item.
    ASSERT_EQ(editor->menus[0].size(), 4u);
    // Position 2 carries tag 1, so an item's tag is the object's index and not its place in the
    // menu. Using the position as the event's number would name the wrong object.
    EXPECT_EQ(editor->menus[0][2].tag, 1);
    EXPECT_FALSE(choice.EVENTBTNCLICK(4));
}

}  // namespace
