// editor_pictures.cpp: draws the editor's own pictures (the built-in resource icons, the
// event icons, the tool bar images and the logo) and writes them as a C++ source of
// pixel words that the editor is built with.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using TColor = std::uint32_t;

constexpr TColor kClear = 0x00000000, kInk = 0xFF303030, kWhite = 0xFFFFFFFF, kPaper = 0xFFF8F8F4,
                 kPaperEdge = 0xFF707070, kYellow = 0xFFE8C050, kYellowEdge = 0xFF946A14, kBlue = 0xFF3070D0,
                 kDarkBlue = 0xFF1C3C80, kLightBlue = 0xFF9CC4F0, kGreen = 0xFF30A040, kDarkGreen = 0xFF1C6424,
                 kRed = 0xFFD03030, kDarkRed = 0xFF801818, kGrey = 0xFF909090, kLightGrey = 0xFFD0D0D0,
                 kOrange = 0xFFE08020, kPurple = 0xFF8050B0, kBrown = 0xFF8A5A2A;

// A picture and the few shapes the icons are made of.
class CCanvas {
public:
    CCanvas(int w, int h) : w(w), h(h), px(static_cast<std::size_t>(w * h), kClear) {}

    int width() const { return w; }
    int height() const { return h; }
    const std::vector<TColor>& pixels() const { return px; }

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
    // Rows of characters: '.' leaves the pixel, any other picks its colour from the palette.
    void grid(int x, int y, const std::vector<const char*>& rows, const std::function<TColor(char)>& palette)
    {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int col = 0; rows[r][col] != '\0'; ++col)
                if (rows[r][col] != '.') set(x + col, y + static_cast<int>(r), palette(rows[r][col]));
    }

private:
    int w, h;
    std::vector<TColor> px;
};

using TDraw = std::function<void(CCanvas&)>;

