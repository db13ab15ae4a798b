// Support_Bitmap.cpp: the platform bitmap and its BMP codec (kept our own so 32-bit
// pixels keep their alpha byte).
#include "Support/Support_Bitmap.h"

#include <algorithm>
#include <cstring>

#include "Support/Support_Limits.h"

namespace common {

namespace {

// Sides up to 32768 fit an int, and the row and image sizes computed from them in loadBMP stay far
// within 64 bits.
constexpr int kMaxSide = 32768;

// Built byte by byte, so neither the alignment of p nor the machine's byte order matters. The
// caller checks that four bytes are there.
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
void put32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& v, std::uint16_t x)
{
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}

// Position and width of a channel mask, so any bit-field layout scales to 8 bits.
struct Channel {
    int shift = 0;
    int bits = 0;
    // Scales a channel of any width to 0..255, rounding to nearest by adding half of max before
    // the division. With 5 bits max is 31: 31 gives 255, and 16 gives (4080 + 15) / 31 = 132. An
    // absent channel gives 0.
    std::uint8_t get(std::uint32_t px, std::uint32_t mask) const
    {
        if (bits == 0) return 0;
        const std::uint32_t v = (px & mask) >> shift;
        const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
};
// Finds the lowest set bit, then counts the run of set bits above it: 0x03E0 gives shift 5 and
// bits 5.
Channel channelOf(std::uint32_t mask)
{
    Channel c;
    // Without this return the search for a set bit in an empty mask would never find one and would
    // shift past bit 31.
    if (mask == 0) return c;
    while (!((mask >> c.shift) & 1)) ++c.shift;
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1)) ++c.bits;
    c.bits = std::min(c.bits, 24);
    return c;
}

}  // namespace

// Negative sizes become 0 and any depth but 32 becomes 24. The pixel buffer is sized from w, h and
// bpp, so these must stay declared before pixels in the class.
CBitmap::CBitmap(int width, int height, int bitsPerPixel)
    : w(width > 0 ? width : 0), h(height > 0 ? height : 0), bpp(bitsPerPixel == 32 ? 32 : 24),
      pixels(static_cast<std::size_t>(w) * h * (bpp / 8), 0)
{
}

std::uint32_t CBitmap::rgbAt(int x, int y) const { return argbAt(x, y) & 0x00FFFFFFu; }

// A 24-bit bitmap has no alpha and reads as opaque. The coordinates are not checked here or in
// setArgb; the caller keeps them inside the bitmap.
std::uint32_t CBitmap::argbAt(int x, int y) const
{
    const std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * bytesPerPixel();
    const std::uint32_t a = bpp == 32 ? p[3] : 255;
    return a << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

void CBitmap::setArgb(int x, int y, std::uint32_t argb)
{
    std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * bytesPerPixel();
    p[0] = std::uint8_t(argb);
    p[1] = std::uint8_t(argb >> 8);
    p[2] = std::uint8_t(argb >> 16);
    if (bpp == 32) p[3] = std::uint8_t(argb >> 24);
}

// Writes a 14-byte file header, a 40-byte info header and the rows, with no palette. An empty
// bitmap yields headers only, which loadBMP refuses for its size.
std::vector<std::uint8_t> CBitmap::saveBMP() const
{
    const int bytes = bytesPerPixel();
    // BMP rows end on a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and are stored
    // as 16. 32-bit rows need no padding.
    const std::size_t stride = (static_cast<std::size_t>(w) * bytes + 3) & ~std::size_t(3);
    const std::uint32_t headerSize = 14 + 40;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * h);
    std::vector<std::uint8_t> v;
    v.reserve(headerSize + imageSize);
    v.push_back('B');
    v.push_back('M');
    put32(v, headerSize + imageSize);
    put32(v, 0);
    // Offset of the first pixel byte, 54 here; loadBMP finds the rows through this field.
    put32(v, headerSize);
    put32(v, 40);
    put32(v, static_cast<std::uint32_t>(w));
    put32(v, static_cast<std::uint32_t>(h));
    put16(v, 1);
    put16(v, static_cast<std::uint16_t>(bpp));
    put32(v, 0);  // uncompressed
    put32(v, imageSize);
    put32(v, 2835);
    put32(v, 2835);
    put32(v, 0);
    put32(v, 0);
    // Rows are stored from the bottom up.
    for (int y = h - 1; y >= 0; --y) {
        const std::uint8_t* r = row(y);
        v.insert(v.end(), r, r + static_cast<std::size_t>(w) * bytes);
        v.resize(v.size() + (stride - static_cast<std::size_t>(w) * bytes), 0);
    }
    return v;
}

