// 2D shapes and primitives, recorded.
#include <gtest/gtest.h>

#include <functional>

#include "Graphics_Recorder.h"

using namespace quon;
using namespace quon::test;

namespace {

// Shapes wait in the render context's batch; it is drawn first.
const RRecordedDraw& lastDraw(CRecordingDevice& d)
{
    GR_CONTEXT().flush();
    EXPECT_FALSE(d.draws.empty());
    // The reference points into d.draws, so it ends when that list is cleared. Callers take a
    // fresh one after each new shape.
    return d.draws.back();
}

using RPoints = std::vector<std::pair<float, float>>;

// A fan as the separate triangles it is sent as, each in the fan's own vertex order.
RPoints fan(const RPoints& p)
{
    RPoints out;
    // Points a, b, c, d give abc then acd, so n points make n - 2 triangles and a rectangle six
    // vertices. The test is written i + 1 < size because size is unsigned: size - 1 would wrap on
    // an empty list, while this form gives no triangles for fewer than three points.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) out.insert(out.end(), {p[0], p[i], p[i + 1]});
    return out;
}

// Quads (four corners each, in a fan's order) as the separate triangles they are sent as.
RPoints quads(const std::vector<RPoints>& corners)
{
    RPoints out;
    for (const RPoints& q : corners) {
        // The corners must run round the edge of the quad. Listed row by row, the two triangles
        // would overlap and leave part of it bare.
        const RPoints t = fan(q);
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

// A strip as its separate segments.
RPoints strip(const RPoints& p)
{
    RPoints out;
    // n points give n - 1 segments, and nothing joins the last point to the first. A closed
    // outline must repeat its first point, as the triangle outline case does: four points, three
    // segments, six vertices.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) out.insert(out.end(), {p[i], p[i + 1]});
    return out;
}

}  // namespace

TEST(Draw2D, ColourAndAlpha)
{
    CRecordingDevice& d = freshGraphics();
    EXPECT_EQ(GR_DRAW_GET_D3DCOLOR(), 0xFF000000u);
    // Script colours hold red in the low byte, while the D3D colour holds alpha on top and red
    // below it. So 255 with alpha 0.5 reads 0x80FF0000, half of 255 being rounded up to 0x80.
    GR_DRAW_SET_COLOR(255);
    GR_DRAW_SET_ALPHA(0.5);
    EXPECT_EQ(GR_DRAW_GET_D3DCOLOR(), 0x80FF0000u);
    EXPECT_EQ(GR_DRAW_GET_COLOR(), 255);
    // Alpha is held to 0 to 1: values outside go to the nearer end and are not refused.
    GR_DRAW_SET_ALPHA(2);
    EXPECT_EQ(GR_DRAW_GET_ALPHA(), 1);
    GR_DRAW_SET_ALPHA(-1);
    EXPECT_EQ(GR_DRAW_GET_ALPHA(), 0);
    // The clamp check above left alpha at 0; the vertex colour below expects a top byte of 0xFF.
    GR_DRAW_SET_ALPHA(1);
    GR_DRAW_RECTANGLE(0, 0, 4, 4, false);
    const RRecordedDraw& r = lastDraw(d);
    EXPECT_EQ(r.vertices[0].rgba, 0xFF0000FFu);  // red, green, blue, alpha bytes
    EXPECT_TRUE(r.blend);
    EXPECT_EQ(r.blendSource, 770u);
    EXPECT_FALSE(r.textured);
    EXPECT_EQ(r.texture, 0u);
}

TEST(Draw2D, ShapeVertices)
{
    CRecordingDevice& d = freshGraphics();
    struct Case {
        const char* name;
        void (*draw)();
        unsigned mode;
        RPoints points;
    };
    // The far edge of a rectangle is its larger coordinate plus one, so 30, 40 to 10, 20 spans 10
    // to 31 and 20 to 41. A thin line runs through pixel centres: 3, 1 to 5, 9 moves a quarter
    // pixel in x per row, so from the centre 3.5, 1.5 it is at x 3.375 on the top edge y = 1 and
    // at 5.625 on y = 10. Half a pixel either side gives 2.875, 3.875 and 5.125, 6.125. The wide
    // line instead lies two pixels either side of y = 10 and is not lengthened at its ends.
    const Case cases[] = {
        {"rectangle sorted, covering both corner pixels", [] { GR_DRAW_RECTANGLE(30, 40, 10, 20, false); },
         gl::TRIANGLES, fan({{10, 20}, {31, 20}, {31, 41}, {10, 41}})},
        {"rectangle outline: four bands a pixel wide that do not overlap",
         [] { GR_DRAW_RECTANGLE(0, 0, 4, 3, true); }, gl::TRIANGLES,
         quads({{{0, 0}, {5, 0}, {5, 1}, {0, 1}},
                {{0, 3}, {5, 3}, {5, 4}, {0, 4}},
                {{0, 1}, {1, 1}, {1, 3}, {0, 3}},
                {{4, 1}, {5, 1}, {5, 3}, {4, 3}}})},
        {"rectangle outline one pixel high is filled", [] { GR_DRAW_RECTANGLE(2, 6, 9, 6, true); }, gl::TRIANGLES,
         fan({{2, 6}, {10, 6}, {10, 7}, {2, 7}})},
        {"wide line", [] { GR_DRAW_LINE_WIDTH(10, 10, 30, 10, 4); }, gl::TRIANGLES,
         fan({{10, 12}, {30, 12}, {30, 8}, {10, 8}})},
        {"triangle", [] { GR_DRAW_TRIANGLE(0, 0, 5, 0, 0, 5, false); }, gl::TRIANGLES, {{0, 0}, {5, 0}, {0, 5}}},
        {"triangle outline closed", [] { GR_DRAW_TRIANGLE(0, 0, 5, 0, 0, 5, true); }, gl::LINES,
         strip({{0, 0}, {5, 0}, {0, 5}, {0, 0}})},
        // A line is a band one pixel across its shorter axis, from the outer edge of one end
        // pixel to the outer edge of the other.
        {"diagonal line", [] { GR_DRAW_LINE(1, 2, 3, 4); }, gl::TRIANGLES,
         fan({{1, 1.5f}, {4, 4.5f}, {4, 5.5f}, {1, 2.5f}})},
        {"horizontal line drawn leftwards", [] { GR_DRAW_LINE(10, 5, 2, 5); }, gl::TRIANGLES,
         fan({{2, 5}, {11, 5}, {11, 6}, {2, 6}})},
        {"steep line", [] { GR_DRAW_LINE(3, 1, 5, 9); }, gl::TRIANGLES,
         fan({{2.875f, 1}, {3.875f, 1}, {6.125f, 10}, {5.125f, 10}})},
        {"line of no length is its pixel", [] { GR_DRAW_LINE(6, 6, 6, 6); }, gl::TRIANGLES,
         fan({{6, 6}, {7, 6}, {7, 7}, {6, 7}})},
        {"point covers its pixel", [] { GR_DRAW_POINT(7, 8); }, gl::TRIANGLES, fan({{7, 8}, {8, 8}, {8, 9}, {7, 9}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.draws.clear();
        c.draw();
        const RRecordedDraw& r = lastDraw(d);
        EXPECT_EQ(r.mode, c.mode);
        // Fatal on a mismatch, since the loop below indexes the recorded vertices by the expected
        // count.
        ASSERT_EQ(r.vertices.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_FLOAT_EQ(r.vertices[i].x, c.points[i].first);
            EXPECT_FLOAT_EQ(r.vertices[i].y, c.points[i].second);
        }
    }
    // With no length there is no direction to widen along, so the wide line and the arrow draw
    // nothing, unlike the thin line, which still covers its pixel. lastDraw cannot be used here
    // because it expects a draw.
    d.draws.clear();
    GR_DRAW_LINE_WIDTH(5, 5, 5, 5, 3);
    GR_DRAW_ARROW(5, 5, 5, 5, 3);
    GR_CONTEXT().flush();
    EXPECT_TRUE(d.draws.empty());
}

// Where a room pixel is one pixel of the target, a point is one vertex at the pixel's
// centre; in a view scaled or turned, under a transform or a camera of its own, it is the
// pixel's square.
TEST(Draw2D, APointIsOneVertexWhereARoomPixelIsOnePixel)
{
    // Port and area have the same size and no angle, which makes one room pixel one target pixel.
    // The other cases start from this and spoil it, or spoil it first and use this to restore it.
    const auto plain = [] {
        GR_D3D_SET_VIEW_PORT(0, 0, 640, 480);
        GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
    };
    struct Case {
        const char* name;
        // A std::function and not a plain pointer, because several cases capture plain.
        std::function<void()> set;
        bool oneVertex;
    };
    const Case cases[] = {
        {"the view as large as its port", plain, true},
        {"a view scaled up", [] { GR_D3D_SET_VIEW_PORT(0, 0, 640, 480); GR_D3D_SET_VIEW_AREA(0, 0, 320, 240, 0); },
         false},
        {"a turned view", [] { GR_D3D_SET_VIEW_PORT(0, 0, 640, 480); GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 30); },
         false},
        {"a transform", [&] { plain(); GR_3D_TRANSFORM_SET_SCALING(2, 2, 1); }, false},
        {"the transform undone", [&] { plain(); GR_3D_TRANSFORM_SET_SCALING(2, 2, 1); GR_3D_TRANSFORM_SET_IDENTITY(); },
         true},
        {"a camera of its own", [&] { plain(); GR_3D_PROJECTION_ORTHO(0, 0, 640, 480, 0); }, false},
        {"the view set again", [&] { GR_3D_PROJECTION_ORTHO(0, 0, 640, 480, 0); plain(); }, true},
        {"3D", [&] { plain(); GR_3DMODE = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start for each case keeps one case's transform or projection out of the next.
        CRecordingDevice& d = freshGraphics();
        c.set();
        d.draws.clear();
        GR_DRAW_POINT(7, 8);
        const RRecordedDraw& r = lastDraw(d);
        if (c.oneVertex) {
            EXPECT_EQ(r.mode, gl::POINTS);
            ASSERT_EQ(r.vertices.size(), 1u);
            EXPECT_FLOAT_EQ(r.vertices[0].x, 7.5f);
            EXPECT_FLOAT_EQ(r.vertices[0].y, 8.5f);
        } else {
            EXPECT_EQ(r.mode, gl::TRIANGLES);
            EXPECT_EQ(r.vertices.size(), 6u);
        }
    }
    // The last case leaves this global on, so it is put back for the tests that follow.
    GR_3DMODE = false;
}

TEST(Draw2D, ShapesShareDrawCallsUntilTheKindOrStateChanges)
{
    CRecordingDevice& d = freshGraphics();
    common::CBitmap32 b(4, 4);
    const std::int32_t tex = GR_TEXTURE_CREATE_DIRECT(&b);
    for (int i = 0; i < 1000; ++i) GR_DRAW_RECTANGLE(i, 0, i + 4, 4, false);
    GR_DRAW_CIRCLE(50, 50, 10, false);
    GR_DRAW_TRIANGLE(0, 0, 5, 0, 0, 5, false);
    // Outlined rectangles, points and thin lines are triangles too.
    GR_DRAW_RECTANGLE(0, 0, 4, 4, true);
    GR_DRAW_POINT(1, 1);
    GR_DRAW_LINE(0, 0, 4, 4);
    GR_CONTEXT().flush();
    ASSERT_EQ(d.draws.size(), 1u);
    EXPECT_EQ(d.draws[0].mode, gl::TRIANGLES);
    // 1000 rectangles of 6, a circle of 24 triangles, the triangle's 3, an outline of four bands
    // of 6, then 6 each for the point and the line: 6111 in all. The point must be a square here,
    // as a single POINTS vertex would have split the run.
    EXPECT_EQ(d.draws[0].vertices.size(), 6000u + 3 * 24 + 3 + 4 * 6 + 6 + 6);
    EXPECT_FALSE(d.draws[0].textured);

    struct Step {
        const char* what;
        // Null stands for the sprite, which needs the local tex; a lambda that captures cannot
        // become a plain function pointer.
        void (*draw)();
        unsigned mode;
        unsigned blendDestination;
        bool textured;
    };
    // Each step ends the run before it.
    const Step steps[] = {
        {"filled", [] { GR_DRAW_RECTANGLE(0, 0, 4, 4, false); }, gl::TRIANGLES, 771, false},
        {"circle outline", [] { GR_DRAW_CIRCLE(8, 8, 4, true); }, gl::LINES, 771, false},
        {"filled again", [] { GR_DRAW_RECTANGLE(0, 0, 4, 4, false); }, gl::TRIANGLES, 771, false},
        {"additive", [] { GR_D3D_SET_BLEND(1); GR_DRAW_RECTANGLE(0, 0, 4, 4, false); }, gl::TRIANGLES, 1, false},
        {"normal", [] { GR_D3D_SET_BLEND(0); GR_DRAW_RECTANGLE(0, 0, 4, 4, false); }, gl::TRIANGLES, 771, false},
        {"smooth", [] { GR_DRAW_RECTANGLE_EXT(0, 0, 4, 4, 0, 0, 0, 0, false); }, gl::TRIANGLES, 771, false},
        {"sprite", nullptr, gl::QUADS, 771, true},
        {"filled after the sprite", [] { GR_DRAW_RECTANGLE(0, 0, 4, 4, false); }, gl::TRIANGLES, 771, false},
    };
    d.draws.clear();
    for (const Step& step : steps) {
        if (step.draw)
            step.draw();
        else
            GR_TEXTURE_DRAW(tex, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    }
    GR_CONTEXT().flush();
    // One draw per step shows both that no neighbours merged and that none was split, and lets
    // draws be matched to steps by index. The smooth step has the same mode, blend and texture as
    // the one before it, so this count alone shows that it broke the run.
    ASSERT_EQ(d.draws.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        EXPECT_EQ(d.draws[i].mode, steps[i].mode);
        EXPECT_EQ(d.draws[i].blendDestination, steps[i].blendDestination);
        EXPECT_EQ(d.draws[i].textured, steps[i].textured);
        EXPECT_EQ(d.draws[i].texture, steps[i].textured ? unsigned(TEX_TEXTURES()[tex].TEX) : 0u);
    }
    // The drawing colour travels with each vertex; changing it ends no run.
    d.draws.clear();
    GR_DRAW_SET_COLOR(255);
    GR_DRAW_RECTANGLE(0, 0, 4, 4, false);
    GR_DRAW_SET_ALPHA(0.5);
    GR_DRAW_SET_COLOR(0xFF0000);
    GR_DRAW_RECTANGLE(0, 0, 4, 4, false);
    GR_DRAW_SET_ALPHA(1);
    GR_CONTEXT().flush();
    ASSERT_EQ(d.draws.size(), 1u);
    EXPECT_EQ(d.draws[0].vertices[0].rgba, 0xFF0000FFu);
    // The first rectangle takes vertices 0 to 5, so 6 opens the second: script blue at half alpha,
    // with blue in the third byte of the device colour.
    EXPECT_EQ(d.draws[0].vertices[6].rgba, 0x80FF0000u);
    GR_TEXTURE_FREE(tex);
}

TEST(Draw2D, CirclePrecision)
{
    CRecordingDevice& d = freshGraphics();
    // Each pair is the precision asked for and the steps used. Results are held to 4 to 64 and
    // brought down to a multiple of four, so 30 gives 28 while 24 stays as it is.
    const int cases[][2] = {{2, 4}, {30, 28}, {100, 64}, {24, 24}, {-7, 4}};
    for (const auto& c : cases) {
        GR_DRAW_CIRCLE_PRECISION(c[0]);
        d.draws.clear();
        // A fan of STEPS triangles, an outline of STEPS segments, a rounded rectangle's
        // fan of STEPS + 4 triangles.
        GR_DRAW_CIRCLE(50, 50, 10, false);
        EXPECT_EQ(lastDraw(d).vertices.size(), std::size_t(3 * c[1]));
        GR_DRAW_CIRCLE(50, 50, 10, true);
        EXPECT_EQ(lastDraw(d).vertices.size(), std::size_t(2 * c[1]));
        GR_DRAW_ROUNDRECT(0, 0, 40, 20, 8, 8, false);
        EXPECT_EQ(lastDraw(d).vertices.size(), std::size_t(3 * (c[1] + 4)));
    }
    // Centre colour at the hub, rim colour around.
    GR_DRAW_CIRCLE_EXT(50, 50, 10, 255, 0xFF0000, false);
    // The checks above have already flushed their shapes, so vertex 0 is this circle's hub and
    // vertex 1 its first rim point.
    EXPECT_EQ(lastDraw(d).vertices[0].rgba, 0xFF0000FFu);
    EXPECT_EQ(lastDraw(d).vertices[1].rgba, 0xFFFF0000u);
}

TEST(Draw2D, HealthBar)
{
    CRecordingDevice& d = freshGraphics();
    struct Case {
        double amount;
        int direction;
        float right, bottom;
        std::uint32_t rgba;
    };
    // min red, mid green, max blue; colours as device bytes.
    // The bar covers the pixels of both its corners, as every rectangle does.
    const Case cases[] = {{75, 0, 76, 11, 0xFF808000u},
                          {-5, 0, 1, 11, 0xFF0000FFu},
                          {100, 2, 101, 11, 0xFFFF0000u},
                          {50, 9, 51, 11, 0xFF00FF00u}};
    // At 75 the bar is 75 wide and its right edge is 75 + 1; its colour lies halfway from mid
    // green to max blue, 0x80 of each. An amount of -5 counts as 0, which still covers one column
    // of pixels. Direction 9 fills from the left, as 0 does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        d.draws.clear();
        GR_DRAW_HEALTHBAR(0, 0, 100, 10, c.amount, 0x808080, 255, 0xFF00, 0xFF0000, c.direction, false, false);
        GR_CONTEXT().flush();
        ASSERT_EQ(d.draws.size(), 1u);
        // In fan order the third vertex is the corner opposite the first, so it holds both the
        // right and the bottom edge.
        EXPECT_FLOAT_EQ(d.draws[0].vertices[2].x, c.right);
        EXPECT_FLOAT_EQ(d.draws[0].vertices[2].y, c.bottom);
        EXPECT_EQ(d.draws[0].vertices[0].rgba, c.rgba);
    }
    // Fills and borders are all triangles of one draw: a box is two, a border's four bands
    // eight.
    struct Parts {
        bool back;
        std::size_t vertices;
    };
    for (const Parts& p : {Parts{false, 6 + 24}, Parts{true, 2 * (6 + 24)}}) {
        SCOPED_TRACE(p.back ? "with the back" : "the bar and its border only");
        d.draws.clear();
        GR_DRAW_HEALTHBAR(0, 0, 100, 10, 50, 0, 0, 0, 0, 0, p.back, true);
        GR_CONTEXT().flush();
        ASSERT_EQ(d.draws.size(), 1u);
        EXPECT_EQ(d.draws[0].vertices.size(), p.vertices);
    }
}

TEST(Draw2D, Primitives)
{
    CRecordingDevice& d = freshGraphics();
    GR_DRAW_PRIMITIVE_BEGIN(2, -1);
    for (int i = 0; i < 5; ++i) GR_DRAW_VERTEX(i, i);
    GR_DRAW_PRIMITIVE_END();
    EXPECT_EQ(lastDraw(d).mode, gl::LINES);
    // The odd fifth vertex is passed on and not trimmed to whole segments. Calling lastDraw twice
    // is fine as long as a flush with nothing waiting records no draw.
    EXPECT_EQ(lastDraw(d).vertices.size(), 5u);

    GR_DRAW_PRIMITIVE_BEGIN(6, -1);
    for (int i = 0; i < 1200; ++i) GR_DRAW_VERTEX_COLOR(i, i, 0xFF, 0.5);
    GR_DRAW_PRIMITIVE_END();
    // Of 1200 vertices the first 1001 are kept and the rest dropped, so the last one kept is index
    // 1000.
    EXPECT_EQ(lastDraw(d).vertices.size(), 1001u);
    EXPECT_EQ(lastDraw(d).vertices[1000].x, 1000);
    EXPECT_EQ(lastDraw(d).vertices[0].rgba, 0x800000FFu);

    const std::size_t before = d.draws.size();
    const int badKinds[] = {0, 7, -1};
    for (int kind : badKinds) {
        GR_DRAW_PRIMITIVE_BEGIN(kind, -1);
        GR_DRAW_VERTEX(0, 0);
        GR_DRAW_PRIMITIVE_END();
    }
    // Kinds just outside the accepted range on both sides, and a negative one, add no draw even
    // though a vertex was given.
    EXPECT_EQ(d.draws.size(), before);

    // A textured primitive binds its texture; the next shape is untextured.
    common::CBitmap32 b(4, 4);
    const std::int32_t tex = GR_TEXTURE_CREATE_DIRECT(&b);
    GR_DRAW_PRIMITIVE_BEGIN(4, tex);
    GR_DRAW_VERTEX_TEXTURE(0, 0, 0, 0);
    GR_DRAW_VERTEX_TEXTURE(1, 0, 1, 0);
    GR_DRAW_VERTEX_TEXTURE_COLOR(1, 1, 1, 1, 0, 1);
    GR_DRAW_PRIMITIVE_END();
    EXPECT_TRUE(lastDraw(d).textured);
    EXPECT_EQ(lastDraw(d).texture, unsigned(TEX_TEXTURES()[tex].TEX));
    GR_DRAW_RECTANGLE(0, 0, 1, 1, false);
    EXPECT_EQ(lastDraw(d).texture, 0u);
}

TEST(Draw2D, Clear)
{
    CRecordingDevice& d = freshGraphics();
    GR_DRAW_CLEAR(0xFF0000);
    // The script's 0xFF0000 is blue, so only the third channel is 1; alpha is cleared to 0.
    EXPECT_EQ(d.count("clearColor 0.000000 0.000000 1.000000 0.000000"), 1);
    EXPECT_EQ(d.calls.back(), "clear " + std::to_string(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT));
}