// Letters of five by seven pixels, for the logo and a few icons.
const std::vector<const char*>& letter(char c)
{
    static const std::vector<const char*> V = {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."};
    static const std::vector<const char*> E = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
    static const std::vector<const char*> L = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
    static const std::vector<const char*> M = {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"};
    static const std::vector<const char*> O = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    static const std::vector<const char*> R = {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
    static const std::vector<const char*> A = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    static const std::vector<const char*> Q = {".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."};
    static const std::vector<const char*> none = {};
    switch (c) {
    case 'V': return V;
    case 'E': return E;
    case 'L': return L;
    case 'M': return M;
    case 'O': return O;
    case 'R': return R;
    case 'A': return A;
    case '?': return Q;
    default: return none;
    }
}

void text(CCanvas& cv, int x, int y, const std::string& s, TColor c, int scale)
{
    for (char ch : s) {
        const auto& rows = letter(ch);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int col = 0; col < 5; ++col)
                if (rows[r][col] == '#') cv.fill(x + col * scale, y + int(r) * scale, x + col * scale + scale - 1,
                                                 y + int(r) * scale + scale - 1, c);
        x += 6 * scale;
    }
}

// The shapes, each in a 16 x 16 cell.
void page(CCanvas& cv)
{
    cv.box(3, 1, 12, 14, kPaper, kPaperEdge);
    cv.triangle(10, 1, 12, 1, 12, 3, kClear);
    cv.line(9, 1, 12, 4, kPaperEdge);
    cv.line(9, 1, 9, 4, kPaperEdge);
    cv.line(9, 4, 12, 4, kPaperEdge);
}
void codePage(CCanvas& cv)
{
    page(cv);
    for (int y : {6, 8, 10, 12}) cv.line(5, y, y == 8 || y == 10 ? 10 : 8, y, kBlue);
}
void folder(CCanvas& cv, bool open)
{
    cv.box(1, 3, 6, 5, kYellow, kYellowEdge);
    cv.box(1, 5, 14, 13, kYellow, kYellowEdge);
    if (open) {
        cv.triangle(3, 8, 15, 8, 14, 13, 0xFFF4D878);
        cv.triangle(3, 8, 1, 13, 14, 13, 0xFFF4D878);
        cv.line(3, 8, 15, 8, kYellowEdge);
        cv.line(15, 8, 14, 13, kYellowEdge);
    }
}
void floppy(CCanvas& cv)
{
    cv.box(1, 1, 14, 14, kBlue, kDarkBlue);
    cv.box(4, 2, 11, 6, kWhite, kDarkBlue);
    cv.box(4, 9, 11, 14, kLightGrey, kDarkBlue);
    cv.fill(6, 10, 7, 13, kDarkBlue);
}
void check(CCanvas& cv, TColor c)
{
    for (int t = 0; t < 2; ++t) {
        cv.line(2, 8 + t, 6, 12 + t, c);
        cv.line(6, 12 + t, 13, 4 + t, c);
    }
}
void cross(CCanvas& cv, TColor c)
{
    for (int t = 0; t < 2; ++t) {
        cv.line(3 + t, 3, 12 + t, 12, c);
        cv.line(12 + t, 3, 3 + t, 12, c);
    }
}
void plusBadge(CCanvas& cv)
{
    cv.fill(11, 8, 13, 15, kWhite);
    cv.fill(8, 11, 15, 13, kWhite);
    cv.fill(12, 9, 12, 14, kGreen);
    cv.fill(9, 12, 14, 12, kGreen);
}
void ball(CCanvas& cv)
{
    cv.disc(16, 16, 13, kDarkBlue);
    cv.disc(16, 16, 11, kBlue);
    cv.disc(12, 11, 4, kLightBlue);
}
void pacman(CCanvas& cv)
{
    cv.disc(16, 16, 13, kYellowEdge);
    cv.disc(16, 16, 11, kYellow);
    cv.triangle(8, 8, 16, 2, 16, 14, kClear);
    cv.set(8, 5, kInk);
}
void landscape(CCanvas& cv)
{
    cv.box(1, 2, 14, 13, kLightBlue, kDarkBlue);
    cv.disc(22, 10, 4, kYellow);
    cv.triangle(2, 12, 7, 6, 12, 12, kGreen);
    cv.triangle(7, 12, 11, 8, 14, 12, kDarkGreen);
    cv.line(1, 13, 14, 13, kDarkBlue);
}
void speakerBody(CCanvas& cv, TColor c)
{
    cv.fill(1, 6, 4, 10, c);
    cv.triangle(3, 6, 8, 2, 8, 14, c);
}
// A speaker with arcs of sound on its right.
void speaker(CCanvas& cv, TColor c, int waves)
{
    CCanvas arcs(16, 16);
    if (waves > 0) arcs.ring(18, 16, 8, 6, kInk);
    if (waves > 1) arcs.ring(18, 16, 14, 12, kInk);
    for (int y = 0; y < 16; ++y)
        for (int x = 10; x < 16; ++x)
            if (arcs.pixels()[static_cast<std::size_t>(y * 16 + x)] != kClear) cv.set(x, y, kInk);
    speakerBody(cv, c);
}
void note(CCanvas& cv)
{
    cv.disc(8, 24, 5, kPurple);
    cv.disc(22, 22, 5, kPurple);
    cv.fill(6, 3, 6, 12, kPurple);
    cv.fill(13, 2, 13, 10, kPurple);
    cv.fill(6, 2, 13, 4, kPurple);
}
void roomGrid(CCanvas& cv)
{
    cv.box(1, 1, 14, 14, 0xFFE8F0E0, kDarkGreen);
    for (int v = 5; v <= 10; v += 5) {
        cv.line(v, 2, v, 13, 0xFF9CB890);
        cv.line(2, v, 13, v, 0xFF9CB890);
    }
    cv.fill(7, 7, 8, 8, kBlue);
}
void letterA(CCanvas& cv, TColor c)
{
    cv.grid(1, 2,
            {"....####....", "....####....", "...##..##...", "...##..##...", "..##....##..", "..########..",
             ".##......##.", ".##......##.", "##........##", "##........##", "##........##"},
            [c](char) { return c; });
}
void infoCircle(CCanvas& cv)
{
    cv.disc(16, 16, 14, kDarkBlue);
    cv.disc(16, 16, 12, kBlue);
    cv.fill(7, 3, 8, 4, kWhite);
    cv.fill(7, 6, 8, 12, kWhite);
    cv.fill(6, 12, 9, 12, kWhite);
}
void gear(CCanvas& cv)
{
    for (int k = 0; k < 8; ++k) {
        static const int tx[8] = {7, 12, 14, 12, 7, 2, 0, 2}, ty[8] = {0, 2, 7, 12, 14, 12, 7, 2};
        cv.fill(tx[k], ty[k], tx[k] + 1, ty[k] + 1, kGrey);
    }
    cv.disc(16, 16, 12, kGrey);
    cv.disc(16, 16, 5, kClear);
    cv.ring(16, 16, 12, 10, 0xFF505050);
}
void clock(CCanvas& cv, TColor face)
{
    cv.disc(16, 16, 14, kInk);
    cv.disc(16, 16, 12, face);
    cv.line(7, 8, 7, 3, kInk);
    cv.line(8, 8, 11, 10, kInk);
}
void pathCurve(CCanvas& cv)
{
    const int xs[] = {2, 4, 6, 8, 10, 12, 13}, ys[] = {12, 8, 6, 7, 9, 8, 4};
    for (int i = 0; i + 1 < 7; ++i) cv.line(xs[i], ys[i], xs[i + 1], ys[i + 1], kBlue);
    for (int i : {0, 3, 6}) cv.fill(xs[i] - 1, ys[i] - 1, xs[i] + 1, ys[i] + 1, kRed);
}
void puzzle(CCanvas& cv)
{
    cv.box(2, 4, 11, 13, kGreen, kDarkGreen);
    cv.disc(14, 6, 3, kGreen);
    cv.disc(25, 17, 3, kGreen);
    cv.frame(5, 1, 8, 4, kDarkGreen);
    cv.frame(11, 7, 14, 10, kDarkGreen);
    cv.fill(6, 2, 7, 4, kGreen);
    cv.fill(11, 8, 13, 9, kGreen);
}
void disc(CCanvas& cv)
{
    cv.disc(16, 16, 14, kGrey);
    cv.disc(16, 16, 12, kLightGrey);
    cv.disc(16, 16, 3, kClear);
    cv.triangle(9, 9, 15, 12, 9, 15, kGreen);
}
void triangleRight(CCanvas& cv, TColor c) { cv.triangle(4, 2, 13, 8, 4, 14, c); }
void bug(CCanvas& cv)
{
    cv.disc(24, 22, 6, kRed);
    cv.line(9, 9, 10, 10, kInk);
    cv.line(14, 9, 13, 10, kInk);
    cv.line(9, 14, 15, 14, kInk);
}
void twoPages(CCanvas& cv)
{
    cv.box(1, 1, 9, 11, kPaper, kPaperEdge);
    cv.box(6, 4, 14, 14, kPaper, kPaperEdge);
    for (int y : {7, 9, 11}) cv.line(8, y, 12, y, kBlue);
}
void clipboard(CCanvas& cv)
{
    cv.box(2, 2, 13, 15, kBrown, 0xFF5A3A1A);
    cv.box(4, 4, 11, 14, kPaper, kPaperEdge);
    cv.box(5, 1, 10, 3, kLightGrey, kInk);
}
void scissors(CCanvas& cv)
{
    cv.line(4, 1, 10, 10, kInk);
    cv.line(11, 1, 5, 10, kInk);
    cv.ring(9, 25, 6, 3, kRed);
    cv.ring(23, 25, 6, 3, kRed);
}
void curvedArrow(CCanvas& cv, bool left)
{
    CCanvas tmp(16, 16);
    tmp.ring(16, 18, 12, 8, kBlue);
    tmp.fill(0, 9, 15, 15, kClear);
    tmp.triangle(0, 9, 6, 9, 3, 13, kBlue);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const TColor c = tmp.pixels()[static_cast<std::size_t>(y * 16 + x)];
            if (c != kClear) cv.set(left ? x : 15 - x, y, c);
        }
}
void magnifier(CCanvas& cv)
{
    cv.ring(13, 13, 10, 7, kInk);
    cv.disc(13, 13, 7, kLightBlue);
    for (int t = 0; t < 2; ++t) cv.line(9 + t, 10, 14 + t, 15, kBrown);
}
void printer(CCanvas& cv)
{
    cv.box(4, 1, 11, 6, kPaper, kPaperEdge);
    cv.box(1, 6, 14, 12, kLightGrey, kInk);
    cv.box(4, 10, 11, 15, kPaper, kPaperEdge);
    cv.set(12, 8, kGreen);
}
void arrow(CCanvas& cv, int direction, TColor c)
{
    // 0 left, 1 right, 2 up, 3 down
    const auto put = [&](int x, int y) {
        int rx = x, ry = y;
        if (direction == 0) rx = 15 - x;
        if (direction == 2) rx = y, ry = 15 - x;
        if (direction == 3) rx = y, ry = x;
        cv.set(rx, ry, c);
    };
    for (int x = 2; x <= 9; ++x)
        for (int y = 6; y <= 9; ++y) put(x, y);
    for (int x = 9; x <= 14; ++x)
        for (int y = 2 + (x - 9); y <= 13 - (x - 9); ++y) put(x, y);
}
void globe(CCanvas& cv)
{
    cv.disc(16, 16, 14, kDarkBlue);
    cv.disc(16, 16, 12, kLightBlue);
    cv.triangle(4, 4, 8, 3, 6, 9, kGreen);
    cv.triangle(9, 8, 13, 7, 10, 13, kGreen);
    cv.line(1, 7, 14, 7, kDarkBlue);
}
void window(CCanvas& cv)
{
    cv.box(1, 2, 14, 13, kWhite, kInk);
    cv.fill(2, 3, 13, 4, kBlue);
    triangleRight(cv, kGreen);
    cv.fill(1, 2, 14, 2, kInk);
}
void pencil(CCanvas& cv)
{
    for (int t = 0; t < 3; ++t) cv.line(4 + t, 13, 13 + t, 4, kYellow);
    cv.line(3, 12, 12, 3, kYellowEdge);
    cv.line(6, 15, 15, 6, kYellowEdge);
    cv.fill(2, 13, 3, 14, kInk);
}
void palette(CCanvas& cv)
{
    cv.disc(16, 16, 14, kBrown);
    cv.disc(16, 16, 12, 0xFFE8D0A8);
    cv.fill(4, 4, 5, 5, kRed);
    cv.fill(9, 3, 10, 4, kBlue);
    cv.fill(11, 8, 12, 9, kGreen);
    cv.fill(4, 9, 5, 10, kYellow);
}
void keyCap(CCanvas& cv, int mark)
{
    cv.box(1, 2, 14, 13, kLightGrey, kInk);
    cv.fill(2, 11, 13, 12, kGrey);
    text(cv, 5, 3, "A", kInk, 1);
    if (mark == 1) cv.triangle(10, 8, 15, 8, 12, 12, kRed);    // pressed: down
    if (mark == 2) cv.triangle(10, 12, 15, 12, 12, 8, kGreen);  // released: up
}
void mouse(CCanvas& cv)
{
    cv.disc(16, 18, 11, kInk);
    cv.disc(16, 18, 9, kLightGrey);
    cv.line(8, 3, 8, 8, kInk);
    cv.line(3, 8, 12, 8, kInk);
    cv.fill(4, 4, 7, 7, kRed);
}
void collision(CCanvas& cv)
{
    cv.box(1, 1, 9, 9, kBlue, kDarkBlue);
    cv.box(6, 6, 14, 14, kRed, kDarkRed);
    cv.fill(6, 6, 9, 9, kPurple);
}
void footsteps(CCanvas& cv)
{
    cv.disc(9, 22, 4, kBrown);
    cv.disc(9, 15, 2, kBrown);
    cv.disc(21, 14, 4, kBrown);
    cv.disc(21, 7, 2, kBrown);
}
void sparkle(CCanvas& cv)
{
    cv.disc(16, 16, 14, kDarkGreen);
    cv.disc(16, 16, 12, kGreen);
    cv.fill(7, 3, 8, 12, kWhite);
    cv.fill(3, 7, 12, 8, kWhite);
}
void trash(CCanvas& cv)
{
    cv.box(3, 4, 12, 14, kLightGrey, kInk);
    cv.fill(2, 2, 13, 3, kInk);
    cv.fill(6, 1, 9, 1, kInk);
    for (int x : {5, 8, 10}) cv.line(x, 6, x, 12, kGrey);
}
void square(CCanvas& cv, TColor c) { cv.box(3, 3, 12, 12, c, kInk); }
void twoArrows(CCanvas& cv, bool vertical)
{
    CCanvas tmp(16, 16);
    tmp.triangle(1, 7, 6, 2, 6, 12, kBlue);
    tmp.triangle(14, 8, 9, 3, 9, 13, kBlue);
    tmp.fill(6, 6, 9, 8, kBlue);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const TColor c = tmp.pixels()[static_cast<std::size_t>(y * 16 + x)];
            if (c != kClear) cv.set(vertical ? y : x, vertical ? x : y, c);
        }
}
void fourArrows(CCanvas& cv)
{
    cv.triangle(8, 0, 4, 4, 12, 4, kBlue);
    cv.triangle(8, 16, 4, 12, 12, 12, kBlue);
    cv.triangle(0, 8, 4, 4, 4, 12, kBlue);
    cv.triangle(16, 8, 12, 4, 12, 12, kBlue);
    cv.fill(7, 3, 8, 12, kBlue);
    cv.fill(3, 7, 12, 8, kBlue);
}
void target(CCanvas& cv)
{
    cv.ring(16, 16, 14, 11, kRed);
    cv.ring(16, 16, 7, 4, kRed);
    cv.fill(7, 0, 8, 15, kInk);
    cv.fill(0, 7, 15, 8, kInk);
}
void refresh(CCanvas& cv)
{
    cv.ring(16, 16, 13, 9, kGreen);
    cv.fill(7, 6, 15, 9, kClear);
    cv.triangle(10, 3, 15, 7, 10, 10, kGreen);
}
void gridLines(CCanvas& cv)
{
    cv.box(1, 1, 14, 14, kWhite, kInk);
    for (int v = 4; v <= 11; v += 4) {
        cv.line(v, 1, v, 14, kGrey);
        cv.line(1, v, 14, v, kGrey);
    }
}
void zoom(CCanvas& cv, bool in)
{
    magnifier(cv);
    cv.fill(4, 6, 8, 6, kInk);
    if (in) cv.fill(6, 4, 6, 8, kInk);
}
void pageArrow(CCanvas& cv, bool into)
{
    page(cv);
    if (into)
        arrow(cv, 1, kGreen);
    else
        arrow(cv, 0, kOrange);
}

