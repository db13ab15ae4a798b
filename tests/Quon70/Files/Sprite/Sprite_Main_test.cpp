// The sprites' registry: the section, sprites added and replaced from files, copies.
#include "Sprite/Sprite_Main.h"

#include <gtest/gtest.h>

#include "GameWriter/GameWriter.h"
#include "Graphics/Graphics_Texture.h"
#include "Quon70/Files/Graphics/Graphics_Recorder.h"
#include "Support/Support_Bitmap.h"
#include "support/ImageRecords.h"
#include "support/PictureFixtures.h"
#include "support/ScratchFolder.h"

namespace {

using namespace quon;
using gamewriter::RSlot;

gamewriter::Bytes spriteBytes(std::int32_t version = 542)
{
    testing_support::SpriteRecord r;
    r.version = version;
    r.images = {common::CBitmap32::CREATECOLOR(2, 2, 0x00FF00)};
    return testing_support::write(r).bytes();
}

bool loadSprites(const std::vector<std::optional<RSlot>>& slots, std::int32_t version = 400)
{
    common::CStream s(gamewriter::RegistrySection(version, slots));
    return SPRITE_LOAD(s);
}

class SpriteRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadSprites({RSlot{"spr_a", spriteBytes()}, std::nullopt, RSlot{"spr_c", spriteBytes()}}));
        // A 6 x 2 strip: left half red, right half half-transparent blue, bottom-left red.
        std::vector<std::uint32_t> words(12);
        for (int i = 0; i < 12; ++i) words[i] = i % 6 < 3 ? 0xFFFF0000 : 0x800000FF;
        strip = testing_support::fileWith(folder / "strip.png", testing_support::makeQtPicture("png", 6, 2, words));
    }
    void TearDown() override { SPRITE_INIT(); }

    testing_support::CScratchFolder folder;
    std::string strip;
};

}  // namespace

TEST_F(SpriteRegistryTest, SectionSlotsAndNames)
{
    EXPECT_EQ(SPRITE_NUMBER(), 3);
    EXPECT_FALSE(SPRITE_EXISTS(1));
    EXPECT_EQ(SPRITE_NAME(1), "<undefined>");
    EXPECT_EQ(SPRITE_FIND("spr_c"), 2);
    ASSERT_NE(SPRITE_DATA(0), nullptr);
    EXPECT_EQ(SPRITE_DATA(0)->I_NUMB, 1);
    EXPECT_FALSE(loadSprites({RSlot{"bad", spriteBytes(541)}}));
    EXPECT_FALSE(loadSprites({}, 401));
}

TEST_F(SpriteRegistryTest, AddAndReplaceFromFiles)
{
    EXPECT_EQ(SPRITE_ADD(folder / "missing.png", 1, true, true, false, true, 0, 0), -1);
    EXPECT_EQ(SPRITE_NUMBER(), 3);
    const std::int32_t added = SPRITE_ADD(strip, 2, true, true, false, true, 1, 1);
    ASSERT_EQ(added, 3);
    EXPECT_EQ(SPRITE_NAME(3), "__newsprite3");
    EXPECT_EQ(SPRITE_DATA(3)->I_NUMB, 2);
    EXPECT_EQ(SPRITE_DATA(3)->I_BITMAPS[0].PIXEL(0, 0) >> 24, 0u);  // the bottom-left colour went

    const std::int32_t alpha = SPRITE_ADD_ALPHA(strip, 1, true, true, 0, 0);
    ASSERT_EQ(alpha, 4);
    EXPECT_EQ(SPRITE_DATA(4)->I_BITMAPS[0].PIXEL(5, 0), 0x800000FFu);  // alpha kept
    EXPECT_FALSE(SPRITE_DATA(4)->I_SMOOTH);

    EXPECT_FALSE(SPRITE_REPLACE(9, strip, 1, true, true, false, true, 0, 0));
    EXPECT_FALSE(SPRITE_REPLACE(0, folder / "missing.png", 1, true, true, false, true, 0, 0));
    EXPECT_EQ(SPRITE_DATA(0)->I_W, 2);  // unchanged
    SPRITE_DATA(0)->I_BBOXMODE = BBOX_MANUAL;
    EXPECT_TRUE(SPRITE_REPLACE(0, strip, 3, false, true, false, true, 0, 0));
    EXPECT_EQ(SPRITE_DATA(0)->I_W, 2);
    EXPECT_EQ(SPRITE_DATA(0)->I_NUMB, 3);
    EXPECT_EQ(SPRITE_DATA(0)->I_BBOXMODE, 0);
    EXPECT_FALSE(SPRITE_DATA(0)->I_MASKCREATED);  // not precise
    EXPECT_TRUE(SPRITE_REPLACE_ALPHA(1, strip, 1, true, true, 0, 0));  // empty slot: made, name kept
    EXPECT_TRUE(SPRITE_EXISTS(1));
    EXPECT_EQ(SPRITE_NAME(1), "");
}

