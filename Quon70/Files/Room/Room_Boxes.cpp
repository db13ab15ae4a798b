// Room_Boxes.cpp: taking and mending the sorted boxes, and the search a collision walk
// makes in them.
#include "Room/Room_Boxes.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>

#include "Instance/Instance_Class.h"

namespace quon {

namespace {

constexpr auto byKey = [](const auto& x, const auto& y) { return x.key < y.key; };

// How far ahead reads in no order of memory are fetched.
constexpr std::size_t kFetchAhead = 16;

// The key holds the band above 32 bits of left edge.
std::int64_t bandOfKey(std::int64_t key) { return key >> 32; }

}  // namespace

void CBoxOrder::setBox(REntry& entry, const common::TRect& box)
{
    entry.box = box;
    entry.key = keyOf(bandOf(box.top), box.left);
    widest = std::max(widest, std::int64_t{box.right} - box.left);
    tallest = std::max(tallest, std::int64_t{box.bottom} - box.top);
}

void CBoxOrder::readBoxes(std::span<CInstance* const> list, std::span<const common::TRect> known,
                          std::vector<common::TRect>& into)
{
    if (known.size() == list.size() && !list.empty()) {
        if (known.data() != into.data()) into.assign(known.begin(), known.end());
        return;
    }
    into.resize(list.size());
    // The instances lie far apart: the box a few on is fetched ahead.
    for (std::size_t j = 0; j < list.size(); ++j) {
        if (j + kFetchAhead < list.size() && list[j + kFetchAhead]) __builtin_prefetch(&list[j + kFetchAhead]->I_BBOX);
        into[j] = list[j] ? list[j]->I_BBOX : common::TRect{FAR_BOX, FAR_BOX, FAR_BOX, FAR_BOX};
    }
}

void CBoxOrder::take(std::span<CInstance* const> list, std::uint64_t listsVersion,
                     std::span<const common::TRect> known)
{
    // Lists of the version taken last are the list taken last: they are not compared
    // again, which would read both lists from memory every walk.
    const bool sameLists = listsVersion == version && list.size() == instances.size();
    version = listsVersion;
    indexed = false;
    fresh.clear();
    if (!sameLists && !std::equal(list.begin(), list.end(), instances.begin(), instances.end())) followList(list);
    // The boxes in list order first: the instances lie in memory in about that order,
    // the entries in the order of places.
    readBoxes(list, known, boxes);
    widest = tallest = 0;
    for (const common::TRect& box : boxes) tallest = std::max(tallest, std::int64_t{box.bottom} - box.top);
    // Bands a few boxes high: a search then looks at two or three of them.
    const int shift = std::max(6, static_cast<int>(std::bit_width(static_cast<std::uint64_t>(2 * tallest + 1))));
    if (shift != bandShift) {
        bandShift = shift;
        for (REntry& entry : entries) setBox(entry, boxes[static_cast<std::size_t>(entry.index)]);
        std::sort(entries.begin(), entries.end(), byKey);
    } else {
        // A box that changed bands or went far along its band would move far in the order:
        // it is taken out and sorted in with the new ones. The others moved a little.
        std::size_t kept = 0;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // The entries lie in the order of places and the boxes in list order: the box
            // a few entries on is fetched ahead, so that these reads do not wait in turn.
            if (k + kFetchAhead < entries.size())
                __builtin_prefetch(&boxes[static_cast<std::size_t>(entries[k + kFetchAhead].index)]);
            REntry entry = entries[k];
            const std::int64_t before = entry.key;
            setBox(entry, boxes[static_cast<std::size_t>(entry.index)]);
            const bool stayed = bandOfKey(entry.key) == bandOfKey(before) &&
                              std::abs(entry.key - before) <= (std::int64_t{1} << bandShift);
            if (stayed)
                entries[kept++] = entry;
            else
                fresh.push_back(entry.index);
        }
        entries.resize(kept);
        repairOrder();
    }
    sortInFresh();
    makeCellStarts();
}

