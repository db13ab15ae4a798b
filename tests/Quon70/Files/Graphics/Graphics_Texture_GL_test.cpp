// Texture ids through a mode change, drawn through the real OpenGL device (under xvfb):
// games keep the ids of backgrounds, sprites, fonts and particle shapes in variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Background/Background_Main.h"
#include "Font/Font_Main.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Texture.h"
#include "Particle/Particle_Main.h"
#include "Sprite/Sprite_Main.h"
#include "support/BlockFont.h"
#include "support/ContextRemakingVideo.h"
#include "support/GLFrame.h"
#include "support/ParticleScope.h"

namespace quon {
namespace {

bool near(common::TGraphicsColor got, common::TGraphicsColor want)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 8) return false;
    return true;
}

std::unique_ptr<CSprite> spriteOf(std::initializer_list<common::TGraphicsColor> images)
{
    auto s = std::make_unique<CSprite>();
    s->I_W = s->I_H = 8;
    for (common::TGraphicsColor c : images) s->I_BITMAPS.push_back(common::CBitmap32::CREATECOLOR(8, 8, c));
    s->I_NUMB = static_cast<std::int32_t>(images.size());
    s->INITTEXTURE();
    return s;
}

class GLTextureIds : public testing_support::CGLFrameTest {
protected:
    void SetUp() override
    {
        CGLFrameTest::SetUp();
        clearResources();
    }
    void TearDown() override
    {
        clearResources();
        CGLFrameTest::TearDown();
    }
    static void clearResources()
    {
        SPRITE_INIT();
        BACKGROUND_INIT();
        FONT_INIT();
    }

    struct Stored {
        const char* what;
        std::int32_t id;
        common::TGraphicsColor colour;
    };

    // Makes the resources in the start-up's order (backgrounds, sprites, fonts), then a
    // run-time sprite and a particle shape, stores their ids, changes the mode and
    // checks each id still draws its own image.
    void keepsIdsThroughAModeChange()
    {
        testing_support::ParticleScope particles;
        for (const auto& [slot, colour] : {std::pair{0, 0x0000FFu}, {1, 0x00FF00u}}) {
            auto b = std::make_unique<CBackground>();
            b->CREATECOLOR(8, 8, colour, false);
            BACKGROUNDS().put(slot, "back" + std::to_string(slot), std::move(b));
        }
        SPRITES().put(0, "spr", spriteOf({0xFF0000u, 0x00FFFFu}));
        FONTS().put(0, "font", testing_support::blockFont(8, 8, 8));
        const std::int32_t added = SPRITES().ADD([](CSprite& s) {
            s.I_W = s.I_H = 8;
            s.I_BITMAPS.push_back(common::CBitmap32::CREATECOLOR(8, 8, 0xFF00FFu));
            s.I_NUMB = 1;
            s.INITTEXTURE();
            return true;
        });
        PART_SPRITES[PT_SHAPE_SQUARE] = spriteOf({0x808080u});

        const std::vector<Stored> stored = {
            {"background 0", BACKGROUNDS().ITEMS[0]->GETTEXTURE(), 0x0000FF},
            {"background 1", BACKGROUNDS().ITEMS[1]->GETTEXTURE(), 0x00FF00},
            {"sprite image 0", SPRITES().ITEMS[0]->GETTEXTURE(0), 0xFF0000},
            {"sprite image 1", SPRITES().ITEMS[0]->GETTEXTURE(1), 0x00FFFF},
            {"font", FONTS().ITEMS[0]->S_TEX, 0xFFFFFF},
            {"added sprite", SPRITES().ITEMS[added]->GETTEXTURE(0), 0xFF00FF},
            {"particle shape", PART_SPRITES[PT_SHAPE_SQUARE]->GETTEXTURE(0), 0x808080},
        };

        drawing.reset();
        GR_D3D_FINISH_FRAME();
        ASSERT_TRUE(GRAPHICS_SET_SCREEN_SDL(640, 480, 32, true));
        // Made after the change, a texture takes a free slot and none of the stored ids.
        const common::CBitmap32 white = common::CBitmap32::CREATECOLOR(8, 8, 0xFFFFFF);
        const std::int32_t since = GR_TEXTURE_CREATE_DIRECT(&white);
        GR_D3D_START_FRAME();
        drawing.emplace();
        GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
        GR_DRAW_CLEAR(0);
        // Shapes are remade when particles are next drawn.
        PARTICLESYSTEM_DRAW(PARTICLESYSTEM_CREATE());

        EXPECT_EQ(BACKGROUNDS().ITEMS[0]->GETTEXTURE(), stored[0].id);
        EXPECT_EQ(BACKGROUNDS().ITEMS[1]->GETTEXTURE(), stored[1].id);
        EXPECT_EQ(SPRITES().ITEMS[0]->GETTEXTURE(0), stored[2].id);
        EXPECT_EQ(SPRITES().ITEMS[0]->GETTEXTURE(1), stored[3].id);
        EXPECT_EQ(FONTS().ITEMS[0]->S_TEX, stored[4].id);
        EXPECT_EQ(SPRITES().ITEMS[added]->GETTEXTURE(0), stored[5].id);
        EXPECT_EQ(PART_SPRITES[PT_SHAPE_SQUARE]->GETTEXTURE(0), stored[6].id);
        for (std::size_t i = 0; i < stored.size(); ++i) {
            SCOPED_TRACE(stored[i].what);
            EXPECT_NE(since, stored[i].id);
            const int x = 10 + 20 * static_cast<int>(i);
            GR_TEXTURE_DRAW(stored[i].id, 0, 0, x, 10, 2, 2, 0, 0xFFFFFF, 1);
            EXPECT_TRUE(near(GR_D3D_GETPIXEL(x + 8, 18), stored[i].colour))
                << std::hex << GR_D3D_GETPIXEL(x + 8, 18);
        }

        // Deleting a resource still frees its id for the next texture.
        BACKGROUNDS().DELETE(1);
        EXPECT_FALSE(GR_TEXTURE_EXISTS(stored[1].id));
        GR_TEXTURE_FREE(since);
        const std::int32_t next = GR_TEXTURE_CREATE_DIRECT(&white);
        EXPECT_EQ(next, std::min(stored[1].id, since));
        GR_TEXTURE_FREE(next);
    }
};

// Each mode change brings a new context, as on the platforms where SDL makes one anew.
class GLTextureIdsNewContext : public GLTextureIds {
protected:
    static void SetUpTestSuite()
    {
        openWindow(std::make_unique<testing_support::CContextRemakingVideo>(GRAPHICS_MAKE_SDL_VIDEO()));
    }
};

TEST_F(GLTextureIds, StoredIdsDrawTheirImagesAfterAModeChange) { keepsIdsThroughAModeChange(); }

TEST_F(GLTextureIdsNewContext, StoredIdsDrawTheirImagesAfterAModeChange) { keepsIdsThroughAModeChange(); }

}  // namespace
}  // namespace quon
