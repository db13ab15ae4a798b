// Tests of the picture loader: each format into the right pixels, GIF frames composed,
// damaged and oversized files refused, and a fuzz run over random and mutated bytes.
#include "Graphics/Graphics_Picture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <random>

#include "support/ImageRecords.h"
#include "support/PictureFixtures.h"
#include "support/ScratchFolder.h"

using common::RGifAnimation;
using common::RPicture;
using testing_support::RGifFrameSpec;

namespace {

std::vector<std::uint8_t> text(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// 4 x 2 opaque fixture: red, green, blue, white / black, yellow, cyan, grey.
const std::vector<std::uint32_t> kOpaque = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                            0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0xFF808080};

std::vector<std::uint8_t> bmpOf(const std::vector<std::uint32_t>& argb)
{
    common::CBitmap b(4, 2, 24);
    for (int i = 0; i < 8; ++i) b.setArgb(i % 4, i / 4, argb[i]);
    return b.saveBMP();
}

std::vector<std::uint8_t> gifOfOpaque()
{
    RGifFrameSpec f{0, 0, 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}};
    return testing_support::makeGif(4, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00, 0x00FFFF, 0x808080},
                                    {f});
}

int channelGap(std::uint32_t a, std::uint32_t b)
{
    int gap = 0;
    for (int s = 0; s < 32; s += 8) gap = std::max(gap, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return gap;
}

}  // namespace

TEST(Picture, EveryFormatGivesItsPixels)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<std::uint32_t> expected;
        bool hasAlpha;
        int tolerance;
    };
    const std::vector<std::uint32_t> grey = {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF,
                                             0xFFFFFFFF, 0xFFAAAAAA, 0xFF555555, 0xFF000000};
    const std::vector<std::uint32_t> mono = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF,
                                             0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000};
    std::vector<std::uint32_t> withAlpha = kOpaque;
    withAlpha[2] = 0x800000FF;
    withAlpha[5] = 0x00000000;
    // JPEG keeps flat colours nearly exact: one colour per 16 x 16 coding unit.
    std::vector<std::uint32_t> jpegPixels(32 * 16);
    for (int i = 0; i < 32 * 16; ++i) jpegPixels[i] = (i % 32) < 16 ? 0xFFC02010 : 0xFF1040E0;
    const Case cases[] = {
        {"bmp", bmpOf(kOpaque), kOpaque, false, 0},
        {"png", testing_support::makeQtPicture("png", 4, 2, withAlpha), withAlpha, true, 0},
        {"png opaque", testing_support::makeQtPicture("png", 4, 2, kOpaque), kOpaque, false, 0},
        {"ico", testing_support::makeQtPicture("ico", 4, 2, withAlpha), withAlpha, true, 0},
        {"ppm", text(std::string("P6 4 2 255\n") + std::string("\xFF\0\0\0\xFF\0\0\0\xFF\xFF\xFF\xFF"
                                                                 "\0\0\0\xFF\xFF\0\0\xFF\xFF\x80\x80\x80", 24)),
         kOpaque, false, 0},
        {"pgm", text("P2\n4 2\n255\n0 85 170 255\n255 170 85 0\n"), grey, false, 0},
        {"pbm", text("P1\n4 2\n1 0 1 0\n0 0 1 1\n"), mono, false, 0},
        {"xpm", text("/* XPM */\nstatic const char* x[] = {\n\"4 2 8 1\",\n\"r c #FF0000\",\n\"g c #00FF00\",\n"
                     "\"b c #0000FF\",\n\"w c #FFFFFF\",\n\"k c #000000\",\n\"y c #FFFF00\",\n\"c c #00FFFF\",\n"
                     "\"e c #808080\",\n\"rgbw\",\n\"kyce\"};\n"),
         kOpaque, false, 0},
        {"gif", gifOfOpaque(), kOpaque, false, 0},
        {"jpeg", testing_support::makeJpeg(32, 16, jpegPixels), jpegPixels, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RPicture p;
        ASSERT_TRUE(common::PICTURE_LOAD(c.file.data(), c.file.size(), p));
        EXPECT_EQ(p.hasAlpha, c.hasAlpha);
        ASSERT_EQ(p.bitmap.bitsPerPixel(), 32);
        const int w = p.bitmap.width();
        ASSERT_EQ(static_cast<std::size_t>(w * p.bitmap.height()), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const std::uint32_t got = p.bitmap.argbAt(int(i % w), int(i / w));
            // A fully transparent pixel's colour is not kept by every format.
            if ((c.expected[i] >> 24) == 0) {
                EXPECT_EQ(got >> 24, 0u) << i;
                continue;
            }
            EXPECT_LE(channelGap(got, c.expected[i]), c.tolerance) << i << std::hex << " got " << got;
        }
    }
}

