// Pixels drawn through the real OpenGL device in an SDL window (run under xvfb).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"
#include "support/ContextRemakingVideo.h"
#include "support/GLFrame.h"

using namespace quon;

namespace {

constexpr common::TGraphicsColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF,
                                 kGrey = 0x808080;

class GLDrawing : public testing_support::CGLFrameTest {
protected:
    // A w x h texture of one pixel word, or left half and right half words.
    static std::int32_t texture(int w, int h, std::uint32_t left, std::uint32_t right)
    {
        common::CBitmap32 b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.SETPIXEL(x, y, x < w / 2 ? left : right);
        return GR_TEXTURE_CREATE_DIRECT(&b);
    }
};

::testing::AssertionResult near(common::TGraphicsColor got, common::TGraphicsColor want, int tolerance = 3)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(((got >> shift) & 0xFF) - ((want >> shift) & 0xFF)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << unsigned(got) << ", want 0x" << unsigned(want);
    return ::testing::AssertionSuccess();
}

struct Probe {
    int x, y;
    common::TGraphicsColor colour;
};

// Gradients and edges round differently between drivers: a few levels of slack.
void expectPixels(std::initializer_list<Probe> probes)
{
    for (const Probe& p : probes) EXPECT_TRUE(near(GR_D3D_GETPIXEL(p.x, p.y), p.colour, 8)) << p.x << "," << p.y;
}

}  // namespace

TEST_F(GLDrawing, TexturedQuads)
{
    const std::int32_t red = texture(4, 4, 0xFFFF0000u, 0xFFFF0000u);
    const std::int32_t halves = texture(20, 10, 0xFFFF0000u, 0xFF0000FFu);
    const std::int32_t white = texture(4, 4, 0xFFFFFFFFu, 0xFFFFFFFFu);
    GR_D3D_SET_TEXTURE_INTERPOLATION(false);
    GR_TEXTURE_DRAW(red, 0, 0, 10, 10, 4, 4, 0, kWhite, 1);
    GR_TEXTURE_DRAW(white, 0, 0, 40, 10, 4, 4, 0, kWhite, 0.5);
    GR_TEXTURE_DRAW(white, 0, 0, 70, 10, 4, 4, 0, kGreen, 1);
    GR_TEXTURE_DRAW(halves, 0, 0, 100, 50, -1, 1, 0, kWhite, 1);
    GR_TEXTURE_DRAW(halves, 0, 0, 200, 100, 1, 1, M_PI / 2, kWhite, 1);
    GR_TEXTURE_DRAW_PART(halves, 10, 0, 10, 10, 300, 10, 2, 2, 0, kWhite, 1);
    expectPixels({{15, 15, kRed},
                  {9, 15, 0},
                  {45, 15, kGrey},
                  {75, 15, kGreen},
                  {82, 55, kBlue},
                  {98, 55, kRed},
                  {205, 98, kRed},
                  {205, 82, kBlue},
                  {305, 15, kBlue},
                  {321, 15, 0}});
    GR_D3D_SET_TEXTURE_INTERPOLATION(true);
    for (std::int32_t id : {red, halves, white}) GR_TEXTURE_FREE(id);
}

TEST_F(GLDrawing, Shapes)
{
    GR_DRAW_RECTANGLE_EXT(0, 100, 100, 200, kRed, kGreen, kBlue, kWhite, false);
    GR_DRAW_SET_COLOR(kRed);
    GR_DRAW_LINE_WIDTH(10, 300, 100, 300, 4);
    GR_DRAW_CIRCLE_PRECISION(4);
    GR_DRAW_CIRCLE(200, 300, 20, false);
    GR_DRAW_CIRCLE_PRECISION(64);
    GR_DRAW_CIRCLE(300, 300, 20, false);
    GR_DRAW_SET_ALPHA(0.5);
    GR_DRAW_SET_COLOR(kWhite);
    GR_DRAW_RECTANGLE(400, 100, 450, 150, false);
    // Near each corner; the rectangle covers columns 0 to 100 and rows 100 to 200.
    expectPixels({{1, 101, kRed},
                  {99, 101, kGreen},
                  {99, 199, kBlue},
                  {1, 199, kWhite},
                  {50, 299, kRed},
                  {50, 305, 0},
                  {200, 300, kRed},
                  {212, 312, 0},
                  {312, 312, kRed},
                  {425, 125, kGrey}});
}

