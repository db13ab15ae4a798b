// Modal_Wait.h: how the windows the game waits in (the message box, the high-score table)
// wait for the player: they take the window's events in frames of the game's pace, asleep
// in between, and end once a signal asks the program to end, as play does.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "Graphics/Graphics_SDL.h"

namespace quon {

class CModalWait {
public:
    // FRAMESPERSECOND is the game's pace; less than one counts as one. The first frame
    // starts now.
    CModalWait(CVideoSystem& video, std::int32_t framesPerSecond);
    // The window's next event in this frame, waited for asleep; false once the frame is over
    // (the next one starts: time to draw) and at once after a signal.
    bool next(SDL_Event& event);
    // Whether a signal asks the program to end: the window closes and the game ends.
    static bool ending();

private:
    CVideoSystem& video;
    std::int64_t period;  // microseconds
    std::int64_t frameEnd;
};

}  // namespace quon
