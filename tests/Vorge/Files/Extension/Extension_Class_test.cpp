// Extension_Class_test.cpp: the editor's extension package classes: the description
// record with its ids, result types and help name, the searches and listings, the names
// a package may give files, damaged records, and the game record as the runner reads it.
#include "Extension/Extension_Class.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "Extension/Extension_Main.h"
#include "support/ImageRecords.h"
#include "support/RunnerReadback.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;

namespace {

CExtensionFunction function(std::string name, bool hidden = false, std::string help = "")
{
    CExtensionFunction f;
    f.S_NAME = std::move(name);
    f.S_HIDDEN = hidden;
    f.S_HELPLINE = std::move(help);
    return f;
}

// A package whose files hold the given numbers of functions.
CExtensionPackage packageWith(const std::string& name, std::initializer_list<int> functions)
{
    CExtensionPackage p;
    p.S_NAME = name;
    p.SETCINCLUDES(static_cast<std::int32_t>(functions.size()));
    std::int32_t k = 0;
    for (int n : functions) {
        CExtensionFile& file = *p.GETINCLUDES(k++);
        file.S_FILENAME = name + std::to_string(k) + ".txt";
        file.SETCFUNCTIONS(n);
        for (int i = 0; i < n; ++i) file.GETFUNCTION(i)->S_NAME = name + "_f" + std::to_string(i);
    }
    return p;
}

std::vector<std::uint8_t> recordOf(const CExtensionPackage& p)
{
    common::CStream s;
    p.SAVETOSTREAM(s);
    return s.bytes();
}

bool readBack(const std::vector<std::uint8_t>& bytes, CExtensionPackage& p, std::int32_t& ids)
{
    common::CStream in(bytes);
    return p.LOADFROMSTREAM(in, ids);
}

}  // namespace

TEST(ExtensionClass, DefaultsOfANewPackage)
{
    testing_support::CScopedEditorDialogs editor;
    editor.system().chance = 1234;
    CExtensionPackage p;
    EXPECT_EQ(p.S_FOLDER, "temp" + std::to_string(1234 % 999));
    EXPECT_EQ(p.S_VERSION, "1.0");
    EXPECT_EQ(p.S_LICENSE, "Free to use, also for commercial games.");
    EXPECT_FALSE(p.S_DATE.empty());
    CExtensionFunction f;
    EXPECT_EQ(f.S_ID, -1);
    EXPECT_EQ(f.S_ARGCOUNT, -1);
    EXPECT_EQ(f.S_RETURNTYPE, 2);
}

TEST(ExtensionClass, EmptyPackageDescriptionBytes)
{
    CExtensionPackage p;
    p.S_NAME = "e";
    p.S_FOLDER = "f";
    p.S_DATE = "d";
    p.S_AUTHOR = "me";
    common::CStream expected;
    expected.WRITEINTEGER(700);
    expected.WRITEBOOLEAN(false);
    for (const char* text : {"e", "f", "1.0", "me", "d", "Free to use, also for commercial games.", "", ""})
        expected.WRITESTRING(text);
    expected.WRITEBOOLEAN(false);
    expected.WRITEINTEGER(0);
    expected.WRITEINTEGER(0);
    EXPECT_EQ(recordOf(p), expected.bytes());
}

TEST(ExtensionClass, OneCounterNumbersTheFunctionsOfEveryPackage)
{
    const CExtensionPackage written[] = {packageWith("a", {2}), packageWith("b", {0}), packageWith("c", {1, 2})};
    std::int32_t ids = 0;
    std::vector<std::vector<std::int32_t>> got;
    for (const CExtensionPackage& w : written) {
        CExtensionPackage p;
        ASSERT_TRUE(readBack(recordOf(w), p, ids));
        got.emplace_back();
        for (const auto& file : p.S_INCLUDES)
            for (const auto& f : file->S_FUNCTIONS) got.back().push_back(f->S_ID);
    }
    EXPECT_EQ(got, (std::vector<std::vector<std::int32_t>>{{0, 1}, {}, {2, 3, 4}}));
    EXPECT_EQ(ids, 5);
}

