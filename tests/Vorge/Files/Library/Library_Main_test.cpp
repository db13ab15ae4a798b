// Library_Main_test.cpp: action libraries: the definition and library records with their
// damaged forms, the picture list, the table loaded from the folders beside the program,
// the lookup of definitions, the init-code section, and the standard libraries the build
// wrote into the editor's bundle with their actions' pictures and defaults.
#include "Library/Library_Main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "Action/Action_Class.h"
#include "Action/Action_Colours.h"
#include "Extension/Extension_Main.h"
#include "Forms/Action/Action_Main.h"
#include "LibraryWriter.h"
#include "Names/Names_Builtin.h"
#include "Room/Room_Class.h"
#include "support/EditorLibraries.h"
#include "support/ImageRecords.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using libwriter::RLibAction;
using libwriter::RLibrary;

namespace {

std::vector<std::string> messagesOf(const testing_support::CScriptedDialogs& d)
{
    std::vector<std::string> out;
    for (const auto& c : d.calls) out.push_back(c.text);
    return out;
}

RLibrary library(std::int32_t id, std::string caption = "lib", std::vector<RLibAction> actions = {})
{
    RLibrary l;
    l.id = id;
    l.caption = std::move(caption);
    l.actions = std::move(actions);
    return l;
}

RLibAction action(std::int32_t id, std::int32_t kind = ACT_NORMAL)
{
    RLibAction a;
    a.id = id;
    a.name = "act" + std::to_string(id);
    a.kind = kind;
    return a;
}

// The program folder lies in a scratch folder; the table is emptied afterwards.
class Libraries : public ::testing::Test {
protected:
    void SetUp() override { editor.system().folder = scratch.path() + "/"; }
    void TearDown() override
    {
        LIBRARY_CLEAR();
        EXTENSION_CLEAR();
    }
    std::string libFolder()
    {
        std::filesystem::create_directories(scratch / "lib");
        return scratch / "lib";
    }
    void write(const std::string& folder, const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_TRUE(common::CStream(bytes).saveToFile(folder + "/" + name));
    }
    void writeLib(const std::string& name, const RLibrary& l)
    {
        write(libFolder(), name, libwriter::LIBRARY_RECORD(l));
    }
    std::vector<std::string> captions()
    {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < LIBRARY_COUNT(); ++i) out.push_back(LIBRARY_FIND(i)->S_CAPTION);
        return out;
    }

    testing_support::CScratchFolder scratch;
    testing_support::CScopedEditorDialogs editor;
    testing_support::CScopedDialogs dialogs;
};

bool readLibrary(const std::vector<std::uint8_t>& bytes, CActionLibrary& out)
{
    common::CStream in(bytes);
    return out.LOADFROMSTREAM(in);
}

// What a picture of a list shows: its colours, and -1 where it is clear.
std::vector<std::int64_t> shownOf(const CImageList::RMasked& picture)
{
    std::vector<std::int64_t> out;
    for (int y = 0; y < CImageList::SIZE; ++y)
        for (int x = 0; x < CImageList::SIZE; ++x)
            out.push_back(picture.mask[std::size_t(y * CImageList::SIZE + x)] ? -1 : std::int64_t(picture.image.rgbAt(x, y)));
    return out;
}

}  // namespace

TEST(LibraryDefinition, ClearedAndCreatedDefaults)
{
    const std::unique_ptr<CActionDefinition> d = CActionDefinition::CREATE(12);
    EXPECT_EQ(d->S_NAME, "Action 12");
    EXPECT_EQ(d->S_ID, 12);
    EXPECT_EQ(d->S_IMAGE->width(), 32);
    EXPECT_EQ(d->S_IMAGEINDEX, -1);
    EXPECT_TRUE(d->S_APPLYTO);
    EXPECT_TRUE(d->S_RELATIVE);
    EXPECT_EQ(d->GETARGUMENTNAME(0), "Argument 1:");
    EXPECT_EQ(d->GETARGUMENTNAME(7), "Argument 8:");
    EXPECT_EQ(d->GETARGUMENTDEFAULT(3), "0");
    EXPECT_EQ(d->GETARGUMENTMENU(5), "item 1|item 2");
}

