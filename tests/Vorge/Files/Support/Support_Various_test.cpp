// Support_Various_test.cpp: the values, button and popup dialogs as their callers see
// them, and the font text both ways.
#include "Support/Support_Various.h"

#include <gtest/gtest.h>

#include <set>

#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::CScopedEditorDialogs;
using TWhat = testing_support::REditorDialogCall::TWhat;

namespace {

TEST(ValuesDialog, OkWritesBackTheShownValuesAndCancelKeepsThem)
{
    CScopedEditorDialogs editor;
    std::int32_t a = 3, b = 4, c = 5;
    // One entry answers each dialog in turn, and nullopt stands for Cancel: the first dialog gives
    // 7 and 8, the second is cancelled, the third gives 9.
    editor->numbers = {std::vector<std::int32_t>{7, 8}, std::nullopt, std::vector<std::int32_t>{9}};
    EXPECT_TRUE(QUERY2VALUES("Shift", "Horizontal:", a, "Vertical:", b));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
    // The cancelled dialog was offered all three variables, so a and b must keep the 7 and 8 of
    // the first dialog and c its starting 5.
    EXPECT_FALSE(QUERY3VALUES("Scale", "x:", a, "y:", b, "z:", c));
    EXPECT_EQ(std::vector<std::int32_t>({a, b, c}), std::vector<std::int32_t>({7, 8, 5}));
    EXPECT_TRUE(QUERY1VALUE("Goto Line", "Line:", c));
    EXPECT_EQ(c, 9);
    ASSERT_EQ(editor->calls.size(), 3u);
    EXPECT_EQ(editor->calls[0].caption, "Shift");
    // For a values dialog the script records the prompts in its buttons field, one for each value
    // asked.
    EXPECT_EQ(editor->calls[0].buttons, (std::vector<std::string>{"Horizontal:", "Vertical:"}));
    EXPECT_EQ(editor->calls[1].buttons.size(), 3u);
    EXPECT_EQ(editor->calls[2].buttons, std::vector<std::string>{"Line:"});
}

TEST(ButtonDialog, ButtonsCountFromOneAndOtherCountsShowNothing)
{
    struct Row {
        std::int32_t buttons;
        std::optional<std::int32_t> pressed;  // position of the pressed button from 0; none: closed
        std::int32_t want;
        std::vector<std::string> shown;
    };
    // The result is the pressed position plus one, so position 2 gives 3, and a closed dialog
    // gives 0. Counts of 0 and 4 lie outside the one to three buttons that can be shown.
    const Row rows[] = {
        {1, 0, 1, {"Sprite"}},
        {2, 1, 2, {"Sprite", "Background"}},
        {3, 2, 3, {"Sprite", "Background", "Cancel"}},
        {3, std::nullopt, 0, {"Sprite", "Background", "Cancel"}},
        {0, 0, 0, {}},
        {4, 0, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.buttons);
        CScopedEditorDialogs editor;
        // In the rows for 0 and 4 buttons the waiting answer is position 0, which a shown dialog
        // would turn into 1. Their result of 0 therefore comes from showing nothing.
        editor->choices = {row.pressed};
        EXPECT_EQ(SHOWBUTTONDIALOG("What resource to create?", "Which?", row.buttons, "Sprite", "Background", "Cancel"),
                  row.want);
        // With no dialog recorded there is no calls[0] to look at, so the row ends here.
        if (row.shown.empty()) {
            EXPECT_TRUE(editor->calls.empty());
            continue;
        }
        ASSERT_EQ(editor->calls.size(), 1u);
        EXPECT_EQ(editor->calls[0].what, TWhat::Buttons);
        EXPECT_EQ(editor->calls[0].caption, "What resource to create?");
        EXPECT_EQ(editor->calls[0].buttons, row.shown);
    }
}

TEST(PopupMenu, PiecesBecomeItemsAndSeparatorsTakeNoNumber)
{
    struct Row {
        const char* text;
        std::vector<std::string> captions;
        std::vector<std::int32_t> tags;  // of the items that are not separators
    };
    // A bar at the end adds no item, while an empty piece between two bars becomes an item with a
    // number of its own. In "A|-|B" the separator is passed over in the count, so B has 1 although
    // it stands third.
    const Row rows[] = {
        {"A|-|B", {"A", "-", "B"}, {0, 1}},
        {"one|two|", {"one", "two"}, {0, 1}},
        {"x||y", {"x", "", "y"}, {0, 1, 2}},
        {"", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // A new script for each row makes menus[0] this row's menu. It has no choice waiting, and
        // the call then returns -100.
        CScopedEditorDialogs editor;
        EXPECT_EQ(SUPPORT_POPUPMENU(row.text), -100);
        ASSERT_EQ(editor->menus.size(), 1u);
        std::vector<std::string> captions;
        std::vector<std::int32_t> tags;
        for (const RMenuItem& item : editor->menus[0]) {
            captions.push_back(item.caption);
            if (item.caption != "-") tags.push_back(item.tag);
        }
        EXPECT_EQ(captions, row.captions);
        EXPECT_EQ(tags, row.tags);
    }
    CScopedEditorDialogs editor;
    // The answer is the item's number and not its place: 1 is B, with the separator between.
    editor->choices = {1};
    EXPECT_EQ(SUPPORT_POPUPMENU("A|-|B"), 1);
    editor->choices = {0};
    // The count of 2 decides how many captions are used, so the third never reaches the menu.
    EXPECT_EQ(SUPPORT_POPUPMENU2(2, {"left", "right", "never"}), 0);
    ASSERT_EQ(editor->menus.back().size(), 2u);
    EXPECT_EQ(editor->menus.back()[1].caption, "right");
}

TEST(FontText, SevenItemsWithNamesQuotedWhereTheyMustBe)
{
    struct Row {
        RTextFont font;
        const char* text;
    };
    // A name with a blank, a comma or a quote is put in quotes, and a quote inside it is doubled.
    // A plain name such as Arial stays bare.
    const Row rows[] = {
        {{"Arial", 12, 0, true, false, false, false}, "Arial,12,0,1,0,0,0"},
        {{"Times New Roman", 10, 255, false, true, true, true}, "\"Times New Roman\",10,255,0,1,1,1"},
        {{"Odd,\"Name\"", 8, 65280, false, false, false, false}, "\"Odd,\"\"Name\"\"\",8,65280,0,0,0,0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FONTTOSTRING(row.font), row.text);
        EXPECT_EQ(STRINGTOFONT(row.text), row.font);
    }
    // Missing or damaged items keep the defaults.
    const RTextFont partial = STRINGTOFONT("Courier,big");
    // "big" is no number, so the size falls back to its default, while the name before it is still
    // taken.
    EXPECT_EQ(partial.name, "Courier");
    EXPECT_EQ(partial.size, RTextFont{}.size);
    EXPECT_EQ(STRINGTOFONT(""), RTextFont{});
}

TEST(WebPages, EachPageHasItsOwnAddress)
{
    const TWebPage pages[] = {TWebPage::Website, TWebPage::Publish,    TWebPage::OnlineHelp,
                              TWebPage::Book,    TWebPage::Forums,     TWebPage::MorePackages};
    std::set<std::string> seen;
    for (TWebPage page : pages) {
        // The search is held to position 0, so it tests the start of the address. The insert
        // reports false for an address already in the set, which catches two pages sharing one.
        const std::string address = WEBPAGE_ADDRESS(page);
        EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
        EXPECT_TRUE(seen.insert(address).second) << address;
    }
}

}  // namespace
