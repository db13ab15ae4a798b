// Texture pages, recorded: packing, what a page holds of each image, draw calls across
// pages in drawing order, and pages given up, emptied and packed again.
#include "Graphics/Graphics_TexturePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics_Recorder.h"

using namespace quon;
using namespace quon::test;

namespace {

// Pixel (x, y) of an image is a colour of its own, so each texel says where it came from.
common::CBitmap32 patterned(int w, int h, std::uint32_t seed = 0)
{
    common::CBitmap32 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SETPIXEL(x, y, 0xFF000000u | (seed * 40 + std::uint32_t(x) * 9) << 16 | std::uint32_t(y) * 13 << 8 | seed);
    return image;
}

// Pages no larger than SIDE for the test's length.
class PageLimit {
public:
    explicit PageLimit(std::int32_t side) { GR_TEXTURE_PAGES_LIMIT(side); }
    ~PageLimit() { GR_TEXTURE_PAGES_LIMIT(0); }
};

// The texel (x, y) of a recorded rectangle of RGBA bytes.
std::vector<std::uint8_t> texel(const CRecordingDevice::RSubUpload& u, int x, int y)
{
    const auto at = u.pixels.begin() + (std::size_t(y) * u.w + x) * 4;
    return {at, at + 4};
}

}  // namespace

