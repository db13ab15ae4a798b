// Graphics_Bitmap32.cpp: the 32-bit image: its pixel store, stream record, builders and
// the transparency operations (background removal, boundary colours, edge smoothing).
#include "Graphics/Graphics_Bitmap32.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Graphics/Graphics_Picture.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Limits.h"
#include "Support/Support_Stream.h"

namespace common {

namespace {

// Larger sides are refused: no image of the system comes near, and a damaged size
// must not become a huge allocation.
constexpr int kMaxSide = 16384;
constexpr std::int32_t kRecordVersion = 540;

constexpr std::uint32_t kAlphaMask = 0xFF000000u;
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

std::uint32_t alphaOf(std::uint32_t word) { return word >> 24; }

// The platform canvas the gradients are drawn on: an opaque word array with filled
// rectangles and ellipses; a rectangle (l, t, r, b) covers columns l..r-1, rows t..b-1.
class Canvas {
public:
    Canvas(int width, int height) : cw(width), ch(height), px(static_cast<std::size_t>(width) * height, kAlphaMask) {}

    void fillRect(int l, int t, int r, int b, std::uint32_t word)
    {
        l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, cw), b = std::min(b, ch);
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) px[static_cast<std::size_t>(y) * cw + x] = word;
    }
    // The ellipse inscribed in the rectangle: pixels whose centres lie inside it.
    void fillEllipse(int l, int t, int r, int b, std::uint32_t word)
    {
        if (r <= l || b <= t) return;
        const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
        for (int y = std::max(t, 0); y < std::min(b, ch); ++y) {
            const double dy = (y + 0.5 - cy) / ry;
            for (int x = std::max(l, 0); x < std::min(r, cw); ++x) {
                const double dx = (x + 0.5 - cx) / rx;
                if (dx * dx + dy * dy <= 1.0) px[static_cast<std::size_t>(y) * cw + x] = word;
            }
        }
    }
    void column(int x, std::uint32_t word) { fillRect(x, 0, x + 1, ch, word); }
    void row(int y, std::uint32_t word) { fillRect(0, y, cw, y + 1, word); }
    std::vector<std::uint32_t>& pixels() { return px; }

private:
    int cw, ch;
    std::vector<std::uint32_t> px;
};

// A picture drawn over a canvas pixel: opaque pixels replace it, transparent ones
// leave it, partly transparent ones blend over it (the result keeps the picture's
// alpha where the canvas was see-through).
std::uint32_t drawOver(std::uint32_t dst, std::uint32_t src)
{
    const std::uint32_t as = alphaOf(src), ad = alphaOf(dst);
    if (as == 255 || ad == 0) return src;
    if (as == 0) return dst;
    const double a = as / 255.0, b = ad / 255.0 * (1 - a), out = a + b;
    std::uint32_t word = static_cast<std::uint32_t>(std::lround(out * 255)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const double c = (((src >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * b) / out;
        word |= static_cast<std::uint32_t>(std::clamp<long>(std::lround(c), 0, 255)) << shift;
    }
    return word;
}

void applyMask(CBitmap32& image, bool masked, bool smooth)
{
    if (!masked) return;
    image.REMOVEBACKGROUND();
    if (smooth) image.SMOOTHEDGES();
}

}  // namespace

CBitmap32::CBitmap32(int width, int height) { CREATE(width, height); }

void CBitmap32::CREATE(int width, int height)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        CLEAR();
        return;
    }
    w = width;
    h = height;
    words.assign(static_cast<std::size_t>(w) * h, 0);
    created = true;
}

void CBitmap32::CLEAR()
{
    w = h = 0;
    created = false;
    words.clear();
}

std::uint32_t CBitmap32::PIXEL(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return words[static_cast<std::size_t>(y) * w + x];
}

void CBitmap32::SETPIXEL(int x, int y, std::uint32_t word)
{
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    words[static_cast<std::size_t>(y) * w + x] = word;
}

