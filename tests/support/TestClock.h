// TestClock.h: a tick source for the runner's clock that never really waits: a delay moves
// the time on, and every reading moves it on by a small fixed amount.
#pragma once
#include <cstdint>
#include <vector>

#include "Support/Support_Various.h"

namespace testing_support {

class CTestTicks final : public quon::ITickSource {
public:
    // The time in microseconds; the ticks are its whole milliseconds.
    std::uint64_t nowUs = 0;
    std::uint64_t perReadingUs = 100;
    // Every delay asked for, in milliseconds.
    std::vector<std::uint32_t> delays;

    std::uint32_t ticks() override
    {
        const auto t = static_cast<std::uint32_t>(nowUs / 1000);
        nowUs += perReadingUs;
        return t;
    }
    void delay(std::uint32_t milliseconds) override
    {
        delays.push_back(milliseconds);
        nowUs += std::uint64_t{milliseconds} * 1000;
    }
};

}  // namespace testing_support
