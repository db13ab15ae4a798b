// Support_Bitmap24_test.cpp: the editor's 24-bit images: creation, picture conversion,
// the transparent colour, the validity check, the image block with its damaged forms,
// the visible box and drawing on a canvas.
#include "Support/Support_Bitmap24.h"

#include <gtest/gtest.h>

#include <random>

#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::CScopedDialogs;

namespace {

// A w x h image of one colour with the given pixels set to others.
TBitmap24 imageWith(int w, int h, TGraphicsColor fill, std::initializer_list<std::tuple<int, int, TGraphicsColor>> dots)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(w, h, fill);
    // Dots are set after the fill and in list order, so a later dot on the same pixel wins.
    for (const auto& [x, y, col] : dots) BITMAP24_SETPIXEL(*image, x, y, common::COLOR_COLORTORGB(col));
    return image;
}

std::vector<std::uint8_t> blockOf(const CBitmap* image)
{
    common::CStream s;
    BITMAP24_SAVETOSTREAM(image, s);
    return s.bytes();
}

}  // namespace

TEST(Bitmap24, SidesBelowOneBecomeOne)
{
    struct Case {
        int w, h, wantW, wantH;
    };
    const Case cases[] = {{0, -5, 1, 1}, {3, 0, 3, 1}, {-1, 4, 1, 4}, {2, 3, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const TBitmap24 image = BITMAP24_CREATE(c.w, c.h);
        EXPECT_EQ(image->bitsPerPixel(), 24);
        EXPECT_EQ(image->width(), c.wantW);
        EXPECT_EQ(image->height(), c.wantH);
    }
}

TEST(Bitmap24, PixelsAreColoursThroughTheirChannels)
{
    // The low byte of a colour is red, so 0x123456 holds red 0x56, green 0x34 and blue 0x12; three
    // different values show up a swap of channels.
    const TBitmap24 image = BITMAP24_CREATECOLOR(2, 2, 0x123456);
    EXPECT_EQ(BITMAP24_PIXEL(*image, 1, 1), common::COLOR_RGB(0x56, 0x34, 0x12));
    // Rows hold B, G, R.
    EXPECT_EQ(image->row(0)[0], 0x12);
    EXPECT_EQ(image->row(0)[2], 0x56);
    BITMAP24_SETPIXEL(*image, 0, 1, common::COLOR_RGB(1, 2, 3));
    // The transparent colour is read from the bottom-left pixel, here 0, 1, which the line before
    // has just set.
    EXPECT_EQ(BITMAP24_TRANSPARENTCOLOR(image.get()), 0x030201);
    EXPECT_EQ(BITMAP24_TRANSPARENTCOLOR(nullptr), 0);
}

TEST(Bitmap24, PicturesAreLaidOverTheImportColour)
{
    common::RPicture picture;
    picture.bitmap = CBitmap(3, 1, 32);
    picture.bitmap.setArgb(0, 0, 0xFF102030);  // opaque
    picture.bitmap.setArgb(1, 0, 0x00FFFFFF);  // see-through
    picture.bitmap.setArgb(2, 0, 0x80FF0000);  // half red
    picture.hasAlpha = true;
    // Each channel moves from the import colour towards the pixel by alpha / 255. For the half red
    // pixel, red is 64 + 191 * 128 / 255 = 159.9, rounded to 0xA0, and green is 128 * 127 / 255 =
    // 63.7, rounded to 0x40.
    const TBitmap24 over = BITMAP24_CONVERT(picture, true);
    EXPECT_EQ(colourAt(*over, 0, 0), 0x302010);
    EXPECT_EQ(colourAt(*over, 1, 0), BITMAP24_BACKGROUND);
    // Red 0xFF at alpha 128 of 255 over red 0x40 and green 0x80.
    EXPECT_EQ(colourAt(*over, 2, 0), 0x0040A0);
    // With false a see-through pixel comes out black although its stored channels are white, so
    // the alpha still counts and the import colour does not.
    const TBitmap24 plain = BITMAP24_CONVERT(picture, false);
    EXPECT_EQ(colourAt(*plain, 1, 0), 0x000000);
    // Without an alpha channel every pixel is opaque.
    picture.hasAlpha = false;
    EXPECT_EQ(colourAt(*BITMAP24_CONVERT(picture, true), 1, 0), 0xFFFFFF);
}

TEST(Bitmap24, UnusableImagesAreReportedByOperation)
{
    CScopedDialogs dialogs;
    EXPECT_FALSE(ISVALIDBITMAP(nullptr, "Bitmap24_Resize"));
    EXPECT_EQ(BITMAP24_CREATECOPY(nullptr), nullptr);
    ASSERT_EQ(dialogs->calls.size(), 2u);
    EXPECT_EQ(dialogs->calls[0].text, "Internal error in Bitmap24_Resize.\r\nThe Bitmap is nil!");
    EXPECT_EQ(dialogs->calls[1].text, "Internal error in Bitmap24_CreateCopy.\r\nThe Bitmap is nil!");
    const CBitmap wide(2, 2, 32);
    // Depth is no ground for refusal: a 32-bit image passes, and the count staying at 2 shows that
    // nothing was reported.
    EXPECT_TRUE(ISVALIDBITMAP(&wide, "Bitmap24_Blend1"));
    EXPECT_EQ(dialogs->calls.size(), 2u);
}

TEST(Bitmap24, NoImageIsMinusOneAndReadsBackAsNone)
{
    const std::vector<std::uint8_t> none = blockOf(nullptr);
    // -1 as a 32-bit little-endian integer is four 0xFF bytes, and no picture data follows it.
    EXPECT_EQ(none, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    common::CStream in(none);
    EXPECT_EQ(BITMAP24_LOADFROMSTREAM(in), nullptr);
    EXPECT_EQ(in.remaining(), 0);
}

TEST(Bitmap24, ImageBlocksRoundTripPixelEqual)
{
    std::mt19937 random(5);
    // Rows of 1, 3 and 5 pixels take 3, 9 and 15 bytes, which a BMP pads to a multiple of four,
    // while 16 pixels need no padding.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {5, 7}, {16, 16}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        TBitmap24 image = BITMAP24_CREATE(w, h);
        for (std::uint8_t& b : image->bytes()) b = std::uint8_t(random());
        common::CStream s;
        BITMAP24_SAVETOSTREAM(image.get(), s);
        s.WRITEINTEGER(77);  // what follows the block stays in place
        s.setPosition(0);
        // The block opens with the integer 10, where no image has -1. Peeking moves the position,
        // so the stream is rewound before the loader reads it.
        EXPECT_EQ(s.READINTEGER(), 10);
        s.setPosition(0);
        const TBitmap24 back = BITMAP24_LOADFROMSTREAM(s);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->bitsPerPixel(), 24);
        EXPECT_EQ(back->width(), w);
        EXPECT_EQ(back->height(), h);
        EXPECT_EQ(back->bytes(), image->bytes());
        EXPECT_EQ(s.READINTEGER(), 77);
    }
    // A 32-bit image is kept at 24 bits.
    CBitmap wide(2, 1, 32);
    wide.setArgb(1, 0, 0x80ABCDEF);
    common::CStream s(blockOf(&wide));
    const TBitmap24 back = BITMAP24_LOADFROMSTREAM(s);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->bitsPerPixel(), 24);
    EXPECT_EQ(colourAt(*back, 1, 0), 0xEFCDAB);
}