// Matches the list with the one taken last, both in order: entries of instances gone
// from it are dropped and the others renumbered, and the positions of instances the old
// list did not hold go to fresh. One pass: once an instance is not found further on in
// the old list, the rest of the old list counts as gone and the rest of the new as fresh.
void CBoxOrder::followList(std::span<CInstance* const> list)
{
    newPosition.assign(instances.size(), -1);
    std::size_t old = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        std::size_t at = old;
        while (at < instances.size() && instances[at] != list[k]) ++at;
        if (at == instances.size()) {
            fresh.push_back(static_cast<std::int32_t>(k));
            old = at;
            continue;
        }
        newPosition[at] = static_cast<std::int32_t>(k);
        old = at + 1;
    }
    std::size_t kept = 0;
    for (const REntry& entry : entries) {
        const std::int32_t position = newPosition[static_cast<std::size_t>(entry.index)];
        if (position < 0) continue;
        entries[kept] = entry;
        entries[kept++].index = position;
    }
    entries.resize(kept);
    instances.assign(list.begin(), list.end());
}

// Insertion sort, as boxes move little between takes; an order far from sorted (many boxes
// jumped far) is sorted afresh instead.
void CBoxOrder::repairOrder()
{
    std::size_t budget = 4 * entries.size() + 64;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i - 1].key <= entries[i].key) continue;
        const REntry moving = entries[i];
        std::size_t at = i;
        for (; at > 0 && entries[at - 1].key > moving.key; --at) entries[at] = entries[at - 1];
        entries[at] = moving;
        if (i - at > budget) {
            std::sort(entries.begin(), entries.end(), byKey);
            return;
        }
        budget -= i - at;
    }
}

// The fresh entries, sorted apart, are merged into the order from its end, in place: the order
// was just read and is still in the cache, where a merge into another buffer would write
// every entry into memory not read for a whole step. Of equal keys the held entries come
// first, as a merge of the held with the fresh gives.
void CBoxOrder::sortInFresh()
{
    if (fresh.empty()) return;
    sortedFresh.clear();
    for (std::int32_t position : fresh) {
        REntry entry{};
        entry.index = position;
        setBox(entry, boxes[static_cast<std::size_t>(position)]);
        sortedFresh.push_back(entry);
    }
    std::sort(sortedFresh.begin(), sortedFresh.end(), byKey);
    const std::size_t held = entries.size();
    entries.resize(held + sortedFresh.size());
    std::size_t from = held, to = entries.size(), next = sortedFresh.size();
    while (next > 0) {
        if (from > 0 && sortedFresh[next - 1].key < entries[from - 1].key)
            entries[--to] = entries[--from];
        else
            entries[--to] = sortedFresh[--next];
    }
    fresh.clear();
}

void CBoxOrder::makeCellStarts()
{
    cellStarts.clear();
    if (entries.empty()) return;
    firstBand = bandOfKey(entries.front().key);
    bands = bandOfKey(entries.back().key) - firstBand + 1;
    // Boxes far apart (one far outside the room) would make a table mostly empty.
    const std::int64_t cellsAtMost = 2 * static_cast<std::int64_t>(entries.size()) + 256;
    if (bands > cellsAtMost) return;
    std::int64_t lastLeft = firstLeft = entries.front().box.left;
    for (const REntry& entry : entries) {
        firstLeft = std::min<std::int64_t>(firstLeft, entry.box.left);
        lastLeft = std::max<std::int64_t>(lastLeft, entry.box.left);
    }
    // Columns about a band high, or fewer where the table would outgrow the order.
    const std::int64_t width = lastLeft - firstLeft + 1;
    const std::int64_t columnsAtMost = std::max<std::int64_t>(cellsAtMost / bands, 1);
    for (columnShift = bandShift; ((width - 1) >> columnShift) + 1 > columnsAtMost;) ++columnShift;
    columns = ((width - 1) >> columnShift) + 1;
    const std::int64_t cells = bands * columns;
    cellStarts.resize(static_cast<std::size_t>(cells) + 1);
    std::size_t cell = 0;
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const auto to = static_cast<std::size_t>(cellOf(bandOfKey(entries[at].key), entries[at].box.left));
        for (; cell <= to; ++cell) cellStarts[cell] = static_cast<std::int32_t>(at);
    }
    for (; cell < cellStarts.size(); ++cell) cellStarts[cell] = static_cast<std::int32_t>(entries.size());
}

