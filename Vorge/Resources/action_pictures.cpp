// action_pictures.cpp: the pictures of the standard actions. Each shows the thing its
// action works on (an instance, a sprite, a sound, a room's door, a path, ...) and, in a
// badge at the bottom right, what it does to it: create (+), destroy or stop (x), ask
// (?), draw (a pencil), read from a file (a page).
#include "action_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "Support/Support_Bitmap.h"
#include "picture_shapes.h"

namespace pictures {

namespace {

// Draws the 24 by 24 pictogram for an action, named by library and id, in code and hands it back
// as the bytes of a BMP file. ACTION_PICTOGRAM finds the action in a table gathered once from six
// lists, one for each library, and runs the entry's drawing function on a fresh canvas. Those
// functions put together shared shape helpers, in painting order: what is drawn later covers what
// came before, and kClear erases. Badges are drawn on canvases of their own and laid on last.
// Clear pixels become magenta at the end.
constexpr int kSize = 24;
// Angles are in radians and y grows downwards, so a rising angle turns clockwise on the screen and
// -kPi / 2 points straight up.
constexpr double kPi = 3.14159265358979323846;

// The colours are 0xAARRGGBB with the top byte at FF for opaque. A new colour needs that FF too,
// since pixels are compared with kClear to tell drawn from empty.
constexpr TColor kGold = 0xFFF0C020, kGoldEdge = 0xFF9A7010, kPink = 0xFFF0A0B0, kSky = 0xFFC8E0F8,
                 kWall = 0xFFB05030, kMortar = 0xFFE8D8C8, kDoor = 0xFFA86A30, kDoorEdge = 0xFF5A3410,
                 kLight = 0xFFFFF0B0, kSilver = 0xFFE0E4EC, kCream = 0xFFE8D0A8;

// A disc is a stroke that starts and ends at the same point, with the diameter 2 * r as its width;
// it leans on the stroke having round ends. With c as kClear the same call punches a round hole.
void dot(CCanvas& cv, double x, double y, double r, TColor c) { cv.stroke(x, y, x, y, 2 * r, c); }

// A picture drawn on its own canvas, then laid on CV with a white rim.
void badge(CCanvas& cv, const TDraw& draw)
{
    // The separate canvas lets a badge erase parts of itself with kClear without cutting into the
    // picture below, and lets the rim follow the outline of the whole badge instead of each shape
    // in it. Call it after the main picture is drawn, as later shapes would cover the badge.
    CCanvas b(kSize, kSize);
    draw(b);
    cv.pasteWithRim(b, 0, 0, kWhite);
}

void createBadge(CCanvas& cv)
{
    badge(cv, [](CCanvas& b) {
        // A disc of radius 5 under one of radius 4 leaves a dark edge one pixel wide. The centre
        // 18.5 lies between two pixels, so the bars of the plus, from 16 to 21 and from 18 to 19,
        // are even about it: (16 + 21) / 2 = 18.5.
        dot(b, 18.5, 18.5, 5, kDarkGreen);
        dot(b, 18.5, 18.5, 4, kGreen);
        b.fill(16, 18, 21, 19, kWhite);
        b.fill(18, 16, 19, 21, kWhite);
    });
}
void crossBadge(CCanvas& cv)
{
    badge(cv, [](CCanvas& b) {
        dot(b, 18.5, 18.5, 5, kDarkRed);
        dot(b, 18.5, 18.5, 4, kRed);
        // The cross runs 2 pixels each way from the centre 18.5, which keeps it inside the red
        // disc of radius 4.
        b.stroke(16.5, 16.5, 20.5, 20.5, 1.6, kWhite);
        b.stroke(20.5, 16.5, 16.5, 20.5, 1.6, kWhite);
    });
}
void questionBadge(CCanvas& cv)
{
    badge(cv, [](CCanvas& b) {
        dot(b, 18.5, 18.5, 5, kDarkBlue);
        dot(b, 18.5, 18.5, 4, kBlue);
        text(b, 16, 15, "?", kWhite, 1);
    });
}
void pencilBadge(CCanvas& cv)
{
    badge(cv, [](CCanvas& b) {
        // The wide dark stroke goes first and the narrow yellow one along the same line on top, so
        // the dark shows as an edge on both sides. The rubber, the cut wood and the two ink pixels
        // of the point follow, each over the end of the shaft.
        b.stroke(21, 14, 16, 19, 3.2, kYellowEdge);
        b.stroke(21, 14, 16, 19, 1.6, kYellow);
        b.stroke(22, 13, 21, 14, 3.2, kPink);
        b.triangle(13, 22, 14, 18, 17, 21, kCream);
        b.set(13, 22, kInk);
        b.set(14, 21, kInk);
    });
}
// A page of a file: what the action reads from.
void pageBadge(CCanvas& cv)
{
    badge(cv, [](CCanvas& b) {
        b.box(15, 12, 22, 22, kPaper, kPaperEdge);
        // The corner is erased first and the slanting line drawn after it, so the page gets a
        // folded corner. This is one of the badges that needs its own canvas: the erasing would
        // otherwise leave a hole in the picture below.
        b.triangle(20, 12, 22, 12, 22, 14, kClear);
        b.line(20, 12, 22, 14, kPaperEdge);
        for (int y : {15, 17, 19}) b.line(17, y, 20, y, kBlue);
    });
}
// A small arrow, from (X0, Y0) to (X1, Y1), as a badge.
void arrowBadge(CCanvas& cv, double x0, double y0, double x1, double y1, TColor c)
{
    // The lambda captures by value, so the ends and the colour travel with it into badge, which
    // calls it at once. The direction carries the meaning: callers swap the two ends to turn the
    // arrow round.
    badge(cv, [=](CCanvas& b) { b.arrow(x0, y0, x1, y1, 2, 5, c); });
}
// A circle of two arrows: again, from the start.
void againBadge(CCanvas& cv)
{
    badge(cv, [](CCanvas& b) {
        // The ring is given in doubled units: 37 stands for the centre 18.5 the other badges use,
        // and 11 and 5 for radii of 5.5 and 2.5. The top right is then cut open and the arrowhead
        // set in the gap, so the cut has to come before the polygon.
        b.ring(37, 37, 11, 5, kGreen);
        b.fill(19, 12, 23, 17, kClear);
        b.polygon({{16.5, 11.5}, {22, 14.5}, {16.5, 18}}, kGreen);
    });
}

// The things actions work on, at full size.

// An instance: the ball of the object icon.
void ball(CCanvas& cv, double x, double y, double r)
{
    // Three discs: the dark edge, the body one pixel smaller, and a highlight a third of the
    // radius up and to the left. For r = 4.5 they measure 4.5, 3.5 and 1.5.
    dot(cv, x, y, r, kDarkBlue);
    dot(cv, x, y, r - 1, kBlue);
    dot(cv, x - r / 3, y - r / 3, r / 3, kLightBlue);
}
// A yellow disc with a mouth cut out to the right. The mouth is cut with kClear, so the canvas
// shows through there and anything drawn in that place before is lost: call this first in a
// picture.
void sprite(CCanvas& cv)
{
    dot(cv, 10.5, 10.5, 9.5, kYellowEdge);
    dot(cv, 10.5, 10.5, 8.5, kYellow);
    cv.triangle(11, 11, 22, 3, 22, 19, kClear);
    dot(cv, 9, 5.5, 1.2, kInk);
}
// The loudspeaker with as many sound waves as WAVES says: 0 for none, 1 for the near arc, 2 or
// more for both.
void speakerShape(CCanvas& cv, TColor body, int waves)
{
    cv.fill(1, 8, 5, 14, body);
    cv.triangle(4, 8, 11, 2, 11, 20, body);
    cv.fill(11, 2, 11, 20, body);
    // Rings are full circles, and their left halves would run across the speaker's body. They are
    // drawn on a spare canvas, and only what lies from column 13 on is copied, which leaves column
    // 12 as a gap beside the body's last column, 11.
    CCanvas arcs(kSize, kSize);
    if (waves > 0) arcs.ring(23, 23, 10, 7, kInk);
    if (waves > 1) arcs.ring(23, 23, 17, 14, kInk);
    for (int y = 0; y < kSize; ++y)
        for (int x = 13; x < kSize; ++x)
            if (arcs.at(x, y) != kClear) cv.set(x, y, arcs.at(x, y));
}
void background(CCanvas& cv)
{
    cv.box(1, 3, 21, 19, kSky, kDarkBlue);
    dot(cv, 16, 7.5, 2.5, kYellow);
    // The darker hill comes second, so it stands in front of the lighter one where they overlap.
    cv.triangle(2, 18, 8, 9, 14, 18, kGreen);
    cv.triangle(9, 18, 15, 12, 21, 18, kDarkGreen);
}
// A door of a room, its left edge at X; open, it shows the lit room behind.
void door(CCanvas& cv, int x, bool open)
{
    // The frame takes the columns x to x + 10, so on 24 columns x may be at most 13 for the whole
    // door to fit.
    cv.box(x, 2, x + 10, 21, open ? kLight : kDoor, kDoorEdge);
    if (open) {
        // The open leaf hangs on the left edge and is only 5 wide, its free side 3 shorter at the
        // top and at the bottom, which makes it seem to swing towards the viewer. The dark shape
        // is laid first and the wooden one inside it leaves the edge.
        cv.polygon({{x - 0.5, 1.5}, {x + 4.5, 4.5}, {x + 4.5, 18.5}, {x - 0.5, 21.5}}, kDoorEdge);
        cv.polygon({{x + 0.5, 3.5}, {x + 3.5, 5.5}, {x + 3.5, 17.5}, {x + 0.5, 19.5}}, kDoor);
    } else {
        cv.frame(x + 2, 4, x + 8, 10, kDoorEdge);
        cv.frame(x + 2, 13, x + 8, 19, kDoorEdge);
        cv.fill(x + 7, 11, x + 8, 12, kGold);
    }
}
void clockFace(CCanvas& cv, double x, double y, double r, TColor rim, TColor face)
{
    dot(cv, x, y, r, rim);
    dot(cv, x, y, r - 1.5, face);
    // The hands are measured from the radius: r - 3 upwards and r - 4 to the right. For r = 8.5
    // that is 5.5 and 4.5, for the small badge clock of r = 5.5 it is 2.5 and 1.5. A radius of 4
    // or less would turn the second hand round.
    cv.stroke(x, y, x, y - r + 3, 1.2, kInk);
    cv.stroke(x, y, x + r - 4, y + 1, 1.2, kInk);
}
void alarmClock(CCanvas& cv)
{
    // Bells and feet are drawn before the face, whose disc then covers their inner ends, so they
    // seem to stick out from behind it.
    dot(cv, 5, 5, 3, kDarkRed);
    dot(cv, 18, 5, 3, kDarkRed);
    cv.stroke(6, 19, 4, 21, 1.6, kInk);
    cv.stroke(17, 19, 19, 21, 1.6, kInk);
    clockFace(cv, 11.5, 12.5, 8.5, kRed, kWhite);
}
// A time line: a ruler of steps.
void ruler(CCanvas& cv)
{
    cv.box(1, 9, 22, 15, kWhite, kInk);
    // Ticks stand at 4, 8, 12, 16 and 20. Those divisible by 8, at 8 and 16, reach down to row 13,
    // the others only to row 11.
    for (int x = 4; x <= 20; x += 4) cv.line(x, 10, x, x % 8 == 0 ? 13 : 11, kInk);
}
void speechBubble(CCanvas& cv)
{
    cv.box(1, 2, 22, 15, kWhite, kInk);
    // The tail is drawn in ink and then again smaller in white. The white one also starts at 14.5,
    // above the box's bottom line in row 15, and so wipes out a piece of that line: bubble and
    // tail become one open shape.
    cv.polygon({{4.5, 14.5}, {4.5, 20.5}, {10.5, 14.5}}, kInk);
    cv.polygon({{5.5, 14.5}, {5.5, 18}, {9, 14.5}}, kWhite);
}
void gameWindow(CCanvas& cv)
{
    cv.box(1, 2, 21, 18, kWhite, kInk);
    cv.fill(2, 3, 20, 5, kBlue);
    cv.triangle(8, 8, 15, 11, 8, 15, kGreen);
}
void diskette(CCanvas& cv)
{
    cv.box(2, 2, 19, 19, kBlue, kDarkBlue);
    cv.box(5, 3, 16, 9, kWhite, kDarkBlue);
    cv.box(6, 13, 15, 19, kLightGrey, kDarkBlue);
    cv.fill(8, 14, 9, 18, kDarkBlue);
}
// A star of five points about (X, Y), as two polygons: the whole star in EDGE, then a smaller one
// in FILL.
void star(CCanvas& cv, double x, double y, double outer, double inner, TColor fill, TColor edge)
{
    std::vector<std::pair<double, double>> big, small;
    for (int k = 0; k < 10; ++k) {
        // Ten corners in steps of 36 degrees, the first straight up; even ones are points at the
        // outer radius, odd ones the notches at the inner radius.
        const double a = -kPi / 2 + k * kPi / 5, r = k % 2 == 0 ? outer : inner;
        big.push_back({x + std::cos(a) * r, y + std::sin(a) * r});
        // The points shrink by 1.8 but the notches by only 0.8, because a sharp point needs more
        // than a notch to leave an edge of like width. For 11 and 4.5 the filled star has 9.2 and
        // 3.7. Radii have to be larger than these amounts.
        const double r2 = k % 2 == 0 ? outer - 1.8 : inner - 0.8;
        small.push_back({x + std::cos(a) * r2, y + std::sin(a) * r2});
    }
    cv.polygon(big, edge);
    cv.polygon(small, fill);
}
void heart(CCanvas& cv, double x, double y, double s)
{
    // Two discs make the lobes and a triangle the lower part. The triangle's upper corners lie 4.9
    // * s from the middle, just where the discs end (2.3 + 2.6), so the outline has no step there.
    const auto shape = [&](double grow, TColor c) {
        dot(cv, x - 2.3 * s, y - 1.5 * s, 2.6 * s + grow, c);
        dot(cv, x + 2.3 * s, y - 1.5 * s, 2.6 * s + grow, c);
        cv.polygon({{x - 4.9 * s - grow, y - 0.8 * s}, {x + 4.9 * s + grow, y - 0.8 * s}, {x, y + 5 * s + grow}}, c);
    };
    // Grow 0 gives the dark heart and -1 the red one inside it, which leaves a rim about one pixel
    // wide at any scale. The lobes' radius 2.6 * s must stay above 1, so S has to be more than
    // about 0.39; the smallest used is 0.8.
    shape(0, kDarkRed);
    shape(-1, kRed);
    dot(cv, x - 3 * s, y - 2.5 * s, 0.9 * s, kPink);
}
void healthBar(CCanvas& cv)
{
    cv.box(1, 7, 22, 15, kWhite, kInk);
    // Inside the frame there are 20 columns: 13 green, from 2 to 14, and 7 red, from 15 to 21. The
    // last fill lays a lighter strip on the top two rows of the green and has to follow it.
    cv.fill(2, 8, 14, 14, kGreen);
    cv.fill(15, 8, 21, 14, kRed);
    cv.fill(2, 8, 14, 9, 0xFF70D080);
}
void trophy(CCanvas& cv)
{
    // The handles are whole rings in doubled units, their centres at (3, 7) and (20, 7), even
    // about the middle 11.5. The cup is drawn after them and hides their inner halves.
    cv.ring(6, 14, 8, 4, kGoldEdge);
    cv.ring(40, 14, 8, 4, kGoldEdge);
    cv.polygon({{4.5, 1.5}, {18.5, 1.5}, {17.5, 9}, {13.5, 13.5}, {9.5, 13.5}, {5.5, 9}}, kGoldEdge);
    cv.polygon({{5.5, 2.5}, {17.5, 2.5}, {16.5, 9}, {13, 12.5}, {10, 12.5}, {6.5, 9}}, kGold);
    cv.fill(10, 13, 13, 17, kGoldEdge);
    cv.box(6, 18, 17, 21, kGold, kGoldEdge);
}
// Sparks of several colours: particles.
void particles(CCanvas& cv)
{
    struct RSpark { double x, y, r; TColor c; };
    // The big spark sits in the middle at (10, 10) and the others around it. None lies both right
    // of column 16 and below row 14, so a badge in that corner hides little.
    const RSpark sparks[] = {{10, 10, 2.6, kOrange}, {4, 5, 1.6, kRed},    {16, 4, 2, kYellowEdge},
                             {4, 15, 2, kBlue},      {16, 14, 1.6, kPurple}, {10, 2.5, 1.2, kGreen},
                             {2, 10, 1.2, kGreen},    {19, 9, 1.2, kRed},   {10, 17, 1.2, kYellowEdge}};
    for (const RSpark& s : sparks) dot(cv, s.x, s.y, s.r, s.c);
}
// One particle: a sparkle of four points.
void sparkle(CCanvas& cv, double x, double y, double r, TColor fill)
{
    // The eight corners go by turns between a tip, r from the centre, and a notch only r / 3.5 out
    // along both axes, which gives the thin points.
    const double w = r / 3.5;
    cv.polygon({{x, y - r - 0.5}, {x + w, y - w}, {x + r + 0.5, y}, {x + w, y + w}, {x, y + r + 0.5}, {x - w, y + w},
                {x - r - 0.5, y}, {x - w, y - w}},
               kOrange);
    // The same shape again, tips drawn in by 1.5 and notches to 0.6 of their distance, leaves the
    // orange as an edge. For r = 9 the tips go from 9.5 to 7.5. R has to be over 1.5, or the inner
    // tips would change sides.
    cv.polygon({{x, y - r + 1.5}, {x + w * 0.6, y - w * 0.6}, {x + r - 1.5, y}, {x + w * 0.6, y + w * 0.6},
                {x, y + r - 1.5}, {x - w * 0.6, y + w * 0.6}, {x - r + 1.5, y}, {x - w * 0.6, y - w * 0.6}},
               fill);
}
// The nozzle particles are emitted from, at the left.
void emitter(CCanvas& cv)
{
    cv.polygon({{0.5, 6.5}, {7.5, 8.5}, {7.5, 14.5}, {0.5, 16.5}}, kInk);
    cv.polygon({{1.5, 8}, {6.5, 9.5}, {6.5, 13.5}, {1.5, 15}}, kGrey);
}
void compactDisc(CCanvas& cv)
{
    dot(cv, 10.5, 10.5, 9.5, kGrey);
    dot(cv, 10.5, 10.5, 8.5, kSilver);
    // The rings are in doubled units again: 14 and 10 mean radii of 7 and 5, inside the silver
    // disc of 8.5. The last disc is kClear and makes a real hole, so it has to stay last.
    cv.ring(22, 22, 14, 10, kLightBlue);
    cv.ring(22, 22, 9, 7, 0xFFF0D0F0);
    dot(cv, 10.5, 10.5, 2.5, kGrey);
    dot(cv, 10.5, 10.5, 1.5, kClear);
}
// A play, stop, pause or resume sign, as a badge.
void playBadge(CCanvas& cv)
{
    badge(cv, [](CCanvas& b) { b.polygon({{14.5, 12.5}, {22.5, 17.5}, {14.5, 22.5}}, kGreen); });
}
void crosshair(CCanvas& cv, double x, double y, double r)
{
    // Erasing the inside of the red disc leaves a ring 1.5 wide, and also wipes whatever was drawn
    // there before. A thing meant to stand in the cross hairs, like the ball of "control" 112, is
    // therefore drawn after this call.
    dot(cv, x, y, r, kRed);
    dot(cv, x, y, r - 1.5, kClear);
    cv.stroke(x - r - 1.5, y, x + r + 1.5, y, 1, kInk);
    cv.stroke(x, y - r - 1.5, x, y + r + 1.5, 1, kInk);
}
void dice(CCanvas& cv, int x0, int y0, int size)
{
    cv.box(x0, y0, x0 + size, y0 + size, kWhite, kInk);
    // The pips sit on the quarters of the side. A size of 16 gives steps of 4 and pips of radius
    // 1.5; a size of 10 gives steps of 2.5 and the smaller pips of 0.8, which keeps them apart.
    const double step = size / 4.0;
    // The list gets its type from the first entry, as bare braces have none of their own; that is
    // why only this one spells out std::pair. The five pairs are the face of a five.
    for (const auto& [i, j] : {std::pair{1, 1}, {3, 1}, {2, 2}, {1, 3}, {3, 3}})
        dot(cv, x0 + i * step, y0 + j * step, size > 10 ? 1.5 : 0.8, kInk);
}
// The playing field with its grid.
void gridField(CCanvas& cv)
{
    cv.box(1, 1, 22, 22, kWhite, kInk);
    // Lines at 6, 12 and 18, so a box from (6, 6) to (12, 12) fills exactly one cell; the two
    // pictures that put a box on the grid count on that.
    for (int v = 6; v <= 18; v += 6) {
        cv.line(v, 2, v, 21, kLightGrey);
        cv.line(2, v, 21, v, kLightGrey);
    }
}
// A path through its points, red: the points, blue: the way.
void path(CCanvas& cv, bool endArrow)
{
    // Five points, joined by four strokes. The first four get a red dot here; the fifth gets one
    // only when no arrow ends there.
    const double xs[] = {2, 6, 11, 15, 21}, ys[] = {17, 7, 13, 4, 9};
    for (int i = 0; i + 1 < 5; ++i) cv.stroke(xs[i], ys[i], xs[i + 1], ys[i + 1], 1.6, kBlue);
    for (int i = 0; i < 4; ++i) dot(cv, xs[i], ys[i], 1.6, kRed);
    if (endArrow)
        cv.arrow(15, 4, 21, 9, 1.6, 5, kBlue);
    else
        dot(cv, xs[4], ys[4], 1.6, kRed);
}
// Steps through the corners, one short stroke each, the last an arrow.
void steps(CCanvas& cv, const std::vector<std::pair<double, double>>& corners)
{
    // There have to be at least two corners, and neighbours must differ: the length of each leg is
    // a divisor, and the last arrow reads the last but one corner.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const auto [x0, y0] = corners[i];
        const auto [x1, y1] = corners[i + 1];
        const double dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
        const double ux = dx / length, uy = dy / length;
        // Each stroke is 2.5 long and followed by a gap of 2.5. On the last leg a stroke is left
        // out when less than 7 remains, to keep clear of the arrow of 6. From (2, 21) to (13, 10)
        // the length is about 15.6: strokes start at 0 and 5, the one at 10 is dropped since 17 is
        // more than 15.6, and the arrow begins at about 9.6.
        for (double t = 0; t + 2.5 < length; t += 5)
            if (i + 2 < corners.size() || t + 7 < length)
                cv.stroke(x0 + ux * t, y0 + uy * t, x0 + ux * (t + 2.5), y0 + uy * (t + 2.5), 2, kBrown);
    }
    const auto [x0, y0] = corners[corners.size() - 2];
    const auto [x1, y1] = corners.back();
    const double dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
    cv.arrow(x1 - dx / length * 6, y1 - dy / length * 6, x1, y1, 2, 5, kBrown);
}
// A jump from (X0, Y0) to (X1, Y1) over a height of HEIGHT, its arrow at the end.
void jump(CCanvas& cv, double x0, double y0, double x1, double y1, double height, TColor c)
{
    // A point of the curve for T from 0 to 1: the straight line between the ends, lifted by 4 *
    // height * t * (1 - t), which is 0 at both ends and the full height in the middle. From (5,
    // 13) to (18, 14) with height 10, t = 0.5 gives (11.5, 3.5).
    const auto at = [&](double t) {
        return std::pair{x0 + (x1 - x0) * t, y0 + (y1 - y0) * t - 4 * height * t * (1 - t)};
    };
    // Seven straight pieces cover seven eighths of the curve. The last eighth is left to the
    // arrow, which thus points the way the curve comes down.
    for (int k = 0; k < 7; ++k) {
        const auto [ax, ay] = at(k / 8.0);
        const auto [bx, by] = at((k + 1) / 8.0);
        cv.stroke(ax, ay, bx, by, 1.4, c);
    }
    const auto [ax, ay] = at(7 / 8.0);
    cv.arrow(ax, ay, x1, y1, 1.4, 5, c);
}
void flag(CCanvas& cv, int x, int y)
{
    cv.fill(x, y, x, y + 11, kInk);
    // The cloth starts one column right of the pole, so the pole stays whole. The flag takes 8
    // columns and 12 rows from its top left corner.
    cv.triangle(x + 1, y, x + 7, y + 3, x + 1, y + 6, kGreen);
}
void codeLines(CCanvas& cv)
{
    cv.box(3, 1, 18, 22, kPaper, kPaperEdge);
    const TColor colours[] = {kBlue, kGreen, kBlue, kRed, kBlue, kGreen};
    const int indent[] = {0, 2, 2, 4, 2, 0}, length[] = {9, 7, 5, 6, 8, 4};
    for (int i = 0; i < 6; ++i) cv.line(5 + indent[i], 4 + 3 * i, 5 + indent[i] + length[i] - 1, 4 + 3 * i, colours[i]);
}
// A variable: a field holding TEXT.
void variable(CCanvas& cv, const std::string& s)
{
    cv.box(1, 6, 22, 17, kWhite, kInk);
    // One character starts at column 9 to stand in the middle; anything else starts at 3, which
    // suits the three characters of "x=1". The field does not grow, so longer texts need another
    // place.
    text(cv, s.size() == 1 ? 9 : 3, 8, s, kDarkBlue, 1);
}
void brace(CCanvas& cv, bool open)
{
    // Only the opening brace is given as points; the closing one is its mirror image, which is why
    // the strokes go on a canvas of their own first.
    CCanvas b(kSize, kSize);
    const double xs[] = {15.5, 12.5, 11.5, 11.5, 7.5, 11.5, 11.5, 12.5, 15.5},
                 ys[] = {1.5, 2.5, 5, 9, 11.5, 14, 18, 20.5, 21.5};
    // Nine points make eight strokes, so the loop ends one point early. Both lists have to keep
    // the same number of entries.
    for (int i = 0; i + 1 < 9; ++i) b.stroke(xs[i], ys[i], xs[i + 1], ys[i + 1], 2.2, kDarkBlue);
    cv.paste(open ? b : b.mirrored(false), 0, 0);
}
void monitor(CCanvas& cv)
{
    cv.box(1, 2, 22, 17, kLightBlue, kInk);
    cv.fill(9, 18, 14, 19, kInk);
    cv.fill(6, 20, 17, 21, kInk);
}
void cursorArrow(CCanvas& cv)
{
    const std::vector<std::pair<double, double>> outline = {{5, 1},   {5, 19},  {9.5, 15}, {12.5, 21.5},
                                                           {15.5, 20}, {12.5, 14}, {18, 14}};
    // The white body is filled first and the outline stroked over its border. Wrapping the index
    // with the remainder joins the last point back to the first.
    cv.polygon(outline, kWhite);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const auto [x0, y0] = outline[i];
        const auto [x1, y1] = outline[(i + 1) % outline.size()];
        cv.stroke(x0, y0, x1, y1, 1.2, kInk);
    }
}
void earth(CCanvas& cv)
{
    dot(cv, 11.5, 11.5, 10, kDarkBlue);
    dot(cv, 11.5, 11.5, 9, kLightBlue);
    // Sea, then land, then the grid lines: the ring and the two lines come last so that they run
    // over the land as well.
    cv.polygon({{5, 5}, {11, 4}, {10, 9}, {7, 13}, {4, 10}}, kGreen);
    cv.polygon({{13, 11}, {18, 10}, {17, 17}, {13, 19}}, kGreen);
    cv.ring(24, 24, 18, 16, kDarkBlue);
    cv.line(2, 11, 21, 11, kDarkBlue);
    cv.line(11, 2, 11, 21, kDarkBlue);
}
void mouseShape(CCanvas& cv)
{
    // An oval of 32 corners about (9.5, 12), GROW wider on all sides than 6.5 by 9.5. Drawn with
    // 0.8 in ink and with -0.2 in grey, it leaves an outline one pixel wide.
    const auto body = [](double grow) {
        std::vector<std::pair<double, double>> v;
        for (int k = 0; k < 32; ++k) v.push_back({9.5 + std::cos(k * kPi / 16) * (6.5 + grow), 12 + std::sin(k * kPi / 16) * (9.5 + grow)});
        return v;
    };
    cv.polygon(body(0.8), kInk);
    cv.polygon(body(-0.2), kLightGrey);
    // The left button is the part of the same oval above row 11 and left of column 10. Taking it
    // from a red copy keeps its rounded corner exactly on the grey body; a plain filled rectangle
    // would stick out past the outline.
    CCanvas button(kSize, kSize);
    button.polygon(body(-0.2), kRed);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 10; ++x)
            if (button.at(x, y) != kClear) cv.set(x, y, kRed);
    // These lines come after the button and draw its lower and right borders, in row 11 and column
    // 10, just outside the pixels copied above.
    cv.line(2, 11, 16, 11, kInk);
    cv.line(10, 2, 10, 11, kInk);
    cv.line(10, 0, 10, 2, kInk);
}
void camera(CCanvas& cv)
{
    cv.box(7, 4, 13, 7, kGrey, kInk);
    cv.box(1, 7, 22, 19, kGrey, kInk);
    // Three discs, each smaller than the last, make the lens; the highlight is moved up and left
    // of its centre.
    dot(cv, 11.5, 13, 5, kInk);
    dot(cv, 11.5, 13, 3.5, kBlue);
    dot(cv, 10.5, 12, 1.2, kLightBlue);
    cv.fill(17, 9, 19, 10, kYellow);
}
void explosion(CCanvas& cv)
{
    std::vector<std::pair<double, double>> outer, inner;
    for (int k = 0; k < 16; ++k) {
        // Sixteen corners, by turns 11 and 5.5 from the centre, give eight spikes. The yellow
        // shape has the same corners at 0.55 of the distance, so its spikes line up with the red
        // ones.
        const double a = k * kPi / 8, r = k % 2 == 0 ? 11 : 5.5;
        outer.push_back({11.5 + std::cos(a) * r, 11.5 + std::sin(a) * r});
        inner.push_back({11.5 + std::cos(a) * r * 0.55, 11.5 + std::sin(a) * r * 0.55});
    }
    cv.polygon(outer, kRed);
    cv.polygon(inner, kYellow);
}
// An A of strokes about (X, Y), turned by ANGLE.
void turnedA(CCanvas& cv, double x, double y, double angle, TColor c)
{
    // The strokes are given about the letter's middle, turned by the angle and then moved to (X,
    // Y). Since y grows downwards, a positive angle turns clockwise; the -0.5 used for "draw" 104
    // leans the letter about 29 degrees to the left.
    const double ca = std::cos(angle), sa = std::sin(angle);
    const auto stroke = [&](double x0, double y0, double x1, double y1) {
        cv.stroke(x + x0 * ca - y0 * sa, y + x0 * sa + y0 * ca, x + x1 * ca - y1 * sa, y + x1 * sa + y1 * ca, 2, c);
    };
    stroke(0, -7, -5, 7);
    stroke(0, -7, 5, 7);
    stroke(-3, 2, 3, 2);
}
void gradient(CCanvas& cv, bool vertical)
{
    for (int y = 3; y <= 18; ++y)
        for (int x = 1; x <= 21; ++x) {
            // Multiplying before dividing keeps the whole range in integers: the 16 rows give 0,
            // 17, 34 up to 255, the 21 columns 0, 12, 25 up to 255.
            const int t = vertical ? (y - 3) * 255 / 15 : (x - 1) * 255 / 20;
            // T goes into the green byte of an opaque red, so the colour runs from red at 0 to
            // yellow at 255. T must not pass 255, or it would spill into the red byte.
            cv.set(x, y, 0xFFFF0000u | std::uint32_t(t) << 8);
        }
    // The frame is drawn last and covers the outermost rows and columns of the gradient.
    cv.frame(1, 3, 21, 18, kInk);
}
// Lines behind a thing in motion, on its left.
void speedLines(CCanvas& cv, int right, int y)
{
    // RIGHT is the column where all three lines end; the middle one starts two columns further
    // left than the others.
    cv.line(right - 4, y - 3, right, y - 3, kInk);
    cv.line(right - 6, y, right, y, kInk);
    cv.line(right - 4, y + 3, right, y + 3, kInk);
}
void brickWall(CCanvas& cv, int x0, int x1)
{
    cv.fill(x0, 0, x1, 23, kWall);
    // Each course is four rows: a line of mortar on top, then the bricks. Upright joints are 6
    // apart and start at x0 + 4 in even courses and x0 + 1 in odd ones, which shifts them by half
    // a brick. From x0 = 0 that is 4, 10, 16, 22 and then 1, 7, 13, 19.
    for (int y = 0; y < 24; y += 4) {
        cv.line(x0, y, x1, y, kMortar);
        for (int x = x0 + ((y / 4) % 2 ? 1 : 4); x <= x1; x += 6) cv.line(x, y, x, y + 3, kMortar);
    }
}

