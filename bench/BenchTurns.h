// BenchTurns.h: the frame timing the GL benchmarks share: the runner's loop and the
// minimal one take turns in short slices, so a change in machine load during the run
// falls on both alike.
#pragma once
#include <chrono>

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

}  // namespace bench
