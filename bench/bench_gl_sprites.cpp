// bench_gl_sprites: frames per second drawing N 32 x 32 sprites from one 64 x 64
// texture through the runner's texture drawing, against a minimal OpenGL loop that
// binds the texture once and draws all quads from one client vertex array.
// Run under a display: xvfb-run -a build/bench/bench_gl_sprites
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "BenchGL.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Texture.h"

using namespace quon;

namespace {

constexpr int kRounds = 8;
constexpr double kSecondsPerSlice = 0.2;

struct Sprite {
    float x, y;
};


}  // namespace

int main()
{
    if (!bench_gl::openWindow()) return 1;
    const bench_gl::RGradient gradient = bench_gl::gradientTexture();
    const std::int32_t tex = gradient.id;
    const GLuint glName = gradient.glName;

    double minRatio = 1e9;
    for (int n : {1000, 10000, 50000}) {
        std::mt19937 rng(n);
        std::vector<Sprite> sprites(n);
        for (Sprite& s : sprites) s = {float(rng() % 608), float(rng() % 448)};

        auto ours = [&] {
            GR_D3D_START_FRAME();
            GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
            GR_DRAW_CLEAR(0);
            for (const Sprite& s : sprites) GR_TEXTURE_DRAW(tex, 0, 0, s.x, s.y, 0.5, 0.5, 0, 0xFFFFFF, 1);
            GR_D3D_FINISH_FRAME();
        };

        // The minimal loop: the same projection and blending, its own vertex array,
        // built once.
        std::vector<RDeviceVertex> quads(std::size_t(n) * 4);
        for (int i = 0; i < n; ++i) {
            const float x = sprites[i].x, y = sprites[i].y;
            const std::uint32_t white = 0xFFFFFFFFu;
            quads[4 * i + 0] = {x, y, 0, white, 0, 0};
            quads[4 * i + 1] = {x + 32, y, 0, white, 1, 0};
            quads[4 * i + 2] = {x + 32, y + 32, 0, white, 1, 1};
            quads[4 * i + 3] = {x, y + 32, 0, white, 0, 1};
        }
        auto raw = [&] {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, glName);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glVertexPointer(3, GL_FLOAT, sizeof(RDeviceVertex), &quads[0].x);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RDeviceVertex), &quads[0].rgba);
            glTexCoordPointer(2, GL_FLOAT, sizeof(RDeviceVertex), &quads[0].u);
            glDrawArrays(GL_QUADS, 0, n * 4);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glFlush();
            SDL_GL_SwapBuffers();
        };
        minRatio = std::min(minRatio, bench_gl::ratioToRawGL("sprites", n, ours, raw, kRounds, kSecondsPerSlice));
    }
    GR_TEXTURE_FREE(tex);
    GRAPHICS_SET_VIDEO(nullptr);
    std::printf("min_ratio_vs_raw_gl=%.3f\n", minRatio);
    return 0;
}
