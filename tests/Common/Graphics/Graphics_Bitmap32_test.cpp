// The 32-bit image's pixel store.
#include <gtest/gtest.h>

#include "Graphics/Graphics_Bitmap32.h"

using common::CBitmap32;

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
