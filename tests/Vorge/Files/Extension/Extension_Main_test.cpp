// Extension_Main_test.cpp: the registry of installed packages (scan order and ids, the
// used set in project and game sections, the lookups), and installing and uninstalling
// packages: refused, damaged and hostile install files, overwriting, failed writes.
#include "Extension/Extension_Main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>

#include <zlib.h>

#include "Library/Library_Main.h"
#include "Support/Support_Limits.h"
#include "support/ExtensionInstallFiles.h"
#include "support/ImageRecords.h"
#include "support/RunnerReadback.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

using testing_support::bytesOf;
using testing_support::installFile;
using testing_support::packageOf;
using RFile = testing_support::RPackageFile;

// A compressed block, as an install file holds one, that inflates past any block's limit:
// zeros deflated a piece at a time, so that they never lie in memory.
std::vector<std::uint8_t> endlessBlock()
{
    const std::int64_t total = common::INFLATE_BLOCK_MAX_BYTES + (std::int64_t(1) << 20);
    std::vector<std::uint8_t> zeros(std::size_t(1) << 20), out(std::size_t(1) << 16), packed;
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    for (std::int64_t left = total; left > 0 || z.avail_in > 0;) {
        if (z.avail_in == 0) {
            z.next_in = zeros.data();
            z.avail_in = uInt(zeros.size());
            left -= std::int64_t(zeros.size());
        }
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, Z_NO_FLUSH);
        packed.insert(packed.end(), out.data(), z.next_out);
    }
    for (int rc = Z_OK; rc != Z_STREAM_END;) {
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        rc = deflate(&z, Z_FINISH);
        packed.insert(packed.end(), out.data(), z.next_out);
    }
    deflateEnd(&z);
    common::CStream block;
    block.WRITEINTEGER(std::int32_t(packed.size()));
    block.write(packed.data(), std::int64_t(packed.size()));
    return block.bytes();
}

// Every file below a folder with its bytes, by path relative to it.
std::map<std::string, std::string> treeOf(const std::string& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        common::CStream s;
        if (e.is_regular_file() && s.loadFromFile(e.path().string()))
            out[fs::relative(e.path(), folder).string()] = std::string(s.bytes().begin(), s.bytes().end());
        else if (e.is_directory())
            out[fs::relative(e.path(), folder).string() + "/"] = "";
    }
    return out;
}

// The program folder lies in a scratch folder inside another, so that a file written
// beside it would show; the registry and the table are emptied afterwards.
class Packages : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(outer / "program/extensions");
        editor.system().folder = program() + "/";
    }
    void TearDown() override
    {
        LIBRARY_CLEAR();
        EXTENSION_CLEAR();
    }
    std::string program() { return outer / "program"; }
    std::string ext(const std::string& name = "") { return program() + "/extensions/" + name; }
    void install(const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = outer / "package.vex";
        ASSERT_TRUE(common::CStream(bytes).saveToFile(path));
        EXTENSION_INSTALL_PACKAGE(path);
        fs::remove(path);
    }
    void describe(const CExtensionPackage& p) { ASSERT_TRUE(p.SAVETOFILE(ext(p.S_NAME + ".ved"))); }
    std::vector<std::string> shown()
    {
        std::vector<std::string> out;
        for (const auto& c : dialogs->calls) out.push_back(c.text);
        dialogs->calls.clear();
        return out;
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < EXTENSION_NUMBER(); ++i) out.push_back(EXTENSION_NAME(i));
        return out;
    }

    testing_support::CScratchFolder outer;
    testing_support::CScopedEditorDialogs editor;
    testing_support::CScopedDialogs dialogs;
};

const std::vector<RFile> kBoxFiles = {{"a.dll", 1, "first", {"box_a"}},
                                      {"one.lib", EXT_KIND_LIB, "LIB1"},
                                      {"b.txt", 4, "second"},
                                      {"two.lib", EXT_KIND_LIB, "LIB3"}};

}  // namespace

TEST_F(Packages, WithoutAFolderNothingIsInstalled)
{
    fs::remove_all(ext());
    EXTENSION_READ();
    EXPECT_EQ(EXTENSION_NUMBER(), 0);
    EXPECT_EQ(EXTENSION_FIND("x"), -1);
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("x"), -1);
    EXPECT_EQ(EXTENSION_FUNCTION_GETARGUMENTS(0), -100);
    EXPECT_FALSE(EXTENSION_FUNCTION_EXISTS("x"));
    EXPECT_FALSE(EXTENSION_USED(0));
    EXPECT_TRUE(EXTENSION_HIDDEN(0));
    EXPECT_EQ(EXTENSION_NAME(0), "");
    std::vector<std::string> list;
    EXTENSION_LIBFILES(list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(shown().empty());
}

