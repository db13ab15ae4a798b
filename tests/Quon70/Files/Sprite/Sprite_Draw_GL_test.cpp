// Sprites and their textures drawn through the real OpenGL device (run under xvfb):
// the origin places the image, stretched and part draws ignore it, and sprites whose
// images lie on different texture pages still cover each other in drawing order.
#include <gtest/gtest.h>

#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_TexturePage.h"
#include "Sprite/Sprite_Class.h"
#include "support/GLFrame.h"

using namespace quon;

namespace {

constexpr common::TGraphicsColor kBlack = 0x000000, kRed = 0x0000FF, kBlue = 0xFF0000;

class GLSprite : public testing_support::CGLFrameTest {
protected:
    // Sprite of sub-images 32 x 32: image 0 red, the others blue; origin (16, 16).
    static void make(CSprite& s, int count)
    {
        s.CLEAR();
        s.I_W = s.I_H = 32;
        for (int i = 0; i < count; ++i) s.I_BITMAPS.push_back(common::CBitmap32::CREATECOLOR(32, 32, i == 0 ? kRed : kBlue));
        s.I_NUMB = count;
        s.I_XORIG = s.I_YORIG = 16;
        s.INITTEXTURE();
    }
};

void expectRun(int y, int from, int to, common::TGraphicsColor inside)
{
    EXPECT_EQ(GR_D3D_GETPIXEL(from - 1, y), kBlack) << from - 1;
    EXPECT_EQ(GR_D3D_GETPIXEL(from, y), inside) << from;
    EXPECT_EQ(GR_D3D_GETPIXEL(to, y), inside) << to;
    EXPECT_EQ(GR_D3D_GETPIXEL(to + 1, y), kBlack) << to + 1;
}

}  // namespace

TEST_F(GLSprite, OriginPlacesTheImage)
{
    CSprite s;
    make(s, 1);
    ASSERT_GE(s.GETTEXTURE(0), 0);
    s.DRAW(0, 100, 100, 1, 1, 0, 0xFFFFFF, 1);
    expectRun(100, 84, 115, kRed);
    s.DRAWSIMPLE(0, 300, 100);
    expectRun(100, 284, 315, kRed);
}

TEST_F(GLSprite, StretchedAndPartIgnoreTheOrigin)
{
    CSprite s;
    make(s, 4);
    s.DRAWPART(0, 0, 0, 32, 32, 100, 200, 1, 1, 0xFFFFFF, 1);
    expectRun(210, 100, 131, kRed);
    // Index -1 is the last sub-image; twice as wide from the corner.
    s.DRAWSTRETCHED(-1, 300, 200, 64, 32, 0xFFFFFF, 1);
    expectRun(210, 300, 363, kBlue);
    s.DRAWSTRETCHED(0, 400, 300, 0, 32, 0xFFFFFF, 1);  // no width: nothing
    EXPECT_EQ(GR_D3D_GETPIXEL(400, 310), kBlack);
}

TEST_F(GLSprite, TexturesFollowChanges)
{
    CSprite a, b;
    make(a, 1);
    b.ASSIGN(a);  // the copy draws at once
    ASSERT_GE(b.GETTEXTURE(0), 0);
    EXPECT_NE(b.GETTEXTURE(0), a.GETTEXTURE(0));
    b.DRAW(0, 50, 50, 1, 1, 0, 0xFFFFFF, 1);
    expectRun(50, 34, 65, kRed);
    const std::int32_t old = a.GETTEXTURE(0);
    a.FREETEXTURE();
    EXPECT_EQ(a.GETTEXTURE(0), -1);
    EXPECT_FALSE(GR_TEXTURE_EXISTS(old));
    a.DRAW(0, 200, 50, 1, 1, 0, 0xFFFFFF, 1);  // no texture: nothing drawn
    EXPECT_EQ(GR_D3D_GETPIXEL(200, 50), kBlack);
}

