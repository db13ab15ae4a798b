// Graphics_Picture.cpp: the picture loader. JPEG goes through libjpeg, GIF through
// giflib, every other format through QtGui's image reader (no application object needed).
#include "Graphics/Graphics_Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

extern "C" {
#include <gif_lib.h>
#include <jpeglib.h>
}

namespace common {

namespace {

bool fitsLimit(std::uint64_t w, std::uint64_t h, std::uint64_t images)
{
    return w > 0 && h > 0 && w * h * 4 * images <= PICTURE_MAX_BYTES;
}

// Even the best compression of a flat picture stays far below this many pixels a byte;
// a header claiming more is damaged, and is refused before anything is allocated.
constexpr std::uint64_t kMaxPixelsPerByte = 4096;

bool fitsData(std::uint64_t w, std::uint64_t h, std::size_t n)
{
    return fitsLimit(w, h, 1) && w * h <= kMaxPixelsPerByte * n;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    return size == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// ---- JPEG -------------------------------------------------------------------------

// Real encoders write about ten scans; each scan walks the whole image again, so a file of
// thousands of empty ones would decode for seconds.
constexpr int kMaxJpegScans = 100;

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
void jpegQuiet(j_common_ptr) {}

// Called before each step of the input, new scans included: past the last scan allowed,
// the decoding stops as on damaged data.
void jpegCountScans(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
        jpegFail(info);
}

// The scans of a JPEG counted from its markers alone, up to one past MOST: a scan's
// header is followed by its coded data, which runs to the next marker that is neither a
// stuffed zero nor a restart. The decoder reads the file to its end marker whatever the
// picture, so it would meet every scan counted here.
int jpegScans(const std::uint8_t* data, std::size_t n, int most)
{
    int scans = 0;
    std::size_t i = 2;  // past the start marker
    while (scans <= most) {
        while (i < n && data[i] != 0xFF) ++i;
        while (i < n && data[i] == 0xFF) ++i;  // fill bytes
        if (i >= n) break;
        const std::uint8_t marker = data[i++];
        if (marker == 0xD9) break;  // end of the picture
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no segment
        if (n - i < 2) break;
        const std::size_t length = std::size_t(data[i]) << 8 | data[i + 1];
        if (length < 2 || length > n - i) break;
        i += length;
        if (marker != 0xDA) continue;
        ++scans;
        // The coded data: bytes up to a marker.
        for (;;) {
            const auto* ff = static_cast<const std::uint8_t*>(std::memchr(data + i, 0xFF, n - i));
            if (ff == nullptr) return scans;
            i = static_cast<std::size_t>(ff - data);
            std::size_t next = i + 1;
            while (next < n && data[next] == 0xFF) ++next;
            if (next >= n) return scans;
            if (data[next] != 0x00 && (data[next] < 0xD0 || data[next] > 0xD7)) {
                i = next - 1;
                break;
            }
            i = next + 1;
        }
    }
    return scans;
}

// Kept free of objects with destructors between setjmp and the decoding, so a jump back
// out of libjpeg skips nothing that needs cleaning up.
bool decodeJpeg(const std::uint8_t* data, std::size_t n, CBitmap& out)
{
    // Too many scans are refused before the decoder sets up a buffer for the whole picture
    // and walks it once a scan; counting them as it decodes stays for the decoder's own
    // reading of the markers.
    if (jpegScans(data, n, kMaxJpegScans) > kMaxJpegScans) return false;
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegFail;
    error.mgr.output_message = jpegQuiet;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegCountScans;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    info.mem->max_memory_to_use = static_cast<long>(PICTURE_MAX_BYTES);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(n));
    jpeg_read_header(&info, TRUE);
    if (!fitsData(info.image_width, info.image_height, n)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int w = static_cast<int>(info.output_width);
    out = CBitmap(w, static_cast<int>(info.output_height), 32);
    while (info.output_scanline < info.output_height) {
        std::uint8_t* line = out.row(static_cast<int>(info.output_scanline));
        // The RGB row is decoded into the last 3w bytes of the 4w-byte row and widened
        // in place from the left: each write stays behind the bytes still to be read.
        JSAMPROW rgb = line + w;
        jpeg_read_scanlines(&info, &rgb, 1);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t r = rgb[3 * x], g = rgb[3 * x + 1], b = rgb[3 * x + 2];
            line[4 * x] = b;
            line[4 * x + 1] = g;
            line[4 * x + 2] = r;
            line[4 * x + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// ---- GIF --------------------------------------------------------------------------

struct GifSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

int gifRead(GifFileType* file, GifByteType* out, int length)
{
    auto* src = static_cast<GifSource*>(file->UserData);
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), src->size - src->pos);
    std::memcpy(out, src->data + src->pos, take);
    src->pos += take;
    return static_cast<int>(take);
}

// The limits a GIF's frames are held to, taken frame by frame as they come. They hold for
// the composed images, one canvas each, which a caller keeps: a tiny frame still costs a
// whole canvas. They hold for each frame's own rectangle too, which may overhang the
// screen by at most the screen's size. Every frame's pixels are decoded, those off the
// screen too: all of them together take at least the bytes the other formats' pictures do.
class CGifLimits {
public:
    CGifLimits(int sw, int sh, std::size_t n) : sw(std::max(sw, 0)), sh(std::max(sh, 0)), n(n) {}
    bool screenFits() const { return fitsData(sw, sh, n); }
    bool admit(int left, int top, int w, int h)
    {
        if (!fitsLimit(sw, sh, frames + 1) || sw * sh * (frames + 1) > kMaxPixelsPerByte * n) return false;
        if (!fitsLimit(std::max(w, 0), std::max(h, 0), 1)) return false;
        if (std::int64_t(left) + w > 2 * std::int64_t(sw) || std::int64_t(top) + h > 2 * std::int64_t(sh)) return false;
        framePixels += std::uint64_t(w) * std::uint64_t(h);
        if (framePixels > kMaxPixelsPerByte * n) return false;
        ++frames;
        return true;
    }

private:
    std::uint64_t sw, sh;
    std::size_t n;
    std::uint64_t frames = 0;
    std::uint64_t framePixels = 0;
};

// Walks a GIF's blocks by their lengths alone, without decoding, and holds its frames to
// the limits: false when one breaks them, so that a file of many small frames on a large
// screen is refused before any canvas is made. Where the walk cannot go on (damaged or
// cut data, a block no GIF has) the decoding meets the same and says so itself.
bool gifFramesFit(const std::uint8_t* data, std::size_t n)
{
    std::size_t i = 13;  // the signature and the screen's description
    if (n < i) return true;
    CGifLimits limits(data[6] | data[7] << 8, data[8] | data[9] << 8, n);
    if (!limits.screenFits()) return false;
    const auto palette = [](std::uint8_t flags) { return flags & 0x80 ? std::size_t(3) << ((flags & 7) + 1) : 0; };
    i += palette(data[10]);
    // Data blocks: a length byte, then as many bytes; a length of 0 ends them.
    const auto skipBlocks = [&] {
        while (i < n && data[i] != 0) i += 1 + std::size_t(data[i]);
        ++i;
        return i <= n;
    };
    while (i < n) {
        const std::uint8_t kind = data[i++];
        if (kind == 0x21) {
            ++i;  // the extension's label
            if (!skipBlocks()) return true;
        } else if (kind == 0x2C) {
            if (n - i < 9) return true;
            const std::uint8_t* d = data + i;
            if (!limits.admit(d[0] | d[1] << 8, d[2] | d[3] << 8, d[4] | d[5] << 8, d[6] | d[7] << 8)) return false;
            i += 9 + palette(d[8]) + 1;  // and the code size
            if (!skipBlocks()) return true;
        } else {
            return true;  // the trailer, or no GIF block
        }
    }
    return true;
}

struct GifCloser {
    void operator()(GifFileType* file) const
    {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};

// Skips the data blocks that follow an extension's first block.
bool skipExtension(GifFileType* gif)
{
    GifByteType* block = nullptr;
    do {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    } while (block != nullptr);
    return true;
}

bool drawGifFrame(GifFileType* gif, int transparent, std::vector<std::uint32_t>& canvas, int sw, int sh)
{
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr || desc.Width <= 0 || desc.Height <= 0) return false;
    std::uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = 0xFF000000u;
        if (i < map->ColorCount) {
            const GifColorType& c = map->Colors[i];
            palette[i] |= std::uint32_t(c.Red) << 16 | std::uint32_t(c.Green) << 8 | c.Blue;
        }
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    // Interlaced frames deliver rows in four passes.
    static constexpr int firstRow[4] = {0, 4, 2, 1};
    static constexpr int rowStep[4] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? firstRow[pass] : 0;
        const int step = desc.Interlace ? rowStep[pass] : 1;
        for (int row = start; row < desc.Height; row += step) {
            if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) return false;
            const int y = desc.Top + row;
            if (y < 0 || y >= sh) continue;
            std::uint32_t* target = canvas.data() + static_cast<std::size_t>(y) * sw;
            for (int col = 0; col < desc.Width; ++col) {
                const int x = desc.Left + col;
                if (x >= sw) break;
                if (x < 0 || line[col] == transparent) continue;
                target[x] = palette[line[col]];
            }
        }
    }
    return true;
}

void fillRect(std::vector<std::uint32_t>& canvas, int sw, int sh, int left, int top, int w, int h,
              std::uint32_t word)
{
    const int x0 = std::max(left, 0), x1 = std::min(left + w, sw);
    const int y0 = std::max(top, 0), y1 = std::min(top + h, sh);
    for (int y = y0; y < y1; ++y)
        std::fill(canvas.begin() + static_cast<std::ptrdiff_t>(y) * sw + x0,
                  canvas.begin() + static_cast<std::ptrdiff_t>(y) * sw + std::max(x0, x1), word);
}

// ---- other formats ----------------------------------------------------------------

// The format the first bytes name, for the formats the toolkit decodes itself. Told the
// format and not to guess, its reader goes straight to its own decoder; guessing, it first
// loads every image plugin (and the libraries they need) to ask each whether the bytes
// are its own, a large part of a program's start when it reads an icon.
QByteArray builtInFormat(const std::uint8_t* data, std::size_t n)
{
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) return "png";
    if (n >= 2 && data[0] == 'B' && data[1] == 'M') return "bmp";
    return {};
}

bool decodeWithQt(const std::uint8_t* data, std::size_t n, RPicture& out)
{
    if (n > static_cast<std::size_t>(INT32_MAX)) return false;
    QImageReader::setAllocationLimit(static_cast<int>(PICTURE_MAX_BYTES >> 20));
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(n));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    const QByteArray format = builtInFormat(data, n);
    QImageReader reader(&buffer, format);
    if (!format.isEmpty()) reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (size.isValid() && !fitsData(std::max(size.width(), 0), std::max(size.height(), 0), n)) return false;
    QImage image = reader.read();
    if (image.isNull() || !fitsData(image.width(), image.height(), n)) return false;
    out.hasAlpha = image.hasAlphaChannel();
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return false;
    out.bitmap = CBitmap(image.width(), image.height(), 32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::uint8_t* dst = out.bitmap.row(y);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t word = out.hasAlpha ? src[x] : (src[x] | 0xFF000000u);
            dst[4 * x] = std::uint8_t(word);
            dst[4 * x + 1] = std::uint8_t(word >> 8);
            dst[4 * x + 2] = std::uint8_t(word >> 16);
            dst[4 * x + 3] = std::uint8_t(word >> 24);
        }
    }
    return true;
}

}  // namespace

