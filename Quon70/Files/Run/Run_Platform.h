// Run_Platform.h: the loop's clock and window events taken from SDL, for the program.
#pragma once
#include <memory>

#include "Run/Run_Main.h"
#include "Support/Support_Various.h"

namespace quon {

std::unique_ptr<ITickSource> RUN_MAKE_SDL_TICKS();
std::unique_ptr<IEventSource> RUN_MAKE_SDL_EVENTS();

}  // namespace quon
