// Animation_Class_test.cpp: the frame list: frames made from pictures, insertion, moves,
// deletion and replacement at good and bad indices, independent copies, the strip file,
// cropping, loading pictures and GIFs, and the whole-animation transforms.
#include "Animation/Animation_Class.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Sprite/Sprite_Class.h"
#include "Support/Support_Bitmap24Geometry.h"
#include "support/EditorImages.h"
#include "support/FileText.h"
#include "support/PictureFixtures.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::colourAt;
using testing_support::coloursOf;
using testing_support::CScopedDialogs;

namespace {

// The colour of each frame's top-left pixel, one per frame.
std::vector<TGraphicsColor> firstPixels(const TAnimation& animation)
{
    std::vector<TGraphicsColor> out;
    // GETBITMAP gives nullptr outside the list, and the result is dereferenced here, so the loop
    // must stop at I_COUNT.
    for (std::int32_t i = 0; i < animation.I_COUNT; ++i) out.push_back(colourAt(*animation.GETBITMAP(i), 0, 0));
    return out;
}

// An animation of w x h frames, each of one colour from the list.
TAnimation framesOf(int w, int h, const std::vector<TGraphicsColor>& colours)
{
    TAnimation animation(w, h);
    // The picture is a temporary that dies at the end of the statement. This works because ADD
    // copies the pixels instead of keeping the pointer.
    for (const TGraphicsColor col : colours) animation.ADD(BITMAP24_CREATECOLOR(w, h, col).get());
    return animation;
}

}  // namespace

TEST(Animation, FramesFromPicturesAreCutOrFilled)
{
    TAnimation animation(32, 32);
    EXPECT_TRUE(animation.I_TRANSPARENT);
    // Colours have red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
    TBitmap24 big = BITMAP24_CREATECOLOR(40, 40, 0x0000FF);
    // Pixel (31, 31) is the last one inside a 32 x 32 frame. Finding it green at the same place
    // shows that the picture is cut from its top-left corner, neither scaled nor centred.
    BITMAP24_SETPIXEL(*big, 31, 31, common::COLOR_RGB(0, 255, 0));
    ASSERT_TRUE(animation.ADD(big.get()));
    ASSERT_TRUE(animation.ADD(BITMAP24_CREATECOLOR(16, 16, 0xFF0000).get()));
    ASSERT_TRUE(animation.ADDEMPTY());
    ASSERT_EQ(animation.I_COUNT, 3);
    const CBitmap& cut = *animation.GETBITMAP(0);
    EXPECT_EQ(cut.width(), 32);
    EXPECT_EQ(cut.height(), 32);
    EXPECT_EQ(colourAt(cut, 0, 0), 0x0000FF);
    EXPECT_EQ(colourAt(cut, 31, 31), 0x00FF00);
    const CBitmap& small = *animation.GETBITMAP(1);
    EXPECT_EQ(colourAt(small, 15, 15), 0xFF0000);
    // The 16 x 16 picture covers columns and rows 0 to 15, so (16, 0) is the first pixel to its
    // right and must hold the fill colour.
    EXPECT_EQ(colourAt(small, 16, 0), BITMAP24_BACKGROUND);
    EXPECT_EQ(colourAt(small, 31, 31), BITMAP24_BACKGROUND);
    EXPECT_EQ(coloursOf(*animation.GETBITMAP(2)), std::vector<TGraphicsColor>(32 * 32, BITMAP24_BACKGROUND));
    // The picture was copied: the caller keeps its own.
    BITMAP24_SETPIXEL(*big, 0, 0, TRGB{});
    EXPECT_EQ(colourAt(cut, 0, 0), 0x0000FF);
    // A null picture is refused and takes no place in the list, which is why the next frame added
    // below has index 3.
    EXPECT_FALSE(animation.ADD(nullptr));
    EXPECT_EQ(animation.I_COUNT, 3);
    // A 32-bit picture makes a 24-bit frame.
    const CBitmap wide(4, 4, 32);
    ASSERT_TRUE(animation.ADD(&wide));
    EXPECT_EQ(animation.GETBITMAP(3)->bitsPerPixel(), 24);
}

