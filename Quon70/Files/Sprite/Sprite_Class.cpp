// Sprite_Class.cpp: the sprite record, bounding box, collision masks, page places and
// textures.
#include "Sprite/Sprite_Class.h"

#include <algorithm>

#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Texture.h"
#include "SDL/SDL_Logger.h"
#include "Sprite/Sprite_Record.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"

namespace quon {

// Manages what a sprite owns: its images, and the box, masks, page places and textures derived
// from them. Filling a sprite starts from CLEAR, stores the fields and images, then rebuilds the
// derived data. Textures need a graphics device, so loading a record makes only masks and leaves
// textures to INITTEXTURE, which in turn leaves most uploads to GETTEXTURE. Box and masks are read
// from the images, so they have to be rebuilt after the images or the options change.
CSprite::~CSprite() { FREETEXTURE(); }

void CSprite::CLEAR()
{
    // Must come before I_TEX is cleared, since the ids in it are what gets freed.
    FREETEXTURE();
    I_TEX.clear();
    I_BITMAPS.clear();
    FREEMASK();
    I_BBOX = TRect{};
    I_NUMB = 0;
    I_W = 1;
    I_H = 1;
    I_TRANSP = true;
    I_SMOOTH = false;
    I_PRELOAD = true;
    I_BBOXMODE = BBOX_AUTOMATIC;
    I_COLCHECK = true;
    I_XORIG = 0;
    I_YORIG = 0;
}

bool CSprite::LOADFROMSTREAM(common::CStream& str)
{
    CLEAR();
    common::RSpriteRecord record;
    if (!common::readGameRecord(str, record)) return false;
    fromRecord(std::move(record));
    return true;
}

void CSprite::fromRecord(common::RSpriteRecord&& record)
{
    CLEAR();
    I_W = record.width;
    I_H = record.height;
    // The box is taken as stored in the record and not computed from the images; only the masks
    // are made here.
    I_BBOX = record.box;
    I_TRANSP = record.transparent;
    I_SMOOTH = record.smooth;
    I_PRELOAD = record.preload;
    I_BBOXMODE = record.boxMode;
    I_COLCHECK = record.precise;
    I_XORIG = record.xOrigin;
    I_YORIG = record.yOrigin;
    I_NUMB = static_cast<std::int32_t>(record.images.size());
    I_BITMAPS = std::move(record.images);
    CREATEMASK();
}

void CSprite::ASSIGN(const CSprite& spr)
{
    // Without this, CLEAR would empty the very images about to be copied.
    if (&spr == this) return;
    CLEAR();
    I_W = spr.I_W;
    I_H = spr.I_H;
    I_BBOX = spr.I_BBOX;
    I_TRANSP = spr.I_TRANSP;
    I_SMOOTH = spr.I_SMOOTH;
    I_PRELOAD = spr.I_PRELOAD;
    I_BBOXMODE = spr.I_BBOXMODE;
    I_COLCHECK = spr.I_COLCHECK;
    I_XORIG = spr.I_XORIG;
    I_YORIG = spr.I_YORIG;
    I_NUMB = spr.I_NUMB;
    I_BITMAPS = spr.I_BITMAPS;
    // The texture ids are not copied: CLEAR emptied I_TEX, so the copy gets textures of its own
    // and the two sprites never free each other's.
    INITTEXTURE();
    CREATEMASK();
}

void CSprite::COMPUTEBOUNDINGBOX()
{
    if (I_BBOXMODE == BBOX_MANUAL) return;
    if (I_BBOXMODE == BBOX_FULL || !I_TRANSP) {
        I_BBOX = TRect{0, 0, I_W - 1, I_H - 1};
        return;
    }
    if (I_NUMB == 0) {
        I_BBOX = TRect{};
        return;
    }
    // Starts inside out so that the first image's box replaces it. For 32 x 32 images with boxes
    // (4, 6, 20, 25) and (10, 2, 28, 12), (31, 31, 0, 0) becomes (4, 6, 20, 25) and then (4, 2,
    // 28, 25).
    TRect box{I_W - 1, I_H - 1, 0, 0};
    for (const common::CBitmap32& image : I_BITMAPS) {
        const TRect b = image.BOUNDINGBOX();
        box.left = std::min(box.left, b.left);
        box.top = std::min(box.top, b.top);
        box.right = std::max(box.right, b.right);
        box.bottom = std::max(box.bottom, b.bottom);
    }
    I_BBOX = box;
}

void CSprite::SET_BOUNDINGBOX(const TRect& val)
{
    // In the other modes the box is derived from the size or the images, so a given one is
    // ignored.
    if (I_BBOXMODE == BBOX_MANUAL) I_BBOX = val;
}

void CSprite::SET_BOUNDINGBOXMODE(std::int32_t val)
{
    if (val < BBOX_AUTOMATIC || val > BBOX_MANUAL || val == I_BBOXMODE) return;
    I_BBOXMODE = val;
    COMPUTEBOUNDINGBOX();
}

void CSprite::SET_COLLISIONCHECKING(bool val)
{
    if (val == I_COLCHECK) return;
    I_COLCHECK = val;
    CREATEMASK();
}

void CSprite::CREATEMASK()
{
    FREEMASK();
    // Having no masks is a valid state, which the collision tests read as a sprite solid over its
    // whole area.
    if (!I_COLCHECK || !I_TRANSP || I_NUMB == 0) return;
    const std::size_t w = static_cast<std::size_t>(std::max(I_W, 0)), h = static_cast<std::size_t>(std::max(I_H, 0));
    I_COLMASK.assign(static_cast<std::size_t>(I_NUMB) * w * h, 0);
    for (std::size_t i = 0; i < I_BITMAPS.size(); ++i) {
        const std::uint32_t* words = I_BITMAPS[i].DATA();
        std::uint8_t* mask = I_COLMASK.data() + i * w * h;
        // Turns the row-by-row image into a column-by-column mask, where a pixel is solid when its
        // top byte, the alpha, is not 0. In a 4 x 3 image, pixel (2, 1) is read from word 1 * 4 +
        // 2 = 6 and written to byte 2 * 3 + 1 = 7. Each image must hold at least I_W * I_H words.
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x) mask[x * h + y] = (words[y * w + x] >> 24) != 0;
    }
    I_MASKCREATED = true;
}