TEST_F(GLDrawing, BlendModes)
{
    struct Case {
        int mode;
        common::TGraphicsColor source, result;
    };
    // Over a grey of 128 in every channel.
    const Case cases[] = {{0, 0x000064, 0x000064},
                          {1, 0x000064, 0x8080E4},
                          {2, 0x0000C8, 0x8080E4},
                          {3, 0x0000FF, 0x808000},
                          {4, 0x000064, 0x000096}};
    int x = 0;
    for (const Case& c : cases) {
        GR_D3D_SET_BLEND(0);
        GR_DRAW_SET_COLOR(kGrey);
        GR_DRAW_RECTANGLE(x, 0, x + 20, 20, false);
        GR_D3D_SET_BLEND(c.mode);
        GR_DRAW_SET_COLOR(c.source);
        GR_DRAW_RECTANGLE(x, 0, x + 20, 20, false);
        EXPECT_TRUE(near(GR_D3D_GETPIXEL(x + 10, 10), c.result)) << "mode " << c.mode;
        x += 30;
    }
}

TEST_F(GLDrawing, LongPrimitiveKeepsItsFirstVertices)
{
    GR_DRAW_SET_COLOR(kRed);
    GR_DRAW_PRIMITIVE_BEGIN(4, -1);
    for (int i = 0; i < 400; ++i) {
        const double cx = 10 * (i % 20), cy = 10 * (i / 20);
        GR_DRAW_VERTEX(cx, cy);
        GR_DRAW_VERTEX(cx + 9, cy);
        GR_DRAW_VERTEX(cx, cy + 9);
    }
    GR_DRAW_PRIMITIVE_END();
    // 1001 vertices: triangles 0 to 332 are whole, 333 is not.
    auto at = [](int i) { return Probe{10 * (i % 20) + 2, 10 * (i / 20) + 2, 0}; };
    const Probe last = at(332), missing = at(333);
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(last.x, last.y), kRed));
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(missing.x, missing.y), 0));
}

TEST_F(GLDrawing, PresentedPictureStaysReadable)
{
    GR_DRAW_SET_COLOR(kBlue);
    GR_DRAW_POINT(0, 0);
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(0, 0), kBlue));
    GR_D3D_FINISH_FRAME();
    // After the swap (a step event, a screenshot key) the presented picture is read.
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(0, 0), kBlue));
    auto shot = GR_D3D_SCREENSHOT_FULL();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 640);
    EXPECT_EQ(shot->rgbAt(0, 0), 0x0000FFu);
    GR_D3D_START_FRAME();
}

namespace {

// Presents a red frame and starts the next one in green, left unpresented; reads from
// then on are outside the room drawing.
void presentRedThenDrawGreen(std::optional<CFrameDrawing>& drawing, int w, int h)
{
    drawing.reset();
    GR_D3D_SET_VIEW_AREA(0, 0, w, h, 0);
    GR_DRAW_CLEAR(kRed);
    GR_D3D_FINISH_FRAME();
    GR_D3D_START_FRAME();
    GR_D3D_SET_VIEW_AREA(0, 0, w, h, 0);
    GR_DRAW_CLEAR(kGreen);
}

}  // namespace

TEST_F(GLDrawing, ReadsAfterTheSwapSeeThePresentedPictureNotTheNextOne)
{
    presentRedThenDrawGreen(drawing, 640, 480);
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(5, 5), kRed));
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(639, 479), kRed));
    // In window coordinates, reaching past the top right corner: the part beyond the
    // window's edge reads black, whatever the driver leaves there.
    auto shot = GRAPHICS_SCREENSHOT_SDL(630, 470, 20, 20);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->rgbAt(0, 19), 0xFF0000u);
    EXPECT_EQ(shot->rgbAt(19, 19), 0u);
    EXPECT_EQ(shot->rgbAt(0, 0), 0u);
    drawing.emplace();
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(5, 5), kGreen));
}

TEST_F(GLDrawing, PresentedPictureIsReadWithASurfaceBound)
{
    presentRedThenDrawGreen(drawing, 640, 480);
    const std::int32_t surface = GR_SURFACE_CREATE(16, 16);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(GR_SURFACE_SET_TARGET(surface));
    GR_DRAW_CLEAR(kWhite);
    // With a surface as the target its pixels are read; once it is let go, the
    // presented picture again.
    EXPECT_TRUE(near(GR_SURFACE_GETPIXEL(surface, 5, 5), kWhite));
    auto shot = GRAPHICS_SCREENSHOT_SDL(5, 5, 1, 1);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->rgbAt(0, 0), 0xFFFFFFu);
    ASSERT_TRUE(GR_SURFACE_RESET_TARGET());
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(5, 5), kRed));
    GR_SURFACE_FREE(surface);
}

