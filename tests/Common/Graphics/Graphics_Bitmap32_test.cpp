// Tests of CBitmap32: the record, the builders (colour, gradients, parts, pictures,
// platform bitmaps) and the transparency, stretching and bounding-box operations.
#include "Graphics/Graphics_Bitmap32.h"

#include <gtest/gtest.h>

#include <random>

#include "Graphics/Graphics_Picture.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"
#include "support/ImageRecords.h"

using common::CBitmap32;
using common::TRect;
using testing_support::imageOf;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// An image record: version, created flag, and when created the size and the
// compressed pixel bytes (given raw, so damaged blocks can be made too).
common::CStream imageRecord(std::int32_t version, bool created, std::int32_t w = 0, std::int32_t h = 0,
                            const std::vector<std::uint8_t>& pixelBytes = {})
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEBOOLEAN(created);
    if (created) {
        s.WRITEINTEGER(w);
        s.WRITEINTEGER(h);
        common::CStream block(pixelBytes);
        s.WRITESTREAMC(block);
    }
    s.setPosition(0);
    return s;
}

}  // namespace

TEST(Bitmap32, RecordReads)
{
    struct Case {
        const char* name;
        common::CStream stream;
        bool ok, created;
        int w, h;
        std::vector<std::uint32_t> words;
        std::int64_t endPosition;  // -1: not checked
    };
    Case cases[] = {
        {"not created", imageRecord(540, false), true, false, 0, 0, {}, 8},
        {"pixels little-endian", imageRecord(540, true, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}), true, true, 2, 1,
         {0x04030201, 0x08070605}, -1},
        // The size bounds the block: inflation stops past it.
        {"more bytes than the size", imageRecord(540, true, 1, 1, {1, 2, 3, 4, 9}), false, false, 0, 0, {}, -1},
        {"far more bytes than the size", imageRecord(540, true, 4, 4, std::vector<std::uint8_t>(1 << 20)), false,
         false, 0, 0, {}, -1},
        {"created and empty", imageRecord(540, true, 0, 3, {}), true, true, 0, 3, {}, -1},
        {"other version stops after it", imageRecord(541, true, 1, 1, {1, 2, 3, 4}), false, false, 0, 0, {}, 4},
        {"negative width", imageRecord(540, true, -1, 1, {1, 2, 3, 4}), false, false, 0, 0, {}, -1},
        {"short pixels", imageRecord(540, true, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8}), false, false, 0, 0, {}, -1},
        {"huge size", imageRecord(540, true, 1 << 20, 1 << 20, {1, 2, 3, 4}), false, false, 0, 0, {}, -1},
        {"cut after flag", common::CStream({0x1C, 0x02, 0, 0, 1, 0, 0, 0, 5}), false, false, 0, 0, {}, -1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmap32 b(3, 3);
        EXPECT_EQ(CBitmap32::CREATEFROMSTREAM(c.stream, b), c.ok);
        EXPECT_EQ(b.CREATED(), c.created);
        EXPECT_EQ(b.WIDTH(), c.w);
        EXPECT_EQ(b.HEIGHT(), c.h);
        EXPECT_EQ(b.WORDS(), c.words);
        if (c.endPosition >= 0) {
            EXPECT_EQ(c.stream.position(), c.endPosition);
        }
    }
    // A block that does not inflate.
    common::CStream s;
    s.WRITEINTEGER(540);
    s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(1);
    s.WRITEINTEGER(1);
    s.WRITEINTEGER(4);
    s.WRITEINTEGER(0x12345678);
    s.setPosition(0);
    CBitmap32 b;
    EXPECT_FALSE(CBitmap32::CREATEFROMSTREAM(s, b));
}

