// Instance pool tests: instances side by side in the order made, across blocks; the place
// of an ended instance taken, bare, by the next one made, the first place first; copies
// and instances made on the heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Code/Code_Main.h"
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
        if (i % CInstancePool::BLOCK_INSTANCES != 0)
            EXPECT_EQ(addressOf(made[i]) - addressOf(made[i - 1]), sizeof(CInstance));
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
    *over = onStack;
    EXPECT_EQ(over->I_ID, 100001);
    TInstancePtr onHeap(new CInstance(*kept));
    *onHeap = *over;
    onHeap.reset();
    over.reset();
    EXPECT_EQ(pool.live(), 1u);
}