TEST(Animation, ListOperationsAtGoodAndBadIndices)
{
    // One colour stands for one frame, so the order of the list can be read from the top-left
    // pixels. The colour x marks the picture that is inserted or used as a replacement.
    const TGraphicsColor a = 0xA, b = 0xB, c = 0xC, d = 0xD, e = 0xE, x = 0x77;
    struct Case {
        const char* name;
        std::function<void(TAnimation&)> change;
        std::vector<TGraphicsColor> want;
    };
    const TBitmap24 picture = BITMAP24_CREATECOLOR(4, 4, x);
    // The target of a move is the frame's index in the finished list: moving a from 0 to 3 gives
    // b, c, d, a, e. Bad indices are treated in two ways. INSERT brings them to the nearer end, so
    // -3 inserts at the front and 10 appends, while MOVE, DELETE and REPLACE leave the list as it
    // was.
    const Case cases[] = {
        {"move 0 to 3", [](TAnimation& an) { an.MOVE(0, 3); }, {b, c, d, a, e}},
        {"move 3 to 0", [](TAnimation& an) { an.MOVE(3, 0); }, {d, a, b, c, e}},
        {"move 4 to 4", [](TAnimation& an) { an.MOVE(4, 4); }, {a, b, c, d, e}},
        {"move 5 to 0", [](TAnimation& an) { an.MOVE(5, 0); }, {a, b, c, d, e}},
        {"move 0 to -1", [](TAnimation& an) { an.MOVE(0, -1); }, {a, b, c, d, e}},
        {"insert at -3", [&](TAnimation& an) { an.INSERT(-3, picture.get()); }, {x, a, b, c, d, e}},
        {"insert at 2", [&](TAnimation& an) { an.INSERT(2, picture.get()); }, {a, b, x, c, d, e}},
        {"insert past the end", [&](TAnimation& an) { an.INSERT(10, picture.get()); }, {a, b, c, d, e, x}},
        {"insert empty at 1", [](TAnimation& an) { an.INSERTEMPTY(1); }, {a, BITMAP24_BACKGROUND, b, c, d, e}},
        {"delete 1", [](TAnimation& an) { an.DELETE(1); }, {a, c, d, e}},
        {"delete 5", [](TAnimation& an) { an.DELETE(5); }, {a, b, c, d, e}},
        {"delete -1", [](TAnimation& an) { an.DELETE(-1); }, {a, b, c, d, e}},
        {"replace 4", [&](TAnimation& an) { an.REPLACE(4, picture.get()); }, {a, b, c, d, x}},
        {"replace 5", [&](TAnimation& an) { an.REPLACE(5, picture.get()); }, {a, b, c, d, e}},
        {"clear", [](TAnimation& an) { an.CLEAR(); }, {}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // A new list of five frames is built for each case, so no case depends on what an earlier
        // one did.
        TAnimation animation = framesOf(4, 4, {a, b, c, d, e});
        cs.change(animation);
        EXPECT_EQ(firstPixels(animation), cs.want);
        // The count is held apart from the vector, so the two must still agree after a change, and
        // also after one that was refused.
        EXPECT_EQ(animation.I_COUNT, static_cast<std::int32_t>(animation.I_BITMAPS.size()));
        // The frame size belongs to the animation and not to its frames: it stays 4 even when
        // CLEAR has removed them all.
        EXPECT_EQ(animation.I_WIDTH, 4);
    }
    TAnimation animation = framesOf(4, 4, {a});
    EXPECT_EQ(animation.GETBITMAP(1), nullptr);
    EXPECT_EQ(animation.GETBITMAP(-1), nullptr);
    // Room grows five frames at a time.
    EXPECT_EQ(animation.I_BITMAPS.capacity(), 5u);
    // One frame plus five makes six, one more than the first block of five holds, so a second
    // block is needed and the capacity becomes 10.
    for (int i = 0; i < 5; ++i) animation.ADDEMPTY();
    EXPECT_EQ(animation.I_BITMAPS.capacity(), 10u);
}

TEST(Animation, AssignMakesAnIndependentCopy)
{
    TAnimation source = framesOf(3, 2, {0x1, 0x2});
    source.SETTRANSPARENT(false);
    // The copy starts with another size and no frames, so the values checked below can only have
    // come from the source.
    TAnimation copy(1, 1);
    copy.ASSIGN(source);
    EXPECT_EQ(copy.I_WIDTH, 3);
    EXPECT_EQ(copy.I_HEIGHT, 2);
    EXPECT_FALSE(copy.I_TRANSPARENT);
    EXPECT_EQ(firstPixels(copy), (std::vector<TGraphicsColor>{0x1, 0x2}));
    // Changing a pixel and deleting a frame test two kinds of sharing: the first would show in the
    // source if the bitmaps were shared, the second if the list were.
    BITMAP24_SETPIXEL(*copy.GETBITMAP(0), 0, 0, common::COLOR_RGB(9, 9, 9));
    copy.DELETE(1);
    EXPECT_EQ(firstPixels(source), (std::vector<TGraphicsColor>{0x1, 0x2}));
}

TEST(Animation, StripsAreOneBmpOfAllFrames)
{
    testing_support::CScratchFolder folder;
    TAnimation animation = framesOf(16, 8, {0x0000FF, 0x00FF00, 0xFF0000});
    const std::string strip = folder / "strip.bmp";
    ASSERT_TRUE(animation.SAVEASSTRIP(strip));
    const std::string bytes = testing_support::readFileText(strip);
    CBitmap back;
    std::string error;
    ASSERT_TRUE(back.loadBMP(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error)) << error;
    // The frames lie side by side: three frames 16 wide make 48 columns, and the height stays that
    // of one frame.
    ASSERT_EQ(back.width(), 48);
    ASSERT_EQ(back.height(), 8);
    // Frame i fills columns 16 * i to 16 * i + 15, so the last one has 32 to 47. Checking its
    // top-left and bottom-right pixels catches a frame that is shifted or overlaps its neighbour.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(common::COLOR_RGBTOCOLOR(BITMAP24_PIXEL(back, 16 * i, 0)), colourAt(*animation.GETBITMAP(i), 0, 0));
        EXPECT_EQ(common::COLOR_RGBTOCOLOR(BITMAP24_PIXEL(back, 16 * i + 15, 7)), colourAt(*animation.GETBITMAP(i), 0, 0));
    }
    TAnimation empty(16, 8);
    EXPECT_FALSE(empty.SAVEASSTRIP(folder / "none.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.bmp"));
    // A folder that is not there: no file and false.
    EXPECT_FALSE(animation.SAVEASSTRIP(folder / "missing/strip.bmp"));
}