bool CBitmap32::CREATEFROMSTREAM(CStream& str, CBitmap32& out)
{
    out.CLEAR();
    if (str.READINTEGER() != kRecordVersion) return false;
    if (!str.READBOOLEAN()) return !str.failed();
    const std::int32_t width = str.READINTEGER();
    const std::int32_t height = str.READINTEGER();
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
    const std::int64_t need = std::int64_t(width) * height * 4;
    if (need > IMAGE_MAX_BYTES) return false;
    const std::unique_ptr<CStream> block = str.READSTREAMC(need);
    if (str.failed() || block->size() < need) return false;
    CBitmap32 image;
    // A created image may have no pixels at all.
    image.w = width;
    image.h = height;
    image.created = true;
    image.words.resize(need / 4);
    const std::uint8_t* p = block->data();
    for (std::uint32_t& word : image.words) {
        word = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
        p += 4;
    }
    out = std::move(image);
    return true;
}

bool CBitmap32::SAVETOSTREAM(CStream& str, int level) const
{
    str.WRITEINTEGER(kRecordVersion);
    str.WRITEBOOLEAN(created);
    if (!created) return true;
    str.WRITEINTEGER(w);
    str.WRITEINTEGER(h);
    const std::int64_t bytes = static_cast<std::int64_t>(words.size()) * 4;
    // The record holds each word low byte first: the words' own layout on such machines.
    if constexpr (std::endian::native == std::endian::little) {
        str.writePacked(words.data(), bytes, level);
        return true;
    }
    CStream pixels;
    pixels.setSize(bytes);
    std::uint8_t* p = pixels.data();
    for (const std::uint32_t word : words) {
        p[0] = std::uint8_t(word);
        p[1] = std::uint8_t(word >> 8);
        p[2] = std::uint8_t(word >> 16);
        p[3] = std::uint8_t(word >> 24);
        p += 4;
    }
    str.WRITESTREAMC(pixels, level);
    return true;
}

CBitmap32 CBitmap32::CREATEDUPLICATEPART(const CBitmap32& source, int x, int y, int width, int height)
{
    CBitmap32 out;
    if (!source.created || x < 0 || y < 0 || width < 0 || height < 0 || x > source.w - width ||
        y > source.h - height)
        return out;
    out.w = width;
    out.h = height;
    out.created = true;
    out.words.resize(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* from = source.words.data() + static_cast<std::size_t>(y + row) * source.w + x;
        std::copy(from, from + width, out.words.begin() + static_cast<std::ptrdiff_t>(row) * width);
    }
    return out;
}

CBitmap32 CBitmap32::CREATECOLOR(int width, int height, TGraphicsColor col)
{
    CBitmap32 out(std::max(width, 1), std::max(height, 1));
    std::fill(out.words.begin(), out.words.end(), BITMAP32_WORD(col));
    return out;
}

// Sizes below 1 are drawn as 1. Kinds 2 to 5 on an image too narrow to have a middle
// are COL1; an unknown kind stays the canvas' opaque black.
CBitmap32 CBitmap32::CREATEGRADIENT(int width, int height, TGraphicsColor col1, TGraphicsColor col2, int kind)
{
    const int cw = std::clamp(width, 1, kMaxSide), ch = std::clamp(height, 1, kMaxSide);
    Canvas canvas(cw, ch);
    const auto merge = [&](int i, int n) { return BITMAP32_WORD(COLOR_MERGE(col1, col2, double(i) / n)); };
    const int m = std::min(cw, ch) / 2;
    switch (kind) {
    case 0:
        for (int i = 0; i < cw; ++i) canvas.column(i, merge(i, cw));
        break;
    case 1:
        for (int i = 0; i < ch; ++i) canvas.row(i, merge(i, ch));
        break;
    case 2:
    case 3:
        canvas.fillRect(0, 0, cw, ch, BITMAP32_WORD(col1));
        if (m == 0) break;
        for (int i = 0; i <= m; ++i) {
            if (kind == 2)
                canvas.fillRect(i, i, cw - i, ch - i, merge(i, m));
            else
                canvas.fillEllipse(i, i, cw - i, ch - i, merge(i, m));
        }
        break;
    case 4:
    case 5: {
        const int n = kind == 4 ? cw : ch;
        const int half = n / 2;
        if (half == 0) {
            canvas.fillRect(0, 0, cw, ch, BITMAP32_WORD(col1));
            break;
        }
        for (int i = 0; i <= half; ++i) {
            const std::uint32_t word = merge(i, half);
            if (kind == 4) {
                canvas.column(i, word);
                canvas.column(n - 1 - i, word);
            } else {
                canvas.row(i, word);
                canvas.row(n - 1 - i, word);
            }
        }
        break;
    }
    default:
        break;
    }
    CBitmap32 out(cw, ch);
    out.words = std::move(canvas.pixels());
    return out;
}

