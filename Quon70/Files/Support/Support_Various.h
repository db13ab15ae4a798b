// Support_Various.h: the runner's microsecond clock and its wait, over a tick source that
// the program takes from SDL and tests replace.
#pragma once
#include <cstdint>
#include <memory>

namespace quon {

// Millisecond ticks and a coarse wait; the clock reads it.
class ITickSource {
public:
    virtual ~ITickSource() = default;
    virtual std::uint32_t ticks() = 0;
    virtual void delay(std::uint32_t milliseconds) = 0;
};

// Installs the tick source (nullptr: the steady clock of the standard library).
void TIMING_SET_SOURCE(std::unique_ptr<ITickSource> source);
ITickSource& TIMING_SOURCE();

// The clock restarts at 0.
void TIMING_INIT();
// Microseconds since the last TIMING_INIT.
std::int64_t TIMING_TIME();
// Waits us microseconds: whole milliseconds but the last through the tick source, then
// reads the clock until the time is reached or the clock went back.
void TIMING_SLEEP(std::int64_t us);

}  // namespace quon
