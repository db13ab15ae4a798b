// Graphics_WindowViews.cpp: the recorded views and the mouse conversion through them.
#include "Graphics/Graphics_WindowViews.h"

#include <array>
#include <cmath>
#include <numbers>

#include "Graphics/Graphics_WindowSettings.h"
#include "IO/IO_Main.h"

namespace quon {

namespace {

// Keeps a table of views, each pairing a rectangle of the region with a rectangle of the room, and
// turns the mouse position into room coordinates through it. Defining and undefining a view only
// edits the table. Each getter converts afresh: window pixels are scaled to region pixels, then
// mapped through the views.
struct RWindowView {
    bool defined = false;
    double portX = 0, portY = 0, portW = 0, portH = 0;
    double worldX = 0, worldY = 0, worldW = 0, worldH = 0, angle = 0;
};
std::array<RWindowView, WINDOW_VIEW_COUNT> views;

struct RPoint {
    double x, y;
};

// The mouse in region pixels: the window may show the region scaled.
RPoint mouseInRegion()
{
    double x = IO_MOUSE_WINDOW_X(), y = IO_MOUSE_WINDOW_Y();
    const double ww = GR_WINDOW_GET_WIDTH(), wh = GR_WINDOW_GET_HEIGHT();
    // In a window 1280 wide with a 640 wide region, x 100 becomes 50. A window size of 0 skips the
    // division.
    if (ww > 0) x = x * GR_WINDOW_GET_REGION_WIDTH() / ww;
    if (wh > 0) y = y * GR_WINDOW_GET_REGION_HEIGHT() / wh;
    return {x, y};
}

RPoint throughView(const RWindowView& v, RPoint p)
{
    // A port without area would divide by zero, so the point passes through unchanged.
    if (v.portW <= 0 || v.portH <= 0) return p;
    RPoint r{v.worldX + (p.x - v.portX) * v.worldW / v.portW, v.worldY + (p.y - v.portY) * v.worldH / v.portH};
    if (std::abs(v.angle) < 0.01) return r;
    // The view turns its room rectangle about its centre.
    const double cx = v.worldX + v.worldW / 2, cy = v.worldY + v.worldH / 2;
    const double a = v.angle * std::numbers::pi / 180;
    const double dx = r.x - cx, dy = r.y - cy;
    // At 90 degrees a point 10 right of the centre lands 10 above it, as y grows downwards.
    return {cx + dx * std::cos(a) + dy * std::sin(a), cy - dx * std::sin(a) + dy * std::cos(a)};
}

RPoint mouseInRoom()
{
    const RPoint p = mouseInRegion();
    const RWindowView* fallback = nullptr;
    // Runs from the highest index down, so where views overlap the higher one wins, and fallback
    // ends as the lowest defined.
    for (std::int32_t i = WINDOW_VIEW_COUNT - 1; i >= 0; --i) {
        const RWindowView& v = views[i];
        if (!v.defined) continue;
        fallback = &v;
        const RPoint r = throughView(v, p);
        if (r.x >= v.worldX && r.x <= v.worldX + v.worldW && r.y >= v.worldY && r.y <= v.worldY + v.worldH)
            return r;
    }
    // Outside every view the lowest view still gives a position.
    return fallback ? throughView(*fallback, p) : p;
}

}  // namespace

void GR_WINDOW_VIEW_DEFINE(std::int32_t index, double portX, double portY, double portW, double portH,
                           double worldX, double worldY, double worldW, double worldH, double angle)
{
    if (index < 0 || index >= WINDOW_VIEW_COUNT) return;
    // Filled by position, so the order must match the fields of RWindowView.
    views[index] = {true, portX, portY, portW, portH, worldX, worldY, worldW, worldH, angle};
}

void GR_WINDOW_VIEW_UNDEFINE(std::int32_t index)
{
    if (index < 0 || index >= WINDOW_VIEW_COUNT) return;
    views[index] = RWindowView{};
}

// Floor keeps positions left of 0 apart: -0.5 gives -1, where a bare cast would give 0.
std::int32_t GR_WINDOW_VIEWS_MOUSE_GET_X() { return static_cast<std::int32_t>(std::floor(mouseInRoom().x)); }
std::int32_t GR_WINDOW_VIEWS_MOUSE_GET_Y() { return static_cast<std::int32_t>(std::floor(mouseInRoom().y)); }

}  // namespace quon
