// Background_Class_test.cpp: the editor's background: its records old and new with their
// damaged forms, images, import, drawing (whole, part, stretched, tiled) and the game
// record as the runner's own reader takes it.
#include "Background/Background_Class.h"

#include <gtest/gtest.h>

#include <random>

#include "Graphics/Graphics_Bitmap32.h"
#include "Resource/Resource_Kinds.h"
#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/PictureFixtures.h"
#include "support/SectionRecords.h"
#include "support/ScratchFolder.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::integersOf;

namespace {

// A record of any version, written by the field rules of that version; a set flag with
// no image writes the no-image marker.
common::CStream recordOf(std::int32_t version, std::int32_t w, std::int32_t h, bool hasImage, const CBitmap* image)
{
    // The fields go out in the order LOADFROMSTREAM takes them: version, width, height,
    // transparency, then whatever the version adds, then the image flag and its block. Reordering
    // these writes would shift each later field.
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(w);
    s.WRITEINTEGER(h);
    s.WRITEBOOLEAN(true);
    // Smoothing and preloading came in with 542. Both are written true so that a reader that skips
    // them is told apart from one that keeps its defaults.
    if (version >= 542) {
        s.WRITEBOOLEAN(true);
        s.WRITEBOOLEAN(true);
    }
    // Version 400 meets this condition and the next, so it carries two extra booleans where 540
    // carries one. They have no counterpart in the background, yet must be read past to reach the
    // image flag.
    if (version == 400) s.WRITEBOOLEAN(true);
    if (version < 541) s.WRITEBOOLEAN(true);
    // The tile set flag is followed by six integers, from the tile width (8) to the vertical
    // separation (4). The values all differ, so a field read from its neighbour's place would
    // show.
    if (version == 543) {
        s.WRITEBOOLEAN(true);
        for (const std::int32_t v : {8, 9, 1, 2, 3, 4}) s.WRITEINTEGER(v);
    }
    s.WRITEBOOLEAN(hasImage);
    if (hasImage) BITMAP24_SAVETOSTREAM(image, s);
    // Writing leaves the position at the end; without the rewind a reader would find nothing left.
    s.setPosition(0);
    return s;
}

// 32 x 8 with a marked first column, to see where each tile starts.
CBackground striped()
{
    TBitmap24 image = BITMAP24_CREATECOLOR(32, 8, 0x00FF00);
    // Red sits in the low byte of a colour, so these pixels read back as 0x0000FF, the value
    // marksInRow looks for.
    for (int y = 0; y < 8; ++y) BITMAP24_SETPIXEL(*image, 0, y, common::COLOR_RGB(255, 0, 0));
    CBackground back;
    back.ASSIGNBITMAP(image.get());
    return back;
}

// Gives the x of each marked pixel in row y, from left to right. The match is exact: a mark
// blended with its green neighbours would not be counted.
std::vector<int> marksInRow(const CBitmap& canvas, int y)
{
    std::vector<int> xs;
    for (int x = 0; x < canvas.width(); ++x)
        if (colourAt(canvas, x, y) == 0x0000FF) xs.push_back(x);
    return xs;
}

using Backgrounds = testing_support::CEmptyResourceLists;

}  // namespace

