// Particles drawn through the real OpenGL device (under xvfb): where and in which colour
// they land, the blend mode additive particles leave behind, and their shape images
// after a mode change that keeps the context and after one that replaces it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Texture.h"
#include "Particle/Particle_Main.h"
#include "Run/Particle_Effect.h"
#include "Sprite/Sprite_Class.h"
#include "support/ContextRemakingVideo.h"
#include "support/GLFrame.h"
#include "support/ParticleScope.h"

namespace quon {
namespace {

constexpr common::TGraphicsColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

bool near(common::TGraphicsColor got, int r, int g, int b, int tolerance = 3)
{
    return std::abs((got & 0xFF) - r) <= tolerance && std::abs(((got >> 8) & 0xFF) - g) <= tolerance &&
           std::abs(((got >> 16) & 0xFF) - b) <= tolerance;
}

class GLParticles : public testing_support::CGLFrameTest {
protected:
    void SetUp() override
    {
        CGLFrameTest::SetUp();
        // The square shape: a white 32 x 32 image around its centre.
        auto square = std::make_unique<CSprite>();
        square->I_W = square->I_H = 32;
        square->I_BITMAPS.push_back(common::CBitmap32::CREATECOLOR(32, 32, 0xFFFFFF));
        square->I_NUMB = 1;
        square->I_XORIG = square->I_YORIG = 16;
        square->INITTEXTURE();
        PART_SPRITES[PT_SHAPE_SQUARE] = std::move(square);
    }
    // A type of the square shape in one colour and alpha.
    static std::int32_t squareType(common::TGraphicsColor colour, double alpha, bool additive)
    {
        const std::int32_t t = PARTICLETYPE_CREATE();
        PARTICLETYPE_SHAPE(t, PT_SHAPE_SQUARE);
        PARTICLETYPE_COLOR1(t, colour);
        PARTICLETYPE_ALPHA1(t, alpha);
        PARTICLETYPE_BLEND(t, additive);
        return t;
    }
    testing_support::ParticleScope scope;
};

TEST_F(GLParticles, NormalThenAdditiveThenNormalAgain)
{
    const std::int32_t ps = PARTICLESYSTEM_CREATE();
    PARTICLESYSTEM_POSITION(ps, 40, 30);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 60, 70, squareType(kRed, 1, false), 1);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 60, 70, squareType(kGreen, 1, true), 1);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 260, 70, squareType(kRed, 1, false), 1);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 260, 70, squareType(kBlue, 0.5, false), 1);
    PARTICLESYSTEM_DRAW(ps);
    // Red plus green added; then blue half over red, blended as usual.
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(100, 100), 255, 255, 0));
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(300, 100), 128, 0, 127));
    // The drawing offset moved them; nothing lands beyond the squares.
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(100, 130), 0, 0, 0));
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(60, 70), 0, 0, 0));
    // Particles are drawn smoothed; the setting is put back afterwards.
    EXPECT_FALSE(GR_D3D_GET_TEXTURE_INTERPOLATION());
}

TEST_F(GLParticles, NewestFirstPutsTheOldestOnTop)
{
    const std::int32_t ps = PARTICLESYSTEM_CREATE();
    PARTICLESYSTEM_DRAWORDER(ps, false);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 100, 100, squareType(kRed, 1, false), 1);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 100, 100, squareType(kBlue, 1, false), 1);
    PARTICLESYSTEM_DRAW(ps);
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(100, 100), 255, 0, 0));
    // A type without a shape image draws nothing.
    PARTICLESYSTEM_DRAWORDER(ps, true);
    const std::int32_t star = PARTICLETYPE_CREATE();
    PARTICLETYPE_SHAPE(star, PT_SHAPE_STAR);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 100, 100, star, 1);
    PARTICLESYSTEM_DRAW(ps);
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(100, 100), 0, 0, 255));
}

// The texture objects the context holds, counted over the names handed out so far.
int contextTextures()
{
    int count = 0;
    for (GLuint name = 1; name < 4096; ++name) count += glIsTexture(name) == GL_TRUE;
    return count;
}