TEST(Bitmap32, GradientCorners)
{
    const common::TGraphicsColor red = 0x0000FF, blue = 0xFF0000;
    const std::uint32_t half = 0xFF800080, quarterBack = 0xFF4000BF, black = 0xFF000000;
    struct Case {
        int kind, w, h;
        std::uint32_t topLeft, topRight, bottomRight, bottomLeft;
        int cx, cy;
        std::uint32_t centre;
    };
    const Case cases[] = {
        {0, 4, 2, kRed, quarterBack, quarterBack, kRed, 2, 0, half},
        {1, 2, 4, kRed, kRed, quarterBack, quarterBack, 0, 2, half},
        {2, 5, 5, kRed, kRed, kRed, kRed, 2, 2, kBlue},
        {2, 5, 5, kRed, kRed, kRed, kRed, 1, 1, half},
        {3, 5, 5, kRed, kRed, kRed, kRed, 2, 2, kBlue},
        {3, 5, 5, kRed, kRed, kRed, kRed, 1, 1, half},
        {4, 5, 2, kRed, kRed, kRed, kRed, 2, 1, kBlue},
        {4, 5, 2, kRed, kRed, kRed, kRed, 3, 0, half},
        {5, 2, 5, kRed, kRed, kRed, kRed, 1, 2, kBlue},
        {7, 3, 3, black, black, black, black, 1, 1, black},
        {-1, 3, 3, black, black, black, black, 1, 1, black},
        // Too narrow to have a middle: all COL1.
        {2, 1, 6, kRed, kRed, kRed, kRed, 0, 3, kRed},
        {3, 6, 1, kRed, kRed, kRed, kRed, 3, 0, kRed},
        {4, 1, 3, kRed, kRed, kRed, kRed, 0, 1, kRed},
        {5, 3, 1, kRed, kRed, kRed, kRed, 1, 0, kRed},
        // Sizes below 1 are 1.
        {0, 0, -2, kRed, kRed, kRed, kRed, 0, 0, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.w << "x" << c.h);
        const CBitmap32 g = CBitmap32::CREATEGRADIENT(c.w, c.h, red, blue, c.kind);
        ASSERT_TRUE(g.CREATED());
        const int w = std::max(c.w, 1), h = std::max(c.h, 1);
        ASSERT_EQ(g.WIDTH(), w);
        ASSERT_EQ(g.HEIGHT(), h);
        EXPECT_EQ(g.PIXEL(0, 0), c.topLeft);
        EXPECT_EQ(g.PIXEL(w - 1, 0), c.topRight);
        EXPECT_EQ(g.PIXEL(w - 1, h - 1), c.bottomRight);
        EXPECT_EQ(g.PIXEL(0, h - 1), c.bottomLeft);
        EXPECT_EQ(g.PIXEL(c.cx, c.cy), c.centre);
        for (std::uint32_t word : g.WORDS()) EXPECT_EQ(word >> 24, 0xFFu);
    }
    // The columns of kind 0 run merge(0), merge(0.25), merge(0.5), merge(0.75).
    const CBitmap32 g = CBitmap32::CREATEGRADIENT(4, 1, red, blue, 0);
    EXPECT_EQ(g.WORDS(), (std::vector<std::uint32_t>{kRed, 0xFFBF0040, half, quarterBack}));
}

TEST(Bitmap32, ColourAndParts)
{
    const CBitmap32 c = CBitmap32::CREATECOLOR(0, -5, 0x0000FF);
    EXPECT_EQ(c.WIDTH(), 1);
    EXPECT_EQ(c.HEIGHT(), 1);
    EXPECT_EQ(c.WORDS(), std::vector<std::uint32_t>{0xFFFF0000});

    const CBitmap32 src = imageOf(3, 2, {1, 2, 3, 4, 5, 6});
    struct Case {
        int x, y, w, h;
        bool created;
        std::vector<std::uint32_t> words;
    };
    const Case cases[] = {
        {1, 0, 2, 2, true, {2, 3, 5, 6}}, {0, 1, 3, 1, true, {4, 5, 6}}, {2, 0, 2, 1, false, {}},
        {-1, 0, 1, 1, false, {}},         {0, 0, 0, 2, true, {}},         {0, 2, 1, 1, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y << " " << k.w << "x" << k.h);
        const CBitmap32 part = CBitmap32::CREATEDUPLICATEPART(src, k.x, k.y, k.w, k.h);
        EXPECT_EQ(part.CREATED(), k.created);
        EXPECT_EQ(part.WORDS(), k.words);
    }
    EXPECT_FALSE(CBitmap32::CREATEDUPLICATEPART(CBitmap32(), 0, 0, 0, 0).CREATED());
    EXPECT_EQ(CBitmap32::CREATEDUPLICATE(src).WORDS(), src.WORDS());
}