CBitmap32 CBitmap32::CREATEFROMGRAPHICS(const RPicture& picture, bool masked, bool smooth, bool useAlpha)
{
    const CBitmap& src = picture.bitmap;
    CBitmap canvas(std::max(src.width(), 1), std::max(src.height(), 1), 32);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const std::uint32_t under = masked ? BITMAP32_MASK_WORD : 0;
            if (x >= src.width() || y >= src.height()) {
                canvas.setArgb(x, y, under);
                continue;
            }
            // A picture without an alpha channel is drawn opaque.
            const std::uint32_t word = picture.hasAlpha ? src.argbAt(x, y) : (src.argbAt(x, y) | kAlphaMask);
            canvas.setArgb(x, y, drawOver(under, word));
        }
    return useAlpha ? CREATEFROMBITMAP32(&canvas, masked, smooth) : CREATEFROMBITMAP(&canvas, masked, smooth);
}

CBitmap32 CBitmap32::CREATEFROMBITMAP(const CBitmap* bitmap, bool masked, bool smooth)
{
    if (bitmap == nullptr) return {};
    return bitmap->bitsPerPixel() == 32 ? CREATEFROMBITMAP32(bitmap, masked, smooth)
                                        : CREATEFROMBITMAP24(bitmap, masked, smooth);
}

CBitmap32 CBitmap32::CREATEFROMBITMAP24(const CBitmap* bitmap, bool masked, bool smooth)
{
    CBitmap32 out;
    out.ASSIGNBITMAP24(bitmap, masked, smooth);
    return out;
}

void CBitmap32::ASSIGNBITMAP24(const CBitmap* bitmap, bool masked, bool smooth)
{
    if (bitmap == nullptr || bitmap->bitsPerPixel() != 24) {
        CLEAR();
        return;
    }
    CBitmap32& out = *this;
    out.CREATE(bitmap->width(), bitmap->height());
    if (!out.created) return;
    // Row by row: a game build converts every picture of the game here. A masked picture
    // loses its background in the same pass, as REMOVEBACKGROUND would take it away after:
    // the colour of the bottom-left pixel, wherever it is, becomes see-through.
    const std::uint8_t* corner = bitmap->row(out.h - 1);
    const std::uint32_t key = std::uint32_t(corner[2]) << 16 | std::uint32_t(corner[1]) << 8 | corner[0];
    const std::uint32_t keyedAlpha = masked ? 0 : kAlphaMask;
    for (int y = 0; y < out.h; ++y) {
        const std::uint8_t* p = bitmap->row(y);
        std::uint32_t* to = out.words.data() + static_cast<std::size_t>(y) * out.w;
        for (int x = 0; x < out.w; ++x, p += 3) {
            const std::uint32_t rgb = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
            to[x] = rgb | (rgb == key ? keyedAlpha : kAlphaMask);
        }
    }
    if (masked) {
        out.IMPROVEBOUNDARY();
        if (smooth) out.SMOOTHEDGES();
    }
}

CBitmap32 CBitmap32::CREATEFROMBITMAP32(const CBitmap* bitmap, bool masked, bool smooth)
{
    if (bitmap == nullptr || bitmap->bitsPerPixel() != 32) return {};
    CBitmap32 out(bitmap->width(), bitmap->height());
    if (!out.created) return out;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.words[static_cast<std::size_t>(y) * out.w + x] = bitmap->argbAt(x, y);
    applyMask(out, masked, smooth);
    return out;
}

CBitmap32 bitmap32WithAlpha(const CBitmap& bitmap, bool masked, bool smooth)
{
    if (bitmap.bitsPerPixel() == 32) return CBitmap32::CREATEFROMBITMAP32(&bitmap, masked, smooth);
    CBitmap copy(bitmap.width(), bitmap.height(), 32);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) copy.setArgb(x, y, bitmap.rgbAt(x, y) | kAlphaMask);
    return CBitmap32::CREATEFROMBITMAP32(&copy, masked, smooth);
}

