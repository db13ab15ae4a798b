// ImageRecords.h: writes the image records that sprite and background records hold,
// and builds small images from word lists.
#pragma once
#include <cstdint>
#include <vector>

#include "Graphics/Graphics_Bitmap32.h"
#include "Support/Support_Stream.h"

namespace testing_support {

// An image record (version 540) of the image; a not created image writes the flag only.
void writeImageRecord(common::CStream& out, const common::CBitmap32& image);

// A created w x h image of the given words (row by row from the top).
common::CBitmap32 imageOf(int w, int h, const std::vector<std::uint32_t>& words);

}  // namespace testing_support
