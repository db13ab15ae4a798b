// Modal_Wait.cpp: the frames of a waiting window on the runner's clock.
#include "Modal/Modal_Wait.h"

#include <algorithm>

#include "Support/Support_Signal.h"
#include "Support/Support_Various.h"

namespace quon {

CModalWait::CModalWait(CVideoSystem& video, std::int32_t framesPerSecond)
    : video(video), period(1000000 / std::max<std::int32_t>(framesPerSecond, 1)), frameEnd(TIMING_TIME() + period)
{
}

bool CModalWait::next(SDL_Event& event)
{
    if (ending()) return false;
    const std::int64_t left = frameEnd - TIMING_TIME();
    // Whole milliseconds, rounded up: a wait that ends before the frame would come back
    // for the rest at once.
    if (left > 0 && video.waitEvent(event, static_cast<int>((left + 999) / 1000))) return true;
    // The next frame follows this one; after a stall (a slow draw, a wait that could not
    // sleep) it starts now rather than hurrying to catch up.
    frameEnd = std::max(frameEnd, TIMING_TIME()) + period;
    return false;
}

bool CModalWait::ending() { return common::SIGNAL_CAUGHT() != 0; }

}  // namespace quon