// PNG and BMP files go straight to the toolkit's own decoder, named by their first bytes;
// they give what the toolkit gives when it guesses the format itself, damaged ones too.
TEST(Picture, NamedFormatsDecodeAsTheGuessingReaderDoes)
{
    std::vector<std::uint32_t> withAlpha = kOpaque;
    withAlpha[2] = 0x800000FF;
    const std::vector<std::uint8_t> png = testing_support::makeQtPicture("png", 4, 2, withAlpha);
    std::vector<std::uint8_t> cut = png, badSum = png;
    cut.resize(cut.size() / 2);
    badSum[40] ^= 0x55;
    std::vector<std::uint8_t> bmpCut = bmpOf(kOpaque);
    bmpCut.resize(40);
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"png", png},
        {"png opaque", testing_support::makeQtPicture("png", 4, 2, kOpaque)},
        {"png cut", cut},
        {"png damaged", badSum},
        {"bmp", bmpOf(kOpaque)},
        {"bmp cut", bmpCut},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        const QImage guessed = QImage::fromData(file.data(), static_cast<int>(file.size()));
        RPicture p;
        ASSERT_EQ(common::PICTURE_LOAD(file.data(), file.size(), p), !guessed.isNull());
        if (guessed.isNull()) continue;
        EXPECT_EQ(p.hasAlpha, guessed.hasAlphaChannel());
        const QImage argb = guessed.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(p.bitmap.width(), argb.width());
        ASSERT_EQ(p.bitmap.height(), argb.height());
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x) {
                const std::uint32_t word = argb.pixel(x, y);
                EXPECT_EQ(p.bitmap.argbAt(x, y), p.hasAlpha ? word : (word | 0xFF000000u)) << x << "," << y;
            }
    }
}

TEST(Picture, FileVersionReadsTheFile)
{
    testing_support::CScratchFolder folder;
    RPicture p;
    EXPECT_TRUE(common::PICTURE_LOADFROMFILE(testing_support::fileWith(folder / "a.bmp", bmpOf(kOpaque)), p));
    EXPECT_EQ(p.bitmap.argbAt(3, 1), 0xFF808080u);
    EXPECT_FALSE(common::PICTURE_LOADFROMFILE((folder / "missing.png"), p));
    EXPECT_FALSE(common::PICTURE_LOADFROMFILE(testing_support::fileWith(folder / "empty.png", {}), p));
}

