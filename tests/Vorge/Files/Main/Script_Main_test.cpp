// Script_Main_test.cpp: script text files: import into the tree and export from it, with
// the odd files users bring.
#include "Main/Script_Main.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/EditorTree.h"
#include "support/ScratchFolder.h"

using namespace vorge;

namespace {

// Each test writes a file byte for byte into a scratch folder, imports it into an empty tree and
// compares the scripts that result, or exports the tree and compares the bytes. Message boxes are
// recorded in boxes->calls, so a test can check what the user would be told.
class ScriptFiles : public testing_support::CEmptyTree {
protected:
    std::string fileOf(const std::string& name, const std::string& text)
    {
        const std::string path = folder / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned. Binary mode keeps \r and \n as the case spells
        // them.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Name and text of every script under a node, in tree order.
    static std::vector<std::string> scriptsUnder(const RTreeNode* node)
    {
        std::vector<std::string> out;
        for (const auto& child : node->children) {
            // Groups are skipped, not entered, so a caller passes the group itself to see the
            // scripts in it.
            if (RESOURCETREE_TYPE(child.get()) == RTYPE_ITEM) {
                const std::int32_t i = RESOURCETREE_INDEX(child.get());
                out.push_back(SCRIPT_NAME(i) + "=" + SCRIPT_DATA(i)->S_TEXT);
            }
        }
        return out;
    }

    testing_support::CScratchFolder folder;
};

}  // namespace

TEST_F(ScriptFiles, ExportedScriptsImportBackEqual)
{
    RTreeNode* node = RESOURCETREE_ADD(SCRIPTROOT, RTYPE_ITEM, KIND_SCRIPT);
    RESOURCETREE_CHANGENAME(node, "a");
    SCRIPT_DATA(RESOURCETREE_INDEX(node))->S_TEXT = "l1\nl2";
    const std::string path = folder / "one.vll";
    ASSERT_TRUE(SCRIPT_EXPORT(path));
    // Export puts a define line before the text and a line end after it; import takes both off
    // again, so "l1\nl2" comes back without a trailing line end.
    EXPECT_EQ(read(path), "#define a\nl1\nl2\n");

    reset();
    ASSERT_TRUE(SCRIPT_IMPORT(path));
    EXPECT_EQ(scriptsUnder(SCRIPTROOT), (std::vector<std::string>{"a=l1\nl2"}));
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ScriptFiles, TwoOrMoreGoIntoAGroupNamedAfterTheFile)
{
    // Text before the first define is dropped, and the blanks and tab around "first" are not part
    // of the name.
    ASSERT_TRUE(SCRIPT_IMPORT(fileOf("tools.vll", "ignored\n#define  first \t\nx\n#define second\ny\n")));
    ASSERT_EQ(SCRIPTROOT->children.size(), 1u);
    const RTreeNode* group = SCRIPTROOT->children[0].get();
    EXPECT_EQ(RESOURCETREE_TYPE(group), RTYPE_GROUP);
    EXPECT_EQ(group->caption, "tools");
    EXPECT_EQ(scriptsUnder(group), (std::vector<std::string>{"first=x", "second=y"}));

    // The group exports with its sub-groups in tree order; a hole writes nothing.
    RTreeNode* inner = RESOURCETREE_ADDGROUP(SCRIPTROOT->children[0].get(), "inner");
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(inner, RTYPE_ITEM, KIND_SCRIPT), "third");
    const std::string out = folder / "out.vll";
    ASSERT_TRUE(SCRIPT_EXPORT_GROUP(out, SCRIPTROOT->children[0].get()));
    // The script "third" has no text, so its define is followed by one empty line.
    EXPECT_EQ(read(out), "#define first\nx\n#define second\ny\n#define third\n\n");
    SCRIPT_DELETE(0);
    ASSERT_TRUE(SCRIPT_EXPORT_GROUP(out, SCRIPTROOT->children[0].get()));
    EXPECT_EQ(read(out), "#define second\ny\n#define third\n\n");
}