// SDL under X11 keeps the context when a mode change only resizes the window: the shape
// textures then stay valid, and remaking them would leave the old ones in the context.
TEST_F(GLParticles, AModeChangeThatKeepsTheContextKeepsTheShapeTextures)
{
    const std::int32_t ps = PARTICLESYSTEM_CREATE();
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 100, 100, squareType(kRed, 1, false), 1);
    PARTICLESYSTEM_DRAW(ps);
    const std::int32_t id = PART_SPRITES[PT_SHAPE_SQUARE]->GETTEXTURE(0);
    const std::int32_t name = TEX_TEXTURES()[static_cast<std::size_t>(id)].TEX;
    const int before = contextTextures();
    for (int change = 0; change < 2; ++change) {
        drawing.reset();
        GR_D3D_FINISH_FRAME();
        ASSERT_TRUE(GRAPHICS_SET_SCREEN_SDL(640, 480, 32, true));
        GR_D3D_START_FRAME();
        drawing.emplace();
        GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
        GR_DRAW_CLEAR(0);
        PARTICLESYSTEM_DRAW(ps);
    }
    EXPECT_EQ(contextTextures(), before);
    EXPECT_EQ(TEX_TEXTURES()[static_cast<std::size_t>(id)].TEX, name);
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(100, 100), 255, 0, 0));
}

// A 32 x 32 shape image about its centre: a white disk of radius 8, clear around it.
std::unique_ptr<CSprite> diskShape()
{
    auto disk = std::make_unique<CSprite>();
    disk->I_W = disk->I_H = 32;
    common::CBitmap32 image(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.SETPIXEL(x, y, (x - 16) * (x - 16) + (y - 16) * (y - 16) <= 64 ? 0xFFFFFFFFu : 0x00FFFFFFu);
    disk->I_BITMAPS.push_back(std::move(image));
    disk->I_NUMB = 1;
    disk->I_XORIG = disk->I_YORIG = 16;
    disk->INITTEXTURE();
    return disk;
}

// Each mode change brings a new context, as on the platforms where SDL makes one anew.
class GLParticlesNewContext : public GLParticles {
protected:
    static void SetUpTestSuite()
    {
        openWindow(std::make_unique<testing_support::CContextRemakingVideo>(GRAPHICS_MAKE_SDL_VIDEO()));
    }
};

// The new context hands the shape textures' old names to whatever is made next; drawn
// with those, a particle would be a square of another picture.
TEST_F(GLParticlesNewContext, ShapesAndEffectsKeepTheirImagesAcrossAModeChange)
{
    PART_SPRITES[PT_SHAPE_STAR] = diskShape();
    const std::int32_t ps = PARTICLESYSTEM_CREATE();
    const std::int32_t star = PARTICLETYPE_CREATE();
    PARTICLETYPE_SHAPE(star, PT_SHAPE_STAR);
    PARTICLETYPE_COLOR1(star, kRed);
    PARTICLESYSTEM_PARTICLES_CREATE(ps, 100, 100, star, 1);
    // The large star effect: the disk at 1.2 times, turned at random.
    EFFECT_CREATE(false, EF_STAR, 300, 100, 2, kGreen);

    drawing.reset();
    GR_D3D_FINISH_FRAME();
    ASSERT_TRUE(GRAPHICS_SET_SCREEN_SDL(640, 480, 32, true));
    const common::CBitmap32 white = common::CBitmap32::CREATECOLOR(32, 32, 0xFFFFFF);
    std::vector<std::int32_t> since;
    for (int i = 0; i < 4; ++i) since.push_back(GR_TEXTURE_CREATE_DIRECT(&white));
    GR_D3D_START_FRAME();
    drawing.emplace();
    GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
    GR_DRAW_CLEAR(0);
    PARTICLESYSTEM_DRAW(ps);
    PARTICLESYSTEM_DRAW(PS_ABOVE);

    struct Probe {
        int x, y, r, g, b;
    };
    const Probe probes[] = {
        {100, 100, 255, 0, 0}, {113, 100, 0, 0, 0}, {100, 87, 0, 0, 0},
        {300, 100, 0, 255, 0}, {314, 100, 0, 0, 0}, {300, 86, 0, 0, 0},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_TRUE(near(GR_D3D_GETPIXEL(p.x, p.y), p.r, p.g, p.b));
    }
    for (std::int32_t id : since) GR_TEXTURE_FREE(id);
}

}  // namespace
}  // namespace quon
