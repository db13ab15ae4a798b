// Texture table, upload with enlargement, and textured quads, recorded.
#include <gtest/gtest.h>

#include <random>

#include "Graphics_Recorder.h"
#include "support/LogCapture.h"

using namespace quon;
using namespace quon::test;

namespace {

// Fills the whole image with one word, opaque white by default, and hands back the id as it comes,
// so a refused image shows up as -1 in the caller. The bitmap dies on return; only the table entry
// and the device's texture remain.
std::int32_t makeTexture(int w, int h, std::uint32_t word = 0xFFFFFFFFu)
{
    common::CBitmap32 b(w, h);
    std::fill(b.WORDS().begin(), b.WORDS().end(), word);
    return GR_TEXTURE_CREATE_DIRECT(&b);
}

}  // namespace

// Each side is rounded up by itself: 100 x 60 becomes 128 x 64, while a side that is already a
// power of two stays. WT and HT hold the enlarged size; the actual width remains the image's own.
TEST(TextureTable, SizesAreNextPowersOfTwo)
{
    freshGraphics();
    struct Case {
        int w, h, wt, ht;
    };
    const Case cases[] = {{100, 60, 128, 64}, {64, 64, 64, 64}, {1, 1, 1, 1}, {3, 1, 4, 1}};
    for (const Case& c : cases) {
        const std::int32_t id = makeTexture(c.w, c.h);
        ASSERT_GE(id, 0);
        const RTexture& t = TEX_TEXTURES()[id];
        EXPECT_EQ(t.WT, c.wt);
        EXPECT_EQ(t.HT, c.ht);
        EXPECT_EQ(GR_TEXTURE_GET_ACTUALWIDTH(id), c.w);
    }
    // Zero and negative sides give 1, so a texture side is at least one texel; 513, just past 512,
    // goes up to 1024.
    EXPECT_EQ(GETPOWEROF2(0), 1);
    EXPECT_EQ(GETPOWEROF2(-5), 1);
    EXPECT_EQ(GETPOWEROF2(513), 1024);
    // Ids outside the table, past its end or negative, measure 1 rather than 0.
    EXPECT_EQ(GR_TEXTURE_GET_WIDTH(12345), 1.0);
    EXPECT_EQ(GR_TEXTURE_GET_ACTUALHEIGHT(-1), 1.0);
}

