// The sprite record of game files: written and read back, its fields in their file order,
// and damaged records refused.
#include "Sprite/Sprite_Record.h"

#include <gtest/gtest.h>

#include "support/ImageRecords.h"
#include "support/RecordChecks.h"

using common::CBitmap32;
using common::RSpriteRecord;
using testing_support::SpriteRecord;

namespace {

// An image of w x h, opaque inside the rectangle (l, t)-(r, b) (inclusive), clear elsewhere.
CBitmap32 blockImage(int w, int h, int l, int t, int r, int b)
{
    // SETPIXEL takes the alpha in the top byte, so 0xFF000000 is opaque black. What the loops skip
    // keeps the state the constructor gave it.
    CBitmap32 image(w, h);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) image.SETPIXEL(x, y, 0xFF000000);
    return image;
}

}  // namespace

// Comparing a record with its own read-back cannot show a field order that writer and reader both
// have wrong. FieldsInTheirFileOrder covers that with a record built by the test support.
TEST(SpriteRecord, RoundTrips)
{
    const struct {
        const char* name;
        RSpriteRecord record;
    } cases[] = {
        {"two images, a manual box and an origin",
         {.width = 4,
          .height = 3,
          .box = {.left = 1, .top = 0, .right = 3, .bottom = 2},
          .transparent = true,
          .smooth = true,
          .preload = false,
          .boxMode = 2,
          .precise = false,
          .xOrigin = -5,
          .yOrigin = 7,
          .images = {blockImage(4, 3, 1, 0, 3, 2), CBitmap32::CREATECOLOR(4, 3, 0x123456)}}},
        {"no images", {.width = 32, .height = 16}},
        {"the widest image there may be", {.width = 16384, .height = 1, .images = {CBitmap32(16384, 1)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison takes the whole record, images included, so a field lost on the way fails
        // here without a check of its own.
        EXPECT_EQ(testing_support::readBack(c.record), c.record);
    }
}

TEST(SpriteRecord, FieldsInTheirFileOrder)
{
    SpriteRecord r;
    r.w = 32;
    r.h = 32;
    // The four sides all differ, so any two of them swapped in the file order show up in the box
    // check below.
    r.left = 2, r.right = 30, r.bottom = 25, r.top = 4;
    r.xo = 16, r.yo = 8;
    r.mode = 2;
    r.smooth = true;
    r.images = {CBitmap32::CREATECOLOR(32, 32, 0xFF), blockImage(32, 32, 0, 0, 3, 3)};
    common::CStream s = testing_support::write(r);
    RSpriteRecord read;
    // A refused record would make the checks below meaningless, so the test stops here.
    ASSERT_TRUE(common::readGameRecord(s, read));
    EXPECT_EQ(read.box, (common::TRect{.left = 2, .top = 4, .right = 30, .bottom = 25}));
    EXPECT_EQ(std::make_pair(read.xOrigin, read.yOrigin), std::make_pair(16, 8));
    EXPECT_EQ(read.boxMode, 2);
    EXPECT_TRUE(read.transparent);
    EXPECT_TRUE(read.smooth);
    EXPECT_TRUE(read.precise);
    EXPECT_EQ(read.images, r.images);
    // The reader must use up exactly the bytes of one record; a byte left over would shift
    // whatever is read next from the same stream.
    EXPECT_EQ(s.remaining(), 0);
}

TEST(SpriteRecord, DamagedRecordsAreRefused)
{
    struct Case {
        const char* name;
        SpriteRecord record;
        std::size_t cut;  // bytes kept, 0 for all
        // Tells two refusals apart: true where the stream itself must end up failed, false where
        // the bytes could be read but their content is not accepted.
        bool failsTheStream;
    };
    const CBitmap32 two = CBitmap32::CREATECOLOR(2, 2, 0);
    std::vector<Case> cases;
    // Each case starts from a fresh record with one 2x2 image and gets a single change, so a
    // refusal can be put down to that change.
    auto add = [&](const char* name, auto change, bool failsTheStream, std::size_t cut = 0) {
        SpriteRecord r;
        r.images = {two};
        change(r);
        cases.push_back({name, r, cut, failsTheStream});
    };
    add("version", [](SpriteRecord& r) { r.version = 541; }, false);
    add("image of another size", [](SpriteRecord& r) { r.images = {CBitmap32::CREATECOLOR(3, 2, 0)}; }, false);
    add("image not created", [](SpriteRecord& r) { r.images = {CBitmap32()}; }, false);
    add("negative width", [](SpriteRecord& r) { r.w = -2; }, false);
    // The count is set apart from the images: it promises 1000000 while one image follows.
    add("count beyond the bytes", [](SpriteRecord& r) { r.count = 1000000; }, true);
    add("negative count", [](SpriteRecord& r) { r.count = -5; r.images.clear(); }, true);
    add("cut inside the image", [](SpriteRecord&) {}, true, 70);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::CStream s = testing_support::write(c.record);
        // The shorter stream is built from the old bytes before it replaces s. A cut must not
        // exceed the record's length, since begin() + cut may not pass the end.
        if (c.cut) s = common::CStream(std::vector<std::uint8_t>(s.bytes().begin(), s.bytes().begin() + c.cut));
        RSpriteRecord read;
        EXPECT_FALSE(common::readGameRecord(s, read));
        EXPECT_EQ(s.failed(), c.failsTheStream);
    }
}

TEST(SpriteRecord, FuzzedRecordsNeverCrash)
{
    SpriteRecord r;
    r.images = {CBitmap32::CREATECOLOR(2, 2, 0x123456), blockImage(2, 2, 0, 0, 0, 0)};
    testing_support::fuzzRecord<RSpriteRecord>(testing_support::write(r).bytes(), 42, [](const RSpriteRecord& read) {
        // Whatever the changed bytes say, a record handed to this check may hold only created
        // images of the record's own size, the same rule two of the damaged cases break.
        for (const CBitmap32& image : read.images) {
            EXPECT_TRUE(image.CREATED());
            EXPECT_EQ(std::make_pair(image.WIDTH(), image.HEIGHT()), std::make_pair(read.width, read.height));
        }
    });
}
