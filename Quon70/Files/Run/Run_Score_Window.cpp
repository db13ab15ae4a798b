// Run_Score_Window.cpp: the high-score display fed by the window's own events.
#include <SDL.h>

#include "Run/Run_Score.h"

namespace quon {

void HIGHSCORE_SHOW(std::int32_t score)
{
    HIGHSCORE_SHOW_WITH(score, [] {
        SDL_Event e;
        if (SDL_PollEvent(&e) == 0) return TScoreEvent::None;
        // A quit request only closes the table; the game goes on.
        if (e.type == SDL_QUIT) return TScoreEvent::Close;
        if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_ESCAPE))
            return TScoreEvent::Close;
        return TScoreEvent::Other;
    });
}

}  // namespace quon