TEST(LibraryDefinition, VersionsDecideTheExtraFlag)
{
    struct Case { std::int32_t version; bool reads; };
    const Case cases[] = {{499, false}, {500, true}, {519, true}, {520, true}, {521, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        RLibAction a = action(4);
        a.version = c.version;
        a.listText = "list";
        a.args = {{"x", 0, "1", ""}, {"who", 10, "-1", ""}};
        a.exeType = EXE_FUNCTION;
        a.function = "action_move_to";
        const std::vector<std::uint8_t> bytes = libwriter::ACTION_RECORD(a);
        common::CStream in(bytes);
        CActionDefinition d;
        ASSERT_EQ(d.LOADFROMSTREAM(in), c.reads);
        if (!c.reads) continue;
        // Every field after the flag lands in place only when the flag was read exactly then.
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(d.S_LISTTEXT, "list");
        EXPECT_EQ(d.S_ARGUMENTCOUNT, 2);
        EXPECT_EQ(d.GETARGUMENTKIND(1), 10);
        EXPECT_EQ(d.GETARGUMENTDEFAULT(1), "-1");
        EXPECT_EQ(d.GETARGUMENTNAME(2), "Argument 3:");
        EXPECT_EQ(d.S_FUNCTIONNAME, "action_move_to");
    }
}

TEST(LibraryDefinition, ArgumentRecordsPastEightAreReadOver)
{
    RLibAction a = action(1);
    for (int i = 0; i < 10; ++i) a.args.push_back({std::string(1, char('a' + i)), i, "0", ""});
    a.argumentCount = 8;
    a.code = "after";
    const std::vector<std::uint8_t> bytes = libwriter::ACTION_RECORD(a);
    common::CStream in(bytes);
    CActionDefinition d;
    ASSERT_TRUE(d.LOADFROMSTREAM(in));
    EXPECT_EQ(d.GETARGUMENTNAME(7), "h");
    EXPECT_EQ(d.GETARGUMENTKIND(7), 7);
    EXPECT_EQ(d.S_CODESTRING, "after");
    EXPECT_EQ(in.remaining(), 0);
}

TEST(LibraryRecord, EmptyLibraryLoadsWithoutPictures)
{
    CActionLibrary l;
    ASSERT_TRUE(readLibrary(libwriter::LIBRARY_RECORD(library(7, "empty")), l));
    EXPECT_EQ(l.S_CAPTION, "empty");
    EXPECT_EQ(l.S_COUNT(), 0);
    EXPECT_EQ(l.S_IMAGELIST.COUNT(), 0);
    EXPECT_EQ(l.GETACTION(0), nullptr);
}

TEST(LibraryRecord, PaletteOnlyKindsGetNoPicture)
{
    CActionLibrary l;
    ASSERT_TRUE(readLibrary(libwriter::LIBRARY_RECORD(library(
                                7, "k", {action(1), action(2, ACT_PLACEHOLDER), action(3, ACT_NOTPLACED),
                                         action(4, ACT_SEPARATOR), action(5)})),
                            l));
    const std::int32_t expected[] = {0, -1, -1, -1, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.GETACTION(i)->S_IMAGEINDEX, expected[i]);
        EXPECT_EQ(l.GETACTION(i)->S_IMAGELIST, &l.S_IMAGELIST);
        EXPECT_EQ(l.GETACTION(i)->S_IMAGE, nullptr);
    }
    EXPECT_EQ(l.S_IMAGELIST.COUNT(), 2);
    EXPECT_EQ(l.S_IMAGELIST.capacity() % CImageList::GROWBY, 0u);
}

TEST(LibraryRecord, PictureIsMaskedByItsBottomLeftColour)
{
    common::CBitmap picture(30, 20, 24);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) picture.setArgb(x, y, x == 5 && y == 5 ? 0xFF0000 : 0x00FF00);
    RLibAction a = action(1);
    a.image = picture.saveBMP();
    CActionLibrary l;
    ASSERT_TRUE(readLibrary(libwriter::LIBRARY_RECORD(library(7, "p", {a})), l));
    const CImageList::RMasked& m = l.S_IMAGELIST.ITEM(0);
    EXPECT_EQ(m.image.width(), 24);
    EXPECT_FALSE(m.mask[5 * 24 + 5]);
    EXPECT_EQ(m.image.rgbAt(5, 5), 0xFF0000u);
    EXPECT_TRUE(m.mask[0]);
    // Below the picture nothing is drawn, so nothing shows.
    EXPECT_TRUE(m.mask[22 * 24 + 3]);
}

TEST(LibraryRecord, DamagedRecordsFail)
{
    RLibAction badPicture = action(2);
    badPicture.image = {'B', 'M', 1, 2, 3};
    std::vector<std::uint8_t> hugeCount = libwriter::LIBRARY_RECORD(library(7));
    hugeCount[hugeCount.size() - 4] = 0xFF;
    hugeCount[hugeCount.size() - 1] = 0x7F;
    RLibrary wrongVersion = library(7);
    wrongVersion.version = 521;
    const std::vector<std::uint8_t> good = libwriter::LIBRARY_RECORD(library(7, "x", {action(1)}));

    CActionLibrary l;
    EXPECT_FALSE(readLibrary(libwriter::LIBRARY_RECORD(library(7, "x", {action(1), badPicture})), l));
    EXPECT_FALSE(readLibrary(libwriter::LIBRARY_RECORD(wrongVersion), l));
    EXPECT_FALSE(readLibrary(hugeCount, l));
    EXPECT_FALSE(readLibrary(std::vector<std::uint8_t>(good.begin(), good.end() - 3), l));
}

TEST(LibraryRecord, FuzzedBytesNeverCrash)
{
    RLibAction a = action(3);
    a.args = {{"x", 0, "1", ""}, {"m", 4, "0", "a|b"}};
    const std::vector<std::uint8_t> seed = libwriter::LIBRARY_RECORD(library(7, "fuzz", {action(1), a}));
    std::mt19937 random(77);
    for (int round = 0; round < 400; ++round) {
        const std::vector<std::uint8_t> bytes = testing_support::mutated(seed, random, round);
        CActionLibrary l;
        if (readLibrary(bytes, l)) {
            EXPECT_LE(l.S_IMAGELIST.COUNT(), l.S_COUNT());
        }
    }
}

TEST_F(Libraries, FilesLoadInNameOrderWithoutRegardToCase)
{
    writeLib("b.lib", library(2, "b"));
    writeLib("A.lib", library(1, "A"));
    writeLib("c.lib", library(3, "c"));
    write(libFolder(), "notes.txt", {1, 2, 3});
    LIBRARY_INIT_STANDARD();
    EXPECT_EQ(captions(), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(STANDARDCOUNT, 3);
    EXPECT_TRUE(dialogs->calls.empty());
}

TEST_F(Libraries, TheTableHoldsOneHundred)
{
    for (int files : {100, 101}) {
        SCOPED_TRACE(files);
        dialogs->calls.clear();
        std::filesystem::remove_all(scratch / "lib");
        for (int i = 0; i < files; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "l%03d.lib", i);
            writeLib(name, library(i, name));
        }
        LIBRARY_INIT_STANDARD();
        EXPECT_EQ(LIBRARY_COUNT(), 100);
        EXPECT_EQ(LIBRARY_FIND(99)->S_CAPTION, "l099.lib");
        EXPECT_EQ(messagesOf(*dialogs), (std::vector<std::string>{"Not all action libraries could be loaded."}));
    }
}

