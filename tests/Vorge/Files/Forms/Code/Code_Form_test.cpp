// Code_Form_test.cpp: the code windows' rules without widgets: the caret's place as the
// status bar shows it, the check's report, and the line ends the text control keeps.
#include "Forms/Code/Code_Form.h"

#include <gtest/gtest.h>

#include "support/CodeGame.h"

using namespace vorge;

namespace {

using CodeFormRules = testing_support::CCodeGame;

TEST_F(CodeFormRules, TheStatusShowsLineOfLinesAndColumn)
{
    EXPECT_EQ(CODE_STATUSTEXT(3, 10, 5), "   3/10:   5");
    EXPECT_EQ(CODE_STATUSTEXT(1, 1, 1), "   1/1:   1");
    EXPECT_EQ(CODE_STATUSTEXT(12345, 99999, 1234), "12345/99999: 1234");
}

TEST_F(CodeFormRules, TheCheckReportsTheFirstErrorWithItsPlace)
{
    std::int32_t line = -1;
    EXPECT_EQ(CODE_CHECKREPORT("x = 1;\ny = 2;\nz = 3 #;\n", line), " ERROR at line 3 pos 7: Unexpected symbol.");
    EXPECT_EQ(line, 3);
    EXPECT_EQ(CODE_CHECKREPORT("x = 1;\r\ny = 2;\r\n", line), "");
    EXPECT_EQ(line, 0);
    // Anything at all is reported without a crash.
    const std::string noise("\0\xFF(\"/*", 6);
    CODE_CHECKREPORT(noise, line);
    EXPECT_GE(line, 1);
}

TEST_F(CodeFormRules, EveryLineEndBecomesALineFeed)
{
    EXPECT_EQ(CODE_LFLINES("a\r\nb\rc\nd\r\r\n"), "a\nb\nc\nd\n\n");
    EXPECT_EQ(CODE_LFLINES(std::string("a\0b\r", 4)), std::string("a\0b\n", 4));
    EXPECT_EQ(CODE_LFLINES(""), "");
}

}  // namespace
