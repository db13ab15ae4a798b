// Sprite_Class.cpp: the editor's sprite: records, import, bounding box, drawing and icon.
#include "Sprite/Sprite_Class.h"

#include <algorithm>
#include <filesystem>

#include "Graphics/Graphics_Bitmap32.h"
#include "Support/Support_Dialog.h"

namespace vorge {

namespace {

constexpr std::int32_t kVersion = 542;
constexpr std::int32_t kOldestVersion = 400;
// A sub-image block takes at least its marker and the compressed block's size.
constexpr std::int64_t kMinImageBytes = 8;

}  // namespace

// CLEARIMAGES runs while the old BBOXMODE still holds and would spare a manual box, so BBOX is
// emptied again here after the mode is reset.
void CSprite::CLEAR()
{
    CLEARIMAGES();
    BBOXMODE = BBOX_AUTOMATIC;
    BBOX = common::TRect{};
    XORIG = 0;
    YORIG = 0;
    COLCHECK = true;
    TRANSP = true;
    I_SMOOTH = false;
    I_PRELOAD = true;
    TCOL = 0xFFFFFF;
}

// The entries in kept stay behind on purpose of no harm to the images: a block is used again only
// when its fingerprint matches, so one left from a dropped image is simply not found.
void CSprite::CLEARIMAGES()
{
    BITMAPS.clear();
    DDBITMAP.reset();
    NUMB = 0;
    W = 32;
    H = 32;
    // A manual box outlives a change of images; the other modes compute theirs anew.
    if (BBOXMODE != BBOX_MANUAL) BBOX = common::TRect{};
}

void CSprite::ADDBITMAP(const CBitmap* bitmap)
{
    if (bitmap == nullptr || bitmap->bitsPerPixel() != 24) {
        common::SHOWMESSAGE("Internal Error:Adding bitmap that is not 24 bits", common::TDialogKind::Error);
        return;
    }
    // The first image sets the sprite's size. DDBITMAP needs no reset when more are added, as it
    // shows image 0 only.
    if (NUMB == 0) {
        W = bitmap->width();
        H = bitmap->height();
    }
    BITMAPS.push_back(*bitmap);
    NUMB = static_cast<std::int32_t>(BITMAPS.size());
    COMPUTETRANSPARENTCOLOR();
    COMPUTEBOUNDINGBOX();
}

void CSprite::ASSIGN(const CSprite& other)
{
    // Without this test CLEAR would empty the source along with the target.
    if (&other == this) return;
    // This also drops DDBITMAP, which is not copied but built again at the next DRAW.
    CLEAR();
    NUMB = other.NUMB;
    BBOX = other.BBOX;
    W = other.W;
    H = other.H;
    TRANSP = other.TRANSP;
    I_SMOOTH = other.I_SMOOTH;
    I_PRELOAD = other.I_PRELOAD;
    TCOL = other.TCOL;
    BBOXMODE = other.BBOXMODE;
    COLCHECK = other.COLCHECK;
    XORIG = other.XORIG;
    YORIG = other.YORIG;
    BITMAPS = other.BITMAPS;
    // The blocks are held by shared pointers, so both sprites share the packed bytes.
    kept = other.kept;
}

// Gives the caller its own copy of the stored pixels, or null when i is out of range.
TBitmap24 CSprite::GETBITMAPDI(std::int32_t i) const
{
    if (i < 0 || i >= NUMB) return nullptr;
    return std::make_unique<CBitmap>(BITMAPS[i]);
}

// Unlike GETBITMAPDI, this draws the image over a W x H canvas filled with TCOL, by the
// transparency flag.
TBitmap24 CSprite::GETBITMAPDD(std::int32_t i) const
{
    if (i < 0 || i >= NUMB) return nullptr;
    TBitmap24 out = BITMAP24_CREATECOLOR(W, H, TCOL);
    BITMAP24_DRAW(*out, 0, 0, BITMAPS[i], TRANSP);
    return out;
}

void CSprite::DRAW(CBitmap& canvas, std::int32_t x, std::int32_t y) const
{
    if (NUMB == 0) return;
    // The display copy is made at the first draw and lasts until CLEARIMAGES or SETTRANSPARENT
    // resets it, so code that changes image 0 or TCOL in another way must reset it too.
    if (!DDBITMAP) DDBITMAP = GETBITMAPDD(0);
    // The origin lands on (x, y): with XORIG 16, a draw at x 100 starts at 84.
    BITMAP24_DRAW(canvas, x - XORIG, y - YORIG, *DDBITMAP, TRANSP);
}

void CSprite::SETTRANSPARENT(bool transparent)
{
    TRANSP = transparent;
    // The display copy is drawn by the flag.
    DDBITMAP.reset();
    // An automatic box depends on the flag, as an opaque sprite takes the full image.
    COMPUTEBOUNDINGBOX();
}

void CSprite::COMPUTETRANSPARENTCOLOR()
{
    // Image 0 alone decides the colour for the whole sprite.
    TCOL = NUMB > 0 ? common::COLOR_DD(BITMAP24_TRANSPARENTCOLOR(&BITMAPS[0])) : 0;
}

void CSprite::COMPUTEBOUNDINGBOX()
{
    if (BBOXMODE == BBOX_MANUAL) return;
    if (BBOXMODE == BBOX_FULL || !TRANSP) {
        // Right and bottom are inclusive: a 32 x 32 sprite gets 0, 0, 31, 31.
        BBOX = common::TRect{0, 0, W - 1, H - 1};
        return;
    }
    if (NUMB == 0) {
        BBOX = common::TRect{};
        return;
    }
    // Starts inside out so that the images' boxes replace it. In a 32 x 32 sprite, left 4 to right
    // 20 and left 2 to right 18 join to left 2, right 20.
    BBOX = common::TRect{W - 1, H - 1, 0, 0};
    for (const CBitmap& image : BITMAPS) {
        const common::TRect box = BITMAP24_BOUNDINGBOX(&image);
        BBOX.left = std::min(BBOX.left, box.left);
        BBOX.top = std::min(BBOX.top, box.top);
        BBOX.right = std::max(BBOX.right, box.right);
        BBOX.bottom = std::max(BBOX.bottom, box.bottom);
    }
}

bool CSprite::LOADFROMFILE(const std::string& fname)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(fname, error)) return false;
    if (BITMAP24_ISGIFNAME(fname)) return LOADGIFFROMFILE(fname);
    // The picture is loaded before CLEARIMAGES, so a file that cannot be read leaves the sprite as
    // it was.
    const TBitmap24 image = BITMAP24_LOADFROMFILE(fname);
    if (!image) return false;
    CLEARIMAGES();
    W = image->width();
    H = image->height();
    BITMAPS.push_back(std::move(*image));
    NUMB = 1;
    COMPUTETRANSPARENTCOLOR();
    COMPUTEBOUNDINGBOX();
    return true;
}

