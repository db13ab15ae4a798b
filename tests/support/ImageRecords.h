// ImageRecords.h: writes the image records that sprite and background records hold and
// sprite records, builds small images from word lists, and mutates bytes for fuzz tests.
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "Graphics/Graphics_Bitmap32.h"
#include "Support/Support_Stream.h"

namespace testing_support {

// An image record (version 540) of the image; a not created image writes the flag only.
void writeImageRecord(common::CStream& out, const common::CBitmap32& image);

// A created w x h image of the given words (row by row from the top).
common::CBitmap32 imageOf(int w, int h, const std::vector<std::uint32_t>& words);

// A sprite record; the count written is the number of images unless given.
struct SpriteRecord {
    std::int32_t version = 542, w = 2, h = 2;
    std::int32_t left = 0, right = 1, bottom = 1, top = 0;
    bool transp = true, smooth = false, preload = true;
    std::int32_t mode = 0;
    bool precise = true;
    std::int32_t xo = 0, yo = 0;
    std::optional<std::int32_t> count;
    std::vector<common::CBitmap32> images;
};
// The record's bytes in a stream standing at its start.
common::CStream write(const SpriteRecord& r);

// A copy of SEED with a few bytes changed at random, and on every fourth round also cut
// short: the input of the readers' fuzz tests.
std::vector<std::uint8_t> mutated(const std::vector<std::uint8_t>& seed, std::mt19937& random, int round);

}  // namespace testing_support
