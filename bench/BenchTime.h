// BenchTime.h: the best wall-clock time of a few rounds of some work, in milliseconds.
#pragma once
#include <algorithm>
#include <chrono>
#include <functional>

namespace bench {

inline double bestMs(int rounds, const std::function<void()>& run)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace bench