TEST_F(Libraries, FailingFilesAreNamedAndSkipped)
{
    RLibrary old = library(2, "old");
    old.actions = {action(1)};
    old.actions[0].version = 499;
    RLibrary late = library(3, "late");
    late.actions = {action(1)};
    late.actions[0].version = 521;
    const std::vector<std::uint8_t> whole = libwriter::LIBRARY_RECORD(library(4, "cut", {action(1)}));
    writeLib("a.lib", library(1, "a"));
    writeLib("b.lib", old);
    writeLib("c.lib", late);
    write(libFolder(), "d.lib", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 60));
    writeLib("e.lib", library(5, "e"));
    LIBRARY_INIT_STANDARD();
    EXPECT_EQ(captions(), (std::vector<std::string>{"a", "e"}));
    const std::vector<std::string> shown = messagesOf(*dialogs);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "Error loading action library: b.lib");
    EXPECT_EQ(shown[1], "Error loading action library: c.lib");
    EXPECT_EQ(shown[2].rfind("Exception : ", 0), 0u);
    EXPECT_EQ(shown[3], "Error loading action library: d.lib");
}

TEST_F(Libraries, MissingOrEmptyFolderIsSaid)
{
    writeLib("a.lib", library(1, "a"));
    LIBRARY_INIT_STANDARD();
    std::filesystem::remove_all(scratch / "lib");
    LIBRARY_INIT_STANDARD();
    // The loaded libraries stay when the folder has gone.
    EXPECT_EQ(captions(), (std::vector<std::string>{"a"}));
    libFolder();
    LIBRARY_INIT_STANDARD();
    EXPECT_EQ(LIBRARY_COUNT(), 0);
    EXPECT_EQ(messagesOf(*dialogs), (std::vector<std::string>{"Cannot locate action library directory.",
                                                              "No action libraries have been found."}));
}

TEST_F(Libraries, OneIdInTwoLibrariesIsSearchedInBoth)
{
    writeLib("a.lib", library(9, "first", {action(1)}));
    writeLib("b.lib", library(9, "second", {action(1), action(2)}));
    LIBRARY_INIT_STANDARD();
    EXPECT_EQ(LIBRARY_FINDACTION(9, 1), LIBRARY_FIND(0)->GETACTION(0));
    EXPECT_EQ(LIBRARY_FINDACTION(9, 2), LIBRARY_FIND(1)->GETACTION(1));
    EXPECT_EQ(LIBRARY_FINDACTION(9, 3), nullptr);
    EXPECT_EQ(LIBRARY_FINDACTION(8, 1), nullptr);
    EXPECT_EQ(LIBRARY_FIND(2), nullptr);
    EXPECT_EQ(LIBRARY_FIND(-1), nullptr);
}

TEST_F(Libraries, InitCodeSectionHoldsEveryLibraryInTableOrder)
{
    for (int i = 0; i < 5; ++i) {
        RLibrary l = library(i, "s");
        l.initCode = "std" + std::to_string(i);
        writeLib("s" + std::to_string(i) + ".lib", l);
    }
    // Two libraries of a used package come after the standard ones.
    std::filesystem::create_directories(scratch / "extensions");
    CExtensionPackage p;
    p.S_NAME = "pack";
    p.SETCINCLUDES(2);
    for (int k = 0; k < 2; ++k) {
        p.S_INCLUDES[std::size_t(k)]->S_KIND = EXT_KIND_LIB;
        p.S_INCLUDES[std::size_t(k)]->S_FILENAME = "pack" + std::to_string(1 - k) + ".lib";
        RLibrary l = library(50 + k, "x");
        l.initCode = "ext" + std::to_string(1 - k);
        write(scratch / "extensions", "pack" + std::to_string(1 - k) + ".lib", libwriter::LIBRARY_RECORD(l));
    }
    ASSERT_TRUE(p.SAVETOFILE(scratch / "extensions/pack.ved"));
    EXTENSION_READ();
    EXTENSION_ADD(0);
    LIBRARY_INIT_STANDARD();
    LIBRARY_INIT_EXTENSION();
    ASSERT_EQ(LIBRARY_COUNT(), 7);
    EXPECT_EQ(STANDARDCOUNT, 5);

    common::CStream out;
    ASSERT_TRUE(LIBRARY_SAVE_INITCODE(out, true));
    common::CStream expected;
    expected.WRITEINTEGER(500);
    expected.WRITEINTEGER(7);
    for (const char* code : {"std0", "std1", "std2", "std3", "std4", "ext0", "ext1"}) expected.WRITESTRING(code);
    EXPECT_EQ(out.bytes(), expected.bytes());

    out.setPosition(0);
    EXPECT_TRUE(LIBRARY_LOAD_INITCODE(out));
    EXPECT_EQ(out.remaining(), 0);
    common::CStream other;
    other.WRITEINTEGER(501);
    other.WRITEINTEGER(0);
    other.setPosition(0);
    EXPECT_FALSE(LIBRARY_LOAD_INITCODE(other));

    // Once the package is no longer used its libraries go; the standard ones stay.
    EXTENSION_DELETE(0);
    LIBRARY_INIT_EXTENSION();
    EXPECT_EQ(LIBRARY_COUNT(), 5);
}

