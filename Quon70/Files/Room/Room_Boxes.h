// Room_Boxes.h: CBoxOrder, the collision boxes of one object's instances sorted into bands
// by their top edge and within a band by their left edge, so that a search for the boxes
// that can reach a box looks at a few of them however large the room. The order is kept
// from one collision walk to the next and mended, since boxes move little in a step.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "Support/Support_Rect.h"

namespace quon {

class CInstance;

class CBoxOrder {
public:
    // Takes the instances (an object's list, in its order) and their boxes again, and
    // notes the version of the room's lists they came from: a list of the version taken
    // last must be the list taken last. Entries of instances the last
    // take held keep their place and move only as far as their boxes moved; entries of
    // instances new to the list, and of boxes that moved far, are sorted in. KNOWN, when
    // it holds as many boxes as the list, is the list's boxes as they stand, in list
    // order: they are not read from the instances again.
    void take(std::span<CInstance* const> list, std::uint64_t listsVersion,
              std::span<const common::TRect> known = {});
    bool takenAt(std::uint64_t listsVersion) const { return version == listsVersion; }
    std::int32_t size() const { return static_cast<std::int32_t>(instances.size()); }
    CInstance* instance(std::int32_t position) const { return instances[static_cast<std::size_t>(position)]; }
    // The list positions below COUNT of the instances whose boxes overlap BOX, ascending.
    // The result is the order's own and lasts until the next call.
    const std::vector<std::int32_t>& reaching(const common::TRect& box, std::int32_t count);
    // Takes the instance's box again and moves its entry to its place in the order;
    // nothing when the instance is not in the list taken.
    void moveBox(const CInstance& inst);
    // Searches for the boxes of all the ASKERS (another list) at once, in an order of
    // places that keeps the search's memory close: found(i) is then what reaching gives
    // for askers[i]'s box and COUNT, for as long as no box and no list changes. False, with
    // nothing kept, when the answers would take too much memory.
    // KNOWN as for take, for the askers.
    bool searchAhead(std::span<CInstance* const> askers, std::int32_t count,
                     std::span<const common::TRect> known = {});
    // Takes as its answers those FROM's last search ahead gives turned round: found(j) is
    // then the positions among FROM's askers of the boxes that reach the box at FROM's list
    // position j, ascending, since who reaches whom is the same both ways. They hold as
    // long as FROM's do. The order itself is not taken: it stands at no lists version
    // until the next take.
    void turnAnswers(const CBoxOrder& from);
    // The boxes the last take read, in the order of its list, and those the last search
    // ahead read, in the order of its askers.
    std::span<const common::TRect> takenBoxes() const { return boxes; }
    std::span<const common::TRect> askedBoxes() const { return asked; }
    std::span<const std::int32_t> found(std::int32_t asker) const
    {
        const auto [start, length] = foundAt[static_cast<std::size_t>(asker)];
        return {foundList.data() + start, static_cast<std::size_t>(length)};
    }

private:
    struct REntry {
        std::int64_t key;  // band, then left edge: the sort order
        common::TRect box;
        std::int32_t index;  // in the list taken
    };

    std::int64_t bandOf(std::int64_t y) const
    {
        return y >> bandShift;  // rounds down, below zero too
    }
    static std::int64_t keyOf(std::int64_t band, std::int64_t left)
    {
        return band * (std::int64_t{1} << 32) + (left - INT32_MIN);
    }
    // The cell of a place in the table: bands outside the table give a cell outside it,
    // and left edges outside the columns the first or the last column.
    std::int64_t cellOf(std::int64_t band, std::int64_t left) const
    {
        const std::int64_t column = left < firstLeft ? 0 : std::min((left - firstLeft) >> columnShift, columns - 1);
        return (band - firstBand) * columns + column;
    }
    void setBox(REntry& entry, const common::TRect& box);
    static void readBoxes(std::span<CInstance* const> list, std::span<const common::TRect> known,
                          std::vector<common::TRect>& into);
    void followList(std::span<CInstance* const> list);
    void repairOrder();
    void sortInFresh();
    void makeCellStarts();
    void indexEntries();
    void moveCellStarts(std::int64_t fromCell, std::int64_t toCell);

    std::vector<CInstance*> instances;
    std::vector<REntry> entries;
    std::uint64_t version = 0;
    // No room's lists reach this version.
    static constexpr std::uint64_t kNoVersion = UINT64_MAX;
    // At least the widest and the tallest box: larger bounds only make the search start
    // earlier.
    std::int64_t widest = 0, tallest = 0;
    // Bands are 1 << bandShift high, fixed between takes: a box moved by an event keeps to
    // the same bands.
    int bandShift = 6;
    // The bands held are cut into columns of equal width, and cellStarts holds where each
    // cell's entries start (band by band, from the first band held on), then the end: a
    // search starts from there rather than searching the order. Empty when the boxes lie
    // too far apart for a table.
    std::int64_t firstBand = 0, bands = 0;
    std::int64_t firstLeft = 0, columns = 1;
    int columnShift = 0;
    std::vector<std::int32_t> cellStarts;
    // Reused from take to take, so their memory is kept.
    std::vector<common::TRect> boxes;
    std::vector<std::int32_t> fresh;
    std::vector<std::int32_t> newPosition;
    std::vector<REntry> sortedFresh;
    std::vector<std::int32_t> hits;
    // The search ahead: the askers' boxes, their cells and where each cell's askers
    // start, the askers in the order searched (their boxes are read from asked, which the
    // cache still holds, rather than written again beside them), and where each asker's
    // answer lies in the list of answers.
    std::vector<common::TRect> asked;
    std::vector<std::int32_t> askCell, cellAsks;
    std::vector<std::int32_t> asks;
    std::vector<std::pair<std::int32_t, std::int32_t>> foundAt;
    std::vector<std::int32_t> foundList;
    // Where turned answers are written next, for each of FROM's boxes.
    std::vector<std::int32_t> turnedTo;
    // Made when the first box of a walk moves: where each instance's entry is, and the
    // instances by address with their list positions.
    bool indexed = false;
    std::vector<std::int32_t> entryOf;
    std::vector<std::pair<const CInstance*, std::int32_t>> byAddress;
};

}  // namespace quon
