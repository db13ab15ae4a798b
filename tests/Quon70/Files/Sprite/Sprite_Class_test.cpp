// Tests of CSprite without a renderer: the record, bounding boxes, masks, precise
// collision and the run-time changes from files, bitmaps and other sprites.
#include "Sprite/Sprite_Class.h"

#include <gtest/gtest.h>

#include <random>

#include "Support/Support_Bitmap.h"
#include "support/ImageRecords.h"
#include "support/PictureFixtures.h"
#include "support/ScratchFolder.h"

using common::CBitmap32;
using quon::CSprite;
using quon::TRect;
using testing_support::imageOf;
using testing_support::SpriteRecord;
using testing_support::write;

namespace {

// Builds small sprites from pixels in memory, record streams and picture files, then compares
// their images, boxes, masks and collision answers with values worked out by hand. Most sprites
// get their fields written directly and then derive box and masks from the images. A box is
// relative to the image until it is moved to a room position, and the collision methods take that
// moved box together with position, scale and angle. The last test swaps the hand-made values for
// a plain pixel loop over random sprites.
constexpr std::uint32_t O = 0xFF000000, T = 0x00000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A sprite of the given images as the run-time changes leave it.
void fill(CSprite& s, int w, int h, std::vector<CBitmap32> images, bool precise = true, bool transp = true,
          int mode = quon::BBOX_AUTOMATIC)
{
    // Starts from the cleared state, so a sprite that was filled before can be filled again.
    s.CLEAR();
    s.I_W = w;
    s.I_H = h;
    s.I_COLCHECK = precise;
    s.I_TRANSP = transp;
    s.I_BBOXMODE = mode;
    // Must match the length of I_BITMAPS, and is read before the move empties the parameter.
    s.I_NUMB = static_cast<std::int32_t>(images.size());
    s.I_BITMAPS = std::move(images);
    // Box and masks are derived from the size, flags and images, so these two calls come after all
    // the assignments.
    s.COMPUTEBOUNDINGBOX();
    s.CREATEMASK();
}

// An image of w x h, opaque inside the rectangle (l, t)-(r, b) (inclusive), clear elsewhere.
CBitmap32 blockImage(int w, int h, int l, int t, int r, int b)
{
    // The new image starts clear; only the block is drawn. Both ends are included, so (0, 0)-(1,
    // 3) fills 2 x 4 pixels.
    CBitmap32 image(w, h);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) image.SETPIXEL(x, y, O);
    return image;
}

// Gives the sprite's box in room coordinates when its origin lies at (x, y). With origin 0 and a
// box of 0 to 3, x = 10 gives 10 to 13. Scale and angle are left out, so turned or scaled sprites
// need a box of their own.
TRect placed(const CSprite& s, int x, int y)
{
    return TRect{x - s.I_XORIG + s.I_BBOX.left, y - s.I_YORIG + s.I_BBOX.top, x - s.I_XORIG + s.I_BBOX.right,
                 y - s.I_YORIG + s.I_BBOX.bottom};
}

}  // namespace

TEST(Sprite, ClearedState)
{
    CSprite s;
    EXPECT_EQ(s.I_NUMB, 0);
    EXPECT_EQ(std::make_pair(s.I_W, s.I_H), std::make_pair(1, 1));
    EXPECT_TRUE(s.I_TRANSP);
    EXPECT_FALSE(s.I_SMOOTH);
    EXPECT_TRUE(s.I_PRELOAD);
    EXPECT_TRUE(s.I_COLCHECK);
    EXPECT_EQ(s.I_BBOXMODE, 0);
    EXPECT_EQ(s.I_BBOX, TRect{});
    // With no sub-images there is nothing to wrap the index into, so the answer is -1.
    EXPECT_EQ(s.GETTEXTURE(0), -1);
}

TEST(Sprite, RecordReadsTheBoxInItsOrder)
{
    SpriteRecord r;
    r.w = 32;
    r.h = 32;
    // Four different values in the record's order, left, right, bottom, top; a reader taking them
    // in TRect order would mix them up.
    r.left = 2, r.right = 30, r.bottom = 25, r.top = 4;
    r.xo = 16, r.yo = 8;
    r.mode = 2;
    r.images = {CBitmap32::CREATECOLOR(32, 32, 0xFF), blockImage(32, 32, 0, 0, 3, 3)};
    common::CStream s = write(r);
    CSprite spr;
    ASSERT_TRUE(spr.LOADFROMSTREAM(s));
    EXPECT_EQ(spr.I_BBOX, (TRect{2, 4, 30, 25}));  // as stored, not recomputed
    EXPECT_EQ(spr.I_NUMB, 2);
    EXPECT_EQ(spr.I_XORIG, 16);
    EXPECT_EQ(spr.I_YORIG, 8);
    EXPECT_EQ(spr.I_BBOXMODE, 2);
    EXPECT_TRUE(spr.I_MASKCREATED);
    EXPECT_EQ(spr.I_BITMAPS[1].PIXEL(3, 3), O);
    // The record was read to its last byte, so whatever followed it in a file would be found at
    // the right place.
    EXPECT_EQ(s.remaining(), 0);
}