// What each resource, event and tool bar place shows; an empty draw leaves it clear.
std::vector<TDraw> resourceIcons()
{
    return {
        page,                                               // 0 default
        [](CCanvas& c) { folder(c, false); },               // 1 closed folder
        [](CCanvas& c) { folder(c, true); },                // 2 open folder
        ball,                                               // 3 object
        [](CCanvas& c) { speaker(c, kGrey, 0); },           // 4 sound of another kind
        pacman,                                             // 5 sprite
        landscape,                                          // 6 background
        twoPages,                                           // 7 included file
        roomGrid,                                           // 8 room
        [](CCanvas& c) { letterA(c, kDarkBlue); },          // 9 font
        window,                                             // 10 game
        codePage,                                           // 11 script
        infoCircle,                                         // 12 game information
        gear,                                               // 13 global game settings
        [](CCanvas& c) { speaker(c, kBlue, 1); },           // 14 normal sound
        note,                                               // 15 background music
        [](CCanvas& c) { speaker(c, kOrange, 2); },         // 16 3D sound
        disc,                                               // 17 multimedia player
        pathCurve,                                          // 18 path
        [](CCanvas& c) { clock(c, kWhite); },               // 19 time line
        puzzle,                                             // 20 extension packages
    };
}

std::vector<TDraw> eventIcons()
{
    return {
        sparkle,                                       // create
        [](CCanvas& c) { cross(c, kRed); },            // destroy
        [](CCanvas& c) { clock(c, 0xFFFFE0A0); },      // alarm
        footsteps,                                     // step
        collision,                                     // collision
        [](CCanvas& c) { keyCap(c, 0); },              // keyboard
        mouse,                                         // mouse
        gear,                                          // other
        pencil,                                        // draw
        [](CCanvas& c) { keyCap(c, 1); },              // key press
        [](CCanvas& c) { keyCap(c, 2); },              // key release
    };
}

