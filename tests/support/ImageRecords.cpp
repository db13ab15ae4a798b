// ImageRecords.cpp: image and sprite records for the tests, written by the format's own
// rules, and the byte mutations of the fuzz tests.
#include "support/ImageRecords.h"

namespace testing_support {

// Serializes test images and sprite records into streams and damages copies of such bytes. Images
// go through the bitmap's own SAVETOSTREAM, while write lays out a sprite record field by field,
// so a test can give a count that disagrees with the images behind it.
void writeImageRecord(common::CStream& out, const common::CBitmap32& image)
{
    image.SAVETOSTREAM(out);
}

common::CBitmap32 imageOf(int w, int h, const std::vector<std::uint32_t>& words)
{
    common::CBitmap32 b(w, h);
    b.WORDS() = words;
    return b;
}

common::CStream write(const SpriteRecord& r)
{
    common::CStream s;
    // The stream order is the layout: bottom goes before top. The defaults give 542, 2, 2, 0, 1,
    // 1, 0.
    for (std::int32_t v : {r.version, r.w, r.h, r.left, r.right, r.bottom, r.top}) s.WRITEINTEGER(v);
    s.WRITEBOOLEAN(r.transp);
    s.WRITEBOOLEAN(r.smooth);
    s.WRITEBOOLEAN(r.preload);
    s.WRITEINTEGER(r.mode);
    s.WRITEBOOLEAN(r.precise);
    s.WRITEINTEGER(r.xo);
    s.WRITEINTEGER(r.yo);
    s.WRITEINTEGER(r.count ? *r.count : static_cast<std::int32_t>(r.images.size()));
    for (const common::CBitmap32& image : r.images) writeImageRecord(s, image);
    s.setPosition(0);
    return s;
}

std::vector<std::uint8_t> mutated(const std::vector<std::uint8_t>& seed, std::mt19937& random, int round)
{
    std::vector<std::uint8_t> bytes = seed;
    // Without a byte to pick, the modulo below would divide by zero.
    if (bytes.empty()) return bytes;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < flips; ++k) bytes[random() % bytes.size()] = std::uint8_t(random());
    // The new length is below the old one, so a cut drops at least one byte; a one-byte seed ends
    // up empty.
    if (round % 4 == 0) bytes.resize(random() % bytes.size());
    return bytes;
}

}  // namespace testing_support