TEST(Bitmap32, BackgroundRemovalKeysOnTheBottomLeftColour)
{
    // White background; an enclosed white pixel at (2, 1) goes too.
    const std::uint32_t W = kWhite, B = kBlue, R = kRed;
    CBitmap32 b = imageOf(5, 3, {W, W, B, W, W,   //
                                 W, R, W, R, W,   //
                                 W, W, R, W, W});
    b.REMOVEBACKGROUND();
    const std::uint32_t see = 0x00FFFFFF;
    EXPECT_EQ(b.PIXEL(2, 1) >> 24, 0u);
    // Transparent pixels take the colour of their first visible neighbour: left, right,
    // above, below.
    EXPECT_EQ(b.PIXEL(1, 0), 0x000000FFu);  // right neighbour is blue
    EXPECT_EQ(b.PIXEL(0, 1), 0x00FF0000u);  // right neighbour is red
    EXPECT_EQ(b.PIXEL(2, 1), 0x00FF0000u);  // left neighbour is red
    EXPECT_EQ(b.PIXEL(4, 0), see);          // no visible neighbour
    EXPECT_EQ(b.PIXEL(2, 0), B);
    EXPECT_EQ(b.PIXEL(2, 2), R);
}

// A see-through pixel whose only visible neighbour stands above or below it takes that one.
TEST(Bitmap32, BackgroundRemovalLooksAboveAndBelowToo)
{
    const std::uint32_t W = kWhite, R = kRed, B = kBlue;
    CBitmap32 below = imageOf(3, 3, {W, W, W, W, W, W, W, R, W});
    below.REMOVEBACKGROUND();
    EXPECT_EQ(below.PIXEL(1, 1), 0x00FF0000u);
    EXPECT_EQ(below.PIXEL(1, 0), 0x00FFFFFFu);
    CBitmap32 above = imageOf(3, 3, {W, B, W, W, W, W, W, W, W});
    above.REMOVEBACKGROUND();
    EXPECT_EQ(above.PIXEL(1, 1), 0x000000FFu);
    EXPECT_EQ(above.PIXEL(1, 2), 0x00FFFFFFu);
}

