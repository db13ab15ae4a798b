// EditorImages.h: what the editor's image and resource tests share: colours of 24-bit
// pixels, a record read back as its int32 fields, and a fixture that leaves the resource
// lists and icons empty before and after each test. Header only: only the editor's test
// programs link the editor's core.
#pragma once
#include <cstdint>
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