TEST(ExtensionClass, ResultTypeOutsideOneToTwoReadsAsTwo)
{
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 2}, {7, 2}, {-1, 2}, {1, 1}, {2, 2}};
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored);
        CExtensionPackage w = packageWith("r", {1});
        w.GETINCLUDES(0)->GETFUNCTION(0)->S_RETURNTYPE = stored;
        CExtensionPackage p;
        std::int32_t ids = 0;
        ASSERT_TRUE(readBack(recordOf(w), p, ids));
        EXPECT_EQ(p.GETINCLUDES(0)->GETFUNCTION(0)->S_RETURNTYPE, read);
    }
}

TEST(ExtensionClass, HelpFileNameIsReadBare)
{
    const std::pair<const char*, const char*> cases[] = {
        {"docs/manual.chm", "manual.chm"}, {"C:\\help\\x.chm", "x.chm"}, {"../../y", "y"}, {"plain", "plain"}};
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored);
        CExtensionPackage w = packageWith("h", {});
        w.S_HELPFILE = stored;
        CExtensionPackage p;
        std::int32_t ids = 0;
        ASSERT_TRUE(readBack(recordOf(w), p, ids));
        EXPECT_EQ(p.S_HELPFILE, read);
    }
}

TEST(ExtensionClass, NamesThatLeaveTheFolderAreRefused)
{
    struct Case { const char* name; bool plain; };
    const Case cases[] = {{"box", true},      {"box.dll", true},  {"a..b", true},   {"", false},
                          {".", false},       {"..", false},      {".hidden", false}, {"../x", false},
                          {"a/b", false},     {"a\\b", false},    {"/abs", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EXTENSION_PLAINNAME(c.name), c.plain);
        for (int where = 0; where < 3; ++where) {
            CExtensionPackage w = packageWith("ok", {1});
            (where == 0 ? w.S_NAME : where == 1 ? w.S_FOLDER : w.GETINCLUDES(0)->S_FILENAME) = c.name;
            CExtensionPackage p;
            std::int32_t ids = 0;
            EXPECT_EQ(readBack(recordOf(w), p, ids), c.plain) << where;
        }
    }
    EXPECT_FALSE(EXTENSION_PLAINNAME(std::string("a\0b", 3)));
}

TEST(ExtensionClass, DamagedRecordsFail)
{
    const std::vector<std::uint8_t> good = recordOf(packageWith("d", {2, 1}));
    CExtensionPackage p;
    std::int32_t ids = 0;
    std::vector<std::uint8_t> version = good;
    version[0] = 0xBD;  // 701
    EXPECT_FALSE(readBack(version, p, ids));
    EXPECT_EQ(p.S_NAME, "");
    // The first function record of another version would leave the rest misread.
    CExtensionPackage nested = packageWith("d", {1});
    common::CStream s;
    nested.SAVETOSTREAM(s);
    std::vector<std::uint8_t> bytes = s.bytes();
    // The record of "d_f0" takes 104 bytes, then comes the constant count.
    const std::size_t functionVersion = bytes.size() - 4 - 104;
    ASSERT_EQ(bytes[functionVersion], 0xBC);
    bytes[functionVersion] = 0xBD;
    EXPECT_FALSE(readBack(bytes, p, ids));
    EXPECT_FALSE(readBack(std::vector<std::uint8_t>(good.begin(), good.end() - 5), p, ids));
    std::vector<std::uint8_t> huge = recordOf(packageWith("d", {}));
    huge[huge.size() - 1] = 0x40;  // a file count the bytes left cannot hold
    EXPECT_FALSE(readBack(huge, p, ids));
}

