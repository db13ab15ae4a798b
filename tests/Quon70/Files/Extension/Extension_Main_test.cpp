// Extension packages: records, the scrambled data block, written files and script sections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "Extension/Extension_Main.h"
#include "Quon70/Files/Code/Exec_TestTools.h"
#include "Global/Run_Global.h"
#include "Extension/Support_DLL.h"
#include "GameWriter/GameWriter.h"
#include "Support/Support_File.h"
#include "support/FileText.h"
#include "support/Kept.h"
#include "support/LogCapture.h"
#include "support/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using namespace quon;
using gamewriter::Bytes;
using gamewriter::RExtFile;
using gamewriter::RExtFunction;
using gamewriter::RExtPackage;

// A literal arrives here as a std::string, so its text ends at the first zero byte; carriage
// returns and line feeds pass through untouched.
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Goes the way a game file does: each package becomes a record, the records become a counted list
// under version 700, and EXTENSION_LOAD reads that list from the start. The result is the loader's
// own, so callers can expect a refusal as well.
bool loadPackages(const std::vector<RExtPackage>& packages)
{
    std::vector<Bytes> records;
    for (const RExtPackage& p : packages) records.push_back(gamewriter::ExtensionPackageRecord(p));
    common::CStream s(gamewriter::CountedList(700, records));
    return EXTENSION_LOAD(s);
}

class ExtensionTest : public ::testing::Test {
protected:
    // The loaded packages are global and would outlive the fixture. TearDown runs before the
    // members are destroyed, so they are dropped while the temporary folder scope still stands.
    void TearDown() override { EXTENSION_INIT(); }
    common::CTempFolderScope temp;
};

TEST_F(ExtensionTest, PackageRoundTripsAndWritesItsFiles)
{
    // Three values here are not read back as written: the blanks around the name are trimmed, the
    // blank external name gives way to the script name, and the return type 9 is read as a real.
    RExtFunction f1{.name = "  ext_add ", .extName = "  ", .id = 3, .argCount = 2, .returnType = 9};
    f1.argTypes[0] = 1;
    // Five arguments, all declared as strings. Such a long list is read back as reals, while the
    // two arguments of f1 keep their declared string type.
    RExtFunction f5{.name = "five", .extName = "five_impl", .kind = 12, .id = 7, .argCount = 5};
    f5.argTypes.fill(1);
    RExtPackage p{.name = "Pack", .folder = "temp42", .seed = 98765};
    // One file of each kind. Kinds 1 and 4 must appear on disk, kinds 2 and 3 must not. The script
    // file mixes both line endings, puts a junk line before its first section and follows "sect"
    // with another section, so the text expected for "sect" is just its two lines.
    p.files = {
        RExtFile{.fileName = "lib.so", .kind = 1, .init = "ext_add", .functions = {f1, f5}, .bytes = bytesOf("ELF")},
        RExtFile{.fileName = "actions.lib", .kind = 3, .bytes = bytesOf("never stored")},
        RExtFile{.fileName = "readme.txt", .kind = 4, .constants = {{.name = "C1", .value = "12"}}, .bytes = bytesOf("hi")},
        RExtFile{.fileName = "s.vll", .kind = 2,
                 .functions = {RExtFunction{.name = "sf", .extName = "sect", .id = 9}},
                 .bytes = bytesOf("junk\r#define sect \r\nline1\r\nline2\r#define other\rx\r")},
    };
    ASSERT_TRUE(loadPackages({p}));
    ASSERT_EQ(EXTENSION_NUMBER(), 1);
    const CExtensionPackage* pkg = EXTENSION_DATA(0);
    EXPECT_EQ(pkg->S_NAME, "Pack");
    // Stops the test here if the count is wrong, because S_INCLUDES[2] is indexed below without a
    // further check.
    ASSERT_EQ(pkg->S_CINCLUDES(), 4);
    EXPECT_EQ(pkg->FOLDER(), common::FILE_TEMPDIR() + "/temp42");
    EXPECT_EQ(testing_support::readFileText(pkg->FOLDER() + "/lib.so"), "ELF");
    EXPECT_EQ(testing_support::readFileText(pkg->FOLDER() + "/readme.txt"), "hi");
    EXPECT_FALSE(fs::exists(pkg->FOLDER() + "/actions.lib"));
    EXPECT_FALSE(fs::exists(pkg->FOLDER() + "/s.vll"));

    const CExtensionFunction* add = pkg->FUNCTIONFINDNAME("ext_add");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->S_EXTNAME, "ext_add");  // blank external name takes the script name
    EXPECT_EQ(add->GETARGTYPE(0), EXT_ARG_STRING);
    EXPECT_EQ(add->GETARGTYPE(16), EXT_ARG_REAL);
    EXPECT_EQ(add->S_RETURNTYPE, EXT_ARG_REAL);
    const CExtensionFunction* five = pkg->FUNCTIONFINDID(7);
    ASSERT_NE(five, nullptr);
    // The bound is inclusive: the slot at EXT_ARG_MAX has to be a real too, not just the five that
    // are in use.
    for (int i = 0; i <= EXT_ARG_MAX; ++i) EXPECT_EQ(five->S_ARGTYPE[std::size_t(i)], EXT_ARG_REAL);
    EXPECT_EQ(pkg->S_INCLUDES[2]->S_CONSTANTS[0]->S_VALUE, "12");
    // The section is found by the external name "sect", while the function is looked up by its
    // script name "sf". The lines are joined by \r\n whatever ended them in the file, and nothing
    // follows the last one.
    EXPECT_EQ(pkg->FUNCTIONFINDNAME("sf")->S_SCRIPT, "line1\r\nline2");

    EXPECT_EQ(EXTENSION_FUNCTION_GETARGUMENTS(3), 2);
    // An unknown id answers -100. It cannot answer -1, since that is a declared argument count
    // which a function may really have, as "slots" does further down.
    EXPECT_EQ(EXTENSION_FUNCTION_GETARGUMENTS(4), -100);
    EXPECT_EQ(EXTENSION_FUNCTION_GETNAME(9), "sf");
    EXPECT_EQ(EXTENSION_FUNCTION_GETNAME(4), "");
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("ext_add"), 3);
    // Ids are found by script name alone; "five_impl" is the external name of a function that
    // exists, and still finds nothing.
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("five_impl"), -1);
}

