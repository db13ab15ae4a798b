// Support_Bitmap24.cpp: creation, conversion, the image block, the visible box and the
// canvas drawing of the editor's 24-bit images.
#include "Support/Support_Bitmap24.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "Support/Support_Dialog.h"

namespace vorge {

namespace {

constexpr std::int32_t kNoImage = -1;
constexpr std::int32_t kImage = 10;
constexpr TGraphicsColor kIconBackground = 0x004040;
constexpr int kIconSize = 16;
// The largest side a game image may have.
constexpr std::int32_t kMaxSide = 16384;

// A file header, the largest info header and a full palette come before the rows.
constexpr std::int64_t kBmpHeaderBytes = 14 + 124 + 256 * 4;

TRGB rgbOf(TGraphicsColor col) { return common::COLOR_COLORTORGB(col); }

TRGB keyOf(const CBitmap& image) { return BITMAP24_PIXEL(image, 0, image.height() - 1); }

// Copies the pixels of SOURCE's rectangle (sx, sy, w, h) to (x, y) of the canvas, both clipped.
void copyRect(CBitmap& canvas, int x, int y, const CBitmap& source, int sx, int sy, int w, int h, bool transparent)
{
    if (source.empty() || canvas.empty()) return;
    const TRGB key = keyOf(source);
    for (int j = 0; j < h; ++j) {
        const int dy = y + j, fy = sy + j;
        if (dy < 0 || dy >= canvas.height() || fy < 0 || fy >= source.height()) continue;
        for (int i = 0; i < w; ++i) {
            const int dx = x + i, fx = sx + i;
            if (dx < 0 || dx >= canvas.width() || fx < 0 || fx >= source.width()) continue;
            const TRGB rgb = BITMAP24_PIXEL(source, fx, fy);
            if (transparent && rgb == key) continue;
            BITMAP24_SETPIXEL(canvas, dx, dy, rgb);
        }
    }
}

// A channel of a picture pixel laid over the canvas colour by its alpha.
std::uint8_t blend(std::uint8_t over, std::uint8_t under, unsigned alpha)
{
    return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

}  // namespace

TBitmap24 BITMAP24_CREATE(std::int32_t w, std::int32_t h)
{
    return std::make_unique<CBitmap>(std::max(w, 1), std::max(h, 1), 24);
}

TBitmap24 BITMAP24_CREATECOLOR(std::int32_t w, std::int32_t h, TGraphicsColor col)
{
    TBitmap24 out = BITMAP24_CREATE(w, h);
    BITMAP24_FILLRECT(*out, 0, 0, out->width(), out->height(), col);
    return out;
}

TBitmap24 BITMAP24_CREATECOPY(const CBitmap* image)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_CreateCopy")) return nullptr;
    auto out = std::make_unique<CBitmap>(image->width(), image->height(), 24);
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) BITMAP24_SETPIXEL(*out, x, y, BITMAP24_PIXEL(*image, x, y));
    return out;
}

TBitmap24 BITMAP24_CONVERT(const common::RPicture& picture, bool transp)
{
    const CBitmap& source = picture.bitmap;
    TBitmap24 out = transp ? BITMAP24_CREATECOLOR(source.width(), source.height(), BITMAP24_BACKGROUND)
                           : BITMAP24_CREATE(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const std::uint32_t word = source.argbAt(x, y);
            const unsigned alpha = picture.hasAlpha ? word >> 24 : 255;
            const TRGB under = BITMAP24_PIXEL(*out, x, y);
            BITMAP24_SETPIXEL(*out, x, y,
                              TRGB{blend(std::uint8_t(word), under.B, alpha), blend(std::uint8_t(word >> 8), under.G, alpha),
                                   blend(std::uint8_t(word >> 16), under.R, alpha)});
        }
    return out;
}

TBitmap24 BITMAP24_LOADFROMFILE(const std::string& fname)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(fname, error)) return nullptr;
    common::RPicture picture;
    if (!common::PICTURE_LOADFROMFILE(fname, picture)) return nullptr;
    return BITMAP24_CONVERT(picture, true);
}

TGraphicsColor BITMAP24_TRANSPARENTCOLOR(const CBitmap* image)
{
    if (image == nullptr || image->empty()) return 0;
    return common::COLOR_RGBTOCOLOR(keyOf(*image));
}

bool ISVALIDBITMAP(const CBitmap* image, std::string_view name)
{
    if (image != nullptr && (image->bitsPerPixel() == 24 || image->bitsPerPixel() == 32)) return true;
    std::string text = "Internal error in " + std::string(name) + ".\r\n";
    if (image == nullptr) {
        text += "The Bitmap is nil!";
    } else {
        text += "This bitmap is not 24 bit!";
        std::cout << "aBitmap.pixel format = " << image->bitsPerPixel() << " bits" << std::endl;
    }
    common::SHOWMESSAGE(text, common::TDialogKind::Error);
    return false;
}

