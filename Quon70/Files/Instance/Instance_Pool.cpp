// Instance_Pool.cpp: the blocks of a room's instances. Under AddressSanitizer the places
// that hold no instance are poisoned, so a pointer kept to an ended instance is caught as
// the heap would catch it.
#include "Instance/Instance_Pool.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <new>

#include <sanitizer/asan_interface.h>

namespace quon {

namespace {

constexpr std::size_t kBlockBytes = CInstancePool::BLOCK_INSTANCES * sizeof(CInstance);
// The alignment goes to both operator new and operator delete, which must agree on it.
constexpr std::align_val_t kBlockAlign{alignof(CInstance)};

}  // namespace

void RInstanceRelease::operator()(CInstance* inst) const
{
    if (CInstancePool* pool = inst->home.pool)
        pool->release(inst);
    else
        delete inst;
}

void CInstance::SET_MARKED(bool value)
{
    // Marking twice must not count twice: the pool's count moves only when the flag does.
    if (value == marked) return;
    marked = value;
    if (CInstancePool* pool = home.pool) {
        if (value)
            ++pool->markedCount;
        else
            --pool->markedCount;
    }
}

void CInstancePool::RBlockFree::operator()(std::byte* block) const
{
    // The whole block is unpoisoned first, or the memory would go back to the allocator still
    // marked as unusable.
    ASAN_UNPOISON_MEMORY_REGION(block, kBlockBytes);
    ::operator delete(block, kBlockAlign);
}

CInstancePool::~CInstancePool() { assert(liveCount == 0 && markedCount == 0); }

TInstancePtr CInstancePool::make()
{
    void* place = nullptr;
    if (!ended.empty()) {
        // With greater the heap keeps its lowest address on top; pop_heap moves that one to the
        // back, where it is taken.
        std::pop_heap(ended.begin(), ended.end(), std::greater<>());
        place = ended.back();
        ended.pop_back();
    } else {
        if (unused == 0) {
            // The block has an owner before push_back, which may throw.
            std::unique_ptr<std::byte[], RBlockFree> block(
                static_cast<std::byte*>(::operator new(kBlockBytes, kBlockAlign)));
            ASAN_POISON_MEMORY_REGION(block.get(), kBlockBytes);
            blocks.push_back(std::move(block));
            unused = BLOCK_INSTANCES;
            ended.reserve(places());
        }
        // A new block has unused at 256, giving offset 0; the next instance finds 255 and lands
        // one instance further.
        place = blocks.back().get() + (BLOCK_INSTANCES - unused) * sizeof(CInstance);
        --unused;
    }
    ASAN_UNPOISON_MEMORY_REGION(place, sizeof(CInstance));
    ++liveCount;
    auto* inst = new (place) CInstance();
    inst->home.pool = this;
    return TInstancePtr(inst);
}

void CInstancePool::release(CInstance* inst)
{
    assert(liveCount > 0);
    // The mark is read before the destructor runs, since an instance may end while still marked.
    if (inst->MARKED()) --markedCount;
    inst->~CInstance();
    ASAN_POISON_MEMORY_REGION(inst, sizeof(CInstance));
    // From here on the pointer serves only as an address to order and reuse.
    ended.push_back(inst);
    std::push_heap(ended.begin(), ended.end(), std::greater<>());
    --liveCount;
}

}  // namespace quon
