// Background_Class.cpp: the editor's background: records, import, drawing and icon.
#include "Background/Background_Class.h"

#include <cmath>

#include "Graphics/Graphics_Bitmap32.h"

namespace vorge {

namespace {

// Loading takes versions kOldestVersion to kVersion, and saving writes kVersion. The tile fields
// are read for 543 exactly, so a higher kVersion also needs that test in readRecord widened.
constexpr std::int32_t kVersion = 543;
constexpr std::int32_t kOldestVersion = 400;

}  // namespace

void CBackground::CLEAR()
{
    CLEARIMAGES();
    TRANSP = false;
    I_SMOOTH = false;
    I_PRELOAD = false;
    TCOL = 0xFFFFFF;
    I_ISTILESET = false;
    I_TILEWIDTH = 16;
    I_TILEHEIGHT = 16;
    I_TILEXOFF = 0;
    I_TILEYOFF = 0;
    I_TILEHSEP = 0;
    I_TILEVSEP = 0;
}

// The picture in DDBITMAP is derived from BITMAP, so both go together. The settings stay, which
// lets LOADFROMFILE exchange the picture alone.
void CBackground::CLEARIMAGES()
{
    BITMAP.reset();
    DDBITMAP.reset();
    W = 0;
    H = 0;
}

void CBackground::ASSIGN(const CBackground& other)
{
    // Assigning to itself would drop the picture in CLEARIMAGES before it could be copied.
    if (&other == this) return;
    CLEARIMAGES();
    W = other.W;
    H = other.H;
    if (other.BITMAP) BITMAP = std::make_unique<CBitmap>(*other.BITMAP);
    // The same pixels give the same fingerprint, so the copy can be saved without packing again.
    kept = other.kept;
    TRANSP = other.TRANSP;
    I_SMOOTH = other.I_SMOOTH;
    I_PRELOAD = other.I_PRELOAD;
    TCOL = other.TCOL;
    I_ISTILESET = other.I_ISTILESET;
    I_TILEWIDTH = other.I_TILEWIDTH;
    I_TILEHEIGHT = other.I_TILEHEIGHT;
    I_TILEXOFF = other.I_TILEXOFF;
    I_TILEYOFF = other.I_TILEYOFF;
    I_TILEHSEP = other.I_TILEHSEP;
    I_TILEVSEP = other.I_TILEVSEP;
}

void CBackground::ASSIGNBITMAP(const CBitmap* bitmap)
{
    BITMAP.reset();
    DDBITMAP.reset();
    if (bitmap == nullptr || bitmap->bitsPerPixel() != 24) return;
    W = bitmap->width();
    H = bitmap->height();
    BITMAP = std::make_unique<CBitmap>(*bitmap);
    COMPUTETRANSPARENTCOLOR();
}

TBitmap24 CBackground::GETBITMAPDI() const
{
    return BITMAP ? std::make_unique<CBitmap>(*BITMAP) : nullptr;
}

TBitmap24 CBackground::GETBITMAPDD() const
{
    if (!BITMAP) return nullptr;
    TBitmap24 out = BITMAP24_CREATECOLOR(W, H, TCOL);
    BITMAP24_DRAW(*out, 0, 0, *BITMAP, TRANSP);
    return out;
}

// Has to follow each change of BITMAP; without a picture TCOL keeps its value.
void CBackground::COMPUTETRANSPARENTCOLOR()
{
    if (BITMAP) TCOL = common::COLOR_DD(BITMAP24_TRANSPARENTCOLOR(BITMAP.get()));
}

// Made at the first drawing and kept until CLEARIMAGES or ASSIGNBITMAP drops it. Needs a picture:
// without one GETBITMAPDD returns none and there is nothing to dereference, hence the BITMAP test
// at the head of each drawing method.
const CBitmap& CBackground::shown() const
{
    if (!DDBITMAP) DDBITMAP = GETBITMAPDD();
    return *DDBITMAP;
}

void CBackground::DRAW(CBitmap& canvas, std::int32_t x, std::int32_t y) const
{
    if (!BITMAP) return;
    BITMAP24_DRAW(canvas, x, y, shown(), TRANSP);
}

void CBackground::STRETCHDRAW(CBitmap& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const
{
    if (!BITMAP) return;
    BITMAP24_STRETCHDRAW(canvas, x, y, w, h, shown(), TRANSP);
}

void CBackground::DRAWPART(CBitmap& canvas, std::int32_t x, std::int32_t y, const common::TRect& r) const
{
    if (!BITMAP) return;
    // The transparent colour is the whole image's, even where R holds none of it.
    BITMAP24_DRAWPART(canvas, x, y, shown(), r, TRANSP);
}

void CBackground::DRAWTILED(CBitmap& canvas, std::int32_t x, std::int32_t y, bool htiled, bool vtiled, double xscale,
                            double yscale) const
{
    // Written as !(scale > 0) so that a NaN scale is turned away too.
    if (!BITMAP || W == 0 || H == 0 || !(xscale > 0) || !(yscale > 0)) return;
    // W = 33 at scale 0.5 gives 16.5, rounded to 16. The same whole number is both the drawn width
    // and the step, so neighbouring tiles neither overlap nor leave gaps.
    const double tileW = std::nearbyint(xscale * W), tileH = std::nearbyint(yscale * H);
    // A scale that rounds a tile to nothing would never step past the canvas.
    if (!(tileW >= 1) || !(tileH >= 1)) return;
    const int tw = static_cast<int>(std::min(tileW, 1e9)), th = static_cast<int>(std::min(tileH, 1e9));
    int x0 = x, y0 = y;
    if (htiled) {
        // The remainder has the sign of x, so a positive one goes back a tile to make the first
        // tile cover the left edge: tw = 32 turns x = 70 into 6 and then -26, while x = -10 stays
        // -10.
        x0 = x % tw;
        if (x0 > 0) x0 -= tw;
    }
    if (vtiled) {
        y0 = y % th;
        if (y0 > 0) y0 -= th;
    }
    const bool scaled = xscale != 1 || yscale != 1;
    for (std::int64_t i = x0; i < canvas.width(); i += tw) {
        for (std::int64_t j = y0; j < canvas.height(); j += th) {
            if (scaled)
                STRETCHDRAW(canvas, static_cast<int>(i), static_cast<int>(j), tw, th);
            else
                DRAW(canvas, static_cast<int>(i), static_cast<int>(j));
            if (!vtiled) break;
        }
        if (!htiled) break;
    }
}

bool CBackground::LOADFROMFILE(const std::string& fname)
{
    // Loaded aside first, so a file that cannot be read leaves the old picture in place.
    TBitmap24 image = BITMAP24_LOADFROMFILE(fname);
    if (!image) return false;
    CLEARIMAGES();
    BITMAP = std::move(image);
    W = BITMAP->width();
    H = BITMAP->height();
    COMPUTETRANSPARENTCOLOR();
    return true;
}

TBitmap24 CBackground::GETICON() const
{
    const TBitmap24 image = GETBITMAPDD();
    return BITMAP24_ICON(image.get(), TRANSP);
}

bool CBackground::LOADFROMSTREAM(common::CStream& str)
{
    // Older records lack some fields, which then keep these defaults; a failed read clears again
    // so that no half-read record remains.
    CLEAR();
    if (readRecord(str) && !str.failed()) return true;
    CLEAR();
    return false;
}

bool CBackground::readRecord(common::CStream& str)
{
    const std::int32_t version = str.READINTEGER();
    if (version < kOldestVersion || version > kVersion) return false;
    W = str.READINTEGER();
    H = str.READINTEGER();
    TRANSP = str.READBOOLEAN();
    if (version >= 542) {
        I_SMOOTH = str.READBOOLEAN();
        I_PRELOAD = str.READBOOLEAN();
    }
    // Read and dropped to reach the next field: version 400 has two such flags here, 401 to 540
    // one, 541 and later none.
    if (version == 400) str.READBOOLEAN();
    if (version < 541) str.READBOOLEAN();
    if (version == 543) {
        I_ISTILESET = str.READBOOLEAN();
        I_TILEWIDTH = str.READINTEGER();
        I_TILEHEIGHT = str.READINTEGER();
        I_TILEXOFF = str.READINTEGER();
        I_TILEYOFF = str.READINTEGER();
        I_TILEHSEP = str.READINTEGER();
        I_TILEVSEP = str.READINTEGER();
    }
    // A damaged size must not become a huge allocation.
    if (!BITMAP24_SIZEFITS(W, H, 1)) return false;
    if (str.READBOOLEAN()) {
        // An image promised and not there would leave a game record the runner refuses.
        BITMAP = BITMAP24_LOADKEPT(str, BITMAP24_BLOCKBYTES(W, H), kept);
        // So would an image of another size than the record says.
        if (!BITMAP || BITMAP->width() != W || BITMAP->height() != H) return false;
    }
    // The colour is not in the record, so it is taken from the picture just read.
    COMPUTETRANSPARENTCOLOR();
    return true;
}

bool CBackground::SAVETOSTREAM(common::CStream& str, bool forGame) const
{
    RPackScratch scratch;
    RPackedImage image;
    if (packCount(forGame) > 0) image = packImage(0, forGame, scratch);
    return savePacked(str, forGame, &image);
}

std::size_t CBackground::packCount(bool) const
{
    return BITMAP ? 1 : 0;
}

RPackedImage CBackground::packImage(std::size_t, bool forGame, RPackScratch& scratch) const
{
    if (forGame) {
        // Never kept: the game's picture is made from the image at each build.
        scratch.image.ASSIGNBITMAP24(BITMAP.get(), TRANSP, I_SMOOTH);
        // SCRATCH may hold an earlier picture's bytes. The result gets a vector of its own, so
        // SCRATCH is free for the next one.
        scratch.stream.clear();
        scratch.image.SAVETOSTREAM(scratch.stream, common::PACK_FAST);
        return {{{}, std::make_shared<const std::vector<std::uint8_t>>(scratch.stream.bytes())}, true};
    }
    // The fingerprint is taken from the current pixels, so a changed picture is packed anew
    // without a change flag to maintain.
    const RImagePrint print = BITMAP24_FINGERPRINT(*BITMAP);
    if (kept.bytes && kept.print == print) return {kept, false};
    return {{print, std::make_shared<const std::vector<std::uint8_t>>(BITMAP24_PACKBLOCK(BITMAP.get()))}, true};
}

// IMAGES has to come from packImage with the same forGame and the unchanged picture; it is read
// only when BITMAP is set.
bool CBackground::savePacked(common::CStream& str, bool forGame, const RPackedImage* images) const
{
    const auto writeImage = [&] {
        const std::vector<std::uint8_t>& bytes = *images[0].block.bytes;
        str.write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    };
    if (forGame) {
        // The game record's fields, as common::writeGameRecord writes them.
        str.WRITEINTEGER(common::BACKGROUND_RECORD_VERSION);
        str.WRITEINTEGER(W);
        str.WRITEINTEGER(H);
        str.WRITEBOOLEAN(TRANSP);
        str.WRITEBOOLEAN(I_SMOOTH);
        str.WRITEBOOLEAN(I_PRELOAD);
        str.WRITEBOOLEAN(BITMAP != nullptr);
        // This branch returns before KEPT is set, so the game's bytes never become the block the
        // editor's record reuses.
        if (BITMAP) writeImage();
        return true;
    }
    // The order must match what readRecord takes for version 543.
    str.WRITEINTEGER(kVersion);
    str.WRITEINTEGER(W);
    str.WRITEINTEGER(H);
    str.WRITEBOOLEAN(TRANSP);
    str.WRITEBOOLEAN(I_SMOOTH);
    str.WRITEBOOLEAN(I_PRELOAD);
    str.WRITEBOOLEAN(I_ISTILESET);
    for (const std::int32_t v : {I_TILEWIDTH, I_TILEHEIGHT, I_TILEXOFF, I_TILEYOFF, I_TILEHSEP, I_TILEVSEP})
        str.WRITEINTEGER(v);
    str.WRITEBOOLEAN(BITMAP != nullptr);
    if (!BITMAP) return true;
    writeImage();
    // What was written is what the next save may write again.
    kept = images[0].block;
    if (images[0].fresh) ++packedBlocks;
    return true;
}

common::RBackgroundRecord CBackground::gameRecord() const
{
    common::RBackgroundRecord record{
        .width = W, .height = H, .transparent = TRANSP, .smooth = I_SMOOTH, .preload = I_PRELOAD, .image = {}};
    // Given the same picture, TRANSP and I_SMOOTH as packImage passes for a game; the two have to
    // change together.
    if (BITMAP) record.image = common::CBitmap32::CREATEFROMBITMAP24(BITMAP.get(), TRANSP, I_SMOOTH);
    return record;
}

}  // namespace vorge
