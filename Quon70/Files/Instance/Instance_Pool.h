// Instance_Pool.h: CInstancePool, the memory a room's instances live in. Instances are made
// side by side in blocks, in the order they are made, so that a walk over a room's list
// reads memory in order rather than heap chunks strewn apart; the place of an instance
// that ended is taken by the next one made.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "Instance/Instance_Class.h"

namespace quon {

class CInstancePool;

// Ends an instance: one made by a pool goes back to it, one made on the heap is deleted.
// The instance knows its pool, so the pointer is one word, as a plain one.
struct RInstanceRelease {
    void operator()(CInstance* inst) const;
};
using TInstancePtr = std::unique_ptr<CInstance, RInstanceRelease>;

class CInstancePool {
public:
    // 256 instances to a block: 112 KB.
    static constexpr std::size_t BLOCK_INSTANCES = 256;

    CInstancePool() = default;
    // Every instance it made has ended by then.
    ~CInstancePool();
    CInstancePool(const CInstancePool&) = delete;
    CInstancePool& operator=(const CInstancePool&) = delete;

    // A bare instance, as CInstance() makes it: in the first place an ended instance left,
    // else next to the one made before. So the instances stay packed at the front of the
    // pool, and those made after many ended lie in the order made.
    TInstancePtr make();
    // Ends the instance, which this pool made, and keeps its place.
    void release(CInstance* inst);
    std::size_t live() const { return liveCount; }
    std::size_t places() const { return blocks.size() * BLOCK_INSTANCES; }
    // Live instances marked for removal: while none is, removing the marked has nothing
    // to look for.
    std::size_t marked() const { return markedCount; }

private:
    friend class CInstance;

    struct RBlockFree {
        void operator()(std::byte* block) const;
    };
    std::vector<std::unique_ptr<std::byte[], RBlockFree>> blocks;
    // Places at the end of the last block never handed out.
    std::size_t unused = 0;
    // Places of ended instances, a heap with the first place on top; its room is kept for
    // every place, so that ending an instance never allocates.
    std::vector<CInstance*> ended;
    std::size_t liveCount = 0;
    std::size_t markedCount = 0;
};

}  // namespace quon