TEST(TextureTable, FreedSlotsAreReusedLowestFirst)
{
    CRecordingDevice& d = freshGraphics();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(makeTexture(4, 4), i);
    // The higher slot is freed first: reuse in the order of freeing would hand out 3 before 1,
    // while lowest first gives 1 and then 3.
    GR_TEXTURE_FREE(3);
    GR_TEXTURE_FREE(1);
    EXPECT_FALSE(GR_TEXTURE_EXISTS(3));
    EXPECT_EQ(makeTexture(4, 4), 1);
    EXPECT_EQ(makeTexture(4, 4), 3);
    // Still five slots after seven creations, so both later textures filled holes and the table
    // did not grow.
    EXPECT_EQ(TEX_NUMB(), 5);
    // Ids that name nothing are ignored.
    const auto before = d.calls.size();
    GR_TEXTURE_FREE(-1);
    GR_TEXTURE_FREE(99);
    GR_TEXTURE_DRAW(99, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(d.calls.size(), before);
}

// A mode change gives every GL texture up; games keep the ids, so the owners make them
// again in the same slots, and nothing made meanwhile may take one.
TEST(TextureTable, ReleasedIdsStayReservedForTheirOwner)
{
    CRecordingDevice& d = freshGraphics();
    // Ids count from 0 while the recorder's texture names count from 1, which is why releasing ids
    // 0 and 1 below logs the deletion of names 1 and 2.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(makeTexture(4, 4), i);
    d.calls.clear();
    GR_TEXTURE_RELEASE(0);
    GR_TEXTURE_RELEASE(1);
    // Released a second time on purpose: the slot no longer has a GL texture, so no further
    // deletion may reach the device.
    GR_TEXTURE_RELEASE(1);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"deleteTexture 1", "deleteTexture 2"}));
    EXPECT_FALSE(GR_TEXTURE_EXISTS(0));
    EXPECT_TRUE(GR_TEXTURE_KEPT(0));
    EXPECT_FALSE(GR_TEXTURE_KEPT(2));
    // Slots 0 and 1 are reserved and 2 is live, so a new texture has to open slot 3.
    EXPECT_EQ(makeTexture(4, 4), 3);

    common::CBitmap32 b(2, 2);
    // The second argument names the kept slot to remake. The new image is 2 x 2 where the old one
    // was 4 x 4, so the width checked next shows that the slot took the new size, and remaking
    // ends the reservation.
    EXPECT_EQ(GR_TEXTURE_CREATE_DIRECT(&b, 1), 1);
    EXPECT_EQ(GR_TEXTURE_GET_ACTUALWIDTH(1), 2);
    EXPECT_FALSE(GR_TEXTURE_KEPT(1));
    // Only a kept slot is remade: a live or free one is no one's to take.
    EXPECT_EQ(GR_TEXTURE_CREATE_DIRECT(&b, 2), -1);
    EXPECT_EQ(GR_TEXTURE_CREATE_DIRECT(&b, 9), -1);
    const std::uint8_t glyph[] = {1, 2, 3, 4};
    EXPECT_EQ(GR_TEXTURE_CREATE_BYTES(2, 2, glyph, 2), -1);

    // A kept slot whose owner goes is free again.
    GR_TEXTURE_FREE(0);
    EXPECT_FALSE(GR_TEXTURE_KEPT(0));
    EXPECT_EQ(makeTexture(4, 4), 0);

    // A refused upload into a kept slot frees it rather than leave it reserved.
    GR_TEXTURE_RELEASE(3);
    d.failUploads = true;
    EXPECT_EQ(GR_TEXTURE_CREATE_DIRECT(&b, 3), -1);
    d.failUploads = false;
    EXPECT_FALSE(GR_TEXTURE_KEPT(3));
    // Getting 3 back shows that the slot is really free, not merely unmarked as kept.
    EXPECT_EQ(makeTexture(4, 4), 3);
}

TEST(TextureTable, FailuresGiveMinusOne)
{
    CRecordingDevice& d = freshGraphics();
    EXPECT_EQ(GR_TEXTURE_CREATE_DIRECT(nullptr), -1);
    common::CBitmap32 empty;
    EXPECT_EQ(GR_TEXTURE_CREATE_DIRECT(&empty), -1);
    EXPECT_EQ(GR_TEXTURE_CREATE_EMPTY(0, 5, false), -1);
    EXPECT_EQ(GR_TEXTURE_CREATE_BYTES(2, 2, nullptr), -1);
    // An upload that GL refuses frees the texture again.
    common::CBitmap32 b(2, 2);
    // From here the recorder refuses uploads, so the slot is taken and then has to be given back;
    // slot 0 must not exist afterwards.
    d.failUploads = true;
    EXPECT_EQ(GR_TEXTURE_CREATE_DIRECT(&b), -1);
    EXPECT_EQ(GR_TEXTURE_CREATE_BYTES(2, 2, std::vector<std::uint8_t>(4).data()), -1);
    EXPECT_FALSE(GR_TEXTURE_EXISTS(0));
    d.failUploads = false;
    const std::int32_t id = GR_TEXTURE_CREATE_EMPTY(2, 2, false);
    EXPECT_TRUE(GR_TEXTURE_FILL(id, b.DATA()));
    EXPECT_FALSE(GR_TEXTURE_FILL(77, b.DATA()));
    // A surface smaller than the image is refused rather than read past its end.
    TSurfacePtr small = GRAPHICS_CREATESDLSURFACEFROMWORDARRAY(b.DATA(), 1, 2, false);
    EXPECT_FALSE(GR_TEXTURE_FILL(id, small.get()));
}