void CSprite::FREEMASK()
{
    I_COLMASK.clear();
    I_COLMASK.shrink_to_fit();
    I_MASKCREATED = false;
}

// Without a renderer (before the window opens) the entries stay -1; the start-up's
// texture pass sets them. Only ids a game kept through a mode change are filled at once;
// the others wait for their first use, so the first room starts without making every
// image's texture and images never drawn cost no texture memory. Images are drawn from
// the texture pages, where they are placed as they are first drawn.
void CSprite::INITTEXTURE()
{
    freePages();
    // Ids kept through a mode change get their images back, as games store them; the
    // others are given up before any is made.
    std::vector<std::int32_t> ids(static_cast<std::size_t>(I_NUMB), -1);
    for (std::size_t i = 0; i < I_TEX.size(); ++i) {
        // The flag says whether this id still has an image to show; ids past the end, after the
        // sprite lost images, are passed with false.
        const std::int32_t id = GR_TEXTURE_RENEWABLE(I_TEX[i], i < ids.size() && i < I_BITMAPS.size());
        if (id >= 0) ids[i] = id;
    }
    I_TEX = std::move(ids);
    if (!GR_CONTEXT().hasDevice()) return;
    pageImages.resize(I_BITMAPS.size());
    for (std::size_t i = 0; i < I_BITMAPS.size(); ++i) {
        // An entry still negative here has no id to keep, so it is only marked; a kept id gets its
        // image at once.
        if (I_TEX[i] < 0)
            I_TEX[i] = SPRITE_TEXTURE_ON_USE;
        else
            makeTexture(i);
    }
}