TEST_F(Libraries, StandardSetOffersEveryActionFunctionWithItsArguments)
{
    std::filesystem::copy(VORGE_STANDARD_LIBRARIES, scratch / "lib");
    LIBRARY_INIT_STANDARD();
    EXPECT_TRUE(dialogs->calls.empty());
    ASSERT_GT(LIBRARY_COUNT(), 0);

    std::map<std::string, std::int32_t> offered;
    std::set<std::int32_t> controlKinds;
    for (std::int32_t i = 0; i < LIBRARY_COUNT(); ++i)
        for (const auto& d : LIBRARY_FIND(i)->S_ACTIONS) {
            if (d->S_EXETYPE == EXE_FUNCTION) offered[d->S_FUNCTIONNAME] = d->S_ARGUMENTCOUNT;
            if (d->S_KIND != ACT_NORMAL) controlKinds.insert(d->S_KIND);
            // What the runner needs to run it: a function call or code for a normal action,
            // code for a variable or code action, nothing for the structural kinds.
            const std::int32_t needed = d->S_KIND == ACT_NORMAL ? (d->S_EXETYPE == EXE_CODE ? EXE_CODE : EXE_FUNCTION)
                                        : d->S_KIND == ACT_VARIABLE || d->S_KIND == ACT_CODE ? EXE_CODE
                                                                                             : EXE_NOTHING;
            EXPECT_EQ(d->S_EXETYPE, needed) << d->S_NAME;
            EXPECT_EQ(LIBRARY_FINDACTION(LIBRARY_FIND(i)->S_ID, d->S_ID), d.get()) << d->S_NAME;
        }

    // The runner registers these only for old games; no palette offers them.
    const std::set<std::string> runnerOnly = {"action_path_old",   "action_set_sprite",   "action_draw_font",
                                              "action_draw_font_old", "action_fill_color", "action_line_color",
                                              "action_highscore",  "action_parttype_create_old"};
    std::size_t expected = 0;
    for (const common::RBuiltinFunctionName& f : common::BUILTIN_FUNCTIONS) {
        const std::string name(f.name);
        if (name.rfind("action_", 0) != 0 || runnerOnly.count(name)) continue;
        ++expected;
        ASSERT_TRUE(offered.count(name)) << name;
        EXPECT_EQ(offered[name], f.argumentCount) << name;
    }
    EXPECT_EQ(offered.size(), expected);
    EXPECT_EQ(controlKinds, (std::set<std::int32_t>{ACT_BEGIN, ACT_END, ACT_ELSE, ACT_EXIT, ACT_REPEAT, ACT_VARIABLE,
                                                    ACT_CODE, ACT_SEPARATOR}));
}

