// Script_Info_test.cpp: the script information lists without widgets: the name rules and
// the name check, all names in byte order, the check of all scripts, the search with
// overlapping hits and its line counting, the built-in lists, the item limit and saving.
#include "Forms/Script/Script_Info.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Code/Code_Variable.h"
#include "support/CodeGame.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

using namespace vorge;

namespace {

using ScriptInfo = testing_support::CCodeGame;

// Only the texts, in item order, so that one comparison checks content, order and count together.
std::vector<std::string> texts(const CScriptInfo& info)
{
    std::vector<std::string> out;
    for (const RInfoItem& i : info.ITEMS) out.push_back(i.text);
    return out;
}

// Type and search text must be set before COMPUTEINFO, which builds the items from them.
CScriptInfo computed(std::int32_t type, const std::string& search = {})
{
    CScriptInfo info;
    info.INFOTYPE = type;
    info.SEARCHSTR = search;
    info.COMPUTEINFO();
    return info;
}

// Works for each resource list that has ADD and SETNAME, and returns the id for later comparison
// with an item's index.
template <class List> std::int32_t named(List& list, const std::string& name)
{
    const std::int32_t id = list.ADD();
    list.SETNAME(id, name);
    return id;
}

// The text is stored as given, so a test decides which line breaks the search and the check meet.
std::int32_t scriptWith(const std::string& name, const std::string& text)
{
    const std::int32_t id = named(SCRIPTS, name);
    SCRIPTS.DATA(id)->S_TEXT = text;
    return id;
}

TEST(ScriptInfoRules, ValidNamesStartWithALetterOrUnderscore)
{
    struct Case {
        const char* name;
        bool valid;
    };
    // An underscore may lead but a digit may not. The last name is a letter outside ASCII and
    // still invalid, so only plain letters count.
    const Case cases[] = {{"_a1", true}, {"Zed", true},  {"a", true},   {"1abc", false},
                          {"", false},   {"a-b", false}, {"a b", false}, {"é", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SCRIPTINFO_VALIDNAME(c.name), c.valid);
    }
}

TEST(ScriptInfoRules, CaptionsAndStatusTexts)
{
    EXPECT_EQ(SCRIPTINFO_CAPTION(INFO_NAMESSORTED), "All Resource Names");
    EXPECT_EQ(SCRIPTINFO_CAPTION(INFO_SCRIPTSFIND, "a b"), "Searching Scripts for \"a b\"");
    EXPECT_EQ(SCRIPTINFO_CAPTION(INFO_EXTENSIONFUNCTIONS), "Functions and Constants from Extension Packages");
    EXPECT_EQ(SCRIPTINFO_STATUS(INFO_NAMESERRORS), "Click on a line to open the resource");
    EXPECT_EQ(SCRIPTINFO_STATUS(INFO_SCRIPTSERRORS), "Click on a line to open the script");
    EXPECT_EQ(SCRIPTINFO_STATUS(INFO_ALLCONSTANTS), "");
    // A type that is no list gives an empty caption rather than an error.
    EXPECT_EQ(SCRIPTINFO_CAPTION(0), "");
    // Items carry their own numbering of the resource kinds, 1 for sprites up to 9 for rooms.
    // SCRIPTINFO_TREEKIND turns it into a KIND_ value, and gives -1 for an item without a
    // resource.
    EXPECT_EQ(SCRIPTINFO_TREEKIND(1), KIND_SPRITE);
    EXPECT_EQ(SCRIPTINFO_TREEKIND(9), KIND_ROOM);
    EXPECT_EQ(SCRIPTINFO_TREEKIND(INFO_NOTHING), -1);
}

TEST(ScriptInfoRules, SortIsByBytesAndKeepsEqualTextsInOrder)
{
    CScriptInfo info;
    // INFOCOUNT is read before the item is added, so index holds the place of insertion: the two
    // "a" texts get 1 and 3.
    for (const char* t : {"b", "a", "Z", "a", "_", "B"}) info.ADDITEM(t, INFO_NOTHING, info.INFOCOUNT(), -1);
    info.SORTITEMS();
    // In ASCII, capitals (B is 66, Z is 90) come before the underscore (95), and that before small
    // letters (a is 97). A sort that ignores case would give another order.
    EXPECT_EQ(texts(info), (std::vector<std::string>{"B", "Z", "_", "a", "a", "b"}));
    // The equal texts keep their order of insertion, 1 before 3, so the sort has to be stable.
    EXPECT_EQ(info.ITEMS[3].index, 1);
    EXPECT_EQ(info.ITEMS[4].index, 3);
}

TEST(ScriptInfoRules, ItemsStopAtTheLimitAndLineBreaksStayInTheirLine)
{
    CScriptInfo info;
    // The loop runs one step past the limit; the last item is dropped quietly and the earlier ones
    // stay.
    for (std::int32_t i = 0; i <= INFO_MAXITEMS; ++i) info.ADDITEM("x", INFO_NOTHING, i, -1);
    EXPECT_EQ(info.INFOCOUNT(), INFO_MAXITEMS);
    EXPECT_EQ(info.ITEMS.back().index, INFO_MAXITEMS - 1);
    // item accepts 0 up to the count less one and gives null outside it, which lets a caller pass
    // a line number unchecked.
    EXPECT_EQ(info.item(INFO_MAXITEMS), nullptr);
    EXPECT_EQ(info.item(-1), nullptr);

    CScriptInfo two;
    two.ADDITEM("a\r\nb", INFO_NOTHING, -1, -1);
    two.ADDITEM("c", INFO_NOTHING, -1, -1);
    // Each break character becomes one space, so CR LF leaves two. One item thus stays one line,
    // and line numbers in the text keep matching item numbers.
    EXPECT_EQ(two.TEXT(), "a  b\nc\n");
}

TEST_F(ScriptInfo, SavedTextIsTheLinesAndAFailedSaveKeepsTheOldFile)
{
    testing_support::CScratchFolder folder;
    CScriptInfo info;
    info.ADDITEM("one", INFO_NOTHING, -1, -1);
    info.ADDITEM("two", INFO_NOTHING, -1, -1);
    const std::string path = folder / "list.rtf";
    // The result tests true on success; on failure its cause carries the system's own message, as
    // below for a folder that does not exist.
    ASSERT_TRUE(info.SAVE(path));
    EXPECT_EQ(testing_support::readFileText(path), "one\ntwo\n");
    EXPECT_EQ(info.SAVE(folder / "missing/list.txt").cause(), "No such file or directory");
}

TEST_F(ScriptInfo, AllNamesAreSortedByBytesWithTheirKinds)
{
    named(SPRITES, "a_sprite");
    named(ROOMS, "Zroom");
    const std::int32_t sound = named(SOUNDS, "snd");
    named(OBJECTS, "obj");
    named(TIMELINES, "tl");
    // A deleted sound must leave no line, though it had a name.
    SOUNDS.DELETE(named(SOUNDS, "gone"));
    const CScriptInfo info = computed(INFO_NAMESSORTED);
    // "Zroom" leads because Z sorts before every small letter; the kinds play no part in the order
    // here.
    EXPECT_EQ(texts(info), (std::vector<std::string>{"Zroom: room", "a_sprite: sprite", "obj: object",
                                                     "snd: sound", "tl: time line"}));
    // Here kind is the item numbering, 9 for a room and 2 for a sound, not a KIND_ constant.
    EXPECT_EQ(info.ITEMS[0].kind, 9);
    EXPECT_EQ(info.ITEMS[3].kind, 2);
    EXPECT_EQ(info.ITEMS[3].index, sound);
    // A resource line points at no script line, which -1 marks.
    EXPECT_EQ(info.ITEMS[3].line, -1);
}

// Each resource breaks a chosen rule, except _ok1, which must give no line. The names user_const
// and ext_two clash because the fixture's game already has a constant and an extension function so
// called.
TEST_F(ScriptInfo, NameCheckReportsEachRuleInOrder)
{
    named(SPRITES, "twice");
    const std::int32_t second = named(SPRITES, "twice");
    named(SPRITES, "1abc");
    named(SPRITES, "shared");
    const std::int32_t object = named(OBJECTS, "shared");
    named(OBJECTS, "self");
    named(ROOMS, "global");
    named(SOUNDS, "x");
    named(PATHS, "sin");
    named(FONTS, "user_const");
    named(BACKGROUNDS, "ext_two");
    named(SCRIPTS, "_ok1");
    const CScriptInfo info = computed(INFO_NAMESERRORS);

    // Lines are grouped by kind in the check's own order, with sounds, backgrounds, paths and
    // fonts between sprites and objects, not in the order the resources were added. A name shared
    // by a sprite and an object is reported from both sides, and one name may break several rules.
    std::vector<std::string> expected = {
        "Sprite name \"twice\" is used twice.",
        "Sprite name \"1abc\" is invalid.",
        "Sprite name \"shared\" is equal to an object name.",
        "Sound name \"x\" is equal to a local variable name.",
        "Background name \"ext_two\" is equal to a function name.",
        "Path name \"sin\" is equal to a function name.",
        "Font name \"user_const\" is equal to a constant name.",
        "Object name \"shared\" is equal to a sprite name.",
        "Object name \"self\" is used twice.",
        "Object name \"self\" is equal to a constant name.",
        "Object name \"self\" is equal to a keyword.",
    };
    // Whether global is also a built-in global variable is asked of the variable table, so the
    // expected list follows what that table holds.
    if (VARIABLE_GLOBAL_EXISTS("global")) expected.push_back("Room name \"global\" is equal to a global variable name.");
    // The designator global is a built-in constant too.
    expected.push_back("Room name \"global\" is equal to a constant name.");
    expected.push_back("Room name \"global\" is equal to a keyword.");
    EXPECT_EQ(texts(info), expected);
    // One line for the second of two alike, none for the first; lines carry the resource.
    EXPECT_EQ(info.ITEMS[0].index, second);
    EXPECT_EQ(info.ITEMS[0].kind, 1);
    EXPECT_EQ(info.ITEMS[7].kind, 8);
    EXPECT_EQ(info.ITEMS[7].index, object);
}

TEST_F(ScriptInfo, NoConflictsAndNoErrorsSayso)
{
    named(SPRITES, "spr_ok");
    scriptWith("scr_ok", "a = 1;");
    // An empty result would look as if the check had not run, so each check gives one message line
    // instead; its kind INFO_NOTHING keeps a click from opening anything.
    for (const auto& [type, text] : {std::pair{INFO_NAMESERRORS, "<No name conflicts were found>"},
                                     std::pair{INFO_SCRIPTSERRORS, "<No errors were found>"}}) {
        const CScriptInfo info = computed(type);
        ASSERT_EQ(info.INFOCOUNT(), 1);
        EXPECT_EQ(info.ITEMS[0].text, text);
        EXPECT_EQ(info.ITEMS[0].kind, INFO_NOTHING);
    }
}

TEST_F(ScriptInfo, ScriptCheckListsEachFailingScriptAtItsErrorLine)
{
    scriptWith("scr_ok", "a = 1;");
    const std::int32_t bad = scriptWith("scr_bad", "a = 1;\r\nb = ;");
    // This text would fail too, so the count of 1 below shows that deleted scripts are not
    // checked.
    SCRIPTS.DELETE(scriptWith("scr_gone", "= ="));
    const CScriptInfo info = computed(INFO_SCRIPTSERRORS);
    ASSERT_EQ(info.INFOCOUNT(), 1);
    // rfind with start 0 only tests for a prefix, which leaves the error's wording free. Position
    // 5 is the semicolon in "b = ;", counted from 1, and CR LF counts as a single break.
    EXPECT_EQ(info.ITEMS[0].text.rfind("In script scr_bad line 2 pos 5: ", 0), 0u) << info.ITEMS[0].text;
    EXPECT_EQ(info.ITEMS[0].kind, INFO_SCRIPT);
    EXPECT_EQ(info.ITEMS[0].index, bad);
    EXPECT_EQ(info.ITEMS[0].line, 2);
}

// A hit's line must agree with the line the script check would give, since both are used to open
// the script at that line.
TEST_F(ScriptInfo, SearchFindsOverlappingHitsAndCountsLinesAsTheCheckDoes)
{
    struct Case {
        const char* text;
        const char* search;
        std::vector<std::string> lines;
        std::int32_t firstLine;
    };
    const Case cases[] = {
        {"aaa", "aa", {"In script s at line 1 at position 1", "In script s at line 1 at position 2"}, 1},
        {"x\nab", "ab", {"In script s at line 2 at position 1"}, 2},
        {"x\rab", "ab", {"In script s at line 2 at position 1"}, 2},
        {"x\r\nab", "ab", {"In script s at line 2 at position 1"}, 2},
        {"\n\r\r\nab ab", "ab", {"In script s at line 4 at position 1", "In script s at line 4 at position 4"}, 4},
        {"Ab", "ab", {}, 0},
        {"ab", "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the lists for each case; otherwise the scripts of earlier cases would be searched
        // as well.
        RESOURCELISTS_INIT();
        const std::int32_t id = scriptWith("s", c.text);
        const CScriptInfo info = computed(INFO_SCRIPTSFIND, c.search);
        EXPECT_EQ(texts(info), c.lines);
        for (const RInfoItem& item : info.ITEMS) {
            EXPECT_EQ(item.kind, INFO_SCRIPT);
            EXPECT_EQ(item.index, id);
        }
        // Cases without a hit have no first item; their firstLine of 0 is never compared.
        if (!info.ITEMS.empty()) {
            EXPECT_EQ(info.ITEMS[0].line, c.firstLine);
        }
    }
}

TEST_F(ScriptInfo, SearchGoesThroughScriptsInIndexOrder)
{
    scriptWith("first", "hit");
    // The deleted script holds the word too, and lies between the others, so the search has to
    // step over a gap.
    SCRIPTS.DELETE(scriptWith("gone", "hit"));
    scriptWith("second", "no\nhit");
    EXPECT_EQ(texts(computed(INFO_SCRIPTSFIND, "hit")),
              (std::vector<std::string>{"In script first at line 1 at position 1",
                                        "In script second at line 2 at position 1"}));
}

TEST_F(ScriptInfo, BuiltInListsAreSortedAndHoldTheirNames)
{
    struct Case {
        std::int32_t type;
        std::vector<std::string> present, absent;
    };
    // Variables carry their scope, padded to nine characters so the names line up, and a bare "x"
    // is therefore no line. Extension names appear only in the extension list, and hidden ones not
    // even there.
    const Case cases[] = {
        {INFO_ALLVARIABLES, {"local:   x", "global:  argument0"}, {"x"}},
        {INFO_ALLFUNCTIONS, {"sin", "variable_global_exists"}, {"ext_two"}},
        {INFO_ALLCONSTANTS, {"c_red", "user_const", "self"}, {"ext_const"}},
        {INFO_EXTENSIONFUNCTIONS, {"ext_two", "ext_any", "ext_const"}, {"ext_hidden", "sin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const CScriptInfo info = computed(c.type);
        const std::vector<std::string> lines = texts(info);
        // Strings compare by bytes, the same order SORTITEMS gives.
        EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
        for (const std::string& name : c.present)
            EXPECT_NE(std::find(lines.begin(), lines.end(), name), lines.end()) << name;
        for (const std::string& name : c.absent)
            EXPECT_EQ(std::find(lines.begin(), lines.end(), name), lines.end()) << name;
        EXPECT_TRUE(std::all_of(info.ITEMS.begin(), info.ITEMS.end(),
                                [](const RInfoItem& i) { return i.kind == INFO_NOTHING; }));
    }
    // Functions and constants are merged into one sorted list: ext_const stands between the
    // others.
    EXPECT_EQ(texts(computed(INFO_EXTENSIONFUNCTIONS)), (std::vector<std::string>{"ext_any", "ext_const", "ext_two"}));
}

}  // namespace