TEST_F(Packages, ScanOrderFoldsLettersAndNumbersTheFunctions)
{
    describe(packageOf("b", {{"b.dll", 1, "", {"b0"}}}));
    describe(packageOf("a", {{"a.dll", 1, "", {"a0", "a1"}}}));
    describe(packageOf("C", {{"c.dll", 1, "", {"c0"}}}));
    ASSERT_TRUE(common::CStream(bytesOf("junk")).saveToFile(ext("broken.ved")));
    ASSERT_TRUE(common::CStream(bytesOf("x")).saveToFile(ext("notes.txt")));
    EXTENSION_READ();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "", "C"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Error loading extension package: broken.ved"}));
    for (std::int32_t i = 0; i < 4; ++i) EXTENSION_ADD(i);
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("a0"), 0);
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("a1"), 1);
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("b0"), 2);
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("c0"), 3);
}

TEST_F(Packages, ADescriptionNamingFilesOutsideTheFolderDoesNotLoad)
{
    CExtensionPackage p = packageOf("evil", {{"../../y", 4, ""}});
    common::CStream s;
    p.SAVETOSTREAM(s);
    ASSERT_TRUE(s.saveToFile(ext("evil.ved")));
    EXTENSION_READ();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Error loading extension package: evil.ved"}));
    EXPECT_EQ(EXTENSION_FIND("evil"), -1);
}

TEST_F(Packages, ProjectSectionKeepsTheUsedSetByName)
{
    describe(packageOf("a", {}));
    describe(packageOf("b", {}));
    EXTENSION_READ();
    common::CStream section;
    section.WRITEINTEGER(700);
    section.WRITEINTEGER(2);
    section.WRITESTRING("gone");
    section.WRITESTRING("b");
    section.setPosition(0);
    EXTENSION_CHANGED = true;
    ASSERT_TRUE(EXTENSION_LOAD(section));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Cannot find extension package: gone"}));
    EXPECT_FALSE(EXTENSION_USED(0));
    EXPECT_TRUE(EXTENSION_USED(1));
    EXPECT_FALSE(EXTENSION_CHANGED);

    common::CStream saved;
    ASSERT_TRUE(EXTENSION_SAVE(saved, false));
    common::CStream expected;
    expected.WRITEINTEGER(700);
    expected.WRITEINTEGER(1);
    expected.WRITESTRING("b");
    EXPECT_EQ(saved.bytes(), expected.bytes());

    common::CStream merged;
    merged.WRITEINTEGER(700);
    merged.WRITEINTEGER(1);
    merged.WRITESTRING("a");
    merged.setPosition(0);
    ASSERT_TRUE(EXTENSION_MERGE(merged));
    EXPECT_TRUE(EXTENSION_USED(0) && EXTENSION_USED(1));

    common::CStream wrong;
    wrong.WRITEINTEGER(701);
    wrong.setPosition(0);
    EXPECT_FALSE(EXTENSION_LOAD(wrong));
    EXTENSION_INIT();
    EXPECT_FALSE(EXTENSION_USED(0) || EXTENSION_USED(1));
}

TEST_F(Packages, GameSectionClosesOverUsesWhileTheProjectNamesTheChoice)
{
    describe(packageOf("A", {}, {"B", "A"}));
    describe(packageOf("B", {}, {"C", "missing"}));
    describe(packageOf("C", {}, {"A"}));
    describe(packageOf("D", {}));
    for (const char* name : {"A", "B", "C", "D"}) {
        common::CStream data;
        data.WRITEINTEGER(1);
        ASSERT_TRUE(data.saveToFile(ext(std::string(name) + ".dat")));
    }
    EXTENSION_READ();
    EXTENSION_ADD(EXTENSION_FIND("A"));
    common::CStream game;
    ASSERT_TRUE(EXTENSION_SAVE(game, true));
    game.setPosition(0);
    EXPECT_EQ(game.READINTEGER(), 700);
    ASSERT_EQ(game.READINTEGER(), 3);
    std::vector<std::string> written;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.READINTEGER(), 700);
        written.push_back(game.READSTRING());
        game.READSTRING();
        EXPECT_EQ(game.READINTEGER(), 0);
        EXPECT_EQ(game.READSTREAM()->size(), 4);
    }
    EXPECT_EQ(written, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Cannot find used extension package: missing",
                                                 "Cannot find used extension package: missing"}));

    common::CStream project;
    ASSERT_TRUE(EXTENSION_SAVE(project, false));
    project.setPosition(4);
    EXPECT_EQ(project.READINTEGER(), 1);
    EXPECT_EQ(project.READSTRING(), "A");

    // A data file gone missing stops the game data.
    fs::remove(ext("C.dat"));
    common::CStream broken;
    EXPECT_FALSE(EXTENSION_SAVE(broken, true));
}

