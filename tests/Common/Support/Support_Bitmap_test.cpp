// Tests of the BMP codec: our own files round-trip; foreign and damaged files are checked.
#include "Support/Support_Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using common::CBitmap;

namespace {

void put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x)
{
    for (std::size_t i = 0; i < 4 && at + i < v.size(); ++i) v[at + i] = std::uint8_t(x >> (8 * i));
}

}  // namespace

TEST(CBitmap, SavedRowsAreBottomUpAndPadded)
{
    CBitmap b(1, 2, 24);
    b.setArgb(0, 0, 0xFF112233);  // top
    b.setArgb(0, 1, 0xFF445566);  // bottom
    const std::vector<std::uint8_t> file = b.saveBMP();
    ASSERT_EQ(file.size(), 54u + 2 * 4);
    EXPECT_EQ(file[28], 24);
    // The first stored row is the bottom one, blue first, padded to four bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.end()),
              (std::vector<std::uint8_t>{0x66, 0x55, 0x44, 0, 0x33, 0x22, 0x11, 0}));
}

TEST(CBitmap, ReadsPalettedAndTopDownFiles)
{
    // An 8-bit, two-colour, top-down 2x2 file.
    std::vector<std::uint8_t> f(14 + 40 + 8 + 8, 0);
    f[0] = 'B';
    f[1] = 'M';
    put32(f, 10, 14 + 40 + 8);
    put32(f, 14, 40);
    put32(f, 18, 2);
    put32(f, 22, static_cast<std::uint32_t>(-2));
    f[26] = 1;
    f[28] = 8;
    put32(f, 46, 2);
    put32(f, 54, 0x000000FF);  // index 0: blue
    put32(f, 58, 0x00FF0000);  // index 1: red
    f[62] = 1;
    f[63] = 0;
    f[66] = 0;
    f[67] = 1;
    CBitmap b;
    std::string error;
    ASSERT_TRUE(b.loadBMP(f.data(), f.size(), error)) << error;
    EXPECT_EQ(b.argbAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b.argbAt(1, 0), 0xFF0000FFu);
    EXPECT_EQ(b.argbAt(0, 1), 0xFF0000FFu);
    EXPECT_EQ(b.argbAt(1, 1), 0xFFFF0000u);
}

// 24-bit rows are copied whole: what they give equals what the per-pixel reading of the
// same picture stored with 32 bits gives, for padded rows stored either way up.
TEST(CBitmap, TwentyFourBitRowsReadAsThePixelByPixelPath)
{
    std::mt19937 random(7);
    for (const int width : {1, 3, 5, 8}) {
        SCOPED_TRACE(width);
        const int height = 3;
        CBitmap picture(width, height, 24), wide(width, height, 32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t argb = 0xFF000000u | (random() & 0xFFFFFFu);
                picture.setArgb(x, y, argb);
                wide.setArgb(x, y, argb);
            }
        std::vector<std::uint8_t> bottomUp = picture.saveBMP(), topDown = bottomUp;
        // The same rows stored from the top, with a negative height.
        const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
        for (int y = 0; y < height; ++y)
            std::copy_n(bottomUp.begin() + 54 + std::ptrdiff_t(stride) * (height - 1 - y), stride,
                        topDown.begin() + 54 + std::ptrdiff_t(stride) * y);
        put32(topDown, 22, static_cast<std::uint32_t>(-height));
        const std::vector<std::uint8_t> plain = wide.saveBMP();
        CBitmap expected;
        std::string error;
        ASSERT_TRUE(expected.loadBMP(plain.data(), plain.size(), error)) << error;
        for (const auto* file : {&bottomUp, &topDown}) {
            CBitmap read;
            ASSERT_TRUE(read.loadBMP(file->data(), file->size(), error)) << error;
            ASSERT_EQ(read.bitsPerPixel(), 24);
            ASSERT_EQ(read.width(), width);
            ASSERT_EQ(read.height(), height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) EXPECT_EQ(read.argbAt(x, y), expected.argbAt(x, y)) << x << "," << y;
        }
    }
}

TEST(CBitmap, RejectsDamagedFiles)
{
    const std::vector<std::uint8_t> good = CBitmap(3, 3, 24).saveBMP();
    auto withField = [&](std::size_t at, std::uint32_t v) {
        std::vector<std::uint8_t> f = good;
        put32(f, at, v);
        return f;
    };
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 5);
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'B', 'M'},
        truncated,
        withField(18, 0),           // no width
        withField(18, 100000000),   // huge width
        withField(22, 0x80000000),  // most negative height
        withField(10, 0xFFFFFFF0),  // pixel data beyond the end
        withField(30, 1),           // run-length compression
        withField(14, 0xFFFFFFFF),  // header larger than the file
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        CBitmap b;
        std::string error;
        EXPECT_FALSE(b.loadBMP(bad[i].data(), bad[i].size(), error)) << i;
        EXPECT_FALSE(error.empty());
    }
}

namespace {

// A 1-bit file of the given size holding DATABYTES of rows (all zero).
std::vector<std::uint8_t> oneBitFile(std::int32_t w, std::int32_t h, std::size_t dataBytes)
{
    std::vector<std::uint8_t> f(14 + 40 + 8 + dataBytes, 0);
    f[0] = 'B';
    f[1] = 'M';
    put32(f, 10, 14 + 40 + 8);
    put32(f, 14, 40);
    put32(f, 18, static_cast<std::uint32_t>(w));
    put32(f, 22, static_cast<std::uint32_t>(h));
    f[26] = 1;
    f[28] = 1;
    return f;
}

}  // namespace

// Few bits a pixel describe a large image in a small file: the decoded size is checked
// before anything is allocated, and the rows must be in the data.
TEST(CBitmap, RefusesImagesTooLargeOrLongerThanTheData)
{
    struct Case {
        const char* name;
        std::int32_t w, h;
        std::size_t dataBytes;
        bool ok;
    };
    const Case cases[] = {
        {"small and whole", 64, 4, 8 * 4, true},
        {"rows beyond the data", 32768, 32768, 4096, false},
        {"one row short", 64, 4, 8 * 3, false},
        {"decodes past the cap", 16384, 8192, std::size_t(16) << 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> f = oneBitFile(c.w, c.h, c.dataBytes);
        CBitmap b;
        std::string error;
        EXPECT_EQ(b.loadBMP(f.data(), f.size(), error), c.ok) << error;
        EXPECT_EQ(error.empty(), c.ok);
    }
}

TEST(CBitmapFuzz, MutatedFilesNeverReadOutOfBounds)
{
    CBitmap src(7, 5, 32);
    const std::vector<std::uint8_t> good = src.saveBMP();
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> f = good;
        for (int e = 0; e < 3; ++e) f[rng() % 60] = static_cast<std::uint8_t>(rng());
        if (rng() % 3 == 0) f.resize(rng() % f.size());
        CBitmap b;
        std::string error;
        b.loadBMP(f.data(), f.size(), error);
    }
}
