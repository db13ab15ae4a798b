// Extension packages: records, the scrambled data block, written files and script sections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Extension/Extension_Main.h"
#include "GameWriter/GameWriter.h"
#include "Support/Support_File.h"
#include "support/FileText.h"
#include "support/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using namespace quon;
using gamewriter::Bytes;
using gamewriter::RExtFile;
using gamewriter::RExtFunction;
using gamewriter::RExtPackage;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

bool loadPackages(const std::vector<RExtPackage>& packages)
{
    std::vector<Bytes> records;
    for (const RExtPackage& p : packages) records.push_back(gamewriter::ExtensionPackageRecord(p));
    common::CStream s(gamewriter::CountedList(700, records));
    return EXTENSION_LOAD(s);
}

class ExtensionTest : public ::testing::Test {
protected:
    void TearDown() override { EXTENSION_INIT(); }
    common::CTempFolderScope temp;
};

TEST_F(ExtensionTest, PackageRoundTripsAndWritesItsFiles)
{
    RExtFunction f1{.name = "  ext_add ", .extName = "  ", .id = 3, .argCount = 2, .returnType = 9};
    f1.argTypes[0] = 1;
    RExtFunction f5{.name = "five", .extName = "five_impl", .kind = 12, .id = 7, .argCount = 5};
    f5.argTypes.fill(1);
    RExtPackage p{.name = "Pack", .folder = "temp42", .seed = 98765};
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
    for (int i = 0; i <= EXT_ARG_MAX; ++i) EXPECT_EQ(five->S_ARGTYPE[std::size_t(i)], EXT_ARG_REAL);
    EXPECT_EQ(pkg->S_INCLUDES[2]->S_CONSTANTS[0]->S_VALUE, "12");
    EXPECT_EQ(pkg->FUNCTIONFINDNAME("sf")->S_SCRIPT, "line1\r\nline2");

    EXPECT_EQ(EXTENSION_FUNCTION_GETARGUMENTS(3), 2);
    EXPECT_EQ(EXTENSION_FUNCTION_GETARGUMENTS(4), -100);
    EXPECT_EQ(EXTENSION_FUNCTION_GETNAME(9), "sf");
    EXPECT_EQ(EXTENSION_FUNCTION_GETNAME(4), "");
    // Binding comes with the external calls.
    EXPECT_EQ(EXTENSION_FUNCTION_GETID("ext_add"), -1);
    EXPECT_TRUE(EXTENSION_PREPARE());
    EXPECT_TRUE(EXTENSION_INITIALIZE());
    EXPECT_TRUE(EXTENSION_FINALIZE());
}

TEST_F(ExtensionTest, ScriptSectionsFollowLineRules)
{
    struct Case {
        const char* text;
        const char* sect;  // the text of section "a"
    };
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
        file.S_FUNCTIONS[0]->S_SCRIPT = "old";
        file.CREATESCRIPTS(common::CStream(bytesOf(c.text)));
        EXPECT_EQ(file.S_FUNCTIONS[0]->S_SCRIPT, c.sect);
    }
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
    const Case cases[] = {
        {"package version", RExtPackage{.version = 701}},
        {"file version", RExtPackage{.files = {RExtFile{.version = 1}}}},
        {"function version", RExtPackage{.files = {RExtFile{.functions = {RExtFunction{.version = 2}}}}}},
        {"constant version", RExtPackage{.files = {RExtFile{.constants = {{.version = 3}}}}}},
        {"folder leaves the temporary folder", RExtPackage{.folder = "../x"}},
        {"file name with a folder", RExtPackage{.files = {RExtFile{.fileName = "a/b", .kind = 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::CScopedDialogs dialogs;
        EXPECT_FALSE(loadPackages({RExtPackage{.name = "ok"}, c.package}));
        ASSERT_EQ(dialogs->calls.size(), 1u);
        EXPECT_EQ(dialogs->calls[0].text, "Error in loading extension packages.");
    }
    common::CStream wrong(gamewriter::CountedList(600, {}));
    EXPECT_FALSE(EXTENSION_LOAD(wrong));
}

TEST_F(ExtensionTest, DamagedCountsAndBlocksRaiseReadErrors)
{
    common::CStream s;
    s.WRITEINTEGER(700);
    s.WRITEINTEGER(0x7fffffff);
    s.setPosition(0);
    EXPECT_THROW(EXTENSION_LOAD(s), common::EStreamError);

    // The data block ends before the file's compressed block.
    Bytes record = gamewriter::ExtensionPackageRecord(RExtPackage{.files = {RExtFile{.fileName = "f", .bytes = {1}}}});
    record.resize(record.size() - 3);
    common::CStream cut(gamewriter::CountedList(700, {record}));
    EXPECT_THROW(EXTENSION_LOAD(cut), common::EStreamError);
}

}  // namespace