bool CSprite::LOADGIFFROMFILE(const std::string& fname)
{
    // Frames are read into a local list first, so a failure leaves the old images in place.
    std::vector<CBitmap> frames;
    if (!BITMAP24_LOADGIFFROMFILE(fname, frames)) return false;
    CLEARIMAGES();
    // The size must be taken before the frames are moved away; this relies on success bringing at
    // least one frame.
    W = frames[0].width();
    H = frames[0].height();
    BITMAPS = std::move(frames);
    NUMB = static_cast<std::int32_t>(BITMAPS.size());
    COMPUTETRANSPARENTCOLOR();
    COMPUTEBOUNDINGBOX();
    return true;
}

TBitmap24 CSprite::GETICON() const
{
    const TBitmap24 shown = GETBITMAPDD(0);
    return BITMAP24_ICON(shown.get(), TRANSP);
}

bool CSprite::LOADFROMSTREAM(common::CStream& str)
{
    CLEAR();
    // readRecord can stop halfway with some fields and images already set, so each failure ends in
    // a second CLEAR.
    if (readRecord(str) && !str.failed()) return true;
    CLEAR();
    return false;
}

bool CSprite::readRecord(common::CStream& str)
{
    const std::int32_t version = str.READINTEGER();
    if (version < kOldestVersion || version > kVersion) return false;
    W = str.READINTEGER();
    H = str.READINTEGER();
    // The sides are stored as left, right, bottom, top, not in the order of TRect; savePacked
    // writes them the same way.
    BBOX.left = str.READINTEGER();
    BBOX.right = str.READINTEGER();
    BBOX.bottom = str.READINTEGER();
    BBOX.top = str.READINTEGER();
    TRANSP = str.READBOOLEAN();
    // Older records lack these two flags and keep the values CLEAR gave them: smoothing off,
    // preloading on.
    if (version == 542) {
        I_SMOOTH = str.READBOOLEAN();
        I_PRELOAD = str.READBOOLEAN();
    }
    BBOXMODE = str.READINTEGER();
    COLCHECK = str.READBOOLEAN();
    // Old flags are read only to keep the stream in step: version 400 has two to skip, versions
    // above it up to 540 have one, later ones none.
    if (version == 400) str.READBOOLEAN();
    if (version <= 540) str.READBOOLEAN();
    XORIG = str.READINTEGER();
    YORIG = str.READINTEGER();
    const std::int32_t count = str.readCount(kMinImageBytes);
    // A damaged size or count must not become a huge allocation: the images together
    // stay within what one picture may take.
    if (!BITMAP24_SIZEFITS(W, H, count)) return false;
    const std::int64_t most = BITMAP24_BLOCKBYTES(W, H);
    BITMAPS.reserve(count);
    // One slot for each image, filled with its packed block as it is read, so the next project
    // save can write unchanged images without compressing them again.
    kept.assign(static_cast<std::size_t>(count), {});
    for (std::int32_t i = 0; i < count; ++i) {
        // Everything that uses a sprite relies on W x H sub-images.
        TBitmap24 image = BITMAP24_LOADKEPT(str, most, kept[static_cast<std::size_t>(i)]);
        if (!image || image->width() != W || image->height() != H) return false;
        BITMAPS.push_back(std::move(*image));
    }
    NUMB = count;
    // The colour is not in the record and must be derived from image 0, whereas the box was read
    // and stands as stored.
    COMPUTETRANSPARENTCOLOR();
    return true;
}