TEST(Bitmap24, DamagedBlocksGiveNoImage)
{
    const TBitmap24 image = BITMAP24_CREATECOLOR(4, 4, 0x102030);
    common::CStream notBmp;
    // The right tag and a well-formed compressed part get this block past the first steps, so it
    // is the inflated text that must be refused.
    notBmp.WRITEINTEGER(10);
    common::CStream text(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
    notBmp.WRITESTREAMC(text);
    common::CStream zeroSize;
    zeroSize.WRITEINTEGER(10);
    common::CStream empty(CBitmap(0, 0, 24).saveBMP());
    zeroSize.WRITESTREAMC(empty);
    std::vector<std::uint8_t> cut = blockOf(image.get());
    cut.resize(cut.size() - 5);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // The bound handed to the loader. The third case is an intact image whose 16 pixels alone
        // take 48 bytes inflated, more than the 40 allowed.
        std::int64_t most;
    };
    const Case cases[] = {
        {"no picture in the block", notBmp.bytes(), common::INFLATE_BLOCK_MAX_BYTES},
        {"a 0 x 0 picture", zeroSize.bytes(), common::INFLATE_BLOCK_MAX_BYTES},
        {"more than the reader's bound", blockOf(image.get()), 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::CStream in(c.bytes);
        EXPECT_EQ(BITMAP24_LOADFROMSTREAM(in, c.most), nullptr);
    }
    common::CStream truncated(cut);
    EXPECT_EQ(BITMAP24_LOADFROMSTREAM(truncated), nullptr);
    common::CStream nothing;
    EXPECT_EQ(BITMAP24_LOADFROMSTREAM(nothing), nullptr);
    EXPECT_TRUE(nothing.failed());
}

TEST(Bitmap24, FuzzedBlocksNeverCrash)
{
    TBitmap24 image = BITMAP24_CREATE(6, 5);
    std::mt19937 random(11);
    for (std::uint8_t& b : image->bytes()) b = std::uint8_t(random());
    // The inflated BMP is mutated as well as the compressed bytes around it.
    const std::vector<std::uint8_t> block = blockOf(image.get());
    const std::vector<std::uint8_t> bmp = image->saveBMP();
    for (int round = 0; round < 400; ++round) {
        common::CStream in(testing_support::mutated(block, random, round));
        BITMAP24_LOADFROMSTREAM(in, BITMAP24_BLOCKBYTES(6, 5));
        // Damaging the BMP before it is compressed gives a block that still inflates, so the
        // mutations reach the BMP reader instead of stopping at the decompression.
        common::CStream file(testing_support::mutated(bmp, random, round));
        common::CStream wrapped;
        wrapped.WRITEINTEGER(10);
        wrapped.WRITESTREAMC(file);
        wrapped.setPosition(0);
        const TBitmap24 back = BITMAP24_LOADFROMSTREAM(wrapped, BITMAP24_BLOCKBYTES(6, 5));
        if (back) {
            EXPECT_EQ(back->bitsPerPixel(), 24);
        }
    }
}

TEST(Bitmap24, BoxOfTheVisiblePixels)
{
    struct Case {
        const char* name;
        TBitmap24 image;
        // Right and bottom are the last visible column and row, not one past them. When every
        // pixel has the transparent colour the box is inside out: for 8 x 4, left 7 and top 3 are
        // the last column and row while right and bottom are 0.
        common::TRect box;
    };
    Case cases[] = {
        {"a lone pixel", imageWith(32, 32, 0xFFFFFF, {{3, 7, 0x000000}}), {3, 7, 3, 7}},
        {"two pixels", imageWith(32, 32, 0, {{4, 5, 0xFF}, {10, 20, 0xFF00}}), {4, 5, 10, 20}},
        {"nothing visible", imageWith(8, 4, 0x123456, {}), {7, 3, 0, 0}},
        {"no image", nullptr, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BITMAP24_BOUNDINGBOX(c.image.get()), c.box);
    }
}

TEST(Bitmap24, DrawingIsClippedAndLeavesTheTransparentColourOut)
{
    // A 2 x 2 image whose bottom-left pixel (black) is its transparent colour.
    const TBitmap24 image = imageWith(2, 2, 0x0000FF, {{0, 1, 0x000000}});
    TBitmap24 canvas = BITMAP24_CREATECOLOR(4, 4, 0xFFFFFF);
    // Image pixel 0, 1 lands on canvas pixel 3, 0; image row 0 falls above the canvas and column 1
    // to the right of it. With false the black is drawn although it is the transparent colour.
    BITMAP24_DRAW(*canvas, 3, -1, *image, false);
    EXPECT_EQ(colourAt(*canvas, 3, 0), 0x000000);
    BITMAP24_DRAW(*canvas, 0, 0, *image, true);
    EXPECT_EQ(colourAt(*canvas, 0, 0), 0x0000FF);
    EXPECT_EQ(colourAt(*canvas, 0, 1), 0xFFFFFF);
    // Each image column covers two canvas columns at the same height, so in canvas row 3 the black
    // fills columns 0 and 1 and the red columns 2 and 3.
    BITMAP24_STRETCHDRAW(*canvas, 0, 2, 4, 2, *image, false);
    EXPECT_EQ(colourAt(*canvas, 1, 3), 0x000000);
    EXPECT_EQ(colourAt(*canvas, 2, 3), 0x0000FF);
    // The part keeps the whole image's transparent colour, though it holds none of it.
    const TBitmap24 strip = imageWith(3, 2, 0x00FF00, {{0, 1, 0x000000}, {2, 0, 0x000000}});
    canvas = BITMAP24_CREATECOLOR(4, 4, 0xFFFFFF);
    // The part is columns 1 and 2 of row 0, right and bottom being exclusive. Its green goes to 1,
    // 1; its black equals the strip's bottom-left pixel, so 2, 1 stays white. Were the colour
    // taken from the part's own bottom-left pixel, the green would vanish instead.
    BITMAP24_DRAWPART(*canvas, 1, 1, *strip, common::TRect{1, 0, 3, 1}, true);
    EXPECT_EQ(colourAt(*canvas, 1, 1), 0x00FF00);
    EXPECT_EQ(colourAt(*canvas, 2, 1), 0xFFFFFF);
    EXPECT_EQ(colourAt(*canvas, 1, 2), 0xFFFFFF);
}

TEST(Bitmap24, IconsKeepTheAspectAndAreCentred)
{
    struct Case {
        int w, h;
        common::TRect drawn;  // right and bottom exclusive
    };
    // The longer side becomes 16 and the other shrinks by the same factor: 64 x 32 gives 16 x 8,
    // and the 8 rows left over split into 4 above and 4 below.
    const Case cases[] = {{64, 32, {0, 4, 16, 12}}, {32, 64, {4, 0, 12, 16}}, {16, 16, {0, 0, 16, 16}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const TBitmap24 image = BITMAP24_CREATECOLOR(c.w, c.h, 0x0000FF);
        const TBitmap24 icon = BITMAP24_ICON(image.get(), false);
        ASSERT_EQ(icon->width(), 16);
        ASSERT_EQ(icon->height(), 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
                // The bottom-left pixel keeps the background even when a 16 x 16 image covers the
                // whole icon, so the transparent colour read from there is the background.
                const bool corner = x == 0 && y == 15;
                EXPECT_EQ(colourAt(*icon, x, y), inside && !corner ? 0x0000FF : 0x004040) << x << ", " << y;
            }
    }
    EXPECT_EQ(colourAt(*BITMAP24_ICON(nullptr, true), 8, 8), 0x004040);
}

TEST(Bitmap24, ExclusiveOrLinesAndRectanglesTakeThemselvesAway)
{
    TBitmap24 canvas = BITMAP24_CREATECOLOR(6, 5, 0);
    // A pen line leaves its end point out; a second drawing takes the first away.
    BITMAP24_XORLINE(*canvas, 1, 1, 4, 1, 0xFFFFFF);
    BITMAP24_XORLINE(*canvas, 5, 4, 2, 1, 0xFFFFFF);
    EXPECT_EQ(colourAt(*canvas, 1, 1), 0xFFFFFF);
    EXPECT_EQ(colourAt(*canvas, 3, 1), 0xFFFFFF);
    EXPECT_EQ(colourAt(*canvas, 4, 1), 0);
    EXPECT_EQ(colourAt(*canvas, 5, 4), 0xFFFFFF);
    EXPECT_EQ(colourAt(*canvas, 3, 2), 0xFFFFFF);
    // The diagonal sets 5, 4, then 4, 3 and 3, 2. Had it also drawn its end point 2, 1, it would
    // have cancelled the first line's pixel there to 0.
    EXPECT_EQ(colourAt(*canvas, 2, 1), 0xFFFFFF);
    BITMAP24_XORLINE(*canvas, 1, 1, 4, 1, 0xFFFFFF);
    BITMAP24_XORLINE(*canvas, 5, 4, 2, 1, 0xFFFFFF);
    EXPECT_EQ(testing_support::coloursOf(*canvas), std::vector<TGraphicsColor>(30, 0));
    // Lines far outside are clipped.
    BITMAP24_XORLINE(*canvas, -100, 2, 100, 2, 0x0000FF);
    EXPECT_EQ(colourAt(*canvas, 0, 2), 0x0000FF);
    EXPECT_EQ(colourAt(*canvas, 5, 2), 0x0000FF);

    // Each outline pixel once, corners too; dotted keeps the pixels of even x + y.
    TBitmap24 box = BITMAP24_CREATECOLOR(6, 5, 0);
    BITMAP24_XORRECT(*box, 1, 1, 5, 4, 0xFFFFFF, false);
    const std::vector<TGraphicsColor> outline = testing_support::coloursOf(*box);
    // Right and bottom are exclusive, so the outline spans columns 1 to 4 and rows 1 to 3: two
    // rows of 4 and two side pixels, 10 in all. A corner drawn twice would cancel itself and lower
    // the count.
    EXPECT_EQ(std::count(outline.begin(), outline.end(), 0xFFFFFF), 10);
    EXPECT_EQ(colourAt(*box, 2, 2), 0);
    TBitmap24 dots = BITMAP24_CREATECOLOR(6, 5, 0);
    BITMAP24_XORRECT(*dots, 1, 1, 5, 4, 0xFFFFFF, true);
    EXPECT_EQ(colourAt(*dots, 1, 1), 0xFFFFFF);
    EXPECT_EQ(colourAt(*dots, 2, 1), 0);
    BITMAP24_XORRECT(*dots, 3, 3, 3, 9, 0xFFFFFF, false);  // empty: nothing
    const std::vector<TGraphicsColor> dotted = testing_support::coloursOf(*dots);
    // The outline's even sums are at 1, 1 and 3, 1, at 4, 2, and at 1, 3 and 3, 3; the empty
    // rectangle must leave these five alone.
    EXPECT_EQ(std::count(dotted.begin(), dotted.end(), 0xFFFFFF), 5);
}