TEST_F(Packages, LookupsSeeOnlyVisibleEntriesOfUsedPackages)
{
    CExtensionPackage p = packageOf("p", {{"p.dll", 1, "", {"shown", "secret"}}});
    p.S_INCLUDES[0]->S_FUNCTIONS[0]->S_ARGCOUNT = 3;
    p.S_INCLUDES[0]->S_FUNCTIONS[0]->S_HELPLINE = "shown(a,b,c)";
    p.S_INCLUDES[0]->S_FUNCTIONS[1]->S_HIDDEN = true;
    p.S_INCLUDES[0]->SETCCONSTANTS(1);
    p.S_INCLUDES[0]->S_CONSTANTS[0]->S_NAME = "p_max";
    p.S_HELPFILE = "p.chm";
    describe(p);
    describe(packageOf("q", {{"q.dll", 1, "", {"unused"}}}));
    EXTENSION_READ();
    EXTENSION_ADD(0);
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("shown"), 0);
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("secret"), -1);
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("unused"), -1);
    EXPECT_EQ(EXTENSION_FUNCTION_GETARGUMENTS(0), 3);
    EXPECT_EQ(EXTENSION_FUNCTION_GETARGUMENTS(1), -100);
    EXPECT_EQ(EXTENSION_FUNCTION_GETARGUMENTS(77), -100);
    EXPECT_TRUE(EXTENSION_CONSTANT_EXISTS("p_max"));
    EXPECT_FALSE(EXTENSION_FUNCTION_EXISTS("secret"));
    std::vector<std::string> list;
    EXTENSION_FUNCTION_NAMES(list);
    EXTENSION_CONSTANT_NAMES(list);
    EXTENSION_HELPLINES("sh", list);
    EXPECT_EQ(list, (std::vector<std::string>{"shown", "p_max", "shown(a,b,c)"}));
    std::vector<std::int32_t> helped;
    EXPECT_EQ(EXTENSION_HELPFILES(helped), 1);
    EXPECT_EQ(helped, (std::vector<std::int32_t>{0}));
}