// Every check that can fail comes before this bitmap is replaced, so after a false result it still
// holds its former picture. The result has 32 bits only where the file carries alpha, otherwise
// 24, whatever the file's own depth.
bool CBitmap::loadBMP(const std::uint8_t* data, std::size_t n, std::string& error)
{
    // 26 bytes are the file header and the smallest info header, enough for the two fields read
    // next.
    if (n < 14 + 12 || data[0] != 'B' || data[1] != 'M') {
        error = "Not a bitmap";
        return false;
    }
    const std::uint32_t dataOffset = le32(data + 10);
    const std::uint32_t infoSize = le32(data + 14);
    // The sum is made in 64 bits so that a huge header size cannot wrap round and pass.
    if (infoSize < 12 || 14 + static_cast<std::uint64_t>(infoSize) > n) {
        error = "Damaged bitmap header";
        return false;
    }
    const std::uint8_t* info = data + 14;
    std::int64_t width, height;
    int bits;
    std::uint32_t compression = 0;
    std::uint32_t paletteCount = 0;
    int paletteEntry = 4;
    // The 12-byte header holds 16-bit sizes and its palette entries have three bytes instead of
    // four.
    if (infoSize == 12) {
        width = le16(info + 4);
        height = static_cast<std::int16_t>(le16(info + 6));
        bits = le16(info + 10);
        paletteEntry = 3;
    } else {
        // The fields below reach up to byte 36 of the info header, so a shorter one is turned away
        // first.
        if (infoSize < 40) {
            error = "Damaged bitmap header";
            return false;
        }
        width = static_cast<std::int32_t>(le32(info + 4));
        height = static_cast<std::int32_t>(le32(info + 8));
        bits = le16(info + 14);
        compression = le32(info + 16);
        paletteCount = le32(info + 32);
    }
    // A negative height marks rows stored from the top. Height is held in 64 bits, so even the
    // lowest 32-bit value can be negated.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "Bad bitmap size";
        return false;
    }
    std::uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
    // Uncompressed 16-bit pixels have five bits a channel with the top bit unused; bit fields
    // replace these masks below.
    if (bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (bits == 32) masks[3] = 0;  // plain 32-bit rows: the fourth byte is alpha
    if (compression == 3) {  // bit fields
        // The masks follow a 40-byte header or lie inside a longer one; for 40 bytes and for 52 or
        // more that is offset 54 in the file either way.
        const std::size_t at = 14 + (infoSize >= 52 ? 40 : infoSize);
        if (bits != 16 && bits != 32) {
            error = "Unsupported bitmap format";
            return false;
        }
        if (at + 12 > n) {
            error = "Damaged bitmap header";
            return false;
        }
        masks[0] = le32(data + at);
        masks[1] = le32(data + at + 4);
        masks[2] = le32(data + at + 8);
        masks[3] = infoSize >= 56 ? le32(info + 52) : 0;
    } else if (compression != 0) {
        error = "Unsupported bitmap compression";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        error = "Unsupported bitmap depth";
        return false;
    }
    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        // A count of 0 means the full palette of the depth, 16 entries for 4 bits.
        std::uint32_t count = paletteCount ? paletteCount : (1u << bits);
        if (count > 256) count = 256;
        const std::uint64_t at = 14 + static_cast<std::uint64_t>(infoSize);
        if (at + static_cast<std::uint64_t>(count) * paletteEntry > n) {
            error = "Damaged bitmap palette";
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* p = data + at + static_cast<std::uint64_t>(i) * paletteEntry;
            palette.push_back(0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
        }
    }
    // Rounds the row's bits up to whole 32-bit words: 10 pixels of 1 bit take 4 bytes, 33 pixels
    // of 4 bits take 20.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first, as n - dataOffset would wrap if it lay past the end.
    if (dataOffset > n || stride * height > n - dataOffset) {
        error = "Damaged bitmap data";
        return false;
    }
    const bool alpha = bits == 32 && (compression == 0 || masks[3] != 0);
    // A small file of few bits a pixel can still describe a huge image.
    if (width * height * (alpha ? 4 : 3) > IMAGE_MAX_BYTES) {
        error = "Bitmap too large";
        return false;
    }
    *this = CBitmap(static_cast<int>(width), static_cast<int>(height), alpha ? 32 : 24);
    // 24-bit rows hold their pixels as this bitmap does, blue, green, red: a row is copied
    // whole, which the editor does for every frame of a project it opens.
    if (bits == 24) {
        for (int y = 0; y < h; ++y)
            std::memcpy(row(y), data + dataOffset + stride * (topDown ? y : h - 1 - y), static_cast<std::size_t>(w) * 3);
        return true;
    }
    const Channel cr = channelOf(masks[0]), cg = channelOf(masks[1]), cb = channelOf(masks[2]),
                  ca = channelOf(masks[3]);
    for (int y = 0; y < h; ++y) {
        // Row 0 is the top here but usually the last in the file: with three rows stored bottom
        // up, y = 0 reads stored row 2.
        const std::uint8_t* src = data + dataOffset + stride * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            std::uint32_t argb;
            switch (bits) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const int shift = 8 - bits * (x % perByte + 1);
                const std::uint32_t index = (src[x / perByte] >> shift) & ((1u << bits) - 1);
                // A palette may be shorter than the depth allows; an index past its end becomes
                // opaque black.
                argb = index < palette.size() ? palette[index] : 0xFF000000u;
                break;
            }
            case 16: {
                const std::uint32_t px = le16(src + 2 * x);
                argb = 0xFF000000u | std::uint32_t(cr.get(px, masks[0])) << 16 |
                       std::uint32_t(cg.get(px, masks[1])) << 8 | cb.get(px, masks[2]);
                break;
            }
            case 24:
                argb = 0xFF000000u | std::uint32_t(src[3 * x + 2]) << 16 | std::uint32_t(src[3 * x + 1]) << 8 |
                       src[3 * x];
                break;
            default: {
                const std::uint32_t px = le32(src + 4 * x);
                if (compression == 0) {
                    // The bytes blue, green, red, alpha read as a little-endian number are already
                    // 0xAARRGGBB.
                    argb = px;
                } else {
                    argb = std::uint32_t(cr.get(px, masks[0])) << 16 | std::uint32_t(cg.get(px, masks[1])) << 8 |
                           cb.get(px, masks[2]);
                    argb |= masks[3] ? std::uint32_t(ca.get(px, masks[3])) << 24 : 0xFF000000u;
                }
                break;
            }
            }
            setArgb(x, y, argb);
        }
    }
    return true;
}

}  // namespace common