TEST(TextureTable, UploadOrderAndEnlargement)
{
    CRecordingDevice& d = freshGraphics();
    common::CBitmap32 b(3, 1);
    // Words hold alpha, red, green and blue from the high byte down. 0x80FF0000 is therefore red
    // at alpha 128 and must be uploaded as the bytes 255, 0, 0, 128.
    b.SETPIXEL(0, 0, 0xFF000000u);
    b.SETPIXEL(1, 0, 0xFF0000FFu);
    b.SETPIXEL(2, 0, 0x80FF0000u);
    ASSERT_EQ(GR_TEXTURE_CREATE_DIRECT(&b), 0);
    ASSERT_EQ(d.uploads.size(), 1u);
    const std::vector<std::uint8_t>& up = d.uploads[0];
    // The 3 x 1 image is enlarged to 4 x 1, and four texels of four bytes make 16.
    ASSERT_EQ(up.size(), 16u);
    // Bytes red, green, blue, alpha; the last column repeats the third source pixel.
    EXPECT_EQ(std::vector<std::uint8_t>(up.begin() + 12, up.end()), (std::vector<std::uint8_t>{255, 0, 0, 128}));
    EXPECT_EQ(std::vector<std::uint8_t>(up.begin(), up.begin() + 4), (std::vector<std::uint8_t>{0, 0, 0, 255}));

    // Glyph sheets: white with the byte as alpha.
    const std::uint8_t glyph[] = {0, 128, 255, 7};
    ASSERT_EQ(GR_TEXTURE_CREATE_BYTES(2, 2, glyph), 1);
    EXPECT_EQ(d.uploads.back(), (std::vector<std::uint8_t>{255, 255, 255, 0, 255, 255, 255, 128, 255, 255, 255, 255,
                                                          255, 255, 255, 7}));
}

TEST(TextureTable, EnlargementFuzz)
{
    // The fixed seed makes every run try the same 300 images.
    std::mt19937 rng(11);
    std::vector<std::uint8_t> src, dst;
    for (int i = 0; i < 300; ++i) {
        const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 40), bpp = rng() % 2 ? 4 : 3;
        // Rows carry up to three bytes of padding, so the source must be stepped by pitch and not
        // by w * bpp: a 5 pixel row of 3 bytes each is 15 to 18 bytes long. The destination below
        // is packed without padding.
        const int pitch = w * bpp + int(rng() % 4);
        src.resize(std::size_t(pitch) * h);
        for (auto& byte : src) byte = std::uint8_t(rng());
        const int wt = GETPOWEROF2(w), ht = GETPOWEROF2(h);
        dst.assign(std::size_t(wt) * ht * bpp, 0);
        GR_TEXTURE_ENLARGE(src.data(), w, h, pitch, bpp, wt, ht, dst.data());
        // The top-left pixel is always copied unchanged.
        for (int b = 0; b < bpp; ++b) ASSERT_EQ(dst[b], src[b]);
    }
}

