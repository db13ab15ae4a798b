// SDLEvents.h: window events as the window library delivers them, for tests that hand
// them to a handler or queue them in a real window.
#pragma once
#include <SDL.h>

namespace testing_support {

inline SDL_Event keyEvent(Uint8 type, SDLKey sym, Uint16 unicode = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    return e;
}

// A press or release of BUTTON at (x, y); a motion event for SDL_MOUSEMOTION.
inline SDL_Event mouseEvent(Uint8 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = type;
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
        return e;
    }
    e.button.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

inline SDL_Event closeEvent()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

}  // namespace testing_support