// The pictures of each library, by action id.
struct RActionPicture {
    // The library and the id together are the key. The name is compared by its characters, not by
    // its address.
    const char* library;
    std::int32_t id;
    // Holds plain functions such as sprite as well as lambdas, also ones that carry captured
    // values. It gets a fresh canvas and has to leave the bottom-left pixel free, as that is
    // erased afterwards.
    TDraw draw;
};

// The pictures of the "move" library. As in the other five lists, the order of the entries matters
// only if an id came twice; a new action is one more entry with an id of its own.
std::vector<RActionPicture> movePictures()
{
    return {
        {"move", 101,  // start moving in directions
         [](CCanvas& c) {
             for (int k = 0; k < 8; ++k) {
                 // Eight arrows, 45 degrees apart, each from 3 to 10.5 pixels out, which leaves
                 // the middle free for the red dot.
                 const double a = k * kPi / 4, ux = std::cos(a), uy = std::sin(a);
                 c.arrow(11.5 + ux * 3, 11.5 + uy * 3, 11.5 + ux * 10.5, 11.5 + uy * 10.5, 1.5, 4, kBlue);
             }
             dot(c, 11.5, 11.5, 2, kRed);
         }},
        {"move", 102,  // a direction and a speed
         [](CCanvas& c) {
             c.ring(9, 41, 18, 15, kGrey);
             // Erasing everything from row 20 down leaves only the upper arc of the ring, which
             // measures the angle above the ground line. The line and the arrow reach into the
             // erased part and so have to come after it.
             c.fill(0, 20, 23, 23, kClear);
             c.line(4, 20, 22, 20, kGrey);
             c.arrow(4, 20, 19, 4, 2.2, 7, kRed);
         }},
        {"move", 103, [](CCanvas& c) {  // horizontal speed
             c.arrow(11.5, 11.5, 22, 11.5, 2.5, 7, kBlue);
             c.arrow(11.5, 11.5, 1, 11.5, 2.5, 7, kBlue);
         }},
        {"move", 104, [](CCanvas& c) {  // vertical speed
             c.arrow(11.5, 11.5, 11.5, 22, 2.5, 7, kBlue);
             c.arrow(11.5, 11.5, 11.5, 1, 2.5, 7, kBlue);
         }},
        {"move", 105,  // gravity: a ball pulled down
         [](CCanvas& c) {
             ball(c, 11.5, 5.5, 4.5);
             c.arrow(11.5, 11, 11.5, 19, 2.5, 6, kDarkGreen);
             c.fill(3, 21, 20, 22, kBrown);
         }},
        {"move", 106,  // friction: a block slowed on rough ground
         [](CCanvas& c) {
             c.box(8, 8, 19, 16, kOrange, kInk);
             speedLines(c, 6, 12);
             c.fill(1, 17, 22, 17, kBrown);
             // Seven short lines, at 3, 6 and so on up to 21, each leaning 3 columns to the left,
             // hatch the ground under the block.
             for (int x = 3; x <= 22; x += 3) c.line(x, 18, x - 3, 21, kBrown);
         }},
        {"move", 107,  // towards a point
         [](CCanvas& c) {
             crosshair(c, 17, 6, 4.5);
             c.arrow(2, 21, 13, 10, 2.2, 6, kBlue);
         }},
        {"move", 108,  // jump to a position
         [](CCanvas& c) {
             ball(c, 4, 18, 3.5);
             jump(c, 5, 13, 18, 14, 10, kInk);
             c.stroke(16.5, 17.5, 21.5, 22, 2, kRed);
             c.stroke(21.5, 17.5, 16.5, 22, 2, kRed);
         }},
        {"move", 109,  // jump back to the start
         [](CCanvas& c) {
             flag(c, 2, 9);
             ball(c, 19.5, 18.5, 3.5);
             // The jump goes from right to left here; the curve is worked out from the difference
             // of the ends, so it needs nothing special for that.
             jump(c, 18, 14, 8, 12, 9, kInk);
         }},
        {"move", 110,  // jump to a random place
         [](CCanvas& c) {
             ball(c, 4, 19, 3.5);
             jump(c, 5, 14, 15, 8, 8, kInk);
             dice(c, 12, 12, 10);
         }},
        {"move", 111,  // snap to the grid
         [](CCanvas& c) {
             gridField(c);
             c.box(6, 6, 12, 12, kBlue, kDarkBlue);
             c.arrow(20, 20, 14, 14, 1.4, 4, kRed);
         }},
        {"move", 112,  // wrap round the room's edges
         [](CCanvas& c) {
             c.frame(4, 3, 19, 20, kInk);
             // The upper arrow leaves across the right edge, column 19, and the lower one comes in
             // across the left edge, column 4: what goes out on one side returns on the other.
             c.arrow(11, 8, 23, 8, 2, 5, kRed);
             c.arrow(0, 15, 11, 15, 2, 5, kGreen);
         }},
        {"move", 113, [](CCanvas& c) {  // reverse the horizontal direction
             c.arrow(2, 7, 21, 7, 2, 6, kBlue);
             c.arrow(21, 16, 2, 16, 2, 6, kRed);
         }},
        {"move", 114, [](CCanvas& c) {  // reverse the vertical direction
             c.arrow(7, 21, 7, 2, 2, 6, kBlue);
             c.arrow(16, 2, 16, 21, 2, 6, kRed);
         }},
        {"move", 115,  // move until a contact
         [](CCanvas& c) {
             brickWall(c, 17, 23);
             ball(c, 12, 11.5, 4.5);
             speedLines(c, 6, 11);
         }},
        {"move", 116,  // bounce off the floor
         [](CCanvas& c) {
             brickWall(c, 0, 23);
             // Erasing rows 0 to 19 leaves the last course of the wall, rows 20 to 23, as the
             // floor. The path of the ball must be drawn after this.
             c.fill(0, 0, 23, 19, kClear);
             c.stroke(2, 2, 11.5, 17, 1.6, kBlue);
             c.arrow(11.5, 17, 21, 2, 1.6, 6, kBlue);
         }},
        {"move", 117, [](CCanvas& c) { path(c, true); }},  // follow a path
        {"move", 118,                                      // end the path
         [](CCanvas& c) {
             path(c, false);
             crossBadge(c);
         }},
        {"move", 119,  // the place on the path
         [](CCanvas& c) {
             path(c, false);
             ball(c, 13, 8.5, 4);
         }},
        {"move", 120,  // the speed on the path
         [](CCanvas& c) {
             path(c, false);
             badge(c, [](CCanvas& b) {
                 // Two triangles side by side, from 12.5 to 17.5 and from 17.5 to 22.5, as on a
                 // fast forward key.
                 for (int x : {13, 18}) b.polygon({{x - 0.5, 13.5}, {x + 4.5, 18}, {x - 0.5, 22.5}}, kOrange);
             });
         }},
        {"move", 121,  // step straight towards a point
         [](CCanvas& c) {
             flag(c, 15, 1);
             steps(c, {{2, 21}, {13, 10}});
         }},
        {"move", 122,  // step round the obstacles
         [](CCanvas& c) {
             flag(c, 15, 1);
             c.box(9, 9, 16, 16, kGrey, kInk);
             // The first leg goes up past the box at column 3 and the second over it in row 5, so
             // the way never crosses the box, which spans 9 to 16. The legs are 16 and 10 long and
             // get three strokes and one before the arrow.
             steps(c, {{3, 21}, {3, 5}, {13, 5}});
         }},
    };
}