TEST(Sprite, ARefusedRecordLeavesNoImages)
{
    SpriteRecord r;
    r.images = {CBitmap32::CREATECOLOR(3, 2, 0)};  // not the sprite's 2 x 2
    common::CStream s = write(r);
    CSprite spr;
    EXPECT_FALSE(spr.LOADFROMSTREAM(s));
    // The count is back to 0 along with the list, so no index can point at an image that was
    // refused.
    EXPECT_EQ(spr.I_NUMB, 0);
    EXPECT_TRUE(spr.I_BITMAPS.empty());
    EXPECT_FALSE(spr.I_MASKCREATED);
}

TEST(Sprite, MasksOnlyForPreciseTransparentSprites)
{
    SpriteRecord r;
    r.transp = false;
    r.images = {CBitmap32::CREATECOLOR(2, 2, 0)};
    common::CStream s = write(r);
    CSprite spr;
    ASSERT_TRUE(spr.LOADFROMSTREAM(s));
    EXPECT_FALSE(spr.I_MASKCREATED);
    spr.SET_COLLISIONCHECKING(true);  // unchanged value: nothing happens
    EXPECT_FALSE(spr.I_MASKCREATED);
    // Writing the field directly builds no masks, and setting an unchanged value does nothing.
    // Checking therefore has to go off and on again before the masks appear.
    spr.I_TRANSP = true;
    spr.SET_COLLISIONCHECKING(false);
    EXPECT_FALSE(spr.I_MASKCREATED);
    spr.SET_COLLISIONCHECKING(true);
    EXPECT_TRUE(spr.I_MASKCREATED);
    // Alpha 1 counts as solid.
    fill(spr, 2, 1, {imageOf(2, 1, {0x01000000, T})});
    ASSERT_NE(spr.MASKDATA(0), nullptr);
    EXPECT_EQ(spr.MASKDATA(0)[0], 1);
    EXPECT_EQ(spr.MASKDATA(0)[1], 0);
}