TEST_F(GLDrawing, PresentedPictureIsReadRightAfterAModeChange)
{
    drawing.reset();
    GR_D3D_FINISH_FRAME();
    GR_D3D_SET_REGION(320, 240);
    ASSERT_TRUE(GRAPHICS_SET_SCREEN_SDL(320, 240, 32));
    GR_D3D_START_FRAME();
    presentRedThenDrawGreen(drawing, 320, 240);
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(5, 5), kRed));
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(319, 239), kRed));
    EXPECT_TRUE(near(GR_D3D_GETPIXEL(320, 5), 0));
    GR_D3D_FINISH_FRAME();
    GR_D3D_SET_REGION(640, 480);
    ASSERT_TRUE(GRAPHICS_SET_SCREEN_SDL(640, 480, 32));
    GR_D3D_START_FRAME();
}

TEST_F(GLDrawing, ModeChangeKeepsMirroredSpritesAndWideLines)
{
    GR_D3D_FINISH_FRAME();
    GR_D3D_SET_REGION(320, 240);
    ASSERT_TRUE(GRAPHICS_SET_SCREEN_SDL(320, 240, 32));
    const std::int32_t red = texture(4, 4, 0xFFFF0000u, 0xFFFF0000u);
    GR_D3D_START_FRAME();
    // Each frame sets its view area after the start, as the room drawing does.
    GR_D3D_SET_VIEW_AREA(0, 0, 320, 240, 0);
    GR_DRAW_CLEAR(0);
    GR_TEXTURE_DRAW(red, 0, 0, 50, 10, -4, 4, 0, kWhite, 1);
    GR_DRAW_SET_COLOR(kGreen);
    GR_DRAW_LINE_WIDTH(10, 100, 100, 100, 4);
    const common::TGraphicsColor sprite = GR_D3D_GETPIXEL(45, 15);
    const common::TGraphicsColor line = GR_D3D_GETPIXEL(50, 100);
    EXPECT_TRUE(near(sprite, kRed));
    EXPECT_TRUE(near(line, kGreen));
    GR_TEXTURE_FREE(red);
    GR_D3D_FINISH_FRAME();
    GR_D3D_SET_REGION(640, 480);
    ASSERT_TRUE(GRAPHICS_SET_SCREEN_SDL(640, 480, 32));
    GR_D3D_START_FRAME();
}

namespace {

// Each mode change brings a new context, as on the platforms where SDL makes one anew.
class GLNewContext : public GLDrawing {
protected:
    static void SetUpTestSuite()
    {
        openWindow(std::make_unique<testing_support::CContextRemakingVideo>(GRAPHICS_MAKE_SDL_VIDEO()));
    }
};

}  // namespace

// Textures made before a mode change (surfaces', say) keep their slots with names of
// the old context; the new context hands those names out again, and freeing the old
// slots must leave the new owners' textures alone.
TEST_F(GLNewContext, FreeingTexturesOfTheOldContextSparesTheNewOnes)
{
    constexpr int kCount = 8;
    std::vector<std::int32_t> old, made;
    for (int i = 0; i < kCount; ++i) old.push_back(texture(4, 4, 0xFFFF0000u, 0xFFFF0000u));
    drawing.reset();
    GR_D3D_FINISH_FRAME();
    ASSERT_TRUE(GRAPHICS_SET_SCREEN_SDL(640, 480, 32, true));
    for (int i = 0; i < kCount; ++i) made.push_back(texture(4, 4, 0xFF00FF00u, 0xFF00FF00u));
    for (std::int32_t id : old) GR_TEXTURE_FREE(id);
    for (std::int32_t id : old) EXPECT_FALSE(GR_TEXTURE_EXISTS(id));
    GR_D3D_START_FRAME();
    drawing.emplace();
    GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
    GR_DRAW_CLEAR(0);
    // A deleted texture would leave its quad plain white.
    for (int i = 0; i < kCount; ++i) {
        GR_TEXTURE_DRAW(made[i], 0, 0, 10 + 20 * i, 10, 4, 4, 0, kWhite, 1);
        EXPECT_TRUE(near(GR_D3D_GETPIXEL(15 + 20 * i, 15), kGreen)) << "texture " << i;
    }
    for (std::int32_t id : made) GR_TEXTURE_FREE(id);
}