TEST(Bitmap32, SmoothingLowersAlphaNextToTransparentPixels)
{
    struct Case {
        const char* name;
        CBitmap32 image;
        std::vector<std::uint32_t> alphas;
    };
    const std::uint32_t T = 0x00000000, O = 0xFF000000;
    Case cases[] = {
        // An opaque pixel among 8 transparent ones loses 32 eight times: 255 ends at 31.
        {"ringed", imageOf(3, 3, {T, T, T, T, O, T, T, T, T}), {0, 0, 0, 0, 31, 0, 0, 0, 0}},
        // Alpha that drops to 0 counts as transparent when visited later.
        {"cascade", imageOf(3, 1, {T, 0x20000000, O}), {0, 0, 223}},
        {"below 32 stays", imageOf(2, 1, {T, 0x1F000000}), {0, 31}},
        {"opaque unchanged", imageOf(2, 1, {O, O}), {255, 255}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.image.SMOOTHEDGES();
        std::vector<std::uint32_t> alphas;
        for (std::uint32_t w : c.image.WORDS()) alphas.push_back(w >> 24);
        EXPECT_EQ(alphas, c.alphas);
    }
}

TEST(Bitmap32, AlphaFromAnotherImage)
{
    CBitmap32 b = CBitmap32::CREATECOLOR(3, 2, 0x00FF00);
    b.SETALPHAFROMBITMAP(CBitmap32::CREATECOLOR(2, 2, 0x808080));
    EXPECT_EQ(b.PIXEL(0, 0), 0x8000FF00u);
    EXPECT_EQ(b.PIXEL(1, 1), 0x8000FF00u);
    EXPECT_EQ(b.PIXEL(2, 0), 0xFF00FF00u);  // outside the common area
    b.SETALPHAFROMBITMAP(CBitmap32::CREATECOLOR(3, 2, 0xFFFFFF));
    EXPECT_EQ(b.PIXEL(0, 0), 0x8000FF00u);  // the smaller alpha wins
    b.SETALPHAFROMBITMAP(CBitmap32());      // not created: nothing
    EXPECT_EQ(b.PIXEL(0, 0), 0x8000FF00u);
}

TEST(Bitmap32, StretchTakesTheNearestPixel)
{
    struct Case {
        int w, h;
        std::vector<std::uint32_t> words;
    };
    const Case cases[] = {
        {4, 1, {1, 1, 2, 2}}, {1, 1, {1}}, {2, 1, {1, 2}}, {2, 2, {1, 2, 1, 2}}, {0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        CBitmap32 b = imageOf(2, 1, {1, 2});
        b.STRETCH(c.w, c.h);
        EXPECT_EQ(b.WIDTH(), c.w);
        EXPECT_EQ(b.HEIGHT(), c.h);
        EXPECT_EQ(b.WORDS(), c.words);
    }
    // 64 x 64 to 32 x 32 keeps every second pixel of every second row.
    CBitmap32 big(64, 64);
    for (int i = 0; i < 64 * 64; ++i) big.WORDS()[i] = static_cast<std::uint32_t>(i);
    big.STRETCH(32, 32);
    EXPECT_EQ(big.PIXEL(5, 7), static_cast<std::uint32_t>(14 * 64 + 10));
    CBitmap32 none;
    none.STRETCH(3, 3);
    EXPECT_FALSE(none.CREATED());
}

TEST(Bitmap32, BoundingBoxOfVisiblePixels)
{
    CBitmap32 b(10, 8);
    EXPECT_EQ(b.BOUNDINGBOX(), (TRect{9, 7, 0, 0}));
    b.SETPIXEL(3, 2, 0x01000000);  // alpha 1 counts
    EXPECT_EQ(b.BOUNDINGBOX(), (TRect{3, 2, 3, 2}));
    b.SETPIXEL(7, 5, kRed);
    EXPECT_EQ(b.BOUNDINGBOX(), (TRect{3, 2, 7, 5}));
    EXPECT_EQ(CBitmap32().BOUNDINGBOX(), (TRect{0, 0, 0, 0}));
}

// Converted row by row, every word is the bitmap's colour at that pixel, made opaque.
TEST(Bitmap32, PlatformBitmapsOf24BitsConvertEveryPixel)
{
    std::mt19937 noise(9);
    common::CBitmap b24(7, 5, 24);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) b24.setArgb(x, y, static_cast<std::uint32_t>(noise()));
    const CBitmap32 image = CBitmap32::CREATEFROMBITMAP24(&b24, false, false);
    ASSERT_TRUE(image.CREATED());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(image.PIXEL(x, y), b24.rgbAt(x, y) | 0xFF000000u) << x << "," << y;
}

// A masked conversion takes the background away as it converts: the same words as the
// plain conversion with REMOVEBACKGROUND (and SMOOTHEDGES) after it, for pictures of few
// colours (so that the key colour stands in many places, edges and corners too) and of one
// colour, at sizes down to one pixel.
TEST(Bitmap32, MaskedConversionEqualsRemovingTheBackgroundAfter)
{
    std::mt19937 noise(5);
    const std::uint32_t colours[] = {0x102030, 0xFFFFFF, 0x000000, 0x00FF00};
    // One image converted into again and again, larger and smaller, gives the same.
    CBitmap32 reused;
    for (const auto& [w, h] : {std::pair{1, 1}, {1, 4}, {4, 1}, {2, 2}, {7, 5}, {32, 32}, {33, 17}}) {
        for (int kinds : {1, 2, 4}) {
            common::CBitmap b24(w, h, 24);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) b24.setArgb(x, y, colours[noise() % static_cast<unsigned>(kinds)]);
            for (bool smooth : {false, true}) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " colours " << kinds << " smooth " << smooth);
                CBitmap32 plain = CBitmap32::CREATEFROMBITMAP24(&b24, false, false);
                plain.REMOVEBACKGROUND();
                if (smooth) plain.SMOOTHEDGES();
                EXPECT_EQ(CBitmap32::CREATEFROMBITMAP24(&b24, true, smooth).WORDS(), plain.WORDS());
                reused.ASSIGNBITMAP24(&b24, true, smooth);
                EXPECT_EQ(reused, CBitmap32::CREATEFROMBITMAP24(&b24, true, smooth));
            }
        }
    }
}

