// bench_gl_surfaces: frames per second drawing N 32 x 32 sprites into a 640 x 480 surface
// and then the surface to the screen, through the runner's surfaces, against a minimal
// OpenGL loop that does the same through one framebuffer object of its own.
// Run under a display: Xvfb :90 -noreset & DISPLAY=:90 build/bench/bench_gl_surfaces
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "BenchGL.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Texture.h"

using namespace quon;

namespace {

constexpr int kRounds = 8;
constexpr double kSecondsPerSlice = 0.2;

struct Sprite {
    float x, y;
};

// The runner's surface, the raw framebuffer and the quad that shows it all use this one size, so
// both loops fill the same number of pixels.
constexpr int kWidth = 640, kHeight = 480;

// Looks up an OpenGL entry point by name and casts it to its function type. SDL needs a current
// context for this, so call it only once the window is open; a name it can't find comes back null,
// which make() checks.
template <typename F>
F proc(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// The minimal loop's own framebuffer: a colour texture and a depth buffer.
struct RawTarget {
    // Looked up when the struct is constructed, so main declares its RawTarget after openWindow().
    // It is a member because the raw loop rebinds on every frame, while make() needs the other
    // entry points just once.
    PFNGLBINDFRAMEBUFFEREXTPROC bind = proc<PFNGLBINDFRAMEBUFFEREXTPROC>("glBindFramebufferEXT");
    GLuint framebuffer = 0, texture = 0, depth = 0;

    // Returns false before creating any object when an entry point is null, and otherwise reports
    // whether the driver accepts the finished framebuffer. Either way the window's framebuffer is
    // the bound one afterwards.
    bool make()
    {
        const auto gen = proc<PFNGLGENFRAMEBUFFERSEXTPROC>("glGenFramebuffersEXT");
        const auto attach = proc<PFNGLFRAMEBUFFERTEXTURE2DEXTPROC>("glFramebufferTexture2DEXT");
        const auto genDepth = proc<PFNGLGENRENDERBUFFERSEXTPROC>("glGenRenderbuffersEXT");
        const auto bindDepth = proc<PFNGLBINDRENDERBUFFEREXTPROC>("glBindRenderbufferEXT");
        const auto storage = proc<PFNGLRENDERBUFFERSTORAGEEXTPROC>("glRenderbufferStorageEXT");
        const auto attachDepth = proc<PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC>("glFramebufferRenderbufferEXT");
        const auto status = proc<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>("glCheckFramebufferStatusEXT");
        if (!bind || !gen || !attach || !genDepth || !bindDepth || !storage || !attachDepth || !status) return false;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default minifying filter reads mipmaps. Only level 0 exists here, so without this
        // line the texture would count as incomplete and the screen quad would not show it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The null pointer allocates storage with undefined contents; the raw loop clears it
        // before each use.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gen(1, &framebuffer);
        bind(GL_FRAMEBUFFER_EXT, framebuffer);
        attach(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
        genDepth(1, &depth);
        bindDepth(GL_RENDERBUFFER_EXT, depth);
        storage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        attachDepth(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
        // The status asked for is that of the bound framebuffer, so this has to come before
        // binding 0 again.
        const bool complete = status(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
        bind(GL_FRAMEBUFFER_EXT, 0);
        return complete;
    }
};

// Draws all quads in one call from the caller's own memory, stepping by whole vertices through the
// interleaved fields. The vector must not be empty, since its first element is addressed, and the
// caller must have enabled the three client arrays.
void drawQuads(GLuint texture, const std::vector<RDeviceVertex>& quads)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glVertexPointer(3, GL_FLOAT, sizeof(RDeviceVertex), &quads[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RDeviceVertex), &quads[0].rgba);
    glTexCoordPointer(2, GL_FLOAT, sizeof(RDeviceVertex), &quads[0].u);
    glDrawArrays(GL_QUADS, 0, GLsizei(quads.size()));
}

// Overwrites four existing vertices from index at, so out must already be large enough. The index
// counts vertices, not quads: sprite 3 starts at 12 and fills 12 to 15.
void quad(std::vector<RDeviceVertex>& out, std::size_t at, float x, float y, float w, float h)
{
    const std::uint32_t white = 0xFFFFFFFFu;
    out[at + 0] = {x, y, 0, white, 0, 0};
    out[at + 1] = {x + w, y, 0, white, 1, 0};
    out[at + 2] = {x + w, y + h, 0, white, 1, 1};
    out[at + 3] = {x, y + h, 0, white, 0, 1};
}

}  // namespace

int main()
{
    if (!bench_gl::openWindow()) return 1;
    const bench_gl::RGradient gradient = bench_gl::gradientTexture();
    const std::int32_t tex = gradient.id;
    const GLuint glName = gradient.glName;
    const std::int32_t surface = GR_SURFACE_CREATE(kWidth, kHeight);
    RawTarget target;
    if (surface < 0 || !target.make()) {
        std::fprintf(stderr, "no framebuffer\n");
        return 1;
    }

    std::vector<RDeviceVertex> screen(4);
    quad(screen, 0, 0, 0, kWidth, kHeight);
    double minRatio = 1e9;
    for (int n : {1000, 10000}) {
        // Seeding with the count gives the same positions on every run.
        std::mt19937 rng(n);
        std::vector<Sprite> sprites(n);
        // The limits are 640 - 32 and 480 - 32, so each sprite lies wholly inside the surface: the
        // largest x is 607, and its right edge is at 639.
        for (Sprite& s : sprites) s = {float(rng() % 608), float(rng() % 448)};

        auto ours = [&] {
            GR_D3D_START_FRAME();
            GR_SURFACE_SET_TARGET(surface);
            GR_DRAW_CLEAR(0);
            // The scale of 0.5 brings the gradient texture to the 32 x 32 quads that the raw loop
            // draws.
            for (const Sprite& s : sprites) GR_TEXTURE_DRAW(tex, 0, 0, s.x, s.y, 0.5, 0.5, 0, 0xFFFFFF, 1);
            // The window must be the target again before the surface is drawn, and it gets its own
            // clear, as in the raw loop.
            GR_SURFACE_RESET_TARGET();
            GR_DRAW_CLEAR(0);
            GR_SURFACE_DRAWSIMPLE(surface, 0, 0);
            GR_D3D_FINISH_FRAME();
        };

        // The minimal loop: the same projection and blending, its own vertex arrays,
        // built once.
        std::vector<RDeviceVertex> quads(std::size_t(n) * 4);
        for (int i = 0; i < n; ++i) quad(quads, std::size_t(i) * 4, sprites[i].x, sprites[i].y, 32, 32);
        // Sets no matrices of its own, so it draws under whichever projection is current. The
        // arrays it points OpenGL at are captured by reference and must outlive the timing call.
        auto raw = [&] {
            glEnable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            target.bind(GL_FRAMEBUFFER_EXT, target.framebuffer);
            // Viewport and clear colour belong to the context, not to a framebuffer, so setting
            // them once serves both passes.
            glViewport(0, 0, kWidth, kHeight);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            drawQuads(glName, quads);
            // Sampling a texture while it is attached to the bound framebuffer is undefined, so
            // the switch to the window comes before the quad that reads it.
            target.bind(GL_FRAMEBUFFER_EXT, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            drawQuads(target.texture, screen);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glFlush();
            SDL_GL_SwapBuffers();
        };
        // Keeps the lower ratio of the two sprite counts; the starting 1e9 merely lies above any
        // real result.
        minRatio = std::min(minRatio, bench_gl::ratioToRawGL("sprites", n, ours, raw, kRounds, kSecondsPerSlice));
    }
    GR_SURFACE_FREE(surface);
    GR_TEXTURE_FREE(tex);
    GRAPHICS_SET_VIDEO(nullptr);
    std::printf("surfaces_min_ratio_vs_raw_gl=%.3f\n", minRatio);
    return 0;
}
