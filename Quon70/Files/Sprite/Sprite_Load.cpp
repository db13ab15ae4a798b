// Sprite_Load.cpp: sprites made and changed while a game runs: strips and GIF frames
// from picture files, images from platform bitmaps and from other sprites.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Graphics/Graphics_Picture.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Bitmap.h"

namespace quon {

namespace {

bool isGif(const std::string& fname)
{
    std::string ext = std::filesystem::path(fname).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".gif";
}

}  // namespace

// A sprite made anew: automatic box, the given flags and origin, then textures, box and
// masks.
void CSprite::takeOptions(bool precise, bool transp, bool smooth, bool preload, std::int32_t xo, std::int32_t yo)
{
    I_BBOXMODE = BBOX_AUTOMATIC;
    I_COLCHECK = precise;
    I_TRANSP = transp;
    I_SMOOTH = smooth;
    I_PRELOAD = preload;
    I_XORIG = xo;
    I_YORIG = yo;
    remake();
}

bool CSprite::LOADFROMFILE(const std::string& fname, std::int32_t imgnumb, bool precise, bool transp, bool smooth,
                           bool preload, std::int32_t xo, std::int32_t yo, bool usealpha)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(fname, error)) return false;
    const bool loaded = isGif(fname) ? LOADGIFFROMFILE(fname, transp, smooth)
                                     : LOADSTRIPFROMFILE(fname, imgnumb, transp, smooth, usealpha);
    if (!loaded) return false;
    takeOptions(precise, transp, smooth, preload, xo, yo);
    return true;
}

// A picture narrower than the count asked for would give images of no width: the load
// fails and the sprite stays as it was.
bool CSprite::LOADSTRIPFROMFILE(const std::string& fname, std::int32_t imgnumb, bool transp, bool smooth,
                                bool usealpha)
{
    common::RPicture picture;
    if (!common::PICTURE_LOADFROMFILE(fname, picture)) return false;
    const std::int32_t count = imgnumb <= 0 ? 1 : imgnumb;
    const std::int32_t width = picture.bitmap.width() / count;
    const std::int32_t height = picture.bitmap.height();
    if (width < 1) return false;
    const common::CBitmap32 whole = usealpha ? common::CBitmap32::CREATEFROMGRAPHICS(picture, false, false, true)
                                             : common::CBitmap32::CREATEFROMGRAPHICS(picture, transp, smooth, false);
    if (!whole.CREATED()) return false;
    std::vector<common::CBitmap32> images;
    images.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        images.push_back(common::CBitmap32::CREATEDUPLICATEPART(whole, width * i, 0, width, height));
    CLEAR();
    I_TRANSP = transp;
    I_SMOOTH = smooth;
    I_W = width;
    I_H = height;
    I_BITMAPS = std::move(images);
    I_NUMB = count;
    return true;
}

// Every frame composed on the logical screen over the mask colour; the frames then get
// their transparency and smoothing as a strip's picture does. Each frame becomes an image
// as it is made, so one composed canvas is held beside the images.
bool CSprite::LOADGIFFROMFILE(const std::string& fname, bool transp, bool smooth)
{
    std::vector<common::CBitmap32> images;
    std::int32_t width = 0, height = 0;
    const auto take = [&](int w, int h, const std::vector<std::uint32_t>& canvas) {
        common::CBitmap32 image(w, h);
        if (!image.CREATED()) return false;
        image.WORDS() = canvas;
        if (transp) {
            image.REMOVEBACKGROUND();
            if (smooth) image.SMOOTHEDGES();
        }
        images.push_back(std::move(image));
        width = w;
        height = h;
        return true;
    };
    if (!common::GIF_DECODEFILE(fname, common::BITMAP32_MASK_WORD, take)) return false;
    CLEAR();
    I_TRANSP = transp;
    I_SMOOTH = smooth;
    I_W = width;
    I_H = height;
    I_NUMB = static_cast<std::int32_t>(images.size());
    I_BITMAPS = std::move(images);
    return true;
}

void CSprite::CREATEFROMBITMAP(const common::CBitmap* bbb, bool precise, bool transp, bool smooth, bool preload,
                               std::int32_t xo, std::int32_t yo, bool usealpha)
{
    if (bbb == nullptr) return;
    common::CBitmap32 image = usealpha ? common::bitmap32WithAlpha(*bbb, transp, smooth)
                                       : common::CBitmap32::CREATEFROMBITMAP(bbb, transp, smooth);
    // A bitmap that gives no image (no pixels, or too large) changes nothing.
    if (!image.CREATED()) return;
    CLEAR();
    I_W = bbb->width();
    I_H = bbb->height();
    I_BITMAPS.push_back(std::move(image));
    I_NUMB = 1;
    takeOptions(precise, transp, smooth, preload, xo, yo);
}

void CSprite::ADDFROMBITMAP(const common::CBitmap* bbb, bool usealpha)
{
    if (bbb == nullptr) return;
    if (I_NUMB == 0) {
        I_W = bbb->width();
        I_H = bbb->height();
    }
    common::CBitmap32 image = usealpha ? common::bitmap32WithAlpha(*bbb, I_TRANSP, I_SMOOTH)
                                       : common::CBitmap32::CREATEFROMBITMAP(bbb, I_TRANSP, I_SMOOTH);
    if (!image.CREATED()) return;
    image.STRETCH(I_W, I_H);
    I_BITMAPS.push_back(std::move(image));
    ++I_NUMB;
    remake();
}

void CSprite::ADDFROMSPRITE(const CSprite& spr)
{
    const std::int32_t count = spr.I_NUMB;
    if (I_NUMB == 0) {
        I_W = spr.I_W;
        I_H = spr.I_H;
    }
    // Copied first: a sprite added to itself takes its count at the start.
    std::vector<common::CBitmap32> copies(spr.I_BITMAPS.begin(), spr.I_BITMAPS.begin() + count);
    for (common::CBitmap32& image : copies) {
        image.STRETCH(I_W, I_H);
        I_BITMAPS.push_back(std::move(image));
    }
    I_NUMB += count;
    remake();
}

void CSprite::SETALPHAFROMSPRITE(const CSprite& spr)
{
    if (spr.I_NUMB <= 0) return;
    for (std::size_t i = 0; i < I_BITMAPS.size(); ++i)
        I_BITMAPS[i].SETALPHAFROMBITMAP(spr.I_BITMAPS[i % static_cast<std::size_t>(spr.I_NUMB)]);
    INITTEXTURE();
}

}  // namespace quon