TEST(Sprite, BoundingBoxModes)
{
    struct Case {
        const char* name;
        int mode;
        bool transp;
        std::vector<CBitmap32> images;
        // The expected box, with right and bottom included: a full 32 x 32 image ends at 31.
        TRect box;
    };
    const std::vector<CBitmap32> two = {blockImage(32, 32, 4, 5, 10, 20), blockImage(32, 32, 8, 2, 30, 12)};
    // The automatic box takes the smallest left and top and the largest right and bottom over both
    // images: left 4 of 4 and 8, top 2 of 5 and 2, right 30 of 10 and 30, bottom 20 of 20 and 12.
    // A sprite with nothing visible gets left 31 and right 0, an inverted box that contains no
    // pixel.
    const Case cases[] = {
        {"automatic spans all images", 0, true, two, {4, 2, 30, 20}},
        {"full image", 1, true, two, {0, 0, 31, 31}},
        {"not transparent", 0, false, two, {0, 0, 31, 31}},
        {"all clear", 0, true, {CBitmap32(32, 32)}, {31, 31, 0, 0}},
        {"alpha 1 counts", 0, true, {imageOf(3, 1, {T, 0x01000000, T})}, {1, 0, 1, 0}},
        {"no images", 0, true, {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSprite s;
        // A sprite without images keeps the 1 x 1 size of the cleared state.
        const int w = c.images.empty() ? 1 : c.images[0].WIDTH();
        const int h = c.images.empty() ? 1 : c.images[0].HEIGHT();
        fill(s, w, h, c.images, true, c.transp, c.mode);
        EXPECT_EQ(s.I_BBOX, c.box);
    }
    CSprite s;
    fill(s, 32, 32, two);
    s.SET_BOUNDINGBOX(TRect{1, 1, 2, 2});  // ignored in mode 0
    EXPECT_EQ(s.I_BBOX, (TRect{4, 2, 30, 20}));
    s.SET_BOUNDINGBOXMODE(3);  // ignored
    EXPECT_EQ(s.I_BBOXMODE, 0);
    s.SET_BOUNDINGBOXMODE(2);  // keeps the box so far
    EXPECT_EQ(s.I_BBOX, (TRect{4, 2, 30, 20}));
    s.SET_BOUNDINGBOX(TRect{1, 1, 2, 2});
    EXPECT_EQ(s.I_BBOX, (TRect{1, 1, 2, 2}));
    s.SET_BOUNDINGBOXMODE(1);
    EXPECT_EQ(s.I_BBOX, (TRect{0, 0, 31, 31}));
    // The box of one image is measured from its pixels, although the sprite's own box is the full
    // image by now.
    EXPECT_EQ(s.GETBOUNDINGBOXIMG(1), (TRect{8, 2, 30, 12}));
    // This index is not wrapped: both -1 and 2 are out of range for two images and give an empty
    // box.
    EXPECT_EQ(s.GETBOUNDINGBOXIMG(-1), TRect{});
    EXPECT_EQ(s.GETBOUNDINGBOXIMG(2), TRect{});
}

TEST(Sprite, SubImageIndicesWrap)
{
    CSprite s;
    fill(s, 1, 1, {CBitmap32(1, 1), CBitmap32(1, 1), CBitmap32(1, 1)});
    s.I_TEX = {10, 11, 12};
    // Indices wrap around the three sub-images: -1 and 5 both become 2, and 3 becomes 0.
    EXPECT_EQ(s.GETTEXTURE(-1), 12);
    EXPECT_EQ(s.GETTEXTURE(5), 12);
    EXPECT_EQ(s.GETTEXTURE(3), 10);
    // The numbers above were made up for the lookup, with no textures behind them, so the entries
    // go back to -1.
    s.I_TEX = {-1, -1, -1};
    // Unlike GETTEXTURE, this call does not wrap, so 3 is simply out of range.
    EXPECT_EQ(s.GETBITMAP24(3), nullptr);
    ASSERT_NE(s.GETBITMAP24(0), nullptr);
}

TEST(Sprite, PreciseCollisionOfTwoSprites)
{
    // A: 4 x 4, solid in its left half only, box over the whole image. B: 4 x 4 solid.
    CSprite a, b, plain;
    // The full box matters: an automatic one would end at column 1, and the boxes would no longer
    // overlap on clear pixels.
    fill(a, 4, 4, {blockImage(4, 4, 0, 0, 1, 3)}, true, true, quon::BBOX_FULL);
    fill(b, 4, 4, {blockImage(4, 4, 0, 0, 3, 3)});
    fill(plain, 4, 4, {blockImage(4, 4, 0, 0, 1, 3)}, false, true, quon::BBOX_FULL);  // no masks
    struct Case {
        const char* name;
        const CSprite* first;
        int bx, by;
        bool hit;
    };
    // With B at x = 2 the shared columns are 2 and 3, both clear in A. At x = 1 column 1 is shared
    // as well, and it is solid. At x = 4 the boxes 0 to 3 and 4 to 7 do not meet. At y = 3 only
    // row 3 is shared, where columns 0 and 1 are solid.
    const Case cases[] = {
        {"overlap only on alpha 0", &a, 2, 0, false},
        {"one pixel further: solid meets solid", &a, 1, 0, true},
        {"without masks the image rectangle is solid", &plain, 2, 0, true},
        {"boxes apart", &a, 4, 0, false},
        {"below, overlapping a solid column", &a, 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.first->PRECISECOLLISION(0, placed(*c.first, 0, 0), 0, 0, 1, 1, 0, &b, 0, placed(b, c.bx, c.by),
                                            c.bx, c.by, 1, 1, 0),
                  c.hit);
        // The test is symmetric.
        EXPECT_EQ(b.PRECISECOLLISION(0, placed(b, c.bx, c.by), c.bx, c.by, 1, 1, 0, c.first, 0,
                                     placed(*c.first, 0, 0), 0, 0, 1, 1, 0),
                  c.hit);
    }
    CSprite empty;
    // The box passed for the empty sprite overlaps on purpose, so the answer comes from its lack
    // of images and not from the boxes.
    EXPECT_FALSE(a.PRECISECOLLISION(0, placed(a, 0, 0), 0, 0, 1, 1, 0, &empty, 0, placed(a, 0, 0), 0, 0, 1, 1, 0));
    EXPECT_FALSE(a.PRECISECOLLISION(0, placed(a, 0, 0), 0, 0, 1, 1, 0, nullptr, 0, placed(a, 0, 0), 0, 0, 1, 1, 0));
    // Scaled by 2 the solid half covers room columns 0..3: a B at (3, 0) meets it, at (4, 0) not.
    const TRect scaled{0, 0, 7, 7};
    // Room column 3 halves to image column 1, which is solid; column 4 halves to column 2, which
    // is clear.
    EXPECT_TRUE(a.PRECISECOLLISION(0, scaled, 0, 0, 2, 2, 0, &b, 0, placed(b, 3, 0), 3, 0, 1, 1, 0));
    EXPECT_FALSE(a.PRECISECOLLISION(0, scaled, 0, 0, 2, 2, 0, &b, 0, placed(b, 4, 0), 4, 0, 1, 1, 0));
}

TEST(Sprite, PreciseCollisionWithShapes)
{
    // A: solid left half of 4 x 4, placed at (10, 10). C: only pixel (0, 0) solid, at (0, 0).
    CSprite a, c, plain;
    fill(a, 4, 4, {blockImage(4, 4, 0, 0, 1, 3)}, true, true, quon::BBOX_FULL);
    fill(c, 4, 4, {blockImage(4, 4, 0, 0, 0, 0)}, true, true, quon::BBOX_FULL);
    // Has no masks, so the calls below show what happens when there are no pixels to look at.
    fill(plain, 4, 4, {blockImage(4, 4, 0, 0, 0, 0)}, false);
    // A covers 10 to 13 in both directions, C covers 0 to 3.
    const TRect ba = placed(a, 10, 10), bc = placed(c, 0, 0);
    struct Case {
        const char* name;
        bool got, expected;
    };
    // The calls run while this table is built; the loop below only compares. Sprites without masks
    // answer true even for points far outside, so that answer means something only after the boxes
    // were found to overlap. The ellipse in (0, 0)-(3, 3) has its centre at 1.5 and radius 1.5,
    // while the corner pixel is about 2.1 away. Around (-2, -2)-(2, 2) the same pixel is the
    // centre. A line is tested in both directions and both slopes, since the end points may come
    // in any order.
    const Case cases[] = {
        {"point on solid", a.PRECISECOLLISIONPOINT(0, ba, 10, 10, 1, 1, 0, 11, 10), true},
        {"point on alpha 0", a.PRECISECOLLISIONPOINT(0, ba, 10, 10, 1, 1, 0, 12, 10), false},
        {"point outside the image", a.PRECISECOLLISIONPOINT(0, ba, 10, 10, 1, 1, 0, 30, 10), false},
        {"point without masks is always true", plain.PRECISECOLLISIONPOINT(0, bc, 0, 0, 1, 1, 0, 99, 99), true},
        {"point, sub-image wraps", a.PRECISECOLLISIONPOINT(-1, ba, 10, 10, 1, 1, 0, 11, 13), true},
        {"scale 2: columns 0 and 1 share an image column", a.PRECISECOLLISIONPOINT(0, ba, 10, 10, 2, 1, 0, 13, 10), true},
        {"scale 2: room column 4 is image column 2", a.PRECISECOLLISIONPOINT(0, ba, 10, 10, 2, 1, 0, 14, 10), false},
        // Turned 90 degrees counter-clockwise the columns run upwards from the origin.
        {"turned 90: column 1 above", a.PRECISECOLLISIONPOINT(0, ba, 10, 10, 1, 1, 90, 11, 9), true},
        {"turned 90: column 3 above", a.PRECISECOLLISIONPOINT(0, ba, 10, 10, 1, 1, 90, 11, 7), false},
        {"turned 90: unturned spot is empty", a.PRECISECOLLISIONPOINT(0, ba, 10, 10, 1, 1, 90, 11, 11), false},
        {"rectangle over the solid half", a.PRECISECOLLISIONRECTANGLE(0, ba, 10, 10, 1, 1, 0, TRect{11, 12, 20, 20}), true},
        {"rectangle over the clear half", a.PRECISECOLLISIONRECTANGLE(0, ba, 10, 10, 1, 1, 0, TRect{12, 0, 20, 20}), false},
        {"ellipse leaves the corner", c.PRECISECOLLISIONELLIPSE(0, bc, 0, 0, 1, 1, 0, TRect{0, 0, 3, 3}), false},
        {"rectangle holds the corner", c.PRECISECOLLISIONRECTANGLE(0, bc, 0, 0, 1, 1, 0, TRect{0, 0, 3, 3}), true},
        {"ellipse around the pixel", c.PRECISECOLLISIONELLIPSE(0, bc, 0, 0, 1, 1, 0, TRect{-2, -2, 2, 2}), true},
        {"flat ellipse is its segment", c.PRECISECOLLISIONELLIPSE(0, bc, 0, 0, 1, 1, 0, TRect{-3, 0, 3, 0}), true},
        {"diagonal through the pixel", c.PRECISECOLLISIONLINE(0, bc, 0, 0, 1, 1, 0, -5, -5, 5, 5), true},
        {"diagonal reversed", c.PRECISECOLLISIONLINE(0, bc, 0, 0, 1, 1, 0, 5, 5, -5, -5), true},
        {"steep line through the pixel", c.PRECISECOLLISIONLINE(0, bc, 0, 0, 1, 1, 0, 0, 0, 3, 10), true},
        {"line past the pixel", c.PRECISECOLLISIONLINE(0, bc, 0, 0, 1, 1, 0, 1, 0, 10, 3), false},
        {"horizontal right to left", c.PRECISECOLLISIONLINE(0, bc, 0, 0, 1, 1, 0, 3, 0, -3, 0), true},
        {"horizontal one row down", c.PRECISECOLLISIONLINE(0, bc, 0, 0, 1, 1, 0, 3, 1, -3, 1), false},
        {"line without masks", plain.PRECISECOLLISIONLINE(0, bc, 0, 0, 1, 1, 0, 50, 50, 60, 61), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.got, k.expected);
    }
    CSprite none;
    // No images means no masks, even though precise checking is on. The point test then answers
    // true, whereas PRECISECOLLISION answers false for a sprite without images.
    none.CREATEMASK();
    EXPECT_TRUE(none.PRECISECOLLISIONPOINT(0, bc, 0, 0, 1, 1, 0, 0, 0));  // no masks: true first
}

TEST(Sprite, TurnedSpriteHitsWhereItWouldBeDrawn)
{
    // 45 degrees: a solid 8 x 2 bar with its origin at its left end points up and right.
    CSprite bar;
    fill(bar, 8, 2, {blockImage(8, 2, 0, 0, 7, 1)}, true, true, quon::BBOX_FULL);
    // Larger than the bar needs and containing all three points, so the box decides none of the
    // answers.
    const TRect box{-20, -20, 20, 20};
    // Turned back by 45 degrees the offset (4, -3) is about 4.9 along the bar and 0.7 across it,
    // inside 8 x 2.
    EXPECT_TRUE(bar.PRECISECOLLISIONPOINT(0, box, 0, 0, 1, 1, 45, 4, -3));   // along the bar, off the unturned image
    // Turned back this is about 2.8 along but 4.2 across, beyond the bar's two rows.
    EXPECT_FALSE(bar.PRECISECOLLISIONPOINT(0, box, 0, 0, 1, 1, 45, 5, 1));   // where the unturned bar would be
    EXPECT_FALSE(bar.PRECISECOLLISIONPOINT(0, box, 0, 0, 1, 1, 45, -4, 4));  // behind the origin
}

TEST(Sprite, StripsFromPictureFiles)
{
    testing_support::CScratchFolder folder;
    // 100 x 20: each column's red is its index, the bottom-left pixel white.
    common::CBitmap picture(100, 20, 24);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) picture.setArgb(x, y, 0xFF000000u | std::uint32_t(x) << 16);
    // The bottom-left pixel supplies the colour that becomes transparent.
    picture.setArgb(0, 19, kWhite);
    // The same colour again, away from the corner and surrounded by other pixels.
    picture.setArgb(50, 3, kWhite);
    const std::string file = testing_support::fileWith(folder / "strip.bmp", picture.saveBMP());
    struct Case {
        int imgnumb;
        int count, width;
    };
    // The strip is cut into equal whole widths: 100 / 3 gives 33, and the last column is dropped.
    // Counts of 0 and below act as 1.
    const Case cases[] = {{3, 3, 33}, {0, 1, 100}, {-2, 1, 100}, {100, 100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imgnumb);
        CSprite s;
        ASSERT_TRUE(s.LOADFROMFILE(file, c.imgnumb, true, false, false, true, 5, 6, false));
        EXPECT_EQ(s.I_NUMB, c.count);
        EXPECT_EQ(s.I_W, c.width);
        EXPECT_EQ(s.I_H, 20);
        EXPECT_EQ(s.I_XORIG, 5);
        EXPECT_EQ(s.I_YORIG, 6);
        EXPECT_FALSE(s.I_MASKCREATED);  // not transparent
        // Red holds the source column, so the first pixel of image i must show width * i: 0, 33
        // and 66 for three images.
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(s.I_BITMAPS[i].PIXEL(0, 0), 0xFF000000u | std::uint32_t(c.width * i) << 16);
    }
    // Transparent: every pixel of the bottom-left colour goes, enclosed or not.
    CSprite s;
    // Set to another mode first, so that the check after loading shows the load putting it back to
    // automatic.
    s.I_BBOXMODE = quon::BBOX_MANUAL;
    ASSERT_TRUE(s.LOADFROMFILE(file, 3, true, true, false, true, 0, 0, false));
    EXPECT_EQ(s.I_BBOXMODE, 0);
    EXPECT_TRUE(s.I_MASKCREATED);
    // Source column 50 is column 17 of the second strip. That strip's own bottom-left pixel is not
    // white, so the colour is taken from the whole picture before it is cut.
    EXPECT_EQ(s.I_BITMAPS[1].PIXEL(50 - 33, 3) >> 24, 0u);
    EXPECT_EQ(s.I_BITMAPS[0].PIXEL(0, 19) >> 24, 0u);
    // The neighbour of the corner has a different red and stays opaque.
    EXPECT_EQ(s.I_BITMAPS[0].PIXEL(1, 19) >> 24, 255u);

    // Failures leave the sprite as it was.
    const char* bad[] = {"missing.bmp", "nothing.png"};
    testing_support::fileWith(folder / "nothing.png", {1, 2, 3});
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(s.LOADFROMFILE((folder / name), 1, true, true, false, true, 0, 0, false));
        // The three images of the last good load are still there, so the file is read before the
        // sprite is changed.
        EXPECT_EQ(s.I_NUMB, 3);
    }
    // Narrower than the count asked for.
    EXPECT_FALSE(s.LOADFROMFILE(file, 101, true, true, false, true, 0, 0, false));
    EXPECT_EQ(s.I_NUMB, 3);
}