TEST_F(Packages, InstallFilesOfAnotherKindAreRefused)
{
    const CExtensionPackage p = packageOf("box", kBoxFiles);
    struct Case { std::vector<std::uint8_t> bytes; const char* message; };
    const Case cases[] = {
        {installFile(p, kBoxFiles, {}, 1234320), "Not a valid extension package."},
        {{1, 2}, "Not a valid extension package."},
        {installFile(p, kBoxFiles, {}, 1234321, 700), "Extension package is not for this version of Velmora."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        install(c.bytes);
        EXPECT_EQ(shown(), (std::vector<std::string>{c.message}));
        EXPECT_TRUE(treeOf(ext()).empty());
    }
    // A file that cannot be read says nothing.
    EXTENSION_INSTALL_PACKAGE(outer / "none.vex");
    EXPECT_TRUE(shown().empty());
}

TEST_F(Packages, InstallUnpacksTheFilesUnderThePackagesName)
{
    install(installFile(packageOf("box", kBoxFiles), kBoxFiles, std::string("HELP")));
    EXPECT_TRUE(shown().empty());
    const std::map<std::string, std::string> files = treeOf(ext());
    std::vector<std::string> listed;
    for (const auto& [name, bytes] : files) listed.push_back(name);
    EXPECT_EQ(listed, (std::vector<std::string>{"box.chm", "box.dat", "box.ved", "box1.lib", "box3.lib"}));
    EXPECT_EQ(files.at("box1.lib"), "LIB1");
    EXPECT_EQ(files.at("box3.lib"), "LIB3");
    EXPECT_EQ(files.at("box.chm"), "HELP");

    ASSERT_EQ(EXTENSION_FIND("box"), 0);
    EXPECT_EQ(EXTENSION_HELPFILE(0), "box.chm");
    EXTENSION_ADD(0);
    std::vector<std::string> libs;
    EXTENSION_LIBFILES(libs);
    EXPECT_EQ(libs, (std::vector<std::string>{"box1.lib", "box3.lib"}));

    // The game gets the data file unchanged, and the runner unpacks the other files from it.
    common::CStream game;
    ASSERT_TRUE(EXTENSION_SAVE(game, true));
    const std::vector<std::uint8_t> record(game.bytes().begin() + 8, game.bytes().end());
    testing_support::RRunnerExtension r;
    ASSERT_TRUE(testing_support::readRunnerExtension(record, r));
    ASSERT_EQ(r.files.size(), 4u);
    EXPECT_EQ(r.files[0].unpacked, bytesOf("first"));
    EXPECT_EQ(r.files[2].unpacked, bytesOf("second"));
    EXPECT_EQ(r.files[1].fileName, "box1.lib");
    EXPECT_EQ(r.files[0].functions[0].name, "box_a");
    EXPECT_EQ(r.files[0].functions[0].id, 0);
}

TEST_F(Packages, DataFileOfLibrariesOnlyHoldsItsSeed)
{
    const std::vector<RFile> libs = {{"x.lib", EXT_KIND_LIB, "L0"}, {"y.lib", EXT_KIND_LIB, "L1"}};
    install(installFile(packageOf("solo", libs), libs, std::string("h")));
    common::CStream dat;
    ASSERT_TRUE(dat.loadFromFile(ext("solo.dat")));
    EXPECT_EQ(dat.size(), 4);
    CExtensionPackage noExtension = packageOf("bare", {});
    noExtension.S_HELPFILE = "README";
    install(installFile(noExtension, {}, std::string("h")));
    EXPECT_TRUE(fs::exists(ext("bare")));
}

TEST_F(Packages, HostileNamesWriteNothingAnywhere)
{
    const std::map<std::string, std::string> before = treeOf(outer.path());
    struct Case { CExtensionPackage package; std::vector<RFile> files; std::optional<std::string> help; };
    CExtensionPackage dotHelp = packageOf("ok", {});
    dotHelp.S_HELPFILE = "..";
    CExtensionPackage hiddenHelp = packageOf("ok", {});
    hiddenHelp.S_HELPFILE = ".profile";
    const std::vector<RFile> outside = {{"../../y", 4, "bad"}};
    const Case cases[] = {
        {packageOf("../x", {}), {}, {}},
        {packageOf("ok", outside), outside, {}},
        {packageOf(".ok", {}), {}, {}},
        {dotHelp, {}, std::string("h")},
        {hiddenHelp, {}, std::string("h")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package.S_NAME);
        install(installFile(c.package, c.files, c.help));
        EXPECT_EQ(shown(), (std::vector<std::string>{"An error occurred reading the extension package."}));
        EXPECT_EQ(treeOf(outer.path()), before);
    }
}

TEST_F(Packages, DamagedBlocksNeverCostTheInstalledPackage)
{
    install(installFile(packageOf("box", kBoxFiles), kBoxFiles));
    const std::map<std::string, std::string> before = treeOf(ext());
    std::vector<RFile> changed = kBoxFiles;
    changed[2].bytes = "new contents";
    const std::vector<std::uint8_t> whole = installFile(packageOf("box", changed), changed);

    std::vector<std::uint8_t> notZlib = whole;
    notZlib[notZlib.size() - 3] ^= 0xFF;
    notZlib[notZlib.size() - 2] ^= 0xFF;
    for (const std::vector<std::uint8_t>& bad :
         {std::vector<std::uint8_t>(whole.begin(), whole.end() - 7), notZlib}) {
        install(bad);
        EXPECT_EQ(shown(), (std::vector<std::string>{"An error occurred reading the extension package."}));
        EXPECT_EQ(treeOf(ext()), before);
    }
    // A block that would inflate without end is as damaged as a cut one.
    common::CStream endless;
    endless.WRITEINTEGER(1234321);
    endless.WRITEINTEGER(701);
    endless.WRITEINTEGER(3);
    const std::int64_t first = endless.position() + 1;
    packageOf("box", {{"big.txt", 4, ""}}).SAVETOSTREAM(endless);
    const std::vector<std::uint8_t> block = endlessBlock();
    endless.write(block.data(), std::int64_t(block.size()));
    endless.ENCRYPT(3, first, 0);
    install(endless.bytes());
    EXPECT_EQ(shown(), (std::vector<std::string>{"An error occurred reading the extension package."}));
    EXPECT_EQ(treeOf(ext()), before);

    // Answering No keeps it too; Yes replaces it.
    install(whole);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "Extension package box does already exist. Do you want to overwrite it?"}));
    EXPECT_EQ(treeOf(ext()), before);
    dialogs->answers.push_back(common::TDialogButton::Yes);
    install(whole);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(EXTENSION_NUMBER(), 1);
    EXPECT_NE(treeOf(ext()).at("box.dat"), before.at("box.dat"));
}

