// Graphics_TexturePage.h: texture pages. Sprite images are packed side by side into a few
// large textures, so that consecutive quads of many images sample one texture and go out
// in one draw call. Each image fills the texels its own texture would have (its
// power-of-two size, enlarged the same way) inside a border of copies of its edge texels,
// so smoothing samples what clamping at its own texture's edge would give.
#pragma once
#include <cstdint>
#include <vector>

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Texture.h"

namespace quon {

// The side of a page where the driver allows it.
inline constexpr std::int32_t GR_TEXTURE_PAGE_SIDE = 1024;
// The border around each image, in texels.
inline constexpr std::int32_t GR_TEXTURE_PAGE_BORDER = 1;

// Rows of rectangles in a square, each row as high as the first rectangle that opened it;
// no GL. Rectangles are taken, never given back one by one: a page whose images are all
// freed starts empty again.
class CPagePacker {
public:
    explicit CPagePacker(std::int32_t side = 0) : edge(side) {}
    std::int32_t side() const { return edge; }
    // Takes a free w x h rectangle and answers its top-left corner; false when none is left.
    bool take(std::int32_t w, std::int32_t h, std::int32_t& x, std::int32_t& y);
    void clear();

private:
    struct RShelf {
        std::int32_t y, height, used;
    };
    std::int32_t edge;
    std::int32_t bottom = 0;
    std::vector<RShelf> shelves;
};

// Where an image lies on the pages. Pages are given up on a mode change, or all at once to
// pack what is still used more tightly; every place made before is stale then, and the
// image is placed again when next drawn.
struct RPageImage {
    // The page, or GR_TEXTURE_PAGE_OWN when the image keeps a texture of its own; only
    // meaningful while generation is current.
    std::int32_t page = -1;
    // The image's first texel on the page (inside its border), and the texels it fills.
    std::int32_t x = 0, y = 0, wt = 0, ht = 0;
    // Its size in pixels.
    std::int32_t w = 0, h = 0;
    std::uint32_t generation = 0;
};
inline constexpr std::int32_t GR_TEXTURE_PAGE_OWN = -2;

// Whether an image of w x h pixels goes onto a page at all; larger ones keep a texture of
// their own.
bool GR_TEXTURE_PAGE_FITS(std::int32_t w, std::int32_t h);
// Whether PLACE still says where the image lies (on a page, or that it keeps its own
// texture) in the GL context drawing now.
bool GR_TEXTURE_PAGE_CURRENT(const RPageImage& place);
// Puts the image on a page and uploads it; PLACE says where. When it does not fit or the
// upload fails, PLACE says the image keeps its own texture and false is answered.
bool GR_TEXTURE_PAGE_PLACE(const common::CBitmap32& image, RPageImage& place);
// The image no longer needs its place; PLACE is then nowhere.
void GR_TEXTURE_PAGE_FREE(RPageImage& place);
// The texture of the page PLACE lies on, or null when it lies on none (stale included).
RTexture* GR_TEXTURE_PAGE_TEXTURE(const RPageImage& place);

// Gives every page up before a mode change (their GL textures deleted); images are placed
// again when next drawn.
void GR_TEXTURE_PAGES_RELEASE();
// Forgets every page without deleting its texture, as the texture table's start does.
void GR_TEXTURE_PAGES_INIT();
// The pages made so far.
std::int32_t GR_TEXTURE_PAGES_COUNT();
// Pages made from now on are no larger than SIDE (and than the driver allows); 0 puts
// back the usual side. For tests that need images on several pages.
void GR_TEXTURE_PAGES_LIMIT(std::int32_t side);
// The bound texture, when it is a page, now has the given filter.
void GR_TEXTURE_PAGES_NOTE_BOUND_FILTER(unsigned name, bool linear);

}  // namespace quon
