// BenchSlices.h: timing two frame loops in turns of short slices, so a change in machine
// load during a run falls on both alike.
#pragma once
#include <chrono>

namespace bench {

struct Tally {
    int frames = 0;
    double seconds = 0;
    double fps() const { return frames / seconds; }
};

// Runs FRAME for about SECONDS (at least once) and adds the frames and time to TALLY.
template <class Frame>
void slice(Frame frame, Tally& tally, double seconds = 0.2)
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

}  // namespace bench