TEST_F(ExtensionTest, ScriptSectionsFollowLineRules)
{
    struct Case {
        const char* text;
        const char* sect;  // the text of section "a"
    };
    // A line counts once a \r ends it, so "lost" is dropped. Blanks around the section name are
    // ignored and the blank after #define may be missing. A header directly after another leaves
    // the first section empty, and of two sections with the same name the later one wins.
    const Case cases[] = {
        {"#define a\rone\rtwo\r", "one\r\ntwo"},
        {"#define a\rone\rlost", "one"},
        {"skip\r#define  a \r\none\r\n", "one"},
        {"#define a\r#define b\rx\r", ""},
        {"#define a\rfirst\r#define a\rsecond\r", "second"},
        {"#definea\rglued\r", "glued"},
        {"no sections\r", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CExtensionFile file;
        file.S_KIND = EXT_KIND_VLL;
        file.S_FUNCTIONS.push_back(std::make_unique<CExtensionFunction>());
        file.S_FUNCTIONS[0]->S_EXTNAME = "a";
        // A leftover value, so that the rows expecting an empty text prove that the script was
        // cleared and not merely left alone.
        file.S_FUNCTIONS[0]->S_SCRIPT = "old";
        file.CREATESCRIPTS(common::CStream(bytesOf(c.text)));
        EXPECT_EQ(file.S_FUNCTIONS[0]->S_SCRIPT, c.sect);
    }
    // For a file of the library kind the text is not searched, even though it holds a matching
    // section; the old script is still cleared.
    CExtensionFile other;
    other.S_KIND = EXT_KIND_DLL;
    other.S_FUNCTIONS.push_back(std::make_unique<CExtensionFunction>());
    other.S_FUNCTIONS[0]->S_EXTNAME = "a";
    other.S_FUNCTIONS[0]->S_SCRIPT = "old";
    other.CREATESCRIPTS(common::CStream(bytesOf("#define a\rx\r")));
    EXPECT_EQ(other.S_FUNCTIONS[0]->S_SCRIPT, "");
}

TEST_F(ExtensionTest, RejectedPackagesShowTheBox)
{
    struct Case {
        const char* what;
        RExtPackage package;
    };
    // Each row sets one bad value, or one inside a nested file, function or constant, and leaves
    // the remaining fields at their defaults. A refusal therefore points to that value.
    const Case cases[] = {
        {"package version", RExtPackage{.version = 701}},
        {"file version", RExtPackage{.files = {RExtFile{.version = 1}}}},
        {"function version", RExtPackage{.files = {RExtFile{.functions = {RExtFunction{.version = 2}}}}}},
        {"constant version", RExtPackage{.files = {RExtFile{.constants = {{.version = 3}}}}}},
        {"folder leaves the temporary folder", RExtPackage{.folder = "../x"}},
        {"file name with a folder", RExtPackage{.files = {RExtFile{.fileName = "a/b", .kind = 4}}}},
        {"negative function id", RExtPackage{.files = {RExtFile{.functions = {RExtFunction{.id = -1}}}}}},
        {"function id above a million",
         RExtPackage{.files = {RExtFile{.functions = {RExtFunction{.id = 1000001}}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew in each round, so the count of calls below belongs to one load only.
        testing_support::CScopedDialogs dialogs;
        // The good package stands first, so the loader has already accepted one when it meets the
        // bad one, and the whole load must still answer false.
        EXPECT_FALSE(loadPackages({RExtPackage{.name = "ok"}, c.package}));
        // Exactly one box for each failed load; the assertion also guards the access to calls[0].
        ASSERT_EQ(dialogs->calls.size(), 1u);
        EXPECT_EQ(dialogs->calls[0].text, "Error in loading extension packages.");
    }
    // The list is empty, so nothing but its version can be the reason for the refusal.
    common::CStream wrong(gamewriter::CountedList(600, {}));
    EXPECT_FALSE(EXTENSION_LOAD(wrong));
}

TEST_F(ExtensionTest, DamagedCountsAndBlocksFailTheStream)
{
    common::CStream s;
    s.WRITEINTEGER(700);
    // The largest positive 32-bit count with no record behind it. The load has to end at the
    // missing data and leave the stream marked as failed.
    s.WRITEINTEGER(0x7fffffff);
    // Writing leaves the position at the end; without the rewind the loader would not see the
    // version and the count.
    s.setPosition(0);
    EXPECT_FALSE(EXTENSION_LOAD(s));
    EXPECT_TRUE(s.failed());

    // The data block ends before the file's compressed block.
    Bytes record = gamewriter::ExtensionPackageRecord(RExtPackage{.files = {RExtFile{.fileName = "f", .bytes = {1}}}});
    // The file's block stands at the end of the record and the record is the last in the list, so
    // the three missing bytes cannot be made up from data that follows.
    record.resize(record.size() - 3);
    common::CStream cut(gamewriter::CountedList(700, {record}));
    EXPECT_FALSE(EXTENSION_LOAD(cut));
    EXPECT_TRUE(cut.failed());
}

// The bytes of the library built with the tests, as a package carries them.
Bytes libraryBytes()
{
    // Binary mode keeps the bytes exact. If the file cannot be opened the result is empty, and the
    // tests that call into the library then fail on their results.
    std::ifstream in(VELMORA_EXTERNAL_LIBRARY, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A package with a library file and a script file. The library counts its
// initialisation and finalisation runs in ext_bump.
RExtPackage gamePackage(Bytes library)
{
    // Where no external name is given, the script name is also the one looked up in the library,
    // so it has to match the exported name exactly.
    RExtFunction add{.name = "ext_add", .kind = 12, .id = 0, .argCount = 2};
    RExtFunction greet{.name = "greet", .extName = "ext_greet", .id = 5, .argCount = 1, .returnType = 1};
    greet.argTypes[0] = 1;
    // Declared with string arguments, defined with reals.
    RExtFunction five{.name = "w5", .extName = "ext_weighted5", .id = 2, .argCount = 5};
    // This works because loading turns the types of a five-argument function into reals. Passed on
    // as strings they would be refused, since DLL_DEFINE takes no string among five arguments.
    five.argTypes.fill(1);
    RExtFunction bump{.name = "ext_bump", .id = 3};
    RExtFunction bumps{.name = "ext_bumps", .id = 4};
    // An argument count of -1 lets scripts pass a varying number: the tests call it with two
    // arguments and with one.
    RExtFunction slots{.name = "slots", .id = 7, .argCount = -1};
    // The script file below has no section of this name, so the function exists but has no code.
    RExtFunction empty{.name = "empty", .id = 8};
    // The initialisation and finalisation names refer to a function in the same file. The constant
    // is an expression, not a number, and gives 10 when a script uses it. The script writes
    // argument3 on purpose, to show whether the caller's slot survives.
    return RExtPackage{
        .name = "Lib",
        .folder = "temp7",
        .files = {RExtFile{.fileName = "lib.so", .kind = 1, .init = "ext_bump", .final = "ext_bump",
                           .functions = {add, greet, five, bump, bumps},
                           .constants = {{.name = "LIB_TEN", .value = "5 * 2"}}, .bytes = std::move(library)},
                  RExtFile{.fileName = "s.vll", .kind = 2, .functions = {slots, empty},
                           .bytes = bytesOf("#define slots\r"
                                            "argument3 = 'inside'\r"
                                            "return string(argument0 + argument1 + argument2 + argument15)\r")}}};
}

// Packages prepared in a small game: scripts call their functions by name.
class PackageCallTest : public test::ExecTest {
protected:
    // Packages go first, then the library handles, and the base class cleans up last, after all
    // that was built on top of it.
    void TearDown() override
    {
        EXTENSION_INIT();
        DLL_END();
        test::ExecTest::TearDown();
    }
    // A new game: the libraries of the last one are released before its files are
    // written again.
    bool prepareWith(const std::vector<RExtPackage>& packages)
    {
        DLL_END();
        // Loading writes the files that preparation then opens and compiles, so preparation is
        // reached only after a successful load.
        return loadPackages(packages) && EXTENSION_PREPARE();
    }
    common::CTempFolderScope temp;
    testing_support::Kept<bool> secure{SECURE_MODE};
    testing_support::LogCapture log;
};

TEST_F(PackageCallTest, LibraryAndScriptFunctionsAreCalledByName)
{
    // A later package's function of the same name is not reached.
    RExtPackage later{.name = "Later", .folder = "temp8",
                      .files = {RExtFile{.fileName = "l.vll", .kind = 2,
                                         .functions = {{.name = "greet", .id = 9, .argCount = 1}},
                                         .bytes = bytesOf("#define greet\rreturn 'later'\r")}}};
    ASSERT_TRUE(prepareWith({gamePackage(libraryBytes()), later}));
    EXPECT_EQ(run("return LIB_TEN"), "ok:10");
    EXPECT_EQ(run("return ext_add(1.5, 2)"), "ok:3.5");
    EXPECT_EQ(run("return greet('there')"), "ok:'hi there'");
    // With every argument 1 the weights add up to 1 + 2 + 3 + 4 + 5 = 15, which shows that all
    // five arrived as reals.
    EXPECT_EQ(run("return w5(1, 1, 1, 1, 1)"), "ok:15");
    // Far fewer than 999 functions are loaded, so this number belongs to none of them and gets the
    // same -100 as an unknown id.
    EXPECT_EQ(FUNCTION_GETARGUMENTS(FIRST_EXTENSION_ID + 999), -100);
    // rfind with position 0 tests for a prefix. The unknown name is already refused when the
    // script is compiled, not when it runs.
    EXPECT_EQ(run("return no_such_function(1)").rfind("compile:", 0), 0u);

    // Slots 2 to 15 read 0 inside; the caller's slots come back unchanged.
    ARGUMENT_TOUCH(3);
    // The call below passes two arguments, so slots 2 and 3 hold values of the caller. If they
    // leaked in, the sum would not be 1 + 2 + 0 + 0 = 3; if they were not restored, slot 3 would
    // read 'inside'.
    ARGUMENT[2] = RValue::string("caller");
    ARGUMENT[3] = RValue::real(33);
    EXPECT_EQ(run("return slots(1, 2)"), "ok:'3'");
    EXPECT_EQ(ARGUMENT[2].STR.view(), "caller");
    EXPECT_EQ(ARGUMENT[3].VAL, 33);
    // A script function without a section has no code: the call fails.
    EXPECT_EQ(run("return empty()").rfind("error:", 0), 0u);
}

TEST_F(PackageCallTest, InitialisationAndFinalisationRunUnlessSecure)
{
    ASSERT_TRUE(prepareWith({gamePackage(libraryBytes())}));
    // The counter lives in the library and starts at 0 when it is loaded. Initialisation makes it
    // 1 and finalisation 2, while ext_bumps reads it without changing it.
    EXPECT_TRUE(EXTENSION_INITIALIZE());
    EXPECT_EQ(run("return ext_bumps()"), "ok:1");
    EXPECT_TRUE(EXTENSION_FINALIZE());
    EXPECT_EQ(run("return ext_bumps()"), "ok:2");

    SECURE_MODE = true;
    EXPECT_FALSE(EXTENSION_INITIALIZE());
    EXPECT_FALSE(EXTENSION_FINALIZE());
    EXPECT_EQ(run("return ext_add(1, 2)"), "error:In secure mode you cannot use extension packages.");
    SECURE_MODE = false;
    // Still 2: the refused initialisation and finalisation did not reach the library.
    EXPECT_EQ(run("return ext_bumps()"), "ok:2");

    // A file without the function it names for initialisation stops the run.
    RExtPackage p = gamePackage(libraryBytes());
    // Preparation does not look at this name, so it still succeeds; the missing function shows
    // only when initialisation is asked for.
    p.files[0].init = "missing";
    ASSERT_TRUE(prepareWith({p}));
    EXPECT_FALSE(EXTENSION_INITIALIZE());
}

TEST_F(PackageCallTest, AFileThatIsNoLibraryLeavesItsFunctionsUnbound)
{
    // The file is written and cannot be opened as a library, yet preparation succeeds. Calls then
    // answer the real 0, even for greet, which is declared to return a string.
    ASSERT_TRUE(prepareWith({gamePackage(bytesOf("not a library"))}));
    EXPECT_EQ(run("return ext_add(1, 2)"), "ok:0");
    EXPECT_EQ(run("return greet('x')"), "ok:0");
    EXPECT_EQ(DLL_FUNCTION_NUMBER(), 0);

    // A script function that does not compile fails the preparation.
    RExtPackage bad{.files = {RExtFile{.fileName = "s.vll", .kind = 2, .functions = {{.name = "broken", .id = 1}},
                                       .bytes = bytesOf("#define broken\rreturn (\r")}}};
    EXPECT_FALSE(prepareWith({bad}));
}

TEST_F(PackageCallTest, DamagedSectionsThroughPreparationAndCalls)
{
    // Junk takes the place of the library, so the rounds exercise reading, preparing and calling,
    // not the library's own code.
    Bytes record = gamewriter::ExtensionPackageRecord(gamePackage(bytesOf("junk")));
    // A fixed seed, and plain remainders in place of the standard distributions, repeat the same
    // damage on each run, so a failing round can be found again.
    std::mt19937 rng(20261214);
    for (int round = 0; round < 300; ++round) {
        Bytes b = record;
        // One to four hits a round. The mask lies between 1 and 255, never 0, so each hit really
        // changes its byte.
        for (int k = 0; k < 1 + round % 4; ++k) b[rng() % b.size()] ^= std::uint8_t(1 + rng() % 255);
        // Every fifth round also cuts the record to a random shorter length, possibly to nothing.
        if (round % 5 == 0) b.resize(rng() % b.size());
        common::CStream s(gamewriter::CountedList(700, {b}));
        testing_support::CScopedDialogs dialogs;
        bool loaded = false;
        loaded = EXTENSION_LOAD(s);
        // Both outcomes are allowed, since some damage leaves a readable package. The test asks
        // only that each round gets through; results of the calls are not compared.
        if (!loaded || !EXTENSION_PREPARE()) continue;
        for (const char* code : {"return ext_add(1, 2)", "return greet('x')", "return slots(1)"}) run(code);
        EXTENSION_INITIALIZE();
        EXTENSION_FINALIZE();
        DLL_END();
    }
}

}  // namespace
