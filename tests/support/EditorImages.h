// EditorImages.h: what the editor's image and resource tests share: colours of 24-bit
// pixels, small images written as their colours and read back the same way, a record
// read back as its int32 fields, and a fixture that leaves the resource lists and icons
// empty before and after each test. Header only: only the editor's test
// programs link the editor's core.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Resource/Resource_Icon.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_Bitmap24.h"

namespace testing_support {

inline common::TGraphicsColor colourAt(const common::CBitmap& image, int x, int y)
{
    return common::COLOR_RGBTOCOLOR(vorge::BITMAP24_PIXEL(image, x, y));
}

// A side x side 24-bit image of bytes drawn from NOISE: it hardly packs, so that a file
// holding a few of them is large.
inline vorge::TBitmap24 noiseImage(int side, std::mt19937& noise)
{
    vorge::TBitmap24 image = vorge::BITMAP24_CREATE(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < 3 * side; ++x) image->row(y)[x] = static_cast<std::uint8_t>(noise());
    return image;
}

// A w x h 24-bit image of the colours given row by row from the top.
inline vorge::TBitmap24 imageOf(int w, int h, const std::vector<common::TGraphicsColor>& colours)
{
    vorge::TBitmap24 image = vorge::BITMAP24_CREATE(w, h);
    for (int i = 0; i < w * h; ++i)
        vorge::BITMAP24_SETPIXEL(*image, i % w, i / w, common::COLOR_COLORTORGB(colours.at(std::size_t(i))));
    return image;
}

// Every pixel's colour row by row from the top.
inline std::vector<common::TGraphicsColor> coloursOf(const common::CBitmap& image)
{
    std::vector<common::TGraphicsColor> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) out.push_back(colourAt(image, x, y));
    return out;
}

// Every int32 of the stream from its start.
inline std::vector<std::int32_t> integersOf(common::CStream& s)
{
    std::vector<std::int32_t> out;
    s.setPosition(0);
    while (s.remaining() >= 4) out.push_back(s.READINTEGER());
    return out;
}

class CEmptyResourceLists : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        vorge::RESOURCELISTS_INIT();
        vorge::RESOURCE_ICON_INIT();
    }
};

}  // namespace testing_support