TEST(Sprite, AlphaOfTheFileIsKept)
{
    testing_support::CScratchFolder folder;
    const std::string file =
        testing_support::fileWith(folder / "a.png", testing_support::makeQtPicture("png", 2, 1, {0x80FF0000, 0xFF00FF00}));
    CSprite withAlpha, masked;
    // The last argument keeps the file's alpha. The first pixel is also the bottom-left one of
    // this 2 x 1 picture, yet it is not cleared, so the alpha replaces the colour key.
    ASSERT_TRUE(withAlpha.LOADFROMFILE(file, 1, true, true, false, true, 0, 0, true));
    EXPECT_EQ(withAlpha.I_BITMAPS[0].PIXEL(0, 0), 0x80FF0000u);
    EXPECT_EQ(withAlpha.I_BITMAPS[0].PIXEL(1, 0), 0xFF00FF00u);
    ASSERT_TRUE(masked.LOADFROMFILE(file, 1, true, true, false, true, 0, 0, false));
    // Drawn over the mask colour the half-transparent pixel becomes the key and goes.
    EXPECT_EQ(masked.I_BITMAPS[0].PIXEL(0, 0) >> 24, 0u);
}

TEST(Sprite, GifFramesBecomeSubImages)
{
    testing_support::CScratchFolder folder;
    // Frame 1 red square at (0, 0); frame 2 blue dot at (2, 1) with the first kept.
    const std::vector<testing_support::RGifFrameSpec> frames = {
        {0, 0, 2, 2, {1, 1, 1, 1}, 1},
        {2, 1, 1, 1, {2}, 0},
    };
    const std::string file =
        testing_support::fileWith(folder / "anim.GIF", testing_support::makeGif(3, 2, {0x000000, 0xFF0000, 0x0000FF}, frames));
    CSprite s;
    // The count of 7 is ignored for a GIF, whose frames give the count, and the ending is
    // recognised in capitals.
    ASSERT_TRUE(s.LOADFROMFILE(file, 7, true, false, false, true, 0, 0, false));
    EXPECT_EQ(s.I_NUMB, 2);
    EXPECT_EQ(std::make_pair(s.I_W, s.I_H), std::make_pair(3, 2));
    // Words run row by row. The first frame covers columns 0 and 1 only, and column 2 shows the
    // opaque fill colour behind it.
    EXPECT_EQ(s.I_BITMAPS[0].WORDS(), (std::vector<std::uint32_t>{kRed, kRed, 0xFF408000, kRed, kRed, 0xFF408000}));
    EXPECT_EQ(s.I_BITMAPS[1].PIXEL(2, 1), kBlue);
    EXPECT_EQ(s.I_BITMAPS[1].PIXEL(0, 0), kRed);
    // Transparent: the bottom-left colour of each frame goes.
    ASSERT_TRUE(s.LOADFROMFILE(file, 1, true, true, false, true, 0, 0, false));
    EXPECT_EQ(s.I_BITMAPS[0].PIXEL(2, 0) >> 24, 255u);  // frame 0 keys on red at (0, 1)
    EXPECT_EQ(s.I_BITMAPS[0].PIXEL(0, 0) >> 24, 0u);
    // With red gone only column 2 is left, in both rows and both frames.
    EXPECT_EQ(s.I_BBOX, (TRect{2, 0, 2, 1}));
    // A damaged GIF leaves the sprite as it was.
    const std::string bad = testing_support::fileWith(folder / "bad.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0});
    EXPECT_FALSE(s.LOADFROMFILE(bad, 1, true, true, false, true, 0, 0, false));
    EXPECT_EQ(s.I_NUMB, 2);
}

TEST(Sprite, AddingFromBitmapsAndSprites)
{
    // Green holds the column and blue the row, so a copied pixel tells where it came from.
    common::CBitmap big(64, 64, 24);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) big.setArgb(x, y, std::uint32_t(x) << 8 | std::uint32_t(y));
    CSprite s;
    // A null bitmap is ignored and adds no image.
    s.ADDFROMBITMAP(nullptr, false);
    EXPECT_EQ(s.I_NUMB, 0);
    s.I_TRANSP = false;
    s.ADDFROMBITMAP(&big, false);  // the first gives the size
    EXPECT_EQ(std::make_pair(s.I_W, s.I_H), std::make_pair(64, 64));
    s.CLEAR();
    s.I_TRANSP = false;
    // The size is now fixed by the sprite, so the 64 x 64 bitmap has to shrink to fit.
    s.I_W = s.I_H = 32;
    s.I_BITMAPS.push_back(CBitmap32(32, 32));
    s.I_NUMB = 1;
    s.ADDFROMBITMAP(&big, false);
    ASSERT_EQ(s.I_NUMB, 2);
    EXPECT_EQ(s.I_BITMAPS[1].WIDTH(), 32);
    // Halving the size maps (5, 7) to source (10, 14), hence green 10 and blue 14.
    EXPECT_EQ(s.I_BITMAPS[1].PIXEL(5, 7), 0xFF000000u | 10u << 8 | 14u);  // every second pixel and row

    CSprite three;
    fill(three, 2, 1, {imageOf(2, 1, {1, 1}), imageOf(2, 1, {2, 2}), imageOf(2, 1, {3, 3})});
    // The source is the sprite being extended, so the count has to be fixed before copying; the
    // values become 1, 2, 3, 1, 2, 3.
    three.ADDFROMSPRITE(three);
    ASSERT_EQ(three.I_NUMB, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(three.I_BITMAPS[i].PIXEL(0, 0), std::uint32_t(i % 3 + 1));
    CSprite empty;
    empty.ADDFROMSPRITE(three);
    // An empty sprite takes over the size of the source instead of keeping 1 x 1.
    EXPECT_EQ(empty.I_W, 2);
    EXPECT_EQ(empty.I_NUMB, 6);

    // Alpha from a sprite of 2 images onto one of 5: images 0, 1, 0, 1, 0; masks stay.
    CSprite five, two;
    std::vector<CBitmap32> opaque(5, CBitmap32::CREATECOLOR(1, 1, 0));
    fill(five, 1, 1, opaque);
    // The colour of these images becomes the alpha: black gives 0 and the grey 0x606060 gives
    // 0x60.
    fill(two, 1, 1, {CBitmap32::CREATECOLOR(1, 1, 0x000000), CBitmap32::CREATECOLOR(1, 1, 0x606060)});
    five.SETALPHAFROMSPRITE(two);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(five.I_BITMAPS[i].PIXEL(0, 0) >> 24, i % 2 ? 0x60u : 0u) << i;
    // Image 0 is fully clear by now but still hit, because the mask comes from the time it was
    // opaque.
    EXPECT_TRUE(five.PRECISECOLLISIONPOINT(0, TRect{0, 0, 0, 0}, 0, 0, 1, 1, 0, 0, 0));  // mask not rebuilt

    // A bitmap replacing the sprite.
    common::CBitmap b32(2, 1, 32);
    b32.setArgb(0, 0, 0x40FFFFFF);
    b32.setArgb(1, 0, 0xFF000000);
    CSprite made;
    made.CREATEFROMBITMAP(&b32, true, false, false, false, 1, 0, true);
    ASSERT_EQ(made.I_NUMB, 1);
    EXPECT_EQ(made.I_BITMAPS[0].PIXEL(0, 0), 0x40FFFFFFu);
    EXPECT_EQ(made.I_XORIG, 1);
    EXPECT_FALSE(made.I_PRELOAD);
    common::CBitmap b24(2, 1, 24);
    // The alpha byte here is 0, but a 24-bit bitmap carries no alpha, so the sprite gets 255.
    b24.setArgb(0, 0, 0x123456);
    made.CREATEFROMBITMAP(&b24, true, false, false, true, 0, 0, true);  // 24 bits with alpha: opaque
    EXPECT_EQ(made.I_BITMAPS[0].PIXEL(0, 0), 0xFF123456u);
    made.CREATEFROMBITMAP(nullptr, true, true, false, true, 0, 0, true);
    // The null bitmap left the sprite with the image it had.
    EXPECT_EQ(made.I_NUMB, 1);
}

TEST(Sprite, AssignCopiesEverything)
{
    CSprite a, b;
    fill(a, 4, 4, {blockImage(4, 4, 1, 1, 2, 2)}, true, true, quon::BBOX_MANUAL);
    // Reaches beyond the 4 x 4 image, so no calculation from the pixels could produce it.
    a.I_BBOX = TRect{0, 0, 9, 9};
    a.I_XORIG = 3;
    b.ASSIGN(a);
    EXPECT_EQ(b.I_BBOX, (TRect{0, 0, 9, 9}));  // copied, not recomputed
    EXPECT_EQ(b.I_XORIG, 3);
    EXPECT_EQ(b.I_NUMB, 1);
    EXPECT_TRUE(b.I_MASKCREATED);
    // The texture list has one entry per image in the copy too.
    EXPECT_EQ(b.I_TEX.size(), 1u);
    // Assigning a sprite to itself must not clear the images before they are copied.
    b.ASSIGN(b);
    EXPECT_EQ(b.I_NUMB, 1);
}

TEST(Sprite, UnscaledCollisionMatchesPixelByPixel)
{
    // Random masks and placements, against a pixel-by-pixel reading of the masks.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        CSprite s[2];
        int x[2], y[2];
        for (int k = 0; k < 2; ++k) {
            const int w = 1 + static_cast<int>(random() % 9), h = 1 + static_cast<int>(random() % 9);
            CBitmap32 image(w, h);
            // About one pixel in six is solid, sparse enough that overlapping boxes often miss.
            for (std::uint32_t& word : image.WORDS()) word = random() % 6 == 0 ? O : T;
            // Each seventh round has no masks, so whole rectangles count as solid there.
            fill(s[k], w, h, {image}, round % 7 != 0, true, quon::BBOX_FULL);
            // Set after the fill and before the boxes are placed, since the placement subtracts
            // the origin.
            s[k].I_XORIG = static_cast<int>(random() % 3);
            s[k].I_YORIG = static_cast<int>(random() % 3);
            x[k] = static_cast<int>(random() % 12);
            y[k] = static_cast<int>(random() % 12);
        }
        // Tells whether sprite k is solid at room pixel (i, j), by undoing the placement: subtract
        // the position and add the origin. Pixels outside the image are not solid.
        const auto solid = [&](int k, int i, int j) {
            const int u = i - x[k] + s[k].I_XORIG, v = j - y[k] + s[k].I_YORIG;
            if (u < 0 || v < 0 || u >= s[k].I_W || v >= s[k].I_H) return false;
            // Masks are stored column by column: with height 4, pixel (2, 1) is at 2 * 4 + 1 = 9.
            return !s[k].I_MASKCREATED || s[k].MASKDATA(0)[u * s[k].I_H + v] != 0;
        };
        bool expected = false;
        const TRect b0 = placed(s[0], x[0], y[0]), b1 = placed(s[1], x[1], y[1]);
        // Walks the overlap of both boxes with the ends included. Boxes that are apart give an
        // empty loop, and the expected answer stays false.
        for (int i = std::max(b0.left, b1.left); i <= std::min(b0.right, b1.right); ++i)
            for (int j = std::max(b0.top, b1.top); j <= std::min(b0.bottom, b1.bottom); ++j)
                expected = expected || (solid(0, i, j) && solid(1, i, j));
        SCOPED_TRACE(round);
        // Scale 1 and angle 0 for both sprites, the only placement the reference loop can follow.
        EXPECT_EQ(s[0].PRECISECOLLISION(0, b0, x[0], y[0], 1, 1, 0, &s[1], 0, b1, x[1], y[1], 1, 1, 0), expected);
    }
}