bool CSprite::SAVETOSTREAM(common::CStream& str, bool forGame) const
{
    RPackScratch scratch;
    std::vector<RPackedImage> images(packCount(forGame));
    // One scratch serves all images in turn, which works because packImage copies its result out.
    for (std::size_t i = 0; i < images.size(); ++i) images[i] = packImage(i, forGame, scratch);
    return savePacked(str, forGame, images.data());
}

std::size_t CSprite::packCount(bool) const
{
    return BITMAPS.size();
}

// Looks first in the image's own slot, then in all others. The pointer leads into kept, so it
// holds only until that list changes.
const RKeptBlock* CSprite::keptFor(std::size_t i, const RImagePrint& print) const
{
    if (i < kept.size() && kept[i].bytes && kept[i].print == print) return &kept[i];
    // Images moved by the sprite editor keep their blocks too.
    for (const RKeptBlock& block : kept)
        if (block.bytes && block.print == print) return &block;
    return nullptr;
}

RPackedImage CSprite::packImage(std::size_t i, bool forGame, RPackScratch& scratch) const
{
    const CBitmap& image = BITMAPS[i];
    if (forGame) {
        // Never kept: the game's pictures are made from the images at each build.
        scratch.image.ASSIGNBITMAP24(&image, TRANSP, I_SMOOTH);
        scratch.stream.clear();
        common::writeGameRecordImage(scratch.stream, scratch.image);
        return {{{}, std::make_shared<const std::vector<std::uint8_t>>(scratch.stream.bytes())}, true};
    }
    const RImagePrint print = BITMAP24_FINGERPRINT(image);
    // An unchanged image reuses its block and is marked as not fresh; an edited one has another
    // fingerprint and is compressed below.
    if (const RKeptBlock* block = keptFor(i, print)) return {*block, false};
    return {{print, std::make_shared<const std::vector<std::uint8_t>>(BITMAP24_PACKBLOCK(&image))}, true};
}

// IMAGES must hold one block for each bitmap, in the same order and packed with the same forGame.
bool CSprite::savePacked(common::CStream& str, bool forGame, const RPackedImage* images) const
{
    const auto writeImages = [&] {
        for (std::size_t i = 0; i < BITMAPS.size(); ++i) {
            const std::vector<std::uint8_t>& bytes = *images[i].block.bytes;
            str.write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        }
    };
    if (forGame) {
        common::writeGameRecordHead(str, gameRecordHead(), static_cast<std::int32_t>(BITMAPS.size()));
        writeImages();
        // Returns before kept is updated, since game blocks have another format and must not reach
        // a project record.
        return true;
    }
    str.WRITEINTEGER(kVersion);
    for (const std::int32_t v : {W, H, BBOX.left, BBOX.right, BBOX.bottom, BBOX.top}) str.WRITEINTEGER(v);
    str.WRITEBOOLEAN(TRANSP);
    str.WRITEBOOLEAN(I_SMOOTH);
    str.WRITEBOOLEAN(I_PRELOAD);
    str.WRITEINTEGER(BBOXMODE);
    str.WRITEBOOLEAN(COLCHECK);
    str.WRITEINTEGER(XORIG);
    str.WRITEINTEGER(YORIG);
    str.WRITEINTEGER(NUMB);
    writeImages();
    // What was written is what the next save may write again.
    kept.resize(BITMAPS.size());
    // Only newly compressed blocks are counted: saving three images with one edited adds 1 to
    // packedBlocks.
    for (std::size_t i = 0; i < BITMAPS.size(); ++i) {
        kept[i] = images[i].block;
        if (images[i].fresh) ++packedBlocks;
    }
    return true;
}

// Converts all images in memory at once, while packImage does one at a time.
common::RSpriteRecord CSprite::gameRecord() const
{
    common::RSpriteRecord record = gameRecordHead();
    record.images.reserve(BITMAPS.size());
    for (const CBitmap& image : BITMAPS)
        record.images.push_back(common::CBitmap32::CREATEFROMBITMAP24(&image, TRANSP, I_SMOOTH));
    return record;
}

// The image list stays empty here: savePacked gives the count separately and gameRecord fills the
// list itself.
common::RSpriteRecord CSprite::gameRecordHead() const
{
    return common::RSpriteRecord{.width = W,
                                 .height = H,
                                 .box = BBOX,
                                 .transparent = TRANSP,
                                 .smooth = I_SMOOTH,
                                 .preload = I_PRELOAD,
                                 .boxMode = BBOXMODE,
                                 .precise = COLCHECK,
                                 .xOrigin = XORIG,
                                 .yOrigin = YORIG,
                                 .images = {}};
}

}  // namespace vorge