const RPageImage* CSprite::paged(std::int32_t ind) const
{
    if (I_NUMB <= 0) return nullptr;
    const std::size_t i = static_cast<std::size_t>(wrap(ind));
    if (i >= pageImages.size() || i >= I_BITMAPS.size()) return nullptr;
    RPageImage& place = pageImages[i];
    // A place that is no longer current is renewed here, so a caller should ask again for each
    // draw and not hold on to the pointer.
    if (!GR_TEXTURE_PAGE_CURRENT(place) && !GR_TEXTURE_PAGE_PLACE(I_BITMAPS[i], place)) return nullptr;
    return place.page >= 0 ? &place : nullptr;
}

void CSprite::freePages()
{
    for (RPageImage& place : pageImages) GR_TEXTURE_PAGE_FREE(place);
    pageImages.clear();
}

void CSprite::makeTexture(std::size_t i) const
{
    // SPRITE_TEXTURE_ON_USE is negative too, so it is turned into the plain -1 that stands for no
    // id to keep.
    const std::int32_t kept = I_TEX[i] >= 0 ? I_TEX[i] : -1;
    I_TEX[i] = GR_TEXTURE_CREATE_DIRECT(&I_BITMAPS[i], kept);
    if (I_TEX[i] < 0) common::LOGWARNING("Could not load sprite", "CSprite.InitTexture");
    if (I_PRELOAD) GR_TEXTURE_PRELOAD(I_TEX[i]);
}

void CSprite::FREETEXTURE()
{
    freePages();
    for (std::int32_t& tex : I_TEX) {
        // The entries are reset even without a device, but the vector keeps its length; CLEAR is
        // what empties it.
        if (tex >= 0 && GR_CONTEXT().hasDevice()) GR_TEXTURE_FREE(tex);
        tex = -1;
    }
}

void CSprite::releaseTexture()
{
    if (!GR_CONTEXT().hasDevice()) return;
    // The ids stay in I_TEX, unlike in FREETEXTURE, because INITTEXTURE needs them to renew the
    // textures under the same numbers.
    for (std::int32_t tex : I_TEX) GR_TEXTURE_RELEASE(tex);
}

std::int32_t CSprite::GETTEXTURE(std::int32_t ind) const
{
    if (I_NUMB <= 0) return -1;
    const std::size_t i = static_cast<std::size_t>(wrap(ind));
    if (i >= I_TEX.size()) return -1;
    // Only the on-use mark starts an upload. An entry of -1 is returned as it is, so an image is
    // not tried again at every draw.
    if (I_TEX[i] == SPRITE_TEXTURE_ON_USE) {
        if (i >= I_BITMAPS.size() || !GR_CONTEXT().hasDevice()) return -1;
        makeTexture(i);
    }
    return I_TEX[i];
}

TRect CSprite::GETBOUNDINGBOXIMG(std::int32_t ind) const
{
    // The index is not wrapped here, unlike in GETTEXTURE: with 4 images, index 5 gives an empty
    // box, not that of image 1.
    if (ind < 0 || ind >= I_NUMB) return TRect{};
    return I_BITMAPS[static_cast<std::size_t>(ind)].BOUNDINGBOX();
}

std::unique_ptr<common::CBitmap> CSprite::GETBITMAP24(std::int32_t ind) const
{
    if (ind < 0 || ind >= I_NUMB) return nullptr;
    return I_BITMAPS[static_cast<std::size_t>(ind)].CREATEBITMAP24();
}

void CSprite::remake()
{
    // I_NUMB, the size and the images must already be final, as all three steps read them. A
    // manual box comes through unchanged.
    INITTEXTURE();
    COMPUTEBOUNDINGBOX();
    CREATEMASK();
}

}  // namespace quon
