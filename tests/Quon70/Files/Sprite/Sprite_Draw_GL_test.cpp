// Sprites and their textures drawn through the real OpenGL device (run under xvfb):
// the origin places the image, stretched and part draws ignore it.
#include <gtest/gtest.h>

#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Texture.h"
#include "Sprite/Sprite_Class.h"
#include "support/GLWindowTest.h"

using namespace quon;

namespace {

constexpr common::TGraphicsColor kBlack = 0x000000, kRed = 0x0000FF, kBlue = 0xFF0000;

class GLSprite : public testing_support::GLWindowTest {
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