bool GIF_DECODE(const std::uint8_t* data, std::size_t n, std::uint32_t background, const TGifFrameSink& sink)
{
    if (data == nullptr || n < 6 || !gifFramesFit(data, n)) return false;
    GifSource source{data, n, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, gifRead, &error));
    if (!gif) return false;
    const int sw = gif->SWidth, sh = gif->SHeight;
    CGifLimits limits(sw, sh, n);
    if (!limits.screenFits()) return false;
    std::size_t frames = 0;
    std::vector<std::uint32_t> canvas;  // made with the first frame, once it fits the limit
    int transparent = -1;
    int disposal = 0;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return false;
        if (record == TERMINATE_RECORD_TYPE) break;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return false;
            GraphicsControlBlock control;
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
                DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                transparent = control.TransparentColor;
                disposal = control.DisposalMode;
            }
            if (block != nullptr && !skipExtension(gif.get())) return false;
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return false;
            const GifImageDesc& place = gif->Image;
            if (!limits.admit(place.Left, place.Top, place.Width, place.Height)) return false;
            if (canvas.empty()) canvas.assign(static_cast<std::size_t>(sw) * sh, background);
            if (!drawGifFrame(gif.get(), transparent, canvas, sw, sh)) return false;
            ++frames;
            if (!sink(sw, sh, canvas)) return false;
            const GifImageDesc& desc = gif->Image;
            if (disposal == DISPOSE_BACKGROUND)
                fillRect(canvas, sw, sh, desc.Left, desc.Top, desc.Width, desc.Height, background);
            else if (disposal == DISPOSE_PREVIOUS)
                std::fill(canvas.begin(), canvas.end(), background);
            transparent = -1;
            disposal = 0;
        } else {
            return false;
        }
    }
    return frames > 0;
}

