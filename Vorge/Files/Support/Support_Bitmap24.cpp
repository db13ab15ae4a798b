// Support_Bitmap24.cpp: creation, conversion, the image block, the visible box and the
// canvas drawing of the editor's 24-bit images.
#include "Support/Support_Bitmap24.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "Graphics/Graphics_Bitmap32.h"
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

// Copies the pixels of SOURCE's rectangle (sx, sy, w, h) to (x, y) of the canvas, both
// clipped, a row at a time.
void copyRect(CBitmap& canvas, int x, int y, const CBitmap& source, int sx, int sy, int w, int h, bool transparent)
{
    if (source.empty() || canvas.empty() || w <= 0 || h <= 0) return;
    // Clip in 64 bits: far-away positions must not wrap around into the canvas.
    std::int64_t left = 0, top = 0, right = w, bottom = h;
    left = std::max({left, -std::int64_t(x), -std::int64_t(sx)});
    top = std::max({top, -std::int64_t(y), -std::int64_t(sy)});
    right = std::min({right, std::int64_t(canvas.width()) - x, std::int64_t(source.width()) - sx});
    bottom = std::min({bottom, std::int64_t(canvas.height()) - y, std::int64_t(source.height()) - sy});
    if (left >= right || top >= bottom) return;
    const int n = static_cast<int>(right - left);
    const int inStep = source.bytesPerPixel(), outStep = canvas.bytesPerPixel();
    const TRGB key = keyOf(source);
    for (std::int64_t j = top; j < bottom; ++j) {
        const std::uint8_t* in = source.row(static_cast<int>(sy + j)) + (sx + left) * inStep;
        std::uint8_t* out = canvas.row(static_cast<int>(y + j)) + (x + left) * outStep;
        if (!transparent && inStep == 3 && outStep == 3) {
            std::copy_n(in, std::size_t(n) * 3, out);
            continue;
        }
        for (int i = 0; i < n; ++i, in += inStep, out += outStep) {
            if (transparent && in[0] == key.B && in[1] == key.G && in[2] == key.R) continue;
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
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
    if (image->bitsPerPixel() == 24) return std::make_unique<CBitmap>(*image);
    auto out = std::make_unique<CBitmap>(image->width(), image->height(), 24);
    copyRect(*out, 0, 0, *image, 0, 0, image->width(), image->height(), false);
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

bool BITMAP24_ISGIFNAME(const std::string& fname)
{
    std::string ext = std::filesystem::path(fname).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".gif";
}

bool BITMAP24_LOADGIFFROMFILE(const std::string& fname, std::vector<CBitmap>& frames)
{
    // Frames are composed over the colour imported pictures are laid on, and each becomes
    // a 24-bit image as it is made: only one composed canvas is held at a time.
    std::vector<CBitmap> made;
    const auto take = [&made](int w, int h, const std::vector<std::uint32_t>& words) {
        CBitmap& image = made.emplace_back(w, h, 24);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* out = image.row(y);
            const std::uint32_t* in = words.data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x, out += 3) {
                out[0] = std::uint8_t(in[x]);
                out[1] = std::uint8_t(in[x] >> 8);
                out[2] = std::uint8_t(in[x] >> 16);
            }
        }
        return true;
    };
    if (!common::GIF_DECODEFILE(fname, common::BITMAP32_MASK_WORD, take)) return false;
    frames = std::move(made);
    return !frames.empty();
}

const CBitmap& BITMAP24_ROWS24(const CBitmap& image, TBitmap24& holder)
{
    if (image.bitsPerPixel() == 24) return image;
    holder = BITMAP24_CREATECOPY(&image);
    return *holder;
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

namespace {

// The second byte of the zlib header at the level project blocks are written with.
constexpr std::uint8_t kDefaultLevelFlags = 0x9C;

std::uint64_t mix(std::uint64_t v)
{
    v ^= v >> 31;
    v *= 0x7FB5D329728EA185ull;
    v ^= v >> 27;
    v *= 0x81DADEF4BC2DD44Dull;
    return v ^ (v >> 33);
}

}  // namespace

RImagePrint BITMAP24_FINGERPRINT(const CBitmap& image)
{
    // Two lanes of different odd multipliers over every 8 bytes, each step a bijection of
    // its state, then mixed with the length and the shape.
    std::uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
    const std::vector<std::uint8_t>& bytes = image.bytes();
    const std::uint8_t* p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        a = (a ^ v) * 0x9E3779B97F4A7C15ull;
        a ^= a >> 29;
        b = (b + v) * 0xC2B2AE3D27D4EB4Full;
        b ^= b >> 32;
    }
    std::uint64_t tail = 0;
    if (n > i) std::memcpy(&tail, p + i, n - i);
    const std::uint64_t shape = std::uint64_t(std::uint32_t(image.width())) << 32 ^
                                std::uint64_t(std::uint32_t(image.height())) << 8 ^ std::uint64_t(image.bitsPerPixel());
    return RImagePrint{mix(a ^ mix(tail ^ n)) ^ shape, mix(b ^ mix(tail + shape)) ^ n};
}

std::vector<std::uint8_t> BITMAP24_PACKBLOCK(const CBitmap* image)
{
    common::CStream block;
    BITMAP24_SAVETOSTREAM(image, block);
    // A copy of just its bytes: the stream keeps room for the worst the packing could give.
    return std::vector<std::uint8_t>(block.bytes());
}

TBitmap24 BITMAP24_LOADKEPT(common::CStream& str, std::int64_t most, RKeptBlock& kept)
{
    kept = {};
    // The images before this one are kept in the model and their blocks apart: a project
    // being loaded lets go of the file's bytes behind it.
    str.forget();
    const std::int64_t from = str.position();
    if (str.READINTEGER() == kNoImage) return nullptr;
    const std::unique_ptr<common::CStream> file = str.READSTREAMC(most);
    if (str.failed()) return nullptr;
    auto image = std::make_unique<CBitmap>();
    std::string error;
    if (!image->loadBMP(file->data(), file->bytes().size(), error) || image->empty()) return nullptr;
    if (image->bitsPerPixel() != 24) return BITMAP24_CREATECOPY(image.get());
    // Kept only when the save would write the same: the same BMP file, packed at the same
    // level, and the stream's bytes all in memory where they were read.
    const std::int64_t to = str.position();
    const std::vector<std::uint8_t>& in = str.bytes();
    if (static_cast<std::int64_t>(in.size()) != str.size() || to - from < 10 || in[from + 9] != kDefaultLevelFlags ||
        image->saveBMP() != file->bytes())
        return image;
    kept.print = BITMAP24_FINGERPRINT(*image);
    kept.bytes = std::make_shared<const std::vector<std::uint8_t>>(in.begin() + from, in.begin() + to);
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
    if (left >= right || top >= bottom) return;
    // The source byte offset of every canvas column drawn, worked out once.
    const int inStep = image.bytesPerPixel(), outStep = canvas.bytesPerPixel();
    std::vector<std::size_t> from(static_cast<std::size_t>(right - left));
    for (int dx = left; dx < right; ++dx)
        from[dx - left] = static_cast<std::size_t>((std::int64_t(dx) - x) * image.width() / w) * inStep;
    for (int dy = top; dy < bottom; ++dy) {
        const std::uint8_t* in = image.row(static_cast<int>((std::int64_t(dy) - y) * image.height() / h));
        std::uint8_t* out = canvas.row(dy) + std::size_t(left) * outStep;
        for (const std::size_t offset : from) {
            const std::uint8_t* p = in + offset;
            if (!transparent || p[0] != key.B || p[1] != key.G || p[2] != key.R) {
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
            }
            out += outStep;
        }
    }
}

void BITMAP24_FILLRECT(CBitmap& canvas, int left, int top, int right, int bottom, TGraphicsColor col)
{
    const TRGB rgb = rgbOf(col);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, canvas.width());
    bottom = std::min(bottom, canvas.height());
    if (left >= right || top >= bottom) return;
    // The first row is filled pixel by pixel; at 24 bits the others are copies of it (at
    // 32 bits each pixel keeps its fourth byte).
    const bool copyRows = canvas.bitsPerPixel() == 24;
    for (int y = top; y < bottom; ++y) {
        if (copyRows && y > top) {
            std::copy_n(canvas.row(top) + std::size_t(left) * 3, std::size_t(right - left) * 3,
                        canvas.row(y) + std::size_t(left) * 3);
            continue;
        }
        for (int x = left; x < right; ++x) BITMAP24_SETPIXEL(canvas, x, y, rgb);
    }
}

