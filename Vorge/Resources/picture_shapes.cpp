// picture_shapes.cpp: the small shapes the editor's pictures are made of.
#include "picture_shapes.h"

namespace pictures {

namespace {

// Letters of five by seven pixels, for the logo and a few icons and action pictures.
const std::vector<const char*>& letter(char c)
{
    // Each drawn glyph is seven strings of five characters, '#' for ink. text() reads columns 0 to
    // 4 of a row without checking its length, so a new glyph needs rows of at least five
    // characters. The tables are static, so the returned reference stays valid after the call.
    static const std::vector<const char*> V = {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."};
    static const std::vector<const char*> E = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
    static const std::vector<const char*> L = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
    static const std::vector<const char*> M = {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"};
    static const std::vector<const char*> O = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    static const std::vector<const char*> R = {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
    static const std::vector<const char*> A = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    // Returned for '?'; a capital 'Q' has no case in the switch and gets the empty glyph.
    static const std::vector<const char*> Q = {".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."};
    static const std::vector<const char*> Z = {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"};
    static const std::vector<const char*> a = {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"};
    static const std::vector<const char*> b = {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."};
    static const std::vector<const char*> x = {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
    static const std::vector<const char*> z = {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"};
    static const std::vector<const char*> one = {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."};
    static const std::vector<const char*> equals = {".....", ".....", "#####", ".....", "#####", ".....", "....."};
    // No rows, so text() draws nothing for a character without a glyph but still moves on, which
    // makes a space a gap.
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
    case 'Z': return Z;
    case 'a': return a;
    case 'b': return b;
    case 'x': return x;
    case 'z': return z;
    case '1': return one;
    case '=': return equals;
    default: return none;
    }
}

}  // namespace

// Draws S with its top left corner at (X, Y), each '#' becoming a square of SCALE by SCALE pixels.
// At scale 2, a '#' in column 3 of row 1 fills x + 6 to x + 7 and y + 2 to y + 3.
void text(CCanvas& cv, int x, int y, const std::string& s, TColor c, int scale)
{
    for (char ch : s) {
        const auto& rows = letter(ch);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int col = 0; col < 5; ++col)
                if (rows[r][col] == '#') cv.fill(x + col * scale, y + int(r) * scale, x + col * scale + scale - 1,
                                                 y + int(r) * scale + scale - 1, c);
        // Five columns of glyph and one blank, so at scale 2 the next letter starts 12 pixels on.
        x += 6 * scale;
    }
}

// The shapes, each in a 16 x 16 cell.
void page(CCanvas& cv)
{
    cv.box(3, 1, 12, 14, kPaper, kPaperEdge);
    // kClear is written like any other colour, not blended, so this erases (10, 1), (11, 1) and
    // (11, 2) from the box. The fold lines must follow it, as the diagonal borders the erased
    // pixels.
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
        // The two triangles share the diagonal from (3, 8) to (14, 13) and together make the
        // slanted front flap with corners (3, 8), (15, 8), (14, 13) and (1, 13).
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
// line() is one pixel thin, so the tick is drawn twice, the second time a row lower, to thicken
// it.
void check(CCanvas& cv, TColor c)
{
    for (int t = 0; t < 2; ++t) {
        cv.line(2, 8 + t, 6, 12 + t, c);
        cv.line(6, 12 + t, 13, 4 + t, c);
    }
}
// Here the second pass moves one column right, which widens both diagonals alike; the cross spans
// columns 3 to 13 and rows 3 to 12.
void cross(CCanvas& cv, TColor c)
{
    for (int t = 0; t < 2; ++t) {
        cv.line(3 + t, 3, 12 + t, 12, c);
        cv.line(12 + t, 3, 3 + t, 12, c);
    }
}
// The green bars are one pixel thick and lie inside white bars three thick, which leaves a
// one-pixel rim that sets the plus off from the picture below. It stays within columns and rows 8
// to 15.
void plusBadge(CCanvas& cv)
{
    cv.fill(11, 8, 13, 15, kWhite);
    cv.fill(8, 11, 15, 13, kWhite);
    cv.fill(12, 9, 12, 14, kGreen);
    cv.fill(9, 12, 14, 12, kGreen);
}
void ball(CCanvas& cv)
{
    // Disc centres and radii are in half pixels: (16, 16) is the middle of the cell, between
    // pixels 7 and 8. In row 7, radius 13 covers columns 2 to 13 and radius 11 covers 3 to 12, so
    // a one-pixel dark rim remains.
    cv.disc(16, 16, 13, kDarkBlue);
    cv.disc(16, 16, 11, kBlue);
    cv.disc(12, 11, 4, kLightBlue);
}
void pacman(CCanvas& cv)
{
    cv.disc(16, 16, 13, kYellowEdge);
    cv.disc(16, 16, 11, kYellow);
    // Cuts the mouth from the centre to the right border by erasing, so it has to follow both
    // discs. It also clears whatever the canvas held there before.
    cv.triangle(8, 8, 16, 2, 16, 14, kClear);
    cv.set(8, 5, kInk);
}
void landscape(CCanvas& cv)
{
    cv.box(1, 2, 14, 13, kLightBlue, kDarkBlue);
    cv.disc(22, 10, 4, kYellow);
    cv.triangle(2, 12, 7, 6, 12, 12, kGreen);
    // The darker hill comes second and so stands in front where the two overlap.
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
    // The rings are drawn on a canvas of their own and just columns 10 to 15 are copied, which
    // keeps the right-hand arcs without erasing anything on CV. WAVES of 0 gives no arc, 1 gives
    // one, 2 or more gives both.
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
    // Each stem stands in the column right of its head: the heads cover columns 2 to 5 and 9 to
    // 12, the stems columns 6 and 13.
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
    // The palette ignores the character it gets, so any mark but '.' is painted in C. The 12 by 11
    // pattern lands on columns 1 to 12 and rows 2 to 12.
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
// Eight 2 x 2 teeth are set around the cell, then the disc fills the middle up to them. The hole
// is erased after the disc, and the dark rim goes last so that it shows over the grey.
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
    // XS and YS are read in pairs, so they must stay equally long, and the 7 below must match
    // their length. Seven points give six segments.
    const int xs[] = {2, 4, 6, 8, 10, 12, 13}, ys[] = {12, 8, 6, 7, 9, 8, 4};
    for (int i = 0; i + 1 < 7; ++i) cv.line(xs[i], ys[i], xs[i + 1], ys[i + 1], kBlue);
    // Marks the two ends and the middle point with 3 x 3 squares, after the lines so that they lie
    // on top. Point 3 at (8, 7) fills columns 7 to 9 and rows 6 to 8.
    for (int i : {0, 3, 6}) cv.fill(xs[i] - 1, ys[i] - 1, xs[i] + 1, ys[i] + 1, kRed);
}
void puzzle(CCanvas& cv)
{
    cv.box(2, 4, 11, 13, kGreen, kDarkGreen);
    cv.disc(14, 6, 3, kGreen);
    cv.disc(25, 17, 3, kGreen);
    cv.frame(5, 1, 8, 4, kDarkGreen);
    cv.frame(11, 7, 14, 10, kDarkGreen);
    // These fills come after the frames to open the edge between knob and body: the first wipes
    // row 4 at columns 6 and 7, the second column 11 at rows 8 and 9.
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
    // The arch is built on a spare canvas because clearing rows 9 to 15, which cuts the ring in
    // half, would otherwise erase CV too. The arrowhead lies in those rows and so comes after the
    // clearing.
    CCanvas tmp(16, 16);
    tmp.ring(16, 18, 12, 8, kBlue);
    tmp.fill(0, 9, 15, 15, kClear);
    tmp.triangle(0, 9, 6, 9, 3, 13, kBlue);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const TColor c = tmp.pixels()[static_cast<std::size_t>(y * 16 + x)];
            // Skips clear pixels so that CV keeps its background. The spare picture has its head
            // on the left; for the other direction column 2 goes to column 13.
            if (c != kClear) cv.set(left ? x : 15 - x, y, c);
        }
}
void magnifier(CCanvas& cv)
{
    // The ring takes squared distances above 7 * 7 and the disc those up to it, so rim and glass
    // meet without gap or overlap.
    cv.ring(13, 13, 10, 7, kInk);
    cv.disc(13, 13, 7, kLightBlue);
    for (int t = 0; t < 2; ++t) cv.line(9 + t, 10, 14 + t, 15, kBrown);
}
void printer(CCanvas& cv)
{
    cv.box(4, 1, 11, 6, kPaper, kPaperEdge);
    // The body covers the lower edge of the sheet above, and the sheet drawn after it covers the
    // body, so the paper seems to pass through.
    cv.box(1, 6, 14, 12, kLightGrey, kInk);
    cv.box(4, 10, 11, 15, kPaper, kPaperEdge);
    cv.set(12, 8, kGreen);
}
void arrow(CCanvas& cv, int direction, TColor c)
{
    // 0 left, 1 right, 2 up, 3 down
    const auto put = [&](int x, int y) {
        // The arrow is described once, pointing right, and each pixel is turned here. The tip
        // pixel (14, 7) becomes (1, 7) for left, (7, 1) for up and (7, 14) for down. Any other
        // DIRECTION leaves it pointing right.
        int rx = x, ry = y;
        if (direction == 0) rx = 15 - x;
        if (direction == 2) rx = y, ry = 15 - x;
        if (direction == 3) rx = y, ry = x;
        cv.set(rx, ry, c);
    };
    for (int x = 2; x <= 9; ++x)
        for (int y = 6; y <= 9; ++y) put(x, y);
    // The head loses a row at both sides per column, from rows 2 to 13 at column 9 down to rows 7
    // and 8 at column 14.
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
    // The triangle reaches up to row 2 at column 4, so the top edge is drawn again over it.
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
    // Any MARK other than 1 or 2 leaves the key bare.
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
    // Columns and rows 6 to 9 are where the boxes 1 to 9 and 6 to 14 overlap; if either box moves,
    // this must move with it.
    cv.fill(6, 6, 9, 9, kPurple);
}
void footsteps(CCanvas& cv)
{
    cv.disc(9, 22, 4, kBrown);
    cv.disc(9, 15, 2, kBrown);
    // The same print as the first, moved 12 half pixels right and 8 up, that is 6 and 4 pixels.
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
// The pair is drawn lying on a spare canvas; VERTICAL swaps x and y while copying, so pixel (2, 6)
// lands on (6, 2). Clear pixels are skipped and leave CV as it was.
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
    // Triangle corners lie on pixel borders, not pixel centres, so 16 is the far border of the
    // cell and mirrors 0; the last pixel is still 15.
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
    // Opens a gap in the right side of the ring. The arrowhead reaches into the cleared rows, so
    // it must be drawn afterwards.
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
    // The lens is centred on pixel (6, 6), as 13 half pixels is the middle of pixel 6, so both
    // bars run from 4 to 8.
    cv.fill(4, 6, 8, 6, kInk);
    if (in) cv.fill(6, 4, 6, 8, kInk);
}
void pageArrow(CCanvas& cv, bool into)
{
    page(cv);
    // The arrow goes last because it crosses the page: green to the right for INTO, orange to the
    // left otherwise.
    if (into)
        arrow(cv, 1, kGreen);
    else
        arrow(cv, 0, kOrange);
}

}  // namespace pictures
