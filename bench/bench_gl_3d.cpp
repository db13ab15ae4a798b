// bench_gl_3d: frames per second drawing 3D models of 10,000 and 100,000 triangles and
// 1,000 blocks through the script built-in, each against a minimal OpenGL loop that
// sends the same vertices with normals from one client array it built once.
// Run under a display: Xvfb :90 -noreset & DISPLAY=:90 build/bench/bench_gl_3d
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <vector>

#include "BenchGL.h"
#include "Function/Function_3D.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_3D_Model.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"

using namespace quon;

namespace {

// Each comparison runs 6 rounds of 0.25 s per loop, so at least 1.5 s for each loop and 3 s for
// the pair, after one warm-up frame of each.
constexpr int kRounds = 6;
constexpr double kSecondsPerSlice = 0.25;
// Vertices per model primitive: whole triangles within the 1001 a primitive holds.
constexpr int kTrianglesPerPrimitive = 333;

// Opens a frame of the runner's loop; the caller draws and then closes it with
// GR_D3D_FINISH_FRAME. It clears colour and depth because rawDraw clears both too, so neither loop
// is spared that cost.
void startFrame()
{
    GR_D3D_START_FRAME();
    GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
    GR_CONTEXT().device().clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one whole frame, from clear to buffer swap, with a single glDrawArrays. The vector must
// not be empty, since the array pointers are taken from its first element, and MODE decides how
// many vertices make one shape.
void rawDraw(GLenum mode, const std::vector<RDeviceVertexNormal>& v)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // The three arrays are interleaved in one vector: the stride is the whole vertex, and each
    // pointer starts at its own field of element 0.
    glVertexPointer(3, GL_FLOAT, sizeof(RDeviceVertexNormal), &v[0].x);
    glNormalPointer(GL_FLOAT, sizeof(RDeviceVertexNormal), &v[0].nx);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RDeviceVertexNormal), &v[0].rgba);
    glDrawArrays(mode, 0, GLsizei(v.size()));
    // Left enabled, the normal array would be read by later array draws from a vector that may be
    // gone.
    glDisableClientState(GL_NORMAL_ARRAY);
    glFlush();
    SDL_GL_SwapBuffers();
}

}  // namespace

// Returns 1 only when no window opens; a low ratio is printed but does not change the exit status.
int main()
{
    if (!bench_gl::openWindow()) return 1;
    GR_3D_SET_MODE(true);
    const std::uint32_t white = 0xFFFFFFFFu;
    // Starts above any plausible ratio, so the first comparison replaces it.
    double minRatio = 1e9;

    for (int triangles : {10000, 100000}) {
        // Small triangles spread over the view, so the work is in sending, not filling.
        std::mt19937 rng{unsigned(triangles)};
        const std::int32_t id = GR_3DM_CREATE();
        std::vector<RDeviceVertexNormal> same;
        same.reserve(std::size_t(triangles) * 3);
        for (int t = 0; t < triangles; ++t) {
            // Every 333rd triangle closes the full primitive and opens the next: 333 triangles are
            // 999 vertices, while 334 would be 1002. For 10,000 triangles that makes 30 full
            // primitives and a last one of 10.
            if (t % kTrianglesPerPrimitive == 0) {
                if (t > 0) GR_3DM_PRIMITIVE_END(id);
                GR_3DM_PRIMITIVE_BEGIN(id, 4);
            }
            const float x = float(rng() % 620), y = float(rng() % 460), z = float(rng() % 200) - 100;
            const float corners[3][2] = {{0, 0}, {4, 0}, {0, 4}};
            for (const auto& c : corners) {
                GR_3DM_VERTEX_N(id, x + c[0], y + c[1], z, 0, 0, -1);
                // Records the same corner for rawDraw, in the same order.
                same.push_back({x + c[0], y + c[1], z, 0, 0, -1, white, 0, 0});
            }
        }
        // The loop closes a primitive only when it opens another, so the last is closed here.
        GR_3DM_PRIMITIVE_END(id);
        auto ours = [&] {
            startFrame();
            GR_3DM_DRAW(id, 0, 0, 0, -1);
            GR_D3D_FINISH_FRAME();
        };
        minRatio = std::min(minRatio, bench_gl::ratioToRawGL("model_triangles", triangles, ours, [&] { rawDraw(GL_TRIANGLES, same); }, kRounds, kSecondsPerSlice));
        GR_3DM_DESTROY(id);
    }

    {
        constexpr int kBlocks = 1000;
        // Looked up once, outside the timed frames, as are the arguments built below.
        const TROUTINE drawBlock = BUILTIN_ROUTINE(D3D_FUNCTIONS(), "d3d_draw_block");
        std::mt19937 rng(kBlocks);
        std::vector<std::array<RValue, 9>> calls(kBlocks);
        for (auto& a : calls) {
            const double x = rng() % 620, y = rng() % 460, z = double(rng() % 200) - 100;
            const double v[9] = {x, y, z, x + 8, y + 8, z + 8, -1, 1, 1};
            for (int i = 0; i < 9; ++i) a[std::size_t(i)] = RValue::real(v[i]);
        }
        // The blocks' faces as the raw loop sends them: one quad per fan of four.
        GR_3D_PRIMITIVE_BEGIN(0, -1);
        std::vector<RDeviceVertexNormal> same;
        for (auto& a : calls) {
            const double x1 = a[0].VAL, y1 = a[1].VAL, z1 = a[2].VAL, x2 = a[3].VAL, y2 = a[4].VAL, z2 = a[5].VAL;
            // Each 0 or 1 picks the low or high end of an axis: with x1 = 10 and x2 = 18, a first
            // digit of 1 gives x = 18. Six faces of four corners make 24,000 vertices for 1,000
            // blocks.
            const float faces[6][4][3] = {
                {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}},
                {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}};
            for (const auto& face : faces)
                for (const auto& c : face)
                    same.push_back({float(c[0] ? x2 : x1), float(c[1] ? y2 : y1), float(c[2] ? z2 : z1), 0, 0, 1,
                                    white, 0, 0});
        }
        auto ours = [&] {
            startFrame();
            for (auto& a : calls) drawBlock(nullptr, nullptr, 9, a.data());
            GR_D3D_FINISH_FRAME();
        };
        minRatio = std::min(minRatio, bench_gl::ratioToRawGL("blocks", kBlocks, ours, [&] { rawDraw(GL_QUADS, same); }, kRounds, kSecondsPerSlice));
    }

    GR_3D_SET_MODE(false);
    GR_3DM_FREEALL();
    GRAPHICS_SET_VIDEO(nullptr);
    // The smallest of the three ratios: two model sizes and the blocks.
    std::printf("d3d_min_ratio_vs_raw_gl=%.3f\n", minRatio);
    return 0;
}
