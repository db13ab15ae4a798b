// Sprites drawn, recorded: images come from the texture pages, placed as they are first
// drawn, and from their own textures where a page cannot serve; changes to a sprite's
// images place them again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Graphics/Graphics_TexturePage.h"
#include "Quon70/Files/Graphics/Graphics_Recorder.h"
#include "Sprite/Sprite_Class.h"

using namespace quon;
using namespace quon::test;

namespace {

// Images of one colour each (TGraphicsColor: blue in the high byte).
std::unique_ptr<CSprite> spriteOf(int w, int h, std::vector<common::TGraphicsColor> colours)
{
    auto s = std::make_unique<CSprite>();
    s->I_W = w;
    s->I_H = h;
    for (common::TGraphicsColor c : colours) s->I_BITMAPS.push_back(common::CBitmap32::CREATECOLOR(w, h, c));
    s->I_NUMB = static_cast<std::int32_t>(colours.size());
    s->INITTEXTURE();
    return s;
}

std::size_t texturedQuads(const CRecordingDevice& d)
{
    std::size_t n = 0;
    for (const RRecordedDraw& draw : d.draws) n += draw.textured ? draw.vertices.size() / 4 : 0;
    return n;
}

}  // namespace

// Thousands of instances of eight sprites, in any order, in a few draw calls (as many as
// the batch's size asks); nothing is uploaded before an image is first drawn, and each
// image once.
TEST(SpriteDrawing, ManySpritesShareOneDrawCall)
{
    CRecordingDevice& d = freshGraphics();
    std::vector<std::unique_ptr<CSprite>> sprites;
    for (std::uint32_t i = 0; i < 8; ++i) sprites.push_back(spriteOf(16, 16, {i * 0x1F1F1Fu, 0x00FF00}));
    EXPECT_TRUE(d.uploads.empty());
    EXPECT_TRUE(d.subUploads.empty());
    // The first pass places each image as it comes, the second finds them all placed.
    for (int pass = 0; pass < 2; ++pass) {
        d.draws.clear();
        for (int k = 0; k < 5000; ++k) {
            const CSprite& s = *sprites[std::size_t(k / 4 % 8)];
            switch (k % 4) {
            case 0: s.DRAWSIMPLE(0, k % 600, k % 400); break;
            case 1: s.DRAW(1, k % 600, k % 400, 2, 0.5, 30, 0x8080FF, 0.5); break;
            case 2: s.DRAWPART(0, 2, 2, 8, 8, k % 600, 40, 1, 1, 0xFFFFFF, 1); break;
            default: s.DRAWTILED(0, 5, 5, 1, 1, true, false, 0, 0, 64, 16, 0xFFFFFF, 1);
            }
        }
        GR_CONTEXT().flush();
    }
    EXPECT_EQ(d.subUploads.size(), 16u);
    EXPECT_TRUE(d.uploads.empty());
    EXPECT_EQ(d.draws.size(), 2u);
    EXPECT_EQ(texturedQuads(d), 5000u / 4 * 3 + 5000u / 4 * 5);
    for (const RRecordedDraw& draw : d.draws) EXPECT_EQ(draw.texture, d.subUploads[0].texture);
}

// A part reaching past the image's edge repeats the edge pixels, which the image's own
// texture does: those parts, and images too large for a page, draw from it.
TEST(SpriteDrawing, OwnTexturesWherePagesCannotServe)
{
    CRecordingDevice& d = freshGraphics();
    const auto small = spriteOf(16, 16, {0x0000FF});
    const auto large = spriteOf(600, 20, {0xFF0000});
    struct Case {
        const char* what;
        std::function<void()> draw;
        bool own;
    };
    const Case cases[] = {
        {"a part inside", [&] { small->DRAWPART(0, 0, 0, 16, 16, 0, 0, 1, 1, 0xFFFFFF, 1); }, false},
        {"a part past the right edge", [&] { small->DRAWPART(0, 8, 0, 16, 16, 0, 0, 1, 1, 0xFFFFFF, 1); }, true},
        {"a part before the top", [&] { small->DRAWGENERAL(0, 0, -1, 4, 4, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1); }, true},
        {"a part flipped inside", [&] { small->DRAWGENERAL(0, 16, 16, -16, -16, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1); }, false},
        {"a large image", [&] { large->DRAWSIMPLE(0, 0, 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.draws.clear();
        c.draw();
        GR_CONTEXT().flush();
        ASSERT_EQ(d.draws.size(), 1u);
        const bool fromPage = !d.subUploads.empty() && d.draws[0].texture == d.subUploads[0].texture;
        EXPECT_EQ(fromPage, !c.own);
    }
    // Own textures are made once each, and only for those draws.
    EXPECT_EQ(d.uploads.size(), 2u);
}

// An image changed, or a sprite cleared, gives up its place; the new pixels are uploaded
// when next drawn, and a mode change places every image again.
TEST(SpriteDrawing, ChangedImagesArePlacedAgain)
{
    CRecordingDevice& d = freshGraphics();
    const auto red = spriteOf(8, 8, {0x0000FF});
    const auto blue = spriteOf(8, 8, {0xFF0000});
    red->DRAWSIMPLE(0, 0, 0);
    ASSERT_EQ(d.subUploads.size(), 1u);
    red->DRAWSIMPLE(0, 10, 0);
    EXPECT_EQ(d.subUploads.size(), 1u);

    red->SETALPHAFROMSPRITE(*blue);
    red->DRAWSIMPLE(0, 0, 0);
    ASSERT_EQ(d.subUploads.size(), 2u);
    red->ASSIGN(*blue);
    red->DRAWSIMPLE(0, 0, 0);
    ASSERT_EQ(d.subUploads.size(), 3u);
    EXPECT_EQ(d.subUploads[2].pixels[0], 0);    // the red byte of blue
    EXPECT_EQ(d.subUploads[2].pixels[2], 255);  // its blue byte

    GR_TEXTURE_RELEASE_OWNED();
    red->DRAWSIMPLE(0, 0, 0);
    EXPECT_EQ(d.subUploads.size(), 4u);
    red->CLEAR();
    red->DRAWSIMPLE(0, 0, 0);
    EXPECT_EQ(d.subUploads.size(), 4u);
}