TEST_F(ScriptFiles, OddFiles)
{
    using namespace std::string_literals;
    struct Case { const char* what; std::string text; std::vector<std::string> scripts; };
    // In the third case the two empty lines after the define go, but the line holding a blank
    // counts as text. The file's last line end is then dropped, which leaves " \nz\n".
    const Case cases[] = {
        {"mixed line ends", "#define m\r\na\rb\nc\r\n", {"m=a\nb\nc"}},
        {"a blank before the word or a capital starts nothing", "#define k\n #define x\n#Define y\n",
         {"k= #define x\n#Define y"}},
        {"empty lines after the define go, later ones stay", "#define e\n\n\n \nz\n\n", {"e= \nz\n"}},
        {"a define on the last line makes none", "#define p\nq\n#define last", {"p=q"}},
        {"tabs and bytes past ASCII are text", "#define b\n\tx = \"\xc3\xa9\xff\";"s, {"b=\tx = \"\xc3\xa9\xff\";"s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        ASSERT_TRUE(SCRIPT_IMPORT(fileOf("odd.vll", c.text)));
        const RTreeNode* parent = SCRIPTROOT;
        // A single script lands directly under the root and several land in a group, so the
        // comparison looks wherever the import put them.
        if (!parent->children.empty() && RESOURCETREE_TYPE(parent->children[0].get()) == RTYPE_GROUP)
            parent = parent->children[0].get();
        EXPECT_EQ(scriptsUnder(parent), c.scripts);
    }
}

// A file with control characters other than tabs and line ends is no script text: it is
// refused whole, named in the message, and nothing of it is imported.
TEST_F(ScriptFiles, AFileThatIsNotTextIsRefusedWhole)
{
    using namespace std::string_literals;
    std::string random;
    // The fixed seed gives the same 4096 bytes in every run.
    std::mt19937 bytes(82);
    for (int i = 0; i < 4096; ++i) random += static_cast<char>(bytes() & 0xFF);
    struct Case { const char* what; std::string text; };
    // The s suffix on the NUL case keeps the whole literal; as a plain C string it would end at
    // "y" and be ordinary text.
    const Case cases[] = {
        {"random bytes after a define", "#define scr_bin\n" + random},
        {"a NUL in the second of two scripts", "#define a\nx = 1;\n#define b\ny\0z\n"s},
        {"an escape sequence", "#define a\n\x1b[31mx\n"},
        {"a delete", "#define a\nx\x7f\n"},
        {"a control character before the first define", "\x01\n#define a\nx\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        boxes->calls.clear();
        const std::string path = fileOf("bin.vll", c.text);
        // A refused file still returns true: false is for a path that cannot be read, as the last
        // test shows.
        EXPECT_TRUE(SCRIPT_IMPORT(path));
        EXPECT_EQ(SCRIPT_NUMBER(), 0);
        EXPECT_TRUE(SCRIPTROOT->children.empty());
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].text, "The file is not a text file; no script was imported from it.\n" + path);
        EXPECT_EQ(boxes->calls[0].kind, common::TDialogKind::Error);
    }
}

TEST_F(ScriptFiles, FilesWithoutScriptsAndFilesThatCannotBeUsed)
{
    // A blank between # and define makes the line plain text, so this file holds no script.
    ASSERT_TRUE(SCRIPT_IMPORT(fileOf("none.vll", "x = 1;\n# define y\n")));
    EXPECT_EQ(SCRIPT_NUMBER(), 0);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text, "File contains no scripts.");
    EXPECT_FALSE(SCRIPT_IMPORT(folder / "missing.vll"));
    EXPECT_FALSE(SCRIPT_IMPORT(folder.path()));
    EXPECT_FALSE(SCRIPT_EXPORT(folder / "no/such/folder/out.vll"));
}