TEST(TextureTable, RenderTargets)
{
    CRecordingDevice& d = freshGraphics();
    // Stands for a target that was bound before. Making a render target has to bind its own
    // framebuffer for the set-up, and must then put this one back.
    d.framebuffer = 42;
    const std::int32_t id = GR_TEXTURE_CREATE_EMPTY(100, 50, true);
    const RTexture& t = TEX_TEXTURES()[id];
    EXPECT_TRUE(t.ISRENDERTARGET);
    EXPECT_NE(t.FRAMEBUFFER, 0u);
    EXPECT_EQ(d.framebuffer, 42u);  // the previous target is bound again
    EXPECT_TRUE(GR_D3D_SETRENDERTARGET(id));
    EXPECT_EQ(d.framebuffer, t.FRAMEBUFFER);
    // Id -1 selects framebuffer 0, not the 42 that was bound at the start.
    EXPECT_TRUE(GR_D3D_SETRENDERTARGET(-1));
    EXPECT_EQ(d.framebuffer, 0u);
    EXPECT_EQ(GR_D3D_GETRENDERTARGET(), 0);

    {
        testing_support::LogCapture log;
        d.framebufferStatus = gl::FRAMEBUFFER_INCOMPLETE_FORMATS;
        // An incomplete framebuffer is only logged: the id is still valid. The message is compared
        // letter for letter.
        EXPECT_GE(GR_TEXTURE_CREATE_EMPTY(8, 8, true), 0);
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"Framebuffer setup not completeFromat Invalid @ InitRenderTarget"}));
    }

    G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT = false;
    EXPECT_FALSE(GR_D3D_SETRENDERTARGET(-1));
}