TEST(Background, ANewBackgroundAndItsRecords)
{
    CBackground back;
    common::CStream project, game;
    ASSERT_TRUE(back.SAVETOSTREAM(project, false));
    ASSERT_TRUE(back.SAVETOSTREAM(game, true));
    // The project record holds version, width, height, three flags, the tile set flag, the six
    // tile numbers (16 by 16, the rest 0) and the image flag: 14 integers. The game record leaves
    // out the seven tile fields, which makes 7.
    EXPECT_EQ(integersOf(project), (std::vector<std::int32_t>{543, 0, 0, 0, 0, 0, 0, 16, 16, 0, 0, 0, 0, 0}));
    EXPECT_EQ(integersOf(game), (std::vector<std::int32_t>{543, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(back.GETBITMAPDI(), nullptr);
    EXPECT_EQ(back.TCOL, 0xFFFFFF);
}

TEST(Background, OldRecordsReadWithTheirDroppedFields)
{
    const TBitmap24 image = BITMAP24_CREATECOLOR(3, 2, 0x123456);
    // These versions stand on both sides of each change in the layout: 543 has tile fields, 542
    // has smoothing and preloading, 541 has neither, 540 has one dropped boolean and 400 has two.
    for (const std::int32_t version : {543, 542, 541, 540, 400}) {
        SCOPED_TRACE(version);
        common::CStream s = recordOf(version, 3, 2, true, image.get());
        CBackground back;
        ASSERT_TRUE(back.LOADFROMSTREAM(s));
        // Nothing may be left over. A dropped field that was not read would leave bytes behind,
        // even if the fields before it came out right.
        EXPECT_EQ(s.remaining(), 0);
        EXPECT_EQ(back.W, 3);
        EXPECT_TRUE(back.TRANSP);
        EXPECT_EQ(back.I_SMOOTH, version >= 542);
        EXPECT_EQ(back.I_PRELOAD, version >= 542);
        EXPECT_EQ(back.I_ISTILESET, version == 543);
        // Records older than 543 say nothing of tiles, so the defaults of a new background stay:
        // 16 for the width and 0 for the separation.
        EXPECT_EQ(back.I_TILEWIDTH, version == 543 ? 8 : 16);
        EXPECT_EQ(back.I_TILEVSEP, version == 543 ? 4 : 0);
        ASSERT_NE(back.BITMAP, nullptr);
        EXPECT_EQ(back.BITMAP->bytes(), image->bytes());
        EXPECT_EQ(back.TCOL, 0x123456);
    }
}

TEST(Background, ProjectRecordsRoundTripAndCopy)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(4, 3, 0x010203);
    BITMAP24_SETPIXEL(*image, 2, 1, common::COLOR_RGB(9, 8, 7));
    CBackground back;
    back.ASSIGNBITMAP(image.get());
    back.I_TILEHSEP = 3;
    back.I_PRELOAD = true;
    common::CStream s;
    back.SAVETOSTREAM(s, false);
    s.setPosition(0);
    CBackground read;
    ASSERT_TRUE(read.LOADFROMSTREAM(s));
    EXPECT_EQ(read.I_TILEHSEP, 3);
    EXPECT_TRUE(read.I_PRELOAD);
    ASSERT_NE(read.BITMAP, nullptr);
    EXPECT_EQ(read.BITMAP->bytes(), image->bytes());
    CBackground copy;
    copy.ASSIGN(read);
    EXPECT_EQ(copy.W, 4);
    EXPECT_EQ(copy.GETBITMAPDI()->bytes(), image->bytes());
    // Another depth leaves no image, and the size as it was.
    const CBitmap wide(2, 2, 32);
    // The size is deliberately not that of the image: 2 against 4 shows that the width is left
    // alone.
    copy.ASSIGNBITMAP(&wide);
    EXPECT_EQ(copy.BITMAP, nullptr);
    EXPECT_EQ(copy.W, 4);
}

TEST(Background, DamagedRecordsFail)
{
    const TBitmap24 image = BITMAP24_CREATECOLOR(3, 2, 0x123456);
    std::vector<std::uint8_t> cut = recordOf(543, 3, 2, true, image.get()).bytes();
    // Two bytes off the end leave the header whole and break the image block, so the failure comes
    // late, after the size has been read.
    cut.resize(cut.size() - 2);
    struct Case {
        const char* name;
        common::CStream in;
    };
    // 16384 passes as a side on its own, and 16385 does not. Two sides of 16384 make 268435456
    // pixels, so that case can fail only by the limit on the whole size.
    Case cases[] = {
        {"a version before 400", recordOf(399, 3, 2, false, nullptr)},
        {"a version after 543", recordOf(544, 3, 2, false, nullptr)},
        {"an image promised over an empty block", recordOf(543, 3, 2, true, nullptr)},
        {"an image of another width", recordOf(543, 2, 2, true, image.get())},
        {"an image of another height", recordOf(543, 3, 1, true, image.get())},
        {"a side past the largest", recordOf(543, 16385, 1, false, nullptr)},
        {"a negative side", recordOf(543, -1, 1, false, nullptr)},
        {"a size past what a picture may take", recordOf(543, 16384, 16384, false, nullptr)},
        {"a cut record", common::CStream(cut)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackground back;
        // The background starts with a 3 x 2 image, so the checks below show that a failed read
        // clears what was there. LOADFROMFILE differs: its failure leaves the old image in place.
        back.ASSIGNBITMAP(image.get());
        EXPECT_FALSE(back.LOADFROMSTREAM(c.in));
        EXPECT_EQ(back.BITMAP, nullptr);
        EXPECT_EQ(back.W, 0);
    }
}

TEST(Background, FuzzedRecordsNeverCrash)
{
    const TBitmap24 image = BITMAP24_CREATECOLOR(5, 4, 0x123456);
    const std::vector<std::uint8_t> seed = recordOf(543, 5, 4, true, image.get()).bytes();
    // The fixed seed makes each run go through the same 500 records, so a failure can be repeated.
    std::mt19937 random(9);
    for (int round = 0; round < 500; ++round) {
        common::CStream in(testing_support::mutated(seed, random, round));
        CBackground back;
        // A mutated record may still be readable, with or without an image, so neither result is
        // an error here. An image that is accepted must have 24 bits per pixel.
        if (back.LOADFROMSTREAM(in) && back.BITMAP) {
            EXPECT_EQ(back.BITMAP->bitsPerPixel(), 24);
        }
    }
}

TEST(Background, TiledDrawingStartsLeftOfTheCanvas)
{
    const CBackground back = striped();
    struct Case {
        int x;
        bool htiled;
        double xscale;
        std::vector<int> marks;
    };
    // Tiling first steps back to a start at or left of the edge. With x = 10 and tiles of 32 a
    // tile starts at 10 - 32 = -22, its mark is off the canvas, and the next ones fall on 10, 42
    // and 74. With x = -40 the first tile in sight starts at -40 + 32 = -8. At scale 0.01 the
    // width is 0.32, which rounds to 0 and gives no step to advance by, so nothing is drawn.
    const Case cases[] = {
        {10, true, 1, {10, 42, 74}},  // starts at -22
        {-40, true, 1, {24, 56, 88}},  // starts at -8
        {0, true, 1, {0, 32, 64, 96}},
        {10, false, 1, {10}},
        {10, true, 0.5, {10, 26, 42, 58, 74, 90}},  // tiles of 16
        {5, true, 0.01, {}},  // a tile rounds to nothing
        {5, true, 0, {}},
        {5, true, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << (c.htiled ? " tiled by " : " once by ") << c.xscale);
        TBitmap24 canvas = BITMAP24_CREATECOLOR(100, 20, 0xFFFFFF);
        back.DRAWTILED(*canvas, c.x, 0, c.htiled, true, c.xscale, 1);
        EXPECT_EQ(marksInRow(*canvas, 0), c.marks);
        // Tiled downwards too: each 8 rows again.
        EXPECT_EQ(marksInRow(*canvas, 19), c.marks);
    }
    // A background without an image has no tile size; drawing it must return with the canvas
    // untouched.
    CBackground none;
    TBitmap24 canvas = BITMAP24_CREATECOLOR(10, 10, 0xFFFFFF);
    none.DRAWTILED(*canvas, 0, 0, true, true, 1, 1);
    EXPECT_EQ(colourAt(*canvas, 0, 0), 0xFFFFFF);
}

TEST(Background, PartsAndStretchesKeepTheTransparentColour)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(4, 2, 0x00FF00);
    // Black becomes the transparent colour through this lower left pixel; the upper left one stays
    // green and is drawn.
    BITMAP24_SETPIXEL(*image, 0, 1, common::COLOR_RGB(0, 0, 0));
    BITMAP24_SETPIXEL(*image, 3, 0, common::COLOR_RGB(0, 0, 0));
    CBackground back;
    back.ASSIGNBITMAP(image.get());
    back.TRANSP = true;
    TBitmap24 canvas = BITMAP24_CREATECOLOR(8, 8, 0xFFFFFF);
    // The right and bottom sides of the rectangle are exclusive: {2, 0, 4, 1} takes the pixels (2,
    // 0), green, and (3, 0), black. They land at x 0 and 1, and the black one leaves the canvas
    // white.
    back.DRAWPART(*canvas, 0, 0, common::TRect{2, 0, 4, 1});
    EXPECT_EQ(colourAt(*canvas, 0, 0), 0x00FF00);
    EXPECT_EQ(colourAt(*canvas, 1, 0), 0xFFFFFF);
    // The 4 x 2 image doubles to 8 x 4 from row 4 down. Canvas (0, 7) therefore comes from image
    // (0, 1) and (7, 4) from (3, 0), both transparent, while (2, 4) comes from (1, 0), which is
    // green.
    back.STRETCHDRAW(*canvas, 0, 4, 8, 4);
    EXPECT_EQ(colourAt(*canvas, 0, 7), 0xFFFFFF);
    EXPECT_EQ(colourAt(*canvas, 7, 4), 0xFFFFFF);
    EXPECT_EQ(colourAt(*canvas, 2, 4), 0x00FF00);
}

TEST(Background, PicturesImportAndFailuresChangeNothing)
{
    testing_support::CScratchFolder folder;
    CBackground back = striped();
    // A value other than the default 16, to show that neither a failed nor a successful import
    // resets the tile settings.
    back.I_TILEWIDTH = 5;
    EXPECT_FALSE(back.LOADFROMFILE(folder / "missing.png"));
    EXPECT_FALSE(back.LOADFROMFILE(testing_support::fileWith(folder / "not.png", {1, 2, 3})));
    EXPECT_EQ(back.W, 32);
    const std::string png = testing_support::fileWith(
        folder / "a.png", testing_support::makeQtPicture("png", 3, 1, {0xFF0000FF, 0x00000000, 0xFF0000FF}));
    ASSERT_TRUE(back.LOADFROMFILE(png));
    EXPECT_EQ(back.W, 3);
    EXPECT_EQ(back.H, 1);
    // The middle pixel has alpha 0, which 24 bits cannot hold, so it takes the fixed background
    // colour. The blue ends come out as 0xFF0000 because blue is the high byte here.
    EXPECT_EQ(colourAt(*back.BITMAP, 1, 0), BITMAP24_BACKGROUND);
    EXPECT_EQ(back.TCOL, 0xFF0000);
    EXPECT_EQ(back.I_TILEWIDTH, 5);
}

TEST_F(Backgrounds, TheGameSectionReadsBackThroughTheRunner)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(4, 3, 0xFFFFFF);
    BITMAP24_SETPIXEL(*image, 1, 1, common::COLOR_RGB(0x11, 0x22, 0x33));
    const std::int32_t plain = BACKGROUND_ADD();
    const std::int32_t sky = BACKGROUND_ADD();
    BACKGROUND_SETNAME(sky, "sky");
    CBackground& back = *BACKGROUND_DATA(sky);
    back.ASSIGNBITMAP(image.get());
    back.TRANSP = true;
    back.I_SMOOTH = true;
    back.I_ISTILESET = true;
    // Called after the image and its transparency are set, since the icon is made from them. The
    // image is white, its transparent colour, along its edges, so the lower left icon pixel has
    // alpha 0.
    BACKGROUND_ICON_CHANGED(sky);
    EXPECT_EQ(RESOURCE_ICON(BACKGROUND_IMAGEINDEX(sky)).PIXEL(0, 15) >> 24, 0u);
    common::CStream section;
    ASSERT_TRUE(BACKGROUND_SAVE(section, true));
    // Entries are optional because a section can have gaps in its numbering; the index is the
    // resource's own number, which is how plain and sky find their records.
    std::vector<std::optional<testing_support::RNamedRecord<common::RBackgroundRecord>>> read;
    ASSERT_TRUE(testing_support::readSectionRecords(section.bytes(), common::BACKGROUND_SECTION_VERSION, read));
    ASSERT_EQ(read.size(), 2u);
    ASSERT_TRUE(read[plain]);
    EXPECT_EQ(read[plain]->name, "background0");
    EXPECT_FALSE(read[plain]->record.image);
    ASSERT_TRUE(read[sky]);
    EXPECT_EQ(read[sky]->name, "sky");
    const common::RBackgroundRecord& r = read[sky]->record;
    EXPECT_EQ(r.width, 4);
    EXPECT_EQ(r.height, 3);
    EXPECT_TRUE(r.transparent);
    EXPECT_TRUE(r.smooth);
    EXPECT_FALSE(r.preload);
    ASSERT_TRUE(r.image);
    // Both flags are true to match TRANSP and I_SMOOTH set above; with other settings the runner's
    // pixels would differ from these.
    EXPECT_EQ(r.image->WORDS(), common::CBitmap32::CREATEFROMBITMAP24(image.get(), true, true).WORDS());
    // The visible pixel, smoothed by its eight transparent neighbours.
    EXPECT_EQ(r.image->WORDS()[5], 0x1F112233u);
    // Words run row by row, so pixel (1, 1) of an image 4 wide is word 1 * 4 + 1 = 5. Its alpha
    // drops to 0x1F while its colour stays, and corner word 0 is fully transparent.
    EXPECT_EQ(r.image->WORDS()[0] >> 24, 0u);
}
