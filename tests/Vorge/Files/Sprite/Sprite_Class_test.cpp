// Sprite_Class_test.cpp: the editor's sprite: its records old and new with their damaged
// forms, the bounding box, adding images, picture and GIF import, the icon, and the game
// record as the runner's own reader takes it.
#include "Sprite/Sprite_Class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "Graphics/Graphics_Bitmap32.h"
#include "Resource/Resource_Kinds.h"
#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/PictureFixtures.h"
#include "support/SectionRecords.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"

// Records are described naming only the fields that differ from the usual ones.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace vorge;
using testing_support::colourAt;
using testing_support::integersOf;

namespace {

// The whole image takes the fill colour and only the listed pixels take the dot colour. Colours
// have red in the lowest byte, so the default dot 0x0000FF is red; COLOR_COLORTORGB turns it round
// for the pixel setter. The tests lean on the bottom-left pixel, since a sprite takes its
// transparent colour from there: a dot elsewhere leaves the fill transparent, while a dot in that
// corner makes the fill visible.
TBitmap24 filled(int w, int h, TGraphicsColor fill, std::initializer_list<std::pair<int, int>> dots = {},
                 TGraphicsColor dot = 0x0000FF)
{
    TBitmap24 image = BITMAP24_CREATECOLOR(w, h, fill);
    for (const auto& [x, y] : dots) BITMAP24_SETPIXEL(*image, x, y, common::COLOR_COLORTORGB(dot));
    return image;
}

// A sprite record of any version, written by the field rules of that version.
struct RRecord {
    // The defaults describe a valid 2 by 2 sprite whose box covers it all. Several values, such as
    // smooth, preload, the mode and the origin, differ from those of a new sprite, so a field the
    // reader skipped would show up.
    std::int32_t version = 542, w = 2, h = 2;
    std::int32_t left = 0, right = 1, bottom = 1, top = 0;
    bool transp = true, smooth = true, preload = false;
    std::int32_t mode = 2;
    bool precise = false;
    std::int32_t xo = 5, yo = 6;
    // Left unset, the count written is the number of images. A value here lets the record announce
    // more or fewer images than follow it.
    std::optional<std::int32_t> count;
    std::vector<const CBitmap*> images;  // none writes the no-image marker
};

// Builds the record field by field instead of calling the sprite's own writer, so that old
// versions and inconsistent records can be made. The stream is returned rewound, ready for
// LOADFROMSTREAM; a caller that wants to append must first move to its end.
common::CStream recordOf(const RRecord& r)
{
    common::CStream s;
    // The box is stored as left, right, bottom, top, which is not the left, top, right, bottom
    // order of TRect.
    for (const std::int32_t v : {r.version, r.w, r.h, r.left, r.right, r.bottom, r.top}) s.WRITEINTEGER(v);
    s.WRITEBOOLEAN(r.transp);
    // Version 542 alone stores these two flags; the older ones go straight on to the mode.
    if (r.version == 542) {
        s.WRITEBOOLEAN(r.smooth);
        s.WRITEBOOLEAN(r.preload);
    }
    s.WRITEINTEGER(r.mode);
    s.WRITEBOOLEAN(r.precise);
    // These are the fields later versions dropped. Version 400 has both, 401 and 540 have one, and
    // 541 and 542 have neither.
    if (r.version == 400) s.WRITEBOOLEAN(true);
    if (r.version <= 540) s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(r.xo);
    s.WRITEINTEGER(r.yo);
    s.WRITEINTEGER(r.count.value_or(static_cast<std::int32_t>(r.images.size())));
    for (const CBitmap* image : r.images) BITMAP24_SAVETOSTREAM(image, s);
    s.setPosition(0);
    return s;
}

using Sprites = testing_support::CEmptyResourceLists;

}  // namespace