TEST(Animation, CropCutsToTheVisibleBoxOfAllFrames)
{
    // 20 x 20 frames on black: one visible in columns 5 to 9, the other in 7 to 12, rows 3 to 4.
    TAnimation animation(20, 20);
    TBitmap24 one = BITMAP24_CREATECOLOR(20, 20, 0);
    // The right and bottom edges of the rectangle are exclusive: 5, 3, 10, 5 fills columns 5 to 9
    // and rows 3 to 4.
    BITMAP24_FILLRECT(*one, 5, 3, 10, 5, 0xFFFFFF);
    // The transparent colour of a frame is that of its bottom-left pixel, so here it is 0x000080,
    // while the first frame has black.
    TBitmap24 two = BITMAP24_CREATECOLOR(20, 20, 0x000080);
    BITMAP24_FILLRECT(*two, 7, 4, 13, 5, 0x00FF00);
    animation.ADD(one.get());
    animation.ADD(two.get());
    // The two visible parts together span columns 5 to 12 and rows 3 to 4, a box of 8 x 2. A
    // border of 1 on all sides makes 10 x 4.
    ASSERT_TRUE(animation.CROP(1));
    EXPECT_EQ(animation.I_WIDTH, 10);
    EXPECT_EQ(animation.I_HEIGHT, 4);
    for (const TBitmap24& frame : animation.I_BITMAPS) {
        EXPECT_EQ(frame->width(), 10);
        EXPECT_EQ(frame->height(), 4);
    }
    // The box (5, 3)-(12, 4) lands at (1, 1); each frame keeps its own transparent colour around it.
    EXPECT_EQ(colourAt(*animation.GETBITMAP(0), 1, 1), 0xFFFFFF);
    EXPECT_EQ(colourAt(*animation.GETBITMAP(0), 0, 0), 0);
    // Both frames are cut with the same box, so they stay aligned. Old column 7 becomes 7 - 5 + 1
    // = 3, and old row 4 becomes 4 - 3 + 1 = 2.
    EXPECT_EQ(colourAt(*animation.GETBITMAP(1), 3, 2), 0x00FF00);
    EXPECT_EQ(colourAt(*animation.GETBITMAP(1), 9, 3), 0x000080);

    // Nothing visible, or a box one pixel wide: nothing changes.
    TAnimation clear = framesOf(6, 6, {0x123456, 0x654321});
    // A frame of a single colour consists wholly of its transparent colour, so neither frame adds
    // anything to the box.
    EXPECT_FALSE(clear.CROP(0));
    EXPECT_EQ(clear.I_WIDTH, 6);
    TAnimation thin(6, 6);
    TBitmap24 line = BITMAP24_CREATECOLOR(6, 6, 0);
    // Only column 2 is filled, in rows 1 to 4, which gives the box one pixel wide.
    BITMAP24_FILLRECT(*line, 2, 1, 3, 5, 0xFFFFFF);
    thin.ADD(line.get());
    EXPECT_FALSE(thin.CROP(0));
    EXPECT_EQ(thin.I_WIDTH, 6);
    // A border past the bound is refused.
    EXPECT_FALSE(animation.CROP(100000));
    EXPECT_EQ(animation.I_WIDTH, 10);
}

