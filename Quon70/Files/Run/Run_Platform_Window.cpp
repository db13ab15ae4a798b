// Run_Platform_Window.cpp: SDL's tick counter and event queue behind the loop's seams.
#include <SDL.h>

#include "Run/Run_Platform.h"

namespace quon {

namespace {

// Adapts SDL's clock and event queue to the interfaces the loop works with. Neither class holds
// state of its own: both act on SDL's global state, and the factories at the end pass ownership to
// the caller through the interface type. A poll translates at most one SDL event into an
// RWindowEvent.
class CSdlTicks final : public ITickSource {
public:
    // The 32-bit millisecond count wraps to 0 after about 49 days.
    std::uint32_t ticks() override { return SDL_GetTicks(); }
    void delay(std::uint32_t milliseconds) override { SDL_Delay(milliseconds); }
};

class CSdlEvents final : public IEventSource {
public:
    bool poll(RWindowEvent& out) override
    {
        SDL_Event e;
        // An event of an untranslated kind does not end the poll, so false means the queue was
        // empty.
        while (SDL_PollEvent(&e)) {
            using K = RWindowEvent::EKind;
            // Reset for each event, so no field of an earlier one lingers.
            out = RWindowEvent{};
            switch (e.type) {
            case SDL_ACTIVEEVENT:
                out.kind = K::Active;
                // Without the input focus bit, as when only the mouse leaves the window, focus
                // keeps its default.
                if (e.active.state & SDL_APPINPUTFOCUS) out.focus = e.active.gain ? 1 : 0;
                return true;
            case SDL_VIDEORESIZE:
                out.kind = K::Resize;
                out.x = e.resize.w;
                out.y = e.resize.h;
                return true;
            case SDL_QUIT:
                out.kind = K::Quit;
                return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
                out.key = e.key.keysym.sym;
                out.modifiers = e.key.keysym.mod;
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::ButtonDown : K::ButtonUp;
                out.button = e.button.button;
                out.x = e.button.x;
                out.y = e.button.y;
                return true;
            case SDL_MOUSEMOTION:
                out.kind = K::Motion;
                out.x = e.motion.x;
                out.y = e.motion.y;
                return true;
            default:
                // Other window events carry no input.
                break;
            }
        }
        return false;
    }
    // Gathers pending input into SDL's queue without removing any; poll takes it out.
    void pump() override { SDL_PumpEvents(); }
    std::string lastError() override { return SDL_GetError(); }
};

}  // namespace

std::unique_ptr<ITickSource> RUN_MAKE_SDL_TICKS() { return std::make_unique<CSdlTicks>(); }
std::unique_ptr<IEventSource> RUN_MAKE_SDL_EVENTS() { return std::make_unique<CSdlEvents>(); }

}  // namespace quon