void BITMAP24_SAVETOSTREAM(const CBitmap* image, common::CStream& str)
{
    if (image == nullptr || image->empty()) {
        str.WRITEINTEGER(kNoImage);
        return;
    }
    str.WRITEINTEGER(kImage);
    // Project files keep 24 bits a pixel whatever the image holds.
    common::CStream file(image->bitsPerPixel() == 24 ? image->saveBMP() : BITMAP24_CREATECOPY(image)->saveBMP());
    str.WRITESTREAMC(file);
}

TBitmap24 BITMAP24_LOADFROMSTREAM(common::CStream& str, std::int64_t most)
{
    if (str.READINTEGER() == kNoImage) return nullptr;
    // A damaged block means no image, and a failed stream for the record around it.
    const std::unique_ptr<common::CStream> file = str.READSTREAMC(most);
    if (str.failed()) return nullptr;
    auto image = std::make_unique<CBitmap>();
    std::string error;
    if (!image->loadBMP(file->data(), file->bytes().size(), error) || image->empty()) return nullptr;
    if (image->bitsPerPixel() != 24) image = BITMAP24_CREATECOPY(image.get());
    return image;
}

std::int64_t BITMAP24_BLOCKBYTES(std::int32_t w, std::int32_t h)
{
    return kBmpHeaderBytes + std::int64_t(std::max(w, 0)) * std::max(h, 0) * 4;
}

bool BITMAP24_SIZEFITS(std::int32_t w, std::int32_t h, std::int64_t count)
{
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide || count < 0) return false;
    return std::int64_t(w) * h * 4 * count <= static_cast<std::int64_t>(common::PICTURE_MAX_BYTES);
}

common::TRect BITMAP24_BOUNDINGBOX(const CBitmap* image)
{
    if (image == nullptr || image->empty()) return {};
    const TRGB key = keyOf(*image);
    common::TRect box{image->width() - 1, image->height() - 1, 0, 0};
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            if (BITMAP24_PIXEL(*image, x, y) == key) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

void BITMAP24_DRAW(CBitmap& canvas, int x, int y, const CBitmap& image, bool transparent)
{
    copyRect(canvas, x, y, image, 0, 0, image.width(), image.height(), transparent);
}

void BITMAP24_DRAWPART(CBitmap& canvas, int x, int y, const CBitmap& image, const common::TRect& part,
                       bool transparent)
{
    copyRect(canvas, x, y, image, part.left, part.top, part.right - part.left, part.bottom - part.top, transparent);
}

void BITMAP24_STRETCHDRAW(CBitmap& canvas, int x, int y, int w, int h, const CBitmap& image, bool transparent)
{
    if (w < 1 || h < 1 || image.empty() || canvas.empty()) return;
    const TRGB key = keyOf(image);
    const int top = std::max(y, 0), bottom = static_cast<int>(std::min<std::int64_t>(std::int64_t(y) + h, canvas.height()));
    const int left = std::max(x, 0), right = static_cast<int>(std::min<std::int64_t>(std::int64_t(x) + w, canvas.width()));
    for (int dy = top; dy < bottom; ++dy) {
        const int sy = static_cast<int>((std::int64_t(dy) - y) * image.height() / h);
        for (int dx = left; dx < right; ++dx) {
            const int sx = static_cast<int>((std::int64_t(dx) - x) * image.width() / w);
            const TRGB rgb = BITMAP24_PIXEL(image, sx, sy);
            if (transparent && rgb == key) continue;
            BITMAP24_SETPIXEL(canvas, dx, dy, rgb);
        }
    }
}

void BITMAP24_FILLRECT(CBitmap& canvas, int left, int top, int right, int bottom, TGraphicsColor col)
{
    const TRGB rgb = rgbOf(col);
    for (int y = std::max(top, 0); y < std::min(bottom, canvas.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, canvas.width()); ++x) BITMAP24_SETPIXEL(canvas, x, y, rgb);
}

TBitmap24 BITMAP24_ICON(const CBitmap* image, bool transparent)
{
    const TGraphicsColor background = common::COLOR_DD(kIconBackground);
    TBitmap24 icon = BITMAP24_CREATECOLOR(kIconSize, kIconSize, background);
    if (image == nullptr || image->empty()) return icon;
    const int iw = image->width(), ih = image->height();
    int w = kIconSize, h = kIconSize;
    if (ih < iw)
        h = static_cast<int>(std::nearbyint(double(kIconSize) * ih / iw));
    else
        w = static_cast<int>(std::nearbyint(double(kIconSize) * iw / ih));
    const int half = kIconSize / 2;
    BITMAP24_STRETCHDRAW(*icon, half - w / 2, half - h / 2, 2 * (w / 2), 2 * (h / 2), *image, transparent);
    // The icon list takes the bottom-left pixel as the colour to leave out.
    BITMAP24_SETPIXEL(*icon, 0, kIconSize - 1, rgbOf(background));
    return icon;
}

}  // namespace vorge