TDraw withPlus(TDraw draw)
{
    return [draw](CCanvas& c) {
        draw(c);
        plusBadge(c);
    };
}

std::vector<TDraw> toolbarImages()
{
    std::vector<TDraw> t(98);
    const std::vector<TDraw> res = resourceIcons();
    t[0] = page;
    t[1] = [](CCanvas& c) {
        folder(c, true);
        c.triangle(10, 0, 15, 3, 10, 6, kGreen);
    };
    t[2] = floppy;
    t[3] = [](CCanvas& c) { check(c, kGreen); };
    t[4] = [](CCanvas& c) { curvedArrow(c, true); };
    t[5] = scissors;
    t[6] = twoPages;
    t[7] = clipboard;
    t[8] = [](CCanvas& c) {
        c.disc(16, 16, 14, kDarkBlue);
        c.disc(16, 16, 12, kBlue);
        text(c, 5, 4, "?", kWhite, 1);
    };
    t[9] = [](CCanvas& c) { triangleRight(c, kGreen); };
    t[10] = [](CCanvas& c) {
        triangleRight(c, kGreen);
        bug(c);
    };
    t[11] = withPlus(res[3]);
    t[12] = withPlus(res[8]);
    t[13] = withPlus(res[5]);
    t[14] = withPlus(res[14]);
    t[15] = withPlus(res[6]);
    t[16] = withPlus(res[11]);
    t[17] = [](CCanvas& c) { curvedArrow(c, false); };
    t[18] = magnifier;
    t[19] = [](CCanvas& c) {
        magnifier(c);
        c.triangle(10, 10, 15, 13, 10, 15, kOrange);
    };
    t[20] = printer;
    t[21] = [](CCanvas& c) {
        page(c);
        check(c, kGreen);
    };
    t[22] = [](CCanvas& c) {
        codePage(c);
        arrow(c, 1, kOrange);
    };
    t[23] = [](CCanvas& c) { cross(c, kDarkRed); };
    t[24] = refresh;
    t[25] = [](CCanvas& c) { triangleRight(c, kGreen); };
    t[26] = [](CCanvas& c) { square(c, kRed); };
    t[27] = [](CCanvas& c) {
        page(c);
        cross(c, kRed);
    };
    t[28] = [](CCanvas& c) { twoArrows(c, false); };
    t[29] = fourArrows;
    t[30] = [](CCanvas& c) {
        twoArrows(c, false);
        c.fill(7, 0, 8, 15, kInk);
    };
    t[31] = [](CCanvas& c) {
        twoArrows(c, true);
        c.fill(0, 7, 15, 8, kInk);
    };
    t[32] = refresh;
    t[33] = [](CCanvas& c) {
        c.frame(1, 1, 14, 14, kGrey);
        c.box(1, 8, 7, 14, kLightBlue, kBlue);
        c.line(8, 7, 13, 2, kInk);
        c.triangle(10, 2, 14, 2, 14, 6, kInk);
    };
    t[34] = gridLines;
    t[35] = withPlus(res[9]);
    t[36] = [](CCanvas& c) { zoom(c, true); };
    t[37] = withPlus(res[18]);
    t[38] = infoCircle;
    t[39] = gear;
    t[40] = [](CCanvas& c) { arrow(c, 0, kBlue); };
    t[41] = [](CCanvas& c) { arrow(c, 1, kBlue); };
    t[42] = [](CCanvas& c) { arrow(c, 2, kBlue); };
    t[43] = [](CCanvas& c) { arrow(c, 3, kBlue); };
    t[44] = target;
    t[45] = [](CCanvas& c) { zoom(c, false); };
    t[46] = [](CCanvas& c) { pageArrow(c, true); };
    t[47] = [](CCanvas& c) { pageArrow(c, false); };
    t[48] = trash;
    t[49] = [](CCanvas& c) {
        c.fill(6, 2, 9, 13, kGreen);
        c.fill(2, 6, 13, 9, kGreen);
    };
    t[50] = pencil;
    t[51] = palette;
    t[52] = window;
    t[53] = [](CCanvas& c) { c.triangle(12, 2, 3, 8, 12, 14, kBlue); };
    t[54] = [](CCanvas& c) { c.triangle(3, 2, 12, 8, 3, 14, kBlue); };
    t[59] = withPlus(res[19]);
    t[94] = puzzle;
    t[95] = globe;
    return t;
}