TEST_F(Packages, AFailedWriteTakesBackWhatTheInstallWrote)
{
    const std::vector<RFile> libs = {{"x.lib", EXT_KIND_LIB, "L0"}};
    install(installFile(packageOf("box", libs), libs));
    const std::map<std::string, std::string> before = treeOf(ext());
    // The description cannot take its place: a folder of that name is in the way.
    fs::remove(ext("box.ved"));
    fs::create_directories(ext("box.ved/keep"));
    EXTENSION_READ();
    install(installFile(packageOf("box", kBoxFiles), kBoxFiles, std::string("h")));
    EXPECT_EQ(shown(), (std::vector<std::string>{"An error occurred installing the extension package."}));
    std::map<std::string, std::string> expected = before;
    expected.erase("box.ved");
    expected["box.ved/"] = "";
    expected["box.ved/keep/"] = "";
    EXPECT_EQ(treeOf(ext()), expected);

    // With the old package installed, a failure puts it back as it was.
    fs::remove_all(ext("box.ved"));
    install(installFile(packageOf("box", libs), libs));
    fs::create_directories(ext("box.chm/keep"));
    const std::map<std::string, std::string> installed = treeOf(ext());
    dialogs->answers.push_back(common::TDialogButton::Yes);
    install(installFile(packageOf("box", kBoxFiles), kBoxFiles, std::string("h")));
    EXPECT_EQ(shown().back(), "An error occurred installing the extension package.");
    EXPECT_EQ(treeOf(ext()), installed);
    EXPECT_EQ(EXTENSION_FIND("box"), 0);
}

TEST_F(Packages, UninstallRemovesTheFourKindsAndKeepsTheUsedSetByName)
{
    install(installFile(packageOf("m", kBoxFiles), kBoxFiles, std::string("h")));
    const std::vector<RFile> none;
    install(installFile(packageOf("z", none), none));
    EXTENSION_ADD(EXTENSION_FIND("z"));
    // A package sorting first moves the others up; the used set follows the names.
    install(installFile(packageOf("a", none), none));
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "m", "z"}));
    EXPECT_TRUE(EXTENSION_USED(2));
    EXPECT_FALSE(EXTENSION_USED(0) || EXTENSION_USED(1));

    ASSERT_TRUE(common::CStream(bytesOf("x")).saveToFile(ext("other.txt")));
    EXTENSION_UNINSTALL_PACKAGE(1);
    EXTENSION_UNINSTALL_PACKAGE(7);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "z"}));
    EXPECT_TRUE(EXTENSION_USED(1));
    std::vector<std::string> left;
    for (const auto& [name, bytes] : treeOf(ext())) left.push_back(name);
    EXPECT_EQ(left, (std::vector<std::string>{"a.dat", "a.ved", "other.txt", "z.dat", "z.ved"}));
}

TEST_F(Packages, FuzzedInstallFilesStayInTheFolder)
{
    const std::vector<std::uint8_t> seed = installFile(packageOf("fz", kBoxFiles), kBoxFiles, std::string("h"));
    std::mt19937 random(5);
    for (int round = 0; round < 150; ++round) {
        install(testing_support::mutated(seed, random, round));
        shown();
        for (const auto& [name, bytes] : treeOf(outer.path()))
            EXPECT_TRUE(name.rfind("program/", 0) == 0 || name == "program/") << name;
        for (std::int32_t i = EXTENSION_NUMBER() - 1; i >= 0; --i) EXTENSION_UNINSTALL_PACKAGE(i);
    }
}