TEST(Sprite, ANewSpriteAndItsProjectRecord)
{
    CSprite sprite;
    common::CStream s;
    ASSERT_TRUE(sprite.SAVETOSTREAM(s, false));
    // In order: version 542, the size 32 by 32, four zeros for the box, transparent on, smooth
    // off, preload on, mode 0, precise checking on, the origin 0, 0 and no images.
    EXPECT_EQ(integersOf(s), (std::vector<std::int32_t>{542, 32, 32, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(sprite.TCOL, 0xFFFFFF);
    // An index outside the images gives null, both just past the end of an empty list and below
    // zero.
    EXPECT_EQ(sprite.GETBITMAPDI(0), nullptr);
    EXPECT_EQ(sprite.GETBITMAPDD(-1), nullptr);
}

TEST(Sprite, OldRecordsReadWithTheirDroppedFields)
{
    const TBitmap24 image = filled(2, 2, 0x00FF00);
    for (const std::int32_t version : {542, 541, 540, 401, 400}) {
        SCOPED_TRACE(version);
        common::CStream s = recordOf({.version = version, .images = {image.get(), image.get()}});
        CSprite sprite;
        ASSERT_TRUE(sprite.LOADFROMSTREAM(s));
        // Nothing may be left over: a dropped field that was not read, or one read where the
        // version has none, would shift all that follows it.
        EXPECT_EQ(s.remaining(), 0);
        EXPECT_EQ(sprite.NUMB, 2);
        EXPECT_EQ(sprite.BBOX, (common::TRect{0, 0, 1, 1}));
        EXPECT_EQ(sprite.BBOXMODE, 2);
        EXPECT_FALSE(sprite.COLCHECK);
        EXPECT_EQ(sprite.XORIG, 5);
        EXPECT_EQ(sprite.YORIG, 6);
        // Older records keep what a cleared sprite has.
        EXPECT_EQ(sprite.I_SMOOTH, version == 542);
        // The record says smooth on and preload off, the reverse of a cleared sprite. So version
        // 542 must give the record's values, and the others the cleared ones, smooth off and
        // preload on.
        EXPECT_EQ(sprite.I_PRELOAD, version != 542);
        EXPECT_EQ(sprite.TCOL, 0x00FF00);
    }
}

TEST(Sprite, ProjectRecordsRoundTrip)
{
    CSprite sprite;
    const TBitmap24 a = filled(3, 2, 0x102030, {{1, 0}});
    const TBitmap24 b = filled(3, 2, 0x405060);
    sprite.ADDBITMAP(a.get());
    sprite.ADDBITMAP(b.get());
    // A negative origin shows that the sign survives the record.
    sprite.XORIG = -4;
    sprite.I_SMOOTH = true;
    common::CStream s;
    sprite.SAVETOSTREAM(s, false);
    s.setPosition(0);
    CSprite back;
    ASSERT_TRUE(back.LOADFROMSTREAM(s));
    EXPECT_EQ(back.NUMB, 2);
    EXPECT_EQ(back.XORIG, -4);
    EXPECT_TRUE(back.I_SMOOTH);
    EXPECT_EQ(back.BBOX, sprite.BBOX);
    EXPECT_EQ(back.BITMAPS[0].bytes(), a->bytes());
    EXPECT_EQ(back.BITMAPS[1].bytes(), b->bytes());
    // The copy is taken from the loaded sprite, so this also shows that ASSIGN brings along the
    // images, their count and the transparent colour.
    CSprite copy;
    copy.ASSIGN(back);
    EXPECT_EQ(copy.NUMB, 2);
    EXPECT_EQ(copy.BITMAPS[1].bytes(), b->bytes());
    EXPECT_EQ(copy.TCOL, back.TCOL);
}

TEST(Sprite, DamagedRecordsFail)
{
    const TBitmap24 image = filled(2, 2, 0x00FF00);
    const TBitmap24 other = filled(3, 2, 0x00FF00);
    std::vector<std::uint8_t> cut = recordOf({.images = {image.get()}}).bytes();
    // The image block is the last thing in the record, so dropping 3 bytes cuts into the packed
    // image and leaves the fields before it whole.
    cut.resize(cut.size() - 3);
    struct Case {
        const char* name;
        common::CStream in;
    };
    // Each case spoils one thing in an otherwise valid record. The cases with a bad side carry no
    // images, so the size fields alone must get them refused. In the case of 16384 by 16384, one
    // image would take 805306368 bytes at 3 bytes a pixel, though the record holds only a small
    // one.
    Case cases[] = {
        {"a version before 400", recordOf({.version = 399})},
        {"a version after 542", recordOf({.version = 543})},
        {"a negative image count", recordOf({.count = -1})},
        {"an image count beyond the bytes", recordOf({.count = 1000000, .images = {image.get()}})},
        {"a sub-image block without an image", recordOf({.images = {image.get(), nullptr}})},
        {"a sub-image of another size", recordOf({.images = {image.get(), other.get()}})},
        {"a side past the largest", recordOf({.w = 20000, .h = 1, .count = 0})},
        {"a negative side", recordOf({.w = -2, .count = 0})},
        {"images larger together than a picture may be",
         recordOf({.w = 16384, .h = 16384, .count = 1, .images = {image.get()}})},
        {"a cut record", common::CStream(cut)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSprite sprite;
        // The sprite already has an image, so the checks below show that a failed load empties it
        // and keeps neither the old image nor those read before the fault.
        sprite.ADDBITMAP(image.get());
        EXPECT_FALSE(sprite.LOADFROMSTREAM(c.in));
        EXPECT_EQ(sprite.NUMB, 0);
        EXPECT_TRUE(sprite.BITMAPS.empty());
    }
}

TEST(Sprite, FuzzedRecordsNeverCrash)
{
    const TBitmap24 image = filled(4, 3, 0x00FF00, {{1, 1}});
    const std::vector<std::uint8_t> seed = recordOf({.w = 4, .h = 3, .images = {image.get(), image.get()}}).bytes();
    // A fixed seed makes the 500 rounds the same in every run.
    std::mt19937 random(3);
    for (int round = 0; round < 500; ++round) {
        common::CStream in(testing_support::mutated(seed, random, round));
        CSprite sprite;
        // Being refused is a fine outcome here. A record that is accepted must still give a
        // consistent sprite: NUMB equals the number of bitmaps, and each bitmap has the sprite's
        // own size.
        if (sprite.LOADFROMSTREAM(in)) {
            ASSERT_EQ(sprite.NUMB, static_cast<std::int32_t>(sprite.BITMAPS.size()));
            for (const CBitmap& b : sprite.BITMAPS) {
                EXPECT_EQ(b.width(), sprite.W);
                EXPECT_EQ(b.height(), sprite.H);
            }
        }
    }
}

TEST(Sprite, TheBoxFollowsTheModeAndTheTransparency)
{
    CSprite sprite;
    // White fills the bottom-left corner and so becomes the transparent colour. The two red dots
    // are all that is visible, and the box runs from one to the other, both edges included.
    const TBitmap24 image = filled(32, 32, 0xFFFFFF, {{4, 5}, {10, 20}});
    sprite.ADDBITMAP(image.get());
    EXPECT_EQ(sprite.BBOX, (common::TRect{4, 5, 10, 20}));
    sprite.SETTRANSPARENT(false);
    // Without transparency every pixel counts, so the box is the full 32 by 32 image, with 31 as
    // its last column and row.
    EXPECT_EQ(sprite.BBOX, (common::TRect{0, 0, 31, 31}));
    sprite.SETTRANSPARENT(true);
    // The full mode ignores transparency. The mode is a plain field, so the box changes only once
    // COMPUTEBOUNDINGBOX is called.
    sprite.BBOXMODE = BBOX_FULL;
    sprite.COMPUTEBOUNDINGBOX();
    EXPECT_EQ(sprite.BBOX, (common::TRect{0, 0, 31, 31}));
    // In manual mode the box belongs to the user: neither computing it nor clearing the images may
    // touch it.
    sprite.BBOXMODE = BBOX_MANUAL;
    sprite.BBOX = common::TRect{1, 2, 3, 4};
    sprite.COMPUTEBOUNDINGBOX();
    sprite.CLEARIMAGES();
    EXPECT_EQ(sprite.BBOX, (common::TRect{1, 2, 3, 4}));
    // Sub-images widen the box together; a wholly transparent sprite keeps it inverted.
    CSprite two;
    // The first image gives the point 2, 6 and the second 5, 1. The smallest and largest of each
    // coordinate make the box 2, 1, 5, 6.
    two.ADDBITMAP(filled(8, 8, 0, {{2, 6}}).get());
    two.ADDBITMAP(filled(8, 8, 0, {{5, 1}}).get());
    EXPECT_EQ(two.BBOX, (common::TRect{2, 1, 5, 6}));
    CSprite blank;
    blank.ADDBITMAP(filled(8, 4, 0).get());
    // The search starts from the far corner, 7, 3, as left and top and from 0, 0 as right and
    // bottom. No visible pixel ever moves them, so left stays greater than right.
    EXPECT_EQ(blank.BBOX, (common::TRect{7, 3, 0, 0}));
}

TEST(Sprite, OnlyTwentyFourBitImagesAreAdded)
{
    // Catches the error messages, so they can be counted and read instead of waiting for someone
    // to close them.
    testing_support::CScopedDialogs dialogs;
    CSprite sprite;
    const CBitmap wide(4, 4, 32);
    sprite.ADDBITMAP(&wide);
    sprite.ADDBITMAP(nullptr);
    // The 32-bit image and the null one are each refused with one message, and the sprite keeps
    // its starting size of 32.
    ASSERT_EQ(dialogs->calls.size(), 2u);
    EXPECT_EQ(dialogs->calls[0].text, "Internal Error:Adding bitmap that is not 24 bits");
    EXPECT_EQ(sprite.NUMB, 0);
    EXPECT_EQ(sprite.W, 32);
    // The first image sets the size.
    sprite.ADDBITMAP(filled(5, 3, 0x123456).get());
    EXPECT_EQ(sprite.W, 5);
    EXPECT_EQ(sprite.H, 3);
    EXPECT_EQ(sprite.TCOL, 0x123456);
}

TEST(Sprite, GifFramesAreComposedWithTheirDisposals)
{
    testing_support::CScratchFolder folder;
    // Red at the left, kept through restoring its rectangle; green at the right, restoring
    // the whole canvas; a blue dot last.
    const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Each frame gives its left, top, width and height, then its palette indices and its disposal:
    // 2 clears the frame's rectangle, 3 brings back the canvas from before the frame, and 0 leaves
    // it as it is.
    const std::string gif = testing_support::fileWith(
        folder / "three.GIF", testing_support::makeGif(4, 2, palette,
                                                       {{0, 0, 2, 2, {0, 0, 0, 0}, 2},
                                                        {2, 0, 2, 2, {1, 1, 1, 1}, 3},
                                                        {1, 1, 1, 1, {2}, 0}}));
    CSprite sprite;
    ASSERT_TRUE(sprite.LOADFROMFILE(gif));
    ASSERT_EQ(sprite.NUMB, 3);
    EXPECT_EQ(sprite.W, 4);
    EXPECT_EQ(sprite.H, 2);
    // The palette above has red in the highest byte, while these colours have it in the lowest, so
    // red is 0xFF0000 there and 0x0000FF here.
    const TGraphicsColor r = 0x0000FF, g = 0x00FF00, b = 0xFF0000, o = BITMAP24_BACKGROUND;
    // Eight pixels an image, row by row. The red square is cleared before green is drawn, and
    // green is undone before the blue dot, so the third image has only the dot at index 5, which
    // is x 1, y 1.
    const std::vector<TGraphicsColor> want[3] = {{r, r, o, o, r, r, o, o}, {o, o, g, g, o, o, g, g},
                                                 {o, o, o, o, o, b, o, o}};
    for (int i = 0; i < 3; ++i)
        for (int p = 0; p < 8; ++p) EXPECT_EQ(colourAt(sprite.BITMAPS[i], p % 4, p / 4), want[i][p]) << i << ": " << p;
    EXPECT_EQ(sprite.TCOL, r);
}

TEST(Sprite, PicturesImportOverTheImportColourAndFailuresChangeNothing)
{
    testing_support::CScratchFolder folder;
    const std::string png = testing_support::fileWith(
        folder / "dot.png", testing_support::makeQtPicture("png", 2, 2, {0xFFFF0000, 0, 0, 0xFF00FF00}));
    CSprite sprite;
    // An image of another size and colour is in place first, so a failed import that changed
    // anything would be noticed.
    sprite.ADDBITMAP(filled(7, 7, 0x111111).get());
    // A file that does not exist, text under a picture's name, a GIF that ends inside its
    // signature, and a folder in place of a file.
    const std::string failing[] = {folder / "missing.png",
                                   testing_support::fileWith(folder / "text.png", {'h', 'e', 'l', 'l', 'o'}),
                                   testing_support::fileWith(folder / "text.gif", {'G', 'I', 'F', '8'}),
                                   folder.path()};
    for (const std::string& name : failing) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(sprite.LOADFROMFILE(name));
        EXPECT_EQ(sprite.NUMB, 1);
        EXPECT_EQ(sprite.W, 7);
    }
    ASSERT_TRUE(sprite.LOADFROMFILE(png));
    // The import replaces the old 7 by 7 image; it is not added behind it.
    ASSERT_EQ(sprite.NUMB, 1);
    EXPECT_EQ(sprite.W, 2);
    EXPECT_EQ(colourAt(sprite.BITMAPS[0], 0, 0), 0x0000FF);
    // This pixel is fully transparent in the PNG and so takes the import colour. Being the
    // bottom-left one, it also makes that colour the sprite's transparent one, which leaves the
    // red and green corners to span the box 0, 0, 1, 1.
    EXPECT_EQ(colourAt(sprite.BITMAPS[0], 0, 1), BITMAP24_BACKGROUND);
    EXPECT_EQ(sprite.TCOL, BITMAP24_BACKGROUND);
    EXPECT_EQ(sprite.BBOX, (common::TRect{0, 0, 1, 1}));
}

TEST(Sprite, DrawnByItsOriginAndShownAsAnIcon)
{
    CSprite sprite;
    // The black pixel in the bottom-left corner takes the role of the transparent colour; without
    // it the green itself would be see-through and nothing would be drawn.
    sprite.ADDBITMAP(filled(64, 32, 0x00FF00, {{0, 31}}, 0x000000).get());
    sprite.XORIG = 1;
    sprite.YORIG = 2;
    TBitmap24 canvas = BITMAP24_CREATECOLOR(4, 4, 0xFFFFFF);
    // Drawing at 1, 2 with the origin 1, 2 puts the image's top-left corner at 0, 0.
    sprite.DRAW(*canvas, 1, 2);
    EXPECT_EQ(colourAt(*canvas, 0, 0), 0x00FF00);
    // The 64 by 32 image is shrunk by 4 to 16 by 8 and centred in the 16 by 16 icon, so it fills
    // rows 4 to 11. Rows 3 and 12 lie just outside and show the icon's background.
    const TBitmap24 icon = sprite.GETICON();
    EXPECT_EQ(colourAt(*icon, 8, 8), 0x00FF00);
    EXPECT_EQ(colourAt(*icon, 0, 4), 0x00FF00);
    EXPECT_EQ(colourAt(*icon, 15, 11), 0x00FF00);
    EXPECT_EQ(colourAt(*icon, 8, 3), 0x004040);
    EXPECT_EQ(colourAt(*icon, 8, 12), 0x004040);
}

TEST_F(Sprites, TheListShowsEachSpriteAsItsThumbnail)
{
    const std::int32_t id = SPRITE_ADD();
    SPRITE_DATA(id)->ADDBITMAP(filled(16, 16, 0x0000FF, {{0, 15}}, 0x000000).get());
    // The image was added straight to the sprite's data, so the list is told of the change before
    // its icon is looked at.
    SPRITE_ICON_CHANGED(id);
    const common::CBitmap32& icon = RESOURCE_ICON(SPRITE_IMAGEINDEX(id));
    // The icon's pixels are alpha, red, green, blue from the highest byte down, so the red
    // 0x0000FF comes out as 0xFFFF0000. The corner pixel holds the transparent colour and has
    // alpha 0.
    EXPECT_EQ(icon.PIXEL(8, 8), 0xFFFF0000u);
    EXPECT_EQ(icon.PIXEL(0, 15) >> 24, 0u);
}

TEST_F(Sprites, TheGameSectionReadsBackThroughTheRunner)
{
    const TBitmap24 a = filled(3, 2, 0xFFFFFF, {{1, 0}}, 0x112233);
    const TBitmap24 b = filled(3, 2, 0xFFFFFF, {{2, 0}}, 0x445566);
    struct Case {
        bool transp, smooth;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << c.transp << c.smooth);
        reset();
        SPRITE_ADD();
        // The deleted sprite leaves an empty slot at 0, which the section must keep so that "ship"
        // is still read back with index 1.
        SPRITE_DELETE(0);
        const std::int32_t id = SPRITE_ADD();
        SPRITE_SETNAME(id, "ship");
        CSprite& sprite = *SPRITE_DATA(id);
        sprite.ADDBITMAP(a.get());
        sprite.ADDBITMAP(b.get());
        sprite.SETTRANSPARENT(c.transp);
        sprite.I_SMOOTH = c.smooth;
        sprite.XORIG = 1;
        sprite.YORIG = -1;
        common::CStream section;
        ASSERT_TRUE(SPRITE_SAVE(section, true));
        std::vector<std::optional<testing_support::RNamedRecord<common::RSpriteRecord>>> read;
        ASSERT_TRUE(testing_support::readSectionRecords(section.bytes(), common::SPRITE_SECTION_VERSION, read));
        ASSERT_EQ(read.size(), 2u);
        EXPECT_FALSE(read[0]);
        ASSERT_TRUE(read[1]);
        EXPECT_EQ(read[1]->name, "ship");
        const common::RSpriteRecord& r = read[1]->record;
        EXPECT_EQ(r.width, 3);
        EXPECT_EQ(r.height, 2);
        // With transparency the two dots give the box 1, 0, 2, 0; without it the box is the whole
        // image, 0, 0, 2, 1.
        EXPECT_EQ(r.box, sprite.BBOX);
        EXPECT_EQ(r.transparent, c.transp);
        EXPECT_EQ(r.smooth, c.smooth);
        EXPECT_TRUE(r.preload);
        EXPECT_EQ(r.boxMode, 0);
        EXPECT_TRUE(r.precise);
        EXPECT_EQ(r.xOrigin, 1);
        EXPECT_EQ(r.yOrigin, -1);
        ASSERT_EQ(r.images.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const TBitmap24 image = sprite.GETBITMAPDI(i);
            EXPECT_EQ(r.images[i], common::CBitmap32::CREATEFROMBITMAP24(image.get(), c.transp, c.smooth));
        }
        // The visible pixel keeps its colour; the others are see-through when transparent.
        EXPECT_EQ(r.images[0].WORDS()[1] & 0xFFFFFF, 0x332211u);
        EXPECT_EQ(r.images[0].WORDS()[0] >> 24, c.transp ? 0u : 255u);
        // Written image by image, the record holds the bytes the whole record's writer gives.
        common::CStream alone, whole;
        ASSERT_TRUE(sprite.SAVETOSTREAM(alone, true));
        common::writeGameRecord(whole, sprite.gameRecord());
        EXPECT_EQ(alone.bytes(), whole.bytes());
    }
}

namespace {

// A gentle slope with up to 15 of noise added to each byte. The slope alone would make all images
// of one size equal; the noise tells them apart, so a block kept for the wrong image shows in the
// saved bytes. A row is 3 bytes a pixel, hence the 3 * w.
TBitmap24 noisy(int w, int h, std::mt19937& noise)
{
    TBitmap24 image = BITMAP24_CREATE(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) image->row(y)[x] = static_cast<std::uint8_t>(x + y + (noise() & 15));
    return image;
}

// The sprite section as written before any block was kept: every image packed anew, in
// the project flavour, or converted and packed as the whole game record, in the game's.
common::CStream sectionPackedAnew(bool forGame)
{
    common::CStream s;
    s.WRITEINTEGER(400);
    s.WRITEINTEGER(SPRITE_NUMBER());
    for (std::int32_t i = 0; i < SPRITE_NUMBER(); ++i) {
        // A deleted sprite still takes its slot in the section, with this flag as its only
        // content.
        s.WRITEBOOLEAN(SPRITE_EXISTS(i));
        if (!SPRITE_EXISTS(i)) continue;
        s.WRITESTRING(SPRITE_NAME(i));
        const CSprite& sprite = *SPRITE_DATA(i);
        if (forGame) {
            common::writeGameRecord(s, sprite.gameRecord());
            continue;
        }
        for (const std::int32_t v : {542, sprite.W, sprite.H, sprite.BBOX.left, sprite.BBOX.right, sprite.BBOX.bottom,
                                     sprite.BBOX.top})
            s.WRITEINTEGER(v);
        s.WRITEBOOLEAN(sprite.TRANSP);
        s.WRITEBOOLEAN(sprite.I_SMOOTH);
        s.WRITEBOOLEAN(sprite.I_PRELOAD);
        s.WRITEINTEGER(sprite.BBOXMODE);
        s.WRITEBOOLEAN(sprite.COLCHECK);
        s.WRITEINTEGER(sprite.XORIG);
        s.WRITEINTEGER(sprite.YORIG);
        s.WRITEINTEGER(sprite.NUMB);
        for (const CBitmap& image : sprite.BITMAPS) BITMAP24_SAVETOSTREAM(&image, s);
    }
    return s;
}

// One entry per slot, with -1 for a deleted sprite so that the positions match the ids. The counts
// add up over a sprite's saves; they are not reset by a save.
std::vector<std::int64_t> packedCounts()
{
    std::vector<std::int64_t> counts;
    for (std::int32_t i = 0; i < SPRITE_NUMBER(); ++i)
        counts.push_back(SPRITE_EXISTS(i) ? SPRITE_DATA(i)->packedBlockCount() : -1);
    return counts;
}

}  // namespace

// Sprites made in the editor pack every image at their first save; sprites read from a
// project keep the blocks they were read with. After a change only the images that
// changed are packed again, and every save holds the bytes of packing all anew.
TEST_F(Sprites, ASaveRepacksOnlyTheImagesThatChanged)
{
    std::mt19937 noise(5);
    for (int i = 0; i < 7; ++i) {
        const std::int32_t id = SPRITE_ADD();
        for (int f = 0; f < 3; ++f) SPRITE_DATA(id)->ADDBITMAP(noisy(9 + i, 7, noise).get());
        SPRITE_DATA(id)->I_SMOOTH = i % 2 == 1;
    }
    // The gap has to survive both the save and the load, which is why every expected list has -1
    // at index 4.
    SPRITE_DELETE(4);
    common::CStream first;
    ASSERT_TRUE(SPRITE_SAVE(first, false));
    EXPECT_EQ(first.bytes(), sectionPackedAnew(false).bytes());
    EXPECT_EQ(packedCounts(), (std::vector<std::int64_t>{3, 3, 3, 3, -1, 3, 3}));
    common::CStream again;
    ASSERT_TRUE(SPRITE_SAVE(again, false));
    EXPECT_EQ(again.bytes(), first.bytes());
    EXPECT_EQ(packedCounts(), (std::vector<std::int64_t>{3, 3, 3, 3, -1, 3, 3}));

    first.setPosition(0);
    ASSERT_TRUE(SPRITE_LOAD(first));
    // The copy goes to the end, as index 7, and does not fill the gap at 4. It comes with the
    // blocks of the sprite it was made from, so it has nothing to pack either.
    const std::int32_t copy = SPRITE_DUPLICATE(2);
    const std::vector<std::int64_t> none{0, 0, 0, 0, -1, 0, 0, 0};
    EXPECT_EQ(packedCounts(), none);
    // Each change is made to sprite 2 as the previous one left it, and packed is what that change
    // adds. The sum therefore runs 0, 1, 1, 1, 1, 2, 2, 7. A block belongs to an image's content
    // and not its position, so reordering or copying images costs nothing.
    const struct {
        const char* change;
        std::function<void(CSprite&)> make;
        std::int64_t packed;
    } cases[] = {
        {"nothing", [](CSprite&) {}, 0},
        {"one pixel of the middle image", [](CSprite& s) { s.BITMAPS[1].row(2)[4] ^= 1; }, 1},
        {"the origin and the flags", [](CSprite& s) {
             // These are stored beside the images in the record, so the image blocks stay as they
             // were.
             s.XORIG = 3;
             s.SETTRANSPARENT(false);
             s.I_SMOOTH = true;
         }, 0},
        {"the images in another order", [](CSprite& s) { std::swap(s.BITMAPS[0], s.BITMAPS[2]); }, 0},
        {"an image more, a copy", [&](CSprite& s) { s.ADDBITMAP(&s.BITMAPS[0]); }, 0},
        {"an image more, a new one", [&](CSprite& s) { s.ADDBITMAP(noisy(s.W, s.H, noise).get()); }, 1},
        {"the images cleared and added again", [](CSprite& s) {
             // The images are copied out first, because CLEARIMAGES empties the list they come
             // from.
             const std::vector<CBitmap> images = s.BITMAPS;
             s.CLEARIMAGES();
             for (const CBitmap& image : images) s.ADDBITMAP(&image);
         }, 0},
        {"every image", [](CSprite& s) {
             // By now there are five images: the first three, the copy and the new one. The copy
             // still equals its source after the change, yet both are packed, which makes 5.
             for (CBitmap& image : s.BITMAPS) image.row(0)[0] ^= 0x80;
         }, 5},
    };
    std::int64_t packed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make(*SPRITE_DATA(2));
        packed += c.packed;
        common::CStream saved;
        ASSERT_TRUE(SPRITE_SAVE(saved, false));
        EXPECT_EQ(saved.bytes(), sectionPackedAnew(false).bytes());
        std::vector<std::int64_t> expected = none;
        // Sprite 2 alone may have packed anything; all others must stay at 0.
        expected[2] = packed;
        EXPECT_EQ(packedCounts(), expected);
        common::CStream game;
        // The game's flavour converts the images to another form, so saving it must neither use
        // the project's blocks nor change their count.
        ASSERT_TRUE(SPRITE_SAVE(game, true));
        EXPECT_EQ(game.bytes(), sectionPackedAnew(true).bytes());
        EXPECT_EQ(packedCounts(), expected);
    }
    EXPECT_EQ(SPRITE_DATA(copy)->packedBlockCount(), 0);
}

// A block read from a project is kept only when the save would write the same: one packed
// at another level, or a BMP file of another depth, is packed anew at the next save.
TEST_F(Sprites, BlocksTheSaveWouldWriteOtherwiseAreNotKept)
{
    std::mt19937 noise(8);
    const TBitmap24 image = noisy(6, 5, noise);
    struct Case {
        const char* block;
        std::function<void(common::CStream&)> write;
        std::int64_t packed;
    };
    // All three blocks hold the same pixels and differ only in how they are stored. Loading must
    // accept each one, but only the first has the bytes a save would write.
    const Case cases[] = {
        {"as saved", [&](common::CStream& s) { BITMAP24_SAVETOSTREAM(image.get(), s); }, 0},
        {"packed fast", [&](common::CStream& s) {
             s.WRITEINTEGER(10);
             common::CStream file(image->saveBMP());
             s.WRITESTREAMC(file, common::PACK_FAST);
         }, 1},
        {"a 32-bit BMP file", [&](common::CStream& s) {
             common::CBitmap deep(6, 5, 32);
             for (int y = 0; y < 5; ++y)
                 for (int x = 0; x < 6; ++x) deep.setArgb(x, y, 0xFF000000u | image->rgbAt(x, y));
             s.WRITEINTEGER(10);
             common::CStream file(deep.saveBMP());
             s.WRITESTREAMC(file);
         }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        reset();
        RRecord r;
        r.w = 6;
        r.h = 5;
        // The record announces one image while its own list is empty, so the block written by the
        // case can follow as that image.
        r.count = 1;
        common::CStream s = recordOf(r);
        // recordOf returns the stream at its start; without this move the block would overwrite
        // the header.
        s.setPosition(s.size());
        c.write(s);
        s.setPosition(0);
        CSprite sprite;
        ASSERT_TRUE(sprite.LOADFROMSTREAM(s));
        ASSERT_EQ(sprite.BITMAPS.size(), 1u);
        EXPECT_EQ(sprite.BITMAPS[0], *image);
        common::CStream saved, plain;
        ASSERT_TRUE(sprite.SAVETOSTREAM(saved, false));
        EXPECT_EQ(sprite.packedBlockCount(), c.packed);
        BITMAP24_SAVETOSTREAM(image.get(), plain);
        const std::vector<std::uint8_t>& bytes = saved.bytes();
        // The image block ends the record, so comparing from the back matches it against a freshly
        // packed one without needing to know how long the header is.
        EXPECT_TRUE(std::equal(plain.bytes().rbegin(), plain.bytes().rend(), bytes.rbegin()));
    }
}
