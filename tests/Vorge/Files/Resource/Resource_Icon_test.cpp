// Resource_Icon_test.cpp: the shared resource icons: built-ins kept by a reset and a
// truncation, added and replaced icons transparent where they have the colour of their
// bottom-left pixel.
#include "Resource/Resource_Icon.h"

#include <gtest/gtest.h>

using namespace vorge;

namespace {

class Icons : public testing::Test {
protected:
    void SetUp() override { RESOURCE_ICON_INIT(); }
    void TearDown() override { RESOURCE_ICON_INIT(); }
};

// White with a red cross; the bottom-left pixel is white.
common::CBitmap32 crossOnWhite()
{
    common::CBitmap32 b(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) b.SETPIXEL(x, y, x == y || x == 3 - y ? 0xFFFF0000 : 0xFFFFFFFF);
    b.SETPIXEL(0, 3, 0xFFFFFFFF);
    return b;
}

TEST_F(Icons, AResetKeepsTheBuiltInsOnly)
{
    EXPECT_EQ(RESOURCE_ICON_COUNT(), 21);
    EXPECT_EQ(RESOURCE_ICON_ADD(crossOnWhite()), 21);
    EXPECT_EQ(RESOURCE_ICON_ADD(crossOnWhite()), 22);
    RESOURCE_ICON_INIT();
    EXPECT_EQ(RESOURCE_ICON_ADD(crossOnWhite()), 21);
    for (std::int32_t i = 0; i < RESOURCE_ICON_BUILTIN; ++i) EXPECT_EQ(RESOURCE_ICON(i).WIDTH(), 16) << i;
    EXPECT_FALSE(RESOURCE_ICON(99).CREATED());
    EXPECT_FALSE(RESOURCE_ICON(-1).CREATED());
}

TEST_F(Icons, ATruncationKeepsTheFirstIconsAndTheBuiltIns)
{
    const std::int32_t kept = RESOURCE_ICON_ADD(crossOnWhite());
    RESOURCE_ICON_ADD(common::CBitmap32::CREATECOLOR(2, 2, 0x0000FF));
    resourceIconTruncate(kept + 1);
    EXPECT_EQ(RESOURCE_ICON_COUNT(), kept + 1);
    EXPECT_EQ(RESOURCE_ICON(kept).WIDTH(), 4);
    // Never more than there are, never fewer than the built-ins.
    resourceIconTruncate(kept + 5);
    EXPECT_EQ(RESOURCE_ICON_COUNT(), kept + 1);
    resourceIconTruncate(0);
    EXPECT_EQ(RESOURCE_ICON_COUNT(), RESOURCE_ICON_BUILTIN);
}

TEST_F(Icons, TheBottomLeftColourBecomesTransparent)
{
    const std::int32_t at = RESOURCE_ICON_ADD(crossOnWhite());
    const common::CBitmap32& icon = RESOURCE_ICON(at);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const bool cross = (x == y || x == 3 - y) && !(x == 0 && y == 3);
            EXPECT_EQ(icon.PIXEL(x, y), cross ? 0xFFFF0000u : 0u);
        }
    // A replacement follows the same rule with its own bottom-left colour.
    common::CBitmap32 red = common::CBitmap32::CREATECOLOR(2, 2, 0x0000FF);
    red.SETPIXEL(1, 0, 0xFF00FF00);
    RESOURCE_ICON_REPLACE(at, red);
    EXPECT_EQ(RESOURCE_ICON(at).PIXEL(0, 0), 0u);
    EXPECT_EQ(RESOURCE_ICON(at).PIXEL(1, 0), 0xFF00FF00u);
    RESOURCE_ICON_REPLACE(99, red);
    RESOURCE_ICON_REPLACE(-1, red);
    EXPECT_EQ(RESOURCE_ICON_COUNT(), 22);
}

}  // namespace
