// Code_Help_test.cpp: the function help: the help file as it is loaded, the lines for a
// word with the packages' lines among them, the word at the caret and the name a line
// gives.
#include "Code/Code_Help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Extension/Extension_Main.h"
#include "support/CodeGame.h"
#include "support/Kept.h"
#include "support/ScratchFolder.h"

using namespace vorge;

namespace {

class FunctionHelp : public testing_support::CCodeGame {
protected:
    testing_support::Kept<std::optional<std::vector<std::string>>> kept{HELP_FUNCTION_NAMES};
};

TEST_F(FunctionHelp, LoadingDropsEmptyAndCommentLinesTrimsAndSortsIgnoringCase)
{
    CODE_HELP_LOAD("  b_x(a) \r\n\r\n#c\n/d\rA_y()\n \t \n  # e\nc_z()");
    EXPECT_EQ(HELP_FUNCTION_NAMES, (std::vector<std::string>{"A_y()", "b_x(a)", "c_z()"}));

    // Very long lines, NUL bytes and bytes above 127 are kept as they are.
    const std::string longLine = "long_" + std::string(100000, 'x') + "()";
    CODE_HELP_LOAD(longLine + "\n" + std::string("nul_\0(x)", 8) + "\n\xFF\xFE\n");
    ASSERT_TRUE(HELP_FUNCTION_NAMES);
    ASSERT_EQ(HELP_FUNCTION_NAMES->size(), 3u);
    EXPECT_TRUE((*HELP_FUNCTION_NAMES)[0] == longLine);
    EXPECT_EQ((*HELP_FUNCTION_NAMES)[1], std::string("nul_\0(x)", 8));
    EXPECT_EQ((*HELP_FUNCTION_NAMES)[2], "\xFF\xFE");

    CODE_HELP_LOAD("");
    EXPECT_EQ(HELP_FUNCTION_NAMES, std::vector<std::string>{});
}

TEST_F(FunctionHelp, TheFileBesideTheProgramIsReadAndAMissingOneLeavesTheListEmpty)
{
    testing_support::CScratchFolder folder;
    editor.system().folder = folder.path() + "/";
    CODE_HELP_LOAD("old()");
    CODE_HELP_INIT();
    EXPECT_EQ(HELP_FUNCTION_NAMES, std::vector<std::string>{});

    std::ofstream(folder / "fnames", std::ios::binary) << "  b_x(a) \n\n#c\n/d\nA_y()\n";
    CODE_HELP_INIT();
    EXPECT_EQ(HELP_FUNCTION_NAMES, (std::vector<std::string>{"A_y()", "b_x(a)"}));
}

// A fresh editor has not read the file; the first code window that asks for lines reads
// it, once: a later change of the file shows in no later question.
TEST_F(FunctionHelp, TheFirstQuestionReadsTheFileAndNoneAfterIt)
{
    testing_support::CScratchFolder folder;
    editor.system().folder = folder.path() + "/";
    std::ofstream(folder / "fnames", std::ios::binary) << "move_to(x, y)\nmotion_set(dir, speed)\ndraw_text(x, y, s)\n";
    HELP_FUNCTION_NAMES.reset();

    std::vector<std::string> lines;
    ASSERT_TRUE(CODE_HELP_FUNCTIONS("mo", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"motion_set(dir, speed)", "move_to(x, y)"}));
    EXPECT_EQ(HELP_FUNCTION_NAMES->size(), 3u);

    std::ofstream(folder / "fnames", std::ios::binary) << "mouse_x()\n";
    ASSERT_TRUE(CODE_HELP_FUNCTIONS("mo", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"motion_set(dir, speed)", "move_to(x, y)"}));

    // Without the file the first question finds the packages' lines alone.
    std::filesystem::remove(folder / "fnames");
    HELP_FUNCTION_NAMES.reset();
    EXPECT_FALSE(CODE_HELP_FUNCTIONS("mo", lines));
    EXPECT_EQ(HELP_FUNCTION_NAMES, std::vector<std::string>{});
}

TEST_F(FunctionHelp, APrefixGivesTheBuiltInAndThePackagesLinesSorted)
{
    ITEMS[0]->S_INCLUDES[0]->S_FUNCTIONS[0]->S_HELPLINE = "ext_two(a, b)";
    ITEMS[0]->S_INCLUDES[0]->S_FUNCTIONS[1]->S_HELPLINE = "ext_any(...)";
    CODE_HELP_LOAD("ext_zeta(x)\nExt_upper()\nmove_to(x, y)\next_alpha()");
    std::vector<std::string> lines{"stale"};
    ASSERT_TRUE(CODE_HELP_FUNCTIONS("ext_", lines));
    // Letter case counts in the prefix; the package's constant comes as "#" + name.
    EXPECT_EQ(lines, (std::vector<std::string>{"#ext_const", "ext_alpha()", "ext_any(...)", "ext_two(a, b)", "ext_zeta(x)"}));

    EXPECT_FALSE(CODE_HELP_FUNCTIONS("nothing", lines));
    EXPECT_TRUE(lines.empty());

    // Without the file only the packages' lines come.
    CODE_HELP_LOAD("");
    ASSERT_TRUE(CODE_HELP_FUNCTIONS("ext_t", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"ext_two(a, b)"}));
}

TEST_F(FunctionHelp, TheWordAtTheCaretReachesBothWaysAndALineGivesItsLeadingName)
{
    struct Case {
        const char* text;
        std::size_t caret;
        std::size_t start, end;
    };
    const Case cases[] = {
        {"x = draw_te", 11, 4, 11},  // typing at the end
        {"x = draw_te(1)", 7, 4, 11},  // inside the word
        {"abc def", 3, 0, 3},
        {"abc def", 4, 4, 7},
        {"a + b", 2, 2, 2},  // between words
        {"", 0, 0, 0},
        {"xy", 99, 0, 2},  // past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RWordPlace place = CODE_WORDAT(std::string_view(c.text), c.caret);
        EXPECT_EQ(place.start, c.start);
        EXPECT_EQ(place.end, c.end);
    }
    EXPECT_EQ(CODE_HELP_NAME("draw_text(x, y, string)"), "draw_text");
    EXPECT_EQ(CODE_HELP_NAME("#ext_const"), "");
    EXPECT_EQ(CODE_HELP_NAME(""), "");
}

}  // namespace
