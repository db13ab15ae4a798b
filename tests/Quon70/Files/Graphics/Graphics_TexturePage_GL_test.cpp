// Images on texture pages drawn through the real OpenGL device (under xvfb): every way of
// drawing gives the very pixels of the image's own texture, smoothing included, though
// other images lie right beside it on the page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_TexturePage.h"
#include "Support/Support_Bitmap.h"
#include "support/GLFrame.h"

using namespace quon;

namespace {

// Strong colours that change at every pixel and differ from image to image, so a texel
// taken from a neighbour on the page, or from the wrong place, shows.
common::CBitmap32 patterned(int w, int h, std::uint32_t seed)
{
    common::CBitmap32 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t r = (seed * 97 + std::uint32_t(x) * 61) & 0xFF, g = (std::uint32_t(y) * 83 + seed * 31) & 0xFF;
            const std::uint32_t a = (x + y) % 5 == 0 ? 0x80 : 0xFF;
            image.SETPIXEL(x, y, a << 24 | r << 16 | g << 8 | ((x ^ y) & 1 ? 0xF0 : 0x10));
        }
    return image;
}

using TDraw = std::function<void(const RPageImage*, std::int32_t id)>;

// Draws with the page place when there is one, else with the texture id.
template <class F>
TDraw either(F f)
{
    return [f](const RPageImage* place, std::int32_t id) {
        if (place)
            f(*place);
        else
            f(id);
    };
}

class GLTexturePages : public testing_support::CGLFrameTest {
protected:
    // The window's pixels of the rectangle, row by row.
    static std::vector<std::uint32_t> read(int x, int y, int w, int h)
    {
        std::vector<std::uint32_t> out;
        const auto bitmap = GR_D3D_SCREENSHOT_PART(x, y, w, h);
        if (!bitmap) return out;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) out.push_back(bitmap->rgbAt(i, j));
        return out;
    }
};

}  // namespace

TEST_F(GLTexturePages, ImagesDrawTheirOwnTexturesPixels)
{
    // Images side by side on the page, of sizes that are powers of two and sizes that are
    // enlarged to them.
    const std::vector<std::pair<int, int>> sizes = {{16, 16}, {12, 10}, {5, 3}, {32, 8}, {1, 1}, {20, 20}};
    std::vector<common::CBitmap32> images;
    std::vector<std::int32_t> ids;
    std::vector<RPageImage> places(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        images.push_back(patterned(sizes[i].first, sizes[i].second, std::uint32_t(i)));
        ids.push_back(GR_TEXTURE_CREATE_DIRECT(&images.back()));
        ASSERT_GE(ids.back(), 0);
        ASSERT_TRUE(GR_TEXTURE_PAGE_PLACE(images.back(), places[i]));
    }
    ASSERT_EQ(GR_TEXTURE_PAGES_COUNT(), 1);

    // Parts lie inside every image but the 1 x 1 one (a part past the edge repeats the
    // edge, which only an image's own texture does: sprites draw those from it).
    struct Case {
        const char* what;
        bool smooth;
        TDraw draw;
        bool part = false;
    };
    const Case cases[] = {
        {"as it is", false, either([](const auto& t) { GR_TEXTURE_DRAW_SIMPLE(t, 100, 100); })},
        {"scaled", false, either([](const auto& t) { GR_TEXTURE_DRAW(t, 0, 0, 100, 100, 3, 3, 0, 0xFFFFFF, 1); })},
        {"scaled smooth", true, either([](const auto& t) { GR_TEXTURE_DRAW(t, 2, 1, 100.3, 100.7, 2.5, 1.5, 0, 0xFFFFFF, 1); })},
        {"shrunk smooth", true, either([](const auto& t) { GR_TEXTURE_DRAW(t, 0, 0, 100.25, 100.25, 0.5, 0.75, 0, 0xFFFFFF, 1); })},
        {"mirrored", true, either([](const auto& t) { GR_TEXTURE_DRAW(t, 0, 0, 150, 150, -2, -3, 0, 0x80FFFF, 0.7); })},
        {"turned smooth", true, either([](const auto& t) { GR_TEXTURE_DRAW(t, 3, 2, 120, 120, 2, 2, 0.5, 0xFFFFFF, 1); })},
        {"turned", false, either([](const auto& t) { GR_TEXTURE_DRAW(t, 0, 0, 120, 120, 3, 2, -1.1, 0xFFFFFF, 1); })},
        {"a part", true, either([](const auto& t) { GR_TEXTURE_DRAW_PART(t, 1, 0, 3, 2, 100, 100, 4, 5, 0, 0xFFFFFF, 1); }), true},
        {"a part in colours", true, either([](const auto& t) {
             GR_TEXTURE_DRAW_PART_COLOR(t, 0, 1, 4, 2, 100, 100, 3, 3, 0.3, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 1);
         }),
         true},
        {"tiled", true, either([](const auto& t) {
             GR_TEXTURE_DRAW_TILED(t, 0, 0, 103, 101, 1.5, 1.5, true, true, 100, 100, 90, 70, 0xFFFFFF, 1);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GR_D3D_SET_TEXTURE_INTERPOLATION(c.smooth);
        for (std::size_t i = 0; i < images.size(); ++i) {
            if (c.part && sizes[i].first < 4) continue;
            SCOPED_TRACE(std::to_string(sizes[i].first) + "x" + std::to_string(sizes[i].second));
            GR_DRAW_CLEAR(0x303030);
            c.draw(nullptr, ids[i]);
            const std::vector<std::uint32_t> own = read(40, 40, 200, 200);
            GR_DRAW_CLEAR(0x303030);
            c.draw(&places[i], -1);
            const std::vector<std::uint32_t> paged = read(40, 40, 200, 200);
            ASSERT_EQ(paged.size(), own.size());
            std::size_t differing = 0, drawn = 0;
            for (std::size_t k = 0; k < own.size(); ++k) {
                differing += own[k] != paged[k];
                drawn += own[k] != 0x303030;
            }
            EXPECT_EQ(differing, 0u);
            EXPECT_GT(drawn, 0u);
        }
    }
    GR_D3D_SET_TEXTURE_INTERPOLATION(false);
    for (std::size_t i = 0; i < images.size(); ++i) {
        GR_TEXTURE_PAGE_FREE(places[i]);
        GR_TEXTURE_FREE(ids[i]);
    }
}
