// Graphics_Draw.h: untextured 2D shapes (points, lines, triangles, rectangles,
// ellipses, rounded rectangles, arrows, buttons, health bars), user-built primitives,
// and the current drawing colour and alpha.
#pragma once
#include <cstdint>

#include "Support/Support_Color.h"

namespace quon {

using common::TGraphicsColor;

// The most vertices a primitive collects; later ones are dropped.
constexpr int kPrimitiveVertices = 1001;

// Back to the start values: opaque black, alpha 1, precision 24, no primitive.
void GR_DRAW_INIT();

// Packs the colour with the current alpha into one word; a later GR_DRAW_SET_ALPHA rewrites the
// alpha in that word, so the two can be set in either order.
void GR_DRAW_SET_COLOR(TGraphicsColor col);
// Clamped to 0 to 1, and NaN counts as 0.
void GR_DRAW_SET_ALPHA(double alpha);
TGraphicsColor GR_DRAW_GET_COLOR();
double GR_DRAW_GET_ALPHA();
std::uint32_t GR_DRAW_GET_D3DCOLOR();

// Clears with alpha 0, and like the form below it clears the depth buffer too.
void GR_DRAW_CLEAR(TGraphicsColor col);
void GR_DRAW_CLEAR_ALPHA(TGraphicsColor col, double alpha);

void GR_DRAW_POINT(double x1, double y1);
// The EXT shapes take their colours from the call but their alpha from GR_DRAW_SET_ALPHA, and
// leave the current colour as it is.
void GR_DRAW_POINT_EXT(double x1, double y1, TGraphicsColor c1);
void GR_DRAW_LINE(double x1, double y1, double x2, double y2);
void GR_DRAW_LINE_EXT(double x1, double y1, double x2, double y2, TGraphicsColor c1, TGraphicsColor c2);
// A line of length 0 draws nothing here, as there is no direction to widen it across.
void GR_DRAW_LINE_WIDTH(double x1, double y1, double x2, double y2, double w);
void GR_DRAW_LINE_WIDTH_EXT(double x1, double y1, double x2, double y2, double w, TGraphicsColor c1,
                            TGraphicsColor c2);
void GR_DRAW_TRIANGLE(double x1, double y1, double x2, double y2, double x3, double y3, bool outline);
void GR_DRAW_TRIANGLE_EXT(double x1, double y1, double x2, double y2, double x3, double y3, TGraphicsColor c1,
                          TGraphicsColor c2, TGraphicsColor c3, bool outline);
void GR_DRAW_RECTANGLE(double x1, double y1, double x2, double y2, bool outline);
void GR_DRAW_RECTANGLE_EXT(double x1, double y1, double x2, double y2, TGraphicsColor c1, TGraphicsColor c2,
                           TGraphicsColor c3, TGraphicsColor c4, bool outline);
// Clamped to 4 to 64 and rounded down to a multiple of 4, so 30 gives 28: a rounded rectangle
// spends a quarter of the steps on each corner.
void GR_DRAW_CIRCLE_PRECISION(std::int32_t numb);
std::int32_t GR_DRAW_GET_CIRCLE_PRECISION();
void GR_DRAW_CIRCLE(double xm, double ym, double r, bool outline);
void GR_DRAW_CIRCLE_EXT(double xm, double ym, double r, TGraphicsColor c1, TGraphicsColor c2, bool outline);
void GR_DRAW_ELLIPSE(double x1, double y1, double x2, double y2, bool outline);
void GR_DRAW_ELLIPSE_EXT(double x1, double y1, double x2, double y2, TGraphicsColor c1, TGraphicsColor c2,
                         bool outline);
void GR_DRAW_ROUNDRECT(double x1, double y1, double x2, double y2, double w, double h, bool outline);
void GR_DRAW_ROUNDRECT_EXT(double x1, double y1, double x2, double y2, double w, double h, TGraphicsColor c1,
                           TGraphicsColor c2, bool outline);
// The head is never longer than the line: size 10 on a line of length 4 gives a head of 4.
void GR_DRAW_ARROW(double x1, double y1, double x2, double y2, double size);
void GR_DRAW_BUTTON(double x1, double y1, double x2, double y2, bool down);
// The amount is clamped to 0 to 100; 75 fills three quarters and mixes midcol and maxcol half and
// half. Directions 1, 2 and 3 grow from the right, top and bottom, others from the left.
void GR_DRAW_HEALTHBAR(double x1, double y1, double x2, double y2, double amount, TGraphicsColor backcol,
                       TGraphicsColor mincol, TGraphicsColor midcol, TGraphicsColor maxcol, std::int32_t direction,
                       bool showback, bool showborder);

void GR_DRAW_PRIMITIVE_BEGIN(std::int32_t kind, std::int32_t tex);
void GR_DRAW_VERTEX(double xx, double yy);
void GR_DRAW_VERTEX_COLOR(double xx, double yy, TGraphicsColor col, double alpha);
void GR_DRAW_VERTEX_TEXTURE(double xx, double yy, double u, double v);
void GR_DRAW_VERTEX_TEXTURE_COLOR(double xx, double yy, double u, double v, TGraphicsColor col, double alpha);
// Kinds outside 1 to 6 draw nothing. The vertices stay until the next GR_DRAW_PRIMITIVE_BEGIN.
void GR_DRAW_PRIMITIVE_END();
std::int32_t GR_DRAW_PRIMITIVE_COUNT();

}  // namespace quon
