// TimeLine_Class.cpp: time lines: the moment list kept in step order, its record.
#include "TimeLine/TimeLine_Class.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace vorge {

namespace {

// A moment's step and an empty event record.
constexpr std::int64_t kMinMomentBytes = 4 + EVENT_MIN_BYTES;

}  // namespace

// S_STEP and S_EVENT run side by side: the same index in both is one moment. Whatever adds, drops
// or reorders entries must do it to both.
void CTimeLine::CLEAR()
{
    S_EVENT.clear();
    S_STEP.clear();
}

void CTimeLine::ASSIGN(const CTimeLine& source)
{
    // Without this check, CLEAR would empty the very list that is to be copied.
    if (&source == this) return;
    CLEAR();
    for (std::int32_t i = 0; i < source.S_COUNT(); ++i) {
        S_STEP.push_back(source.S_STEP[std::size_t(i)]);
        // Each moment gets an event of its own, so later changes to one time line do not show in
        // the other.
        S_EVENT.push_back(std::make_unique<CEvent>());
        S_EVENT.back()->ASSIGN(*source.S_EVENT[std::size_t(i)]);
    }
}

bool CTimeLine::LOADFROMSTREAM(common::CStream& in)
{
    // The old moments go before anything is checked. After a false result the list is empty or
    // holds what was read up to the failure, not its former content.
    CLEAR();
    if (in.READINTEGER() != TIMELINE_VERSION) return false;
    const std::int32_t count = in.readCount(kMinMomentBytes);
    for (std::int32_t i = 0; i < count; ++i) {
        S_STEP.push_back(in.READINTEGER());
        S_EVENT.push_back(std::make_unique<CEvent>());
        if (!S_EVENT.back()->LOADFROMSTREAM(in)) return false;
    }
    return !in.failed();
}

bool CTimeLine::SAVETOSTREAM(common::CStream& out) const
{
    common::writeGameRecord(out, gameRecord());
    return true;
}

common::RTimeLineRecord CTimeLine::gameRecord() const
{
    common::RTimeLineRecord record;
    record.moments.reserve(S_STEP.size());
    for (std::int32_t i = 0; i < S_COUNT(); ++i)
        record.moments.emplace_back(S_STEP[std::size_t(i)], S_EVENT[std::size_t(i)]->gameRecord());
    return record;
}

void CTimeLine::SORT()
{
    if (std::is_sorted(S_STEP.begin(), S_STEP.end())) return;
    // Equal steps keep their order.
    std::vector<std::size_t> order(S_STEP.size());
    // Positions are sorted instead of steps, so that one order can rearrange both lists: steps 30,
    // 10, 20 give the order 1, 2, 0.
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return S_STEP[a] < S_STEP[b]; });
    std::vector<std::int32_t> steps;
    std::vector<std::unique_ptr<CEvent>> events;
    steps.reserve(order.size());
    events.reserve(order.size());
    for (std::size_t i : order) {
        steps.push_back(S_STEP[i]);
        // Only the pointers move; an event got from GETEVENT stays valid, though its index may
        // change.
        events.push_back(std::move(S_EVENT[i]));
    }
    S_STEP = std::move(steps);
    S_EVENT = std::move(events);
}

void CTimeLine::CLEANUP()
{
    // Packs the kept moments to the front in one pass, in their old order. With E_NUMBER 2, 0, 1
    // the third moment moves to index 1 and the lists are cut to two.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < S_STEP.size(); ++i) {
        if (S_EVENT[i]->E_NUMBER() == 0) continue;
        S_STEP[kept] = S_STEP[i];
        S_EVENT[kept] = std::move(S_EVENT[i]);
        ++kept;
    }
    S_STEP.resize(kept);
    S_EVENT.resize(kept);
}

// Where several moments share the step, the first is found.
std::int32_t CTimeLine::FIND(std::int32_t step) const
{
    for (std::int32_t i = 0; i < S_COUNT(); ++i)
        if (S_STEP[std::size_t(i)] == step) return i;
    return -1;
}