TEST(PagePacker, PlacesRectanglesInRows)
{
    struct Take {
        int w, h;
        bool taken;
        int x, y;
    };
    struct Case {
        const char* what;
        int side;
        std::vector<Take> takes;
    };
    const Case cases[] = {
        {"a row fills, then the next opens below", 40, {{18, 18, true, 0, 0}, {18, 18, true, 18, 0}, {18, 18, true, 0, 18}}},
        {"lower rectangles share a row as high as they fit", 64, {{10, 20, true, 0, 0}, {10, 16, true, 10, 0}, {10, 20, true, 20, 0}}},
        {"a much lower one opens a row of its own", 64, {{10, 20, true, 0, 0}, {10, 8, true, 0, 20}, {10, 8, true, 10, 20}}},
        {"unless no row is left", 32, {{10, 20, true, 0, 0}, {10, 12, true, 0, 20}, {10, 4, true, 10, 20}}},
        {"a full square takes nothing more", 16, {{16, 16, true, 0, 0}, {1, 1, false, 0, 0}}},
        {"nothing larger than the square, nor empty", 16, {{17, 1, false, 0, 0}, {0, 4, false, 0, 0}, {4, -1, false, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPagePacker packer(c.side);
        for (const Take& t : c.takes) {
            std::int32_t x = -1, y = -1;
            ASSERT_EQ(packer.take(t.w, t.h, x, y), t.taken) << t.w << "x" << t.h;
            if (!t.taken) continue;
            EXPECT_EQ(x, t.x);
            EXPECT_EQ(y, t.y);
        }
        packer.clear();
        std::int32_t x = -1, y = -1;
        EXPECT_TRUE(packer.take(c.side, c.side, x, y));
    }
}

// A page holds what the image's own texture would hold (power-of-two images as they are,
// others enlarged alike), framed by copies of its edge texels, and a quad samples exactly
// that rectangle of the page.
TEST(TexturePages, HoldImagesAsTheirOwnTexturesWithABorder)
{
    for (const auto [w, h] : {std::pair{16, 16}, {12, 10}, {5, 3}, {1, 1}, {32, 8}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        CRecordingDevice& d = freshGraphics();
        const common::CBitmap32 image = patterned(w, h);
        ASSERT_GE(GR_TEXTURE_CREATE_DIRECT(&image), 0);
        ASSERT_EQ(d.uploads.size(), 1u);
        const std::vector<std::uint8_t>& own = d.uploads[0];
        const int wt = GETPOWEROF2(w), ht = GETPOWEROF2(h);

        RPageImage place;
        ASSERT_TRUE(GR_TEXTURE_PAGE_PLACE(image, place));
        EXPECT_TRUE(GR_TEXTURE_PAGE_CURRENT(place));
        ASSERT_EQ(d.subUploads.size(), 1u);
        const CRecordingDevice::RSubUpload& u = d.subUploads[0];
        EXPECT_EQ(u.w, wt + 2);
        EXPECT_EQ(u.h, ht + 2);
        EXPECT_EQ(place.x, u.x + 1);
        EXPECT_EQ(place.y, u.y + 1);
        for (int y = -1; y <= ht; ++y)
            for (int x = -1; x <= wt; ++x) {
                const int ix = std::clamp(x, 0, wt - 1), iy = std::clamp(y, 0, ht - 1);
                const auto want = own.begin() + (std::size_t(iy) * wt + ix) * 4;
                ASSERT_EQ(texel(u, x + 1, y + 1), std::vector<std::uint8_t>(want, want + 4)) << x << "," << y;
            }

        GR_TEXTURE_DRAW(place, 0, 0, 100, 50, 1, 1, 0, 0xFFFFFF, 1);
        GR_CONTEXT().flush();
        ASSERT_EQ(d.draws.size(), 1u);
        const std::vector<RDeviceVertex>& q = d.draws[0].vertices;
        ASSERT_EQ(q.size(), 4u);
        const float side = float(GR_TEXTURE_PAGE_SIDE);
        EXPECT_EQ(q[0].u * side, float(place.x));
        EXPECT_EQ(q[0].v * side, float(place.y));
        EXPECT_EQ(q[2].u * side, float(place.x + wt));
        EXPECT_EQ(q[2].v * side, float(place.y + ht));
        EXPECT_EQ(q[2].x, 100.0f + w);
        EXPECT_EQ(q[2].y, 50.0f + h);
    }
}

// Quads go out in the order they were drawn; consecutive ones from one page share a draw
// call, so a run only breaks where the next image lies on another page.
TEST(TexturePages, DrawCallsFollowDrawingOrderAcrossPages)
{
    CRecordingDevice& d = freshGraphics();
    // 16 x 16 images take 18 x 18 with their border: nine to a page of 64.
    const PageLimit limit(64);
    std::vector<RPageImage> places(12);
    for (std::size_t i = 0; i < places.size(); ++i)
        ASSERT_TRUE(GR_TEXTURE_PAGE_PLACE(patterned(16, 16, std::uint32_t(i)), places[i]));
    ASSERT_EQ(GR_TEXTURE_PAGES_COUNT(), 2);
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i].page, i < 9 ? 0 : 1);

    struct Case {
        std::vector<int> order;  // images drawn, one after another
        std::size_t draws;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 1},
        {{0, 9, 1, 10, 2}, 5},
        {{0, 1, 9, 10, 11, 2, 3}, 3},
        {{11, 0, 0, 0, 8, 9}, 3},
        {{9, 10, 11, 9, 10, 11}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.order));
        d.draws.clear();
        for (std::size_t k = 0; k < c.order.size(); ++k)
            GR_TEXTURE_DRAW_SIMPLE(places[std::size_t(c.order[k])], double(k) * 20, 0);
        GR_CONTEXT().flush();
        EXPECT_EQ(d.draws.size(), c.draws);
        // The quads in drawing order, each sampling its own image's page.
        std::size_t k = 0;
        for (const RRecordedDraw& draw : d.draws)
            for (std::size_t v = 0; v < draw.vertices.size(); v += 4, ++k) {
                ASSERT_LT(k, c.order.size());
                EXPECT_EQ(draw.vertices[v].x, float(k) * 20);
                const RPageImage& place = places[std::size_t(c.order[k])];
                EXPECT_EQ(draw.texture, unsigned(GR_TEXTURE_PAGE_TEXTURE(place)->TEX));
                EXPECT_EQ(draw.vertices[v].u * 64, float(place.x));
            }
        EXPECT_EQ(k, c.order.size());
    }
}

