// Graphics_Draw.cpp: 2D shapes and primitives. Each shape fills the fixed vertex
// buffer from index 0 and hands it to the render context's batch, so a run of shapes is
// one draw call; nothing is allocated per shape. User-built primitives are drawn at once.
// Points, thin lines and rectangles cover whole pixels: the coordinates (x, y) name the
// pixel square from (x, y) to (x + 1, y + 1), so they keep covering it at any window scale.
#include "Graphics/Graphics_Draw.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Support.h"
#include "Graphics/Graphics_Texture.h"

namespace quon {

namespace {

// The most vertices a shape is made of: a rounded rectangle of the finest circle precision.
constexpr int kShapeVertices = 64 + 6;

struct RDrawState {
    std::uint32_t DRAW_COLOR = 0xFF000000u;
    double DRAW_ALPHA = 1.0;
    std::int32_t CIRC_STEPS = 24;
    std::array<double, 65> CIRC_COS{};
    std::array<double, 65> CIRC_SIN{};
    std::array<RDeviceVertex, kPrimitiveVertices> V{};
    // A fan or strip of V taken apart into separate triangles or lines for the batch.
    std::array<RDeviceVertex, 3 * kShapeVertices> PARTS{};
    std::array<RDeviceVertex, kPrimitiveVertices> PRIM_V{};
    std::int32_t PRIM_NUMB = 0;
    std::int32_t PRIM_KIND = 0;
    std::int32_t PRIM_TEX = -1;
};

RDrawState& state()
{
    static RDrawState s;
    return s;
}

void fillCircleTables(RDrawState& s)
{
    for (int i = 0; i <= s.CIRC_STEPS; ++i) {
        const double a = 2 * M_PI * i / s.CIRC_STEPS;
        s.CIRC_COS[i] = std::cos(a);
        s.CIRC_SIN[i] = std::sin(a);
    }
}

bool tablesReady = [] {
    fillCircleTables(state());
    return true;
}();

std::uint32_t word(TGraphicsColor c) { return common::GR_COLOR_TO_D3DCOLOR(c, state().DRAW_ALPHA); }

void put(int i, double x, double y, std::uint32_t colour)
{
    state().V[i] = RDeviceVertex{float(x), float(y), float(GR_DEPTH), deviceColor(colour), 0, 0};
}

// The common frame: no texture, blending with the pair in force, the shade model.
CRenderContext& shapeFrame(bool smooth)
{
    GR_TEXTURE_SET(-1);
    CRenderContext& ctx = GR_CONTEXT();
    const RRenderSettings& s = GR_D3D_SETTINGS();
    ctx.blendFunc(static_cast<unsigned>(s.SET_SBLEND), static_cast<unsigned>(s.SET_DBLEND));
    ctx.enable(gl::BLEND);
    ctx.shadeModel(smooth ? gl::SMOOTH : gl::FLAT);
    return ctx;
}

// Points or separate lines of V, as they are.
void drawV(unsigned mode, int count, bool smooth) { shapeFrame(smooth).append(mode, false, state().V.data(), count); }

// The fan of V[0] to V[count - 1] as its separate triangles, each with the vertices and
// the order the fan gives it, so every pixel comes out as the fan's would.
void fillFan(int count, bool smooth)
{
    assert(count <= kShapeVertices);
    RDrawState& s = state();
    int n = 0;
    for (int i = 1; i + 1 < count; ++i) {
        s.PARTS[n++] = s.V[0];
        s.PARTS[n++] = s.V[i];
        s.PARTS[n++] = s.V[i + 1];
    }
    shapeFrame(smooth).append(gl::TRIANGLES, false, s.PARTS.data(), n);
}

// V[0] to V[4 * quads - 1], four corners a quad in the order of a fan, as separate triangles.
void fillQuads(int quads, bool smooth)
{
    assert(4 * quads <= kShapeVertices);
    RDrawState& s = state();
    int n = 0;
    for (int q = 0; q < quads; ++q) {
        const RDeviceVertex* c = &s.V[4 * q];
        for (const int i : {0, 1, 2, 0, 2, 3}) s.PARTS[n++] = c[i];
    }
    shapeFrame(smooth).append(gl::TRIANGLES, false, s.PARTS.data(), n);
}

// The strip through V[0] to V[count - 1] as its separate segments.
void strokeStrip(int count, bool smooth)
{
    assert(count <= kShapeVertices);
    RDrawState& s = state();
    int n = 0;
    for (int i = 0; i + 1 < count; ++i) {
        s.PARTS[n++] = s.V[i];
        s.PARTS[n++] = s.V[i + 1];
    }
    shapeFrame(smooth).append(gl::LINES, false, s.PARTS.data(), n);
}

void sortCorners(double& x1, double& y1, double& x2, double& y2)
{
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
}

// The right and bottom edges move a hundredth outwards so whole-pixel boxes cover
// their last column and row.
void widenWhole(double& x2, double& y2)
{
    if (x2 == std::floor(x2)) x2 += 0.01;
    if (y2 == std::floor(y2)) y2 += 0.01;
}

// Quad Q of V: the box from (left, top) to (right, bottom), corners clockwise on the
// screen from the top left, the way rectangles have always faced when culling is on.
void putBox(int q, double left, double top, double right, double bottom, std::uint32_t cTopLeft,
            std::uint32_t cTopRight, std::uint32_t cBottomRight, std::uint32_t cBottomLeft)
{
    put(4 * q, left, top, cTopLeft);
    put(4 * q + 1, right, top, cTopRight);
    put(4 * q + 2, right, bottom, cBottomRight);
    put(4 * q + 3, left, bottom, cBottomLeft);
}

// The pixels from the corner (x1, y1) to the corner (x2, y2), both included. The outline
// is the ring one pixel wide just inside that box, in four parts that do not overlap, so
// a half-transparent outline is even all round.
void rectangle(double x1, double y1, double x2, double y2, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3,
               std::uint32_t c4, bool outline, bool smooth)
{
    sortCorners(x1, y1, x2, y2);
    const double right = x2 + 1, bottom = y2 + 1;
    if (!outline || x2 - x1 < 1 || y2 - y1 < 1) {
        putBox(0, x1, y1, right, bottom, c1, c2, c3, c4);
        fillQuads(1, smooth);
        return;
    }
    putBox(0, x1, y1, right, y1 + 1, c1, c2, c2, c1);
    putBox(1, x1, y2, right, bottom, c4, c3, c3, c4);
    putBox(2, x1, y1 + 1, x1 + 1, y2, c1, c1, c4, c4);
    putBox(3, x2, y1 + 1, right, y2, c2, c2, c3, c3);
    fillQuads(4, smooth);
}

// A line one pixel thick from the pixel of one end to the pixel of the other, both
// included: along the axis it runs further on, it reaches from the outer edge of its first
// pixel to the outer edge of its last; across that axis it is one pixel, so each column
// (or row) it passes gets exactly one, as a line drawn pixel by pixel does.
void thinLine(double x1, double y1, double x2, double y2, std::uint32_t c1, std::uint32_t c2, bool smooth)
{
    // A level or upright line between whole pixels, where a room pixel is one pixel of the
    // target, as it mostly is: one segment through the centres of its pixels, from the outer
    // edge of the first to the outer edge of the last, lights the same pixels, for a third of
    // the vertices.
    const bool whole = x1 == std::floor(x1) && y1 == std::floor(y1) && x2 == std::floor(x2) && y2 == std::floor(y2);
    if (whole && (x1 == x2 || y1 == y2) && GR_D3D_PIXELS_ONE_TO_ONE()) {
        if (x2 < x1 || y2 < y1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        if (y1 == y2) {
            put(0, x1, y1 + 0.5, c1);
            put(1, x2 + 1, y2 + 0.5, c2);
        } else {
            put(0, x1 + 0.5, y1, c1);
            put(1, x2 + 0.5, y2 + 1, c2);
        }
        drawV(gl::LINES, 2, smooth);
        return;
    }
    if (std::fabs(x2 - x1) >= std::fabs(y2 - y1)) {
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        // The centres of the end pixels, then half a pixel further along the line.
        const double slope = x2 > x1 ? (y2 - y1) / (x2 - x1) : 0;
        const double ya = y1 + 0.5 - slope / 2, yb = y2 + 0.5 + slope / 2;
        put(0, x1, ya - 0.5, c1);
        put(1, x2 + 1, yb - 0.5, c2);
        put(2, x2 + 1, yb + 0.5, c2);
        put(3, x1, ya + 0.5, c1);
    } else {
        if (y2 < y1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        const double slope = (x2 - x1) / (y2 - y1);
        const double xa = x1 + 0.5 - slope / 2, xb = x2 + 0.5 + slope / 2;
        put(0, xa - 0.5, y1, c1);
        put(1, xa + 0.5, y1, c1);
        put(2, xb + 0.5, y2 + 1, c2);
        put(3, xb - 0.5, y2 + 1, c2);
    }
    fillQuads(1, smooth);
}

// The pixel's square. Where a room pixel is one pixel of the target, as it mostly is, one
// vertex at the pixel's centre lights the same pixel, for a sixth of the vertices.
void point(double x, double y, std::uint32_t colour, bool smooth)
{
    if (GR_D3D_PIXELS_ONE_TO_ONE()) {
        put(0, x + 0.5, y + 0.5, colour);
        drawV(gl::POINTS, 1, smooth);
        return;
    }
    putBox(0, x, y, x + 1, y + 1, colour, colour, colour, colour);
    fillQuads(1, smooth);
}

void ellipse(double x1, double y1, double x2, double y2, std::uint32_t c1, std::uint32_t c2, bool outline,
             bool smooth)
{
    RDrawState& s = state();
    const int steps = s.CIRC_STEPS;
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const double rx = std::fabs(x1 - x2) / 2, ry = std::fabs(y1 - y2) / 2;
    put(0, cx, cy, c1);
    for (int i = 1; i <= steps + 1; ++i) put(i, cx + rx * s.CIRC_COS[i - 1], cy + ry * s.CIRC_SIN[i - 1], c2);
    if (outline) {
        s.V[0] = s.V[steps];
        strokeStrip(steps + 1, smooth);
    } else {
        fillFan(steps + 2, smooth);
    }
}

void roundRect(double x1, double y1, double x2, double y2, double w, double h, std::uint32_t c1, std::uint32_t c2,
               bool outline, bool smooth)
{
    RDrawState& s = state();
    sortCorners(x1, y1, x2, y2);
    widenWhole(x2, y2);
    const int steps = s.CIRC_STEPS, q = steps / 4;
    w = std::min(w, std::fabs(x2 - x1));
    h = std::min(h, std::fabs(y2 - y1));
    const double xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
    const double rx = std::fabs(x2 - x1) / 2 - w / 2, ry = std::fabs(y2 - y1) / 2 - h / 2;
    put(0, xm, ym, c1);
    auto arc = [&](int from, int to, int offset, double ax, double ay) {
        for (int i = from; i <= to; ++i) put(i + offset, ax + w / 2 * s.CIRC_COS[i], ay + h / 2 * s.CIRC_SIN[i], c2);
    };
    arc(0, q, 1, xm + rx, ym + ry);
    arc(q, steps / 2, 2, xm - rx, ym + ry);
    arc(steps / 2, 3 * q, 3, xm - rx, ym - ry);
    arc(3 * q, steps, 4, xm + rx, ym - ry);
    s.V[steps + 5] = s.V[1];
    if (outline) {
        s.V[0] = s.V[steps + 5];
        strokeStrip(steps + 6, smooth);
    } else {
        fillFan(steps + 6, smooth);
    }
}

void wideLine(double x1, double y1, double x2, double y2, double w, std::uint32_t c1, std::uint32_t c2, bool smooth)
{
    const double l = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (l == 0) return;
    const double dx = w * 0.5 * (x2 - x1) / l, dy = w * 0.5 * (y2 - y1) / l;
    put(0, x1 - dy, y1 + dx, c1);
    put(1, x2 - dy, y2 + dx, c2);
    put(2, x2 + dy, y2 - dx, c2);
    put(3, x1 + dy, y1 - dx, c1);
    fillFan(4, smooth);
}

void triangle(double x1, double y1, double x2, double y2, double x3, double y3, std::uint32_t c1, std::uint32_t c2,
              std::uint32_t c3, bool outline, bool smooth)
{
    put(0, x1, y1, c1);
    put(1, x2, y2, c2);
    put(2, x3, y3, c3);
    if (outline) {
        state().V[3] = state().V[0];
        strokeStrip(4, smooth);
    } else {
        drawV(gl::TRIANGLES, 3, smooth);
    }
}

void addVertex(double xx, double yy, std::uint32_t colour, double u, double v)
{
    RDrawState& s = state();
    if (s.PRIM_NUMB >= kPrimitiveVertices) return;
    s.PRIM_V[s.PRIM_NUMB++] = RDeviceVertex{float(xx), float(yy), float(GR_DEPTH), deviceColor(colour), float(u),
                                            float(v)};
}

}  // namespace

void GR_DRAW_INIT()
{
    RDrawState& s = state();
    s.DRAW_COLOR = 0xFF000000u;
    s.DRAW_ALPHA = 1.0;
    s.PRIM_NUMB = 0;
    s.PRIM_KIND = 0;
    s.PRIM_TEX = -1;
    GR_DRAW_CIRCLE_PRECISION(24);
}

void GR_DRAW_SET_COLOR(TGraphicsColor col) { state().DRAW_COLOR = common::GR_COLOR_TO_D3DCOLOR(col, state().DRAW_ALPHA); }

void GR_DRAW_SET_ALPHA(double alpha)
{
    RDrawState& s = state();
    s.DRAW_ALPHA = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
    s.DRAW_COLOR = common::GR_D3DCOLOR_CHANGE_ALPHA(s.DRAW_COLOR, s.DRAW_ALPHA);
}

TGraphicsColor GR_DRAW_GET_COLOR() { return common::GR_D3DCOLOR_TO_COLOR(state().DRAW_COLOR); }

double GR_DRAW_GET_ALPHA() { return state().DRAW_ALPHA; }

std::uint32_t GR_DRAW_GET_D3DCOLOR() { return state().DRAW_COLOR; }

void GR_DRAW_CLEAR(TGraphicsColor col) { GR_DRAW_CLEAR_ALPHA(col, 0.0); }

void GR_DRAW_CLEAR_ALPHA(TGraphicsColor col, double alpha)
{
    const std::uint32_t c = static_cast<std::uint32_t>(col);
    CGraphicsDevice& dev = GR_CONTEXT().device();
    dev.clearColor((c & 0xFF) / 255.0f, (c >> 8 & 0xFF) / 255.0f, (c >> 16 & 0xFF) / 255.0f, float(alpha));
    dev.clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
}

void GR_DRAW_POINT(double x1, double y1) { point(x1, y1, state().DRAW_COLOR, false); }

void GR_DRAW_POINT_EXT(double x1, double y1, TGraphicsColor c1) { point(x1, y1, word(c1), true); }

void GR_DRAW_LINE(double x1, double y1, double x2, double y2)
{
    thinLine(x1, y1, x2, y2, state().DRAW_COLOR, state().DRAW_COLOR, false);
}

void GR_DRAW_LINE_EXT(double x1, double y1, double x2, double y2, TGraphicsColor c1, TGraphicsColor c2)
{
    thinLine(x1, y1, x2, y2, word(c1), word(c2), true);
}

void GR_DRAW_LINE_WIDTH(double x1, double y1, double x2, double y2, double w)
{
    wideLine(x1, y1, x2, y2, w, state().DRAW_COLOR, state().DRAW_COLOR, false);
}

void GR_DRAW_LINE_WIDTH_EXT(double x1, double y1, double x2, double y2, double w, TGraphicsColor c1,
                            TGraphicsColor c2)
{
    wideLine(x1, y1, x2, y2, w, word(c1), word(c2), true);
}

void GR_DRAW_TRIANGLE(double x1, double y1, double x2, double y2, double x3, double y3, bool outline)
{
    const std::uint32_t c = state().DRAW_COLOR;
    triangle(x1, y1, x2, y2, x3, y3, c, c, c, outline, false);
}

void GR_DRAW_TRIANGLE_EXT(double x1, double y1, double x2, double y2, double x3, double y3, TGraphicsColor c1,
                          TGraphicsColor c2, TGraphicsColor c3, bool outline)
{
    triangle(x1, y1, x2, y2, x3, y3, word(c1), word(c2), word(c3), outline, true);
}

void GR_DRAW_RECTANGLE(double x1, double y1, double x2, double y2, bool outline)
{
    const std::uint32_t c = state().DRAW_COLOR;
    rectangle(x1, y1, x2, y2, c, c, c, c, outline, false);
}

void GR_DRAW_RECTANGLE_EXT(double x1, double y1, double x2, double y2, TGraphicsColor c1, TGraphicsColor c2,
                           TGraphicsColor c3, TGraphicsColor c4, bool outline)
{
    rectangle(x1, y1, x2, y2, word(c1), word(c2), word(c3), word(c4), outline, true);
}

void GR_DRAW_CIRCLE_PRECISION(std::int32_t numb)
{
    RDrawState& s = state();
    s.CIRC_STEPS = std::clamp(numb, 4, 64) / 4 * 4;
    fillCircleTables(s);
}

void GR_DRAW_CIRCLE(double xm, double ym, double r, bool outline)
{
    ellipse(xm - r, ym - r, xm + r, ym + r, state().DRAW_COLOR, state().DRAW_COLOR, outline, false);
}

void GR_DRAW_CIRCLE_EXT(double xm, double ym, double r, TGraphicsColor c1, TGraphicsColor c2, bool outline)
{
    ellipse(xm - r, ym - r, xm + r, ym + r, word(c1), word(c2), outline, true);
}

void GR_DRAW_ELLIPSE(double x1, double y1, double x2, double y2, bool outline)
{
    ellipse(x1, y1, x2, y2, state().DRAW_COLOR, state().DRAW_COLOR, outline, false);
}

void GR_DRAW_ELLIPSE_EXT(double x1, double y1, double x2, double y2, TGraphicsColor c1, TGraphicsColor c2,
                         bool outline)
{
    ellipse(x1, y1, x2, y2, word(c1), word(c2), outline, true);
}

void GR_DRAW_ROUNDRECT(double x1, double y1, double x2, double y2, double w, double h, bool outline)
{
    roundRect(x1, y1, x2, y2, w, h, state().DRAW_COLOR, state().DRAW_COLOR, outline, false);
}

void GR_DRAW_ROUNDRECT_EXT(double x1, double y1, double x2, double y2, double w, double h, TGraphicsColor c1,
                           TGraphicsColor c2, bool outline)
{
    roundRect(x1, y1, x2, y2, w, h, word(c1), word(c2), outline, true);
}

void GR_DRAW_ARROW(double x1, double y1, double x2, double y2, double size)
{
    const double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (d == 0) return;
    size = std::min(size, d);
    const double xx = (x2 - x1) * size / d, yy = (y2 - y1) * size / d;
    GR_DRAW_LINE(x1, y1, x2, y2);
    GR_DRAW_TRIANGLE(x2 - xx - yy / 3, y2 - yy + xx / 3, x2, y2, x2 - xx + yy / 3, y2 - yy - xx / 3, false);
}

void GR_DRAW_BUTTON(double x1, double y1, double x2, double y2, bool down)
{
    const TGraphicsColor white = 16777215, grey = 8421504;
    const TGraphicsColor upper = down ? white : grey, lower = down ? grey : white;
    GR_DRAW_TRIANGLE_EXT(x1, y1, x2, y1, x1, y2, upper, upper, upper, false);
    GR_DRAW_TRIANGLE_EXT(x1, y2, x2, y1, x2, y2, lower, lower, lower, false);
    GR_DRAW_RECTANGLE(x1 + 2, y1 + 2, x2 - 2, y2 - 2, false);
}

void GR_DRAW_HEALTHBAR(double x1, double y1, double x2, double y2, double amount, TGraphicsColor backcol,
                       TGraphicsColor mincol, TGraphicsColor midcol, TGraphicsColor maxcol, std::int32_t direction,
                       bool showback, bool showborder)
{
    auto box = [](double a, double b, double c, double d, TGraphicsColor col, bool outline) {
        GR_DRAW_RECTANGLE_EXT(a, b, c, d, col, col, col, col, outline);
    };
    if (showback) {
        box(x1, y1, x2, y2, backcol, false);
        if (showborder) box(x1, y1, x2, y2, 0, true);
    }
    amount = std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 100.0);
    const double f = amount / 100;
    double bx1 = x1, by1 = y1, bx2 = x2, by2 = y2;
    switch (direction) {
    case 1: bx1 = x2 - (x2 - x1) * f; break;
    case 2: by2 = y1 + (y2 - y1) * f; break;
    case 3: by1 = y2 - (y2 - y1) * f; break;
    default: bx2 = x1 + (x2 - x1) * f; break;
    }
    const TGraphicsColor col = amount > 50 ? common::GR_COLOR_MERGE(midcol, maxcol, (amount - 50) / 50)
                                           : common::GR_COLOR_MERGE(mincol, midcol, amount / 50);
    box(bx1, by1, bx2, by2, col, false);
    if (showborder) box(bx1, by1, bx2, by2, 0, true);
}

void GR_DRAW_PRIMITIVE_BEGIN(std::int32_t kind, std::int32_t tex)
{
    RDrawState& s = state();
    s.PRIM_NUMB = 0;
    s.PRIM_KIND = kind;
    s.PRIM_TEX = tex;
}

void GR_DRAW_VERTEX(double xx, double yy) { addVertex(xx, yy, state().DRAW_COLOR, 0, 0); }

void GR_DRAW_VERTEX_COLOR(double xx, double yy, TGraphicsColor col, double alpha)
{
    addVertex(xx, yy, common::GR_COLOR_TO_D3DCOLOR(col, alpha), 0, 0);
}

void GR_DRAW_VERTEX_TEXTURE(double xx, double yy, double u, double v) { addVertex(xx, yy, state().DRAW_COLOR, u, v); }

void GR_DRAW_VERTEX_TEXTURE_COLOR(double xx, double yy, double u, double v, TGraphicsColor col, double alpha)
{
    addVertex(xx, yy, common::GR_COLOR_TO_D3DCOLOR(col, alpha), u, v);
}

void GR_DRAW_PRIMITIVE_END()
{
    static constexpr unsigned modes[] = {gl::POINTS,    gl::LINES,          gl::LINE_STRIP,
                                         gl::TRIANGLES, gl::TRIANGLE_STRIP, gl::TRIANGLE_FAN};
    RDrawState& s = state();
    if (s.PRIM_KIND < 1 || s.PRIM_KIND > 6) return;
    CRenderContext& ctx = GR_CONTEXT();
    GR_TEXTURE_SET(s.PRIM_TEX);
    const RRenderSettings& rs = GR_D3D_SETTINGS();
    ctx.blendFunc(static_cast<unsigned>(rs.SET_SBLEND), static_cast<unsigned>(rs.SET_DBLEND));
    ctx.enable(gl::BLEND);
    ctx.shadeModel(gl::SMOOTH);
    ctx.device().draw(modes[s.PRIM_KIND - 1], s.PRIM_V.data(), s.PRIM_NUMB, GR_TEXTURE_EXISTS(s.PRIM_TEX));
    GR_TEXTURE_SET(-1);
}

}  // namespace quon
