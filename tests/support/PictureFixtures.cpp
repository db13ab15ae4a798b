// PictureFixtures.cpp: writes the tests' picture files with the same libraries the
// loader reads them with.
#include "support/PictureFixtures.h"

#include "support/SoundFiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

extern "C" {
#include <gif_lib.h>
#include <jpeglib.h>
}

namespace testing_support {

namespace {

// Encodes small pictures in memory with giflib, libjpeg and Qt and returns the file's bytes, which
// fileWith can put on disk. makeGif receives its output through this callback, which appends to
// the vector given to EGifOpen as user data. Both JPEG makers share compressJpeg and differ in the
// settings and the row source they pass to it. Colours are words with red in bits 16 to 23, green
// in 8 to 15 and blue in 0 to 7.
int gifWrite(GifFileType* file, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(file->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

}  // namespace

std::vector<std::uint8_t> makeGif(int width, int height, const std::vector<std::uint32_t>& palette,
                                  const std::vector<RGifFrameSpec>& frames)
{
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    if (gif == nullptr) throw std::runtime_error("EGifOpen");
    // giflib takes only colour maps whose size is a power of two, so the palette is padded with
    // black: 3 colours make a map of 4, 5 make one of 8.
    int size = 2;
    while (size < static_cast<int>(palette.size())) size *= 2;
    ColorMapObject* map = GifMakeMapObject(size, nullptr);
    for (int i = 0; i < size; ++i) {
        const std::uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        map->Colors[i] = GifColorType{GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)};
    }
    // The version goes out with the header that EGifPutScreenDesc writes, so it has to be chosen
    // first; true selects GIF89a, which has the control extension used below.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    for (const RGifFrameSpec& f : frames) {
        GraphicsControlBlock control{f.disposal, false, 0, f.transparent};
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&control, ext);
        // A graphics control extension applies to the image after it, so it must precede the
        // frame's descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr);
        std::vector<GifPixelType> line(static_cast<std::size_t>(f.width));
        for (int y = 0; y < f.height; ++y) {
            // Indices are counted within the frame, not the screen: row y starts at y * f.width,
            // so a frame needs width * height of them.
            for (int x = 0; x < f.width; ++x) line[x] = f.indices[static_cast<std::size_t>(y) * f.width + x];
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    // Closing writes the trailer through gifWrite, so the bytes are complete only from here on.
    // The screen descriptor took its own copy of the map, which leaves this one to be freed here.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

namespace {

// Compresses rows of COMPONENTS bytes a pixel, each filled by ROW(y, row), with SETUP
// applied over the defaults.
std::vector<std::uint8_t> compressJpeg(int width, int height, int components, J_COLOR_SPACE space,
                                       const std::function<void(jpeg_compress_struct&)>& setup,
                                       const std::function<void(std::size_t, std::uint8_t*)>& fillRow)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it. The standard one exits the program on a fatal error instead of returning.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Starting from null makes jpeg_mem_dest allocate and grow the buffer itself; it belongs to
    // the caller, hence the free at the end.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on the input colour space and overwrite sampling and scan settings, so
    // they come after the former and before setup.
    jpeg_set_defaults(&info);
    setup(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        fillRow(info.next_scanline, row.data());
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    // Only finishing flushes the last data and stores the final buffer address and size, so both
    // are read after this.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace

std::vector<std::uint8_t> makeJpeg(int width, int height, const std::vector<std::uint32_t>& argb)
{
    const auto setup = [](jpeg_compress_struct& info) {
        jpeg_set_quality(&info, 100, TRUE);
        // Full-resolution colour, so flat areas decode to their own colour up to their edge.
        info.comp_info[0].h_samp_factor = 1;
        // By default only the first component has factors of 2, so lowering it alone puts all
        // three at the same resolution.
        info.comp_info[0].v_samp_factor = 1;
    };
    return compressJpeg(width, height, 3, JCS_RGB, setup, [&](std::size_t y, std::uint8_t* row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = argb[y * width + x];
            row[3 * x] = std::uint8_t(c >> 16);
            row[3 * x + 1] = std::uint8_t(c >> 8);
            row[3 * x + 2] = std::uint8_t(c);
        }
    });
}

std::vector<std::uint8_t> makeProgressiveJpeg(int width, int height, int scans)
{
    // The DC term in eleven scans, one bit at a time after the first; each of the 63 AC
    // terms in one scan, the first ones in two (a high bit, then the rest).
    constexpr int kDcScans = 11, kAcTerms = 63;
    // Accepts 74 to 137 scans. For 80, split is 6: 11 DC scans, 12 for the first six AC terms and
    // 57 for the others.
    const int split = scans - kDcScans - kAcTerms;
    if (split < 0 || split > kAcTerms) throw std::invalid_argument("scans");
    std::vector<jpeg_scan_info> script;
    const auto scan = [&script](int ss, int se, int ah, int al) { script.push_back({1, {0, 0, 0, 0}, ss, se, ah, al}); };
    // The first scan leaves out the low ten bits; the loop then refines from bit 10 down to 0, ten
    // scans more.
    scan(0, 0, 0, kDcScans - 1);
    for (int bit = kDcScans - 1; bit > 0; --bit) scan(0, 0, bit, bit - 1);
    for (int k = 1; k <= kAcTerms; ++k) {
        if (k <= split) {
            scan(k, k, 0, 1);
            scan(k, k, 1, 0);
        } else {
            scan(k, k, 0, 0);
        }
    }
    const auto setup = [&script](jpeg_compress_struct& info) {
        // libjpeg keeps only the pointer, so the script must outlive the compression. Scans that
        // do not span all 64 terms are what make the file progressive.
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    };
    return compressJpeg(width, height, 1, JCS_GRAYSCALE, setup, [width](std::size_t y, std::uint8_t* row) {
        // A diagonal ramp in steps of 8 that wraps at 256: x + y = 31 gives 248, 32 gives 0 again.
        for (int x = 0; x < width; ++x) row[x] = std::uint8_t((x + y) * 8);
    });
}

std::vector<std::uint8_t> makeQtPicture(const char* format, int width, int height,
                                        const std::vector<std::uint32_t>& argb)
{
    // Opaque pixels make a picture without an alpha channel.
    const bool opaque = std::all_of(argb.begin(), argb.end(), [](std::uint32_t w) { return (w >> 24) == 255; });
    QImage image(width, height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, argb[static_cast<std::size_t>(y) * width + x]);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A format that Qt has no writer for also ends here, as write then returns false.
    if (!writer.write(image)) throw std::runtime_error("QImageWriter: " + writer.errorString().toStdString());
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Returns the path so that a call can stand where a file name is expected.
std::string fileWith(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    if (!writeFile(path, bytes)) throw std::runtime_error("cannot write " + path);
    return path;
}

}  // namespace testing_support