TEST(Bitmap32, PlatformBitmapsInAndOut)
{
    common::CBitmap b24(2, 1, 24);
    b24.setArgb(0, 0, 0x00123456);
    b24.setArgb(1, 0, 0x00ABCDEF);
    common::CBitmap b32(2, 1, 32);
    b32.setArgb(0, 0, 0x80123456);
    b32.setArgb(1, 0, 0x00ABCDEF);
    EXPECT_EQ(CBitmap32::CREATEFROMBITMAP24(&b24, false, false).WORDS(), (std::vector<std::uint32_t>{0xFF123456, 0xFFABCDEF}));
    EXPECT_EQ(CBitmap32::CREATEFROMBITMAP32(&b32, false, false).WORDS(), (std::vector<std::uint32_t>{0x80123456, 0x00ABCDEF}));
    EXPECT_EQ(CBitmap32::CREATEFROMBITMAP(&b32, false, false).WORDS(), (std::vector<std::uint32_t>{0x80123456, 0x00ABCDEF}));
    EXPECT_FALSE(CBitmap32::CREATEFROMBITMAP24(&b32, false, false).CREATED());
    CBitmap32 reused = CBitmap32::CREATEFROMBITMAP24(&b24, false, false);
    reused.ASSIGNBITMAP24(&b32, false, false);
    EXPECT_EQ(reused, CBitmap32());
    EXPECT_FALSE(CBitmap32::CREATEFROMBITMAP32(&b24, false, false).CREATED());
    EXPECT_FALSE(CBitmap32::CREATEFROMBITMAP(nullptr, false, false).CREATED());
    // Masked: the bottom-left colour goes.
    const CBitmap32 masked = CBitmap32::CREATEFROMBITMAP24(&b24, true, false);
    EXPECT_EQ(masked.PIXEL(0, 0) >> 24, 0u);

    const CBitmap32 img = imageOf(2, 1, {0x80123456, 0x00ABCDEF});
    const auto out = img.CREATEBITMAP24();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->bitsPerPixel(), 24);
    EXPECT_EQ(out->rgbAt(0, 0), 0x123456u);
    EXPECT_EQ(out->rgbAt(1, 0), 0xABCDEFu);
    EXPECT_EQ(CBitmap32().CREATEBITMAP24(), nullptr);
}

