// Tests of CBackground without a renderer: the record, files, bitmaps, colours,
// gradients, alpha from another background and copies.
#include "Background/Background_Class.h"

#include <gtest/gtest.h>


#include "Support/Support_Bitmap.h"
#include "support/ImageRecords.h"
#include "support/PictureFixtures.h"
#include "support/ScratchFolder.h"

using common::CBitmap32;
using quon::CBackground;

namespace {

// Builds background records in memory and checks what a CBackground holds after being loaded,
// filled, given alpha or copied. record() writes the fields in the order they are read back, the
// image record coming last and only when its flag is set, and rewinds the stream because loading
// starts at the current position. cut() shortens such a stream to imitate a truncated file. The
// tests then compare size, flags and pixels with literal values. Colours passed in hold red in the
// low byte, while PIXEL and WORDS give alpha, red, green, blue from the top byte down.
common::CStream record(std::int32_t version, std::int32_t w, std::int32_t h, bool hasImage, const CBitmap32& image,
                       bool transp = true)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(w);
    s.WRITEINTEGER(h);
    s.WRITEBOOLEAN(transp);
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(true);
    s.WRITEBOOLEAN(hasImage);
    if (hasImage) testing_support::writeImageRecord(s, image);
    s.setPosition(0);
    return s;
}

// Keeps the first n bytes in a new stream; n must not exceed the stream's size, as the iterator
// range isn't checked.
common::CStream cut(const common::CStream& s, std::size_t n)
{
    return common::CStream(std::vector<std::uint8_t>(s.bytes().begin(), s.bytes().begin() + n));
}

}  // namespace