namespace {

struct RCorner {
    double x, y;
    common::TGraphicsColor colour;
};

// A user-built primitive: drawn at once, on its own, as the kind it names.
void primitive(int kind, const std::vector<RCorner>& corners, double alpha)
{
    GR_DRAW_PRIMITIVE_BEGIN(kind, -1);
    for (const RCorner& c : corners) GR_DRAW_VERTEX_COLOR(c.x, c.y, c.colour, alpha);
    GR_DRAW_PRIMITIVE_END();
}

// The rim of a circle as the circle precision places it: STEPS + 1 points, the last on
// the first.
std::vector<RCorner> rim(double cx, double cy, double r, int steps, common::TGraphicsColor colour)
{
    std::vector<RCorner> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a), colour});
    }
    return points;
}

// A box's corners in a fan's order, one colour each from the top left clockwise.
std::vector<RCorner> box(double left, double top, double right, double bottom, common::TGraphicsColor topLeft,
                         common::TGraphicsColor topRight, common::TGraphicsColor bottomRight,
                         common::TGraphicsColor bottomLeft)
{
    return {{left, top, topLeft}, {right, top, topRight}, {right, bottom, bottomRight}, {left, bottom, bottomLeft}};
}

// Boxes as the separate triangles of their fans.
std::vector<RCorner> triangles(std::initializer_list<std::vector<RCorner>> boxes)
{
    std::vector<RCorner> out;
    for (const std::vector<RCorner>& b : boxes)
        for (const int i : {0, 1, 2, 0, 2, 3}) out.push_back(b[std::size_t(i)]);
    return out;
}

// A one-pixel line from the pixel (x1, y1) to the pixel (x2, y2), its end going down or
// right: a band one pixel across its shorter axis, half a pixel past both end pixels'
// centres along the line.
std::vector<RCorner> lineBand(double x1, double y1, double x2, double y2, common::TGraphicsColor c1,
                              common::TGraphicsColor c2)
{
    if (std::fabs(x2 - x1) >= std::fabs(y2 - y1)) {
        const double slope = (y2 - y1) / (x2 - x1), ya = y1 + 0.5 - slope / 2, yb = y2 + 0.5 + slope / 2;
        return {{x1, ya - 0.5, c1}, {x2 + 1, yb - 0.5, c2}, {x2 + 1, yb + 0.5, c2}, {x1, ya + 0.5, c1}};
    }
    const double slope = (x2 - x1) / (y2 - y1), xa = x1 + 0.5 - slope / 2, xb = x2 + 0.5 + slope / 2;
    return {{xa - 0.5, y1, c1}, {xa + 0.5, y1, c1}, {xb + 0.5, y2 + 1, c2}, {xb - 0.5, y2 + 1, c2}};
}

std::vector<std::uint8_t> frameBytes()
{
    const auto shot = GR_D3D_SCREENSHOT_FULL();
    return shot ? shot->bytes() : std::vector<std::uint8_t>{};
}

}  // namespace

