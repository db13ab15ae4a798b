// particle_images.cpp: writes the runner bundle's particle images into a folder: the white
// colour image "0.bmp" and the masks "1.bmp" .. "14.bmp", one per built-in shape, whose
// brightness becomes the shape's opacity. Each is 64 x 64 with the shape around (32, 32).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Support/Support_Bitmap.h"

namespace {

constexpr int kSide = 64;
constexpr double kCentre = 32;
constexpr double kPi = 3.14159265358979323846;

// Brightness 0..1 at a pixel centre, given relative to (32, 32).
using TShape = std::function<double(double dx, double dy)>;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// 1 inside EDGE, falling to 0 over one pixel, so edges are not jagged.
double soft(double edge, double d) { return clamp01(edge - d + 0.5); }
// A repeatable value in 0..1 for a grid cell: the pictures are the same in every build.
double noise(int x, int y)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
// Smoothly interpolated noise at a scale of CELL pixels.
double smoothNoise(double x, double y, double cell)
{
    const double fx = x / cell, fy = y / cell;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = noise(x0, y0) * (1 - sx) + noise(x0 + 1, y0) * sx;
    const double bottom = noise(x0, y0 + 1) * (1 - sx) + noise(x0 + 1, y0 + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}
// Brightness of a thin ray along angle A through the centre, LENGTH long.
double ray(double dx, double dy, double a, double length, double width)
{
    const double along = dx * std::cos(a) + dy * std::sin(a);
    const double across = std::fabs(-dx * std::sin(a) + dy * std::cos(a));
    if (std::fabs(along) > length) return 0;
    return clamp01(1 - across / width) * (1 - std::fabs(along) / length);
}

double star(double dx, double dy)
{
    // Five points of radius 30 joined through inner corners of radius 12: within each fifth
    // the outline is the straight edge from a point to its inner corner.
    const double sector = 2 * kPi / 5;
    const double a = std::fmod(std::atan2(dy, dx) + kPi / 2 + sector / 2 + 10 * kPi, sector) - sector / 2;
    const double r = std::hypot(dx, dy);
    const double qx = r * std::cos(std::fabs(a)), qy = r * std::sin(std::fabs(a));
    const double ax = 30, ay = 0, bx = 12 * std::cos(sector / 2), by = 12 * std::sin(sector / 2);
    const double ex = bx - ax, ey = by - ay;
    const double inside = (ex * (qy - ay) - ey * (qx - ax)) / std::hypot(ex, ey);
    return clamp01(inside + 0.5);
}

const std::vector<TShape>& shapes()
{
    static const std::vector<TShape> all = {
        // pixel
        [](double dx, double dy) { return std::fabs(dx) <= 1 && std::fabs(dy) <= 1 ? 1.0 : 0.0; },
        // disk
        [](double dx, double dy) { return soft(30, std::hypot(dx, dy)); },
        // square
        [](double dx, double dy) { return std::fabs(dx) < 30 && std::fabs(dy) < 30 ? 1.0 : 0.0; },
        // line
        [](double dx, double dy) { return std::fabs(dx) < 30 && std::fabs(dy) < 2 ? 1.0 : 0.0; },
        star,
        // circle
        [](double dx, double dy) { return soft(2, std::fabs(std::hypot(dx, dy) - 28)); },
        // ring
        [](double dx, double dy) {
            const double d = (std::hypot(dx, dy) - 24) / 6;
            return std::exp(-d * d);
        },
        // sphere
        [](double dx, double dy) {
            const double r = std::hypot(dx, dy) / 30;
            return r >= 1 ? 0.0 : std::sqrt(1 - r * r);
        },
        // flare
        [](double dx, double dy) {
            const double r = std::hypot(dx, dy);
            const double glow = std::exp(-r * r / 120);
            return clamp01(glow + 0.6 * ray(dx, dy, 0, 31, 1.5) + 0.6 * ray(dx, dy, kPi / 2, 31, 1.5));
        },
        // spark
        [](double dx, double dy) {
            double v = 0;
            for (int k = 0; k < 4; ++k) v = std::max(v, ray(dx, dy, k * kPi / 4, 31, k % 2 ? 1.2 : 2.0));
            return clamp01(v + std::exp(-(dx * dx + dy * dy) / 8));
        },
        // explosion
        [](double dx, double dy) {
            const double r = std::hypot(dx, dy) / 31;
            const double body = clamp01(1 - r * r);
            return clamp01(body * (0.55 + 0.6 * smoothNoise(dx + 40, dy + 40, 6)));
        },
        // cloud
        [](double dx, double dy) {
            const double r = std::hypot(dx, dy) / 31;
            const double body = clamp01(1 - r);
            return clamp01(body * (0.4 + 0.8 * smoothNoise(dx + 70, dy + 70, 10)));
        },
        // smoke
        [](double dx, double dy) { return std::exp(-(dx * dx + dy * dy) / 200); },
        // snow: six arms with side branches
        [](double dx, double dy) {
            double v = 0;
            for (int k = 0; k < 6; ++k) {
                const double a = k * kPi / 3;
                v = std::max(v, ray(dx, dy, a, 30, 2.0) > 0 ? 1.0 : 0.0);
                const double bx = dx - 18 * std::cos(a), by = dy - 18 * std::sin(a);
                v = std::max(v, ray(bx, by, a + kPi / 3, 7, 1.5) > 0 ? 1.0 : 0.0);
                v = std::max(v, ray(bx, by, a - kPi / 3, 7, 1.5) > 0 ? 1.0 : 0.0);
            }
            return v;
        },
    };
    return all;
}

// A 64 x 64 grey picture written as a 24-bit BMP file.
bool writeBmp(const std::string& path, const std::function<std::uint8_t(int x, int y)>& grey)
{
    common::CBitmap picture(kSide, kSide, 24);
    for (int y = 0; y < kSide; ++y) {
        std::uint8_t* row = picture.row(y);
        for (int x = 0; x < kSide; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = grey(x, y);
    }
    const std::vector<std::uint8_t> bytes = picture.saveBMP();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: particle_images <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = writeBmp(folder + "/0.bmp", [](int, int) { return std::uint8_t{255}; });
    for (std::size_t i = 0; i < shapes().size(); ++i) {
        const TShape& shape = shapes()[i];
        ok = writeBmp(folder + "/" + std::to_string(i + 1) + ".bmp",
                      [&shape](int x, int y) {
                          const double v = clamp01(shape(x + 0.5 - kCentre, y + 0.5 - kCentre));
                          return static_cast<std::uint8_t>(std::lround(v * 255));
                      }) &&
             ok;
    }
    if (!ok) std::fprintf(stderr, "particle_images: could not write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