// The pictures of the "main" library. Badges come last in each entry, and the shapes are kept up
// and to the left to leave their corner free.
std::vector<RActionPicture> mainPictures()
{
    return {
        {"main", 101,  // destroy the instance
         [](CCanvas& c) {
             ball(c, 10, 10, 8);
             crossBadge(c);
         }},
        {"main", 102,  // create an instance
         [](CCanvas& c) {
             ball(c, 10, 10, 8);
             createBadge(c);
         }},
        {"main", 103,  // create a moving instance
         [](CCanvas& c) {
             ball(c, 13, 9, 6.5);
             speedLines(c, 5, 9);
             createBadge(c);
         }},
        {"main", 104,  // create one of several
         [](CCanvas& c) {
             // Three balls of different colours take three corners of a square; the create badge
             // takes the fourth.
             ball(c, 5, 5, 4);
             dot(c, 15, 5, 4, kDarkRed);
             dot(c, 15, 5, 3, kRed);
             dot(c, 5, 15, 4, kDarkGreen);
             dot(c, 5, 15, 3, kGreen);
             createBadge(c);
         }},
        {"main", 105,  // change into another object
         [](CCanvas& c) {
             ball(c, 5, 7, 4.5);
             c.box(14, 13, 22, 21, kRed, kDarkRed);
             c.arrow(7, 14, 13, 18, 1.6, 5, kInk);
         }},
        {"main", 106,  // destroy at a position
         [](CCanvas& c) {
             crosshair(c, 10, 10, 7);
             crossBadge(c);
         }},
        {"main", 107, sprite},  // set the sprite
        {"main", 108,           // scale and turn the sprite
         [](CCanvas& c) {
             sprite(c);
             // This is drawn straight on the sprite, not as a badge, so it has no white rim and
             // the erasing works on the picture itself. The quarter at the lower left is cut from
             // the ring and the arrowhead put in its place.
             c.ring(37, 37, 16, 12, kInk);
             c.fill(13, 19, 18, 23, kClear);
             c.polygon({{12, 18}, {18.5, 21}, {12, 23.5}}, kInk);
         }},
        {"main", 109,  // blend the sprite with a colour
         [](CCanvas& c) {
             sprite(c);
             badge(c, [](CCanvas& b) {
                 dot(b, 15.5, 19.5, 2.5, kRed);
                 dot(b, 20, 15, 2.5, kBlue);
                 dot(b, 20.5, 20.5, 2.5, kGreen);
             });
         }},
        {"main", 110, [](CCanvas& c) { speakerShape(c, kBlue, 2); }},  // play a sound
        {"main", 111,                                                // stop a sound
         [](CCanvas& c) {
             speakerShape(c, kBlue, 0);
             crossBadge(c);
         }},
        {"main", 112,  // is a sound playing?
         [](CCanvas& c) {
             speakerShape(c, kBlue, 2);
             questionBadge(c);
         }},
        {"main", 113,  // go to a room
         [](CCanvas& c) {
             // The arrow comes after the open door, so it is seen going into the lit room; drawn
             // first, it would be hidden from column 10 on.
             door(c, 10, true);
             c.arrow(0, 12, 16, 12, 2.4, 7, kGreen);
         }},
        {"main", 114,  // restart the room
         [](CCanvas& c) {
             door(c, 2, false);
             againBadge(c);
         }},
        {"main", 115,  // the previous room
         [](CCanvas& c) {
             // This picture and the next mirror each other: the door takes columns 12 to 22 here
             // and 1 to 11 there, with the arrow pointing away from it to the free side.
             door(c, 12, false);
             c.arrow(12, 12, 0, 12, 2.4, 7, kGreen);
         }},
        {"main", 116,  // the next room
         [](CCanvas& c) {
             door(c, 1, false);
             c.arrow(11, 12, 23, 12, 2.4, 7, kGreen);
         }},
        {"main", 117,  // is there a previous room?
         [](CCanvas& c) {
             door(c, 12, false);
             // The same picture as without the question, but the arrow is raised from row 12 to
             // row 7. The badge begins at about row 13 and would otherwise touch the arrowhead.
             c.arrow(12, 7, 0, 7, 2.4, 7, kGreen);
             questionBadge(c);
         }},
        {"main", 118,  // is there a next room?
         [](CCanvas& c) {
             door(c, 1, false);
             c.arrow(11, 7, 23, 7, 2.4, 7, kGreen);
             questionBadge(c);
         }},
        {"main", 119, alarmClock},  // set an alarm
        {"main", 120,               // sleep
         [](CCanvas& c) {
             clockFace(c, 9.5, 13.5, 8.5, kInk, kWhite);
             text(c, 13, 0, "Z", kBlue, 1);
             text(c, 18, 6, "z", kBlue, 1);
         }},
        {"main", 121,  // set a time line
         [](CCanvas& c) {
             ruler(c);
             c.polygon({{3.5, 1.5}, {10.5, 5}, {3.5, 8.5}}, kGreen);
         }},
        {"main", 122,  // the position in the time line
         [](CCanvas& c) {
             ruler(c);
             // The marker's tip and the line below it share column 14, and the line runs past the
             // ruler's lower edge at 15 down to row 18.
             c.polygon({{10.5, 2.5}, {17.5, 2.5}, {14, 8.5}}, kRed);
             c.line(14, 9, 14, 18, kRed);
         }},
        {"main", 123,  // show a message
         [](CCanvas& c) {
             speechBubble(c);
             for (const auto& [y, length] : {std::pair{5, 14}, {8, 12}, {11, 9}}) c.line(4, y, 4 + length, y, kInk);
         }},
        {"main", 124,  // show the game information
         [](CCanvas& c) {
             dot(c, 11.5, 11.5, 10, kDarkBlue);
             dot(c, 11.5, 11.5, 9, kBlue);
             c.fill(10, 4, 13, 7, kWhite);
             c.fill(10, 9, 13, 18, kWhite);
             c.fill(9, 18, 14, 19, kWhite);
         }},
        {"main", 125,  // show a video
         [](CCanvas& c) {
             c.box(1, 3, 22, 20, kInk, kInk);
             // Five pairs of holes, at 3, 7, 11, 15 and 19, each two columns wide, so the last one
             // ends at 20, inside the strip.
             for (int x = 3; x <= 20; x += 4) {
                 c.fill(x, 4, x + 1, 5, kWhite);
                 c.fill(x, 18, x + 1, 19, kWhite);
             }
             c.fill(2, 7, 21, 16, kDarkBlue);
             c.polygon({{8.5, 7.5}, {16.5, 11.5}, {8.5, 15.5}}, kWhite);
         }},
        {"main", 126,  // end the game
         [](CCanvas& c) {
             gameWindow(c);
             crossBadge(c);
         }},
        {"main", 127,  // restart the game
         [](CCanvas& c) {
             gameWindow(c);
             againBadge(c);
         }},
        {"main", 128,  // save the game
         [](CCanvas& c) {
             diskette(c);
             // Down stands for saving and up for loading: the two pictures differ only in the
             // colour of the arrow and in which end comes first.
             arrowBadge(c, 19, 9, 19, 22, kOrange);
         }},
        {"main", 129,  // load the game
         [](CCanvas& c) {
             diskette(c);
             arrowBadge(c, 19, 22, 19, 9, kGreen);
         }},
        {"main", 130,  // a sprite from a file
         [](CCanvas& c) {
             sprite(c);
             pageBadge(c);
         }},
        {"main", 131,  // a sound from a file
         [](CCanvas& c) {
             speakerShape(c, kBlue, 1);
             pageBadge(c);
         }},
        {"main", 132,  // a background from a file
         [](CCanvas& c) {
             background(c);
             pageBadge(c);
         }},
    };
}