bool GIF_DECODEFILE(const std::string& path, std::uint32_t background, const TGifFrameSink& sink)
{
    std::vector<std::uint8_t> bytes;
    return readFile(path, bytes) && GIF_DECODE(bytes.data(), bytes.size(), background, sink);
}

bool GIF_LOAD(const std::uint8_t* data, std::size_t n, std::uint32_t background, RGifAnimation& out)
{
    RGifAnimation result;
    const bool loaded = GIF_DECODE(data, n, background, [&result](int w, int h, const std::vector<std::uint32_t>& canvas) {
        result.width = w;
        result.height = h;
        result.frames.push_back(canvas);
        return true;
    });
    if (!loaded) return false;
    out = std::move(result);
    return true;
}

bool GIF_LOADFROMFILE(const std::string& path, std::uint32_t background, RGifAnimation& out)
{
    std::vector<std::uint8_t> bytes;
    return readFile(path, bytes) && GIF_LOAD(bytes.data(), bytes.size(), background, out);
}

bool PICTURE_LOAD(const std::uint8_t* data, std::size_t n, RPicture& out)
{
    if (data == nullptr || n == 0) return false;
    if (n >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        RPicture picture;
        if (!decodeJpeg(data, n, picture.bitmap)) return false;
        out = std::move(picture);
        return true;
    }
    if (n >= 6 && std::memcmp(data, "GIF8", 4) == 0) {
        // The whole file must decode, but only the first frame is kept.
        RPicture picture;
        const auto keepFirst = [&picture](int w, int h, const std::vector<std::uint32_t>& canvas) {
            if (!picture.bitmap.empty()) return true;
            picture.bitmap = CBitmap(w, h, 32);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t word = canvas[static_cast<std::size_t>(y) * w + x];
                    picture.bitmap.setArgb(x, y, word);
                    if ((word >> 24) != 255) picture.hasAlpha = true;
                }
            return true;
        };
        if (!GIF_DECODE(data, n, 0, keepFirst)) return false;
        out = std::move(picture);
        return true;
    }
    RPicture picture;
    if (!decodeWithQt(data, n, picture)) return false;
    out = std::move(picture);
    return true;
}

bool PICTURE_LOADFROMFILE(const std::string& path, RPicture& out)
{
    std::vector<std::uint8_t> bytes;
    return readFile(path, bytes) && PICTURE_LOAD(bytes.data(), bytes.size(), out);
}

bool PICTURE_SAVEPNG(const CBitmap& bitmap, std::vector<std::uint8_t>& out)
{
    if (bitmap.empty() || bitmap.bitsPerPixel() != 32) return false;
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_ARGB32);
    if (image.isNull()) return false;
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* dst = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) dst[x] = bitmap.argbAt(x, y);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace common