TEST_F(GLSprite, TurnedSpriteCollidesWhereItIsDrawn)
{
    // A 16 x 8 bar turned by 45 degrees about its origin (its top-left pixel).
    CSprite s;
    s.I_W = 16;
    s.I_H = 8;
    s.I_BITMAPS = {common::CBitmap32::CREATECOLOR(16, 8, kRed)};
    s.I_NUMB = 1;
    s.CREATEMASK();
    s.INITTEXTURE();
    ASSERT_TRUE(s.I_MASKCREATED);
    const int x0 = 300, y0 = 240;
    s.DRAW(0, x0, y0, 1, 1, 45, 0xFFFFFF, 1);
    const int left = x0 - 10, top = y0 - 20, size = 32;
    std::vector<int> drawn(size * size);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) drawn[j * size + i] = GR_D3D_GETPIXEL(left + i, top + j) != kBlack;
    // The screen samples pixel centres and the test maps pixel corners, so turned shapes
    // may differ by a pixel: only where the drawn shape has an edge next to the pixel.
    int solid = 0;
    for (int j = 1; j < size - 1; ++j)
        for (int i = 1; i < size - 1; ++i) {
            const bool hit = s.PRECISECOLLISIONPOINT(0, TRect{}, x0, y0, 1, 1, 45, left + i, top + j);
            const int d = drawn[j * size + i];
            solid += d;
            if (hit == bool(d)) continue;
            bool edge = false;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) edge = edge || drawn[(j + dj) * size + i + di] != d;
            EXPECT_TRUE(edge) << "pixel " << left + i << "," << top + j;
        }
    EXPECT_GT(solid, 100);  // the bar is on the screen: about 16 x 8 pixels
    EXPECT_TRUE(s.PRECISECOLLISIONPOINT(0, TRect{}, x0, y0, 1, 1, 45, x0 + 8, y0 - 4));
    EXPECT_FALSE(s.PRECISECOLLISIONPOINT(0, TRect{}, x0, y0, 1, 1, 45, x0 + 8, y0 + 4));
}

// Pages of 64 hold nine 16 x 16 images (18 x 18 with their border): the twelve images of
// three sprites (one of two images) lie on two pages. Each order draws its images one
// after another, each 4 pixels right of the one before, over the same spot: every strip
// must show the image drawn there last, whichever page it came from.
TEST_F(GLSprite, DrawingOrderHoldsAcrossTexturePages)
{
    GR_TEXTURE_PAGES_LIMIT(64);
    GR_TEXTURE_PAGES_RELEASE();
    std::vector<common::TGraphicsColor> colours;
    for (std::uint32_t i = 0; i < 12; ++i) colours.push_back(0x101010 * (i + 2) ^ (i % 3 == 0 ? 0xF00000 : 0x0000F0) ^ (i * 0x1300));
    CSprite sprites[3];
    for (int k = 0; k < 3; ++k) {
        CSprite& s = sprites[k];
        s.I_W = s.I_H = 16;
        for (int i = 0; i < 4; ++i) s.I_BITMAPS.push_back(common::CBitmap32::CREATECOLOR(16, 16, colours[std::size_t(k * 4 + i)]));
        s.I_NUMB = 4;
        s.INITTEXTURE();
    }
    // Every image drawn once places them in this order: sprite 0's four and sprite 1's
    // first five on the first page, the rest on the second.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i) sprites[k].DRAWSIMPLE(i, 0, 0);
    ASSERT_EQ(GR_TEXTURE_PAGES_COUNT(), 2);

    struct Step {
        int sprite, image;
    };
    const std::vector<std::vector<Step>> orders = {
        {{0, 0}, {2, 3}, {0, 1}, {2, 2}, {0, 2}},
        {{2, 0}, {2, 0}, {0, 3}, {0, 3}, {2, 1}, {1, 0}},
        {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}, {0, 0}},
        {{2, 3}, {2, 2}, {2, 1}, {2, 0}, {1, 3}, {1, 2}, {1, 1}, {1, 0}, {0, 3}},
    };
    for (const std::vector<Step>& order : orders) {
        SCOPED_TRACE(&order - orders.data());
        GR_DRAW_CLEAR(0);
        for (std::size_t n = 0; n < order.size(); ++n)
            sprites[order[n].sprite].DRAWSIMPLE(order[n].image, 100 + 4 * double(n), 200);
        for (std::size_t n = 0; n < order.size(); ++n) {
            const common::TGraphicsColor want = colours[std::size_t(order[n].sprite * 4 + order[n].image)];
            EXPECT_EQ(GR_D3D_GETPIXEL(101 + 4 * int(n), 205), want) << n;
            EXPECT_EQ(GR_D3D_GETPIXEL(103 + 4 * int(n), 214), want) << n;
        }
        // The last image shows whole past the others.
        const Step& last = order.back();
        EXPECT_EQ(GR_D3D_GETPIXEL(100 + 4 * int(order.size() - 1) + 15, 200),
                  colours[std::size_t(last.sprite * 4 + last.image)]);
    }
    GR_TEXTURE_PAGES_LIMIT(0);
    GR_TEXTURE_PAGES_RELEASE();
}
