// BenchGL.h: the window and frame timing shared by the benchmarks that draw through the
// runner's front against a minimal OpenGL loop.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Texture.h"

namespace bench_gl {

struct Tally {
    int frames = 0;
    double seconds = 0;
    double fps() const { return frames / seconds; }
};

// Draws frames for at least SECONDS (and one frame at least), adding them to TALLY.
template <class Frame>
void slice(const Frame& frame, Tally& tally, double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double elapsed = 0;
    int frames = 0;
    while (elapsed < seconds || frames < 1) {
        frame();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    tally.frames += frames;
    tally.seconds += elapsed;
}

// A 640 x 480 window with the runner's render state; false (and a line) without one.
inline bool openWindow()
{
    quon::GRAPHICS_SET_VIDEO(quon::GRAPHICS_MAKE_SDL_VIDEO());
    if (quon::GRAPHICS_INIT_SDL() && quon::GR_D3D_INIT(0, 640, 480, false)) return true;
    std::fprintf(stderr, "no window\n");
    return false;
}

// A 64 x 64 opaque gradient texture both loops draw: its runner id, and its GL name for
// the minimal loop.
struct RGradient {
    std::int32_t id = -1;
    unsigned glName = 0;
};

inline RGradient gradientTexture()
{
    common::CBitmap32 image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) image.SETPIXEL(x, y, 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 4) << 8);
    const std::int32_t id = quon::GR_TEXTURE_CREATE_DIRECT(&image);
    return {id, static_cast<unsigned>(quon::TEX_TEXTURES()[id].TEX)};
}

// Our frames per second over the minimal loop's, printed as one line. The two loops
// take turns in short slices, so a change in machine load during the run falls on
// both alike.
template <class Ours, class Raw>
double ratioToRawGL(const char* what, int n, const Ours& ours, const Raw& raw, int rounds, double seconds)
{
    Tally oursTally, rawTally;
    ours();  // warm up both
    raw();
    for (int round = 0; round < rounds; ++round) {
        quon::GR_CONTEXT().invalidate();  // the minimal loop changed GL state behind it
        slice(ours, oursTally, seconds);
        quon::GR_D3D_START_FRAME();
        quon::GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
        quon::GR_CONTEXT().flush();
        slice(raw, rawTally, seconds);
        quon::GR_CONTEXT().invalidate();
        quon::GR_D3D_FINISH_FRAME();
    }
    const double ratio = oursTally.fps() / rawTally.fps();
    std::printf("%s=%d ours_fps=%.1f raw_gl_fps=%.1f ratio=%.3f\n", what, n, oursTally.fps(), rawTally.fps(), ratio);
    return ratio;
}

}  // namespace bench_gl