TEST(Animation, FilesLoadAsPicturesOrGifFrames)
{
    testing_support::CScratchFolder folder;
    // The recorded calls add up over the whole test, so the counts below are running totals.
    CScopedDialogs dialogs;
    const std::string missing = folder / "missing.png";
    EXPECT_EQ(TAnimation::CREATEFROMFILE(missing), nullptr);
    ASSERT_EQ(dialogs->calls.size(), 1u);
    EXPECT_EQ(dialogs->calls[0].text, "Cannot find the image file " + missing);

    // Four bytes are too few for a GIF. The failure is reported by CREATEFROMFILE itself, unlike
    // that of the damaged PNG below.
    const std::string badGif = testing_support::fileWith(folder / "bad.GIF", {'G', 'I', 'F', '8'});
    EXPECT_EQ(TAnimation::CREATEFROMFILE(badGif), nullptr);
    ASSERT_EQ(dialogs->calls.size(), 2u);
    EXPECT_EQ(dialogs->calls[1].text, "An Error Occurred Loading the image file " + badGif);

    // Other pictures that do not load are the caller's to report.
    EXPECT_EQ(TAnimation::CREATEFROMFILE(testing_support::fileWith(folder / "bad.png", {'x'})), nullptr);
    EXPECT_EQ(dialogs->calls.size(), 2u);

    const std::string png = testing_support::fileWith(
        folder / "dot.png", testing_support::makeQtPicture("png", 2, 2, {0xFFFF0000, 0, 0, 0xFF00FF00}));
    const auto picture = TAnimation::CREATEFROMFILE(png);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->I_COUNT, 1);
    EXPECT_EQ(picture->I_WIDTH, 2);
    // The source pixels are written with alpha first and red next, so 0xFFFF0000 is opaque red and
    // becomes 0x0000FF. The two pixels with alpha 0 become the background colour.
    EXPECT_EQ(coloursOf(*picture->GETBITMAP(0)),
              (std::vector<TGraphicsColor>{0x0000FF, BITMAP24_BACKGROUND, BITMAP24_BACKGROUND, 0x00FF00}));

    // A GIF gives the frames a sprite imports from it, disposals applied.
    const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::string gif = testing_support::fileWith(
        folder / "three.gif", testing_support::makeGif(4, 2, palette,
                                                       {{0, 0, 2, 2, {0, 0, 0, 0}, 2},
                                                        {2, 0, 2, 2, {1, 1, 1, 1}, 3},
                                                        {1, 1, 1, 1, {2}, 0}}));
    const auto frames = TAnimation::CREATEFROMFILE(gif);
    ASSERT_NE(frames, nullptr);
    CSprite sprite;
    // The sprite's own import serves as the reference, so the two ways of loading a GIF must give
    // the same pixels.
    ASSERT_TRUE(sprite.LOADGIFFROMFILE(gif));
    ASSERT_EQ(frames->I_COUNT, 3);
    EXPECT_EQ(frames->I_WIDTH, 4);
    EXPECT_EQ(frames->I_HEIGHT, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(coloursOf(*frames->GETBITMAP(i)), coloursOf(sprite.BITMAPS[i])) << i;
    // The first frame painted this corner. That it is background again in the third shows that the
    // frames are not simply drawn on top of one another.
    EXPECT_EQ(colourAt(*frames->GETBITMAP(2), 0, 0), BITMAP24_BACKGROUND);
    EXPECT_EQ(dialogs->calls.size(), 2u);
}