// The pictures of the "control" library. Most of those that ask something end with the question
// badge; 110 and 113 have the question mark in the shape itself.
std::vector<RActionPicture> controlPictures()
{
    return {
        {"control", 101, [](CCanvas& c) { brace(c, true); }},   // start of a block
        {"control", 102, [](CCanvas& c) { brace(c, false); }},  // end of a block
        {"control", 103,                                        // else: the other way
         [](CCanvas& c) {
             // One stem splits in two: the grey arm is the way not taken, the green arm the other
             // one.
             c.stroke(11.5, 22, 11.5, 13, 2.2, kInk);
             c.arrow(11.5, 13, 3, 3, 2.2, 6, kLightGrey);
             c.arrow(11.5, 13, 20, 3, 2.2, 6, kGreen);
         }},
        {"control", 104,  // leave the event
         [](CCanvas& c) {
             c.frame(2, 2, 14, 21, kInk);
             // A gap is erased in the right side of the frame, from row 7 to 16, before the arrow
             // passes through it.
             c.fill(14, 7, 14, 16, kClear);
             c.arrow(6, 11.5, 22, 11.5, 2.5, 7, kRed);
         }},
        {"control", 105,  // repeat
         [](CCanvas& c) {
             c.ring(24, 24, 19, 14, kBlue);
             // The upper right quarter of the ring is erased and the arrowhead is set at the upper
             // end of what remains, so the erasing has to come first.
             c.fill(12, 0, 23, 10, kClear);
             c.polygon({{12, 0.5}, {12, 8.5}, {17, 4.5}}, kBlue);
             text(c, 10, 9, "x", kInk, 1);
         }},
        {"control", 106, [](CCanvas& c) { variable(c, "x=1"); }},  // set a variable
        {"control", 107, codeLines},                               // execute code
        {"control", 108,                                           // is a place free?
         [](CCanvas& c) {
             // One loop sets all four sides, a pixel at every second place from 2 to 16. The
             // corners are set twice, which changes nothing.
             for (int k = 2; k <= 16; k += 2) {
                 c.set(k, 2, kInk);
                 c.set(k, 16, kInk);
                 c.set(2, k, kInk);
                 c.set(16, k, kInk);
             }
             questionBadge(c);
         }},
        {"control", 109,  // a collision at a place?
         [](CCanvas& c) {
             c.box(1, 1, 12, 12, kBlue, kDarkBlue);
             c.box(7, 7, 18, 18, kRed, kDarkRed);
             // The purple square covers exactly the pixels both boxes share, 7 to 12 each way, and
             // so has to follow them.
             c.fill(7, 7, 12, 12, kPurple);
             questionBadge(c);
         }},
        {"control", 110,  // if an expression is true
         [](CCanvas& c) {
             c.polygon({{11.5, 0}, {23, 11.5}, {11.5, 23}, {0, 11.5}}, kYellowEdge);
             c.polygon({{11.5, 2}, {21, 11.5}, {11.5, 21}, {2, 11.5}}, kYellow);
             text(c, 9, 8, "?", kInk, 1);
         }},
        {"control", 111,  // how many instances?
         [](CCanvas& c) {
             ball(c, 5, 5, 4);
             ball(c, 15, 5, 4);
             ball(c, 5, 15, 4);
             questionBadge(c);
         }},
        {"control", 112,  // an instance at a place?
         [](CCanvas& c) {
             crosshair(c, 10, 10, 8);
             // The ball has to follow the cross hairs, since drawing those erases their inside.
             ball(c, 10, 10, 4.5);
             questionBadge(c);
         }},
        {"control", 113,  // ask the player
         [](CCanvas& c) {
             speechBubble(c);
             text(c, 9, 5, "?", kDarkBlue, 1);
         }},
        {"control", 114,  // throw a dice
         [](CCanvas& c) {
             dice(c, 1, 1, 16);
             questionBadge(c);
         }},
        {"control", 115,  // a mouse button pressed?
         [](CCanvas& c) {
             mouseShape(c);
             questionBadge(c);
         }},
        {"control", 116,  // aligned with the grid?
         [](CCanvas& c) {
             gridField(c);
             c.box(6, 6, 12, 12, kBlue, kDarkBlue);
             questionBadge(c);
         }},
        {"control", 117,  // execute a script
         [](CCanvas& c) {
             codeLines(c);
             playBadge(c);
         }},
        {"control", 118,  // the parent's event
         [](CCanvas& c) {
             ball(c, 11.5, 5.5, 5);
             c.arrow(11.5, 16, 11.5, 11, 2, 5, kGreen);
             ball(c, 11.5, 19.5, 3.5);
         }},
        {"control", 119,  // test a variable
         [](CCanvas& c) {
             variable(c, "x");
             questionBadge(c);
         }},
        {"control", 120,  // draw a variable
         [](CCanvas& c) {
             variable(c, "x=1");
             pencilBadge(c);
         }},
    };
}