const std::vector<std::int32_t>& CBoxOrder::reaching(const common::TRect& box, std::int32_t count)
{
    hits.clear();
    if (entries.empty()) return hits;
    const std::int64_t from = std::max<std::int64_t>(std::int64_t{box.left} - widest, INT32_MIN);
    // Only bands that hold boxes, so that a very tall box does not walk empty ones.
    const std::int64_t lastBand = std::min(bandOf(box.bottom), bandOfKey(entries.back().key));
    std::int64_t band = std::max(bandOf(std::int64_t{box.top} - tallest), bandOfKey(entries.front().key));
    for (; band <= lastBand; ++band) {
        // From the start of from's cell: the boxes before from in that cell end before the
        // box begins, so the test below passes over them.
        auto it = entries.begin();
        if (!cellStarts.empty())
            it += cellStarts[static_cast<std::size_t>(cellOf(band, from))];
        else
            it = std::lower_bound(it, entries.end(), keyOf(band, from),
                                  [](const REntry& x, std::int64_t v) { return x.key < v; });
        const std::int64_t end = keyOf(band, box.right);
        for (; it != entries.end() && it->key <= end; ++it) {
            const common::TRect& b = it->box;
            if (b.right >= box.left && b.bottom >= box.top && b.top <= box.bottom && it->index < count)
                hits.push_back(it->index);
        }
    }
    std::sort(hits.begin(), hits.end());
    return hits;
}

bool CBoxOrder::searchAhead(std::span<CInstance* const> askers, std::int32_t count,
                            std::span<const common::TRect> known)
{
    const std::size_t n = askers.size();
    readBoxes(askers, known, asked);
    // The askers by the cell their top left corner lies in (a counting sort), boxes beyond
    // the table's bands last; in list order when there is no table.
    asks.resize(n);
    if (cellStarts.empty()) {
        for (std::size_t i = 0; i < n; ++i) asks[i] = static_cast<std::int32_t>(i);
    } else {
        const std::int64_t cells = bands * columns;
        askCell.resize(n);
        cellAsks.assign(static_cast<std::size_t>(cells) + 2, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::int64_t band = bandOf(asked[i].top);
            const bool inTable = band >= firstBand && band < firstBand + bands;
            const std::int64_t cell = inTable ? cellOf(band, asked[i].left) : cells;
            askCell[i] = static_cast<std::int32_t>(cell);
            ++cellAsks[static_cast<std::size_t>(cell) + 1];
        }
        for (std::size_t c = 1; c < cellAsks.size(); ++c) cellAsks[c] += cellAsks[c - 1];
        for (std::size_t i = 0; i < n; ++i)
            asks[static_cast<std::size_t>(cellAsks[static_cast<std::size_t>(askCell[i])]++)] =
                static_cast<std::int32_t>(i);
    }
    // Boxes heaped on each other would make answers without end: those are left to the
    // search one by one.
    const std::size_t answersAtMost = 4 * (n + instances.size()) + 1024;
    foundList.clear();
    foundAt.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        // The askers come in the order of places, their boxes and answers' places lie in
        // list order: those a few askers on are fetched ahead.
        if (k + kFetchAhead < n) {
            const auto ahead = static_cast<std::size_t>(asks[k + kFetchAhead]);
            __builtin_prefetch(&asked[ahead]);
            __builtin_prefetch(&foundAt[ahead], 1);
        }
        const std::int32_t asker = asks[k];
        const std::vector<std::int32_t>& answer = reaching(asked[static_cast<std::size_t>(asker)], count);
        if (foundList.size() + answer.size() > answersAtMost) {
            foundAt.clear();
            foundList.clear();
            return false;
        }
        foundAt[static_cast<std::size_t>(asker)] = {static_cast<std::int32_t>(foundList.size()),
                                                         static_cast<std::int32_t>(answer.size())};
        foundList.insert(foundList.end(), answer.begin(), answer.end());
    }
    return true;
}

