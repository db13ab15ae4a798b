// option_pictures.cpp: draws the game settings' built-in pictures (the loading image, the
// progress bar's back and front, the game icon) and writes them as a C++ source the
// editor is built with, the icon as "OptionIcon.ico" into the bundle's resources, and the
// editor's own icon, which the desktop shows, as "Velmora.png" beside it and in the sizes
// of the icon theme.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Graphics/Graphics_Picture.h"
#include "Support/Support_Bitmap.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

std::uint32_t mix(std::uint32_t a, std::uint32_t b, int t, int range)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= std::uint32_t(ca + (cb - ca) * t / range) << shift;
    }
    return out;
}

// A vertical blend from top to bottom inside a one-pixel frame.
common::CBitmap blended(int w, int h, int bits, std::uint32_t top, std::uint32_t bottom, std::uint32_t frame)
{
    common::CBitmap b(w, h, bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            b.setArgb(x, y, 0xFF000000u | (edge ? frame : mix(top, bottom, y, h - 1)));
        }
    return b;
}

// The icon: a rounded blue tile with a light ring, opaque inside, clear at the corners.
common::CBitmap icon()
{
    common::CBitmap b(32, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = 2 * x - 31, dy = 2 * y - 31, d = dx * dx + dy * dy;
            std::uint32_t argb = 0;
            if (d <= 31 * 31) argb = 0xFF000000u | mix(0x3070E0, 0x102060, y, 31);
            if (d >= 18 * 18 && d <= 24 * 24) argb = 0xFFF0F0F0u;
            b.setArgb(x, y, argb);
        }
    return b;
}

// Distance of (x, y) from the segment (ax, ay) to (bx, by).
double fromSegment(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = std::fmax(0.0, std::fmin(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)));
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// The editor's icon: a rounded green tile with a white V, clear at the corners, drawn on a
// 64-pixel grid and sampled at the centres of SIDE pixels a row.
common::CBitmap editorIcon(int side)
{
    constexpr int grid = 64;
    common::CBitmap b(side, side, 32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double px = (x + 0.5) * grid / side, py = (y + 0.5) * grid / side;
            const double cx = std::fmax(std::fabs(2 * px - grid) - 40, 0), cy = std::fmax(std::fabs(2 * py - grid) - 40, 0);
            std::uint32_t argb = 0;
            if (cx * cx + cy * cy <= 23 * 23) argb = 0xFF000000u | mix(0x40B070, 0x106040, int(py), grid - 1);
            if (argb && std::fmin(fromSegment(px, py, 17, 15, 32, 50), fromSegment(px, py, 47, 15, 32, 50)) <= 5.0)
                argb = 0xFFF8F8F8u;
            b.setArgb(x, y, argb);
        }
    return b;
}

bool writePng(const common::CBitmap& picture, const std::string& path)
{
    TBytes bytes;
    if (!common::PICTURE_SAVEPNG(picture, bytes)) return false;
    std::ofstream png(path, std::ios::binary);
    png.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(png);
}

void put32(TBytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(TBytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// One 32-bit image in an icon file: directory, entry, then the image upside down with an
// empty mask, as icon files hold it.
TBytes iconFile(const common::CBitmap& b)
{
    const int w = b.width(), h = b.height();
    const std::uint32_t maskRow = ((w + 31) / 32) * 4;
    const std::uint32_t size = 40 + std::uint32_t(w * h * 4) + maskRow * h;
    TBytes out;
    put16(out, 0), put16(out, 1), put16(out, 1);
    out.push_back(std::uint8_t(w)), out.push_back(std::uint8_t(h)), out.push_back(0), out.push_back(0);
    put16(out, 1), put16(out, 32), put32(out, size), put32(out, 22);
    put32(out, 40), put32(out, w), put32(out, 2 * h), put16(out, 1), put16(out, 32);
    put32(out, 0), put32(out, std::uint32_t(w * h * 4) + maskRow * h), put32(out, 0), put32(out, 0);
    put32(out, 0), put32(out, 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) put32(out, b.argbAt(x, y));
    out.insert(out.end(), std::size_t(maskRow) * h, 0);
    return out;
}

void writeArray(std::ofstream& out, const char* name, const TBytes& bytes)
{
    out << "extern const std::uint8_t " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) out << (i % 24 == 0 ? "\n    " : "") << int(bytes[i]) << ',';
    out << "\n};\nextern const std::size_t " << name << "_SIZE = " << bytes.size() << ";\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: option_pictures <source to write> <resources folder> [<icon folder> <size>...]\n");
        return 2;
    }
    const TBytes iconBytes = iconFile(icon());
    std::ofstream source(argv[1]);
    source << "// Written by option_pictures: the game settings' built-in pictures.\n"
              "#include \"Option/Option_Pictures.h\"\n\nnamespace vorge {\n\n";
    writeArray(source, "OPTION_LOADIMAGE_BMP", blended(332, 92, 24, 0x5080C0, 0x102040, 0x000000).saveBMP());
    writeArray(source, "OPTION_BACKIMAGE_BMP", blended(32, 16, 24, 0xE0E0E0, 0xA0A0A0, 0x404040).saveBMP());
    writeArray(source, "OPTION_FRONTIMAGE_BMP", blended(32, 16, 24, 0x60A0FF, 0x2040C0, 0x404040).saveBMP());
    writeArray(source, "OPTION_ICON_ICO", iconBytes);
    source << "\n}  // namespace vorge\n";
    std::ofstream ico(std::string(argv[2]) + "/OptionIcon.ico", std::ios::binary);
    ico.write(reinterpret_cast<const char*>(iconBytes.data()), std::streamsize(iconBytes.size()));
    bool written = writePng(editorIcon(64), std::string(argv[2]) + "/Velmora.png");
    // The icon theme's sizes, each in its folder.
    for (int i = 4; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        const std::string folder = std::string(argv[3]) + "/" + argv[i] + "x" + argv[i];
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        written = written && side > 0 && writePng(editorIcon(side), folder + "/velmora.png");
    }
    return source && ico && written ? 0 : 1;
}