std::vector<RActionPicture> scorePictures()
{
    // Shapes used by several entries. The smaller versions sit up and to the left: the small star
    // spans 0 to 19, which leaves the corner to the badge, while the full ones are centred at
    // 11.5.
    const TDraw scoreStar = [](CCanvas& c) { star(c, 11.5, 11.5, 11, 4.5, kGold, kGoldEdge); };
    const TDraw smallStar = [](CCanvas& c) { star(c, 9.5, 9.5, 9.5, 4, kGold, kGoldEdge); };
    const TDraw life = [](CCanvas& c) { heart(c, 11.5, 11, 2); };
    const TDraw smallLife = [](CCanvas& c) { heart(c, 10, 9.5, 1.7); };
    // The entries that use these shapes capture them by value, and have to: the list is kept after
    // this function returns, and a captured reference would then point to a local that is gone.
    return {
        {"score", 101, scoreStar},  // set the score
        {"score", 102,              // compare the score
         [=](CCanvas& c) {
             smallStar(c);
             questionBadge(c);
         }},
        {"score", 103,  // draw the score
         [=](CCanvas& c) {
             smallStar(c);
             pencilBadge(c);
         }},
        {"score", 104, trophy},  // show the highscore table
        {"score", 105,           // clear it
         [](CCanvas& c) {
             trophy(c);
             crossBadge(c);
         }},
        {"score", 106, life},  // set the lives
        {"score", 107,         // compare the lives
         [=](CCanvas& c) {
             smallLife(c);
             questionBadge(c);
         }},
        {"score", 108,  // draw the lives
         [=](CCanvas& c) {
             smallLife(c);
             pencilBadge(c);
         }},
        {"score", 109,  // draw the lives as pictures
         [](CCanvas& c) {
             // Three hearts, 7.5 apart, at a scale of 0.8, which makes each almost 8 wide;
             // together they fill the width.
             for (double x : {4.0, 11.5, 19.0}) heart(c, x, 11, 0.8);
             c.line(1, 17, 22, 17, kInk);
         }},
        {"score", 110, healthBar},  // set the health
        {"score", 111,              // compare the health
         [](CCanvas& c) {
             healthBar(c);
             questionBadge(c);
         }},
        {"score", 112,  // draw the health bar
         [](CCanvas& c) {
             healthBar(c);
             pencilBadge(c);
         }},
        {"score", 113,  // the window caption
         [](CCanvas& c) {
             c.box(1, 3, 22, 20, kLightGrey, kInk);
             c.fill(2, 4, 21, 10, kBlue);
             // Three white blocks, of 5, 2 and 6 columns, look like the words of a caption.
             for (const auto& [x0, x1] : {std::pair{4, 8}, {10, 11}, {14, 19}}) c.fill(x0, 6, x1, 8, kWhite);
         }},
    };
}

