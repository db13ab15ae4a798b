// Graphics_TexturePage.cpp: the texture pages: packing images into them, uploading each
// with its border, and giving them up.
#include "Graphics/Graphics_TexturePage.h"

#include <algorithm>
#include <cstring>

#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_SDL.h"

namespace quon {

bool CPagePacker::take(std::int32_t w, std::int32_t h, std::int32_t& x, std::int32_t& y)
{
    if (w < 1 || h < 1 || w > edge || h > edge) return false;
    // The lowest row that holds the rectangle; one far higher than it would leave much
    // empty above it, so a new row is opened instead while there is room for one.
    RShelf* best = nullptr;
    for (RShelf& s : shelves)
        if (s.height >= h && edge - s.used >= w && (!best || s.height < best->height)) best = &s;
    const bool roomBelow = bottom + h <= edge;
    if (best && best->height > h + h / 2 && roomBelow) best = nullptr;
    if (!best) {
        if (!roomBelow) return false;
        shelves.push_back({bottom, h, 0});
        bottom += h;
        best = &shelves.back();
    }
    x = best->used;
    y = best->y;
    best->used += w;
    return true;
}

void CPagePacker::clear()
{
    shelves.clear();
    bottom = 0;
}

namespace {

struct RPage {
    RTexture texture;
    CPagePacker packer;
    // Texels of the images placed and not freed, borders included, and their count.
    std::int64_t liveArea = 0;
    std::int32_t liveImages = 0;
};

std::vector<RPage> pages;
// Every page given up or forgotten makes the places made before stale; 0 is never
// current, so a place never made is stale too.
std::uint32_t generation = 1;
// The GL context the pages were made in.
std::uint32_t pagesContext = 0;
std::int32_t sideLimit = 0;

void forgetAll()
{
    pages.clear();
    ++generation;
}

// Pages made in a context that is gone name nothing of ours now.
void checkContext()
{
    if (!pages.empty() && pagesContext != GRAPHICS_CONTEXT_GENERATION()) forgetAll();
}

std::int32_t largestPowerOf2(std::int32_t n)
{
    std::int32_t p = 1;
    while (p <= n / 2) p <<= 1;
    return n < 1 ? 0 : p;
}

// A page's side: a power of two, so a page and an image's own texture map texels alike.
std::int32_t pageSide()
{
    std::int32_t side = sideLimit > 0 ? std::min(sideLimit, GR_TEXTURE_PAGE_SIDE) : GR_TEXTURE_PAGE_SIDE;
    side = std::min(side, GR_CONTEXT().device().maxTextureSize());
    return largestPowerOf2(side);
}

bool makePage(std::int32_t side)
{
    CRenderContext& ctx = GR_CONTEXT();
    CGraphicsDevice& dev = ctx.device();
    RPage page;
    page.packer = CPagePacker(side);
    RTexture& t = page.texture;
    t.W = t.H = t.WT = t.HT = side;
    t.USED = true;
    t.context = GRAPHICS_CONTEXT_GENERATION();
    dev.getError();
    t.TEX = static_cast<std::int32_t>(dev.genTexture());
    ctx.bindTexture(gl::TEXTURE_2D, static_cast<unsigned>(t.TEX));
    dev.texImage(gl::TEXTURE_2D, gl::RGBA, side, side, gl::RGBA, nullptr);
    if (dev.getError() != gl::NO_ERROR) {
        ctx.bindTexture(gl::TEXTURE_2D, 0);
        dev.deleteTexture(static_cast<unsigned>(t.TEX));
        return false;
    }
    SETDEFAULTGLTEXPARAMS(gl::TEXTURE_2D);
    t.linearApplied = true;
    if (pages.empty()) pagesContext = t.context;
    pages.push_back(std::move(page));
    return true;
}

// The image as its own texture would hold it (bytes red, green, blue, alpha, enlarged to
// wt x ht), inside a border of copies of its edge texels, uploaded at (x, y) of the page,
// the border's corner.
bool upload(const RPage& page, const common::CBitmap32& image, std::int32_t x, std::int32_t y, std::int32_t wt,
            std::int32_t ht)
{
    const std::int32_t w = image.WIDTH(), h = image.HEIGHT();
    const std::vector<std::uint8_t> rgba = GR_TEXTURE_RGBA(image.DATA(), w, h);
    std::vector<std::uint8_t> enlarged;
    const std::uint8_t* texels = rgba.data();
    if (wt != w || ht != h) {
        enlarged.resize(std::size_t(wt) * ht * 4);
        GR_TEXTURE_ENLARGE(rgba.data(), w, h, w * 4, 4, wt, ht, enlarged.data());
        texels = enlarged.data();
    }
    constexpr std::int32_t b = GR_TEXTURE_PAGE_BORDER;
    const std::int32_t bw = wt + 2 * b, bh = ht + 2 * b;
    const std::size_t rowBytes = std::size_t(bw) * 4;
    std::vector<std::uint8_t> bordered(rowBytes * bh);
    for (std::int32_t row = 0; row < bh; ++row) {
        const std::int32_t from = std::clamp(row - b, 0, ht - 1);
        const std::uint8_t* in = texels + std::size_t(from) * wt * 4;
        std::uint8_t* out = bordered.data() + std::size_t(row) * rowBytes;
        for (std::int32_t k = 0; k < b; ++k) {
            std::memcpy(out + std::size_t(k) * 4, in, 4);
            std::memcpy(out + std::size_t(b + wt + k) * 4, in + std::size_t(wt - 1) * 4, 4);
        }
        std::memcpy(out + std::size_t(b) * 4, in, std::size_t(wt) * 4);
    }
    CRenderContext& ctx = GR_CONTEXT();
    ctx.bindTexture(gl::TEXTURE_2D, static_cast<unsigned>(page.texture.TEX));
    CGraphicsDevice& dev = ctx.device();
    dev.getError();
    dev.texSubImage(gl::TEXTURE_2D, x, y, bw, bh, gl::RGBA, bordered.data());
    return dev.getError() == gl::NO_ERROR;
}

}  // namespace

bool GR_TEXTURE_PAGE_CURRENT(const RPageImage& place)
{
    checkContext();
    return place.generation == generation;
}

bool GR_TEXTURE_PAGE_PLACE(const common::CBitmap32& image, RPageImage& place)
{
    GR_TEXTURE_PAGE_FREE(place);
    checkContext();
    if (!image.CREATED() || !GR_CONTEXT().hasDevice()) {
        place.page = GR_TEXTURE_PAGE_OWN;
        place.generation = generation;
        return false;
    }
    const std::int32_t w = image.WIDTH(), h = image.HEIGHT();
    const std::int32_t wt = GETPOWEROF2(w), ht = GETPOWEROF2(h);
    const std::int32_t bw = wt + 2 * GR_TEXTURE_PAGE_BORDER, bh = ht + 2 * GR_TEXTURE_PAGE_BORDER;
    // Larger images would fill most of a page each: they keep a texture of their own.
    const std::int32_t side = pageSide();
    std::int32_t index = -1, x = 0, y = 0;
    if (bw <= side / 2 && bh <= side / 2) {
        for (std::size_t i = 0; i < pages.size() && index < 0; ++i)
            if (pages[i].packer.take(bw, bh, x, y)) index = static_cast<std::int32_t>(i);
        if (index < 0) {
            // Images freed leave holes that are used again only once their page is empty;
            // when more than half of the pages is such holes, everything still drawn is
            // packed again from the start as it is next drawn.
            std::int64_t live = 0, total = 0;
            for (const RPage& p : pages) {
                live += p.liveArea;
                total += std::int64_t(p.packer.side()) * p.packer.side();
            }
            if (2 * live < total) GR_TEXTURE_PAGES_RELEASE();
            if (makePage(side) && pages.back().packer.take(bw, bh, x, y))
                index = static_cast<std::int32_t>(pages.size()) - 1;
        }
    }
    place.generation = generation;
    place.page = GR_TEXTURE_PAGE_OWN;
    if (index < 0 || !upload(pages[index], image, x, y, wt, ht)) return false;
    RPage& page = pages[index];
    page.liveArea += std::int64_t(bw) * bh;
    ++page.liveImages;
    place.page = index;
    place.x = x + GR_TEXTURE_PAGE_BORDER;
    place.y = y + GR_TEXTURE_PAGE_BORDER;
    place.wt = wt;
    place.ht = ht;
    place.w = w;
    place.h = h;
    return true;
}

void GR_TEXTURE_PAGE_FREE(RPageImage& place)
{
    if (place.generation == generation && place.page >= 0 && place.page < static_cast<std::int32_t>(pages.size())) {
        RPage& page = pages[place.page];
        page.liveArea -= std::int64_t(place.wt + 2 * GR_TEXTURE_PAGE_BORDER) * (place.ht + 2 * GR_TEXTURE_PAGE_BORDER);
        if (--page.liveImages == 0) {
            page.packer.clear();
            page.liveArea = 0;
        }
    }
    place = RPageImage{};
}

RTexture* GR_TEXTURE_PAGE_TEXTURE(const RPageImage& place)
{
    if (place.generation != generation || place.page < 0 || place.page >= static_cast<std::int32_t>(pages.size()))
        return nullptr;
    return &pages[place.page].texture;
}

void GR_TEXTURE_PAGES_RELEASE()
{
    if (!pages.empty() && pagesContext == GRAPHICS_CONTEXT_GENERATION() && GR_CONTEXT().hasDevice()) {
        CRenderContext& ctx = GR_CONTEXT();
        // Quads waiting to be drawn may sample a page.
        CGraphicsDevice& dev = ctx.device();
        for (const RPage& page : pages) {
            const auto name = static_cast<unsigned>(page.texture.TEX);
            if (ctx.boundTexture2D() == name) ctx.bindTexture(gl::TEXTURE_2D, 0);
            dev.deleteTexture(name);
        }
    }
    forgetAll();
}

void GR_TEXTURE_PAGES_INIT() { forgetAll(); }

std::int32_t GR_TEXTURE_PAGES_COUNT()
{
    checkContext();
    return static_cast<std::int32_t>(pages.size());
}

void GR_TEXTURE_PAGES_LIMIT(std::int32_t side) { sideLimit = std::max(side, 0); }

void GR_TEXTURE_PAGES_NOTE_BOUND_FILTER(unsigned name, bool linear)
{
    for (RPage& page : pages)
        if (static_cast<unsigned>(page.texture.TEX) == name) page.texture.linearApplied = linear;
}

}  // namespace quon
