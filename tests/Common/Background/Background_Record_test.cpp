// The background record of game files: written and read back, and damaged records refused.
#include "Background/Background_Record.h"

#include <gtest/gtest.h>

#include "support/ImageRecords.h"
#include "support/RecordChecks.h"

using common::CBitmap32;
using common::RBackgroundRecord;

namespace {

// Writes a background record field by field, so a test can pair a version, size or image flag with
// an image that contradicts it. The image follows the flags just when hasImage is set. The damage
// and fuzzing tests build their bytes here, while the round trips go through the record type
// itself.
std::vector<std::uint8_t> record(std::int32_t version, std::int32_t w, std::int32_t h, bool hasImage,
                                 const CBitmap32& image)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(w);
    s.WRITEINTEGER(h);
    s.WRITEBOOLEAN(true);
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(true);
    s.WRITEBOOLEAN(hasImage);
    if (hasImage) testing_support::writeImageRecord(s, image);
    return s.bytes();
}

}  // namespace

TEST(BackgroundRecord, RoundTrips)
{
    // The size is stored apart from the image, so 7 x 9 must come back even with no image to take
    // it from.
    const struct {
        const char* name;
        RBackgroundRecord record;
    } cases[] = {
        {"an image with alpha",
         {.width = 2,
          .height = 1,
          .transparent = true,
          .smooth = true,
          .preload = true,
          .image = testing_support::imageOf(2, 1, {0x80112233, 0xFF445566})}},
        {"no image, its size kept", {.width = 7, .height = 9, .preload = true}},
        {"nothing at all", {}},
        {"the tallest image there may be", {.width = 1, .height = 16384, .image = CBitmap32(1, 16384)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing_support::readBack(c.record), c.record);
    }
}

TEST(BackgroundRecord, DamagedRecordsAreRefused)
{
    const CBitmap32 image = testing_support::imageOf(2, 1, {0x80112233, 0xFF445566});
    std::vector<std::uint8_t> cut = record(543, 2, 1, true, image);
    // Has to stay below the full record's length, as resize would otherwise pad with zeros instead
    // of cutting.
    cut.resize(30);
    // In the size case the record claims 3 x 1 while its image is 2 x 1.
    testing_support::expectRefused<RBackgroundRecord>({
        {"version", record(542, 2, 1, true, image), false},
        {"image of another size", record(543, 3, 1, true, image), false},
        {"image not created", record(543, 2, 1, true, CBitmap32()), false},
        {"cut", cut, true},
    });
}

TEST(BackgroundRecord, FuzzedRecordsNeverCrash)
{
    testing_support::fuzzRecord<RBackgroundRecord>(
        record(543, 2, 2, true, CBitmap32::CREATECOLOR(2, 2, 0x445566)), 5, [](const RBackgroundRecord& read) {
            // A record without an image may keep any size, so the pixel count is compared just
            // when an image was read; the 2 x 2 start record has 4 words.
            if (read.image) {
                EXPECT_EQ(read.image->WORDS().size(), static_cast<std::size_t>(read.width) * read.height);
            }
        });
}