TEST(Bitmap32, PicturesDrawnOverTheMaskColour)
{
    // 3 x 1: opaque red, half-transparent blue, see-through.
    common::RPicture withAlpha;
    withAlpha.hasAlpha = true;
    withAlpha.bitmap = common::CBitmap(3, 1, 32);
    withAlpha.bitmap.setArgb(0, 0, 0xFFFF0000);
    withAlpha.bitmap.setArgb(1, 0, 0x800000FF);
    withAlpha.bitmap.setArgb(2, 0, 0x00000000);
    common::RPicture opaque = withAlpha;
    opaque.hasAlpha = false;
    struct Case {
        const char* name;
        const common::RPicture* picture;
        bool masked, useAlpha;
        std::vector<std::uint32_t> words;
    };
    const Case cases[] = {
        {"alpha kept", &withAlpha, false, true, {0xFFFF0000, 0x800000FF, 0x00000000}},
        {"alpha kept without use-alpha", &withAlpha, false, false, {0xFFFF0000, 0x800000FF, 0x00000000}},
        // Masked: drawn over 0x008040, which the see-through pixel shows; the key is the
        // bottom-left pixel (red here), which goes and takes its neighbour's colour.
        {"masked over the mask colour", &withAlpha, true, false, {0x00204080, 0xFF204080, 0xFF408000}},
        {"no alpha channel: opaque", &opaque, false, false, {0xFFFF0000, 0xFF0000FF, 0xFF000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBitmap32 b = CBitmap32::CREATEFROMGRAPHICS(*c.picture, c.masked, false, c.useAlpha);
        EXPECT_EQ(b.WORDS(), c.words);
    }
    // When the see-through pixel is the bottom-left one, masking removes the mask colour.
    common::RPicture left = withAlpha;
    left.bitmap.setArgb(0, 0, 0x00000000);
    left.bitmap.setArgb(2, 0, 0xFFFF0000);
    const CBitmap32 b = CBitmap32::CREATEFROMGRAPHICS(left, true, false, false);
    EXPECT_EQ(b.PIXEL(0, 0) >> 24, 0u);
    EXPECT_EQ(b.PIXEL(2, 0), 0xFFFF0000u);
    // An empty picture gives a 1 x 1 image.
    EXPECT_EQ(CBitmap32::CREATEFROMGRAPHICS(common::RPicture{}, false, false, false).WIDTH(), 1);
}

TEST(Bitmap32, FuzzedRecordsNeverCrash)
{
    std::mt19937 random(7);
    const common::CStream seed = imageRecord(540, true, 2, 2, std::vector<std::uint8_t>(16, 0x5A));
    for (int round = 0; round < 500; ++round) {
        const std::vector<std::uint8_t> bytes = testing_support::mutated(seed.bytes(), random, round);
        common::CStream s(bytes);
        CBitmap32 b;
        if (CBitmap32::CREATEFROMSTREAM(s, b) && b.CREATED()) {
            EXPECT_EQ(b.WORDS().size(), static_cast<std::size_t>(b.WIDTH()) * b.HEIGHT());
        }
    }
}

TEST(GraphicsBitmap32, CreateAndAccess)
{
    CBitmap32 b(3, 2);
    ASSERT_TRUE(b.CREATED());
    EXPECT_EQ(b.WIDTH(), 3);
    EXPECT_EQ(b.HEIGHT(), 2);
    b.SETPIXEL(2, 1, 0x80FF0000u);
    EXPECT_EQ(b.PIXEL(2, 1), 0x80FF0000u);
    EXPECT_EQ(b.DATA()[5], 0x80FF0000u);  // rows from the top
    // Points outside read 0 and are not written.
    b.SETPIXEL(3, 0, 1);
    b.SETPIXEL(-1, 0, 1);
    EXPECT_EQ(b.PIXEL(3, 0), 0u);
    EXPECT_EQ(b.PIXEL(0, -1), 0u);
}

TEST(GraphicsBitmap32, BadSizesGiveNoImage)
{
    const int sizes[][2] = {{0, 5}, {5, 0}, {-3, 4}, {100000, 100000}};
    for (const auto& s : sizes) {
        CBitmap32 b(s[0], s[1]);
        EXPECT_FALSE(b.CREATED());
        EXPECT_EQ(b.WIDTH(), 0);
        EXPECT_TRUE(b.WORDS().empty());
    }
}

namespace {

// The record of a 24-bit image, read back field by field with its pixel bytes inflated.
struct RWritten {
    std::int32_t version = 0;
    bool created = false;
    std::int32_t w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
};

RWritten written(const CBitmap32& image)
{
    common::CStream s;
    EXPECT_TRUE(image.SAVETOSTREAM(s));
    s.setPosition(0);
    RWritten r;
    r.version = s.READINTEGER();
    r.created = s.READBOOLEAN();
    if (r.created) {
        r.w = s.READINTEGER();
        r.h = s.READINTEGER();
        r.pixels = s.READSTREAMC()->bytes();
    }
    EXPECT_EQ(s.remaining(), 0);
    return r;
}

}  // namespace

TEST(Bitmap32, TheRecordWrittenFromA24BitImage)
{
    common::CBitmap one(1, 1, 24);
    one.setArgb(0, 0, 0x112233);  // R 0x11, G 0x22, B 0x33
    struct Case {
        const char* name;
        bool masked, smooth;
        std::vector<std::uint8_t> pixels;
    };
    const Case cases[] = {
        {"opaque", false, false, {0x33, 0x22, 0x11, 0xFF}},
        {"smooth without a mask stays opaque", false, true, {0x33, 0x22, 0x11, 0xFF}},
        // Its own bottom-left pixel: the colour left out.
        {"masked", true, false, {0x33, 0x22, 0x11, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RWritten r = written(CBitmap32::CREATEFROMBITMAP24(&one, c.masked, c.smooth));
        EXPECT_EQ(r.version, 540);
        EXPECT_TRUE(r.created);
        EXPECT_EQ(r.w, 1);
        EXPECT_EQ(r.h, 1);
        EXPECT_EQ(r.pixels, c.pixels);
    }
    const RWritten none = written(CBitmap32::CREATEFROMBITMAP24(nullptr, true, true));
    EXPECT_EQ(none.version, 540);
    EXPECT_FALSE(none.created);
}

TEST(Bitmap32, MaskedAndSmoothLoses32PerTransparentNeighbour)
{
    // 5 x 5 white with 'k' in the colour of the bottom-left pixel; the centre is (2, 2).
    struct Case {
        const char* layout;
        std::uint8_t alpha;
    };
    const Case cases[] = {
        {"wwwww"
         "wkwww"
         "wwwww"
         "wwwww"
         "kwwww",
         223},
        {"wwwww"
         "wkkww"
         "wwwww"
         "wwwkw"
         "kwwww",
         159},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        common::CBitmap image(5, 5, 24);
        for (int i = 0; i < 25; ++i) image.setArgb(i % 5, i / 5, c.layout[i] == 'k' ? 0x000000 : 0xFFFFFF);
        const RWritten r = written(CBitmap32::CREATEFROMBITMAP24(&image, true, true));
        ASSERT_EQ(r.pixels.size(), 100u);
        EXPECT_EQ(r.pixels[(2 * 5 + 2) * 4 + 3], c.alpha);
    }
}

TEST(Bitmap32, WrittenRecordsReadBackEqual)
{
    const CBitmap32 image = imageOf(2, 2, {0x80112233, 0x00FFFFFF, 0xFF000000, 0x7F7F7F7F});
    common::CStream s;
    image.SAVETOSTREAM(s);
    s.setPosition(0);
    CBitmap32 back;
    ASSERT_TRUE(CBitmap32::CREATEFROMSTREAM(s, back));
    EXPECT_EQ(back.WORDS(), image.WORDS());
}
