// Graphics_Transition.cpp: step count, kind bindings and the geometry of the built-in
// kinds, each drawn from the old picture (SURF1) and the new one (SURF2).
#include "Graphics/Graphics_Transition.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Surface.h"

namespace quon {

namespace {

// At least 1 once set through GR_TRANSITION_SETSTEPS; the interlaced kinds divide the region by
// it.
std::int32_t TRANS_STEPS = 80;
// Indexed by kind, with -1 where nothing is bound. TRANS_NAMES is resized and cleared along with
// it, so one bounds check serves both.
std::vector<std::int32_t> TRANS_FUNCTIONS;
std::vector<std::string> TRANS_NAMES;

constexpr common::TGraphicsColor kWhite = 0xFFFFFF;
constexpr std::int32_t kBindingLimit = 1000000;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
double round(double v) { return std::nearbyint(v); }

// A part of a picture drawn where it sits in the picture.
void drawPartInPlace(std::int32_t surface, double x, double y, double w, double h)
{
    GR_SURFACE_DRAWPART(surface, x, y, w, h, x, y, 1, 1, kWhite, 1);
}

// Uncovers the new picture without moving it. At width 640 and frac 0.25, wdir 1 shows columns 0
// to 160 and wdir -1 shows 480 to 640; direction 0 leaves that axis at full size.
void createDir(double w, double h, std::int32_t wdir, std::int32_t hdir, double frac)
{
    GR_SURFACE_DRAWSIMPLE(SURF1, 0, 0);
    auto span = [frac](double size, std::int32_t dir, double& start, double& length) {
        start = 0;
        length = size;
        if (dir == 1) length = round(size * frac);
        if (dir == -1) {
            length = round(size * frac);
            // Taken from the rounded length, so the part still ends exactly at the far edge.
            start = size - length;
        }
    };
    double xx, ww, yy, hh;
    span(w, wdir, xx, ww);
    span(h, hdir, yy, hh);
    drawPartInPlace(SURF2, xx, yy, ww, hh);
}

// Grows a centred window onto the new picture; an axis not chosen stays full. Width 640 at frac
// 0.5 gives xx 160 and ww 320.
void createCenter(double w, double h, bool hor, bool vert, double frac)
{
    GR_SURFACE_DRAWSIMPLE(SURF1, 0, 0);
    double xx = 0, yy = 0, ww = w, hh = h;
    if (hor) {
        xx = round((w - w * frac) * 0.5);
        ww = round(w * frac);
    }
    if (vert) {
        yy = round((h - h * frac) * 0.5);
        hh = round(h * frac);
    }
    drawPartInPlace(SURF2, xx, yy, ww, hh);
}

// Slides the new picture in to rest at 0. Width 640, frac 0.25 and wdir 1 give x = 160 - 640 =
// -480, so its right edge stands at 160.
void drawNewEntering(double w, double h, std::int32_t wdir, std::int32_t hdir, double frac)
{
    GR_SURFACE_DRAWSIMPLE(SURF2, (round(w * frac) - w) * wdir, (round(h * frac) - h) * hdir);
}

void shiftDir(double w, double h, std::int32_t wdir, std::int32_t hdir, double frac)
{
    GR_SURFACE_DRAWSIMPLE(SURF1, 0, 0);
    drawNewEntering(w, h, wdir, hdir, frac);
}

// Both pictures move by the same rounded distance, so they meet without a gap or overlap.
void pushDir(double w, double h, std::int32_t wdir, std::int32_t hdir, double frac)
{
    GR_SURFACE_DRAWSIMPLE(SURF1, round(w * frac) * wdir, round(h * frac) * hdir);
    drawNewEntering(w, h, wdir, hdir, frac);
}

// The first half lays every other strip, one more each step; the second half wipes in the gaps
// with createDir. With tot 80 and width 640, strips are 8 wide at 0, 16, 32 and so on, and step 60
// wipes to (60 - 40) / 40 = 0.5.
void createInterlaced(double w, double h, std::int32_t wdir, std::int32_t hdir, std::int32_t step, std::int32_t tot)
{
    // Must come before the division: tot 1 makes n 0, and an odd tot would end with a fraction
    // above 1.
    if (step == tot) {
        GR_SURFACE_DRAWSIMPLE(SURF2, 0, 0);
        return;
    }
    const std::int32_t n = tot / 2;
    if (n < step)
        createDir(w, h, wdir, hdir, double(step - n) / n);
    else
        GR_SURFACE_DRAWSIMPLE(SURF1, 0, 0);
    const double sw = w / tot, sh = h / tot;
    for (std::int32_t i = 0; i <= n; ++i) {
        if ((wdir > 0 && i <= step) || (wdir < 0 && n - step <= i))
            drawPartInPlace(SURF2, round(sw * 2 * i), 0, round(sw), h);
        if ((hdir > 0 && i <= step) || (hdir < 0 && n - step <= i))
            drawPartInPlace(SURF2, 0, round(sh * 2 * i), w, round(sh));
    }
}

// The square root makes the turn fast at first: at frac 0.25 the picture is a quarter of its size
// and already half round. At frac 1 it has made one full turn and stands upright.
void rotate(double w, double h, bool right, double frac)
{
    double angle = 2 * std::numbers::pi * std::sqrt(frac);
    if (right) angle = -angle;
    GR_SURFACE_DRAWSIMPLE(SURF1, 0, 0);
    const double s = std::sin(angle), c = std::cos(angle);
    // Keeps the centre of the turned, scaled picture at the region's centre.
    const double xx = w / 2 - s * frac * h / 2 - c * frac * w / 2;
    const double yy = h / 2 - c * frac * h / 2 + s * frac * w / 2;
    GR_SURFACE_DRAW(SURF2, xx, yy, frac, frac, angle * 180 / std::numbers::pi, kWhite, 1);
}

void blend(double frac)
{
    GR_SURFACE_DRAWSIMPLE(SURF1, 0, 0);
    GR_SURFACE_DRAW(SURF2, 0, 0, 1, 1, 0, kWhite, frac);
}

// Frac 0.5 shows only the cleared background; at 0.75 the new picture has alpha 0.5.
void fadeOutIn(double frac)
{
    GR_DRAW_CLEAR(0);
    if (frac <= 0.5)
        GR_SURFACE_DRAW(SURF1, 0, 0, 1, 1, 0, kWhite, 1 - 2 * frac);
    else
        GR_SURFACE_DRAW(SURF2, 0, 0, 1, 1, 0, kWhite, 2 * frac - 1);
}

// The four directions of the kinds that come in fours: right, left, down, up.
constexpr std::int32_t kDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

}  // namespace

// Bindings are dropped too, so kinds added earlier must be added again.
void GR_TRANSITION_INIT()
{
    TRANS_KIND = 0;
    TRANS_STEPS = 80;
    SURF1 = SURF2 = -1;
    TRANS_FUNCTIONS.clear();
    TRANS_NAMES.clear();
}

std::int32_t GR_TRANSITION_GETSTEPS() { return TRANS_STEPS; }

void GR_TRANSITION_SETSTEPS(std::int32_t steps) { TRANS_STEPS = steps < 1 ? 1 : steps; }

bool GR_TRANSITION_EXISTS(std::int32_t kind) { return TRANSBUILTINEXISTS(kind) || TRANSFUNCTIONEXISTS(kind); }

bool TRANSBUILTINEXISTS(std::int32_t kind) { return kind >= 1 && kind <= 21; }

bool TRANSFUNCTIONEXISTS(std::int32_t kind)
{
    return kind >= 1 && kind < TRANS_FUNCTIONS_LENGTH() && TRANS_FUNCTIONS[kind] >= 0;
}

// Binding a kind again replaces its function and name; a kind out of range is ignored.
void TRANSFUNCTIONADD(std::int32_t kind, const std::string& name, std::int32_t functionId)
{
    if (kind <= 0 || kind >= kBindingLimit) return;
    if (kind >= TRANS_FUNCTIONS_LENGTH()) {
        // The spare 1000 entries save a resize for each following kind; the new ones hold -1 and
        // so count as unbound.
        TRANS_FUNCTIONS.resize(std::size_t(kind) + 1000, -1);
        TRANS_NAMES.resize(std::size_t(kind) + 1000);
    }
    TRANS_FUNCTIONS[kind] = functionId;
    TRANS_NAMES[kind] = name;
}

std::int32_t TRANS_FUNCTIONS_LENGTH() { return static_cast<std::int32_t>(TRANS_FUNCTIONS.size()); }

std::int32_t TRANS_FUNCTION(std::int32_t kind)
{
    return kind >= 0 && kind < TRANS_FUNCTIONS_LENGTH() ? TRANS_FUNCTIONS[kind] : -1;
}

std::string TRANS_NAME(std::int32_t kind)
{
    return kind >= 0 && kind < TRANS_FUNCTIONS_LENGTH() ? TRANS_NAMES[kind] : std::string();
}

// The view is set to the region's own size first, so the kinds can work in its pixels. A kind
// outside 1 to 21 draws nothing.
void TRANSBUILTINPERFORM(std::int32_t kind, double frac)
{
    std::int32_t rw = 0, rh = 0;
    GR_D3D_GET_REGION(rw, rh);
    const double w = rw, h = rh;
    GR_D3D_SET_VIEW_AREA(0, 0, w, h, 0);
    if (kind >= 1 && kind <= 4) {
        createDir(w, h, kDirections[kind - 1][0], kDirections[kind - 1][1], frac);
    } else if (kind == 5) {
        createCenter(w, h, true, true, frac);
    } else if (kind >= 6 && kind <= 9) {
        shiftDir(w, h, kDirections[kind - 6][0], kDirections[kind - 6][1], frac);
    } else if (kind >= 10 && kind <= 13) {
        const auto step = static_cast<std::int32_t>(round(TRANS_STEPS * frac));
        createInterlaced(w, h, kDirections[kind - 10][0], kDirections[kind - 10][1], step, TRANS_STEPS);
    } else if (kind >= 14 && kind <= 17) {
        pushDir(w, h, kDirections[kind - 14][0], kDirections[kind - 14][1], frac);
    } else if (kind == 18 || kind == 19) {
        rotate(w, h, kind == 19, frac);
    } else if (kind == 20) {
        blend(frac);
    } else if (kind == 21) {
        fadeOutIn(frac);
    }
}

}  // namespace quon