// Shapes drawn one after another share draw calls; overlapping half-transparent, they
// must leave every pixel as the fans, strips, lines and points they are made of do when
// each is drawn on its own.
TEST_F(GLDrawing, BatchedShapesMatchTheirOwnPrimitivesPixelForPixel)
{
    constexpr double kAlpha = 0.6;
    struct Case {
        const char* name;
        void (*shape)();
        int kind;
        std::vector<RCorner> corners;
    };
    const double l = std::hypot(280.0, 60.0), dx = 4.5 * 280 / l, dy = 4.5 * 60 / l;
    std::vector<RCorner> circleFan{{300, 100, kBlue}};
    for (const RCorner& c : rim(300, 100, 50, 24, kWhite)) circleFan.push_back(c);
    std::vector<RCorner> plainFan{{330, 130, kGreen}};
    for (const RCorner& c : rim(330, 130, 40, 24, kGreen)) plainFan.push_back(c);
    // An outline starts and ends on the rim's last point.
    const std::vector<RCorner> outer = rim(450, 300, 60, 24, kGreen);
    std::vector<RCorner> ring{outer[23]};
    ring.insert(ring.end(), outer.begin(), outer.end() - 1);
    const Case cases[] = {
        {"rectangle", [] { GR_DRAW_SET_COLOR(kRed); GR_DRAW_RECTANGLE(10, 10, 110, 60, false); }, 6,
         box(10, 10, 111, 61, kRed, kRed, kRed, kRed)},
        {"rectangle of four colours",
         [] { GR_DRAW_RECTANGLE_EXT(60.5, 30.5, 200.25, 120.75, kRed, kGreen, kBlue, kWhite, false); }, 6,
         box(60.5, 30.5, 201.25, 121.75, kRed, kGreen, kBlue, kWhite)},
        {"circle of two colours", [] { GR_DRAW_CIRCLE_EXT(300, 100, 50, kBlue, kWhite, false); }, 6, circleFan},
        {"rectangle outline", [] { GR_DRAW_SET_COLOR(kWhite); GR_DRAW_RECTANGLE(100.5, 300.5, 250.5, 400.5, true); },
         4,
         triangles({box(100.5, 300.5, 251.5, 301.5, kWhite, kWhite, kWhite, kWhite),
                    box(100.5, 400.5, 251.5, 401.5, kWhite, kWhite, kWhite, kWhite),
                    box(100.5, 301.5, 101.5, 400.5, kWhite, kWhite, kWhite, kWhite),
                    box(250.5, 301.5, 251.5, 400.5, kWhite, kWhite, kWhite, kWhite)})},
        {"circle", [] { GR_DRAW_SET_COLOR(kGreen); GR_DRAW_CIRCLE(330, 130, 40, false); }, 6, plainFan},
        {"triangle of three colours",
         [] { GR_DRAW_TRIANGLE_EXT(400, 20, 600, 60, 450, 200, kRed, kGreen, kBlue, false); }, 4,
         {{400, 20, kRed}, {600, 60, kGreen}, {450, 200, kBlue}}},
        {"circle outline", [] { GR_DRAW_SET_COLOR(kGreen); GR_DRAW_CIRCLE(450, 300, 60, true); }, 3, ring},
        {"wide line of two colours", [] { GR_DRAW_LINE_WIDTH_EXT(20, 200, 300, 260, 9, kRed, kBlue); }, 6,
         {{20 - dy, 200 + dx, kRed}, {300 - dy, 260 + dx, kBlue}, {300 + dy, 260 - dx, kBlue}, {20 + dy, 200 - dx, kRed}}},
        {"triangle outline of three colours",
         [] { GR_DRAW_TRIANGLE_EXT(30.5, 420.5, 200.5, 470.5, 90.5, 300.5, kRed, kGreen, kBlue, true); }, 3,
         {{30.5, 420.5, kRed}, {200.5, 470.5, kGreen}, {90.5, 300.5, kBlue}, {30.5, 420.5, kRed}}},
        {"line", [] { GR_DRAW_SET_COLOR(kWhite); GR_DRAW_LINE(300.5, 300.5, 500.5, 420.5); }, 6,
         lineBand(300.5, 300.5, 500.5, 420.5, kWhite, kWhite)},
        {"line of two colours", [] { GR_DRAW_LINE_EXT(600, 10, 380, 470, kBlue, kRed); }, 6,
         lineBand(600, 10, 380, 470, kBlue, kRed)},
        {"point", [] { GR_DRAW_SET_COLOR(kRed); GR_DRAW_POINT(520, 300); }, 6,
         box(520, 300, 521, 301, kRed, kRed, kRed, kRed)},
        {"point of a colour", [] { GR_DRAW_POINT_EXT(521, 300, kBlue); }, 6,
         box(521, 300, 522, 301, kBlue, kBlue, kBlue, kBlue)},
        {"rectangle over the lines", [] { GR_DRAW_SET_COLOR(kBlue); GR_DRAW_RECTANGLE(280, 280, 560, 330, false); },
         6, box(280, 280, 561, 331, kBlue, kBlue, kBlue, kBlue)},
    };
    GR_DRAW_SET_ALPHA(kAlpha);
    for (const Case& c : cases) c.shape();
    const std::vector<std::uint8_t> batched = frameBytes();
    GR_DRAW_CLEAR(0);
    for (const Case& c : cases) primitive(c.kind, c.corners, kAlpha);
    const std::vector<std::uint8_t> alone = frameBytes();
    ASSERT_EQ(batched.size(), std::size_t(640 * 480 * 3));
    ASSERT_EQ(alone.size(), batched.size());
    // Compared case by case, so a failure names the shape it lies in.
    for (const Case& c : cases) {
        GR_DRAW_CLEAR(0);
        c.shape();
        const std::vector<std::uint8_t> one = frameBytes();
        GR_DRAW_CLEAR(0);
        primitive(c.kind, c.corners, kAlpha);
        EXPECT_TRUE(one == frameBytes()) << c.name;
    }
    EXPECT_TRUE(batched == alone) << "the shapes together";
}
