// Code_Changes_test.cpp: the changed lines the gutter marks: lines typed into, inserted and
// pasted are changed; lines only moved by an insertion or a deletion above are not.
#include "Code/Code_Changes.h"

#include <gtest/gtest.h>

#include <string>

using namespace vorge;

namespace {

// The changed lines of AFTER against BEFORE, as a string of '*' (changed) and '.'.
std::string marks(std::string_view before, std::string_view after)
{
    const std::vector<bool> changed = CODE_CHANGEDLINES(CODE_SPLITLINES(before), CODE_SPLITLINES(after));
    std::string out;
    for (const bool c : changed) out += c ? '*' : '.';
    return out;
}

TEST(CodeChanges, TheLinesAShortestEditInsertsOrReplacesAreMarked)
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        const char* marks;
    };
    const Case cases[] = {
        {"nothing changed", "a\nb\nc", "a\nb\nc", "..."},
        {"one line typed into", "a\nb\nc", "a\nbx\nc", ".*."},
        {"a line inserted", "a\nb\nc", "a\nnew\nb\nc", ".*.."},
        {"a line deleted", "a\nb\nc", "a\nc", ".."},
        {"two edits apart", "a\nb\nc\nd\ne", "A\nb\nc\nd\nE", "*...*"},
        {"a line moved down", "a\nb\nc\nd", "b\nc\na\nd", "..*."},
        {"repeated lines", "x\nx\nx", "x\ny\nx\nx", ".*.."},
        {"an empty text", "", "a", "*"},
        {"emptied", "a\nb", "", "*"},
        {"a new last line", "a", "a\n", ".*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(marks(c.before, c.after), c.marks);
    }
}

TEST(CodeChanges, PastTheLongestEditSearchedEveryLineBetweenIsMarked)
{
    // Every other line changed over more lines than the search follows: all the lines from
    // the first to the last change count as changed, the common start and end do not.
    std::string before = "head\n", after = "head\n";
    for (int i = 0; i < CODE_MAXLINEEDIT; ++i) {
        before += "same\nold" + std::to_string(i) + "\n";
        after += "same\nnew" + std::to_string(i) + "\n";
    }
    before += "tail";
    after += "tail";
    const std::string got = marks(before, after);
    EXPECT_EQ(got.substr(0, 2), "..");
    EXPECT_EQ(got.back(), '.');
    EXPECT_EQ(got.substr(2, got.size() - 3), std::string(got.size() - 3, '*'));

    // Within the limit, the unchanged lines between are told apart.
    const std::string few = marks("a\nsame\nb\nsame\nc", "A\nsame\nB\nsame\nC");
    EXPECT_EQ(few, "*.*.*");
}

}  // namespace