std::vector<RActionPicture> extraPictures()
{
    return {
        {"extra", 101,  // create the particle system
         [](CCanvas& c) {
             particles(c);
             createBadge(c);
         }},
        {"extra", 102,  // destroy it
         [](CCanvas& c) {
             particles(c);
             crossBadge(c);
         }},
        {"extra", 103,  // clear its particles
         [](CCanvas& c) {
             particles(c);
             badge(c, [](CCanvas& b) {
                 // The whole eraser is drawn in pink, and its lower left half is then covered with
                 // blue. The corners (16, 16) and (20, 20) are the middles of its long sides.
                 b.polygon({{13, 19}, {19, 13}, {23, 17}, {17, 23}}, kPink);
                 b.polygon({{13, 19}, {16, 16}, {20, 20}, {17, 23}}, kBlue);
             });
         }},
        {"extra", 104,  // create a particle type
         [](CCanvas& c) {
             sparkle(c, 10, 10, 9, kYellow);
             createBadge(c);
         }},
        {"extra", 105,  // its colours
         [](CCanvas& c) {
             sparkle(c, 10, 10, 9, kYellow);
             badge(c, [](CCanvas& b) {
                 dot(b, 15.5, 19.5, 2.5, kRed);
                 dot(b, 20, 15, 2.5, kBlue);
                 dot(b, 20.5, 20.5, 2.5, kGreen);
             });
         }},
        {"extra", 106,  // its life
         [](CCanvas& c) {
             sparkle(c, 10, 10, 9, kYellow);
             badge(c, [](CCanvas& b) { clockFace(b, 18, 18, 5.5, kInk, kWhite); });
         }},
        {"extra", 107,  // its motion
         [](CCanvas& c) {
             sparkle(c, 8, 8, 7, kYellow);
             c.arrow(13, 13, 22, 22, 2, 6, kBlue);
         }},
        {"extra", 108,  // its gravity
         [](CCanvas& c) {
             sparkle(c, 8, 7, 7, kYellow);
             c.arrow(19, 2, 19, 22, 2, 6, kDarkGreen);
         }},
        {"extra", 109,  // particles made by particles
         [](CCanvas& c) {
             // One large sparkle and two small paler ones show the particle and those it makes; at
             // a radius of 4 the inner shape's tips are 2.5 out.
             sparkle(c, 8, 8, 7.5, kYellow);
             sparkle(c, 18, 12, 4, kLight);
             sparkle(c, 12, 19, 4, kLight);
         }},
        {"extra", 110,  // create an emitter
         [](CCanvas& c) {
             emitter(c);
             for (const auto& [x, y] : {std::pair{10.0, 11.5}, {13.0, 8.0}, {13.0, 15.0}}) dot(c, x, y, 1.3, kOrange);
             createBadge(c);
         }},
        {"extra", 111,  // destroy an emitter
         [](CCanvas& c) {
             emitter(c);
             for (const auto& [x, y] : {std::pair{10.0, 11.5}, {13.0, 8.0}, {13.0, 15.0}}) dot(c, x, y, 1.3, kOrange);
             crossBadge(c);
         }},
        {"extra", 112,  // a burst of particles
         [](CCanvas& c) {
             emitter(c);
             // Five rays, 0.38 radians apart and so up to about 44 degrees either way, fan out
             // from the nozzle's mouth at (7, 11.5). The outermost dots, at 15.5, reach column
             // 22.5 and rows 0.8 to 22.2, so the burst just fits the canvas.
             for (int k = -2; k <= 2; ++k)
                 for (double r : {6.0, 11.0, 15.5}) {
                     const double a = k * 0.38;
                     dot(c, 7 + std::cos(a) * r, 11.5 + std::sin(a) * r, r > 14 ? 1.6 : 1.1,
                         r > 14 ? kRed : kOrange);
                 }
         }},
        {"extra", 113,  // a stream of particles
         [](CCanvas& c) {
             emitter(c);
             // Dots at 10, 13, 16, 19 and 22; the last two are past 18 and turn red.
             for (int x = 10; x <= 22; x += 3) dot(c, x, 11.5, 1.3, x > 18 ? kRed : kOrange);
         }},
        {"extra", 114,  // play the CD
         [](CCanvas& c) {
             compactDisc(c);
             playBadge(c);
         }},
        {"extra", 115,  // stop the CD
         [](CCanvas& c) {
             compactDisc(c);
             badge(c, [](CCanvas& b) { b.fill(14, 14, 22, 22, kRed); });
         }},
        {"extra", 116,  // pause the CD
         [](CCanvas& c) {
             compactDisc(c);
             badge(c, [](CCanvas& b) {
                 b.fill(14, 13, 16, 22, kBlue);
                 b.fill(19, 13, 21, 22, kBlue);
             });
         }},
        {"extra", 117,  // resume the CD
         [](CCanvas& c) {
             compactDisc(c);
             badge(c, [](CCanvas& b) {
                 b.fill(13, 13, 14, 22, kGreen);
                 b.polygon({{16.5, 12.5}, {23, 17.5}, {16.5, 22.5}}, kGreen);
             });
         }},
        {"extra", 118,  // is there a CD?
         [](CCanvas& c) {
             compactDisc(c);
             questionBadge(c);
         }},
        {"extra", 119,  // is the CD playing?
         [](CCanvas& c) {
             compactDisc(c);
             // The note goes through badge as well, for its white rim on the disc, though it
             // stands at the top right; the question mark is a second badge in the usual corner.
             badge(c, [](CCanvas& b) {
                 dot(b, 19, 6, 2, kPurple);
                 b.fill(20, 0, 20, 6, kPurple);
                 b.fill(20, 0, 22, 1, kPurple);
             });
             questionBadge(c);
         }},
        {"extra", 120, cursorArrow},  // set the cursor
        {"extra", 121, earth},        // open a web page
    };
}