TEST(Background, Records)
{
    const CBitmap32 image = testing_support::imageOf(2, 1, {0x80112233, 0xFF445566});
    struct Case {
        const char* name;
        common::CStream stream;
        bool ok, hasImage;
    };
    // Each failing case differs from the good first record in one respect: version 542 for 543, a
    // stated width of 3 for an image of 2, an image record made from an empty bitmap, or an early
    // end.
    Case cases[] = {
        {"with image", record(543, 2, 1, true, image), true, true},
        {"without image keeps size and flags", record(543, 7, 9, false, image), true, false},
        {"version", record(542, 2, 1, true, image), false, false},
        {"image of another size", record(543, 3, 1, true, image), false, false},
        {"image not created", record(543, 2, 1, true, CBitmap32()), false, false},
        {"cut", cut(record(543, 2, 1, true, image), 30), false, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackground b;
        EXPECT_EQ(b.LOADFROMSTREAM(c.stream), c.ok);
        EXPECT_EQ(b.I_BITMAP.has_value(), c.hasImage);
        EXPECT_EQ(b.GETTEXTURE(), -1);
        if (!c.ok) {
            // A failed load must not leave the header's size behind: the width is 0 although the
            // record stated 2 or 3.
            EXPECT_EQ(b.I_W, 0);
            continue;
        }
        EXPECT_TRUE(b.I_TRANSP);
        EXPECT_TRUE(b.I_PRELOAD);
        if (c.hasImage) {
            EXPECT_EQ(b.I_BITMAP->WORDS(), image.WORDS());  // alpha as stored
            EXPECT_NE(b.GETBITMAP24(), nullptr);
        } else {
            EXPECT_EQ(std::make_pair(b.I_W, b.I_H), std::make_pair(7, 9));
            EXPECT_EQ(b.GETBITMAP24(), nullptr);
        }
    }
}

TEST(Background, ColoursAndGradients)
{
    CBackground b;
    // A width of 0 is raised to 1. The colour 0x0000FF is red, so the pixel reads 0xFFFF0000 with
    // full alpha.
    b.CREATECOLOR(0, 10, 0x0000FF, false);
    EXPECT_EQ(std::make_pair(b.I_W, b.I_H), std::make_pair(1, 10));
    EXPECT_EQ(b.I_BITMAP->PIXEL(0, 9), 0xFFFF0000u);
    EXPECT_FALSE(b.I_TRANSP);
    // The blend is position over width: column 50 of 100 gives 127.5 of 255, rounded to 0x80, and
    // column 99 stops just short of white.
    b.CREATEGRADIENT(100, 1, 0x000000, 0xFFFFFF, 0, true);
    EXPECT_EQ(b.I_W, 100);
    EXPECT_TRUE(b.I_PRELOAD);
    EXPECT_EQ(b.I_BITMAP->PIXEL(0, 0), 0xFF000000u);
    EXPECT_EQ(b.I_BITMAP->PIXEL(50, 0), 0xFF808080u);
    EXPECT_LT(b.I_BITMAP->PIXEL(99, 0), 0xFFFFFFFFu);
}

TEST(Background, AlphaFromAnotherBackground)
{
    CBackground b, black, none;
    b.CREATECOLOR(3, 1, 0x00FF00, false);
    black.CREATECOLOR(2, 1, 0x000000, false);
    b.SETALPHAFROMBACKGROUND(none);  // no image: nothing
    EXPECT_EQ(b.I_BITMAP->PIXEL(0, 0), 0xFF00FF00u);
    // The black source is 2 pixels wide and the target 3. Column 0 drops to alpha 0 but keeps its
    // green, while column 2 lies beyond the source and stays opaque. The transparency flag isn't
    // touched.
    b.SETALPHAFROMBACKGROUND(black);
    EXPECT_EQ(b.I_BITMAP->PIXEL(0, 0), 0x0000FF00u);
    EXPECT_EQ(b.I_BITMAP->PIXEL(2, 0), 0xFF00FF00u);
    EXPECT_FALSE(b.I_TRANSP);
    CBackground copy;
    copy.ASSIGN(b);
    EXPECT_EQ(copy.I_BITMAP->WORDS(), b.I_BITMAP->WORDS());
    EXPECT_EQ(copy.I_W, 3);
}

TEST(Background, PictureFiles)
{
    testing_support::CScratchFolder folder;
    // White on the bottom left and enclosed; a half-transparent pixel.
    const std::vector<std::uint32_t> words = {0xFF0000FF, 0xFFFFFFFF, 0x80FF0000, 0xFFFFFFFF, 0xFF00FF00, 0xFF00FF00};
    // The words run row by row from the top, 3 to a row: blue, white, half red, then white, green,
    // green. The bottom-left pixel is therefore the white at (0, 1), and the other white at (1, 0)
    // has no white neighbour beside or below it.
    const std::string png = testing_support::fileWith(folder / "p.dat", testing_support::makeQtPicture("png", 3, 2, words));
    CBackground b;
    ASSERT_TRUE(b.LOADFROMFILE(png, true, false, false, true));  // alpha kept
    EXPECT_EQ(std::make_pair(b.I_W, b.I_H), std::make_pair(3, 2));
    EXPECT_EQ(b.I_BITMAP->WORDS(), words);
    ASSERT_TRUE(b.LOADFROMFILE(png, false, false, false, false));  // not transparent: as drawn
    EXPECT_EQ(b.I_BITMAP->WORDS(), words);
    // Transparent: every pixel of the bottom-left colour goes, enclosed or not.
    ASSERT_TRUE(b.LOADFROMFILE(png, true, false, false, false));
    // Only the alpha byte is compared, so the test doesn't fix what colour a removed pixel keeps.
    EXPECT_EQ(b.I_BITMAP->PIXEL(1, 0) >> 24, 0u);
    EXPECT_EQ(b.I_BITMAP->PIXEL(0, 1) >> 24, 0u);
    EXPECT_EQ(b.I_BITMAP->PIXEL(1, 1), 0xFF00FF00u);
    EXPECT_TRUE(b.I_TRANSP);
    CBackground kept;
    // A failed load must leave the earlier picture in place. The colour 0x123456 has red 0x56,
    // green 0x34 and blue 0x12, hence 0xFF563412 below.
    kept.CREATECOLOR(4, 4, 0x123456, false);
    // The bytes begin like a PNG signature but break off, so the file is found and then fails to
    // decode, unlike the missing one.
    testing_support::fileWith(folder / "junk.png", {0x89, 'P', 'N', 'G', 1, 2});
    for (const char* name : {"missing.png", "junk.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(kept.LOADFROMFILE((folder / name), true, false, false, false));
        EXPECT_EQ(kept.I_W, 4);
        EXPECT_EQ(kept.I_BITMAP->PIXEL(0, 0), 0xFF563412u);
    }
}

TEST(Background, PlatformBitmaps)
{
    // A 24-bit bitmap has no alpha, so its pixels come out with 0xFF in the top byte.
    common::CBitmap b24(2, 1, 24);
    b24.setArgb(0, 0, 0x102030);
    b24.setArgb(1, 0, 0x405060);
    CBackground b;
    // A null bitmap leaves a new background without an image.
    b.CREATEFROMBITMAP(nullptr, false, false, false, false);
    EXPECT_FALSE(b.I_BITMAP.has_value());
    b.CREATEFROMBITMAP(&b24, false, false, true, true);
    EXPECT_EQ(b.I_BITMAP->WORDS(), (std::vector<std::uint32_t>{0xFF102030, 0xFF405060}));
    EXPECT_TRUE(b.I_PRELOAD);
    // With one row, the bottom-left pixel is (0, 0), so 0x102030 is the colour removed.
    b.CREATEFROMBITMAP(&b24, true, false, false, false);  // the bottom-left colour goes
    EXPECT_EQ(b.I_BITMAP->PIXEL(0, 0) >> 24, 0u);
    EXPECT_TRUE(b.I_TRANSP);
    common::CBitmap empty;
    b.CREATEFROMBITMAP(&empty, false, false, false, false);  // no pixels: unchanged
    EXPECT_EQ(b.I_W, 2);
}