void CBitmap32::REMOVEBACKGROUND()
{
    if (!created || w < 1 || h < 1) return;
    const std::uint32_t key = words[static_cast<std::size_t>(h - 1) * w] & kRgbMask;
    for (std::uint32_t& word : words)
        if ((word & kRgbMask) == key) word &= kRgbMask;
    IMPROVEBOUNDARY();
}

// The texture filter blends see-through pixels with their neighbours; giving them the
// colour of a visible neighbour keeps a transparent border from tinting the edge.
void CBitmap32::IMPROVEBOUNDARY()
{
    if (!created || words.empty()) return;
    // Only see-through pixels change, and they only take colours from pixels that are not,
    // which never change: the order of the visits does not matter. Most pixels are seen
    // and passed in the tight loop.
    std::uint32_t* const first = words.data();
    for (int y = 0; y < h; ++y) {
        std::uint32_t* const row = first + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            if (row[x] > kRgbMask) continue;
            // Left, right, above, below: the first that shows gives its colour.
            const std::uint32_t* next = nullptr;
            if (x > 0 && row[x - 1] > kRgbMask) next = row + x - 1;
            else if (x + 1 < w && row[x + 1] > kRgbMask) next = row + x + 1;
            else if (y > 0 && row[x - w] > kRgbMask) next = row + x - w;
            else if (y + 1 < h && row[x + w] > kRgbMask) next = row + x + w;
            if (next) row[x] = *next & kRgbMask;
        }
    }
}

void CBitmap32::SMOOTHEDGES()
{
    if (!created || words.empty()) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (alphaOf(words[static_cast<std::size_t>(y) * w + x]) != 0) continue;
            for (int j = std::max(y - 1, 0); j <= std::min(y + 1, h - 1); ++j)
                for (int i = std::max(x - 1, 0); i <= std::min(x + 1, w - 1); ++i) {
                    std::uint32_t& word = words[static_cast<std::size_t>(j) * w + i];
                    if (alphaOf(word) >= 32) word -= 0x20000000u;
                }
        }
}

void CBitmap32::SETALPHAFROMBITMAP(const CBitmap32& other)
{
    if (!created || !other.created) return;
    const int cw = std::min(w, other.w), ch = std::min(h, other.h);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const std::uint32_t o = other.words[static_cast<std::size_t>(y) * other.w + x];
            const std::uint32_t v = (((o >> 16) & 0xFF) + ((o >> 8) & 0xFF) + (o & 0xFF)) / 3;
            std::uint32_t& word = words[static_cast<std::size_t>(y) * w + x];
            if (v < alphaOf(word)) word = (word & kRgbMask) | v << 24;
        }
}

// Nearest pixel. A size below 1 leaves a created image without pixels, so a sprite of
// that size still holds images of its own size.
void CBitmap32::STRETCH(int newWidth, int newHeight)
{
    if (!created || (newWidth == w && newHeight == h)) return;
    if (newWidth < 0 || newHeight < 0 || newWidth > kMaxSide || newHeight > kMaxSide) return;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(newWidth) * newHeight);
    if (w > 0 && h > 0) {
        for (int y = 0; y < newHeight; ++y) {
            const int sy = static_cast<int>(std::floor(double(h) * y / newHeight));
            for (int x = 0; x < newWidth; ++x) {
                const int sx = static_cast<int>(std::floor(double(w) * x / newWidth));
                out[static_cast<std::size_t>(y) * newWidth + x] = words[static_cast<std::size_t>(sy) * w + sx];
            }
        }
    }
    words = std::move(out);
    w = newWidth;
    h = newHeight;
}

TRect CBitmap32::BOUNDINGBOX() const
{
    if (!created || w == 0 || h == 0) return {};
    TRect box{w - 1, h - 1, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (alphaOf(words[static_cast<std::size_t>(y) * w + x]) == 0) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

std::unique_ptr<CBitmap> CBitmap32::CREATEBITMAP24() const
{
    if (!created) return nullptr;
    auto out = std::make_unique<CBitmap>(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out->setArgb(x, y, words[static_cast<std::size_t>(y) * w + x] | kAlphaMask);
    return out;
}

}  // namespace common