// The pictures of the "draw" library. Where the action paints a thing that has a picture already,
// that picture is used again with the pencil badge.
std::vector<RActionPicture> drawPictures()
{
    return {
        {"draw", 101,  // draw a sprite
         [](CCanvas& c) {
             sprite(c);
             pencilBadge(c);
         }},
        {"draw", 102,  // draw a background
         [](CCanvas& c) {
             background(c);
             pencilBadge(c);
         }},
        {"draw", 103,  // draw a text
         [](CCanvas& c) {
             text(c, 1, 2, "A", kInk, 2);
             pencilBadge(c);
         }},
        {"draw", 104,  // draw a text scaled and turned
         [](CCanvas& c) {
             c.ring(24, 24, 22, 19, kBlue);
             // Only the lower part of the ring, from row 16 down, is kept as the turning arrow.
             // The letter stands in the erased part and is drawn last.
             c.fill(0, 0, 23, 15, kClear);
             c.polygon({{16, 16}, {22.5, 15}, {21, 21.5}}, kBlue);
             turnedA(c, 11, 9, -0.5, kInk);
         }},
        {"draw", 105,  // a rectangle
         [](CCanvas& c) { c.box(2, 4, 21, 19, kLightBlue, kDarkBlue); }},
        {"draw", 106, [](CCanvas& c) { gradient(c, false); }},  // a horizontal gradient
        {"draw", 107, [](CCanvas& c) { gradient(c, true); }},   // a vertical gradient
        {"draw", 108,                                           // an ellipse
         [](CCanvas& c) {
             // The lambda is called on the spot and gives the 40 corners of an ellipse. The dark
             // one has half axes of 11.4 and 7.5, the light one on top 10.2 and 6.4, so an edge of
             // a little over one pixel stays.
             c.polygon([] {
                 std::vector<std::pair<double, double>> v;
                 for (int k = 0; k < 40; ++k) v.push_back({11.5 + std::cos(k * kPi / 20) * 11.4, 11.5 + std::sin(k * kPi / 20) * 7.5});
                 return v;
             }(),
                       kDarkBlue);
             c.polygon([] {
                 std::vector<std::pair<double, double>> v;
                 for (int k = 0; k < 40; ++k) v.push_back({11.5 + std::cos(k * kPi / 20) * 10.2, 11.5 + std::sin(k * kPi / 20) * 6.4});
                 return v;
             }(),
                       kLightBlue);
         }},
        {"draw", 109,  // an ellipse in a gradient
         [](CCanvas& c) {
             for (int y = 0; y < kSize; ++y)
                 for (int x = 0; x < kSize; ++x) {
                     // D is 0 in the centre and 1 on the ellipse's border, whatever the direction,
                     // because each distance is first divided by its own half axis. Pixels beyond
                     // 1 are left clear.
                     const double dx = (x - 11.5) / 11.4, dy = (y - 11.5) / 7.5, d = std::sqrt(dx * dx + dy * dy);
                     if (d > 1) continue;
                     const int t = int(d * 255);
                     // Red stays full while green falls and blue rises to half, so the colour goes
                     // from yellow in the centre to a purplish red at the border. At pixel (11,
                     // 11) d is about 0.08 and t is 20, which gives green 235 and blue 10. As d is
                     // at most 1 here, t stays within one byte.
                     c.set(x, y, 0xFFFF0000u | std::uint32_t(255 - t) << 8 | std::uint32_t(t / 2));
                 }
         }},
        {"draw", 110,  // a line
         [](CCanvas& c) {
             c.stroke(3, 20, 20, 3, 2, kInk);
             dot(c, 3, 20, 2, kRed);
             dot(c, 20, 3, 2, kRed);
         }},
        {"draw", 111, [](CCanvas& c) { c.arrow(3, 20, 21, 2, 2, 8, kInk); }},  // an arrow
        {"draw", 112,                                                       // the drawing colour
         [](CCanvas& c) {
             dot(c, 11.5, 11.5, 10.5, kBrown);
             dot(c, 11.5, 11.5, 9.5, kCream);
             // The thumb hole is cut through both discs with kClear; the blobs of paint come
             // afterwards.
             dot(c, 15, 16, 2.5, kClear);
             for (const auto& [x, y, colour] : {std::tuple{6.0, 8.0, kRed}, {11.0, 5.0, kBlue}, {16.5, 8.0, kGreen},
                                                {6.0, 14.0, kYellow}})
                 dot(c, x, y, 2.3, colour);
         }},
        {"draw", 113,  // the font
         [](CCanvas& c) {
             text(c, 1, 4, "A", kDarkBlue, 2);
             text(c, 13, 11, "a", kDarkBlue, 2);
         }},
        {"draw", 114,  // the screen mode
         [](CCanvas& c) {
             monitor(c);
             // Each entry is a corner of the screen and the direction that leads inwards from it,
             // 1 or -1 for each axis.
             for (const auto& [x, y, sx, sy] : {std::tuple{3, 4, 1, 1}, {20, 4, -1, 1}, {3, 15, 1, -1}, {20, 15, -1, -1}}) {
                 // Min and max put the two ends in rising order for the corners that go backwards:
                 // at x = 20 with -1 the bar runs from 16 to 20.
                 c.fill(std::min(x, x + 4 * sx), y, std::max(x, x + 4 * sx), y, kInk);
                 c.fill(x, std::min(y, y + 3 * sy), x, std::max(y, y + 3 * sy), kInk);
             }
             c.fill(9, 8, 14, 11, kWhite);
         }},
        {"draw", 115, camera},     // save a snapshot
        {"draw", 116, explosion},  // an effect
    };
}

}  // namespace