// Nothing of a sprite is uploaded as it is made, preloading or not: an image's own texture
// is made when its id is first asked for, and its place on a texture page when it is first
// drawn, each once.
TEST_F(SpriteRegistryTest, AnImageIsUploadedOnItsFirstUse)
{
    test::CRecordingDevice& device = test::freshGraphics();
    std::vector<testing_support::RGifFrameSpec> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(testing_support::RGifFrameSpec{i, 0, 1, 1, {1}});
    const std::string gif =
        testing_support::fileWith(folder / "frames.gif", testing_support::makeGif(4, 1, {0x000000, 0xFFFFFF}, frames));
    for (const bool preload : {true, false}) {
        SCOPED_TRACE(preload);
        device.uploads.clear();
        device.subUploads.clear();
        const std::int32_t id = SPRITE_ADD(gif, 1, true, false, false, preload, 0, 0);
        ASSERT_GE(id, 0);
        const CSprite& sprite = *SPRITE_DATA(id);
        ASSERT_EQ(sprite.I_NUMB, 3);
        EXPECT_TRUE(device.uploads.empty());
        EXPECT_TRUE(device.subUploads.empty());
        const std::int32_t texture = sprite.GETTEXTURE(1);
        EXPECT_TRUE(GR_TEXTURE_EXISTS(texture));
        EXPECT_EQ(sprite.GETTEXTURE(1), texture);
        ASSERT_EQ(device.uploads.size(), 1u);
        // The second frame, whose first two pixels are white, and the third not yet.
        const std::vector<std::uint8_t>& pixels = device.uploads.back();
        ASSERT_EQ(pixels.size(), 16u);
        EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 8), std::vector<std::uint8_t>(8, 255));
        EXPECT_NE(std::vector<std::uint8_t>(pixels.begin() + 8, pixels.begin() + 12), std::vector<std::uint8_t>(4, 255));
        // Drawn twice, the frame goes onto a page once: 4 x 1 inside a border of one texel.
        sprite.DRAWSIMPLE(2, 0, 0);
        sprite.DRAWSIMPLE(2, 10, 0);
        ASSERT_EQ(device.subUploads.size(), 1u);
        EXPECT_EQ(device.subUploads[0].w, 6);
        EXPECT_EQ(device.subUploads[0].h, 3);
        EXPECT_EQ(device.uploads.size(), 1u);
        SPRITE_DELETE(id);
    }
}

TEST_F(SpriteRegistryTest, CopiesAndEmptySprites)
{
    EXPECT_EQ(SPRITE_DUPLICATE(1), -1);
    const std::int32_t copy = SPRITE_DUPLICATE(0);
    ASSERT_EQ(copy, 3);
    EXPECT_EQ(SPRITE_DATA(3)->I_BITMAPS[0].WORDS(), SPRITE_DATA(0)->I_BITMAPS[0].WORDS());
    EXPECT_FALSE(SPRITE_ASSIGN(0, 1));
    EXPECT_FALSE(SPRITE_ASSIGN(7, 0));
    EXPECT_TRUE(SPRITE_ASSIGN(1, 2));
    EXPECT_EQ(SPRITE_DATA(1)->I_NUMB, 1);
    const std::int32_t empty = SPRITE_ADDEMPTY();
    EXPECT_EQ(SPRITE_NAME(empty), "__newsprite4");
    EXPECT_EQ(SPRITE_DATA(empty)->I_NUMB, 0);
    EXPECT_EQ(SPRITE_DATA(empty)->I_W, 1);
    EXPECT_TRUE(SPRITE_DELETE(0));
    EXPECT_FALSE(SPRITE_DELETE(0));
    SPRITE_INITTEXTURES();
    EXPECT_EQ(SPRITE_DATA(2)->I_TEX.size(), 1u);
    // A mode change keeps the ids games stored; the textures come back under them.
    const std::int32_t tex = SPRITE_DATA(2)->GETTEXTURE(0);
    SPRITE_FREETEXTURES();
    EXPECT_EQ(SPRITE_DATA(2)->GETTEXTURE(0), tex);
    SPRITE_INITTEXTURES();
    EXPECT_EQ(SPRITE_DATA(2)->GETTEXTURE(0), tex);
}
