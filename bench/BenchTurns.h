// BenchTurns.h: the frame timing the GL benchmarks share: the runner's loop and the
// minimal one take turns in short slices, so a change in machine load during the run
// falls on both alike.
#pragma once
#include <chrono>
#include <cstdio>

#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_OpenGL.h"

namespace bench {

constexpr int kRounds = 8;
constexpr double kSecondsPerSlice = 0.2;

struct Tally {
    int frames = 0;
    double seconds = 0;
    double fps() const { return frames / seconds; }
};

// Draws frames for one slice (at least one frame) and adds them to the tally.
template <class Frame>
void slice(Frame frame, Tally& tally)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double elapsed = 0;
    int frames = 0;
    while (elapsed < kSecondsPerSlice || frames < 1) {
        frame();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    tally.frames += frames;
    tally.seconds += elapsed;
}

// Both loops in turns over a W x H view; prints their rates for N sprites and gives the
// runner's rate over the minimal loop's.
template <class Ours, class Raw>
double compareTurns(int n, int w, int h, Ours ours, Raw raw)
{
    Tally oursTally, rawTally;
    ours();  // warm up both
    raw();
    for (int round = 0; round < kRounds; ++round) {
        quon::GR_CONTEXT().invalidate();  // the minimal loop changed GL state behind it
        slice(ours, oursTally);
        quon::GR_D3D_START_FRAME();
        quon::GR_D3D_SET_VIEW_AREA(0, 0, w, h, 0);
        quon::GR_CONTEXT().flush();
        slice(raw, rawTally);
        quon::GR_CONTEXT().invalidate();
        quon::GR_D3D_FINISH_FRAME();
    }
    const double ratio = oursTally.fps() / rawTally.fps();
    std::printf("sprites=%d ours_fps=%.1f raw_gl_fps=%.1f ratio=%.3f\n", n, oursTally.fps(), rawTally.fps(), ratio);
    return ratio;
}

}  // namespace bench