// Applies-to is offered only where a dialog lets the user choose it: an action that acts
// on an instance opens a dialog with the choice, one that acts on the game has none.
TEST_F(Libraries, StandardAppliesToIsChosenInADialogOrNotOffered)
{
    std::filesystem::copy(VORGE_STANDARD_LIBRARIES, scratch / "lib");
    LIBRARY_INIT_STANDARD();
    ASSERT_GT(LIBRARY_COUNT(), 0);
    // The argument, motion, code and text dialogs show the choice.
    const std::set<std::int32_t> choosing = {0, 2, 5, 6};
    std::map<std::string, const CActionDefinition*> byFunction;
    for (std::int32_t i = 0; i < LIBRARY_COUNT(); ++i)
        for (const auto& d : LIBRARY_FIND(i)->S_ACTIONS) {
            if (d->S_APPLYTO) {
                EXPECT_TRUE(choosing.count(d->S_INTERFACE)) << d->S_NAME;
            }
            if (d->S_EXETYPE == EXE_FUNCTION) byFunction[d->S_FUNCTIONNAME] = d.get();
        }

    struct Case {
        const char* function;
        bool appliesTo;
    };
    const Case cases[] = {
        {"action_kill_object", true},       {"action_move_start", true},       {"action_reverse_xdir", true},
        {"action_reverse_ydir", true},      {"action_path_end", true},         {"action_end_game", false},
        {"action_restart_game", false},     {"action_if_previous_room", false}, {"action_if_next_room", false},
        {"action_show_info", false},        {"action_inherited", false},       {"action_highscore_clear", false},
        {"action_partsyst_destroy", false}, {"action_partsyst_clear", false},  {"action_cd_stop", false},
        {"action_cd_pause", false},         {"action_cd_resume", false},       {"action_cd_present", false},
        {"action_cd_playing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        ASSERT_TRUE(byFunction.count(c.function));
        const CActionDefinition& d = *byFunction[c.function];
        EXPECT_EQ(d.S_APPLYTO, c.appliesTo);
        if (c.appliesTo) {
            EXPECT_EQ(d.S_INTERFACE, 0);
        }
    }
}

// Each standard action shows a picture of its own: none is the square in the colours of its
// number that an action without a picture gets, and no two of a library look alike.
TEST_F(Libraries, StandardActionsShowPicturesOfTheirOwn)
{
    std::filesystem::copy(VORGE_STANDARD_LIBRARIES, scratch / "lib");
    LIBRARY_INIT_STANDARD();
    ASSERT_GT(LIBRARY_COUNT(), 0);
    std::size_t pictures = 0;
    for (std::int32_t i = 0; i < LIBRARY_COUNT(); ++i) {
        const CActionLibrary& lib = *LIBRARY_FIND(i);
        std::map<std::vector<std::int64_t>, std::string> seen;
        for (const auto& d : lib.S_ACTIONS) {
            if (d->S_IMAGEINDEX < 0) continue;
            SCOPED_TRACE(lib.S_CAPTION + ": " + d->S_NAME);
            ++pictures;
            const std::vector<std::int64_t> shown = shownOf(lib.S_IMAGELIST.ITEM(d->S_IMAGEINDEX));
            CActionLibrary square;
            ASSERT_TRUE(readLibrary(libwriter::LIBRARY_RECORD(library(1, "square", {action(d->S_ID)})), square));
            EXPECT_NE(shown, shownOf(square.S_IMAGELIST.ITEM(0)));
            const auto [first, fresh] = seen.emplace(shown, d->S_NAME);
            EXPECT_TRUE(fresh) << "looks like " << first->second;
        }
    }
    EXPECT_GT(pictures, 100u);
}

namespace {

// The number an argument's default stands for; a test failure when it is none.
double numberOf(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(!text.empty() && *end == '\0') << "not a number: '" << text << "'";
    return value;
}

bool endsWith(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Argument I of DEFINITION by its name; -1 without one.
int argumentNamed(const CActionDefinition& definition, std::string_view name)
{
    for (int i = 0; i < definition.S_ARGUMENTCOUNT; ++i)
        if (definition.GETARGUMENTNAME(i) == name) return i;
    return -1;
}

}  // namespace

// Every standard action does what it says as it is dropped and confirmed unchanged: no
// scale, alpha or size that makes what it draws vanish, no empty text that it draws or
// shows, no shape without extent, and an amount for what moves, waits, counts or emits.
TEST_F(Libraries, StandardDefaultsLeaveNoActionWithoutEffect)
{
    std::filesystem::copy(VORGE_STANDARD_LIBRARIES, scratch / "lib");
    LIBRARY_INIT_STANDARD();
    ASSERT_GT(LIBRARY_COUNT(), 0);
    std::map<std::string, const CActionDefinition*> byFunction;
    std::size_t ruled = 0;
    for (std::int32_t l = 0; l < LIBRARY_COUNT(); ++l)
        for (const auto& d : LIBRARY_FIND(l)->S_ACTIONS) {
            if (d->S_EXETYPE == EXE_FUNCTION) byFunction[d->S_FUNCTIONNAME] = d.get();
            // The actions that call nothing go by their library and name.
            if (d->S_EXETYPE != EXE_FUNCTION) byFunction[LIBRARY_FIND(l)->S_CAPTION + ":" + d->S_NAME] = d.get();
            const bool draws = d->S_FUNCTIONNAME.rfind("action_draw_", 0) == 0;
            for (int i = 0; i < d->S_ARGUMENTCOUNT; ++i) {
                const std::string& name = d->GETARGUMENTNAME(i);
                const std::string& value = d->GETARGUMENTDEFAULT(i);
                SCOPED_TRACE(d->S_NAME + ": " + name);
                // A size that grows or shrinks by nothing is meant as nothing.
                if (endsWith(name, "scale") || endsWith(name, "alpha") || endsWith(name, "size")) {
                    ++ruled;
                    EXPECT_NE(numberOf(value), 0);
                }
                const bool text = d->GETARGUMENTKIND(i) == 1 || d->GETARGUMENTKIND(i) == 2;
                if (endsWith(name, "caption") || (draws && text)) {
                    ++ruled;
                    EXPECT_FALSE(value.empty());
                }
                // A caption stands before a number, which nothing else keeps apart from it.
                if (endsWith(name, "caption")) {
                    EXPECT_TRUE(endsWith(value, " ")) << "'" << value << "'";
                }
            }
            // Two corners of a shape lie apart.
            const int x1 = argumentNamed(*d, "x1"), y1 = argumentNamed(*d, "y1");
            const int x2 = argumentNamed(*d, "x2"), y2 = argumentNamed(*d, "y2");
            if (x1 >= 0 && y1 >= 0 && x2 >= 0 && y2 >= 0) {
                SCOPED_TRACE(d->S_NAME);
                ++ruled;
                EXPECT_NE(numberOf(d->GETARGUMENTDEFAULT(x1)), numberOf(d->GETARGUMENTDEFAULT(x2)));
                EXPECT_NE(numberOf(d->GETARGUMENTDEFAULT(y1)), numberOf(d->GETARGUMENTDEFAULT(y2)));
            }
        }
    // The rules find the arguments they are for.
    EXPECT_GE(ruled, 20u);

    // The amounts whose 0 would leave the action idle: a motion without speed, a grid of
    // nothing, a wait of no time, a die that always lands on one, particles that die as
    // they are made or are never made.
    struct Case {
        const char* function;
        const char* argument;
    };
    const Case amounts[] = {
        {"action_move", "speed"},
        {"action_move_point", "speed"},
        {"action_path", "speed"},
        {"action_create_object_motion", "speed"},
        {"action_sprite_set", "image speed"},
        {"action_snap", "horizontal snap"},
        {"action_snap", "vertical snap"},
        {"action_if_aligned", "horizontal snap"},
        {"action_if_aligned", "vertical snap"},
        {"action_set_alarm", "steps"},
        {"action_sleep", "milliseconds"},
        {"action_if_dice", "sides"},
        {"action_replace_sprite", "number of images"},
        {"action_set_caption", "show score"},
        {"action_parttype_life", "minimum life"},
        {"action_parttype_life", "maximum life"},
        {"action_parttype_speed", "maximum speed"},
        {"action_parttype_gravity", "amount"},
        {"action_parttype_secondary", "death count"},
        {"action_partemit_burst", "number"},
        {"action_partemit_stream", "number"},
        {"action_set_gravity", "amount"},
        {"action_partemit_create", "x max"},
        {"action_partemit_create", "y max"},
    };
    for (const Case& c : amounts) {
        SCOPED_TRACE(std::string(c.function) + ": " + c.argument);
        ASSERT_TRUE(byFunction.count(c.function));
        const int i = argumentNamed(*byFunction[c.function], c.argument);
        ASSERT_GE(i, 0);
        EXPECT_NE(numberOf(byFunction[c.function]->GETARGUMENTDEFAULT(i)), 0);
    }
    // A repeat of once is no repeat.
    EXPECT_GT(numberOf(byFunction["control:Repeat"]->GETARGUMENTDEFAULT(0)), 1);
    // Moving in no direction is no move.
    EXPECT_NE(byFunction["action_move"]->GETARGUMENTDEFAULT(0).find('1'), std::string::npos);
    // A sprite keeps its own colours; the pointer stays seen over the game.
    EXPECT_EQ(byFunction["action_sprite_color"]->GETARGUMENTDEFAULT(0), "16777215");
    EXPECT_EQ(byFunction["action_set_cursor"]->GETARGUMENTDEFAULT(1), "1");
    // Particles show on the colour a new room has: each colour stands apart from it.
    const std::int32_t room = CRoom().R_COLOR;
    for (const char* argument : {"colour 1", "colour 2"}) {
        SCOPED_TRACE(argument);
        const CActionDefinition& d = *byFunction["action_parttype_color"];
        const std::int32_t colour = std::int32_t(numberOf(d.GETARGUMENTDEFAULT(argumentNamed(d, argument))));
        EXPECT_GT(common::ACTION_COLOURDISTANCE(colour, room), 3 * 64 * 64);
    }
    // What a message or a question shows is some text.
    for (const char* function : {"action_message", "action_if_question"}) {
        SCOPED_TRACE(function);
        EXPECT_FALSE(byFunction[function]->GETARGUMENTDEFAULT(0).empty());
    }
    // A game saved by the action is loaded by the other as it comes; a snapshot has a file.
    const auto fileOf = [&](const char* function) {
        return byFunction.count(function) ? byFunction[function]->GETARGUMENTDEFAULT(0) : std::string();
    };
    EXPECT_FALSE(fileOf("action_save_game").empty());
    EXPECT_EQ(fileOf("action_load_game"), fileOf("action_save_game"));
    EXPECT_FALSE(fileOf("action_snapshot").empty());
}

// Defaults are given to an action as it is dropped; an action saved with other values
// (with the empty captions and zero scales the libraries once gave among them) keeps them
// when it is read again with today's libraries.
TEST_F(Libraries, SavedActionsKeepTheirValuesWhateverTheDefaults)
{
    std::filesystem::copy(VORGE_STANDARD_LIBRARIES, scratch / "lib");
    LIBRARY_INIT_STANDARD();
    struct Case {
        const char* function;
        std::vector<std::string> saved;
    };
    const Case cases[] = {
        {"action_draw_score", {"8", "8", ""}},
        {"action_sprite_transform", {"0", "0", "0", "0"}},
        {"action_parttype_color", {"0", "0", "0", "0", "0", "0"}},
        {"action_set_caption", {"0", "", "0", "", "0", ""}},
        // Its operation is a menu now; a value typed before stays as it was typed.
        {"action_if_life", {"3", "lives_limit"}},
        // The defaults these actions had before they did what they say.
        {"action_move", {"000000000", "4"}},
        {"action_set_gravity", {"270", "0"}},
        {"action_sprite_color", {"0", "1"}},
        {"action_partemit_create", {"0", "0", "0", "0", "0", "0"}},
        {"action_set_cursor", {"-1", "0"}},
        {"action_message", {""}},
        // A colour picked for the health bar before its menus that names one of their
        // entries stays that entry.
        {"action_draw_health", {"0", "0", "100", "10", "3", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        const CActionDefinition* definition = nullptr;
        std::int32_t library = -1;
        for (std::int32_t l = 0; l < LIBRARY_COUNT() && !definition; ++l)
            for (const auto& d : LIBRARY_FIND(l)->S_ACTIONS)
                if (d->S_FUNCTIONNAME == c.function) {
                    definition = d.get();
                    library = LIBRARY_FIND(l)->S_ID;
                }
        ASSERT_NE(definition, nullptr);
        CAction saved(library, definition->S_ID);
        bool differs = false;
        for (std::size_t i = 0; i < c.saved.size(); ++i) {
            differs = differs || saved.GETVALUE(std::int32_t(i)) != c.saved[i];
            saved.ACT_ARGSTRING[i] = c.saved[i];
        }
        EXPECT_TRUE(differs) << "the values are the defaults";
        common::CStream record;
        ASSERT_TRUE(saved.SAVETOSTREAM(record));
        record.setPosition(0);
        CAction loaded;
        ASSERT_TRUE(loaded.LOADFROMSTREAM(record));
        for (std::size_t i = 0; i < c.saved.size(); ++i) EXPECT_EQ(loaded.GETVALUE(std::int32_t(i)), c.saved[i]) << i;
        for (int i = 0; i < definition->S_ARGUMENTCOUNT; ++i)
            EXPECT_EQ(loaded.ACT_ARGTYPE[std::size_t(i)], definition->GETARGUMENTKIND(i)) << i;
    }
}

namespace {

// An argument as an older editor saved it.
struct RSavedArgument {
    int i;
    std::int32_t kind;
    std::string value;
};

// ACTION read back from the record an older editor wrote, with the arguments SAVED as it
// saved them.
CAction reloaded(CAction action, const std::vector<RSavedArgument>& saved)
{
    common::RActionRecord record = action.gameRecord();
    for (const RSavedArgument& a : saved) {
        record.argumentKinds[std::size_t(a.i)] = a.kind;
        record.arguments[std::size_t(a.i)] = a.value;
    }
    common::CStream bytes;
    common::writeGameRecord(bytes, record);
    bytes.setPosition(0);
    CAction loaded;
    EXPECT_TRUE(loaded.LOADFROMSTREAM(bytes));
    return loaded;
}

}  // namespace

// The health bar's colours were saved from colour pickers before its two menus; such an
// action opens with the entry that names the nearest colour, in the back's menu and in the
// bar's, where the first entries name none. Black, which the pickers offered and the runner
// drew as the first entries, stays the first entries; a value that is no colour stays.
TEST_F(Libraries, HealthColoursSavedFromColourPickersOpenAsTheNearestEntries)
{
    std::filesystem::copy(VORGE_STANDARD_LIBRARIES, scratch / "lib");
    LIBRARY_INIT_STANDARD();
    const CAction health(4, 112);
    const CActionDefinition* definition = health.GETDEFINITION();
    ASSERT_NE(definition, nullptr);
    ASSERT_EQ(definition->S_FUNCTIONNAME, "action_draw_health");
    const std::vector<std::string> back = ACTION_MENUITEMS(definition->GETARGUMENTMENU(4), 64);
    const std::vector<std::string> bar = ACTION_MENUITEMS(definition->GETARGUMENTMENU(5), 64);
    struct Case {
        const char* colour;
        const char* back;
        const char* bar;
    };
    const Case cases[] = {
        {"255", "red", "red"},
        {"16777215", "white", "white"},
        {"8421504", "grey", "grey"},
        // A dark red lies nearest maroon; a pale blue nearest silver.
        {"660620", "maroon", "maroon"},
        {"15122100", "silver", "silver"},
        {"0", "none", "green to red"},
        {"x + 1", "", ""},
        {"-5", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        const CAction loaded = reloaded(health, {{0, 0, "7"}, {4, 13, c.colour}, {5, 13, c.colour}});
        EXPECT_EQ(loaded.ACT_ARGTYPE[4], 4);
        EXPECT_EQ(loaded.GETVALUE(0), "7");
        const auto entry = [](const std::vector<std::string>& items, const char* name, const std::string& value) {
            if (*name == '\0') return value;
            const auto at = std::find(items.begin(), items.end(), name);
            return at == items.end() ? std::string("missing ") + name : std::to_string(at - items.begin());
        };
        EXPECT_EQ(loaded.GETVALUE(4), entry(back, c.back, c.colour));
        EXPECT_EQ(loaded.GETVALUE(5), entry(bar, c.bar, c.colour));
    }
}

// The question If once took its argument as a text, which never answered yes; its
// expression is an expression now. A saved one keeps what was typed, now worked out as
// written; one saved empty, which answered no, opens as 0.
TEST_F(Libraries, AnIfSavedWithATextOpensWithItsExpression)
{
    std::filesystem::copy(VORGE_STANDARD_LIBRARIES, scratch / "lib");
    LIBRARY_INIT_STANDARD();
    const CAction question(3, 110);
    ASSERT_NE(question.GETDEFINITION(), nullptr);
    ASSERT_EQ(question.GETDEFINITION()->S_FUNCTIONNAME, "action_if");
    EXPECT_EQ(question.GETDEFINITION()->GETARGUMENTKIND(0), 0);
    const std::pair<const char*, const char*> cases[] = {
        {"x > 3", "x > 3"}, {"'yes'", "'yes'"}, {"", "0"}, {"  ", "0"}};
    for (const auto& [saved, opened] : cases) {
        SCOPED_TRACE(saved);
        const CAction loaded = reloaded(question, {{0, 2, saved}});
        EXPECT_EQ(loaded.ACT_ARGTYPE[0], 0);
        EXPECT_EQ(loaded.GETVALUE(0), opened);
    }
}

TEST(StandardLibraries, TableLinesThatDoNotParseAreNamed)
{
    std::vector<RLibrary> out;
    std::string error;
    EXPECT_TRUE(libwriter::LIBRARY_TABLE("# c\nlibrary|a|1|A|0\naction|1|0|0|0|1|1|1|f|F|f\narg|x|4|0|a|b\n", out,
                                         error));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].actions[0].args[0].menu, "a|b");
    EXPECT_FALSE(libwriter::LIBRARY_TABLE("library|a|1|A|0\naction|x|0\n", out, error));
    EXPECT_EQ(error, "line 2: action|x|0");
    EXPECT_FALSE(libwriter::LIBRARY_TABLE("arg|x|0|0|\n", out, error));

    // A hint of its own, and a labelled separator.
    EXPECT_TRUE(libwriter::LIBRARY_TABLE("library|a|1|A|0\nseparator|1|Jumps\naction|2|0|0|0|1|1|1|f|F|l @0|h @0\n",
                                         out, error));
    ASSERT_EQ(out[0].actions.size(), 2u);
    EXPECT_EQ(out[0].actions[0].kind, ACT_SEPARATOR);
    EXPECT_EQ(out[0].actions[0].name, "Jumps");
    EXPECT_EQ(out[0].actions[1].listText, "l @0");
    EXPECT_EQ(out[0].actions[1].hintText, "h @0");
    EXPECT_FALSE(libwriter::LIBRARY_TABLE("library|a|1|A|0\nseparator|x|Jumps\n", out, error));

    // A default keeps its blanks, a caption's last among them; other fields lose theirs.
    EXPECT_TRUE(libwriter::LIBRARY_TABLE("library|a|1|A|0\naction|1|0|0|0|1|1|1|f|F|f\narg| caption |1|Score: |\n",
                                         out, error));
    ASSERT_EQ(out[0].actions[0].args.size(), 1u);
    EXPECT_EQ(out[0].actions[0].args[0].name, "caption");
    EXPECT_EQ(out[0].actions[0].args[0].def, "Score: ");
}

namespace {

using testing_support::CScopedLibraries;
using TKind = RPaletteItem::TKind;

struct RPlaced {
    TKind kind;
    std::int32_t x, y;
    bool operator==(const RPlaced&) const = default;
};

std::vector<RPlaced> placesOf(const RPalettePage& page)
{
    std::vector<RPlaced> out;
    for (const RPaletteItem& item : page.items) out.push_back({item.kind, item.x, item.y});
    return out;
}

class Palette : public testing::Test {
protected:
    testing_support::CScopedEditorDialogs editor;
    CScopedLibraries libraries;
};

TEST_F(Palette, ButtonsFillRowsOfThree)
{
    CActionLibrary& lib = libraries.add(3, "move");
    for (std::int32_t id = 6; id <= 12; ++id) CScopedLibraries::define(lib, id);
    const std::vector<RPalettePage> pages = LIBRARY_PALETTE(false);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].caption, "move");
    EXPECT_EQ(placesOf(pages[0]), (std::vector<RPlaced>{{TKind::Button, 0, 0},
                                                        {TKind::Button, 32, 0},
                                                        {TKind::Button, 64, 0},
                                                        {TKind::Button, 0, 32},
                                                        {TKind::Button, 32, 32},
                                                        {TKind::Button, 64, 32},
                                                        {TKind::Button, 0, 64}}));
    const RPaletteItem& last = pages[0].items.back();
    EXPECT_EQ(last.Tag, 3012);
    EXPECT_EQ(last.libraryId, 3);
    EXPECT_EQ(last.actionId, 12);
    EXPECT_EQ(last.width, 25);
    EXPECT_EQ(last.height, 25);
    EXPECT_EQ(last.caption, "Action 12");
    EXPECT_EQ(last.images, &lib.S_IMAGELIST);
    EXPECT_EQ(last.imageIndex, 6);
}

TEST_F(Palette, SeparatorsAndGaps)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> kinds;
        std::vector<RPlaced> places;
    };
    const Case cases[] = {
        {"separator after two buttons",
         {ACT_NORMAL, ACT_NORMAL, ACT_SEPARATOR, ACT_NORMAL},
         {{TKind::Button, 0, 0}, {TKind::Button, 32, 0}, {TKind::Bevel, 0, 36}, {TKind::Label, 4, 30},
          {TKind::Button, 0, 46}}},
        {"separator first",
         {ACT_SEPARATOR, ACT_NORMAL},
         {{TKind::Bevel, 0, 4}, {TKind::Label, 4, -2}, {TKind::Button, 0, 14}}},
        {"separator after a full row",
         {ACT_NORMAL, ACT_NORMAL, ACT_NORMAL, ACT_SEPARATOR, ACT_NORMAL},
         {{TKind::Button, 0, 0}, {TKind::Button, 32, 0}, {TKind::Button, 64, 0}, {TKind::Bevel, 0, 36},
          {TKind::Label, 4, 30}, {TKind::Button, 0, 46}}},
        {"an empty cell leaves a gap, an unplaced definition none",
         {ACT_NORMAL, ACT_PLACEHOLDER, ACT_NOTPLACED, ACT_NORMAL, ACT_BEGIN},
         {{TKind::Button, 0, 0}, {TKind::Button, 64, 0}, {TKind::Button, 0, 32}}},
    };
    std::int32_t libraryId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LIBRARY_CLEAR();
        CActionLibrary& lib = libraries.add(libraryId++);
        std::int32_t id = 1;
        for (const std::int32_t kind : c.kinds) CScopedLibraries::define(lib, id++, kind);
        const std::vector<RPalettePage> pages = LIBRARY_PALETTE(false);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(placesOf(pages[0]), c.places);
    }
    // The bevel is a line across the grid; the label carries the name between blanks.
    CActionLibrary& lib = libraries.add(9);
    CScopedLibraries::define(lib, 1, ACT_SEPARATOR).S_NAME = "Jumps";
    const RPalettePage page = LIBRARY_PALETTE(false).back();
    EXPECT_EQ(page.items[0].width, 88);
    EXPECT_EQ(page.items[0].height, 4);
    EXPECT_EQ(page.items[1].caption, " Jumps ");
}