std::int32_t CTimeLine::ADD(std::int32_t step)
{
    std::int32_t p = 0;
    // P ends just behind the last smaller step, which is the right place only while the list is
    // sorted. With 10, 20, 30, step 25 goes in at index 2, while step 20 gives the existing index
    // 1 and adds nothing.
    for (std::int32_t i = 0; i < S_COUNT(); ++i)
        if (S_STEP[std::size_t(i)] < step) p = i + 1;
    if (p < S_COUNT() && S_STEP[std::size_t(p)] == step) return p;
    S_STEP.insert(S_STEP.begin() + p, step);
    S_EVENT.insert(S_EVENT.begin() + p, std::make_unique<CEvent>());
    return p;
}

bool CTimeLine::DELETE(std::int32_t step)
{
    // Shifting may have put two moments on one step; the last goes first.
    for (std::int32_t i = S_COUNT() - 1; i >= 0; --i) {
        if (S_STEP[std::size_t(i)] != step) continue;
        S_STEP.erase(S_STEP.begin() + i);
        S_EVENT.erase(S_EVENT.begin() + i);
        return true;
    }
    return false;
}

std::int32_t CTimeLine::DUPLICATE(std::int32_t STEP, std::int32_t NEWSTEP)
{
    std::int32_t source = FIND(STEP);
    // A taken target is refused because ADD would return the moment already there and ASSIGN would
    // overwrite its event.
    if (source < 0 || FIND(NEWSTEP) >= 0) return -1;
    const std::int32_t i = ADD(NEWSTEP);
    // A moment put in at or before the source pushes it one place on. With steps 10 and 30,
    // copying 30 to 20 inserts at index 1, so the source moves from 1 to 2.
    if (source >= i) ++source;
    S_EVENT[std::size_t(i)]->ASSIGN(*S_EVENT[std::size_t(source)]);
    return i;
}

std::int32_t CTimeLine::CHANGE(std::int32_t OLDSTEP, std::int32_t NEWSTEP)
{
    const std::int32_t source = FIND(OLDSTEP);
    // Changing a step to itself also gives -1, as FIND then meets the old moment.
    if (source < 0 || FIND(NEWSTEP) >= 0) return -1;
    CEvent kept;
    kept.ASSIGN(*S_EVENT[std::size_t(source)]);
    DELETE(OLDSTEP);
    const std::int32_t i = ADD(NEWSTEP);
    S_EVENT[std::size_t(i)]->ASSIGN(kept);
    return i;
}

void CTimeLine::SHIFT(std::int32_t START, std::int32_t NUMB, std::int32_t AMOUNT)
{
    // Both ends belong to the range: START 10 and NUMB 5 move steps 10 to 15.
    for (std::int32_t& s : S_STEP)
        if (s >= START && s <= START + NUMB) s += AMOUNT;
    // Moved moments may have passed others, and ADD needs the list in order. Moments that land on
    // one step both stay.
    SORT();
}

void CTimeLine::MERGE(std::int32_t START, std::int32_t NUMB)
{
    // ADD finds the moment at START or makes an empty one, so there is one to merge into even when
    // the range holds none.
    const std::int32_t i = ADD(START);
    // The index stays put, as each erase brings the next moment to I + 1. For START 10 and NUMB 5,
    // the moments up to step 15 are merged into the one at 10, in step order.
    while (i + 1 < S_COUNT() && S_STEP[std::size_t(i + 1)] <= START + NUMB) {
        S_EVENT[std::size_t(i)]->MERGE(*S_EVENT[std::size_t(i + 1)]);
        S_STEP.erase(S_STEP.begin() + i + 1);
        S_EVENT.erase(S_EVENT.begin() + i + 1);
    }
}

void CTimeLine::ADJUST(const RMergeOffsets& offsets)
{
    for (const auto& event : S_EVENT)
        if (event->E_NUMBER() > 0) event->ADJUST(offsets);
}

}  // namespace vorge