TEST(Picture, DamagedFilesFail)
{
    const std::vector<std::uint8_t> png = testing_support::makeQtPicture("png", 4, 2, kOpaque);
    const std::vector<std::uint8_t> jpeg = testing_support::makeJpeg(16, 8, std::vector<std::uint32_t>(128, 0xFF102030));
    const std::vector<std::uint8_t> gif = gifOfOpaque();
    const std::vector<std::uint8_t> bmp = bmpOf(kOpaque);
    // A GIF whose logical screen is far larger than the limit allows.
    std::vector<std::uint8_t> hugeGif = gif;
    hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = 0xFF;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    const Case cases[] = {
        {"no picture", text("hello, this is no picture at all")},
        {"png cut", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"jpeg header only", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20)},
        {"gif cut", std::vector<std::uint8_t>(gif.begin(), gif.begin() + gif.size() - 8)},
        {"gif huge screen", hugeGif},
        {"ppm short", text("P6 4000 4000 255\nabc")},
        {"ppm negative", text("P6 -4 2 255\nabcdefghijklmnopqrstuvwx")},
        {"bmp header only", std::vector<std::uint8_t>(bmp.begin(), bmp.begin() + 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RPicture p;
        p.bitmap = common::CBitmap(1, 1, 32);
        EXPECT_FALSE(common::PICTURE_LOAD(c.file.data(), c.file.size(), p));
        EXPECT_EQ(p.bitmap.width(), 1);  // the output is left alone
    }
    RPicture p;
    EXPECT_FALSE(common::PICTURE_LOAD(nullptr, 0, p));
}

TEST(Picture, GifFramesComposeOnTheLogicalScreen)
{
    // Palette: 0 black, 1 red, 2 green, 3 blue.
    const std::vector<RGifFrameSpec> frames = {
        {0, 0, 2, 2, {1, 1, 1, 1}, 2},          // red square, then its rectangle is refilled
        {2, 0, 2, 2, {2, 2, 2, 0}, 3, 0},       // green, index 0 see-through; then all refilled
        {1, 0, 1, 1, {3}, 1},                   // blue dot, kept
        {0, 1, 1, 1, {1}, 0},                   // red dot over it
    };
    const std::vector<std::uint8_t> file =
        testing_support::makeGif(4, 2, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, frames);
    const std::uint32_t bg = 0x00008040, R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;
    const std::vector<std::vector<std::uint32_t>> expected = {
        {R, R, bg, bg, R, R, bg, bg},
        {bg, bg, G, G, bg, bg, G, bg},
        {bg, B, bg, bg, bg, bg, bg, bg},
        {bg, B, bg, bg, R, bg, bg, bg},
    };
    RGifAnimation gif;
    ASSERT_TRUE(common::GIF_LOAD(file.data(), file.size(), bg, gif));
    EXPECT_EQ(gif.width, 4);
    EXPECT_EQ(gif.height, 2);
    EXPECT_EQ(gif.frames, expected);
}

TEST(Picture, GifFramesBeyondTheLimitFail)
{
    // 8200 x 8200 words is just over 256 MiB: refused before anything is composed.
    RGifFrameSpec f{0, 0, 1, 1, {1}};
    const auto file = testing_support::makeGif(8200, 8200, {0, 0xFFFFFF}, {f});
    RGifAnimation gif;
    EXPECT_FALSE(common::GIF_LOAD(file.data(), file.size(), 0, gif));
    EXPECT_TRUE(gif.frames.empty());
    RPicture p;
    EXPECT_FALSE(common::PICTURE_LOAD(file.data(), file.size(), p));
}

// Each composed frame costs a whole canvas whatever its own size: a small file of tiny
// frames on a large screen is counted by its canvases, against the cap and against the
// pixels the file's size can give.
TEST(Picture, GifCanvasesCountAgainstTheFileSize)
{
    const auto tinyFrames = [](int count) {
        std::vector<RGifFrameSpec> frames;
        for (int i = 0; i < count; ++i) frames.push_back(RGifFrameSpec{i, 0, 1, 1, {1}});
        std::vector<std::uint8_t> file = testing_support::makeGif(2048, 2048, {0, 0xFFFFFF}, frames);
        // What follows the end of the GIF is never read, but makes the file 2.3 KB.
        file.resize(2300, 0);
        return file;
    };
    struct Case {
        int frames;
        bool loads;
    };
    // 2048 x 2048 is 4 Mi pixels a canvas; 2,300 bytes give at most 9.2 Mi.
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{16, false}}) {
        SCOPED_TRACE(c.frames);
        const std::vector<std::uint8_t> file = tinyFrames(c.frames);
        RGifAnimation gif;
        EXPECT_EQ(common::GIF_LOAD(file.data(), file.size(), 0, gif), c.loads);
        EXPECT_EQ(gif.frames.size(), c.loads ? std::size_t(c.frames) : 0u);
        RPicture p;
        EXPECT_EQ(common::PICTURE_LOAD(file.data(), file.size(), p), c.loads);
        // A file refused for its frames is refused before the first canvas is made.
        int handedOver = 0;
        EXPECT_EQ(common::GIF_DECODE(file.data(), file.size(), 0, [&](int, int, const std::vector<std::uint32_t>&) {
            ++handedOver;
            return true;
        }), c.loads);
        EXPECT_EQ(handedOver, c.loads ? c.frames : 0);
    }
}