TEST_F(Palette, AdvancedAndHiddenDefinitions)
{
    CActionLibrary& plain = libraries.add(1, "plain");
    CScopedLibraries::define(plain, 1);
    CScopedLibraries::define(plain, 2).S_ADVANCED = true;
    CScopedLibraries::define(plain, 3, ACT_PLACEHOLDER).S_ADVANCED = true;
    CScopedLibraries::define(plain, 4, ACT_SEPARATOR).S_ADVANCED = true;
    CScopedLibraries::define(plain, 5).S_HIDDEN = true;
    CScopedLibraries::define(plain, 6);
    CScopedLibraries::define(libraries.add(2, "expert", true), 1);

    const std::vector<RPalettePage> simple = LIBRARY_PALETTE(false);
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_EQ(placesOf(simple[0]), (std::vector<RPlaced>{{TKind::Button, 0, 0}, {TKind::Button, 32, 0}}));
    EXPECT_EQ(simple[0].items[1].actionId, 6);

    const std::vector<RPalettePage> advanced = LIBRARY_PALETTE(true);
    ASSERT_EQ(advanced.size(), 2u);
    EXPECT_EQ(advanced[1].caption, "expert");
    EXPECT_EQ(placesOf(advanced[0]),
              (std::vector<RPlaced>{{TKind::Button, 0, 0}, {TKind::Button, 32, 0}, {TKind::Bevel, 0, 36},
                                    {TKind::Label, 4, 30}, {TKind::Button, 0, 46}}));
}

TEST_F(Palette, LargeActionIdsKeepTheirIds)
{
    CActionLibrary& lib = libraries.add(2);
    CScopedLibraries::define(lib, 1500);
    const std::vector<RPalettePage> pages = LIBRARY_PALETTE(false);
    const RPaletteItem& button = pages[0].items[0];
    // The Tag alone would read as library 3, action 500; the ids say otherwise.
    EXPECT_EQ(button.Tag, 3500);
    EXPECT_EQ(button.libraryId, 2);
    EXPECT_EQ(button.actionId, 1500);
}

}  // namespace
