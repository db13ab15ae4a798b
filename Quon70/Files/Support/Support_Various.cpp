// Support_Various.cpp: the microsecond clock.
#include "Support/Support_Various.h"

#include <chrono>
#include <thread>

namespace quon {

namespace {

// Builds a microsecond clock on a replaceable millisecond tick source, so its readings move in
// steps of 1000. Times count from the reading that TIMING_INIT stored, and a source installed
// later does not change that start, so TIMING_INIT must run again for times to begin at 0.
class CSteadyTicks final : public ITickSource {
public:
    std::uint32_t ticks() override
    {
        const auto since = std::chrono::steady_clock::now() - origin;
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    void delay(std::uint32_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

private:
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
};

std::unique_ptr<ITickSource> tickSource;
std::int64_t TIMING_START = 0;

std::int64_t clockReading() { return static_cast<std::int64_t>(TIMING_SOURCE().ticks()) * 1000; }

}  // namespace

void TIMING_SET_SOURCE(std::unique_ptr<ITickSource> source) { tickSource = std::move(source); }

ITickSource& TIMING_SOURCE()
{
    if (!tickSource) tickSource = std::make_unique<CSteadyTicks>();
    return *tickSource;
}

void TIMING_INIT() { TIMING_START = clockReading(); }

std::int64_t TIMING_TIME() { return clockReading() - TIMING_START; }

void TIMING_SLEEP(std::int64_t us)
{
    if (us <= 0) return;
    const std::int64_t start = TIMING_TIME();
    const std::int64_t target = start + us;
    // For 5500 us this delays 4 ms and leaves the rest to the loop.
    if (us >= 2000) TIMING_SOURCE().delay(static_cast<std::uint32_t>((us - 1000) / 1000));
    for (;;) {
        const std::int64_t now = TIMING_TIME();
        // The 32-bit tick count wraps after about 49.7 days; the second test then ends the wait.
        if (now >= target || now < start) return;
    }
}

}  // namespace quon
