// picture_canvas.h: the canvas the build's picture programs draw the editor's pictures on:
// 0xAARRGGBB words, alpha 0 for clear, and the few shapes the pictures are made of.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pictures {

using TColor = std::uint32_t;

constexpr TColor kClear = 0x00000000, kInk = 0xFF303030, kWhite = 0xFFFFFFFF, kPaper = 0xFFF8F8F4,
                 kPaperEdge = 0xFF707070, kYellow = 0xFFE8C050, kYellowEdge = 0xFF946A14, kBlue = 0xFF3070D0,
                 kDarkBlue = 0xFF1C3C80, kLightBlue = 0xFF9CC4F0, kGreen = 0xFF30A040, kDarkGreen = 0xFF1C6424,
                 kRed = 0xFFD03030, kDarkRed = 0xFF801818, kGrey = 0xFF909090, kLightGrey = 0xFFD0D0D0,
                 kOrange = 0xFFE08020, kPurple = 0xFF8050B0, kBrown = 0xFF8A5A2A;

class CCanvas {
public:
    CCanvas(int w, int h) : w(w), h(h), px(static_cast<std::size_t>(w * h), kClear) {}

    int width() const { return w; }
    int height() const { return h; }
    const std::vector<TColor>& pixels() const { return px; }
    TColor at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < w && y < h ? px[static_cast<std::size_t>(y * w + x)] : kClear;
    }

    void set(int x, int y, TColor c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<std::size_t>(y * w + x)] = c;
    }
    void fill(int x0, int y0, int x1, int y1, TColor c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
    void frame(int x0, int y0, int x1, int y1, TColor c)
    {
        line(x0, y0, x1, y0, c);
        line(x0, y1, x1, y1, c);
        line(x0, y0, x0, y1, c);
        line(x1, y0, x1, y1, c);
    }
    void box(int x0, int y0, int x1, int y1, TColor inside, TColor edge)
    {
        fill(x0, y0, x1, y1, inside);
        frame(x0, y0, x1, y1, edge);
    }
    void line(int x0, int y0, int x1, int y1, TColor c)
    {
        const int dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y0 - y1 : y1 - y0;
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            set(x0, y0, c);
            if (x0 == x1 && y0 == y1) return;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // A line WIDTH pixels thick between pixel centres, with round ends.
    void stroke(double x0, double y0, double x1, double y1, double width, TColor c)
    {
        const double vx = x1 - x0, vy = y1 - y0, length2 = vx * vx + vy * vy, r = width / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double t = length2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / length2 : 0;
                t = t < 0 ? 0 : t > 1 ? 1 : t;
                const double ex = x - (x0 + t * vx), ey = y - (y0 + t * vy);
                if (ex * ex + ey * ey <= r * r + 0.01) set(x, y, c);
            }
    }
    // Centre and radius in half pixels, so that discs can sit between pixels.
    void disc(int cx2, int cy2, int r2, TColor c) { ring(cx2, cy2, r2, -1, c); }
    void ring(int cx2, int cy2, int outer2, int inner2, TColor c)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2, d = dx * dx + dy * dy;
                if (d <= outer2 * outer2 && (inner2 < 0 || d > inner2 * inner2)) set(x, y, c);
            }
    }
    void triangle(int x0, int y0, int x1, int y1, int x2, int y2, TColor c)
    {
        const auto side = [](int ax, int ay, int bx, int by, int px2, int py2) {
            return (bx * 2 - ax * 2) * (py2 - ay * 2) - (by * 2 - ay * 2) * (px2 - ax * 2);
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int px2 = 2 * x + 1, py2 = 2 * y + 1;
                const int a = side(x0, y0, x1, y1, px2, py2), b = side(x1, y1, x2, y2, px2, py2),
                          d = side(x2, y2, x0, y0, px2, py2);
                if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) set(x, y, c);
            }
    }
    // A filled polygon of pixel-centre corners: the pixels whose centres lie inside.
    void polygon(const std::vector<std::pair<double, double>>& corners, TColor c)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool inside = false;
                for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                    const auto [xi, yi] = corners[i];
                    const auto [xj, yj] = corners[j];
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
                }
                if (inside) set(x, y, c);
            }
    }
    // An arrow from the tail to the tip, pixel centres: a shaft WIDTH thick and a head
    // HEAD long and as wide.
    void arrow(double x0, double y0, double x1, double y1, double width, double head, TColor c)
    {
        const double vx = x1 - x0, vy = y1 - y0, length = std::sqrt(vx * vx + vy * vy);
        if (length <= 0) return;
        const double ux = vx / length, uy = vy / length;
        const double bx = x1 - ux * head, by = y1 - uy * head;
        if (length > head) stroke(x0, y0, bx + ux, by + uy, width, c);
        const double half = head / 2 + 0.5;
        polygon({{bx - uy * half - ux * 0.5, by + ux * half - uy * 0.5},
                 {x1 + ux * 0.6, y1 + uy * 0.6},
                 {bx + uy * half - ux * 0.5, by - ux * half - uy * 0.5}},
                c);
    }
    // Rows of characters: '.' leaves the pixel, any other picks its colour from the palette.
    void grid(int x, int y, const std::vector<const char*>& rows, const std::function<TColor(char)>& palette)
    {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int col = 0; rows[r][col] != '\0'; ++col)
                if (rows[r][col] != '.') set(x + col, y + static_cast<int>(r), palette(rows[r][col]));
    }
    // Every pixel that is not clear, moved by (DX, DY).
    void paste(const CCanvas& from, int dx, int dy)
    {
        for (int y = 0; y < from.h; ++y)
            for (int x = 0; x < from.w; ++x)
                if (from.at(x, y) != kClear) set(x + dx, y + dy, from.at(x, y));
    }
    // The same, with a rim of colour C around the pasted pixels, so that a badge stands out
    // on what lies below it.
    void pasteWithRim(const CCanvas& from, int dx, int dy, TColor c)
    {
        for (int y = -1; y <= from.h; ++y)
            for (int x = -1; x <= from.w; ++x) {
                if (from.at(x, y) != kClear) continue;
                bool near = false;
                for (int oy = -1; oy <= 1 && !near; ++oy)
                    for (int ox = -1; ox <= 1 && !near; ++ox) near = from.at(x + ox, y + oy) != kClear;
                if (near) set(x + dx, y + dy, c);
            }
        paste(from, dx, dy);
    }
    // Every pixel mirrored left to right (or top to bottom).
    CCanvas mirrored(bool vertical) const
    {
        CCanvas out(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.set(vertical ? x : w - 1 - x, vertical ? h - 1 - y : y, at(x, y));
        return out;
    }

private:
    int w, h;
    std::vector<TColor> px;
};

using TDraw = std::function<void(CCanvas&)>;

}  // namespace pictures
