// Box order tests: an order kept from take to take and mended finds exactly the boxes an
// order taken afresh finds, and both exactly the boxes that overlap, in list order.
#include "Room/Room_Boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "Instance/Instance_Class.h"

namespace quon {
namespace {

// The list positions below count whose boxes overlap box: what the order must find.
std::vector<std::int32_t> overlapping(const std::vector<CInstance*>& list, const common::TRect& box,
                                      std::int32_t count)
{
    std::vector<std::int32_t> found;
    for (std::int32_t j = 0; j < count && j < static_cast<std::int32_t>(list.size()); ++j) {
        const common::TRect& b = list[static_cast<std::size_t>(j)]->I_BBOX;
        if (b.right >= box.left && b.left <= box.right && b.bottom >= box.top && b.top <= box.bottom)
            found.push_back(j);
    }
    return found;
}

// An object's list over random steps, as a room's list changes: instances made (at the
// end), destroyed, deactivated and activated again (at the end), changed into another
// object (gone, and a copy at the end), moved a little or far, grown, and the whole list
// put in another order (a depth sort).
class CListSteps {
public:
    explicit CListSteps(unsigned seed) : random(seed) {}

    std::vector<CInstance*> list;

    void start(int count)
    {
        for (int i = 0; i < count; ++i) make();
    }

    void step()
    {
        const int changes = pick(0, 12);
        for (int c = 0; c < changes; ++c) {
            switch (pick(0, 7)) {
            case 0: make(); break;
            case 1: leave(); break;
            case 2: deactivate(); break;
            case 3: activate(); break;
            case 4: change(); break;
            case 5: jump(); break;
            case 6: grow(); break;
            default: break;
            }
        }
        // Most boxes drift a few pixels every step.
        for (CInstance* inst : list)
            if (pick(0, 3) > 0) shift(*inst, pick(-4, 4), pick(-4, 4));
        if (pick(0, 40) == 0) std::shuffle(list.begin(), list.end(), random);
    }

    // A box somewhere in the room or a little beyond it.
    common::TRect anyBox()
    {
        const int x = pick(-40, 520), y = pick(-40, 520);
        return {x, y, x + pick(0, 30), y + pick(0, 30)};
    }

    CInstance& anyInstance() { return *list[static_cast<std::size_t>(pick(0, static_cast<int>(list.size()) - 1))]; }