TEST(ExtensionClass, FuzzedDescriptionsNeverCrash)
{
    CExtensionPackage w = packageWith("fz", {2, 1});
    w.SETCUSES(2);
    w.SETUSES(0, "other");
    w.GETINCLUDES(1)->SETCCONSTANTS(1);
    const std::vector<std::uint8_t> seed = recordOf(w);
    std::mt19937 random(31);
    for (int round = 0; round < 400; ++round) {
        const std::vector<std::uint8_t> bytes = testing_support::mutated(seed, random, round);
        CExtensionPackage p;
        std::int32_t ids = 0;
        if (readBack(bytes, p, ids)) {
            EXPECT_TRUE(EXTENSION_PLAINNAME(p.S_NAME));
        }
    }
}

TEST(ExtensionClass, SearchesPassOverHiddenEntriesUnlessAsked)
{
    CExtensionPackage p = packageWith("s", {0, 0});
    CExtensionFile& first = *p.GETINCLUDES(0);
    first.SETCFUNCTIONS(3);
    first.SETFUNCTION(0, function("draw_box", false, "draw_box(x,y)"));
    first.SETFUNCTION(1, function("draw_secret", true, "secret()"));
    first.SETFUNCTION(2, function("redraw", false, "redraw()"));
    first.SETCCONSTANTS(1);
    first.GETCONSTANT(0)->S_NAME = "draw_max";
    p.GETINCLUDES(1)->SETCFUNCTIONS(1);
    p.GETINCLUDES(1)->SETFUNCTION(0, function("draw_box", false, "second"));
    std::int32_t ids = 0;
    CExtensionPackage read;
    ASSERT_TRUE(readBack(recordOf(p), read, ids));

    std::vector<std::string> lines;
    read.HELPLINES("draw", false, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"draw_box(x,y)", "#draw_max", "second"}));
    lines.clear();
    read.HELPLINES("draw", true, lines);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(read.FUNCTIONFINDNAME("draw_secret", false), nullptr);
    ASSERT_NE(read.FUNCTIONFINDNAME("draw_secret", true), nullptr);
    EXPECT_EQ(read.FUNCTIONFINDNAME("draw_box", false)->S_HELPLINE, "draw_box(x,y)");
    EXPECT_EQ(read.FUNCTIONFINDID(3, false)->S_HELPLINE, "second");
    EXPECT_EQ(read.FUNCTIONFINDID(1, false), nullptr);
    EXPECT_NE(read.CONSTANTFINDNAME("draw_max", false), nullptr);
    std::vector<std::string> names;
    read.FUNCTIONNAMES(false, names);
    EXPECT_EQ(names, (std::vector<std::string>{"draw_box", "redraw", "draw_box"}));
    EXPECT_EQ(read.GETUSES(0), "");
    EXPECT_EQ(read.GETINCLUDES(2), nullptr);
}

TEST(ExtensionClass, SeventeenArgumentTypesTravelButSixteenAreOffered)
{
    CExtensionPackage w = packageWith("t", {1});
    CExtensionFunction& f = *w.GETINCLUDES(0)->GETFUNCTION(0);
    for (int i = 0; i <= EXT_ARG_MAX; ++i) f.S_ARGTYPE[std::size_t(i)] = 1;
    f.SETARGTYPE(16, 2);
    f.SETARGTYPE(-1, 2);
    CExtensionPackage p;
    std::int32_t ids = 0;
    ASSERT_TRUE(readBack(recordOf(w), p, ids));
    const CExtensionFunction& r = *p.GETINCLUDES(0)->GETFUNCTION(0);
    EXPECT_EQ(r.S_ARGTYPE[16], 1);
    EXPECT_EQ(r.GETARGTYPE(16), 2);
    EXPECT_EQ(r.GETARGTYPE(15), 1);
}