TEST(TextureDraw, QuadsOfOneTextureShareOneDrawCall)
{
    CRecordingDevice& d = freshGraphics();
    const std::int32_t a = makeTexture(32, 32), b = makeTexture(32, 32);
    // Dropped so that the bind count below covers the drawing alone and not the making of the two
    // textures.
    d.calls.clear();
    for (int i = 0; i < 1000; ++i) GR_TEXTURE_DRAW(a, 0, 0, i, 0, 1, 1, 0, 0xFFFFFF, 1);
    GR_TEXTURE_DRAW(b, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    // Quads wait in a batch until flushed, so the recorder may be read only after this. The
    // thousand quads of the first texture arrive as 4000 vertices in one call, the quad of the
    // second as another, with one bind for each.
    GR_CONTEXT().flush();
    ASSERT_EQ(d.draws.size(), 2u);
    EXPECT_EQ(d.draws[0].vertices.size(), 4000u);
    EXPECT_EQ(d.draws[0].mode, gl::QUADS);
    EXPECT_EQ(d.draws[0].texture, unsigned(TEX_TEXTURES()[a].TEX));
    EXPECT_EQ(d.draws[1].texture, unsigned(TEX_TEXTURES()[b].TEX));
    EXPECT_EQ(d.count("bindTexture"), 2);
    // A blend change between draws splits the batch and reaches the draw.
    d.draws.clear();
    GR_TEXTURE_DRAW(a, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    // The first quad is still waiting here. It has to go out with the old blend state before the
    // new one applies, or both quads would be drawn with the destination factor 1.
    GR_D3D_SET_BLEND(1);
    GR_TEXTURE_DRAW(a, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    GR_CONTEXT().flush();
    ASSERT_EQ(d.draws.size(), 2u);
    EXPECT_EQ(d.draws[0].blendDestination, 771u);
    EXPECT_EQ(d.draws[1].blendDestination, 1u);
    EXPECT_TRUE(d.draws[1].blend);
}

TEST(TextureDraw, QuadGeometry)
{
    CRecordingDevice& d = freshGraphics();
    const std::int32_t id = makeTexture(20, 10);
    struct Case {
        const char* name;
        double xorig, xscale, angle;
        float x[4], y[4];
    };
    // Corners run top left, top right, bottom right, bottom left, for an image of 20 x 10. An
    // origin of 5 moves the left edge to 100 - 5 = 95, and a scale of -1 puts the right edge at
    // 80. An angle of 0.005 counts as none: turned, the right corner would rise by about 0.1, far
    // over the tolerance. A quarter turn is counter-clockwise on screen, taking the top right
    // corner to (100, 30).
    const Case cases[] = {
        {"plain", 0, 1, 0, {100, 120, 120, 100}, {50, 50, 60, 60}},
        {"origin", 5, 1, 0, {95, 115, 115, 95}, {50, 50, 60, 60}},
        {"mirrored", 0, -1, 0, {100, 80, 80, 100}, {50, 50, 60, 60}},
        {"small angle", 0, 1, 0.005, {100, 120, 120, 100}, {50, 50, 60, 60}},
        {"quarter turn", 0, 1, M_PI / 2, {100, 100, 110, 110}, {50, 30, 30, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.draws.clear();
        GR_TEXTURE_DRAW(id, c.xorig, 0, 100, 50, c.xscale, 1, c.angle, 255, 1);
        GR_CONTEXT().flush();
        ASSERT_EQ(d.draws.size(), 1u);
        const auto& v = d.draws[0].vertices;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(v[i].x, c.x[i], 1e-3);
            EXPECT_NEAR(v[i].y, c.y[i], 1e-3);
        }
        // Pure red tint at full alpha, as device bytes red, green, blue, alpha.
        EXPECT_EQ(v[0].rgba, 0xFF0000FFu);
        // The image was enlarged to fill its 32 x 16 texture, so its right edge lies at exactly 1
        // and not at 20 / 32.
        EXPECT_EQ(v[2].u, 1.0f);
    }
}

TEST(TextureDraw, PartsSampleInsideAndRenderTargetsFlip)
{
    CRecordingDevice& d = freshGraphics();
    const std::int32_t id = makeTexture(20, 10);
    // A plain part is sampled half a texel inside its edges, from 2 + 0.5 to 2 + 4 - 0.5, which
    // keeps smoothing from reaching the texels around it. The coloured part that follows starts at
    // exactly 2.
    GR_TEXTURE_DRAW_PART(id, 2, 2, 4, 4, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    GR_TEXTURE_DRAW_PART_COLOR(id, 2, 2, 4, 4, 0, 0, 1, 1, 0, 255, 0xFF00, 0xFF0000, 0, 0.5);
    GR_CONTEXT().flush();
    const auto& v = d.draws[0].vertices;
    EXPECT_FLOAT_EQ(v[0].u, 2.5f / 20);
    EXPECT_FLOAT_EQ(v[2].v, 5.5f / 10);
    EXPECT_FLOAT_EQ(v[4].u, 2.0f / 20);
    // Vertex 4 opens the second quad, as both parts share one batch. Each corner has its own
    // colour, and alpha 0.5 becomes 0x80.
    EXPECT_EQ(v[4].rgba, 0x800000FFu);
    EXPECT_EQ(v[5].rgba, 0x8000FF00u);
    EXPECT_EQ(v[6].rgba, 0x80FF0000u);

    d.draws.clear();
    const std::int32_t rt = GR_TEXTURE_CREATE_EMPTY(100, 50, true);
    // A render target is not enlarged: its 100 x 50 pixels fill only a corner of a 128 x 64
    // texture. GL keeps rows bottom up, so the top corners take v = 50 / 64 and the bottom ones 0.
    GR_TEXTURE_DRAW_SIMPLE(rt, 10, 20);
    GR_CONTEXT().flush();
    const auto& s = d.draws[0].vertices;
    EXPECT_FLOAT_EQ(s[0].v, 50.0f / 64);
    EXPECT_FLOAT_EQ(s[2].u, 100.0f / 128);
    EXPECT_FLOAT_EQ(s[2].v, 0);
    EXPECT_FLOAT_EQ(s[2].x, 110);
}

TEST(TextureDraw, TiledColumns)
{
    CRecordingDevice& d = freshGraphics();
    const std::int32_t id = makeTexture(100, 40);
    // Tiling runs across only, in both directions from x = 30: the first column starts at 30 - 100
    // = -70 to cover the left edge, and the eighth at 630, the last one before 640.
    GR_TEXTURE_DRAW_TILED(id, 0, 0, 30, 0, 1, 1, true, false, 0, 0, 640, 480, 0xFFFFFF, 1);
    GR_CONTEXT().flush();
    ASSERT_EQ(d.draws.size(), 1u);
    const auto& v = d.draws[0].vertices;
    ASSERT_EQ(v.size(), 8u * 4);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v[4 * i].x, -70 + 100 * i);

    d.draws.clear();
    // Tiles 100 * 0.004 = 0.4 pixels wide would need 1600 columns to cross the area; such a scale
    // draws nothing, and neither does a position that is not a number.
    GR_TEXTURE_DRAW_TILED(id, 0, 0, 0, 0, 0.004, 1, true, true, 0, 0, 640, 480, 0xFFFFFF, 1);
    GR_TEXTURE_DRAW_TILED(id, 0, 0, NAN, 0, 1, 1, true, true, 0, 0, 640, 480, 0xFFFFFF, 1);
    GR_CONTEXT().flush();
    EXPECT_TRUE(d.draws.empty());

    GR_TEXTURE_DRAW_TILED(id, 0, 0, -30, -10, 1, 1, true, true, 0, 0, 200, 100, 0xFFFFFF, 1);
    GR_CONTEXT().flush();
    ASSERT_EQ(d.draws.size(), 1u);
    EXPECT_EQ(d.draws[0].vertices.size(), 3u * 3 * 4);  // columns -30, 70, 170; rows -10, 30, 70
}

TEST(TextureDraw, BindAppliesStoredInterpolation)
{
    CRecordingDevice& d = freshGraphics();
    const std::int32_t id = makeTexture(8, 8);
    const unsigned name = unsigned(TEX_TEXTURES()[id].TEX);
    // Filters belong to the GL texture, so this one, made while smoothing was on, keeps LINEAR
    // until a draw binds it under the new setting.
    EXPECT_EQ((d.params[{name, gl::TEXTURE_MAG_FILTER}]), int(gl::LINEAR));
    GR_D3D_SET_TEXTURE_INTERPOLATION(false);
    GR_TEXTURE_DRAW_SIMPLE(id, 0, 0);
    GR_CONTEXT().flush();
    EXPECT_EQ((d.params[{name, gl::TEXTURE_MAG_FILTER}]), int(gl::NEAREST));
    EXPECT_EQ((d.params[{name, gl::TEXTURE_MIN_FILTER}]), int(gl::NEAREST));
    // Once applied, later draws set nothing more.
    d.calls.clear();
    for (int i = 0; i < 10; ++i) GR_TEXTURE_DRAW_SIMPLE(id, i, 0);
    EXPECT_EQ(d.count("texParameter"), 0);
}

TEST(TextureDraw, SurfacesUseATemporaryRectangleTexture)
{
    CRecordingDevice& d = freshGraphics();
    const std::uint32_t words[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0, 0, 0};
    TSurfacePtr s = GRAPHICS_CREATESDLSURFACEFROMWORDARRAY(words, 3, 2, false);
    // There is no flush after this call: the texture lives only within it, so the quad must reach
    // the device before the texture is deleted.
    GR_TEXTURE_DRAW_STRETCHED(s.get(), 5, 6, 30, 20, 0, 0.1);
    ASSERT_EQ(d.draws.size(), 1u);
    EXPECT_EQ(d.draws[0].vertices[2].x, 35);
    // Rectangle textures are addressed in texels, not from 0 to 1, so the right edge of the 3
    // pixel wide surface is 3. They need no powers of two either: the upload below is 3 x 2
    // texels, 24 bytes.
    EXPECT_EQ(d.draws[0].vertices[2].u, 3);
    EXPECT_EQ(d.draws[0].vertices[0].rgba, 0xFFFFFFFFu);
    EXPECT_EQ(d.count("deleteTexture"), 1);
    // Left enabled, the rectangle target would take precedence over ordinary 2D textures in later
    // draws.
    EXPECT_FALSE(d.caps[gl::TEXTURE_RECTANGLE]);
    EXPECT_EQ(d.uploads.back(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0,
                                                          0, 0, 0, 0, 0, 0, 0, 0, 0}));
}