// Returns the picture as the bytes of a 24-bit BMP file, or an empty vector when no entry has this
// library and id, so callers have to check for empty before reading it as a bitmap.
std::vector<std::uint8_t> ACTION_PICTOGRAM(std::string_view library, std::int32_t id)
{
    // Built by the first call and kept for the rest of the run; later calls only read it. C++
    // makes sure that a static local is set up once even if several threads arrive together.
    static const std::vector<RActionPicture> table = [] {
        std::vector<RActionPicture> all;
        for (auto part : {movePictures(), mainPictures(), controlPictures(), scorePictures(), extraPictures(), drawPictures()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    for (const RActionPicture& p : table) {
        // A plain search from the front: if a library and id were listed twice, the first entry
        // would win and the second never show.
        if (p.library != library || p.id != id) continue;
        // Each call draws anew on its own canvas, so nothing of one picture can remain in the
        // next, and the result is not kept.
        CCanvas cv(kSize, kSize);
        p.draw(cv);
        // The bottom-left pixel names the clear colour; it stays clear in every picture.
        cv.set(0, kSize - 1, kClear);
        // A bitmap of 24 bits has no alpha, so clear pixels are stored as magenta, 0xFF00FF. A
        // shape drawn in exactly that colour could not be told from the clear part, so it is not
        // one to paint with.
        common::CBitmap bitmap(kSize, kSize, 24);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) bitmap.setArgb(x, y, cv.at(x, y) == kClear ? 0xFF00FFu : cv.at(x, y));
        return bitmap.saveBMP();
    }
    return {};
}

}  // namespace pictures
