// Instance pool tests: instances side by side in the order made, across blocks; the place
// of an ended instance taken, bare, by the next one made, the first place first; copies
// and instances made on the heap; the count of marked instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Code/Face/Code_Main.h"
#include "Instance/Instance_Pool.h"
#include "Support/Support_Stream.h"

#include <sanitizer/asan_interface.h>

using quon::CInstance;
using quon::CInstancePool;
using quon::TInstancePtr;

namespace {

std::uintptr_t addressOf(const TInstancePtr& inst) { return reinterpret_cast<std::uintptr_t>(inst.get()); }

std::vector<std::uint8_t> recordOf(const CInstance& inst)
{
    common::CStream out;
    inst.SAVETOSTREAM(out);
    return out.bytes();
}

}  // namespace

TEST(InstancePool, InstancesLieSideBySideInTheOrderMade)
{
    CInstancePool pool;
    constexpr std::size_t count = 2 * CInstancePool::BLOCK_INSTANCES + 3;
    std::vector<TInstancePtr> made;
    for (std::size_t i = 0; i < count; ++i) made.push_back(pool.make());
    EXPECT_EQ(pool.live(), count);
    EXPECT_EQ(pool.places(), 3 * CInstancePool::BLOCK_INSTANCES);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(addressOf(made[i]) % 64, 0u) << "each instance starts a cache line";
        if (i % CInstancePool::BLOCK_INSTANCES != 0) {
            EXPECT_EQ(addressOf(made[i]) - addressOf(made[i - 1]), sizeof(CInstance));
        }
    }
    made.clear();
    EXPECT_EQ(pool.live(), 0u);
}

TEST(InstancePool, AnEndedInstancesPlaceIsTakenBareByTheNextOneMade)
{
    CInstancePool pool;
    const std::vector<std::uint8_t> bare = recordOf(CInstance());
    std::vector<TInstancePtr> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(pool.make());
        EXPECT_EQ(recordOf(*made.back()), bare);
        made.back()->CREATE(10 * i, 20, 100001 + i, 0);
        made.back()->I_VARS.SETVAR(100002, 3, quon::RValue::string(std::string(100, 'v')));
        made.back()->I_INITCODE = std::string(200, 'c');
    }
    const CInstance* first = made[1].get();
    const CInstance* second = made[2].get();
    made[2].reset();
    made[1].reset();
    EXPECT_EQ(pool.live(), 2u);
#if defined(__SANITIZE_ADDRESS__)
    // A pointer kept to an ended instance is caught as the heap would catch it.
    EXPECT_TRUE(__asan_address_is_poisoned(&first->I_ID));
    EXPECT_TRUE(__asan_address_is_poisoned(&second->I_INITCODE));
    EXPECT_FALSE(__asan_address_is_poisoned(&made[3]->I_INITCODE));
#endif

    // The first place is taken again first, whatever order they ended in; then a new place.
    TInstancePtr again = pool.make();
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(recordOf(*again), bare) << "nothing of the ended instance is left";
    EXPECT_TRUE(again->I_INITCODE.empty());
    TInstancePtr other = pool.make();
    EXPECT_EQ(other.get(), second);
    EXPECT_EQ(addressOf(pool.make()) - addressOf(made[3]), sizeof(CInstance)) << "then a new place";
    EXPECT_EQ(pool.live(), 4u) << "the last one made ended at once";
    EXPECT_EQ(pool.places(), CInstancePool::BLOCK_INSTANCES);
}

TEST(InstancePool, CopiesOfInstancesEndWhereTheyLive)
{
    // Under AddressSanitizer an instance ended in the wrong place shows as a bad free.
    CInstancePool pool;
    TInstancePtr kept = pool.make();
    kept->CREATE(1, 2, 100001, 3);
    TInstancePtr over = pool.make();
    const CInstance onStack = *kept;
    over->ASSIGN(onStack);
    EXPECT_EQ(over->I_ID, 100001);
    TInstancePtr onHeap(new CInstance(*kept));
    onHeap->ASSIGN(*over);
    onHeap.reset();
    over.reset();
    EXPECT_EQ(pool.live(), 1u);
}

// The pool's count of marked instances against a walk over its live instances, through
// marks and unmarks, copies from instances of the pool and from elsewhere, saved records
// read back, and marked instances ending.
TEST(InstancePool, CountsItsMarkedInstances)
{
    CInstancePool pool;
    std::vector<TInstancePtr> live;
    CInstance elsewhere(100001, 0);
    elsewhere.SET_MARKED(true);
    std::mt19937 random(57);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (int step = 0; step < 2000; ++step) {
        const auto op = pick(8);
        if (op == 0 || live.empty()) {
            live.push_back(pool.make());
        } else if (op <= 2) {
            live[pick(live.size())]->SET_MARKED(op == 1);
        } else if (op == 3) {
            live[pick(live.size())]->ASSIGN(*live[pick(live.size())]);
        } else if (op == 4) {
            elsewhere.SET_MARKED(!elsewhere.MARKED());
            live[pick(live.size())]->ASSIGN(elsewhere);
        } else if (op == 5) {
            common::CStream record;
            live[pick(live.size())]->SAVETOSTREAM(record);
            record.setPosition(0);
            live[pick(live.size())]->LOADFROMSTREAM(record);
        } else if (op == 6) {
            const std::size_t i = pick(live.size());
            elsewhere.ASSIGN(*live[i]);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            TInstancePtr copy(new CInstance(*live[pick(live.size())]));
            copy->SET_MARKED(!copy->MARKED());
        }
        const auto walked =
            std::count_if(live.begin(), live.end(), [](const TInstancePtr& i) { return i->MARKED(); });
        ASSERT_EQ(pool.marked(), static_cast<std::size_t>(walked)) << "after step " << step;
    }
    live.clear();
    EXPECT_EQ(pool.marked(), 0u);
}