TEST(Animation, TransformsChangeEveryFrameAndTheSize)
{
    TAnimation animation(4, 2);
    animation.ADD(testing_support::imageOf(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}).get());
    animation.ADD(testing_support::imageOf(4, 2, {11, 12, 13, 14, 15, 16, 17, 18}).get());
    ASSERT_TRUE(animation.MIRROR());
    // The top rows were 1, 2, 3, 4 and 11, 12, 13, 14, so after mirroring they start with 4 and
    // 14.
    EXPECT_EQ(firstPixels(animation), (std::vector<TGraphicsColor>{4, 14}));
    // The steps build on one another: the quarter turn swaps 4 x 2 to 2 x 4, and the resize and
    // stretch below start from that result.
    ASSERT_TRUE(animation.ROTATE(-90, 3));
    EXPECT_EQ(animation.I_WIDTH, 2);
    EXPECT_EQ(animation.I_HEIGHT, 4);
    for (const TBitmap24& frame : animation.I_BITMAPS) EXPECT_EQ(frame->width(), 2);
    ASSERT_TRUE(animation.RESIZE(5, 6, 7));
    EXPECT_EQ(animation.I_WIDTH, 5);
    EXPECT_EQ(animation.GETBITMAP(1)->height(), 6);
    ASSERT_TRUE(animation.STRETCH(10, 12, 1));
    EXPECT_EQ(animation.I_HEIGHT, 12);
    // Scaling keeps the frame size.
    ASSERT_TRUE(animation.SCALE(0.5, 0.5, 3, 5));
    EXPECT_EQ(animation.I_WIDTH, 10);
    EXPECT_EQ(animation.GETBITMAP(0)->width(), 10);
    // The flag is what the operations are given.
    TAnimation flagged(2, 1);
    flagged.ADD(testing_support::imageOf(2, 1, {0x102030, 0x204060}).get());
    TAnimation unflagged(2, 1);
    unflagged.ASSIGN(flagged);
    unflagged.SETTRANSPARENT(false);
    ASSERT_TRUE(flagged.BW());
    ASSERT_TRUE(unflagged.BW());
    // With the flag set, the bottom-left pixel 0x102030 counts as transparent and keeps its
    // colour. The other one turns grey at the mean of its bytes: 0x20, 0x40 and 0x60 give 0x40.
    EXPECT_EQ(coloursOf(*flagged.GETBITMAP(0)), (std::vector<TGraphicsColor>{0x102030, 0x404040}));
    // Without the flag the first pixel is converted too, and the mean of 0x10, 0x20 and 0x30 is
    // 0x20.
    EXPECT_EQ(coloursOf(*unflagged.GETBITMAP(0)), (std::vector<TGraphicsColor>{0x202020, 0x404040}));
    // Sizes past the bound change nothing.
    EXPECT_FALSE(animation.RESIZE(100000, 10, 5));
    EXPECT_FALSE(animation.STRETCH(16384, 16384, 1));
    EXPECT_EQ(animation.I_WIDTH, 10);
    EXPECT_EQ(animation.GETBITMAP(0)->width(), 10);
    // Without frames only the recorded size changes.
    TAnimation empty(3, 3);
    // A height of 0 is raised to 1, so the recorded size never becomes empty here.
    EXPECT_TRUE(empty.STRETCH(7, 0, 3));
    EXPECT_EQ(empty.I_WIDTH, 7);
    EXPECT_EQ(empty.I_HEIGHT, 1);
    EXPECT_TRUE(empty.ROTATE(90, 3));
    // With no frame to turn, the quarter turn succeeds but does not swap the sides: the size stays
    // 7 x 1.
    EXPECT_EQ(empty.I_WIDTH, 7);
}