    void shift(CInstance& inst, int dx, int dy)
    {
        common::TRect& b = inst.I_BBOX;
        b = {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

private:
    std::mt19937 random;
    std::vector<std::unique_ptr<CInstance>> owned;
    std::vector<CInstance*> inactive;

    void make()
    {
        owned.push_back(std::make_unique<CInstance>(static_cast<std::int32_t>(owned.size()), 0));
        CInstance* inst = owned.back().get();
        const int x = pick(0, 480), y = pick(0, 480), size = pick(4, 16);
        inst->I_BBOX = {x, y, x + size - 1, y + size - 1};
        list.push_back(inst);
    }

    // Takes one instance out of the list, keeping the order of the others.
    CInstance* takeOut()
    {
        if (list.empty()) return nullptr;
        const auto at = list.begin() + pick(0, static_cast<int>(list.size()) - 1);
        CInstance* inst = *at;
        list.erase(at);
        return inst;
    }

    void leave() { takeOut(); }

    void deactivate()
    {
        if (CInstance* inst = takeOut()) inactive.push_back(inst);
    }

    void activate()
    {
        if (inactive.empty()) return;
        list.push_back(inactive.back());
        inactive.pop_back();
    }

    void change()
    {
        CInstance* inst = takeOut();
        if (!inst) return;
        make();
        list.back()->I_BBOX = inst->I_BBOX;
    }

    void jump()
    {
        if (list.empty()) return;
        CInstance& inst = anyInstance();
        shift(inst, pick(-300, 300), pick(-300, 300));
    }

    void grow()
    {
        if (list.empty()) return;
        common::TRect& b = anyInstance().I_BBOX;
        b.right += pick(0, 90);
        b.bottom += pick(0, 140);
    }
};

void expectSameSearches(CBoxOrder& kept, CBoxOrder& fresh, CListSteps& steps)
{
    const auto count = static_cast<std::int32_t>(steps.list.size());
    ASSERT_EQ(kept.size(), count);
    for (std::int32_t j = 0; j < count; ++j) ASSERT_EQ(kept.instance(j), steps.list[static_cast<std::size_t>(j)]);
    std::vector<common::TRect> asked;
    for (int q = 0; q < 20; ++q) asked.push_back(steps.anyBox());
    for (int q = 0; q < 20 && count > 0; ++q) asked.push_back(steps.anyInstance().I_BBOX);
    for (const common::TRect& box : asked) {
        const std::int32_t below = steps.pick(0, 3) == 0 ? steps.pick(0, count) : count;
        const std::vector<std::int32_t> expected = overlapping(steps.list, box, below);
        ASSERT_EQ(kept.reaching(box, below), expected);
        ASSERT_EQ(fresh.reaching(box, below), expected);
    }
    // Searched all at once (here for the list's own boxes), each answer is the one asked
    // alone gets.
    const std::int32_t below = steps.pick(0, count);
    ASSERT_TRUE(kept.searchAhead(steps.list, below));
    for (std::int32_t i = 0; i < count; ++i) {
        const common::TRect& box = steps.list[static_cast<std::size_t>(i)]->I_BBOX;
        const std::vector<std::int32_t> expected = overlapping(steps.list, box, below);
        const std::span<const std::int32_t> found = kept.found(i);
        ASSERT_EQ(std::vector<std::int32_t>(found.begin(), found.end()), expected);
    }
}

TEST(BoxOrder, KeptAndMendedFindsWhatAFreshOrderFinds)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        CListSteps steps(seed);
        steps.start(400);
        CBoxOrder kept;
        for (std::uint64_t version = 1; version <= 300; ++version) {
            steps.step();
            kept.take(steps.list, version);
            CBoxOrder fresh;
            fresh.take(steps.list, version);
            EXPECT_TRUE(kept.takenAt(version));
            expectSameSearches(kept, fresh, steps);
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

// The answers of one list's boxes searched ahead in another's order, turned round, are for
// each box of the other list the first list's boxes that overlap it, in list order, in an
// order never taken itself.
TEST(BoxOrder, TurnedAnswersAreThoseOfTheSearchTheOtherWayRound)
{
    CListSteps askers(21), others(22);
    askers.start(300);
    others.start(250);
    CBoxOrder order;
    for (std::uint64_t version = 1; version <= 20; ++version) {
        askers.step();
        others.step();
        order.take(others.list, version);
        ASSERT_TRUE(order.searchAhead(askers.list, order.size()));
        CBoxOrder turned;
        turned.turnAnswers(order);
        for (std::size_t j = 0; j < others.list.size(); ++j) {
            const std::vector<std::int32_t> expected =
                overlapping(askers.list, others.list[j]->I_BBOX, static_cast<std::int32_t>(askers.list.size()));
            const std::span<const std::int32_t> found = turned.found(static_cast<std::int32_t>(j));
            ASSERT_EQ(std::vector<std::int32_t>(found.begin(), found.end()), expected) << "box " << j;
        }
    }
}

// Boxes moved after the take, each followed by moveBox, as a collision walk's events move
// them: near, far, beyond every band and column the take saw, and grown.
TEST(BoxOrder, BoxesMovedAfterTheTakeAreFoundWhereTheyAre)
{
    CListSteps steps(11);
    steps.start(300);
    CBoxOrder kept;
    kept.take(steps.list, 1);
    struct Move {
        const char* what;
        int dx, dy;
    };
    const Move moves[] = {{"near", 3, -2}, {"far", 250, -190}, {"beyond", 4000, 9000}, {"before", -5000, -7000}};
    for (int round = 0; round < 200; ++round) {
        const Move& m = moves[round % 4];
        SCOPED_TRACE(m.what);
        CInstance& inst = steps.anyInstance();
        steps.shift(inst, m.dx, m.dy);
        if (round % 7 == 0) inst.I_BBOX.bottom += 60;
        kept.moveBox(inst);
        CBoxOrder fresh;
        fresh.take(steps.list, 1);
        expectSameSearches(kept, fresh, steps);
        if (testing::Test::HasFatalFailure()) return;
        // The next take starts from the mended order.
        if (round % 50 == 49) kept.take(steps.list, 1);
    }
    // An instance outside the list taken changes nothing.
    CInstance stranger(-1, 0);
    stranger.I_BBOX = {0, 0, 1000, 1000};
    kept.moveBox(stranger);
    CBoxOrder fresh;
    fresh.take(steps.list, 1);
    expectSameSearches(kept, fresh, steps);
}

// Boxes without a shape lie far outside the room, and giant boxes span it: the order
// still finds them, with or without its table.
TEST(BoxOrder, FarAndGiantBoxes)
{
    std::vector<std::unique_ptr<CInstance>> owned;
    std::vector<CInstance*> list;
    const common::TRect boxes[] = {
        {FAR_BOX, FAR_BOX, FAR_BOX, FAR_BOX},
        {0, 0, 15, 15},
        {10, 10, 20, 20},
        {-2000000000, -2000000000, 2000000000, 2000000000},
        {2100000000, 2100000000, 2147483647, 2147483647}, {300, 40, 300, 40},
    };
    for (const common::TRect& b : boxes) {
        owned.push_back(std::make_unique<CInstance>(0, 0));
        owned.back()->I_BBOX = b;
        list.push_back(owned.back().get());
    }
    CBoxOrder order;
    order.take(list, 1);
    struct Case {
        common::TRect box;
        std::vector<std::int32_t> found;
    };
    const Case cases[] = {
        {{FAR_BOX, FAR_BOX, FAR_BOX, FAR_BOX}, {0, 3}},
        {{12, 12, 12, 12}, {1, 2, 3}},
        {{300, 40, 301, 41}, {3, 5}},
        {{2147483000, 2147483000, 2147483647, 2147483647}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.left);
        EXPECT_EQ(order.reaching(c.box, 6), c.found);
        EXPECT_EQ(overlapping(list, c.box, 6), c.found);
    }
}

// Boxes heaped on one spot: searching them all at once would keep answers without end,
// so it declines, and the search one by one still answers.
TEST(BoxOrder, HeapedBoxesAreNotSearchedAhead)
{
    std::vector<std::unique_ptr<CInstance>> owned;
    std::vector<CInstance*> list;
    for (int i = 0; i < 300; ++i) {
        owned.push_back(std::make_unique<CInstance>(i, 0));
        owned.back()->I_BBOX = {i % 3, 0, 20 + i % 3, 20};
        list.push_back(owned.back().get());
    }
    CBoxOrder order;
    order.take(list, 1);
    EXPECT_FALSE(order.searchAhead(list, 300));
    EXPECT_EQ(order.reaching({5, 5, 6, 6}, 300).size(), 300u);
}

}  // namespace
}  // namespace quon
