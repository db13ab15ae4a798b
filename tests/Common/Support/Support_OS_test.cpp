// Tests of the editing shortcuts: each is its letter with the command modifier.
#include "Support/Support_OS.h"

#include <gtest/gtest.h>

using namespace common;

TEST(Shortcuts, LettersWithTheCommandModifier)
{
    // Undo and redo share the letter Z, so only the added shift tells them apart.
    const struct {
        const char* what;
        int key;
        TShiftState shift;
        char letter;
        TShiftState expected;
    } cases[] = {
        {"undo", SYS_UNDOKEY, SYS_UNDOSHIFT, 'Z', SS_CTRL},
        {"redo", SYS_REDOKEY, SYS_REDOSHIFT, 'Z', SS_CTRL | SS_SHIFT},
        {"cut", SYS_CUTKEY, SYS_CUTSHIFT, 'X', SS_CTRL},
        {"copy", SYS_COPYKEY, SYS_COPYSHIFT, 'C', SS_CTRL},
        {"paste", SYS_PASTEKEY, SYS_PASTESHIFT, 'V', SS_CTRL},
        {"select all", SYS_SELECTALL, SYS_SELECTALLSHIFT, 'A', SS_CTRL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The key code is a number compared with the capital letter's character code, so 'Z'
        // stands for 90; the lower case letter would not match.
        EXPECT_EQ(c.key, c.letter);
        EXPECT_EQ(c.shift, c.expected);
    }
}