CCanvas logo()
{
    CCanvas cv(120, 32);
    for (int y = 0; y < 32; ++y) cv.fill(0, y, 119, y, 0xFF000000u | (0x20 + y * 2) << 16 | (0x50 + y * 3) << 8 | 0xC0);
    cv.frame(0, 0, 119, 31, kDarkBlue);
    CCanvas mark(16, 16);
    pathCurve(mark);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const TColor c = mark.pixels()[static_cast<std::size_t>(y * 16 + x)];
            if (c != kClear) cv.set(6 + x, 8 + y, c == kBlue ? kWhite : kYellow);
        }
    text(cv, 28, 9, "VELMORA", kWhite, 2);
    return cv;
}

void writePicture(std::ofstream& out, const std::string& name, const CCanvas& cv)
{
    out << "const std::uint32_t " << name << "[] = {";
    char word[16];
    for (std::size_t i = 0; i < cv.pixels().size(); ++i) {
        std::snprintf(word, sizeof word, "0x%08X", cv.pixels()[i]);
        out << (i % 8 == 0 ? "\n    " : " ") << word << ",";
    }
    out << "\n};\n";
}

void writeList(std::ofstream& out, const std::string& name, const std::vector<TDraw>& draws,
               const std::string& table, const std::string& count)
{
    for (std::size_t i = 0; i < draws.size(); ++i) {
        CCanvas cv(16, 16);
        if (draws[i]) draws[i](cv);
        writePicture(out, name + std::to_string(i), cv);
    }
    out << "}  // namespace\n\nconst RPictureData " << table << "[" << count << "] = {\n";
    for (std::size_t i = 0; i < draws.size(); ++i) out << "    {16, 16, " << name << i << "},\n";
    out << "};\n\nnamespace {\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor_pictures OUTPUT.cpp\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << "// Drawn by editor_pictures at build time; do not edit.\n"
           "#include \"Support/Support_Pictures.h\"\n\nnamespace vorge {\n\nnamespace {\n";
    writeList(out, "resource", resourceIcons(), "PICTURES_RESOURCE", "PICTURES_RESOURCECOUNT");
    writeList(out, "event", eventIcons(), "PICTURES_EVENT", "PICTURES_EVENTCOUNT");
    writeList(out, "toolbar", toolbarImages(), "PICTURES_TOOLBAR", "PICTURES_TOOLBARCOUNT");
    const CCanvas mark = logo();
    writePicture(out, "logo", mark);
    out << "}  // namespace\n\nconst RPictureData PICTURES_LOGO = {" << mark.width() << ", " << mark.height()
        << ", logo};\n\n}  // namespace vorge\n";
    out.close();
    return out ? 0 : 1;
}