namespace {

void xorPixel(CBitmap& canvas, int x, int y, TRGB rgb)
{
    std::uint8_t* p = canvas.row(y) + std::size_t(x) * canvas.bytesPerPixel();
    p[0] ^= rgb.B;
    p[1] ^= rgb.G;
    p[2] ^= rgb.R;
}

}  // namespace

void BITMAP24_XORLINE(CBitmap& canvas, int x1, int y1, int x2, int y2, TGraphicsColor col)
{
    if (canvas.empty()) return;
    const TRGB rgb = rgbOf(col);
    const int w = canvas.width(), h = canvas.height();
    // Grid and outline lines run along an axis: clip them once.
    if (y1 == y2 || x1 == x2) {
        if (y1 == y2) {
            if (y1 < 0 || y1 >= h) return;
            const int from = x1 < x2 ? x1 : x2 + 1, till = x1 < x2 ? x2 : x1 + 1;
            for (int x = std::max(from, 0); x < std::min(till, w); ++x) xorPixel(canvas, x, y1, rgb);
        } else {
            if (x1 < 0 || x1 >= w) return;
            const int from = y1 < y2 ? y1 : y2 + 1, till = y1 < y2 ? y2 : y1 + 1;
            for (int y = std::max(from, 0); y < std::min(till, h); ++y) xorPixel(canvas, x1, y, rgb);
        }
        return;
    }
    const std::int64_t dx = std::abs(std::int64_t(x2) - x1), dy = std::abs(std::int64_t(y2) - y1);
    const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    const std::int64_t steps = std::max(dx, dy);
    std::int64_t error = (dx > dy ? dx : -dy) / 2;
    std::int64_t x = x1, y = y1;
    for (std::int64_t i = 0; i < steps; ++i) {
        if (x >= 0 && x < w && y >= 0 && y < h) xorPixel(canvas, int(x), int(y), rgb);
        const std::int64_t e = error;
        if (e > -dx) {
            error -= dy;
            x += sx;
        }
        if (e < dy) {
            error += dx;
            y += sy;
        }
    }
}

void BITMAP24_XORRECT(CBitmap& canvas, int left, int top, int right, int bottom, TGraphicsColor col, bool dotted)
{
    if (canvas.empty() || right <= left || bottom <= top) return;
    const TRGB rgb = rgbOf(col);
    auto put = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height()) return;
        if (dotted && ((x + y) & 1) != 0) return;
        xorPixel(canvas, x, y, rgb);
    };
    const int lastX = right - 1, lastY = bottom - 1;
    for (int x = std::max(left, -1); x <= std::min(lastX, canvas.width()); ++x) {
        put(x, top);
        if (lastY != top) put(x, lastY);
    }
    for (int y = std::max(top + 1, -1); y <= std::min(lastY - 1, canvas.height()); ++y) {
        put(left, y);
        if (lastX != left) put(lastX, y);
    }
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