// Images too large for a page keep their own texture, and so does everything while the
// driver allows no page; neither uploads anything to a page.
TEST(TexturePages, LargeImagesAndNoPagesKeepTheirOwnTexture)
{
    struct Case {
        const char* what;
        int w, h, driverSide;
    };
    const Case cases[] = {
        {"wider than half a page", 300, 8, 1024},
        {"higher than half a page", 8, 511, 1024},
        {"the driver's limit leaves no room", 16, 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingDevice& d = freshGraphics();
        d.maxSide = c.driverSide;
        RPageImage place;
        EXPECT_FALSE(GR_TEXTURE_PAGE_PLACE(patterned(c.w, c.h), place));
        EXPECT_TRUE(GR_TEXTURE_PAGE_CURRENT(place));
        EXPECT_EQ(place.page, GR_TEXTURE_PAGE_OWN);
        EXPECT_EQ(GR_TEXTURE_PAGE_TEXTURE(place), nullptr);
        EXPECT_TRUE(d.subUploads.empty());
        const auto calls = d.calls.size();
        GR_TEXTURE_DRAW_SIMPLE(place, 0, 0);
        GR_CONTEXT().flush();
        EXPECT_EQ(d.calls.size(), calls);
    }
    // 256 x 256 with its border is just over half of a page of 512: kept apart; so is
    // 200 x 200, enlarged to 256 x 256 like its own texture.
    CRecordingDevice& d = freshGraphics();
    const PageLimit limit(512);
    RPageImage place;
    EXPECT_FALSE(GR_TEXTURE_PAGE_PLACE(patterned(256, 256), place));
    EXPECT_FALSE(GR_TEXTURE_PAGE_PLACE(patterned(200, 200), place));
    EXPECT_TRUE(GR_TEXTURE_PAGE_PLACE(patterned(128, 128), place));
    EXPECT_EQ(d.subUploads.size(), 1u);
}

// A page whose images are all freed is filled again from its start; when more than half
// of the pages is freed holes, every page is given up and what is drawn again is packed
// anew; a mode change gives every page up too.
TEST(TexturePages, FreedPlacesAreUsedAgain)
{
    CRecordingDevice& d = freshGraphics();
    const PageLimit limit(64);
    std::vector<RPageImage> places(9);
    for (RPageImage& p : places) ASSERT_TRUE(GR_TEXTURE_PAGE_PLACE(patterned(16, 16), p));
    for (RPageImage& p : places) GR_TEXTURE_PAGE_FREE(p);
    EXPECT_FALSE(GR_TEXTURE_PAGE_CURRENT(places[0]));
    RPageImage again;
    ASSERT_TRUE(GR_TEXTURE_PAGE_PLACE(patterned(16, 16), again));
    EXPECT_EQ(again.page, 0);
    EXPECT_EQ(again.x, 1);
    EXPECT_EQ(again.y, 1);
    EXPECT_EQ(GR_TEXTURE_PAGES_COUNT(), 1);

    // The page full again, all but one freed: the next image finds no room, and the page
    // holds less than half its area, so it is given up and a new one made.
    for (std::size_t i = 1; i < places.size(); ++i) ASSERT_TRUE(GR_TEXTURE_PAGE_PLACE(patterned(16, 16), places[i]));
    for (std::size_t i = 1; i < places.size(); ++i) GR_TEXTURE_PAGE_FREE(places[i]);
    EXPECT_EQ(d.count("deleteTexture"), 0);
    RPageImage more;
    ASSERT_TRUE(GR_TEXTURE_PAGE_PLACE(patterned(16, 16), more));
    EXPECT_EQ(d.count("deleteTexture"), 1);
    EXPECT_EQ(GR_TEXTURE_PAGES_COUNT(), 1);
    EXPECT_FALSE(GR_TEXTURE_PAGE_CURRENT(again));
    EXPECT_TRUE(GR_TEXTURE_PAGE_CURRENT(more));
    // Freeing a stale place leaves the new page's count alone.
    GR_TEXTURE_PAGE_FREE(again);
    for (std::size_t i = 1; i < places.size(); ++i) ASSERT_TRUE(GR_TEXTURE_PAGE_PLACE(patterned(16, 16), places[i]));
    EXPECT_EQ(GR_TEXTURE_PAGES_COUNT(), 1);

    // Full and all in use: a second page.
    ASSERT_TRUE(GR_TEXTURE_PAGE_PLACE(patterned(16, 16), places[0]));
    EXPECT_EQ(places[0].page, 1);
    EXPECT_EQ(GR_TEXTURE_PAGES_COUNT(), 2);

    GR_TEXTURE_RELEASE_OWNED();
    EXPECT_EQ(d.count("deleteTexture"), 3);
    EXPECT_EQ(GR_TEXTURE_PAGES_COUNT(), 0);
    EXPECT_FALSE(GR_TEXTURE_PAGE_CURRENT(more));
    const auto calls = d.calls.size();
    GR_TEXTURE_DRAW_SIMPLE(more, 0, 0);
    GR_CONTEXT().flush();
    EXPECT_EQ(d.calls.size(), calls);
}