// The decoder hands each frame over as it is made, on one canvas; a sink that says no
// stops it.
TEST(Picture, GifFramesGoToTheSinkOneAtATime)
{
    std::vector<RGifFrameSpec> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(RGifFrameSpec{i, 0, 1, 1, {1}});
    const std::vector<std::uint8_t> file = testing_support::makeGif(4, 1, {0, 0xFFFFFF}, frames);
    std::vector<std::vector<std::uint32_t>> seen;
    const std::uint32_t* canvas = nullptr;
    const auto keep = [&](int w, int h, const std::vector<std::uint32_t>& words) {
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 1);
        if (canvas == nullptr) canvas = words.data();
        EXPECT_EQ(words.data(), canvas);
        seen.push_back(words);
        return seen.size() < 3;
    };
    EXPECT_FALSE(common::GIF_DECODE(file.data(), file.size(), 0, keep));
    ASSERT_EQ(seen.size(), 3u);
    const std::uint32_t white = 0xFFFFFFFFu;
    EXPECT_EQ(seen[2], (std::vector<std::uint32_t>{white, white, white, 0}));
    seen.clear();
    canvas = nullptr;
    EXPECT_TRUE(common::GIF_DECODE(file.data(), file.size(), 0, [&](int, int, const std::vector<std::uint32_t>& w) {
        seen.push_back(w);
        return true;
    }));
    EXPECT_EQ(seen.size(), 4u);
}

// Every decode's work is known before it starts: a JPEG's scans are counted, and a GIF
// frame's rectangle may overhang the screen by at most the screen's own size.
TEST(Picture, DecodingWorkIsBoundedBeforeItStarts)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        bool loads;
    };
    const auto gifFrame = [](int left, int top, int w, int h) {
        RGifFrameSpec f{left, top, w, h, std::vector<std::uint8_t>(std::size_t(w) * h, 1)};
        return testing_support::makeGif(4, 4, {0, 0xFFFFFF}, {f});
    };
    const Case cases[] = {
        {"jpeg of 100 scans", testing_support::makeProgressiveJpeg(16, 16, 100), true},
        {"jpeg of 101 scans", testing_support::makeProgressiveJpeg(16, 16, 101), false},
        {"gif frame twice the screen", gifFrame(0, 0, 8, 8), true},
        {"gif frame wider than that", gifFrame(0, 0, 9, 8), false},
        {"gif frame taller than that", gifFrame(0, 0, 8, 9), false},
        {"gif frame placed beyond it", gifFrame(5, 0, 4, 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RPicture p;
        EXPECT_EQ(common::PICTURE_LOAD(c.file.data(), c.file.size(), p), c.loads);
        if (c.loads) {
            EXPECT_EQ(p.bitmap.width(), c.file[0] == 'G' ? 4 : 16);
        }
    }
    // The frame overhanging the screen draws its part on the screen.
    const std::vector<std::uint8_t> overhang = gifFrame(2, 2, 6, 6);
    RGifAnimation gif;
    ASSERT_TRUE(common::GIF_LOAD(overhang.data(), overhang.size(), 0, gif));
    EXPECT_EQ(gif.frames[0][0], 0u);
    EXPECT_EQ(gif.frames[0][3 * 4 + 3], 0xFFFFFFFFu);
}

TEST(Picture, FuzzedBytesNeverCrash)
{
    std::mt19937 random(1234);
    const std::vector<std::vector<std::uint8_t>> seeds = {
        bmpOf(kOpaque), testing_support::makeQtPicture("png", 4, 2, kOpaque),
        testing_support::makeQtPicture("ico", 4, 2, kOpaque), gifOfOpaque(),
        testing_support::makeJpeg(16, 8, std::vector<std::uint32_t>(128, 0xFF102030)),
        text("P2\n4 2\n255\n0 85 170 255\n255 170 85 0\n")};
    for (const auto& seed : seeds) {
        for (int round = 0; round < 150; ++round) {
            const std::vector<std::uint8_t> bytes = testing_support::mutated(seed, random, round);
            RPicture p;
            if (common::PICTURE_LOAD(bytes.data(), bytes.size(), p)) {
                EXPECT_EQ(p.bitmap.bytes().size(), std::size_t(p.bitmap.width()) * p.bitmap.height() * 4);
            }
            RGifAnimation gif;
            common::GIF_LOAD(bytes.data(), bytes.size(), 0, gif);
        }
    }
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> bytes(random() % 64);
        for (auto& b : bytes) b = std::uint8_t(random());
        RPicture p;
        common::PICTURE_LOAD(bytes.data(), bytes.size(), p);
    }
}
