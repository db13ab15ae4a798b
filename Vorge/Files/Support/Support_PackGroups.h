// Support_PackGroups.h: writing a list whose records hold pictures, a group of records at a
// time, the pictures of each group packed on every core before its records are written in
// order. The file is the same as one written record by record on one thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Support/Support_Bitmap24.h"
#include "Support/Support_Parallel.h"

namespace vorge {

// A group stops once it holds this many pictures, so that a game build holds no more than a
// group's packed pictures beside the file it writes.
inline constexpr std::size_t kGroupPictures = 1024;

// Writes the COUNT records: ITEMAT(i) gives record i's item or nullptr for a hole; the item
// tells how many pictures it packs (packCount) and packs each (packImage); WRITE(i, packed)
// writes record i with its packed pictures and says whether it could.
template <class ItemAt, class Write>
bool SAVE_PACKEDGROUPS(std::int32_t count, bool forGame, ItemAt itemAt, Write write)
{
    std::vector<RPackScratch> scratch(PARALLEL_THREADS());
    std::vector<std::pair<std::int32_t, std::size_t>> jobs;
    std::vector<RPackedImage> packed;
    for (std::int32_t first = 0; first < count;) {
        std::int32_t end = first;
        jobs.clear();
        for (; end < count && jobs.size() < kGroupPictures; ++end)
            if (const auto* item = itemAt(end))
                for (std::size_t k = 0; k < item->packCount(forGame); ++k) jobs.emplace_back(end, k);
        packed.assign(jobs.size(), RPackedImage{});
        PARALLEL_FOR(jobs.size(), [&](std::size_t j, unsigned worker) {
            packed[j] = itemAt(jobs[j].first)->packImage(jobs[j].second, forGame, scratch[worker]);
        });
        std::size_t at = 0;
        for (std::int32_t i = first; i < end; ++i) {
            const auto* item = itemAt(i);
            if (!write(i, packed.data() + at)) return false;
            if (item) at += item->packCount(forGame);
        }
        first = end;
    }
    return true;
}

}  // namespace vorge