void CBoxOrder::turnAnswers(const CBoxOrder& from)
{
    version = kNoVersion;
    // A counting sort of the answers by the box answered, taken in asker order, so that
    // each box's askers come ascending.
    const std::size_t answered = from.instances.size();
    foundAt.assign(answered, {0, 0});
    for (const std::int32_t j : from.foundList) ++foundAt[static_cast<std::size_t>(j)].second;
    turnedTo.resize(answered);
    std::int32_t start = 0;
    for (std::size_t j = 0; j < answered; ++j) {
        foundAt[j].first = turnedTo[j] = start;
        start += foundAt[j].second;
    }
    foundList.resize(from.foundList.size());
    for (std::size_t asker = 0; asker < from.foundAt.size(); ++asker)
        for (const std::int32_t j : from.found(static_cast<std::int32_t>(asker))) {
            std::int32_t& to = turnedTo[static_cast<std::size_t>(j)];
            foundList[static_cast<std::size_t>(to++)] = static_cast<std::int32_t>(asker);
        }
}

void CBoxOrder::indexEntries()
{
    const std::size_t count = instances.size();
    entryOf.resize(count);
    for (std::size_t k = 0; k < entries.size(); ++k)
        entryOf[static_cast<std::size_t>(entries[k].index)] = static_cast<std::int32_t>(k);
    byAddress.clear();
    for (std::size_t j = 0; j < count; ++j)
        if (instances[j]) byAddress.emplace_back(instances[j], static_cast<std::int32_t>(j));
    std::sort(byAddress.begin(), byAddress.end());
    indexed = true;
}

void CBoxOrder::moveBox(const CInstance& inst)
{
    if (!indexed) indexEntries();
    const auto found = std::lower_bound(byAddress.begin(), byAddress.end(),
                                        std::pair<const CInstance*, std::int32_t>{&inst, INT32_MIN});
    if (found == byAddress.end() || found->first != &inst) return;
    std::size_t at = static_cast<std::size_t>(entryOf[static_cast<std::size_t>(found->second)]);
    REntry moving = entries[at];
    const std::int64_t fromCell = cellOf(bandOfKey(moving.key), moving.box.left);
    setBox(moving, inst.I_BBOX);
    auto place = [this](std::size_t k, const REntry& e) {
        entries[k] = e;
        entryOf[static_cast<std::size_t>(e.index)] = static_cast<std::int32_t>(k);
    };
    for (; at > 0 && entries[at - 1].key > moving.key; --at) place(at, entries[at - 1]);
    for (; at + 1 < entries.size() && entries[at + 1].key < moving.key; ++at) place(at, entries[at + 1]);
    place(at, moving);
    if (!cellStarts.empty()) moveCellStarts(fromCell, cellOf(bandOfKey(moving.key), moving.box.left));
}

// An entry went from one cell to another: the cells between start one entry later (the
// entry moved before them) or earlier (it moved past them). A band outside the table
// drops the table until the next take.
void CBoxOrder::moveCellStarts(std::int64_t fromCell, std::int64_t toCell)
{
    if (fromCell == toCell) return;
    if (toCell < 0 || toCell >= bands * columns) {
        cellStarts.clear();
        return;
    }
    if (toCell < fromCell)
        for (std::int64_t c = toCell + 1; c <= fromCell; ++c) ++cellStarts[static_cast<std::size_t>(c)];
    else
        for (std::int64_t c = fromCell + 1; c <= toCell; ++c) --cellStarts[static_cast<std::size_t>(c)];
}

}  // namespace quon