TEST(ExtensionClass, AssignCopiesDeeply)
{
    CExtensionPackage a = packageWith("a", {2});
    CExtensionPackage b;
    b.ASSIGN(a);
    a.GETINCLUDES(0)->GETFUNCTION(0)->S_NAME = "changed";
    EXPECT_EQ(b.GETINCLUDES(0)->GETFUNCTION(0)->S_NAME, "a_f0");
    b.SETCINCLUDES(-3);
    EXPECT_EQ(b.S_CINCLUDES(), 0);
}

TEST(ExtensionClass, GameRecordIsWhatTheRunnerReads)
{
    testing_support::CScratchFolder scratch;
    testing_support::CScopedEditorDialogs editor;
    testing_support::CScopedDialogs dialogs;
    editor.system().folder = scratch.path() + "/";
    CExtensionPackage p = packageWith("game", {1, 0});
    p.S_FOLDER = "gamefolder";
    p.S_DESCRIPTION = "not for the game";
    p.SETCUSES(1);
    p.SETUSES(0, "other");
    CExtensionFile& lib = *p.GETINCLUDES(1);
    lib.S_KIND = EXT_KIND_LIB;
    lib.S_FILENAME = "game1.lib";
    CExtensionFile& other = *p.GETINCLUDES(0);
    other.S_KIND = 4;
    other.S_INIT = "start";
    other.GETFUNCTION(0)->S_ID = 41;
    other.GETFUNCTION(0)->S_ARGCOUNT = 2;
    other.SETCCONSTANTS(1);
    other.GETCONSTANT(0)->S_NAME = "c";
    other.GETCONSTANT(0)->S_VALUE = "12";

    common::CStream out;
    EXPECT_FALSE(p.SAVETOEXESTREAM(out));
    ASSERT_EQ(dialogs->calls.size(), 1u);
    EXPECT_EQ(dialogs->calls[0].text, "Failed to locate extension data file: game.dat");

    // The data file as the installer writes it: a seed, then the scrambled blocks.
    std::filesystem::create_directories(scratch / "extensions");
    common::CStream data;
    data.WRITEINTEGER(99);
    common::CStream content(std::vector<std::uint8_t>{'h', 'e', 'y'});
    data.WRITESTREAMC(content);
    data.ENCRYPT(99, 5, 0);
    ASSERT_TRUE(data.saveToFile(scratch / "extensions/game.dat"));

    common::CStream record;
    ASSERT_TRUE(p.SAVETOEXESTREAM(record));
    const std::vector<std::uint8_t>& bytes = record.bytes();
    const std::vector<std::uint8_t>& dat = data.bytes();
    ASSERT_GE(bytes.size(), dat.size() + 4);
    EXPECT_TRUE(std::equal(dat.begin(), dat.end(), bytes.end() - std::ptrdiff_t(dat.size())));
    common::CStream length(std::vector<std::uint8_t>(bytes.end() - std::ptrdiff_t(dat.size()) - 4, bytes.end()));
    EXPECT_EQ(length.READINTEGER(), std::int32_t(dat.size()));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("not for the game"), std::string::npos);
    EXPECT_EQ(text.find("other"), std::string::npos);

    testing_support::RRunnerExtension r;
    ASSERT_TRUE(testing_support::readRunnerExtension(bytes, r));
    EXPECT_EQ(r.name, "game");
    EXPECT_EQ(r.folder, "gamefolder");
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0].init, "start");
    ASSERT_EQ(r.files[0].functions.size(), 1u);
    EXPECT_EQ(r.files[0].functions[0].id, 41);
    EXPECT_EQ(r.files[0].functions[0].argCount, 2);
    EXPECT_EQ(r.files[0].constants, (std::vector<std::pair<std::string, std::string>>{{"c", "12"}}));
    EXPECT_EQ(r.files[0].unpacked, (std::vector<std::uint8_t>{'h', 'e', 'y'}));
    EXPECT_EQ(r.files[1].kind, EXT_KIND_LIB);
}
