// The change notice: who hears what, stopping, and stopping while being told.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Support/Support_Change.h"

using namespace vorge;

TEST(ChangeNotice, EveryListenerHearsEveryChangeUntilItStops)
{
    CChangeNotice notice;
    std::vector<RChange> first, second;
    auto one = notice.LISTEN([&](const RChange& c) { first.push_back(c); });
    std::optional<CChangeNotice::CListening> two = notice.LISTEN([&](const RChange& c) { second.push_back(c); });
    EXPECT_FALSE(notice.CHANGED);
    notice.TELL(2, 5, TChange::Name);
    EXPECT_TRUE(notice.CHANGED);
    // Destroying the CListening ends it, so the second listener misses the project change that
    // follows while the first, still held, hears both.
    two.reset();
    notice.TELL(0, -1, TChange::Project);
    EXPECT_EQ(first, (std::vector<RChange>{{2, 5, TChange::Name}, {0, -1, TChange::Project}}));
    EXPECT_EQ(second, (std::vector<RChange>{{2, 5, TChange::Name}}));

    // A moved listening goes on; the empty one it came from stops nothing.
    CChangeNotice::CListening moved = std::move(one);
    { CChangeNotice::CListening empty = std::move(one); }
    notice.TELL(4, 1, TChange::Deleted);
    EXPECT_EQ(first.size(), 3u);
    moved.stop();
    notice.TELL(4, 1, TChange::Deleted);
    EXPECT_EQ(first.size(), 3u);
}

TEST(ChangeNotice, AReloadOfTheLibrariesLeavesTheGameUnchanged)
{
    CChangeNotice notice;
    notice.TELL(0, -1, TChange::Libraries);
    EXPECT_FALSE(notice.CHANGED);
}

// Edits mark the game; a window closing, a library reload or the tree folding do not.
// Cleaning starts the count of marks again.
TEST(ChangeNotice, EditsMarkTheGameUntilItIsClean)
{
    struct Row {
        TChange what;
        bool marks;
    };
    const Row rows[] = {
        {TChange::Name, true},        {TChange::Contents, true},   {TChange::Added, true},
        {TChange::Deleted, true},     {TChange::Project, true},    {TChange::Properties, false},
        {TChange::Libraries, false},  {TChange::Shown, false},
    };
    CChangeNotice notice;
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.what));
        // Each row starts clean, or marks left by the row before would show up in its count.
        notice.CLEAN();
        notice.TELL(2, 0, row.what);
        notice.TELL(2, 1, row.what);
        EXPECT_EQ(notice.CHANGED, row.marks);
        // CHANGED is a flag, but the count grows with each marking TELL: two calls give 2, and a
        // kind that does not mark gives 0.
        EXPECT_EQ(notice.MARKSSINCECLEAN(), row.marks ? 2u : 0u);
    }
    notice.CLEAN();
    EXPECT_FALSE(notice.CHANGED);
    EXPECT_EQ(notice.MARKSSINCECLEAN(), 0u);
}

TEST(ChangeNotice, AListenerStoppedWhileToldIsNotToldAgain)
{
    CChangeNotice notice;
    std::vector<int> heard;
    // Both are declared before the functions are registered because the first function captures
    // them by reference and empties them while TELL is running.
    std::optional<CChangeNotice::CListening> later;
    std::optional<CChangeNotice::CListening> self;
    // The first stops the third before its turn, and itself.
    self = notice.LISTEN([&](const RChange&) {
        heard.push_back(1);
        later.reset();
        self.reset();
    });
    auto middle = notice.LISTEN([&](const RChange&) { heard.push_back(2); });
    later = notice.LISTEN([&](const RChange&) { heard.push_back(3); });
    notice.TELL(1, 0, TChange::Contents);
    // Listeners are told in the order they registered. The third is gone before its turn, so the
    // first round gives 1, 2; the first has ended itself, so the second round adds just another 2.
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    notice.TELL(1, 0, TChange::Contents);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 2}));
}

TEST(ChangeNotice, AListenerAddedWhileToldHearsTheNextChange)
{
    CChangeNotice notice;
    int added = 0;
    // A listening ends with its object, so the new ones are stored here to outlive the call that
    // makes them.
    std::vector<CChangeNotice::CListening> kept;
    auto adder = notice.LISTEN([&](const RChange&) {
        kept.push_back(notice.LISTEN([&](const RChange&) { ++added; }));
    });
    notice.TELL(1, 0, TChange::Contents);
    EXPECT_EQ(added, 0);
    notice.TELL(1, 0, TChange::Contents);
    // The second change adds another listener too, but just the one from the first change is told,
    // so the count is 1 and not 2.
    EXPECT_EQ(added, 1);
}
